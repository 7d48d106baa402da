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

// A letter or a mark on one: what words are made of, in any script.
bool isWordCharacter(char32_t c) {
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

// A sign that stands in text apart from words (€ £ ° ½ ² ± © §): at a
// word's edge or alone it tells no language, and costs each the same, so
// that a reading where the byte is a sign is weighed against one where it
// is a letter by the letters around (£ukasz against Łukasz, m² against mē).
// Quotes and dashes are not among them: the table has them as it met them,
// and one alone is more often a letter of another encoding (the В of
// x-mac-cyrillic is windows-1251's ‚).
bool isSign(char32_t c) {
    // The micro sign is a letter to Unicode, a unit's sign in text (5 µm).
    if (c == 0xB5)
        return true;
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

// What a sign apart costs, in any language: one of prose's own (€ £ ° ½ ²
// © § ™ • …, below the operators of mathematics) about one in a few
// hundred characters; any other (a box-drawing piece, an operator, a shape)
// as much as a symbol the table never saw.
constexpr int kSign = 24;

// A sign that touches a word's letter (m², Widget™, £ukasz) is rarer in
// prose than one standing alone (€ 25, ½ cup), and rarer than a letter
// there: it costs a sign more.
int signCost(char32_t c, bool touching) {
    return (c < 0x2200 ? kSign : kUnseen) + (touching ? kSign : 0);
}

// Nothing a text is written with: charged apart (what does not decode).
bool unreadable(char32_t c) {
    return c == 0xFFFD || (c >= 0x80 && c < 0xA0);
}

// The text as the table's symbols, boundaries run together, one before
// and after; a sign apart, or what does not decode, is a boundary too, and
// signs is what the signs cost.
QList<Symbol> symbolsOf(const QString& text, int& signs) {
    const QList<uint> points = text.normalized(QString::NormalizationForm_C).toUcs4();
    QList<Symbol> out{{kBoundary, false}};
    const auto letterAt = [&points](qsizetype i) { return i >= 0 && i < points.size() && isWordCharacter(points[i]); };
    signs = 0;
    for (qsizetype i = 0; i < points.size(); ++i) {
        const char32_t c = points[i];
        const bool apart = !unreadable(c) && isSign(c) && !(letterAt(i - 1) && letterAt(i + 1));
        signs += apart ? signCost(c, letterAt(i - 1) || letterAt(i + 1)) : 0;
        if (isWordCharacter(c) && !apart) {
            const QList<uint> lower = QString::fromUcs4(&c, 1).toLower().toUcs4();
            out.append(lower.size() == 1 ? Symbol{lower[0], lower[0] != c} : Symbol{c, false});
        } else if (c >= 0x80 && !apart && !unreadable(c)) {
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
        if (b.symbol == kBoundary || !isWordCharacter(b.symbol))
            continue;
        const bool afterLetter = a.symbol != kBoundary && isWordCharacter(a.symbol);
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
        if (to > from) {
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

QList<Encoding> encodingsOf(const LetterLanguage& l) {
    QList<Encoding> out;
    for (const QByteArray& label : QByteArray(l.labels).split(' '))
        if (const Encoding e = forLabel(label); e != Encoding::None)
            out.append(e);
    return out;
}

} // namespace

LetterCost letterCost(const QString& reading, Encoding encoding) {
    const auto languages = letterLanguages();
    if (languages.empty())
        return {};
    const LetterLanguage& foreign = languages.front();
    int signs = 0;
    const QList<Symbol> symbols = symbolsOf(reading, signs);
    // Every language, that of foreign words too: pages are written in it.
    const auto writtenIn = [encoding](const LetterLanguage& l) { return encodingsOf(l).contains(encoding); };
    const bool anyWrittenIn = std::any_of(languages.begin(), languages.end(), writtenIn);
    LetterCost best{std::numeric_limits<int>::max(), "", anyWrittenIn};
    for (const LetterLanguage& l : languages)
        if (!anyWrittenIn || writtenIn(l))
            if (const int cost = textCost(l, foreign, symbols); cost < best.cost)
                best = {cost, l.code, anyWrittenIn};
    best.cost += signs;
    return best;
}

QList<Encoding> encodingsWithLanguages() {
    QList<Encoding> out;
    const auto languages = letterLanguages();
    for (const LetterLanguage& l : languages)
        for (const Encoding e : encodingsOf(l))
            if (!out.contains(e))
                out.append(e);
    return out;
}

} // namespace pagetext
