#pragma once

#include <QIcon>
#include <QPixmap>

class QPainter;

// Tovrix's pictures, drawn at run time or taken from the icon theme.
namespace tovrix::artwork {

// The program's icon, a size-pixel square: painted with p (on a pixmap, or
// into a scalable picture), or as a pixmap.
void paintProgramIcon(QPainter& p, int size);
QPixmap programIcon(int size);
// The splash form's picture: the program's name over a gradient.
QPixmap banner(int width, int height);

// A toolbar button's picture by the name its command row gives: drawn
// here for the names below, otherwise the icon theme's picture of that
// name, with a disabled look that stays readable. Drawn:
// "list-large-icons", "list-small-icons", "list-rows", "list-details",
// "file-rename".
QIcon commandIcon(const QString& name);

// The pictures of the file lists: a plain file, a web file, a folder.
enum ListPicture { PlainFile = 0, WebFile = 1, Folder = 2 };
QIcon listIcon(ListPicture picture);

} // namespace tovrix::artwork
