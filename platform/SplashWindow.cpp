#include "platform/SplashWindow.h"

#include "platform/Application.h"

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
}

} // namespace platform
