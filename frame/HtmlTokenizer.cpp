#include "frame/HtmlTokenizer.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cctype>
#include <cstring>
#include <span>
#include <string_view>
#include <unordered_map>

// The highlighter is a small table-driven scanner. Each mode (HTML text, a
// tag, a comment, a script, a style sheet...) has a list of rules tried in
// order at each position; the first rule whose pattern matches gives the
// class of the matched text and says where the scanner goes next. The last
// rule of every mode matches any character.

namespace {

using C = HtmlClass;

enum Mode : std::uint8_t {
    Text,
    HtmlComment,
    Asp,
    Tag,
    TagDq,
    TagSq,
    Script,
    JsLineComment,
    JsBlockComment,
    JsDq,
    JsSq,
    StyleSelector,
    StyleProperty,
    StyleValue,
    CssComment,
    CssDq,
    CssSq,
    ModeCount
};

enum class Pat : std::uint8_t {
    Literal,  // the text, in any letter case
    OneOf,    // one of the characters of the text
    AnyTag,   // "<" or "</" or "<!" and a tag name
    EndTag,   // "</" and the tag name in the text, as a whole name
    Entity,   // a character reference: "&", a name or "#" number, ";" optional
    Name,     // an attribute name
    Digits,   // a number inside a tag
    JsWord,   // a script name; its class comes from the word lists
    JsNumber, // a script number: decimal with fraction and exponent, or hex
    JsSymbol, // the longest operator of the symbol list
    Space,    // blanks and tabs
    Escape,   // a backslash and the character after it
    Any,      // any characters that start no other rule of the mode
};

enum class Move : std::uint8_t {
    Stay,
    Goto,     // to the rule's target mode
    Call,     // to the target, remembering the mode to return to
    Return,   // to the remembered mode
    OpenTag,  // into a tag of the family that the matched name belongs to
    CloseTag, // out of the tag, into the section that the tag opens
};

// Stands for the class of the tag family that the scanner is in.
constexpr C TagClass = C(0xff);

struct Rule {
    Pat pat;
    const char* text;
    C cls;
    Move move = Move::Stay;
    Mode target = Text;
};

// Tag families: tags that take a class of their own from "<" to ">". A
// family without markup colours its whole tag in its class; the plain
// family (the first) colours attribute names, values and numbers apart.
struct Family {
    const char* names; // blank-separated, any letter case
    bool prefix;       // the names are prefixes of tag names
    C cls;
    bool markup;
    Mode opens; // the section after the opening tag
};

constexpr Family kFamilies[] = {
    {"", false, C::HtmlTags, true, Text},
    {"a", false, C::AnchorTags, false, Text},
    {"img", false, C::ImageTags, false, Text},
    {"cf", true, C::ColdFusionTags, false, Text},
    {"table td th tr caption col colgroup tbody tfoot thead", false, C::TableTags, false, Text},
    {"script", false, C::ScriptTags, false, Script},
    {"style", false, C::StyleTags, false, StyleSelector},
};

const Rule kText[] = {
    {Pat::Literal, "<!--Hide Script", C::ScriptTags, Move::Goto, Script},
    {Pat::Literal, "//begin_lib", C::ScriptTags, Move::Goto, Script},
    {Pat::Literal, "<!--", C::Comments, Move::Goto, HtmlComment},
    {Pat::Literal, "<%", C::AspTags, Move::Goto, Asp},
    {Pat::AnyTag, "", TagClass, Move::OpenTag},
    {Pat::Entity, "", C::SpecialCharacters},
    {Pat::Any, "", C::DefaultText},
};
const Rule kHtmlComment[] = {
    {Pat::Literal, "-->", C::Comments, Move::Goto, Text},
    {Pat::Any, "", C::Comments},
};
const Rule kAsp[] = {
    {Pat::Literal, "%>", C::AspTags, Move::Goto, Text},
    {Pat::Any, "", C::AspTags},
};
const Rule kTag[] = {
    {Pat::Literal, ">", TagClass, Move::CloseTag},
    {Pat::Literal, "\"", C::Strings, Move::Goto, TagDq},
    {Pat::Literal, "'", C::Strings, Move::Goto, TagSq},
    {Pat::Space, "", C::DefaultText},
    {Pat::Name, "", C::HtmlAttributes},
    {Pat::Digits, "", C::Numbers},
    {Pat::Any, "", TagClass},
};
const Rule kTagDq[] = {
    {Pat::Literal, "\"", C::Strings, Move::Goto, Tag},
    {Pat::Any, "", C::Strings},
};
const Rule kTagSq[] = {
    {Pat::Literal, "'", C::Strings, Move::Goto, Tag},
    {Pat::Any, "", C::Strings},
};
// In scripts "<!--" and "-->" hide the code from old browsers and act as
// line comments.
const Rule kScript[] = {
    {Pat::EndTag, "script", TagClass, Move::OpenTag},
    {Pat::Literal, "//End Script-->", C::ScriptTags, Move::Goto, Text},
    {Pat::Literal, "//end_lib", C::ScriptTags, Move::Goto, Text},
    {Pat::Literal, "<!--Hide Script", C::ScriptTags},
    {Pat::Literal, "<!--", C::Comments, Move::Goto, JsLineComment},
    {Pat::Literal, "-->", C::Comments, Move::Goto, JsLineComment},
    {Pat::Literal, "//", C::Comments, Move::Goto, JsLineComment},
    {Pat::Literal, "/*", C::Comments, Move::Goto, JsBlockComment},
    {Pat::Literal, "\"", C::JsDoubleQuotes, Move::Goto, JsDq},
    {Pat::Literal, "'", C::JsSingleQuotes, Move::Goto, JsSq},
    {Pat::JsNumber, "", C::JsNumbers},
    {Pat::JsWord, "", C::JsIdentifiers},
    {Pat::OneOf, "{};:", C::Punctuation},
    {Pat::JsSymbol, "", C::JsSymbols},
    {Pat::Space, "", C::DefaultText},
    {Pat::Any, "", C::DefaultText},
};
const Rule kJsLineComment[] = {
    {Pat::Any, "", C::Comments},
};
const Rule kJsBlockComment[] = {
    {Pat::Literal, "*/", C::Comments, Move::Goto, Script},
    {Pat::Any, "", C::Comments},
};
const Rule kJsDq[] = {
    {Pat::Escape, "", C::JsDoubleQuotes},
    {Pat::Literal, "\"", C::JsDoubleQuotes, Move::Goto, Script},
    {Pat::Any, "", C::JsDoubleQuotes},
};
const Rule kJsSq[] = {
    {Pat::Escape, "", C::JsSingleQuotes},
    {Pat::Literal, "'", C::JsSingleQuotes, Move::Goto, Script},
    {Pat::Any, "", C::JsSingleQuotes},
};
const Rule kStyleSelector[] = {
    {Pat::EndTag, "style", TagClass, Move::OpenTag},
    {Pat::Literal, "<!--", C::Comments},
    {Pat::Literal, "-->", C::Comments},
    {Pat::Literal, "/*", C::Comments, Move::Call, CssComment},
    {Pat::Literal, "{", C::Punctuation, Move::Goto, StyleProperty},
    {Pat::OneOf, "};:", C::Punctuation},
    {Pat::Space, "", C::DefaultText},
    {Pat::Any, "", C::StyleSelectors},
};
const Rule kStyleProperty[] = {
    {Pat::EndTag, "style", TagClass, Move::OpenTag},
    {Pat::Literal, "/*", C::Comments, Move::Call, CssComment},
    {Pat::Literal, "}", C::Punctuation, Move::Goto, StyleSelector},
    {Pat::Literal, ":", C::Punctuation, Move::Goto, StyleValue},
    {Pat::Literal, ";", C::Punctuation},
    {Pat::Space, "", C::DefaultText},
    {Pat::Any, "", C::StyleProperties},
};
const Rule kStyleValue[] = {
    {Pat::EndTag, "style", TagClass, Move::OpenTag},
    {Pat::Literal, "/*", C::Comments, Move::Call, CssComment},
    {Pat::Literal, ";", C::Punctuation, Move::Goto, StyleProperty},
    {Pat::Literal, "}", C::Punctuation, Move::Goto, StyleSelector},
    {Pat::Literal, "\"", C::StyleValues, Move::Goto, CssDq},
    {Pat::Literal, "'", C::StyleValues, Move::Goto, CssSq},
    {Pat::Space, "", C::DefaultText},
    {Pat::Any, "", C::StyleValues},
};
const Rule kCssComment[] = {
    {Pat::Literal, "*/", C::Comments, Move::Return},
    {Pat::Any, "", C::Comments},
};
const Rule kCssDq[] = {
    {Pat::Literal, "\"", C::StyleValues, Move::Goto, StyleValue},
    {Pat::Any, "", C::StyleValues},
};
const Rule kCssSq[] = {
    {Pat::Literal, "'", C::StyleValues, Move::Goto, StyleValue},
    {Pat::Any, "", C::StyleValues},
};

struct ModeRules {
    std::span<const Rule> rules;
    Mode atLineEnd; // line comments and unterminated strings end with their line
};

const ModeRules kModes[ModeCount] = {
    {kText, Text},
    {kHtmlComment, HtmlComment},
    {kAsp, Asp},
    {kTag, Tag},
    {kTagDq, TagDq},
    {kTagSq, TagSq},
    {kScript, Script},
    {kJsLineComment, Script},
    {kJsBlockComment, JsBlockComment},
    {kJsDq, Script},
    {kJsSq, Script},
    {kStyleSelector, StyleSelector},
    {kStyleProperty, StyleProperty},
    {kStyleValue, StyleValue},
    {kCssComment, CssComment},
    {kCssDq, StyleValue},
    {kCssSq, StyleValue},
};

const char* const kJsKeywords[] = {
    "abstract", "boolean", "break", "byte", "case", "catch", "char", "class", "const",
    "continue", "debugger", "default", "delete", "do", "double", "else", "enum", "export",
    "extends", "false", "final", "finally", "float", "for", "function", "goto", "if",
    "implements", "import", "in", "instanceof", "int", "interface", "long", "native", "new",
    "null", "package", "private", "protected", "public", "return", "short", "static", "super",
    "switch", "synchronized", "this", "throw", "throws", "transient", "true", "try", "typeof",
    "var", "void", "while", "with",
};

const char* const kJsMethods[] = {
    "abs", "acos", "alert", "anchor", "asin", "assign", "atan", "atan2", "back", "big", "blink",
    "blur", "bold", "captureEvents", "ceil", "charAt", "charCodeAt", "clear", "clearTimeout",
    "clearInterval", "click", "close", "compile", "concat", "confirm", "cos",
    "disableExternalCapture", "enableExternalCapture", "escape", "eval", "exec", "exp", "E",
    "fixed", "find", "floor", "focus", "fontcolor", "fontsize", "forward", "fromCharCode",
    "getDate", "getDay", "getHours", "getMinutes", "getMonth", "getSeconds", "getSelection",
    "getTime", "getTimezoneOffset", "getYear", "go", "handleEvent", "home", "indexOf",
    "innerHeight", "innerWidth", "isNaN", "italics", "lastIndexOf", "javaEnabled", "join",
    "link", "LN2", "LN10", "load", "log", "LOG2E", "LOG10E", "match", "max", "min", "moveAbove",
    "moveBelow", "moveBy", "moveTo", "moveToAbsolute", "Number", "open", "parse", "parseFloat",
    "parseInt", "PI", "pop", "pow", "preference", "print", "prompt", "prototype", "push",
    "random", "refresh", "releaseEvents", "reload", "replace", "reset", "resizeBy", "resizeTo",
    "reverse", "routeEvent", "round", "scroll", "scrollTo", "scrollBy", "select", "setDate",
    "setDay", "setHours", "setMinutes", "setMonth", "setSeconds", "setTimeout", "setInterval",
    "setTime", "setYear", "shift", "sin", "slice", "small", "sort", "sqrt", "SQRT1_2", "SQRT2",
    "strike", "String", "sub", "submit", "split", "stop", "substring", "substr", "sup",
    "taintEnabled", "tan", "test", "toGMTString", "toLocaleString", "toLowerCase", "toString",
    "toUpperCase", "unescape", "unshift", "UTC", "write", "writeln", "watch", "unwatch",
};

// The operators of scripts; "?" is the first half of the conditional
// operator, whose ":" is punctuation.
const char* const kJsSymbols[] = {
    ",", "=", "+=", "-=", "*=", "/=", "%=", "<<=", ">>=", ">>>=", "&=", "^=", "|=", "?", "||",
    "&&", "|", "^", "&", "==", "!=", "<", "<=", ">", ">=", "<<", ">>", ">>>", "+", "-", "*",
    "/", "%", "!", "~", "++", "--", "(", ")", "[", "]", ".",
};

// ---- character classes ----

bool isAlpha(unsigned char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }
bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool isAlnum(unsigned char c) { return isAlpha(c) || isDigit(c); }
bool isHex(unsigned char c) { return isDigit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f'); }
bool isTagNameChar(unsigned char c) { return isAlnum(c) || c == ':' || c == '-' || c == '_'; }
bool isAttrStart(unsigned char c) { return isAlpha(c) || c == '_' || c == ':'; }
bool isAttrChar(unsigned char c) { return isTagNameChar(c) || c == '.'; }
bool isJsWordStart(unsigned char c) { return isAlpha(c) || c == '_' || c == '$' || c >= 0x80; }
bool isJsWordChar(unsigned char c) { return isJsWordStart(c) || isDigit(c); }
bool isSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }
unsigned char lower(unsigned char c) { return c >= 'A' && c <= 'Z' ? c | 0x20 : c; }

bool equalsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size()
           && std::equal(a.begin(), a.end(), b.begin(),
                         [](char x, char y) { return lower(x) == lower(y); });
}

