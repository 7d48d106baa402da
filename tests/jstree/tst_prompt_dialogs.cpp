/*
 * Qt Test cases for TFormJavaPrompt in each JavaDialog variant and for TFormJava11. A data-driven
 * layout check builds each variant with long texts and measures its child widgets. The other slots
 * take a dialog through show, typing and then OK, Return, Cancel, Escape, close or Help, and read
 * back Entry, Choice, Cancelled and Dense. Every slot makes its own dialogs, so nothing carries
 * over between slots. help() creates a testsupport::RecordingHelp first and compares the calls it
 * records.
 */
#include "jstree/Java11.h"
#include "jstree/JavaPrompt.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/Suites.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using jstree::JavaDialog;
using jstree::TFormJavaPrompt;

// Registering JavaDialog as a metatype lets QTest::addColumn and QFETCH carry it as a data column.
Q_DECLARE_METATYPE(JavaDialog)

namespace {

// layout() gets one data row per entry here, nine in all; each row is named "Java" followed by the
// enum's integer value.
const JavaDialog kPromptClasses[] = {JavaDialog::Java1,  JavaDialog::Java2,  JavaDialog::Java4,
                                     JavaDialog::Java5,  JavaDialog::Java7,  JavaDialog::Java8,
                                     JavaDialog::Java13, JavaDialog::Java14, JavaDialog::Java15};

// Four label texts followed by three null pointers. layout() then requires each edit box except
// Java4's to sit beside a QLabel with non-empty text.
const std::array<const char*, 7> kLabels = {"A:", "B:", "C:", "D:", nullptr, nullptr, nullptr};
// Every variant receives these captions, including those whose hasRadios is false.
const std::array<const char*, 2> kRadios = {"First", "Second"};

// Returns the edit boxes the variant built, in Edit1..Edit4 order, with null pointers skipped; a
// variant that builds only Edit1 and Edit2 gives a list of two.
QList<QLineEdit*> edits(TFormJavaPrompt& d) {
    QList<QLineEdit*> list;
    for (QLineEdit* e : {d.Edit1, d.Edit2, d.Edit3, d.Edit4})
        if (e)
            list << e;
    return list;
}

} // namespace

