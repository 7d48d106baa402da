/*
 * Maps encoding labels to encodings and encodings to names, decodes bytes in each encoding to
 * text, and encodes text back to bytes. Every decoder is written once against a sink with put,
 * fail and ascii. Out gathers a QString and notes whether any byte failed; Utf8Out writes UTF-8
 * directly and, as it goes, checks whether each character would be written back as the bytes it
 * came from. Encoding uses reverse tables built from the same indexes. Each table is a
 * function-local static, built on its first call and shared by all later calls; for the multi-byte
 * encodings, MultiByteForms turns them into a direct lookup by code point.
 */
#include "pagetext/Encodings.h"

#include "pagetext/Ascii.h"
#include "pagetext/IndexTables.h"
#include "pagetext/SingleByte.h"
#include "pagetext/Utf8.h"

#include <QByteArray>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

namespace pagetext {

namespace {

using E = Encoding;

// Every label, as the Encoding Standard lists them.
constexpr Label kLabels[] = {
    {"unicode-1-1-utf-8", E::Utf8}, {"unicode11utf8", E::Utf8}, {"unicode20utf8", E::Utf8}, {"utf-8", E::Utf8},
    {"utf8", E::Utf8}, {"x-unicode20utf8", E::Utf8},
    {"866", E::Ibm866}, {"cp866", E::Ibm866}, {"csibm866", E::Ibm866}, {"ibm866", E::Ibm866},
    {"csisolatin2", E::Iso8859_2}, {"iso-8859-2", E::Iso8859_2}, {"iso-ir-101", E::Iso8859_2},
    {"iso8859-2", E::Iso8859_2}, {"iso88592", E::Iso8859_2}, {"iso_8859-2", E::Iso8859_2},
    {"iso_8859-2:1987", E::Iso8859_2}, {"l2", E::Iso8859_2}, {"latin2", E::Iso8859_2},
    {"csisolatin3", E::Iso8859_3}, {"iso-8859-3", E::Iso8859_3}, {"iso-ir-109", E::Iso8859_3},
    {"iso8859-3", E::Iso8859_3}, {"iso88593", E::Iso8859_3}, {"iso_8859-3", E::Iso8859_3},
    {"iso_8859-3:1988", E::Iso8859_3}, {"l3", E::Iso8859_3}, {"latin3", E::Iso8859_3},
    {"csisolatin4", E::Iso8859_4}, {"iso-8859-4", E::Iso8859_4}, {"iso-ir-110", E::Iso8859_4},
    {"iso8859-4", E::Iso8859_4}, {"iso88594", E::Iso8859_4}, {"iso_8859-4", E::Iso8859_4},
    {"iso_8859-4:1988", E::Iso8859_4}, {"l4", E::Iso8859_4}, {"latin4", E::Iso8859_4},
    {"csisolatincyrillic", E::Iso8859_5}, {"cyrillic", E::Iso8859_5}, {"iso-8859-5", E::Iso8859_5},
    {"iso-ir-144", E::Iso8859_5}, {"iso8859-5", E::Iso8859_5}, {"iso88595", E::Iso8859_5},
    {"iso_8859-5", E::Iso8859_5}, {"iso_8859-5:1988", E::Iso8859_5},
    {"arabic", E::Iso8859_6}, {"asmo-708", E::Iso8859_6}, {"csiso88596e", E::Iso8859_6},
    {"csiso88596i", E::Iso8859_6}, {"csisolatinarabic", E::Iso8859_6}, {"ecma-114", E::Iso8859_6},
    {"iso-8859-6", E::Iso8859_6}, {"iso-8859-6-e", E::Iso8859_6}, {"iso-8859-6-i", E::Iso8859_6},
    {"iso-ir-127", E::Iso8859_6}, {"iso8859-6", E::Iso8859_6}, {"iso88596", E::Iso8859_6},
    {"iso_8859-6", E::Iso8859_6}, {"iso_8859-6:1987", E::Iso8859_6},
    {"csisolatingreek", E::Iso8859_7}, {"ecma-118", E::Iso8859_7}, {"elot_928", E::Iso8859_7},
    {"greek", E::Iso8859_7}, {"greek8", E::Iso8859_7}, {"iso-8859-7", E::Iso8859_7}, {"iso-ir-126", E::Iso8859_7},
    {"iso8859-7", E::Iso8859_7}, {"iso88597", E::Iso8859_7}, {"iso_8859-7", E::Iso8859_7},
    {"iso_8859-7:1987", E::Iso8859_7}, {"sun_eu_greek", E::Iso8859_7},
    {"csiso88598e", E::Iso8859_8}, {"csisolatinhebrew", E::Iso8859_8}, {"hebrew", E::Iso8859_8},
    {"iso-8859-8", E::Iso8859_8}, {"iso-8859-8-e", E::Iso8859_8}, {"iso-ir-138", E::Iso8859_8},
    {"iso8859-8", E::Iso8859_8}, {"iso88598", E::Iso8859_8}, {"iso_8859-8", E::Iso8859_8},
    {"iso_8859-8:1988", E::Iso8859_8}, {"visual", E::Iso8859_8},
    {"csiso88598i", E::Iso8859_8I}, {"iso-8859-8-i", E::Iso8859_8I}, {"logical", E::Iso8859_8I},
    {"csisolatin6", E::Iso8859_10}, {"iso-8859-10", E::Iso8859_10}, {"iso-ir-157", E::Iso8859_10},
    {"iso8859-10", E::Iso8859_10}, {"iso885910", E::Iso8859_10}, {"l6", E::Iso8859_10}, {"latin6", E::Iso8859_10},
    {"iso-8859-13", E::Iso8859_13}, {"iso8859-13", E::Iso8859_13}, {"iso885913", E::Iso8859_13},
    {"iso-8859-14", E::Iso8859_14}, {"iso8859-14", E::Iso8859_14}, {"iso885914", E::Iso8859_14},
    {"csisolatin9", E::Iso8859_15}, {"iso-8859-15", E::Iso8859_15}, {"iso8859-15", E::Iso8859_15},
    {"iso885915", E::Iso8859_15}, {"iso_8859-15", E::Iso8859_15}, {"l9", E::Iso8859_15},
    {"iso-8859-16", E::Iso8859_16},
    {"cskoi8r", E::Koi8R}, {"koi", E::Koi8R}, {"koi8", E::Koi8R}, {"koi8-r", E::Koi8R}, {"koi8_r", E::Koi8R},
    {"koi8-ru", E::Koi8U}, {"koi8-u", E::Koi8U},
    {"csmacintosh", E::Macintosh}, {"mac", E::Macintosh}, {"macintosh", E::Macintosh}, {"x-mac-roman", E::Macintosh},
    {"dos-874", E::Windows874}, {"iso-8859-11", E::Windows874}, {"iso8859-11", E::Windows874},
    {"iso885911", E::Windows874}, {"tis-620", E::Windows874}, {"windows-874", E::Windows874},
    {"cp1250", E::Windows1250}, {"windows-1250", E::Windows1250}, {"x-cp1250", E::Windows1250},
    {"cp1251", E::Windows1251}, {"windows-1251", E::Windows1251}, {"x-cp1251", E::Windows1251},
    {"ansi_x3.4-1968", E::Windows1252}, {"ascii", E::Windows1252}, {"cp1252", E::Windows1252},
    {"cp819", E::Windows1252}, {"csisolatin1", E::Windows1252}, {"ibm819", E::Windows1252},
    {"iso-8859-1", E::Windows1252}, {"iso-ir-100", E::Windows1252}, {"iso8859-1", E::Windows1252},
    {"iso88591", E::Windows1252}, {"iso_8859-1", E::Windows1252}, {"iso_8859-1:1987", E::Windows1252},
    {"l1", E::Windows1252}, {"latin1", E::Windows1252}, {"us-ascii", E::Windows1252},
    {"windows-1252", E::Windows1252}, {"x-cp1252", E::Windows1252},
    {"cp1253", E::Windows1253}, {"windows-1253", E::Windows1253}, {"x-cp1253", E::Windows1253},
    {"cp1254", E::Windows1254}, {"csisolatin5", E::Windows1254}, {"iso-8859-9", E::Windows1254},
    {"iso-ir-148", E::Windows1254}, {"iso8859-9", E::Windows1254}, {"iso88599", E::Windows1254},
    {"iso_8859-9", E::Windows1254}, {"iso_8859-9:1989", E::Windows1254}, {"l5", E::Windows1254},
    {"latin5", E::Windows1254}, {"windows-1254", E::Windows1254}, {"x-cp1254", E::Windows1254},
    {"cp1255", E::Windows1255}, {"windows-1255", E::Windows1255}, {"x-cp1255", E::Windows1255},
    {"cp1256", E::Windows1256}, {"windows-1256", E::Windows1256}, {"x-cp1256", E::Windows1256},
    {"cp1257", E::Windows1257}, {"windows-1257", E::Windows1257}, {"x-cp1257", E::Windows1257},
    {"cp1258", E::Windows1258}, {"windows-1258", E::Windows1258}, {"x-cp1258", E::Windows1258},
    {"x-mac-cyrillic", E::XMacCyrillic}, {"x-mac-ukrainian", E::XMacCyrillic},
    {"chinese", E::Gbk}, {"csgb2312", E::Gbk}, {"csiso58gb231280", E::Gbk}, {"gb2312", E::Gbk}, {"gb_2312", E::Gbk},
    {"gb_2312-80", E::Gbk}, {"gbk", E::Gbk}, {"iso-ir-58", E::Gbk}, {"x-gbk", E::Gbk},
    {"gb18030", E::Gb18030},
    {"big5", E::Big5}, {"big5-hkscs", E::Big5}, {"cn-big5", E::Big5}, {"csbig5", E::Big5}, {"x-x-big5", E::Big5},
    {"cseucpkdfmtjapanese", E::EucJp}, {"euc-jp", E::EucJp}, {"x-euc-jp", E::EucJp},
    {"csiso2022jp", E::Iso2022Jp}, {"iso-2022-jp", E::Iso2022Jp},
    {"csshiftjis", E::ShiftJis}, {"ms932", E::ShiftJis}, {"ms_kanji", E::ShiftJis}, {"shift-jis", E::ShiftJis},
    {"shift_jis", E::ShiftJis}, {"sjis", E::ShiftJis}, {"windows-31j", E::ShiftJis}, {"x-sjis", E::ShiftJis},
    {"cseuckr", E::EucKr}, {"csksc56011987", E::EucKr}, {"euc-kr", E::EucKr}, {"iso-ir-149", E::EucKr},
    {"korean", E::EucKr}, {"ks_c_5601-1987", E::EucKr}, {"ks_c_5601-1989", E::EucKr}, {"ksc5601", E::EucKr},
    {"ksc_5601", E::EucKr}, {"windows-949", E::EucKr},
    {"csiso2022kr", E::Replacement}, {"hz-gb-2312", E::Replacement}, {"iso-2022-cn", E::Replacement},
    {"iso-2022-cn-ext", E::Replacement}, {"iso-2022-kr", E::Replacement}, {"replacement", E::Replacement},
    {"unicodefffe", E::Utf16Be}, {"utf-16be", E::Utf16Be},
    {"csunicode", E::Utf16Le}, {"iso-10646-ucs-2", E::Utf16Le}, {"ucs-2", E::Utf16Le}, {"unicode", E::Utf16Le},
    {"unicodefeff", E::Utf16Le}, {"utf-16", E::Utf16Le}, {"utf-16le", E::Utf16Le},
    {"x-user-defined", E::XUserDefined},
};

// name() indexes this array by the Encoding's numeric value, so the entries must stay in the
// enum's order.
constexpr QByteArrayView kNames[] = {
    "", "utf-8", "ibm866", "iso-8859-2", "iso-8859-3", "iso-8859-4", "iso-8859-5", "iso-8859-6", "iso-8859-7",
    "iso-8859-8", "iso-8859-8-i", "iso-8859-10", "iso-8859-13", "iso-8859-14", "iso-8859-15", "iso-8859-16",
    "koi8-r", "koi8-u", "macintosh", "windows-874", "windows-1250", "windows-1251", "windows-1252",
    "windows-1253", "windows-1254", "windows-1255", "windows-1256", "windows-1257", "windows-1258",
    "x-mac-cyrillic", "gbk", "gb18030", "big5", "euc-jp", "iso-2022-jp", "shift_jis", "euc-kr", "replacement",
    "utf-16be", "utf-16le", "x-user-defined", "utf-32le", "utf-32be"};
// Catches a name added or missing against the enum's last value; it does not check the order.
static_assert(std::size(kNames) == std::size_t(E::Utf32Be) + 1);

// A label without the ASCII white space around it, as every reader of one
// takes it.
QByteArrayView trimmedLabel(QByteArrayView label) {
    // Narrows from both ends, so "  utf-8\t" becomes "utf-8"; a label of white space alone gives
    // an empty view, because from meets to.
    qsizetype from = 0, to = label.size();
    while (from < to && ascii::isSpace(label[from]))
        ++from;
    while (to > from && ascii::isSpace(label[to - 1]))
        --to;
    return label.sliced(from, to - from);
}

// ---- the tables ----

using Index = std::span<const char32_t>; // by pointer; 0 where none

// Each single-byte encoding's table; ISO-8859-8-I reads as ISO-8859-8.
constexpr struct {
    Encoding encoding;
    const indexes::SingleByte* table;
} kSingleByte[] = {
    {E::Ibm866, &indexes::ibm866},           {E::Iso8859_2, &indexes::iso_8859_2},
    {E::Iso8859_3, &indexes::iso_8859_3},     {E::Iso8859_4, &indexes::iso_8859_4},
    {E::Iso8859_5, &indexes::iso_8859_5},     {E::Iso8859_6, &indexes::iso_8859_6},
    {E::Iso8859_7, &indexes::iso_8859_7},     {E::Iso8859_8, &indexes::iso_8859_8},
    {E::Iso8859_8I, &indexes::iso_8859_8},    {E::Iso8859_10, &indexes::iso_8859_10},
    {E::Iso8859_13, &indexes::iso_8859_13},   {E::Iso8859_14, &indexes::iso_8859_14},
    {E::Iso8859_15, &indexes::iso_8859_15},   {E::Iso8859_16, &indexes::iso_8859_16},
    {E::Koi8R, &indexes::koi8_r},             {E::Koi8U, &indexes::koi8_u},
    {E::Macintosh, &indexes::macintosh},      {E::Windows874, &indexes::windows_874},
    {E::Windows1250, &indexes::windows_1250}, {E::Windows1251, &indexes::windows_1251},
    {E::Windows1252, &indexes::windows_1252}, {E::Windows1253, &indexes::windows_1253},
    {E::Windows1254, &indexes::windows_1254}, {E::Windows1255, &indexes::windows_1255},
    {E::Windows1256, &indexes::windows_1256}, {E::Windows1257, &indexes::windows_1257},
    {E::Windows1258, &indexes::windows_1258}, {E::XMacCyrillic, &indexes::x_mac_cyrillic},
};

// Where the encoding's table stands in kSingleByte; -1 for one of more bytes.
int singleByteSlot(Encoding e) {
    // A linear search. The slot found also indexes singleByteForms' vector, since that vector is
    // built in kSingleByte's order.
    for (std::size_t i = 0; i < std::size(kSingleByte); ++i)
        if (kSingleByte[i].encoding == e)
            return int(i);
    // Callers must not pass -1 on to singleByteForms or kSingleByte; isSingleByte is the check for
    // that.
    return -1;
}

char32_t at(Index index, std::size_t pointer) {
    // A pointer past the end reads as 0, the same as a hole in the index, so every caller treats
    // both as an error.
    return pointer < index.size() ? index[pointer] : 0;
}

char32_t gb18030Ranges(std::uint32_t pointer) {
    // Pointers 39420 to 188999, and any above 1237575, name nothing. From 189000 upward the
    // mapping is linear onto U+10000, so 189000 gives U+10000 and 1237575 gives U+10FFFF.
    if ((pointer > 39419 && pointer < 189000) || pointer > 1237575)
        return 0;
    if (pointer >= 189000)
        return 0x10000 + pointer - 189000;
    const auto& ranges = indexes::gb18030_ranges;
    // upper_bound finds the first range that starts after the pointer, so the range just before it
    // holds the pointer. A range starting at pointer P with code point C gives C + 3 for P + 3.
    const auto next = std::upper_bound(ranges.begin(), ranges.end(), pointer,
                                       [](std::uint32_t p, const indexes::Range& r) { return p < r.pointer; });
    // The pointer lies below the first range's start.
    if (next == ranges.begin())
        return 0;
    const indexes::Range& range = *(next - 1);
    return range.codePoint + (pointer - range.pointer);
}

// The four-byte pointer of a code point, from the range that holds it.
std::optional<std::uint32_t> gb18030RangesPointer(char32_t c) {
    // The inverse of the linear part of gb18030Ranges: U+10000 gives 189000.
    if (c >= 0x10000)
        return 189000 + (c - 0x10000);
    const auto& ranges = indexes::gb18030_ranges;
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        // Each range runs up to the next range's pointer; the last one runs up to
        // kGb18030RangesEnd.
        const std::uint32_t end = i + 1 < ranges.size() ? ranges[i + 1].pointer : indexes::kGb18030RangesEnd;
        // c >= codePoint is tested first, so the unsigned difference cannot wrap before it is
        // compared with the range's length.
        if (c >= ranges[i].codePoint && c - ranges[i].codePoint < end - ranges[i].pointer)
            return ranges[i].pointer + (c - ranges[i].codePoint);
    }
    return std::nullopt;
}

// ---- reverse tables for encoding ----

struct Entry {
    // For the entries in MultiByteForms::beyond_, this holds the one or two bytes themselves
    // rather than an index pointer.
    char32_t codePoint;
    std::uint16_t pointer;
};
using Reverse = std::vector<Entry>;

// The pointer of each code point: the first one, or the last one for the
// code points in last, among the pointers keep accepts.
template <class Keep>
Reverse reverseOf(Index index, Keep keep, std::initializer_list<char32_t> last = {}) {
    // Gathers every nonzero entry whose pointer keep accepts. Pointers are stored in 16 bits.
    Reverse entries;
    for (std::size_t p = 0; p < index.size(); ++p)
        if (index[p] && keep(p))
            entries.push_back({index[p], std::uint16_t(p)});
    // The sort is stable, so entries for the same code point stay in rising pointer order, and the
    // first of each run has the lowest pointer.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.codePoint < b.codePoint; });
    Reverse unique;
    for (const Entry& e : entries) {
        // For a code point listed in last, each later duplicate overwrites the entry, so the
        // highest pointer is kept. If pointers 5 and 9 both name U+2550, 9 is kept; for an
        // unlisted code point, 5 would be kept.
        if (!unique.empty() && unique.back().codePoint == e.codePoint) {
            if (std::find(last.begin(), last.end(), e.codePoint) != last.end())
                unique.back() = e;
            continue;
        }
        unique.push_back(e);
    }
    return unique;
}

std::optional<std::uint16_t> pointerOf(const Reverse& reverse, char32_t c) {
    // reverse is sorted by code point with no duplicates, so a binary search finds the single
    // entry, or none.
    const auto it = std::lower_bound(reverse.begin(), reverse.end(), c,
                                     [](const Entry& e, char32_t v) { return e.codePoint < v; });
    if (it == reverse.end() || it->codePoint != c)
        return std::nullopt;
    return it->pointer;
}

const SingleByteForms& singleByteForms(int slot) {
    // One SingleByteForms per kSingleByte entry, in the same order. The vector is built on the
    // first call; C++ runs a function-local static's initialiser only once, even with threads.
    // slot must not be negative.
    static const std::vector<SingleByteForms> forms = [] {
        std::vector<SingleByteForms> f;
        f.reserve(std::size(kSingleByte));
        for (const auto& each : kSingleByte)
            f.emplace_back(*each.table);
        return f;
    }();
    return forms[std::size_t(slot)];
}

const Reverse& jis0208Reverse() {
    // Every pointer is accepted, and the lowest wins for duplicates. EUC-JP and ISO-2022-JP both
    // write from this table.
    static const Reverse r = reverseOf(indexes::jis0208, [](std::size_t) { return true; });
    return r;
}

// Shift_JIS leaves out the rows that repeat the IBM extensions.
const Reverse& shiftJisReverse() {
    // A pointer in 8272 to 8835 never becomes a written form; a character found only there has
    // none.
    static const Reverse r = reverseOf(indexes::jis0208, [](std::size_t p) { return p < 8272 || p > 8835; });
    return r;
}

const Reverse& eucKrReverse() {
    // EUC-KR writes the lowest pointer of each code point.
    static const Reverse r = reverseOf(indexes::euc_kr, [](std::size_t) { return true; });
    return r;
}

// Big5 writes no Hong Kong extension, and the later of two pointers for six
// characters.
const Reverse& big5Reverse() {
    // (0xA1 - 0x81) * 157 = 5024: pointers below that, from leads 0x81 to 0xA0, are never written.
    static const Reverse r = reverseOf(
        indexes::big5, [](std::size_t p) { return p >= (0xA1 - 0x81) * 157; },
        {0x2550, 0x255E, 0x2561, 0x256A, 0x5341, 0x5345});
    return r;
}

const Reverse& gb18030Reverse() {
    // GBK and gb18030 both write from this one table.
    static const Reverse r = reverseOf(indexes::gb18030, [](std::size_t) { return true; });
    return r;
}

// ---- decoding ----

class Out {
public:
    // Reserves one QChar per byte read. Characters above U+FFFF take two QChars, so the text may
    // grow past this.
    explicit Out(qsizetype size) { text.reserve(size); }
    // Code points above U+FFFF are stored as a surrogate pair, the form QString holds them in.
    void put(char32_t c) {
        if (c < 0x10000) {
            text += QChar(char16_t(c));
        } else {
            text += QChar(QChar::highSurrogate(c));
            text += QChar(QChar::lowSurrogate(c));
        }
    }
    // Replaces what did not decode with U+FFFD and records the error that decode reports through
    // its errors flag.
    void fail() {
        text += QChar(0xFFFD);
        error = true;
    }
    // ASCII bytes read the same as Latin-1, so a run is appended in one call.
    void ascii(QByteArrayView run) { text += QLatin1StringView(run.data(), run.size()); }
    QString text;
    bool error = false;
};

bool inRange(int b, int from, int to) {
    // Both ends are included.
    return b >= from && b <= to;
}

// The ASCII that starts at i put at one stroke; where it ends.
template <class Sink>
qsizetype asciiRun(QByteArrayView s, qsizetype i, Sink& out) {
    // The sink takes the whole run at once; the returned index is where the next byte is read
    // from.
    const auto* const begin = reinterpret_cast<const unsigned char*>(s.data());
    const qsizetype end = ascii::runEnd(begin + i, begin + s.size()) - begin;
    out.ascii(s.sliced(i, end - i));
    return end;
}

// ---- the encodings of more bytes a character, by direct index ----

// Each character's bytes in one of the encodings of more bytes, built once
// from its reverse table and its few characters of their own: a page is
// written at one look-up a character, not a search, and an open tells
// whether the text writes back to the file's bytes at the same cost.
class MultiByteForms {
public:
    // Builds the tables from the encoding's reverse table and its pointer-to-bytes formula; see
    // the constructor below.
    explicit MultiByteForms(Encoding e);
    // The bytes c is written as, at w (room for four); how many, 0 for none.
    int bytesOf(char32_t c, unsigned char* w) const {
        // ASCII is written as itself in each of these encodings.
        if (c < 0x80) {
            *w = static_cast<unsigned char>(c);
            return 1;
        }
        std::uint16_t code = 0;
        if (c <= 0xFFFF) {
            // A two-step lookup: blockOf_ names the block for the high eight bits (block 0 is all
            // zeros), and the low eight bits pick the entry.
            code = blocks_[blockOf_[c >> 8]][c & 0xFF];
        } else {
            const auto it = std::lower_bound(beyond_.begin(), beyond_.end(), c,
                                             [](const Entry& e, char32_t v) { return e.codePoint < v; });
            if (it != beyond_.end() && it->codePoint == c)
                code = it->pointer;
        }
        // A code above 0xFF is a lead and a trail, high byte first. Codes from 1 to 0xFF are a
        // single byte, such as Shift_JIS's half-width katakana.
        if (code > 0xFF) {
            w[0] = static_cast<unsigned char>(code >> 8);
            w[1] = static_cast<unsigned char>(code);
            return 2;
        }
        if (code) {
            *w = static_cast<unsigned char>(code);
            return 1;
        }
        // Only gb18030 has four-byte forms. GBK gives nothing for a character its two-byte table
        // lacks.
        return encoding_ == Encoding::Gb18030 ? fourBytes(c, w) : 0;
    }

private:
    void set(char32_t c, std::uint16_t code);
    static int fourBytes(char32_t c, unsigned char* w);