// ---- word lists ----

const std::unordered_map<std::string_view, C>& jsWords() {
    static const auto words = [] {
        std::unordered_map<std::string_view, C> map;
        for (const char* w : kJsMethods)
            map.emplace(w, C::JsMethods);
        for (const char* w : kJsKeywords)
            map.insert_or_assign(w, C::JsKeywords);
        return map;
    }();
    return words;
}

// ---- patterns ----

struct Line {
    const unsigned char* s;
    int n;
    unsigned char at(int i) const { return i < n ? s[i] : 0; }
    std::string_view view(int from, int len) const {
        return {reinterpret_cast<const char*>(s) + from, std::size_t(len)};
    }
};

int matchLiteral(const Line& l, int i, const char* text) {
    const int len = int(std::strlen(text));
    return i + len <= l.n && equalsNoCase(l.view(i, len), text) ? len : 0;
}

int runWhile(const Line& l, int i, bool (*pred)(unsigned char)) {
    int j = i;
    while (j < l.n && pred(l.s[j]))
        ++j;
    return j - i;
}

int matchAnyTag(const Line& l, int i) {
    if (l.at(i) != '<')
        return 0;
    int j = i + 1;
    if (l.at(j) == '/' || l.at(j) == '!')
        ++j;
    if (!isAlpha(l.at(j)))
        return 0;
    return j + runWhile(l, j, isTagNameChar) - i;
}

