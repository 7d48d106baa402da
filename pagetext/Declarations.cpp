#include "pagetext/Declarations.h"

#include "pagetext/Ascii.h"
#include "pagetext/HeadTokenizer.h"

#include <QFileInfo>
#include <QList>

#include <algorithm>
#include <optional>

namespace pagetext {

namespace {

// The Encoding Standard's prescan looks for a <meta> this far into a page,
// as does a style sheet's @charset.
constexpr qsizetype kPrescanBytes = 1024;

using ascii::isLetter;
using ascii::isSpace;
using ascii::lower;

bool startsWithNoCase(QByteArrayView bytes, qsizetype at, QByteArrayView word) {
    return at + word.size() <= bytes.size() && ascii::equalNoCase(bytes.sliced(at, word.size()), word);
}

qsizetype indexOfNoCase(QByteArrayView bytes, qsizetype from, QByteArrayView word) {
    for (qsizetype at = from; at + word.size() <= bytes.size(); ++at)
        if (startsWithNoCase(bytes, at, word))
            return at;
    return -1;
}

// ---- the Encoding Standard's prescan of a page's first bytes ----

struct PrescanAttribute {
    QByteArray name, value;
};

// Reads the bytes of a page as the standard's prescan does. Running out of
// bytes anywhere ends the prescan without a declaration.
class Prescan {
public:
    Prescan(QByteArrayView bytes, qsizetype limit) : s_(bytes.first(std::min(bytes.size(), limit))) {}

    Encoding declaration() {
        while (pos_ < s_.size() && !outOfBytes_) {
            if (startsWithNoCase(s_, pos_, "<!--")) {
                // "<!-->" ends the comment too.
                const qsizetype end = s_.indexOf("-->", pos_ + 2);
                if (end < 0)
                    return Encoding::None;
                pos_ = end + 2;
            } else if (startsWithNoCase(s_, pos_, "<meta") && pos_ + 5 < s_.size()
                       && (isSpace(s_[pos_ + 5]) || s_[pos_ + 5] == '/')) {
                pos_ += 5;
                const Encoding found = metaDeclaration();
                if (found != Encoding::None)
                    return found;
            } else if (s_[pos_] == '<' && pos_ + 1 < s_.size()
                       && (isLetter(s_[pos_ + 1])
                           || (s_[pos_ + 1] == '/' && pos_ + 2 < s_.size() && isLetter(s_[pos_ + 2])))) {
                while (pos_ < s_.size() && !isSpace(s_[pos_]) && s_[pos_] != '>')
                    ++pos_;
                while (nextAttribute()) {
                }
            } else if (s_[pos_] == '<' && pos_ + 1 < s_.size()
                       && (s_[pos_ + 1] == '!' || s_[pos_ + 1] == '/' || s_[pos_ + 1] == '?')) {
                const qsizetype end = s_.indexOf('>', pos_ + 1);
                if (end < 0)
                    return Encoding::None;
                pos_ = end;
            }
            ++pos_;
        }
        return Encoding::None;
    }

private:
    // The attributes of a <meta> tag: the first of each name counts; a
    // charset attribute names the encoding, or a content attribute does
    // with http-equiv="Content-Type", when no charset came before it and
    // its label names an encoding.
    Encoding metaDeclaration() {
        QList<QByteArray> names;
        bool gotPragma = false;
        enum { Unset, No, Yes } needPragma = Unset;
        std::optional<Encoding> charset; // None: a label that names nothing
        while (const std::optional<PrescanAttribute> a = nextAttribute()) {
            if (names.contains(a->name))
                continue;
            names << a->name;
            if (a->name == "http-equiv") {
                gotPragma = gotPragma || a->value == "content-type";
            } else if (a->name == "content") {
                const Encoding inContent = forLabel(charsetInContent(a->value));
                if (!charset && inContent != Encoding::None) {
                    charset = inContent;
                    needPragma = Yes;
                }
            } else if (a->name == "charset") {
                charset = forLabel(a->value);
                needPragma = No;
            }
        }
        if (outOfBytes_ || needPragma == Unset || (needPragma == Yes && !gotPragma) || !charset)
            return Encoding::None;
        return *charset;
    }

