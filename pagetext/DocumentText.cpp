#include "pagetext/DocumentText.h"

#include "pagetext/Detector.h"
#include "pagetext/TextForms.h"

#include <QHash>

#include <algorithm>
#include <optional>

namespace pagetext {

namespace {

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

// Where bytes stop being ASCII that every encoding a page may be read in
// reads as itself: a byte beyond ASCII or an escape of ISO-2022-JP.
qsizetype firstNotPlainAscii(QByteArrayView bytes) {
    return std::find_if(bytes.begin(), bytes.end(),
                        [](char c) { return (c & 0x80) || c == 0x0E || c == 0x0F || c == 0x1B; })
           - bytes.begin();
}

bool isPlainAscii(QByteArrayView bytes) {
    return firstNotPlainAscii(bytes) == bytes.size();
}

// Documents: by a BOM, else by the encoding they declare, else as UTF-8
// when they are that and go beyond ASCII, else as the detector guesses
// (ASCII alone reads alike in all of them; ASCII with escapes may be
// ISO-2022-JP, which the detector tells).
Reading documentReading(QByteArrayView bytes, FileKind kind) {
    if (const std::optional<Reading> bom = bomReading(bytes))
        return *bom;
    const Encoding declared = declaredEncoding(bytes, kind);
    if (usable(declared))
        return {declared, false, true};
    // From the first byte that is not plain ASCII: the page is walked once
    // up to it, not once a question.
    const qsizetype first = firstNotPlainAscii(bytes);
    if (first == bytes.size())
        return {};
    const QByteArrayView rest = bytes.sliced(first);
    if (!isAscii(rest) && isValidUtf8(rest))
        return {Encoding::Utf8};
    return {detectedEncoding(bytes)};
}

// Valid UTF-8 in the reading's encoding, with its BOM where it was read
// by one (UTF-16 read by its XML declaration came without); nothing when
// the encoding cannot hold every character.
std::optional<QByteArray> encodeAs(QByteArrayView utf8, const Reading& reading) {
    const QByteArrayView bom = reading.bom ? bomOf(reading.encoding) : QByteArrayView();
    if (reading.encoding == Encoding::Utf8)
        return bom.toByteArray().append(utf8);
    if (isSingleByte(reading.encoding))
        return utf8ToSingleByte(reading.encoding, utf8);
    if (isMultiByte(reading.encoding))
        return utf8ToMultiByte(reading.encoding, utf8);
    std::optional<QByteArray> bytes = encode(reading.encoding, utf8ToString(utf8));
    if (bytes)
        bytes->prepend(bom);
    return bytes;
}

std::size_t hashOf(QByteArrayView bytes) {
    return qHash(bytes);
}

// ---- documents as browsers read them ----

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
    return plain(back) && plain(wanted) && isPlainAscii(bytes);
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
    } else if (isSingleByte(reading.encoding) || isMultiByte(reading.encoding)) {
        // Whether the text writes back to the bytes is told as it is read.
        bool exact = false;
        utf8 = isSingleByte(reading.encoding) ? singleByteToUtf8(reading.encoding, bytes, &exact)
                                              : multiByteToUtf8(reading.encoding, bytes, &exact);
        if (!exact)
            format.original = std::move(bytes);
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
                out.before = reading.bom ? kUtf8Bom.toByteArray() : QByteArray();
                return out;
            }
            continue;
        }
        std::optional<QByteArray> bytes = encodeAs(valid, reading);
        if (bytes && browserReadsAsWritten(*bytes, reading, format.kind)
            && editorReadsBackAs(*bytes, reading, format.kind))
            return encoded(std::move(*bytes));
    }
    out.before = kUtf8Bom.toByteArray();
    return out;
}

QByteArray encodeUtf8(QByteArrayView utf8, const DocumentFormat& format) {
    const DocumentBytes bytes = documentBytes(utf8, format);
    return bytes.text.isEmpty() ? bytes.before : bytes.before + bytes.text;
}

} // namespace pagetext
