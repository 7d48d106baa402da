#pragma once

#include "pagetext/Encodings.h"

#include <QByteArrayView>

namespace pagetext {

// Of the encodings browsers guess for the languages of the letter table,
// the one whose reading of the text reads most like words of one of them
// (words of ASCII letters alone may be foreign words too); among readings
// alike, preferred where it is one of them. None where every reading
// holds a character no text is written with (a C1 control, one that cannot
// be read). For text too short for a detector's statistics: it weighs each
// letter beside its neighbours, ASCII ones too.
Encoding likeliestReading(QByteArrayView text, Encoding preferred);

} // namespace pagetext
