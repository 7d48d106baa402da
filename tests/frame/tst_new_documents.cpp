/*
 * Tests the File > New commands, which create page, JavaScript library and style-sheet skeletons,
 * through a WindowFixture. Each case queues ScriptedUi answers for the save dialog and any
 * follow-up questions, then triggers the command by action name. It then checks the file's bytes,
 * the tab list, the current file, the editor state and, inside a project, the project listing.
 * kComment and page() hold the expected skeleton text, so rows can compare exact bytes.
 */
#include "frame/MDIFrame.h"
#include "frame/Projects.h"
#include "platform/IniFile.h"
#include "editor/SyntaxMemo.h"
#include "WindowFixture.h"
#include "tests/support/Files.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/Suites.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using platform::IniFile;
using platform::Ui;
using testsupport::readFile;
using testsupport::ScriptedUi;
using testsupport::writeFile;

namespace {

const QByteArray kComment = "<!-- This document created by Quillomatic 3.1 (c) 2000 Olvendra -->\r\n";

// Expected bytes of a new page, where base is the line placed after HEAD; page("") is the skeleton
// with no BASE line at all.
QByteArray page(const QByteArray& base) {
    return "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Final//EN\">\r\n" + kComment
           + "<HTML>\r\n<HEAD>\r\n" + base
           + "<META name=\"Generator\" content=\"Quillomatic 3.1\">\r\n"
             "<TITLE> Title goes here </TITLE>\r\n"
             "\r\n"
             "</HEAD>\r\n"
             "<BODY>\r\n"
             "\r\n\r\n\r\n\r\n\r\n"
             "</BODY>\r\n"
             "</HTML>\r\n"
             "<!-- End of Document -->\r\n";
}

} // namespace

// File > New: the page, library and style-sheet skeletons, inside and
// outside a project.
class TestNewDocuments : public QObject {
    Q_OBJECT
    std::unique_ptr<WindowFixture> f_;
    TFrameForm* w_ = nullptr;

    QString path(const QString& name) const { return f_->path(name); }
    QString openSite(const QString& root) { return f_->openSite(root); }
    QStringList tabs() const { return f_->tabs(); }

private slots:
    void init() {
        f_ = std::make_unique<WindowFixture>();
        w_ = f_->window;
    }
    void cleanup() { f_.reset(); }

    void skeletons_data() {
        QTest::addColumn<QString>("command");
        // "-" is used because "" means a project opened with an empty root.
        QTest::addColumn<QString>("root"); // "-" for no project
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("folder"); // where the dialog starts and the file lands
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("page") << "HTMLFile1" << "-" << "Create New HTML File" << "new.html" << ""
                              << page("");
        QTest::newRow("page in a project")
            << "HTMLFile2" << "file:///tmp/Shop/" << "Create New HTML File" << "new.html" << "site"
            << page("<BASE href=\"file:///tmp/Shop/\">\r\n");
        // A project with an empty root still gets a BASE tag, with an empty href, and a typed .htm
        // name keeps its extension.
        QTest::newRow("page in a project without root")
            << "HTMLFile1" << "" << "Create New HTML File" << "new.htm" << "site" << page("<BASE href=\"\">\r\n");
        QTest::newRow("library") << "JavaScriptFile1" << "-" << "Create New JavaScript Library" << "lib.js"
                                 << "" << "//begin_lib\r\n" + kComment + "\r\n\r\n//end_lib";
        // Inside a project, the library's dialog starts in site/js-bin and the file lands there.
        QTest::newRow("library in a project")
            << "JavaScriptFile2" << "http://shop.test" << "Create New JavaScript Library" << "lib.js"
            << "site/js-bin" << "//begin_lib\r\n" + kComment + "\r\n\r\n//end_lib";
        QTest::newRow("style sheet") << "StyleSheet2" << "-" << "Create New Style Sheet" << "look.css" << ""
                                     << "/* //begin_css */\r\n/* " + kComment.chopped(2)
                                            + " */\r\n\r\n\r\n/* //end_css */";
    }
    void skeletons() {
        QFETCH(QString, command);
        QFETCH(QString, root);
        QFETCH(QString, title);
        QFETCH(QString, name);
        QFETCH(QString, folder);
        QFETCH(QByteArray, bytes);
        const bool project = root != "-";
        if (project)
            openSite(root);
        // An empty folder means the fixture's plain files directory, where the save dialog starts
        // when there is no project.
        const QString dir = folder.isEmpty() ? f_->files.path() : path(folder);
        const QString file = dir + "/" + name;

        ScriptedUi ui;
        ui.expectSaveFile(file);
        w_->Command(command)->trigger();
        QCOMPARE(ui.asked().last().caption, title);
        // text records the folder the save dialog started in.
        QCOMPARE(ui.asked().last().text, dir);
        QCOMPARE(readFile(file), bytes);
        QCOMPARE(tabs(), QStringList{name});
        QCOMPARE(w_->CurrentFile->path(), file);
        QCOMPARE(w_->windowTitle(), "Quillomatic - " + file);
        // The new document opens unmodified, with the caret at the start and Save already enabled.
        QCOMPARE(w_->Editor->caretPosition(), 0);
        QVERIFY(!w_->Editor->isModified());
        QVERIFY(w_->Command("Save1")->isEnabled());
        if (project)
            QVERIFY(projects::projectListsFile(w_->ProjectFile, file));
        // Save As offers what the New command set.
        ui.expectSaveFile(QString());
        // The null answer cancels Save As; only its caption is checked, and it must match the New
        // command's title.
        w_->Command("SaveAs1")->trigger();
        QCOMPARE(ui.asked().last().caption, title);
    }

