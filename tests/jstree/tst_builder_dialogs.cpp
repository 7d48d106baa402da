/*
 * Tests the four JavaScript builder dialogs on their own: which inputs are enabled in each state,
 * what OK refuses with, and the ResultText produced. enabledNames turns a widget list into one
 * space-joined string of enabled names, also flagging entry boxes painted against their state, so
 * each state is checked with a single comparison. datesAsShown runs the date builder's statements
 * through node with kDateReader and compares the dates node reports with the items picked.
 * Refusals are queued on ScriptedUi before the click, and the dialog stays visible.
 */
#include "tests/support/NodeRun.h"
#include "tests/support/Suites.h"

#include "jstree/Java12.h"
#include "jstree/Java3.h"
#include "jstree/Java6.h"
#include "jstree/Java9.h"
#include "tests/support/RecordingEditor.h"
#include "tests/support/Requirements.h"
#include "tests/support/ScriptedUi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using testsupport::RecordingEditor;
using testsupport::ScriptedUi;

namespace {

// The expected base colours of an entry box: white while enabled, silver while disabled.
const QColor kWhite(0xFF, 0xFF, 0xFF);
const QColor kSilver(0xC0, 0xC0, 0xC0);

// The names of the widgets that take input, in list order. An entry box
// must be white while enabled and silver while not; one painted otherwise
// is named with "(unpainted)".
QString enabledNames(const QList<QWidget*>& widgets) {
    QStringList on;
    for (QWidget* w : widgets) {
        // A mispainted box is listed with the suffix whether it is enabled or not, so one string
        // shows both state and paint.
        if (auto* edit = qobject_cast<QLineEdit*>(w);
            edit && edit->palette().color(QPalette::Base) != (edit->isEnabled() ? kWhite : kSilver))
            on << w->objectName() + QLatin1String("(unpainted)");
        else if (w->isEnabled())
            on << w->objectName();
    }
    return on.join(QLatin1Char(' '));
}

// Picks the list item showing text.
void pick(QComboBox* combo, const QString& text) {
    const int index = combo->findText(text);
    // On failure QVERIFY2 returns from pick alone; the failure is still recorded for the running
    // test.
    QVERIFY2(index >= 0, qPrintable(combo->objectName() + QLatin1String(": ") + text));
    combo->setCurrentIndex(index);
}

// Prints, for each statement, the date its variable holds as the dialog
// names it: the month's name, the day, the year, hours, minutes, seconds
// and the milliseconds since 1970, tab-separated.
const char* const kDateReader = R"js(
const vm = require('vm');
const statements = JSON.parse(require('fs').readFileSync(process.argv[1], 'utf8'));
statements.forEach(([code, variable]) => {
  const d = vm.runInNewContext(code + '\n' + variable);
  console.log([d.toLocaleString('en-US', {month: 'long'}), d.getDate(), d.getFullYear(), d.getHours(),
               d.getMinutes(), d.getSeconds(), d.getTime()].join('\t'));
});
)js";

} // namespace

// The four builder dialogs on their own: which inputs take text in each
// state, what OK refuses, and what the controls hand to the builders.
class TestBuilderDialogs : public QObject {
    Q_OBJECT
private slots:
    // The variable takes text in the constructor form only, and keeps what
    // was typed when the author goes back.
    void objectBuilder() {
        ScriptedUi ui;
        jstree::TFormJava3 d;
        d.show();
        QVERIFY(d.Radio1->isChecked());
        // Focus starts in the name box.
        QCOMPARE(d.focusWidget(), d.EditName);
        QCOMPARE(enabledNames({d.EditVar}), "");
        d.Radio2->click();
        QCOMPARE(enabledNames({d.EditVar}), "EditVar");
        d.EditVar->setText(QStringLiteral("p"));
        d.Radio1->click();
        QCOMPARE(enabledNames({d.EditVar}), "");
        // Text typed into the variable survives switching back to the initialiser form.
        QCOMPARE(d.EditVar->text(), "p");

        // Refused: the dialog stays open with what was typed.
        d.Radio2->click();
        d.EditP[2]->setText(QStringLiteral("z"));
        d.EditV[2]->setText(QStringLiteral("3"));
        ui.expectPlainMessage(QStringLiteral("You must provide a name for the Object."));
        // Return in a value box acts as OK. With no name it refuses, keeps the typed text, and
        // leaves Cancelled set.
        QTest::keyClick(d.EditV[2], Qt::Key_Return);
        QVERIFY(d.isVisible());
        QVERIFY(d.Cancelled);
        QCOMPARE(d.EditV[2]->text(), "3");
        d.EditName->setText(QStringLiteral("pt"));
        d.ButtonOK->click();
        QVERIFY(d.isHidden());
        QVERIFY(!d.Cancelled);
        // Only the third row is filled, so z is the sole parameter and 3 the sole argument.
        QCOMPARE(d.ResultText, "function pt(z){\r\n        this.z = z;\r\n}\r\n\r\np = new pt(3);\r\n");
    }

