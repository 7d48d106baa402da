// Tovrix's file commands: on the scripted server, the commands each remote
// command sends with its questions and refreshes; on the local disk, what
// each local command does to a folder of the test's own.

#include "tests/support/ProtocolRunner.h"
#include "TovrixSettings.h"
#include "WindowSession.h"
#include "tests/support/Suites.h"
#include "tovrix/Chmod.h"
#include "tovrix/FileCommands.h"
#include "tovrix/Main.h"
#include "tovrix/SettForm.h"
#include "platform/ShellFolderTree.h"
#include "tests/support/Files.h"
#include "tests/support/ScriptedUi.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace ftptest;
using namespace testsupport;
using platform::Ui;
using tovrix::TFormMain;

namespace {

const QByteArray kCommandsListing = "drwxr-xr-x   2 ann  web      4096 Jan  5 12:30 cgi-bin\r\n"
                            "drwxr-xr-x   2 ann  web      4096 Jan  5 12:30 images\r\n"
                            "-rw-r--r--   1 ann  web      1000 Jan  5 12:30 a.html\r\n"
                            "-rw-r--r--   1 ann  web         9 Jan  5 09:05 b.png\r\n"
                            "-rw-r--r--   1 ann  web         5 Jan  5 09:05 c.txt\r\n";
const QStringList kListed{"PASV", "LIST", "PWD"};
// What a connection sends before a command of the test: the login, SYST
// and the listing of "/www".
constexpr int kConnecting = 6;

QList<FtpStep> listing() {
    return listingSteps(kCommandsListing, "/www");
}
FtpStep ok(const QByteArray& reply) {
    return {Reply(reply + "\r\n")};
}

// Ticks the permission boxes as "rwxr-xr-x" spells them and presses OK.
std::function<int(QDialog&)> chmodAnswer(const char* ls) {
    return [ls](QDialog& dialog) {
        auto& form = static_cast<tovrix::TFormMod&>(dialog);
        for (int i = 0; i < 9; ++i)
            form.CheckBoxes[i]->setChecked(ls[i] != '-');
        form.Button1->click();
        return dialog.result();
    };
}

} // namespace

class TestFileCommands : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> home_;
    std::unique_ptr<QTemporaryDir> local_; // the folder selected in the tree
    std::unique_ptr<TFormMain> window_;

    QString local(const QString& name) const { return local_->filePath(name); }
    QString log() const { return window_->Memo1->toPlainText(); }

    TFormMain* openWindow() {
        window_ = std::make_unique<TFormMain>();
        return window_.get();
    }
    TFormMain* connected(const ScriptedFtpServer& server) {
        window_ = quickConnected(server.port());
        return window_.get();
    }
    // The server's script: the connection, then the test's own steps.
    static QList<FtpStep> script(const QList<FtpStep>& steps) {
        return LoggedIn(QList<FtpStep>{kSyst} + listing() + steps);
    }
    static QStringList sent(const ScriptedFtpServer& server) { return server.commands().mid(kConnecting); }
    // Runs a command's handler directly: the menu keeps many of them off
    // as things stand.
    static void runHandler(TFormMain* w, const QString& command) {
        for (const TFormMain::HandlerBinding& h : TFormMain::Handlers())
            if (command + "Click" == QLatin1String(h.name))
                return (w->*h.handler)();
        QFAIL(qPrintable("no handler " + command));
    }

