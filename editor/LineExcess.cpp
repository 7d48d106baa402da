#include "editor/LineExcess.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace editor {

namespace {

// The length of the noncharacter that starts at p (3 or 4 bytes), else 0.
int noncharAt(const unsigned char* p, const unsigned char* end) {
    if (p[0] == 0xEF && end - p >= 3) {
        if (p[1] == 0xB7 && p[2] >= 0x90 && p[2] <= 0xAF)
            return 3; // U+FDD0 to U+FDEF
        if (p[1] == 0xBF && (p[2] == 0xBE || p[2] == 0xBF))
            return 3; // U+FFFE, U+FFFF
    } else if (p[0] >= 0xF0 && p[0] <= 0xF4 && end - p >= 4) {
        if ((p[1] & 0x0F) == 0x0F && p[2] == 0xBF && (p[3] == 0xBE || p[3] == 0xBF))
            return 4; // U+1FFFE to U+10FFFF
    }
    return 0;
}

std::uint64_t load(const char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHigh = 0x8080808080808080ULL;

// The high bit of each byte of word that equals c, the others 0.
std::uint64_t equal(std::uint64_t word, char c) {
    const std::uint64_t x = word ^ (kOnes * static_cast<unsigned char>(c));
    return ~(((x & ~kHigh) + ~kHigh) | x) & kHigh;
}

// The high bit of each byte of word that is 0xEF or above (where a
// noncharacter may start), the others 0.
std::uint64_t fromEF(std::uint64_t word) {
    return ((word & ~kHigh) + kOnes * 0x11) & word & kHigh;
}

// How many bytes of a mask made by equal() or fromEF() are set: their
// high bits, moved to the low ones, summed into the top byte.
int count(std::uint64_t mask) {
    return int(((mask >> 7) * kOnes) >> 56);
}

// The bytes that plainBlock looks at in one go.
// At most 255, the most its byte counters hold.
constexpr int kBlock = 240;

// How many line breaks start in the kBlock bytes at p, when all of them
// have the excess base and none of the bytes may start a noncharacter;
// else -1. Reads p[kBlock] too. Written without branches, so that the
// compiler can do it many bytes at a time.
template <int Base>
int plainBlock(const unsigned char* p) {
    unsigned char bad = 0;
    unsigned char breaks = 0;
    for (int i = 0; i < kBlock; ++i) {
        const unsigned char cr = p[i] == '\r';
        if constexpr (Base == 1) {
            bad |= cr ^ (p[i + 1] == '\n'); // every CR starts a CR LF, every LF ends one
            breaks += cr;
        } else {
            bad |= cr;
            breaks += p[i] == '\n';
        }
        bad |= p[i] >= 0xEF;
    }
    return bad ? -1 : breaks;
}

} // namespace

int LineExcess::countNonchars(QByteArrayView text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = p + text.size();
    int count = 0;
    while (p < end) {
        if (*p < 0xEF) {
            ++p;
            continue;
        }
        const int n = noncharAt(p, end);
        count += n ? 1 : 0;
        p += n ? n : 1;
    }
    return count;
}

int LineExcess::noncharLength(QByteArrayView text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    return text.isEmpty() ? 0 : noncharAt(p, p + text.size());
}

bool LineExcess::mayHoldNonchars(QByteArrayView text) {
    const char* p = text.data();
    const char* const end = p + text.size();
    for (; end - p >= 8; p += 8)
        if (fromEF(load(p)))
            return true;
    return std::any_of(p, end, [](char c) { return static_cast<unsigned char>(c) >= 0xEF; });
}

void LineExcess::clear() {
    built_ = false;
    lines_.clear();
    prefixValid_ = false;
}

void LineExcess::add(long line, int excess, bool nonchars) {
    if (excess != base_ || nonchars)
        lines_.push_back({line, excess, nonchars});
}

// The base is guessed from the first line break and mended by a second pass
// when most lines have the other excess: so only a file whose first break
// is not its commonest is read twice.
void LineExcess::build(QByteArrayView text) {
    const auto* p = text.data();
    const auto* const end = p + text.size();
    while (end - p >= 8 && !(equal(load(p), '\r') | equal(load(p), '\n')))
        p += 8;
    while (p < end && *p != '\r' && *p != '\n')
        ++p;
    // Measured as a distance: in an empty text p is null, and null + 1 undefined.
    base_ = end - p >= 2 && p[0] == '\r' && p[1] == '\n' ? 1 : 0;
    long lineCount = 0;
    long others = scan(text, lineCount);
    if (base_ == 1 ? others * 2 >= lineCount : others * 2 > lineCount) {
        base_ = 1 - base_;
        scan(text, lineCount);
    }
    built_ = true;
    prefixValid_ = false;
}

// Fills lines_ for base_; returns how many lines have the other excess.
// Most of the text goes a block at a time, the rest eight bytes at a time:
// bytes whose breaks all have the base excess and that hold no byte that
// may start a noncharacter add no entry, only their breaks to the line
// count. The others go byte by byte.
long LineExcess::scan(QByteArrayView text, long& lineCount) {
    lines_.clear();
    const char* p = text.data();
    const char* const end = p + text.size();
    long line = 0;
    long others = 0;
    bool nonchars = false; // in the current line so far
    auto endLine = [&](int excess) {
        others += excess != base_ ? 1 : 0;
        add(line++, excess, nonchars);
        nonchars = false;
    };
    while (p < end) {
        if (!nonchars && end - p > kBlock && (base_ == 0 || *p != '\n')) {
            const auto* block = reinterpret_cast<const unsigned char*>(p);
            const int breaks = base_ == 1 ? plainBlock<1>(block) : plainBlock<0>(block);
            if (breaks >= 0) {
                line += breaks;
                p += base_ == 1 && p[kBlock - 1] == '\r' ? kBlock + 1 : kBlock;
                continue;
            }
        }
        if (end - p >= 9) {
            const std::uint64_t word = load(p);
            const std::uint64_t cr = equal(word, '\r');
            const std::uint64_t lf = equal(word, '\n');
            // A line that holds a noncharacter ends byte by byte, where
            // its entry is added.
            const bool plain = !fromEF(word) && (!nonchars || !(cr | lf));
            if (plain && base_ == 1 && *p != '\n' && cr == equal(load(p + 1), '\n')) {
                // Each CR starts a CR LF; one in the last byte takes the
                // next word's first byte with it.
                line += count(cr);
                p += p[7] == '\r' ? 9 : 8;
                continue;
            }
            if (plain && base_ == 0 && !cr) {
                line += count(lf);
                p += 8;
                continue;
            }
        }
        const auto c = static_cast<unsigned char>(*p);
        if (c == '\r') {
            const bool crlf = p + 1 < end && p[1] == '\n';
            endLine(crlf ? 1 : 0);
            p += crlf ? 2 : 1;
        } else if (c == '\n') {
            endLine(0);
            ++p;
        } else if (c >= 0xEF) {
            const int n = noncharAt(reinterpret_cast<const unsigned char*>(p),
                                    reinterpret_cast<const unsigned char*>(end));
            nonchars = nonchars || n > 0;
            p += n ? n : 1;
        } else {
            ++p;
        }
    }
    others += base_ != 0 ? 1 : 0; // the last line has no break
    add(line, 0, nonchars);
    lineCount = line + 1;
    return others;
}

long LineExcess::before(long line) const {
    if (!prefixValid_) {
        prefix_.resize(lines_.size() + 1);
        prefix_[0] = 0;
        for (std::size_t i = 0; i < lines_.size(); ++i)
            prefix_[i + 1] = prefix_[i] + lines_[i].excess - base_;
        prefixValid_ = true;
    }
    const auto it = std::lower_bound(lines_.begin(), lines_.end(), line,
                                     [](const Line& l, long n) { return l.line < n; });
    return base_ * line + prefix_[std::size_t(it - lines_.begin())];
}

const LineExcess::Line* LineExcess::find(long line) const {
    const auto it = std::lower_bound(lines_.begin(), lines_.end(), line,
                                     [](const Line& l, long n) { return l.line < n; });
    return it != lines_.end() && it->line == line ? &*it : nullptr;
}

bool LineExcess::anyNonchars(long first, long last) const {
    auto it = std::lower_bound(lines_.begin(), lines_.end(), first,
                               [](const Line& l, long n) { return l.line < n; });
    for (; it != lines_.end() && it->line <= last; ++it)
        if (it->nonchars)
            return true;
    return false;
}

void LineExcess::replaceLines(long first, long oldLast, long newLast, std::vector<Line> fresh) {
    auto from = std::lower_bound(lines_.begin(), lines_.end(), first,
                                 [](const Line& l, long n) { return l.line < n; });
    auto to = std::upper_bound(from, lines_.end(), oldLast, [](long n, const Line& l) { return n < l.line; });
    const long shift = newLast - oldLast;
    if (shift != 0)
        for (auto it = to; it != lines_.end(); ++it)
            it->line += shift;
    fresh.erase(std::remove_if(fresh.begin(), fresh.end(),
                               [this](const Line& l) { return l.excess == base_ && !l.nonchars; }),
                fresh.end());
    std::sort(fresh.begin(), fresh.end(), [](const Line& a, const Line& b) { return a.line < b.line; });
    const auto at = lines_.erase(from, to);
    lines_.insert(at, fresh.begin(), fresh.end());
    prefixValid_ = false;
}

} // namespace editor
