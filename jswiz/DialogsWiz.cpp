/*
 * Builds a JavaScript function that opens an alert, prompt or confirm box and runs when the page
 * loads or unloads, or when a text link, image or button is used. The four-page wizard gathers its
 * choices into a DialogAnswers through answers(). FinishBClick records the URL, checks the names
 * with missingDialogName, and only then builds the output with buildDialogScript and hands it
 * over. FormShow resets every control each time the wizard is shown. SetControls enables the
 * entries to match the chosen box and start.
 */
#include "jswiz/DialogsWiz.h"

#include "platform/Named.h"
#include "platform/Ui.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace jswiz {

using Box = DialogAnswers::Box;
using Start = DialogAnswers::Start;

namespace {

// Alert needs no variable; prompt and confirm assign the reader's answer to the variable. For
// example, a prompt with variable "who", message "Name?" and default "guest" gives who =
// prompt("Name?","guest");. The empty string after the switch is reached only for a value outside
// the three boxes.
QString dialogLine(const DialogAnswers& a) {
    switch (a.box) {
    case Box::Alert: return QStringLiteral("alert(\"") + a.message + QStringLiteral("\");\r\n");
    case Box::Prompt:
        return a.variable + QStringLiteral(" = prompt(\"") + a.message + QStringLiteral("\",\"") + a.defaultText
               + QStringLiteral("\");\r\n");
    case Box::Confirm: return a.variable + QStringLiteral(" = confirm(\"") + a.message + QStringLiteral("\");\r\n");
    }
    return QString();
}

} // namespace

// The function name is checked first, so only one message is shown even when both names are
// missing.
QString missingDialogName(const DialogAnswers& a) {
    if (a.function.isEmpty())
        return QStringLiteral("You must enter a unique name for the function!");
    // The answer goes into that variable: without a name the line is no statement.
    if (a.box != Box::Alert && a.variable.isEmpty())
        return QStringLiteral("You must enter a name for the variable!");
    return QString();
}

ScriptOutput buildDialogScript(const DialogAnswers& a) {
    ScriptOutput o;
    // The function opens with its dialog line and stays open while the start code and link lines
    // are added. It is closed at the end.
    o.scriptCode = QStringLiteral("function ") + a.function + QStringLiteral("(){\r\n") + dialogLine(a);
    // A page start ignores the trigger, its fields and the link choice entirely; SetControls
    // likewise disables the link controls for these starts.
    if (a.start != Start::Trigger) {
        startWithPage(o, a.start == Start::OnLoad ? kOnLoad : kOnUnload, a.function);
    } else {
        startFromTrigger(o, a.trigger, a.function, a.fields, LinkEnding::Line);
        if (a.makeLink) {
            // For confirm the jump happens only when the reader pressed OK: confirm returns true
            // and true != 0 holds, while false == 0 stops it. Other boxes always go on to the URL.
            // Example: variable "ok" and URL "next.htm" give if(ok != 0){ location.href =
            // "next.htm"; }.
            if (a.box == Box::Confirm)
                o.scriptCode += QStringLiteral("    if(") + a.variable + QStringLiteral(" != 0){\r\n    location.href = \"")
                                + a.url + QStringLiteral("\";\r\n    }\r\n");
            else
                o.scriptCode += QStringLiteral("location.href = \"") + a.url + QStringLiteral("\";\r\n");
        }
    }
    // The closing brace comes last, after whatever startFromTrigger and the link lines added, so
    // those link lines end up inside the function body.
    o.scriptCode += QStringLiteral("}\r\n");
    return o;
}

} // namespace jswiz

using jswiz::DialogAnswers;

