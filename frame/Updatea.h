#pragma once

#include <QHash>
#include <QString>

class TFrameForm;

// What the state of the main window's commands is computed from, read
// afresh each time.
struct CommandInputs {
    bool noDocument = true;     // no document tab is open
    bool selection = false;     // the editor has selected text
    bool canUndo = false;
    bool canRedo = false;
    bool clipboardText = false; // the clipboard holds text
    bool projectOpen = false;
};

// The enabled state, visibility and caption that commands take. A command
// that does not appear keeps what it has: the Edit menu's items keep their
// last state while no document is open (their menu is hidden then), and
// every command not named here keeps the state of the layout.
struct CommandState {
    QHash<QString, bool> enabled;
    QHash<QString, bool> visible;
    QHash<QString, QString> captions;
};

CommandState commandState(const CommandInputs& inputs);

// Applies the command state to the main window's menus and toolbars. Holds
// nothing; make one for a call.
class CommandStateUpdater {
public:
    void UpdateCommands(TFrameForm& form, const CommandInputs& inputs);
};
