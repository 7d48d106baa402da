#include "tovrix/Startup.h"

#include "tovrix/Main.h"
#include "tovrix/Splash.h"
#include "platform/Application.h"

#include <QElapsedTimer>
#include <QThread>
#include <exception>
#include <memory>

namespace tovrix {

int run(int argc, char** argv) {
    platform::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tovrix"));
    try {
        auto splash = std::make_unique<TFormSplash>();
        splash->show();
        splash->repaint();
        // The splash stays two seconds; it is painted meanwhile.
        QElapsedTimer shown;
        shown.start();
        while (shown.elapsed() < 2000) {
            QCoreApplication::processEvents();
            QThread::msleep(20);
        }
        const auto window = std::make_unique<TFormMain>();
        // Closing the window ends the program, also from inside a transfer,
        // whose progress window would otherwise keep it running unseen.
        QObject::connect(window.get(), &TFormMain::closed, qApp, [] { QCoreApplication::exit(0); });
        splash.reset();
        return QApplication::exec();
    } catch (const std::exception& e) {
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        qCritical("Tovrix could not start: %s", e.what());
        return 1;
    }
}

} // namespace tovrix
