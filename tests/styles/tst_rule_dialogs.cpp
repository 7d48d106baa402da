/*
 * Tests the full rule dialogs built from RuleDialogDesc entries: each desc lists value controls
 * with their property names, and switches whose positions fill a set of combo boxes with
 * unit-dependent lists. A test builds a dialog over a RecordingEditor, fills the selector
 * (EditHTML for the tag, RadioName with EditName for a named class), picks or types values, then
 * presses OK, Cancel or Help and compares the recorded calls. OK sends one SetStyle call whose
 * first argument is the STYLE-element flag as "true" or "false" and whose second is the rule text.
 * The colour and image buttons consume answers queued on the editor, in the order they were
 * queued.
 */
#include "StyleTestKit.h"
#include "styles/RuleDialog.h"
#include "tests/support/RecordingEditor.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/Suites.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTest>

#include <utility>

using stylestest::child;
using stylestest::items;
using stylestest::pick;
using testsupport::RecordingEditor;
using testsupport::ScriptedUi;
using Call = RecordingEditor::Call;

namespace {

// Searches ruleDialogs by name and throws std::logic_error with the name when none matches, so an
// unknown name cannot yield a reference.
const styles::RuleDialogDesc& desc(const char* name) {
    for (const styles::RuleDialogDesc& s : styles::ruleDialogs())
        if (QLatin1String(s.name) == QLatin1String(name))
            return s;
    throw std::logic_error(name);
}

// The Base role is the background of a line edit, where the tests read its enabled or greyed look.
QColor base(const QWidget& w) {
    return w.palette().color(QPalette::Base);
}

} // namespace

// The full rule dialogs: the selector, the values in their lists, and the
// one rule that OK hands to the main window.
class TestRuleDialogs : public QObject {
    Q_OBJECT
private slots:
    // Eight dialogs, each control named once, each switch filling boxes
    // of its own dialog.
    void tableHoldsEightWholeDialogs() {
        const auto& all = styles::ruleDialogs();
        // The count is checked first, so a change to the table fails here before any per-dialog
        // check.
        QCOMPARE(all.size(), size_t(8));
        RecordingEditor editor;
        for (const styles::RuleDialogDesc& s : all) {
            // Caption and help topic are C strings, so their prefixes are checked as bytes.
            QVERIFY(QByteArray(s.caption).startsWith("Dynamic HTML - "));
            QVERIFY(QByteArray(s.helpTopic).startsWith("IDH_"));
            QSet<QByteArray> names;
            for (const styles::ValueControl& c : s.controls) {
                // A repeated control name would make findChild ambiguous, so each name must be
                // unique within its dialog.
                QVERIFY2(!names.contains(c.name), c.name);
                names.insert(c.name);
                // Every control must carry a non-null, non-empty property string.
                QVERIFY(c.property && *c.property);
            }
            QVERIFY(s.controls.front().group);
            styles::RuleDialog dialog(editor, s);
            // Each switch starts at its first position, whatever the others do.
            for (const styles::ListSwitch& sw : s.switches) {
                // Each box a switch fills must be one of this dialog's controls and exist as a
                // QComboBox in the built dialog.
                for (const char* box : sw.boxes)
                    QVERIFY2(names.contains(box) && child<QComboBox>(dialog, box), box);
                for (const styles::SwitchPosition& p : sw.positions)
                    QCOMPARE(child<QAbstractButton>(dialog, p.name)->isChecked(),
                             !sw.checkBox && &p == &sw.positions.front());
            }
        }
        // Building and inspecting all eight dialogs makes no editor call.
        QVERIFY(editor.calls.isEmpty());
    }