TFormDialogsWiz::TFormDialogsWiz(EditorServices& editor, QWidget* parent)
    : TriggerWizard(editor, {"FormDialogsWiz", "Message Dialog Wizard", "IDH_dialogswiz"}, parent) {
    QGridLayout* tab1 = addPage(QStringLiteral("This Wizard will help you create a message dialog. Select the type "
                                               "of dialog to create and enter the message text for the dialog."));
    RadioAlert = radio("RadioAlert", QStringLiteral("Alert Dialog"));
    RadioPrompt = radio("RadioPrompt", QStringLiteral("Prompt Dialog"));
    RadioConfirm = radio("RadioConfirm", QStringLiteral("Confirm Dialog"));
    exclusive({RadioAlert, RadioPrompt, RadioConfirm});
    addWide(tab1, {RadioAlert, RadioPrompt, RadioConfirm});
    EditMess = edit("EditMess");
    EditDefault = edit("EditDefault");
    addRow(tab1, QStringLiteral("Message:"), EditMess);
    addRow(tab1, QStringLiteral("Default:"), EditDefault);
    endPage(tab1, QStringLiteral("Click Next to continue"));

    QGridLayout* tab2 = addPage(QStringLiteral("Select how you would like the dialog activated. If it will be "
                                               "associated with a link enter the URL."));
    RadioOnLoad = radio("RadioOnLoad", QStringLiteral("onLoad (Activate when document loads)"));
    RadioUnload = radio("RadioUnload", QStringLiteral("onUnload (Activate when document Unloads)"));
    RadioText = radio("RadioText", QStringLiteral("Text Link (Activate when a text link is clicked)"));
    RadioImage = radio("RadioImage", QStringLiteral("Image Link (Activate when an image is clicked)"));
    RadioButton = radio("RadioButton", QStringLiteral("Button (Activate when a button is clicked)"));
    exclusive({RadioOnLoad, RadioUnload, RadioText, RadioImage, RadioButton});
    addWide(tab2, {RadioOnLoad, RadioUnload, RadioText, RadioImage, RadioButton});
    CheckLink = check("CheckLink", QStringLiteral("Make it a Link"));
    addWide(tab2, {CheckLink});
    ComboURL = editableCombo("ComboURL");
    ButBrowse = browseButton("ButBrowse", ComboURL);
    addRow(tab2, QStringLiteral("URL:"), ComboURL, ButBrowse);
    endPage(tab2, QStringLiteral("Click Next to continue"));

    QGridLayout* tab3 = addPage(QStringLiteral("If the activation method is a text link, image link or button, set "
                                               "the properties for the activator."));
    addTriggerGroups(tab3);
    tab3->setRowStretch(tab3->rowCount(), 1);

    QGridLayout* tab4 = addPage(QStringLiteral("Type in a name for the function (Must be unique) and a name for the "
                                               "variable if necessary. (Applies to prompt and confirm dialogs)"));
    EditFunction = edit("EditFunction");
    EditVar = edit("EditVar");
    addRow(tab4, QStringLiteral("Function Name:"), EditFunction);
    addRow(tab4, QStringLiteral("Variable Name:"), EditVar);
    addLibraryChoice(tab4);
    endPage(tab4, QStringLiteral("Click Finish when done."));

    for (QRadioButton* r : {RadioAlert, RadioPrompt, RadioConfirm, RadioOnLoad, RadioUnload, RadioText, RadioImage,
                            RadioButton})
        drives(r);
}

// Every showing starts from the same state. The URL list is refilled before its edit text is
// cleared. Both radio groups are set to Alert and Text Link, the trigger fields are cleared and
// the embed choice is picked.
void TFormDialogsWiz::FormShow() {
    GetUrls(ComboURL);
    RadioAlert->setChecked(true);
    EditMess->clear();
    EditDefault->clear();
    RadioText->setChecked(true);
    ComboURL->setEditText(QString());
    CheckLink->setChecked(false);
    clearTrigger();
    EditFunction->clear();
    EditVar->clear();
    RadioEmbed->setChecked(true);
    // Called last so the enabling reflects the reset choices rather than those of the previous
    // run.
    SetControls();
}

void TFormDialogsWiz::SetControls() {
    // The default text applies only to prompt, and the variable only to prompt and confirm.
    setEntryEnabled(EditDefault, RadioPrompt->isChecked());
    setEntryEnabled(EditVar, RadioPrompt->isChecked() || RadioConfirm->isChecked());
    const bool pageEvent = RadioOnLoad->isChecked() || RadioUnload->isChecked();
    // Link, URL and browse are disabled for page starts, matching buildDialogScript, which adds
    // link lines only for triggers.
    for (QWidget* w : std::initializer_list<QWidget*>{CheckLink, ComboURL, ButBrowse})
        w->setEnabled(!pageEvent);
    enableTriggerGroups(RadioText->isChecked(), RadioImage->isChecked(), RadioButton->isChecked());
}

DialogAnswers TFormDialogsWiz::answers() const {
    DialogAnswers a;
    // Each group falls back to its last option when none of its radios is checked: Alert for the
    // box, Trigger for the start, then Text Link for the trigger.
    a.box = RadioPrompt->isChecked()    ? DialogAnswers::Box::Prompt
            : RadioConfirm->isChecked() ? DialogAnswers::Box::Confirm
                                        : DialogAnswers::Box::Alert;
    a.start = RadioOnLoad->isChecked()   ? DialogAnswers::Start::OnLoad
              : RadioUnload->isChecked() ? DialogAnswers::Start::OnUnload
                                         : DialogAnswers::Start::Trigger;
    a.trigger = RadioImage->isChecked()    ? jswiz::Trigger::ImageLink
                : RadioButton->isChecked() ? jswiz::Trigger::Button
                                           : jswiz::Trigger::TextLink;
    a.message = EditMess->text();
    a.defaultText = EditDefault->text();
    a.variable = EditVar->text();
    a.function = EditFunction->text();
    a.makeLink = CheckLink->isChecked();
    a.url = ComboURL->currentText();
    a.fields = triggerFields();
    return a;
}

// The URL reaches the history first, whatever follows.
void TFormDialogsWiz::FinishBClick() {
    const DialogAnswers a = answers();
    editor().AddUrl(a.url);
    if (const QString missing = jswiz::missingDialogName(a); !missing.isEmpty()) {
        platform::Ui::instance().showMessage(missing);
        return;
    }
    // Only an image-link trigger passes true to hideAndCopyImage. The script is handed over only
    // when that call returns true.
    if (hideAndCopyImage(a.start == DialogAnswers::Start::Trigger && a.trigger == jswiz::Trigger::ImageLink))
        handOver(jswiz::buildDialogScript(a));
}
