// Makes the program's tables from the index files: for each
// index-<name>.txt a C++ source that defines the table <name> (its dashes
// as underscores) of pagetext/IndexTables.h, every pointer of its range
// given, 0 where the file has none; for the one index of ranges, its lines
// as they stand. A file whose head lacks its range or its count of lines,
// whose lines are not in rising order, fall outside the range, number
// other than the count or name no character stops the build.
//
//     MakeIndexTables <output folder> <index file>...

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Entry {
    unsigned long pointer;
    unsigned long codePoint;
};

struct Index {
    std::string name; // as in C++
    bool ranges = false;
    unsigned long pointers = 0;
    std::vector<Entry> entries;
};

[[noreturn]] void fail(const std::string& file, int line, const std::string& why) {
    std::cerr << file << ":" << line << ": " << why << "\n";
    std::exit(1);
}

// The number after "# <key>: " in a head line, when the line is that.
bool headValue(const std::string& line, const std::string& key, unsigned long& value) {
    const std::string prefix = "# " + key + ": ";
    if (line.compare(0, prefix.size(), prefix) != 0)
        return false;
    std::size_t used = 0;
    value = std::stoul(line.substr(prefix.size()), &used);
    return prefix.size() + used == line.size();
}

Index read(const std::string& path) {
    std::ifstream in(path);
    if (!in)
        fail(path, 0, "cannot be read");
    const std::size_t slash = path.find_last_of('/');
    std::string base = path.substr(slash == std::string::npos ? 0 : slash + 1);
    if (base.compare(0, 6, "index-") != 0 || base.size() < 11 || base.compare(base.size() - 4, 4, ".txt") != 0)
        fail(path, 0, "is not named index-<name>.txt");
    base = base.substr(6, base.size() - 10);
    Index index;
    index.ranges = base.size() > 7 && base.compare(base.size() - 7, 7, "-ranges") == 0;
    for (char c : base)
        index.name += c == '-' ? '_' : c;

    unsigned long count = 0;
    bool gotPointers = false, gotCount = false;
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
        if (text.empty())
            continue;
        if (text[0] == '#') {
            unsigned long value = 0;
            if (headValue(text, "pointers", value)) {
                index.pointers = value;
                gotPointers = true;
            } else if (headValue(text, "entries", value)) {
                count = value;
                gotCount = true;
            }
            continue;
        }
        if (!gotPointers || !gotCount)
            fail(path, number, "a pointer before the head gave the range of pointers and the count of lines");
        std::istringstream fields(text);
        Entry e{};
        std::string hex;
        if (!(fields >> e.pointer >> hex) || hex.size() < 3 || hex.compare(0, 2, "0x") != 0)
            fail(path, number, "not a pointer and a code point");
        std::size_t used = 0;
        e.codePoint = std::stoul(hex.substr(2), &used, 16);
        if (used + 2 != hex.size())
            fail(path, number, "not a code point in hexadecimal");
        if (e.pointer >= index.pointers)
            fail(path, number, "a pointer beyond the range");
        if (!index.entries.empty() && e.pointer <= index.entries.back().pointer)
            fail(path, number, "a pointer out of order");
        if (e.codePoint == 0 || e.codePoint > 0x10FFFF || (e.codePoint >= 0xD800 && e.codePoint < 0xE000))
            fail(path, number, "no character");
        index.entries.push_back(e);
    }
    if (index.entries.size() != count)
        fail(path, 0, "holds " + std::to_string(index.entries.size()) + " lines where its head says "
                          + std::to_string(count));
    return index;
}

void write(const std::string& folder, const Index& index, const std::string& from) {
    const std::string path = folder + "/index-" + index.name + ".cpp";
    std::ostringstream out;
    out << "// Made by MakeIndexTables from " << from << ": do not edit.\n"
        << "#include \"pagetext/IndexTables.h\"\n\nnamespace pagetext::indexes {\n\n";
    char number[32];
    if (index.ranges) {
        out << "const std::array<Range, " << index.entries.size() << "> " << index.name << " = {{\n";
        for (const Entry& e : index.entries) {
            std::snprintf(number, sizeof number, "0x%lX", e.codePoint);
            out << "    {" << e.pointer << ", " << number << "},\n";
        }
    } else {
        out << "const std::array<char32_t, " << index.pointers << "> " << index.name << " = {{\n";
        std::size_t next = 0;
        for (unsigned long p = 0; p < index.pointers; ++p) {
            unsigned long c = 0;
            if (next < index.entries.size() && index.entries[next].pointer == p)
                c = index.entries[next++].codePoint;
            std::snprintf(number, sizeof number, "0x%lX,", c);
            out << number << (p % 16 == 15 ? "\n" : " ");
        }
    }
    out << "}};\n\n} // namespace pagetext::indexes\n";
    std::ofstream file(path);
    file << out.str();
    if (!file)
        fail(path, 0, "cannot be written");
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: MakeIndexTables <output folder> <index file>...\n";
        return 2;
    }
    for (int i = 2; i < argc; ++i) {
        const std::string path = argv[i];
        const std::size_t slash = path.find_last_of('/');
        write(argv[1], read(path), path.substr(slash == std::string::npos ? 0 : slash + 1));
    }
    return 0;
}
