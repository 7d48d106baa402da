#include "pagetext/HeadTokenizer.h"

#include "pagetext/Ascii.h"
#include "pagetext/Utf8.h"

#include <QByteArray>
#include <QList>

#include <algorithm>
#include <cstdint>
#include <optional>

namespace pagetext {

namespace {

// Past this many bytes the look for a <meta> ends at the first token
// after something a head does not hold.
constexpr qsizetype kBytesAlwaysRead = 1024;

using ascii::equalNoCase;
using ascii::isDigit;
using ascii::isLetter;
using ascii::isSpace;
using ascii::lower;

bool isAlphanumeric(char c) {
    return isLetter(c) || isDigit(c);
}

// The named character references whose text is ASCII: only these can
// make or break a label; any other reads as a character beyond ASCII or
// stays as written, and either way no label holds it. Those without a
// semicolon are the ones the standard reads without one.
constexpr struct {
    QByteArrayView name;
    QByteArrayView text;
} kAsciiReferences[] = {
    {"AMP;", "&"},        {"AMP", "&"},       {"DiacriticalGrave;", "`"}, {"GT;", ">"},       {"GT", ">"},
    {"Hat;", "^"},        {"LT;", "<"},       {"LT", "<"},                {"NewLine;", "\n"}, {"QUOT;", "\""},
    {"QUOT", "\""},       {"Tab;", "\t"},     {"UnderBar;", "_"},         {"VerticalLine;", "|"},
    {"amp;", "&"},        {"amp", "&"},       {"apos;", "'"},             {"ast;", "*"},      {"bsol;", "\\"},
    {"colon;", ":"},      {"comma;", ","},    {"commat;", "@"},           {"dollar;", "$"},   {"equals;", "="},
    {"excl;", "!"},       {"fjlig;", "fj"},   {"grave;", "`"},            {"gt;", ">"},       {"gt", ">"},
    {"lbrace;", "{"},     {"lbrack;", "["},   {"lcub;", "{"},             {"lowbar;", "_"},   {"lpar;", "("},
    {"lsqb;", "["},       {"lt;", "<"},       {"lt", "<"},                {"midast;", "*"},   {"num;", "#"},
    {"percnt;", "%"},     {"period;", "."},   {"plus;", "+"},             {"quest;", "?"},    {"quot;", "\""},
    {"quot", "\""},       {"rbrace;", "}"},   {"rbrack;", "]"},           {"rcub;", "}"},     {"rpar;", ")"},
    {"rsqb;", "]"},       {"semi;", ";"},     {"sol;", "/"},              {"verbar;", "|"},   {"vert;", "|"},
};

// "charset=" in a content attribute, as Chromium takes it out: every
// control character counts as a blank, and a value without quotes also
// ends at a quote; empty for none.
QByteArray charsetInContent(QByteArrayView value) {
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    qsizetype pos = 0;
    const qsizetype length = value.size();
    while (pos < length) {
        qsizetype at = -1;
        for (qsizetype i = pos; i + 7 <= length && at < 0; ++i)
            if (equalNoCase(value.sliced(i, 7), "charset"))
                at = i;
        if (at < 0)
            break;
        pos = at + 7;
        while (pos < length && blank(value[pos]))
            ++pos;
        if (pos >= length || value[pos] != '=')
            continue;
        ++pos;
        while (pos < length && blank(value[pos]))
            ++pos;
        char quote = 0;
        if (pos < length && (value[pos] == '"' || value[pos] == '\''))
            quote = value[pos++];
        if (pos == length)
            break;
        qsizetype end = pos;
        while (end < length
               && (quote ? value[end] != quote
                         : !blank(value[end]) && value[end] != '"' && value[end] != '\'' && value[end] != ';'))
            ++end;
        if (quote && end == length)
            break;
        return value.sliced(pos, end - pos).toByteArray();
    }
    return {};
}

struct Attribute {
    QByteArray name, value;
};

// What one <meta>'s attributes name: the last charset attribute, else the
// last content attribute (with http-equiv="Content-Type" among them).
Encoding metaEncoding(const QList<Attribute>& attributes) {
    bool gotPragma = false;
    enum { Nothing, Charset, Pragma } mode = Nothing;
    QByteArray charset;
    for (const Attribute& a : attributes) {
        if (a.name == "http-equiv") {
            gotPragma = gotPragma || equalNoCase(a.value, "content-type");
        } else if (a.name == "charset") {
            charset = a.value;
            mode = Charset;
        } else if (a.name == "content" && mode != Charset) {
            charset = charsetInContent(a.value);
            mode = charset.isEmpty() ? Nothing : Pragma;
        }
    }
    if (mode == Charset || (mode == Pragma && gotPragma))
        return forLabel(charset);
    return Encoding::None;
}

class Tokenizer {
public:
    explicit Tokenizer(QByteArrayView page) : s_(page) {}