    // Inside a project a library goes to js-bin whatever folder was
    // chosen; one that is there already is replaced only after a Yes.
    void libraryInsideProject() {
        const QString project = openSite("http://shop.test");
        const QString target = path("site/js-bin/menu.js");
        ScriptedUi ui;
        // The dialog answers with menu.js in the fixture root, outside js-bin. The file is still
        // created in site/js-bin and listed under JS/CSS Files, keyed by its path relative to the
        // site folder.
        ui.expectSaveFile(path("menu.js"));
        w_->Command("JavaScriptFile1")->trigger();
        QVERIFY(!QFile::exists(path("menu.js")));
        QVERIFY(readFile(target).endsWith("//end_lib"));
        QCOMPARE(IniFile(project).sectionValues("JS/CSS Files"), QStringList{"js-bin/menu.js=" + target});

        writeFile(target, "function keep() {}");
        // On the second run the target exists: No to the overwrite question keeps the file's
        // bytes, yet the editor shows the unmodified skeleton and the tab list still holds one
        // menu.js.
        ui.expectSaveFile(path("menu.js")).expectMessage(Ui::No, "[" + target + "] already exists.");
        w_->Command("JavaScriptFile1")->trigger();
        QCOMPARE(readFile(target), "function keep() {}");
        QCOMPARE(tabs(), QStringList{"menu.js"});
        QVERIFY(w_->Editor->isModified() == false && w_->Editor->text().endsWith("//end_lib"));

        // Chosen in js-bin itself: the dialog has asked already.
        const QString sheet = path("site/js-bin/look.css");
        // look.css already exists in js-bin, yet no overwrite question is queued, so a path chosen
        // inside js-bin is written without one.
        writeFile(sheet, "P {}");
        ui.expectSaveFile(sheet);
        w_->Command("StyleSheet1")->trigger();
        QVERIFY(readFile(sheet).endsWith("/* //end_css */"));
        QCOMPARE(tabs(), QStringList({"menu.js", "look.css"}));
        QVERIFY(ui.allAnswered());
    }

    // A new file onto one that is open replaces that tab after its save
    // question; no other tab is written into.
    void newOntoOpenFile() {
        writeFile(path("a.html"), "old a");
        writeFile(path("b.html"), "old b");
        w_->OpenDocument(path("a.html"));
        w_->Editor->insertAt(0, "edited ");
        w_->OpenDocument(path("b.html"));

        ScriptedUi ui;
        // Cancel at the save question for the edited a.html stops the command: a.html keeps its
        // bytes and both tabs stay in order.
        ui.expectSaveFile(path("a.html")).expectMessage(Ui::Cancel, "a.html ?");
        w_->Command("HTMLFile1")->trigger();
        QCOMPARE(readFile(path("a.html")), "old a");
        QCOMPARE(tabs(), QStringList({"a.html", "b.html"}));

        // No discards the edit. a.html's tab is closed and a new one is appended after b.html,
        // holding the skeleton with \n line ends in the editor while the file keeps \r\n.
        ui.expectSaveFile(path("a.html")).expectMessage(Ui::No, "a.html ?");
        w_->Command("HTMLFile1")->trigger();
        QCOMPARE(readFile(path("a.html")), page(""));
        QCOMPARE(tabs(), QStringList({"b.html", "a.html"}));
        QCOMPARE(w_->Editor->text().toUtf8(), QByteArray(page("")).replace("\r\n", "\n"));
        // SelectTab followed by OpenFilesTabChange brings b.html back into the editor.
        w_->SelectTab(0);
        w_->OpenFilesTabChange();
        QCOMPARE(w_->Editor->text(), "old b");
        QVERIFY(ui.allAnswered());
    }

