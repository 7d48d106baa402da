#!/usr/bin/env python3
"""Writes platform/EncodingIndexes.cpp: the mapping tables of the legacy
encodings that browsers read, as headless Chromium's TextDecoder decodes
them (every single byte, every byte pair, every four-byte GB18030 sequence
of the Basic Multilingual Plane).

    python3 platform/EncodingIndexes.py [path to chromium]

The tables go out as runs (a start value and a length of consecutive code
points), deflated and in base64, so that the source stays small.
"""
import base64, json, os, re, struct, subprocess, sys, tempfile, zlib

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


def varint(n, out):
    while True:
        if n < 0x80:
            out.append(n)
            return
        out.append(0x80 | (n & 0x7F))
        n >>= 7


def runs(values, out):
    """A table as runs: 0 and a count for unmapped pointers, else the
    zigzag difference from the last value plus one and the run's length."""
    varint(len(values), out)
    previous, i = 0, 0
    while i < len(values):
        j = i + 1
        if values[i] == 0:
            while j < len(values) and values[j] == 0:
                j += 1
            varint(0, out)
        else:
            while j < len(values) and values[j] == values[j - 1] + 1:
                j += 1
            delta = values[i] - previous
            varint((delta * 2 if delta >= 0 else -delta * 2 - 1) + 1, out)
            previous = values[j - 1]
        varint(j - i, out)
        i = j


def main():
    chromium = sys.argv[1] if len(sys.argv) > 1 else "chromium"
    t = chromium_tables(chromium)
    # The four-byte part of GB18030 as ranges where code point and pointer
    # rise together: pairs of first pointer and first code point.
    ranges, last = [], None
    for p, c in enumerate(t["four"]):
        if c and (last is None or c - p != last):
            ranges.append((p, c))
            last = c - p
    blob = bytearray()
    for label in SINGLE_BYTE:
        runs(t["single"][label], blob)
    for name in ["jis0208", "jis0212", "euckr", "big5", "gb18030"]:
        runs(t[name], blob)
    runs([p for p, _ in ranges], blob)
    runs([c for _, c in ranges], blob)
    packed = base64.b64encode(struct.pack(">I", len(blob)) + zlib.compress(bytes(blob), 9)).decode()
    lines = [packed[i:i + 100] for i in range(0, len(packed), 100)]
    target = os.path.join(os.path.dirname(os.path.abspath(__file__)), "EncodingIndexes.cpp")
    with open(target, "w") as f:
        f.write("// Written by EncodingIndexes.py beside this file: do not edit.\n"
                '#include "platform/Encodings.h"\n\n'
                "namespace platform::encodings::data {\n\n"
                "// In lines, as compilers take string literals of a bounded length.\n"
                "const char* const kPackedIndexes[] = {\n")
        f.write("".join('    "%s",\n' % line for line in lines))
        f.write("    nullptr};\n\n} // namespace platform::encodings::data\n")
    print("%d bytes of tables, %d characters packed, %d GB18030 ranges" % (len(blob), len(packed), len(ranges)))


if __name__ == "__main__":
    main()