    // "charset=" in a content attribute's value (lower case already).
    static QByteArray charsetInContent(QByteArrayView value) {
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
                return close < 0 ? QByteArray() : value.sliced(pos + 1, close - pos - 1).toByteArray();
            }
            qsizetype end = pos;
            while (end < value.size() && !isSpace(value[end]) && value[end] != ';')
                ++end;
            return value.sliced(pos, end - pos).toByteArray();
        }
    }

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
    std::optional<PrescanAttribute> nextAttribute() {
        while (pos_ < s_.size() && (isSpace(s_[pos_]) || s_[pos_] == '/'))
            ++pos_;
        if (!more() || s_[pos_] == '>')
            return {};
        PrescanAttribute a;
        for (;;) {
            if (!more())
                return {};
            const char c = s_[pos_];
            if (c == '=' && !a.name.isEmpty()) {
                ++pos_;
                return withValue(std::move(a));
            }
            if (isSpace(c))
                break;
            if (c == '/' || c == '>')
                return a;
            a.name += lower(c);
            ++pos_;
        }
        skipSpaces();
        if (!more())
            return {};
        if (s_[pos_] != '=')
            return a;
        ++pos_;
        return withValue(std::move(a));
    }

    std::optional<PrescanAttribute> withValue(PrescanAttribute a) {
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

// <?xml ... encoding="..." at the very start, as Chromium reads it in any
// page: up to the first '>', "encoding" then '=' and a quoted label, with
// blanks or control characters around the '='. The label counts only as it
// stands: Chromium ignores one with blanks inside its quotes.
Encoding xmlDeclaration(QByteArrayView bytes) {
    if (!bytes.startsWith("<?xml"))
        return Encoding::None;
    const qsizetype end = bytes.indexOf('>');
    if (end < 0)
        return Encoding::None;
    const QByteArrayView inside = bytes.first(end);
    const auto blank = [&inside](qsizetype at) { return static_cast<unsigned char>(inside[at]) <= ' '; };
    qsizetype pos = inside.indexOf("encoding");
    if (pos < 0)
        return Encoding::None;
    pos += 8;
    while (pos < inside.size() && blank(pos))
        ++pos;
    if (pos >= inside.size() || inside[pos] != '=')
        return Encoding::None;
    ++pos;
    while (pos < inside.size() && blank(pos))
        ++pos;
    if (pos >= inside.size() || (inside[pos] != '"' && inside[pos] != '\''))
        return Encoding::None;
    const qsizetype close = inside.indexOf(inside[pos], pos + 1);
    if (close < 0)
        return Encoding::None;
    const QByteArrayView label = inside.sliced(pos + 1, close - pos - 1);
    if (!label.isEmpty() && (isSpace(label.front()) || isSpace(label.back())))
        return Encoding::None;
    return forLabel(label);
}

// An XML declaration in UTF-16 with no BOM before it: Chromium reads the
// page in UTF-16 by its first three characters, "<?x", whatever the
// declaration names.
Encoding utf16XmlDeclaration(QByteArrayView bytes) {
    if (bytes.startsWith(QByteArrayView("<\0?\0x\0", 6)))
        return Encoding::Utf16Le;
    if (bytes.startsWith(QByteArrayView("\0<\0?\0x", 6)))
        return Encoding::Utf16Be;
    return Encoding::None;
}

// @charset "...";, byte for byte as a style sheet must begin with it.
Encoding cssDeclaration(QByteArrayView bytes) {
    const QByteArrayView opening = "@charset \"";
    if (!bytes.startsWith(opening))
        return Encoding::None;
    const QByteArrayView head = bytes.first(std::min(bytes.size(), kPrescanBytes));
    const qsizetype close = head.indexOf("\";", opening.size());
    if (close < 0)
        return Encoding::None;
    const QByteArrayView value = head.sliced(opening.size(), close - opening.size());
    return value.contains('"') ? Encoding::None : forLabel(value);
}

// The encoding a declared one has a browser read the document in: a
// document in single bytes that says UTF-16 is read as UTF-8, and a <meta>
// that says x-user-defined as windows-1252 (an XML declaration or @charset
// that says so is obeyed).
Encoding readAs(Encoding e, bool byMeta = false) {
    if (e == Encoding::Utf16Be || e == Encoding::Utf16Le)
        return Encoding::Utf8;
    if (e == Encoding::XUserDefined && byMeta)
        return Encoding::Windows1252;
    return e;
}

// Whether a <meta> may stand after the prescan's first bytes.
bool metaAfterPrescan(QByteArrayView bytes) {
    for (qsizetype at = bytes.indexOf('<', kPrescanBytes); at >= 0; at = bytes.indexOf('<', at + 1))
        if (startsWithNoCase(bytes, at, "<meta"))
            return true;
    return false;
}

} // namespace

FileKind fileKindOf(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("css"))
        return FileKind::StyleSheet;
    if (suffix == QLatin1String("js") || suffix == QLatin1String("mjs"))
        return FileKind::Script;
    for (const char* xml : {"xml", "xhtml", "xsl", "xslt", "svg", "rss", "atom"})
        if (suffix == QLatin1String(xml))
            return FileKind::Xml;
    return FileKind::Page;
}

