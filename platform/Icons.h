#pragma once

#include <QIcon>

#include <functional>

namespace platform {

// The icon theme that the set-up installs (Debian package
// gnome-icon-theme): full-colour pictures under the standard freedesktop
// names, at 16 pixels too.
inline constexpr const char* kIconTheme = "gnome";

// Lets QIcon::fromTheme find the installed theme: it becomes the fallback
// theme, and the theme itself when the desktop names none. Application
// calls it; tests that show icons call it themselves.
void useIconTheme();

// A toolbar button's picture: picture at the toolbar sizes, with a
// disabled look of its own that keeps the shape readable (greyed, but with
// most of its contrast) where the style's would wash it out.
QIcon commandIcon(const QIcon& picture);

// An icon made by make when it is first drawn, so that pictures not on
// screen yet cost nothing at start-up; from then on it is the icon that
// make returned. Whether it is null (a button lays itself out by that) is
// exists's answer, asked once.
QIcon deferredIcon(std::function<bool()> exists, std::function<QIcon()> make);

} // namespace platform
