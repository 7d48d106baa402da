#pragma once

#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QString>

class QPainter;
class QRectF;

// The program's pictures: the toolbar buttons' pictures, the program's
// icon, the banner of the splash and About forms and the wizards' side
// picture.
namespace artwork {

// A command row's picture by its name: one drawn here for the commands that
// the freedesktop naming has no name for ("html-table", "js-clock", ...),
// else the icon theme's picture of that name. Null for a name that neither
// knows.
QIcon commandIcon(const QString& name);
// The program's icon, a size-pixel square: painted with p (on a pixmap, or
// into a scalable picture), or as a pixmap.
void paintProgramIcon(QPainter& p, int size);
QPixmap programIcon(int size);
QPixmap banner(int width, int height);
// The splash form's banner. Drawn when the program is built and carried as
// a resource, its pixels in QImage::Format_RGB32 row after row, which
// splashPicture() reads: drawn at each start, its lettering (a bold face
// shaped at several sizes) cost more than the rest of the splash.
inline constexpr QSize kSplashBannerSize(403, 240);
QPixmap splashBanner();
QPixmap splashPicture();
// The side picture of the multi-page wizards: 110 by 265 pixels on a
// transparent ground, dark behind the wizard's title at its top, the
// program's mark at its foot (kSideLogo: nothing else is drawn there).
inline constexpr QSize kSidePictureSize(110, 265);
inline constexpr QRect kSideLogo(8, 177, 94, 80);
QPixmap sidePicture();
// The pictures' lettering: the largest bold font, up to maxPixels, whose
// text fits into box's width (7 pixels when none does).
QFont fittedFont(const QString& text, const QRectF& box, int maxPixels);

} // namespace artwork