int matchEndTag(const Line& l, int i, const char* name) {
    if (l.at(i) != '<' || l.at(i + 1) != '/')
        return 0;
    const int len = matchLiteral(l, i + 2, name);
    return len && !isTagNameChar(l.at(i + 2 + len)) ? 2 + len : 0;
}

int matchEntity(const Line& l, int i) {
    if (l.at(i) != '&')
        return 0;
    int j = i + 1;
    if (l.at(j) == '#')
        ++j;
    const int name = runWhile(l, j, isAlnum);
    if (!name)
        return 0;
    j += name;
    if (l.at(j) == ';')
        ++j;
    return j - i;
}

int matchJsNumber(const Line& l, int i) {
    int j = i;
    if (l.at(j) == '0' && lower(l.at(j + 1)) == 'x' && isHex(l.at(j + 2)))
        return 2 + runWhile(l, j + 2, isHex);
    j += runWhile(l, j, isDigit);
    if (l.at(j) == '.' && isDigit(l.at(j + 1)))
        j += 1 + runWhile(l, j + 1, isDigit);
    if (j == i)
        return 0;
    if (lower(l.at(j)) == 'e') {
        int k = j + 1;
        if (l.at(k) == '+' || l.at(k) == '-')
            ++k;
        if (isDigit(l.at(k)))
            j = k + runWhile(l, k, isDigit);
    }
    return j - i;
}

