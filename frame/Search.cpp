#include "frame/Search.h"
#include "pagetext/Utf8.h"

#include <QStringMatcher>
#include <algorithm>
#include <array>
#include <climits>
#include <limits>
#include <optional>
#include <string>

namespace search {

namespace {

using Char = std::optional<char32_t>; // none: the start or end of the text

// A search through a text read a stretch at a time reads this many units
// first, twice as many each time it finds nothing, up to the longest.
// Stretches this long are read into memory that stays in the processor's
// caches and in the allocator's hands from one stretch to the next (a few
// fresh pages for a Replace All, which reads them all this long).
constexpr qint64 kFirstStretch = 4096;
constexpr qint64 kLongestStretch = 1 << 14;
bool isWordChar(const Char& c) {
    return c && (*c == U'_' || QChar::isLetterOrNumber(*c));
}

// How the units of a text read for a search hold its characters.
// UTF-16, as positions count them: a surrogate pair taken whole.
struct Utf16Units {
    // Units read beyond the starts a stretch looks at: an occurrence's
    // neighbours, a character each.
    static constexpr qint64 kNeighbours = 2;

    // The character that ends at i, and the one that starts at i.
    static Char before(QStringView text, qsizetype i) {
        if (i <= 0 || i > text.size())
            return std::nullopt;
        const QChar c = text[i - 1];
        if (c.isLowSurrogate() && i >= 2 && text[i - 2].isHighSurrogate())
            return QChar::surrogateToUcs4(text[i - 2], c);
        return c.unicode();
    }
    static Char after(QStringView text, qsizetype i) {
        if (i < 0 || i >= text.size())
            return std::nullopt;
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            return QChar::surrogateToUcs4(c, text[i + 1]);
        return c.unicode();
    }
};

// The bytes of UTF-8 text, one a unit (see searchesBytes).
struct Utf8Units {
    static constexpr qint64 kNeighbours = 4;

    static Char before(QStringView text, qsizetype i) {
        if (i <= 0 || i > text.size())
            return std::nullopt;
        qsizetype start = i - 1;
        while (start > 0 && i - start < 4 && (text[start].unicode() & 0xC0) == 0x80)
            --start;
        return at(text, start, i);
    }
    static Char after(QStringView text, qsizetype i) {
        if (i < 0 || i >= text.size())
            return std::nullopt;
        return at(text, i, text.size());
    }

private:
    // The character whose bytes begin at `start`, within end.
    static Char at(QStringView text, qsizetype start, qsizetype end) {
        unsigned char bytes[4];
        const qsizetype n = std::min<qsizetype>(4, end - start);
        for (qsizetype k = 0; k < n; ++k)
            bytes[k] = static_cast<unsigned char>(text[start + k].unicode());
        const pagetext::Utf8Character u = pagetext::utf8At(bytes, n);
        return u.valid ? u.c : text[start].unicode();
    }
};

Qt::CaseSensitivity caseOf(const Options& options) {
    return options.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
}

// A unit of the text as a search without regard to case sees it (as
// QString compares without case).
char16_t folded(char16_t c) {
    if (c < 0x80)
        return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
    return QChar::toCaseFolded(c);
}

// Finds a needle of ASCII characters without regard to case several times
// faster than QStringMatcher: Horspool's skips over the folded units.
class AsciiMatcher {
public:
    explicit AsciiMatcher(const QString& needle) {
        for (const QChar c : needle)
            needle_.push_back(folded(c.unicode()));
        const qsizetype n = needle_.size();
        std::fill(std::begin(skip_), std::end(skip_), n);
        for (qsizetype i = 0; i + 1 < n; ++i)
            skip_[needle_[i]] = n - 1 - i;
    }

    static bool fits(const QString& needle) {
        return std::all_of(needle.begin(), needle.end(), [](QChar c) { return c.unicode() < 0x80; });
    }

    qsizetype indexIn(QStringView text, qsizetype from) const {
        const qsizetype n = needle_.size();
        const char16_t* const units = text.utf16();
        for (qsizetype last = from + n - 1; last < text.size();) {
            const char16_t c = folded(units[last]);
            if (c == needle_[n - 1]) {
                qsizetype k = 1;
                while (k < n && folded(units[last - k]) == needle_[n - 1 - k])
                    ++k;
                if (k == n)
                    return last - n + 1;
            }
            last += c < 0x80 ? skip_[c] : n;
        }
        return -1;
    }

private:
    std::u16string needle_;
    qsizetype skip_[0x80];
};

// Walks the occurrences in one direction through the text it is shown, a
// stretch of the whole text at a time, positions counting in the whole. The
// neighbours of an occurrence are the text's, except next to one already
// replaced (Replace All), where they are what the replacement put there.
template <typename Units>
class Walker {
public:
    Walker(const QString& needle, const Options& options)
        : needle_(needle), options_(options), matcher_(needle, caseOf(options)) {
        if (!options.matchCase && !needle.isEmpty() && AsciiMatcher::fits(needle))
            ascii_.emplace(needle);
    }

