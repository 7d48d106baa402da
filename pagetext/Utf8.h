#pragma once

#include "pagetext/Ascii.h"

#include <QByteArray>

#include <cstring>
#include <optional>

namespace pagetext {

// A code point's UTF-8 bytes after the others.
inline void appendUtf8(QByteArray& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// A code point's UTF-8 at w, which has room for four bytes; past them.
inline char* writeUtf8(char* w, char32_t c) {
    if (c < 0x80) {
        *w++ = char(c);
    } else if (c < 0x800) {
        *w++ = char(0xC0 | (c >> 6));
        *w++ = char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *w++ = char(0xE0 | (c >> 12));
        *w++ = char(0x80 | ((c >> 6) & 0x3F));
        *w++ = char(0x80 | (c & 0x3F));
    } else {
        *w++ = char(0xF0 | (c >> 18));
        *w++ = char(0x80 | ((c >> 12) & 0x3F));
        *w++ = char(0x80 | ((c >> 6) & 0x3F));
        *w++ = char(0x80 | (c & 0x3F));
    }
    return w;
}

// The character that valid UTF-8 holds at p, beyond ASCII, with p moved
// past it; 0 where its bytes run past end.
inline char32_t readUtf8(const unsigned char*& p, const unsigned char* end) {
    char32_t c = *p;
    const int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    if (end - p < length)
        return 0;
    c &= length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07;
    for (int i = 1; i < length; ++i)
        c = (c << 6) | (p[i] & 0x3F);
    p += length;
    return c;
}

// Valid UTF-8 in another encoding: ASCII as it is, eight bytes at a time,
// and each other character by write(c, w), which puts its bytes at w and
// says how many, 0 for none (and the text is not written). bound: the most
// bytes the encoding takes for one of UTF-8.
template <class Write>
std::optional<QByteArray> writeUtf8As(QByteArrayView utf8, int bound, Write write) {
    QByteArray out(utf8.size() * bound, Qt::Uninitialized);
    auto* w = reinterpret_cast<unsigned char*>(out.data());
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* const end = p + utf8.size();
    while (p < end) {
        const unsigned char* const ascii = ascii::runEnd(p, end);
        std::memcpy(w, p, std::size_t(ascii - p));
        w += ascii - p;
        for (p = ascii; p < end && *p >= 0x80;) {
            const int n = write(readUtf8(p, end), w);
            if (!n)
                return std::nullopt;
            w += n;
        }
    }
    out.truncate(reinterpret_cast<char*>(w) - out.constData());
    return out;
}

} // namespace pagetext