    Encoding encoding_;
    // One or two bytes by code point (the lead in the high eight bits), 0
    // for none; by its high eight bits a block of 256 code points, block 0
    // holding none.
    std::array<std::uint16_t, 256> blockOf_{};
    // Grows by one block for each high byte that set is first given.
    std::vector<std::array<std::uint16_t, 256>> blocks_;
    // Filled in the reverse table's order, which is sorted by code point, so lower_bound can
    // search it.
    Reverse beyond_; // past U+FFFF, the bytes in place of the pointer
};

// Picks the reverse table and the formula that turns a pointer into its lead and trail bytes. Any
// encoding but the five named cases gets EUC-KR's; multiByteForms only builds the six multi-byte
// ones.
MultiByteForms::MultiByteForms(Encoding e) : encoding_(e), blocks_(1) {
    const Reverse* reverse = nullptr;
    std::uint16_t (*code)(std::uint16_t pointer) = nullptr;
    switch (e) {
    case E::Gbk:
    case E::Gb18030:
        reverse = &gb18030Reverse();
        code = [](std::uint16_t p) {
            // Trails skip 0x7F. Pointer 63 gives 0x81 0x80, and pointer 190 gives 0x82 0x40.
            const int trail = p % 190;
            return std::uint16_t((p / 190 + 0x81) << 8 | (trail + (trail < 0x3F ? 0x40 : 0x41)));
        };
        break;
    case E::Big5:
        reverse = &big5Reverse();
        code = [](std::uint16_t p) {
            // Trails run 0x40 to 0x7E and then 0xA1 to 0xFE. Pointer 5024 gives 0xA1 0x40; a trail
            // offset of 63 gives 0xA1.
            const int trail = p % 157;
            return std::uint16_t((p / 157 + 0x81) << 8 | (trail + (trail < 0x3F ? 0x40 : 0x62)));
        };
        break;
    case E::EucJp:
        reverse = &jis0208Reverse();
        // 94 cells per row from 0xA1, so pointer 0 gives 0xA1 0xA1.
        code = [](std::uint16_t p) { return std::uint16_t((p / 94 + 0xA1) << 8 | (p % 94 + 0xA1)); };
        break;
    case E::ShiftJis:
        reverse = &shiftJisReverse();
        code = [](std::uint16_t p) {
            // Leads skip 0xA0 to 0xDF: lead offset 0x1F (pointer 5828) gives 0xE0 0x40. Trails
            // skip 0x7F, as in GBK.
            const int lead = p / 188, trail = p % 188;
            return std::uint16_t((lead + (lead < 0x1F ? 0x81 : 0xC1)) << 8 | (trail + (trail < 0x3F ? 0x40 : 0x41)));
        };
        break;
    default:
        reverse = &eucKrReverse();
        // Pointer 0 gives 0x81 0x41; trails run from 0x41 without a gap.
        code = [](std::uint16_t p) { return std::uint16_t((p / 190 + 0x81) << 8 | (p % 190 + 0x41)); };
        break;
    }
    // Two-byte codes for code points beyond U+FFFF go to beyond_, and the rest go to the blocks.
    for (const Entry& entry : *reverse) {
        if (entry.codePoint > 0xFFFF)
            beyond_.push_back({entry.codePoint, code(entry.pointer)});
        else
            set(entry.codePoint, code(entry.pointer));
    }
    // The encodings' own characters, before their tables.
    for (char32_t c = 0xFF61; c <= 0xFF9F; ++c) {
        if (e == E::ShiftJis)
            set(c, std::uint16_t(c - 0xFF61 + 0xA1)); // half-width katakana, one byte each
        if (e == E::EucJp)
            set(c, std::uint16_t(0x8E << 8 | (c - 0xFF61 + 0xA1)));
    }
    // Shift_JIS reads byte 0x80 as U+0080, and bytesOf handles only code points below 0x80 without
    // a table entry, so this entry writes it back.
    if (e == E::ShiftJis)
        set(0x80, 0x80);
    // Both decoders read a lone 0x80 as U+20AC, but only GBK writes it back that way; gb18030 uses
    // its table or its four-byte form.
    if (e == E::Gbk)
        set(0x20AC, 0x80);
    // A zero entry gives no two-byte form, and fourBytes refuses U+E5E5 as well, so it is never
    // written.
    if (e == E::Gbk || e == E::Gb18030)
        set(0xE5E5, 0); // read, never written
}

void MultiByteForms::set(char32_t c, std::uint16_t code) {
    // Block index 0 means unallocated. blocks_ always holds at least block 0, so a new block's
    // index is never 0.
    std::uint16_t& block = blockOf_[c >> 8];
    if (!block) {
        block = std::uint16_t(blocks_.size());
        blocks_.emplace_back();
    }
    blocks_[block][c & 0xFF] = code;
}

// gb18030's four bytes for what its two-byte table lacks.
int MultiByteForms::fourBytes(char32_t c, unsigned char* w) {
    const std::optional<std::uint32_t> four = c == 0xE5E5 ? std::nullopt : gb18030RangesPointer(c);
    if (!four)
        return 0;
    std::uint32_t pointer = *four;
    w[0] = static_cast<unsigned char>(pointer / 12600 + 0x81);
    pointer %= 12600;
    w[1] = static_cast<unsigned char>(pointer / 1260 + 0x30);
    pointer %= 1260;
    w[2] = static_cast<unsigned char>(pointer / 10 + 0x81);
    w[3] = static_cast<unsigned char>(pointer % 10 + 0x30);
    return 4;
}

bool isMultiByteEncoding(Encoding e) {
    // The six encodings that MultiByteForms and decodeMultiByte handle. ISO-2022-JP, which carries
    // state between characters, is handled on its own.
    return e == E::Gbk || e == E::Gb18030 || e == E::Big5 || e == E::EucJp || e == E::ShiftJis || e == E::EucKr;
}

// Built on first use, each on its own.
template <Encoding e>
const MultiByteForms& formsOf() {
    // Each instantiation has its own static, so one encoding's first use does not build the tables
    // of the others.
    static const MultiByteForms f(e);
    return f;
}

const MultiByteForms& multiByteForms(Encoding e) {
    // Any encoding not named here gets EUC-KR's forms, so callers pass one of the six from
    // isMultiByteEncoding.
    switch (e) {
    case E::Gbk:
        return formsOf<E::Gbk>();
    case E::Gb18030:
        return formsOf<E::Gb18030>();
    case E::Big5:
        return formsOf<E::Big5>();
    case E::EucJp:
        return formsOf<E::EucJp>();
    case E::ShiftJis:
        return formsOf<E::ShiftJis>();
    default:
        return formsOf<E::EucKr>();
    }
}

// Text decoded straight to UTF-8; exact says whether the text writes back
// to the same bytes, told as each character comes by comparing what it is
// written as (by forms) with the bytes it was read from.
class Utf8Out {
public:
    // Three bytes for each byte read: the decoders write no more than
    // U+FFFD's three for a byte.
    Utf8Out(QByteArrayView bytes, const MultiByteForms& forms)
        : bytes_(bytes), forms_(forms), text_(bytes.size() * 3 + 4, Qt::Uninitialized), w_(text_.data()) {}
    void put(char32_t c) {
        // Each character's written bytes are compared with the input at read_. A gb18030 byte 0x80
        // reads as U+20AC, which gb18030 does not write as the byte 0x80, so the text stops being
        // exact. After the first mismatch, comparing and counting both stop.
        room(4);
        w_ = writeUtf8(w_, c);
        if (exact_) {
            unsigned char written[4];
            const int n = forms_.bytesOf(c, written);
            exact_ = n > 0 && read_ + n <= bytes_.size();
            for (int k = 0; exact_ && k < n; ++k) // a few bytes: no call to memcmp
                exact_ = static_cast<unsigned char>(bytes_[read_ + k]) == written[k];
            read_ += n;
        }
    }
    // The bytes behind a U+FFFD cannot be written back.
    void fail() {
        room(3);
        w_ = writeUtf8(w_, 0xFFFD);
        exact_ = false;
    }
    // ASCII is written as itself, so the run counts as read without any comparison.
    void ascii(QByteArrayView run) {
        room(run.size());
        std::memcpy(w_, run.data(), std::size_t(run.size()));
        w_ += run.size();
        read_ += run.size();
    }
    QByteArray finish(bool* exact) {
        // The text is exact only if every byte read was accounted for and matched, with none left
        // over.
        if (exact)
            *exact = exact_ && read_ == bytes_.size();
        // Cuts off the unused reserve and frees it before the buffer is moved out.
        text_.truncate(w_ - text_.constData());
        text_.squeeze();
        return std::move(text_);
    }

private:
    // Should a decoder ever write more, the text grows.
    void room(qsizetype n) {
        // Grows to at least twice the size. w_ is rebased because resize may move the data.
        const qsizetype at = w_ - text_.constData();
        if (text_.size() - at < n) {
            text_.resize(std::max(text_.size() * 2, at + n));
            w_ = text_.data() + at;
        }
    }

