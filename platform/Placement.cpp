#include "platform/Placement.h"

#include "platform/Application.h"

#include <QWidget>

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

} // namespace platform
