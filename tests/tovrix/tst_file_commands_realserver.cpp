// Tovrix's remote file commands against a real FTP server (pyftpdlib,
// started by the test on 127.0.0.1): what renaming, deleting, making and
// removing folders, permissions and raw commands do to the served folder,
// and viewing a remote file through a private temporary copy.

#include "tests/support/ProtocolRunner.h"
#include "TovrixSettings.h"
#include "WindowSession.h"
#include "tests/support/Suites.h"
#include "tovrix/Chmod.h"
#include "tovrix/Main.h"
#include "tests/support/Files.h"
#include "tests/support/PyFtpdServer.h"
#include "tests/support/Requirements.h"
#include "tests/support/ScriptedUi.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace ftptest;
using platform::Ui;
using testsupport::readFile;
using testsupport::ScriptedUi;
using testsupport::writeFile;
using tovrix::TFormMain;

// Runs each remote command through the main window against a live server and checks the outcome
// twice: in the served folder on disk, read through remote(), and in the window's lists and log.
// The server and its root folder live for the whole run, while each test gets a new window and an
// emptied root.
class TestFileCommandsRealServer : public QObject {
    Q_OBJECT
    QTemporaryDir home_;
    // Made in initTestCase only after the Python check passes. It is served for every test and
    // emptied by init() between them.
    std::unique_ptr<QTemporaryDir> root_; // served
    // Started once in initTestCase on root_; each window connects to its port.
    testsupport::PyFtpdServer server_;
    // Rebuilt by connected() for each test and destroyed in cleanup(), so no session or selection
    // carries over between tests.
    std::unique_ptr<TFormMain> window_;

    // The server-side path of a name, read and written directly on disk. Tests use it to set up
    // files before connecting and to check what a command did.
    QString remote(const QString& name) const { return root_->filePath(name); }
    // The window's log pane. Commands are shown there as "> ..." lines, replies as "< ..." lines,
    // and failures as "Error: ..." lines.
    QString log() const { return window_->Memo1->toPlainText(); }

