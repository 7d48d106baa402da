#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

// The program's pictures, drawn at run time: toolbar button faces, the
// program's icon, the banner of the splash and About forms and the
// wizards' side picture.
namespace artwork {

// A button face: glyph (one to three letters) in white on a rounded square.
QIcon glyphIcon(const QString& glyph, const QColor& color);
QPixmap programIcon(int size);
QPixmap banner(int width, int height);
// The side picture of the multi-page wizards: 110 by 265 pixels on a
// transparent ground.
QPixmap sidePicture();

} // namespace artwork
