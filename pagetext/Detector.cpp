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
    {"MAC-CYRILLIC", E::XMacCyrillic},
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

// The rare encodings the detector did not name: without its word, a short
// text read in one must read much better than in the common encodings,
// which read it as well a letter away often enough (likeliestReading).
QList<Encoding> rareUnlessNamed(QByteArrayView answer) {
    QList<Encoding> out;
    for (const DetectorAnswer& a : kAnswers)
        if (a.trust == Trust::Rare && answer.compare(a.name, Qt::CaseInsensitive) != 0)
            out.append(a.encoding);
    return out;
}

// The ISO encodings the detector confuses with their Windows siblings,
// which hold most of their letters at the same bytes and put punctuation
// and more letters where the ISO ones have C1 controls.
constexpr struct {
    Encoding iso, windows;
} kWindowsSiblings[] = {
    {E::Iso8859_2, E::Windows1250},  {E::Iso8859_6, E::Windows1256},  {E::Iso8859_7, E::Windows1253},
    {E::Iso8859_8, E::Windows1255},  {E::Iso8859_13, E::Windows1257}, {E::Iso8859_15, E::Windows1252},
};

bool isC1(char b) {
    return static_cast<unsigned char>(b) >= 0x80 && static_cast<unsigned char>(b) < 0xA0;
}

// The Windows sibling, where the bytes hold ones the ISO encoding reads as
// C1 controls and every one of them is a character in the sibling: real
// prose holds no C1 controls.
Encoding withoutC1Controls(Encoding e, QByteArrayView bytes) {
    const auto* sibling = std::find_if(std::begin(kWindowsSiblings), std::end(kWindowsSiblings),
                                       [e](const auto& s) { return s.iso == e; });
    if (sibling == std::end(kWindowsSiblings))
        return e;
    QByteArray c1;
    for (const char b : bytes)
        if (isC1(b) && !c1.contains(b))
            c1 += b;
    if (c1.isEmpty())
        return e;
    const QString inSibling = decode(sibling->windows, c1);
    const bool letters = std::none_of(inSibling.begin(), inSibling.end(),
                                      [](QChar c) { return c.unicode() >= 0x80 && c.unicode() < 0xA0; });
    return letters ? sibling->windows : e;
}

// KOI8-U's own letters (є і ї ґ ў and their capitals), which KOI8-R has
// as box-drawing characters.
bool isKoi8UOwnLetter(unsigned char b) {
    switch (b & ~0x10) {
    case 0xA4:
    case 0xA6:
    case 0xA7:
    case 0xAD:
    case 0xAE:
        return true;
    default:
        return false;
    }
}

// KOI8-U where a page taken for KOI8-R holds one of KOI8-U's own letters
// beside a letter, within a word: box-drawing characters stand apart.
Encoding koi8UWhereItsLettersAre(Encoding e, QByteArrayView bytes) {
    if (e != E::Koi8R)
        return e;
    const auto letter = [&bytes](qsizetype at) {
        const auto b = static_cast<unsigned char>(bytes[at]);
        return b >= 0xC0 || isKoi8UOwnLetter(b);
    };
    for (qsizetype at = 0; at < bytes.size(); ++at)
        if (isKoi8UOwnLetter(static_cast<unsigned char>(bytes[at]))
            && ((at > 0 && letter(at - 1)) || (at + 1 < bytes.size() && letter(at + 1))))
            return E::Koi8U;
    return e;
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
    return out;
}

QByteArrayView::size_type bytesBeyondAscii(QByteArrayView bytes) {
    return std::count_if(bytes.begin(), bytes.end(), [](char b) { return (b & 0x80) != 0; });
}

// Signs and punctuation of Western text (€ £ ° ½ © ± ¢, curly quotes,
// dashes, a no-break space) as windows-1252 has them; quotes, brackets and
// dashes apart, as they may stand within a word (don’t, »Wort«).
enum class Sign { None, Sign, WithinWords };

