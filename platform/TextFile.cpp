#include "platform/TextFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QUtf8StringView>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF");

enum class Break { CrLf, Lf, Cr };

// Walks bytes as stretches of text between line breaks (CR LF, LF or lone
// CR): text(from, to) for each stretch, lineBreak(kind) for each break.
// Two memchr cursors, so a file without CR costs one search per line.
template <class Text, class LineBreakFn>
void splitLines(QByteArrayView bytes, Text&& text, LineBreakFn&& lineBreak) {
    if (bytes.isEmpty())
        return; // its data may be null, which memchr must not get
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    auto find = [end](const char* from, char c) {
        const void* hit = std::memchr(from, c, std::size_t(end - from));
        return hit ? static_cast<const char*>(hit) : end;
    };
    const char* lf = find(p, '\n');
    const char* cr = find(p, '\r');
    while (p < end) {
        const char* brk = std::min(lf, cr);
        if (brk > p)
            text(p, brk);
        if (brk == end)
            break;
        if (*brk == '\r' && brk + 1 < end && brk[1] == '\n') {
            lineBreak(Break::CrLf);
            p = brk + 2;
        } else {
            lineBreak(*brk == '\r' ? Break::Cr : Break::Lf);
            p = brk + 1;
        }
        if (lf < p)
            lf = find(p, '\n');
        if (cr < p)
            cr = find(p, '\r');
    }
}

// The break used most often (a text without one gets the new-document
// CR LF).
LineBreak commonestBreak(QByteArrayView text) {
    qsizetype counts[3] = {0, 0, 0};
    if (!text.contains('\r'))
        counts[int(Break::Lf)] = std::count(text.begin(), text.end(), '\n');
    else
        splitLines(text, [](const char*, const char*) {}, [&counts](Break kind) { ++counts[int(kind)]; });
    const qsizetype crlf = counts[int(Break::CrLf)], lf = counts[int(Break::Lf)],
                    cr = counts[int(Break::Cr)];
    return crlf >= lf && crlf >= cr ? LineBreak::CrLf : lf >= cr ? LineBreak::Lf : LineBreak::Cr;
}

QByteArray latin1ToUtf8(const QByteArray& latin1) {
    const auto high = std::count_if(latin1.begin(), latin1.end(), [](char c) { return c & 0x80; });
    if (high == 0)
        return latin1;
    QByteArray out(latin1.size() + high, Qt::Uninitialized);
    char* w = out.data();
    for (const char c : latin1) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x80) {
            *w++ = c;
        } else {
            *w++ = char(0xC0 | (u >> 6));
            *w++ = char(0x80 | (u & 0x3F));
        }
    }
    return out;
}

// Valid UTF-8 holds only Latin-1 characters when no lead byte is above
// 0xC3 (continuation bytes stay below 0xC0).
bool utf8FitsLatin1(QByteArrayView utf8) {
    return std::none_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) > 0xC3; });
}

QByteArray utf8ToLatin1(QByteArrayView utf8) {
    QByteArray out(utf8.size(), Qt::Uninitialized);
    char* w = out.data();
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const auto u = static_cast<unsigned char>(utf8[i]);
        *w++ = u < 0x80 ? char(u) : char(((u & 0x03) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F));
    }
    out.truncate(w - out.constData());
    return out;
}

// QString::fromUtf8 would drop a U+FEFF at the start; the text keeps it.
QString utf8ToString(QByteArrayView utf8) {
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder(utf8);
}

bool fitsLatin1(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0xFF; });
}

// The UTF-16 and UTF-32 forms, with the BOM that marks each.
struct WideForm {
    TextEncoding encoding;
    QStringConverter::Encoding converter;
    QByteArrayView bom;
    int unit; // bytes per code unit
    bool bigEndian;
};
const WideForm kWideForms[] = {
    // UTF-32 first: its little-endian BOM begins like UTF-16's.
    {TextEncoding::Utf32LE, QStringConverter::Utf32LE, QByteArrayView("\xFF\xFE\0\0", 4), 4, false},
    {TextEncoding::Utf32BE, QStringConverter::Utf32BE, QByteArrayView("\0\0\xFE\xFF", 4), 4, true},
    {TextEncoding::Utf16LE, QStringConverter::Utf16LE, QByteArrayView("\xFF\xFE", 2), 2, false},
    {TextEncoding::Utf16BE, QStringConverter::Utf16BE, QByteArrayView("\xFE\xFF", 2), 2, true},
};

