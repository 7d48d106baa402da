/*
 * Finds the encoding a browser would read a document's bytes in, and converts between windows-1252
 * and UTF-8. A BOM wins first. Otherwise a declaration is read according to the file kind: pages
 * go through the Prescan class over at most 1024 bytes, XML files through the XML declaration, and
 * style sheets through a leading @charset. readAs then maps the declared label to the encoding
 * actually used. For pages without a BOM, browserReadings adds the readings some browsers take
 * besides. Both converters share one 32-entry table for bytes 0x80..0x9F.
 */
#include "platform/Charset.h"

#include <QList>

#include <algorithm>
#include <array>
#include <iterator>

namespace platform::charset {

namespace {

using encodings::Encoding;

// A browser looks for a <meta> declaration this far into a page.
constexpr qsizetype kPrescanBytes = 1024;

// The five ASCII blanks HTML counts: tab, LF, FF, CR and space; vertical tab (0x0B) is not one of
// them.
bool isSpace(char c) {
    return c == 0x09 || c == 0x0A || c == 0x0C || c == 0x0D || c == 0x20;
}

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// ASCII-only lowering: bytes above 0x7F pass through unchanged.
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c;
}

// Only the bytes are lowered, so word must already be lower case: "<META" in the bytes matches the
// word "<meta", but a word "<Meta" would match nothing.
bool startsWithNoCase(QByteArrayView bytes, qsizetype at, QByteArrayView word) {
    if (at + word.size() > bytes.size())
        return false;
    for (qsizetype i = 0; i < word.size(); ++i)
        if (lower(bytes[at + i]) != word[i])
            return false;
    return true;
}

// The first position at or after from where word starts, or -1; the loop ends once word no longer
// fits in the bytes left.
qsizetype indexOfNoCase(QByteArrayView bytes, qsizetype from, QByteArrayView word) {
    for (qsizetype at = from; at + word.size() <= bytes.size(); ++at)
        if (startsWithNoCase(bytes, at, word))
            return at;
    return -1;
}

// Trims HTML blanks at both ends and lowers ASCII, so " UTF-8\t" gives "utf-8" and an all-blank
// text gives an empty label.
QByteArray label(QByteArrayView text) {
    qsizetype from = 0, to = text.size();
    while (from < to && isSpace(text[from]))
        ++from;
    while (to > from && isSpace(text[to - 1]))
        --to;
    QByteArray result = text.sliced(from, to - from).toByteArray();
    std::transform(result.begin(), result.end(), result.begin(), lower);
    return result;
}

// ---- a browser's prescan of a page's first bytes ----

struct Attribute {
    QByteArray name, value;
};

// Reads the bytes of a page as a browser's prescan does. Running out of
// bytes anywhere ends the prescan without a declaration.
class Prescan {
public:
    // s_ views only the first limit bytes of the caller's data, which must outlive the Prescan;
    // declaredLabel passes 1024, browserReadings the whole size.
    Prescan(QByteArrayView bytes, qsizetype limit) : s_(bytes.first(std::min(bytes.size(), limit))) {}

