// Makes the program's letter table (pagetext/LetterTable.h) from
// letters.txt: for each language its encodings, case and script costs,
// symbols and pairs, each language's symbols and pairs in rising order for
// a binary search. A line that names another language than the one it
// belongs to, a token, escape or cost that does not read, a symbol given
// twice or a count of languages other than the head's stops the build,
// with the file and line.
//
//     MakeLetterTable <letters.txt> <output .cpp>

#include "../Utf8.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

using pagetext::Utf8Character;
using pagetext::utf8At;

struct Symbol {
    char32_t symbol;
    unsigned cost, backoff;
};

struct Pair {
    char32_t first, second;
    unsigned cost;
};

struct Language {
    std::string code, labels;
    std::vector<unsigned> cases, scripts;
    std::vector<Symbol> symbols;
    std::vector<Pair> pairs;
};

std::string path;
int number = 0;

[[noreturn]] void fail(const std::string& why) {
    std::cerr << path << ":" << number << ": " << why << "\n";
    std::exit(1);
}

// Hex digits at text[at], exactly count of them.
char32_t readHex(const std::string& text, std::size_t at, std::size_t count) {
    if (at + count > text.size())
        fail("an escape cut short");
    char32_t c = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        const char h = text[i];
        const int digit = h >= '0' && h <= '9' ? h - '0' : h >= 'A' && h <= 'F' ? h - 'A' + 10 : h >= 'a' && h <= 'f' ? h - 'a' + 10 : -1;
        if (digit < 0)
            fail("not a hex digit in an escape: " + text.substr(at, count));
        c = c * 16 + char32_t(digit);
    }
    if (c > 0x10FFFF || (c >= 0xD800 && c < 0xE000))
        fail("not a character: " + text.substr(at, count));
    return c;
}

// One symbol at text[at]: \uXXXX, \UXXXXXXXX (beyond U+FFFF) or one
// character in UTF-8.
char32_t readSymbol(const std::string& text, std::size_t& at) {
    if (text.compare(at, 2, "\\u") == 0) {
        const char32_t c = readHex(text, at + 2, 4);
        at += 6;
        return c;
    }
    if (text.compare(at, 2, "\\U") == 0) {
        const char32_t c = readHex(text, at + 2, 8);
        at += 10;
        return c;
    }
    const Utf8Character u = utf8At(reinterpret_cast<const unsigned char*>(text.data()) + at, std::ptrdiff_t(text.size() - at));
    if (!u.valid)
        fail("a symbol that is not UTF-8");
    at += std::size_t(u.length);
    return u.c;
}

unsigned readCost(const std::string& text, std::size_t& at) {
    std::size_t end = at;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9')
        ++end;
    if (end == at)
        fail("a cost missing");
    if (end - at > 3)
        fail("a cost beyond 255");
    const unsigned long cost = std::stoul(text.substr(at, end - at));
    if (cost > 255)
        fail("a cost beyond 255");
    at = end;
    return unsigned(cost);
}

std::vector<std::string> tokens(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string t; in >> t;)
        out.push_back(t);
    return out;
}

std::vector<unsigned> costs(const std::string& text, std::size_t count) {
    std::vector<unsigned> out;
    for (const std::string& t : tokens(text)) {
        std::size_t at = 0;
        out.push_back(readCost(t, at));
        if (at != t.size())
            fail("not a cost: " + t);
    }
    if (out.size() != count)
        fail("not " + std::to_string(count) + " costs");
    return out;
}

