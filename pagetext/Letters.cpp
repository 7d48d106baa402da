#include "pagetext/Letters.h"

#include "pagetext/LetterTable.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <limits>

namespace pagetext {

namespace {

// A symbol the table has no cost for in a language: as Letters.py smooths
// it (a share of 1e-6).
constexpr int kUnseen = 55;
constexpr char32_t kBoundary = U'_';

struct Symbol {
    char32_t symbol;
    bool capital;
};

bool isLetter(char32_t c) {
    switch (QChar::category(c)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return true;
    default:
        return false;
    }
}

// A letter's script; none for a mark.
int scriptOf(char32_t c) {
    return QChar::category(c) >= QChar::Letter_Uppercase && QChar::category(c) <= QChar::Letter_Other
               ? int(QChar::script(c))
               : -1;
}

// The text as the table's symbols, boundaries run together, one before
// and after.
QList<Symbol> symbolsOf(const QString& text) {
    QList<Symbol> out{{kBoundary, false}};
    for (const char32_t c : text.normalized(QString::NormalizationForm_C).toUcs4()) {
        if (isLetter(c)) {
            const QList<uint> lower = QString::fromUcs4(&c, 1).toLower().toUcs4();
            out.append(lower.size() == 1 ? Symbol{lower[0], lower[0] != c} : Symbol{c, false});
        } else if (c >= 0x80) {
            out.append({c, false});
        } else if (out.back().symbol != kBoundary) {
            out.append({kBoundary, false});
        }
    }
    if (out.back().symbol != kBoundary)
        out.append({kBoundary, false});
    return out;
}

const LetterSymbol* symbolIn(const LetterLanguage& l, char32_t c) {
    const auto found = std::lower_bound(l.symbols.begin(), l.symbols.end(), c,
                                        [](const LetterSymbol& s, char32_t x) { return s.symbol < x; });
    return found != l.symbols.end() && found->symbol == c ? &*found : nullptr;
}

// The cost of b after a: the pair's own, else a's backoff and b's own.
int pairCost(const LetterLanguage& l, char32_t a, char32_t b) {
    const auto found = std::lower_bound(l.pairs.begin(), l.pairs.end(), std::pair{a, b},
                                        [](const LetterPair& p, const std::pair<char32_t, char32_t>& x) {
                                            return p.first < x.first || (p.first == x.first && p.second < x.second);
                                        });
    if (found != l.pairs.end() && found->first == a && found->second == b)
        return found->cost;
    const LetterSymbol* first = symbolIn(l, a);
    const LetterSymbol* second = symbolIn(l, b);
    return (first ? first->backoff : 0) + (second ? second->cost : kUnseen);
}

// One word, symbols[from, to), with the boundaries around it.
int wordCost(const LetterLanguage& l, const QList<Symbol>& symbols, qsizetype from, qsizetype to) {
    int cost = 0;
    for (qsizetype i = from; i <= to; ++i) {
        const Symbol a = symbols[i - 1], b = symbols[i];
        cost += pairCost(l, a.symbol, b.symbol);
        if (b.symbol == kBoundary || !isLetter(b.symbol))
            continue;
        const bool afterLetter = a.symbol != kBoundary && isLetter(a.symbol);
        cost += l.caseCost[(afterLetter ? (a.capital ? 2 : 1) : 0) * 2 + b.capital];
        if (afterLetter && scriptOf(a.symbol) >= 0 && scriptOf(b.symbol) >= 0)
            cost += l.scriptCost[scriptOf(a.symbol) != scriptOf(b.symbol)];
    }
    return cost;
}

// A foreign word is less likely than one of the language's own: a nat
// more, so that the ASCII words around tell the language too (più among
// Italian words is not a Lithuanian ių).
constexpr int kForeignWord = 4;

// A capital and lower-case letters after it: a name or a word of a title
// as well as a word of the text's own language.
bool titled(const QList<Symbol>& symbols, qsizetype from, qsizetype to) {
    return to - from > 1 && symbols[from].capital
           && std::any_of(symbols.begin() + from + 1, symbols.begin() + to, [](const Symbol& s) { return !s.capital; });
}

// A sign that stands alone in text as a word would (€ £ ° ½ ± © §).
// Quotes and dashes are not among them: one alone is more often a letter
// of another encoding (the В of x-mac-cyrillic is windows-1251's ‚).
bool isLoneSign(char32_t c) {
    switch (QChar::category(c)) {
    case QChar::Symbol_Currency:
    case QChar::Symbol_Math:
    case QChar::Symbol_Other:
    case QChar::Number_Other:
    case QChar::Punctuation_Other:
        return true;
    default:
        return false;
    }
}

// The text in the language: each word of ASCII letters alone at the
// foreign words' cost where that is less. Such a word reads alike in
// every encoding; one that may be a name (Paul Eggert) or a title's
// (a page titled in English) tells for a language no more than it may
// tell against one, so that names do not pick the language that judges
// the letters beyond ASCII.
int textCost(const LetterLanguage& l, const LetterLanguage& foreign, const QList<Symbol>& symbols) {
    int cost = 0;
    for (qsizetype from = 1; from < symbols.size();) {
        qsizetype to = from;
        bool ascii = true;
        while (symbols[to].symbol != kBoundary) {
            ascii = ascii && symbols[to].symbol < 0x80;
            ++to;
        }
        if (to == from + 1 && isLoneSign(symbols[from].symbol)) {
            // Not a word: it tells no language, where a sign the table
            // seldom saw would cost a reading of Western text more than a
            // one-letter word of another script (the Ł that windows-1250
            // reads for £).
        } else if (to > from) {
            const int own = wordCost(l, symbols, from, to);
            if (ascii) {
                const int asForeign = wordCost(foreign, symbols, from, to);
                cost += std::clamp(own, titled(symbols, from, to) ? asForeign - kForeignWord : 0, asForeign + kForeignWord);
            } else {
                cost += own;
            }
        }
        from = to + 1;
    }
    return cost;
}

// No text is written with C1 controls, nor with what cannot be read.
bool readsAsText(const QString& text, bool errors) {
    return !errors && std::none_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() >= 0x80 && c.unicode() < 0xA0;
    });
}