    // Returns the first <meta> with a usable charset, checked in order, while stepping over
    // comments, other tags and markup declarations. Each branch leaves pos_ on the last byte it
    // consumed, usually a '>', so the ++pos_ at the loop's end moves past it.
    QByteArray declaration() {
        while (pos_ < s_.size() && !outOfBytes_) {
            if (startsWithNoCase(s_, pos_, "<!--")) {
                // "<!-->" ends the comment too.
                const qsizetype end = s_.indexOf("-->", pos_ + 2);
                // An unclosed comment runs to the end of the bytes, so no declaration can follow
                // it.
                if (end < 0)
                    return {};
                pos_ = end + 2;
            } else if (startsWithNoCase(s_, pos_, "<meta") && pos_ + 5 < s_.size()
                       && (isSpace(s_[pos_ + 5]) || s_[pos_ + 5] == '/')) {
                // Past "<meta"; the test above requires a blank or slash next, so "<metadata>" is
                // read as an ordinary tag.
                pos_ += 5;
                const QByteArray found = metaDeclaration();
                // A <meta> without a usable charset does not end the prescan; reading goes on
                // after it unless the bytes ran out.
                if (!found.isEmpty())
                    return found;
            } else if (s_[pos_] == '<' && pos_ + 1 < s_.size()
                       && (isLetter(s_[pos_ + 1])
                           || (s_[pos_ + 1] == '/' && pos_ + 2 < s_.size() && isLetter(s_[pos_ + 2])))) {
                // A start or end tag whose name begins with a letter: the name is skipped, then
                // its attributes are read and dropped, so a '>' inside a quoted value does not end
                // the tag early.
                while (pos_ < s_.size() && !isSpace(s_[pos_]) && s_[pos_] != '>')
                    ++pos_;
                while (nextAttribute()) {
                }
            } else if (s_[pos_] == '<' && pos_ + 1 < s_.size()
                       && (s_[pos_ + 1] == '!' || s_[pos_ + 1] == '/' || s_[pos_ + 1] == '?')) {
                // "<!", "<?" and a "</" not followed by a letter are skipped to the next '>', with
                // quotes ignored.
                const qsizetype end = s_.indexOf('>', pos_ + 1);
                if (end < 0)
                    return {};
                pos_ = end;
            }
            ++pos_;
        }
        return {};
    }

private:
    // The attributes of a <meta> tag: a known charset given by a charset
    // attribute, or by a content attribute with http-equiv="Content-Type".
    QByteArray metaDeclaration() {
        // Only the first attribute of each name counts; later ones of the same name are passed by.
        QList<QByteArray> names;
        bool gotPragma = false;
        // Yes when the charset came from content and so needs http-equiv="content-type"; No when
        // it came from a charset attribute, which then also shuts out a later content.
        enum { Unset, No, Yes } needPragma = Unset;
        QByteArray charset;
        while (const std::optional<Attribute> a = nextAttribute()) {
            if (names.contains(a->name))
                continue;
            names << a->name;
            if (a->name == "http-equiv") {
                gotPragma = gotPragma || a->value == "content-type";
            } else if (a->name == "content") {
                if (charset.isEmpty() && needPragma != No) {
                    charset = charsetInContent(a->value);
                    if (!charset.isEmpty())
                        needPragma = Yes;
                }
            } else if (a->name == "charset" && charset.isEmpty()) {
                charset = label(a->value);
                needPragma = No;
            }
        }
        if (outOfBytes_ || needPragma == Unset || (needPragma == Yes && !gotPragma)
            || encodings::forLabel(charset) == Encoding::None)
            return {};
        return charset;
    }

    // "charset=" in a content attribute's value (lower case already).
    static QByteArray charsetInContent(QByteArrayView value) {
        // Each "charset" not followed by blanks and '=' makes the search go on after it. For
        // "text/html; charset = 'utf-8'", the value read is utf-8.
        qsizetype pos = 0;
        for (;;) {
            const qsizetype at = indexOfNoCase(value, pos, "charset");
            if (at < 0)
                return {};
            pos = at + 7;
            while (pos < value.size() && isSpace(value[pos]))
                ++pos;
            if (pos >= value.size() || value[pos] != '=')
                continue;
            ++pos;
            while (pos < value.size() && isSpace(value[pos]))
                ++pos;
            if (pos >= value.size())
                return {};
            const char c = value[pos];
            if (c == '"' || c == '\'') {
                const qsizetype close = value.indexOf(c, pos + 1);
                // An unmatched quote gives nothing rather than the rest of the value.
                return close < 0 ? QByteArray() : label(value.sliced(pos + 1, close - pos - 1));
            }
            qsizetype end = pos;
            while (end < value.size() && !isSpace(value[end]) && value[end] != ';')
                ++end;
            // An unquoted value ends at a blank or ';'.
            return label(value.sliced(pos, end - pos));
        }
    }

