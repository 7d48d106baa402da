// The editor's documents on disk, apart from the settings files: a program
// that reads only those links none of the documents' encodings.

#include "platform/TextFile.h"

namespace platform {

bool loadUtf8File(const QString& path, pagetext::DocumentFormat& format, QByteArray& utf8, QString* error) {
    QByteArray bytes;
    if (!readFileBytes(path, bytes, error))
        return false;
    format = pagetext::decodeUtf8(std::move(bytes), utf8, pagetext::fileKindOf(path));
    return true;
}

bool saveUtf8File(const QString& path, QByteArrayView utf8, const pagetext::DocumentFormat& format, QString* error) {
    pagetext::DocumentFormat asNamed = format;
    asNamed.kind = pagetext::fileKindOf(path);
    const pagetext::DocumentBytes bytes = pagetext::documentBytes(utf8, asNamed);
    return saveFileAtomically(path, {bytes.before, bytes.text}, error);
}

} // namespace platform
