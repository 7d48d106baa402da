#pragma once

#include <QByteArray>
#include <QString>
#include <iterator>

// The preview file and the outside programs of the Preview toolbar.
namespace preview {

inline const QString kFileName = QStringLiteral("temp.html");

// The outside programs that the author sets up in External Programs, by
// kind 1 to 5: their registry value under "External Files" and their name
// in messages.
struct ProgramKind {
    const char* value;
    const char* messageName;
};
inline constexpr ProgramKind kKinds[] = {
    {"Browser1", "browser #1"}, {"Browser2", "browser #2"}, {"Browser3", "browser #3"},
    {"Image", "image software"}, {"FTP", "FTP software"},
};
inline constexpr int kKindCount = int(std::size(kKinds));

// What the author is told when kind (1 to 5) has no program set up.
QString missingProgramMessage(int kind);

// "temp.html" in the folder of the open project (projectFile not empty),
// else in the document's folder.
QString previewPath(const QString& projectFile, const QString& documentPath);

enum class Written { Done, AuthorsFile, Failed };
// Writes bytes to path atomically. A file already at path is replaced
// only when this program wrote it there as a preview and nobody has
// changed it since (the settings keep a fingerprint of each preview file
// written); any other file there is the author's and is left alone
// (AuthorsFile). Failed sets error.
Written writePreviewFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// What the author is told when path holds a file of their own.
QString authorsFileMessage(const QString& path);

// Tovrix's settings key and the value in which it finds the folder to show.
inline const QString kTovrixSettingsKey = QStringLiteral("\\Software\\Olvendra\\Tovrix\\Settings");
inline const QString kTovrixPathValue = QStringLiteral("Path");
inline const QString kTovrixMissing =
    QStringLiteral("Quillomatic can not find Tovrix. You need to re-install and choose this option.");

} // namespace preview
