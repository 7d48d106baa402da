// windows-1252 straight from and to UTF-8, by its table alone: the
// settings files' 8-bit text takes this way, and needs none of the other
// encodings' tables.

#include "pagetext/Encodings.h"
#include "pagetext/IndexTables.h"
#include "pagetext/TextForms.h"
#include "pagetext/Utf8.h"

#include <algorithm>
#include <array>
#include <utility>

namespace pagetext {

namespace {

// The byte of each character beyond ASCII, by character.
using Reverse = std::array<std::pair<char32_t, unsigned char>, 128>;
const Reverse& reverse() {
    static const Reverse r = [] {
        Reverse pairs;
        for (std::size_t i = 0; i < pairs.size(); ++i)
            pairs[i] = {indexes::windows_1252[i], static_cast<unsigned char>(0x80 + i)};
        std::sort(pairs.begin(), pairs.end());
        return pairs;
    }();
    return r;
}

} // namespace

QByteArray windows1252ToUtf8(QByteArrayView bytes) {
    if (isAscii(bytes))
        return bytes.toByteArray();
    QByteArray out;
    out.reserve(bytes.size() + bytes.size() / 2);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80)
            out += c;
        else
            appendUtf8(out, indexes::windows_1252[b - 0x80]);
    }
    return out;
}

std::optional<QByteArray> utf8ToWindows1252(QByteArrayView utf8) {
    QByteArray out(utf8.size(), Qt::Uninitialized);
    char* w = out.data();
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* const end = p + utf8.size();
    const Reverse& bytes = reverse();
    while (p < end) {
        char32_t c = *p;
        if (c < 0x80) {
            *w++ = char(c);
            ++p;
            continue;
        }
        // Valid UTF-8: a lead byte and its continuation bytes.
        const int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        if (end - p < length)
            return std::nullopt;
        c &= length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07;
        for (int i = 1; i < length; ++i)
            c = (c << 6) | (p[i] & 0x3F);
        const auto at = std::lower_bound(bytes.begin(), bytes.end(), std::pair<char32_t, unsigned char>(c, 0));
        if (at == bytes.end() || at->first != c)
            return std::nullopt;
        *w++ = char(at->second);
        p += length;
    }
    out.truncate(w - out.constData());
    return out;
}

} // namespace pagetext