QList<Encoding> encodingsOf(const LetterLanguage& l) {
    QList<Encoding> out;
    for (const QByteArray& label : QByteArray(l.labels).split(' '))
        if (const Encoding e = forLabel(label); e != Encoding::None)
            out.append(e);
    return out;
}

constexpr int kNoReading = std::numeric_limits<int>::max() / 2;

// How much less another reading must cost to overrule the preferred one,
// a detector's answer: two nats (a reading seven times likelier) for each
// character the two read differently. A letter the table saw seldom in one
// language can be a common one of another (ł ends Polish words where
// Lithuanian has ų), so the answer stands against a small difference.
constexpr int kEvidencePerCharacter = 8;

int strongEvidence(const QString& kept, const QString& other) {
    if (kept.size() != other.size())
        return kEvidencePerCharacter * int(std::count_if(other.begin(), other.end(), [](QChar c) { return c.unicode() >= 0x80; }));
    int differ = 0;
    for (qsizetype i = 0; i < kept.size(); ++i)
        differ += kept[i] != other[i];
    return kEvidencePerCharacter * differ;
}

} // namespace

Encoding likeliestReading(QByteArrayView text, Encoding preferred, bool firm, const QList<Encoding>& rare) {
    const auto languages = letterLanguages();
    if (languages.empty())
        return Encoding::None;
    const LetterLanguage& foreign = languages.front();
    struct Reading {
        Encoding encoding;
        QString text;
        QList<Symbol> symbols;
    };
    QList<Reading> readings;
    const auto readingOf = [&](Encoding e) -> const Reading* {
        const auto found = std::find_if(readings.cbegin(), readings.cend(), [e](const Reading& r) { return r.encoding == e; });
        if (found != readings.cend())
            return found->symbols.isEmpty() ? nullptr : &*found;
        bool errors = false;
        const QString decoded = decode(e, text, &errors);
        readings.append({e, decoded, readsAsText(decoded, errors) ? symbolsOf(decoded) : QList<Symbol>()});
        return readings.back().symbols.isEmpty() ? nullptr : &readings.back();
    };
    struct Best {
        Encoding encoding = Encoding::None;
        QString text;
        int cost = kNoReading;
    };
    Best ofAll, ofCommon;
    // A preference that is not firm is weighed against the best of the
    // others.
    for (const LetterLanguage& l : languages.subspan(1))
        for (const Encoding e : encodingsOf(l))
            if (const Reading* r = firm || e != preferred ? readingOf(e) : nullptr) {
                const int cost = textCost(l, foreign, r->symbols);
                for (Best* b : {&ofAll, rare.contains(e) ? nullptr : &ofCommon})
                    if (b && cost < b->cost)
                        *b = {e, r->text, cost};
            }
    // A rare encoding reads best only where the evidence for it against
    // the best common one is strong.
    const Best& chosen = ofCommon.encoding == Encoding::None ||
                                 ofAll.cost + strongEvidence(ofCommon.text, ofAll.text) < ofCommon.cost
                             ? ofAll
                             : ofCommon;
    const Encoding best = chosen.encoding;
    const QString& bestText = chosen.text;
    const int least = chosen.cost;
    if (preferred == Encoding::None || preferred == best)
        return best;
    // The preferred reading in whichever language it reads best in: it
    // need not be one the languages are written in (ISO-8859-4 is none).
    const Reading* kept = readingOf(preferred);
    if (!kept)
        return best;
    if (best == Encoding::None || kept->text == bestText)
        return preferred;
    // In the languages written in it; in any where none is (ISO-8859-4
    // has no language of its own in the table).
    const auto writtenIn = [preferred](const LetterLanguage& l) { return encodingsOf(l).contains(preferred); };
    const auto spoken = languages.subspan(1);
    const bool anyWrittenIn = std::any_of(spoken.begin(), spoken.end(), writtenIn);
    int keptCost = kNoReading;
    for (const LetterLanguage& l : spoken)
        if (!anyWrittenIn || writtenIn(l))
            keptCost = std::min(keptCost, textCost(l, foreign, kept->symbols));
    // A firm preference stands unless the evidence against it is strong;
    // another only where the evidence for it is.
    if (firm)
        return least + strongEvidence(kept->text, bestText) < keptCost ? best : preferred;
    return keptCost + strongEvidence(kept->text, bestText) < least ? preferred : best;
}

} // namespace pagetext
