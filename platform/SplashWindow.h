#pragma once

#include <QSize>
#include <QWidget>

namespace platform {

// What both programs' start-up pictures share: a frameless window of a
// fixed size above the others, black with white text, in the middle of the
// screen, with the hourglass, that takes no focus from the user. It goes
// as soon as a box or dialog opens modally: above the others, it would hide
// the box that start-up waits on.
class SplashWindow : public QWidget {
    Q_OBJECT
public:
    explicit SplashWindow(const QSize& size);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace platform