    void opensEmpty() {
        RecordingEditor editor;
        styles::RuleDialog dialog(editor, desc("FormFontProp"));
        QCOMPARE(dialog.windowTitle(), "Dynamic HTML - Font Properties");
        QVERIFY(dialog.RadioSimple->isChecked());
        QVERIFY(!dialog.EditName->isEnabled());
        // The 0xC0 grey in the Base role marks the disabled class edit of a dialog that opens on
        // Simple.
        QCOMPARE(base(*dialog.EditName), QColor(0xC0, 0xC0, 0xC0));
        QVERIFY(!dialog.CheckInclude->isChecked());
        // ClickFocus keeps the include box out of the Tab order while it still takes focus from a
        // mouse click.
        QCOMPARE(dialog.CheckInclude->focusPolicy(), Qt::ClickFocus);
        auto* size = child<QComboBox>(dialog, "ComboSize");
        QVERIFY(child<QRadioButton>(dialog, "RadioAbs")->isChecked());
        QCOMPARE(items(*size).size(), 7);
        QCOMPARE(size->itemText(0), "xx-small");
        // The list is filled but nothing is chosen: the edit text starts empty, so no font-size is
        // written unless a size is given.
        QCOMPARE(size->currentText(), "");
        auto* family = child<QComboBox>(dialog, "ComboFamily");
        QCOMPARE(items(*family), styles::entries(styles::ValueList::ScreenFonts));
        QCOMPARE(family->currentText(), "");
        dialog.show();
        // Once the dialog is shown, focus lands on the tag edit.
        QCOMPARE(dialog.focusWidget(), dialog.EditHTML);
    }

    // The generics replace the screen fonts while checked, and the box
    // keeps what it shows.
    void familySwitch() {
        RecordingEditor editor;
        styles::RuleDialog dialog(editor, desc("FormFontProp"));
        auto* family = child<QComboBox>(dialog, "ComboFamily");
        auto* check = child<QCheckBox>(dialog, "CheckFamily");
        QCOMPARE(check->text(), "Guaranteed Generics");
        stylestest::type(*family, "Verdana");
        check->click();
        // While checked, the family box holds the five generic families in this order.
        QCOMPARE(items(*family), QStringList({"serif", "sans-serif", "cursive", "monospace", "fantasy"}));
        // The typed Verdana survives the swap of items, since only the list changes.
        QCOMPARE(family->currentText(), "Verdana");
        check->click();
        QCOMPARE(items(*family), styles::entries(styles::ValueList::ScreenFonts));
    }

