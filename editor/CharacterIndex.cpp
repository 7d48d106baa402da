#include "editor/CharacterIndex.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace editor {

namespace {

// The bytes of a block, about: a conversion counts at most this many, an
// edit this many again on either side of it.
constexpr long kBlock = 8192;
// Counting on from where it stopped goes this far at least: the blocks
// of a stretch are counted in one go.
constexpr long kStretch = 1 << 16;

// The characters that byte c adds after byte before: a byte that starts a
// character adds one, or two beyond U+FFFF (four bytes); the LF of a CR LF
// adds none.
int weight(unsigned char c, unsigned char before) {
    return int((c & 0xC0) != 0x80) + int(c >= 0xF0) - int(c == '\n' && before == '\r');
}

constexpr std::uint64_t kHigh = 0x8080808080808080ULL;

// In a word of ASCII bytes: the high bit of its first CR and maybe of
// later bytes, the others 0.
std::uint64_t crs(std::uint64_t word) {
    const std::uint64_t x = word ^ 0x0D0D0D0D0D0D0D0DULL;
    return (x - 0x0101010101010101ULL) & ~x & kHigh;
}

// The bytes that runWeight counts in one go: at most 255, the most its
// byte counters hold.
constexpr int kRun = 240;

// The characters of the kRun bytes at p, p[-1] being the byte before.
// Written without branches, so that the compiler can do it many bytes at
// a time.
int runWeight(const unsigned char* p) {
    unsigned char starts = 0;
    unsigned char wide = 0;
    unsigned char pairs = 0;
    for (int i = 0; i < kRun; ++i) {
        starts += (p[i] & 0xC0) != 0x80;
        wide += p[i] >= 0xF0;
        pairs += (p[i - 1] == '\r') & (p[i] == '\n');
    }
    return int(starts) + int(wide) - int(pairs);
}

// The bytes from..to, with the one before them when there is one.
struct Span {
    const unsigned char* p = nullptr; // at from
    unsigned char before = 0;
};

Span readSpan(const CharacterIndex::Reader& read, long from, long to) {
    const long lead = from > 0 ? 1 : 0;
    const QByteArrayView bytes = read(from - lead, to);
    if (bytes.size() <= lead)
        return {};
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + lead;
    return {p, lead ? p[-1] : static_cast<unsigned char>(0)};
}

} // namespace

long CharacterIndex::count(QByteArrayView bytes, char before) {
    if (bytes.isEmpty())
        return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    long total = weight(p[0], static_cast<unsigned char>(before));
    qsizetype i = 1;
    for (; n - i >= kRun; i += kRun)
        total += runWeight(p + i);
    for (; i < n; ++i)
        total += weight(p[i], p[i - 1]);
    return total;
}

void CharacterIndex::cut(long from, long to, const Reader& read, std::vector<Block>& blocks) {
    for (long start = from; start < to;) {
        // The last block of the stretch takes what is left when it is
        // not much more than a block.
        const long end = to - start < kBlock * 3 / 2 ? to : start + kBlock;
        const Span span = readSpan(read, start, end);
        const QByteArrayView bytes(reinterpret_cast<const char*>(span.p), end - start);
        blocks.push_back({end - start, count(bytes, static_cast<char>(span.before))});
        start = end;
    }
}

void CharacterIndex::build(long length) {
    blocks_.clear();
    bytes_ = length;
    counted_ = 0;
    countedCharacters_ = 0;
    starts_.assign(1, Block{});
    valid_ = 1;
    built_ = true;
}

void CharacterIndex::countTo(long value, long Block::*field, const Reader& read) const {
    auto known = [&] { return field == &Block::bytes ? counted_ : countedCharacters_; };
    if (counted_ == bytes_ || value < known())
        return;
    // A small last block is counted again with what follows, so that
    // counting on a little at a time leaves no trail of small blocks.
    if (!blocks_.empty() && blocks_.back().bytes < kBlock) {
        counted_ -= blocks_.back().bytes;
        countedCharacters_ -= blocks_.back().characters;
        blocks_.pop_back();
        valid_ = std::min(valid_, blocks_.size() + 1);
    }
    while (counted_ < bytes_ && known() <= value) {
        const std::size_t first = blocks_.size();
        cut(counted_, std::min(bytes_, counted_ + kStretch), read, blocks_);
        for (std::size_t i = first; i < blocks_.size(); ++i) {
            counted_ += blocks_[i].bytes;
            countedCharacters_ += blocks_[i].characters;
        }
    }
    starts_.resize(blocks_.size() + 1);
}

long CharacterIndex::characters(const Reader& read) const {
    countTo(bytes_, &Block::bytes, read);
    return countedCharacters_;
}

void CharacterIndex::extend(std::size_t n) const {
    for (; valid_ <= n; ++valid_) {
        const Block& previous = starts_[valid_ - 1];
        const Block& block = blocks_[valid_ - 1];
        starts_[valid_] = {previous.bytes + block.bytes, previous.characters + block.characters};
    }
}

