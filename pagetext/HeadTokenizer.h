#pragma once

#include "pagetext/Encodings.h"

#include <QByteArrayView>

namespace pagetext {

// The encoding of the first <meta> that names one, found as Chromium finds
// it: the page's tags, comments and text read by the HTML tokenizer (no
// <meta> inside the text of a title, textarea, script, style, xmp, iframe,
// noembed or noframes, none after <plaintext>; "--!>" ends a comment;
// character references in attribute values read), on to the end of the
// page while only what a head holds came before, else until the first
// token that ends past the first 1024 bytes. In one <meta> a charset
// attribute, the last one, names the encoding, else the last content with
// "charset=" in it, when http-equiv="Content-Type" is there too. None when
// no <meta> names an encoding; its own encoding otherwise, Replacement and
// the UTF-16 ones included.
Encoding tokenizedMetaEncoding(QByteArrayView page);

} // namespace pagetext
