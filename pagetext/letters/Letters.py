#!/usr/bin/env python3
"""Writes letters.txt beside this script: for each language that pages
declaring no encoding are written in, the encodings browsers guess for it
and how its letters sit beside each other, learnt from the translation
catalogues Debian's packages install (every .mo file of the language but
those the undeclared-page corpus of the tests was made from, and no
sentence of that corpus). Run it again only to change the languages:

    python3 pagetext/letters/Letters.py [--new-sources]

Every catalogue it reads is recorded in letters-sources.txt beside it,
with its package, the package's version and its checksum: a run on other
catalogues says what changed and refuses, unless told --new-sources (the
table then changes, and the corpus test judges it again).

Text is read as symbols: a letter (a combining mark too) in lower case,
with whether it was a capital kept apart; ASCII that is no letter as one
boundary, "_"; any other character as itself. For
each language the file gives, as costs (-ln p in quarter nats, rounded):

    language <code>: <label>...   the encodings browsers guess for it, by
                                  the Encoding Standard's labels; the first
                                  language is also that of foreign words
                                  (English, what ASCII words that are no
                                  word of a page's own language are judged
                                  by)
    <code> case: 6 costs          a lower-case letter, a capital: after a
                                  boundary, after a lower-case letter,
                                  after a capital
    <code> scripts: 2 costs       a letter after a letter of its own
                                  script, of another
    <code> symbols: s<cost>/<backoff> ...
                                  each symbol seen more than once; after
                                  symbol a, a symbol b with no pair below
                                  costs a's backoff plus b's cost
    <code> after <a>: b<cost> ... symbol b after symbol a, where that
                                  says more than the backoff (none for
                                  Chinese, Japanese and Korean, read by
                                  their symbols alone)

A symbol the language has no cost for costs kUnseen in Letters.cpp. The
build turns the file into the program's table (MakeLetterTable.cpp).
"""
import collections
import gettext
import glob
import hashlib
import math
import os
import re
import subprocess
import sys
import unicodedata

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "..", "..", "tests", "pagetext", "undeclared")

# Each language, and the legacy encodings browsers guess for its pages,
# the commonest first.
LANGUAGES = [
    ("ru", ["windows-1251", "koi8-r", "ibm866", "x-mac-cyrillic", "iso-8859-5"]),
    ("uk", ["windows-1251", "koi8-u", "ibm866", "x-mac-cyrillic"]),
    ("be", ["windows-1251", "koi8-u"]),
    ("bg", ["windows-1251", "koi8-r", "iso-8859-5"]),
    ("sr", ["windows-1251", "iso-8859-5"]),
    ("mk", ["windows-1251"]),
    ("cs", ["windows-1250", "iso-8859-2"]),
    ("sk", ["windows-1250", "iso-8859-2"]),
    ("pl", ["windows-1250", "iso-8859-2"]),
    ("hu", ["windows-1250", "iso-8859-2"]),
    ("sl", ["windows-1250", "iso-8859-2"]),
    ("hr", ["windows-1250", "iso-8859-2"]),
    ("ro", ["windows-1250", "iso-8859-2"]),
    ("lt", ["windows-1257", "iso-8859-13", "iso-8859-4"]),
    ("lv", ["windows-1257", "iso-8859-13", "iso-8859-4"]),
    ("et", ["windows-1257", "iso-8859-13", "windows-1252", "iso-8859-15"]),
    ("el", ["windows-1253", "iso-8859-7"]),
    ("tr", ["windows-1254"]),
    ("he", ["windows-1255", "iso-8859-8"]),
    ("ar", ["windows-1256", "iso-8859-6"]),
    ("fa", ["windows-1256"]),
    ("th", ["windows-874"]),
    ("vi", ["windows-1258"]),
    ("ja", ["shift_jis", "euc-jp"]),
    ("zh_CN", ["gbk"]),
    ("zh_TW", ["big5"]),
    ("ko", ["euc-kr"]),
    ("fr", ["windows-1252", "iso-8859-15"]),
    ("de", ["windows-1252"]),
    ("es", ["windows-1252"]),
    ("pt", ["windows-1252"]),
    ("it", ["windows-1252"]),
    ("nl", ["windows-1252"]),
    ("sv", ["windows-1252"]),
    ("fi", ["windows-1252", "iso-8859-15"]),
    ("da", ["windows-1252"]),
    ("nb", ["windows-1252"]),
    ("ca", ["windows-1252"]),
    ("gl", ["windows-1252"]),
    ("eu", ["windows-1252"]),
    ("is", ["windows-1252"]),
    ("ga", ["windows-1252"]),
]
# Foreign words: English, the source text of every catalogue (read from
# the French ones'); its pages are written in windows-1252 too.
FOREIGN = "en"
FOREIGN_LABELS = ["windows-1252"]
FOREIGN_FROM = "fr"
# Read by their symbols alone: their pairs would make the table too big.
BY_SYMBOL = {"ja", "zh_CN", "zh_TW", "ko"}