private slots:
    void init() {
        home_ = std::make_unique<QTemporaryDir>();
        local_ = std::make_unique<QTemporaryDir>();
        useHome(home_->path());
        writeTovrixSettings({"Path=" + local_->path()});
    }
    void cleanup() { window_.reset(); }

    // One question per file until Yes to All; No skips a file, Cancel (and
    // closing the box) ends the series; one listing follows in every case.
    void deleteRemoteFiles_data() {
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QStringList>("deleted");
        QTest::newRow("No, then Yes to All") << QList<int>{Ui::No, Ui::YesToAll} << QStringList{"b.png", "c.txt"};
        QTest::newRow("Yes to each") << QList<int>{Ui::Yes, Ui::Yes, Ui::Yes}
                                     << QStringList{"a.html", "b.png", "c.txt"};
        QTest::newRow("Cancel ends the series") << QList<int>{Ui::Yes, Ui::Cancel} << QStringList{"a.html"};
        QTest::newRow("No to each") << QList<int>{Ui::No, Ui::No, Ui::No} << QStringList{};
    }
    void deleteRemoteFiles() {
        QFETCH(QList<int>, answers);
        QFETCH(QStringList, deleted);
        QList<FtpStep> steps;
        QStringList expected;
        for (const QString& name : deleted) {
            steps << ok("250 Deleted");
            expected << "DELE " + name;
        }
        ScriptedFtpServer server(script(steps + listing()));
        ScriptedUi ui;
        TFormMain* w = connected(server);
        selectOnly(w->RemoteFiles, {"a.html", "b.png", "c.txt"});
        for (int answer : answers)
            ui.expectBeep().expectMessage(Ui::Button(answer), "Are you sure you want to delete the selected file(files)?");
        w->Command("RemoteFile1")->trigger();
        QVERIFY(ui.allAnswered());
        QCOMPARE(ui.asked().first().buttons, Ui::Yes | Ui::No | Ui::YesToAll | Ui::Cancel);
        QCOMPARE(Ui::escapeButton(ui.asked().first().buttons), Ui::Cancel);
        QCOMPARE(sent(server), expected + kListed);
    }

    // A new name is sent with RNFR and RNTO and the folder listed, and so
    // is a folder's unchanged name; a file's unchanged name or an empty
    // one sends nothing, nor does one that is no name.
    void renameRemote_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("sends");
        const QString file = "New name for the file \"a.html\":";
        const QString dir = "New name for directory \"cgi-bin\":";
        QTest::newRow("file") << "RemoteFile2" << "a.html" << file << "index.html" << true;
        QTest::newRow("file, same name") << "RemoteFile2" << "a.html" << file << "a.html" << false;
        QTest::newRow("file, cancelled") << "RemoteFile2" << "a.html" << file << "" << false;
        QTest::newRow("file, into a folder") << "RemoteFile2" << "a.html" << file << "../a.html" << false;
        QTest::newRow("file, line break") << "RemoteFile2" << "a.html" << file << "x\r\nDELE c.txt" << false;
        QTest::newRow("directory") << "RemoteDirectory2" << "cgi-bin" << dir << "scripts" << true;
        QTest::newRow("directory, same name") << "RemoteDirectory2" << "cgi-bin" << dir << "cgi-bin" << true;
        QTest::newRow("directory, NUL") << "RemoteDirectory2" << "cgi-bin" << dir << QString("a") + QChar(0) + "b"
                                        << false;
    }
    void renameRemote() {
        QFETCH(QString, command);
        QFETCH(QString, selected);
        QFETCH(QString, prompt);
        QFETCH(QString, answer);
        QFETCH(bool, sends);
        ScriptedFtpServer server(script(QList<FtpStep>{ok("350 Ready"), ok("250 Renamed")} + listing()));
        ScriptedUi ui;
        TFormMain* w = connected(server);
        selectOnly(command == "RemoteFile2" ? w->RemoteFiles : w->RemoteDirs, {selected});
        ui.expectInput(answer, prompt);
        const bool refused = sends == false && !answer.isEmpty() && answer != selected;
        if (refused)
            ui.expectMessage(Ui::Ok, "The new name can not hold \"/\", a line break or a NUL character.");
        w->Command(command)->trigger();
        QVERIFY(ui.allAnswered());
        QCOMPARE(ui.asked().first().caption, command == "RemoteFile2" ? "Rename File" : "Rename Directory");
        if (refused)
            QCOMPARE(ui.asked().last().caption, command == "RemoteFile2" ? "File Rename Error" : "Rename Directory Error");
        const QStringList expected = sends ? QStringList{"RNFR " + selected, "RNTO " + answer} + kListed : QStringList();
        QCOMPARE(sent(server), expected);
    }

    // Change, up, create and remove: each success lists the folder again.
    void remoteFolders() {
        ScriptedFtpServer server(script(QList<FtpStep>{ok("250 Changed")} + listing() + QList<FtpStep>{ok("250 Changed")}
                                        + listing() + QList<FtpStep>{ok("250 Up")} + listing()
                                        + QList<FtpStep>{ok("257 \"/www/new folder\" created")} + listing()
                                        + QList<FtpStep>{ok("250 Removed")} + listing()
                                        + QList<FtpStep>{ok("550 Not empty")}));
        ScriptedUi ui;
        TFormMain* w = connected(server);
        // Nothing selected: the box offers the folder shown, and Cancel
        // gives it back, which changes to it again.
        ui.expectInput(std::nullopt, "Directory to change to:");
        w->Command("ChangeDirectory1")->trigger();
        QCOMPARE(ui.asked().last().caption, "Change Directory");
        QCOMPARE(sent(server), QStringList{"CWD /www"} + kListed);
        // One selected: it is offered.
        selectOnly(w->RemoteDirs, {"cgi-bin"});
        ui.expectInput("cgi-bin/");
        w->Command("ChangeDirectory2")->trigger();
        QCOMPARE(sent(server).mid(4), QStringList{"CWD cgi-bin/"} + kListed);
        QVERIFY(log().contains("Directory is \"cgi-bin/\""));
        w->Command("UpDirectory1")->trigger();
        QCOMPARE(sent(server).mid(8), QStringList{"CDUP"} + kListed);
        ui.expectInput("new folder", "Directory to Create:");
        w->Command("CreateRemoteDirectory1")->trigger();
        QCOMPARE(sent(server).mid(12), QStringList{"MKD new folder"} + kListed);
        QCOMPARE(ui.asked().last().caption, "Create Directory");

        // Two folders, one question; each removal that succeeds lists.
        selectOnly(w->RemoteDirs, {"cgi-bin", "images"});
        ui.expectBeep().expectMessage(Ui::Yes, "Are you sure you want to delete the selected directories?");
        w->Command("RemoteDirectory1")->trigger();
        QCOMPARE(sent(server).mid(16), QStringList{"RMD cgi-bin"} + kListed + QStringList{"RMD images"});
        QVERIFY(log().contains("Error: 550 Not empty"));
        QVERIFY(ui.allAnswered());
        // No sends nothing.
        selectOnly(w->RemoteDirs, {"images"});
        ui.expectBeep().expectMessage(Ui::No, "delete the selected directories");
        w->Command("DeleteDirectory1")->trigger();
        QCOMPARE(sent(server).size(), 21);
    }

    // Sent as typed, its reply logged; a line break would make it two
    // commands and is refused.
    void rawCommand() {
        ScriptedFtpServer server(script({ok("214-The following commands are recognized.\r\n214 Help OK.")}));
        ScriptedUi ui;
        TFormMain* w = connected(server);
        ui.expectInput("SITE HELP", "Type in a command to send to the server:");
        w->Command("SendCommand1")->trigger();
        QCOMPARE(ui.asked().last().caption, "Send direct command");
        QCOMPARE(sent(server), QStringList{"SITE HELP"});
        QVERIFY(log().contains("> SITE HELP\n"));
        QVERIFY(log().contains("214 Help OK."));
        ui.expectInput("NOOP\nDELE a.html").expectMessage(Ui::Ok, "The command was not sent: it holds a line break.");
        w->Command("SendCommand1")->trigger();
        QVERIFY(ui.allAnswered());
        QCOMPARE(sent(server), QStringList{"SITE HELP"});
    }

    // SITE chmod for each item selected, in list order; files list again
    // after each, folders not. An empty mode or Cancel sends nothing.
    void permissions() {
        ScriptedFtpServer server(script(QList<FtpStep>{ok("200 SITE CHMOD command successful")} + listing()
                                        + QList<FtpStep>{ok("200 SITE CHMOD command successful")} + listing()
                                        + QList<FtpStep>{ok("200 OK"), ok("200 OK")}));
        ScriptedUi ui;
        TFormMain* w = connected(server);
        selectOnly(w->RemoteFiles, {"a.html", "c.txt"});
        ui.expectDialog(chmodAnswer("rwxr-xr-x"), "FormMod");
        w->Command("CHMODFile1")->trigger();
        QCOMPARE(sent(server), QStringList{"SITE chmod 755 a.html"} + kListed + QStringList{"SITE chmod 755 c.txt"}
                                   + kListed);
        selectOnly(w->RemoteFiles, {"a.html"});
        ui.expectDialog(chmodAnswer("---------"));
        w->Command("CHMODFile2")->trigger();
        ui.expectDialog([](QDialog& d) { d.reject(); return d.result(); });
        w->Command("CHMODFile1")->trigger();
        selectOnly(w->RemoteDirs, {"cgi-bin", "images"});
        ui.expectDialog(chmodAnswer("---rw-r--"));
        w->Command("CHMODDirectory1")->trigger();
        QVERIFY(ui.allAnswered());
        QCOMPARE(sent(server).mid(8), (QStringList{"SITE chmod 64 cgi-bin", "SITE chmod 64 images"}));
    }

    // A link is deleted (as a file), renamed and given permissions by its
    // own name, and entered through its target; a name keeps the blanks at its
    // start as at its end.
    void linksAndBlanksByTheirOwnNames() {
        const QByteArray links = "lrwxrwxrwx   1 ann  web         8 Jan  5 12:30 elink -> emptydir\r\n"
                                 "-rw-r--r--   1 ann  web         5 Jan  5 12:30  lead\r\n"
                                 "-rw-r--r--   1 ann  web         5 Jan  5 12:30 trail \r\n";
        const QList<FtpStep> listed = listingSteps(links, "/www");
        ScriptedFtpServer server(LoggedIn(QList<FtpStep>{kSyst} + listed + QList<FtpStep>{ok("250 Deleted")} + listed
                                          + QList<FtpStep>{ok("250 Removed")} + listed
                                          + QList<FtpStep>{ok("350 Ready"), ok("250 Renamed")} + listed
                                          + QList<FtpStep>{ok("200 OK"), ok("250 Changed")}
                                          + listingSteps("", "/www/emptydir")));
        ScriptedUi ui;
        window_ = quickConnected(server.port());
        TFormMain* w = window_.get();
        QCOMPARE(captions(w->RemoteDirs), QStringList{"elink -> emptydir"});
        QCOMPARE(captions(w->RemoteFiles), (QStringList{" lead", "trail "}));

        selectOnly(w->RemoteFiles, {" lead"});
        ui.expectBeep().expectMessage(Ui::Yes, "delete the selected file(files)?");
        w->Command("RemoteFile1")->trigger();
        QCOMPARE(sent(server), QStringList{"DELE  lead"} + kListed);

        selectOnly(w->RemoteDirs, {"elink -> emptydir"});
        ui.expectBeep().expectMessage(Ui::Yes, "delete the selected directories?");
        w->Command("RemoteDirectory1")->trigger();
        QCOMPARE(sent(server).mid(4), QStringList{"DELE elink"} + kListed);

        selectOnly(w->RemoteDirs, {"elink -> emptydir"});
        ui.expectInput("newlink", "New name for directory \"elink\":");
        w->Command("RenameDirectory1")->trigger();
        QCOMPARE(sent(server).mid(8), (QStringList{"RNFR elink", "RNTO newlink"} + kListed));

        selectOnly(w->RemoteDirs, {"elink -> emptydir"});
        ui.expectDialog(chmodAnswer("rwxr-xr-x"), "FormMod");
        w->Command("CHMODDirectory2")->trigger();
        QCOMPARE(sent(server).mid(13), QStringList{"SITE chmod 755 elink"});

        doubleClick(w->RemoteDirs, 0);
        QVERIFY(ui.allAnswered());
        QCOMPARE(sent(server).mid(14), QStringList{"CWD emptydir"} + kListed);
        QCOMPARE(w->CurrentRemoteDir, "/www/emptydir");
    }

    // A link listed with " -> " twice ("victim -> x" leading to realdir,
    // or victim leading to "x -> realdir") has no name the listing tells:
    // Delete, Rename, CHMOD and changing into it are refused with a box
    // that shows it as listed, and nothing is sent; with another entry
    // selected too, nothing is done to that one either.
    void linkWhoseNameCannotBeRead_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("withAnother");
        QTest::newRow("delete") << "DeleteDirectory1" << "Delete Directory Error" << false;
        QTest::newRow("delete with a folder") << "RemoteDirectory1" << "Delete Directory Error" << true;
        QTest::newRow("rename") << "RenameDirectory1" << "Rename Directory Error" << false;
        QTest::newRow("chmod") << "CHMODDirectory2" << "CHMOD Error" << false;
        QTest::newRow("chmod with a folder") << "CHMODDirectory1" << "CHMOD Error" << true;
        QTest::newRow("change directory") << "ChangeDirectory2" << "Change Directory Error" << false;
        QTest::newRow("double click") << "" << "Change Directory Error" << false;
    }
    void linkWhoseNameCannotBeRead() {
        QFETCH(QString, command);
        QFETCH(QString, caption);
        QFETCH(bool, withAnother);
        const QByteArray entries = "drwxr-xr-x   2 ann  web      4096 Jan  5 12:30 old\r\n"
                                   "lrwxrwxrwx   1 ann  web         7 Jan  5 12:30 victim -> x -> realdir\r\n"
                                   "-rw-r--r--   1 ann  web         2 Jan  5 12:30 victim\r\n";
        ScriptedFtpServer server(LoggedIn(QList<FtpStep>{kSyst} + listingSteps(entries, "/www")));
        ScriptedUi ui;
        window_ = quickConnected(server.port());
        TFormMain* w = window_.get();
        QCOMPARE(captions(w->RemoteDirs), (QStringList{"old", "victim -> x -> realdir"}));
        QCOMPARE(captions(w->RemoteFiles), QStringList{"victim"});
        selectOnly(w->RemoteDirs, withAnother ? QStringList{"old", "victim -> x -> realdir"}
                                              : QStringList{"victim -> x -> realdir"});
        ui.expectMessage(Ui::Ok, "The name of the link listed as \"victim -> x -> realdir\" can not be read from the "
                                 "server's listing: its name or its target holds \" -> \". Tovrix sends no command "
                                 "for it.");
        if (command.isEmpty())
            doubleClick(w->RemoteDirs, 1);
        else
            w->Command(command)->trigger();
        QVERIFY(ui.allAnswered());
        QCOMPARE(ui.asked().last().caption, caption);
        QCOMPARE(sent(server), QStringList());
    }

    // Deleting directories takes a link away by its own name with DELE
    // (RMD would be refused, and must never reach its target), a folder
    // with RMD; after the one question, in list order. A refusal is the
    // server's reply in the log, and the others go on.
    void deleteRemoteLinksAmongFolders() {
        const QByteArray entries = "drwxr-xr-x   2 ann  web      4096 Jan  5 12:30 old\r\n"
                                   "lrwxrwxrwx   1 ann  web        11 Jan  5 12:30 page -> index.html\r\n"
                                   "lrwxrwxrwx   1 ann  web        11 Jan  5 12:30 www -> public_html\r\n"
                                   "lrwxrwxrwx   1 ann  web        11 Jan  5 12:30 bare\r\n";
        const QList<FtpStep> listed = listingSteps(entries, "/site");
        ScriptedFtpServer server(LoggedIn(QList<FtpStep>{kSyst} + listed + QList<FtpStep>{ok("250 Removed")} + listed
                                          + QList<FtpStep>{ok("250 Deleted"), ok("550 www: Permission denied"),
                                                           ok("250 Deleted")}
                                          + listed));
        ScriptedUi ui;
        window_ = quickConnected(server.port());
        TFormMain* w = window_.get();
        QCOMPARE(captions(w->RemoteDirs), (QStringList{"old", "page -> index.html", "www -> public_html", "bare"}));
        selectOnly(w->RemoteDirs, captions(w->RemoteDirs));
        ui.expectBeep().expectMessage(Ui::Yes, "Are you sure you want to delete the selected directories?");
        w->Command("DeleteDirectory1")->trigger();
        QVERIFY(ui.allAnswered());
        QCOMPARE(sent(server), (QStringList{"RMD old"} + kListed
                                + QStringList{"DELE page", "DELE www", "DELE bare"} + kListed));
        QCOMPARE(log().split('\n').filter("Error"), QStringList{"Error: 550 www: Permission denied"});
    }

    // Commands for one item refuse none or several, each with its box.
    void selectionRefused_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("select");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::newRow("delete files") << "RemoteFile1" << "" << "File Delete Error"
                                      << "You didn't select any files to delete!";
        QTest::newRow("rename no file") << "RemoteFile2" << "" << "File Rename Error"
                                        << "You didn't select a file to rename!";
        QTest::newRow("rename two files") << "RemoteFile2" << "a.html b.png" << "File Rename Error"
                                          << "You can only rename one file at a time!";
        QTest::newRow("rename two folders") << "RemoteDirectory2" << "cgi-bin images" << "Rename Directory Error"
                                            << "You can only rename one directory at a time!";
        QTest::newRow("change into two") << "ChangeDirectory1" << "cgi-bin images" << "Change Directory Error"
                                         << "You can only select one remote directory as a root!";
        QTest::newRow("delete no folder") << "RemoteDirectory1" << "" << "Delete Directory Error"
                                          << "You can not delete the current working directory!";
        QTest::newRow("view two") << "ViewRemoteFile1" << "a.html b.png" << "View File Error"
                                  << "You can only select one file to view at a time!";
        QTest::newRow("chmod no folder") << "CHMODDirectory1" << "" << "CHMOD Error"
                                         << "You didn't select a file to CHMOD!";
    }
    void selectionRefused() {
        QFETCH(QString, command);
        QFETCH(QString, select);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        ScriptedFtpServer server(script({}));
        ScriptedUi ui;
        TFormMain* w = connected(server);
        const QStringList names = select.split(' ', Qt::SkipEmptyParts);
        selectOnly(w->RemoteFiles, names.filter("."));
        selectOnly(w->RemoteDirs, QStringList(names).filter(QRegularExpression("^[^.]*$")));
        ui.expectMessage(Ui::Ok, text);
        runHandler(w, command);
        QVERIFY(ui.allAnswered());
        QCOMPARE(ui.asked().last().caption, caption);
        QCOMPARE(sent(server), QStringList());
    }

    // The connection drops while a command's question is up (the server's
    // idle time-out), and the question is answered with each button it
    // offers (Yes stands for OK, a name, a folder): nothing is sent after
    // the drop, the log says nothing more (no command tried and failed for
    // want of the connection), and no question follows. An answer that
    // would go on toward the server is told "nothing was sent"; one that
    // declines is not. So for the follow-up questions (a folder after No to
    // "saved in the directory", a name after No to "the same name", the
    // password after the user name) and the drop under them; and for the
    // exit question, which closes with nothing to say goodbye to, and the
    // profiles, which have nothing of the session to lose.
    void connectionLostUnderAQuestion_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("selected"); // remote files have a ".", folders not; "local:" for a local file
        QTest::addColumn<int>("question");     // the row's index in questions() below
        QTest::addColumn<int>("answer");       // to the question the drop comes under
        QTest::addColumn<bool>("said");        // the box says nothing was sent
        struct Row {
            const char* name;
            const char* command;
            QString selected;
            int question;
            QList<std::pair<Ui::Button, bool>> answers; // each with whether the loss is said
        };
        const auto yes = std::pair{Ui::Yes, true};
        const auto no = std::pair{Ui::No, false};
        const auto cancel = std::pair{Ui::Cancel, false};
        const QString hidden("d\u200B.txt");
        const Row rows[] = {
            {"delete remote file", "RemoteFile1", "a.html b.png", 0, {yes, no, cancel}},
            {"delete remote directory", "RemoteDirectory1", "images", 1, {yes, no}},
            {"rename remote file", "RemoteFile2", "a.html", 2, {yes, cancel}},
            {"rename remote directory", "RemoteDirectory2", "images", 2, {yes, cancel}},
            // Cancel gives the folder back, which is then changed to.
            {"change directory", "ChangeDirectory1", "images", 2, {yes, {Ui::Cancel, true}}},
            {"create remote directory", "Remote1", "", 2, {yes, cancel}},
            {"raw command", "SendCommand1", "", 2, {yes, cancel}},
            {"CHMOD file", "CHMODFile1", "a.html", 3, {yes, cancel}},
            {"CHMOD directory", "CHMODDirectory1", "images", 3, {yes, cancel}},
            // No asks for a folder: it goes on.
            {"download", "DownloadFile1", "a.html c.txt", 4, {yes, {Ui::No, true}}},
            {"download, the folder asked", "DownloadFile1", "a.html c.txt", 11, {yes, cancel}},
            {"download of a hidden name", "DownloadFile1", hidden, 5, {yes, no}},
            {"resume", "ResumeDownload1", hidden, 6, {yes, no}},
            // No asks for a name, and Cancel there keeps the name: both go on.
            {"upload", "UploadFile1", "local:up.txt", 7, {yes, {Ui::No, true}}},
            {"upload, the name asked", "UploadFile1", "local:up.txt", 12, {yes, {Ui::Cancel, true}}},
            {"exit", "Exit1", "", 8, {{Ui::Yes, false}, cancel}},
            {"profile deleted", "Profiles1", "", 9, {cancel}},
            // There is nothing left to log in to.
            {"login asked again, the user", "SendCommand1", "", 10, {yes, {Ui::Cancel, true}}},
            {"login asked again, the password", "SendCommand1", "", 13, {yes, {Ui::Cancel, true}}},
        };
        for (const Row& row : rows)
            for (const auto& [answer, said] : row.answers)
                QTest::addRow("%s (%s)", row.name, answer == Ui::Yes ? "Yes" : answer == Ui::No ? "No" : "Cancel")
                    << row.command << row.selected << row.question << int(answer) << said;
    }
    void connectionLostUnderAQuestion() {
        QFETCH(QString, command);
        QFETCH(QString, selected);
        QFETCH(int, question);
        QFETCH(int, answer);
        QFETCH(bool, said);
        const QByteArray hidden = "-rw-r--r--   1 ann  web         5 Jan  5 09:05 d\xE2\x80\x8B.txt\r\n";
        QList<FtpStep> steps{kSyst};
        steps << listingSteps(kCommandsListing + hidden, "/www") << FtpStep{Reply("530 Not logged in.\r\n")};
        ScriptedFtpServer server(LoggedIn(steps));
        ScriptedUi ui;
        TFormMain* w = connected(server);
        QCOMPARE(server.commands().size(), kConnecting);
        writeFile(local("up.txt"), "up");
        writeFile(local(QString("d\u200B.txt")), "d");
        w->SetLocalFiles();
        const QStringList names = selected.split(' ', Qt::SkipEmptyParts);
        if (selected.startsWith("local:")) {
            selectOnly(w->List1, {selected.mid(6)});
        } else {
            selectOnly(w->RemoteFiles, names.filter("."));
            selectOnly(w->RemoteDirs, QStringList(names).filter(QRegularExpression("^[^.]*$")));
        }

        QString logAtTheDrop;
        const auto drop = [&] {
            server.dropControl("421 Timeout.\r\n");
            QTRY_VERIFY_WITH_TIMEOUT(w->RemoteFiles->count() == 0, 30000);
            QVERIFY(!w->FTPC1->Connected());
            logAtTheDrop = log();
        };
        const auto button = Ui::Button(answer);
        // Yes stands for OK, a name, a folder, a dialog accepted.
        const std::optional<QString> typed = button == Ui::Yes ? std::optional<QString>("new") : std::nullopt;
        const std::function<void()> questions[] = {
            [&] { ui.expectMessage(button, "delete the selected file(files)?", drop); },
            [&] { ui.expectMessage(button, "delete the selected directories?", drop); },
            [&] { ui.expectInput(typed, {}, drop); },
            [&] {
                ui.expectDialog([&](QDialog& d) {
                    drop();
                    if (button != Ui::Yes) {
                        static_cast<tovrix::TFormMod&>(d).Button2->click();
                        return d.result();
                    }
                    return chmodAnswer("rwxr-xr-x")(d);
                }, "FormMod");
            },
            [&] { ui.expectMessage(button, "saved in the directory", drop); },
            [&] {
                ui.expectMessage(Ui::Yes, "saved in the directory");
                ui.expectMessage(button, "holds invisible characters", drop);
            },
            [&] { ui.expectMessage(button, "holds invisible characters", drop); },
            [&] { ui.expectMessage(button, "same name on the remote host", drop); },
            [&] { ui.expectMessage(button, "You are still connected. Are you sure you want to exit?", drop); },
            [&] {
                ui.expectDialog([&](QDialog& d) {
                    drop();
                    auto& form = static_cast<tovrix::TSettForm&>(d);
                    form.List_Prof->item(0)->setSelected(true);
                    form.List_ProfClick();
                    form.ButDel->click();
                    return int(QDialog::Rejected);
                }, "SettForm");
            },
            [&] {
                ui.expectInput("NOOP", "Type in a command");
                ui.expectInput(button == Ui::Yes ? std::optional<QString>("ann") : std::nullopt,
                               "Please enter your username", drop);
            },
            [&] {
                ui.expectMessage(Ui::No, "saved in the directory");
                ui.expectFolder(button == Ui::Yes ? local_->path() : QString(), drop);
            },
            [&] {
                ui.expectMessage(Ui::No, "same name on the remote host");
                ui.expectInput(typed, "Please type in a new name for the file.", drop);
            },
            [&] {
                ui.expectInput("NOOP", "Type in a command");
                ui.expectInput("ann", "Please enter your username");
                ui.expectInput(button == Ui::Yes ? std::optional<QString>("pw") : std::nullopt,
                               "Please enter your password", drop);
            },
        };
        questions[question]();
        if (said)
            ui.expectMessage(Ui::Ok, "The connection was lost; nothing was sent.");
        QSignalSpy closed(w, &TFormMain::closed);
        runHandler(w, command);
        QVERIFY(ui.allAnswered());
        QVERIFY(!logAtTheDrop.isEmpty());
        if (said)
            QCOMPARE(ui.asked().last().caption, "No Connection");
        else
            QVERIFY(ui.asked().last().caption != "No Connection");
        // Nothing tried after the drop: no command, no error of one that
        // could not go out.
        const bool login = question == 10 || question == 13;
        QCOMPARE(sent(server), login ? QStringList{"NOOP"} : QStringList());
        QCOMPARE(log(), logAtTheDrop);
        QVERIFY(!w->StatusText(0).startsWith("Executing Command"));
        const bool closes = command == "Exit1" && button == Ui::Yes;
        QCOMPARE(closed.count(), closes ? 1 : 0);
        if (command == "Exit1")
            QCOMPARE(ui.asked().last().updates, QStringList{"The connection was lost. Are you sure you want to exit?"});
        if (command == "Profiles1")
            QCOMPARE(w->ComboQuick->count(), 0);
    }

    // The connection is lost while a command of a series runs (the server
    // closes it, or falls silent until the call gives up): the command
    // says so once, as the call fails, and sends nothing more, nor tries
    // to: no further file of the series, no listing after it.
    void connectionLostUnderACommand_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("selected"); // separated by "|"
        QTest::addColumn<bool>("silent");
        QTest::addColumn<QString>("lostAt"); // the command the connection is lost under
        QTest::addColumn<QStringList>("errors"); // what the log says of it
        const QStringList timedOut{"Error: 426 Timeout"};
        const QStringList closed{"Error: 421 Closing."};
        QTest::newRow("delete remote files, closed") << "RemoteFile1" << "a.html|b.png" << false << "DELE a.html"
                                                     << closed;
        QTest::newRow("delete remote files, silent") << "RemoteFile1" << "a.html|b.png" << true << "DELE a.html"
                                                     << timedOut;
        // A raw command takes any reply below 500: the server's 421 and the
        // loss are in the log as they came.
        QTest::newRow("CHMOD files, closed") << "CHMODFile1" << "a.html|b.png" << false << "SITE chmod 755 a.html"
                                             << QStringList{};
        QTest::newRow("CHMOD files, silent") << "CHMODFile1" << "a.html|b.png" << true << "SITE chmod 755 a.html"
                                             << timedOut;
        QTest::newRow("delete a folder and a link, closed") << "RemoteDirectory1" << "images|www -> public_html"
                                                            << false << "RMD images" << closed;
    }
    void connectionLostUnderACommand() {
        QFETCH(QString, command);
        QFETCH(QString, selected);
        QFETCH(bool, silent);
        QFETCH(QString, lostAt);
        QFETCH(QStringList, errors);
        const QByteArray link = "lrwxrwxrwx   1 ann  web        11 Jan  5 12:30 www -> public_html\r\n";
        QList<FtpStep> steps{kSyst};
        steps << listingSteps(kCommandsListing + link, "/www");
        // Beyond the script the server is silent.
        if (!silent)
            steps << FtpStep{Reply("421 Closing.\r\n"), CloseControl()};
        ScriptedFtpServer server(LoggedIn(steps));
        ScriptedUi ui;
        TFormMain* w = connected(server);
        w->FTPC1->Timeout = 1;
        const QStringList names = selected.split('|');
        selectOnly(w->RemoteFiles, names.filter("."));
        selectOnly(w->RemoteDirs, QStringList(names).filter(QRegularExpression("^[^.]*$")));
        if (command == "CHMODFile1")
            ui.expectDialog(chmodAnswer("rwxr-xr-x"), "FormMod");
        else
            ui.expectMessage(command == "RemoteFile1" ? Ui::YesToAll : Ui::Yes,
                             "Are you sure you want to delete the selected");
        runHandler(w, command);
        QVERIFY(ui.allAnswered());
        QCOMPARE(sent(server), QStringList{lostAt});
        QVERIFY(!w->FTPC1->Connected());
        // Only the failing call told of it.
        QCOMPARE(log().split('\n').filter(QRegularExpression("^Error")), errors);
        QVERIFY(log().contains(silent ? "\n..Command aborted\n" : "\n< 421 Closing.\n"));
    }

    // ------------------------------------------------------------ local

    // Each file asked about; a link goes, never what it points to, and
    // nothing outside the folder is touched.
    void deleteLocalFiles() {
        QTemporaryDir outside;
        writeFile(outside.filePath("target.txt"), "keep");
        writeFile(local("a.txt"), "a");
        writeFile(local("b.txt"), "b");
        writeFile(local("c.txt"), "c");
        QVERIFY(QFile::link(outside.filePath("target.txt"), local("link.txt")));
        ScriptedUi ui;
        TFormMain* w = openWindow();
        selectOnly(w->List1, {"a.txt", "b.txt", "link.txt"});
        ui.expectBeep().expectMessage(Ui::No, "Are you sure you want to delete the file \"a.txt\" ?");
        ui.expectBeep().expectMessage(Ui::YesToAll, "\"b.txt\"");
        w->Command("DeleteFile1")->trigger();
        QVERIFY(ui.allAnswered());
        QVERIFY(QFile::exists(local("a.txt")));
        QVERIFY(!QFile::exists(local("b.txt")));
        QVERIFY(!QFileInfo(local("link.txt")).isSymLink());
        QCOMPARE(readFile(outside.filePath("target.txt")), "keep");
        QCOMPARE(captions(w->List1), (QStringList{"a.txt", "c.txt"}));

        // Cancel ends the series at once.
        selectOnly(w->List1, {"a.txt", "c.txt"});
        ui.expectBeep().expectMessage(Ui::Cancel, "\"a.txt\"");
        w->Command("LocalFile1")->trigger();
        QVERIFY(QFile::exists(local("a.txt")) && QFile::exists(local("c.txt")));
    }

    // Any name the folder listing gives is deleted once the user says so:
    // a backslash, a control character, a line break, blanks at either
    // end are all ordinary in a name here. A link goes, not its target.
    void deleteLocalFilesOfAnyName() {
        const QStringList names{"back\\slash.txt", QString("ctl") + QChar(1) + ".txt", "tab\tname", "line\nbreak",
                                " lead", "trail ", QStringLiteral("rlo\u202Etxt.exe")};
        QTemporaryDir outside;
        writeFile(outside.filePath("target.txt"), "keep");
        for (const QString& name : names)
            writeFile(local(name), "x");
        writeFile(local("kept.txt"), "k");
        QVERIFY(QFile::link(outside.filePath("target.txt"), local("link\\to")));
        ScriptedUi ui;
        TFormMain* w = openWindow();
        selectOnly(w->List1, names + QStringList{"link\\to"});
        ui.expectBeep().expectMessage(Ui::YesToAll, "Are you sure you want to delete the file");
        w->Command("DeleteFile1")->trigger();
        QVERIFY(ui.allAnswered());
        QCOMPARE(QDir(local_->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{"kept.txt"});
        QCOMPARE(captions(w->List1), QStringList{"kept.txt"});
        QCOMPARE(readFile(outside.filePath("target.txt")), "keep");
    }

    // Local questions and warnings show names as the lists do, never a
    // right-to-left override in force nor a line break of the name; a
    // rename or delete that fails says the system's reason.
    void localNamesShownVisibly() {
        const QString rlo = QStringLiteral("rlo\u202Etxt.exe");
        const QString shown = QStringLiteral("rlo\uFFFDtxt.exe");
        writeFile(local(rlo), "x");
        writeFile(local("line\nbreak"), "x");
        writeFile(local("b.txt"), "b");
        writeFile(local("gone.txt"), "g");
        QVERIFY(QDir(local_->path()).mkdir(QStringLiteral("dir\u202Eevil")));
        QVERIFY(QDir(local_->path()).mkdir(QStringLiteral("two\nlines")));
        ScriptedUi ui;
        TFormMain* w = openWindow();
        selectOnly(w->List1, {rlo});
        ui.expectBeep().expectMessage(Ui::No, "Are you sure you want to delete the file \"" + shown + "\" ?");
        w->Command("DeleteFile1")->trigger();
        QVERIFY(QFile::exists(local(rlo)));

        selectOnly(w->List1, {"line\nbreak"});
        ui.expectBeep().expectMessage(Ui::No, QStringLiteral("Are you sure you want to delete the file \"line\uFFFDbreak\" ?"));
        w->Command("DeleteFile1")->trigger();
        w->SelectFolder(local("two\nlines"));
        ui.expectBeep().expectMessage(Ui::No, "delete the directory \"" + local(QStringLiteral("two\uFFFDlines/")) + "\" ?");
        w->Command("LocalDirectory1")->trigger();
        QVERIFY(QFile::exists(local("line\nbreak")));
        QVERIFY(QFileInfo(local("two\nlines")).isDir());
        w->SelectFolder(local_->path());

        selectOnly(w->List1, {rlo});
        ui.expectInput("b.txt").expectBeep().expectMessage(
            Ui::Ok, "Could not rename file \"" + local(shown) + "\"\nReason: File exists");
        w->Command("RenameFile1")->trigger();
        QCOMPARE(readFile(local("b.txt")), "b");

        // Gone since the folder was listed.
        selectOnly(w->List1, {"gone.txt"});
        QVERIFY(QFile::remove(local("gone.txt")));
        ui.expectBeep().expectMessage(Ui::Yes, "\"gone.txt\"");
        ui.expectBeep().expectMessage(Ui::Ok,
                                      "Could not delete file \"" + local("gone.txt") + "\"\nReason: No such file or directory");
        w->Command("LocalFile1")->trigger();

        w->SelectFolder(local(QStringLiteral("dir\u202Eevil")));
        ui.expectInput("b.txt").expectBeep().expectMessage(
            Ui::Ok, "Could not rename directory \"" + local(QStringLiteral("dir\uFFFDevil/")) + "\"\nReason: File exists");
        w->Command("LocalDirectory2")->trigger();
        QVERIFY(ui.allAnswered());
        for (const ScriptedUi::Question& q : ui.asked()) {
            QVERIFY2(!q.text.contains(QChar(0x202E)), qPrintable(q.text));
            QVERIFY2(!QString(q.text).remove("\nReason: ").contains('\n'), qPrintable(q.text));
        }
    }

    // A name already there, or one that is no name, keeps the file where
    // it is.
    void renameLocalFile() {
        writeFile(local("a.txt"), "a");
        writeFile(local("b.txt"), "b");
        ScriptedUi ui;
        TFormMain* w = openWindow();
        selectOnly(w->List1, {"a.txt"});
        ui.expectInput("b.txt", "New name for file:");
        ui.expectBeep().expectMessage(Ui::Ok, "Could not rename file \"" + local("a.txt") + "\"");
        w->Command("RenameFile1")->trigger();
        QCOMPARE(ui.asked().first().caption, "Rename Local File");
        QCOMPARE(ui.asked().last().caption, "Warning");
        QCOMPARE(readFile(local("b.txt")), "b");
        // The list is read again after each command, its selection gone.
        selectOnly(w->List1, {"a.txt"});
        ui.expectInput("../a.txt").expectBeep().expectMessage(Ui::Ok, "can not hold \"/\"");
        w->Command("LocalFile2")->trigger();
        selectOnly(w->List1, {"a.txt"});
        ui.expectInput("c.txt");
        w->Command("LocalFile4")->trigger();
        QVERIFY(ui.allAnswered());
        QCOMPARE(readFile(local("c.txt")), "a");
        // A name beginning with ":" is a name in the folder like any other.
        selectOnly(w->List1, {"c.txt"});
        ui.expectInput(":c.txt");
        w->Command("LocalFile2")->trigger();
        QVERIFY(ui.allAnswered());
        QCOMPARE(readFile(local_->path() + "/:c.txt"), "a");
        QCOMPARE(captions(w->List1), (QStringList{":c.txt", "b.txt"}));
        QVERIFY(!QFile::exists(local_->path() + "/../a.txt"));
    }

    // Deleting the folder shown: only an empty one, or a link to one,
    // which goes without what it points to; the tree moves to the parent.
    void deleteLocalFolder() {
        QVERIFY(QDir(local_->path()).mkpath("full/inner"));
        QVERIFY(QDir(local_->path()).mkpath("empty"));
        QVERIFY(QDir(local_->path()).mkpath("target"));
        writeFile(local("target/kept.txt"), "kept");
        QVERIFY(QFile::link(local("target"), local("link")));
        ScriptedUi ui;
        TFormMain* w = openWindow();
        w->SelectFolder(local("full"));
        ui.expectBeep().expectMessage(Ui::Yes, "Are you sure you want to delete the directory \"" + local("full/") + "\" ?");
        ui.expectMessage(Ui::Ok, "Could not delete directory , it is either not empty or is the current working directory.");
        w->Command("LocalDirectory1")->trigger();
        QCOMPARE(ui.asked().last().caption, "Can Not Delete Directory");
        QVERIFY(QFileInfo::exists(local("full/inner")));
        QCOMPARE(w->SelectedFolder(), local("full"));

        w->SelectFolder(local("link"));
        ui.expectBeep().expectMessage(Ui::Yes, local("link/"));
        w->Command("LocalDirectory3")->trigger();
        QVERIFY(!QFileInfo(local("link")).isSymLink());
        QCOMPARE(readFile(local("target/kept.txt")), "kept");

        w->SelectFolder(local("empty"));
        ui.expectBeep().expectMessage(Ui::No, local("empty/"));
        w->Command("LocalDirectory1")->trigger();
        QVERIFY(QFileInfo(local("empty")).isDir());
        ui.expectBeep().expectMessage(Ui::Yes, local("empty/"));
        w->Command("LocalDirectory1")->trigger();
        QVERIFY(ui.allAnswered());
        QVERIFY(!QFileInfo::exists(local("empty")));
        QCOMPARE(w->SelectedFolder(), local_->path());
    }

    // A folder is renamed beside itself and stays selected; a name taken
    // or one that is no name is refused; a new folder is made where typed.
    void renameAndCreateLocalFolders() {
        QVERIFY(QDir(local_->path()).mkpath("old"));
        QVERIFY(QDir(local_->path()).mkpath("taken"));
        writeFile(local("old/page.html"), "page");
        ScriptedUi ui;
        TFormMain* w = openWindow();
        w->SelectFolder(local("old"));
        ui.expectInput("taken", "New name for directory:");
        ui.expectBeep().expectMessage(Ui::Ok, "Could not rename directory \"" + local("old/") + "\"");
        w->Command("LocalDirectory2")->trigger();
        QCOMPARE(ui.asked().first().caption, "Rename Local Directory");
        ui.expectInput("sub/new").expectBeep().expectMessage(Ui::Ok, "can not hold \"/\"");
        w->Command("LocalDirectory4")->trigger();
        ui.expectInput("new");
        w->Command("LocalDirectory2")->trigger();
        QCOMPARE(readFile(local("new/page.html")), "page");
        QVERIFY(!QFileInfo::exists(local("old")));
        QCOMPARE(w->SelectedFolder(), local("new"));
        QCOMPARE(captions(w->List1), QStringList{"page.html"});

        ui.expectFolder(local("new/made/here"));
        w->Command("Local1")->trigger();
        QCOMPARE(ui.asked().last().caption, "Select Directory");
        QCOMPARE(ui.asked().last().text, local("new/"));
        QVERIFY(QFileInfo(local("new/made/here")).isDir());
        ui.expectFolder("");
        w->Command("CreateLocalDirectory1")->trigger();
        QVERIFY(ui.allAnswered());
    }

    // The folder box of Create Local Directory starts at the folder shown,
    // with its separator: a name typed at its end is made inside it.
    void createLocalFolderTypedAtTheEnd() {
        const QString sibling = local_->path() + "new";
        const auto removeSibling = qScopeGuard([&] { QDir(sibling).removeRecursively(); });
        TFormMain* w = openWindow();
        QString offered;
        QTimer answer; // the real box, as the user sees it
        connect(&answer, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            auto* name = dialog ? dialog->findChild<QLineEdit*>() : nullptr;
            if (!name)
                return;
            answer.stop();
            offered = name->text();
            QTest::keyClick(name, Qt::Key_End);
            QTest::keyClicks(name, "new");
            QTest::mouseClick(dialog->findChild<QPushButton*>("Button1"), Qt::LeftButton);
        });
        answer.start(10);
        w->Command("CreateLocalDirectory1")->trigger();
        QCOMPARE(offered, local_->path() + "/");
        QVERIFY(QFileInfo(local("new")).isDir());
        QVERIFY(!QFileInfo::exists(sibling));
    }

    void viewLocalFile() {
        writeFile(local("a.html"), "a");
        writeFile(local("b.html"), "b");
        ScriptedUi ui;
        RecordingShell shell;
        TFormMain* w = openWindow();
        ui.expectBeep().expectMessage(Ui::Ok, "You didn't select a file to view!");
        w->ViewLocalFile1Click();
        QCOMPARE(ui.asked().last().caption, "Information");
        QCOMPARE(ui.asked().last().icon, Ui::Icon::Information);
        selectOnly(w->List1, {"b.html"});
        w->Command("ViewFile1")->trigger();
        QVERIFY(ui.allAnswered());
        QCOMPARE(shell.opened, QStringList{local("b.html")});
    }

    // ------------------------------------------------------------ rules

    void usableNewName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("usable");
        QTest::newRow("plain") << "index.html" << true;
        QTest::newRow("blanks and backslash") << " my\\page " << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("slash") << "a/b" << false;
        QTest::newRow("CR") << "a\rb" << false;
        QTest::newRow("LF") << "a\nb" << false;
        QTest::newRow("NUL") << QString("a") + QChar(0) << false;
    }
    void usableNewName() {
        QFETCH(QString, name);
        QTEST(tovrix::IsUsableNewName(name), "usable");
    }

    void viewExtension_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("extension");
        QTest::newRow("page") << "index.html" << ".html";
        QTest::newRow("last dot") << "archive.tar.gz" << ".gz";
        QTest::newRow("capitals and digits") << "PIC01.JPG2" << ".JPG2";
        QTest::newRow("none") << "README" << "";
        QTest::newRow("dot at the end") << "notes." << "";
        QTest::newRow("blank") << "a.ht ml" << "";
        QTest::newRow("path") << "a.x/../../evil" << "";
        QTest::newRow("letters beyond ASCII") << "a.h\u00e9" << "";
        QTest::newRow("hidden file") << ".htaccess" << ".htaccess";
    }
    void viewExtension() {
        QFETCH(QString, name);
        QTEST(tovrix::ViewExtension(name), "extension");
    }

    // Scripts, executables and launchers count as programs, by name or by
    // content; pages, pictures and text do not.
    void runnableKind_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("runnable");
        QTest::newRow("page") << "ftp_temp.html" << QByteArray("<html><body>hi</body></html>") << false;
        QTest::newRow("text") << "ftp_temp.txt" << QByteArray("hello\n") << false;
        QTest::newRow("picture") << "ftp_temp.png" << QByteArray("\x89PNG\r\n\x1a\n", 8) << false;
        QTest::newRow("style sheet") << "ftp_temp.css" << QByteArray("p { color: red }") << false;
        QTest::newRow("shell script") << "ftp_temp.sh" << QByteArray("echo hi\n") << true;
        QTest::newRow("script without extension") << "ftp_temp" << QByteArray("#!/bin/sh\necho hi\n") << true;
        QTest::newRow("launcher") << "ftp_temp.desktop"
                                  << QByteArray("[Desktop Entry]\nType=Application\nExec=true\n") << true;
        QTest::newRow("executable") << "ftp_temp" << QByteArray("\x7f" "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x02\0", 18)
                                    << true;
        QTest::newRow("Perl") << "ftp_temp.pl" << QByteArray("print 1;\n") << true;
        QTest::newRow("Python") << "ftp_temp.py" << QByteArray("print(1)\n") << true;
        QTest::newRow("Java archive") << "ftp_temp.jar" << QByteArray("PK\x03\x04", 4) << true;
        QTest::newRow("Windows program") << "ftp_temp.exe" << QByteArray("MZ") << true;
    }
    void runnableKind() {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(bool, runnable);
        QTemporaryDir dir;
        writeFile(dir.filePath(name), content);
        const QString kind = tovrix::RunnableKind(dir.filePath(name));
        QVERIFY2(kind.isEmpty() != runnable, qPrintable(kind));
    }
};

OLV_TEST_MAIN(TestFileCommands)
#include "tst_file_commands.moc"
