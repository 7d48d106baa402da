/*
 * Tests a wizard base class through SampleWizard, a three-page subclass that builds its pages with
 * addPage, addRow and endPage and overrides the show, control, finish and close hooks, counting
 * how often each runs. Each test builds the wizard over a RecordingEditor, which supplies URL
 * history, a project file, an answer for the open-file dialog and a side picture, and records
 * calls made on it. The tests then drive the wizard by clicking buttons or sending keys.
 * Afterwards they check the page shown, which buttons are enabled, how the wizard closes, the
 * paired check box, the URL box, Browse, Help, placement and text fit. ScriptedUi is where the
 * tests state the messages they expect.
 */
#include "tests/support/Suites.h"
#include "wizard/WizardFrame.h"

#include "platform/Named.h"
#include "tests/support/RecordingEditor.h"
#include "tests/support/ScriptedUi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

using testsupport::RecordingEditor;
using testsupport::ScriptedUi;

namespace {

// Three pages: a pair on the first, a URL box on the second, a required
// entry and a memo on the last.
class SampleWizard : public wizard::WizardFrame {
public:
    // Pages must be added in this order: controlOnPage indexes its array by page number, and
    // buttonsFollowThePage expects the pages to be named Tab1, Tab2 and Tab3 in that order.
    explicit SampleWizard(EditorServices& editor, QWidget* parent = nullptr)
        : WizardFrame(editor, {"FormSampleWiz", "Sample Wizard", "IDH_samplewiz", "Sample"}, parent) {
        QGridLayout* tab1 = addPage(QStringLiteral("The first page."));
        EditName = named(new QLineEdit, "EditName");
        addRow(tab1, QStringLiteral("Name:"), EditName);
        CheckExp = named(new QCheckBox(QStringLiteral("Expires")), "CheckExp");
        EditExp = named(new QLineEdit, "EditExp");
        // CheckExp goes on a new row in column 0. That grows rowCount by one, so rowCount() - 1 on
        // the next line puts EditExp on the same row, in column 1.
        tab1->addWidget(CheckExp, tab1->rowCount(), 0);
        tab1->addWidget(EditExp, tab1->rowCount() - 1, 1);
        // pairEnablesItsBox checks what this pairing does: the check box enables the box, changes
        // its colour and focus, and the box keeps its text.
        pair(CheckExp, EditExp);
        endPage(tab1, QStringLiteral("Click Next to continue."));

        QGridLayout* tab2 = addPage(QStringLiteral("The second page."));
        ComboURL = editableCombo("ComboURL");
        // The Browse button is tied to ComboURL, and browseFillsTheBox checks what it writes into
        // that box.
        addRow(tab2, QStringLiteral("URL:"), ComboURL, browseButton("ButBrowse", ComboURL));
        endPage(tab2, QStringLiteral("Click Next to continue."));

        QGridLayout* tab3 = addPage(QStringLiteral("The last page."));
        EditLast = named(new QLineEdit, "EditLast");
        MemoDesc = named(new QPlainTextEdit, "MemoDesc");
        addRow(tab3, QStringLiteral("Required:"), EditLast);
        addRow(tab3, QStringLiteral("Memo:"), MemoDesc);
        endPage(tab3, QStringLiteral("Click Finish."));
    }

    QLineEdit* EditName;
    QCheckBox* CheckExp;
    QLineEdit* EditExp;
    QComboBox* ComboURL;
    QLineEdit* EditLast;
    QPlainTextEdit* MemoDesc;
    // Tests read these counters. shows rises in FormShow, finishes only on a Finish that passes
    // its check, and closes in FormClose.
    int shows = 0, finishes = 0, closes = 0;

    // A control on the page shown, where the author's keys go.
    QWidget* controlOnPage() const {
        // The array order matches the page order: page 0 gives EditName, page 1 ComboURL, page 2
        // MemoDesc. A currentPage outside 0 to 2 would read past the array.
        QWidget* controls[] = {EditName, ComboURL, MemoDesc};
        return controls[currentPage()];
    }

protected:
    // Each show refills ComboURL from the editor's history, then runs SetControls. Because
    // CheckExp starts unchecked, EditExp starts disabled.
    void FormShow() override {
        ++shows;
        GetUrls(ComboURL);
        SetControls();
    }
    void SetControls() override { setEntryEnabled(EditExp, CheckExp->isChecked()); }
    // An empty EditLast shows a message and returns before the counter and closeWizard. The wizard
    // therefore stays open on the last page, which is what finish checks.
    void FinishBClick() override {
        if (EditLast->text().isEmpty()) {
            platform::Ui::instance().showMessage(QStringLiteral("Fill in the last box!"));
            return;
        }
        ++finishes;
        closeWizard();
    }
    void FormClose() override { ++closes; }
};

struct Buttons {
    bool back, next, finish;
};

} // namespace

