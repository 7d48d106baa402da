#pragma once

// The insertion operations of the main window as plain functions over the
// editor. Every search runs forward from the position given, ignoring letter
// case, and moves neither caret nor selection; positions count a line break
// as one. The window shows what they report and moves the focus.

#include "platform/Ui.h"

#include <QColor>
#include <QString>
#include <optional>

class FieldNameReceiver;

namespace editor {
class SyntaxMemo;
}

namespace insertion {

// A message box for the window to show (kinds as ShowMessageBox takes them).
struct Notice {
    QString caption;
    QString text;
    int kind = 0;
    bool operator==(const Notice&) const = default;
};

// One start tag of the page: "<" at start, its ">" at end.
struct Tag {
    int start = -1;
    int end = -1;
    QString text;
};
// The first tag from `from` on whose text begins with opening ("<FORM")
// and goes on with a blank, "/" or ">", so "<FORMAT" is no FORM tag. A tag
// ends at the first ">" after its start. start is -1 when there is none.
Tag nextTag(const editor::SyntaxMemo& editor, const QString& opening, int from);

// What an operation leaves for the window to do.
struct Outcome {
    std::optional<Notice> notice;
    bool focusEditor = false;
    bool operator==(const Outcome&) const = default;
};

// includeStyleTag false: css replaces the selection. true: css goes in a
// STYLE block directly before the first "</HEAD>"; without one, the caret
// goes to the top and a notice comes back.
Outcome setStyle(editor::SyntaxMemo& editor, bool includeStyleTag, const QString& css);

// text replaces the first BODY start tag, and the "</BODY>" after it is
// removed; a page without a BODY start tag gets text at the selection start.
Outcome insertFrame(editor::SyntaxMemo& editor, const QString& text);

// text goes before the first "<TITLE>", which is then written in upper
// case; a page without one gets text at the selection start (and the editor
// the focus).
Outcome insertBeforeTitle(editor::SyntaxMemo& editor, const QString& text);

// attributeText goes before the ">" of the FORM tag whose name attribute is
// formName. An empty formName does nothing at all; otherwise the caret ends
// at the top.
Outcome setFormFunction(editor::SyntaxMemo& editor, const QString& attributeText,
                        const QString& formName);

// The start tag of the form setFormFunction adds to; "" when there is none.
QString formStartTag(const editor::SyntaxMemo& editor, const QString& formName);

// Hands receiver the names of the form's text fields, then its password
// fields, then its text areas, each group in page order; a name equal to
// the one handed just before it is skipped. Only fields before the first
// "</FORM>" after the form's tag count. An empty formName does nothing at
// all; otherwise the caret ends at the top.
Outcome findFormName(editor::SyntaxMemo& editor, const QString& formName,
                     FieldNameReceiver& receiver);

// What CopyFileW does with a chosen file.
struct CopyPlan {
    enum class Step { Nothing, AddToProject, AskToCopy };
    Step step = Step::Nothing;
    QString target; // the copy beside the document, for AskToCopy
    bool operator==(const CopyPlan&) const = default;
};
// documentPath is the current document's path ("" when none is open); a
// document not yet saved has no folder to copy into.
CopyPlan planCopy(const QString& path, const QString& documentPath, bool projectOpen);
// The question asked before copying path beside the document.
QString copyQuestion(const QString& path);

// "#RRGGBB", upper-case hexadecimal.
QString colourText(const QColor& colour);

// The icon of a message box of the given kind; nullopt: no box at all.
std::optional<platform::Ui::Icon> messageIcon(int kind);

} // namespace insertion
