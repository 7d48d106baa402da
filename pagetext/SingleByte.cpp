#include "pagetext/SingleByte.h"

#include "pagetext/Utf8.h"

#include <bit>
#include <cstring>

namespace pagetext {

namespace {

// Where the ASCII from p on ends: looked at eight bytes at a time, since
// most of a page is ASCII, and byte by byte where letters beyond it come
// close together.
const unsigned char* asciiEnd(const unsigned char* p, const unsigned char* end) {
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

} // namespace

SingleByteForms::SingleByteForms(const indexes::SingleByte& table) : blocks_(1) {
    for (std::size_t i = 0; i < table.size(); ++i) {
        const char32_t c = table[i];
        if (c < 0x80 || c > 0xFFFF)
            continue; // no character, or one that is not written as this byte
        std::uint8_t& block = blockOf_[c >> 8];
        if (!block) {
            block = std::uint8_t(blocks_.size());
            blocks_.emplace_back();
        }
        unsigned char& byte = blocks_[block][c & 0xFF];
        if (!byte)
            byte = static_cast<unsigned char>(0x80 + i); // the first byte that names it
    }
    for (std::size_t i = 0; i < table.size(); ++i) {
        QByteArray utf8;
        appendUtf8(utf8, table[i] ? table[i] : char32_t(0xFFFD));
        High& high = high_[i];
        std::memcpy(high.utf8, utf8.constData(), std::size_t(utf8.size()));
        high.size = static_cast<unsigned char>(utf8.size());
        const bool exact = table[i] >= 0x80 && byteOf(table[i]) == 0x80 + i;
        high.tally = std::uint64_t(high.size - 1) | std::uint64_t(!exact) << kInexactShift;
    }
}

QByteArray SingleByteForms::toUtf8(QByteArrayView bytes, bool* exact) const {
    const auto* const begin = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = begin + bytes.size();
    // The size first, and whether every byte comes back.
    std::uint64_t tally = 0;
    for (const unsigned char* p = asciiEnd(begin, end); p < end; p = asciiEnd(p, end))
        for (; p < end && *p >= 0x80; ++p)
            tally += high_[*p - 0x80].tally;
    const qsizetype size = bytes.size() + qsizetype(tally & ((std::uint64_t(1) << kInexactShift) - 1));
    if (exact)
        *exact = tally >> kInexactShift == 0;
    // Room for a whole character's UTF-8 past the end, so that each is
    // copied at one stroke.
    QByteArray out(size + 3, Qt::Uninitialized);
    char* w = out.data();
    for (const unsigned char* p = begin; p < end;) {
        const unsigned char* const ascii = asciiEnd(p, end);
        std::memcpy(w, p, std::size_t(ascii - p));
        w += ascii - p;
        for (p = ascii; p < end && *p >= 0x80; ++p) {
            const High& high = high_[*p - 0x80];
            std::memcpy(w, high.utf8, sizeof high.utf8);
            w += high.size;
        }
    }
    out.truncate(size);
    return out;
}

std::optional<QByteArray> SingleByteForms::fromUtf8(QByteArrayView utf8) const {
    QByteArray out(utf8.size(), Qt::Uninitialized);
    char* w = out.data();
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* const end = p + utf8.size();
    while (p < end) {
        const unsigned char* const ascii = asciiEnd(p, end);
        std::memcpy(w, p, std::size_t(ascii - p));
        w += ascii - p;
        for (p = ascii; p < end && *p >= 0x80;) {
            // Valid UTF-8: a lead byte and its continuation bytes.
            char32_t c = *p;
            const int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
            if (end - p < length)
                return std::nullopt;
            c &= length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07;
            for (int i = 1; i < length; ++i)
                c = (c << 6) | (p[i] & 0x3F);
            const unsigned char byte = byteOf(c);
            if (!byte)
                return std::nullopt;
            *w++ = char(byte);
            p += length;
        }
    }
    out.truncate(w - out.constData());
    return out;
}

} // namespace pagetext
