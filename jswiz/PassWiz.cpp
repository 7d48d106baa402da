/*
 * Builds a password-protected link: a JavaScript function that checks a typed password, or a
 * username and password pair, against a fixed list and then loads a URL, plus the text link, image
 * link or button that calls it. The wizard's five pages pick the mode and frame, the trigger, its
 * fields, the list of entries and the URL, function and form names. The entry list is a table
 * whose first column is the key in both modes, and modeClick empties it when the mode changes. On
 * Finish, answers() turns the table into entries, missingPasswordEntry checks them, and
 * buildPasswordScript's output goes to handOver.
 */
#include "jswiz/PassWiz.h"

#include "platform/ModalDialog.h"
#include "platform/Named.h"
#include "platform/Ui.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace jswiz {

// Checks run in order and the first failure wins; in username mode an empty form name gives the
// first message even when the function name is filled.
QString missingPasswordEntry(const PasswordAnswers& a) {
    if (a.userNames && (a.function.isEmpty() || a.form.isEmpty()))
        return QStringLiteral("You must type in a name for the function and the form!");
    if (a.function.isEmpty())
        return QStringLiteral("You must type in a name for the function!");
    // Without an entry the check would let every answer through.
    if (a.entries.isEmpty())
        return a.userNames ? QStringLiteral("You must add at least one username and password to the list!")
                           : QStringLiteral("You must add at least one password to the list!");
    return QString();
}

ScriptOutput buildPasswordScript(const PasswordAnswers& a) {
    ScriptOutput o;
    o.eventKind = kOther;
    o.callLine = a.function + QStringLiteral("();\r\n");
    // The target line: with frame "main" and url "a.htm" it is parent.main.location.href =
    // "a.htm"; with no frame it is location.href = "a.htm".
    const QString go = a.frame.isEmpty()
                           ? QStringLiteral("    location.href = \"") + a.url + QStringLiteral("\";\r\n")
                           : QStringLiteral("    parent.") + a.frame + QStringLiteral(".location.href = \"") + a.url
                                 + QStringLiteral("\";\r\n");
    // proceed stays false unless the check function returns true, and only then is the page
    // loaded.
    QString s = QStringLiteral("function ") + a.function + QStringLiteral("(){\r\nvar proceed = false;\r\n");
    QString cases;
    // Username mode reads the form's user and pass fields and joins them with " : ", so an entry
    // ann and x1 becomes case "ann : x1", the same string CheckVariables builds from the typed
    // values.
    if (a.userNames) {
        s += QStringLiteral("var username = document.") + a.form + QStringLiteral(".user.value;\r\nvar password = document.")
             + a.form + QStringLiteral(".pass.value;\r\nproceed = CheckVariables(username,password);\r\n");
        for (const PasswordAnswers::Entry& e : a.entries)
            cases += QStringLiteral("    case \"") + e.user + QStringLiteral(" : ") + e.password
                     + QStringLiteral("\":\r\n        return true;\r\n        break;\r\n");
    } else {
        // Password mode asks with prompt() and switches on the typed text itself, so each case
        // holds a password alone.
        s += QStringLiteral("var password = prompt(\"Please type in your password:\",\"\");\r\nproceed = CheckVariable(password);\r\n");
        for (const PasswordAnswers::Entry& e : a.entries)
            cases += QStringLiteral("    case \"") + e.password + QStringLiteral("\":\r\n        return true;\r\n        break;\r\n");
    }
    // On success the target line runs; otherwise an alert names what was wrong, and the same
    // string closes the main function and opens the check function.
    s += QStringLiteral("    if(proceed!=false){\r\n") + go + QStringLiteral("    }else{\r\n");
    if (a.userNames)
        s += QStringLiteral("    alert(\"You must enter a valid Username and Password!\");\r\n    }\r\n}\r\n\r\n"
                            "function CheckVariables(username,password){\r\nvar userpass = username + \" : \" + password;\r\n"
                            "switch(userpass){\r\n");
    else
        s += QStringLiteral("    alert(\"You must enter a valid Password!\");\r\n    }\r\n}\r\n\r\n"
                            "function CheckVariable(password){\r\nswitch(password){\r\n");
    // Every case returns true and default returns false, so any text not in the list is refused.
    o.scriptCode = s + cases + QStringLiteral("    default:\r\n        return false;\r\n}\r\n}\r\n\r\n");

    // The form name written here must be the one the script reads through document.<form>, and its
    // inputs are named user and pass to match the script.
    if (a.userNames) {
        o.bodyHtml = QStringLiteral("<FORM name=\"") + a.form
                     + QStringLiteral("\">\r\n    Username: <INPUT type=\"text\" name=\"user\" size=10><BR>\r\n"
                                      "    Password: <INPUT type=\"password\" name=\"pass\" size=10><BR>\r\n");
        // The button closes the login form it stands in.
        if (a.trigger == Trigger::Button) {
            o.bodyHtml += buttonInForm(a.function, a.fields);
            return o;
        }
        // For link triggers the form is closed first, and the link follows it outside the form.
        o.bodyHtml += QStringLiteral("</FORM>\r\n");
    }
    // In password-only mode no form is written and the body is the trigger alone.
    o.bodyHtml += buildTrigger(a.trigger, a.function, a.fields, LinkEnding::Bare);
    return o;
}

} // namespace jswiz