std::vector<Language> read() {
    std::ifstream in(path);
    if (!in)
        fail("cannot be read");
    std::vector<Language> languages;
    long expected = -1;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (line.empty())
            continue;
        if (line[0] == '#') {
            if (line.compare(0, 13, "# languages: ") == 0) {
                std::size_t at = 13;
                expected = long(readCost(line, at));
                if (at != line.size())
                    fail("a count of languages that does not read");
            }
            continue;
        }
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos)
            fail("a line without its colon");
        const std::string head = line.substr(0, colon), rest = line.substr(colon + 1);
        if (head.compare(0, 9, "language ") == 0) {
            languages.push_back({head.substr(9), rest.substr(rest.find_first_not_of(' ') == std::string::npos ? rest.size() : rest.find_first_not_of(' ')), {}, {}, {}, {}});
            continue;
        }
        if (languages.empty() || head.compare(0, languages.back().code.size() + 1, languages.back().code + " ") != 0)
            fail("a line of no language or of another");
        Language& l = languages.back();
        const std::string what = head.substr(l.code.size() + 1);
        if (what == "case") {
            l.cases = costs(rest, 6);
        } else if (what == "scripts") {
            l.scripts = costs(rest, 2);
        } else if (what == "symbols") {
            for (const std::string& t : tokens(rest)) {
                std::size_t at = 0;
                Symbol s{readSymbol(t, at), 0, 0};
                s.cost = readCost(t, at);
                if (at >= t.size() || t[at] != '/')
                    fail("a symbol without its backoff: " + t);
                ++at;
                s.backoff = readCost(t, at);
                if (at != t.size())
                    fail("not a symbol: " + t);
                l.symbols.push_back(s);
            }
        } else if (what.compare(0, 6, "after ") == 0) {
            std::size_t at = 6;
            const char32_t first = readSymbol(what, at);
            if (at != what.size())
                fail("not one symbol: " + what);
            for (const std::string& t : tokens(rest)) {
                std::size_t from = 0;
                Pair p{first, readSymbol(t, from), 0};
                p.cost = readCost(t, from);
                if (from != t.size())
                    fail("not a pair: " + t);
                l.pairs.push_back(p);
            }
        } else {
            fail("an unknown line");
        }
    }
    if (expected != long(languages.size()))
        fail("the head's count of languages is not the file's");
    for (Language& l : languages) {
        if (l.cases.empty() || l.scripts.empty())
            fail(l.code + " lacks its case or script costs");
        std::sort(l.symbols.begin(), l.symbols.end(), [](const Symbol& a, const Symbol& b) { return a.symbol < b.symbol; });
        std::sort(l.pairs.begin(), l.pairs.end(),
                  [](const Pair& a, const Pair& b) { return std::tie(a.first, a.second) < std::tie(b.first, b.second); });
        for (std::size_t i = 1; i < l.symbols.size(); ++i)
            if (l.symbols[i - 1].symbol == l.symbols[i].symbol)
                fail(l.code + ": a symbol given twice");
        for (std::size_t i = 1; i < l.pairs.size(); ++i)
            if (l.pairs[i - 1].first == l.pairs[i].first && l.pairs[i - 1].second == l.pairs[i].second)
                fail(l.code + ": a pair given twice");
    }
    return languages;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: MakeLetterTable <letters.txt> <output .cpp>\n";
        return 2;
    }
    path = argv[1];
    const std::vector<Language> languages = read();
    std::ofstream out(argv[2]);
    out << "// Made by MakeLetterTable from letters.txt: do not edit.\n"
           "#include \"pagetext/LetterTable.h\"\n\nnamespace pagetext {\n\n"
           "const LetterSymbol kLetterSymbols[] = {\n";
    for (const Language& l : languages)
        for (const Symbol& s : l.symbols)
            out << "{" << unsigned(s.symbol) << "," << s.cost << "," << s.backoff << "},\n";
    out << "};\n\nconst LetterPair kLetterPairs[] = {\n";
    for (const Language& l : languages)
        for (const Pair& p : l.pairs)
            out << "{" << unsigned(p.first) << "," << unsigned(p.second) << "," << p.cost << "},\n";
    out << "};\n\nconst LetterLanguage kLetterLanguages[] = {\n";
    std::size_t symbols = 0, pairs = 0;
    for (const Language& l : languages) {
        out << "{\"" << l.code << "\", \"" << l.labels << "\", {";
        for (unsigned c : l.cases)
            out << c << ",";
        out << "}, {" << l.scripts[0] << "," << l.scripts[1] << "}, {kLetterSymbols + " << symbols << ", "
            << l.symbols.size() << "}, {kLetterPairs + " << pairs << ", " << l.pairs.size() << "}},\n";
        symbols += l.symbols.size();
        pairs += l.pairs.size();
    }
    out << "};\n\nstd::span<const LetterLanguage> letterLanguages() {\n    return kLetterLanguages;\n}\n\n"
           "} // namespace pagetext\n";
    return out ? 0 : 1;
}
