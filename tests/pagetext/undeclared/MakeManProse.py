#!/usr/bin/env python3
"""Writes manprose.txt: real sentences in each language of Debian's
translated manual pages (the manpages-xx packages), prose of another
source than the translation catalogues the letter table was learnt from,
in prose.txt's form, so that the test needs none of the packages. The
head records each package and its version. Run it again only to change
the languages, with the packages installed:

    apt-get install manpages-de manpages-fr ...   (the PACKAGES below)
    python3 tests/pagetext/undeclared/MakeManProse.py"""

import gzip
import os
import random
import re
import subprocess

from MakeProse import NOT_PROSE, as_written, encodes, within_budget

# Each language, its name, its usual legacy encodings (the Encoding
# Standard's labels) and the package its manual pages come in.
LANGUAGES = [
    ("ru", "Russian", ["windows-1251", "koi8-r", "ibm866"], "manpages-ru"),
    ("uk", "Ukrainian", ["windows-1251", "koi8-u"], "manpages-uk"),
    ("sr", "Serbian", ["windows-1251"], "manpages-sr"),
    ("cs", "Czech", ["windows-1250", "iso-8859-2"], "manpages-cs"),
    ("pl", "Polish", ["windows-1250", "iso-8859-2"], "manpages-pl"),
    ("hu", "Hungarian", ["windows-1250", "iso-8859-2"], "manpages-hu"),
    ("ro", "Romanian", ["windows-1250"], "manpages-ro"),
    ("el", "Greek", ["windows-1253", "iso-8859-7"], "manpages-el"),
    ("tr", "Turkish", ["windows-1254"], "manpages-tr"),
    ("vi", "Vietnamese", ["windows-1258"], "manpages-vi"),
    ("ja", "Japanese", ["shift_jis", "euc-jp"], "manpages-ja"),
    ("zh_CN", "Chinese (simplified)", ["gbk"], "manpages-zh"),
    ("zh_TW", "Chinese (traditional)", ["big5"], "manpages-zh"),
    ("fr", "French", ["windows-1252"], "manpages-fr"),
    ("de", "German", ["windows-1252"], "manpages-de"),
    ("es", "Spanish", ["windows-1252"], "manpages-es"),
    ("it", "Italian", ["windows-1252"], "manpages-it"),
    ("nl", "Dutch", ["windows-1252"], "manpages-nl"),
    ("sv", "Swedish", ["windows-1252"], "manpages-sv"),
    ("fi", "Finnish", ["windows-1252"], "manpages-fi"),
    ("da", "Danish", ["windows-1252"], "manpages-da"),
]
WIDE = {"ja", "zh_CN", "zh_TW"}

# Font changes and the escapes that stand for plain characters; a line
# holding any other escape is left out.
ESCAPES = [(re.compile(r"\\f(\[[A-Z]*\]|\(..|.)"), ""), (re.compile(r"\\&|\\:|\\%"), ""),
           (re.compile(r"\\-"), "-"), (re.compile(r"\\\(aq"), "'")]
SENTENCE_END = re.compile(r"(?<=[.!?。！？])\s+|(?<=[。！？])")


def version(package):
    return subprocess.run(["dpkg-query", "-W", "-f", "${Version}", package], capture_output=True, text=True,
                          check=True).stdout


def pages(code, package):
    """The package's manual pages in the language, in order."""
    files = subprocess.run(["dpkg", "-L", package], capture_output=True, text=True, check=True).stdout.split("\n")
    return sorted(f for f in files if f.startswith(f"/usr/share/man/{code}/man") and f.endswith(".gz"))


def paragraphs(path):
    """The text lines of a page, joined between requests."""
    with gzip.open(path, "rb") as f:
        try:
            source = f.read().decode("utf-8")
        except UnicodeDecodeError:
            return
    lines = []
    for line in source.split("\n"):
        if line.startswith((".", "'")):
            if lines:
                yield " ".join(lines)
            lines = []
            continue
        for escape, plain in ESCAPES:
            line = escape.sub(plain, line)
        if "\\" in line:
            lines = []
            continue
        lines.append(line.strip())
    if lines:
        yield " ".join(lines)


def sentences(code, labels, package):
    seen = set()
    for path in pages(code, package):
        for text in paragraphs(path):
            for sentence in SENTENCE_END.split(text):
                sentence = sentence.strip()
                if not (12 if code in WIDE else 30) <= len(sentence) <= 300 or NOT_PROSE.search(sentence):
                    continue
                sentence = as_written(sentence, code, labels[0])
                if sentence in seen or sentence.isascii() or not encodes(sentence, labels[0]):
                    continue
                seen.add(sentence)
                yield sentence


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    packages = sorted({package for *_, package in LANGUAGES})
    lines = [
        "# Prose for the corpus of pages that declare no encoding, written by",
        "# MakeManProse.py from Debian's translated manual pages: one block a",
        "# language, its usual legacy encodings after its name, one sentence a",
        "# line in UTF-8. From: " + ", ".join(f"{p} {version(p)}" for p in packages),
    ]
    for code, language, labels, package in LANGUAGES:
        found = list(sentences(code, labels, package))
        random.Random(code).shuffle(found)
        lines.append(f"[{code}] {language}: {' '.join(labels)}")
        lines.extend(within_budget(language, found, code in WIDE))
    with open(os.path.join(here, "manprose.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
