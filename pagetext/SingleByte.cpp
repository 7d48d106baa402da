/*
 * Converts between one single-byte encoding and UTF-8 with tables built once from its index. The
 * constructor builds a reverse map from a code point's upper byte to a 256-entry block of bytes,
 * where block 0 stays all zeros for "no byte", and one entry per high byte with its UTF-8, its
 * length and whether it comes back as itself. toUtf8 sizes its output from those entries first,
 * then copies; fromUtf8 writes each character as byteOf gives it.
 */
#include "pagetext/SingleByte.h"

#include "pagetext/Ascii.h"
#include "pagetext/Utf8.h"

#include <cstring>

namespace pagetext {

SingleByteForms::SingleByteForms(const indexes::SingleByte& table) : blocks_(1) {
    for (std::size_t i = 0; i < table.size(); ++i) {
        const char32_t c = table[i];
        if (c < 0x80 || c > 0xFFFF)
            continue; // no character, or one that is not written as this byte
        std::uint8_t& block = blockOf_[c >> 8];
        // Index 0 is the shared empty block, so a fresh index means this upper byte has no block
        // of its own yet.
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
        // A byte with no character (read as U+FFFD), or one naming what a lower byte already
        // names, does not come back as itself.
        const bool exact = table[i] >= 0x80 && byteOf(table[i]) == 0x80 + i;
        // The count of extra UTF-8 bytes sits in the low bits and the inexact flag above
        // kInexactShift, so one sum in toUtf8 yields both.
        high.tally = std::uint64_t(high.size - 1) | std::uint64_t(!exact) << kInexactShift;
    }
}

QByteArray SingleByteForms::toUtf8(QByteArrayView bytes, bool* exact) const {
    const auto* const begin = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = begin + bytes.size();
    // The size first, and whether every byte comes back.
    std::uint64_t tally = 0;
    for (const unsigned char* p = ascii::runEnd(begin, end); p < end; p = ascii::runEnd(p, end))
        for (; p < end && *p >= 0x80; ++p)
            tally += high_[*p - 0x80].tally;
    // For example, windows-1252 "caf\xE9" adds 1 for U+00E9's two bytes, giving 5.
    const qsizetype size = bytes.size() + qsizetype(tally & ((std::uint64_t(1) << kInexactShift) - 1));
    if (exact)
        *exact = tally >> kInexactShift == 0;
    // Room for a whole character's UTF-8 past the end, so that each is
    // copied at one stroke.
    QByteArray out(size + 3, Qt::Uninitialized);
    char* w = out.data();
    for (const unsigned char* p = begin; p < end;) {
        const unsigned char* const ascii = ascii::runEnd(p, end);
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
    return writeUtf8As(utf8, 1, [this](char32_t c, unsigned char* w) {
        *w = byteOf(c);
        // A character with no byte reports 0 bytes written.
        return *w ? 1 : 0;
    });
}

} // namespace pagetext
