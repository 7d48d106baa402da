/*
 * Tests the HTML form wizard and its field dialogs in two ways: data rows run the builders
 * buildField, buildForm, addToList and deleteFromList directly, and the dialogs are also driven
 * through clicks and key presses. A RecordingEditor supplies the editor services, logs each call
 * it gets and hands out queued image-picker answers. ScriptedUi is given a handler for each field
 * dialog or message the code is expected to show. Each handler is queued before the click or
 * trigger that opens its dialog. The checks compare the wizard's field rows, a dialog's FieldTag
 * or the editor's logged calls against exact text with CRLF line ends.
 */
#include "htmlwiz/FormFields.h"
#include "htmlwiz/FormWiz.h"
#include "htmlwiz/InputImage.h"
#include "htmlwiz/InputSelect.h"
#include "tests/support/RecordingEditor.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/Suites.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>

#include <utility>

using htmlwiz::FieldAnswers;
using htmlwiz::FormAnswers;
using testsupport::RecordingEditor;
using testsupport::ScriptedUi;
using Call = RecordingEditor::Call;
using Shape = FieldAnswers::Shape;

// QTest data columns and QFETCH can only hold types known to the meta-type system, so both answer
// types must be declared here.
Q_DECLARE_METATYPE(FieldAnswers)
Q_DECLARE_METATYPE(FormAnswers)

namespace {

// Fills only shape, type, attributes and content; callers set options or src on the result
// themselves.
FieldAnswers field(Shape shape, const QString& type, QList<htmlwiz::Attribute> attributes = {},
                   std::optional<QString> content = std::nullopt) {
    FieldAnswers a;
    a.shape = shape;
    a.type = type;
    a.attributes = attributes;
    a.content = content;
    return a;
}

// Answers a field dialog: checks the named pairs, fills the named edits,
// then OK.
std::function<int(QDialog&)> fill(QStringList checks, QList<QPair<QString, QString>> edits = {}) {
    // The names are captured by value because the lambda runs later, when ScriptedUi meets the
    // dialog. The dynamic_cast to a reference throws std::bad_cast if the dialog is not a
    // FieldDialog.
    return [checks, edits](QDialog& d) {
        auto& dialog = dynamic_cast<htmlwiz::FieldDialog&>(d);
        for (const QString& name : checks)
            dialog.check(qPrintable(name))->click();
        for (const auto& [name, text] : edits)
            dialog.findChild<QLineEdit*>(name)->setText(text);
        dialog.Button1->click();
        return d.result();
    };
}

// Steps through every page until Next is disabled, so Finish is pressed from the last page.
void finish(wizard::WizardFrame& w) {
    while (w.NextB->isEnabled())
        w.NextB->click();
    w.FinishB->click();
}

// Two options, with the second one selected, each indented by four spaces. The text ends in CRLF,
// so a form that adds its own CRLF after this field shows an empty line.
const QString kSelect = "<SELECT name=\"size\">\r\n    <OPTION value=\"s\">Small\r\n    <OPTION value=\"l\" selected>Large\r\n"
                        "    </SELECT>\r\n";

// The new image field's dialog: Browse (the picker's answer), then OK.
void expectImageChosen(ScriptedUi& ui) {
    // Button3 asks the editor's image picker, so the test must have queued an answer with
    // answerImage before this runs.
    ui.expectDialog(
        [](QDialog& d) {
            dynamic_cast<TFormInputImage&>(d).Button3->click();
            dynamic_cast<TFormInputImage&>(d).Button1->click();
            return d.result();
        },
        "FormInputImage");
}

} // namespace