int matchJsSymbol(const Line& l, int i) {
    int best = 0;
    for (const char* sym : kJsSymbols) {
        const int len = int(std::strlen(sym));
        if (len > best && i + len <= l.n && l.view(i, len) == sym)
            best = len;
    }
    return best;
}

// Length of the match of rule r at i, 0 for none. Any is handled apart.
int match(const Rule& r, const Line& l, int i) {
    switch (r.pat) {
    case Pat::Literal: return matchLiteral(l, i, r.text);
    case Pat::OneOf: return std::strchr(r.text, l.s[i]) && l.s[i] ? 1 : 0;
    case Pat::AnyTag: return matchAnyTag(l, i);
    case Pat::EndTag: return matchEndTag(l, i, r.text);
    case Pat::Entity: return matchEntity(l, i);
    case Pat::Name: return isAttrStart(l.s[i]) ? runWhile(l, i, isAttrChar) : 0;
    case Pat::Digits: return runWhile(l, i, isDigit);
    case Pat::JsWord: return isJsWordStart(l.s[i]) ? runWhile(l, i, isJsWordChar) : 0;
    case Pat::JsNumber: return matchJsNumber(l, i);
    case Pat::JsSymbol: return matchJsSymbol(l, i);
    case Pat::Space: return runWhile(l, i, isSpace);
    case Pat::Escape: return l.s[i] == '\\' ? std::min(2, l.n - i) : 0;
    case Pat::Any: return 1;
    }
    return 0;
}

