#!/usr/bin/env python3
"""Writes prose.txt: real sentences in each language the undeclared-page
corpus holds, taken once from the translation catalogues Debian's packages
install (GLib, GTK, PAM, PackageKit and others), so that the test needs none
of them. Run it again only to change the languages:

    python3 tests/pagetext/undeclared/MakeProse.py

Each language's block begins with "[code] Name: label label ...", the
encodings its undeclared pages are usually written in, by the labels of the
Encoding Standard; every sentence after it is in UTF-8, as its author wrote
it in the first of them."""

import gettext
import os
import re
import unicodedata

LANGUAGES = [
    ("ru", "Russian", ["windows-1251", "koi8-r", "ibm866", "x-mac-cyrillic"]),
    ("uk", "Ukrainian", ["windows-1251", "koi8-u"]),
    ("be", "Belarusian", ["windows-1251"]),
    ("bg", "Bulgarian", ["windows-1251"]),
    ("sr", "Serbian", ["windows-1251"]),
    ("cs", "Czech", ["windows-1250", "iso-8859-2"]),
    ("sk", "Slovak", ["windows-1250"]),
    ("pl", "Polish", ["windows-1250", "iso-8859-2"]),
    ("hu", "Hungarian", ["windows-1250", "iso-8859-2"]),
    ("sl", "Slovenian", ["windows-1250"]),
    ("hr", "Croatian", ["windows-1250"]),
    ("ro", "Romanian", ["windows-1250"]),
    ("lt", "Lithuanian", ["windows-1257", "iso-8859-13", "iso-8859-4"]),
    ("lv", "Latvian", ["windows-1257", "iso-8859-13", "iso-8859-4"]),
    ("et", "Estonian", ["windows-1257"]),
    ("el", "Greek", ["windows-1253", "iso-8859-7"]),
    ("tr", "Turkish", ["windows-1254"]),
    ("he", "Hebrew", ["windows-1255", "iso-8859-8"]),
    ("ar", "Arabic", ["windows-1256"]),
    ("th", "Thai", ["windows-874"]),
    ("vi", "Vietnamese", ["windows-1258"]),
    ("ja", "Japanese", ["shift_jis", "euc-jp", "iso-2022-jp"]),
    ("zh_CN", "Chinese (simplified)", ["gbk"]),
    ("zh_TW", "Chinese (traditional)", ["big5"]),
    ("ko", "Korean", ["euc-kr"]),
    ("fr", "French", ["windows-1252"]),
    ("de", "German", ["windows-1252"]),
    ("es", "Spanish", ["windows-1252"]),
    ("pt", "Portuguese", ["windows-1252"]),
    ("it", "Italian", ["windows-1252"]),
    ("nl", "Dutch", ["windows-1252"]),
    ("sv", "Swedish", ["windows-1252"]),
    ("fi", "Finnish", ["windows-1252"]),
]

# Python's codec for each label, which the test encodes pages with.
CODECS = {
    "windows-1250": "cp1250", "windows-1251": "cp1251", "windows-1252": "cp1252", "windows-1253": "cp1253",
    "windows-1254": "cp1254", "windows-1255": "cp1255", "windows-1256": "cp1256", "windows-1257": "cp1257",
    "windows-1258": "cp1258", "windows-874": "cp874", "koi8-r": "koi8_r", "koi8-u": "koi8_u", "ibm866": "cp866", "x-mac-cyrillic": "mac_cyrillic",
    "iso-8859-2": "iso8859_2", "iso-8859-4": "iso8859_4", "iso-8859-7": "iso8859_7", "iso-8859-8": "iso8859_8",
    "iso-8859-13": "iso8859_13",
    "shift_jis": "cp932", "euc-jp": "euc_jp", "iso-2022-jp": "iso2022_jp", "gbk": "gbk", "big5": "big5",
    "euc-kr": "cp949",
}

DOMAINS = ["glib20", "gtk30", "gtk30-properties", "gdk-pixbuf", "Linux-PAM", "PackageKit", "software-properties",
           "appstream", "grep", "libapt-pkg6.0", "gstreamer-1.0", "python-apt", "at-spi2-core",
           "gsettings-desktop-schemas", "shared-mime-info", "xkeyboard-config"]

# Characters per language: enough for a page of several KB.
WIDE = {"ja", "zh_CN", "zh_TW", "ko"}
BUDGET = 4500
WIDE_BUDGET = 2200

# Markup, placeholders, mnemonics, paths and quotes: not prose a page holds
# as it stands (quotes would end a script's or style sheet's string).
NOT_PROSE = re.compile(r"[%<>&_{}\\$@|/=\"#*\[\]\t\n]|\s\s|^\s|\s$|\.\.\.$|https?:")


def encodes(text, label):
    try:
        text.encode(CODECS[label])
        return True
    except UnicodeEncodeError:
        return False


def as_written(text, code, label):
    """The sentence as an author writing the encoding would type it."""
    if code == "ro":
        # windows-1250 has the letters with a cedilla only.
        text = text.translate(str.maketrans("șțȘȚ", "şţŞŢ"))
    if label == "windows-1258":
        # Vietnamese in windows-1258: a base letter it holds, then the
        # combining tone marks.
        out = []
        for c in text:
            if encodes(c, label):
                out.append(c)
                continue
            d = unicodedata.normalize("NFD", c)
            for k in range(len(d), 0, -1):
                head = unicodedata.normalize("NFC", d[:k])
                if len(head) == 1 and encodes(head + d[k:], label):
                    out.append(head + d[k:])
                    break
            else:
                out.append(c)
        text = "".join(out)
    return text


def sentences(code, labels):
    seen = set()
    for domain in DOMAINS:
        path = f"/usr/share/locale/{code}/LC_MESSAGES/{domain}.mo"
        if not os.path.exists(path):
            continue
        with open(path, "rb") as f:
            catalog = gettext.GNUTranslations(f)._catalog
        for key in sorted(catalog, key=str):
            text = catalog[key]
            original = key[0] if isinstance(key, tuple) else key
            if not original or text == original or NOT_PROSE.search(text):
                continue
            if not (12 if code in WIDE else 30) <= len(text) <= 300:
                continue
            text = as_written(text, code, labels[0])
            if text in seen or not encodes(text, labels[0]) or text.isascii():
                continue
            seen.add(text)
            yield text


def within_budget(language, texts, wide):
    """The first of the texts, up to a language's budget of characters
    (a smaller one for scripts whose characters say more); too few to fill
    half of it ends the run."""
    budget = WIDE_BUDGET if wide else BUDGET
    taken = []
    for text in texts:
        if budget <= 0:
            break
        taken.append(text)
        budget -= len(text)
    if budget > (WIDE_BUDGET if wide else BUDGET) // 2:
        raise SystemExit(f"{language}: not enough prose")
    return taken


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    lines = [
        "# Prose for the corpus of pages that declare no encoding, written by",
        "# MakeProse.py from Debian's translation catalogues: one block a language,",
        "# its usual legacy encodings after its name, one sentence a line in UTF-8.",
    ]
    for code, language, labels in LANGUAGES:
        lines.append(f"[{code}] {language}: {' '.join(labels)}")
        lines.extend(within_budget(language, sentences(code, labels), code in WIDE))
    with open(os.path.join(here, "prose.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