const WideForm* wideForm(TextEncoding encoding) {
    for (const WideForm& form : kWideForms)
        if (form.encoding == encoding)
            return &form;
    return nullptr;
}

std::uint32_t unitAt(const unsigned char* p, const WideForm& form) {
    std::uint32_t value = 0;
    for (int i = 0; i < form.unit; ++i)
        value = (value << 8) | p[form.bigEndian ? i : form.unit - 1 - i];
    return value;
}

// Whether body (after the BOM) is whole, valid UTF-16 or UTF-32: every
// surrogate paired, every value a character. Only then does the text
// write back to the same bytes.
bool isValidWide(QByteArrayView body, const WideForm& form) {
    if (body.size() % form.unit != 0)
        return false;
    const auto* p = reinterpret_cast<const unsigned char*>(body.data());
    const qsizetype units = body.size() / form.unit;
    for (qsizetype i = 0; i < units; ++i) {
        const std::uint32_t u = unitAt(p + i * form.unit, form);
        if (form.unit == 4) {
            if (u > 0x10FFFF || (u >= 0xD800 && u < 0xE000))
                return false;
        } else if (u >= 0xD800 && u < 0xDC00) {
            if (i + 1 >= units)
                return false;
            const std::uint32_t low = unitAt(p + (i + 1) * form.unit, form);
            if (low < 0xDC00 || low >= 0xE000)
                return false;
            ++i;
        } else if (u >= 0xDC00 && u < 0xE000) {
            return false;
        }
    }
    return true;
}

// utf8 must be valid UTF-8.
QByteArray encodeValidUtf8(QByteArrayView utf8, const TextFileContent& format) {
    if (const WideForm* form = wideForm(format.encoding)) {
        QStringEncoder encoder(form->converter);
        QByteArray out = form->bom.toByteArray();
        out += QByteArray(encoder(utf8ToString(utf8)));
        return out;
    }
    // Text that Latin-1 cannot hold goes out as UTF-8 rather than lose
    // characters; the next load then finds valid UTF-8.
    if (format.encoding == TextEncoding::Latin1)
        return utf8FitsLatin1(utf8) ? utf8ToLatin1(utf8) : utf8.toByteArray();
    QByteArray out = format.utf8Bom ? kUtf8Bom : QByteArray();
    out.append(utf8);
    return out;
}

} // namespace

TextFileContent decodeUtf8(QByteArray bytes, QByteArray& utf8) {
    TextFileContent format;
    const bool bom = bytes.startsWith(kUtf8Bom);
    // The whole file must be valid: a sequence cut off at the end is an
    // error too. A second BOM stays in the text.
    if (QUtf8StringView(QByteArrayView(bytes).sliced(bom ? kUtf8Bom.size() : 0)).isValidUtf8()) {
        format.encoding = TextEncoding::Utf8;
        format.utf8Bom = bom;
        if (bom)
            bytes.remove(0, kUtf8Bom.size());
        utf8 = std::move(bytes);
    } else {
        const WideForm* wide = nullptr;
        for (const WideForm& form : kWideForms) {
            if (bytes.startsWith(form.bom) && isValidWide(QByteArrayView(bytes).sliced(form.bom.size()), form)) {
                wide = &form;
                break;
            }
        }
        if (wide) {
            format.encoding = wide->encoding;
            // A second BOM stays in the text.
            QStringDecoder decoder(wide->converter, QStringConverter::Flag::ConvertInitialBom);
            const QString text = decoder(QByteArrayView(bytes).sliced(wide->bom.size()));
            utf8 = text.toUtf8();
        } else {
            // Latin-1 holds any bytes, so even a picture writes back as it was.
            format.encoding = TextEncoding::Latin1;
            utf8 = latin1ToUtf8(bytes);
        }
    }
    format.lineBreak = commonestBreak(utf8);
    return format;
}

QByteArray encodeUtf8(QByteArrayView utf8, const TextFileContent& format) {
    if (QUtf8StringView(utf8).isValidUtf8())
        return encodeValidUtf8(utf8, format);
    // Bytes that are not UTF-8 are written as QString reads them.
    return encodeValidUtf8(utf8ToString(utf8).toUtf8(), format);
}