    // A view of the caller's bytes, which must outlive this object; forms_ refers to a static
    // table.
    QByteArrayView bytes_;
    const MultiByteForms& forms_;
    QByteArray text_;
    char* w_;
    qsizetype read_ = 0;
    bool exact_ = true;
};

// What a lead byte and its trail b name: c, or an error when c is 0; a trail
// that is ASCII is then read again on its own.
template <class Sink>
void takeTrail(Sink& out, char32_t c, int b, qsizetype& i) {
    // Consumes the trail only if the pair named a character, or if the trail is not ASCII. After
    // GBK lead 0x81, a byte 0x0A gives U+FFFD and is then read again as a newline, so it is not
    // lost.
    if (c) {
        out.put(c);
        ++i;
        return;
    }
    out.fail();
    if (b >= 0x80)
        ++i;
}

void decodeUtf8(QByteArrayView s, Out& out) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    for (qsizetype i = 0; i < s.size();) {
        // utf8At gives the length to step over and whether that sequence was valid; an invalid one
        // gives a single U+FFFD.
        const Utf8Character u = utf8At(p + i, s.size() - i);
        if (u.valid)
            out.put(u.c);
        else
            out.fail();
        i += u.length;
    }
}

void decodeUtf16(QByteArrayView s, bool bigEndian, Out& out) {
    int leadByte = -1;
    char32_t leadSurrogate = 0;
    for (const char ch : s) {
        const int b = static_cast<unsigned char>(ch);
        if (leadByte < 0) {
            leadByte = b;
            continue;
        }
        // Two bytes make one unit, high byte first for big-endian and low byte first for
        // little-endian.
        const char32_t unit = bigEndian ? char32_t((leadByte << 8) + b) : char32_t((b << 8) + leadByte);
        leadByte = -1;
        if (leadSurrogate) {
            const char32_t lead = leadSurrogate;
            leadSurrogate = 0;
            if (unit >= 0xDC00 && unit <= 0xDFFF) {
                // D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
                out.put(0x10000 + ((lead - 0xD800) << 10) + (unit - 0xDC00));
                continue;
            }
            out.fail(); // and the unit is read on its own
        }
        // A lead surrogate waits for the next unit; a trail surrogate on its own is an error.
        if (unit >= 0xD800 && unit <= 0xDBFF)
            leadSurrogate = unit;
        else if (unit >= 0xDC00 && unit <= 0xDFFF)
            out.fail();
        else
            out.put(unit);
    }
    // An odd final byte, or a lead surrogate with no unit after it, ends the text with one U+FFFD.
    if (leadByte >= 0 || leadSurrogate)
        out.fail();
}

