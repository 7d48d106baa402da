#pragma once

#include <QByteArrayView>
#include <functional>
#include <vector>

namespace editor {

// Where the characters of a UTF-8 text lie among its bytes: characters
// counted as QString counts them (two for one beyond U+FFFF), a CR LF as
// one. The text is held as blocks of some kilobytes, each knowing its
// bytes and characters, so that a conversion counts within one block and
// an edit counts again only the blocks around it. The blocks are counted
// from the start as far as a conversion needs them, many bytes at a time:
// a position near the start of a large text is found without counting the
// rest. The text is valid UTF-8, as the editor keeps it: each byte counts
// by itself (a lead byte for its character, a byte that goes on a
// character for nothing).
class CharacterIndex {
public:
    // The bytes from..to of the text as it stands.
    using Reader = std::function<QByteArrayView(long from, long to)>;

    bool isBuilt() const { return built_; }
    // Starts over on a text of length bytes, none of them counted yet.
    void build(long length);
    // The bytes at..at + removed became the bytes at..at + added.
    void replace(long at, long removed, long added, const Reader& read);

    // The characters of the whole text.
    long characters(const Reader& read) const;
    // The characters before byte (within a CR LF: before the CR).
    long toCharacter(long byte, const Reader& read) const;
    // The byte after `character` characters, within the text; between the
    // halves of a surrogate pair, the pair's start.
    long toByte(long character, const Reader& read) const;

    // The characters of bytes that follow the byte before (a CR before an
    // LF makes one line break with it).
    static long count(QByteArrayView bytes, char before = 0);
    // The first bytes of bytes (following the byte before) that hold
    // `characters` characters, and those they hold: fewer when bytes end
    // first, or one fewer when the last would be half a surrogate pair.
    struct Advance {
        long bytes;
        long characters;
    };
    static Advance advance(QByteArrayView bytes, char before, long characters);

private:
    struct Block {
        long bytes = 0;
        long characters = 0;
    };
    // The bytes from..to as blocks of about kBlock bytes. A block may
    // start within a character or between a CR and its LF: its bytes
    // count after the byte before it.
    static void cut(long from, long to, const Reader& read, std::vector<Block>& blocks);
    // Counts blocks on from where the counting stopped until they hold
    // byte or character `value` of field, or the whole text.
    void countTo(long value, long Block::*field, const Reader& read) const;
    // The block holding byte or character `value` of field, counted.
    std::size_t blockOf(long value, long Block::*field) const;
    // starts_ up to entry n.
    void extend(std::size_t n) const;

    bool built_ = false;
    long bytes_ = 0;
    // The blocks counted so far: the first counted_ bytes, holding
    // countedCharacters_ characters.
    mutable std::vector<Block> blocks_;
    mutable long counted_ = 0;
    mutable long countedCharacters_ = 0;
    // starts_[i]: what the blocks before block i hold; right for i < valid_.
    mutable std::vector<Block> starts_;
    mutable std::size_t valid_ = 1;
};

} // namespace editor
