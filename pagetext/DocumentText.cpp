#include "pagetext/DocumentText.h"

#include "pagetext/Detector.h"

#include <QHash>
#include <QStringDecoder>
#include <QUtf8StringView>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

namespace pagetext {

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

bool isWide(Encoding e) {
    return e == Encoding::Utf16Le || e == Encoding::Utf16Be || e == Encoding::Utf32Le || e == Encoding::Utf32Be;
}

// The UTF-16 and UTF-32 forms, with the BOM that marks each; UTF-32 first,
// as its little-endian BOM begins like UTF-16's.
struct WideForm {
    Encoding encoding;
    QByteArrayView bom;
};
const WideForm kWideForms[] = {
    {Encoding::Utf32Le, QByteArrayView("\xFF\xFE\0\0", 4)},
    {Encoding::Utf32Be, QByteArrayView("\0\0\xFE\xFF", 4)},
    {Encoding::Utf16Le, QByteArrayView("\xFF\xFE", 2)},
    {Encoding::Utf16Be, QByteArrayView("\xFE\xFF", 2)},
};

QByteArrayView bomOf(Encoding e) {
    if (e == Encoding::Utf8)
        return kUtf8Bom;
    for (const WideForm& form : kWideForms)
        if (form.encoding == e)
            return form.bom;
    return {};
}

// How bytes are read, which is how they are written back.
struct Reading {
    Encoding encoding = Encoding::Windows1252;
    bool bom = false;
    bool byDeclaration = false;
    bool sameForm(const Reading& other) const { return encoding == other.encoding && bom == other.bom; }
};

// The encoding a BOM at the start names, with the rest read in it. UTF-32,
// which browsers do not know, only where the rest is whole UTF-32 (a
// UTF-16 text may begin with U+0000).
std::optional<Reading> bomReading(QByteArrayView bytes) {
    if (bytes.startsWith(kUtf8Bom))
        return Reading{Encoding::Utf8, true};
    for (const WideForm& form : kWideForms) {
        if (!bytes.startsWith(form.bom))
            continue;
        if (form.encoding == Encoding::Utf32Le || form.encoding == Encoding::Utf32Be) {
            bool errors = true;
            decode(form.encoding, bytes.sliced(form.bom.size()), &errors);
            if (errors)
                continue;
        }
        return Reading{form.encoding, true};
    }
    return std::nullopt;
}

bool usable(Encoding e) {
    return e != Encoding::None && e != Encoding::Replacement;
}

// Documents: by a BOM, else by the encoding they declare, else as UTF-8
// when they are that and go beyond ASCII, else as the detector guesses
// (ASCII alone reads alike in all of them).
Reading documentReading(QByteArrayView bytes, FileKind kind) {
    if (const std::optional<Reading> bom = bomReading(bytes))
        return *bom;
    const Encoding declared = declaredEncoding(bytes, kind);
    if (usable(declared))
        return {declared, false, true};
    if (isAscii(bytes))
        return {};
    if (isValidUtf8(bytes))
        return {Encoding::Utf8};
    return {detectedEncoding(bytes)};
}

// The text the bytes hold in the reading, which reads them whole.
QByteArray settingsText(const QByteArray& bytes, const Reading& reading) {
    const QByteArrayView body = QByteArrayView(bytes).sliced(reading.bom ? bomOf(reading.encoding).size() : 0);
    if (reading.encoding == Encoding::Utf8)
        return body.toByteArray();
    if (reading.encoding == Encoding::Windows1252)
        return windows1252ToUtf8(body);
    return decode(reading.encoding, body).toUtf8();
}

// Valid UTF-8 in the reading's encoding, with its BOM; nothing when the
// encoding cannot hold every character.
std::optional<QByteArray> encodeAs(QByteArrayView utf8, const Reading& reading) {
    const QByteArrayView bom = reading.bom || isWide(reading.encoding) ? bomOf(reading.encoding) : QByteArrayView();
    if (reading.encoding == Encoding::Utf8)
        return bom.toByteArray().append(utf8);
    if (reading.encoding == Encoding::Windows1252)
        return utf8ToWindows1252(utf8);
    std::optional<QByteArray> bytes = encode(reading.encoding, utf8ToString(utf8));
    if (bytes)
        bytes->prepend(bom);
    return bytes;
}

std::size_t hashOf(QByteArrayView bytes) {
    return qHash(bytes);
}

// ---- documents as browsers read them ----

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
    if (bytes.startsWith(kUtf8Bom) && !(reading.encoding == Encoding::Utf8 && reading.bom))
        return false;
    // Browsers know no UTF-32.
    const Encoding written =
        reading.encoding == Encoding::Utf32Le || reading.encoding == Encoding::Utf32Be ? Encoding::None
                                                                                        : reading.encoding;
    const bool plain = isPlainAscii(bytes);
    const auto readsAsWritten = [&](Encoding e) {
        const bool same = e == written && e != Encoding::None;
        const bool asAscii = plain && e != Encoding::Utf16Be && e != Encoding::Utf16Le
                             && (e != Encoding::Replacement || bytes.isEmpty());
        return same || asAscii;
    };
    // The others cost a look through the whole page: only when the first holds.
    if (!readsAsWritten(firstBrowserReading(bytes, kind)))
        return false;
    const Readings readings = browserReadings(bytes, kind);
    return std::all_of(readings.begin(), readings.end(), readsAsWritten);
}

