#pragma once

#include "pagetext/Encodings.h"
#include "pagetext/LineBreaks.h"

#include <QByteArray>
#include <QString>

namespace pagetext {

// Settings files (project files, accounts): text by a BOM where the rest
// is whole after it, else UTF-8 when it is that (ASCII included), else
// windows-1252; written back in the same encoding while the text reads
// back from it, each line break as the file's commonest. They declare
// nothing and only need to read back as written.
struct TextFileContent {
    QString text; // LF line breaks only
    Encoding encoding = Encoding::Utf8;
    bool bom = false;
    LineBreak lineBreak = LineBreak::CrLf;
};
TextFileContent decodeText(const QByteArray& bytes);
QByteArray encodeText(const TextFileContent& content);

} // namespace pagetext
