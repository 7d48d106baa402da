/*
 * Drives the list-collecting wizards through their real widgets. A RecordingEditor logs each
 * service call as an operation name with string arguments, and ScriptedUi is told in advance which
 * message each click should raise. The tests cover keyboard focus in and out of the grids, the
 * rules of each Add button, the question asked when changing mode, Finish refusals, and the exact
 * calls made on Finish. Editor fields such as fieldNames, formTags, scriptWritten and queued
 * answerImage results set what the wizard receives back. Each test queues its expectations before
 * the click that triggers them, because the message is raised during that click.
 */
#include "jswiz/BannerWiz.h"
#include "jswiz/DropDownWiz.h"
#include "jswiz/ImgMenuWiz.h"
#include "jswiz/PassWiz.h"
#include "jswiz/ValidateWiz.h"
#include "tests/support/RecordingEditor.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/Suites.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>

#include <memory>

using testsupport::RecordingEditor;
using testsupport::ScriptedUi;
using Call = RecordingEditor::Call;
using platform::Ui;

namespace {

// Clicks Next until it turns disabled. This relies on NextB being disabled on the last page; if it
// were not, the loop would not end.
void toLastPage(wizard::WizardFrame& w) {
    while (w.NextB->isEnabled())
        w.NextB->click();
}

// The grid's rows, cells joined by "|".
QStringList rows(const QTableWidget* grid) {
    // A cell with no item reads as an empty string, so an untouched two-column row appears as "|".
    // That is how the tests recognise the list's initial empty row.
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid->columnCount(); ++c)
            cells << (grid->item(r, c) ? grid->item(r, c)->text() : QString());
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// Notes whether the wizard was on view when its script was handed over.
class WatchingEditor : public RecordingEditor {
public:
    // Set by each test after building the wizard. While it is null, every handover is recorded as
    // not visible.
    QWidget* wizard = nullptr;
    QList<bool> visibleAtSetScript;
    bool SetScript(bool toLibrary, bool addBodyEvent, const QString& eventKind, const QString& callLine,
                   const QString& bodyHtml, const QString& scriptCode) override {
        // Visibility is recorded before forwarding, so the entry reflects the moment the script is
        // handed over rather than after the base class has recorded the call.
        visibleAtSetScript << (wizard && wizard->isVisible());
        return RecordingEditor::SetScript(toLibrary, addBodyEvent, eventKind, callLine, bodyHtml, scriptCode);
    }
};

// The first field is what goes into the wizard's box and grid, and the second is what CopyFileW
// receives. kHome's last two fields show up in the rollover grid in reverse order, as 80|20.
const imagepicker::Results kHome{"images/home.gif", "/elsewhere/home.gif", "20", "80"};
const imagepicker::Results kHomeOver{"images/home2.gif", "/elsewhere/home2.gif", "21", "81"};
// A cancelled pick has empty paths but still carries sizes. The test expects the box emptied and
// no copy made.
const imagepicker::Results kCancelled{"", "", "20", "80"};

// The wizards whose lists the author goes through with the keyboard.
std::unique_ptr<wizard::WizardFrame> listWizard(const QString& form, EditorServices& editor) {
    // Any other name, including FormBannerWiz, gives the banner wizard.
    if (form == "FormPassWiz")
        return std::make_unique<TFormPassWiz>(editor);
    if (form == "FormImgMenuWiz")
        return std::make_unique<TFormImgMenuWiz>(editor);
    return std::make_unique<TFormBannerWiz>(editor);
}

// True both for the grid itself and for a cell editor inside it, so a test can tell that focus
// left the list even while a cell was open.
bool inGrid(const QTableWidget* grid) {
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == grid || grid->isAncestorOf(focus));
}

} // namespace