TextFileContent decodeText(const QByteArray& bytes) {
    QByteArray utf8;
    TextFileContent content = decodeUtf8(bytes, utf8);
    content.text = utf8ToString(toLf(std::move(utf8)));
    return content;
}

QByteArray encodeText(const TextFileContent& content) {
    TextFileContent format = content;
    if (format.encoding == TextEncoding::Latin1 && !fitsLatin1(content.text)) {
        format.encoding = TextEncoding::Utf8;
        format.utf8Bom = false;
    }
    const QByteArray utf8 = withLineBreaks(content.text.toUtf8(), format.lineBreak);
    QByteArray bytes = encodeValidUtf8(utf8, format);
    // Bytes that begin like a UTF-16 or UTF-32 BOM might read back in
    // another encoding (Latin-1 as UTF-16, UTF-16 text whose first
    // character is U+0000 as UTF-32): such text goes out as UTF-8, which
    // reads back as it is.
    if (std::any_of(std::begin(kWideForms), std::end(kWideForms),
                    [&bytes](const WideForm& form) { return bytes.startsWith(form.bom); })) {
        QByteArray check;
        if (decodeUtf8(bytes, check).encoding != format.encoding)
            return utf8;
    }
    return bytes;
}

QByteArray toLf(QByteArray bytes) {
    if (!bytes.contains('\r'))
        return bytes;
    const QByteArray source = bytes;
    char* w = bytes.data();
    splitLines(
        source,
        [&w](const char* begin, const char* end) {
            std::memcpy(w, begin, std::size_t(end - begin));
            w += end - begin;
        },
        [&w](Break) { *w++ = '\n'; });
    bytes.truncate(w - bytes.constData());
    return bytes;
}

QByteArray withLineBreaks(QByteArrayView utf8, LineBreak lineBreak) {
    const char* const newline = lineBreak == LineBreak::CrLf ? "\r\n" : lineBreak == LineBreak::Cr ? "\r" : "\n";
    const qsizetype newlineSize = qsizetype(std::strlen(newline));
    // Each LF or lone CR may grow by one byte; a CR LF stays as long.
    qsizetype growth = 0;
    if (newlineSize == 2)
        growth = std::count_if(utf8.begin(), utf8.end(), [](char c) { return c == '\n' || c == '\r'; });
    QByteArray out(utf8.size() + growth, Qt::Uninitialized);
    char* w = out.data();
    splitLines(
        utf8,
        [&w](const char* from, const char* to) {
            std::memcpy(w, from, std::size_t(to - from));
            w += to - from;
        },
        [&](Break) {
            std::memcpy(w, newline, std::size_t(newlineSize));
            w += newlineSize;
        });
    out.truncate(w - out.constData());
    return out;
}

QString toLf(const QString& text) {
    QString result = text;
    result.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return result;
}

bool readFileBytes(const QString& path, QByteArray& bytes, QString* error) {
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
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return fail(file.errorString());
    return true;
}

bool loadTextFile(const QString& path, TextFileContent& content, QString* error) {
    QByteArray bytes;
    if (!readFileBytes(path, bytes, error))
        return false;
    content = decodeText(bytes);
    return true;
}

bool loadUtf8File(const QString& path, TextFileContent& format, QByteArray& utf8, QString* error) {
    QByteArray bytes;
    if (!readFileBytes(path, bytes, error))
        return false;
    format = decodeUtf8(std::move(bytes), utf8);
    return true;
}

bool saveTextFile(const QString& path, const TextFileContent& content, QString* error) {
    return saveFileAtomically(path, encodeText(content), error);
}

bool saveUtf8File(const QString& path, QByteArrayView utf8, const TextFileContent& format, QString* error) {
    return saveFileAtomically(path, encodeUtf8(utf8, format), error);
}

bool saveFileAtomically(const QString& path, QByteArrayView bytes, QString* error) {
    QSaveFile file(path);
    // A short write while the buffer is flushed is only seen by flush():
    // commit() would keep the shorter file.
    const bool ok = file.open(QIODevice::WriteOnly) && file.write(bytes.data(), bytes.size()) == bytes.size() && file.flush()
                    && file.commit();
    if (!ok) {
        if (error)
            *error = QStringLiteral("Cannot save \"%1\": %2").arg(path, file.errorString());
        file.cancelWriting();
    }
    return ok;
}

} // namespace platform
