#include "frame/HtmlTokenizer.h"

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <bit>
#include <bitset>
#include <cctype>
#include <cstring>
#include <span>
#include <string>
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

// A rule as the scanner uses it: its literal (or end tag's name) in lower
// case, with its length.
struct CompiledRule {
    const Rule* rule = nullptr;
    int length = 0;
    std::array<unsigned char, 16> lowered{};
};

CompiledRule compileText(std::string_view text, const Rule* rule = nullptr) {
    CompiledRule compiled;
    compiled.rule = rule;
    compiled.length = int(text.size());
    if (text.size() > compiled.lowered.size())
        qFatal("highlighter: literal too long");
    for (std::size_t k = 0; k < text.size(); ++k)
        compiled.lowered[k] = lower(static_cast<unsigned char>(text[k]));
    return compiled;
}

CompiledRule compileRule(const Rule& rule) {
    const bool literal = rule.pat == Pat::Literal || rule.pat == Pat::EndTag;
    return compileText(literal ? std::string_view(rule.text) : std::string_view(), &rule);
}

int matchLiteral(const Line& l, int i, const CompiledRule& literal) {
    const int len = literal.length;
    if (i + len > l.n)
        return 0;
    for (int k = 0; k < len; ++k)
        if (lower(l.s[i + k]) != literal.lowered[std::size_t(k)])
            return 0;
    return len;
}