Sign westernSign(unsigned char b) {
    static const QString upper = [] {
        QByteArray bytes;
        for (int c = 0x80; c <= 0xFF; ++c)
            bytes += char(c);
        return decode(E::Windows1252, bytes);
    }();
    const QChar c = upper[b - 0x80];
    switch (c.category()) {
    case QChar::Punctuation_Dash:
    case QChar::Punctuation_Open:
    case QChar::Punctuation_Close:
    case QChar::Punctuation_InitialQuote:
    case QChar::Punctuation_FinalQuote:
        return Sign::WithinWords;
    case QChar::Punctuation_Connector:
    case QChar::Punctuation_Other:
    case QChar::Symbol_Math:
    case QChar::Symbol_Currency:
    case QChar::Symbol_Modifier:
    case QChar::Symbol_Other:
    case QChar::Number_Other:
    case QChar::Separator_Space:
    case QChar::Other_Format:
        return Sign::Sign;
    default:
        // The micro sign is a letter to Unicode, a unit's sign in text.
        return c == QChar(0xB5) ? Sign::Sign : Sign::None;
    }
}

bool isAsciiLetter(char b) {
    return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z');
}

// The signs that end a word of Western text (Brand™, a word…); another
// after a letter is one of the word's letters in another encoding (the ł
// of us³ugi, the ą of s¹).
bool endsWords(unsigned char b) {
    return b == 0x85 || b == 0x99 || b == 0xA9 || b == 0xAE;
}

// Western text whose only bytes beyond ASCII are signs, each standing
// alone among ASCII and none but a quote or dash after a letter:
// another encoding reads such a byte as a letter of another script (€ as
// the Cyrillic А), which the words around cannot tell from a one-letter
// word, and browsers read it as Western. A word of another script is a run
// of such bytes, or one after ASCII letters; an escape may begin one.
bool onlyWesternSigns(QByteArrayView bytes) {
    bool any = false;
    for (qsizetype at = 0; at < bytes.size(); ++at) {
        const auto b = static_cast<unsigned char>(bytes[at]);
        if (b == 0x1B)
            return false;
        if (b < 0x80)
            continue;
        const Sign sign = westernSign(b);
        if (sign == Sign::None || (at + 1 < bytes.size() && (bytes[at + 1] & 0x80)))
            return false;
        if (sign == Sign::Sign && at > 0 && isAsciiLetter(bytes[at - 1]) && !endsWords(b))
            return false;
        any = true;
    }
    return any;
}

} // namespace

std::span<const DetectorAnswer> detectorAnswers() {
    return kAnswers;
}


Encoding detectedEncoding(QByteArrayView bytes) {
    qsizetype first = 0;
    while (first < bytes.size() && !beginsText(bytes[first]))
        ++first;
    const qsizetype from = std::max<qsizetype>(first - kContextBefore, 0);
    const QByteArrayView read = bytes.sliced(from, std::min(bytes.size() - from, kBytesRead));
    if (onlyWesternSigns(read))
        return E::Windows1252;
    const bool tooShort = bytesBeyondAscii(read) < kTooShortToTell;
    const QByteArray text = withoutMarkup(read);
    const QByteArray repeated = tooShort ? repeatedText(text) : QByteArray();
    const QByteArrayView told = tooShort ? QByteArrayView(repeated) : read;
    const std::unique_ptr<struct uchardet, void (*)(uchardet_t)> detector(uchardet_new(), uchardet_delete);
    if (!detector || uchardet_handle_data(detector.get(), told.data(), std::size_t(told.size())) != 0)
        return E::Windows1252;
    uchardet_data_end(detector.get());
    const Answered answered = answeredEncoding(uchardet_get_charset(detector.get()), read);
    const Encoding refined = koi8UWhereItsLettersAre(withoutC1Controls(answered.encoding, read), read);
    // The letters beside their neighbours overrule a firm answer where the
    // evidence against it is strong, any other where they read otherwise,
    // and answer where there is none, on the text beyond ASCII with the
    // words around it.
    if (bytesBeyondAscii(text) > 0 && !holdsControls(text))
        if (const Encoding byLetters = likeliestReading(wordsAroundLetters(text), refined, answered.firm,
                                                          rareUnlessNamed(uchardet_get_charset(detector.get())));
            byLetters != E::None)
            return byLetters;
    return refined == E::None ? E::Windows1252 : refined;
}

} // namespace pagetext
