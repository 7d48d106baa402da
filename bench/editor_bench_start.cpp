// Quillomatic's start, as its own main() starts it, for editor_bench
// --startup. With --first-paint it says "shown" once the main window has
// painted for the first time; with --complete, "complete" once the main
// window is whole (editor, menus, trees) and shown, the splash gone and
// the events pending then handled. Either way it ends at once, without
// tearing anything down. It links what the program links and nothing of
// the benchmark's, as editor_bench_window links what its stock window
// needs.

#include "FirstPaint.h"
#include "frame/MDIFrame.h"
#include "frame/Startup.h"
#include "frame/app/ProgramLaunchers.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Says "complete" after the events pending now.
void sayComplete() {
    QTimer::singleShot(0, [] {
        std::puts("complete");
        std::fflush(stdout);
        std::_Exit(0);
    });
}

// Once the main window is complete: when the splash goes, or at once
// when it has gone.
void afterTheSplash() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("FormSplash")) {
            QObject::connect(widget, &QObject::destroyed, &sayComplete);
            return;
        }
    sayComplete();
}

// Asks the main window, when it first shows, to say when it is complete.
class CompleteReporter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && FrameForm && watched == FrameForm) {
            qApp->removeEventFilter(this);
            FrameForm->WhenComplete(&afterTheSplash);
        }
        return false;
    }
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2 || (std::strcmp(argv[1], "--first-paint") != 0 && std::strcmp(argv[1], "--complete") != 0)) {
        std::fputs("usage: editor_bench_start --first-paint | --complete\n", stderr);
        return 2;
    }
    if (std::strcmp(argv[1], "--first-paint") == 0)
        bench::reportFirstPaint();
    else
        qAddPreRoutine([] { qApp->installEventFilter(new CompleteReporter); });
    // The program's own command line: none.
    int one = 1;
    return startup::run(one, argv, programLaunchers);
}