// Files' own: four bytes a character, none of them a surrogate.
void decodeUtf32(QByteArrayView s, bool bigEndian, Out& out) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    qsizetype i = 0;
    for (; i + 4 <= s.size(); i += 4) {
        const char32_t c = bigEndian ? char32_t(p[i] << 24 | p[i + 1] << 16 | p[i + 2] << 8 | p[i + 3])
                                     : char32_t(p[i + 3] << 24 | p[i + 2] << 16 | p[i + 1] << 8 | p[i]);
        // Values above U+10FFFF and surrogates are errors.
        if (c > 0x10FFFF || (c >= 0xD800 && c < 0xE000))
            out.fail();
        else
            out.put(c);
    }
    // One to three bytes left over give one U+FFFD.
    if (i < s.size())
        out.fail();
}

void decodeSingleByte(QByteArrayView s, const indexes::SingleByte& index, Out& out) {
    for (const char ch : s) {
        const int b = static_cast<unsigned char>(ch);
        // The index covers bytes 0x80 to 0xFF, so a byte's entry is at b - 0x80; an entry of 0 is
        // a byte that decodes to nothing.
        if (b < 0x80)
            out.put(char32_t(b));
        else if (const char32_t c = index[std::size_t(b - 0x80)])
            out.put(c);
        else
            out.fail();
    }
}