    // Looks at text, which begins at position offset of the whole.
    void look(QStringView text, qint64 offset) {
        text_ = text;
        offset_ = offset;
    }

    // The next occurrence in the text looked at; -1 when none is left.
    // Downward it begins at or after `from`, upward it ends at or before.
    qint64 next(qint64 from) const {
        const qsizetype n = needle_.size();
        if (n == 0)
            return -1;
        if (!options_.up) {
            for (qsizetype pos = forward(std::max<qsizetype>(from - offset_, 0)); pos >= 0; pos = forward(pos + 1)) {
                const Char left = pos + offset_ == replacedEnd_ ? leftOfReplacedEnd_ : Units::before(text_, pos);
                if (!options_.wholeWord || (!isWordChar(left) && !isWordChar(Units::after(text_, pos + n))))
                    return pos + offset_;
            }
            return -1;
        }
        for (qsizetype start = std::min<qsizetype>(from - offset_, text_.size()) - n; start >= 0; --start) {
            const qsizetype pos = text_.lastIndexOf(needle_, start, caseOf(options_));
            if (pos < 0)
                return -1;
            const Char right = pos + n + offset_ == replacedStart_ ? rightOfReplacedStart_ : Units::after(text_, pos + n);
            if (!options_.wholeWord || (!isWordChar(Units::before(text_, pos)) && !isWordChar(right)))
                return pos + offset_;
            start = pos;
        }
        return -1;
    }

    // The occurrence at pos (in the text looked at) is replaced by
    // replacement: what then stands next to it, for the occurrence found
    // after it.
    void replaced(qint64 pos, const QString& replacement) {
        const qsizetype n = needle_.size();
        if (!options_.up) {
            if (!replacement.isEmpty())
                leftOfReplacedEnd_ = Utf16Units::before(replacement, replacement.size());
            else if (pos != replacedEnd_)
                leftOfReplacedEnd_ = Units::before(text_, pos - offset_);
            replacedEnd_ = pos + n;
        } else {
            if (!replacement.isEmpty())
                rightOfReplacedStart_ = Utf16Units::after(replacement, 0);
            else if (pos + n != replacedStart_)
                rightOfReplacedStart_ = Units::after(text_, pos + n - offset_);
            replacedStart_ = pos;
        }
    }

private:
    qsizetype forward(qsizetype from) const {
        return ascii_ ? ascii_->indexIn(text_, from) : matcher_.indexIn(text_, from);
    }

