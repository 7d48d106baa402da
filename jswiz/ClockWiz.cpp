/*
 * Produces a clock for a page. The wizard collects whether to show seconds, the weekday and the
 * date, and where the time appears. buildClockScript turns the answers into body HTML plus a
 * script from ScriptComposer, started by runClock() on page load. The status bar needs no HTML; a
 * text box or button face gets a small form, and the three alert kinds get a link, image link or
 * button from buildTrigger that calls showClock. FormShow resets every choice each time the wizard
 * opens, and FinishBClick hands over only when hideAndCopyImage returns true.
 */
#include "jswiz/ClockWiz.h"

#include "jswiz/ScriptComposer.h"
#include "platform/Named.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace jswiz {

ScriptOutput buildClockScript(const ClockAnswers& a) {
    ScriptOutput o;
    const QString& d = a.display;
    // "stat" matches no branch and leaves bodyHtml empty, as the status bar needs nothing on the
    // page. The form and its field carry the fixed names clock and currentTime.
    if (d == QLatin1String("text"))
        o.bodyHtml = QStringLiteral("<FORM name=\"clock\">\r\n    <INPUT type=\"text\" name=\"currentTime\" size=\"35\">\r\n</FORM>");
    else if (d == QLatin1String("button"))
        o.bodyHtml = QStringLiteral("<FORM name=\"clock\">\r\n    <INPUT type=\"button\" name=\"currentTime\" width=\"200\" "
                                    "value=\"Current Time\">\r\n</FORM>");
    else if (d == QLatin1String("alink"))
        o.bodyHtml = buildTrigger(Trigger::TextLink, QStringLiteral("showClock"), a.fields, LinkEnding::Bare);
    else if (d == QLatin1String("aimage"))
        o.bodyHtml = buildTrigger(Trigger::ImageLink, QStringLiteral("showClock"), a.fields, LinkEnding::Bare);
    else if (d == QLatin1String("abutton"))
        o.bodyHtml = buildTrigger(Trigger::Button, QStringLiteral("showClock"), a.fields, LinkEnding::Bare);
    // runClock() is the start call, tagged for the page's load event.
    o.callLine = QStringLiteral("runClock(); timerONE=window.setTimeout;\r\n");
    o.eventKind = kOnLoad;
    o.addBodyEvent = true;
    // The composer gets the display kind as well as the clock's content.
    o.scriptCode = ScriptComposer().BuildClockScript(a.seconds, a.weekday, a.dateForm, d);
    return o;
}

} // namespace jswiz

