#include "pagetext/Detector.h"

#include "pagetext/Letters.h"

#include <QList>

#include <unicode/ucsdet.h>
#include <uchardet.h>

#include <algorithm>
#include <memory>

namespace pagetext {

namespace {

using E = Encoding;

// How much it reads: from a little before the first byte beyond ASCII (or
// the first escape of a 7-bit encoding), where the text to tell by begins,
// this much at most, which tells the encoding of any page as well as more
// would and keeps the detector's cost within a few milliseconds whatever
// the page's size. Browsers guess from a page's first bytes too.
constexpr qsizetype kContextBefore = 1024;
constexpr qsizetype kBytesRead = 16 * 1024;

// Every name the detector (uchardet 0.0.7) answers with, and the encoding
// a browser reads such a page in. Where the standard knows no such
// encoding, the nearest one a browser reads, for the reason given: a
// stand-in, for which a second opinion is asked first (secondOpinion).
// Rare: an encoding browsers read and guess, but that the detector answers
// for short text in a common one more often than for its own.
constexpr DetectorAnswer kAnswers[] = {
    {"ASCII", E::Windows1252},
    {"BIG5", E::Big5},
    {"EUC-JP", E::EucJp},
    {"EUC-KR", E::EucKr},
    // Unified Hangul Code is the standard's EUC-KR.
    {"UHC", E::EucKr},
    // CNS 11643 in EUC form has no decoder in browsers; the traditional
    // Chinese they do read is Big5.
    {"EUC-TW", E::Big5, Trust::StandIn},
    // The standard's GBK decoder is gb18030's; GBK is what such pages
    // declare when they declare anything.
    {"GB18030", E::Gbk},
    {"SHIFT_JIS", E::ShiftJis},
    {"ISO-2022-JP", E::Iso2022Jp},
    // Escapes of encodings browsers refuse to read (the standard names
    // them "replacement") and never guess: read as the ASCII they are.
    {"ISO-2022-CN", E::Windows1252},
    {"ISO-2022-KR", E::Windows1252},
    {"HZ-GB-2312", E::Windows1252},
    {"IBM866", E::Ibm866},
    // Browsers have none of the other DOS code pages: IBM855 is Cyrillic,
    // read in the DOS Cyrillic they have; IBM852 is Central European.
    {"IBM855", E::Ibm866, Trust::StandIn},
    {"IBM852", E::Windows1250, Trust::StandIn},
    // Mac Cyrillic has capitals where windows-1251 has the letters of
    // Serbian and Macedonian (Ђ Ѓ Љ Њ Ќ Ћ Џ and their small forms), which
    // the detector's Russian statistics take for a Mac page's capitals.
    {"MAC-CYRILLIC", E::XMacCyrillic, Trust::Rare},
    // Mac Central European shares its Western letters with Mac Roman.
    {"MAC-CENTRALEUROPE", E::Macintosh, Trust::StandIn},
    {"KOI8-R", E::Koi8R},
    {"ISO-8859-1", E::Windows1252},
    {"ISO-8859-2", E::Iso8859_2},
    {"ISO-8859-3", E::Iso8859_3, Trust::Rare},
    {"ISO-8859-4", E::Iso8859_4, Trust::Rare},
    {"ISO-8859-5", E::Iso8859_5},
    {"ISO-8859-6", E::Iso8859_6},
    {"ISO-8859-7", E::Iso8859_7},
    {"ISO-8859-8", E::Iso8859_8},
    {"ISO-8859-9", E::Windows1254},
    {"ISO-8859-10", E::Iso8859_10, Trust::Rare},
    {"ISO-8859-11", E::Windows874},
    {"ISO-8859-13", E::Iso8859_13},
    {"ISO-8859-15", E::Iso8859_15},
    // Browsers do not guess ISO-8859-16: the Romanian pages it is answered
    // for hold ă â î ş ţ at the same bytes in windows-1250, which they read.
    {"ISO-8859-16", E::Windows1250, Trust::StandIn},
    {"TIS-620", E::Windows874},
    // Vietnamese in VISCII has no decoder in browsers; the Vietnamese
    // encoding they read is windows-1258.
    {"VISCII", E::Windows1258, Trust::StandIn},
    {"WINDOWS-1250", E::Windows1250},
    {"WINDOWS-1251", E::Windows1251},
    {"WINDOWS-1252", E::Windows1252},
    {"WINDOWS-1253", E::Windows1253},
    {"WINDOWS-1255", E::Windows1255},
    {"WINDOWS-1256", E::Windows1256},
    {"WINDOWS-1257", E::Windows1257},
    {"WINDOWS-1258", E::Windows1258},
    // What browsers never guess: UTF-8 over bytes that are not (valid
    // UTF-8 is read as that before asking), UTF-16 and UTF-32, which the
    // detector answers for their BOM alone, read before asking too. Such
    // an answer does not read the page: it is no answer.
    {"UTF-8", E::Windows1252, Trust::NoAnswer},
    {"UTF-16", E::Windows1252, Trust::NoAnswer},
    {"UTF-32", E::Windows1252, Trust::NoAnswer},
};

// What a second opinion must reach to be taken over a rare answer: ICU's
// confidence runs to 100, and below half of it its answer for a short
// text is no better than the first.
constexpr int kConfidentAnswer = 50;

bool browsersGuess(Encoding e) {
    switch (e) {
    case E::None:
    case E::Utf8:
    case E::Utf16Be:
    case E::Utf16Le:
    case E::Utf32Be:
    case E::Utf32Le:
    case E::Replacement:
    case E::XUserDefined:
        return false;
    default:
        return true;
    }
}

// The second opinion: ICU's detector, whose every answer is an encoding
// browsers read, judging the text without its markup. Its most confident
// answer that browsers also guess, where that reaches least; None when it
// has none.
Encoding secondOpinion(QByteArrayView bytes, int least) {
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UCharsetDetector, void (*)(UCharsetDetector*)> detector(ucsdet_open(&status),
                                                                                  ucsdet_close);
    if (U_FAILURE(status))
        return E::None;
    ucsdet_enableInputFilter(detector.get(), true);
    ucsdet_setText(detector.get(), bytes.data(), int32_t(bytes.size()), &status);
    int32_t found = 0;
    const UCharsetMatch** matches = ucsdet_detectAll(detector.get(), &found, &status);
    // The matches come most confident first.
    for (int32_t i = 0; U_SUCCESS(status) && i < found; ++i) {
        const int32_t confidence = ucsdet_getConfidence(matches[i], &status);
        const Encoding e = forLabel(ucsdet_getName(matches[i], &status));
        if (U_FAILURE(status) || confidence < least)
            break;
        if (browsersGuess(e))
            return e;
    }
    return E::None;
}

// The encoding for the detector's answer: a stand-in or a rare one
// overruled by a second opinion; None for no answer. Firm: as named, or
// the second opinion's; a rare answer or a stand-in that stands is not.
struct Answered {
    Encoding encoding = E::None;
    bool firm = false;
};

Answered answeredEncoding(QByteArrayView answer, QByteArrayView bytes) {
    const auto* known = std::find_if(std::begin(kAnswers), std::end(kAnswers), [&answer](const DetectorAnswer& a) {
        return answer.compare(a.name, Qt::CaseInsensitive) == 0;
    });
    if (known == std::end(kAnswers) || known->trust == Trust::NoAnswer)
        return {};
    if (known->trust != Trust::Named)
        if (const Encoding second = secondOpinion(bytes, known->trust == Trust::Rare ? kConfidentAnswer : 0);
            second != E::None)
            return {second, true};
    return {known->encoding, known->trust == Trust::Named};
}

bool beginsText(char b) {
    return (b & 0x80) || b == 0x1B;
}

// A page holding fewer bytes beyond ASCII than this is too short for the
// detector, which answers nothing from less data than its statistics need
// (a few words of Thai or Chinese come out windows-1252): it is given the
// page's text, without its markup, over and over to this many bytes, which
// weighs what the page holds and adds nothing else.
constexpr qsizetype kTooShortToTell = 64;
constexpr qsizetype kRepeatedTo = 4096;

QByteArray withoutMarkup(QByteArrayView bytes) {
    QByteArray text;
    bool inTag = false;
    for (const char b : bytes) {
        if (b == '<' || b == '>')
            inTag = b == '<';
        else if (!inTag)
            text += b;
    }
    return text;
}

QByteArray repeatedText(const QByteArray& text) {
    const QByteArray once = text + ' ';
    return once.repeated(std::max<qsizetype>(1, kRepeatedTo / once.size()));
}

// Controls no text is written with: such bytes are data, not prose the
// letters could tell by.
bool holdsControls(QByteArrayView text) {
    return std::any_of(text.begin(), text.end(), [](char b) {
        return (b >= 0 && b < ' ' && b != '\t' && b != '\n' && b != '\f' && b != '\r') || b == 0x7F;
    });
}

// The words of a text that hold bytes beyond ASCII, with this many words
// of ASCII around each, which tell its language: by spaces, whole words up
// to this much, enough to weigh a long page by and cheap to read in each
// encoding. A word ends at ASCII below '@', never a trail byte of a
// multi-byte encoding.
constexpr int kWordsAround = 8;
constexpr qsizetype kWordsWeighed = 1024;

QByteArray wordsAroundLetters(const QByteArray& text) {
    QList<QByteArrayView> words;
    QList<bool> beyondAscii;
    for (qsizetype at = 0; at < text.size();) {
        qsizetype end = at;
        bool beyond = false;
        while (end < text.size() && static_cast<unsigned char>(text[end]) >= '@') {
            beyond = beyond || (text[end] & 0x80);
            ++end;
        }
        if (end > at) {
            words << QByteArrayView(text).sliced(at, end - at);
            beyondAscii << beyond;
        }
        at = end + 1;
    }
    QByteArray out;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const qsizetype from = std::max<qsizetype>(0, i - kWordsAround), to = std::min(words.size(), i + kWordsAround + 1);
        if (std::find(beyondAscii.begin() + from, beyondAscii.begin() + to, true) != beyondAscii.begin() + to)
            out.append(words[i]).append(' ');
        if (out.size() >= kWordsWeighed)
            break;
    }
    // A text written without spaces (Chinese, Japanese) is one long word:
    // it is cut, and a character broken at the cut tells the letters
    // nothing (what does not decode is weighed over the whole text).
    out.truncate(kWordsWeighed);
    return out;
}

qsizetype bytesBeyondAscii(QByteArrayView bytes) {
    return std::count_if(bytes.begin(), bytes.end(), [](char b) { return (b & 0x80) != 0; });
}

// ---- the evidence, a step each ----

// The detectors' answer for the page: uchardet's, over the bytes read (a
// page too short for its statistics given its text over and over), a rare
// answer or a stand-in checked by ICU's.
struct DetectorsAnswer {
    QByteArray name; // uchardet's own
    Answered answered;
};

DetectorsAnswer detectorsAnswer(QByteArrayView read, const QByteArray& text) {
    const bool tooShort = bytesBeyondAscii(read) < kTooShortToTell;
    const QByteArray repeated = tooShort ? repeatedText(text) : QByteArray();
    const QByteArrayView told = tooShort ? QByteArrayView(repeated) : read;
    const std::unique_ptr<struct uchardet, void (*)(uchardet_t)> detector(uchardet_new(), uchardet_delete);
    if (!detector || uchardet_handle_data(detector.get(), told.data(), std::size_t(told.size())) != 0)
        return {};
    uchardet_data_end(detector.get());
    const QByteArray name = uchardet_get_charset(detector.get());
    return {name, answeredEncoding(name, read)};
}

// How much of the text does not decode in an encoding: a byte the encoding
// lacks, a multi-byte character broken (a lead without its trail, a trail
// that names nothing), a C1 control, which no text is written with. Over
// the whole text read, not the words weighed alone: a C1 control of the
// ISO encoding is its Windows sibling's punctuation wherever it stands.
// Where the text was cut from a longer page, a character broken at its
// end is the cut's.
int unreadableIn(const QString& reading, bool cut) {
    const qsizetype counted = cut && reading.endsWith(QChar(0xFFFD)) ? reading.size() - 1 : reading.size();
    return int(std::count_if(reading.begin(), reading.begin() + counted, [](QChar c) {
        return c.unicode() == 0xFFFD || (c.unicode() >= 0x80 && c.unicode() < 0xA0);
    }));
}

// What each character that does not decode costs: twice a letter the table
// never saw, so that a page read in an encoding it does not fit reads worse
// than one a flaw or two breaks, while a flaw in a page of text that fits
// does not outweigh the rest (a footer pasted in another encoding, a last
// character cut).
constexpr int kUnreadable = 110;

// The characters of reading, beyond ASCII, that another reads otherwise
// (all of them where the two differ in length).
int differing(const QString& reading, const QString& other) {
    if (reading.size() != other.size())
        return int(std::count_if(reading.begin(), reading.end(), [](QChar c) { return c.unicode() >= 0x80; }));
    int differ = 0;
    for (qsizetype i = 0; i < reading.size(); ++i)
        differ += reading[i] != other[i];
    return differ;
}

// The detectors' answer as a prior: a reading is as much less likely for
// each character it reads otherwise than a firm answer does, two nats
// (seven times less likely) where the detector had text enough for its
// statistics, in proportion where it had less. A letter the table saw
// seldom in one language can be a common one of another (ł ends Polish
// words where Lithuanian has ų): the answer stands against a small
// difference of the letters, not against a clear one.
constexpr int kAgainstTheAnswer = 8;

int againstTheAnswer(int differing, qsizetype told) {
    return int(kAgainstTheAnswer * differing * std::min(told, kTooShortToTell) / kTooShortToTell);
}

// An encoding seldom met that no detector named firmly is a prior cost
// for the page: a rare one that languages of the table are written in
// (ISO-8859-4, x-mac-cyrillic) two nats, one in seven of their pages at
// most; one no language of the table is written in (ISO-8859-10), read in
// whichever of all reads it best, ten nats, one page in some twenty
// thousand. The common encodings read such text as well a letter away
// often enough.
constexpr int kRareEncoding = 8;
constexpr int kNoLanguageOfItsOwn = 40;

bool isRare(Encoding e) {
    return std::any_of(std::begin(kAnswers), std::end(kAnswers),
                       [e](const DetectorAnswer& a) { return a.trust == Trust::Rare && a.encoding == e; });
}

} // namespace