// The characters that can start a match of each pattern, so that most rules
// are skipped with one look-up and Any takes whole runs at once.
using CharSet = std::bitset<256>;

CharSet firstChars(const Rule& r) {
    CharSet set;
    auto addIf = [&set](bool (*pred)(unsigned char)) {
        for (int c = 0; c < 256; ++c)
            if (pred(static_cast<unsigned char>(c)))
                set.set(c);
    };
    switch (r.pat) {
    case Pat::Literal:
        set.set(static_cast<unsigned char>(r.text[0]));
        set.set(lower(static_cast<unsigned char>(r.text[0])));
        set.set(static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(r.text[0]))));
        break;
    case Pat::OneOf:
        for (const char* p = r.text; *p; ++p)
            set.set(static_cast<unsigned char>(*p));
        break;
    case Pat::AnyTag:
    case Pat::EndTag: set.set('<'); break;
    case Pat::Entity: set.set('&'); break;
    case Pat::Name: addIf(isAttrStart); break;
    case Pat::Digits: addIf(isDigit); break;
    case Pat::JsWord: addIf(isJsWordStart); break;
    case Pat::JsNumber:
        addIf(isDigit);
        set.set('.');
        break;
    case Pat::JsSymbol:
        for (const char* sym : kJsSymbols)
            set.set(static_cast<unsigned char>(sym[0]));
        break;
    case Pat::Space: addIf(isSpace); break;
    case Pat::Escape: set.set('\\'); break;
    case Pat::Any: set.set(); break;
    }
    return set;
}

struct Tables {
    // Per mode: the first characters of each rule, and of all but Any.
    std::array<std::vector<CharSet>, ModeCount> ruleStarts;
    std::array<CharSet, ModeCount> starters;
};

const Tables& tables() {
    static const Tables tables = [] {
        Tables t;
        for (int m = 0; m < ModeCount; ++m) {
            for (const Rule& r : kModes[m].rules) {
                t.ruleStarts[m].push_back(firstChars(r));
                if (r.pat != Pat::Any)
                    t.starters[m] |= t.ruleStarts[m].back();
            }
        }
        return t;
    }();
    return tables;
}

// ---- state ----

struct State {
    Mode mode = Text;
    Mode ret = Text;
    std::uint8_t family = 0;
    bool closing = false;
};

int pack(const State& s) {
    return s.mode | (s.ret << 5) | (s.family << 10) | (int(s.closing) << 14);
}

State unpack(int v) {
    State s;
    s.mode = Mode(std::min(v & 0x1f, int(ModeCount) - 1));
    s.ret = Mode(std::min((v >> 5) & 0x1f, int(ModeCount) - 1));
    s.family = std::uint8_t(std::min((v >> 10) & 0xf, int(std::size(kFamilies)) - 1));
    s.closing = (v >> 14) & 1;
    return s;
}

std::uint8_t familyOf(std::string_view tagName) {
    for (std::size_t f = 1; f < std::size(kFamilies); ++f) {
        std::string_view names = kFamilies[f].names;
        while (!names.empty()) {
            const auto blank = names.find(' ');
            const std::string_view name = names.substr(0, blank);
            const std::string_view head =
                kFamilies[f].prefix ? tagName.substr(0, name.size()) : tagName;
            if (equalsNoCase(head, name))
                return std::uint8_t(f);
            names = blank == std::string_view::npos ? std::string_view() : names.substr(blank + 1);
        }
    }
    return 0;
}

bool inTag(Mode m) { return m == Tag || m == TagDq || m == TagSq; }

class Scanner {
public:
    Scanner(int state, HtmlRunSink& sink) : state_(unpack(state)), sink_(sink) {}