// The wizards that collect entries in a list: password links, rollover
// menus, banners, form validation and navigators.
class TestListWizards : public QObject {
    Q_OBJECT

private slots:
    void gridsLetTabGo_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<bool>("editable");
        QTest::newRow("password list") << "FormPassWiz" << false;
        QTest::newRow("rollover menu items") << "FormImgMenuWiz" << true;
        QTest::newRow("banner images") << "FormBannerWiz" << true;
    }
    // Tab and Shift+Tab leave the list for the control after it and before
    // it, as from any other box, also from a cell being edited, which keeps
    // what was typed; typing or F2 still edits a cell.
    void gridsLetTabGo() {
        QFETCH(QString, form);
        QFETCH(bool, editable);
        RecordingEditor editor;
        ScriptedUi ui;
        const std::unique_ptr<wizard::WizardFrame> w = listWizard(form, editor);
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        // The grid may sit on any page, so the page holding it is made current before focusing it;
        // a hidden grid could not take focus.
        auto* grid = w->findChild<QTableWidget*>("Grid1");
        QVERIFY(grid);
        for (int page = 0; page < w->PageControl->count(); ++page)
            if (w->PageControl->widget(page)->isAncestorOf(grid))
                w->PageControl->setCurrentIndex(page);
        QVERIFY(grid->isVisible());
        grid->setFocus();
        QTRY_VERIFY(grid->hasFocus());

        // Tab must leave the grid instead of moving to the next cell. The current column staying 0
        // shows no cell was visited.
        QTest::keyClick(grid, Qt::Key_Tab);
        QVERIFY(!inGrid(grid));
        QCOMPARE(grid->currentColumn(), 0); // no cell moved to
        QWidget* after = QApplication::focusWidget();
        QVERIFY(after);
        QTest::keyClick(after, Qt::Key_Tab, Qt::ShiftModifier);
        QVERIFY(grid->hasFocus());
        // Backtab with Shift must also leave, going backwards to a different widget than the one
        // Tab reached.
        QTest::keyClick(grid, Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(!inGrid(grid));
        QVERIFY(QApplication::focusWidget() != after);

        // The password list is not editable, so the cell-editing half applies only to the rollover
        // and banner grids.
        if (!editable)
            return;
        grid->setFocus();
        grid->setCurrentCell(0, 1);
        // A plain keystroke opens the cell's editor, which takes focus. The test then types into
        // that editor.
        QTest::keyClick(grid, Qt::Key_T); // a key opens the cell's box
        QWidget* cell = QApplication::focusWidget();
        QVERIFY(cell && cell != grid && grid->isAncestorOf(cell));
        QTest::keyClicks(cell, "typed");
        // Tab from an open editor commits the text and moves on to the same widget that Tab
        // reaches from the grid.
        QTest::keyClick(cell, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), after);
        QCOMPARE(grid->item(0, 1)->text(), "typed");
        QTest::keyClick(after, Qt::Key_Tab, Qt::ShiftModifier);
        QVERIFY(grid->hasFocus());
        // F2 reopens the cell with its stored text; Shift+Tab from there leaves backwards while
        // still editing.
        QTest::keyClick(grid, Qt::Key_F2);
        auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(box && grid->isAncestorOf(box));
        QCOMPARE(box->text(), "typed");
        QTest::keyClick(box, Qt::Key_Tab, Qt::ShiftModifier);
        QVERIFY(!inGrid(grid));
        QVERIFY(QApplication::focusWidget() != after);
    }

    // The first Add fills the list's empty row, later ones add rows; an
    // incomplete entry is refused and the list stays as it is.
    void passwordList() {
        RecordingEditor editor;
        ScriptedUi ui;
        TFormPassWiz w(editor);
        w.show();
        // In password-only mode the user and form boxes are disabled.
        QVERIFY(!w.EditUser->isEnabled() && !w.EditForm->isEnabled());
        ui.expectPlainMessage("You didn't fill in a password!");
        w.ButAdd->click();
        w.EditPass->setText("rose");
        // The first accepted Add fills the initial empty row instead of appending, and the
        // password box is cleared afterwards.
        w.ButAdd->click();
        QCOMPARE(rows(w.Grid1), QStringList{"rose|"});
        QCOMPARE(w.EditPass->text(), "");
        w.EditPass->setText("tulip");
        w.ButAdd->click();
        QCOMPARE(rows(w.Grid1), (QStringList{"rose|", "tulip|"}));

        // Another mode asks first: No keeps the mode and the list.
        ui.expectMessage(Ui::No, "empties the list");
        w.RadioUser->click();
        QVERIFY(w.RadioPass->isChecked());
        QVERIFY(!w.EditUser->isEnabled());
        QCOMPARE(rows(w.Grid1).size(), 2);
        ui.expectMessage(Ui::Yes, "empties the list");
        w.RadioUser->click();
        QVERIFY(w.RadioUser->isChecked() && w.EditUser->isEnabled() && w.EditForm->isEnabled());
        QCOMPARE(rows(w.Grid1), QStringList{"|"});
        // With the list empty, switching back and forth asks nothing, so no message is queued
        // here.
        w.RadioPass->click(); // an empty list: no question
        w.RadioUser->click();

        w.EditUser->setText("ann");
        ui.expectPlainMessage("You didn't fill in both fields!");
        w.ButAdd->click();
        w.EditPass->setText("rose");
        w.ButAdd->click();
        QCOMPARE(rows(w.Grid1), QStringList{"ann|rose"});
        QCOMPARE(w.EditUser->text(), "");
    }

    void passwordFinish() {
        RecordingEditor editor;
        ScriptedUi ui;
        TFormPassWiz w(editor);
        w.show();
        // The URL combo starts with ten entries.
        QCOMPARE(w.ComboURL->count(), 10);
        w.RadioButton->click();
        toLastPage(w);
        w.ComboURL->setEditText("members.html");
        ui.expectPlainMessage("You must type in a name for the function!");
        // The function name is checked before the list, so these two refusals arrive in this order
        // and nothing reaches the editor.
        w.FinishB->click();
        w.EditFunction->setText("enter");
        ui.expectPlainMessage("You must add at least one password to the list!");
        w.FinishB->click();
        QVERIFY(w.isVisible());
        QVERIFY(editor.calls.isEmpty());

        w.EditPass->setText("rose");
        w.ButAdd->click();
        w.RadioLib->click();
        w.FinishB->click();
        QVERIFY(!w.isVisible());
        // A successful Finish makes just one call. The typed URL is not sent to AddUrl, and
        // choosing the library gives "true" as the first argument.
        QCOMPARE(editor.calls.size(), 1); // the URL stays out of the history
        const Call& set = editor.calls.first();
        QCOMPARE(set.operation, "SetScript");
        QCOMPARE(set.arguments.mid(0, 4), (QStringList{"true", "false", "other", "enter();\r\n"}));
        // No button caption was typed, so the button's value is empty.
        QCOMPARE(set.arguments[4], "<FORM>\r\n    <INPUT type=\"button\" value=\"\" onClick=\"javascript:enter()\">\r\n</FORM>\r\n");
        QVERIFY(set.arguments[5].contains("    case \"rose\":\r\n        return true;\r\n        break;\r\n    default:"));
        QVERIFY(set.arguments[5].contains("    location.href = \"members.html\";\r\n"));
    }

    // Each picture is offered for copying when it is picked; a cancelled
    // pick empties its box and copies nothing. Add needs both pictures, a
    // name and a URL.
    void rolloverItems() {
        RecordingEditor editor;
        ScriptedUi ui;
        TFormImgMenuWiz w(editor);
        w.show();
        QVERIFY(w.RadioHorz->isChecked());
        QVERIFY(w.EditWidth->isHidden() && w.EditHeight->isHidden());
        // The three queued answers are consumed in order: the first pick copies its file, the
        // cancelled one empties EditImg2 and copies nothing, and the third copies.
        editor.answerImage(kHome).answerImage(kCancelled).answerImage(kHomeOver);
        w.ButImg1->click();
        w.ButImg2->click();
        QCOMPARE(w.EditImg2->text(), "");
        w.ButImg2->click();
        QCOMPARE(editor.calls, (QList<Call>{{"ShowImagePicker", {}},
                                            {"CopyFileW", {"/elsewhere/home.gif"}},
                                            {"ShowImagePicker", {}},
                                            {"ShowImagePicker", {}},
                                            {"CopyFileW", {"/elsewhere/home2.gif"}}}));
        w.EditName->setText("home");
        ui.expectPlainMessage("Image #1, Image #2, Name and URL are required fields!");
        // An alt text is not required; without the URL, the Add is refused and the grid is left
        // unchanged.
        w.ButAdd->click();
        w.ComboURL->setEditText("index.html");
        w.EditAlt->setText("Home");
        w.ButAdd->click();
        QCOMPARE(rows(w.Grid1), QStringList{"home|images/home.gif|images/home2.gif|80|20|Home|index.html"});
        // A successful Add clears the entry boxes, so their joined text is empty.
        QCOMPARE(w.EditImg1->text() + w.EditName->text() + w.EditWidth->text() + w.ComboURL->currentText(), "");

        // A second item typed by hand: no copy, no size.
        w.EditImg1->setText("news.gif");
        w.EditImg2->setText("news2.gif");
        w.EditName->setText("news");
        w.ComboURL->setEditText("news.html");
        // Hand-typed picture names involve no picker, so no copy is made and the size and alt
        // columns stay empty. The call count stays at 5.
        w.ButAdd->click();
        QCOMPARE(rows(w.Grid1).last(), "news|news.gif|news2.gif||||news.html");
        QCOMPARE(editor.calls.size(), 5);

        toLastPage(w);
        w.RadioVert->setChecked(true);
        // Finish first sends the URL combo's text to AddUrl, empty here because the Add cleared
        // it, and then hands over the script. The vertical layout gives table markup.
        w.FinishB->click();
        QVERIFY(!w.isVisible());
        QCOMPARE(editor.calls.size(), 7);
        QCOMPARE(editor.calls[5], (Call{"AddUrl", {""}}));
        QCOMPARE(editor.calls[6].operation, "SetScript");
        QVERIFY(editor.calls[6].arguments[4].startsWith("<TABLE>\r\n    <TR><TD>\r\n    <A href=\"index.html\""));
        QVERIFY(editor.calls[6].arguments[5].contains("LoadImgs(\"news\",\"news.gif\",\"news2.gif\");\r\n"));
    }

    // Emptying the first row's name by hand lets the next Add fill it; a
    // menu without any item is refused, after its URL went to the history.
    void rolloverFinishRefused() {
        RecordingEditor editor;
        ScriptedUi ui;
        TFormImgMenuWiz w(editor);
        w.show();
        // Only a URL is typed into the first row. With its name column empty, the row still counts
        // as unused, so Finish finds no items.
        w.Grid1->setItem(0, 6, new QTableWidgetItem("typed.html"));
        toLastPage(w);
        ui.expectPlainMessage("You must add at least one item to the menu!");
        w.FinishB->click();
        QVERIFY(w.isVisible());
        // The AddUrl call is made before the item check, so it is recorded even though Finish is
        // refused.
        QCOMPARE(editor.calls, (QList<Call>{{"AddUrl", {""}}}));
    }

    void bannerList() {
        RecordingEditor editor;
        ScriptedUi ui;
        TFormBannerWiz w(editor);
        w.show();
        // The delay box starts at 2000. The link controls stay disabled until the links option is
        // chosen.
        QCOMPARE(w.EditDelay->text(), "2000");
        QVERIFY(!w.ComboURL->isEnabled() && !w.ButBrowse->isEnabled() && !w.EditFrame->isEnabled());
        w.RadioLinks->click();
        QVERIFY(w.ComboURL->isEnabled() && w.EditFrame->isEnabled());
        ui.expectPlainMessage("You didn't select an image yet!");
        w.ButAdd->click();
        editor.answerImage(kHome);
        w.ButImg->click();
        QCOMPARE(editor.calls.last(), (Call{"CopyFileW", {"/elsewhere/home.gif"}}));
        // An image with an empty address is accepted and fills the first row.
        w.ButAdd->click(); // an empty address is accepted
        w.EditImage->setText("two.gif");
        w.ComboURL->setEditText("two.html");
        w.ButAdd->click();
        // The grid keeps the picked picture's first field, not the path that was copied.
        QCOMPARE(rows(w.Grid1), (QStringList{"images/home.gif|", "two.gif|two.html"}));
    }

    // The wizard stays on view while its script goes in, and its addresses
    // stay out of the URL history.
    void bannerFinish() {
        WatchingEditor editor;
        ScriptedUi ui;
        TFormBannerWiz w(editor);
        editor.wizard = &w;
        w.show();
        w.EditImage->setText("one.gif");
        w.ButAdd->click();
        toLastPage(w);
        w.ComboURL->setEditText("somewhere.html");
        ui.expectPlainMessage("You must give a unique name for the image object!");
        w.FinishB->click();
        QVERIFY(w.isVisible());
        w.EditImgName->setText("ad");
        w.FinishB->click();
        QVERIFY(!w.isVisible());
        // The banner wizard is still on view when SetScript runs and is hidden only afterwards.
        QCOMPARE(editor.visibleAtSetScript, QList<bool>{true});
        // The typed URL is not sent to AddUrl: the only call is SetScript.
        QCOMPARE(editor.calls.size(), 1);
        QCOMPARE(editor.calls.first().arguments.mid(0, 5),
                 (QStringList{"false", "true", "onLoad", "RotateBanner();\r\n",
                              "<IMG name=\"ad\" src=\"one.gif\" width=\"\" height=\"\" border=\"0\">\r\n"}));

        WatchingEditor other;
        TFormBannerWiz empty(other);
        empty.show();
        empty.EditImgName->setText("ad");
        toLastPage(empty);
        ui.expectPlainMessage("You must add at least one image to the banner!");
        // An empty banner is refused even with the image name given, and nothing reaches the
        // editor.
        empty.FinishB->click();
        QVERIFY(other.calls.isEmpty());
    }

    // Each search starts the list afresh with the page's field names; a
    // method goes to the selected row, and never to a row without a field.
    void validationFields() {
        RecordingEditor editor;
        ScriptedUi ui;
        TFormValidWiz w(editor);
        w.show();
        editor.fieldNames = {"first", "last", "pin"};
        w.EditForm->setText("order");
        w.ButFind->click();
        // Each Find replaces the whole grid with the page's field names for the form, one per row,
        // and calls FindFormName again with the form name.
        QCOMPARE(rows(w.Grid1), (QStringList{"first|", "last|", "pin|"}));
        editor.fieldNames = {"email"};
        w.ButFind->click();
        QCOMPARE(rows(w.Grid1), QStringList{"email|"});
        QCOMPARE(editor.calls, (QList<Call>{{"FindFormName", {"order"}}, {"FindFormName", {"order"}}}));

        w.RadioEmail->setChecked(true);
        w.ButAdd->click();
        QCOMPARE(rows(w.Grid1), QStringList{"email|Method = Email"});
        w.RadioEmpty->setChecked(true);
        // Adding a method to the same row overwrites its method column instead of adding a row.
        w.ButAdd->click(); // a second method replaces the first
        QCOMPARE(rows(w.Grid1), QStringList{"email|Method = Empty"});

        editor.fieldNames.clear();
        w.EditForm->setText("missing");
        w.ButFind->click();
        // A form with no fields leaves one empty row. Adding a method to it is refused and the
        // grid does not change.
        QCOMPARE(rows(w.Grid1), QStringList{"|"});
        ui.expectPlainMessage("You must select a field to validate!");
        w.ButAdd->click();
        QCOMPARE(rows(w.Grid1), QStringList{"|"});
    }

    // The form gets its attribute once the script is written, and only when
    // its tag does not run the check already.
    void validationFinish_data() {
        QTest::addColumn<bool>("written");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<bool>("hooked");
        // written sets what the script handover reports, tag is what the form reader returns for
        // order, and hooked is whether SetFormFunction should follow.
        QTest::newRow("written") << true << "<FORM name=\"order\">" << true;
        QTest::newRow("form not found: its reader says so") << true << "" << true;
        // The existing attribute is written as lower-case onsubmit, so the expectation holds even
        // though the case differs from kValidateAttribute's onSubmit.
        QTest::newRow("the form checks already") << true << "<FORM name=\"order\" onsubmit=\"return Validate();\">" << false;
        QTest::newRow("no script written") << false << "<FORM name=\"order\">" << false;
    }
    void validationFinish() {
        QFETCH(bool, written);
        QFETCH(QString, tag);
        QFETCH(bool, hooked);
        RecordingEditor editor;
        ScriptedUi ui;
        editor.scriptWritten = written;
        editor.formTags.insert("order", tag);
        TFormValidWiz w(editor);
        w.show();
        editor.fieldNames = {"pin"};
        w.EditForm->setText("order");
        w.ButFind->click();
        toLastPage(w);
        ui.expectPlainMessage("You haven't assigned any methods!");
        w.FinishB->click();
        QVERIFY(w.isVisible());
        w.RadioNumbers->setChecked(true);
        w.ButAdd->click();
        w.EditMnumbers->setText("Digits only");
        w.FinishB->click();
        QVERIFY(!w.isVisible());
        // The FindFormName from the search comes first, then SetScript, then SetFormFunction only
        // when hooked.
        QCOMPARE(editor.calls.size(), hooked ? 3 : 2);
        QCOMPARE(editor.calls[1].operation, "SetScript");
        QCOMPARE(editor.calls[1].arguments.mid(0, 5), (QStringList{"false", "false", "other", "", ""}));
        // The custom text typed for the Numbers method becomes the alert.
        QVERIFY(editor.calls[1].arguments[5].contains("alert(\"Digits only\");"));
        if (hooked)
            QCOMPARE(editor.calls[2], (Call{"SetFormFunction", {" onSubmit=\"return Validate();\"", "order"}}));
    }

    void navigatorFinish() {
        RecordingEditor editor;
        ScriptedUi ui;
        TFormNavWiz w(editor);
        w.show();
        // The first page's select name must be filled before Next, which is why EditSelect is set
        // before clicking NextB.
        QCOMPARE(w.ComboURL->count(), 10);
        w.EditSelect->setText("pages");
        w.NextB->click();
        w.EditOption->setText("Home");
        ui.expectPlainMessage("You didn't fill in both fields");
        w.ButAdd->click();
        w.ComboURL->setEditText("index.html");
        w.ButAdd->click();
        w.EditOption->setText("News");
        w.ComboURL->setEditText("news.html");
        w.ButAdd->click();
        QCOMPARE(rows(w.Grid1), (QStringList{"Home|index.html", "News|news.html"}));
        // The first row emptied by hand is filled again by the next Add.
        w.Grid1->item(0, 0)->setText("");
        w.Grid1->item(0, 1)->setText("");
        w.EditOption->setText("Shop");
        w.ComboURL->setEditText("shop.html");
        w.ButAdd->click();
        QCOMPARE(rows(w.Grid1), (QStringList{"Shop|shop.html", "News|news.html"}));

        w.ComboURL->setEditText("typed.html");
        toLastPage(w);
        w.EditFunction->setText("go");
        ui.expectPlainMessage("You must type in a name for the select object, function and the form!");
        w.FinishB->click();
        // Here the name check runs before the URL history, so a refused Finish records nothing.
        // The rollover wizard behaves the other way round.
        QVERIFY(editor.calls.isEmpty());
        w.EditForm->setText("nav");
        w.FinishB->click();
        QVERIFY(!w.isVisible());
        QCOMPARE(editor.calls.size(), 2);
        // The combo's typed URL goes to AddUrl before the script is handed over.
        QCOMPARE(editor.calls[0], (Call{"AddUrl", {"typed.html"}}));
        QVERIFY(editor.calls[1].arguments[4].contains("    <OPTION value=\"shop.html\">Shop\r\n    <OPTION value=\"news.html\">"));
    }

    // The other wizards are hidden while their script goes in.
    void passwordHidesForTheHandOver() {
        WatchingEditor editor;
        TFormPassWiz w(editor);
        editor.wizard = &w;
        w.show();
        w.EditPass->setText("rose");
        w.ButAdd->click();
        toLastPage(w);
        w.EditFunction->setText("enter");
        w.FinishB->click();
        // Unlike the banner wizard, the password wizard is already hidden when SetScript runs.
        QCOMPARE(editor.visibleAtSetScript, QList<bool>{false});
    }
};

OLV_TEST_MAIN(TestListWizards)
#include "tst_list_wizards.moc"
