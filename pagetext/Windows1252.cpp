// windows-1252 straight from and to UTF-8, by its table alone: the
// settings files' 8-bit text takes this way, and needs none of the other
// encodings' tables.

#include "pagetext/Encodings.h"
#include "pagetext/IndexTables.h"
#include "pagetext/SingleByte.h"

namespace pagetext {

namespace {

const SingleByteForms& forms() {
    static const SingleByteForms f(indexes::windows_1252);
    return f;
}

} // namespace

QByteArray windows1252ToUtf8(QByteArrayView bytes) {
    return forms().toUtf8(bytes);
}

std::optional<QByteArray> utf8ToWindows1252(QByteArrayView utf8) {
    return forms().fromUtf8(utf8);
}

} // namespace pagetext
