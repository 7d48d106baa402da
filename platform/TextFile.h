#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Loading and saving documents so that a file round-trips byte for byte.
// The bytes are decoded as UTF-8 when they are valid UTF-8, by their BOM
// when they hold valid UTF-32 or UTF-16 after one, else as Latin-1 (which
// holds any bytes). The format remembers how to write the text back.
enum class TextEncoding { Utf8, Latin1, Utf16LE, Utf16BE, Utf32LE, Utf32BE };
enum class LineBreak { CrLf, Lf, Cr };

struct TextFileContent {
    QString text; // LF line breaks only (decodeText); empty for the UTF-8 path
    TextEncoding encoding = TextEncoding::Utf8;
    // The file's most frequent line break, for text added to it; new
    // documents and files without one use CR LF.
    LineBreak lineBreak = LineBreak::CrLf;
    bool utf8Bom = false; // UTF-16 and UTF-32 are always written with theirs
};

// Text as the editor holds it: UTF-8 bytes with every line break as the
// file has it. decodeUtf8 hands out the file's format (text empty) and the
// text in utf8; encodeUtf8 writes utf8 in format's encoding and changes no
// line break, so encodeUtf8(decodeUtf8(bytes)) gives bytes back whatever
// they hold. Text that Latin-1 cannot hold is written as UTF-8 rather than
// lose characters.
TextFileContent decodeUtf8(QByteArray bytes, QByteArray& utf8);
QByteArray encodeUtf8(QByteArrayView utf8, const TextFileContent& format);

// The same for text as a QString with LF line breaks only, as settings
// files read it: encodeText writes every line break as format's.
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
bool loadUtf8File(const QString& path, TextFileContent& format, QByteArray& utf8, QString* error = nullptr);
// Atomic: on failure the file on disk is left as it was.
bool saveTextFile(const QString& path, const TextFileContent& content, QString* error = nullptr);
bool saveUtf8File(const QString& path, QByteArrayView utf8, const TextFileContent& format,
                  QString* error = nullptr);
// Atomic write of raw bytes, for callers that build the bytes themselves.
bool saveFileAtomically(const QString& path, QByteArrayView bytes, QString* error = nullptr);

} // namespace platform
