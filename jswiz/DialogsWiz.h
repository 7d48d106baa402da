#pragma once

#include "jswiz/ScriptWizard.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace jswiz {

struct DialogAnswers {
    enum class Box { Alert, Prompt, Confirm };
    enum class Start { OnLoad, OnUnload, Trigger };
    Box box = Box::Alert;
    Start start = Start::Trigger;
    Trigger trigger = Trigger::TextLink; // when started by the reader
    QString message, defaultText, variable, function; // as typed
    bool makeLink = false; // go on to url afterwards (triggers only)
    QString url;
    TriggerFields fields;
};

// What the author is told about a missing name; "" when nothing is missing.
QString missingDialogName(const DialogAnswers& answers);
// The function that opens the box, and its call or trigger.
ScriptOutput buildDialogScript(const DialogAnswers& answers);

} // namespace jswiz

// The Message Dialog Wizard: an alert, prompt or confirm box, opened with
// the page, on leaving it, or from a link or button, optionally going on
// to a URL.
class TFormDialogsWiz : public jswiz::TriggerWizard {
    Q_OBJECT
public:
    explicit TFormDialogsWiz(EditorServices& editor, QWidget* parent = nullptr);

    QRadioButton* RadioAlert;
    QRadioButton* RadioPrompt;
    QRadioButton* RadioConfirm;
    QLineEdit* EditMess;
    QLineEdit* EditDefault;
    QRadioButton* RadioOnLoad;
    QRadioButton* RadioUnload;
    QRadioButton* RadioText;
    QRadioButton* RadioImage;
    QRadioButton* RadioButton;
    QCheckBox* CheckLink;
    QComboBox* ComboURL;
    QPushButton* ButBrowse;
    QLineEdit* EditFunction;
    QLineEdit* EditVar;

    jswiz::DialogAnswers answers() const;

protected:
    void FormShow() override;
    void SetControls() override;
    void FinishBClick() override;
};