// The nine prompt dialogs and the New Array dialog on their own.
class TestPromptDialogs : public QObject {
    Q_OBJECT
private slots:
    // Adds one row per kPromptClasses value, so layout() runs nine times.
    void layout_data() {
        QTest::addColumn<JavaDialog>("dialog");
        for (JavaDialog d : kPromptClasses)
            QTest::newRow(qPrintable(QStringLiteral("Java%1").arg(int(d)))) << d;
    }
    // Each class has its boxes and radio buttons, a label beside every box
    // but the single box of the one-entry class, the three buttons along
    // the bottom, and no control outside the dialog or over another; it
    // keeps the size its texts need.
    void layout() {
        QFETCH(JavaDialog, dialog);
        TFormJavaPrompt d(dialog);
        // The prompt is repeated six times so that it has to wrap; the dialog's height then
        // depends on its texts.
        d.setTexts(QStringLiteral("A long prompt that wraps over several lines. ").repeated(6), kLabels, kRadios);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        // The size its texts need, which the author cannot change.
        QCOMPARE(d.minimumSize(), d.maximumSize());
        QCOMPARE(d.size(), d.minimumSize());
        // The number of boxes must match entryCount, and the two radio buttons are either both
        // present or both absent, as hasRadios says.
        QCOMPARE(edits(d).size(), TFormJavaPrompt::entryCount(dialog));
        QCOMPARE(d.Radio1 != nullptr, TFormJavaPrompt::hasRadios(dialog));
        QCOMPARE(d.Radio2 != nullptr, TFormJavaPrompt::hasRadios(dialog));
        // Whichever label carries the prompt is the reference below; LabelTop wins when both
        // exist.
        QVERIFY(d.LabelTop || d.Label1);

        // The prompt may reach a pixel into the first row; it stands above all.
        QWidget* prompt = d.LabelTop ? d.LabelTop : d.Label1;
        // Only direct children are walked. Each one must lie inside (0,0,width,height), must start
        // below the prompt's top edge, and must not intersect any control already collected. For n
        // controls that is n(n-1)/2 pair checks; the prompt itself never enters the list.
        QList<QWidget*> controls;
        for (QWidget* w : d.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            QVERIFY2(QRect(QPoint(), d.size()).contains(w->geometry()), qPrintable(w->objectName()));
            if (w == prompt)
                continue;
            QVERIFY2(w->y() > prompt->y(), qPrintable(w->objectName()));
            for (QWidget* other : controls)
                QVERIFY2(!w->geometry().intersects(other->geometry()),
                         qPrintable(w->objectName() + QLatin1Char('/') + other->objectName()));
            controls << w;
        }
        // A label counts when its text is non-empty, its centre lies within 2 pixels vertically of
        // the box's centre, and its right edge is left of the box. The search here is recursive,
        // and a box with two such labels would count twice.
        int labelled = 0;
        for (QLineEdit* e : edits(d))
            for (QLabel* l : d.findChildren<QLabel*>())
                if (qAbs(l->geometry().center().y() - e->geometry().center().y()) <= 2
                    && l->geometry().right() < e->x() && !l->text().isEmpty())
                    ++labelled;
        QCOMPARE(labelled, dialog == JavaDialog::Java4 ? 0 : int(edits(d).size()));
        // Prompts are shown as they are: some name operators such as "<=".
        for (QLabel* l : d.findChildren<QLabel*>())
            QCOMPARE(l->textFormat(), Qt::PlainText);
        // The buttons run 3, 1, 2 from left to right on one row. Button1 is the default, which is
        // why Return in a box accepts in okCopiesAsTyped.
        QCOMPARE(d.Button3->y(), d.Button1->y());
        QVERIFY(d.Button3->x() < d.Button1->x() && d.Button1->x() < d.Button2->x());
        QVERIFY(d.Button1->isDefault());
    }

    // Java15 is used because it builds all four boxes and both radios. Each step follows
    // nextInFocusChain and skips widgets without Qt::TabFocus, so labels in the chain do not break
    // the comparison of consecutive expected widgets.
    void tabOrder() {
        TFormJavaPrompt d(JavaDialog::Java15);
        const QList<QWidget*> expected = {d.Edit1,   d.Edit2,   d.Edit3,   d.Edit4, d.Button1,
                                          d.Button2, d.Button3, d.Radio1, d.Radio2};
        for (qsizetype i = 1; i < expected.size(); ++i) {
            QWidget* next = expected[i - 1]->nextInFocusChain();
            while (!(next->focusPolicy() & Qt::TabFocus))
                next = next->nextInFocusChain();
            QCOMPARE(next, expected[i]);
        }
    }

    // OK copies the boxes exactly as typed and the radio chosen; showing
    // starts from empty boxes and the first radio button.
    void okCopiesAsTyped() {
        // Java14 is used because it has at least three boxes plus the radio buttons.
        TFormJavaPrompt d(JavaDialog::Java14);
        d.show();
        QCOMPARE(d.focusWidget(), d.Edit1);
        d.Edit1->setText(QStringLiteral("  padded  "));
        d.Edit2->setText(QStringLiteral("\"quoted\""));
        d.Radio2->setChecked(true);
        // Return in Edit3 triggers the default OK button. Text is copied untrimmed, so the spaces
        // and the quotes survive.
        QTest::keyClick(d.Edit3, Qt::Key_Return);
        QVERIFY(!d.Cancelled);
        QCOMPARE(d.Entry1, "  padded  ");
        QCOMPARE(d.Entry2, "\"quoted\"");
        QCOMPARE(d.Entry3, "");
        QCOMPARE(d.Choice, 2);

        // Showing again clears the boxes, re-checks Radio1 and sets Cancelled until OK is pressed.
        d.show(); // shown afresh: nothing carried over
        QCOMPARE(d.Edit1->text(), "");
        QVERIFY(d.Radio1->isChecked());
        QVERIFY(d.Cancelled);
        // OK with nothing touched yields Choice 1 and empty entries.
        d.Button1->click();
        QCOMPARE(d.Choice, 1);
        QCOMPARE(d.Entry1, "");
    }

