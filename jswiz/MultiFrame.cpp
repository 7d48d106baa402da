/*
 * Builds a JavaScript function that loads up to three frames of the parent frame set at once, and
 * a text link, image link or button that calls it. The wizard's three pages choose the trigger and
 * the frame count, fill the trigger fields, and take the function name with one frame name and URL
 * per row. SetControls enables only the rows the chosen count uses. On Finish, answers() gathers
 * the boxes, missingFrameLinkName checks the names, and buildFrameLinkScript's output goes to
 * handOver.
 */
#include "jswiz/MultiFrame.h"

#include "platform/Named.h"
#include "platform/Ui.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace jswiz {

// Checks run in order and the first failure wins: row 1's frame and the function name come first,
// then each further row up to frames. URLs are not checked, so an empty one is written as href =
// "".
QString missingFrameLinkName(const FrameLinkAnswers& a) {
    if (a.rows[0].frame.isEmpty() || a.function.isEmpty())
        return QStringLiteral("You must enter at least one frame name and a unique function name!");
    // "parent..location" is no statement: every frame the link loads needs its name.
    for (int i = 1; i < a.frames; ++i)
        if (a.rows[size_t(i)].frame.isEmpty())
            return QStringLiteral("You must enter a name for each frame the link loads!");
    return QString();
}

// Example: function "go", frames 2, rows {top, a.htm} and {main, b.htm} give function go(){
// parent.top.location.href = "a.htm"; parent.main.location.href = "b.htm"; } with CRLF line ends,
// and the call line go();.
ScriptOutput buildFrameLinkScript(const FrameLinkAnswers& a) {
    ScriptOutput o;
    o.eventKind = kOther;
    o.bodyHtml = buildTrigger(a.trigger, a.function, a.fields, LinkEnding::Line);
    o.scriptCode = QStringLiteral("function ") + a.function + QStringLiteral("(){\r\n");
    // Only the first frames rows are written; rows past that count are skipped whatever they hold.
    for (int i = 0; i < a.frames; ++i)
        o.scriptCode += QStringLiteral("parent.") + a.rows[size_t(i)].frame + QStringLiteral(".location.href = \"")
                        + a.rows[size_t(i)].url + QStringLiteral("\";\r\n");
    o.scriptCode += QStringLiteral("}\r\n\r\n");
    o.callLine = a.function + QStringLiteral("();\r\n");
    return o;
}

} // namespace jswiz

using jswiz::FrameLinkAnswers;

