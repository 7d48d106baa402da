#pragma once

#include <QByteArrayView>

#include <bit>
#include <cstdint>
#include <cstring>

// The ASCII classes and case that labels and markup are read by: bytes
// beyond ASCII are never spaces or letters, and keep their case.
namespace pagetext::ascii {

inline bool isSpace(char c) {
    return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ';
}

inline bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

inline bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

inline char lower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c;
}

inline bool equalNoCase(QByteArrayView a, QByteArrayView b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

// Where the ASCII from p on ends: looked at eight bytes at a time, since
// most of a page is ASCII, and byte by byte where letters beyond it come
// close together.
inline const unsigned char* runEnd(const unsigned char* p, const unsigned char* end) {
    constexpr std::uint64_t kHighBits = 0x8080808080808080u;
    for (std::uint64_t word; end - p >= 8; p += 8) {
        std::memcpy(&word, p, sizeof word);
        if (word & kHighBits) // the first byte beyond ASCII, in memory's order
            return p + (std::endian::native == std::endian::little ? std::countr_zero(word & kHighBits)
                                                                     : std::countl_zero(word & kHighBits)) / 8;
    }
    while (p < end && *p < 0x80)
        ++p;
    return p;
}

} // namespace pagetext::ascii