template <typename Pred>
int runWhile(const Line& l, int i, Pred pred) {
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

int matchEndTag(const Line& l, int i, const CompiledRule& name) {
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

// The operators that begin with each character, longest first.
using SymbolTable = std::array<std::vector<std::string_view>, 256>;

const SymbolTable& symbolsByFirst() {
    static const SymbolTable table = [] {
        SymbolTable t;
        for (const char* sym : kJsSymbols)
            t[static_cast<unsigned char>(sym[0])].emplace_back(sym);
        for (auto& list : t)
            std::stable_sort(list.begin(), list.end(),
                             [](std::string_view a, std::string_view b) { return a.size() > b.size(); });
        return t;
    }();
    return table;
}

int matchJsSymbol(const Line& l, int i) {
    for (const std::string_view sym : symbolsByFirst()[l.s[i]])
        if (i + int(sym.size()) <= l.n && l.view(i, int(sym.size())) == sym)
            return int(sym.size());
    return 0;
}

// Length of the match of a rule at i, 0 for none. Any is handled apart.
Q_ALWAYS_INLINE int match(const CompiledRule& r, const Line& l, int i) {
    switch (r.rule->pat) {
    case Pat::Literal: return matchLiteral(l, i, r);
    case Pat::OneOf: return std::strchr(r.rule->text, l.s[i]) && l.s[i] ? 1 : 0;
    case Pat::AnyTag: return matchAnyTag(l, i);
    case Pat::EndTag: return matchEndTag(l, i, r);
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

// The characters that can start a match of each pattern, and those it can
// take after its first.
using CharSet = std::bitset<256>;

CharSet charsWhere(bool (*pred)(unsigned char)) {
    CharSet set;
    for (int c = 0; c < 256; ++c)
        if (pred(static_cast<unsigned char>(c)))
            set.set(std::size_t(c));
    return set;
}

CharSet exactly(const char* text) {
    CharSet set;
    for (const char* p = text; *p; ++p)
        set.set(static_cast<unsigned char>(*p));
    return set;
}

CharSet bothCases(const char* text) {
    CharSet set;
    for (const char* p = text; *p; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        set.set(c);
        set.set(lower(c));
        set.set(static_cast<unsigned char>(std::toupper(c)));
    }
    return set;
}

CharSet symbolChars(bool first) {
    CharSet set;
    for (const char* sym : kJsSymbols)
        for (const char* p = first ? sym : sym + 1; *p && (!first || p == sym); ++p)
            set.set(static_cast<unsigned char>(*p));
    return set;
}

CharSet firstChars(const Rule& r) {
    switch (r.pat) {
    case Pat::Literal: return bothCases(std::string(r.text, 1).c_str());
    case Pat::OneOf: return exactly(r.text);
    case Pat::AnyTag:
    case Pat::EndTag: return exactly("<");
    case Pat::Entity: return exactly("&");
    case Pat::Name: return charsWhere(isAttrStart);
    case Pat::Digits: return charsWhere(isDigit);
    case Pat::JsWord: return charsWhere(isJsWordStart);
    case Pat::JsNumber: return charsWhere(isDigit) | exactly(".");
    case Pat::JsSymbol: return symbolChars(true);
    case Pat::Space: return charsWhere(isSpace);
    case Pat::Escape: return exactly("\\");
    case Pat::Any: return CharSet().set();
    }
    return {};
}

// The characters that may follow the first in a match, for the rules that
// take two at least; all for the others.
CharSet secondChars(const Rule& r) {
    switch (r.pat) {
    case Pat::Literal: return std::strlen(r.text) >= 2 ? bothCases(std::string(r.text + 1, 1).c_str()) : CharSet().set();
    case Pat::AnyTag: return exactly("/!") | charsWhere(isAlpha);
    case Pat::EndTag: return exactly("/");
    case Pat::Entity: return exactly("#") | charsWhere(isAlnum);
    default: return CharSet().set();
    }
}

// Any's are left out: they never start another rule.
CharSet laterChars(const Rule& r) {
    switch (r.pat) {
    case Pat::Literal: return bothCases(r.text + 1);
    case Pat::OneOf: return {};
    case Pat::AnyTag: return exactly("/!") | charsWhere(isTagNameChar);
    case Pat::EndTag: return exactly("/") | charsWhere(isTagNameChar);
    case Pat::Entity: return exactly("#;") | charsWhere(isAlnum);
    case Pat::Name: return charsWhere(isAttrChar);
    case Pat::Digits: return charsWhere(isDigit);
    case Pat::JsWord: return charsWhere(isJsWordChar);
    case Pat::JsNumber: return charsWhere(isHex) | bothCases("x") | exactly(".+-");
    case Pat::JsSymbol: return symbolChars(false);
    case Pat::Space: return charsWhere(isSpace);
    case Pat::Escape: return CharSet().set();
    case Pat::Any: return {};
    }
    return {};
}

// A mode's rules as the scanner uses them.
struct CompiledMode {
    std::vector<CompiledRule> rules;
    std::array<std::uint32_t, 256> candidates{}; // per character: the rules but Any that may start with it
    std::array<std::uint32_t, 256> followers{};  // per character: the rules that may go on with it (or end)
    std::size_t any = 0;                         // the Any rule, the mode's last
    std::array<bool, 256> stops{};               // where Any's run ends: the starts of other rules
    // Where a scan that follows the state alone must look: the starts of
    // the rules that change the state, and of any rule that may take one
    // of those after its first character (so that a match is not looked
    // for inside another); everything between lies in matches that change
    // nothing. int(c) when that is one character c, else -1.
    std::array<bool, 256> lands{};
    int onlyLanding = -1;
};

CompiledMode compile(std::span<const Rule> rules) {
    CompiledMode mode;
    CharSet moving, starters;
    for (std::size_t r = 0; r < rules.size(); ++r) {
        const Rule& rule = rules[r];
        mode.rules.push_back(compileRule(rule));
        if (rule.pat == Pat::Any) {
            mode.any = r;
            continue;
        }
        const CharSet first = firstChars(rule);
        starters |= first;
        if (rule.move != Move::Stay)
            moving |= first;
        const CharSet second = secondChars(rule);
        for (int c = 0; c < 256; ++c) {
            if (first.test(std::size_t(c)))
                mode.candidates[std::size_t(c)] |= std::uint32_t(1) << r;
            // At the line's end the scanner sees 0 after the last character.
            if (second.test(std::size_t(c)))
                mode.followers[std::size_t(c)] |= std::uint32_t(1) << r;
        }
    }
    if (mode.any + 1 != rules.size() || rules.size() > 32)
        qFatal("highlighter: every mode's rules end in Any, at most 32 of them");
    CharSet lands = moving;
    for (bool grown = true; grown;) {
        grown = false;
        for (const Rule& rule : rules) {
            if (rule.pat == Pat::Any || (laterChars(rule) & lands).none())
                continue;
            const CharSet with = lands | firstChars(rule);
            grown = grown || with != lands;
            lands = with;
        }
    }
    for (int c = 0; c < 256; ++c) {
        mode.stops[std::size_t(c)] = starters.test(std::size_t(c));
        mode.lands[std::size_t(c)] = lands.test(std::size_t(c));
        if (lands.test(std::size_t(c)))
            mode.onlyLanding = lands.count() == 1 ? c : -1;
    }
    return mode;
}

// A tag name's family: the first family with a name that is it (or that
// begins it, for a family of prefixes), in any letter case.
struct FamilyName {
    CompiledRule name;
    bool prefix;
    std::uint8_t family;
};

struct Tables {
    std::array<CompiledMode, ModeCount> modes;
    // By the lower-case first letter of the name, then by its length (the
    // prefixes under 0), in the families' order.
    std::array<std::array<std::vector<FamilyName>, 16>, 256> familyNames;
    // The lower-case first letters of the names of families that open
    // something else than text.
    std::array<bool, 256> opensSection{};
};

const Tables& tables() {
    static const Tables tables = [] {
        Tables t;
        for (int m = 0; m < ModeCount; ++m)
            t.modes[std::size_t(m)] = compile(kModes[m].rules);
        for (std::size_t f = 1; f < std::size(kFamilies); ++f) {
            std::string_view list = kFamilies[f].names;
            while (!list.empty()) {
                const auto blank = list.find(' ');
                const FamilyName entry{compileText(list.substr(0, blank)), kFamilies[f].prefix, std::uint8_t(f)};
                t.familyNames[entry.name.lowered[0]][entry.prefix ? 0 : std::size_t(entry.name.length)].push_back(entry);
                t.opensSection[entry.name.lowered[0]] = t.opensSection[entry.name.lowered[0]] || kFamilies[f].opens != Text;
                list = blank == std::string_view::npos ? std::string_view() : list.substr(blank + 1);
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

std::uint8_t familyOf(const Tables& t, const Line& l, int from, int len) {
    if (len <= 0)
        return 0;
    const auto& byLength = t.familyNames[lower(l.s[from])];
    std::uint8_t family = 0;
    auto look = [&](const std::vector<FamilyName>& entries) {
        for (const FamilyName& entry : entries)
            if ((family == 0 || entry.family < family) && len >= entry.name.length && matchLiteral(l, from, entry.name))
                family = entry.family;
    };
    look(byLength[0]);
    if (len < int(byLength.size()))
        look(byLength[std::size_t(len)]);
    return family;
}

bool inTag(Mode m) { return m == Tag || m == TagDq || m == TagSq; }

// Scans text line by line, from a state. With runs, it hands each match's
// class to the sink; without, it follows the state alone, skipping what
// cannot change it, and tells `mark` the state at line starts now and then.
template <bool Runs>
class Scanner {
public:
    Scanner(int state, HtmlRunSink* sink) : tables_(tables()), state_(unpack(state)), sink_(sink) {}

    void markEvery(qsizetype every, const std::function<void(qsizetype, int)>* mark) {
        every_ = every;
        mark_ = mark;
    }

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
        qsizetype marked = 0;
        while (start < n) {
            if (lf < start)
                lf = find(start, '\n');
            if (cr < start)
                cr = find(start, '\r');
            const int end = std::min(lf, cr);
            scanLine(Line{s + start, end - start});
            resolveFamily(inTag(state_.mode));
            int next = end;
            if (end < n) {
                const int breakLength = s[end] == '\r' && end + 1 < n && s[end + 1] == '\n' ? 2 : 1;
                if constexpr (Runs)
                    sink_->run(breakLength, C::DefaultText);
                state_.mode = kModes[state_.mode].atLineEnd;
                next = end + breakLength;
            }
            if constexpr (Runs) {
                sink_->lineEnd(pack(state_));
            } else if (mark_ && next < n && next - marked >= every_) {
                (*mark_)(next, pack(state_));
                marked = next;
            }
            start = next;
            if (end == n)
                break;
        }
        return pack(state_);
    }

private:
    void scanLine(const Line& l) {
        int i = 0;
        while (i < l.n) {
            const CompiledMode& mode = tables_.modes[state_.mode];
            if constexpr (!Runs) {
                if (!mode.lands[l.s[i]]) {
                    i = skip(mode, l, i + 1);
                    continue;
                }
            }
            std::size_t r = mode.any;
            int len = 0;
            for (std::uint32_t candidates = mode.candidates[l.s[i]] & mode.followers[l.at(i + 1)]; candidates;
                 candidates &= candidates - 1) {
                const auto k = std::size_t(std::countr_zero(candidates));
                // A literal of one character matches wherever it may start.
                len = mode.rules[k].length == 1 ? 1 : match(mode.rules[k], l, i);
                if (len) {
                    r = k;
                    break;
                }
            }
            if (r == mode.any) {
                len = 1;
                if constexpr (Runs)
                    while (i + len < l.n && !mode.stops[l.s[i + len]])
                        ++len;
            }
            take(mode.rules[r], l, i, len);
            i += len;
        }
    }

    // The first place from i on where the mode must look, or the line's end.
    static int skip(const CompiledMode& mode, const Line& l, int i) {
        if (i >= l.n)
            return l.n;
        if (mode.onlyLanding >= 0) {
            const void* hit = std::memchr(l.s + i, mode.onlyLanding, std::size_t(l.n - i));
            return hit ? int(static_cast<const unsigned char*>(hit) - l.s) : l.n;
        }
        while (i < l.n && !mode.lands[l.s[i]])
            ++i;
        return i;
    }

    void take(const CompiledRule& compiled, const Line& l, int i, int len) {
        const Rule& r = *compiled.rule;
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
            state_.mode = Tag;
            state_.family = 0;
            if (l.at(i + 1) == '!')
                break;
            // Following the state alone, the family is looked up only
            // where it counts: what the tag opens, or a line that ends in it.
            if constexpr (Runs)
                state_.family = familyOf(tables_, l, i + nameStart, len - nameStart);
            else
                pendingName_ = {l.s + i + nameStart, len - nameStart};
            break;
        }
        case Move::CloseTag: {
            resolveFamily(!state_.closing && pendingName_.n > 0 && tables_.opensSection[lower(pendingName_.s[0])]);
            const Family& f = kFamilies[state_.family];
            state_.mode = state_.closing ? Text : f.opens;
            state_.family = 0;
            state_.closing = false;
            break;
        }
        }
        if constexpr (Runs)
            sink_->run(len, classOf(r, l, i, len, r.move == Move::OpenTag ? state_ : before));
    }

    // The family of the tag whose name was left to look up, when `needed`.
    void resolveFamily(bool needed) {
        if constexpr (!Runs) {
            if (needed && pendingName_.n > 0)
                state_.family = familyOf(tables_, pendingName_, 0, pendingName_.n);
            pendingName_ = {};
        }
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

    const Tables& tables_;
    State state_;
    Line pendingName_{nullptr, 0};
    HtmlRunSink* sink_;
    qsizetype every_ = 0;
    const std::function<void(qsizetype, int)>* mark_ = nullptr;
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
    return Scanner<true>(state, &sink).run(text);
}

int htmlStateAfter(QByteArrayView text, int state, qsizetype every, const std::function<void(qsizetype, int)>& mark) {
    Scanner<false> scanner(state, nullptr);
    if (mark)
        scanner.markEvery(every, &mark);
    return scanner.run(text);
}
