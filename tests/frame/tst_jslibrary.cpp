/*
 * Drives the TFormJSLib dialog through Qt Test, with a fresh dialog for each test function. init
 * builds it and routes its projectFile callback to the project_ member, so a test can open or
 * close a project partway through; cleanup destroys it. showWith fills List1 and shows the form,
 * and clickItem clicks a row by its on-screen rectangle. The slots then read LibraryFile,
 * Cancelled, FromDisk and EditFile after each path through the dialog. A ScriptedUi answers the
 * dialogs the form raises, in the order its expectations were queued, and RecordingHelp captures
 * help requests.
 */
#include "frame/JSLibrary.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/Suites.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <memory>

using platform::Ui;
using testsupport::RecordingHelp;
using testsupport::ScriptedUi;

// The JavaScript library dialog on its own: what it returns after each
// way of choosing, and after each way of leaving.
class TestJSLibrary : public QObject {
    Q_OBJECT
    std::unique_ptr<TFormJSLib> form_;
    // Path the dialog sees as the open project, where empty means none; the callback reads it on
    // each call, so a change here affects the next browse click without rebuilding the form.
    QString project_;

    // Clears the list before adding, so rows from an earlier call never remain; the exposure wait
    // matters because clickItem needs real item geometry.
    void showWith(const QStringList& open) {
        form_->List1->clear();
        form_->List1->addItems(open);
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    }
    // Clicks the centre of the row's visual rectangle on the viewport, so selection goes through
    // the same mouse handling a user would trigger; the row must exist and be on screen.
    void clickItem(int row) {
        QListWidget* list = form_->List1;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
    }

private slots:
    void init() {
        form_ = std::make_unique<TFormJSLib>();
        project_.clear();
        // The lambda captures this, so the form must not outlive the test object; cleanup resets
        // it first.
        form_->projectFile = [this] { return project_; };
    }
    void cleanup() { form_.reset(); }

    void layout() {
        QCOMPARE(form_->objectName(), "FormJSLib");
        QCOMPARE(form_->windowTitle(), "JavaScript Library Files");
        QCOMPARE(form_->Label1->text(), "Currently open JavaScript Files");
        QCOMPARE(form_->Label3->text(), "File:");
        QVERIFY(form_->Label4->text().endsWith("created or copied to the \"js-bin\""));
        QCOMPARE(form_->ButCreate->text(), "...");
        QVERIFY(form_->Button1->isDefault());
        QCOMPARE(form_->List1->selectionMode(), QAbstractItemView::SingleSelection);
        // The Tab key passes the list and the File box by.
        QCOMPARE(form_->List1->focusPolicy() & Qt::TabFocus, 0);
        QCOMPARE(form_->EditFile->focusPolicy() & Qt::TabFocus, 0);
        // In the focus chain, Tab goes from the browse button straight to Button3.
        QCOMPARE(form_->ButCreate->nextInFocusChain(), form_->Button3);
    }

    // Each showing starts afresh but keeps the list it was given.
    void showingResets() {
        // Each field is set to the opposite of what a fresh showing must produce, so every check
        // below proves that show reset it rather than leaving it.
        form_->LibraryFile = "old.js";
        form_->Cancelled = false;
        form_->FromDisk = false;
        form_->EditFile->setText("old.js");
        showWith({"/site/a.js"});
        QCOMPARE(form_->LibraryFile, "");
        QVERIFY(form_->Cancelled);
        QVERIFY(form_->FromDisk);
        QCOMPARE(form_->EditFile->text(), "");
        QCOMPARE(form_->List1->count(), 1);
    }