    int run(QByteArrayView text) {
        const auto* s = reinterpret_cast<const unsigned char*>(text.data());
        const int n = int(text.size());
        // Lines end in LF, CR LF or a lone CR, as the editor's do; a text
        // without CR costs one search for it.
        auto find = [s, n](int from, unsigned char c) {
            const void* hit = std::memchr(s + from, c, std::size_t(n - from));
            return hit ? int(static_cast<const unsigned char*>(hit) - s) : n;
        };
        int lf = find(0, '\n');
        int cr = find(0, '\r');
        int start = 0;
        while (start < n) {
            if (lf < start)
                lf = find(start, '\n');
            if (cr < start)
                cr = find(start, '\r');
            const int end = std::min(lf, cr);
            scanLine(Line{s + start, end - start});
            int next = end;
            if (end < n) {
                const int breakLength = s[end] == '\r' && end + 1 < n && s[end + 1] == '\n' ? 2 : 1;
                sink_.run(breakLength, C::DefaultText);
                state_.mode = kModes[state_.mode].atLineEnd;
                next = end + breakLength;
            }
            sink_.lineEnd(pack(state_));
            start = next;
            if (end == n)
                break;
        }
        return pack(state_);
    }

private:
    void scanLine(const Line& l) {
        const Tables& t = tables();
        int i = 0;
        while (i < l.n) {
            const auto rules = kModes[state_.mode].rules;
            const auto& starts = t.ruleStarts[state_.mode];
            for (std::size_t r = 0; r < rules.size(); ++r) {
                const Rule& rule = rules[r];
                if (!starts[r].test(l.s[i]))
                    continue;
                int len = 0;
                if (rule.pat == Pat::Any) {
                    const CharSet& stop = t.starters[state_.mode];
                    len = 1;
                    while (i + len < l.n && !stop.test(l.s[i + len]))
                        ++len;
                } else {
                    len = match(rule, l, i);
                    if (!len)
                        continue;
                }
                take(rule, l, i, len);
                i += len;
                break;
            }
        }
    }

    void take(const Rule& r, const Line& l, int i, int len) {
        const State before = state_;
        switch (r.move) {
        case Move::Stay: break;
        case Move::Goto: state_.mode = r.target; break;
        case Move::Call:
            state_.ret = state_.mode;
            state_.mode = r.target;
            break;
        case Move::Return: state_.mode = state_.ret; break;
        case Move::OpenTag: {
            const int nameStart = l.at(i + 1) == '/' || l.at(i + 1) == '!' ? 2 : 1;
            state_.closing = l.at(i + 1) == '/';
            state_.family = l.at(i + 1) == '!' ? 0 : familyOf(l.view(i + nameStart, len - nameStart));
            state_.mode = Tag;
            break;
        }
        case Move::CloseTag: {
            const Family& f = kFamilies[state_.family];
            state_.mode = state_.closing ? Text : f.opens;
            state_.family = 0;
            state_.closing = false;
            break;
        }
        }
        sink_.run(len, classOf(r, l, i, len, r.move == Move::OpenTag ? state_ : before));
    }

    // The class of a match, with the tag family's class where it stands in.
    static C classOf(const Rule& r, const Line& l, int i, int len, const State& s) {
        const Family& f = kFamilies[s.family];
        if (r.cls == TagClass || (inTag(s.mode) && !f.markup))
            return f.cls;
        if (r.pat == Pat::JsWord) {
            const auto& words = jsWords();
            const auto it = words.find(l.view(i, len));
            return it == words.end() ? r.cls : it->second;
        }
        return r.cls;
    }

    State state_;
    HtmlRunSink& sink_;
};

// Collects the runs, neighbours of one class joined.
class Collector : public HtmlRunSink {
public:
    HtmlTokens tokens;
    void run(int length, HtmlClass cls) override {
        if (!tokens.runs.empty() && tokens.runs.back().cls == cls)
            tokens.runs.back().length += length;
        else
            tokens.runs.push_back({length, cls});
    }
    void lineEnd(int state) override { tokens.lineStates.push_back(state); }
};

} // namespace

HtmlTokens tokenizeHtml(QByteArrayView text, int state) {
    Collector collector;
    collector.tokens.endState = tokenizeHtml(text, state, collector);
    return std::move(collector.tokens);
}

int tokenizeHtml(QByteArrayView text, int state, HtmlRunSink& sink) {
    return Scanner(state, sink).run(text);
}
