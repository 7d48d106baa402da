#pragma once

#include "platform/BackgroundWork.h"

#include <QIcon>
#include <functional>
#include <span>

class QColor;
class QPainter;

namespace platform {

// The icon theme that the set-up installs (Debian package
// gnome-icon-theme): full-colour pictures under the standard freedesktop
// names, at 16 pixels too.
inline constexpr const char* kIconTheme = "gnome";

// Lets QIcon::fromTheme find the installed theme: it becomes the fallback
// theme, and the theme itself when the desktop names none. Application
// calls it; tests that show icons call it themselves.
void useIconTheme();

// What the first pictures from files wait for, made ready on a thread of
// its own from construction until wait() or destruction: the icon theme's
// index (every folder of the theme and of those it inherits) and the image
// format plugins (the first picture read asks each of them whether it reads
// the file), milliseconds each. Made after the application object has
// chosen the theme (useIconTheme); nothing else may look up an icon until
// wait() has returned.
class PicturesLoading : public BackgroundWork {
public:
    PicturesLoading();
};

// A toolbar button's picture: picture at the toolbar sizes, with a
// disabled look of its own that keeps the shape readable (greyed, but with
// most of its contrast) where the style's would wash it out.
QIcon commandIcon(const QIcon& picture);

// A picture painted on a grid of 16 by 16 units, for commands the icon
// theme has no name for.
struct DrawnPicture {
    const char* name;
    void (*paint)(QPainter&);
};

// A command's picture by the name its row gives: painted when drawn names
// it, else the theme's picture of that name; it shows what commandIcon
// above shows. Each size is drawn when a button first shows it, so that
// start-up does not wait for pictures, or sizes, that are not on screen.
QIcon commandIcon(const QString& name, std::span<const DrawnPicture> drawn);

// The ground of both programs' icons: a size-pixel square with rounded
// corners on a transparent ground, shaded from top to bottom and edged
// with a pixel of edge. Each program draws its own mark on it.
QPixmap roundedTile(int size, const QColor& top, const QColor& bottom, const QColor& edge);
// The same tile painted with p, on whatever it paints (a scalable icon).
void paintRoundedTile(QPainter& p, int size, const QColor& top, const QColor& bottom, const QColor& edge);
// A size-pixel square on a transparent ground, painted by paint (a
// program's icon, say).
QPixmap paintedSquare(int size, void (*paint)(QPainter& p, int size));

// An icon that make makes when something first asks it for a picture:
// a window's icon, say, which the window system may ask for only later,
// or never. It counts as not null without being made.
QIcon iconMadeLater(std::function<QIcon()> make);

} // namespace platform
