#pragma once

#include "pagetext/Declarations.h"
#include "pagetext/Encodings.h"
#include "pagetext/LineBreaks.h"

#include <QByteArray>
#include <QString>

#include <cstddef>

namespace pagetext {

// A document's bytes as the text the editor shows, and that text as the
// bytes it writes, so that the reader's browser (served no charset) shows
// what the editor shows, and the text it showed before changes by the
// author's edit alone.
//
// A document is read by its BOM (UTF-8, UTF-16, UTF-32); else in the
// encoding it declares, found as the browser finds it (Declarations.h);
// else as UTF-8 when it is UTF-8 with characters beyond ASCII; else in the
// encoding a detector takes it for, as browsers guess (Detector.h). Each
// encoding is decoded as the Encoding Standard does it: a byte that does
// not decode shows as U+FFFD, as in the browser.
//
// Saved unedited, the document is written back byte for byte. Edited, it
// is written in its BOM's encoding, or in the one it declares where that
// holds the text and every reading a browser may make of the bytes agrees;
// a document that declares nothing as it is while its text is ASCII; and
// in every other case as UTF-8 with a BOM, the one form all browsers read
// alike: an undeclared page with text beyond ASCII always, since browsers
// guess such pages. The author's markup is never rewritten; a declaration
// the author adds or changes is followed.
struct DocumentFormat {
    // The encoding the text was read in; a new document has read nothing
    // yet and declares nothing.
    Encoding encoding = Encoding::Windows1252;
    bool bom = false;          // read by its BOM, written with it
    bool byDeclaration = false; // read in what it declares
    // What the text declared when it was read: once the author changes
    // it, the file is written as it now says.
    Encoding declared = Encoding::None;
    // The file's most frequent line break, for text added to it; new
    // documents and files without one use CR LF.
    LineBreak lineBreak = LineBreak::CrLf;
    FileKind kind = FileKind::Page;
    // The text as read, by its size and hash, which is written back as the
    // bytes it came from while it stays unchanged; original holds them when
    // writing the text would not give them back (bytes that did not decode,
    // sequences the encoding reads but never writes). Size -1 for a new
    // document.
    qsizetype readSize = -1;
    std::size_t readHash = 0;
    QByteArray original;
};

// Text as the editor holds it: UTF-8 bytes with every line break as the
// file has it. decodeUtf8 hands out the file's format and the text in
// utf8; encodeUtf8 writes utf8 as the format says and changes no line
// break, so encodeUtf8(decodeUtf8(bytes)) gives bytes back whatever they
// hold.
DocumentFormat decodeUtf8(QByteArray bytes, QByteArray& utf8, FileKind kind = FileKind::Page);
QByteArray encodeUtf8(QByteArrayView utf8, const DocumentFormat& format);
// The same bytes in two parts, so that a large text is written without a
// copy: before, then text, the text made valid UTF-8 (text refers to utf8
// itself where it was that already, and lives no longer).
struct DocumentBytes {
    QByteArray before;
    QByteArray text;
};
DocumentBytes documentBytes(QByteArrayView utf8, const DocumentFormat& format);

} // namespace pagetext
