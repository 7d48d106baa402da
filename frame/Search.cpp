#include "frame/Search.h"

#include <QStringMatcher>
#include <algorithm>
#include <optional>
#include <string>

namespace search {

namespace {

using Char = std::optional<char32_t>; // none: the start or end of the text

bool isWordChar(const Char& c) {
    return c && (*c == U'_' || QChar::isLetterOrNumber(*c));
}

// The character that ends at i, and the one that starts at i (surrogate
// pairs taken whole).
Char before(QStringView text, qsizetype i) {
    if (i <= 0 || i > text.size())
        return std::nullopt;
    const QChar c = text[i - 1];
    if (c.isLowSurrogate() && i >= 2 && text[i - 2].isHighSurrogate())
        return QChar::surrogateToUcs4(text[i - 2], c);
    return c.unicode();
}

Char after(QStringView text, qsizetype i) {
    if (i < 0 || i >= text.size())
        return std::nullopt;
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(c, text[i + 1]);
    return c.unicode();
}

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

// Walks the occurrences in one direction. The neighbours of an occurrence
// are the text's, except next to one already replaced (Replace All), where
// they are what the replacement put there.
class Walker {
public:
    Walker(const QString& text, const QString& needle, const Options& options)
        : text_(text), needle_(needle), options_(options), matcher_(needle, caseOf(options)) {
        if (!options.matchCase && !needle.isEmpty() && AsciiMatcher::fits(needle))
            ascii_.emplace(needle);
    }

    // The next occurrence from the walk's position; -1 when none is left.
    // Downward it begins at or after `from`, upward it ends at or before.
    int next(int from) {
        const qsizetype n = needle_.size();
        if (n == 0)
            return -1;
        if (!options_.up) {
            for (qsizetype pos = forward(std::max(from, 0)); pos >= 0; pos = forward(pos + 1)) {
                const Char left = pos == replacedEnd_ ? leftOfReplacedEnd_ : before(text_, pos);
                if (!options_.wholeWord || (!isWordChar(left) && !isWordChar(after(text_, pos + n))))
                    return int(pos);
            }
            return -1;
        }
        for (qsizetype start = std::min<qsizetype>(from, text_.size()) - n; start >= 0; --start) {
            const qsizetype pos = text_.lastIndexOf(needle_, start, caseOf(options_));
            if (pos < 0)
                return -1;
            const Char right = pos + n == replacedStart_ ? rightOfReplacedStart_ : after(text_, pos + n);
            if (!options_.wholeWord || (!isWordChar(before(text_, pos)) && !isWordChar(right)))
                return int(pos);
            start = pos;
        }
        return -1;
    }

    qsizetype forward(qsizetype from) const {
        return ascii_ ? ascii_->indexIn(text_, from) : matcher_.indexIn(QStringView(text_), from);
    }

    // The occurrence at pos is replaced by replacement: what then stands
    // next to it, for the occurrence found after it.
    void replaced(int pos, const QString& replacement) {
        const qsizetype n = needle_.size();
        if (!options_.up) {
            if (!replacement.isEmpty())
                leftOfReplacedEnd_ = before(replacement, replacement.size());
            else if (pos != replacedEnd_)
                leftOfReplacedEnd_ = before(text_, pos);
            replacedEnd_ = pos + n;
        } else {
            if (!replacement.isEmpty())
                rightOfReplacedStart_ = after(replacement, 0);
            else if (pos + n != replacedStart_)
                rightOfReplacedStart_ = after(text_, pos + n);
            replacedStart_ = pos;
        }
    }

private:
    const QString& text_;
    const QString& needle_;
    Options options_;
    QStringMatcher matcher_;
    std::optional<AsciiMatcher> ascii_;
    qsizetype replacedEnd_ = -1;   // downward: the end of the last occurrence replaced
    Char leftOfReplacedEnd_;
    qsizetype replacedStart_ = -1; // upward: the start of the last occurrence replaced
    Char rightOfReplacedStart_;
};

} // namespace

int find(const QString& text, const QString& needle, const Options& options, int from) {
    return Walker(text, needle, options).next(from);
}

bool isMatch(const QString& text, const QString& needle, const Options& options, int start, int length) {
    if (needle.isEmpty() || length != needle.size() || start < 0 || start + length > text.size())
        return false;
    if (QStringView(text).mid(start, length).compare(needle, caseOf(options)) != 0)
        return false;
    return !options.wholeWord || (!isWordChar(before(text, start)) && !isWordChar(after(text, start + length)));
}

int searchFrom(const QString& text, const QString& needle, const Options& options, int start, int length) {
    if (length <= 0)
        return start;
    if (isMatch(text, needle, options, start, length))
        return options.up ? start + length - 1 : start + length;
    return options.up ? start + length : start;
}

std::vector<int> replaceAllTargets(const QString& text, const QString& needle, const QString& replacement,
                                   const Options& options, int from) {
    std::vector<int> targets;
    Walker walker(text, needle, options);
    for (int pos = walker.next(from); pos >= 0; pos = walker.next(options.up ? pos : pos + int(needle.size()))) {
        targets.push_back(pos);
        walker.replaced(pos, replacement);
    }
    if (options.up)
        std::reverse(targets.begin(), targets.end());
    return targets;
}

} // namespace search
