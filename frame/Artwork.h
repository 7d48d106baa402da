#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

// The program's pictures, drawn at run time: toolbar button faces, the
// program's icon and the banner of the splash and About forms.
namespace artwork {

// A button face: glyph (one to three letters) in white on a rounded square.
QIcon glyphIcon(const QString& glyph, const QColor& color);
QPixmap programIcon(int size);
QPixmap banner(int width, int height);

} // namespace artwork