    // A value picked in one unit and typed in another stays in its box
    // when the unit changes, and is written as it stands.
    void unitSwitchKeepsTheValues() {
        RecordingEditor editor;
        styles::RuleDialog dialog(editor, desc("FormMarginProp"));
        dialog.show();
        auto* all = child<QComboBox>(dialog, "ComboMargin");
        auto* left = child<QComboBox>(dialog, "ComboMargin1");
        // The margin pixel list starts with auto, and the percent list below has no auto.
        QCOMPARE(all->itemText(0), "auto");
        QVERIFY(pick(*all, "40px"));
        stylestest::type(*left, "1.5EM");
        child<QRadioButton>(dialog, "RadioPercent")->click();
        // One unit switch refills all five margin boxes.
        for (const char* name : {"ComboMargin", "ComboMargin1", "ComboMargin2", "ComboMargin3", "ComboMargin4"}) {
            const QStringList offered = items(*child<QComboBox>(dialog, name));
            QCOMPARE(offered.size(), 20); // no auto among percentages
            QCOMPARE(offered.first(), "10%");
        }
        // Both the picked 40px and the typed 1.5EM stay after the switch, though neither is in the
        // new list.
        QCOMPARE(all->currentText(), "40px");
        QCOMPARE(left->currentText(), "1.5EM");
        QVERIFY(pick(*child<QComboBox>(dialog, "ComboMargin4"), "50%"));
        dialog.EditHTML->setText("DIV");
        dialog.Button1->click();
        // Declarations follow the control order: margin, margin-left, then margin-bottom from
        // ComboMargin4, while the empty boxes 2 and 3 are left out.
        QCOMPARE(editor.calls, (QList<Call>{{"SetStyle", {"false", "DIV {\r\nmargin:40px;\r\nmargin-left:1.5EM;\r\n"
                                                                   "margin-bottom:50%;\r\n}\r\n"}}}));
        QVERIFY(!dialog.isVisible());
        // The dialog closes with result Rejected even though it wrote the rule.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    // Which units each box-length dialog offers first.
    void unitLists_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("firstPixels");
        QTest::addColumn<QString>("firstPercent");
        QTest::addColumn<int>("percentCount");
        // Margin offers auto only in pixels and 20 percentages; width keeps auto in both units,
        // which makes 21 percent entries.
        QTest::newRow("margin") << "FormMarginProp" << "ComboMargin3" << "auto" << "10%" << 20;
        QTest::newRow("padding, no auto") << "FormPadProp" << "ComboMargin" << "10px" << "10%" << 20;
        QTest::newRow("width") << "FormGeneralProp" << "ComboMargin" << "auto" << "auto" << 21;
    }
    void unitLists() {
        QFETCH(QString, dialog);
        QFETCH(QString, box);
        QFETCH(QString, firstPixels);
        QFETCH(QString, firstPercent);
        QFETCH(int, percentCount);
        RecordingEditor editor;
        styles::RuleDialog d(editor, desc(qPrintable(dialog)));
        auto* combo = child<QComboBox>(d, qPrintable(box));
        QCOMPARE(combo->itemText(0), firstPixels);
        child<QRadioButton>(d, "RadioPercent")->click();
        QCOMPARE(combo->itemText(0), firstPercent);
        QCOMPARE(combo->count(), percentCount);
        // Switching back restores the pixel list, so the first item is firstPixels again.
        child<QRadioButton>(d, "RadioPoint")->click();
        QCOMPARE(combo->itemText(0), firstPixels);
    }

    // A missing selector keeps the dialog open as it was; completing it
    // writes the rule.
    void selectorChecks_data() {
        QTest::addColumn<bool>("named");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("message");
        QTest::newRow("simple without tag") << false << "" << "note"
                                            << "You didn't provide a tag to apply the style to!";
        QTest::newRow("named class without tag") << true << "" << "note"
                                                 << "You must provide a tag and a Class name!";
        QTest::newRow("named class without class") << true << "P" << ""
                                                   << "You must provide a tag and a Class name!";
    }
    void selectorChecks() {
        QFETCH(bool, named);
        QFETCH(QString, tag);
        QFETCH(QString, className);
        QFETCH(QString, message);
        RecordingEditor editor;
        ScriptedUi ui;
        // Only one message is scripted, so the first OK must raise it and no other.
        ui.expectPlainMessage(message);
        styles::RuleDialog dialog(editor, desc("FormClassProp"));
        dialog.show();
        if (named)
            dialog.RadioName->click();
        dialog.EditHTML->setText(tag);
        dialog.EditName->setText(className);
        // A value is picked before the refused OK, to check that the dialog keeps it.
        QVERIFY(pick(*child<QComboBox>(dialog, "ComboDisplay"), "none"));
        dialog.Button1->click();
        QVERIFY(ui.allAnswered());
        QVERIFY(dialog.isVisible());
        QVERIFY(editor.calls.isEmpty());
        // The picked value survives the refused OK.
        QCOMPARE(child<QComboBox>(dialog, "ComboDisplay")->currentText(), "none");
        dialog.EditHTML->setText("LI");
        dialog.EditName->setText("x");
        dialog.Button1->click();
        // With tag LI and class x, the named selector gives LI.x and the simple one LI, which
        // ignores the class text.
        QCOMPARE(editor.calls, (QList<Call>{{"SetStyle", {"false", named ? "LI.x {\r\ndisplay:none;\r\n}\r\n"
                                                                           : "LI {\r\ndisplay:none;\r\n}\r\n"}}}));
    }

