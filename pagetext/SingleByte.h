#pragma once

#include "pagetext/Ascii.h"
#include "pagetext/IndexTables.h"
#include "pagetext/Utf8.h"

#include <QByteArray>
#include <QByteArrayView>

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace pagetext {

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

// A single-byte encoding's table turned for UTF-8 both ways, built once for
// the table: each byte's UTF-8, each character's byte by direct index (a
// page opens and saves at the speed of a copy, not of a search per
// letter), and whether a byte comes back as itself.
class SingleByteForms {
public:
    explicit SingleByteForms(const indexes::SingleByte& table);

    // The bytes as UTF-8, as the Encoding Standard decodes them (U+FFFD for
    // a byte that names no character). exact (when given) says whether the
    // text writes back to these same bytes: every byte names a character,
    // and no earlier byte names the same one.
    QByteArray toUtf8(QByteArrayView bytes, bool* exact = nullptr) const;
    // Valid UTF-8 in the encoding; nothing when a character has no byte.
    std::optional<QByteArray> fromUtf8(QByteArrayView utf8) const;
    // The byte a character beyond ASCII is written as; 0 for none.
    unsigned char byteOf(char32_t c) const {
        return c > 0xFFFF ? 0 : blocks_[blockOf_[c >> 8]][c & 0xFF];
    }

private:
    // What a byte beyond ASCII adds up to over a text: the bytes its UTF-8
    // takes beyond its own, and in the high bits one for a byte that is
    // not written back as itself.
    static constexpr int kInexactShift = 48;
    struct High {
        char utf8[4];
        unsigned char size; // of utf8
        std::uint64_t tally;
    };
    std::array<High, 128> high_{}; // bytes 0x80 to 0xFF
    // The byte of each character, by its high eight bits a block of 256
    // characters; block 0 holds none.
    std::array<std::uint8_t, 256> blockOf_{};
    std::vector<std::array<unsigned char, 256>> blocks_;
};

} // namespace pagetext
