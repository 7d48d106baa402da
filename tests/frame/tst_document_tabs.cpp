#include "frame/Documents.h"
#include "frame/EditorOptions.h"
#include "frame/HtmlLexer.h"
#include "frame/ImageForm.h"
#include "frame/MDIFrame.h"
#include "frame/Projects.h"
#include "frame/Registryset.h"
#include "platform/IniFile.h"
#include "editor/SyntaxMemo.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/Suites.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QListView>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <malloc.h>
#include <memory>
#include <sys/stat.h>
#include "tests/support/Sanitizer.h"
#if defined(OLV_ADDRESS_SANITIZER)
// The sanitizer's allocator counts what it holds (gcc ships no header for it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif
#include "tests/support/Files.h"

using platform::Ui;
using testsupport::ScriptedUi;

using testsupport::readFile;
using testsupport::writeFile;

namespace {

Ui::Button button(const QString& answer) {
    return answer == "Yes" ? Ui::Yes : answer == "No" ? Ui::No : Ui::Cancel;
}

// Bytes the program holds on the heap.
std::size_t heapInUse() {
#if defined(OLV_ADDRESS_SANITIZER)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

} // namespace

// The main window's document tabs, against a fresh settings folder and a
// folder of files per test.
class TestDocumentTabs : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> config_;
    std::unique_ptr<QTemporaryDir> files_;
    QPointer<TFrameForm> w_;

    QString path(const QString& name) const { return files_->filePath(name); }
    // Writes a file and opens it in a tab.
    QString open(const QString& name, const QByteArray& bytes = "text\r\n") {
        writeFile(path(name), bytes);
        w_->OpenDocument(path(name));
        return path(name);
    }
    QStringList tabs() const {
        QStringList names;
        for (int i = 0; i < w_->OpenFilesTab->count(); ++i)
            names << w_->OpenFilesTab->tabText(i);
        return names;
    }
    QString currentTab() const { return w_->OpenFilesTab->tabText(w_->OpenFilesTab->currentIndex()); }
    // Changes the text of tab index (counted from 0).
    void modify(int index) {
        w_->SelectTab(index);
        w_->OpenFilesTabChange();
        w_->Editor->insertAt(0, "x");
    }

private slots:
    void init() {
        config_ = std::make_unique<QTemporaryDir>();
        files_ = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CONFIG_HOME", config_->path().toLocal8Bit());
        w_ = new TFrameForm;
    }
    void cleanup() { delete w_; }

