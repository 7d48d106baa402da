#!/usr/bin/env python3
"""Writes the index files beside this script: the mapping tables of the
legacy encodings that browsers read, as headless Chromium's TextDecoder
decodes them (every single byte, every byte pair, every four-byte GB18030
sequence of the Basic Multilingual Plane).

    python3 pagetext/indexes/EncodingIndexes.py [path to chromium]

Each file is in the Encoding Standard's index form: one pointer and its
code point a line (the character after them, where it prints), with the
pointers' range and the count of lines in its head. The build makes the
program's tables from them (MakeIndexTables.cpp) and checks both.
"""
import json, os, re, subprocess, sys, tempfile, unicodedata

SINGLE_BYTE = ["ibm866", "iso-8859-2", "iso-8859-3", "iso-8859-4", "iso-8859-5", "iso-8859-6",
               "iso-8859-7", "iso-8859-8", "iso-8859-10", "iso-8859-13", "iso-8859-14",
               "iso-8859-15", "iso-8859-16", "koi8-r", "koi8-u", "macintosh", "windows-874",
               "windows-1250", "windows-1251", "windows-1252", "windows-1253", "windows-1254",
               "windows-1255", "windows-1256", "windows-1257", "windows-1258", "x-mac-cyrillic"]

PAGE = r"""<!DOCTYPE html><meta charset="utf-8"><pre id="out"></pre><script>
function one(label, bytes) {
  const s = new TextDecoder(label).decode(new Uint8Array(bytes));
  const cps = Array.from(s, c => c.codePointAt(0));
  return cps.length === 1 && cps[0] !== 0xFFFD ? cps[0] : 0;
}
const out = {single: {}};
for (const label of SINGLE)
  out.single[label] = Array.from({length: 128}, (_, i) => one(label, [0x80 + i]));
// jis0208 through Shift_JIS, which reaches every pointer.
out.jis0208 = [];
for (let p = 0; p < 11280; ++p) {
  const lead = Math.floor(p / 188), trail = p % 188;
  out.jis0208.push(p >= 8836 && p < 10716 ? 0 :
    one("shift_jis", [lead + (lead < 0x1F ? 0x81 : 0xC1), trail + (trail < 0x3F ? 0x40 : 0x41)]));
}
out.jis0212 = [];
for (let p = 0; p < 94 * 94; ++p)
  out.jis0212.push(one("euc-jp", [0x8F, 0xA1 + Math.floor(p / 94), 0xA1 + p % 94]));
out.euckr = [];
for (let p = 0; p < 126 * 190; ++p)
  out.euckr.push(one("euc-kr", [0x81 + Math.floor(p / 190), 0x41 + p % 190]));
out.big5 = [];
for (let p = 0; p < 126 * 157; ++p) {
  const trail = p % 157;
  out.big5.push(one("big5", [0x81 + Math.floor(p / 157), trail + (trail < 0x3F ? 0x40 : 0x62)]));
}
out.gb18030 = [];
for (let p = 0; p < 126 * 190; ++p) {
  const trail = p % 190;
  out.gb18030.push(one("gb18030", [0x81 + Math.floor(p / 190), trail + (trail < 0x3F ? 0x40 : 0x41)]));
}
out.four = [];
for (let p = 0; p < 39420; ++p)
  out.four.push(one("gb18030", [0x81 + Math.floor(p / 12600), 0x30 + Math.floor(p / 1260) % 10,
                               0x81 + Math.floor(p / 10) % 126, 0x30 + p % 10]));
document.getElementById("out").textContent = JSON.stringify(out);
</script>"""


def chromium_tables(chromium):
    with tempfile.TemporaryDirectory() as folder:
        page = os.path.join(folder, "tables.html")
        with open(page, "w", encoding="utf-8") as f:
            f.write(PAGE.replace("SINGLE", json.dumps(SINGLE_BYTE)))
        dom = subprocess.run([chromium, "--headless", "--no-sandbox", "--disable-gpu",
                              "--user-data-dir=" + os.path.join(folder, "profile"),
                              "--dump-dom", "file://" + page],
                             check=True, capture_output=True, text=True).stdout
    return json.loads(re.search(r'<pre id="out">(.*?)</pre>', dom, re.S).group(1))


def glyph(c):
    """The character itself where it prints on its own."""
    ch = chr(c)
    return "\t" + ch if unicodedata.category(ch)[0] not in "CZM" else ""


def write(name, about, size, pairs):
    """An index file: the pointer range and the count in its head, then a
    pointer and a code point a line."""
    width = len(str(max(size - 1, 0)))
    lines = ["# index-%s: %s" % (name, about),
             "# Written by EncodingIndexes.py from Chromium's TextDecoder: do not edit.",
             "# pointers: %d" % size,
             "# entries: %d" % len(pairs),
             ""]
    lines += ["%*d\t0x%04X%s" % (width, p, c, glyph(c)) for p, c in pairs]
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "index-%s.txt" % name), "w",
              encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


def dense(name, about, values):
    write(name, about, len(values), [(p, c) for p, c in enumerate(values) if c])


def main():
    chromium = sys.argv[1] if len(sys.argv) > 1 else "chromium"
    t = chromium_tables(chromium)
    for label in SINGLE_BYTE:
        dense(label, "bytes 0x80 to 0xFF, pointer 0 for 0x80", t["single"][label])
    dense("jis0208", "Shift_JIS, EUC-JP and ISO-2022-JP", t["jis0208"])
    dense("jis0212", "EUC-JP's three-byte sequences, read but never written", t["jis0212"])
    dense("euc-kr", "EUC-KR", t["euckr"])
    dense("big5", "Big5", t["big5"])
    dense("gb18030", "GBK and gb18030's two-byte sequences", t["gb18030"])
    # The four-byte part of GB18030 as ranges where code point and pointer
    # rise together: the first pointer and code point of each.
    ranges, last = [], None
    for p, c in enumerate(t["four"]):
        if c and (last is None or c - p != last):
            ranges.append((p, c))
            last = c - p
    write("gb18030-ranges", "gb18030's four-byte sequences below U+10000, a line per range",
          len(t["four"]), ranges)
    print("%d tables, %d GB18030 ranges" % (len(SINGLE_BYTE) + 6, len(ranges)))


if __name__ == "__main__":
    main()