Encoding bomEncoding(QByteArrayView bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return Encoding::Utf8;
    if (bytes.startsWith("\xFE\xFF"))
        return Encoding::Utf16Be;
    if (bytes.startsWith("\xFF\xFE"))
        return Encoding::Utf16Le;
    return Encoding::None;
}

Encoding declaredEncoding(QByteArrayView bytes, FileKind kind) {
    if (kind == FileKind::Page || kind == FileKind::Xml)
        if (const Encoding wide = utf16XmlDeclaration(bytes); wide != Encoding::None)
            return wide;
    switch (kind) {
    case FileKind::Page: {
        const Encoding meta = tokenizedMetaEncoding(bytes);
        return meta != Encoding::None ? readAs(meta, true) : readAs(xmlDeclaration(bytes));
    }
    case FileKind::StyleSheet:
        return readAs(cssDeclaration(bytes));
    case FileKind::Xml:
        return readAs(xmlDeclaration(bytes));
    case FileKind::Script:
        break;
    }
    return Encoding::None;
}

Encoding firstBrowserReading(QByteArrayView bytes, FileKind kind) {
    if (const Encoding bom = bomEncoding(bytes); bom != Encoding::None)
        return bom;
    const Encoding declared = declaredEncoding(bytes, kind);
    if (kind == FileKind::Xml && declared == Encoding::None)
        return Encoding::Utf8;
    return declared;
}

Readings browserReadings(QByteArrayView bytes, FileKind kind) {
    Readings readings{firstBrowserReading(bytes, kind)};
    // UTF-16 by its XML declaration is as certain as by a BOM: the
    // prescan, which reads single bytes, finds nothing in it.
    if (kind != FileKind::Page || bomEncoding(bytes) != Encoding::None || utf16XmlDeclaration(bytes) != Encoding::None)
        return readings;
    // A browser that follows the standard's prescan, and one that changes
    // to a declaration met further on when that finds none.
    const Encoding prescanned = readAs(Prescan(bytes, kPrescanBytes).declaration(), true);
    readings.push_back(prescanned);
    if (prescanned == Encoding::None && metaAfterPrescan(bytes))
        if (const Encoding later = readAs(Prescan(bytes, bytes.size()).declaration(), true); later != Encoding::None)
            readings.push_back(later);
    return readings;
}

} // namespace pagetext