std::span<const DetectorAnswer> detectorAnswers() {
    return kAnswers;
}

PageScores pageScores(QByteArrayView bytes) {
    qsizetype first = 0;
    while (first < bytes.size() && !beginsText(bytes[first]))
        ++first;
    const qsizetype from = std::max<qsizetype>(first - kContextBefore, 0);
    const QByteArrayView read = bytes.sliced(from, std::min(bytes.size() - from, kBytesRead));
    const QByteArray text = withoutMarkup(read);
    const DetectorsAnswer answer = detectorsAnswer(read, text);
    PageScores scores;
    scores.detectorAnswer = answer.name;
    scores.answer = answer.answered.encoding;
    scores.firm = answer.answered.firm;
    // Bytes with controls no text holds are data, and text without bytes
    // beyond ASCII tells nothing: the answer alone.
    scores.byLetters = bytesBeyondAscii(text) > 0 && !holdsControls(text);
    // The answer first and windows-1252 next, which win a tie.
    QList<Encoding> candidates;
    for (const Encoding e : {scores.answer, E::Windows1252})
        if (e != E::None && !candidates.contains(e))
            candidates << e;
    if (scores.byLetters)
        for (const Encoding e : encodingsWithLanguages())
            if (!candidates.contains(e))
                candidates << e;
    const QByteArray sample = scores.byLetters ? wordsAroundLetters(text) : QByteArray();
    QList<QString> decoded;
    for (const Encoding e : candidates)
        decoded << decode(e, sample);
    scores.told = std::min(bytesBeyondAscii(text), kTooShortToTell);
    const qsizetype answered = scores.answer == E::None ? -1 : 0;
    for (qsizetype i = 0; i < candidates.size(); ++i) {
        EncodingScore s;
        s.encoding = candidates[i];
        if (scores.byLetters) {
            s.unreadable = unreadableIn(decode(s.encoding, text), from + read.size() < bytes.size());
            s.letters = letterCost(decoded[i], s.encoding);
        }
        if (answered >= 0 && i != answered && scores.firm)
            s.differing = differing(decoded[i], decoded[answered]);
        if (!(i == answered && scores.firm))
            s.seldom = !s.letters.ofItsOwn && scores.byLetters ? kNoLanguageOfItsOwn : isRare(s.encoding) ? kRareEncoding : 0;
        s.told = scores.told;
        scores.candidates << s;
    }
    std::stable_sort(scores.candidates.begin(), scores.candidates.end(),
                     [](const EncodingScore& a, const EncodingScore& b) { return a.total() < b.total(); });
    return scores;
}

