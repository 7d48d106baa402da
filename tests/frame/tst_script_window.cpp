/*
 * Drives the main window's SetScript and checks the editor text, the written library files, the
 * tabs and the project. It uses a fixture window, a ScriptedUi that answers dialogs and messages,
 * and files in a temporary folder. Each test gets a fresh fixture in init, with the library dialog
 * FormJSLib made over the window and the working folder moved to an empty temporary folder;
 * cleanup checks that nothing landed there. Pages are written with CR LF and compared as the
 * editor holds them, with LF. Dialog answers fill FormJSLib's fields and click its buttons.
 */
#include "frame/JSLibrary.h"
#include "frame/MDIFrame.h"
#include "frame/NewDocuments.h"
#include "frame/Projects.h"
#include "editor/SyntaxMemo.h"
#include "WindowFixture.h"
#include "tests/support/Files.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/Suites.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using platform::Ui;
using testsupport::readFile;
using testsupport::ScriptedUi;
using testsupport::writeFile;

namespace {

// Its CR LF breaks come back as LF in the editor's text, which the expected strings below use.
const QByteArray kShellPage = "<HTML>\r\n<HEAD>\r\n<TITLE>Home</TITLE>\r\n</HEAD>\r\n<BODY>\r\nHello world\r\n"
                         "</BODY>\r\n</HTML>\r\n";
const QString kHelloShell = QStringLiteral("function hello(){\r\n}\r\n");
const QString kAskShell = QStringLiteral("function ask(){\r\n}\r\n");
// A library's load function hands itself to the window.
const QString kHelloLoaded =
    kHelloShell + QStringLiteral("window.addEventListener(\"load\", function LoadFunctions(){\r\nhello();\r\n});\r\n");
// Goes in at the caret with the second script; it calls ask(), the function that kAskShell adds to
// the library.
const QString kLink = QStringLiteral("<A href=\"javascript:ask()\">Ask</A>");

// The new library's text with code before its end marker.
QByteArray newLibraryWith(const QString& code) {
    QString library = templates::scriptLibrary();
    // Counts back from the end by the length of kLibraryEnd, so the code lands just before that
    // many final characters of the template.
    return library.insert(library.size() - templates::kLibraryEnd.size(), code).toUtf8();
}

QString reference(const QString& src) {
    // The exact tag the window writes for a library; src is relative to the page's folder, e.g.
    // "js-bin/menu.js" for site/page.html.
    return "<SCRIPT language=\"JavaScript1.2\" src=\"" + src + "\">\n</SCRIPT>\n";
}

// The page as the editor holds it: its own text with LF, the reference
// before "</HEAD>" and html before "world". The BODY tag needs no hook for
// the library.
QString pageWith(const QString& src, const QString& html) {
    return "<HTML>\n<HEAD>\n<TITLE>Home</TITLE>\n" + reference(src)
           + "</HEAD>\n<BODY>\nHello " + html + "world\n</BODY>\n</HTML>\n";
}

// Answers the library dialog: types name and presses OK.
std::function<int(QDialog&)> typeName(const QString& name) {
    // Captures name by value, since the lambda runs later, when the window opens the dialog.
    return [name](QDialog&) {
        FormJSLib->EditFile->setText(name);
        QTest::mouseClick(FormJSLib->Button1, Qt::LeftButton);
        return int(QDialog::Rejected);
    };
}

} // namespace