using jswiz::PasswordAnswers;

TFormPassWiz::TFormPassWiz(EditorServices& editor, QWidget* parent)
    : TriggerWizard(editor, {"FormPassWiz", "Password Link Wizard", "IDH_passwordwiz"}, parent) {
    QGridLayout* tab1 = addPage(QStringLiteral("This Wizard will help you create a link that requires a password before "
                                               "the page loads. Select the type of link you want. Type in a frame name if "
                                               "you want the linked page loaded in a frame."));
    RadioPass = radio("RadioPass", QStringLiteral("Password Link (prompts for password only)"));
    RadioUser = radio("RadioUser", QStringLiteral("Username and Password Link (form input)"));
    exclusive({RadioPass, RadioUser});
    addWide(tab1, {RadioPass, RadioUser});
    EditFrame = edit("EditFrame");
    addRow(tab1, QStringLiteral("Frame Name:"), EditFrame);
    endPage(tab1, QStringLiteral("Click Next to continue"));

    QGridLayout* tab2 = addPage(QStringLiteral("Select how you want the link activated."));
    RadioLink = radio("RadioLink", QStringLiteral("Text Link (Prompts when user clicks a link)"));
    RadioImage = radio("RadioImage", QStringLiteral("Image Link (Prompts when user clicks an image)"));
    RadioButton = radio("RadioButton", QStringLiteral("Button Click (Prompts when user clicks a button)"));
    exclusive({RadioLink, RadioImage, RadioButton});
    addWide(tab2, {RadioLink, RadioImage, RadioButton});
    endPage(tab2, QStringLiteral("Click Next to continue"));

    QGridLayout* tab3 = addPage(QStringLiteral("Type in the information for the activation method."));
    addTriggerGroups(tab3);
    endPage(tab3, QStringLiteral("Click Next to continue"));

    QGridLayout* tab4 = addPage(QStringLiteral("Use the \"Add\" button to add usernames (if applicable) and passwords to "
                                               "the list."));
    Grid1 = grid("Grid1", 2, 125, 17, false);
    addWide(tab4, {Grid1});
    EditUser = edit("EditUser");
    EditPass = edit("EditPass");
    ButAdd = named(new QPushButton(QStringLiteral("Add")), "ButAdd");
    // With autoDefault off, the Add button does not become the dialog's default button when it
    // takes focus.
    ButAdd->setAutoDefault(false);
    addRow(tab4, QStringLiteral("Username:"), EditUser);
    addRow(tab4, QStringLiteral("Password:"), EditPass, ButAdd);
    endPage(tab4, QStringLiteral("Click Next to continue"));

    QGridLayout* tab5 = addPage(QStringLiteral("Type in or select the URL for the link. Type in a name for the function, a "
                                               "name for the form (if applicable) and select where to put the script."));
    ComboURL = editableCombo("ComboURL");
    ButBrowse = browseButton("ButBrowse", ComboURL);
    addRow(tab5, QStringLiteral("URL:"), ComboURL, ButBrowse);
    EditFunction = edit("EditFunction");
    addRow(tab5, QStringLiteral("Function:"), EditFunction);
    EditForm = edit("EditForm");
    addRow(tab5, QStringLiteral("Form Name:"), EditForm);
    addLibraryChoice(tab5);
    endPage(tab5, QStringLiteral("Click Finish when done."));

    // Only the trigger radios call SetControls directly; the mode radios go through modeClick so a
    // change can ask first.
    for (QRadioButton* r : {RadioLink, RadioImage, RadioButton})
        drives(r);
    // Each mode radio passes itself, so modeClick can tell which mode was clicked.
    for (QRadioButton* r : {RadioPass, RadioUser})
        connect(r, &QRadioButton::clicked, this, [this, r] { modeClick(r); });
    connect(ButAdd, &QPushButton::clicked, this, &TFormPassWiz::ButAddClick);
    // setChecked emits no clicked signal, so modeClick does not run for these defaults.
    RadioPass->setChecked(true);
    RadioLink->setChecked(true);
    GetUrls(ComboURL);
    SetControls();
}

