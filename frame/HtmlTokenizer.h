#pragma once

#include <QByteArrayView>
#include <cstdint>
#include <functional>
#include <vector>

// The highlighting classes of HTML pages with their style sheets and
// scripts, in the order in which the editor options list them. The value of
// each is also its style number in the editor.
enum class HtmlClass : std::uint8_t {
    DefaultText,
    HtmlTags,
    HtmlAttributes,
    Comments,
    Strings,
    Numbers,
    AspTags,
    SpecialCharacters,
    AnchorTags,
    ImageTags,
    TableTags,
    ScriptTags,
    ColdFusionTags,
    StyleTags,
    Punctuation,
    JsKeywords,
    JsMethods,
    JsSymbols,
    JsDoubleQuotes,
    JsSingleQuotes,
    JsIdentifiers,
    JsNumbers,
    StyleSelectors,
    StyleProperties,
    StyleValues,
};
constexpr int HtmlClassCount = 25;

struct HtmlRun {
    int length; // bytes
    HtmlClass cls;
    bool operator==(const HtmlRun&) const = default;
};

struct HtmlTokens {
    // Cover the whole text in order; neighbours differ in class.
    std::vector<HtmlRun> runs;
    // One per line that the text touches: the state at the end of that line
    // (after its line break, or at the end of the text for a last line
    // without one).
    std::vector<int> lineStates;
    int endState = 0;
};

// The state at the start of a document.
constexpr int HtmlStartState = 0;

// Takes the runs of a text as they are found, so that a large text is
// styled without holding all of its runs at once.
class HtmlRunSink {
public:
    virtual ~HtmlRunSink() = default;
    // In order; neighbours may share a class.
    virtual void run(int length, HtmlClass cls) = 0;
    // The state at the end of a line, after the run that holds its break.
    virtual void lineEnd(int state) = 0;
};

// Splits text (UTF-8 or any ASCII-compatible bytes; lines end in LF, CR LF
// or CR) into style runs, starting in state `state` (HtmlStartState, or a
// state that this function handed out). No token reaches across a line break, so a line's
// runs depend only on the state at its start and its own text: styling can
// restart at any line from the state stored for the line before it.
HtmlTokens tokenizeHtml(QByteArrayView text, int state = HtmlStartState);
// The same, handed to sink; returns the state at the end.
int tokenizeHtml(QByteArrayView text, int state, HtmlRunSink& sink);

// The state at the end of text, starting in `state`, as tokenizeHtml gives
// it, without the runs: for the lines before those that are to be styled,
// many times faster. mark, when given, hears the state at line starts (the
// position just after a line break) now and then, each at least `every`
// bytes after the last it heard.
int htmlStateAfter(QByteArrayView text, int state, qsizetype every = 0,
                   const std::function<void(qsizetype, int)>& mark = {});
