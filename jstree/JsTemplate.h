#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace jstree {

// What a dialog hands back after OK: its entries as typed and the radio
// button that was chosen.
struct Answers {
    std::array<QString, 7> entries; // Entry1 to Entry7
    int choice = 1;                 // 1: the first radio button; any other value: the second
};

// One of the entries, E1 to E7.
struct Entry {
    int number;
};
inline constexpr Entry E1{1}, E2{2}, E3{3}, E4{4}, E5{5}, E6{6}, E7{7};

struct Piece;

// An output text as pieces joined in order: fixed text, the entries, and
// groups written only when their condition holds. Entries are pasted in as
// typed and never read again, so whatever the author types ("%1", "{", a
// quote) stays as it is.
class Template {
public:
    Template() = default;
    Template(const char* literal); // NOLINT: the table reads like the text it makes
    Template(Entry entry);         // NOLINT

    const std::vector<Piece>& pieces() const { return pieces_; }
    bool empty() const { return pieces_.empty(); }
    Template& operator+=(const Template& more);
    Template& operator+=(Template&& more);

private:
    friend Template when(Entry, Template, Template);
    friend Template choice(Template, Template);
    std::vector<Piece> pieces_;
};

struct Piece {
    enum class Kind : std::uint8_t { Literal, Entry, Group };
    // What a group tests: that its entry is not the empty text (blanks
    // count as filled), or that the first radio button was chosen.
    enum class Test : std::uint8_t { Filled, FirstChoice };

    Kind kind = Kind::Literal;
    const char* text = nullptr; // Literal
    int entry = 0;              // Entry, and the entry that a Filled group tests
    Test test = Test::Filled;
    Template then, otherwise;   // Group
};

Template operator+(Template a, const Template& b);
Template operator+(Template a, Template&& b);

// then when entry is not the empty text, otherwise when it is.
Template when(Entry entry, Template then, Template otherwise = {});
// first for Choice 1, second for any other value.
Template choice(Template first, Template second);

// The text of t for these answers.
QString render(const Template& t, const Answers& answers);

// Every entry number that t reads, tests included.
std::vector<int> entriesUsed(const Template& t);
// Whether t has a group on the radio buttons.
bool usesChoice(const Template& t);

} // namespace jstree