    // Records running out, so that a read past the bytes anywhere, not only in the outer loop,
    // ends the whole prescan with nothing.
    bool more() {
        if (pos_ < s_.size())
            return true;
        outOfBytes_ = true;
        return false;
    }

    void skipSpaces() {
        while (pos_ < s_.size() && isSpace(s_[pos_]))
            ++pos_;
    }

    // The next attribute of the tag, as the prescan reads it (names and
    // values in lower case); nothing at the tag's end or past the bytes.
    std::optional<Attribute> nextAttribute() {
        // Blanks and slashes before a name are skipped, so "<meta/charset=x>" is read as a charset
        // attribute.
        while (pos_ < s_.size() && (isSpace(s_[pos_]) || s_[pos_] == '/'))
            ++pos_;
        if (!more() || s_[pos_] == '>')
            return {};
        Attribute a;
        for (;;) {
            if (!more())
                return {};
            const char c = s_[pos_];
            // '=' starts a value only after at least one name byte; a leading '=' becomes part of
            // the name.
            if (c == '=' && !a.name.isEmpty()) {
                ++pos_;
                return withValue(std::move(a));
            }
            if (isSpace(c))
                break;
            // pos_ stays on the '/' or '>' so that the next call, or the tag loop, sees it.
            if (c == '/' || c == '>')
                return a;
            a.name += lower(c);
            ++pos_;
        }
        // '=' may still follow the name after blanks, as in "charset = utf-8".
        skipSpaces();
        if (!more())
            return {};
        // Otherwise the attribute has no value, and the byte at pos_ starts the next one.
        if (s_[pos_] != '=')
            return a;
        ++pos_;
        return withValue(std::move(a));
    }

    // A quoted value runs to the matching quote and may hold blanks and '>'; an unquoted value
    // runs to a blank or '>'. All bytes are lowered.
    std::optional<Attribute> withValue(Attribute a) {
        skipSpaces();
        if (!more())
            return {};
        const char first = s_[pos_];
        if (first == '"' || first == '\'') {
            for (++pos_;; ++pos_) {
                if (!more())
                    return {};
                if (s_[pos_] == first) {
                    ++pos_;
                    return a;
                }
                a.value += lower(s_[pos_]);
            }
        }
        // "charset=>" gives an empty value, with pos_ left on the '>' for the caller.
        if (first == '>')
            return a;
        for (;; ++pos_) {
            if (!more())
                return {};
            if (isSpace(s_[pos_]) || s_[pos_] == '>')
                return a;
            a.value += lower(s_[pos_]);
        }
    }