    void closingWithoutOk() {
        // Each round builds a fresh dialog and leaves it by Button2, by Escape in the box, or by
        // close(). Each way must hide the dialog, keep Cancelled true and leave Entry1 empty even
        // though "typed" was entered.
        for (int way = 0; way < 3; ++way) {
            TFormJavaPrompt d(JavaDialog::Java2);
            d.show();
            d.Edit1->setText(QStringLiteral("typed"));
            if (way == 0)
                d.Button2->click();
            else if (way == 1)
                QTest::keyClick(d.Edit1, Qt::Key_Escape);
            else
                d.close();
            QVERIFY(d.isHidden());
            QVERIFY(d.Cancelled);
            QCOMPARE(d.Entry1, "");
        }
    }

    // Help opens the help at the dialogs' topic and changes nothing.
    void help() {
        // Both dialogs' Help buttons record the same topic string, so the recorded list holds it
        // twice, in click order.
        testsupport::RecordingHelp help;
        TFormJavaPrompt d(JavaDialog::Java1);
        d.show();
        d.Edit1->setText(QStringLiteral("x"));
        // Help leaves the dialog open; the later OK still copies "x" and Choice 1.
        d.Button3->click();
        QVERIFY(d.isVisible());
        d.Button1->click();
        QCOMPARE(d.Entry1, "x");
        QCOMPARE(d.Choice, 1);

        jstree::TFormJava11 array;
        array.show();
        array.Button3->click();
        QCOMPARE(help.calls, QStringList({"topic Quil3help.hlp IDH_object26", "topic Quil3help.hlp IDH_object26"}));
    }

    void newArrayDialog() {
        jstree::TFormJava11 d;
        // TFormJava11 takes seven label texts and a checkbox caption; Edit, Entry and Label are
        // indexed 0 to 6.
        d.setTexts(QStringLiteral("prompt"), {"Name:", "1:", "2:", "3:", "4:", "5:", "6:"},
                   QStringLiteral("Check for dense Array"));
        d.show();
        QCOMPARE(d.focusWidget(), d.Edit[0]);
        QVERIFY(d.Cancelled);
        d.Edit[0]->setText(QStringLiteral("list"));
        // The surrounding spaces are kept, as the Entry[6] comparison below shows.
        d.Edit[6]->setText(QStringLiteral(" six "));
        d.CheckBox1->setChecked(true);
        d.Button1->click();
        QVERIFY(!d.Cancelled);
        QVERIFY(d.Dense);
        QCOMPARE(d.Entry[0], "list");
        QCOMPARE(d.Entry[6], " six ");
        QCOMPARE(d.Label[6]->text(), "6:");
        QCOMPARE(d.LabelTop->textFormat(), Qt::PlainText);

        // A second show unchecks the box and clears Edit[0]. Escape then leaves Cancelled true,
        // Dense false and Entry[0] empty, even though the previous OK had set "list".
        d.show();
        QVERIFY(!d.CheckBox1->isChecked());
        QCOMPARE(d.Edit[0]->text(), "");
        QTest::keyClick(d.Edit[0], Qt::Key_Escape);
        QVERIFY(d.Cancelled);
        QVERIFY(!d.Dense);
        QCOMPARE(d.Entry[0], "");
    }
};

OLV_TEST_MAIN(TestPromptDialogs)
#include "tst_prompt_dialogs.moc"
