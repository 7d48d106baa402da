/*
 * Drives the quick style dialogs through a RecordingEditor, which records each editor call as an
 * operation name with its arguments, and a ScriptedUi that answers the message boxes a test
 * expects. Each dialog is built from a QuickDialogDesc looked up by name; the tests reach its
 * value control through the object names held in the desc, set or pick a value, press OK (Button1)
 * or Cancel (Button2) and compare the recorded calls. A successful OK leaves one InsertStyle call
 * holding a single declaration ended by CRLF. Answers for the colour and image pickers are queued
 * on the editor before the button that opens the picker is clicked.
 */
#include "StyleTestKit.h"
#include "styles/QuickDialog.h"
#include "tests/support/RecordingEditor.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/Suites.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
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

// Looks a desc up by name and throws std::logic_error carrying that name when there is none, so a
// table row naming an unknown dialog stops its test.
const styles::QuickDialogDesc& desc(const QString& name) {
    const styles::QuickDialogDesc* s = styles::quickDialog(name);
    if (!s)
        throw std::logic_error(qPrintable(name));
    return *s;
}

// The dialog's value control: a value box, or a colour or image edit.
QWidget* valueControl(const QDialog& dialog, const styles::QuickDialogDesc& s) {
    // child fails the running test when the desc names a widget the dialog lacks.
    return child<QWidget>(dialog, s.value.name);
}

// An editable box takes the text as its edit text; any other control is treated as a QLineEdit,
// the other kind valueControl returns.
void setValue(QWidget* control, const QString& text) {
    if (auto* box = qobject_cast<QComboBox*>(control))
        box->setEditText(text);
    else
        static_cast<QLineEdit*>(control)->setText(text);
}

} // namespace

// The quick dialogs: one value, one declaration in place of the selection.
class TestQuickDialogs : public QObject {
    Q_OBJECT
private slots:
    // Every dialog: OK on an empty value shows its own message and keeps
    // the dialog open; with a value it writes one declaration and closes.
    void emptyThenGiven() {
        const auto& all = styles::quickDialogs();
        // The counts here and below fail the test as soon as a dialog is added to or removed from
        // the table.
        QCOMPARE(all.size(), size_t(22));
        QSet<QString> names, messages;
        for (const styles::QuickDialogDesc& s : all) {
            names.insert(QLatin1String(s.name));
            messages.insert(QLatin1String(s.emptyMessage));
            RecordingEditor editor;
            ScriptedUi ui;
            // Scripted before OK is pressed: the first click must raise exactly this message for
            // allAnswered to hold.
            ui.expectPlainMessage(QLatin1String(s.emptyMessage));
            styles::QuickDialog dialog(editor, s);
            // Dialogs with preset words get their first word, since the word sets the caption and
            // the property written.
            if (!s.words.empty())
                dialog.preset(QLatin1String(s.words.front().word));
            QVERIFY2(!dialog.windowTitle().isEmpty(), s.name);
            dialog.show();
            dialog.Button1->click();
            // An empty value must raise the message, leave the dialog open and make no editor
            // call.
            QVERIFY2(ui.allAnswered() && dialog.isVisible() && editor.calls.isEmpty(), s.name);
            setValue(valueControl(dialog, s), "x");
            dialog.Button1->click();
            QVERIFY2(!dialog.isVisible(), s.name);
            // The dialog closes after writing yet reports Rejected, so only the recorded call
            // shows that something was written.
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
            QCOMPARE(editor.calls.size(), 1);
            QCOMPARE(editor.calls.front().operation, "InsertStyle");
            const QString text = editor.calls.front().arguments.front();
            // The value x must appear plain or as url("x") after a lower-case, hyphenated property
            // name, e.g. text-indent:x; followed by CRLF.
            QVERIFY2(QRegularExpression("^[a-z-]+:(x|url\\(\"x\"\\));\r\n$").match(text).hasMatch(), qPrintable(text));
        }
        QCOMPARE(names.size(), 22);
        QCOMPARE(messages.size(), 21); // the two alignment dialogs share one
    }

