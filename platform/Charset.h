#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

// Encodings as pages declare them and browsers read them; used by the text
// files' reader and writer.
namespace platform::charset {

// The encoding label a document declares in its first bytes: an XML
// declaration or a style sheet's @charset at its very start, else the first
// <meta charset> or <meta http-equiv="Content-Type" content="...;
// charset=..."> that a browser's prescan finds in the first 1024 bytes.
// Lower case, without the blanks around it; empty when there is none.
QByteArray declaredLabel(QByteArrayView bytes);

enum class Kind { Unknown, Utf8, Windows1252, Other };
struct Encoding {
    Kind kind = Kind::Unknown;
    QByteArray name; // Other: the name Qt's converters know it by
};

// The encoding a label names, as browsers take it: "iso-8859-1", "ascii"
// and the like are windows-1252, and a page that says UTF-16 in ASCII bytes
// is UTF-8. Other labels name one of Qt's converters that keeps ASCII as it
// is; anything else is Unknown.
Encoding resolve(QByteArrayView label);

// windows-1252 as the WHATWG maps it: 0x80 is the euro sign and the five
// bytes it leaves unassigned are U+0081, U+008D, U+008F, U+0090 and U+009D,
// so that every byte is a character and comes back as itself.
QByteArray windows1252ToUtf8(QByteArrayView bytes);
// Valid UTF-8 in windows-1252; nothing when a character has no byte there.
std::optional<QByteArray> utf8ToWindows1252(QByteArrayView utf8);

} // namespace platform::charset