    // In the editor, a key goes to its menu command once that command is
    // built (Ctrl+S saves, Ctrl+Z runs the Edit menu's Undo) and keeps the
    // editor's own meaning in a window without that command.
    void keysOfBuiltCommandsReachTheMenu() {
        const QString file = open("keys.html", "abc\r\n");
        w_->show();
        QVERIFY(QTest::qWaitForWindowActive(w_));
        w_->Editor->setFocus();
        w_->Editor->insertAt(0, "x");
        QTest::keyClick(w_->Editor, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(readFile(file), QByteArray("xabc\r\n"));
        w_->Editor->insertAt(0, "y");
        QSignalSpy undone(w_->Command("Undo1"), &QAction::triggered);
        QTest::keyClick(w_->Editor, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(undone.count(), 1);
        QCOMPARE(w_->Editor->text(), QStringLiteral("xabc\n"));
        delete w_;

        const commands::Registry none;
        w_ = new TFrameForm(none);
        open("keys.html", "abc\r\n");
        w_->show();
        QVERIFY(QTest::qWaitForWindowActive(w_));
        w_->Editor->setFocus();
        w_->Editor->insertAt(0, "y");
        QTest::keyClick(w_->Editor, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w_->Editor->text(), QStringLiteral("abc\n"));
        delete w_;
    }

    // Close, Close All and closing the window, each with its answers to the
    // save question for the tabs a1.html ... a<count>.html.
    void closing_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("current"); // tab shown before the command, from 1
        QTest::addColumn<QList<int>>("modified");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("askedAbout");
        QTest::addColumn<QStringList>("remaining");
        QTest::addColumn<QString>("currentAfter");
        QTest::addColumn<QList<int>>("saved");

        QTest::newRow("close all, Cancel at the third of five")
            << "CloseAll" << 5 << 5 << QList<int>{3} << QStringList{"Cancel"}
            << QStringList{"a3.html"} << QStringList{"a1.html", "a2.html", "a3.html"} << "a3.html"
            << QList<int>{};
        QTest::newRow("close all, Yes and No")
            << "CloseAll" << 5 << 1 << QList<int>{2, 5} << QStringList{"Yes", "No"}
            << QStringList{"a5.html", "a2.html"} << QStringList{} << QString() << QList<int>{5};
        QTest::newRow("close, unchanged middle tab: the last becomes current")
            << "Close" << 3 << 2 << QList<int>{} << QStringList{} << QStringList{}
            << QStringList{"a1.html", "a3.html"} << "a3.html" << QList<int>{};
        QTest::newRow("close, Cancel keeps the tab, the last becomes current")
            << "Close" << 3 << 2 << QList<int>{2} << QStringList{"Cancel"} << QStringList{"a2.html"}
            << QStringList{"a1.html", "a2.html", "a3.html"} << "a3.html" << QList<int>{};
        QTest::newRow("close, Yes saves the last tab")
            << "Close" << 1 << 1 << QList<int>{1} << QStringList{"Yes"} << QStringList{"a1.html"}
            << QStringList{} << QString() << QList<int>{1};
        QTest::newRow("close, No drops the changes")
            << "Close" << 2 << 1 << QList<int>{1} << QStringList{"No"} << QStringList{"a1.html"}
            << QStringList{"a2.html"} << "a2.html" << QList<int>{};
        QTest::newRow("window, Cancel at the second-to-last")
            << "Query" << 3 << 1 << QList<int>{2, 3} << QStringList{"No", "Cancel"}
            << QStringList{"a3.html", "a2.html"} << QStringList{"a1.html", "a2.html"} << "a2.html"
            << QList<int>{};
        QTest::newRow("window, all closed")
            << "Query" << 3 << 3 << QList<int>{1} << QStringList{"Yes"} << QStringList{"a1.html"}
            << QStringList{} << QString() << QList<int>{1};
    }
    void closing() {
        QFETCH(QString, command);
        QFETCH(int, count);
        QFETCH(int, current);
        QFETCH(QList<int>, modified);
        QFETCH(QStringList, answers);
        QFETCH(QStringList, askedAbout);
        QFETCH(QStringList, remaining);
        QFETCH(QString, currentAfter);
        QFETCH(QList<int>, saved);

        for (int i = 1; i <= count; ++i)
            open(QString("a%1.html").arg(i));
        for (int m : modified)
            modify(m - 1);
        w_->SelectTab(current - 1);
        w_->OpenFilesTabChange();
        w_->ProjectFile = path("site.qpj");
        w_->TreeProj->addTopLevelItem(new QTreeWidgetItem({"site.qpj"}));

        ScriptedUi ui;
        for (const QString& answer : answers)
            ui.expectMessage(button(answer), "Do you want to save the changes to");
        if (command == "Close")
            w_->Command("Close1")->trigger();
        else if (command == "CloseAll")
            w_->Command("CloseAll1")->trigger();
        else if (w_->close())
            QTRY_VERIFY(w_.isNull());

        QCOMPARE(ui.asked().size(), askedAbout.size());
        for (int i = 0; i < askedAbout.size(); ++i) {
            QCOMPARE(ui.asked()[i].caption, "Warning");
            QCOMPARE(ui.asked()[i].text, "Do you want to save the changes to " + askedAbout[i] + " ?");
            QCOMPARE(ui.asked()[i].icon, Ui::Icon::Warning);
            QCOMPARE(ui.asked()[i].buttons, Ui::Yes | Ui::No | Ui::Cancel);
        }
        QCOMPARE(ui.beeps(), askedAbout.size());
        for (int i = 1; i <= count; ++i)
            QCOMPARE(readFile(path(QString("a%1.html").arg(i))),
                     QByteArray(saved.contains(i) ? "xtext\r\n" : "text\r\n"));
        if (!w_)
            return; // the window closed
        QCOMPARE(tabs(), remaining);
        if (!remaining.isEmpty()) {
            QCOMPARE(currentTab(), currentAfter);
            QCOMPARE(w_->CurrentFile->path(), path(currentAfter));
            QCOMPARE(w_->Editor->path(), path(currentAfter));
            QCOMPARE(w_->windowTitle(), "Quillomatic - " + path(currentAfter));
        }
        // Close All ends the project, also after Cancel.
        const bool projectClosed = command == "CloseAll";
        QCOMPARE(w_->ProjectFile.isEmpty(), projectClosed);
        QCOMPARE(w_->TreeProj->topLevelItemCount(), projectClosed ? 0 : 1);
        if (remaining.isEmpty() && command != "Query") {
            QCOMPARE(w_->windowTitle(), "Quillomatic " + w_->ProjectFile);
            QCOMPARE(w_->StatusText(1), QString());
            QVERIFY(w_->Editor->isHidden());
            QVERIFY(w_->OpenFilesTab->isHidden());
            QCOMPARE(w_->CurrentFile, nullptr);
        }
    }

    // A save that cannot be written is reported and ends the command with
    // its tab open and still modified.
    void failedSaveKeepsTheTab() {
        QDir(files_->path()).mkdir("gone");
        open("keep.html");
        open("gone/page.html", "old\r\n");
        w_->Editor->insertAt(0, "new ");
        QVERIFY(QDir(path("gone")).removeRecursively());

        ScriptedUi ui;
        ui.expectMessage(Ui::No, "Cannot save");
        w_->Command("Save1")->trigger();
        QVERIFY(w_->Editor->isModified());
        ui.expectSaveFile(path("no/such/folder/b.html")).expectMessage(Ui::No, "Cannot save");
        w_->Command("SaveAs1")->trigger();
        QCOMPARE(currentTab(), "page.html");
        QCOMPARE(w_->CurrentFile->path(), path("gone/page.html"));

        ui.expectMessage(Ui::Yes, "page.html ?").expectMessage(Ui::No, "Cannot save");
        w_->Command("Close1")->trigger();
        QCOMPARE(tabs(), QStringList({"keep.html", "page.html"}));
        QCOMPARE(currentTab(), "page.html");
        QVERIFY(w_->Editor->isModified());

        ui.expectMessage(Ui::Yes, "page.html ?").expectMessage(Ui::No, "Cannot save");
        QVERIFY(!w_->close());
        QCOMPARE(tabs(), QStringList({"keep.html", "page.html"}));
        QVERIFY(ui.allAnswered());
    }

    // Files come back byte for byte: encoding, line breaks and NUL bytes as
    // they were, through a tab switch and Save All.
    void roundTrip_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("gainsBom"); // read otherwise by a browser without one
        QTest::newRow("UTF-8, CR LF") << QByteArray("<p>caf\xc3\xa9 \xe2\x82\xac</p>\r\n\r\nend") << true;
        QTest::newRow("Latin-1 that says so, LF")
            << QByteArray("<meta charset=iso-8859-1>\n<p>caf\xe9</p>\n<p>na\xefve</p>\n") << false;
        QTest::newRow("UTF-8 with BOM") << QByteArray("\xef\xbb\xbf<p>\xc3\xa9</p>\r\n") << false;
        QTest::newRow("NUL bytes") << QByteArray("a\0b\r\n\0\0end", 11) << false;
    }
    void roundTrip() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, gainsBom);
        const QString file = open("doc.html", bytes);
        open("other.html");
        w_->SelectTab(0);
        w_->OpenFilesTabChange();
        QVERIFY(!w_->Editor->isModified());
        w_->Command("SaveAll1")->trigger();
        QCOMPARE(readFile(file), bytes);

        // An edit keeps the file's encoding and line breaks.
        w_->SelectTab(0);
        w_->OpenFilesTabChange();
        w_->Editor->insertAt(0, "x\n");
        const bool crlf = bytes.contains("\r\n");
        w_->Command("Save1")->trigger();
        const QByteArray head = crlf ? "x\r\n" : "x\n";
        QByteArray expected = bytes;
        expected.insert(bytes.startsWith("\xef\xbb\xbf") ? 3 : 0, head);
        if (gainsBom)
            expected.prepend("\xef\xbb\xbf");
        QCOMPARE(readFile(file), expected);
        QVERIFY(!w_->Editor->isModified());
    }

    void openingFiles() {
        ScriptedUi ui;
        QDir(files_->path()).mkdir("sub");
        const QString a = open("a.html", "first\n");
        const QString b = open("sub/a.html");
        // Two files of one name: two tabs with the same text.
        QCOMPARE(tabs(), QStringList({"a.html", "a.html"}));
        QCOMPARE(w_->windowTitle(), "Quillomatic - " + b);
        QCOMPARE(w_->StatusText(1), "Active file: " + b);
        QCOMPARE(w_->Command("Recent1")->text(), b);
        QCOMPARE(w_->Command("Recent2")->text(), a);
        QVERIFY(w_->Editor->isVisible());

        // An open file is shown, not read again; the recent list stays.
        w_->SelectTab(0);
        w_->OpenFilesTabChange();
        w_->Editor->insertAt(0, "unsaved ");
        w_->SelectTab(1);
        w_->OpenFilesTabChange();
        w_->OpenDocument(a);
        QCOMPARE(tabs().size(), 2);
        QCOMPARE(w_->OpenFilesTab->currentIndex(), 0);
        QCOMPARE(w_->Editor->text(), "unsaved first\n");
        QCOMPARE(w_->Command("Recent1")->text(), b);

        // Another letter case is another file name.
        writeFile(path("A.HTML"), "upper");
        w_->OpenDocument(path("A.HTML"));
        QCOMPARE(tabs().size(), 3);

        // With a project open the caption names the project; a missing file
        // is reported and not offered to the project; a folder is said to
        // be no file to open.
        w_->ProjectFile = path("site.qpj");
        writeFile(path("c.html"), "c");
        platform::IniFile(w_->ProjectFile).writeString("HTM/HTML Files", "c.html", path("c.html"));
        w_->OpenDocument(path("c.html"));
        QCOMPARE(w_->windowTitle(), "Quillomatic " + path("site.qpj"));
        ui.expectMessage(Ui::Ok, "does not exist");
        w_->OpenDocument(path("missing.html"));
        QCOMPARE(ui.asked().last().caption, "Error opening file");
        QCOMPARE(ui.asked().last().text, "The file [ " + path("missing.html") + " ] does not exist.");
        QCOMPARE(ui.asked().last().icon, Ui::Icon::Error);
        ui.expectMessage(Ui::Ok, "is a folder");
        w_->OpenDocument(path("sub"));
        QCOMPARE(ui.asked().last().caption, "Error opening file");
        QCOMPARE(ui.asked().last().text, "[ " + path("sub") + " ] is a folder, not a file to open.");
        // A named pipe is refused without waiting for a writer.
        QCOMPARE(mkfifo(QFile::encodeName(path("pipe.html")).constData(), 0600), 0);
        ui.expectMessage(Ui::No, "not a regular file");
        w_->OpenDocument(path("pipe.html"));
        QCOMPARE(tabs().size(), 4);
        QCOMPARE(w_->CurrentFile->path(), path("c.html"));
        QCOMPARE(w_->Editor->text(), "c");
    }

    void openDialogRecentDropAndExplorer() {
        ScriptedUi ui;
        const QString a = path("a.html"), b = path("b.txt"), logo = path("logo.JPG");
        writeFile(a, "a");
        writeFile(b, "b");
        QImage(4, 4, QImage::Format_RGB32).save(logo, "JPG");

        ui.expectOpenFile(QString()).expectOpenFile(a);
        w_->Command("Open1")->trigger(); // Cancel
        QCOMPARE(tabs(), QStringList());
        w_->Command("TbOpen")->trigger();
        QCOMPARE(tabs(), QStringList{"a.html"});

        emit w_->Editor->filesDropped({b});
        QCOMPARE(tabs(), QStringList({"a.html", "b.txt"}));

        // Recent2 is a.html; a project entry in the list is no document,
        // and one that is gone closes nothing.
        w_->Command("Recent12")->trigger();
        QCOMPARE(currentTab(), "a.html");
        w_->AddRecentFile(path("site.qpj"));
        ui.expectMessage(Ui::Ok, "The file [ " + path("site.qpj") + " ] does not exist.");
        w_->Command("Recent1")->trigger();
        QCOMPARE(tabs().size(), 2);

        // The explorer shows pictures in the previewer and opens the rest.
        ImageForm = new TImageForm(w_);
        w_->SelectFolder(files_->path());
        w_->Filter1->setCurrentText("All Files (*.*)");
        const auto item = [this](const QString& file) {
            const QAbstractItemModel* model = w_->FList1->model();
            const QModelIndex folder = w_->FList1->rootIndex();
            for (int row = 0; row < model->rowCount(folder); ++row)
                if (model->index(row, 0, folder).data().toString() == QFileInfo(file).fileName())
                    return model->index(row, 0, folder);
            return QModelIndex();
        };
        QTRY_VERIFY(item(logo).isValid() && item(b).isValid());
        int previews = 0;
        ui.expectDialog([&](QDialog&) {
            previews += ImageForm->ViewOnly;
            return int(QDialog::Rejected);
        });
        w_->FList1->setCurrentIndex(item(logo));
        w_->FList1DblClick();
        QCOMPARE(previews, 1);
        w_->FList1->setCurrentIndex(item(b));
        w_->FList1DblClick();
        QCOMPARE(currentTab(), "b.txt");
        QCOMPARE(tabs().size(), 2);
        QVERIFY(ui.allAnswered());
        ImageForm = nullptr;
    }

    // Each tab keeps its own text, caret and undo history; an author's
    // click on a tab swaps its document in.
    void switchingTabs() {
        open("one.html", "one\n");
        open("two.html", "two\n");
        w_->Editor->insertAt(3, "!");
        w_->Editor->setCaretPosition(2);
        w_->OpenFilesTab->setCurrentIndex(0); // as a click does
        QCOMPARE(w_->Editor->text(), "one\n");
        QVERIFY(!w_->Editor->isUndoAvailable());
        QCOMPARE(w_->StatusText(1), "Active file: " + path("one.html"));
        w_->OpenFilesTab->setCurrentIndex(1);
        QCOMPARE(w_->Editor->text(), "two!\n");
        QCOMPARE(w_->Editor->caretPosition(), 2);
        QVERIFY(w_->Editor->isModified());
        w_->Editor->undo();
        QCOMPARE(w_->Editor->text(), "two\n");
    }

    // A closed tab's text is freed, also when the page was shown again from
    // another tab before it closed: five rounds of a 1 MB page that stayed
    // would hold more than 10 MB. (Under LeakSanitizer, the suite's end
    // finds any text that no tab holds.)
    void closedTabsFreeTheirText() {
        const QByteArray page = QByteArray("<p>Some text, a line of it.</p>\r\n").repeated(32 * 1024);
        auto round = [&] {
            open("big.html", page);
            open("small.html");
            w_->OpenFilesTab->setCurrentIndex(0); // the page shown again
            w_->Command("Close1")->trigger();
            w_->Command("Close1")->trigger();
            QCOMPARE(tabs(), QStringList());
        };
        round();
        const std::size_t before = heapInUse();
        for (int i = 0; i < 5; ++i)
            round();
        const std::size_t after = heapInUse();
        QVERIFY2(after < before + (2 << 20),
                 qPrintable(QStringLiteral("%1 kB more after five rounds")
                                .arg((qint64(after) - qint64(before)) / 1024)));
    }

    void saveAs() {
        const QString one = open("one.html", "one\n");
        w_->Editor->insertAt(0, "1");
        ScriptedUi ui;
        ui.expectSaveFile(QString()).expectSaveFile(path("renamed.html"));
        w_->Command("SaveAs1")->trigger(); // Cancel
        QCOMPARE(currentTab(), "one.html");
        QVERIFY(w_->Editor->isModified());
        w_->Command("SaveFileAs1")->trigger();
        QCOMPARE(ui.asked().last().caption, "Create New File");
        QCOMPARE(readFile(path("renamed.html")), "1one\n");
        QCOMPARE(readFile(one), "one\n");
        QCOMPARE(currentTab(), "renamed.html");
        QCOMPARE(w_->CurrentFile->path(), path("renamed.html"));
        QVERIFY(!w_->Editor->isModified());
        // The caption and status bar keep the old path until a tab is shown.
        QCOMPARE(w_->windowTitle(), "Quillomatic - " + one);
        QCOMPARE(w_->LocateFilename(one), -1);
        QCOMPARE(w_->LocateFilename(path("renamed.html")), 0);
    }

    // One file is held by one tab at most, whatever makes a tab or a copy
    // take it: the tab that held it closes first, after its own save
    // question when it has changes; Cancel changes nothing. Save All then
    // writes the newcomer's text.
    void onePathOneTab_data() {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("answer"); // "" when the held tab has no changes
        for (const char* route : {"save as", "new page", "project copy"})
            for (const char* answer : {"", "Yes", "No", "Cancel"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(route, *answer ? answer : "unchanged")))
                    << route << answer;
    }
    void onePathOneTab() {
        QFETCH(QString, route);
        QFETCH(QString, answer);
        const bool copy = route == "project copy";
        QVERIFY(QDir(files_->path()).mkpath("site/js-bin") && QDir(files_->path()).mkpath("e"));
        if (copy) {
            QString error;
            QVERIFY(projects::writeNewProject(path("site/site.qpj"), QString(), &error));
            w_->OpenProject(path("site/site.qpj"));
        }
        const QString held = path(copy ? "site/js-bin/menu.js" : "a.html");
        writeFile(held, "held\r\n");
        {
            ScriptedUi setUp; // not a member: Add File copies over it
            if (copy)
                setUp.expectMessage(Ui::No, "Do you want to add the file");
            w_->OpenDocument(held);
        }
        if (!answer.isEmpty())
            w_->Editor->insertAt(0, "edit ");
        const QString newcomer = copy ? path("e/menu.js") : open("b.html", "mine\r\n");
        if (copy)
            writeFile(newcomer, "copy\r\n");

        ScriptedUi ui;
        if (route == "project copy") {
            ui.expectOpenFile(newcomer);
            if (!answer.isEmpty())
                ui.expectMessage(button(answer), "menu.js ?");
            w_->Command("TbAdd")->trigger();
        } else {
            ui.expectSaveFile(held);
            if (!answer.isEmpty())
                ui.expectMessage(button(answer), "a.html ?");
            w_->Command(route == "save as" ? "SaveAs1" : "HTMLFile1")->trigger();
        }
        QVERIFY(ui.allAnswered());
        const bool kept = answer == "Cancel";
        // The document that was shown is shown again.
        const QString shown = kept || copy ? newcomer : held;
        QCOMPARE(w_->CurrentFile->path(), shown);

        QStringList holders;
        for (int i = 0; i < w_->DocumentCount(); ++i) {
            w_->SelectTab(i);
            w_->OpenFilesTabChange();
            if (w_->CurrentFile->path() == held)
                holders << w_->Editor->text();
        }
        // A copy made over the held file is held by no tab.
        QCOMPARE(holders.size(), copy && !kept ? 0 : 1);
        w_->Command("SaveAllOpenFiles1")->trigger();
        const QByteArray written = readFile(held);
        if (kept)
            QCOMPARE(written, "edit held\r\n");
        else if (route == "new page")
            QVERIFY2(written.startsWith("<!DOCTYPE"), written.constData());
        else
            QCOMPARE(written, copy ? "copy\r\n" : "mine\r\n");
    }

    // A file open already is found by any path that names it: its tab is
    // shown, with its changes, and no second tab opens.
    void openingThroughAnotherPath() {
        const QString page = open("a.html", "a\r\n");
        w_->Editor->insertAt(0, "x");
        open("b.html");
        QVERIFY(QFile::link(page, path("link.html")));
        QVERIFY(QDir(files_->path()).mkpath("sub"));
        for (const QString& other : {path("sub/../a.html"), path("link.html")}) {
            w_->OpenDocument(other);
            QCOMPARE(tabs(), QStringList({"a.html", "b.html"}));
            QCOMPARE(w_->CurrentFile->path(), page);
            QCOMPARE(w_->Editor->text(), "xa\n");
            w_->SelectTab(1);
            w_->OpenFilesTabChange();
        }
    }

    // Save All writes every document, changed or not, and ends on the first.
    void saveAll() {
        const QString one = open("one.html", "one\n");
        const QString two = open("two.html", "two\n");
        writeFile(one, "changed on disk");
        writeFile(two, "changed on disk");
        w_->Command("SaveAllOpenFiles1")->trigger();
        QCOMPARE(readFile(one), "one\n");
        QCOMPARE(readFile(two), "two\n");
        QCOMPARE(w_->OpenFilesTab->currentIndex(), 0);
    }

    // The state of the real window's commands as documents and a project
    // come and go.
    void commandStateOfTheWindow() {
        auto enabled = [this](const char* name) { return w_->Command(name)->isEnabled(); };
        auto visible = [this](const char* name) { return w_->Command(name)->isVisible(); };
        QVERIFY(!visible("Edit1") && !visible("HTML1") && !visible("JavaScript1"));
        QVERIFY(!enabled("Save1") && !enabled("Close1") && !enabled("CloseAll1"));
        QVERIFY(!enabled("EditorProperties1") && !enabled("SearchHelp1"));
        QVERIFY(enabled("TbSave") && enabled("Open1"));

        open("a.html");
        QVERIFY(visible("Edit1") && visible("Search1") && visible("StyleSheets1"));
        QVERIFY(enabled("Save1") && enabled("Close1") && enabled("CloseAll1") && enabled("TbFont"));
        QVERIFY(!enabled("SaveProject2"));

        w_->ProjectFile = path("site.qpj");
        w_->Command("Close1")->trigger();
        QVERIFY(!visible("Edit1") && !enabled("Save1"));
        // (The project commands whose handlers are built follow it too.)
        QVERIFY(enabled("CloseAll1") && enabled("SaveProject2"));
        QCOMPARE(w_->windowTitle(), "Quillomatic " + path("site.qpj"));
        w_->Command("CloseAll1")->trigger();
        QVERIFY(!enabled("CloseAll1") && !enabled("SaveProject2"));
        QCOMPARE(w_->windowTitle(), "Quillomatic ");
    }

    void editorOptions() {
        open("a.html", "<a href=x>\tb</a>");
        const int anchor = int(HtmlClass::AnchorTags);
        ScriptedUi ui;
        ui.expectDialog(
              [](QDialog& d) {
                  // Neither the window's 4 nor the control's own 8: a
                  // document that did not take it over would show.
                  d.findChild<QSpinBox*>("TabWidth")->setValue(6);
                  d.findChild<QListWidget*>("ClassList")->setCurrentRow(int(HtmlClass::AnchorTags));
                  d.findChild<QCheckBox*>("CheckBold")->click();
                  d.findChild<QPushButton*>("ButtonTextColor")->click();
                  d.findChild<QPushButton*>("ButtonBackColor")->click(); // Cancel
                  d.findChild<QPushButton*>("ButtonOK")->click();
                  return d.result();
              },
              "FormEditorOptions")
            .expectColor(QColor(255, 0, 0))
            .expectColor(std::nullopt);
        w_->Command("TbFont")->trigger();

        const HtmlClassStyle expected{QColor(255, 0, 0), QColor(255, 255, 255), true, false};
        QCOMPARE(w_->SyntaxMemoParser1->styles()[anchor], expected);
        QCOMPARE(loadHtmlStyles()[anchor], expected);
        QCOMPARE(w_->Editor->tabWidth(), 6);
        // Another document shows with the same settings.
        open("b.html");
        QCOMPARE(w_->Editor->tabWidth(), 6);
        QCOMPARE(w_->SyntaxMemoParser1->styles()[anchor], expected);

        // Cancel changes nothing.
        ui.expectDialog(
            [](QDialog& d) {
                d.findChild<QSpinBox*>("TabWidth")->setValue(2);
                d.findChild<QCheckBox*>("CheckItalic")->click();
                d.reject();
                return d.result();
            },
            "FormEditorOptions");
        w_->Command("EditorProperties1")->trigger();
        QCOMPARE(w_->Editor->tabWidth(), 6);
        QCOMPARE(loadHtmlStyles()[anchor], expected);
    }

    // The margin line stands after the column set in Editor Options, in
    // whatever font the text is drawn.
    void rightMarginStandsAtItsColumn_data() {
        QTest::addColumn<QFont>("font");
        QTest::addColumn<int>("column");
        const QFont desktop = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        QFont large = desktop;
        large.setPointSize(desktop.pointSize() * 2);
        QTest::newRow("desktop font") << desktop << 80;
        QTest::newRow("fixed-pitch font") << QFontDatabase::systemFont(QFontDatabase::FixedFont) << 80;
        QTest::newRow("large desktop font") << large << 40;
    }
    void rightMarginStandsAtItsColumn() {
        QFETCH(QFont, font);
        QFETCH(int, column);
        open("wide.html", QByteArray(column + 20, '0'));
        for (int style = 0; style < HtmlClassCount; ++style)
            w_->SyntaxMemoParser1->setFont(font, style);
        ScriptedUi ui;
        ui.expectDialog(
            [column](QDialog& d) {
                d.findChild<QSpinBox*>("RightMargin")->setValue(column);
                d.findChild<QPushButton*>("ButtonOK")->click();
                return d.result();
            },
            "FormEditorOptions");
        w_->Command("EditorProperties1")->trigger();
        QCOMPARE(w_->Editor->rightMargin(), column);

        w_->ToolWinEx->hide();
        w_->resize(1800, 400);
        w_->show();
        QVERIFY(QTest::qWaitForWindowExposed(w_));
        const QColor edge(255, 0, 255);
        w_->Editor->setEdgeColor(edge);
        const QImage shot = w_->Editor->viewport()->grab().toImage();
        // Below the one line of text only the margin line is drawn.
        const int y = shot.height() - 5;
        int drawnAt = -1;
        for (int x = 0; x < shot.width() && drawnAt < 0; ++x)
            if (shot.pixelColor(x, y) == edge)
                drawnAt = x;
        const auto xOf = [this](int pos) {
            return int(w_->Editor->SendScintilla(QsciScintilla::SCI_POINTXFROMPOSITION, 0UL, long(pos)));
        };
        QVERIFY2(std::abs(drawnAt - xOf(column)) <= 3,
                 qPrintable(QString("line at %1, column %2 at %3").arg(drawnAt).arg(column).arg(xOf(column))));
    }
};

