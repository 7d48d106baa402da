#pragma once

#include "pagetext/Encodings.h"

#include <QByteArrayView>

#include <span>

namespace pagetext {

// The encoding a character-encoding detector (uchardet) takes bytes for,
// as browsers guess a page that declares nothing: its answer taken as the
// encoding a browser reads such a page in (detectorAnswers), then set
// right where the detector is known to confuse two encodings: an ISO
// encoding whose C1 controls are letters and punctuation in its Windows
// sibling, KOI8-R for a page that holds KOI8-U's own letters within words.
// Western text whose only bytes beyond ASCII are signs standing alone is
// windows-1252. The reading that reads most like words of a language
// (likeliestReading) overrules the answer where the evidence against it
// is strong, and stands for no answer. windows-1252, as browsers default
// to, where nothing tells.
Encoding detectedEncoding(QByteArrayView bytes);

// Each name the detector answers with, and the encoding it stands for.
// Named: the encoding browsers read such a page in, as named; Rare: one
// browsers read, but seldom the page's own where the detector answers it;
// StandIn: the nearest encoding browsers read, as none reads the one
// named; NoAnswer: an answer that does not read the page (UTF-8 over
// bytes that are not). A rare answer or a stand-in is checked against a
// second detector (ICU's) first.
enum class Trust { Named, Rare, StandIn, NoAnswer };
struct DetectorAnswer {
    QByteArrayView name;
    Encoding encoding;
    Trust trust = Trust::Named;
};
std::span<const DetectorAnswer> detectorAnswers();

} // namespace pagetext
