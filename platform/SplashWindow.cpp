#include "platform/SplashWindow.h"

#include "platform/Application.h"

#include <QApplication>
#include <QEvent>

namespace platform {

SplashWindow::SplashWindow(const QSize& size)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("FormSplash"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(size);
    setCursor(Qt::WaitCursor);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);
    centreOnScreen(*this);
    qApp->installEventFilter(this);
}

// A modal window is told that it shows before it is on the screen: the
// splash is gone by then.
bool SplashWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched != this && watched->isWidgetType()) {
        const auto* window = static_cast<QWidget*>(watched);
        if (window->isWindow() && (window->isModal() || window->testAttribute(Qt::WA_ShowModal)))
            hide();
    }
    return false;
}

} // namespace platform
