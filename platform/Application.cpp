#include "platform/Application.h"

#include "platform/Icons.h"
#include "platform/Ui.h"

#include <QScreen>
#include <QWidget>
#include <exception>

namespace platform {

namespace {

Application::ExceptionHandler& installedHandler() {
    static Application::ExceptionHandler handler;
    return handler;
}

} // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    useIconTheme();
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        reportException(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        reportException(QStringLiteral("An unknown error occurred."));
    }
    return false;
}

void Application::setExceptionHandler(ExceptionHandler handler) {
    installedHandler() = std::move(handler);
}

void Application::reportException(const QString& message) {
    // The handler runs inside notify's catch: nothing may escape from here.
    try {
        if (installedHandler())
            installedHandler()(message);
        else
            Ui::instance().messageBox(applicationDisplayName(), message, Ui::Icon::Error, Ui::Ok);
    } catch (const std::exception& e) {
        qCritical("Error while reporting \"%s\": %s", qPrintable(message), e.what());
    } catch (...) {
        qCritical("Error while reporting \"%s\"", qPrintable(message));
    }
}

void centreOnScreen(QWidget& window) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect r(QPoint(), window.size());
        r.moveCenter(screen->availableGeometry().center());
        window.move(r.topLeft());
    }
}

} // namespace platform
