#pragma once

#include <QByteArrayView>
#include <vector>

namespace editor {

// The control's UTF-16 line index counts a CR LF as two units, where the
// program counts a line break as one character: this keeps, per line, how
// many units the index counts beyond the characters (its "excess", 1 for a
// CR LF). Most lines share one value (the base: 1 in a CR LF file, else
// 0), so only the others are kept, with the lines that hold Unicode
// noncharacters (U+FDD0 to U+FDEF, U+xFFFE, U+xFFFF), which the control's
// counts within a line take byte by byte.
class LineExcess {
public:
    struct Line {
        long line;
        int excess;
        bool nonchars; // the line holds noncharacters
    };

    bool isBuilt() const { return built_; }
    void clear();
    // From the whole text.
    void build(QByteArrayView text);

    // The excess of all lines before line.
    long before(long line) const;
    // The line's entry, or null when it has the base excess and no
    // noncharacters.
    const Line* find(long line) const;
    bool anyNonchars(long first, long last) const;
    int base() const { return base_; }

    // Lines first to oldLast became first to newLast; fresh holds the
    // entries of the new ones (any order, base lines left out).
    void replaceLines(long first, long oldLast, long newLast, std::vector<Line> fresh);

    // Noncharacters whose bytes lie wholly in text.
    static int countNonchars(QByteArrayView text);
    // The bytes of the noncharacter that text starts with (3 or 4), else 0.
    static int noncharLength(QByteArrayView text);
    static bool mayHoldNonchars(QByteArrayView text);

private:
    void add(long line, int excess, bool nonchars);
    long scan(QByteArrayView text, long& lineCount);

    bool built_ = false;
    int base_ = 0;
    std::vector<Line> lines_; // sorted by line
    mutable std::vector<long> prefix_; // prefix_[i]: sum of excess - base over lines_[0, i)
    mutable bool prefixValid_ = false;
};

} // namespace editor
