#include "editor/LineExcess.h"

#include <algorithm>
#include <cstring>

namespace platform {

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

bool LineExcess::mayHoldNonchars(QByteArrayView text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0xEF; });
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

void LineExcess::build(QByteArrayView text) {
    lines_.clear();
    prefixValid_ = false;
    built_ = true;
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const bool nonchars = mayHoldNonchars(text);
    // Two passes over the breaks: the first finds the base.
    auto forEachLine = [&](auto&& fn) {
        if (text.isEmpty()) {
            fn(0L, begin, end, 0);
            return;
        }
        long line = 0;
        const char* p = begin;
        auto find = [end](const char* from, char c) {
            const void* hit = std::memchr(from, c, std::size_t(end - from));
            return hit ? static_cast<const char*>(hit) : end;
        };
        const char* lf = find(p, '\n');
        const char* cr = find(p, '\r');
        while (true) {
            const char* brk = std::min(lf, cr);
            if (brk == end) {
                fn(line, p, end, 0);
                return;
            }
            const bool crlf = *brk == '\r' && brk + 1 < end && brk[1] == '\n';
            fn(line++, p, brk, crlf ? 1 : 0);
            p = brk + (crlf ? 2 : 1);
            if (lf < p)
                lf = find(p, '\n');
            if (cr < p)
                cr = find(p, '\r');
        }
    };
    long lineCount = 0, crlfLines = 0;
    forEachLine([&](long, const char*, const char*, int crlf) {
        ++lineCount;
        crlfLines += crlf;
    });
    base_ = crlfLines * 2 > lineCount ? 1 : 0;
    forEachLine([&](long line, const char* from, const char* to, int crlf) {
        const int n = nonchars ? countNonchars(QByteArrayView(from, to - from)) : 0;
        add(line, crlf, n > 0);
    });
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

} // namespace platform