// The Editor Options dialog on its own.
class TestEditorOptionsDialog : public QObject {
    Q_OBJECT
private slots:
    // A colour swatch shows its edge on the button whatever the colour,
    // also white on a white button.
    void swatchesShowTheirEdge_data() {
        QTest::addColumn<QColor>("colour");
        QTest::newRow("white") << QColor(Qt::white);
        QTest::newRow("black") << QColor(Qt::black);
        QTest::newRow("the button's own") << QPushButton().palette().color(QPalette::Button);
    }
    void swatchesShowTheirEdge() {
        QFETCH(QColor, colour);
        EditorOptions options;
        options.styles[0].text = colour;
        options.styles[0].background = colour;
        TFormEditorOptions dialog(options);
        for (QPushButton* button : {dialog.ButtonTextColor, dialog.ButtonBackColor}) {
            const QImage image = button->icon().pixmap(16, 16).toImage();
            const QColor ground = button->palette().color(QPalette::Button);
            QCOMPARE(image.pixelColor(8, 8), colour);
            // The outer ring, or the one inside it, stands out from the
            // button all round.
            const auto standsOut = [&](int ring) {
                for (int i = ring; i < 16 - ring; ++i)
                    for (const QPoint p : {QPoint(i, ring), QPoint(i, 15 - ring), QPoint(ring, i), QPoint(15 - ring, i)})
                        if (std::abs(qGray(image.pixel(p)) - qGray(ground.rgb())) < 96)
                            return false;
                return true;
            };
            QVERIFY2(standsOut(0) || standsOut(1), qPrintable(button->objectName()));
        }
    }
};

