/*
 * Reads whole files without blocking on pipes or devices, and writes them through QSaveFile so
 * that a failed save leaves the old file in place. The settings-file pair sits on top:
 * loadTextFile reads the bytes and then decodes them with pagetext, and saveTextFile encodes them
 * and then saves.
 */
#include "platform/TextFile.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

bool readFileBytes(const QString& path, QByteArray& bytes, QString* error) {
    // Every failure returns through fail, which fills error only when one was passed, so callers
    // may give nullptr.
    auto fail = [&](const QString& reason) {
        if (error)
            *error = QStringLiteral("Cannot open \"%1\": %2").arg(path, reason);
        return false;
    };
    // Opened without waiting and checked before reading: a named pipe or a
    // device would hold the program up until something writes to it.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return fail(qt_error_string(errno));
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const bool folder = S_ISDIR(info.st_mode);
        ::close(fd);
        return fail(folder ? QStringLiteral("it is a folder, not a file.")
                           : QStringLiteral("it is not a regular file (a pipe, socket or device)."));
    }
    QFile file;
    // With AutoCloseHandle the QFile owns fd once it is open, so later returns need no close; only
    // a failed open closes it by hand.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(file.errorString());
    }
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return fail(file.errorString());
    return true;
}

bool saveFileAtomically(const QString& path, std::initializer_list<QByteArrayView> parts, QString* error) {
    QSaveFile file(path);
    // ok carries each step, so after the first failure the later writes, flush and commit are
    // skipped by short-circuit, and errorString reports that failure.
    bool ok = file.open(QIODevice::WriteOnly);
    for (const QByteArrayView part : parts)
        ok = ok && file.write(part.data(), part.size()) == part.size();
    // A short write while the buffer is flushed is only seen by flush():
    // commit() would keep the shorter file.
    ok = ok && file.flush() && file.commit();
    if (!ok) {
        if (error)
            *error = QStringLiteral("Cannot save \"%1\": %2").arg(path, file.errorString());
        // Drops what was written so far, so the target keeps its old contents.
        file.cancelWriting();
    }
    return ok;
}

bool saveFileAtomically(const QString& path, QByteArrayView bytes, QString* error) {
    // The single-buffer form wraps its bytes as a one-part list.
    return saveFileAtomically(path, std::initializer_list<QByteArrayView>{bytes}, error);
}

bool loadTextFile(const QString& path, pagetext::TextFileContent& content, QString* error) {
    QByteArray bytes;
    if (!readFileBytes(path, bytes, error))
        return false;
    content = pagetext::decodeText(bytes);
    return true;
}

bool saveTextFile(const QString& path, const pagetext::TextFileContent& content, QString* error) {
    return saveFileAtomically(path, pagetext::encodeText(content), error);
}

} // namespace platform
