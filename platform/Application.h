#pragma once

#include "platform/BackgroundWork.h"

#include <QApplication>
#include <QString>
#include <functional>

namespace platform {

// The application object of both programs: an exception that escapes an
// event handler is caught here and handed to the installed handler instead
// of ending the program. Its style is the platform's, with toolbars and
// tab widget frames drawn in tiles that keep the raster engine off its
// worker threads, and the toolbars' extension icon made once.
class Application : public QApplication {
    Q_OBJECT
public:
    using ExceptionHandler = std::function<void(const QString& message)>;

    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    static void setExceptionHandler(ExceptionHandler handler);
    // Hands message to the handler (or, with none installed, to a message
    // box); for code that catches an exception itself.
    static void reportException(const QString& message);
};

// Reads fontconfig's configuration and font list, which the first text
// drawn waits for (milliseconds), on a thread of its own from construction
// until wait() or destruction. Made before the application object, the
// reading goes on while that object starts.
class FontsLoading : public BackgroundWork {
public:
    FontsLoading();
};

// Moves window, at its present size, to the middle of the primary screen's
// free area. Done before the first showing, it also keeps a dialog from
// being centred on its parent.
void centreOnScreen(QWidget& window);

} // namespace platform