template <class Sink>
void decodeGb18030(QByteArrayView s, Sink& out) {
    const Index index = indexes::gb18030;
    // The bytes of the sequence read so far. A nonzero value marks how far the sequence has come,
    // since no valid first, second or third byte is 0.
    int first = 0, second = 0, third = 0;
    for (qsizetype i = 0; i < s.size();) {
        const int b = static_cast<unsigned char>(s[i]);
        if (third) {
            if (!inRange(b, 0x30, 0x39)) {
                first = second = third = 0;
                out.fail();
                // i is at the fourth byte, so i - 2 is the second. That byte is an ASCII digit and
                // is output again as itself.
                i -= 2; // the second and third bytes are read again
                continue;
            }
            const std::uint32_t pointer =
                std::uint32_t((first - 0x81) * 12600 + (second - 0x30) * 1260 + (third - 0x81) * 10 + b - 0x30);
            first = second = third = 0;
            if (const char32_t c = gb18030Ranges(pointer))
                out.put(c);
            else
                out.fail();
            ++i;
            continue;
        }
        if (second) {
            if (inRange(b, 0x81, 0xFE)) {
                third = b;
                ++i;
                continue;
            }
            first = second = 0;
            out.fail();
            // i is at the third byte, so the second byte, a digit, is read again.
            --i; // the second byte is read again
            continue;
        }
        if (first) {
            if (inRange(b, 0x30, 0x39)) {
                second = b;
                ++i;
                continue;
            }
            const int lead = first;
            first = 0;
            // Trail offsets skip 0x7F: 0x81 0x40 gives pointer 0, and 0x81 0x80 gives 63.
            const int offset = b < 0x7F ? 0x40 : 0x41;
            char32_t c = 0;
            if (inRange(b, 0x40, 0x7E) || inRange(b, 0x80, 0xFE))
                c = at(index, std::size_t((lead - 0x81) * 190 + b - offset));
            takeTrail(out, c, b, i);
            continue;
        }
        if (b < 0x80) {
            i = asciiRun(s, i, out);
            continue;
        }
        // A lone 0x80 is U+20AC, bytes 0x81 to 0xFE open a sequence, and 0xFF is an error.
        if (b == 0x80)
            out.put(0x20AC);
        else if (b != 0xFF)
            first = b;
        else
            out.fail();
        ++i;
    }
    // Text that ends partway through a sequence gives one U+FFFD.
    if (first || second || third)
        out.fail();
}

