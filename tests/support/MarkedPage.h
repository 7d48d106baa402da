#pragma once

// Pages written with their caret and selection, for tests that edit them
// in the editor: "|" is the caret with nothing selected, "[...]" a
// selection. Header-only: only tests that link the editor include it.

#include "editor/SyntaxMemo.h"

#include <QString>

namespace testsupport {

// Puts the page into the editor with its caret or selection.
inline void loadMarked(editor::SyntaxMemo& editor, QString page) {
    const qsizetype open = page.indexOf(QLatin1Char('['));
    if (open >= 0) {
        const qsizetype close = page.indexOf(QLatin1Char(']'));
        page.remove(close, 1).remove(open, 1);
        editor.setText(page);
        editor.selectRange(int(open), int(close - open - 1));
    } else {
        const qsizetype caret = page.indexOf(QLatin1Char('|'));
        page.remove(caret, 1);
        editor.setText(page);
        editor.setCaretPosition(int(caret));
    }
}

// The editor's text with its caret or selection marked.
inline QString shownMarked(const editor::SyntaxMemo& editor) {
    QString page = editor.text();
    if (editor.selectionLength() > 0)
        return page.insert(editor.selectionStart() + editor.selectionLength(), QLatin1Char(']'))
            .insert(editor.selectionStart(), QLatin1Char('['));
    return page.insert(editor.caretPosition(), QLatin1Char('|'));
}

} // namespace testsupport
