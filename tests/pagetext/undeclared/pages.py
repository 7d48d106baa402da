#!/usr/bin/env python3
"""Writes the corpus of pages that declare no encoding, for one size of
page, into a folder: each language of prose.txt in each of its encodings,
encoded by Python's own codecs (not the code under test), and
manifest.json, which tells each document's text as its author wrote it.

    pages.py prose.txt FOLDER short|paragraph|longer|words

short: a sentence a page, and a script and a style sheet holding one, each
used by a page that declares the encoding; paragraph: a paragraph a page;
longer: several paragraphs, some KB a page; words: four words of a
sentence a page, one of them at least beyond ASCII (four characters of
Chinese, Japanese or Korean), with too few letters beyond ASCII for a
detector's statistics; flawed: a short page of 200 to 1,000 bytes in a
multi-byte encoding or Greek with one flaw after the paragraph judged (a
footer written in windows-1252, a stray byte FF, the file's last
character cut by a broken transfer)."""

import json
import os
import random
import re
import sys

from MakeProse import CODECS, encodes

WIDE = {"ja", "zh_CN", "zh_TW", "ko"}

# Documents of each size for each language and encoding, and the
# characters of prose in one paragraph.
PLAN = {
    "short": {"pages": 6, "paragraphs": 1, "chars": 0},
    "paragraph": {"pages": 6, "paragraphs": 1, "chars": 400},
    "longer": {"pages": 3, "paragraphs": 6, "chars": 600},
    "words": {"pages": 8, "paragraphs": 1, "words": 4},
    "flawed": {"pages": 12, "paragraphs": 1, "chars": 0},
}

# The encodings of the flawed pages, and their flaws: a footer an author
# pasted from a Western page, a byte no text of the encoding holds, and
# (in the encodings of more bytes) the last character cut.
FLAWED = {"shift_jis", "euc-jp", "gbk", "big5", "euc-kr", "windows-1253", "iso-8859-7"}
MULTI_BYTE = {"shift_jis", "euc-jp", "gbk", "big5", "euc-kr"}
FOOTER = b"<footer>\xa9 2009 Example Shop</footer>\r\n"


def flawed_page(title, judged, more, flaw, codec, rng):
    """The page's bytes: the paragraph judged, then one more with the
    flaw."""
    head = f"<!DOCTYPE html>\r\n<html><head><title>{title}</title></head>\r\n<body>\r\n<p id=\"t\">{judged}</p>\r\n<p>"
    out = head.encode(codec)
    if flaw == "cut":
        more = more.rstrip("".join(chr(c) for c in range(128)))
        return out + more.encode(codec)[:-1]
    if flaw == "stray":
        at = rng.randrange(1, len(more))
        out += more[:at].encode(codec) + b"\xff" + more[at:].encode(codec)
    else:
        out += more.encode(codec)
    out += b"</p>\r\n"
    if flaw == "footer":
        out += FOOTER
    return out + b"</body></html>\r\n"


def read_prose(path):
    languages = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("#") or not line:
                continue
            if line.startswith("["):
                code, rest = line[1:].split("] ", 1)
                name, labels = rest.split(": ")
                languages.append({"code": code, "name": name, "labels": labels.split(), "sentences": []})
            else:
                languages[-1]["sentences"].append(line)
    return languages


def paragraph(sentences, rng, chars, wide):
    """Sentences in a row from a random place, until the paragraph holds
    chars characters (one sentence for 0)."""
    at = rng.randrange(len(sentences))
    text = sentences[at]
    wanted = chars // 2 if wide else chars
    while len(text) < wanted:
        at = (at + 1) % len(sentences)
        text += ("" if wide else " ") + sentences[at]
    return text


