#pragma once

#include "platform/Encodings.h"
#include "platform/TextFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QVarLengthArray>

#include <optional>

// How browsers find the encoding of a document; used by the text files'
// reader and writer.
namespace platform::charset {

// The encoding label a document declares, found as a browser finds it for
// its kind: in a page the first <meta charset> or <meta
// http-equiv="Content-Type" content="...; charset=..."> that the HTML
// prescan meets in the first 1024 bytes, a style sheet's leading @charset,
// an XML file's XML declaration; a script declares none. Only a label that
// names an encoding counts. Lower case, without the blanks around it; empty
// when there is none.
QByteArray declaredLabel(QByteArrayView bytes, FileKind kind);
// The encoding that label has a browser read the document in (UTF-16
// named in single bytes is read as UTF-8); None without one.
encodings::Encoding declaredEncoding(QByteArrayView bytes, FileKind kind);

// Each encoding a browser may read the bytes in, served without a charset:
// the BOM's alone; else for a page the declared one or windows-1252, and
// those that some browsers take besides (an XML declaration, a <meta>
// further on); for an XML file the declared one or UTF-8; for a style sheet
// without @charset and for a script, None: the encoding of the page that
// uses it, whatever that is.
using Readings = QVarLengthArray<encodings::Encoding, 3>;
Readings browserReadings(QByteArrayView bytes, FileKind kind);
// The first of them, without looking further into the bytes.
encodings::Encoding firstBrowserReading(QByteArrayView bytes, FileKind kind);

// windows-1252 as the WHATWG maps it: 0x80 is the euro sign and the five
// bytes it leaves unassigned are U+0081, U+008D, U+008F, U+0090 and U+009D,
// so that every byte is a character and comes back as itself.
QByteArray windows1252ToUtf8(QByteArrayView bytes);
// Valid UTF-8 in windows-1252; nothing when a character has no byte there.
std::optional<QByteArray> utf8ToWindows1252(QByteArrayView utf8);

} // namespace platform::charset
