#pragma once

#include "pagetext/Encodings.h"

#include <QByteArrayView>

namespace pagetext {

// The encoding a character-encoding detector (uchardet) takes bytes for,
// as browsers guess a page that declares nothing; its answer is taken
// through the standard's labels. windows-1252 when it names no encoding
// that browsers read from single or double bytes.
Encoding detectedEncoding(QByteArrayView bytes);

} // namespace pagetext