void TFormPassWiz::SetControls() {
    enableTriggerGroups(RadioLink->isChecked(), RadioImage->isChecked(), RadioButton->isChecked());
    setEntryEnabled(EditUser, RadioUser->isChecked());
    setEntryEnabled(EditForm, RadioUser->isChecked());
}

// The list holds entries of one mode: a change of mode asks first, and
// empties the list or goes back.
void TFormPassWiz::modeClick(QRadioButton* clicked) {
    const bool user = clicked == RadioUser;
    // Asking happens only on a real change of mode with a non-empty first key. Example: the list
    // holds "ann" in row 0 while in password mode, and RadioUser is clicked, so the box appears;
    // with an empty first key the mode changes at once.
    if (user != userMode_ && !cell(Grid1, 0, 0).isEmpty()) {
        const platform::WindowWatch watch(this);
        const platform::Ui::Button answer = platform::Ui::instance().messageBox(
            QStringLiteral("Password Link Wizard"),
            QStringLiteral("The list holds entries of the other type of link. Changing the type empties the list. Do you "
                           "want to change it?"),
            platform::Ui::Icon::Question, platform::Ui::Yes | platform::Ui::No, platform::Ui::No);
        // If watch reports the wizard gone after the box closes, the method returns without
        // touching any widget.
        if (watch.gone())
            return;
        // On No the other radio is checked again so the radios match userMode_, and the list is
        // kept.
        if (answer != platform::Ui::Yes) {
            (userMode_ ? RadioUser : RadioPass)->setChecked(true);
            SetControls();
            return;
        }
        // clearContents keeps the rows, so the row count is set back to 1, leaving the single
        // empty row that answers() skips.
        Grid1->clearContents();
        Grid1->setRowCount(1);
    }
    userMode_ = user;
    SetControls();
}

void TFormPassWiz::ButAddClick() {
    const bool user = RadioUser->isChecked();
    // Username mode needs both boxes; password mode needs only the password, and the username box
    // is then ignored.
    if (user ? (EditPass->text().isEmpty() || EditUser->text().isEmpty()) : EditPass->text().isEmpty()) {
        platform::Ui::instance().showMessage(user ? QStringLiteral("You didn't fill in both fields!")
                                                  : QStringLiteral("You didn't fill in a password!"));
        return;
    }
    // Username mode fills column 0 with the user and column 1 with the password; password mode
    // puts the password in column 0, so column 0 is the key in both modes.
    const int row = rowToFill(Grid1);
    if (user) {
        setCell(Grid1, row, 0, EditUser->text());
        setCell(Grid1, row, 1, EditPass->text());
        EditUser->clear();
        EditPass->clear();
        EditUser->setFocus();
    } else {
        setCell(Grid1, row, 0, EditPass->text());
        EditPass->clear();
        EditPass->setFocus();
    }
}

PasswordAnswers TFormPassWiz::answers() const {
    PasswordAnswers a;
    a.userNames = RadioUser->isChecked();
    // Image is tested before button, and text link is the choice when neither is checked.
    a.trigger = RadioImage->isChecked()    ? jswiz::Trigger::ImageLink
                : RadioButton->isChecked() ? jswiz::Trigger::Button
                                           : jswiz::Trigger::TextLink;
    a.frame = EditFrame->text();
    a.url = ComboURL->currentText();
    a.function = EditFunction->text();
    a.form = EditForm->text();
    // A row without its key (the list's first, empty row) is no entry.
    for (int row = 0; row < Grid1->rowCount(); ++row)
        if (!cell(Grid1, row, 0).isEmpty())
            a.entries << PasswordAnswers::Entry{a.userNames ? cell(Grid1, row, 0) : QString(),
                                                a.userNames ? cell(Grid1, row, 1) : cell(Grid1, row, 0)};
    a.fields = triggerFields();
    return a;
}

// The URL does not go to the history.
void TFormPassWiz::FinishBClick() {
    // Nothing is hidden or handed over until every required name and at least one entry are
    // present.
    const PasswordAnswers a = answers();
    if (const QString missing = jswiz::missingPasswordEntry(a); !missing.isEmpty()) {
        platform::Ui::instance().showMessage(missing);
        return;
    }
    // The image is handled only for image links, and handOver gets the script only when
    // hideAndCopyImage returns true.
    if (hideAndCopyImage(a.trigger == jswiz::Trigger::ImageLink))
        handOver(jswiz::buildPasswordScript(a));
}