    QByteArrayView s_;
    qsizetype pos_ = 0;
    bool outOfBytes_ = false;
};

// A label counts only when it names an encoding.
QByteArray known(QByteArray label) {
    return encodings::forLabel(label) == Encoding::None ? QByteArray() : label;
}

// <?xml version="1.0" encoding="..."?> at the very start.
QByteArray xmlDeclaration(QByteArrayView bytes) {
    // Must start at byte 0 with exactly "<?xml" and a blank, in lower case, and must close with
    // "?>" within the first 1024 bytes.
    if (!bytes.startsWith("<?xml") || bytes.size() < 6 || !isSpace(bytes[5]))
        return {};
    const QByteArrayView head = bytes.first(std::min(bytes.size(), kPrescanBytes));
    const qsizetype end = head.indexOf("?>");
    if (end < 0)
        return {};
    const QByteArrayView inside = head.first(end);
    // The first "encoding" inside, matched case-sensitively, must be followed by '=' and a value
    // in matching single or double quotes.
    qsizetype pos = inside.indexOf("encoding");
    if (pos < 0)
        return {};
    pos += 8;
    while (pos < inside.size() && isSpace(inside[pos]))
        ++pos;
    if (pos >= inside.size() || inside[pos] != '=')
        return {};
    ++pos;
    while (pos < inside.size() && isSpace(inside[pos]))
        ++pos;
    if (pos >= inside.size() || (inside[pos] != '"' && inside[pos] != '\''))
        return {};
    const qsizetype close = inside.indexOf(inside[pos], pos + 1);
    return close < 0 ? QByteArray() : known(label(inside.sliced(pos + 1, close - pos - 1)));
}

// @charset "...";, byte for byte as a style sheet must begin with it.
QByteArray cssDeclaration(QByteArrayView bytes) {
    // Case-sensitive with exactly one space, so "@CHARSET" or two spaces give nothing; a value
    // holding '"', as in @charset "a"b";, is refused.
    const QByteArrayView opening = "@charset \"";
    if (!bytes.startsWith(opening))
        return {};
    const QByteArrayView head = bytes.first(std::min(bytes.size(), kPrescanBytes));
    const qsizetype close = head.indexOf("\";", opening.size());
    if (close < 0)
        return {};
    const QByteArrayView value = head.sliced(opening.size(), close - opening.size());
    return value.contains('"') ? QByteArray() : known(label(value));
}

// ---- windows-1252 ----

// U+0080..U+009F as the WHATWG maps 0x80..0x9F.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Only 0x80..0x9F go through the table; every other byte is its own code point, e.g. 0x80 gives
// U+20AC and 0xE9 gives U+00E9.
char16_t windows1252Char(unsigned char byte) {
    return byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : char16_t(byte);
}

// The byte of a character, or -1.
int windows1252Byte(char32_t c) {
    // The reverse of windows1252Char: U+20AC is found at index 0 and gives 0x80, while U+0080,
    // which is not in the table, gives -1.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return int(c);
    const auto* at = std::find(kHighControls.begin(), kHighControls.end(), c);
    return at == kHighControls.end() ? -1 : int(0x80 + (at - kHighControls.begin()));
}

// The encoding a declared label has a browser read the document in: a
// document in single bytes that says UTF-16 is read as UTF-8, and a page
// that says x-user-defined as windows-1252.
Encoding readAs(QByteArrayView label, FileKind kind) {
    const Encoding e = encodings::forLabel(label);
    if (e == Encoding::Utf16Be || e == Encoding::Utf16Le)
        return Encoding::Utf8;
    if (e == Encoding::XUserDefined && kind != FileKind::StyleSheet)
        return Encoding::Windows1252;
    return e;
}

// Whether a <meta> may stand after the prescan's first bytes.
bool metaAfterPrescan(QByteArrayView bytes) {
    // Looks at each '<' from offset 1024 on, as a quick test before prescanning all the bytes.
    for (qsizetype at = bytes.indexOf('<', kPrescanBytes); at >= 0; at = bytes.indexOf('<', at + 1))
        if (startsWithNoCase(bytes, at, "<meta"))
            return true;
    return false;
}

// The encoding a BOM at the start names, which browsers heed before all
// else; None without one.
Encoding bomEncoding(QByteArrayView bytes) {
    // Only these three BOMs are recognized; the UTF-8 one is tested first.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return Encoding::Utf8;
    if (bytes.startsWith("\xFE\xFF"))
        return Encoding::Utf16Be;
    if (bytes.startsWith("\xFF\xFE"))
        return Encoding::Utf16Le;
    return Encoding::None;
}

} // namespace

QByteArray declaredLabel(QByteArrayView bytes, FileKind kind) {
    switch (kind) {
    case FileKind::Page:
        return Prescan(bytes, kPrescanBytes).declaration();
    case FileKind::StyleSheet:
        return cssDeclaration(bytes);
    case FileKind::Xml:
        return xmlDeclaration(bytes);
    // A script declares nothing and falls through to the empty label.
    case FileKind::Script:
        break;
    }
    return {};
}

Encoding declaredEncoding(QByteArrayView bytes, FileKind kind) {
    return readAs(declaredLabel(bytes, kind), kind);
}

