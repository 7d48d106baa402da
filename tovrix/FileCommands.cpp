/*
 * Plain name checks and local file changes of one system call each, behind the main window's
 * commands. The name checks are pure string tests. The changes pass each path through
 * QFile::encodeName to unlink, rmdir or renameat2, and reason turns a nonzero result into the text
 * of strerror(errno). ViewExtension judges only a name, while RunnableKind asks the MIME database
 * about a file. No state is shared between calls.
 */
#include "tovrix/FileCommands.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace tovrix {

namespace {

// The system's reason when result says the call failed, else empty.
QString reason(int result) {
    // errno is read here, so reason must be applied directly to the call's result, before any
    // other call can change errno.
    return result == 0 ? QString() : QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

bool IsEntryName(const QString& name) {
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") && !name.contains(u'/')
           && !name.contains(QChar(0));
}

QString RemoveLocalFile(const QString& path) {
    return reason(::unlink(QFile::encodeName(path).constData()));
}

QString RemoveLocalFolder(const QString& path) {
    return reason(::rmdir(QFile::encodeName(path).constData()));
}

QString RenameLocal(const QString& from, const QString& to) {
    const QByteArray source = QFile::encodeName(from), target = QFile::encodeName(to);
    // RENAME_NOREPLACE has the kernel refuse an existing target in the same step, with EEXIST,
    // instead of replacing it.
    const int result = ::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE);
    // A file system that cannot refuse to replace in the same call: the
    // check comes first.
    if (result != 0 && errno == EINVAL && !QFileInfo(to).exists() && !QFileInfo(to).isSymLink())
        return reason(::rename(source.constData(), target.constData()));
    return reason(result);
}

bool IsUsableNewName(const QString& name) {
    if (name.isEmpty())
        return false;
    for (const QChar c : name)
        if (c == u'/' || c == u'\0' || c == u'\r' || c == u'\n')
            return false;
    return true;
}

QString ViewExtension(const QString& remoteName) {
    const qsizetype dot = remoteName.lastIndexOf(u'.');
    // "archive." and "README" give empty. ".bashrc" gives ".bashrc", because its only dot, at
    // index 0, is the last one.
    if (dot < 0 || dot == remoteName.size() - 1)
        return {};
    for (qsizetype i = dot + 1; i < remoteName.size(); ++i) {
        const char16_t c = remoteName[i].unicode();
        // Only ASCII letters and digits pass: "a.tar.gz" gives ".gz", while "a.h~" gives empty.
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')))
            return {};
    }
    return remoteName.mid(dot);
}

QString RunnableKind(const QString& path) {
    // Types that the desktop's handlers start rather than display; a type
    // inheriting one of them (a shell script's dialects) counts too.
    static const char* const kRunnable[] = {
        "application/x-executable",      "application/x-pie-executable",
        "application/x-sharedlib",       "application/x-shellscript",
        "application/x-desktop",         "application/x-ms-dos-executable",
        "application/x-msdownload",      "application/x-msi",
        "application/x-ms-shortcut",     "application/x-bat",
        "application/java-archive",      "application/x-java-archive",
        "application/x-java-jnlp-file",  "application/x-perl",
        "text/x-python",                 "text/x-python3",
        "application/x-ruby",            "application/x-csh",
        "application/vnd.appimage",      "application/x-iso9660-appimage",
        "application/vnd.debian.binary-package", "application/x-rpm",
        "application/vnd.flatpak",       "application/vnd.flatpak.ref",
        "application/vnd.flatpak.repo",  "application/x-sh",
    };
    // The default match mode uses the file name and, where that is unclear, its content.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    // inherits() is also true for the type itself. The result is the type's readable description,
    // or its MIME name when it has none.
    for (const char* runnable : kRunnable)
        if (type.inherits(QLatin1String(runnable)))
            return type.comment().isEmpty() ? type.name() : type.comment();
    return {};
}

} // namespace tovrix
