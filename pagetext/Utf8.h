#pragma once

// UTF-8 written and read, in one place for every part of the kit that
// handles its bytes itself (the page-reading code, the letter table's
// maker, the editor's right-to-left letters, search over UTF-8): standard
// C++ alone, so that a build tool can include it too.

#include <cstddef>

namespace pagetext {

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

// A code point's UTF-8 after the bytes already in out (a QByteArray, a
// std::string).
template <class Bytes>
void appendUtf8(Bytes& out, char32_t c) {
    char bytes[4];
    out.append(bytes, writeUtf8(bytes, c) - bytes);
}

// The character that UTF-8 bytes (n of them) begin with, as the Encoding
// Standard's decoder reads them: valid, and its length; or not (a byte
// that leads nothing, a trail byte missing or out of its range: an overlong
// form, a surrogate, past U+10FFFF), and the bytes that one U+FFFD stands
// for, the lead and the trail bytes in range after it, after which the
// decoder reads afresh.
struct Utf8Character {
    char32_t c = 0;
    int length = 0;
    bool valid = false;
};

inline Utf8Character utf8At(const unsigned char* p, std::ptrdiff_t n) {
    if (n <= 0)
        return {};
    const unsigned char lead = p[0];
    if (lead < 0x80)
        return {lead, 1, true};
    const int length = lead < 0xC2 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 0;
    if (length == 0)
        return {0, 1, false};
    // The second byte's range, narrower after four leads.
    const unsigned char lower = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    const unsigned char upper = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    char32_t c = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        if (i >= n || p[i] < (i == 1 ? lower : 0x80) || p[i] > (i == 1 ? upper : 0xBF))
            return {0, i, false};
        c = (c << 6) | (p[i] & 0x3F);
    }
    return {c, length, true};
}

// The character that valid UTF-8 holds at p, beyond ASCII, with p moved
// past it; 0 where its bytes run past end. Unchecked, for text known to be
// valid UTF-8.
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