// SetScript in the main window: the page mode on the current document, and
// the library mode with its choice, its file and its way back to the page.
class TestScriptWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<WindowFixture> f_;
    TFrameForm* w_ = nullptr;
    // cleanup checks that it stays empty, so a file written by a name relative to the working
    // folder fails the test.
    QTemporaryDir elsewhere_; // the process's working folder

    QString path(const QString& name) const { return f_->path(name); }

    // Writes a page and makes it the current document, caret before "world".
    void openPage(const QString& name, const QByteArray& bytes = kShellPage) {
        QDir(f_->files.path()).mkpath(QFileInfo(path(name)).path());
        writeFile(path(name), bytes);
        QVERIFY(w_->OpenFileInTab(path(name)));
        // QString::indexOf gives a qsizetype; the cast fits the editor's int caret.
        w_->Editor->setCaretPosition(int(w_->Editor->text().indexOf(QLatin1String("world"))));
    }
    bool loadScript(bool toLibrary) {
        // With toLibrary false the function goes into the page's HEAD with an onLoad handler on
        // BODY; with true it goes into a library chosen in FormJSLib, together with a load
        // listener.
        return w_->SetScript(toLibrary, true, "onLoad", "hello();\r\n", "", kHelloShell);
    }
    // Library mode with kLink as html, which goes in at the caret.
    bool otherScript() { return w_->SetScript(true, false, "other", "", kLink, kAskShell); }