// The form wizard and its field dialogs.
class TestFormWizard : public QObject {
    Q_OBJECT

private slots:
    void fields_data() {
        QTest::addColumn<FieldAnswers>("answers");
        QTest::addColumn<QString>("text");
        // With no attributes, only the type attribute is written.
        QTest::newRow("hidden, nothing checked") << field(Shape::Input, "hidden") << "<INPUT type=\"hidden\">";
        QTest::newRow("password")
            << field(Shape::Input, "password", {{"name", "pw"}, {"maxlength", "8"}, {"onBlur", "check()"}})
            << "<INPUT type=\"password\" name=\"pw\" maxlength=\"8\" onBlur=\"check()\">";
        // An empty type writes no type attribute at all.
        QTest::newRow("text area, nothing checked") << field(Shape::TextArea, "") << "<TEXTAREA></TEXTAREA>";
        // The content goes on its own line between the tags, so the tag spans three lines.
        QTest::newRow("text area with content: three lines")
            << field(Shape::TextArea, "", {{"name", "t"}, {"wrap", "soft"}}, "Hello")
            << "<TEXTAREA name=\"t\" wrap=\"soft\">\r\nHello\r\n</TEXTAREA>";
        // An attribute whose value is nullopt is written as its bare name, and the content follows
        // the closing bracket.
        QTest::newRow("check box: flag, then the label text")
            << field(Shape::CheckBox, "checkbox", {{"name", "c"}, {"checked", std::nullopt}}, "Yes")
            << "<INPUT type=\"checkbox\" name=\"c\" checked>Yes";
        QTest::newRow("reset button") << field(Shape::Input, "reset", {{"value", "Clear"}, {"width", "80"}})
                                      << "<INPUT type=\"reset\" value=\"Clear\" width=\"80\">";
        FieldAnswers select = field(Shape::Select, "", {{"name", "size"}});
        select.options = {"<OPTION value=\"s\">Small", "<OPTION value=\"l\" selected>Large"};
        QTest::newRow("selection list") << select << kSelect;
        // A single empty option still gives its indented line, so the tag has three lines.
        QTest::newRow("selection list never filled")
            << [] {
                   FieldAnswers a = field(Shape::Select, "");
                   a.options = {""};
                   return a;
               }()
            << "<SELECT>\r\n    \r\n    </SELECT>\r\n";
        FieldAnswers image = field(Shape::Image, "", {{"name", "go"}, {"align", "left"}});
        image.src = "images/go.gif";
        // width and height are written even when empty, and they come right after src and before
        // the other attributes.
        QTest::newRow("image: src, width, height always")
            << image << "<INPUT type=\"image\" src=\"images/go.gif\" width=\"\" height=\"\" name=\"go\" align=\"left\">";
    }
    void fields() {
        QFETCH(FieldAnswers, answers);
        QFETCH(QString, text);
        QCOMPARE(htmlwiz::buildField(answers), text);
    }

    void form_data() {
        QTest::addColumn<FormAnswers>("answers");
        QTest::addColumn<QString>("text");
        // Default answers give an empty action, POST and the urlencoded enctype, with no name
        // attribute and one indented empty line between the tags.
        QTest::newRow("right after opening: the empty row gives its line")
            << FormAnswers{} << "<FORM action=\"\" method=\"POST\" enctype=\"application/x-www-form-urlencoded\">\r\n    \r\n</FORM>\r\n";
        FormAnswers mail;
        mail.mailto = true;
        mail.action = "mailto:me@example.com";
        mail.name = "order";
        mail.method = "GET";
        mail.onSubmit = "return check()";
        // An onReset set to an empty string is still written as onReset="", while the default
        // answers write neither handler.
        mail.onReset = "";
        mail.fields = {"<INPUT type=\"text\">", kSelect};
        // The expected action repeats the prefix: buildForm puts "mailto:" in front of an action
        // that already starts with it. The first field gets the joining CRLF after it; kSelect
        // already ends in CRLF, so the join adds one more and leaves an empty line before </FORM>.
        QTest::newRow("mailto typed twice, handlers, a select's empty line")
            << mail
            << "<FORM name=\"order\" action=\"mailto:mailto:me@example.com\" method=\"GET\" "
               "enctype=\"application/x-www-form-urlencoded\" onSubmit=\"return check()\" onReset=\"\">\r\n"
               "    <INPUT type=\"text\">\r\n    " + kSelect + "\r\n</FORM>\r\n";
    }
    void form() {
        QFETCH(FormAnswers, answers);
        QFETCH(QString, text);
        QCOMPARE(htmlwiz::buildForm(answers), text);
    }

