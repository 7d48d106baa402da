#pragma once

#include <QList>
#include <QString>

// Rules of the document tabs that need no window.
namespace documents {

// A recent entry names a project when its extension (from the last ".") is
// ".qpj" in any letter case.
bool isProjectPath(const QString& path);

// Files that the explorer shows in the image previewer instead of opening
// them as documents: .gif, .jpg, .bmp and .ico in any letter case.
bool isPreviewImage(const QString& path);

// A file's path relative to the folder of the project file, when it lies
// in that folder or below; else the path unchanged.
QString projectRelativeName(const QString& projectFile, const QString& path);

// Where a project file would list a file: for each of the five member
// sections, the key that a member of that section has. Keys are written
// with backslashes, as in the project file.
struct ProjectEntry {
    QString section;
    QString key;
    bool operator==(const ProjectEntry&) const = default;
};
QList<ProjectEntry> projectEntries(const QString& projectFile, const QString& path);

// Whether the project file lists the file in any of the five sections.
bool projectListsFile(const QString& projectFile, const QString& path);

} // namespace documents
