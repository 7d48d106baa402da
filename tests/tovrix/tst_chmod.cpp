// The permissions dialog: the mode its nine boxes make, shown as they
// change, and what OK, Cancel and the close box leave for the window.

#include "tests/support/Suites.h"
#include "tovrix/Chmod.h"
#include "tests/support/ScriptedUi.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using tovrix::PermissionBoxes;
using tovrix::PermissionModeText;
using tovrix::TFormMod;

namespace {

// "rw-r--r--" and the like: a letter ticks its box.
PermissionBoxes boxes(const char* ls) {
    // Value-initialised, so every box starts unticked before the loop sets each one.
    PermissionBoxes b{};
    // Reads exactly nine characters, so ls must hold at least nine; positions 0–2, 3–5 and 6–8
    // give the owner, group and others digits, as "rw-r--r--" giving "644" shows.
    for (int i = 0; i < 9; ++i)
        b[i] = ls[i] != '-';
    return b;
}

} // namespace

class TestChmod : public QObject {
    Q_OBJECT
private slots:
    // Leading zero digits are dropped ("---rw-r--" gives "64", no boxes gives ""), while a zero
    // after a nonzero digit stays ("604").
    void modeText_data() {
        QTest::addColumn<QString>("ls");
        QTest::addColumn<QString>("mode");
        QTest::newRow("defaults") << "rw-r--r--" << "644";
        QTest::newRow("owner cleared") << "---rw-r--" << "64";
        QTest::newRow("others execute only") << "--------x" << "1";
        QTest::newRow("nothing") << "---------" << "";
        QTest::newRow("group cleared, kept inside") << "rw----r--" << "604";
        QTest::newRow("owner execute only") << "--x------" << "100";
        QTest::newRow("everything") << "rwxrwxrwx" << "777";
    }
    void modeText() {
        QFETCH(QString, ls);
        QFETCH(QString, mode);
        // The buffer from qPrintable lives to the end of this full expression, so boxes reads it
        // before it is freed.
        QCOMPARE(PermissionModeText(boxes(qPrintable(ls))), mode);
    }

    // The mode follows every click; OK keeps it, even empty.
    void clicksShowTheModeAndOkKeepsIt() {
        // A new form shows mode 644 and counts as cancelled until OK is pressed.
        TFormMod form;
        form.show();
        QCOMPARE(form.windowTitle(), "File Permissions");
        QCOMPARE(form.Label3->text(), "644");
        QVERIFY(form.Cancelled);
        QCOMPARE(form.findChild<QCheckBox*>("CheckBox9")->text(), "Executable");
        // The click at x = 4 lands on the box itself; unticking owner read and write turns 644
        // into 044, shown as "44".
        for (QCheckBox* box : {form.CheckBoxes[0], form.CheckBoxes[1]})
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
        QCOMPARE(form.Label3->text(), "44");
        for (QCheckBox* box : form.CheckBoxes)
            box->setChecked(false);
        QCOMPARE(form.Label3->text(), "");
        // Button1 is OK: it clears Cancelled and keeps the label's text, empty here, in ModeText.
        form.Button1->click();
        QVERIFY(!form.Cancelled);
        QCOMPARE(form.ModeText, "");
        QCOMPARE(form.result(), int(QDialog::Accepted));
    }

    // Cancel, Esc and the close box all leave Cancelled set.
    void closingCancels_data() {
        QTest::addColumn<int>("how");
        QTest::newRow("Cancel") << 0;
        QTest::newRow("Esc") << 1;
        QTest::newRow("close box") << 2;
    }
    void closingCancels() {
        QFETCH(int, how);
        TFormMod form;
        form.show();
        // A box is ticked first, so an empty ModeText shows the change was dropped.
        form.CheckBoxes[8]->setChecked(true);
        if (how == 0)
            form.Button2->click();
        else if (how == 1)
            QTest::keyClick(&form, Qt::Key_Escape);
        else
            form.close();
        QVERIFY(!form.isVisible());
        QVERIFY(form.Cancelled);
        QCOMPARE(form.ModeText, "");
    }

    void help() {
        // RecordingHelp stands in for the help call while it lives, and collects each request as a
        // line of text.
        testsupport::RecordingHelp help;
        TFormMod form;
        form.ButHelp->click();
        QCOMPARE(help.calls, QStringList{"topic Tovrix.hlp IDH_chmod"});
    }
};

OLV_TEST_MAIN(TestChmod)
#include "tst_chmod.moc"