    const QString& needle_;
    Options options_;
    QStringMatcher matcher_;
    std::optional<AsciiMatcher> ascii_;
    QStringView text_;
    qint64 offset_ = 0;
    qint64 replacedEnd_ = -1;   // downward: the end of the last occurrence replaced
    Char leftOfReplacedEnd_;
    qint64 replacedStart_ = -1; // upward: the start of the last occurrence replaced
    Char rightOfReplacedStart_;
};

// Hands the walker's occurrences from `from` on (downward) or before it
// (upward) to found, reading the text a stretch at a time, until found
// returns false; after each the walk goes on past it, as Replace All does.
// The first stretch is firstSpan units long.
template <typename Units, typename Found>
void walk(const Reader& read, Walker<Units>& walker, qint64 n, bool up, qint64 from, Found&& found,
          qint64 firstSpan = kFirstStretch) {
    constexpr qint64 kNeighbours = Units::kNeighbours;
    // Down: the first start looked at; up: where occurrences end at the latest.
    qint64 at = std::max<qint64>(from, 0);
    for (qint64 span = firstSpan;; span = std::min(span * 2, kLongestStretch)) {
        if (!up) {
            // Occurrences that start in at..at + span, or anywhere in the
            // stretch when the text ends in it.
            const qint64 lo = std::max<qint64>(at - kNeighbours, 0);
            const qint64 hi = std::min<qint64>(at + span + n + kNeighbours, INT_MAX);
            const QStringView stretch = read(int(lo), int(hi));
            const bool last = stretch.size() < hi - lo || hi == INT_MAX;
            const qint64 limit = last ? std::numeric_limits<qint64>::max() : at + span;
            walker.look(stretch, lo);
            for (qint64 pos = walker.next(at); pos >= 0 && pos < limit; pos = walker.next(at)) {
                if (!found(pos))
                    return;
                at = pos + n;
            }
            if (last)
                return;
            at = std::max(at, limit);
        } else {
            // Occurrences that start from first on.
            const qint64 first = std::max<qint64>(at - n - span + 1, 0);
            const qint64 lo = std::max<qint64>(first - kNeighbours, 0);
            const QStringView stretch = read(int(lo), int(std::min<qint64>(at + kNeighbours, INT_MAX)));
            walker.look(stretch, lo);
            for (qint64 pos = walker.next(at); pos >= first; pos = walker.next(at)) {
                if (!found(pos))
                    return;
                at = pos;
            }
            if (first == 0)
                return;
            at = std::min(at, first - 1 + n);
        }
    }
}

} // namespace

int find(const QString& text, const QString& needle, const Options& options, int from) {
    Walker<Utf16Units> walker(needle, options);
    walker.look(text, 0);
    return int(walker.next(from));
}

namespace {

bool matchesAt(QStringView text, const QString& needle, const Options& options, qsizetype start, qsizetype length) {
    if (needle.isEmpty() || length != needle.size() || start < 0 || start + length > text.size())
        return false;
    if (text.mid(start, length).compare(needle, caseOf(options)) != 0)
        return false;
    return !options.wholeWord
           || (!isWordChar(Utf16Units::before(text, start)) && !isWordChar(Utf16Units::after(text, start + length)));
}

Reader readerOf(const QString& text) {
    return [&text](int from, int to) { return QStringView(text).mid(from, to - from); };
}

} // namespace

bool isMatch(const QString& text, const QString& needle, const Options& options, int start, int length) {
    return matchesAt(text, needle, options, start, length);
}

int searchFrom(const QString& text, const QString& needle, const Options& options, int start, int length) {
    return searchFrom(readerOf(text), needle, options, start, length);
}

int find(const Reader& read, const QString& needle, const Options& options, int from) {
    if (needle.isEmpty())
        return -1;
    Walker<Utf16Units> walker(needle, options);
    int result = -1;
    walk(read, walker, needle.size(), options.up, from, [&result](qint64 pos) {
        result = int(pos);
        return false;
    });
    return result;
}

bool isMatch(const Reader& read, const QString& needle, const Options& options, int start, int length) {
    if (needle.isEmpty() || length != needle.size() || start < 0)
        return false;
    const qint64 lo = std::max<qint64>(start - Utf16Units::kNeighbours, 0);
    const QStringView around =
        read(int(lo), int(std::min<qint64>(qint64(start) + length + Utf16Units::kNeighbours, INT_MAX)));
    return matchesAt(around, needle, options, start - lo, length);
}

int searchFrom(const Reader& read, const QString& needle, const Options& options, int start, int length) {
    if (length <= 0)
        return start;
    if (isMatch(read, needle, options, start, length))
        return options.up ? start + length - 1 : start + length;
    return options.up ? start + length : start;
}

namespace {

template <typename Units>
std::vector<int> targets(const Reader& read, const QString& needle, const QString& replacement, const Options& options,
                         int from) {
    std::vector<int> found;
    if (needle.isEmpty())
        return found;
    // Counted first, so that the list is made once at its size: grown as
    // they are found, it would take twice as much fresh memory, and copy
    // itself on the way (a page has thousands).
    std::size_t count = 0;
    for (const bool counting : {true, false}) {
        Walker<Units> walker(needle, options);
        // Every stretch as long as any: the whole text is read, and the
        // memory it is read into does not grow on the way.
        walk(
            read, walker, needle.size(), options.up, from,
            [&](qint64 pos) {
                if (counting)
                    ++count;
                else
                    found.push_back(int(pos));
                walker.replaced(pos, replacement);
                return true;
            },
            kLongestStretch);
        found.reserve(count);
    }
    if (options.up)
        std::reverse(found.begin(), found.end());
    return found;
}

// The ASCII letters that a character beyond ASCII folds to (as a search
// without regard to case folds each unit).
const std::array<bool, 0x80>& foldedIntoAscii() {
    static const std::array<bool, 0x80> letters = [] {
        std::array<bool, 0x80> into{};
        for (char32_t c = 0x80; c <= 0xFFFF; ++c)
            if (const char16_t f = folded(char16_t(c)); f < 0x80)
                into[f] = true;
        return into;
    }();
    return letters;
}

} // namespace

std::vector<int> replaceAllTargets(const Reader& read, const QString& needle, const QString& replacement,
                                   const Options& options, int from) {
    return targets<Utf16Units>(read, needle, replacement, options, from);
}

bool searchesBytes(const QString& needle, const Options& options) {
    return !needle.isEmpty() && std::all_of(needle.begin(), needle.end(), [&options](QChar c) {
        const char16_t u = c.unicode();
        return u < 0x80 && u != u'\n' && u != u'\r' && (options.matchCase || !foldedIntoAscii()[folded(u)]);
    });
}

std::vector<int> replaceAllByteTargets(const Reader& read, const QString& needle, const QString& replacement,
                                       const Options& options, int from) {
    return targets<Utf8Units>(read, needle, replacement, options, from);
}

std::vector<int> replaceAllTargets(const QString& text, const QString& needle, const QString& replacement,
                                   const Options& options, int from) {
    return replaceAllTargets(readerOf(text), needle, replacement, options, from);
}

} // namespace search
