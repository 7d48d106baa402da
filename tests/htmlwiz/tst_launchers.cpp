/*
 * Checks the HTML toolbar launchers that htmlwiz::registerLaunchers puts into a
 * commands::Registry. Each test scripts its dialog's reply through a ScriptedUi and runs the
 * launcher by handler name with a Context on a RecordingEditor. It then compares the exact list of
 * editor calls produced. answer() wraps each scripted reply with a placement check, so a dialog
 * must open 95 pixels below the window's top at its own left offset. initTestCase fills the
 * registry once, before any slot needs it.
 */
#include "htmlwiz/Anchor.h"
#include "htmlwiz/CusChar.h"
#include "htmlwiz/Font.h"
#include "htmlwiz/HorzRule.h"
#include "htmlwiz/Launchers.h"
#include "htmlwiz/List.h"
#include "tests/support/RecordingEditor.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/Suites.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QPushButton>
#include <QTest>

using platform::Ui;
using testsupport::RecordingEditor;
using testsupport::ScriptedUi;
using Call = RecordingEditor::Call;

namespace {

// The window frame handed to every launcher; dialog positions are checked against its left edge
// 100 and top 50.
const QRect kWindow(100, 50, 800, 600);

} // namespace

// The HTML toolbar's commands: each opens its dialog where it belongs and
// puts what the dialog made into the document.
class TestLaunchers : public QObject {
    Q_OBJECT

    commands::Registry registry_;

    // Runs a launcher as the toolbar would. The selection's size becomes selectionLength, so an
    // empty selection means nothing is selected, and an unknown handler name fails the test.
    void run(RecordingEditor& editor, const char* handler, const QString& selection = QString(),
             int selectionStart = 0) {
        commands::Context c(editor);
        c.windowFrame = kWindow;
        c.selectedText = selection;
        c.selectionStart = selectionStart;
        c.selectionLength = int(selection.size());
        const commands::Registry::Binding* binding = registry_.find(QLatin1String(handler));
        QVERIFY2(binding, handler);
        binding->launcher(c);
    }

    // Answers the dialog: checks where it stands, then acts on it.
    template <class Dialog>
    static std::function<int(QDialog&)> answer(int leftOffset, std::function<void(Dialog&)> act) {
        // The closure ScriptedUi calls with the dialog it opened. The reference dynamic_cast
        // throws std::bad_cast if another dialog type appears. With offset 190, the rule dialog
        // must sit at 290,145; a mismatch fails the test, naming the dialog and its position. The
        // dialog's result code goes back to the launcher.
        return [leftOffset, act](QDialog& d) {
            auto& dialog = dynamic_cast<Dialog&>(d);
            if (dialog.pos() != QPoint(kWindow.left() + leftOffset, kWindow.top() + 95))
                testsupport::failRunningTest(QStringLiteral("%1 placed at %2,%3")
                                                 .arg(d.objectName())
                                                 .arg(d.pos().x())
                                                 .arg(d.pos().y()));
            act(dialog);
            return d.result();
        };
    }

private slots:
    void initTestCase() { htmlwiz::registerLaunchers(registry_); }

    // The selection "old" plays no part: the rule dialog at its defaults inserts one HR tag and
    // nothing else.
    void horizontalRule() {
        RecordingEditor editor;
        ScriptedUi ui;
        ui.expectDialog(answer<TFormHorzRule>(190, [](TFormHorzRule& d) { d.Button1->click(); }), "FormHorzRule");
        run(editor, "HB7Click", "old");
        QCOMPARE(editor.calls, (QList<Call>{{"InsertText", {"<HR align=\"center\" width=\"100%\">"}}}));
    }

    // The selection goes inside the font tag; Cancel leaves it and returns
    // the author to the editor.
    void fontTag_data() {
        QTest::addColumn<bool>("apply");
        QTest::addColumn<QList<Call>>("calls");
        // Both rows record WriteFontIndex -1 because the face index was cleared before closing.
        // Only the applied row wraps the selection; Cancel gives focus back to the editor.
        QTest::newRow("applied") << true
                                 << QList<Call>{{"WriteFontIndex", {"-1"}},
                                                {"InsertText", {"<FONT color=\"#FF0000\">word</FONT>"}}};
        QTest::newRow("cancelled") << false << QList<Call>{{"WriteFontIndex", {"-1"}}, {"FocusEditor", {}}};
    }
    void fontTag() {
        QFETCH(bool, apply);
        QFETCH(QList<Call>, calls);
        RecordingEditor editor;
        ScriptedUi ui;
        ui.expectDialog(answer<TFormFont>(210,
                                          [apply](TFormFont& d) {
                                              d.ComboFace->setCurrentIndex(-1);
                                              d.EditColor->setText("#FF0000");
                                              (apply ? d.Button1 : d.Button2)->click();
                                          }),
                        "FormFont");
        run(editor, "HB8Click", "word");
        QCOMPARE(editor.calls, calls);
    }

