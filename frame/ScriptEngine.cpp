#include "frame/ScriptEngine.h"

#include "frame/NewDocuments.h"
#include "frame/Projects.h"
#include "editor/SyntaxMemo.h"

namespace scriptengine {

namespace {

const QString kBlockStart = QStringLiteral("<SCRIPT language=\"JavaScript1.2\">\r\n<!--Hide Script\r\n");
const QString kEndMarker = QStringLiteral("//End Script-->");
const QString kBlockEndAfterFunction = QStringLiteral("}\r\n//End Script-->\r\n</SCRIPT>\r\n");
const QString kBlockEndAfterCode = QStringLiteral("\r\n//End Script-->\r\n</SCRIPT>\r\n");
const QString kFunctionEnd = QStringLiteral("}\r\n");
const QString kCodeEnd = QStringLiteral("\r\n");
const QString kHeadEnd = QStringLiteral("</HEAD>");
const QString kReferenceStart = QStringLiteral("<SCRIPT language=\"JavaScript1.2\" src=\"");
const QString kProjectFolder = projects::kScriptFolder + QLatin1Char('/');
const QString kReferenceFinderEnd = QStringLiteral("\">");
const QString kReferenceEnd = QStringLiteral("\">\r\n</SCRIPT>\r\n");

// The load or unload function of a page or library and its BODY hook.
struct Function {
    QString header;       // "function LoadFunctions(){\r\n"
    QString finder;       // the header without "function " and the line break
    QString hook;         // the BODY attribute, with its leading blank
    QString registration; // before the header in a library: the window calls it
};
const Function kLoad{QStringLiteral("function LoadFunctions(){\r\n"), QStringLiteral("LoadFunctions(){"),
                     QStringLiteral(" onLoad=\"LoadFunctions()\""),
                     QStringLiteral("window.addEventListener(\"load\", ")};
const Function kUnload{QStringLiteral("function UnloadFunctions(){\r\n"),
                       QStringLiteral("UnloadFunctions(){"),
                       QStringLiteral(" onUnload=\"UnloadFunctions()\""),
                       QStringLiteral("window.addEventListener(\"unload\", ")};
const int kFunctionWord = 9; // "function "
const QString kRegisteredEnd = QStringLiteral("});\r\n");

const Function* functionOf(Event event) {
    switch (event) {
    case Event::Load:
        return &kLoad;
    case Event::Unload:
        return &kUnload;
    case Event::Other:
    case Event::None:
        break;
    }
    return nullptr;
}

const QString& endMarker(Target target) {
    return target == Target::Page ? kEndMarker : templates::kLibraryEnd;
}

// The function's finder, from the top. "UnloadFunctions(){" holds
// "loadFunctions(){", which a search that ignores case takes for the load
// function's finder.
int findFunction(const editor::SyntaxMemo& text, const Function& function) {
    const int un = 2; // "Un"
    for (int from = 0;;) {
        const int at = text.find(function.finder, from);
        if (at < un || text.find(kUnload.finder, at - un) != at - un)
            return at;
        from = at + 1;
    }
}

// Where the statement that holds the function found at `function` starts:
// the registration before its header in a library, else "function ". A
// finder without "function " before it starts its statement itself, so
// that the code never goes into the text before it.
int statementStart(const editor::SyntaxMemo& text, int function, const Function& kind) {
    const int header = function - kFunctionWord;
    const QString word = kind.header.left(kFunctionWord);
    if (header < 0 || text.textRange(header, kFunctionWord).compare(word, Qt::CaseInsensitive) != 0)
        return function;
    const int size = int(kind.registration.size());
    if (header >= size
        && text.textRange(header - size, size).compare(kind.registration, Qt::CaseInsensitive) == 0)
        return header - size;
    return header;
}

// The start of the line after the one on which the function's header ends,
// however that line ends; the text's end when no line follows.
int firstBodyLine(const editor::SyntaxMemo& text, int function, const Function& kind) {
    const QString all = text.text();
    const qsizetype lineEnd = all.indexOf(QLatin1Char('\n'), function + kind.finder.size());
    return lineEnd < 0 ? int(all.size()) : int(lineEnd) + 1;
}

QString referenceFinder(const QString& libraryName, bool projectOpen) {
    return kReferenceStart + (projectOpen ? kProjectFolder : QString()) + libraryName
           + kReferenceFinderEnd;
}

QString libraryReference(const QString& libraryName, bool projectOpen) {
    return kReferenceStart + (projectOpen ? kProjectFolder : QString()) + libraryName + kReferenceEnd;
}

} // namespace

const insertion::Notice kNoHeadSection{
    QStringLiteral("No Head Section"),
    QStringLiteral("There is no HEAD section in your document. Please put in a head section and try again"),
    0};
const insertion::Notice kNoLibraryEnd{
    QStringLiteral("No Library End"),
    QStringLiteral("There is no //end_lib line in your JavaScript library. Please put it at the end of "
                   "the library and try again"),
    0};

Event eventOf(const QString& eventKind) {
    if (eventKind == QLatin1String("onLoad"))
        return Event::Load;
    if (eventKind == QLatin1String("onUnload"))
        return Event::Unload;
    if (eventKind == QLatin1String("other"))
        return Event::Other;
    return Event::None;
}

bool hasPlace(const editor::SyntaxMemo& text, Event event, Target target) {
    if (event == Event::None)
        return true;
    const Function* function = functionOf(event);
    return (function && findFunction(text, *function) >= 0) || text.find(endMarker(target), 0) >= 0
           || (target == Target::Page && text.find(kHeadEnd, 0) >= 0);
}

Written writeScript(editor::SyntaxMemo& text, Event event, Target target, const QString& callLine,
                    const QString& scriptCode) {
    if (event == Event::None)
        return {};
    const Function* function = functionOf(event);
    if (function) {
        if (const int at = findFunction(text, *function); at >= 0) {
            const int statement = statementStart(text, at, *function);
            // The call line first: the code goes in before it.
            text.insertAt(firstBodyLine(text, at, *function), callLine);
            text.insertAt(statement, scriptCode + kCodeEnd);
            return {true, statement >= at - kFunctionWord};
        }
    }
    const bool registered = function && target == Target::Library;
    const QString newFunction =
        function ? scriptCode + (registered ? function->registration : QString()) + function->header
                       + callLine
                 : scriptCode;
    if (const int marker = text.find(endMarker(target), 0); marker >= 0) {
        text.insertAt(marker, !function ? scriptCode + kCodeEnd
                                        : newFunction + (registered ? kRegisteredEnd : kFunctionEnd));
        return {true, function && !registered};
    }
    if (target == Target::Library)
        return {};
    if (const int head = text.find(kHeadEnd, 0); head >= 0) {
        text.insertAt(head, kBlockStart + newFunction
                                + (function ? kBlockEndAfterFunction : kBlockEndAfterCode));
        return {true, function != nullptr};
    }
    return {};
}

void addBodyHook(editor::SyntaxMemo& page, Event event) {
    const Function* function = functionOf(event);
    if (!function)
        return;
    const insertion::Tag body = insertion::nextTag(page, QStringLiteral("<BODY"), 0);
    if (body.start < 0)
        return;
    const int present = page.find(function->hook.mid(1), body.start);
    if (present >= 0 && present < body.end)
        return;
    page.insertAt(body.start + 5, function->hook); // after "<BODY"
}

bool canReference(const editor::SyntaxMemo& page, const QString& libraryName, bool projectOpen) {
    return page.find(referenceFinder(libraryName, projectOpen), 0) >= 0
           || page.find(kHeadEnd, 0) >= 0;
}

Result setPageScript(editor::SyntaxMemo& page, const Script& script) {
    // Nothing goes in before the script is sure of its place.
    if (!hasPlace(page, script.event, Target::Page))
        return {kNoHeadSection, false};
    page.beginUndoAction();
    page.addNamedBookmark(kCaretMark, page.selectionStart());
    // The HTML last, at the mark: put in first, it could split the text
    // that the script's place is found by (a caret inside "</HEAD>").
    if (script.addBodyEvent)
        addBodyHook(page, script.event);
    const Written written = writeScript(page, script.event, Target::Page, script.callLine, script.scriptCode);
    const int afterScript = page.caretPosition();
    const int mark = page.namedBookmarkPosition(kCaretMark);
    page.insertAt(mark, script.bodyHtml);
    // The caret stays after the script's text, as when the HTML went first.
    if (written.code)
        page.setCaretPosition(mark < afterScript ? afterScript + page.caretPosition() - mark : afterScript);
    page.endUndoAction();
    return {std::nullopt, written.code};
}

void finishLibraryPage(editor::SyntaxMemo& page, const Script& script, const Written& library,
                       const QString& libraryName, bool projectOpen) {
    page.beginUndoAction();
    page.addNamedBookmark(kCaretMark, page.selectionStart());
    if (page.find(referenceFinder(libraryName, projectOpen), 0) < 0) {
        if (const int head = page.find(kHeadEnd, 0); head >= 0)
            page.insertAt(head, libraryReference(libraryName, projectOpen));
    }
    if (script.addBodyEvent && library.calledByBody)
        addBodyHook(page, script.event);
    page.insertAt(page.namedBookmarkPosition(kCaretMark), script.bodyHtml);
    page.endUndoAction();
}

} // namespace scriptengine