    // The field list and the option list keep at least one row.
    void listEditing_data() {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("action"); // "add <text>" or "delete <row>"
        QTest::addColumn<QStringList>("after");
        // An add fills the last row when it is empty and appends a row otherwise. A delete removes
        // the row, but it leaves one empty row when the list would be left with none.
        QTest::newRow("add into the empty last row") << QStringList{""} << "add a" << QStringList{"a"};
        QTest::newRow("add after a filled row") << QStringList{"a"} << "add b" << QStringList{"a", "b"};
        QTest::newRow("add into a row emptied at the end") << QStringList{"a", ""} << "add b" << QStringList{"a", "b"};
        QTest::newRow("delete the only row") << QStringList{"a"} << "delete 0" << QStringList{""};
        QTest::newRow("delete in the middle") << QStringList{"a", "b", "c"} << "delete 1" << QStringList{"a", "c"};
        // Only the last row is ever reused: an empty row in the middle stays as it is, and
        // deleting row 0 of {a, "", b, c} gives {"", b, c}.
        QTest::newRow("delete with an emptied row above")
            << QStringList{"a", "", "b", "c"} << "delete 0" << QStringList{"", "b", "c"};
    }
    void listEditing() {
        QFETCH(QStringList, rows);
        QFETCH(QString, action);
        QFETCH(QStringList, after);
        // section takes the text after the first space, so "add b" gives "b" and "delete 1" gives
        // "1" for toInt.
        const QString argument = action.section(' ', 1);
        if (action.startsWith("add"))
            htmlwiz::addToList(rows, argument);
        else
            htmlwiz::deleteFromList(rows, argument.toInt());
        QCOMPARE(rows, after);
    }

    // Every dialog confirmed with nothing checked.
    void emptyDialogs() {
        RecordingEditor editor;
        TFormInputText text(editor);
        TFormInputPassword password(editor);
        TFormTextArea area(editor);
        TFormInputSelect select(editor);
        TFormInputButton button(editor);
        // The button dialog writes FieldType as its type attribute, so it has to be set before the
        // dialog is shown.
        button.FieldType = "submit";
        const QList<QPair<htmlwiz::FieldDialog*, QString>> dialogs = {
            {&text, "<INPUT type=\"text\">"},
            {&password, "<INPUT type=\"password\">"},
            {&area, "<TEXTAREA></TEXTAREA>"},
            {&select, "<SELECT>\r\n    \r\n    </SELECT>\r\n"},
            {&button, "<INPUT type=\"submit\">"},
        };
        for (const auto& [dialog, tag] : dialogs) {
            dialog->show();
            // Cancelled stays 1 while a dialog is open and becomes 0 only after OK. OK also hides
            // the dialog.
            QCOMPARE(dialog->Cancelled, 1);
            dialog->Button1->click();
            QVERIFY(!dialog->isVisible());
            QCOMPARE(dialog->Cancelled, 0);
            QCOMPARE(dialog->FieldTag, tag);
        }
        // The password and text dialogs differ in their caption and type only.
        QCOMPARE(text.windowTitle(), "Text Input Field");
        QCOMPARE(password.windowTitle(), "Password Input Field");
        // The same count of check boxes means both dialogs offer the same attributes.
        QCOMPARE(text.findChildren<QCheckBox*>().size(), password.findChildren<QCheckBox*>().size());
    }

    void selectOptions() {
        RecordingEditor editor;
        TFormInputSelect d(editor);
        d.show();
        d.check("CheckName")->click();
        d.findChild<QLineEdit*>("EditName")->setText("size");
        d.EditOpValue->setText("s");
        d.EditOpText->setText("Small");
        d.Button3->click();
        // The first add fills the list's empty row rather than appending one, and it clears the
        // option edits afterwards.
        QCOMPARE(d.Grid1->count(), 1); // the empty row was filled
        QCOMPARE(d.EditOpValue->text(), "");
        d.EditOpValue->setText("x");
        // This option has the value "x" and no text. It becomes row 1, which Button4 removes
        // further down.
        d.Button3->click();
        d.EditOpValue->setText("l");
        d.EditOpText->setText("Large");
        d.CheckSel->click();
        d.Button3->click();
        // The selected box is cleared after each add, so "selected" applies only to the option it
        // was checked for.
        QVERIFY(!d.CheckSel->isChecked());
        d.Grid1->setCurrentRow(1);
        d.Button4->click();
        // Three adds minus one delete leave the Small and Large rows, which gives exactly kSelect.
        QCOMPARE(d.Grid1->count(), 2);
        d.Button1->click();
        QCOMPARE(d.FieldTag, kSelect);
    }

