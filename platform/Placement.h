#pragma once

#include <QRect>
#include <QSize>
#include <optional>

class QWidget;

namespace platform {

// Moves a top-level widget so that a frame of the given size stands in
// the middle of the primary screen's free area.
void centreOnScreen(QWidget& widget, const QSize& size);

// Places a main window as it was left: maximised, at its stored normal
// bounds, or else at its designed size in the middle of the screen.
void placeWindow(QWidget& window, bool maximised, const std::optional<QRect>& bounds,
                 const QSize& designedSize);

} // namespace platform
