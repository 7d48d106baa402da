/*
 * Puts a main window back maximised, at its stored bounds, or centred at its designed size, in
 * that priority, and fixes a dialog's size from its design and its layout's needs.
 */
#include "platform/Placement.h"

#include "platform/Application.h"

#include <QLayout>
#include <QWidget>

#include <algorithm>

namespace platform {

void placeWindow(QWidget& window, bool maximised, const std::optional<QRect>& bounds,
                 const QSize& designedSize) {
    if (maximised) {
        window.setWindowState(Qt::WindowMaximized);
    } else if (bounds) {
        window.move(bounds->topLeft());
        window.resize(bounds->size());
    } else {
        window.resize(designedSize);
        centreOnScreen(window);
    }
}

void fixDesignedSize(QWidget& window, const QSize& designedSize) {
    QSize size = designedSize;
    if (QLayout* layout = window.layout()) {
        // Each side grows separately: designed 400×300 with a layout minimum of 380×340 gives
        // 400×340, before height-for-width may raise the height further.
        size = size.expandedTo(layout->totalMinimumSize());
        if (layout->hasHeightForWidth())
            size.setHeight(std::max(size.height(), layout->totalHeightForWidth(size.width())));
    }
    window.setFixedSize(size);
}

} // namespace platform