def words(sentences, rng, count, wide):
    """count words in a row from a random sentence, one of them at least
    beyond ASCII; count characters beyond ASCII in a row for a language
    written without spaces."""
    while True:
        sentence = sentences[rng.randrange(len(sentences))]
        if wide:
            runs = [m.group() for m in re.finditer(r"[^\x00-\x7F]{%d,}" % count, sentence)]
            if runs:
                run = runs[rng.randrange(len(runs))]
                at = rng.randrange(len(run) - count + 1)
                return run[at:at + count]
            continue
        tokens = sentence.split()
        starts = [i for i in range(len(tokens) - count + 1) if not " ".join(tokens[i:i + count]).isascii()]
        if starts:
            at = starts[rng.randrange(len(starts))]
            return " ".join(tokens[at:at + count])


def page(title, paragraphs):
    body = "".join(f'<p id="t">{p}</p>\r\n' for p in paragraphs)
    return (f"<!DOCTYPE html>\r\n<html><head><title>{title}</title></head>\r\n<body>\r\n{body}</body></html>\r\n")


def host(document, kind, label):
    head = f'<!DOCTYPE html><html><head><meta charset="{label}">'
    if kind == "script":
        return (head + f'<script src="{document}"></script></head><body><p id="t"></p>'
                "<script>document.getElementById('t').textContent = t;</script></body></html>")
    return head + f'<link rel="stylesheet" href="{document}"></head><body><p id="t"></p></body></html>'


def main():
    prose, folder, size = sys.argv[1], sys.argv[2], sys.argv[3]
    plan = PLAN[size]
    manifest = []

    def write(name, text, label):
        with open(os.path.join(folder, name), "wb") as f:
            f.write(text.encode(CODECS[label]))

    for language in read_prose(prose):
        code = language["code"]
        for label in language["labels"]:
            rng = random.Random(f"{code} {label} {size}")
            sentences = [s for s in language["sentences"] if encodes(s, label)]
            about = f"{language['name']} in {label}"
            if size == "flawed":
                if label not in FLAWED:
                    continue
                flaws = ["footer", "stray", "cut"] if label in MULTI_BYTE else ["footer", "stray"]
                for i in range(plan["pages"]):
                    flaw = flaws[i % len(flaws)]
                    # 200 to 1,000 bytes in all.
                    chars = rng.randrange(40, 180) if code in WIDE else rng.randrange(60, 400)
                    judged = paragraph(sentences, rng, chars, False)
                    more = paragraph(sentences, rng, chars // 2, False)
                    name = f"{code}.{label}.{flaw}{i}.html"
                    with open(os.path.join(folder, name), "wb") as f:
                        f.write(flawed_page(f"{language['name']} {i}", judged, more, flaw, CODECS[label], rng))
                    manifest.append({"file": name, "kind": "page", "about": f"{name}: {about}, a short page with a {flaw} flaw",
                                     "texts": [judged]})
                continue
            for i in range(plan["pages"]):
                if "words" in plan:
                    texts = [words(sentences, rng, plan["words"], code in WIDE)]
                else:
                    texts = [paragraph(sentences, rng, plan["chars"], code in WIDE) for _ in range(plan["paragraphs"])]
                name = f"{code}.{label}.{size}{i}.html"
                write(name, page(f"{language['name']} {i}", texts), label)
                manifest.append({"file": name, "kind": "page", "about": f"{name}: {about}, {size} page", "texts": texts})
            if size != "short":
                continue
            for kind, suffix, text in (("script", "js", 'var t = "{}";\r\n'), ("style sheet", "css", '#t::after {{ content: "{}" }}\r\n')):
                sentence = paragraph(sentences, rng, 0, code in WIDE)
                name = f"{code}.{label}.{suffix}"
                write(name, text.format(sentence), label)
                with open(os.path.join(folder, name + ".html"), "w", encoding="ascii") as f:
                    f.write(host(name, kind.split()[0], label))
                manifest.append({"file": name, "kind": kind, "host": name + ".html",
                                 "about": f"{name}: {about}, a {kind}, used by a page that declares it", "texts": [sentence]})
    with open(os.path.join(folder, "manifest.json"), "w", encoding="utf-8") as f:
        json.dump(manifest, f, ensure_ascii=False, indent=0)


if __name__ == "__main__":
    main()
