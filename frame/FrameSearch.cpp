// Search and replace in the main window: the Find and Replace commands,
// and the search step that their windows run, with its question about
// going on in the next document.

#include "editor/SyntaxMemo.h"
#include "frame/FindForm.h"
#include "frame/FormRep.h"
#include "frame/MDIFrame.h"
#include "frame/Search.h"
#include "platform/ModalDialog.h"
#include "platform/TextFile.h"
#include "platform/Ui.h"

#include <QLineEdit>
#include <QTabBar>

using platform::Ui;

void TFrameForm::Find1Click() {
    ShowFindForm();
}

void TFrameForm::Replace1Click() {
    ShowReplaceForm();
}

// The selection becomes the search text, also when it is empty.
void TFrameForm::ShowFindForm() {
    if (!documentOpen() || !FindForm)
        return;
    FindForm->EditFind->setText(Editor->selectedText());
    FindForm->showBeside(*this);
}

void TFrameForm::ShowReplaceForm() {
    if (!documentOpen() || !FormRep)
        return;
    FormRep->EditFind->setText(Editor->selectedText());
    FormRep->showBeside(*this);
}

void TFrameForm::FindNext(const QString& text, bool allDocuments) {
    searchDocuments(SearchAction::Find, text, QString(), FindForm ? FindForm->options() : search::Options(),
                    allDocuments);
}

void TFrameForm::FindNextForReplace(const QString& text, bool allDocuments) {
    searchDocuments(SearchAction::Find, text, QString(), FormRep ? FormRep->options() : search::Options(),
                    allDocuments);
}

void TFrameForm::ReplaceNext(const QString& findText, const QString& replacement, bool allDocuments) {
    searchDocuments(SearchAction::Replace, findText, replacement,
                    FormRep ? FormRep->options() : search::Options(), allDocuments);
}

void TFrameForm::ReplaceAll(const QString& findText, const QString& replacement, bool allDocuments) {
    searchDocuments(SearchAction::ReplaceAll, findText, replacement,
                    FormRep ? FormRep->options() : search::Options(), allDocuments);
}

void TFrameForm::SetReplaceButtons() {
    if (FormRep)
        FormRep->setButtons(documentOpen() && Editor->hasSelectedText());
}

// One step of a search, in the current document and, while the author
// answers Yes, on in the next ones from their first character. Positions
// are the editor's (a line break is one character), over the text it
// hands out.
void TFrameForm::searchDocuments(SearchAction action, const QString& findText, const QString& replacement,
                                 const search::Options& options, bool allDocuments) {
    const platform::WindowWatch watch(this);
    // As the text is handed out, with LF for each line break.
    const QString needle = pagetext::toLf(findText);
    const QString put = pagetext::toLf(replacement);
    const int inserted = int(put.size());
    const int grown = inserted - int(needle.size());
    while (!watch.gone() && documentOpen()) {
        // Read a stretch at a time, each into the memory of the one before:
        // a large page is not decoded whole for an occurrence near the
        // caret, nor into fresh memory for Replace All.
        QString stretch;
        const search::Reader read = [editor = Editor.get(), &stretch](int from, int to) {
            return editor->textRange(from, to - from, stretch);
        };
        const int start = Editor->selectionStart();
        const int length = Editor->selectionLength();
        int at = search::searchFrom(read, needle, options, start, length); // where the search starts
        int found = -1;
        switch (action) {
        case SearchAction::Find:
            found = search::find(read, needle, options, at);
            break;
        case SearchAction::Replace:
            // Only an occurrence that the author sees selected is replaced.
            if (search::isMatch(read, needle, options, start, length)) {
                Editor->replaceSelection(put);
                at = options.up ? start : start + inserted;
            }
            found = search::find(read, needle, options, at);
            break;
        case SearchAction::ReplaceAll: {
            // From the selection's start down, or its end up, so that an
            // occurrence it holds is replaced too.
            at = options.up ? start + length : start;
            // After the last one replaced: downward the end of the last in
            // the text, upward the start of the first.
            if (search::searchesBytes(needle, options)) {
                // In the bytes as the editor holds them, neither decoded
                // nor counted in characters.
                const search::Reader readBytes = [editor = Editor.get(), &stretch](int from, int to) {
                    return editor->bytesAsUnits(from, to, stretch);
                };
                std::vector<int> targets =
                    search::replaceAllByteTargets(readBytes, needle, put, options, Editor->bytePosition(at));
                if (!targets.empty()) {
                    const int first = targets.front();
                    const long end = Editor->replaceByteRanges(std::move(targets), int(needle.size()), put);
                    at = Editor->positionOfByte(options.up ? first : int(end));
                }
                break;
            }
            const std::vector<int> targets = search::replaceAllTargets(read, needle, put, options, at);
            if (!targets.empty()) {
                Editor->replaceRanges(targets, int(needle.size()), put);
                at = options.up ? targets.front()
                                : targets.back() + int(targets.size() - 1) * grown + inserted;
            }
            break;
        }
        }
        if (found >= 0) {
            Editor->selectRange(found, int(needle.size()));
            return;
        }
        Editor->setCaretPosition(at);
        if (!noMoreInstances(needle, allDocuments) || watch.gone() || !documentOpen())
            return;
        SelectTab((OpenFilesTab->currentIndex() + 1) % DocumentCount());
        OpenFilesTabChange();
        Editor->setCaretPosition(0);
    }
}

// Nothing more found: a beep, then, when the search may go on in another
// document, the question whether it should (true for Yes); otherwise the
// message, and the caret goes to the start.
bool TFrameForm::noMoreInstances(const QString& findText, bool allDocuments) {
    Ui& ui = Ui::instance();
    ui.beep();
    const QString quoted = QLatin1Char('"') + findText + QLatin1Char('"');
    if (allDocuments && DocumentCount() > 1)
        return ui.messageBox(QStringLiteral("Information"),
                             QStringLiteral("There are no more instances of ") + quoted + QStringLiteral(" in [")
                                 + Editor->path() + QStringLiteral("]\n Would you like to search the next document?"),
                             Ui::Icon::Information, Ui::Yes | Ui::No)
               == Ui::Yes;
    const platform::WindowWatch watch(this);
    ui.showMessage(QStringLiteral("There are no more instances of ") + quoted + QLatin1Char('.'));
    if (!watch.gone() && documentOpen())
        Editor->setCaretPosition(0);
    return false;
}
