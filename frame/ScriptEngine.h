#pragma once

// Where a JavaScript wizard's script goes, as plain functions over the
// editor; the main window's SetScript chooses the library and applies them.
//
// A page keeps its scripts in one SCRIPT block in its HEAD, recognised by
// its last line "//End Script-->". Scripts that run when the page loads or
// is left are called from the page's functions LoadFunctions() and
// UnloadFunctions(), which the BODY tag runs through its onLoad and
// onUnload attributes; each new call line becomes the first line of its
// function, and each script's code goes just before the function.
//
// A library holds the same code before its last line "//end_lib", and the
// page names it in a SCRIPT tag before "</HEAD>". Its load and unload
// functions are not global, so that they never replace the page's or
// another library's: the line that opens one hands it to the window,
//
//     window.addEventListener("load", function LoadFunctions(){
//     second();
//     first();
//     });
//
// ("unload" and UnloadFunctions for the other), and a script's code goes
// before that line. So every load (unload) function runs, the page's and
// those of each library it names: the libraries' first, in the order the
// page names them, then the page's. The BODY hook calls the page's own
// functions only; a script written into a library adds none.
//
// A library whose function has the older global form, a bare
// "function LoadFunctions(){" line that the page's BODY hook calls, keeps
// it: scripts go into that function as before and the page gets the hook.
// It still clashes with the page's own function (the one defined last
// wins), so a page that has its own block needs libraries of the newer form.
//
// Searches ignore letter case; text is inserted with CR LF line breaks.
// Function names in scripts are global, shared by the page and its
// libraries, and no script defines LoadFunctions or UnloadFunctions itself.

#include "frame/Insertion.h"

#include <QString>

namespace editor {
class SyntaxMemo;
}

namespace scriptengine {

// When a script runs: the wizards say "onLoad", "onUnload" or "other",
// letter case included; any other text writes no script.
enum class Event { Load, Unload, Other, None };
Event eventOf(const QString& eventKind);

// Where the code goes: the page's script block (made before "</HEAD>" when
// the page has none) or a library.
enum class Target { Page, Library };

// A wizard's script as it hands it over.
struct Script {
    Event event = Event::None;
    bool addBodyEvent = false; // hook the load or unload function to the BODY tag
    QString callLine;          // one line ending in CR LF; unused for Other
    QString bodyHtml;          // for the author's caret; may be empty
    QString scriptCode;        // the functions, ending in a line break
};

// The caret mark: a named bookmark of the page that follows the text
// inserted before it, so the HTML lands where the author's caret was.
inline const QString kCaretMark = QStringLiteral("tag_insert");

extern const insertion::Notice kNoHeadSection;
extern const insertion::Notice kNoLibraryEnd;

// Whether the text has a place for a script of this event: its load or
// unload function, the end marker of the target, or, for a page, its
// "</HEAD>". Event None needs no place.
bool hasPlace(const editor::SyntaxMemo& text, Event event, Target target);

// What writeScript did: whether the code went in, and whether the function
// it went into is one that the page's BODY hook must call.
struct Written {
    bool code = false;
    bool calledByBody = false;
    bool operator==(const Written&) const = default;
};

// Writes callLine into the load or unload function and scriptCode before
// it, making the function (and, in a page, the block) when missing; for
// Other only scriptCode, before the end marker. Nothing without a place.
Written writeScript(editor::SyntaxMemo& text, Event event, Target target, const QString& callLine,
                    const QString& scriptCode);

// Adds the hook that runs the load or unload function to the first BODY
// start tag, right after "<BODY", unless that tag has it already. Nothing
// for Other and None, or without a BODY tag.
void addBodyHook(editor::SyntaxMemo& page, Event event);

// The page names a library in a SCRIPT tag whose src is "js-bin/" and the
// file name inside a project, the bare file name otherwise. Whether the
// page names the library already, or has a "</HEAD>" to name it before.
bool canReference(const editor::SyntaxMemo& page, const QString& libraryName, bool projectOpen);

// The page mode of SetScript: the mark at the selection start, the hook
// when asked, the script into the page, and last bodyHtml at the mark, so
// that wherever the caret is the script goes in once and each function
// stays single. A page with no place for the script is left exactly as it
// was and gets the notice. written tells whether a script went in.
struct Result {
    std::optional<insertion::Notice> notice;
    bool written = false;
    bool operator==(const Result&) const = default;
};
Result setPageScript(editor::SyntaxMemo& page, const Script& script);

// The page's part once its library holds the script (library is what
// writeScript did there): the reference unless the page has it, the hook
// when asked and the library's function needs it, and bodyHtml where the
// caret was, as one step to undo. Check canReference first.
void finishLibraryPage(editor::SyntaxMemo& page, const Script& script, const Written& library,
                       const QString& libraryName, bool projectOpen);

} // namespace scriptengine