std::size_t CharacterIndex::blockOf(long value, long Block::*field) const {
    // The starts are worked out from the last one known up to the block
    // that holds value: an edit leaves those before it as they were.
    while (valid_ <= blocks_.size() && starts_[valid_ - 1].*field <= value)
        extend(valid_);
    const auto after = std::upper_bound(starts_.begin(), starts_.begin() + std::ptrdiff_t(valid_), value,
                                        [field](long v, const Block& start) { return v < start.*field; });
    return std::min(std::size_t(after - starts_.begin()) - 1, blocks_.size() - 1);
}

void CharacterIndex::replace(long at, long removed, long added, const Reader& read) {
    if (!built_)
        return;
    const long length = bytes_ - removed + added;
    bytes_ = length;
    // Nothing counted is touched.
    if (at >= counted_)
        return;
    const std::size_t first = blockOf(at, &Block::bytes);
    // The edit, or the byte after it (which counts after the edit's last
    // byte), lies beyond what is counted: counting stops before the edit.
    if (at + removed >= counted_) {
        counted_ = starts_[first].bytes;
        countedCharacters_ = starts_[first].characters;
        blocks_.resize(first);
        starts_.resize(first + 1);
        valid_ = std::min(valid_, first + 1);
        return;
    }
    // The blocks whose bytes may count otherwise now: from the one holding
    // the first byte edited to the one holding the byte after the edit (an
    // LF that a CR now stands before).
    std::size_t last = blockOf(at + removed, &Block::bytes);
    const long start = starts_[first].bytes;
    long end = starts_[last].bytes + blocks_[last].bytes - removed + added;
    // What is left small takes in the block after it.
    if (end - start < kBlock / 2 && last + 1 < blocks_.size())
        end += blocks_[++last].bytes;
    long before = 0;
    for (std::size_t i = first; i <= last; ++i)
        before += blocks_[i].characters;
    std::vector<Block> fresh;
    cut(start, end, read, fresh);
    long after = 0;
    for (const Block& block : fresh)
        after += block.characters;
    const auto from = blocks_.begin() + std::ptrdiff_t(first);
    blocks_.insert(blocks_.erase(from, from + std::ptrdiff_t(last - first + 1)), fresh.begin(), fresh.end());
    counted_ += added - removed;
    countedCharacters_ += after - before;
    starts_.resize(blocks_.size() + 1);
    valid_ = std::min(valid_, first + 1);
}

long CharacterIndex::toCharacter(long byte, const Reader& read) const {
    if (byte <= 0)
        return 0;
    if (byte >= bytes_)
        return characters(read);
    countTo(byte, &Block::bytes, read);
    const std::size_t k = blockOf(byte, &Block::bytes);
    const long start = starts_[k].bytes;
    const Span span = readSpan(read, start, byte + 1);
    const QByteArrayView bytes(reinterpret_cast<const char*>(span.p), byte - start);
    long characters = starts_[k].characters + count(bytes, static_cast<char>(span.before));
    // Within a CR LF: before the CR.
    const unsigned char previous = byte > start ? span.p[byte - start - 1] : span.before;
    if (span.p[byte - start] == '\n' && previous == '\r')
        --characters;
    return characters;
}

long CharacterIndex::toByte(long character, const Reader& read) const {
    if (character <= 0)
        return 0;
    countTo(character, &Block::characters, read);
    if (character >= countedCharacters_)
        return bytes_;
    const std::size_t k = blockOf(character, &Block::characters);
    const long start = starts_[k].bytes;
    const Span span = readSpan(read, start, start + blocks_[k].bytes);
    const QByteArrayView bytes(reinterpret_cast<const char*>(span.p), blocks_[k].bytes);
    return start + advance(bytes, static_cast<char>(span.before), character - starts_[k].characters).bytes;
}

CharacterIndex::Advance CharacterIndex::advance(QByteArrayView bytes, char before, long characters) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const long size = bytes.size();
    auto previous = static_cast<unsigned char>(before);
    long i = 0;
    long counted = 0;
    while (i < size) {
        // ASCII bytes before a CR, up to eight at once: a character each
        // (but the LF of a CR LF).
        if (size - i >= 8 && !(previous == '\r' && p[i] == '\n')) {
            std::uint64_t word;
            std::memcpy(&word, p + i, sizeof word);
            if (!(word & kHigh)) {
                const std::uint64_t cr = crs(word);
                const long plain = std::min<long>(cr ? std::countr_zero(cr) / 8 : 8, characters - counted);
                if (plain > 0) {
                    i += plain;
                    counted += plain;
                    previous = p[i - 1];
                    continue;
                }
            }
        }
        const int w = weight(p[i], previous);
        if (counted + w > characters)
            break;
        counted += w;
        previous = p[i++];
    }
    return {i, counted};
}

} // namespace editor