    // The font example: a named class with a point size and a weight, into
    // a new STYLE element when asked.
    void fontRule_data() {
        QTest::addColumn<bool>("include");
        QTest::newRow("at the caret") << false;
        QTest::newRow("in a STYLE element") << true;
    }
    void fontRule() {
        QFETCH(bool, include);
        RecordingEditor editor;
        styles::RuleDialog dialog(editor, desc("FormFontProp"));
        // RadioName enables the class edit and turns its base white.
        dialog.RadioName->click();
        QVERIFY(dialog.EditName->isEnabled());
        QCOMPARE(base(*dialog.EditName), QColor(Qt::white));
        dialog.EditHTML->setText("P");
        dialog.EditName->setText("note");
        // RadioPoint switches the size list to point values, so that 12pt can be picked.
        child<QRadioButton>(dialog, "RadioPoint")->click();
        QVERIFY(pick(*child<QComboBox>(dialog, "ComboSize"), "12pt"));
        QVERIFY(pick(*child<QComboBox>(dialog, "ComboWeight"), "bold"));
        dialog.CheckInclude->setChecked(include);
        dialog.Button1->click();
        // The include check becomes the first SetStyle argument, as the text "true" or "false".
        QCOMPARE(editor.calls, (QList<Call>{{"SetStyle", {include ? "true" : "false",
                                                          "P.note {\r\nfont-size:12pt;\r\nfont-weight:bold;\r\n}\r\n"}}}));
    }

    // A dialog that goes while the main window writes its rule (a missing
    // head is reported meanwhile, and the window closed) is left alone.
    void dialogGoneDuringSetStyle() {
        struct ClosingEditor : RecordingEditor {
            QDialog* open = nullptr;
            // The call is recorded before the dialog is deleted, so the expected calls still hold
            // it while the dialog is already gone when SetStyle returns.
            void SetStyle(bool includeStyleTag, const QString& css) override {
                RecordingEditor::SetStyle(includeStyleTag, css);
                delete std::exchange(open, nullptr);
            }
        } editor;
        auto* dialog = new styles::RuleDialog(editor, desc("FormClassProp"));
        editor.open = dialog;
        const QPointer<QDialog> alive(dialog);
        dialog->EditHTML->setText("P");
        dialog->Button1->click();
        // The null QPointer shows the dialog was deleted inside SetStyle; being on the heap, the
        // dialog is not deleted again by the test.
        QVERIFY(!alive);
        // No values were set, so the rule is P with an empty block.
        QCOMPARE(editor.calls, (QList<Call>{{"SetStyle", {"false", "P {\r\n}\r\n"}}}));
    }

    // Back to "Simple": the class box greys and keeps its text, and the
    // rule names the tag alone.
    void simpleAgainKeepsClassText() {
        RecordingEditor editor;
        styles::RuleDialog dialog(editor, desc("FormTextProp"));
        dialog.RadioName->click();
        dialog.EditName->setText("note");
        // Switching back to Simple greys the edit but keeps note, which the rule then ignores.
        dialog.RadioSimple->click();
        QVERIFY(!dialog.EditName->isEnabled());
        QCOMPARE(base(*dialog.EditName), QColor(0xC0, 0xC0, 0xC0));
        QCOMPARE(dialog.EditName->text(), "note");
        dialog.EditHTML->setText("BODY");
        dialog.Button1->click();
        QCOMPARE(editor.calls, (QList<Call>{{"SetStyle", {"false", "BODY {\r\n}\r\n"}}}));
    }