class TestWizardFrame : public QObject {
    Q_OBJECT

private slots:
    // Whatever moved the wizard, the buttons follow the page shown.
    void buttonsFollowThePage_data() {
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<int>("page");
        // Each character gives the state of one button. For example, "101" means Back enabled,
        // Next disabled and Finish enabled, as expected on the last page.
        QTest::addColumn<QString>("buttons"); // Back, Next, Finish: 1 enabled, 0 not
        QTest::newRow("shown") << QStringList{} << 0 << "010";
        QTest::newRow("one Next") << QStringList{"next"} << 1 << "110";
        QTest::newRow("two Nexts") << QStringList{"next", "next"} << 2 << "101";
        QTest::newRow("Back from the last") << QStringList{"next", "next", "back"} << 1 << "110";
        QTest::newRow("Back to the first") << QStringList{"next", "back"} << 0 << "010";
        // Ctrl+Tab goes forward through the pages and wraps from page 2 to page 0. Ctrl+Shift+Tab
        // in the next row goes back and wraps from page 0 to page 2.
        QTest::newRow("Ctrl+Tab on the last wraps") << QStringList{"next", "next", "ctrl+tab"} << 0 << "010";
        QTest::newRow("Ctrl+Shift+Tab on the first wraps")
            << QStringList{"ctrl+shift+tab"} << 2 << "101";
        // The first key moves to the last page, so the Ctrl+Tab that follows is sent to MemoDesc
        // and must still wrap to page 0.
        QTest::newRow("Ctrl+Tab from the memo") << QStringList{"ctrl+shift+tab", "ctrl+tab"} << 0 << "010";
        QTest::newRow("Enter in a box moves on") << QStringList{"enter"} << 1 << "110";
        QTest::newRow("Enter in the URL box moves on") << QStringList{"next", "enter"} << 2 << "101";
        QTest::newRow("Enter on the last page does nothing")
            << QStringList{"next", "next", "enter"} << 2 << "101";
        // Return on a focused Back button on the last page must leave the wizard on page 2.
        QTest::newRow("Enter on a focused button on the last page does nothing")
            << QStringList{"next", "next", "enter on Back"} << 2 << "101";
        // Hiding and showing again must return the wizard to page 0 from wherever it was.
        QTest::newRow("shown again starts on the first page")
            << QStringList{"next", "next", "reopen"} << 0 << "010";
    }
    void buttonsFollowThePage() {
        QFETCH(QStringList, actions);
        QFETCH(int, page);
        QFETCH(QString, buttons);
        RecordingEditor editor;
        ScriptedUi ui; // no message may show
        SampleWizard w(editor);
        w.show();
        // Actions run in order, and controlOnPage is asked again at each step, so each key goes to
        // a control on the page shown at that moment.
        for (const QString& a : actions) {
            if (a == "next")
                w.NextB->click();
            else if (a == "back")
                w.BackB->click();
            else if (a == "ctrl+tab")
                QTest::keyClick(w.controlOnPage(), Qt::Key_Tab, Qt::ControlModifier);
            else if (a == "ctrl+shift+tab")
                QTest::keyClick(w.controlOnPage(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
            else if (a == "enter")
                QTest::keyClick(w.controlOnPage(), Qt::Key_Return);
            else if (a == "enter on Back")
                QTest::keyClick(w.BackB, Qt::Key_Return);
            else if (a == "reopen") {
                w.hide();
                w.show();
            }
        }
        QCOMPARE(w.currentPage(), page);
        // Page number n is expected to show the widget named Tab(n+1); for example, page 2 shows
        // Tab3.
        QCOMPARE(w.PageControl->currentWidget()->objectName(), QStringLiteral("Tab%1").arg(page + 1));
        // Builds the three enabled flags into a string such as "110", so it can be compared with
        // the row's buttons column.
        const QString shown = QString::number(int(w.BackB->isEnabled())) + QString::number(int(w.NextB->isEnabled()))
                              + QString::number(int(w.FinishB->isEnabled()));
        QCOMPARE(shown, buttons);
        QVERIFY(w.isVisible());
        // None of these actions may count as a Finish, and Help and Cancel stay enabled on every
        // page.
        QCOMPARE(w.finishes, 0);
        QVERIFY(w.HelpB->isEnabled() && w.CancelB->isEnabled());
    }

    void closingWithoutOutput_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Esc") << "esc";
        QTest::newRow("Cancel") << "cancel";
        QTest::newRow("close box") << "close";
    }
    void closingWithoutOutput() {
        QFETCH(QString, how);
        RecordingEditor editor;
        SampleWizard w(editor);
        w.show();
        w.NextB->click();
        w.NextB->click();
        w.EditLast->setText("filled");
        // Esc, Cancel and the close box must all act alike, even though EditLast is filled and a
        // Finish would pass.
        if (how == "esc")
            QTest::keyClick(w.EditLast, Qt::Key_Escape);
        else if (how == "cancel")
            w.CancelB->click();
        else
            w.close();
        QVERIFY(!w.isVisible());
        QCOMPARE(w.finishes, 0);
        // Each way counts exactly one close, leaves the result Rejected and makes no calls on the
        // editor.
        QCOMPARE(w.closes, 1);
        QCOMPARE(w.result(), int(QDialog::Rejected));
        QVERIFY(editor.calls.isEmpty());
    }

    // A Finish that finds something missing tells the author and leaves the
    // wizard open where it was; one that delivers closes it.
    void finish() {
        RecordingEditor editor;
        ScriptedUi ui;
        SampleWizard w(editor);
        w.show();
        w.NextB->click();
        w.NextB->click();
        // The expected message is registered before the click, and allAnswered then confirms that
        // it was shown.
        ui.expectPlainMessage(QStringLiteral("Fill in the last box!"));
        w.FinishB->click();
        QVERIFY(ui.allAnswered());
        QVERIFY(w.isVisible());
        QCOMPARE(w.currentPage(), 2);
        QCOMPARE(w.closes, 0);
        w.EditLast->setText("x");
        w.FinishB->click();
        QVERIFY(!w.isVisible());
        QCOMPARE(w.finishes, 1);
        QCOMPARE(w.closes, 1);
    }

    void pairEnablesItsBox() {
        RecordingEditor editor;
        SampleWizard w(editor);
        w.show();
        // Reads the Base palette colour, which the pairing switches between kDisabledColor and
        // kEnabledColor.
        const auto colour = [&] { return w.EditExp->palette().color(QPalette::Base); };
        QVERIFY(!w.EditExp->isEnabled());
        QCOMPARE(colour(), wizard::WizardFrame::kDisabledColor);
        w.CheckExp->click();
        QVERIFY(w.EditExp->isEnabled());
        QCOMPARE(colour(), wizard::WizardFrame::kEnabledColor);
        // Enabling the box also gives it the focus.
        QCOMPARE(w.focusWidget(), w.EditExp);
        w.EditExp->setText("Mon, 19 July 1999");
        // Unchecking disables the box but keeps its text, and checking again brings the same text
        // back.
        w.CheckExp->click();
        QVERIFY(!w.EditExp->isEnabled());
        QCOMPARE(colour(), wizard::WizardFrame::kDisabledColor);
        QCOMPARE(w.EditExp->text(), QStringLiteral("Mon, 19 July 1999"));
        w.CheckExp->click();
        QCOMPARE(w.EditExp->text(), QStringLiteral("Mon, 19 July 1999"));
    }

    void urlBoxFromTheHistory_data() {
        QTest::addColumn<QStringList>("history");
        QTest::newRow("no history") << QStringList{};
        QTest::newRow("two URLs") << QStringList{"http://b.example/", "http://a.example/"};
    }
    void urlBoxFromTheHistory() {
        QFETCH(QStringList, history);
        RecordingEditor editor;
        editor.urls = history;
        SampleWizard w(editor);
        w.show();
        // The box always holds 10 items. The history fills the first ones and history.value(k)
        // gives an empty string past its end. With two URLs, items 0 and 1 are the URLs and items
        // 2 to 9 are empty.
        QCOMPARE(w.ComboURL->count(), 10);
        for (int k = 0; k < 10; ++k)
            QCOMPARE(w.ComboURL->itemText(k), history.value(k));
        QCOMPARE(w.ComboURL->currentText(), QString());
    }

    // A typed URL that an item matches but for letter case stays as typed.
    void urlBoxKeepsTypedText() {
        RecordingEditor editor;
        editor.urls = {"http://a.example/Page.html"};
        SampleWizard w(editor);
        w.show();
        w.NextB->click();
        // The typed text matches the history item except for letter case. It must survive both
        // editingFinished and Return, with no item added.
        QTest::keyClicks(w.ComboURL, "http://a.example/page.html");
        emit w.ComboURL->lineEdit()->editingFinished();
        QCOMPARE(w.ComboURL->currentText(), QStringLiteral("http://a.example/page.html"));
        QTest::keyClick(w.ComboURL, Qt::Key_Return);
        QCOMPARE(w.ComboURL->currentText(), QStringLiteral("http://a.example/page.html"));
        QCOMPARE(w.ComboURL->count(), 10);
    }

    void browseFillsTheBox_data() {
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("box");
        // The chosen file is made relative to the project's folder: /home/a/Shop plus
        // images/logo.gif gives "images/logo.gif".
        QTest::newRow("in a project: relative, forward slashes")
            << "/home/a/Shop/Shop.qpj" << "/home/a/Shop/images/logo.gif" << "images/logo.gif";
        QTest::newRow("without a project: the bare name") << "" << "/home/a/Shop/images/logo.gif" << "logo.gif";
        // An empty choice means the dialog was cancelled, so the text typed earlier stays.
        QTest::newRow("cancelled: unchanged") << "/home/a/Shop/Shop.qpj" << "" << "typed";
    }
    void browseFillsTheBox() {
        QFETCH(QString, project);
        QFETCH(QString, chosen);
        QFETCH(QString, box);
        RecordingEditor editor;
        editor.projectFile = project;
        editor.answerOpenFile(chosen);
        SampleWizard w(editor);
        w.show();
        w.ComboURL->setEditText("typed");
        w.findChild<QPushButton*>("ButBrowse")->click();
        QCOMPARE(w.ComboURL->currentText(), box);
    }

    void helpAndSide() {
        RecordingEditor editor;
        editor.wizardPicture = QPixmap(110, 265);
        testsupport::RecordingHelp help;
        SampleWizard w(editor);
        w.show();
        w.HelpB->click();
        // Help opens the topic named by the help id given to the constructor.
        QCOMPARE(help.calls, QStringList{"topic Quil3help.hlp IDH_samplewiz"});
        QCOMPARE(w.windowTitle(), QStringLiteral("Sample Wizard"));
        QCOMPARE(w.Label6->text(), QStringLiteral("Sample"));
        QCOMPARE(w.Image1->pixmap().size(), QSize(110, 265));
        // The tab order starts with the buttons: Next, Back, Finish, Cancel, Help.
        QCOMPARE(w.NextB->nextInFocusChain(), w.BackB);
        QCOMPARE(w.CancelB->nextInFocusChain(), w.HelpB);
        QVERIFY(w.NextB->isDefault());
        for (QPushButton* b : w.findChildren<QPushButton*>())
            QVERIFY2(b == w.NextB || !b->isDefault(), qPrintable(b->objectName()));
    }

    // A wizard stands in the middle of the screen, wherever its opener is.
    void centredOnTheScreen() {
        QWidget opener;
        opener.setGeometry(0, 0, 200, 150);
        opener.show();
        RecordingEditor editor;
        SampleWizard w(editor, &opener);
        w.show();
        const QPoint screenCentre = w.screen()->availableGeometry().center();
        // Within the rounding of two centres.
        QVERIFY2((w.geometry().center() - screenCentre).manhattanLength() <= 4,
                 qPrintable(QStringLiteral("centre at %1,%2").arg(w.geometry().center().x()).arg(w.geometry().center().y())));
    }

    // Every explanation fits at the window's font: the window grows with it.
    void pagesFitTheirText() {
        RecordingEditor editor;
        SampleWizard w(editor);
        QFont large = w.font();
        // The font is doubled before show, so the window must lay itself out at the larger size.
        large.setPointSizeF(large.pointSizeF() * 2);
        w.setFont(large);
        w.show();
        for (int n = 1; n <= 3; ++n) {
            QWidget* page = w.page(n);
            w.PageControl->setCurrentWidget(page);
            for (QLabel* label : page->findChildren<QLabel*>()) {
                // Measures the label's text wrapped to the label's width, with 10000 pixels of
                // height so the text is never cut. The height it needs must fit within the label.
                const QRect needed = label->fontMetrics().boundingRect(
                    QRect(0, 0, label->width(), 10000), Qt::TextWordWrap, label->text());
                QVERIFY2(needed.height() <= label->height(), qPrintable(label->text()));
            }
        }
    }
};

OLV_TEST_MAIN(TestWizardFrame)
#include "tst_wizard_frame.moc"
