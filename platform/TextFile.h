#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>

namespace platform {

// Loading and saving text files so that a file round-trips byte for byte.
// A document is read by its BOM (UTF-8, UTF-16, UTF-32); else in the
// encoding it declares as browsers find it for its kind of file, when its
// bytes come back through it unchanged; else as UTF-8 when it is UTF-8
// with characters beyond ASCII; else as windows-1252, which holds any
// bytes. It is written back in the same encoding, an 8-bit page and one in
// ASCII alone as windows-1252 while every character fits, unless a browser
// (served no charset) would read those bytes as other text than the
// editor's: then as UTF-8 with a BOM. A file written back unedited keeps
// its bytes. Settings files skip declarations, take ASCII for UTF-8 and
// only need to read back as written.
enum class TextEncoding { Utf8, Windows1252, Utf16LE, Utf16BE, Utf32LE, Utf32BE, Other };
enum class LineBreak { CrLf, Lf, Cr };

// What browsers take a document for, by its name: which declaration counts
// and what it is read in without one. A style sheet or a script without
// one is read in the encoding of the page that uses it.
enum class FileKind { Page, StyleSheet, Script, Xml };
FileKind fileKindOf(const QString& path);

struct TextFileContent {
    QString text; // LF line breaks only (decodeText); empty for the UTF-8 path
    // A new document declares nothing and is ASCII so far.
    TextEncoding encoding = TextEncoding::Windows1252;
    QByteArray charset; // Other: the name of the encoding the document declares
    // The encoding label the document's text declared when it was read:
    // once the author changes it, the file is written as it now says.
    QByteArray declaration;
    // The file's most frequent line break, for text added to it; new
    // documents and files without one use CR LF.
    LineBreak lineBreak = LineBreak::CrLf;
    bool utf8Bom = false; // UTF-16 and UTF-32 are always written with theirs
    FileKind kind = FileKind::Page;
    // The size and hash of a file that a browser reads otherwise than the
    // editor does (UTF-8 that declares nothing, say), which is written back
    // as it was while its text is unchanged; size -1 for other files.
    qsizetype readSize = -1;
    std::size_t readHash = 0;
};

// Text as the editor holds it: UTF-8 bytes with every line break as the
// file has it. decodeUtf8 hands out the file's format (text empty) and the
// text in utf8; encodeUtf8 writes utf8 in format's encoding and changes no
// line break, so encodeUtf8(decodeUtf8(bytes)) gives bytes back whatever
// they hold.
TextFileContent decodeUtf8(QByteArray bytes, QByteArray& utf8, FileKind kind = FileKind::Page);
QByteArray encodeUtf8(QByteArrayView utf8, const TextFileContent& format);

// The same for settings files, as a QString with LF line breaks only:
// encodeText writes every line break as format's.
TextFileContent decodeText(const QByteArray& bytes);
QByteArray encodeText(const TextFileContent& content);

// CR LF and lone CR become LF.
QString toLf(const QString& text);
// The same for UTF-8 bytes.
QByteArray toLf(QByteArray utf8);
// Every line break (CR LF, LF or lone CR) becomes lineBreak.
QByteArray withLineBreaks(QByteArrayView utf8, LineBreak lineBreak);

// False with a message for the user when the file cannot be read (missing,
// a folder, no permission, not a regular file); never waits on a pipe.
bool readFileBytes(const QString& path, QByteArray& bytes, QString* error = nullptr);
bool loadTextFile(const QString& path, TextFileContent& content, QString* error = nullptr);
// The documents' two take the kind of file from its name.
bool loadUtf8File(const QString& path, TextFileContent& format, QByteArray& utf8, QString* error = nullptr);
// Atomic: on failure the file on disk is left as it was.
bool saveTextFile(const QString& path, const TextFileContent& content, QString* error = nullptr);
bool saveUtf8File(const QString& path, QByteArrayView utf8, const TextFileContent& format,
                  QString* error = nullptr);
// Atomic write of raw bytes, for callers that build the bytes themselves.
bool saveFileAtomically(const QString& path, QByteArrayView bytes, QString* error = nullptr);

} // namespace platform