TFormMultiFrame::TFormMultiFrame(EditorServices& editor, QWidget* parent)
    : TriggerWizard(editor, {"FormMultiFrame", "Multiple Frame Links Wizard", "IDH_multiframewiz", "Multiple Frame Links"},
                    parent) {
    QGridLayout* tab1 = addPage(QStringLiteral("This Wizard will help you create JavaScript Links to multiple frames at "
                                               "the same time. Select the type of link and the function."));
    RadioText = radio("RadioText", QStringLiteral("Text Link (onClick Event)"));
    RadioImg = radio("RadioImg", QStringLiteral("Image Link (onClick Event)"));
    RadioButton = radio("RadioButton", QStringLiteral("Button Link (onClick Event)"));
    exclusive({RadioText, RadioImg, RadioButton});
    GroupBox4 = named(new QGroupBox(QStringLiteral("Link type")), "GroupBox4");
    auto* kinds = new QVBoxLayout(GroupBox4);
    // The three link-type radios sit together in the group box, while the frame-count radios go
    // straight onto the page.
    for (QRadioButton* r : {RadioText, RadioImg, RadioButton})
        kinds->addWidget(r);
    RadioOne = radio("RadioOne", QStringLiteral("Create a link to a frame (only one)"));
    RadioTwo = radio("RadioTwo", QStringLiteral("Create a link to 2 frames at once"));
    RadioThree = radio("RadioThree", QStringLiteral("Create a link to 3 frames at once"));
    exclusive({RadioOne, RadioTwo, RadioThree});
    addWide(tab1, {GroupBox4, RadioOne, RadioTwo, RadioThree});
    endPage(tab1, QStringLiteral("Click Next to continue"));

    QGridLayout* tab2 = addPage(QStringLiteral("Type in the information needed to call the function."));
    addTriggerGroups(tab2);
    endPage(tab2, QStringLiteral("Click Next to continue"));

    QGridLayout* tab3 = addPage(QStringLiteral("Type in a unique name for the function. Enter the frame names and URL's "
                                               "for the links and select where to build the script."));
    EditFunction = edit("EditFunction");
    addRow(tab3, QStringLiteral("Function Name:"), EditFunction);
    // A frame's box, its URL and the URL's browse button, made as laid out.
    const auto frameRow = [&](const char* frameName, const char* urlName, const char* browseName, QLineEdit*& frame,
                              QComboBox*& url, QPushButton*& browse) {
        frame = edit(frameName);
        addRow(tab3, QStringLiteral("Frame:"), frame);
        url = editableCombo(urlName);
        browse = browseButton(browseName, url);
        browse->setFocusPolicy(Qt::ClickFocus); // no tab stop
        addRow(tab3, QStringLiteral("URL:"), url, browse);
    };
    frameRow("EditFrame", "ComboURL", "ButBrowse", EditFrame, ComboURL, ButBrowse);
    frameRow("EditFrame2", "ComboURL2", "ButBrowse2", EditFrame2, ComboURL2, ButBrowse2);
    frameRow("EditFrame3", "ComboURL3", "ButBrowse3", EditFrame3, ComboURL3, ButBrowse3);
    addLibraryChoice(tab3);
    endPage(tab3, QStringLiteral("Click Finish when done."));

    // Every radio of both sets runs SetControls when clicked, so the enabled rows and trigger
    // entries follow each choice.
    for (QRadioButton* r : {RadioText, RadioImg, RadioButton, RadioOne, RadioTwo, RadioThree})
        drives(r);
    RadioText->setChecked(true);
    RadioOne->setChecked(true);
    for (QComboBox* box : {ComboURL, ComboURL2, ComboURL3})
        GetUrls(box);
    // SetControls runs last, after the defaults are checked and the URL lists filled, so the
    // opening page state matches text link and one frame.
    SetControls();
}

void TFormMultiFrame::SetControls() {
    enableTriggerEntries(RadioText->isChecked(), RadioImg->isChecked(), RadioButton->isChecked());
    // Row 2 is enabled for two or three frames, row 3 only for three; row 1 is always enabled.
    const bool two = RadioTwo->isChecked() || RadioThree->isChecked();
    const bool three = RadioThree->isChecked();
    setEntryEnabled(EditFrame, true);
    setEntryEnabled(EditFrame2, two);
    setEntryEnabled(EditFrame3, three);
    ComboURL2->setEnabled(two);
    ButBrowse2->setEnabled(two);
    ComboURL3->setEnabled(three);
    ButBrowse3->setEnabled(three);
}

FrameLinkAnswers TFormMultiFrame::answers() const {
    FrameLinkAnswers a;
    a.trigger = RadioImg->isChecked()      ? jswiz::Trigger::ImageLink
                : RadioButton->isChecked() ? jswiz::Trigger::Button
                                           : jswiz::Trigger::TextLink;
    // The frame count comes from the radios: RadioThree gives 3, RadioTwo 2, anything else 1.
    a.frames = RadioThree->isChecked() ? 3 : RadioTwo->isChecked() ? 2 : 1;
    // All three rows are read even when their boxes are disabled; frames alone decides how many
    // rows the check and the script use.
    a.rows = {{{EditFrame->text(), ComboURL->currentText()},
               {EditFrame2->text(), ComboURL2->currentText()},
               {EditFrame3->text(), ComboURL3->currentText()}}};
    a.function = EditFunction->text();
    a.fields = triggerFields();
    return a;
}

void TFormMultiFrame::FinishBClick() {
    const FrameLinkAnswers a = answers();
    if (const QString missing = jswiz::missingFrameLinkName(a); !missing.isEmpty()) {
        platform::Ui::instance().showMessage(missing);
        return;
    }
    hide();
    editor().AddUrl(a.rows[0].url); // the first row's alone
    // The image is handled only for image links, and handOver gets the script only when
    // hideAndCopyImage returns true.
    if (hideAndCopyImage(a.trigger == jswiz::Trigger::ImageLink))
        handOver(jswiz::buildFrameLinkScript(a));
}