    Encoding run() {
        while (pos_ < s_.size()) {
            if (s_[pos_] != '<') {
                // A run of text: a token that ends at the next '<'.
                const qsizetype next = s_.indexOf('<', pos_);
                pos_ = next < 0 ? s_.size() : next;
                if (next < 0 || tokenEndsReading())
                    return Encoding::None;
                continue;
            }
            const std::optional<Encoding> found = afterLessThan();
            if (!found)
                return Encoding::None; // out of bytes, or the look has ended
            if (*found != Encoding::None)
                return *found;
        }
        return Encoding::None;
    }

private:
    enum class Kind { Start, End };

    char at(qsizetype i) const { return i < s_.size() ? s_[i] : '\0'; }
    bool more() const { return pos_ < s_.size(); }

    // Whether the look stops after a token that ended here.
    bool tokenEndsReading() const { return !inHead_ && pos_ >= kBytesAlwaysRead; }

    // At a '<' in the page's text: the token it begins. Nothing when the
    // bytes run out or the look ends, None when no <meta> named an
    // encoding.
    std::optional<Encoding> afterLessThan() {
        const char next = at(pos_ + 1);
        if (next == '!') {
            pos_ += 2;
            if (s_.sliced(pos_).startsWith("--")) {
                pos_ += 2;
                if (!skipComment())
                    return std::nullopt;
            } else if (!skipPast('>')) { // a DOCTYPE, CDATA or other bogus comment
                return std::nullopt;
            }
            return tokenEndsReading() ? std::nullopt : std::optional(Encoding::None);
        }
        if (next == '?') {
            ++pos_;
            if (!skipPast('>'))
                return std::nullopt;
            return tokenEndsReading() ? std::nullopt : std::optional(Encoding::None);
        }
        if (next == '/') {
            const char third = at(pos_ + 2);
            if (isLetter(third)) {
                pos_ += 2;
                return tag(Kind::End);
            }
            if (third == '>') { // "</>" is nothing at all
                pos_ += 3;
                return Encoding::None;
            }
            if (pos_ + 2 >= s_.size())
                return std::nullopt;
            pos_ += 2;
            if (!skipPast('>'))
                return std::nullopt;
            return tokenEndsReading() ? std::nullopt : std::optional(Encoding::None);
        }
        if (isLetter(next)) {
            ++pos_;
            return tag(Kind::Start);
        }
        // A '<' that is text: the run goes on to the next one.
        const qsizetype after = s_.indexOf('<', pos_ + 1);
        pos_ = after < 0 ? s_.size() : after;
        if (after < 0 || tokenEndsReading())
            return std::nullopt;
        return Encoding::None;
    }

    bool skipPast(char c) {
        const qsizetype end = s_.indexOf(c, pos_);
        if (end < 0)
            return false;
        pos_ = end + 1;
        return true;
    }

    // From after "<!--" to after the comment's end, as the tokenizer's
    // comment states read it.
    bool skipComment() {
        enum { Start, StartDash, Body, EndDash, End, EndBang } state = Start;
        for (; pos_ < s_.size(); ++pos_) {
            const char c = s_[pos_];
            switch (state) {
            case Start:
            case StartDash:
                if (c == '>') {
                    ++pos_;
                    return true;
                }
                state = c == '-' ? (state == Start ? StartDash : End) : Body;
                break;
            case Body:
                if (c == '-')
                    state = EndDash;
                break;
            case EndDash:
                state = c == '-' ? End : Body;
                break;
            case End:
                if (c == '>') {
                    ++pos_;
                    return true;
                }
                state = c == '!' ? EndBang : c == '-' ? End : Body;
                break;
            case EndBang:
                if (c == '>') {
                    ++pos_;
                    return true;
                }
                state = c == '-' ? EndDash : Body;
                break;
            }
        }
        return false;
    }

