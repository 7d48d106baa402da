#include "frame/Updatea.h"

#include "frame/MDIFrame.h"
#include "editor/SyntaxMemo.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTabBar>
#include <optional>

namespace {

// When a command is enabled (or, for the menus, shown).
enum class When {
    Always,
    Document,          // a document is open
    DocumentOrProject, // a document or a project is open
    Project,           // a project is open
    Undo,              // a document is open and the editor can undo
    Redo,
    Selection,         // a document is open and text is selected
    Clipboard,         // a document is open and the clipboard holds text
};

struct EnabledRule {
    When when;
    // Menu items of the editor's commands keep their last state while no
    // document is open; the buttons follow the rule in every case.
    bool keptWithoutDocument;
    const char* names; // separated by blanks
};

const EnabledRule kEnabled[] = {
    {When::Undo, false, "TbUndo"},
    {When::Undo, true, "Undo1 Undo2"},
    {When::Redo, false, "TbRedo"},
    {When::Redo, true, "Redo1 Redo2"},
    {When::Selection, false, "TbCut TbCopy TbDelete"},
    {When::Selection, true, "Cut1 Cut2 Copy1 Copy2 Delete1 Delete2 SearchHelp"},
    {When::Clipboard, false, "TbPaste"},
    {When::Clipboard, true, "Paste1 Paste2"},
    {When::Document, false,
     "Save1 SaveAs1 SaveAll1 SaveFileAs1 SaveFile1 SaveAllOpenFiles1 TbPrint TbFind TbReplace "
     "TbFont TbDefB EditorProperties1 SearchHelp1 SearchHelp2 Close1"},
    {When::Always, false, "TbSave"},
    {When::DocumentOrProject, false, "CloseAll1"},
    {When::Project, false,
     "SaveProjectAs1 SaveProject2 SaveProjectAs2 TbAdd TbMinus TbReady AddFiletoProject1 "
     "RemoveFilefromProject1 ReadyProjectforInternet1"},
};

// The Wizards toolbar's buttons, enabled while a document is open.
struct ButtonFamily {
    const char* prefix;
    int count;
};
const ButtonFamily kWizardButtons[] = {{"CH", 12}, {"CJ", 12}, {"HB", 18}, {"JSB", 16}, {"SSB", 8}};

const char* const kDocumentMenus[] = {"HTML1", "StyleSheets1", "JavaScript1", "Edit1", "Search1"};

std::optional<bool> ruleValue(const EnabledRule& rule, const CommandInputs& in) {
    const bool document = !in.noDocument;
    if (!document && rule.keptWithoutDocument)
        return std::nullopt;
    switch (rule.when) {
    case When::Always: return true;
    case When::Document: return document;
    case When::DocumentOrProject: return document || in.projectOpen;
    case When::Project: return in.projectOpen;
    case When::Undo: return document && in.canUndo;
    case When::Redo: return document && in.canRedo;
    case When::Selection: return document && in.selection;
    case When::Clipboard: return document && in.clipboardText;
    }
    return std::nullopt;
}

} // namespace

CommandState commandState(const CommandInputs& inputs) {
    CommandState state;
    for (const EnabledRule& rule : kEnabled) {
        if (const std::optional<bool> on = ruleValue(rule, inputs))
            for (const QString& name : QString::fromLatin1(rule.names).split(QLatin1Char(' ')))
                state.enabled.insert(name, *on);
    }
    for (const ButtonFamily& family : kWizardButtons)
        for (int i = 1; i <= family.count; ++i)
            state.enabled.insert(QLatin1String(family.prefix) + QString::number(i), !inputs.noDocument);
    for (const char* menu : kDocumentMenus)
        state.visible.insert(QLatin1String(menu), !inputs.noDocument);
    // The mouse selection puts the selected word into these two captions;
    // every update puts the plain caption back.
    for (const char* item : {"SearchHelp1", "SearchHelp2"})
        state.captions.insert(QLatin1String(item), QStringLiteral("Search Help"));
    return state;
}

void CommandStateUpdater::UpdateCommands(TFrameForm& form, const CommandInputs& inputs) {
    const CommandState state = commandState(inputs);
    for (auto it = state.enabled.cbegin(); it != state.enabled.cend(); ++it)
        form.SetCommandEnabled(it.key(), it.value());
    for (auto it = state.visible.cbegin(); it != state.visible.cend(); ++it)
        form.SetCommandVisible(it.key(), it.value());
    for (auto it = state.captions.cbegin(); it != state.captions.cend(); ++it)
        form.SetCommandCaption(it.key(), it.value());
}

// The clipboard is read when it changes, not at each key or selection:
// under X every reading waits for the server, and what it holds is asked
// of the program that owns it.
void TFrameForm::watchClipboard() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    auto read = [this, clipboard] {
        const QMimeData* clip = clipboard->mimeData();
        clipboardText_ = clip && clip->hasText();
    };
    read();
    connect(clipboard, &QClipboard::dataChanged, this, [this, read] {
        read();
        UpdateEditCommands();
    });
}

void TFrameForm::UpdateEditCommands() {
    CommandInputs in;
    in.noDocument = OpenFilesTab->count() == 0;
    // Without a document the editor's state counts for nothing (and while
    // the window paints for the first time there is no editor yet).
    if (!in.noDocument) {
        in.selection = Editor->hasSelectedText();
        in.canUndo = Editor->isUndoAvailable();
        in.canRedo = Editor->isRedoAvailable();
    }
    in.clipboardText = clipboardText_;
    in.projectOpen = !ProjectFile.isEmpty();
    CommandStateUpdater().UpdateCommands(*this, in);
}
