/*
 * Places the preview file beside the open project or the document and writes it without
 * overwriting the author's own files. Each preview write records the SHA-256 of its bytes in the
 * settings, keyed by path. A later write replaces an existing file only if its current bytes still
 * match that record. It also builds the messages shown when an outside program or the preview file
 * cannot be used.
 */
#include "frame/Preview.h"

#include "frame/Registryset.h"
#include "platform/Registry.h"
#include "platform/TextFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

namespace preview {

namespace {

// The hex SHA-256 of the bytes, 64 characters long.
QString fingerprint(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// The fingerprint recorded for path, "" when none.
QString recorded(const QString& path) {
    platform::Registry reg;
    // If the key cannot be opened, there is no fingerprint, and any file already at the path
    // counts as the author's.
    if (!reg.openKey(quilkeys::path(quilkeys::kPreviewFiles), false))
        return QString();
    return reg.readString(path);
}

// Records path's new contents and forgets preview files that are gone.
void record(const QString& path, const QByteArray& bytes) {
    platform::Registry reg;
    if (!reg.openKey(quilkeys::path(quilkeys::kPreviewFiles), true))
        return;
    // Each value name is a preview path. Records for files that no longer exist are dropped, apart
    // from the one being written.
    for (const QString& name : reg.valueNames())
        if (name != path && !QFileInfo::exists(name))
            reg.deleteValue(name);
    reg.writeString(path, fingerprint(bytes));
}

} // namespace

// Kind runs from 1 to 5 and indexes kKinds at kind - 1; kind 4 gives "image software".
QString missingProgramMessage(int kind) {
    return QStringLiteral("You need to setup the external program for your ")
           + QLatin1String(kKinds[kind - 1].messageName)
           + QStringLiteral(" before Quillomatic\n can start the program. Please set the program and try again.");
}

QString previewPath(const QString& projectFile, const QString& documentPath) {
    // For example, project "/site/a.qpj" gives "/site/temp.html". With no project, the document's
    // own folder is used instead.
    const QString folder = QFileInfo(projectFile.isEmpty() ? documentPath : projectFile).absolutePath();
    return QDir(folder).filePath(kFileName);
}

Written writePreviewFile(const QString& path, const QByteArray& bytes, QString* error) {
    const QFileInfo info(path);
    // isSymLink also catches a dangling link, for which exists() is false, so no link is ever
    // written through.
    if (info.exists() || info.isSymLink()) {
        if (!info.isFile() || info.isSymLink())
            return Written::AuthorsFile;
        QByteArray present;
        if (!platform::readFileBytes(path, present, error))
            return Written::Failed;
        const QString mark = recorded(path);
        if (mark.isEmpty() || mark != fingerprint(present))
            return Written::AuthorsFile;
    }
    if (!platform::saveFileAtomically(path, bytes, error))
        return Written::Failed;
    // The record is written only after a save that worked, so the next preview recognises this
    // file as its own.
    record(path, bytes);
    return Written::Done;
}

QString authorsFileMessage(const QString& path) {
    return QStringLiteral("The preview is written to \"%1\", but a file of that name is already "
                          "there that Quillomatic did not write. Rename or move that file, then "
                          "preview again.")
        .arg(QDir::toNativeSeparators(path));
}

} // namespace preview