// The loop of Big5, EUC-KR and Shift_JIS: a byte that is no lead goes
// through single, which puts it (or an error) and says whether it was one;
// a lead and the byte after it through pair, which gives the code point
// they name (with a combining mark after it, or 0), or 0 for an error.
template <class Sink, class Single, class Pair>
void decodeLeadAndTrail(QByteArrayView s, Sink& out, Single single, Pair pair) {
    // A pending lead byte, or 0 for none.
    int lead = 0;
    for (qsizetype i = 0; i < s.size();) {
        const int b = static_cast<unsigned char>(s[i]);
        if (lead) {
            // The lead is cleared before pair runs, whichever way pair answers.
            const auto [c, mark] = pair(std::exchange(lead, 0), b);
            takeTrail(out, c, b, i);
            // A combining mark follows only a character that was found.
            if (c && mark)
                out.put(mark);
            continue;
        }
        if (b < 0x80) {
            i = asciiRun(s, i, out);
            continue;
        }
        if (!single(b))
            lead = b;
        ++i;
    }
    // A lead byte at the end of the text gives one U+FFFD.
    if (lead)
        out.fail();
}

// Big5's and EUC-KR's single bytes: ASCII, or an error for a byte that
// is no lead either; false for a lead.
template <class Sink>
bool asciiOrError(int b, Sink& out) {
    // 0x80 and 0xFF are errors; 0x81 to 0xFE are leads.
    if (b < 0x80)
        out.put(char32_t(b));
    else if (!inRange(b, 0x81, 0xFE))
        out.fail();
    else
        return false;
    return true;
}

using Named = std::pair<char32_t, char32_t>; // a code point and a mark after it, or 0

template <class Sink>
void decodeBig5(QByteArrayView s, Sink& out) {
    const Index index = indexes::big5;
    // Bytes 0x88 0x62 give (0x88-0x81)*157 + 0x62-0x40 = 1133, which is Ê followed by U+0304.
    decodeLeadAndTrail(s, out, [&out](int b) { return asciiOrError(b, out); }, [&index](int lead, int b) -> Named {
        if (!inRange(b, 0x40, 0x7E) && !inRange(b, 0xA1, 0xFE))
            return {0, 0};
        // Trails skip 0x7F to 0xA0: 0xA1 stands at offset 63.
        const int pointer = (lead - 0x81) * 157 + b - (b < 0x7F ? 0x40 : 0x62);
        // Four pointers are a letter and a combining mark.
        static constexpr struct {
            int pointer;
            char32_t letter, mark;
        } kPairs[] = {{1133, 0xCA, 0x304}, {1135, 0xCA, 0x30C}, {1164, 0xEA, 0x304}, {1166, 0xEA, 0x30C}};
        for (const auto& pair : kPairs)
            if (pair.pointer == pointer)
                return {pair.letter, pair.mark};
        return {at(index, std::size_t(pointer)), 0};
    });
}

template <class Sink>
void decodeEucJp(QByteArrayView s, Sink& out) {
    // 0x8E before 0xA1 to 0xDF is half-width katakana. 0x8F makes a three-byte JIS X 0212
    // sequence: its second byte becomes the lead and jis0212 is set.
    int lead = 0;
    bool jis0212 = false;
    for (qsizetype i = 0; i < s.size();) {
        const int b = static_cast<unsigned char>(s[i]);
        if (lead == 0x8E && inRange(b, 0xA1, 0xDF)) {
            lead = 0;
            out.put(char32_t(0xFF61 - 0xA1 + b));
            ++i;
            continue;
        }
        if (lead == 0x8F && inRange(b, 0xA1, 0xFE)) {
            jis0212 = true;
            lead = b;
            ++i;
            continue;
        }
        if (lead) {
            const int l = lead;
            lead = 0;
            char32_t c = 0;
            // Bytes 0xA4 0xA2 give pointer 3*94 + 1 = 283. A lead of 0x8E or 0x8F followed by a
            // byte outside its range falls here and fails.
            if (inRange(l, 0xA1, 0xFE) && inRange(b, 0xA1, 0xFE))
                c = at(jis0212 ? Index(indexes::jis0212) : Index(indexes::jis0208), std::size_t((l - 0xA1) * 94 + b - 0xA1));
            jis0212 = false;
            takeTrail(out, c, b, i);
            continue;
        }
        if (b < 0x80) {
            i = asciiRun(s, i, out);
            continue;
        }
        if (b == 0x8E || b == 0x8F || inRange(b, 0xA1, 0xFE))
            lead = b;
        else
            out.fail();
        ++i;
    }
    if (lead)
        out.fail();
}

