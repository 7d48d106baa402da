#pragma once

#include <QString>
#include <functional>
#include <vector>

// The search of the Find and Replace windows as plain functions over a
// document's text (positions count from 0, a line break as one character,
// as the editor hands the text out).
namespace search {

struct Options {
    bool matchCase = false;
    bool wholeWord = false; // the characters next to an occurrence are not word characters
    bool up = false;        // towards the start of the text
};

// Downward: the first occurrence of needle that begins at or after from.
// Upward: the last one that ends at or before from. -1 when there is none
// or needle is empty.
int find(const QString& text, const QString& needle, const Options& options, int from);

// Whether the selection (start, length) is an occurrence of needle under
// the options, its neighbours included for a whole word.
bool isMatch(const QString& text, const QString& needle, const Options& options, int start, int length);

// Where the next search starts from the selection (the caret when length
// is 0): a selection that is an occurrence is skipped past; any other
// selection is searched, as is the text from the caret.
int searchFrom(const QString& text, const QString& needle, const Options& options, int start, int length);

// The occurrences that Replace All puts replacement in place of, searching
// from `from` towards the end (or, upward, the start) of the text and going
// on after each inserted replacement, as if each were replaced before the
// next is looked for; in text order, each needle.size() long. Empty for an
// empty needle.
std::vector<int> replaceAllTargets(const QString& text, const QString& needle, const QString& replacement,
                                   const Options& options, int from);

// A text read a stretch at a time (the editor's, which a search need not
// decode whole): read(from, to) gives its units from..to, fewer when it
// ends before to, valid until read is called again (so that the reader may
// decode each stretch into the same memory).
using Reader = std::function<QStringView(int from, int to)>;

// As those above, reading the text a stretch at a time from `from`: an
// occurrence near it is found without reading the rest, and Replace All
// reads the text once without holding all of it.
int find(const Reader& read, const QString& needle, const Options& options, int from);
bool isMatch(const Reader& read, const QString& needle, const Options& options, int start, int length);
int searchFrom(const Reader& read, const QString& needle, const Options& options, int start, int length);
std::vector<int> replaceAllTargets(const Reader& read, const QString& needle, const QString& replacement,
                                   const Options& options, int from);

// Whether Replace All finds the same occurrences of needle in the text's
// UTF-8 bytes, with its own line breaks, as in the text: the needle is
// ASCII, holds no line break and, where case is ignored, no letter that a
// character beyond ASCII folds to.
bool searchesBytes(const QString& needle, const Options& options);
// As replaceAllTargets, over those bytes: read gives them one a unit, and
// from and the occurrences count bytes. Only where searchesBytes.
std::vector<int> replaceAllByteTargets(const Reader& read, const QString& needle, const QString& replacement,
                                       const Options& options, int from);

} // namespace search