    void pickThenBrowse() {
        showWith({"/site/a.js", "/site/b.js"});
        clickItem(1);
        QCOMPARE(form_->EditFile->text(), "/site/b.js");
        QVERIFY(!form_->FromDisk);

        ScriptedUi ui;
        // Two answers are queued in order: a null string, which the form treats as a cancelled
        // browse, then a name without an extension.
        ui.expectSaveFile(QString()).expectSaveFile("/site/js-bin/new");
        QTest::mouseClick(form_->ButCreate, Qt::LeftButton); // cancelled: nothing changes
        QCOMPARE(form_->EditFile->text(), "/site/b.js");
        QVERIFY(!form_->FromDisk);
        QTest::mouseClick(form_->ButCreate, Qt::LeftButton);
        QCOMPARE(ui.asked().at(0).caption, "Create or Add to JavaScript File");
        // The chosen "new" comes back as "new.js", and a browse sets FromDisk while a list click
        // clears it.
        QCOMPARE(form_->EditFile->text(), "/site/js-bin/new.js");
        QVERIFY(form_->FromDisk);

        QTest::mouseClick(form_->Button1, Qt::LeftButton);
        QVERIFY(!form_->isVisible());
        QVERIFY(!form_->Cancelled);
        QCOMPARE(form_->LibraryFile, "/site/js-bin/new.js");
    }

    // With a project open the browse dialog starts in its js-bin folder and
    // stays there after the project is closed.
    void browseFolder() {
        showWith({});
        ScriptedUi ui;
        ui.expectSaveFile(QString()).expectSaveFile(QString()).expectSaveFile(QString());
        // The text of each recorded question is the folder the save dialog started in: empty with
        // no project, then the project file's directory plus js-bin.
        QTest::mouseClick(form_->ButCreate, Qt::LeftButton);
        project_ = "/site/home.qpj";
        QTest::mouseClick(form_->ButCreate, Qt::LeftButton);
        project_.clear();
        QTest::mouseClick(form_->ButCreate, Qt::LeftButton);
        QCOMPARE(ui.asked().at(0).text, "");
        QCOMPARE(ui.asked().at(1).text, "/site/js-bin");
        QCOMPARE(ui.asked().at(2).text, "/site/js-bin");
    }

    // A typed name comes back as typed; typing leaves FromDisk alone.
    void typed() {
        showWith({"/site/a.js"});
        clickItem(0);
        form_->EditFile->setText("menu.js");
        // Return reaches Button1 because it is the default button, so this takes the same path as
        // clicking OK.
        QTest::keyClick(form_.get(), Qt::Key_Return);
        QVERIFY(!form_->Cancelled);
        QCOMPARE(form_->LibraryFile, "menu.js");
        // clickItem(0) cleared FromDisk, and typing into EditFile does not set it again.
        QVERIFY(!form_->FromDisk);
    }

    void emptyName() {
        showWith({});
        ScriptedUi ui;
        // The warning is answered Ok; afterwards the form stays shown and Cancelled keeps the true
        // value that show gave it.
        ui.expectMessage(Ui::Ok, "You must enter a filename to embed the script to");
        QTest::mouseClick(form_->Button1, Qt::LeftButton);
        QCOMPARE(ui.asked().at(0).caption, "File Error");
        QCOMPARE(ui.asked().at(0).icon, Ui::Icon::Warning);
        QVERIFY(form_->isVisible());
        QVERIFY(form_->Cancelled);
    }

    // Rows for the three ways out; each must hide the form with Cancelled true and LibraryFile
    // empty, even though EditFile holds a name.
    void leaving_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << "Cancel";
        QTest::newRow("Esc") << "Esc";
        QTest::newRow("close box") << "close";
    }
    void leaving() {
        QFETCH(QString, how);
        showWith({});
        form_->EditFile->setText("menu.js");
        if (how == "Cancel")
            QTest::mouseClick(form_->Button2, Qt::LeftButton);
        else if (how == "Esc")
            QTest::keyClick(form_.get(), Qt::Key_Escape);
        else
            form_->close();
        QVERIFY(!form_->isVisible());
        QVERIFY(form_->Cancelled);
        QCOMPARE(form_->LibraryFile, "");
    }

    void help() {
        RecordingHelp recorded;
        QTest::mouseClick(form_->Button3, Qt::LeftButton);
        // RecordingHelp stores each request as one string naming the help file and the context id.
        QCOMPARE(recorded.calls, QStringList{"topic Quil3help.hlp IDH_jslib"});
    }
};

// The .moc include below is needed because the Q_OBJECT class is declared in this source file
// rather than in a header.
OLV_TEST_MAIN(TestJSLibrary)
#include "tst_jslibrary.moc"