void decodeIso2022Jp(QByteArrayView s, Out& out) {
    const Index jis0208 = indexes::jis0208;
    enum State { Ascii, Roman, Katakana, LeadByte, TrailByte, EscapeStart, Escape };
    // outputState is the state the last escape chose; it comes back after an escape that fails.
    State state = Ascii, outputState = Ascii;
    int lead = 0;
    // True just after an escape sequence and false after any other byte, so two escapes in a row
    // are caught.
    bool output = false;
    for (qsizetype i = 0;;) {
        // Giving the end as -1 lets each state handle it once in the switch.
        const int b = i < s.size() ? static_cast<unsigned char>(s[i]) : -1; // -1: the end
        switch (state) {
        case Ascii:
        case Roman:
        case Katakana:
        case LeadByte:
            if (b == 0x1B) {
                state = EscapeStart;
                ++i;
                continue;
            }
            // The text ends cleanly in any state that is not waiting for a trail or an escape's
            // bytes.
            if (b < 0)
                return;
            output = false;
            ++i;
            // SO and SI are errors in both ASCII and Roman; ESC has been handled above.
            if (state == Ascii && b <= 0x7F && b != 0x0E && b != 0x0F)
                out.put(char32_t(b));
            else if (state == Roman && b == 0x5C)
                out.put(0xA5);
            else if (state == Roman && b == 0x7E)
                out.put(0x203E);
            else if (state == Roman && b <= 0x7F && b != 0x0E && b != 0x0F)
                out.put(char32_t(b));
            else if (state == Katakana && inRange(b, 0x21, 0x5F))
                out.put(char32_t(0xFF61 - 0x21 + b));
            else if (state == LeadByte && inRange(b, 0x21, 0x7E)) {
                lead = b;
                state = TrailByte;
            } else
                out.fail();
            continue;
        case TrailByte:
            // An escape in place of a trail fails the pending lead; the escape is then read.
            if (b == 0x1B) {
                state = EscapeStart;
                out.fail();
                ++i;
                continue;
            }
            state = LeadByte;
            if (inRange(b, 0x21, 0x7E)) {
                if (const char32_t c = at(jis0208, std::size_t((lead - 0x21) * 94 + b - 0x21)))
                    out.put(c);
                else
                    out.fail();
                ++i;
                continue;
            }
            // At the end (b of -1) nothing is consumed; the state is already LeadByte, so the next
            // pass returns.
            out.fail();
            if (b >= 0)
                ++i;
            continue;
        case EscapeStart:
            if (b == 0x24 || b == 0x28) {
                lead = b;
                state = Escape;
                ++i;
                continue;
            }
            // The ESC itself becomes U+FFFD, and the byte after it is read in outputState.
            output = false;
            state = outputState;
            out.fail(); // the byte is read again
            continue;
        case Escape: {
            const int l = lead;
            lead = 0;
            int next = -1;
            if (l == 0x28 && b == 0x42)
                next = Ascii;
            else if (l == 0x28 && b == 0x4A)
                next = Roman;
            else if (l == 0x28 && b == 0x49)
                next = Katakana;
            else if (l == 0x24 && (b == 0x40 || b == 0x42))
                next = LeadByte;
            if (next >= 0) {
                state = outputState = State(next);
                if (output)
                    out.fail(); // two escapes in a row
                output = true;
                ++i;
                continue;
            }
            output = false;
            state = outputState;
            out.fail();
            // The escape's second byte, 0x24 or 0x28, is read again. At the end, i is the text's
            // size, and i - 1 is that byte.
            --i; // the escape's second byte is read again
            continue;
        }
        }
    }
}

template <class Sink>
void decodeShiftJis(QByteArrayView s, Sink& out) {
    const Index jis0208 = indexes::jis0208;
    const auto single = [&out](int b) {
        // Bytes up to 0x80 are themselves and 0xA1 to 0xDF are half-width katakana. 0x81 to 0x9F
        // and 0xE0 to 0xFC are leads; 0xA0 and 0xFD to 0xFF are errors.
        if (b <= 0x80)
            out.put(char32_t(b));
        else if (inRange(b, 0xA1, 0xDF))
            out.put(char32_t(0xFF61 - 0xA1 + b));
        else if (!inRange(b, 0x81, 0x9F) && !inRange(b, 0xE0, 0xFC))
            out.fail();
        else
            return false;
        return true;
    };
    decodeLeadAndTrail(s, out, single, [&jis0208](int lead, int b) -> Named {
        if (!inRange(b, 0x40, 0x7E) && !inRange(b, 0x80, 0xFC))
            return {0, 0};
        // Leads skip 0xA0 to 0xDF and trails skip 0x7F. 0x81 0x40 gives pointer 0, and 0xE0 0x40
        // gives 31*188 = 5828.
        const int pointer = (lead - (lead < 0xA0 ? 0x81 : 0xC1)) * 188 + b - (b < 0x7F ? 0x40 : 0x41);
        // Pointers 8836 to 10715 map onto U+E000 to U+E757.
        if (inRange(pointer, 8836, 10715))
            return {char32_t(0xE000 - 8836 + pointer), 0}; // the user-defined area
        return {at(jis0208, std::size_t(pointer)), 0};
    });
}

template <class Sink>
void decodeEucKr(QByteArrayView s, Sink& out) {
    const Index index = indexes::euc_kr;
    decodeLeadAndTrail(s, out, [&out](int b) { return asciiOrError(b, out); }, [&index](int lead, int b) -> Named {
        // Trails run 0x41 to 0xFE without a gap: 0x81 0x41 gives pointer 0.
        if (!inRange(b, 0x41, 0xFE))
            return {0, 0};
        return {at(index, std::size_t((lead - 0x81) * 190 + b - 0x41)), 0};
    });
}

// The encodings of more bytes a character (less ISO-2022-JP), each by its
// decoder.
template <class Sink>
void decodeMultiByte(Encoding e, QByteArrayView s, Sink& out) {
    // Any encoding but the five named cases is decoded as EUC-KR.
    switch (e) {
    case E::Gbk:
    case E::Gb18030:
        decodeGb18030(s, out);
        break;
    case E::Big5:
        decodeBig5(s, out);
        break;
    case E::EucJp:
        decodeEucJp(s, out);
        break;
    case E::ShiftJis:
        decodeShiftJis(s, out);
        break;
    default:
        decodeEucKr(s, out);
        break;
    }
}

// ---- encoding ----

// The text's code points; nothing when it holds a lone surrogate.
std::optional<std::vector<char32_t>> codePoints(QStringView text) {
    // Reserves one code point per UTF-16 unit, the most the text can hold.
    std::vector<char32_t> points;
    points.reserve(std::size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        // A high surrogate pairs only with a low surrogate right after it. Any other surrogate is
        // lone, and encode then gives no bytes.
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            points.push_back(QChar::surrogateToUcs4(u, text[i + 1].unicode()));
            ++i;
        } else if (QChar::isSurrogate(u)) {
            return std::nullopt;
        } else {
            points.push_back(u);
        }
    }
    return points;
}

void twoBytes(QByteArray& out, int lead, int trail) {
    out += char(lead);
    out += char(trail);
}

