/*
 * Keeps an output text as a flat list of pieces, and + joins two lists in order. render walks the
 * pieces, appending literal text, the typed entries, and for each group whichever of its two
 * sub-templates the answers select. entriesUsed and usesChoice walk the same pieces, descending
 * into both branches of every group, to report what a template reads.
 */
#include "jstree/JsTemplate.h"

#include <algorithm>
#include <iterator>

namespace jstree {

Template::Template(const char* literal) {
    // A null or empty literal adds no piece, so "" + E1 holds just the entry.
    if (literal && *literal) {
        Piece p;
        p.text = literal;
        pieces_.push_back(std::move(p));
    }
}

Template::Template(Entry entry) {
    Piece p;
    p.kind = Piece::Kind::Entry;
    p.entry = entry.number;
    pieces_.push_back(std::move(p));
}

Template& Template::operator+=(const Template& more) {
    pieces_.insert(pieces_.end(), more.pieces_.begin(), more.pieces_.end());
    return *this;
}

Template& Template::operator+=(Template&& more) {
    pieces_.insert(pieces_.end(), std::make_move_iterator(more.pieces_.begin()),
                   std::make_move_iterator(more.pieces_.end()));
    return *this;
}

Template operator+(Template a, const Template& b) {
    a += b;
    return a;
}

Template operator+(Template a, Template&& b) {
    a += std::move(b);
    return a;
}

Template when(Entry entry, Template then, Template otherwise) {
    Template t;
    t.pieces_.push_back({Piece::Kind::Group, nullptr, entry.number, Piece::Test::Filled,
                         std::move(then), std::move(otherwise)});
    return t;
}

Template choice(Template first, Template second) {
    Template t;
    t.pieces_.push_back({Piece::Kind::Group, nullptr, 0, Piece::Test::FirstChoice, std::move(first),
                         std::move(second)});
    return t;
}

namespace {

const QString& entryText(const Answers& answers, int number) {
    static const QString none;
    // Numbers outside 1 to 7 render as empty text and count as unfilled.
    return number >= 1 && number <= int(answers.entries.size()) ? answers.entries[number - 1] : none;
}

void append(QString& out, const Template& t, const Answers& answers) {
    for (const Piece& p : t.pieces()) {
        switch (p.kind) {
        case Piece::Kind::Literal:
            out += QLatin1String(p.text);
            break;
        case Piece::Kind::Entry:
            out += entryText(answers, p.entry);
            break;
        case Piece::Kind::Group: {
            // A choice group holds only for choice 1. A filled group holds whenever its entry is
            // not empty, so a lone space counts: when(E2, ", " + E2) writes ", " followed by the
            // space, but nothing when Entry2 is "".
            const bool holds = p.test == Piece::Test::FirstChoice ? answers.choice == 1
                                                                  : !entryText(answers, p.entry).isEmpty();
            append(out, holds ? p.then : p.otherwise, answers);
            break;
        }
        }
    }
}

void collect(const Template& t, std::vector<int>& entries, bool& choice) {
    for (const Piece& p : t.pieces()) {
        // Choice groups carry entry 0, which is not collected; filled groups add the entry they
        // test even when no branch prints it.
        if (p.kind == Piece::Kind::Entry || (p.kind == Piece::Kind::Group && p.test == Piece::Test::Filled))
            entries.push_back(p.entry);
        if (p.kind == Piece::Kind::Group) {
            choice = choice || p.test == Piece::Test::FirstChoice;
            collect(p.then, entries, choice);
            collect(p.otherwise, entries, choice);
        }
    }
}

} // namespace

QString render(const Template& t, const Answers& answers) {
    QString out;
    append(out, t, answers);
    return out;
}

std::vector<int> entriesUsed(const Template& t) {
    std::vector<int> entries;
    bool choice = false;
    collect(t, entries, choice);
    // Sorted and deduplicated, so a template reading E2, E1, E2 gives {1, 2}.
    std::sort(entries.begin(), entries.end());
    entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
    return entries;
}

bool usesChoice(const Template& t) {
    std::vector<int> entries;
    // Runs the same walk and discards the entry list.
    bool choice = false;
    collect(t, entries, choice);
    return choice;
}

} // namespace jstree