    // On a failed connection it only warns, with the log attached, and still returns the window.
    // The test's own assertions then fail, and the warning shows why.
    TFormMain* connected() {
        window_ = quickConnected(server_.port());
        if (!window_->FTPC1->Connected())
            qWarning("Not connected: %s", qPrintable(log()));
        return window_.get();
    }

private slots:
    void initTestCase() {
        OLV_REQUIRE_INSTALLED(!testsupport::PyFtpdServer::pythonWithPyftpdlib().isEmpty(),
                              "python3-pyftpdlib is not installed: no tests against a real FTP server");
        // Points the user's home at a private temporary folder before any window is made.
        useHome(home_.path());
        root_ = std::make_unique<QTemporaryDir>();
        // Fails the whole run with the server's own error text if it cannot start.
        QVERIFY2(server_.start(root_->path()), qPrintable(server_.error()));
    }
    void init() {
        // Empties the served root before each test, including folders and links, so listings hold
        // only what the test creates. Any entry that cannot be removed fails the test.
        for (const QFileInfo& entry : QDir(root_->path()).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot))
            QVERIFY(entry.isDir() ? QDir(entry.filePath()).removeRecursively() : QFile::remove(entry.filePath()));
    }
    // Destroys the window, and with it the connection, after each test.
    void cleanup() { window_.reset(); }

    void renameDeleteAndFolders() {
        writeFile(remote("a.html"), "a");
        writeFile(remote("b.css"), "b");
        writeFile(remote("c.js"), "c");
        QVERIFY(QDir(root_->path()).mkpath("old/inner"));
        QVERIFY(QDir(root_->path()).mkpath("gone"));
        ScriptedUi ui;
        TFormMain* w = connected();

        // Each UI answer is queued before the command that asks for it is triggered. The
        // ScriptedUi replies to prompts in the order they were queued.
        selectOnly(w->RemoteFiles, {"a.html"});
        ui.expectInput("index.html");
        w->Command("RenameFile2")->trigger();
        QCOMPARE(readFile(remote("index.html")), "a");
        QVERIFY(!QFile::exists(remote("a.html")));
        QVERIFY(captions(w->RemoteFiles).contains("index.html"));

        selectOnly(w->RemoteDirs, {"old"});
        ui.expectInput("new");
        w->Command("RenameDirectory1")->trigger();
        QVERIFY(QFileInfo(remote("new/inner")).isDir());
        QCOMPARE(captions(w->RemoteDirs), (QStringList{"gone", "new"}));

        selectOnly(w->RemoteFiles, {"b.css", "c.js", "index.html"});
        // The first answer, No, is checked against the question text and applies to the first
        // selected file, b.css, which stays. YesToAll then deletes the rest, c.js and index.html,
        // without asking again.
        ui.expectMessage(Ui::No, "Are you sure you want to delete the selected file(files)?")
            .expectMessage(Ui::YesToAll);
        w->Command("DeleteFile2")->trigger();
        QVERIFY(QFile::exists(remote("b.css")));
        QVERIFY(!QFile::exists(remote("c.js")) && !QFile::exists(remote("index.html")));
        QCOMPARE(captions(w->RemoteFiles), QStringList{"b.css"});

        ui.expectInput("made here");
        // The answer to the folder-name prompt may hold a space; the folder is created under
        // exactly that name.
        w->Command("Remote1")->trigger();
        QVERIFY(QFileInfo(remote("made here")).isDir());

        // A folder that is not empty stays, and says why in the log.
        selectOnly(w->RemoteDirs, {"gone", "new"});
        // "gone" is empty and is removed. "new" still holds "inner", so the server refuses it with
        // a 550 reply.
        ui.expectMessage(Ui::Yes, "Are you sure you want to delete the selected directories?");
        w->Command("RemoteDirectory1")->trigger();
        QVERIFY(!QFileInfo::exists(remote("gone")));
        QVERIFY(QFileInfo::exists(remote("new")));
        QVERIFY2(log().contains("\nError: 550 "), qPrintable(log()));
        // The folder list is refreshed after the partial delete: "gone" has left, and "made here"
        // from the earlier command now shows.
        QCOMPARE(captions(w->RemoteDirs), (QStringList{"made here", "new"}));

        selectOnly(w->RemoteDirs, {"new"});
        ui.expectInput("new");
        // The prompt is answered with the folder name, and the remote current folder becomes
        // "/new", whose only entry is "inner".
        w->Command("ChangeDirectory2")->trigger();
        QCOMPARE(w->CurrentRemoteDir, "/new");
        QCOMPARE(captions(w->RemoteDirs), QStringList{"inner"});
        w->Command("UpDirectory2")->trigger();
        QCOMPARE(w->CurrentRemoteDir, "/");
        QVERIFY(ui.allAnswered());
        // The 550 refusal above is the only error in the whole sequence.
        QCOMPARE(log().count("Error:"), 1);
    }

    // A link listed among the folders goes by itself, never what it leads
    // to: the folder and the file behind the two links stay whole.
    void deleteLinksKeepsTheirTargets() {
        QVERIFY(QDir(root_->path()).mkpath("real"));
        writeFile(remote("real/inside.html"), "i");
        writeFile(remote("page.html"), "p");
        // Both links use relative targets, so they resolve inside the served root.
        QVERIFY(QFile::link("real", remote("alias")));
        QVERIFY(QFile::link("page.html", remote("pagelink")));
        ScriptedUi ui;
        TFormMain* w = connected();
        // Both links are listed among the folders as "name -> target", even the one that leads to
        // a file.
        QCOMPARE(captions(w->RemoteDirs), (QStringList{"alias -> real", "pagelink -> page.html", "real"}));
        selectOnly(w->RemoteDirs, {"alias -> real", "pagelink -> page.html"});
        ui.expectMessage(Ui::Yes, "Are you sure you want to delete the selected directories?");
        w->Command("RemoteDirectory1")->trigger();
        QVERIFY(ui.allAnswered());
        // isSymLink is false for a path that no longer exists, so this checks that both links are
        // gone.
        QVERIFY(!QFileInfo(remote("alias")).isSymLink() && !QFileInfo(remote("pagelink")).isSymLink());
        QCOMPARE(readFile(remote("real/inside.html")), "i");
        QCOMPARE(readFile(remote("page.html")), "p");
        QCOMPARE(captions(w->RemoteDirs), QStringList{"real"});
        QVERIFY2(!log().contains("Error"), qPrintable(log()));
    }

    // A link whose name holds " -> " is listed with two arrows: no command
    // goes for it, so the file whose name the first arrow would give stays,
    // and so does the link.
    void linkWhoseNameCannotBeRead() {
        QVERIFY(QDir(root_->path()).mkpath("realdir"));
        writeFile(remote("victim"), "x");
        QVERIFY(QFile::link("realdir", remote("victim -> x")));
        ScriptedUi ui;
        TFormMain* w = connected();
        // The caption reads two ways: a link "victim" to "x -> realdir", or a link "victim -> x"
        // to "realdir". The first reading would name the plain file "victim".
        QCOMPARE(captions(w->RemoteDirs), (QStringList{"realdir", "victim -> x -> realdir"}));
        selectOnly(w->RemoteDirs, {"victim -> x -> realdir"});
        ui.expectMessage(Ui::Ok, "\"victim -> x -> realdir\" can not be read from the server's listing");
        w->Command("RemoteDirectory3")->trigger();
        QVERIFY(ui.allAnswered());
        QCOMPARE(readFile(remote("victim")), "x");
        QVERIFY(QFileInfo(remote("victim -> x")).isSymLink());
        QVERIFY2(!log().contains("DELE") && !log().contains("RMD"), qPrintable(log()));
    }

    // A long reply that ends keeps the session: STAT of a folder of 20,000
    // entries, one line each, then a listing.
    void longReplyKeepsTheSession() {
        QVERIFY(QDir(root_->path()).mkpath("big"));
        // Each file is created empty: opening for writing makes it, and the temporary QFile closes
        // it at once.
        for (int i = 0; i < 20000; ++i)
            QVERIFY(QFile(remote(QStringLiteral("big/page%1.html").arg(i))).open(QIODevice::WriteOnly));
        writeFile(remote("index.html"), "i");
        ScriptedUi ui;
        TFormMain* w = connected();
        ui.expectInput("STAT big");
        w->Command("SendCommand1")->trigger();
        QVERIFY(ui.allAnswered());
        QVERIFY(w->FTPC1->Connected());
        // The log must show the final 213 line straight after the command line, proving the whole
        // reply was consumed before the next command.
        QVERIFY2(log().contains("> STAT big\n< 213 End of status."), qPrintable(log().right(500)));
        w->Command("RefreshRemoteListing1")->trigger();
        QCOMPARE(captions(w->RemoteFiles), QStringList{"index.html"});
        // Only the last 500 characters are printed on failure, since the log may be very long.
        QVERIFY2(!log().contains("Error"), qPrintable(log().right(500)));
    }

    // SITE chmod reaches the served files; a raw command's reply is logged.
    void permissionsAndRawCommand() {
        writeFile(remote("page.html"), "p");
        writeFile(remote("run.cgi"), "r");
        QVERIFY(QDir(root_->path()).mkpath("cgi-bin"));
        ScriptedUi ui;
        TFormMain* w = connected();
        selectOnly(w->RemoteFiles, {"page.html", "run.cgi"});
        ui.expectDialog([](QDialog& d) {
            auto& form = static_cast<tovrix::TFormMod&>(d);
            // Only box 2 is ticked in the dialog; the mode checks below expect both files to end
            // at 0744.
            form.CheckBoxes[2]->setChecked(true); // owner executable: 744
            form.Button1->click();
            return d.result();
        });
        w->Command("CHMODFile1")->trigger();
        // Qt's permission flags use hex digits that mirror the octal mode for the current user,
        // group and others. 0x0744 is ReadUser|WriteUser|ExeUser|ReadGroup|ReadOther, that is,
        // mode 744.
        const auto mode = [this](const QString& name) { return int(QFileInfo(remote(name)).permissions() & 0x0777); };
        QCOMPARE(mode("page.html"), 0x0744);
        QCOMPARE(mode("run.cgi"), 0x0744);
        selectOnly(w->RemoteDirs, {"cgi-bin"});
        ui.expectDialog([](QDialog& d) {
            auto& form = static_cast<tovrix::TFormMod&>(d);
            // Ticks boxes 2, 5 and 8, which the expected 0755 result shows to be the execute boxes
            // for owner, group and others.
            for (int i : {2, 5, 8})
                form.CheckBoxes[i]->setChecked(true); // 755
            form.Button1->click();
            return d.result();
        });
        w->Command("CHMODDirectory2")->trigger();
        QCOMPARE(mode("cgi-bin"), 0x0755);

        ui.expectInput("NOOP");
        w->Command("SendCommand1")->trigger();
        QVERIFY(ui.allAnswered());
        // A raw command's reply is logged straight after the command line; for NOOP it is a 200.
        QVERIFY2(log().contains("> NOOP\n< 200 "), qPrintable(log()));
        QVERIFY2(!log().contains("Error:"), qPrintable(log()));
    }

    // The copy lies in a folder of the user's alone, keeps only a plain
    // extension, runs nothing unasked, and goes with the window.
    void viewRemoteFile() {
        writeFile(remote("index.html"), "<p>hello</p>\r\n");
        writeFile(remote("setup.sh"), "#!/bin/sh\necho hi\n");
        writeFile(remote("odd.h tml"), "odd");
        ScriptedUi ui;
        // Records the paths the window asks to have opened instead of opening them.
        testsupport::RecordingShell shell;
        TFormMain* w = connected();
        selectOnly(w->RemoteFiles, {"index.html"});
        w->Command("ViewFile2")->trigger();
        QCOMPARE(shell.opened.size(), 1);
        const QString copy = shell.opened.first();
        const QFileInfo info(copy);
        // The copy takes a fixed name plus the remote file's extension. It is byte-identical, CR
        // LF endings included.
        QCOMPARE(info.fileName(), "ftp_temp.html");
        QCOMPARE(readFile(copy), "<p>hello</p>\r\n");
        // The 0x7777 mask covers owner and user bits. The file must be read/write for its owner
        // only, 0x6600, with no execute bit and nothing for group or others.
        QCOMPARE(int(info.permissions() & 0x7777), int(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser));
        // The copy's folder grants nothing to group or others.
        QCOMPARE(QFileInfo(info.path()).permissions() & 0x0077, QFile::Permissions());
        // The copy is not placed inside the local folder the window has selected.
        QVERIFY(!info.path().startsWith(w->SelectedFolder()));

        selectOnly(w->RemoteFiles, {"odd.h tml"});
        w->Command("ViewRemoteFile1")->trigger();
        // An extension holding a space is not kept, so the copy is named just "ftp_temp".
        QCOMPARE(QFileInfo(shell.opened.last()).fileName(), "ftp_temp");

        // A script is opened only when the user says so.
        selectOnly(w->RemoteFiles, {"setup.sh"});
        // The No answer stops the opening: the count stays at 2. The copy ftp_temp.sh is still
        // written beside the others, and without the execute bit.
        ui.expectBeep().expectMessage(Ui::No, "\"setup.sh\" is a program or script");
        w->Command("ViewRemoteFile1")->trigger();
        QVERIFY(ui.allAnswered());
        QCOMPARE(shell.opened.size(), 2);
        QCOMPARE(readFile(info.path() + "/ftp_temp.sh"), "#!/bin/sh\necho hi\n");
        QVERIFY(!QFileInfo(info.path() + "/ftp_temp.sh").isExecutable());
        selectOnly(w->RemoteFiles, {"setup.sh"});
        // Answering Yes to the same question opens the script copy, bringing the count to 3.
        ui.expectBeep().expectMessage(Ui::Yes, "setup.sh");
        w->Command("ViewRemoteFile1")->trigger();
        QCOMPARE(shell.opened.size(), 3);

        QVERIFY2(!log().contains("Error"), qPrintable(log()));
        // Closing while connected asks for confirmation. Yes lets the window close, and the check
        // below shows the temporary folder goes with it.
        ui.expectBeep().expectMessage(Ui::Yes, "You are still connected. Are you sure you want to exit?");
        w->close();
        QVERIFY(!QFileInfo::exists(info.path()));
    }
};

OLV_TEST_MAIN(TestFileCommandsRealServer)
#include "tst_file_commands_realserver.moc"