    // No source: a message, and no field yet, though OK was pressed.
    void imageField() {
        RecordingEditor editor;
        ScriptedUi ui;
        TFormInputImage d(editor);
        d.show();
        // Answers are given as {src, file, height, width}: the first call fills the edits, with
        // width 60 and height 20. The second call's empty source acts as a cancel.
        editor.answerImage({"images/go.gif", "/site/images/go.gif", "20", "60"}).answerImage({"", "", "20", "60"});
        d.Button3->click();
        QCOMPARE(d.EditSrc->text(), "images/go.gif");
        QCOMPARE(d.ImageFile, "/site/images/go.gif");
        // A cancelled pick empties the source and ImageFile, but the size edits keep their earlier
        // values.
        d.Button3->click(); // cancelled: source and picture emptied, sizes kept
        QCOMPARE(d.EditSrc->text(), "");
        QCOMPARE(d.ImageFile, "");
        QCOMPARE(d.EditWidth->text(), "60");
        // Queued before OK, because OK shows the message while the source is empty. The dialog
        // then stays open, with Cancelled 0 and no FieldTag.
        ui.expectPlainMessage("You must choose a source for the image!");
        d.Button1->click();
        QVERIFY(d.isVisible());
        QCOMPARE(d.Cancelled, 0);
        QCOMPARE(d.FieldTag, "");
        d.EditSrc->setText("typed.gif");
        d.Button1->click();
        QCOMPARE(d.Cancelled, 0);
        // A typed source is enough for OK without a picked file, and the sizes kept from the first
        // pick are used.
        QCOMPARE(d.FieldTag, "<INPUT type=\"image\" src=\"typed.gif\" width=\"60\" height=\"20\">");
    }

    // A text field and a selection list made with the toolbar, in a
    // JavaScript form with a name.
    void formWithFields() {
        RecordingEditor editor;
        ScriptedUi ui;
        TFormWiz w(editor);
        w.show();
        // Twelve toolbar actions, one for each field kind and tool.
        QCOMPARE(w.Toolbar->actions().size(), 12);
        w.RadioJava->click();
        // With the JavaScript choice, the mail address becomes the action with "mailto:" in front
        // of it, as the final InsertText shows.
        w.EditMail->setText("me@example.com");
        ui.expectDialog(fill({"CheckName", "CheckSize"}, {{"EditName", "who"}, {"EditSize", "20"}}), "FormInputText");
        w.findChild<QAction*>("TBText")->trigger();
        ui.expectDialog(
            [](QDialog& d) {
                auto& select = dynamic_cast<TFormInputSelect&>(d);
                select.check("CheckName")->click();
                select.findChild<QLineEdit*>("EditName")->setText("size");
                select.EditOpValue->setText("s");
                select.EditOpText->setText("Small");
                select.Button3->click();
                select.EditOpValue->setText("l");
                select.EditOpText->setText("Large");
                select.CheckSel->click();
                select.Button3->click();
                select.Button1->click();
                return d.result();
            },
            "FormInputSelect");
        w.findChild<QAction*>("TBSelect")->trigger();
        // Only the name box is checked and nothing is typed, so the field is written with name="".
        ui.expectDialog(fill({"CheckName"}), "FormInputButton"); // the caption is the wizard's
        w.findChild<QAction*>("TBButton")->trigger();
        QCOMPARE(ui.asked().last().text, "Button Input Field");
        // Closing the dialog counts as a cancel, so no hidden field is added to the rows.
        ui.expectDialog([](QDialog& d) { return d.close(), d.result(); }, "FormInputHidden"); // cancelled
        w.findChild<QAction*>("TBHidden")->trigger();
        QVERIFY(ui.allAnswered());
        QCOMPARE(w.fields(), (QStringList{"<INPUT type=\"text\" name=\"who\" size=\"20\">", kSelect,
                                          "<INPUT type=\"button\" name=\"\">"}));
        w.EditName->setText("order");
        finish(w);
        // Finish makes exactly one editor call, which inserts the whole form text.
        QCOMPARE(editor.calls,
                 (QList<Call>{{"InsertText",
                               {"<FORM name=\"order\" action=\"mailto:me@example.com\" method=\"POST\" "
                                "enctype=\"application/x-www-form-urlencoded\">\r\n"
                                "    <INPUT type=\"text\" name=\"who\" size=\"20\">\r\n    " + kSelect +
                                "\r\n    <INPUT type=\"button\" name=\"\">\r\n</FORM>\r\n"}}}));
    }

