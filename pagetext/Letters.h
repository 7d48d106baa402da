#pragma once

#include "pagetext/Encodings.h"

#include <QByteArrayView>
#include <QList>

namespace pagetext {

// Of the encodings browsers guess for the languages of the letter table,
// the one whose reading of the text reads most like words of one of them
// (words of ASCII letters alone may be foreign words too, and a capitalised
// one a name, which tells a language little), where it reads
// better than the preferred reading in the language that reads best in,
// and for a firm preference where the evidence against it is strong: each
// character it reads otherwise costs the preferred reading much more. The
// preferred one stands otherwise, and where none reads as text; no answer
// (None) for a preferred encoding means any. None
// where every reading holds a character no text is written with (a C1
// control, one that cannot be read). It weighs each letter beside its
// neighbours, ASCII ones too. A reading in one of the rare encodings is
// the likeliest only where the evidence for it against the likeliest in
// the others is strong.
Encoding likeliestReading(QByteArrayView text, Encoding preferred, bool firm, const QList<Encoding>& rare = {});

} // namespace pagetext
