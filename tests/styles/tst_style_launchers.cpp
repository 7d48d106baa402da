/*
 * Runs each registered style command through a commands::Registry, with a ScriptedUi answering the
 * dialog it opens. The tests check which dialog appears, where it is placed, its caption and
 * preset, and what it writes to a RecordingEditor. run builds a command Context with a fixed
 * window frame and the binding's number, then calls the launcher. The scripted callbacks fill or
 * inspect the dialog and then either click Button1 or just return its current result. Launchers
 * are registered once in initTestCase, and every slot uses that same registry.
 */
#include "StyleTestKit.h"
#include "styles/Launchers.h"
#include "styles/QuickDialog.h"
#include "styles/RuleDialog.h"
#include "tests/support/RecordingEditor.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/Suites.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>

using testsupport::RecordingEditor;
using testsupport::ScriptedUi;

namespace {

// The window's left edge plus half its 801-pixel width, without the fraction, gives the x of 100 +
// 400 that the quick-dialog placement check expects as the centre.
const QRect kWindow(100, 50, 801, 600);

// The name of the first value control of the dialog, from its description.
const char* firstValue(const QDialog& d) {
    // A full dialog is recognised by matching its object name against the rule dialog
    // descriptions; any other dialog is looked up as a quick dialog by name.
    for (const styles::RuleDialogDesc& s : styles::ruleDialogs())
        if (d.objectName() == QLatin1String(s.name))
            return s.controls.front().name;
    return styles::quickDialog(d.objectName())->value.name;
}

} // namespace

// The Style Sheets menu, toolbar and arrow menus: each command opens its
// dialog, placed and preset as the command says, and the dialog writes.
class TestStyleLaunchers : public QObject {
    Q_OBJECT

    commands::Registry registry_;

    void run(RecordingEditor& editor, const QString& handler) {
        commands::Context c(editor);
        c.windowFrame = kWindow;
        const commands::Registry::Binding* binding = registry_.find(handler);
        QVERIFY2(binding, qPrintable(handler));
        // The binding's number is copied into the context before its launcher runs.
        c.number = binding->number;
        binding->launcher(c);
    }

private slots:
    void initTestCase() { styles::registerLaunchers(registry_); }

    // Each command, given one value: a full dialog writes its rule through
    // SetStyle, a quick one its declaration through InsertStyle.
    void everyCommandWrites() {
        QStringList handlers = registry_.handlers();
        // Confirms that both a toolbar command and a list item command were registered before
        // looping over all of them.
        QVERIFY(handlers.contains("SSB8Click") && handlers.contains("ListItemProperty1Click"));
        for (const QString& handler : handlers) {
            RecordingEditor editor;
            ScriptedUi ui;
            bool full = false;
            ui.expectDialog([&](QDialog& d) {
                full = qobject_cast<styles::RuleDialog*>(&d) != nullptr;
                // Only a rule dialog has the element box, and it is filled with P as well.
                if (full)
                    static_cast<styles::RuleDialog&>(d).EditHTML->setText("P");
                // Only the first value control gets "x": a combobox through its edit text, any
                // other control as a line edit.
                QWidget* value = stylestest::child<QWidget>(d, firstValue(d));
                if (auto* box = qobject_cast<QComboBox*>(value))
                    box->setEditText("x");
                else if (value)
                    static_cast<QLineEdit*>(value)->setText("x");
                stylestest::child<QPushButton>(d, "Button1")->click();
                // Returning the dialog's own result after the click reports whatever Button1
                // decided.
                return d.result();
            });
            run(editor, handler);
            QVERIFY2(ui.allAnswered(), qPrintable(handler));
            QCOMPARE(editor.calls.size(), 1);
            QCOMPARE(editor.calls.front().operation, full ? "SetStyle" : "InsertStyle");
            // The last argument must hold a declaration of "x", either bare or wrapped as
            // url("x"), ending in ";" and CRLF.
            QVERIFY2(editor.calls.front().arguments.last().contains(QRegularExpression(":(x|url\\(\"x\"\\));\r\n")),
                     qPrintable(handler));
            // Exactly the handlers starting with SSB must open a full dialog.
            QCOMPARE(full, handler.startsWith("SSB"));
        }
    }