    // The preset word chooses caption and property, letter for letter.
    void presets_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("written");
        QTest::newRow("all paddings") << "FormPadPropAll" << "all" << "All Padding Properties" << "10px"
                                      << "padding:10px;\r\n";
        QTest::newRow("left padding") << "FormPadPropAll" << "left" << "Left Padding Properties" << "10px"
                                      << "padding-left:10px;\r\n";
        QTest::newRow("top margin") << "FormMarginPropAll" << "top" << "Top Margin Properties" << "8pt"
                                    << "margin-top:8pt;\r\n";
        QTest::newRow("left border width") << "FormBorderPropAll" << "left" << "Left Border Width" << "3px"
                                           << "border-left-width:3px;\r\n";
        QTest::newRow("bottom border width") << "FormBorderPropAll" << "bottom" << "Bottom Border Width"
                                             << "10px" << "border-bottom-width:10px;\r\n";
        QTest::newRow("foreground") << "FormBackPropFore" << "fore" << "Foreground Color" << "#000080"
                                    << "color:#000080;\r\n";
        QTest::newRow("background") << "FormBackPropFore" << "back" << "Background Color" << "red"
                                    << "background-color:red;\r\n";
    }
    void presets() {
        QFETCH(QString, dialog);
        QFETCH(QString, word);
        QFETCH(QString, caption);
        QFETCH(QString, value);
        QFETCH(QString, written);
        RecordingEditor editor;
        const styles::QuickDialogDesc& s = desc(dialog);
        styles::QuickDialog d(editor, s);
        // Before preset both BoxSide and ColorTarget are empty; preset then fills ColorTarget in
        // the colour dialog and BoxSide in the others.
        QVERIFY(d.BoxSide.isEmpty() && d.ColorTarget.isEmpty());
        d.preset(word);
        QCOMPARE(d.windowTitle(), caption);
        QCOMPARE(dialog == "FormBackPropFore" ? d.ColorTarget : d.BoxSide, word);
        QWidget* control = valueControl(d, s);
        // A box is set by picking a listed entry, so the value must be one of its items; an edit
        // takes the text directly.
        if (auto* box = qobject_cast<QComboBox*>(control))
            QVERIFY(pick(*box, value));
        else
            setValue(control, value);
        d.Button1->click();
        // One call only, its declaration built from the preset property and the value, e.g. left
        // with 10px gives padding-left:10px; and CRLF.
        QCOMPARE(editor.calls, (QList<Call>{{"InsertStyle", {written}}}));
    }

    // A value of blanks is a value.
    void blanksAreWritten() {
        RecordingEditor editor;
        styles::QuickDialog d(editor, desc("FormTextPropIndent"));
        // Two blanks count as a value, so no empty-value message is scripted and none may appear.
        child<QComboBox>(d, "ComboIndent")->setEditText("  ");
        d.Button1->click();
        QCOMPARE(editor.calls, (QList<Call>{{"InsertStyle", {"text-indent:  ;\r\n"}}}));
    }

    // Enter presses OK; typed text that matches an entry but for its case
    // is written as typed.
    void enterWritesTheTypedText() {
        RecordingEditor editor;
        styles::QuickDialog d(editor, desc("FormPadPropAll"));
        d.preset("top");
        d.show();
        auto* box = child<QComboBox>(d, "ComboMargin");
        // The box takes focus so the key clicks reach its line edit and not some other widget.
        box->setFocus();
        QTest::keyClicks(box, "10PX");
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(editor.calls, (QList<Call>{{"InsertStyle", {"padding-top:10PX;\r\n"}}}));
        QVERIFY(!d.isVisible());
    }

    // Under the same caption, "Point Size", the quick margin dialog offers
    // points and the quick padding dialog pixels.
    void unitLists_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("pointCaption");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("firstPercent");
        QTest::newRow("margin") << "FormMarginPropAll" << "ComboMargin" << "Point Size" << "8pt" << "10%";
        QTest::newRow("padding") << "FormPadPropAll" << "ComboMargin" << "Point Size" << "10px" << "10%";
        QTest::newRow("width") << "FormGeneralPropWidth" << "ComboMargin" << "Pixels" << "auto" << "auto";
    }
    void unitLists() {
        QFETCH(QString, dialog);
        QFETCH(QString, box);
        QFETCH(QString, pointCaption);
        QFETCH(QString, first);
        QFETCH(QString, firstPercent);
        RecordingEditor editor;
        styles::QuickDialog d(editor, desc(dialog));
        auto* point = child<QRadioButton>(d, "RadioPoint");
        auto* combo = child<QComboBox>(d, qPrintable(box));
        // Point is the unit at open, so the first item comes from the point list of that dialog.
        QVERIFY(point->isChecked());
        QCOMPARE(point->text(), pointCaption);
        QCOMPARE(combo->itemText(0), first);
        // Typed rather than picked, to show that a unit switch replaces the items but keeps the
        // edit text.
        stylestest::type(*combo, "2em");
        child<QRadioButton>(d, "RadioPercent")->click();
        // The percent list starts with 10% for margin and padding, while width starts with auto in
        // both units.
        QCOMPARE(combo->itemText(0), firstPercent);
        QCOMPARE(combo->currentText(), "2em");
    }

    // The quick dialogs that compute their lists offer them at once.
    void listsAtOpen() {
        RecordingEditor editor;
        styles::QuickDialog size(editor, desc("FormFontPropSize"));
        // The font size box has its seven entries from the start, with no unit click needed.
        QCOMPARE(items(*child<QComboBox>(size, "ComboSize")).size(), 7);
        styles::QuickDialog line(editor, desc("FormTextPropLine"));
        QCOMPARE(items(*child<QComboBox>(line, "ComboSize")).last(), "3.0");
        styles::QuickDialog family(editor, desc("FormFontPropFamily"));
        auto* check = child<QCheckBox>(family, "CheckFamily");
        // The caption is compared letter for letter, as the dialog shows it.
        QCOMPARE(check->text(), "Gauranteed Generics");
        check->click();
        // Checking the box replaces the family list with five entries.
        QCOMPARE(items(*child<QComboBox>(family, "ComboFamily")).size(), 5);
    }

    // A cancelled colour dialog or image picker empties the edit, and OK
    // then asks for a value.
    void cancelledPickers_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("message");
        QTest::newRow("foreground") << "FormBackPropFore" << "fore" << "You didn't select a color property!";
        QTest::newRow("border colour") << "FormBorderPropColor" << ""
                                       << "You didn't select a border color property!";
        QTest::newRow("image") << "FormBackPropImg" << "" << "You didn't select an image file!";
    }
    void cancelledPickers() {
        QFETCH(QString, dialog);
        QFETCH(QString, word);
        QFETCH(QString, message);
        RecordingEditor editor;
        ScriptedUi ui;
        ui.expectPlainMessage(message);
        const styles::QuickDialogDesc& s = desc(dialog);
        styles::QuickDialog d(editor, s);
        d.preset(word);
        const bool image = dialog == "FormBackPropImg";
        // Queues a cancelled answer: an empty image result for the image dialog, an empty colour
        // string for the others.
        image ? editor.answerImage({}) : editor.answerColor("");
        auto* edit = static_cast<QLineEdit*>(valueControl(d, s));
        // Text is put in first, so the test sees the cancelled picker clear it rather than find it
        // empty.
        edit->setText("kept?");
        child<QPushButton>(d, s.value.button)->click();
        QCOMPARE(edit->text(), "");
        // With the edit emptied, OK raises the desc's empty message, which the ScriptedUi
        // consumes.
        d.Button1->click();
        QVERIFY(ui.allAnswered());
        // The last recorded call is CopyFileW for the image dialog and PickColor for the colour
        // dialogs, so no InsertStyle follows either one.
        QCOMPARE(editor.calls.last().operation, image ? "CopyFileW" : "PickColor");
    }

    // A dialog that goes while its colour or image picker is open (its
    // window closed meanwhile) is not touched afterwards, and the picture
    // is not copied.
    void dialogGoneDuringPicker_data() {
        QTest::addColumn<QString>("dialog");
        QTest::newRow("colour") << "FormBorderPropColor";
        QTest::newRow("image") << "FormBackPropImg";
    }
    void dialogGoneDuringPicker() {
        QFETCH(QString, dialog);
        // An editor that deletes the dialog in the middle of the picker call, as happens when the
        // window closes while the picker is open; std::exchange clears open, so a later picker
        // call deletes nothing.
        struct ClosingEditor : RecordingEditor {
            QDialog* open = nullptr;
            QString PickColor() override {
                delete std::exchange(open, nullptr);
                return RecordingEditor::PickColor();
            }
            imagepicker::Results ShowImagePicker() override {
                delete std::exchange(open, nullptr);
                return RecordingEditor::ShowImagePicker();
            }
        } editor;
        const bool image = dialog == "FormBackPropImg";
        // A real answer is queued, so any use of it after the picker returns would show up as a
        // CopyFileW or a write in the recorded calls.
        image ? editor.answerImage({"images/tile.png", "/pics/tile.png", "", ""}) : editor.answerColor("#102030");
        const styles::QuickDialogDesc& s = desc(dialog);
        auto* d = new styles::QuickDialog(editor, s);
        editor.open = d;
        // QPointer turns null when the button is destroyed along with its dialog, which proves the
        // deletion took place.
        const QPointer<QPushButton> button = child<QPushButton>(*d, s.value.button);
        button->click();
        QVERIFY(!button);
        // Only the picker call is recorded: no copy of the picture and no declaration.
        QCOMPARE(editor.calls, (QList<Call>{{image ? "ShowImagePicker" : "PickColor", {}}}));
    }

    // The picked picture's reference goes between the url's quotes.
    void imageWritten() {
        RecordingEditor editor;
        // The first field is the reference written into the url, the second the file path handed
        // to CopyFileW, as the expected calls show.
        editor.answerImage({"images/tile.png", "/pics/tile.png", "", ""});
        styles::QuickDialog d(editor, desc("FormBackPropImg"));
        child<QPushButton>(d, "ButImg")->click();
        d.Button1->click();
        // The order is fixed: the picker, then the copy of the file, then the declaration.
        QCOMPARE(editor.calls, (QList<Call>{{"ShowImagePicker", {}},
                                            {"CopyFileW", {"/pics/tile.png"}},
                                            {"InsertStyle", {"background-image:url(\"images/tile.png\");\r\n"}}}));
    }

    // Cancel (Button2) closes the dialog without any editor call, even after a value was picked.
    void cancelWritesNothing() {
        RecordingEditor editor;
        styles::QuickDialog d(editor, desc("FormClassPropList"));
        d.show();
        QVERIFY(pick(*child<QComboBox>(d, "ComboList"), "square"));
        d.Button2->click();
        QVERIFY(!d.isVisible());
        QVERIFY(editor.calls.isEmpty());
    }
};

// OLV_TEST_MAIN builds the test program around this class, and the .moc include supplies the
// meta-object code for the Q_OBJECT class declared in this .cpp file.
OLV_TEST_MAIN(TestQuickDialogs)
#include "tst_quick_dialogs.moc"
