#pragma once

#include "pagetext/Encodings.h"

#include <QByteArrayView>

#include <span>

namespace pagetext {

// The encoding a character-encoding detector (uchardet) takes bytes for,
// as browsers guess a page that declares nothing: its answer taken as the
// encoding a browser reads such a page in (encodingOfAnswer), then set
// right where the detector is known to confuse two encodings: an ISO
// encoding whose C1 controls are letters and punctuation in its Windows
// sibling, KOI8-R for a page that holds KOI8-U's own letters within words.
Encoding detectedEncoding(QByteArrayView bytes);

// Each name the detector answers with, and the encoding it stands for.
struct DetectorAnswer {
    QByteArrayView name;
    Encoding encoding;
};
std::span<const DetectorAnswer> detectorAnswers();
// The encoding for an answer, by name in either case; windows-1252 for one
// it does not know (an empty answer among them: nothing found).
Encoding encodingOfAnswer(QByteArrayView answer);

} // namespace pagetext
