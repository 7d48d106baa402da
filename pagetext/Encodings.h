#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>
#include <span>

// The encodings that browsers read pages in, by the labels pages name them
// with, decoded and encoded as browsers do it: each legacy encoding by its
// own mapping table (IndexTables.h), not by the system's converters, which
// differ from browsers in many places.
namespace pagetext {

enum class Encoding : unsigned char {
    None, // a label no browser knows
    Utf8,
    // one byte a character
    Ibm866,
    Iso8859_2,
    Iso8859_3,
    Iso8859_4,
    Iso8859_5,
    Iso8859_6,
    Iso8859_7,
    Iso8859_8,
    Iso8859_8I,
    Iso8859_10,
    Iso8859_13,
    Iso8859_14,
    Iso8859_15,
    Iso8859_16,
    Koi8R,
    Koi8U,
    Macintosh,
    Windows874,
    Windows1250,
    Windows1251,
    Windows1252,
    Windows1253,
    Windows1254,
    Windows1255,
    Windows1256,
    Windows1257,
    Windows1258,
    XMacCyrillic,
    // more bytes a character
    Gbk,
    Gb18030,
    Big5,
    EucJp,
    Iso2022Jp,
    ShiftJis,
    EucKr,
    // a label of an encoding browsers refuse to read: a page that names it
    // shows as one replacement character
    Replacement,
    Utf16Be,
    Utf16Le,
    XUserDefined,
    // Not browsers': text files that begin with their BOM. No label names
    // them.
    Utf32Le,
    Utf32Be,
};

// The encoding a label names: ASCII white space around it ignored, ASCII
// letters in either case, nothing else tolerated; None for any other text.
Encoding forLabel(QByteArrayView label);
// Its name in lower case, as a label that names it ("shift_jis").
QByteArrayView name(Encoding encoding);

struct Label {
    QByteArrayView label;
    Encoding encoding;
};
// Every label browsers know, with the encoding each names.
std::span<const Label> labels();

// Bytes as a browser reads them in the encoding: whatever cannot be read
// shows as U+FFFD, and errors (when given) says whether anything could
// not. A BOM is not looked for: it is text like any other here.
QString decode(Encoding encoding, QByteArrayView bytes, bool* errors = nullptr);
// Bytes that decode reads as the text again; nothing when a character has
// no such bytes in the encoding (or the encoding is None or Replacement).
std::optional<QByteArray> encode(Encoding encoding, QStringView text);

// The encodings of one byte a character (ibm866 to x-mac-cyrillic) straight
// from and to UTF-8, as decode and encode would give them. exact (when
// given) says whether encode writes the text back as these same bytes.
bool isSingleByte(Encoding encoding);
QByteArray singleByteToUtf8(Encoding encoding, QByteArrayView bytes, bool* exact = nullptr);
// Valid UTF-8 in the encoding; nothing when a character has no byte there.
std::optional<QByteArray> utf8ToSingleByte(Encoding encoding, QByteArrayView utf8);

// The encodings of more bytes a character that pages are mostly written in
// (gbk, gb18030, big5, euc-jp, shift_jis, euc-kr) straight from and to
// UTF-8, as decode and encode would give them, in one pass each way.
// exact (when given) says whether encode writes the text back as these
// same bytes.
bool isMultiByte(Encoding encoding);
QByteArray multiByteToUtf8(Encoding encoding, QByteArrayView bytes, bool* exact = nullptr);
// Valid UTF-8 in the encoding; nothing when a character has no bytes there.
std::optional<QByteArray> utf8ToMultiByte(Encoding encoding, QByteArrayView utf8);

// windows-1252 straight from and to UTF-8, as decode and encode would give
// it; every byte is a character there and comes back as itself.
QByteArray windows1252ToUtf8(QByteArrayView bytes);
// Valid UTF-8 in windows-1252; nothing when a character has no byte there.
std::optional<QByteArray> utf8ToWindows1252(QByteArrayView utf8);

} // namespace pagetext
