#pragma once

#include <QByteArray>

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

} // namespace pagetext