private slots:
    void init() {
        f_ = std::make_unique<WindowFixture>();
        w_ = f_->window;
        // FormJSLib is a global; each test makes a new one, parented to this test's window.
        FormJSLib = new TFormJSLib(w_);
        // Read at call time, so it sees a project that libraries() opens after init.
        FormJSLib->projectFile = [this] { return w_->ProjectFile; };
        QDir::setCurrent(elsewhere_.path());
    }
    void cleanup() {
        f_.reset();
        QVERIFY(QDir(elsewhere_.path()).isEmpty());
    }

    void page() {
        // No document is open yet, so SetScript fails.
        QVERIFY(!loadScript(false)); // no document
        openPage("page.html");
        QVERIFY(loadScript(false));
        // The script goes before "</HEAD>" inside a hidden-script comment, with LoadFunctions
        // wrapping the body, and BODY gains onLoad; every CR LF has become LF.
        QCOMPARE(w_->Editor->text(),
                 "<HTML>\n<HEAD>\n<TITLE>Home</TITLE>\n<SCRIPT language=\"JavaScript1.2\">\n"
                 "<!--Hide Script\nfunction hello(){\n}\nfunction LoadFunctions(){\nhello();\n}\n"
                 "//End Script-->\n</SCRIPT>\n</HEAD>\n<BODY onLoad=\"LoadFunctions()\">\nHello world\n"
                 "</BODY>\n</HTML>\n");

        openPage("bare.html", "<BODY>\r\nHello world\r\n</BODY>\r\n");
        ScriptedUi ui;
        ui.expectMessage(Ui::Ok, "There is no HEAD section in your document.");
        // Page mode on a page without HEAD: the warning is answered with OK and the call fails.
        QVERIFY(!w_->SetScript(false, true, "other", "", kLink, kAskShell));
        QCOMPARE(ui.asked().at(0).caption, "No Head Section");
        QCOMPARE(ui.asked().at(0).icon, Ui::Icon::Warning);
        // The text is only converted to LF on loading; the failed call leaves it unmodified.
        QCOMPARE(w_->Editor->text(), "<BODY>\nHello world\n</BODY>\n");
        QVERIFY(!w_->Editor->isModified());
    }

    // Where the library named in the dialog is, and what becomes of it.
    void libraries_data() {
        QTest::addColumn<bool>("project");
        QTest::addColumn<QString>("existing"); // a file there before, "" for none
        QTest::addColumn<QString>("typed");    // relative to the files folder when it holds "/"
        QTest::addColumn<QString>("library");  // the file written
        QTest::addColumn<QString>("src");

        QTest::newRow("a new name beside the page")
            << false << "" << "menu.js" << "site/menu.js" << "menu.js";
        QTest::newRow("a name beside the page is added to")
            << false << "site/menu.js" << "menu.js" << "site/menu.js" << "menu.js";
        QTest::newRow("a new name in js-bin")
            << true << "" << "menu.js" << "site/js-bin/menu.js" << "js-bin/menu.js";
        QTest::newRow("a name in js-bin is added to")
            << true << "site/js-bin/menu.js" << "menu.js" << "site/js-bin/menu.js" << "js-bin/menu.js";
        // The typed file lies outside the project's js-bin, so the code goes to a copy named
        // tools.js in js-bin, and lib/tools.js keeps its text.
        QTest::newRow("a file outside js-bin: its copy is written")
            << true << "lib/tools.js" << "lib/tools.js" << "site/js-bin/tools.js" << "js-bin/tools.js";
    }
    void libraries() {
        QFETCH(bool, project);
        QFETCH(QString, existing);
        QFETCH(QString, typed);
        QFETCH(QString, library);
        QFETCH(QString, src);

        // Ends with "//end_lib", so new code goes in just before it and the existing function
        // stays first.
        const QByteArray kept = "function keep(){}\r\n//end_lib";
        if (!existing.isEmpty()) {
            QDir(f_->files.path()).mkpath(QFileInfo(path(existing)).path());
            writeFile(path(existing), kept);
        }
        // Opening a site sets the window's ProjectFile, which FormJSLib reads through the callback
        // set in init.
        const QString projectFile = project ? f_->openSite("http://shop.test") : QString();
        openPage("site/page.html");

        ScriptedUi ui;
        // A typed value with "/" becomes a full path, e.g. path("lib/tools.js"); a bare "menu.js"
        // is typed as it is and lands beside the page or in js-bin.
        ui.expectDialog(typeName(typed.contains('/') ? path(typed) : typed), "FormJSLib");
        QVERIFY(loadScript(true));
        QVERIFY(ui.allAnswered());

        // A new library is the template with the code; an existing one gets kHelloLoaded between
        // its own text and "//end_lib".
        QCOMPARE(readFile(path(library)),
                 existing.isEmpty() ? newLibraryWith(kHelloLoaded)
                                    : "function keep(){}\r\n" + kHelloLoaded.toUtf8() + "//end_lib");
        if (!existing.isEmpty() && existing != library)
            QCOMPARE(readFile(path(existing)), kept); // the original is left as it was
        if (project)
            QVERIFY(projects::projectListsFile(projectFile, path(library)));
        QCOMPARE(w_->CurrentFile->path(), path("site/page.html"));
        // The page gets only the reference, not the onLoad attribute of page mode, and is left
        // unsaved.
        QCOMPARE(w_->Editor->text(), pageWith(src, QString()));
        QVERIFY(w_->Editor->isModified());
        // The library opens in a second tab named by its file name, e.g. tools.js for the copy.
        QCOMPARE(f_->tabs(), QStringList({"page.html", QFileInfo(library).fileName()}));
        w_->SelectTab(1);
        w_->OpenFilesTabChange();
        QCOMPARE(w_->CurrentFile->path(), path(library));
        // The library was written to disk, so its document is not modified.
        QVERIFY(!w_->Editor->isModified());
    }

    // The second script picks the library from the list: the page names it
    // once, and the link goes where the caret was.
    void secondScript() {
        openPage("page.html");
        ScriptedUi ui;
        ui.expectDialog(typeName("menu.js"), "FormJSLib");
        QVERIFY(loadScript(true));
        // The first call put the reference into HEAD, moving "world"; the caret is set before it
        // again for the link.
        w_->Editor->setCaretPosition(int(w_->Editor->text().indexOf(QLatin1String("world"))));

        QStringList listed;
        // The second dialog lists the open libraries by full path; clicking the first item and
        // then OK picks it, with no name typed.
        ui.expectDialog([&](QDialog&) {
            for (int i = 0; i < FormJSLib->List1->count(); ++i)
                listed << FormJSLib->List1->item(i)->text();
            QTest::mouseClick(FormJSLib->List1->viewport(),
                              Qt::LeftButton, {}, FormJSLib->List1->visualItemRect(FormJSLib->List1->item(0)).center());
            QTest::mouseClick(FormJSLib->Button1, Qt::LeftButton);
            return int(QDialog::Rejected);
        });
        QVERIFY(otherScript());
        QCOMPARE(listed, QStringList{path("menu.js")});
        // The library was picked from the list, and FromDisk stays false.
        QVERIFY(!FormJSLib->FromDisk);
        // The page names menu.js once, and the link stands before "world".
        QCOMPARE(w_->Editor->text(), pageWith("menu.js", kLink));
        // The caret ends after the inserted link, right before "world".
        QCOMPARE(w_->Editor->caretPosition(), int(w_->Editor->text().indexOf(QLatin1String("world"))));
        QVERIFY(w_->Editor->namedBookmarks().contains("tag_insert"));
        // The ask shell and a CR LF follow the first script's code, still before the end marker.
        QCOMPARE(readFile(path("menu.js")), newLibraryWith(kHelloLoaded + kAskShell + "\r\n"));
    }

    // Only documents whose name ends in ".js" are offered.
    void listedLibraries() {
        // Of the four, a.js is the only one listed: b.JS differs in case, and the others do not
        // end in ".js".
        for (const char* name : {"a.js", "b.JS", "c.json", "d.js.html"}) {
            writeFile(path(name), "x");
            QVERIFY(w_->OpenFileInTab(path(name)));
        }
        openPage("page.html");
        QStringList listed;
        ScriptedUi ui;
        ui.expectDialog([&](QDialog&) {
            for (int i = 0; i < FormJSLib->List1->count(); ++i)
                listed << FormJSLib->List1->item(i)->text();
            // Button2 cancels, so otherScript returns false.
            QTest::mouseClick(FormJSLib->Button2, Qt::LeftButton);
            return int(QDialog::Rejected);
        });
        QVERIFY(!otherScript());
        QCOMPARE(listed, QStringList{path("a.js")});
    }

    // Cancel, a page without "</HEAD>" and a library without "//end_lib":
    // no document and no file changes, and the page is current again.
    void nothingWritten_data() {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("message"); // caption, "" for none
        QTest::newRow("cancelled") << kShellPage << true << "";
        QTest::newRow("no head section") << QByteArray("<BODY>\r\nHello world\r\n</BODY>") << false
                                         << "No Head Section";
        QTest::newRow("no library end") << kShellPage << false << "No Library End";
    }
    void nothingWritten() {
        QFETCH(QByteArray, page);
        QFETCH(bool, cancel);
        QFETCH(QString, message);

        // old.js has no "//end_lib", which makes the "no library end" row fail.
        const QByteArray old = "function old(){}\r\n";
        writeFile(path("old.js"), old);
        openPage("page.html", page);
        const QString before = w_->Editor->text();

        ScriptedUi ui;
        ui.expectDialog([&](QDialog&) {
            // The "no head section" row types "new.js", which must not be created either.
            FormJSLib->EditFile->setText(message == "No Library End" ? "old.js" : "new.js");
            QTest::mouseClick(cancel ? FormJSLib->Button2 : FormJSLib->Button1, Qt::LeftButton);
            return int(QDialog::Rejected);
        });
        if (!message.isEmpty())
            ui.expectMessage(Ui::Ok, message);
        QVERIFY(!loadScript(true));
        QVERIFY(ui.allAnswered());
        if (!message.isEmpty())
            QCOMPARE(ui.asked().last().icon, Ui::Icon::Warning);
        QVERIFY(!QFile::exists(path("new.js")));
        QCOMPARE(readFile(path("old.js")), old);
        QCOMPARE(w_->CurrentFile->path(), path("page.html"));
        QCOMPARE(w_->Editor->text(), before);
        QVERIFY(!w_->Editor->isModified());
        QVERIFY(!w_->Editor->namedBookmarks().contains("tag_insert"));
        // No override cursor is left after the failed or cancelled call.
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }
};

OLV_TEST_MAIN(TestScriptWindow)
#include "tst_script_window.moc"