// A BOM overrides any declaration; otherwise pages default to windows-1252 and XML files to UTF-8.
Encoding firstBrowserReading(QByteArrayView bytes, FileKind kind) {
    if (const Encoding bom = bomEncoding(bytes); bom != Encoding::None)
        return bom;
    const Encoding declared = declaredEncoding(bytes, kind);
    switch (kind) {
    case FileKind::Page:
        return declared == Encoding::None ? Encoding::Windows1252 : declared;
    case FileKind::Xml:
        return declared == Encoding::None ? Encoding::Utf8 : declared;
    case FileKind::StyleSheet:
    case FileKind::Script:
        break;
    }
    // Without a declaration, in the encoding of the page that uses it.
    return declared;
}

// The first reading is always firstBrowserReading's; further ones are added only for a page
// without a BOM.
Readings browserReadings(QByteArrayView bytes, FileKind kind) {
    Readings readings{firstBrowserReading(bytes, kind)};
    if (kind != FileKind::Page || bomEncoding(bytes) != Encoding::None)
        return readings;
    // Some browsers heed an XML declaration in a page too, and a page read
    // without a declaration changes to one met further on.
    if (const Encoding xml = readAs(xmlDeclaration(bytes), kind); xml != Encoding::None)
        readings.push_back(xml);
    // A later <meta> is looked for only when the first 1024 bytes declared nothing; a full-length
    // prescan then finds it.
    if (declaredEncoding(bytes, kind) == Encoding::None && metaAfterPrescan(bytes))
        if (const Encoding later = readAs(Prescan(bytes, bytes.size()).declaration(), kind);
            later != Encoding::None)
            readings.push_back(later);
    return readings;
}

QByteArray windows1252ToUtf8(QByteArrayView bytes) {
    // Pure ASCII comes back as a plain copy.
    if (std::none_of(bytes.begin(), bytes.end(), [](char c) { return c & 0x80; }))
        return bytes.toByteArray();
    QByteArray out;
    // A guess at the size: each byte from 0x80 up takes two or three UTF-8 bytes, e.g. 0xE9 gives
    // C3 A9 and 0x80 gives E2 82 AC.
    out.reserve(bytes.size() + bytes.size() / 2);
    for (const char c : bytes) {
        const char16_t u = windows1252Char(static_cast<unsigned char>(c));
        if (u < 0x80) {
            out += char(u);
        } else if (u < 0x800) {
            out += char(0xC0 | (u >> 6));
            out += char(0x80 | (u & 0x3F));
        } else {
            out += char(0xE0 | (u >> 12));
            out += char(0x80 | ((u >> 6) & 0x3F));
            out += char(0x80 | (u & 0x3F));
        }
    }
    return out;
}

std::optional<QByteArray> utf8ToWindows1252(QByteArrayView utf8) {
    // Each character yields exactly one byte, so the output never outgrows the input; it is cut to
    // size at the end.
    QByteArray out(utf8.size(), Qt::Uninitialized);
    char* w = out.data();
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* const end = p + utf8.size();
    while (p < end) {
        char32_t c = *p;
        if (c < 0x80) {
            *w++ = char(c);
            ++p;
            continue;
        }
        // Valid UTF-8: a lead byte and its continuation bytes.
        const int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        if (length == 4 || end - p < length)
            return std::nullopt; // beyond what windows-1252 holds
        // Worked through: E2 82 AC gives 0x2, then 0x82, then 0x20AC, which windows1252Byte turns
        // into 0x80; C3 A9 gives 0x3, then 0xE9.
        c &= length == 2 ? 0x1F : 0x0F;
        for (int i = 1; i < length; ++i)
            c = (c << 6) | (p[i] & 0x3F);
        const int byte = windows1252Byte(c);
        if (byte < 0)
            return std::nullopt;
        *w++ = char(byte);
        p += length;
    }
    out.truncate(w - out.constData());
    return out;
}

} // namespace platform::charset