BOUNDARY = "_"
UNSEEN = 1e-6  # kUnseen in Letters.cpp
# A pair is kept where it was seen this often and its cost differs from
# the backoff's by this much; a symbol where it was seen this often.
PAIR_SEEN = 2
TELLING = math.log(4)
SYMBOL_SEEN = 2
# At most this many pairs a language, those that tell most over its text
# kept; at most this many symbols for a language read by its symbols
# alone, its commonest.
PAIRS_KEPT = 100000
SYMBOLS_KEPT = 100000
QUARTERS = 4

# Placeholders, markup, entities, URLs, escapes and mnemonics: not text.
NOT_TEXT = re.compile(r"%[-#0-9.*$lhqLjzt]*[a-zA-Z%]|<[^>]*>|&[a-z]+;|https?://\S+|\\[ntr]|_(?=\w)|\$\{?\w+\}?|\{[^}]*\}")


SOURCES = os.path.join(HERE, "letters-sources.txt")


def corpus_domains():
    sys.path.insert(0, CORPUS)
    import MakeProse
    return MakeProse.DOMAINS


def corpus_languages():
    """The languages whose catalogues of the corpus's domains gave its
    prose: only theirs are left out."""
    sys.path.insert(0, CORPUS)
    import MakeProse
    return {code for code, _, _ in MakeProse.LANGUAGES}


def stem(domain):
    """A domain without its version: gtk20 and gtk30 are one."""
    return re.sub(r"[0-9.-]", "", domain)


def catalogues(code, left_out):
    """The catalogues of a language the table learns from, in order: the
    corpus's domains left out where the corpus took prose of the language
    from them."""
    folder = f"/usr/share/locale/{code}/LC_MESSAGES"
    skipped = left_out if code in corpus_languages() else set()
    return [os.path.join(folder, name) for name in sorted(os.listdir(folder))
            if name.endswith(".mo") and stem(name[:-3]) not in skipped]


def catalogue_texts(code, source, left_out, corpus):
    """The lines of every catalogue of a language but the left-out ones:
    translations (source text for the foreign words), less the corpus's
    sentences; and how many of these were met."""
    lines, met = [], 0
    for path in catalogues(code, left_out):
        try:
            with open(path, "rb") as f:
                catalogue = gettext.GNUTranslations(f)._catalog
        except Exception:  # a catalogue gettext cannot read (a broken head)
            continue
        for key, text in sorted(catalogue.items(), key=str):
            original = key[0] if isinstance(key, tuple) else key
            if not original or text == original:
                continue
            for line in (original if source else text).split("\n"):
                if line.strip() in corpus:
                    met += 1
                    continue
                lines.append(NOT_TEXT.sub(" ", line))
    return lines, met


def is_letter(c):
    return unicodedata.category(c)[0] in "LM"


def symbols(text):
    """(symbol, capital) for each character, boundaries run together."""
    out = []
    for c in unicodedata.normalize("NFC", text):
        if is_letter(c):
            lower = c.lower()
            out.append((lower, lower != c) if len(lower) == 1 else (c, False))
        elif ord(c) < 0x80:
            if not out or out[-1][0] != BOUNDARY:
                out.append((BOUNDARY, False))
        else:
            out.append((c, False))
    return out


def script(c):
    """A letter's script, near enough: the first word of its name."""
    if unicodedata.category(c)[0] != "L":
        return None
    return unicodedata.name(c, "?").split()[0]


