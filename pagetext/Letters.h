#pragma once

#include "pagetext/Encodings.h"

#include <QList>
#include <QString>

namespace pagetext {

// How likely a reading of a page's text is as words of a language, by the
// letter table: each letter beside its neighbours, ASCII ones too, in the
// language of those written in the encoding that reads it best (in any
// where none is written in it). Words of ASCII letters alone may be foreign
// words too, and a capitalised one a name, which tells a language little.
// A sign at a word's edge or alone (€ £ ° ½ ² ±) tells no language: it
// costs as much in each. What does not decode (U+FFFD, a C1 control) is
// left to the caller and costs nothing here.
struct LetterCost {
    int cost = 0; // quarter nats
    const char* language = "";
    bool ofItsOwn = true; // some language of the table is written in the encoding
};
LetterCost letterCost(const QString& reading, Encoding encoding);

// The encodings some language of the table is written in, the commonest
// language's first.
QList<Encoding> encodingsWithLanguages();

} // namespace pagetext
