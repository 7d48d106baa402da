#pragma once

#include <array>
#include <cstdint>

// The legacy encodings' tables, made at build time from the index files in
// indexes/ (MakeIndexTables.cpp): a code point for every pointer, 0 where
// the pointer names none. Each size here is the range its file gives; a
// file of another range does not build.
namespace pagetext::indexes {

using SingleByte = std::array<char32_t, 128>; // bytes 0x80 to 0xFF

extern const SingleByte ibm866, iso_8859_2, iso_8859_3, iso_8859_4, iso_8859_5, iso_8859_6, iso_8859_7,
    iso_8859_8, iso_8859_10, iso_8859_13, iso_8859_14, iso_8859_15, iso_8859_16, koi8_r, koi8_u, macintosh,
    windows_874, windows_1250, windows_1251, windows_1252, windows_1253, windows_1254, windows_1255,
    windows_1256, windows_1257, windows_1258, x_mac_cyrillic;

extern const std::array<char32_t, 11280> jis0208; // 188 a Shift_JIS lead byte
extern const std::array<char32_t, 94 * 94> jis0212;
extern const std::array<char32_t, 126 * 190> euc_kr;
extern const std::array<char32_t, 126 * 157> big5;
extern const std::array<char32_t, 126 * 190> gb18030;

// gb18030's four-byte sequences below U+10000: from each pointer on, the
// code points rise with the pointers up to the next range's.
struct Range {
    std::uint32_t pointer;
    char32_t codePoint;
};
extern const std::array<Range, 208> gb18030_ranges;
constexpr std::uint32_t kGb18030RangesEnd = 39420; // the pointer after the last range

} // namespace pagetext::indexes
