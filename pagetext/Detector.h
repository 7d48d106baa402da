#pragma once

#include "pagetext/Encodings.h"
#include "pagetext/Letters.h"

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <span>

namespace pagetext {

// The encoding browsers would read a page that declares nothing in, as
// they guess it: the candidate that scores best (pageScores), windows-1252
// where nothing tells, as browsers default to.
Encoding detectedEncoding(QByteArrayView bytes);

// Every candidate encoding of such a page scored on the same evidence, in
// costs (quarter nats, -ln p * 4) that add up, each step a function of its
// own: how likely its reading's letters and words are (the letter table,
// Letters.h), what of it does not decode (a byte the encoding lacks, a
// multi-byte character broken, a C1 control: each costs much, none is a
// veto), and the detectors' answer as a prior (uchardet's, checked by
// ICU's where it is rare or a stand-in): a reading pays for each character
// it reads otherwise than a firm answer, an encoding seldom met for being
// one. The text weighed is the words around the bytes beyond ASCII, up to
// 1 KiB, from the first 16 KiB after them: the cost is the same at any
// size.
struct EncodingScore {
    Encoding encoding = Encoding::None;
    LetterCost letters;
    int unreadable = 0; // characters
    int differing = 0;  // characters read otherwise than the answer
    int seldom = 0;     // the prior cost of an encoding seldom met, that no detector named firmly
    qsizetype told = 0; // bytes beyond ASCII the detector judged, up to those it needs
    int unreadableCost() const;
    int priorCost() const;
    int total() const;
};
struct PageScores {
    QByteArray detectorAnswer; // uchardet's name, as it answered
    Encoding answer = Encoding::None;
    bool firm = false;
    // False where the text holds nothing beyond ASCII, or controls no text
    // holds (data): the answer stands alone.
    bool byLetters = false;
    qsizetype told = 0;
    QList<EncodingScore> candidates; // the best first
};
PageScores pageScores(QByteArrayView bytes);
// Every candidate's score and why, a line each, for a maintainer.
QString describe(const PageScores& scores);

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
