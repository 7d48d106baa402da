#include "platform/TextFile.h"

#include "platform/Charset.h"
#include "platform/Encodings.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QUtf8StringView>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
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

// QString::fromUtf8 would drop a U+FEFF at the start; the text keeps it.
QString utf8ToString(QByteArrayView utf8) {
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder(utf8);
}

bool isValidUtf8(QByteArrayView bytes) {
    return QUtf8StringView(bytes).isValidUtf8();
}

bool isAscii(QByteArrayView bytes) {
    return std::none_of(bytes.begin(), bytes.end(), [](char c) { return c & 0x80; });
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

using encodings::Encoding;

// How bytes are read, which is how they are written back.
struct Reading {
    Reading(TextEncoding e = TextEncoding::Windows1252, QByteArray name = {}, bool bom = false)
        : encoding(e), charset(std::move(name)), utf8Bom(bom) {}
    TextEncoding encoding;
    QByteArray charset; // Other
    bool utf8Bom;
    bool operator==(const Reading&) const = default;
};

// A reading by a BOM, when the rest is whole and valid after it.
std::optional<Reading> bomReading(QByteArrayView bytes) {
    // A sequence cut off at the end is an error too. A second BOM stays in
    // the text.
    if (bytes.startsWith(kUtf8Bom) && isValidUtf8(bytes.sliced(kUtf8Bom.size())))
        return Reading{TextEncoding::Utf8, {}, true};
    for (const WideForm& form : kWideForms)
        if (bytes.startsWith(form.bom) && isValidWide(bytes.sliced(form.bom.size()), form))
            return Reading{form.encoding};
    return std::nullopt;
}

// Documents: by a BOM, else by the encoding they declare when their bytes
// come back through it unchanged, else as UTF-8 when they are that and go
// beyond ASCII, else as windows-1252, which holds any bytes (even a
// picture's).
Reading documentReading(QByteArrayView bytes, FileKind kind) {
    if (const std::optional<Reading> bom = bomReading(bytes))
        return *bom;
    const Encoding declared = charset::declaredEncoding(bytes, kind);
    switch (declared) {
    case Encoding::Utf8:
        if (isValidUtf8(bytes))
            return {TextEncoding::Utf8};
        break;
    case Encoding::Windows1252:
        return {TextEncoding::Windows1252};
    case Encoding::None:
    case Encoding::Replacement:
        break;
    default: {
        bool errors = false;
        const QString text = encodings::decode(declared, bytes, &errors);
        if (!errors && encodings::encode(declared, text) == bytes)
            return {TextEncoding::Other, encodings::name(declared).toByteArray()};
        break;
    }
    }
    if (isValidUtf8(bytes) && !isAscii(bytes))
        return {TextEncoding::Utf8};
    return {TextEncoding::Windows1252};
}

// Settings files declare nothing and are UTF-8 when ASCII.
Reading settingsReading(QByteArrayView bytes) {
    if (const std::optional<Reading> bom = bomReading(bytes))
        return *bom;
    return {isValidUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Windows1252};
}

QByteArray toUtf8(QByteArray bytes, const Reading& reading) {
    switch (reading.encoding) {
    case TextEncoding::Utf8:
        if (reading.utf8Bom)
            bytes.remove(0, kUtf8Bom.size());
        return bytes;
    case TextEncoding::Windows1252:
        return charset::windows1252ToUtf8(bytes);
    case TextEncoding::Other:
        return encodings::decode(encodings::forLabel(reading.charset), bytes).toUtf8();
    default: {
        const WideForm& form = *wideForm(reading.encoding);
        // A second BOM stays in the text.
        QStringDecoder decoder(form.converter, QStringConverter::Flag::ConvertInitialBom);
        return QString(decoder(QByteArrayView(bytes).sliced(form.bom.size()))).toUtf8();
    }
    }
}

// Valid UTF-8 in the reading's encoding; nothing when it cannot hold every
// character.
std::optional<QByteArray> encodeAs(QByteArrayView utf8, const Reading& reading) {
    switch (reading.encoding) {
    case TextEncoding::Utf8: {
        QByteArray bytes = reading.utf8Bom ? kUtf8Bom : QByteArray();
        return bytes.append(utf8);
    }
    case TextEncoding::Windows1252:
        return charset::utf8ToWindows1252(utf8);
    case TextEncoding::Other:
        return encodings::encode(encodings::forLabel(reading.charset), utf8ToString(utf8));
    default: {
        const WideForm& form = *wideForm(reading.encoding);
        QStringEncoder encoder(form.converter);
        return form.bom.toByteArray().append(QByteArray(encoder(utf8ToString(utf8))));
    }
    }
}

// ---- documents as browsers read them ----

Encoding browserEncoding(const Reading& reading) {
    switch (reading.encoding) {
    case TextEncoding::Utf8:
        return Encoding::Utf8;
    case TextEncoding::Windows1252:
        return Encoding::Windows1252;
    case TextEncoding::Utf16LE:
        return Encoding::Utf16Le;
    case TextEncoding::Utf16BE:
        return Encoding::Utf16Be;
    case TextEncoding::Other:
        return encodings::forLabel(reading.charset);
    default:
        return Encoding::None; // browsers know no UTF-32
    }
}

// ASCII that every encoding a page may be read in reads as itself: no
// escape of ISO-2022-JP among it.
bool isPlainAscii(QByteArrayView bytes) {
    return std::none_of(bytes.begin(), bytes.end(),
                        [](char c) { return (c & 0x80) || c == 0x0E || c == 0x0F || c == 0x1B; });
}

// Whether a browser reads bytes, written in the reading's encoding, as the
// text they hold: in every encoding it may read them in.
bool browserReadsAsWritten(QByteArrayView bytes, const Reading& reading, FileKind kind) {
    // Only a BOM the reading writes itself is one.
    if (bytes.startsWith(kUtf8Bom) && !(reading.encoding == TextEncoding::Utf8 && reading.utf8Bom))
        return false;
    const Encoding written = browserEncoding(reading);
    const bool plain = isPlainAscii(bytes);
    const auto readsAsWritten = [&](Encoding e) {
        const bool same = e == written && e != Encoding::None;
        const bool asAscii = plain && e != Encoding::Utf16Be && e != Encoding::Utf16Le
                             && (e != Encoding::Replacement || bytes.isEmpty());
        return same || asAscii;
    };
    // The others cost a look through the whole page: only when the first holds.
    if (!readsAsWritten(charset::firstBrowserReading(bytes, kind)))
        return false;
    const charset::Readings readings = charset::browserReadings(bytes, kind);
    return std::all_of(readings.begin(), readings.end(), readsAsWritten);
}

// Whether the editor reads the bytes, written as wanted, that way again.
// ASCII alone reads the same as UTF-8 and as windows-1252.
bool editorReadsBackAs(QByteArrayView bytes, const Reading& wanted, FileKind kind) {
    const Reading back = documentReading(bytes, kind);
    if (back == wanted)
        return true;
    const auto plain = [](const Reading& r) {
        return r.encoding == TextEncoding::Windows1252 || (r.encoding == TextEncoding::Utf8 && !r.utf8Bom);
    };
    return plain(back) && plain(wanted) && isAscii(bytes);
}

std::size_t hashOf(QByteArrayView bytes) {
    return qHash(bytes);
}

// Valid UTF-8 as a document's bytes: as the file was while the text is
// unchanged; else in the encoding wanted when both a browser and the
// editor read those bytes as the text, else in UTF-8 if that does; else
// UTF-8 with a BOM, which every browser heeds before all else.
QByteArray writtenDocument(QByteArrayView utf8, const Reading& wanted, const TextFileContent& format) {
    const Reading candidates[] = {wanted, Reading{TextEncoding::Utf8}};
    for (const Reading& reading : candidates) {
        if (&reading != candidates && reading == wanted)
            break; // tried already
        const std::optional<QByteArray> bytes = encodeAs(utf8, reading);
        if (!bytes)
            continue;
        if (reading == candidates[0] && format.readSize == bytes->size() && format.readHash == hashOf(*bytes))
            return *bytes;
        if (browserReadsAsWritten(*bytes, reading, format.kind) && editorReadsBackAs(*bytes, reading, format.kind))
            return *bytes;
    }
    return QByteArray(kUtf8Bom).append(utf8);
}

// The settings' bytes: in the encoding wanted unless it cannot hold the text
// or its bytes would read back as other text (windows-1252 bytes that are
// valid UTF-8, UTF-16 that begins like a UTF-32 BOM); then as UTF-8, and
// with a BOM when plain UTF-8 would not read back either.
QByteArray writtenSettings(QByteArrayView utf8, const Reading& wanted) {
    for (const Reading& reading : {wanted, Reading{TextEncoding::Utf8}}) {
        const std::optional<QByteArray> bytes = encodeAs(utf8, reading);
        if (bytes && settingsReading(*bytes) == reading)
            return *bytes;
    }
    return QByteArray(kUtf8Bom).append(utf8);
}

Reading readingOf(const TextFileContent& format) {
    return {format.encoding, format.charset, format.utf8Bom};
}

void setReading(TextFileContent& format, const Reading& reading) {
    format.encoding = reading.encoding;
    format.charset = reading.charset;
    format.utf8Bom = reading.utf8Bom;
}

} // namespace