    // A picture picked for an image field is offered once, whether the
    // field is made or, after the missing-source message, the author closes
    // the dialog with its close box (no field then). Cancel offers nothing.
    void imageFieldCopies_data() {
        QTest::addColumn<QString>("source"); // typed over the picked one; "" empties it
        QTest::addColumn<QString>("leave");  // after OK: "close box", "Cancel", "Esc" or "" (OK closed it)
        // offered records whether the picked file was passed to CopyFileW.
        QTest::addColumn<bool>("offered");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("made") << "images/go.gif" << "" << true
                              << QStringList{"<INPUT type=\"image\" src=\"images/go.gif\" width=\"60\" height=\"20\">"};
        QTest::newRow("source emptied, then the close box") << "" << "close box" << true << QStringList{""};
        QTest::newRow("source emptied, then Cancel") << "" << "Cancel" << false << QStringList{""};
        QTest::newRow("source emptied, then Esc") << "" << "Esc" << false << QStringList{""};
    }
    void imageFieldCopies() {
        QFETCH(QString, source);
        QFETCH(QString, leave);
        QFETCH(bool, offered);
        QFETCH(QStringList, fields);
        RecordingEditor editor;
        ScriptedUi ui;
        TFormWiz w(editor);
        w.show();
        editor.answerImage({"images/go.gif", "/site/images/go.gif", "20", "60"});
        ui.expectDialog(
            [source, leave](QDialog& d) {
                // Real mouse and key events are used here, so this follows the path a person's
                // clicks would take.
                QTest::mouseClick(d.findChild<QPushButton*>("Button3"), Qt::LeftButton);
                auto* src = d.findChild<QLineEdit*>("EditSrc");
                // Select all followed by Delete clears the picked source before the new text is
                // typed; an empty source leaves the edit blank.
                src->selectAll();
                QTest::keyClick(src, Qt::Key_Delete);
                QTest::keyClicks(src, source);
                QTest::mouseClick(d.findChild<QPushButton*>("Button1"), Qt::LeftButton);
                // With an empty source, OK has shown the message and left the dialog open, so one
                // of these ways of leaving it runs. With "" OK has already closed the dialog.
                if (leave == "close box")
                    d.close();
                else if (leave == "Cancel")
                    QTest::mouseClick(d.findChild<QPushButton*>("Button2"), Qt::LeftButton);
                else if (leave == "Esc")
                    QTest::keyClick(src, Qt::Key_Escape);
                return d.result();
            },
            "FormInputImage");
        // The message appears only when OK meets an empty source.
        if (source.isEmpty())
            ui.expectPlainMessage("You must choose a source for the image!");
        QTest::mouseClick(w.Toolbar->widgetForAction(w.findChild<QAction*>("TBImage")), Qt::LeftButton);
        QVERIFY(ui.allAnswered());
        QCOMPARE(w.fields(), fields);
        // The picker is always asked. The copy is logged only in the rows that offer the file, and
        // the field list keeps its single empty row when no field is made.
        QList<Call> calls{{"ShowImagePicker", {}}};
        if (offered)
            calls << Call{"CopyFileW", {"/site/images/go.gif"}};
        QCOMPARE(editor.calls, calls);
    }

