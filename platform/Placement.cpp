#include "platform/Placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace platform {

void centreOnScreen(QWidget& widget, const QSize& size) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect r(QPoint(), size);
        r.moveCenter(screen->availableGeometry().center());
        widget.move(r.topLeft());
    }
}

void placeWindow(QWidget& window, bool maximised, const std::optional<QRect>& bounds,
                 const QSize& designedSize) {
    if (maximised) {
        window.setWindowState(Qt::WindowMaximized);
    } else if (bounds) {
        window.move(bounds->topLeft());
        window.resize(bounds->size());
    } else {
        window.resize(designedSize);
        centreOnScreen(window, designedSize);
    }
}

} // namespace platform