    // A name typed without an extension gets the one of the dialog's
    // filter; Save As then offers what the New command set.
    void defaultExtensions_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("made");
        QTest::addColumn<QString>("savedAs"); // after typing "copy" in Save As
        QTest::newRow("page") << "HTMLFile1" << "new" << "new.html" << "copy.html";
        QTest::newRow("library") << "JavaScriptFile2" << "lib" << "lib.js" << "copy.js";
        QTest::newRow("style sheet") << "StyleSheet1" << "look" << "look.css" << "copy.css";
        // A typed extension other than the filter's is kept, but Save As still adds the New
        // command's extension to "copy".
        QTest::newRow("another extension kept") << "HTMLFile1" << "notes.txt" << "notes.txt" << "copy.html";
    }
    void defaultExtensions() {
        QFETCH(QString, command);
        QFETCH(QString, typed);
        QFETCH(QString, made);
        QFETCH(QString, savedAs);
        ScriptedUi ui;
        // Both answers lack an extension where the row gives none, so the dialog filter's
        // extension has to be added.
        ui.expectSaveFile(path(typed)).expectSaveFile(path("copy"));
        w_->Command(command)->trigger();
        QCOMPARE(w_->CurrentFile->path(), path(made));
        QVERIFY(QFile::exists(path(made)));
        w_->Command("SaveAs1")->trigger();
        QCOMPARE(readFile(path(savedAs)), readFile(path(made)));
        // entryList sorts by name and each copy name sorts first; exactly two files means nothing
        // was written under an extensionless name.
        QCOMPARE(QDir(f_->files.path()).entryList(QDir::Files), QStringList({savedAs, made}));
    }

    // A project copied without its js-bin folder (or with js-bin deleted)
    // gets it again, as for a member's copy. A file that cannot be made is
    // reported; no tab is left for it and the project does not list it.
    void cannotCreate() {
        const QString project = openSite("http://shop.test");
        // js-bin is deleted after openSite, so the library command must create it again.
        QVERIFY(QDir(path("site/js-bin")).removeRecursively());
        {
            ScriptedUi ui;
            ui.expectSaveFile(path("site/js-bin/lib.js"));
            w_->Command("JavaScriptFile1")->trigger();
            QVERIFY(readFile(path("site/js-bin/lib.js")).endsWith("//end_lib"));
            QVERIFY(projects::projectListsFile(project, path("site/js-bin/lib.js")));
            // Closing all and reopening the project resets the window before the second case.
            w_->CloseAll1Click();
            w_->OpenProject(project);
        }

        QVERIFY(QDir(path("site/js-bin")).removeRecursively());
        // A plain file now stands at the js-bin path, so the folder cannot be made; the save fails
        // with a "Cannot save" question, answered No.
        writeFile(path("site/js-bin"), "a file where the folder was");
        writeFile(path("a.html"), "a");
        ScriptedUi ui;
        ui.expectMessage(Ui::No, "add the file") // a.html is outside the project
            .expectSaveFile(path("lib.js"))
            .expectMessage(Ui::No, "Cannot save");
        w_->OpenDocument(path("a.html"));
        w_->Command("JavaScriptFile1")->trigger();
        QCOMPARE(tabs(), QStringList{"a.html"});
        QCOMPARE(w_->CurrentFile->path(), path("a.html"));
        QCOMPARE(w_->Editor->text(), "a");
        // The project still lists only the first lib.js, because the failed one was never added.
        QCOMPARE(IniFile(project).sectionKeys("JS/CSS Files"), QStringList{"js-bin/lib.js"});
        QVERIFY(ui.allAnswered());
    }
};

OLV_TEST_MAIN(TestNewDocuments)
#include "tst_new_documents.moc"
