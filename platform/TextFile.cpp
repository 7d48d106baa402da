#include "platform/TextFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF");

// The break used most often; a file without one gets the new-document CR LF.
LineBreak dominantBreak(const QString& text) {
    qsizetype crlf = 0, lf = 0, cr = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\r')) {
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) {
                ++crlf;
                ++i;
            } else {
                ++cr;
            }
        } else if (text[i] == QLatin1Char('\n')) {
            ++lf;
        }
    }
    if (crlf >= lf && crlf >= cr)
        return LineBreak::CrLf;
    return lf >= cr ? LineBreak::Lf : LineBreak::Cr;
}

bool fitsLatin1(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0xFF; });
}

} // namespace

TextFileContent decodeText(const QByteArray& bytes) {
    TextFileContent content;
    const bool bom = bytes.startsWith(kUtf8Bom);
    // Stateless: a sequence cut off at the end is an error, not a pending
    // state whose bytes would be dropped. A second BOM stays in the text.
    QStringDecoder utf8(QStringConverter::Utf8,
                        QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString text = utf8(bom ? bytes.mid(kUtf8Bom.size()) : bytes);
    if (utf8.hasError()) {
        text = QString::fromLatin1(bytes);
        content.encoding = TextEncoding::Latin1;
    } else {
        content.encoding = TextEncoding::Utf8;
        content.utf8Bom = bom;
    }
    content.lineBreak = dominantBreak(text);
    content.text = toLf(text);
    return content;
}

QByteArray encodeText(const TextFileContent& content) {
    QString text = toLf(content.text);
    switch (content.lineBreak) {
    case LineBreak::CrLf: text.replace(QLatin1Char('\n'), QLatin1String("\r\n")); break;
    case LineBreak::Cr: text.replace(QLatin1Char('\n'), QLatin1Char('\r')); break;
    case LineBreak::Lf: break;
    }
    // Text that Latin-1 cannot hold goes out as UTF-8 rather than lose
    // characters; the next load then finds valid UTF-8.
    if (content.encoding == TextEncoding::Latin1 && fitsLatin1(text))
        return text.toLatin1();
    const QByteArray bytes = text.toUtf8();
    return content.encoding == TextEncoding::Utf8 && content.utf8Bom ? kUtf8Bom + bytes : bytes;
}

QString toLf(const QString& text) {
    QString result = text;
    result.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return result;
}

bool loadTextFile(const QString& path, TextFileContent& content, QString* error) {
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
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(file.errorString());
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return fail(file.errorString());
    content = decodeText(bytes);
    return true;
}

bool saveTextFile(const QString& path, const TextFileContent& content, QString* error) {
    return saveFileAtomically(path, encodeText(content), error);
}

bool saveFileAtomically(const QString& path, const QByteArray& bytes, QString* error) {
    QSaveFile file(path);
    // A short write while the buffer is flushed is only seen by flush():
    // commit() would keep the shorter file.
    const bool ok = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush()
                    && file.commit();
    if (!ok) {
        if (error)
            *error = QStringLiteral("Cannot save \"%1\": %2").arg(path, file.errorString());
        file.cancelWriting();
    }
    return ok;
}

} // namespace platform
