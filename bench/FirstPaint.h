#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QMainWindow>
#include <QWindow>

#include <cstdio>
#include <cstdlib>

// For start-up timing in a child process: once the main window has painted
// for the first time, "shown" goes to standard output and the process ends
// at once, without tearing anything down.
namespace bench {

class FirstPaintReporter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && qobject_cast<QMainWindow*>(watched))
            painted_ = true;
        auto* window = qobject_cast<QWindow*>(watched);
        if (inside_ || !window || (event->type() != QEvent::Expose && event->type() != QEvent::UpdateRequest))
            return false;
        // Delivered here, so that its paint is done when it returns.
        inside_ = true;
        QCoreApplication::sendEvent(watched, event);
        inside_ = false;
        if (painted_) {
            std::puts("shown");
            std::fflush(stdout);
            std::_Exit(0);
        }
        return true;
    }

private:
    bool inside_ = false;
    bool painted_ = false;
};

inline bool& reportingFirstPaint() {
    static bool on = false;
    return on;
}

inline void installFirstPaintReporter() {
    if (reportingFirstPaint())
        qApp->installEventFilter(new FirstPaintReporter);
}

// Call before the application object is made.
inline void reportFirstPaint() {
    reportingFirstPaint() = true;
    qAddPreRoutine(installFirstPaintReporter);
}

} // namespace bench