int EncodingScore::unreadableCost() const {
    return kUnreadable * unreadable;
}

int EncodingScore::priorCost() const {
    return againstTheAnswer(differing, told) + seldom;
}

int EncodingScore::total() const {
    return letters.cost + unreadableCost() + priorCost();
}

QString describe(const PageScores& scores) {
    QString out = QStringLiteral("detector: %1 (%2, %3)\n")
                      .arg(QString::fromLatin1(scores.detectorAnswer.isEmpty() ? "no answer" : scores.detectorAnswer),
                           QString::fromLatin1(name(scores.answer)), scores.firm ? "firm" : "not firm");
    if (!scores.byLetters)
        out += QStringLiteral("no text beyond ASCII, or data: the answer alone\n");
    out += QStringLiteral("costs in quarter nats, lowest first: total = letters + unreadable + prior\n");
    for (const EncodingScore& s : scores.candidates)
        out += QStringLiteral("%1 %2 = letters %3 (%4) + unreadable %5 (%6 characters) + prior %7 (%8 read otherwise than "
                              "the answer, %9 seldom met)\n")
                   .arg(QString::fromLatin1(name(s.encoding)), -16)
                   .arg(s.total(), 6)
                   .arg(s.letters.cost)
                   .arg(QString::fromLatin1(*s.letters.language ? s.letters.language : "-"))
                   .arg(s.unreadableCost())
                   .arg(s.unreadable)
                   .arg(s.priorCost())
                   .arg(s.differing)
                   .arg(s.seldom);
    return out;
}

Encoding detectedEncoding(QByteArrayView bytes) {
    const PageScores scores = pageScores(bytes);
    return scores.candidates.isEmpty() ? E::Windows1252 : scores.candidates.front().encoding;
}

} // namespace pagetext