TFormClockWiz::TFormClockWiz(EditorServices& editor, QWidget* parent)
    : TriggerWizard(editor, {"FormClockWiz", "Clock Wizard", "IDH_clockwiz"}, parent) {
    QGridLayout* tab1 = addPage(QStringLiteral("This Wizard will help you create a clock to display in your document. "
                                               "Select the properties for the clock."));
    CheckSecond = check("CheckSecond", QStringLiteral("Include seconds in the clock"));
    CheckDay = check("CheckDay", QStringLiteral("Include the day of the week"));
    GroupDate = named(new QGroupBox(QStringLiteral("Date")), "GroupDate");
    CheckDate = check("CheckDate", QStringLiteral("Include the date in the clock"));
    // Named after the order the script writes: month first, a two-digit year.
    RadioShort = radio("RadioShort", QStringLiteral("Short Form ( mm/dd/yy )"));
    RadioLong = radio("RadioLong", QStringLiteral("Long Form ( January 1 2000 )"));
    exclusive({RadioShort, RadioLong});
    // The date check box and its two forms share the Date group.
    auto* date = new QVBoxLayout(GroupDate);
    for (QWidget* w : std::initializer_list<QWidget*>{CheckDate, RadioShort, RadioLong})
        date->addWidget(w);
    addWide(tab1, {CheckSecond, CheckDay, GroupDate});
    endPage(tab1, QStringLiteral("Click Next to continue"));

    QGridLayout* tab2 = addPage(QStringLiteral("Select where you would like the clock to appear."));
    RadioStat = radio("RadioStat", QStringLiteral("Clock in Status bar"));
    RadioText = radio("RadioText", QStringLiteral("Clock in Text box"));
    RadioButton = radio("RadioButton", QStringLiteral("Clock on Button Face"));
    RadioALink = radio("RadioALink", QStringLiteral("Alert Dialog (link click)"));
    RadioAImage = radio("RadioAImage", QStringLiteral("Alert Dialog (image click)"));
    RadioAButton = radio("RadioAButton", QStringLiteral("Alert Dialog (button click)"));
    exclusive({RadioStat, RadioText, RadioButton, RadioALink, RadioAImage, RadioAButton});
    addWide(tab2, {RadioStat, RadioText, RadioButton, RadioALink, RadioAImage, RadioAButton});
    endPage(tab2, QStringLiteral("Click Next to continue"));

    QGridLayout* tab3 = addPage(QStringLiteral("If the clock will be in an alert dialog, set the properties for the link "
                                               "that will activate the pop-up dialog."));
    addTriggerGroups(tab3);
    // An empty stretch row below the trigger groups keeps them at the top of the page.
    tab3->setRowStretch(tab3->rowCount(), 1);

    QGridLayout* tab4 = addPage(QStringLiteral("Select whether to embed the script into the document or add it to a "
                                               "JavaScript file."));
    addLibraryChoice(tab4);
    endPage(tab4, QStringLiteral("Click Finish when done."));

    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{CheckSecond, CheckDay, CheckDate, RadioShort,
                                                                      RadioLong, RadioStat, RadioText, RadioButton,
                                                                      RadioALink, RadioAImage, RadioAButton})
        drives(b);
}

void TFormClockWiz::FormShow() {
    // Each showing starts from the same state: no trigger fields, no seconds, weekday or date,
    // short form, status bar and an embedded script.
    clearTrigger();
    CheckSecond->setChecked(false);
    CheckDay->setChecked(false);
    CheckDate->setChecked(false);
    RadioShort->setChecked(true);
    RadioStat->setChecked(true);
    RadioEmbed->setChecked(true);
    SetControls();
}

void TFormClockWiz::SetControls() {
    // Only the trigger group of the chosen alert kind is enabled, and the date forms only when a
    // date is included.
    enableTriggerGroups(RadioALink->isChecked(), RadioAImage->isChecked(), RadioAButton->isChecked());
    RadioShort->setEnabled(CheckDate->isChecked());
    RadioLong->setEnabled(CheckDate->isChecked());
}

jswiz::ClockAnswers TFormClockWiz::answers() const {
    jswiz::ClockAnswers a;
    a.seconds = CheckSecond->isChecked();
    a.weekday = CheckDay->isChecked();
    // An unchecked date gives an empty form, however the radios stand.
    a.dateForm = !CheckDate->isChecked() ? QString()
                 : RadioLong->isChecked() ? QStringLiteral("long")
                                          : QStringLiteral("short");
    // The status bar is the fallback when no other place is checked.
    a.display = RadioText->isChecked()      ? QStringLiteral("text")
                : RadioButton->isChecked()  ? QStringLiteral("button")
                : RadioALink->isChecked()   ? QStringLiteral("alink")
                : RadioAImage->isChecked()  ? QStringLiteral("aimage")
                : RadioAButton->isChecked() ? QStringLiteral("abutton")
                                            : QStringLiteral("stat");
    a.fields = triggerFields();
    return a;
}

void TFormClockWiz::FinishBClick() {
    const jswiz::ClockAnswers a = answers();
    // Only the image-click alert asks hideAndCopyImage for an image. When it returns false,
    // nothing is handed over.
    if (hideAndCopyImage(a.display == QLatin1String("aimage")))
        handOver(jswiz::buildClockScript(a));
}