    // A quick dialog opens 120 pixels below the window's top edge, centred
    // across it, with the command's preset and caption.
    void quickDialogPlacedAndPreset_data() {
        QTest::addColumn<QString>("handler");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("boxSide");
        QTest::addColumn<QString>("colorTarget");
        QTest::newRow("left padding") << "LeftPadding1Click" << "FormPadPropAll" << "Left Padding Properties"
                                      << "left" << "";
        QTest::newRow("all border widths") << "AllBorders1Click" << "FormBorderPropAll" << "All Border Widths"
                                           << "all" << "";
        QTest::newRow("bottom margin") << "BottomMargin1Click" << "FormMarginPropAll"
                                       << "Bottom Margin Properties" << "bottom" << "";
        QTest::newRow("foreground") << "ForegroundColor1Click" << "FormBackPropFore" << "Foreground Color"
                                    << "" << "fore";
        QTest::newRow("background") << "BackgroundColor1Click" << "FormBackPropFore" << "Background Color"
                                    << "" << "back";
        QTest::newRow("font size, no preset") << "FontSize1Click" << "FormFontPropSize" << "Font Size Property"
                                              << "" << "";
    }
    void quickDialogPlacedAndPreset() {
        QFETCH(QString, handler);
        QFETCH(QString, dialog);
        QFETCH(QString, caption);
        QFETCH(QString, boxSide);
        QFETCH(QString, colorTarget);
        RecordingEditor editor;
        ScriptedUi ui;
        QPoint pos, expected;
        QString title, side, target;
        ui.expectDialog(
            [&](QDialog& d) {
                auto& quick = dynamic_cast<styles::QuickDialog&>(d);
                const int width = d.frameGeometry().width();
                pos = d.pos();
                // With kWindow, a 300-pixel-wide dialog is expected at x 100 + 400 - 150 = 350 and
                // y 50 + 120 = 170; a zero frame width sets the expectation to (-1, -1).
                expected = width > 0 ? QPoint(100 + 400 - width / 2, 50 + 120) : QPoint(-1, -1);
                title = d.windowTitle();
                // BoxSide and ColorTarget record the preset the command applied; both are empty
                // for font size, which has no preset.
                side = quick.BoxSide;
                target = quick.ColorTarget;
                return d.result();
            },
            dialog);
        run(editor, handler);
        QVERIFY(ui.allAnswered());
        QCOMPARE(pos, expected);
        QCOMPARE(title, caption);
        QCOMPARE(side, boxSide);
        QCOMPARE(target, colorTarget);
        // This callback returned the dialog's result without clicking, so nothing may be written.
        QVERIFY(editor.calls.isEmpty());
    }

    // The toolbar button's main part opens the full dialog, centred on the
    // screen rather than placed on the window.
    void fullDialogCentredOnScreen() {
        RecordingEditor editor;
        ScriptedUi ui;
        QString title;
        QPoint centre;
        ui.expectDialog(
            [&](QDialog& d) {
                title = d.windowTitle();
                centre = d.frameGeometry().center();
                return d.result();
            },
            "FormBackProp");
        // Its placement is checked against the primary screen, not kWindow.
        run(editor, "SSB7Click");
        QVERIFY(ui.allAnswered());
        QCOMPARE(title, "Dynamic HTML - Foreground/Background Properties");
        // Halves without the fraction: a pixel off at most.
        QVERIFY((centre - QGuiApplication::primaryScreen()->availableGeometry().center()).manhattanLength() <= 2);
    }
};

OLV_TEST_MAIN(TestStyleLaunchers)
#include "tst_style_launchers.moc"