    // A tag from its name on (after "<" or "</"), to after its '>'.
    std::optional<Encoding> tag(Kind kind) {
        QByteArray name;
        while (more() && !isSpace(s_[pos_]) && s_[pos_] != '/' && s_[pos_] != '>')
            name += lower(s_[pos_++]);
        QList<Attribute> attributes;
        if (!readAttributes(attributes))
            return std::nullopt;
        Encoding found = Encoding::None;
        if (kind == Kind::Start) {
            if (name == "meta")
                found = metaEncoding(attributes);
            textAfter(name);
        }
        static constexpr QByteArrayView kInHead[] = {"script", "noscript", "style", "link", "meta",
                                                     "object", "title",    "base"};
        const bool keepsHead = std::find(std::begin(kInHead), std::end(kInHead), name) != std::end(kInHead)
                               || (kind == Kind::Start && (name == "html" || name == "head"));
        if (!keepsHead)
            inHead_ = false;
        if (found != Encoding::None)
            return found;
        if (tokenEndsReading())
            return std::nullopt;
        if (text_ != Text::Markup && !skipText())
            return std::nullopt;
        return Encoding::None;
    }

    // The attributes up to the tag's '>', which is read too; false when
    // the bytes run out first.
    bool readAttributes(QList<Attribute>& attributes) {
        for (;;) {
            while (more() && (isSpace(s_[pos_]) || s_[pos_] == '/'))
                ++pos_;
            if (!more())
                return false;
            if (s_[pos_] == '>') {
                ++pos_;
                return true;
            }
            Attribute a;
            // A name may begin with '='; it ends at a blank, '/', '>' or '='.
            a.name += lower(s_[pos_++]);
            while (more() && !isSpace(s_[pos_]) && s_[pos_] != '/' && s_[pos_] != '>' && s_[pos_] != '=')
                a.name += lower(s_[pos_++]);
            while (more() && isSpace(s_[pos_]))
                ++pos_;
            if (!more())
                return false;
            if (s_[pos_] == '=') {
                ++pos_;
                while (more() && isSpace(s_[pos_]))
                    ++pos_;
                if (!more())
                    return false;
                const char quote = s_[pos_];
                if (quote == '"' || quote == '\'') {
                    ++pos_;
                    for (;;) {
                        if (!more())
                            return false;
                        if (s_[pos_] == quote) {
                            ++pos_;
                            break;
                        }
                        valueCharacter(a.value);
                    }
                } else if (quote != '>') {
                    while (more() && !isSpace(s_[pos_]) && s_[pos_] != '>')
                        valueCharacter(a.value);
                }
            }
            attributes << a;
        }
    }

    // One character of an attribute's value, or the character reference
    // that begins there.
    void valueCharacter(QByteArray& value) {
        if (s_[pos_] != '&') {
            value += s_[pos_++];
            return;
        }
        const char next = at(pos_ + 1);
        if (next == '#') {
            numericReference(value);
            return;
        }
        if (!isAlphanumeric(next)) {
            value += s_[pos_++];
            return;
        }
        // The longest name that stands here.
        const QByteArrayView rest = s_.sliced(pos_ + 1);
        const auto* best = std::end(kAsciiReferences);
        for (const auto* r = std::begin(kAsciiReferences); r != std::end(kAsciiReferences); ++r)
            if (rest.startsWith(r->name) && (best == std::end(kAsciiReferences) || r->name.size() > best->name.size()))
                best = r;
        if (best == std::end(kAsciiReferences)) {
            value += s_[pos_++];
            return;
        }
        const qsizetype end = pos_ + 1 + best->name.size();
        // In a value, a name without its semicolon before '=' or a letter
        // or digit stays as written.
        if (!best->name.endsWith(';') && (at(end) == '=' || isAlphanumeric(at(end)))) {
            value += s_.sliced(pos_, end - pos_);
        } else {
            value += best->text;
        }
        pos_ = end;
    }

    void numericReference(QByteArray& value) {
        qsizetype i = pos_ + 2;
        const bool hex = at(i) == 'x' || at(i) == 'X';
        if (hex)
            ++i;
        const qsizetype digits = i;
        std::uint32_t number = 0;
        for (;; ++i) {
            const char c = at(i);
            int digit = -1;
            if (isDigit(c))
                digit = c - '0';
            else if (hex && lower(c) >= 'a' && lower(c) <= 'f')
                digit = lower(c) - 'a' + 10;
            if (digit < 0 || i >= s_.size())
                break;
            number = std::min<std::uint32_t>(number * (hex ? 16 : 10) + std::uint32_t(digit), 0x110000);
        }
        if (i == digits) { // no digits: as written
            value += s_.sliced(pos_, i - pos_);
            pos_ = i;
            return;
        }
        if (at(i) == ';')
            ++i;
        pos_ = i;
        if (number == 0 || number > 0x10FFFF || (number >= 0xD800 && number < 0xE000))
            number = 0xFFFD;
        appendUtf8(value, number);
    }