    // A wizard that goes while the picture of its new image field is being
    // copied (its window closed meanwhile) takes the field's dialog along,
    // once.
    void wizardGoneDuringCopy() {
        // Deletes the wizard from inside the copy call. std::exchange nulls the pointer, so a
        // second copy would not delete it again.
        struct ClosingEditor : RecordingEditor {
            QWidget* wizard = nullptr;
            void CopyFileW(const QString& path) override {
                RecordingEditor::CopyFileW(path);
                delete std::exchange(wizard, nullptr);
            }
        } editor;
        ScriptedUi ui;
        auto* w = new TFormWiz(editor);
        editor.wizard = w;
        // QPointer becomes null when its QObject is destroyed, which lets the test see that the
        // wizard is gone.
        const QPointer<TFormWiz> alive(w);
        w->show();
        editor.answerImage({"images/go.gif", "/site/images/go.gif", "20", "60"});
        expectImageChosen(ui);
        w->findChild<QAction*>("TBImage")->trigger();
        QVERIFY(!alive);
        // Only one CopyFileW is logged, so the picture is offered just once even though the wizard
        // went away during the copy.
        QCOMPARE(editor.calls, (QList<Call>{{"ShowImagePicker", {}}, {"CopyFileW", {"/site/images/go.gif"}}}));
    }

    // Edit and Save give a field back as it was, many lines included; Save
    // with an empty box empties the row, which the next field fills.
    void editAndSave() {
        RecordingEditor editor;
        ScriptedUi ui;
        TFormWiz w(editor);
        w.show();
        // The text area's name and content boxes are checked and filled, which gives a three-line
        // field.
        ui.expectDialog(fill({"CheckName", "CheckContent"}, {{"EditName", "t"}, {"EditContent", "Hello"}}), "FormTextArea");
        w.findChild<QAction*>("TBTextArea")->trigger();
        ui.expectDialog(
            [](QDialog& d) {
                auto& select = dynamic_cast<TFormInputSelect&>(d);
                select.EditOpText->setText("One");
                select.Button3->click();
                select.Button1->click();
                return d.result();
            },
            "FormInputSelect");
        w.findChild<QAction*>("TBSelect")->trigger();
        const QStringList made = w.fields();
        QCOMPARE(made[0], "<TEXTAREA name=\"t\">\r\nHello\r\n</TEXTAREA>");
        for (int row : {0, 1}) {
            w.Grid1->setCurrentRow(row);
            w.ButEdit->click();
            // Edit shows each CRLF as a newline: the text area's two CRLFs become two newlines in
            // EditAlter.
            QCOMPARE(w.EditAlter->toPlainText().count('\n'), made[row].count("\r\n"));
            // Save writes the box back to the current row and clears the box, so the rows end up
            // unchanged.
            w.ButSave->click();
            QCOMPARE(w.EditAlter->toPlainText(), "");
        }
        QCOMPARE(w.fields(), made);

        w.Grid1->setCurrentRow(1);
        // After the loop's Save the box is empty, so this Save turns row 1 into an empty row.
        w.ButSave->click(); // an empty box empties the row
        QCOMPARE(w.fields(), (QStringList{made[0], ""}));
        ui.expectDialog(fill({}), "FormInputFile");
        // The new field fills the emptied last row instead of appending, so there are still two
        // rows.
        w.findChild<QAction*>("TBFile")->trigger();
        QCOMPARE(w.fields(), (QStringList{made[0], "<INPUT type=\"file\">"}));
        w.Grid1->setCurrentRow(0);
        w.ButDelete->click();
        // The first delete removes the text area. The second removes the file field and leaves the
        // one empty row that is always kept.
        w.ButDelete->click();
        QCOMPARE(w.fields(), QStringList{""});
    }
};

// The moc include after this line supplies the meta-object code for the Q_OBJECT class that is
// defined in this .cpp.
OLV_TEST_MAIN(TestFormWizard)
#include "tst_form_wizard.moc"