// The rules that need no window.
class TestDocumentRules : public QObject {
    Q_OBJECT
private slots:
    void fileKinds_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("project");
        QTest::addColumn<bool>("image");
        QTest::newRow("site.qpj") << "/w/site.qpj" << true << false;
        QTest::newRow("SITE.QPJ") << "/w/SITE.QPJ" << true << false;
        QTest::newRow("site.Qpj") << "/w/site.Qpj" << true << false;
        QTest::newRow("site.qpj.bak") << "/w/site.qpj.bak" << false << false;
        QTest::newRow("folder.qpj/page") << "/w/dir.qpj/page" << false << false;
        QTest::newRow("logo.JPG") << "/w/logo.JPG" << false << true;
        QTest::newRow("a.gif, b.bmp") << "/w/a.gif" << false << true;
        QTest::newRow("icon.ico") << "/w/icon.ico" << false << true;
        QTest::newRow("photo.jpeg") << "/w/photo.jpeg" << false << false;
        QTest::newRow("pic.png") << "/w/pic.png" << false << false;
    }
    void fileKinds() {
        QFETCH(QString, path);
        QFETCH(bool, project);
        QFETCH(bool, image);
        QCOMPARE(documents::isProjectPath(path), project);
        QCOMPARE(documents::isPreviewImage(path), image);
    }
};

static int documentTabsMain(int argc, char** argv) {
    QApplication app(argc, argv);
    TestDocumentTabs tabs;
    TestEditorOptionsDialog options;
    TestDocumentRules rules;
    return QTest::qExec(&tabs, argc, argv) | QTest::qExec(&options, argc, argv)
           | QTest::qExec(&rules, argc, argv);
}
OLV_TEST_SUITE_MAIN(documentTabsMain)

#include "tst_document_tabs.moc"
