#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Loading and saving documents so that a file round-trips byte for byte:
// the bytes are decoded as UTF-8 when they are valid UTF-8, else as
// Latin-1; the text handed out holds LF line breaks only and the file's own
// line break is remembered and written back on save.
enum class TextEncoding { Utf8, Latin1 };
enum class LineBreak { CrLf, Lf, Cr };

struct TextFileContent {
    QString text; // LF line breaks only
    TextEncoding encoding = TextEncoding::Utf8;
    LineBreak lineBreak = LineBreak::CrLf; // new documents use CR LF
    bool utf8Bom = false;
};

// Decoding and encoding without the file system.
TextFileContent decodeText(const QByteArray& bytes);
// Text that Latin-1 cannot hold is encoded as UTF-8 rather than lose
// characters.
QByteArray encodeText(const TextFileContent& content);

// The same for text held as UTF-8 bytes, as the editor holds it, without a
// round trip through QString: decodeUtf8 hands out the file's format with
// its text empty and the text in utf8 (LF line breaks only); encodeUtf8
// writes utf8 in format's encoding and line breaks. Bytes and text are
// exactly those of decodeText and encodeText.
TextFileContent decodeUtf8(QByteArray bytes, QByteArray& utf8);
QByteArray encodeUtf8(QByteArrayView utf8, const TextFileContent& format);

// CR LF and lone CR become LF.
QString toLf(const QString& text);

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