FileKind fileKindOf(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("css"))
        return FileKind::StyleSheet;
    if (suffix == QLatin1String("js") || suffix == QLatin1String("mjs"))
        return FileKind::Script;
    for (const char* xml : {"xml", "xhtml", "xsl", "xslt", "svg", "rss", "atom"})
        if (suffix == QLatin1String(xml))
            return FileKind::Xml;
    return FileKind::Page;
}

TextFileContent decodeUtf8(QByteArray bytes, QByteArray& utf8, FileKind kind) {
    TextFileContent format;
    format.kind = kind;
    const Reading reading = documentReading(bytes, kind);
    setReading(format, reading);
    // A file a browser reads otherwise than the editor (UTF-8 that declares
    // nothing, say) is written back as it was while unedited.
    if (!browserReadsAsWritten(bytes, reading, kind)) {
        format.readSize = bytes.size();
        format.readHash = hashOf(bytes);
    }
    utf8 = toUtf8(std::move(bytes), reading);
    format.lineBreak = commonestBreak(utf8);
    format.declaration = charset::declaredLabel(utf8, kind);
    return format;
}

QByteArray encodeUtf8(QByteArrayView utf8, const TextFileContent& format) {
    // Bytes that are not UTF-8 are written as QString reads them.
    QByteArray readable;
    if (!isValidUtf8(utf8))
        readable = utf8ToString(utf8).toUtf8();
    const QByteArrayView valid = readable.isNull() ? utf8 : QByteArrayView(readable);
    Reading wanted = readingOf(format);
    // A declaration the author added or changed says how the page is read
    // now: the file is written in it.
    const QByteArray declaration = charset::declaredLabel(valid, format.kind);
    if (declaration != format.declaration) {
        const Encoding declared = charset::declaredEncoding(valid, format.kind);
        if (declared == Encoding::Utf8)
            wanted = {TextEncoding::Utf8, {}, wanted.encoding == TextEncoding::Utf8 && wanted.utf8Bom};
        else if (declared == Encoding::Windows1252)
            wanted = {TextEncoding::Windows1252};
        else if (declared != Encoding::None && declared != Encoding::Replacement)
            wanted = {TextEncoding::Other, encodings::name(declared).toByteArray()};
    }
    return writtenDocument(valid, wanted, format);
}

TextFileContent decodeText(const QByteArray& bytes) {
    TextFileContent content;
    const Reading reading = settingsReading(bytes);
    setReading(content, reading);
    const QByteArray utf8 = toUtf8(bytes, reading);
    content.lineBreak = commonestBreak(utf8);
    content.text = utf8ToString(toLf(utf8));
    return content;
}

QByteArray encodeText(const TextFileContent& content) {
    return writtenSettings(withLineBreaks(content.text.toUtf8(), content.lineBreak), readingOf(content));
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
    format = decodeUtf8(std::move(bytes), utf8, fileKindOf(path));
    return true;
}

bool saveTextFile(const QString& path, const TextFileContent& content, QString* error) {
    return saveFileAtomically(path, encodeText(content), error);
}

bool saveUtf8File(const QString& path, QByteArrayView utf8, const TextFileContent& format, QString* error) {
    TextFileContent asNamed = format;
    asNamed.kind = fileKindOf(path);
    return saveFileAtomically(path, encodeUtf8(utf8, asNamed), error);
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