class Counts:
    def __init__(self):
        self.symbols = collections.Counter()
        self.pairs = collections.Counter()
        self.case = collections.Counter()
        self.scripts = collections.Counter()

    def add(self, text):
        s = [(BOUNDARY, False)] + symbols(text) + [(BOUNDARY, False)]
        s = [x for i, x in enumerate(s) if not (x[0] == BOUNDARY and i and s[i - 1][0] == BOUNDARY)]
        self.symbols.update(x for x, _ in s)
        for (a, a_capital), (b, b_capital) in zip(s, s[1:]):
            self.pairs[a, b] += 1
            if b == BOUNDARY or not is_letter(b):
                continue
            after = (2 if a_capital else 1) if a != BOUNDARY and is_letter(a) else 0
            self.case[after, b_capital] += 1
            if a != BOUNDARY and is_letter(a) and script(a) and script(b):
                self.scripts[script(a) != script(b)] += 1


def written(symbol):
    """A symbol as the file writes it: as itself, or as \\u and its code
    point where it does not show by itself (a space, a control, a mark
    that combines)."""
    if unicodedata.category(symbol)[0] in "ZCM":
        return f"\\u{ord(symbol):04X}" if ord(symbol) <= 0xFFFF else f"\\U{ord(symbol):08X}"
    return symbol


def cost(p):
    return min(255, round(-math.log(p) * QUARTERS))


def share(counter, key, keys):
    """A smoothed share of key among keys."""
    return (counter[key] + 1) / (sum(counter[k] for k in keys) + len(keys))


def block(code, labels, counts, by_symbol):
    total = sum(counts.symbols.values())
    common = sorted((s for s, c in counts.symbols.items() if c >= SYMBOL_SEEN), key=lambda s: (-counts.symbols[s], s))
    kept = {s: counts.symbols[s] / total for s in (common[:SYMBOLS_KEPT] if by_symbol else common)}
    unigram = lambda s: kept.get(s, UNSEEN)
    lines = [f"language {code}:" + "".join(" " + label for label in labels)]
    lines.append(f"{code} case: " + " ".join(str(cost(share(counts.case, (after, capital), [(after, False), (after, True)])))
                                             for after in range(3) for capital in (False, True)))
    lines.append(f"{code} scripts: " + " ".join(str(cost(share(counts.scripts, other, [False, True]))) for other in (False, True)))
    # Witten-Bell: after a, seen c(a) times with t(a) kinds of symbol
    # after it, b costs (c(ab) + t(a) p(b)) / (c(a) + t(a)).
    follows = collections.defaultdict(dict)
    for (a, b), c in counts.pairs.items():
        follows[a][b] = c
    # The pairs that tell most: seen often, and far from what the backoff
    # gives.
    gain = {}
    for a in kept:
        after = follows.get(a, {})
        seen, kinds = sum(after.values()), len(after)
        if by_symbol or not seen:
            continue
        for b, c in after.items():
            q = (c + kinds * unigram(b)) / (seen + kinds)
            ratio = abs(math.log(q / (kinds / (seen + kinds) * unigram(b))))
            if c >= PAIR_SEEN and ratio >= TELLING:
                gain[a, b] = c * ratio
    chosen = set(sorted(gain, key=lambda k: (-gain[k], k))[:PAIRS_KEPT])
    backoff, telling = {}, {}
    for a in kept:
        after = follows.get(a, {})
        seen, kinds = sum(after.values()), len(after)
        if by_symbol or not seen:
            backoff[a] = 1.0
            continue
        p = {b: (c + kinds * unigram(b)) / (seen + kinds) for b, c in after.items()}
        keep = {b: q for b, q in p.items() if (a, b) in chosen}
        # What the pairs left out share, spread as the symbols are.
        rest = 1 - sum(keep.values())
        backoff[a] = max(rest, 1e-9) / max(1 - sum(unigram(b) for b in keep), 1e-9)
        telling[a] = keep
    order = sorted(kept, key=lambda s: (-kept[s], s))
    lines.append(f"{code} symbols: " + " ".join(f"{written(s)}{cost(kept[s])}/{cost(backoff[s])}" for s in order))
    for a in order:
        if telling.get(a):
            lines.append(f"{code} after {written(a)}: " + " ".join(f"{written(b)}{cost(q)}" for b, q in sorted(telling[a].items(), key=lambda x: (-x[1], x[0]))))
    return lines