bool encodeIso2022Jp(const std::vector<char32_t>& points, QByteArray& out) {
    enum { Ascii, Roman, Jis0208 } state = Ascii;
    for (const char32_t c : points) {
        // SO, SI and ESC would change the reader's state, so a text holding them is not written at
        // all.
        if (c == 0x0E || c == 0x0F || c == 0x1B)
            return false;
        // Roman mode writes ASCII too, except for 0x5C and 0x7E, which mean ¥ and ‾ there. Staying
        // in Roman saves an escape.
        if (c < 0x80 && (state == Ascii || (state == Roman && c != 0x5C && c != 0x7E))) {
            out += char(c);
            continue;
        }
        if ((c == 0xA5 || c == 0x203E) && state == Roman) {
            out += char(c == 0xA5 ? 0x5C : 0x7E);
            continue;
        }
        // Text "a¥b" is written 61, 1B 28 4A 5C, 62, 1B 28 42: ¥ switches to Roman, and 'b' stays
        // in Roman.
        if (c < 0x80) {
            out += "\x1B(B";
            out += char(c);
            state = Ascii;
            continue;
        }
        if (c == 0xA5 || c == 0x203E) {
            out += "\x1B(J";
            out += char(c == 0xA5 ? 0x5C : 0x7E);
            state = Roman;
            continue;
        }
        // Half-width katakana would come back as full-width ones.
        const auto pointer = pointerOf(jis0208Reverse(), c);
        if (!pointer)
            return false;
        if (state != Jis0208) {
            out += "\x1B$B";
            state = Jis0208;
        }
        // Row and cell of 94 each, from 0x21.
        twoBytes(out, *pointer / 94 + 0x21, *pointer % 94 + 0x21);
    }
    // Text always ends in ASCII mode, so text that follows reads as ASCII.
    if (state != Ascii)
        out += "\x1B(B";
    return true;
}

// out may hold part of the text when this returns false; encode then gives nothing.
bool encodeTo(Encoding e, const std::vector<char32_t>& points, QByteArray& out) {
    if (e == E::Iso2022Jp)
        return encodeIso2022Jp(points, out);
    if (isMultiByteEncoding(e)) {
        const MultiByteForms& forms = multiByteForms(e);
        for (const char32_t c : points) {
            unsigned char bytes[4];
            const int n = forms.bytesOf(c, bytes);
            if (!n)
                return false;
            out.append(reinterpret_cast<const char*>(bytes), n);
        }
        return true;
    }
    for (const char32_t c : points) {
        if (c < 0x80) {
            out += char(c);
            continue;
        }
        if (e == E::XUserDefined) {
            // The inverse of decode: U+F780 to U+F7FF are written as 0x80 to 0xFF, and any other
            // code point above ASCII has no byte.
            if (c < 0xF780 || c > 0xF7FF)
                return false;
            out += char(c - 0xF780 + 0x80);
            continue;
        }
        // The slot is found again for each character. Encodings with no slot write no character
        // above ASCII.
        const int slot = singleByteSlot(e);
        const unsigned char byte = slot < 0 ? 0 : singleByteForms(slot).byteOf(c);
        // A byte of 0 from byteOf means the character has none.
        if (!byte)
            return false;
        out += char(byte);
    }
    return true;
}

} // namespace

Encoding forLabel(QByteArrayView label) {
    // The comparison ignores ASCII case, so " UTF8 " gives Utf8. An unknown label gives None.
    const QByteArrayView trimmed = trimmedLabel(label);
    for (const Label& known : kLabels) {
        if (ascii::equalNoCase(trimmed, known.label))
            return known.encoding;
    }
    return E::None;
}

QByteArrayView name(Encoding encoding) {
    // Indexes kNames by the enum's value.
    return kNames[std::size_t(encoding)];
}

std::span<const Label> labels() {
    return kLabels;
}

QString decode(Encoding e, QByteArrayView bytes, bool* errors) {
    // The table decoders write at most one UTF-16 unit per byte, so this reserve is enough for
    // them.
    Out out(bytes.size());
    switch (e) {
    case E::Utf8:
        decodeUtf8(bytes, out);
        break;
    case E::Utf16Be:
    case E::Utf16Le:
        decodeUtf16(bytes, e == E::Utf16Be, out);
        break;
    case E::Utf32Le:
    case E::Utf32Be:
        decodeUtf32(bytes, e == E::Utf32Be, out);
        break;
    case E::XUserDefined:
        // 0x80 to 0xFF map to U+F780 to U+F7FF, so every byte decodes.
        for (const char ch : bytes) {
            const auto b = static_cast<unsigned char>(ch);
            out.put(b < 0x80 ? char32_t(b) : char32_t(0xF780 + b - 0x80));
        }
        break;
    case E::Gbk:
    case E::Gb18030:
    case E::Big5:
    case E::EucJp:
    case E::ShiftJis:
    case E::EucKr:
        decodeMultiByte(e, bytes, out);
        break;
    case E::Iso2022Jp:
        decodeIso2022Jp(bytes, out);
        break;
    case E::None:
    case E::Replacement:
        // Any non-empty input becomes a single U+FFFD, and empty input stays empty.
        if (!bytes.isEmpty())
            out.fail();
        break;
    default:
        // Reached by the single-byte encodings, whose slot indexes kSingleByte.
        decodeSingleByte(bytes, *kSingleByte[std::size_t(singleByteSlot(e))].table, out);
        break;
    }
    if (errors)
        *errors = out.error;
    return out.text;
}

bool isSingleByte(Encoding encoding) {
    return singleByteSlot(encoding) >= 0;
}

QByteArray singleByteToUtf8(Encoding encoding, QByteArrayView bytes, bool* exact) {
    // The encoding must be one for which isSingleByte is true; otherwise the slot is -1.
    return singleByteForms(singleByteSlot(encoding)).toUtf8(bytes, exact);
}

std::optional<QByteArray> utf8ToSingleByte(Encoding encoding, QByteArrayView utf8) {
    return singleByteForms(singleByteSlot(encoding)).fromUtf8(utf8);
}

bool isMultiByte(Encoding encoding) {
    return isMultiByteEncoding(encoding);
}

QByteArray multiByteToUtf8(Encoding encoding, QByteArrayView bytes, bool* exact) {
    // exact is set by Utf8Out::finish: true only if the text written back gives every byte read.
    Utf8Out out(bytes, multiByteForms(encoding));
    decodeMultiByte(encoding, bytes, out);
    return out.finish(exact);
}

std::optional<QByteArray> utf8ToMultiByte(Encoding encoding, QByteArrayView utf8) {
    const MultiByteForms& forms = multiByteForms(encoding);
    // gb18030 writes four bytes for some characters of two in UTF-8; the
    // others no more than UTF-8 takes.
    return writeUtf8As(utf8, encoding == E::Gb18030 ? 2 : 1,
                       [&forms](char32_t c, unsigned char* w) { return c ? forms.bytesOf(c, w) : 0; });
}

std::optional<QByteArray> encode(Encoding encoding, QStringView text) {
    // None and Replacement have no bytes for any text, not even empty text.
    if (encoding == E::None || encoding == E::Replacement)
        return std::nullopt;
    const std::optional<std::vector<char32_t>> points = codePoints(text);
    if (!points)
        return std::nullopt;
    // By this point the text is known to hold no lone surrogate.
    if (encoding == E::Utf8)
        return text.toUtf8();
    QByteArray out;
    out.reserve(text.size());
    if (encoding == E::Utf16Be || encoding == E::Utf16Le) {
        // The text's UTF-16 units are written as they are, so surrogate pairs need no handling. In
        // UTF-16LE, é (U+00E9) gives E9 00.
        for (const QChar u : text) {
            const int high = u.unicode() >> 8, low = u.unicode() & 0xFF;
            encoding == E::Utf16Be ? twoBytes(out, high, low) : twoBytes(out, low, high);
        }
        return out;
    }
    if (encoding == E::Utf32Be || encoding == E::Utf32Le) {
        // In UTF-32BE, U+1F600 gives 00 01 F6 00, high byte first.
        for (const char32_t c : *points)
            for (int i = 0; i < 4; ++i)
                out += char(c >> (encoding == E::Utf32Be ? 24 - 8 * i : 8 * i));
        return out;
    }
    // Single-byte, multi-byte, x-user-defined and ISO-2022-JP all go through encodeTo, which fails
    // on the first character it cannot write.
    if (!encodeTo(encoding, *points, out))
        return std::nullopt;
    return out;
}

} // namespace pagetext