// Whether the editor reads the bytes, written as wanted, that way again.
// ASCII alone reads the same in UTF-8 and in any guess.
bool editorReadsBackAs(QByteArrayView bytes, const Reading& wanted, FileKind kind) {
    const Reading back = documentReading(bytes, kind);
    if (back.sameForm(wanted))
        return true;
    const auto plain = [](const Reading& r) { return !r.bom && !r.byDeclaration; };
    return plain(back) && plain(wanted) && isAscii(bytes);
}

Reading readingOf(const DocumentFormat& format) {
    return {format.encoding, format.bom, format.byDeclaration};
}

// What an edited text is written in: a declaration the author added or
// changed; else as the file was read by its BOM or its declaration; else,
// declaring nothing, UTF-8 (ASCII as it is).
Reading wantedReading(QByteArrayView utf8, const DocumentFormat& format) {
    const Encoding declared = declaredEncoding(utf8, format.kind);
    if (declared != format.declared && usable(declared))
        return {declared, declared == Encoding::Utf8 && format.encoding == Encoding::Utf8 && format.bom, true};
    if (format.bom || format.byDeclaration)
        return readingOf(format);
    return {Encoding::Utf8};
}

// ---- settings files ----

// By a BOM when the rest is whole and valid after it, else UTF-8 when
// valid, else windows-1252.
Reading settingsReading(QByteArrayView bytes) {
    if (std::optional<Reading> bom = bomReading(bytes)) {
        bool errors = true;
        const QByteArrayView body = bytes.sliced(bomOf(bom->encoding).size());
        if (bom->encoding == Encoding::Utf8)
            errors = !isValidUtf8(body);
        else
            decode(bom->encoding, body, &errors);
        if (!errors)
            return *bom;
    }
    return {isValidUtf8(bytes) ? Encoding::Utf8 : Encoding::Windows1252};
}

} // namespace