    // Every box and check box is always open. The URL list offers the
    // history's ten lines, newest first, and never writes to it; the
    // boxes reach the features they name, inner and outer width first.
    void windowOpenBuilder() {
        RecordingEditor editor;
        editor.urls = {QStringLiteral("http://new.example/"), QString(), QStringLiteral("old.html")};
        ScriptedUi ui;
        jstree::TFormJava6 d(editor);
        d.show();
        // Three history entries, one of them empty, still give ten items, with the empty entry
        // kept in its place.
        QCOMPARE(d.UrlBox->count(), 10);
        QCOMPARE(d.UrlBox->itemText(0), "http://new.example/");
        QCOMPARE(d.UrlBox->itemText(1), "");
        QCOMPARE(d.UrlBox->itemText(2), "old.html");
        QCOMPARE(d.UrlBox->currentText(), "");
        for (QWidget* w : d.findChildren<QWidget*>())
            QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));

        // With the variable empty, OK refuses first.
        ui.expectPlainMessage(QStringLiteral("You must enter a variable name to hold the window object!"));
        d.ButOK->click();
        QVERIFY(d.isVisible());

        d.EditVar->setText(QStringLiteral("w"));
        pick(d.UrlBox, QStringLiteral("old.html"));
        d.LocBox->setChecked(true);
        d.ResizeBox->setChecked(true);
        // EditIH gets 5 and EditIW 6, yet the result writes innerWidth=6 before innerHeight=5.
        // Likewise outerWidth=8 comes before outerHeight=7, so width is written before height.
        const QList<QPair<QLineEdit*, const char*>> sizes = {
            {d.EditWidth, "1"}, {d.EditHeight, "2"}, {d.EditX, "3"}, {d.EditY, "4"},
            {d.EditIH, "5"},    {d.EditIW, "6"},     {d.EditOH, "7"}, {d.EditOW, "8"}};
        for (const auto& [edit, text] : sizes)
            edit->setText(QLatin1String(text));
        d.ButOK->click();
        QVERIFY(d.isHidden());
        QCOMPARE(d.ResultText, "w = window.open(\"old.html\", \"\", \"location,resizable,width=1,height=2,"
                               "screenX=3,screenY=4,innerWidth=6,innerHeight=5,outerWidth=8,outerHeight=7\");\r\n");
        // Choosing a history URL sends nothing to the editor.
        QVERIFY(editor.calls.isEmpty());
    }

    // The statement type and "Multiple Expression" open and close the
    // inputs; else-if ticks the check box and the conditional expression
    // clears and locks it.
    void conditionBuilder() {
        ScriptedUi ui;
        jstree::TFormJava9 d;
        d.show();
        // A fixed order, so each enabledNames string is compared in this order.
        const QList<QWidget*> inputs = {d.EditVar,  d.EditVal1,   d.EditVal2, d.CheckBox1, d.RadioAnd,
                                        d.RadioOr,  d.EditIf1,    d.ComboEval1, d.EditCon1, d.EditIf2,
                                        d.ComboEval2, d.EditCon2};
        const QString firstRow = QStringLiteral("EditIf1 ComboEval1 EditCon1");
        // If with one row: only the check box and the first row are open; the variable and value
        // boxes belong to the conditional expression.
        QCOMPARE(enabledNames(inputs), "CheckBox1 " + firstRow);
        QVERIFY(d.RadioIf->isChecked() && d.RadioAnd->isChecked() && !d.CheckBox1->isChecked());
        QCOMPARE(d.ComboEval1->currentText(), "==");
        QCOMPARE(d.focusWidget(), d.EditIf1);

        const QString bothRows = QStringLiteral("CheckBox1 RadioAnd RadioOr EditIf1 ComboEval1 EditCon1 EditIf2 "
                                                "ComboEval2 EditCon2");
        d.CheckBox1->click();
        QCOMPARE(enabledNames(inputs), bothRows);
        // The conditional expression unticks and closes the check box and opens the variable and
        // value boxes beside the first row.
        d.RadioCond->click();
        QVERIFY(!d.CheckBox1->isChecked());
        QCOMPARE(enabledNames(inputs), "EditVar EditVal1 EditVal2 " + firstRow);
        d.RadioElseIf->click();
        // Else-if ticks the box itself and opens both rows.
        QVERIFY(d.CheckBox1->isChecked());
        QCOMPARE(enabledNames(inputs), bothRows);
        d.RadioElse->click();
        QVERIFY(d.CheckBox1->isChecked());

        // Else-if reads the second row even once it is closed.
        d.RadioElseIf->click();
        d.CheckBox1->click();
        // Unticked under else-if, the second row closes, yet OK still needs it, so the next OK is
        // refused.
        QCOMPARE(enabledNames(inputs), "CheckBox1 " + firstRow);
        d.EditIf1->setText(QStringLiteral("a"));
        d.EditCon1->setText(QStringLiteral("b"));
        ui.expectPlainMessage(QStringLiteral("You need to fill in all the applicable fields!"));
        d.Button1->click();
        QVERIFY(d.isVisible());
        d.EditIf2->setText(QStringLiteral("c"));
        pick(d.ComboEval2, QStringLiteral("<"));
        d.EditCon2->setText(QStringLiteral("d"));
        d.Button1->click();
        QVERIFY(d.isHidden());
        QVERIFY(!d.Cancelled);
        QCOMPARE(d.ResultText, "if(a == b){\r\n\r\n}else if(c < d){\r\n\r\n}\r\n");
    }

    // Each format opens the parts it writes; the milliseconds box is
    // painted as it opens and closes.
    void dateBuilder() {
        ScriptedUi ui;
        jstree::TFormJava12 d;
        d.show();
        QVERIFY(d.Radio1->isChecked());
        QCOMPARE(d.focusWidget(), d.EditVar);
        // The milliseconds box starts at 1000, and every list starts at its first item.
        QCOMPARE(d.EditMill->text(), "1000");
        for (QComboBox* combo : {d.ComboMonth, d.ComboDay, d.ComboYear, d.ComboHour, d.ComboMin, d.ComboSec})
            QCOMPARE(combo->currentIndex(), 0);
        QCOMPARE(d.ComboMonth->itemText(1), "February");
        QCOMPARE(d.ComboHour->itemText(0), "0");
        // Months are listed from January, and hours from 0 to 23.
        QCOMPARE(d.ComboHour->itemText(d.ComboHour->count() - 1), "23");

        const QList<QWidget*> inputs = {d.ComboMonth, d.ComboDay, d.ComboYear, d.ComboHour,
                                        d.ComboMin,   d.ComboSec, d.EditMill};
        const QString all = QStringLiteral("ComboMonth ComboDay ComboYear ComboHour ComboMin ComboSec");
        const QString date = QStringLiteral("ComboMonth ComboDay ComboYear");
        QCOMPARE(enabledNames(inputs), all);
        const QList<QPair<QRadioButton*, QString>> formats = {
            {d.Radio5, "EditMill"}, {d.Radio2, date}, {d.Radio3, all}, {d.Radio4, date}, {d.Radio1, all}};
        for (const auto& [radio, open] : formats) {
            radio->click();
            QCOMPARE(enabledNames(inputs), open);
        }

        ui.expectPlainMessage(QStringLiteral("You need to provide a variable name to hold the Date Object!"));
        d.Button1->click();
        QVERIFY(d.isVisible());
        // The refusal leaves Cancelled set.
        QVERIFY(d.Cancelled);
        d.EditVar->setText(QStringLiteral("due"));
        d.Radio4->click();
        pick(d.ComboMonth, QStringLiteral("October"));
        pick(d.ComboDay, QStringLiteral("09"));
        pick(d.ComboYear, QStringLiteral("2009"));
        // Return in the variable box acts as OK.
        QTest::keyClick(d.EditVar, Qt::Key_Return);
        QVERIFY(d.isHidden());
        QVERIFY(!d.Cancelled);
        // Radio4 with October picked writes month 9, the zero-based index; the day is written
        // unpadded.
        QCOMPARE(d.ResultText, "var due = new Date(2009,9,9);\r\n");
    }

    // Each format, with dates picked in the dialog, gives in node the date
    // the lists showed.
    void datesAsShown() {
        const QString node = nodeProgram();
        // The test is skipped when node is not found.
        OLV_REQUIRE_INSTALLED(!node.isEmpty(), "node is missing (Debian package nodejs)");

        struct Shown {
            int format; // 1 to 5: the radio button
            QString month, day, year, hour, minute, second, milliseconds;
        };
        // Blank parts are left at the list's first item; format 5 uses only the milliseconds box.
        const QList<Shown> picks = {
            {1, "January", "01", "2000", "0", "00", "00", ""},    {1, "February", "28", "2003", "23", "59", "58", ""},
            {2, "September", "30", "2004", "", "", "", ""},       {2, "December", "31", "2009", "", "", "", ""},
            {3, "February", "29", "2008", "12", "08", "09", ""},  {3, "October", "01", "2001", "9", "30", "00", ""},
            {4, "August", "09", "2005", "", "", "", ""},          {4, "November", "11", "2006", "", "", "", ""},
            {5, "", "", "", "", "", "", "1000"},              {5, "", "", "", "", "", "", "951782400000"},
        };
        QJsonArray statements;
        for (const Shown& s : picks) {
            // A fresh dialog for each pick, so every list starts from its first item.
            ScriptedUi ui;
            jstree::TFormJava12 d;
            d.show();
            d.EditVar->setText(QStringLiteral("when"));
            QRadioButton* formats[] = {d.Radio1, d.Radio2, d.Radio3, d.Radio4, d.Radio5};
            formats[s.format - 1]->click();
            const QList<QPair<QComboBox*, QString>> parts = {{d.ComboMonth, s.month}, {d.ComboDay, s.day},
                                                             {d.ComboYear, s.year},   {d.ComboHour, s.hour},
                                                             {d.ComboMin, s.minute},  {d.ComboSec, s.second}};
            for (const auto& [combo, text] : parts)
                if (!text.isEmpty())
                    pick(combo, text);
            if (s.format == 5)
                d.EditMill->setText(s.milliseconds);
            d.Button1->click();
            QVERIFY(!d.Cancelled);
            // Each entry pairs the statement with its variable, matching the [code, variable]
            // pairs kDateReader reads from the file named by its first argument.
            statements.append(QJsonArray{d.ResultText, QStringLiteral("when")});
        }

        QStringList lines;
        QVERIFY(runNode(node, kDateReader, statements, lines));
        // kDateReader prints one tab-separated line per statement, in order.
        QCOMPARE(lines.size(), picks.size());
        for (qsizetype i = 0; i < picks.size(); ++i) {
            const Shown& s = picks[i];
            const QStringList got = lines[i].split(QLatin1Char('\t'));
            const QString what = statements[i].toArray()[0].toString().trimmed() + QLatin1String(" -> ") + lines[i];
            if (s.format == 5) {
                // Field 6 is getTime, compared as text with the typed milliseconds.
                QVERIFY2(got[6] == s.milliseconds, qPrintable(what));
                continue;
            }
            // The month is compared with the name node gives in US English.
            QVERIFY2(got[0] == s.month, qPrintable(what));
            // The day and the time parts are compared as numbers, so 09 matches 9, and an empty
            // hour reads as 0.
            QVERIFY2(got[1].toInt() == s.day.toInt(), qPrintable(what));
            QVERIFY2(got[2] == s.year, qPrintable(what));
            QVERIFY2(got[3].toInt() == s.hour.toInt(), qPrintable(what)); // no time: midnight
            QVERIFY2(got[4].toInt() == s.minute.toInt(), qPrintable(what));
            QVERIFY2(got[5].toInt() == s.second.toInt(), qPrintable(what));
        }
    }

    // Help opens each builder's own topic and leaves the dialog open.
    void help() {
        testsupport::RecordingHelp help;
        RecordingEditor editor;
        jstree::TFormJava3 object;
        jstree::TFormJava6 open(editor);
        jstree::TFormJava9 condition;
        jstree::TFormJava12 date;
        const QList<QPair<QDialog*, QPushButton*>> dialogs = {
            {&object, object.ButtonHelp}, {&open, open.Button1}, {&condition, condition.Button3}, {&date, date.Button3}};
        for (const auto& [dialog, button] : dialogs) {
            dialog->show();
            button->click();
            QVERIFY(dialog->isVisible());
        }
        // One topic per click, in click order, all from the same help file.
        QCOMPARE(help.calls, QStringList({"topic Quil3help.hlp IDH_objectNewobject",
                                          "topic Quil3help.hlp IDH_objectNewWin", "topic Quil3help.hlp IDH_condition",
                                          "topic Quil3help.hlp IDH_object4"}));
    }
};

OLV_TEST_MAIN(TestBuilderDialogs)
#include "tst_builder_dialogs.moc"