def packages_of(paths):
    """Each file's package and the package's version, as dpkg has them."""
    owner = {}
    for listing in glob.glob("/var/lib/dpkg/info/*.list"):
        package = os.path.basename(listing)[:-5].split(":")[0]
        with open(listing, encoding="utf-8", errors="replace") as f:
            for line in f:
                owner[line.rstrip("\n")] = package
    versions = dict(line.split(" ", 1) for line in subprocess.run(
        ["dpkg-query", "-W", "-f", "${Package} ${Version}\n"], capture_output=True, text=True, check=True).stdout.splitlines())
    return {p: (owner.get(p, "-"), versions.get(owner.get(p, ""), "-")) for p in paths}


def source_lines(paths):
    """One line a catalogue: its checksum, package, version and path."""
    packages = packages_of(paths)
    lines = []
    for path in paths:
        with open(path, "rb") as f:
            digest = hashlib.sha256(f.read()).hexdigest()
        lines.append(f"{digest} {packages[path][0]} {packages[path][1]} {path}")
    return lines


def changed_sources(recorded, current):
    """What differs between the recorded catalogues and these, by path."""
    by_path = lambda lines: {line.split(" ", 3)[3]: line for line in lines}
    old, new = by_path(recorded), by_path(current)
    said = [f"gone: {old[p]}" for p in sorted(old.keys() - new.keys())]
    said += [f"new: {new[p]}" for p in sorted(new.keys() - old.keys())]
    said += [f"changed: {old[p]} -> {new[p]}" for p in sorted(old.keys() & new.keys()) if old[p] != new[p]]
    return said


def main():
    left_out = {stem(d) for d in corpus_domains()}
    current = source_lines(list(dict.fromkeys(
        path for code, _ in [(FOREIGN_FROM, [])] + LANGUAGES for path in catalogues(code, left_out))))
    if os.path.exists(SOURCES) and "--new-sources" not in sys.argv[1:]:
        with open(SOURCES, encoding="utf-8") as f:
            recorded = [line.rstrip("\n") for line in f if line.strip() and not line.startswith("#")]
        said = changed_sources(recorded, current)
        if said:
            print("\n".join(said), file=sys.stderr)
            raise SystemExit(f"{len(said)} catalogues are not those letters.txt was learnt from "
                             "(letters-sources.txt): run with --new-sources to learn from these")
    # No sentence of any prose of the corpus: the test judges the table by
    # it.
    corpus = set()
    for prose in glob.glob(os.path.join(CORPUS, "*.txt")):
        with open(prose, encoding="utf-8") as f:
            corpus |= {line.strip() for line in f if line.strip() and not line.startswith(("#", "["))}
    blocks, read, met = [], 0, 0
    for code, labels in [(FOREIGN, FOREIGN_LABELS)] + LANGUAGES:
        lines, seen = catalogue_texts(FOREIGN_FROM if code == FOREIGN else code, code == FOREIGN, left_out, corpus)
        counts = Counts()
        for line in lines:
            counts.add(line)
        read += sum(map(len, lines))
        met += seen
        blocks.append(block(code, labels, counts, code in BY_SYMBOL))
        print(f"{code}: {sum(map(len, lines))} characters", file=sys.stderr)
    head = [
        "# Letters beside their neighbours, by language: written by Letters.py",
        "# (which says what each line holds) from the translation catalogues",
        "# Debian's packages install (letters-sources.txt names each), less those of the undeclared-page corpus",
        f"# ({', '.join(sorted(left_out))}, for the languages whose prose the corpus took from them) and its sentences: do not edit.",
        f"# Text read: {read} characters; sentences of the corpus met and left out: {met}.",
        f"# languages: {len(blocks)}",
    ]
    with open(os.path.join(HERE, "letters.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(head) + "\n")
        for b in blocks:
            f.write("\n" + "\n".join(b) + "\n")
    with open(SOURCES, "w", encoding="utf-8") as f:
        f.write("# The catalogues letters.txt was learnt from, written by Letters.py:\n"
                "# sha256, package, version, path.\n" + "\n".join(current) + "\n")


if __name__ == "__main__":
    main()
