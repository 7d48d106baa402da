#pragma once

#include <QRect>
#include <QSize>
#include <optional>

class QWidget;

namespace platform {

// Places a main window as it was left: maximised, at its stored normal
// bounds, or else at its designed size in the middle of the screen.
void placeWindow(QWidget& window, bool maximised, const std::optional<QRect>& bounds,
                 const QSize& designedSize);

// Fixes a dialog at its designed size, or larger where its layout needs
// more at the current font (wrapped texts at their full height).
void fixDesignedSize(QWidget& window, const QSize& designedSize);

} // namespace platform
