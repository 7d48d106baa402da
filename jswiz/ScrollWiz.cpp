/*
 * Turns the Scroller Wizard's four pages into a scrolling-message script for the page. The
 * constructor builds the pages. answers() reads the radio buttons and text boxes into a
 * ScrollAnswers. FinishBClick checks those answers with missingScrollEntry, then hands
 * buildScrollScript's output on through handOver. The kind numbers 1 to 4 that answers() picks are
 * the same numbers missingScrollEntry tests and ScriptComposer receives, so all three must agree
 * on them.
 */
#include "jswiz/ScrollWiz.h"

#include "jswiz/ScriptComposer.h"
#include "platform/Ui.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>

namespace jswiz {

// Only what the script cannot run without: a message (any of the five),
// the delay, and the repetitions in the counted kinds. A number left blank
// would leave nothing between "=" and ";".
QString missingScrollEntry(const ScrollAnswers& a) {
    // Only kinds 2 and 4 repeat a set number of times, so a blank repetitions entry matters only
    // for them. SetControls enables EditRep for the same two radio buttons. For example, kind 3
    // with a blank repetitions entry passes.
    const bool counted = a.kind == 2 || a.kind == 4;
    // Messages are not trimmed, while the delay and repetitions are. A message of a single space
    // therefore counts as filled in, but a delay of one space does not.
    const bool message = std::any_of(a.messages.begin(), a.messages.end(), [](const QString& m) { return !m.isEmpty(); });
    if (!message || a.delay.trimmed().isEmpty() || (counted && a.repetitions.trimmed().isEmpty()))
        return QStringLiteral("You must fill in any applicable fields to build the script!");
    // An empty string means nothing is missing; FinishBClick tests for exactly that.
    return QString();
}

ScriptOutput buildScrollScript(const ScrollAnswers& a) {
    ScriptOutput o;
    // The script is run with the page's load event rather than from a link, which is why no
    // trigger page exists in this wizard.
    o.eventKind = kOnLoad;
    o.addBodyEvent = true;
    o.callLine = QStringLiteral("Scroll();\r\n");
    const auto& m = a.messages;
    o.scriptCode =
        ScriptComposer().BuildScrollScript(a.inStatusBar, a.kind, a.delay, a.repetitions, m[0], m[1], m[2], m[3], m[4]);
    // The status-bar variant adds no markup to the page. The text-box variant adds a one-field
    // form to hold the message.
    if (!a.inStatusBar)
        o.bodyHtml = QStringLiteral("<FORM name=\"Scroller\">\r\n    <INPUT type=\"text\" name=\"scrollbox\" size=\"40\">\r\n"
                                    "</FORM>\r\n");
    return o;
}

} // namespace jswiz

TFormScrollWiz::TFormScrollWiz(EditorServices& editor, QWidget* parent)
    : ScriptWizard(editor, {"FormScrollWiz", "Scroller Wizard", "IDH_scrollwiz"}, parent) {
    QGridLayout* tab1 = addPage(QStringLiteral("This Wizard will help you create a scrolling message. The message can "
                                               "appear either in the status bar or in a text box. Choose the type of "
                                               "message you would like."));
    RadioSimpInf = radio("RadioSimpInf", QStringLiteral("Simple message looping infinitely"));
    RadioSimpCount = radio("RadioSimpCount", QStringLiteral("Simple message that only runs a certain number of times"));
    RadioTypeInf = radio("RadioTypeInf", QStringLiteral("Typing message looping infinitely"));
    RadioTypeCount = radio("RadioTypeCount", QStringLiteral("Typing message that only runs a certain number of times"));
    exclusive({RadioSimpInf, RadioSimpCount, RadioTypeInf, RadioTypeCount});
    addWide(tab1, {RadioSimpInf, RadioSimpCount, RadioTypeInf, RadioTypeCount});
    endPage(tab1, QStringLiteral("Click Next to continue"));

    QGridLayout* tab2 = addPage(QStringLiteral("Select where you want the message displayed, enter a delay for the script "
                                               "(1000 = 1 second) and the number of times to repeat the loop. (If "
                                               "applicable)"));
    RadioStat = radio("RadioStat", QStringLiteral("Display message in status bar"));
    RadioTextbox = radio("RadioTextbox", QStringLiteral("Display message in textbox"));
    exclusive({RadioStat, RadioTextbox});
    addWide(tab2, {RadioStat, RadioTextbox});
    // These start values match the defaults in ScrollAnswers, so a wizard left untouched gives the
    // same answers as a default-built struct.
    EditDelay = edit("EditDelay", QStringLiteral("100"));
    EditRep = edit("EditRep", QStringLiteral("5"));
    addRow(tab2, QStringLiteral("Delay:"), EditDelay);
    addRow(tab2, QStringLiteral("Repititions:"), EditRep);
    endPage(tab2, QStringLiteral("Click Next to continue"));

    QGridLayout* tab3 = addPage(QStringLiteral("Type in the message or messages you want displayed."));
    EditMsg1 = edit("EditMsg1");
    EditMsg2 = edit("EditMsg2");
    EditMsg3 = edit("EditMsg3");
    EditMsg4 = edit("EditMsg4");
    EditMsg5 = edit("EditMsg5");
    int n = 1;
    for (QLineEdit* e : {EditMsg1, EditMsg2, EditMsg3, EditMsg4, EditMsg5})
        addRow(tab3, QStringLiteral("Message %1:").arg(n++), e);
    endPage(tab3, QStringLiteral("Click Next to continue"));

    QGridLayout* tab4 = addPage(QStringLiteral("Select whether to embed the script into the document or add it to a "
                                               "JavaScript file."));
    addLibraryChoice(tab4);
    endPage(tab4, QStringLiteral("Click Finish when done."));

    // Only the kind radios are passed to drives, because only they change what SetControls
    // enables.
    for (QRadioButton* r : {RadioSimpInf, RadioSimpCount, RadioTypeInf, RadioTypeCount})
        drives(r);
    // The defaults are checked before SetControls runs, so EditRep starts disabled for kind 1.
    RadioSimpInf->setChecked(true);
    RadioStat->setChecked(true);
    SetControls();
}

void TFormScrollWiz::SetControls() {
    setEntryEnabled(EditRep, RadioSimpCount->isChecked() || RadioTypeCount->isChecked());
}

jswiz::ScrollAnswers TFormScrollWiz::answers() const {
    jswiz::ScrollAnswers a;
    // The tests run in order, and any state other than the three named buttons falls back to kind
    // 1.
    a.kind = RadioSimpCount->isChecked() ? 2 : RadioTypeInf->isChecked() ? 3 : RadioTypeCount->isChecked() ? 4 : 1;
    a.inStatusBar = RadioStat->isChecked();
    a.delay = EditDelay->text();
    a.repetitions = EditRep->text();
    a.messages = {EditMsg1->text(), EditMsg2->text(), EditMsg3->text(), EditMsg4->text(), EditMsg5->text()};
    return a;
}

void TFormScrollWiz::FinishBClick() {
    const jswiz::ScrollAnswers a = answers();
    // On a missing entry the message is shown and the wizard stays open, with nothing handed over.
    if (const QString missing = jswiz::missingScrollEntry(a); !missing.isEmpty()) {
        platform::Ui::instance().showMessage(missing);
        return;
    }
    handOver(jswiz::buildScrollScript(a));
}
