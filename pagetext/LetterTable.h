#pragma once

#include <cstdint>
#include <span>

namespace pagetext {

// How letters sit beside each other in the languages pages are written in,
// learnt from text in each (pagetext/letters/letters.txt, which says how):
// costs in quarter nats, -ln p * 4, of a symbol (a letter in lower case,
// "_" for anything in ASCII that is no letter, any other character as
// itself) in a language.
struct LetterSymbol {
    char32_t symbol;
    std::uint8_t cost;
    // What a symbol after this one costs over its own cost, where no pair
    // gives it.
    std::uint8_t backoff;
};

struct LetterPair {
    char32_t first, second;
    // The second after the first.
    std::uint8_t cost;
};

struct LetterLanguage {
    const char* code;
    // The labels of the encodings browsers guess for its pages, the
    // commonest first, by spaces.
    const char* labels;
    // A lower-case letter, a capital: after no letter, after a lower-case
    // letter, after a capital.
    std::uint8_t caseCost[6];
    // A letter after a letter of its own script, of another.
    std::uint8_t scriptCost[2];
    // In rising order of their symbols.
    std::span<const LetterSymbol> symbols;
    std::span<const LetterPair> pairs;
};

// Made by the build from letters.txt; the language of foreign words first
// (English, which pages are written in too).
std::span<const LetterLanguage> letterLanguages();

} // namespace pagetext