DocumentFormat decodeUtf8(QByteArray bytes, QByteArray& utf8, FileKind kind) {
    DocumentFormat format;
    format.kind = kind;
    const Reading reading = documentReading(bytes, kind);
    format.encoding = reading.encoding;
    format.bom = reading.bom;
    format.byDeclaration = reading.byDeclaration;
    const qsizetype bom = reading.bom ? bomOf(reading.encoding).size() : 0;
    if (reading.encoding == Encoding::Utf8 && isValidUtf8(QByteArrayView(bytes).sliced(bom))) {
        bytes.remove(0, bom);
        utf8 = std::move(bytes);
    } else if (reading.encoding == Encoding::Windows1252) {
        utf8 = windows1252ToUtf8(bytes);
    } else {
        // The bytes are kept where the text would not write back to them.
        bool errors = false;
        utf8 = decode(reading.encoding, QByteArrayView(bytes).sliced(bom), &errors).toUtf8();
        if (errors || encodeAs(utf8, reading) != bytes)
            format.original = std::move(bytes);
    }
    format.readSize = utf8.size();
    format.readHash = hashOf(utf8);
    format.lineBreak = commonestBreak(utf8);
    format.declared = declaredEncoding(utf8, kind);
    return format;
}

DocumentBytes documentBytes(QByteArrayView utf8, const DocumentFormat& format) {
    DocumentBytes out;
    // Bytes that are not UTF-8 are written as QString reads them; valid
    // ones are not copied.
    if (isValidUtf8(utf8))
        out.text = QByteArray::fromRawData(utf8.data(), utf8.size());
    else
        out.text = utf8ToString(utf8).toUtf8();
    const QByteArrayView valid = out.text;
    const auto encoded = [&out](QByteArray bytes) {
        out.before = std::move(bytes);
        out.text.clear();
        return out;
    };
    if (format.readSize == valid.size() && format.readHash == hashOf(valid)) {
        if (!format.original.isNull())
            return encoded(format.original);
        if (std::optional<QByteArray> bytes = encodeAs(valid, readingOf(format)))
            return encoded(std::move(*bytes));
    }
    const Reading wanted = wantedReading(valid, format);
    const Reading candidates[] = {wanted, Reading{Encoding::Utf8}};
    for (const Reading& reading : candidates) {
        if (&reading != candidates && reading.sameForm(wanted))
            break; // tried already
        if (reading.encoding == Encoding::Utf8) {
            // The text as it is, after a BOM or not: looked at in place.
            if (reading.bom || (browserReadsAsWritten(valid, reading, format.kind)
                                && editorReadsBackAs(valid, reading, format.kind))) {
                out.before = reading.bom ? kUtf8Bom : QByteArray();
                return out;
            }
            continue;
        }
        std::optional<QByteArray> bytes = encodeAs(valid, reading);
        if (bytes && browserReadsAsWritten(*bytes, reading, format.kind)
            && editorReadsBackAs(*bytes, reading, format.kind))
            return encoded(std::move(*bytes));
    }
    out.before = kUtf8Bom;
    return out;
}

QByteArray encodeUtf8(QByteArrayView utf8, const DocumentFormat& format) {
    const DocumentBytes bytes = documentBytes(utf8, format);
    return bytes.text.isEmpty() ? bytes.before : bytes.before + bytes.text;
}

TextFileContent decodeText(const QByteArray& bytes) {
    TextFileContent content;
    const Reading reading = settingsReading(bytes);
    content.encoding = reading.encoding;
    content.bom = reading.bom;
    const QByteArray utf8 = settingsText(bytes, reading);
    content.lineBreak = commonestBreak(utf8);
    content.text = utf8ToString(toLf(utf8));
    return content;
}

QByteArray encodeText(const TextFileContent& content) {
    // In the encoding wanted unless it cannot hold the text or its bytes
    // would read back as other text (windows-1252 bytes that are valid
    // UTF-8, UTF-16 that begins like a UTF-32 BOM); then as UTF-8, and with
    // a BOM when plain UTF-8 would not read back either.
    const QByteArray utf8 = withLineBreaks(content.text.toUtf8(), content.lineBreak);
    const Reading wanted{content.encoding, content.bom || isWide(content.encoding)};
    for (const Reading& reading : {wanted, Reading{Encoding::Utf8}}) {
        const std::optional<QByteArray> bytes = encodeAs(utf8, reading);
        if (bytes && settingsReading(*bytes).sameForm(reading))
            return *bytes;
    }
    return QByteArray(kUtf8Bom).append(utf8);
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

} // namespace pagetext