    // The colour buttons fill their edits; a cancelled colour dialog
    // empties the edit and the property is left out.
    void colourButtons() {
        RecordingEditor editor;
        // Answers are taken in queue order: ButFore gets #00FF00, ButBack #102030, and the second
        // ButFore click the empty cancel.
        editor.answerColor("#00FF00").answerColor("#102030").answerColor("");
        styles::RuleDialog dialog(editor, desc("FormBackProp"));
        child<QPushButton>(dialog, "ButFore")->click();
        child<QPushButton>(dialog, "ButBack")->click();
        QCOMPARE(child<QLineEdit>(dialog, "EditFore")->text(), "#00FF00");
        child<QPushButton>(dialog, "ButFore")->click();
        QCOMPARE(child<QLineEdit>(dialog, "EditFore")->text(), "");
        dialog.EditHTML->setText("BODY");
        dialog.Button1->click();
        // The emptied colour edit drops its property, so only background-color remains; last()
        // skips the PickColor calls recorded before.
        QCOMPARE(editor.calls.last(), (Call{"SetStyle", {"false", "BODY {\r\nbackground-color:#102030;\r\n}\r\n"}}));
    }

    // The image picker's reference goes into the url; its file is offered
    // for copying. Cancel empties the edit and copies nothing.
    void imageButton() {
        RecordingEditor editor;
        // The first click takes this pick, and the click in the second dialog takes the empty
        // answer queued next.
        editor.answerImage({"images/sky.gif", "/home/a/pics/sky.gif", "", ""});
        editor.answerImage({});
        styles::RuleDialog dialog(editor, desc("FormBackProp"));
        auto* image = child<QLineEdit>(dialog, "EditImg");
        child<QPushButton>(dialog, "ButImg")->click();
        QCOMPARE(image->text(), "images/sky.gif");
        dialog.EditHTML->setText("BODY");
        dialog.Button1->click();
        QCOMPARE(editor.calls, (QList<Call>{{"ShowImagePicker", {}},
                                            {"CopyFileW", {"/home/a/pics/sky.gif"}},
                                            {"SetStyle", {"false", "BODY {\r\nbackground-image:url(\"images/sky.gif\");\r\n}\r\n"}}}));

        editor.calls.clear();
        styles::RuleDialog again(editor, desc("FormBackProp"));
        // old.gif is set first, to show that the cancel clears the earlier text.
        child<QLineEdit>(again, "EditImg")->setText("old.gif");
        child<QPushButton>(again, "ButImg")->click();
        QCOMPARE(child<QLineEdit>(again, "EditImg")->text(), "");
        again.EditHTML->setText("BODY");
        again.Button1->click();
        // After the cancel, CopyFileW is recorded with an empty path, and the emptied edit leaves
        // background-image out of the rule.
        QCOMPARE(editor.calls, (QList<Call>{{"ShowImagePicker", {}}, {"CopyFileW", {""}},
                                            {"SetStyle", {"false", "BODY {\r\n}\r\n"}}}));
    }

    // Cancel, Escape and the close box write nothing; Help opens the
    // dialog's topic.
    void closingWritesNothing() {
        RecordingEditor editor;
        testsupport::RecordingHelp help;
        // way 0 clicks Cancel, 1 presses Escape and 2 closes the window, each on a fresh dialog
        // with a tag and a picked value.
        for (int way = 0; way < 3; ++way) {
            styles::RuleDialog dialog(editor, desc("FormBorderProp"));
            dialog.show();
            dialog.EditHTML->setText("TD");
            QVERIFY(pick(*child<QComboBox>(dialog, "ComboBorder2"), "3px"));
            if (way == 0)
                dialog.Button2->click();
            else if (way == 1)
                QTest::keyClick(&dialog, Qt::Key_Escape);
            else
                dialog.close();
            QVERIFY(!dialog.isVisible());
            // Each of the three ways ends with result Rejected.
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
        }
        QVERIFY(editor.calls.isEmpty());
        styles::RuleDialog dialog(editor, desc("FormBorderProp"));
        dialog.Button3->click();
        // Help hands the desc's help topic to the recording help service as one call.
        QCOMPARE(help.calls, QStringList{"topic Quil3help.hlp IDH_bordprop"});
    }
};

// OLV_TEST_MAIN builds the test program around this class, and the .moc include supplies the
// meta-object code for the Q_OBJECT class declared in this .cpp file.
OLV_TEST_MAIN(TestRuleDialogs)
#include "tst_rule_dialogs.moc"