    void customCharacter_data() {
        QTest::addColumn<int>("row"); // -1: Cancel
        QTest::addColumn<QList<Call>>("calls");
        // The character list starts at code 161, so row 233 - 161 = 72 holds é.
        QTest::newRow("chosen") << 233 - 161 << QList<Call>{{"InsertText", {"é"}}};
        QTest::newRow("cancelled") << -1 << QList<Call>{{"FocusEditor", {}}};
    }
    void customCharacter() {
        QFETCH(int, row);
        QFETCH(QList<Call>, calls);
        RecordingEditor editor;
        ScriptedUi ui;
        ui.expectDialog(answer<TFormCusChar>(233,
                                             [row](TFormCusChar& d) {
                                                 if (row < 0)
                                                     return d.Button2->click();
                                                 d.ListView1->item(row)->setSelected(true);
                                                 d.Button1->click();
                                             }),
                        "FormCusChar");
        run(editor, "HB9Click", "sel");
        QCOMPARE(editor.calls, calls);
    }

    // The selected lines, taken whole, become the list in their place.
    void list_data() {
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QList<Call>>("calls");
        // The selection ends inside "rest", so the span widens to 0..13, the whole document. The
        // empty line gives no item, and Radio2 makes an unordered list. Cancel records nothing,
        // not even FocusEditor.
        QTest::newRow("OK") << true
                            << QList<Call>{{"SelectRange", {"0", "13"}},
                                           {"InsertText", {"<UL>\r\n<LI>one\r\n<LI>two\r\n<LI>rest\r\n</UL>\r\n"}}};
        QTest::newRow("cancelled") << false << QList<Call>{};
    }
    void list() {
        QFETCH(bool, ok);
        QFETCH(QList<Call>, calls);
        RecordingEditor editor;
        // Lets the launcher widen the selection to whole lines.
        editor.documentText = "one\n\ntwo\nrest";
        ScriptedUi ui;
        ui.expectDialog(answer<TFormList>(250,
                                          [ok](TFormList& d) {
                                              d.Radio2->click();
                                              (ok ? d.Button1 : d.Button2)->click();
                                          }),
                        "FormList");
        run(editor, "HB10Click", "one\n\ntwo\nre");
        QCOMPARE(editor.calls, calls);
    }

    // With text selected the author is asked whether the typed anchor text
    // takes its place.
    void anchor_data() {
        QTest::addColumn<QString>("selection");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("answer"); // Ui::NoButton: no question
        QTest::addColumn<QList<Call>>("calls");
        QTest::newRow("nothing selected") << "" << true << int(Ui::NoButton)
                                          << QList<Call>{{"InsertText", {"<A name=\"top\">Top</A>\r\n"}}};
        // Yes replaces the selection with the typed text Top; No keeps the selected word as the
        // anchor text.
        QTest::newRow("selected, replaced") << "word" << true << int(Ui::Yes)
                                            << QList<Call>{{"InsertText", {"<A name=\"top\">Top</A>\r\n"}}};
        QTest::newRow("selected, kept") << "word" << true << int(Ui::No)
                                        << QList<Call>{{"InsertText", {"<A name=\"top\">word</A>\r\n"}}};
        QTest::newRow("cancelled") << "word" << false << int(Ui::NoButton) << QList<Call>{{"FocusEditor", {}}};
    }
    void anchor() {
        QFETCH(QString, selection);
        QFETCH(bool, ok);
        QFETCH(int, answer);
        QFETCH(QList<Call>, calls);
        RecordingEditor editor;
        ScriptedUi ui;
        // Qualified because the QFETCHed int named answer hides the member template inside this
        // slot.
        ui.expectDialog(TestLaunchers::answer<TFormAnchor>(350,
                                                           [ok](TFormAnchor& d) {
                                                               d.EditName->setText("top");
                                                               d.EditText->setText("Top");
                                                               (ok ? d.Button1 : d.Button2)->click();
                                                           }),
                        "FormAnchor");
        // A question is scripted as a beep followed by the message and its reply; allAnswered then
        // confirms that every scripted step was consumed.
        if (answer != Ui::NoButton)
            ui.expectBeep().expectMessage(Ui::Button(answer), "Do you want to replace the selected text?");
        run(editor, "HB13Click", selection);
        QCOMPARE(editor.calls, calls);
        QVERIFY(ui.allAnswered());
    }
};

OLV_TEST_MAIN(TestLaunchers)
#include "tst_launchers.moc"
