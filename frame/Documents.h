#pragma once

#include <QList>
#include <QString>

// Rules of the document tabs that need no window.
namespace documents {

// The extension of a file name from its last ".", in upper case (".HTML");
// "" when the name has no dot.
QString upperExtension(const QString& path);

// Whether two paths name one file: the same once made whole and clean, or
// two names (links) of one existing file.
bool samePath(const QString& a, const QString& b);

// A recent entry names a project when its extension (from the last ".") is
// ".qpj" in any letter case.
bool isProjectPath(const QString& path);

// Files that the explorer shows in the image previewer instead of opening
// them as documents: .gif, .jpg, .bmp and .ico in any letter case.
bool isPreviewImage(const QString& path);

} // namespace documents
