/*
 * Builds a link that writes a status-bar message while the pointer is over it, from a three-page
 * wizard, and inserts it at the editor's caret. The constructor lays out the pages and ties the
 * link-type radios and the frame check to SetControls, which enables the text or image entries and
 * the target box to match. On Finish, answers() gathers every box into a MouseAnswers and
 * buildMouseLink turns it into HTML. The result goes in through InsertText rather than handOver,
 * so no script block or function is made.
 */
#include "jswiz/MouseOver.h"

#include "platform/Named.h"
#include "platform/Ui.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

namespace jswiz {

// Example: url "a.htm", over "Hi", out "" and text "Home" give <A href="a.htm"
// onMouseOver="self.status='Hi';return true;" onMouseOut="self.status='';return true;">Home</A>
// followed by CRLF.
QString buildMouseLink(const MouseAnswers& a) {
    QString link = QStringLiteral("<A href=\"") + a.url + QLatin1Char('"');
    // The target attribute is written only when the frame box is checked; a checked box with an
    // empty target still yields target="".
    if (a.toFrame)
        link += QStringLiteral(" target=\"") + a.target + QLatin1Char('"');
    link += QStringLiteral(" onMouseOver=\"self.status='") + a.over + QStringLiteral("';return true;\"")
            + QStringLiteral(" onMouseOut=\"self.status='") + a.out + QStringLiteral("';return true;\"");
    // A text link ends on one line with its text and a CRLF, while an image link puts the IMG tag
    // on its own line and ends with no CRLF after </A>.
    if (!a.imageLink)
        return link + QLatin1Char('>') + a.fields.text + QStringLiteral("</A>\r\n");
    link += QStringLiteral(">\r\n<IMG src=\"") + a.fields.image + QStringLiteral("\" width=\"") + a.fields.width
            + QStringLiteral("\" height=\"") + a.fields.height + QLatin1Char('"');
    // Width and height are always written, even when empty, but alt appears only when it has text.
    if (!a.fields.alt.isEmpty())
        link += QStringLiteral(" alt=\"") + a.fields.alt + QLatin1Char('"');
    return link + QStringLiteral(">\r\n</A>");
}

} // namespace jswiz

using jswiz::MouseAnswers;

TFormMouseWiz::TFormMouseWiz(EditorServices& editor, QWidget* parent)
    : TriggerWizard(editor, {"FormMouseWiz", "MouseOver Wizard", "IDH_mouseoverwiz", "Mouse Over Wizard"}, parent) {
    QGridLayout* tab1 = addPage(QStringLiteral("This Wizard will help you create a script to display a message in the "
                                               "status bar when the user moves the mouse over a link. Select which type "
                                               "of link to create and type in the message."));
    RadioText = radio("RadioText", QStringLiteral("Regular Text Link"));
    RadioImg = radio("RadioImg", QStringLiteral("Image Link"));
    exclusive({RadioText, RadioImg});
    addWide(tab1, {RadioText, RadioImg});
    EditOver = edit("EditOver");
    EditOut = edit("EditOut");
    addRow(tab1, QStringLiteral("Over Message:"), EditOver);
    addRow(tab1, QStringLiteral("Out Message:"), EditOut);
    tab1->addWidget(textLabel(QStringLiteral("Leave blank to simply erase Over message.")), tab1->rowCount(), 1, 1, -1);
    endPage(tab1, QStringLiteral("Click Next to continue"));

    QGridLayout* tab2 = addPage(QStringLiteral("Fill in the applicable information for the mouseOver message."));
    addTriggerGroups(tab2, false);
    ComboURL = editableCombo("ComboURL");
    ButBrowse = browseButton("ButBrowse", ComboURL);
    addRow(tab2, QStringLiteral("URL:"), ComboURL, ButBrowse);
    CheckFrame = check("CheckFrame", QStringLiteral("Link to a Frame"));
    addWide(tab2, {CheckFrame});
    EditFrame = edit("EditFrame");
    addRow(tab2, QStringLiteral("Target:"), EditFrame);
    endPage(tab2, QStringLiteral("Click Next to continue"));

    QGridLayout* tab3 = addPage(QStringLiteral("Thats all there is to it! Click Finish to insert the script in your "
                                               "document."));
    addWide(tab3, {textLabel(QStringLiteral("Note:")),
                   textLabel(QStringLiteral("This Wizard does not offer the choice of creating a library as the "
                                            "script needs to be in the body section of the document."))});
    tab3->setRowStretch(tab3->rowCount(), 1);

    drives(RadioText);
    drives(RadioImg);
    pair(CheckFrame, EditFrame);
    // Text link is the default, and SetControls runs after it so the first enabling matches that
    // choice.
    RadioText->setChecked(true);
    SetControls();
    GetUrls(ComboURL);
}

void TFormMouseWiz::SetControls() {
    enableTriggerEntries(RadioText->isChecked(), RadioImg->isChecked(), false);
    setEntryEnabled(EditFrame, CheckFrame->isChecked());
}

MouseAnswers TFormMouseWiz::answers() const {
    MouseAnswers a;
    a.imageLink = RadioImg->isChecked();
    a.over = EditOver->text();
    a.out = EditOut->text();
    a.url = ComboURL->currentText();
    a.toFrame = CheckFrame->isChecked();
    a.target = EditFrame->text();
    a.fields = triggerFields();
    return a;
}

void TFormMouseWiz::FinishBClick() {
    const MouseAnswers a = answers();
    // Only the over message is required; an empty out message is allowed and makes mouse-out clear
    // the status bar.
    if (a.over.isEmpty()) {
        platform::Ui::instance().showMessage(QStringLiteral("You didn't type in a mouseOver message!"));
        return;
    }
    // The URL is recorded before the image step, so it is kept even when hideAndCopyImage fails
    // and nothing is inserted.
    editor().AddUrl(a.url);
    // hideAndCopyImage is asked to copy only for image links; a false return leaves the wizard
    // open with nothing inserted.
    if (!hideAndCopyImage(a.imageLink))
        return;
    editor().InsertText(jswiz::buildMouseLink(a));
    closeWizard();
}