    // The text a start tag opens, which holds no tags.
    enum class Text { Markup, Rcdata, Rawtext, Script, Plaintext };

    void textAfter(const QByteArray& name) {
        if (name == "title" || name == "textarea")
            text_ = Text::Rcdata;
        else if (name == "script")
            text_ = Text::Script;
        else if (name == "style" || name == "xmp" || name == "iframe" || name == "noembed" || name == "noframes")
            text_ = Text::Rawtext;
        else if (name == "plaintext")
            text_ = Text::Plaintext;
        else
            return;
        endTag_ = name;
    }

    // Whether "</" + the element's name and a blank, '/' or '>' stand at i.
    bool endTagAt(qsizetype i) const {
        if (at(i) != '<' || at(i + 1) != '/' || !equalNoCase(s_.sliced(i + 2).first(std::min<qsizetype>(
                                                                    endTag_.size(), s_.size() - i - 2)),
                                                                endTag_))
            return false;
        const char after = at(i + 2 + endTag_.size());
        return isSpace(after) || after == '/' || after == '>';
    }

    // From after the start tag through its end tag; false when the bytes
    // run out first, or the look ends.
    bool skipText() {
        if (text_ == Text::Plaintext)
            return false;
        const qsizetype end = text_ == Text::Script ? scriptEnd() : textEnd();
        text_ = Text::Markup;
        if (end < 0)
            return false;
        pos_ = end + 2 + endTag_.size();
        QList<Attribute> ignored;
        if (!readAttributes(ignored))
            return false;
        return !tokenEndsReading();
    }

    qsizetype textEnd() const {
        for (qsizetype i = s_.indexOf("</", pos_); i >= 0; i = s_.indexOf("</", i + 1))
            if (endTagAt(i))
                return i;
        return -1;
    }

    // The end tag of a script, through the escapes its text may hold
    // ("<!--" ... "-->", and "<script>" inside them).
    qsizetype scriptEnd() const {
        enum { Data, EscapeStart, EscapeStartDash, Escaped, EscapedDash, EscapedDashDash, Double, DoubleDash,
               DoubleDashDash } state = Data;
        for (qsizetype i = pos_; i < s_.size(); ++i) {
            const char c = s_[i];
            switch (state) {
            case Data:
                if (c == '<') {
                    if (endTagAt(i))
                        return i;
                    if (at(i + 1) == '!') {
                        state = EscapeStart;
                        ++i;
                    }
                }
                break;
            case EscapeStart:
            case EscapeStartDash:
                if (c == '-')
                    state = state == EscapeStart ? EscapeStartDash : EscapedDashDash;
                else
                    state = Data, --i;
                break;
            case Escaped:
            case EscapedDash:
            case EscapedDashDash:
                if (c == '<') {
                    if (endTagAt(i))
                        return i;
                    if (startsScriptTag(i + 1)) {
                        state = Double;
                        i += 6;
                    } else {
                        state = Escaped;
                    }
                } else if (c == '-') {
                    state = state == Escaped ? EscapedDash : EscapedDashDash;
                } else if (c == '>' && state == EscapedDashDash) {
                    state = Data;
                } else {
                    state = Escaped;
                }
                break;
            case Double:
            case DoubleDash:
            case DoubleDashDash:
                if (c == '<') {
                    state = Double;
                    if (at(i + 1) == '/' && startsScriptTag(i + 2)) {
                        state = Escaped;
                        i += 7;
                    }
                } else if (c == '-') {
                    state = state == Double ? DoubleDash : DoubleDashDash;
                } else if (c == '>' && state == DoubleDashDash) {
                    state = Data;
                } else {
                    state = Double;
                }
                break;
            }
        }
        return -1;
    }

    // "script" and a blank, '/' or '>' at i.
    bool startsScriptTag(qsizetype i) const {
        if (i + 7 > s_.size() || !equalNoCase(s_.sliced(i, 6), "script"))
            return false;
        const char after = s_[i + 6];
        return isSpace(after) || after == '/' || after == '>';
    }

    QByteArrayView s_;
    qsizetype pos_ = 0;
    bool inHead_ = true;
    Text text_ = Text::Markup;
    QByteArray endTag_;
};

} // namespace

Encoding tokenizedMetaEncoding(QByteArrayView page) {
    return Tokenizer(page).run();
}

} // namespace pagetext
