// Tovrix's main window moving files against the scripted server: uploads
// with their name questions, Upload Directory, downloads with their folder
// questions, resume, Cancel in the progress window, drag and drop between
// the file lists, and remote names that are refused as local file names.

#include "tests/support/ProtocolRunner.h"
#include "TovrixSettings.h"
#include "WindowSession.h"
#include "tests/support/Suites.h"
#include "tovrix/Main.h"
#include "tovrix/Transfer.h"
#include "tests/support/Files.h"
#include "tests/support/ScriptedUi.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <memory>

using namespace ftptest;
using namespace testsupport;
using platform::Ui;
using tovrix::FileListView;
using tovrix::TFormMain;

namespace {

const QByteArray kTransfersListing = "-rw-r--r--   1 ann  web      1000 Jan  5 12:30 page.html\r\n"
                            "-rw-r--r--   1 ann  web         9 Jan  5 09:05 logo.png\r\n"
                            "-rw-r--r--   1 ann  web         5 Jan  5 09:05 notes.txt\r\n";
const QStringList kListed{"PASV", "LIST", "PWD"};
const FtpStep kTypeOk{Reply("200 Type set\r\n")};

// What a connection sends before a command of the test: the login, SYST
// and the listing of "/www".
constexpr int kConnecting = 6;

// One upload: TYPE twice (the mode's command, then TYPE again), PASV,
// STOR taking the data at the rate given.
QList<FtpStep> uploadSteps(int bytesPerSecond = 0, const QByteArray& reply = "226 Done\r\n") {
    return {kTypeOk, kTypeOk, {PasvOk()}, {Reply("150 Go ahead\r\n"), ReceiveData(bytesPerSecond), Reply(reply)}};
}
QStringList uploadCommands(const QString& name) {
    return {"TYPE I", "TYPE I", "PASV", "STOR " + name};
}

// One download: SIZE (the session's first sets the type before it, once
// for the transfer too), PASV, REST when resuming, RETR sending bytes.
QList<FtpStep> downloadSteps(qint64 size, const QByteArray& bytes, bool firstOfSession, bool resume = false) {
    QList<FtpStep> steps;
    if (firstOfSession)
        steps << kTypeOk;
    steps << FtpStep{Reply("213 " + QByteArray::number(size) + "\r\n")} << FtpStep{PasvOk()};
    if (resume)
        steps << FtpStep{Reply("350 Restarting\r\n")};
    steps << FtpStep{Reply("150 Here it comes\r\n"), SendData(bytes), CloseData(), Reply("226 Done\r\n")};
    return steps;
}
QStringList downloadCommands(const QString& name, bool firstOfSession, qint64 restAt = 0) {
    QStringList commands;
    if (firstOfSession)
        commands << "TYPE I";
    commands << "SIZE " + name << "PASV";
    if (restAt > 0)
        commands << QString("REST %1").arg(restAt);
    return commands << "RETR " + name;
}

// A connection, then the download of page.html: its first bytes, a pause,
// the rest.
QList<FtpStep> pausedDownload(const QByteArray& first, const QByteArray& second, int pauseMs) {
    return LoggedIn(QList<FtpStep>{kSyst} + listingSteps(kTransfersListing, "/www")
                    + QList<FtpStep>{kTypeOk, {Reply("213 " + QByteArray::number(first.size() + second.size()) + "\r\n")},
                                     {PasvOk()},
                                     {Reply("150 Here it comes\r\n"), SendData(first), Pause(pauseMs), SendData(second),
                                      CloseData(), Reply("226 Done\r\n")}});
}

// The progress window as a transfer command reached the server.
struct Seen {
    QString title, remote, local;
    qint64 total;
    int barMaximum, barValue;
};

// Sends a drag with data over the list's items, then drops it when the
// list takes it; true when the drop was taken.
bool dragOnto(FileListView* list, const QMimeData* data) {
    QWidget* viewport = list->reportView()->viewport();
    const QPoint at(10, 10);
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &drop);
    return drop.isAccepted();
}

// What a drag from the list carries, its selected items dragged: the list
// hears of the drag as it starts.
std::unique_ptr<QMimeData> dragFrom(FileListView* list) {
    QTreeView* view = list->reportView();
    return std::unique_ptr<QMimeData>(view->model()->mimeData(view->selectionModel()->selectedRows()));
}

} // namespace

class TestTransfers : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> home_;
    std::unique_ptr<QTemporaryDir> local_; // the folder selected in the tree
    std::unique_ptr<TFormMain> window_;
    QList<Seen> seen_;

    QString local(const QString& name) const { return local_->filePath(name); }
    QString log() const { return window_->Memo1->toPlainText(); }

    TFormMain* openWindow() {
        window_ = std::make_unique<TFormMain>();
        return window_.get();
    }
    // Connected to the server with Quick Connect; the progress window is
    // recorded at each transfer command.
    TFormMain* connected(ScriptedFtpServer& server) {
        saveProfile(server.port());
        TFormMain* w = openWindow();
        w->Command("QuickConnect1")->trigger();
        server.onCommand = [this, w](const QString& command) {
            if (w->SendForm && (command.startsWith("STOR ") || command.startsWith("RETR ")))
                seen_ << Seen{w->SendForm->windowTitle(),         w->SendForm->RemLabel->text(),
                              w->SendForm->LocLabel->text(),      w->SendForm->TotalBytes,
                              w->SendForm->ProgBar1->maximum(),   w->SendForm->ProgBar1->value()};
        };
        return w;
    }
    // What the server received after connecting.
    static QStringList sent(const ScriptedFtpServer& server) { return server.commands().mid(kConnecting); }
    // The user closes the window ms after the server got command.
    void closeAfter(ScriptedFtpServer& server, const QString& command, int ms) {
        TFormMain* w = window_.get();
        server.onCommand = [record = server.onCommand, w, command, ms](const QString& got) {
            record(got);
            if (got == command)
                QTimer::singleShot(ms, w, [w] { w->close(); });
        };
    }

    void selectLocal(const QStringList& names) {
        for (const QString& name : names)
            window_->List1->selectRow(int(captions(window_->List1).indexOf(name)));
    }
    void selectRemote(const QStringList& names) {
        for (const QString& name : names)
            window_->RemoteFiles->selectRow(int(captions(window_->RemoteFiles).indexOf(name)));
    }

private slots:
    void init() {
        home_ = std::make_unique<QTemporaryDir>();
        local_ = std::make_unique<QTemporaryDir>();
        useHome(home_->path());
        writeTovrixSettings({"Path=" + local_->path()});
        seen_.clear();
    }
    void cleanup() { window_.reset(); }

    // Each file is asked about; No asks for a name, where an empty one
    // skips the file and Cancel keeps the name. The remote listing follows.
    void uploadAskingForNames() {
        writeFile(local("a.html"), QByteArray(1000, 'a'));
        writeFile(local("b.css"), QByteArray(500, 'b'));
        writeFile(local("c.js"), QByteArray(300, 'c'));
        ScriptedFtpServer server(LoggedIn(QList<FtpStep>{kSyst} + listingSteps(kTransfersListing, "/www") + uploadSteps()
                                          + uploadSteps() + listingSteps(kTransfersListing, "/www")));
        ScriptedUi ui;
        TFormMain* w = connected(server);
        selectLocal({"a.html", "b.css", "c.js"});
        ui.expectBeep()
            .expectMessage(Ui::No, "Do you want the file \"a.html\" to have the same name on the remote host?")
            .expectInput("", "Please type in a new name for the file.");
        ui.expectBeep().expectMessage(Ui::No, "\"b.css\"").expectInput("new b.css");
        ui.expectBeep().expectMessage(Ui::No, "\"c.js\"").expectInput(std::nullopt);
        w->Command("UploadFile1")->trigger();
        QVERIFY(ui.allAnswered());
        const ScriptedUi::Question& question = ui.asked()[0];
        QCOMPARE(question.caption, "Warning");
        QCOMPARE(question.icon, Ui::Icon::Warning);
        QCOMPARE(question.buttons, Ui::Yes | Ui::No | Ui::YesToAll);
        QCOMPARE(ui.asked()[1].caption, "New File Name");

        QCOMPARE(sent(server), uploadCommands("new b.css") + uploadCommands("c.js") + kListed);
        QCOMPARE(server.dataReceived(), QByteArray(500, 'b') + QByteArray(300, 'c'));
        QCOMPARE(seen_.size(), 2);
        QCOMPARE(seen_[0].title, "Sending File: new b.css");
        QCOMPARE(seen_[0].remote, "/www/new b.css");
        QCOMPARE(seen_[0].total, 500);
        QCOMPARE(seen_[0].barMaximum, 500);
        QVERIFY(seen_[0].local.endsWith("b.css"));
        QVERIFY(!w->SendForm);
        QVERIFY(!log().contains("Error"));
    }

    // Yes to All: every file under its own name, no more questions.
    void uploadYesToAll() {
        writeFile(local("a.html"), "aaa");
        writeFile(local("b.css"), "bb");
        ScriptedFtpServer server(LoggedIn(QList<FtpStep>{kSyst} + listingSteps(kTransfersListing, "/www") + uploadSteps()
                                          + uploadSteps() + listingSteps(kTransfersListing, "/www")));
        ScriptedUi ui;
        TFormMain* w = connected(server);
        selectLocal({"a.html", "b.css"});
        ui.expectMessage(Ui::YesToAll, "\"a.html\"");
        w->Command("TBUpload")->trigger();
        QVERIFY(ui.allAnswered());
        QCOMPARE(sent(server), uploadCommands("a.html") + uploadCommands("b.css") + kListed);
        QCOMPARE(server.dataReceived(), "aaabb");
    }

    // Cancel during the second of five uploads stops it; nothing is asked
    // about the third, and the series ends with a listing. The
    // server reads at its own pace, and answers the reset as soon as it
    // hears it, well within the time a cancel waits for that.
    void cancelStopsTheSeries() {
        for (int i = 1; i <= 5; ++i)
            writeFile(local(QString("f%1.bin").arg(i)), QByteArray(i == 2 ? 4 << 20 : 100, char('0' + i)));
        ScriptedFtpServer server(LoggedIn(QList<FtpStep>{kSyst} + listingSteps(kTransfersListing, "/www") + uploadSteps()
                                          + uploadSteps(1000000, "426 Transfer aborted\r\n")
                                          + listingSteps(kTransfersListing, "/www")));
        ScriptedUi ui;
        TFormMain* w = connected(server);
        const auto record = server.onCommand;
        server.onCommand = [&](const QString& command) {
            record(command);
            if (command == "STOR f2.bin")
                QTimer::singleShot(50, w, [w] { w->SendForm->Button1->click(); });
        };
        selectLocal({"f1.bin", "f2.bin", "f3.bin", "f4.bin", "f5.bin"});
        for (const char* name : {"f1.bin", "f2.bin"})
            ui.expectMessage(Ui::Yes, name);
        w->Command("UploadFile1")->trigger();
        QVERIFY(ui.allAnswered());
        QCOMPARE(sent(server), uploadCommands("f1.bin") + uploadCommands("f2.bin") + kListed);
        QVERIFY(log().contains("\nError: 426 "));
        // The upload stopped at once: what the system still held for the
        // server was dropped, not sent at the server's pace.
        QVERIFY(server.dataReceived().size() < 100 + (1 << 20));
        QVERIFY(!w->TransferAborted);
    }

    // Exit, answered Yes, during the first of two uploads: the upload
    // stops at once, nothing more is asked or sent, and the program is
    // told to end.
    void exitDuringATransfer() {
        writeFile(local("f1.bin"), QByteArray(4 << 20, '1'));
        writeFile(local("f2.bin"), QByteArray(100, '2'));
        ScriptedFtpServer server(LoggedIn(QList<FtpStep>{kSyst} + listingSteps(kTransfersListing, "/www")
                                          + uploadSteps(100000) + uploadSteps()));
        ScriptedUi ui;
        TFormMain* w = connected(server);
        QSignalSpy closed(w, &TFormMain::closed);
        closeAfter(server, "STOR f1.bin", 100);
        selectLocal({"f1.bin", "f2.bin"});
        ui.expectMessage(Ui::Yes, "\"f1.bin\"");
        ui.expectMessage(Ui::Yes, "A file transfer is running. If you exit now, it is cancelled. Are you sure you "
                                  "want to exit?");
        QElapsedTimer clock;
        clock.start();
        w->Command("UploadFile1")->trigger();
        QVERIFY2(clock.elapsed() < 10000, "well before the 30 s time-out");
        QVERIFY(!log().contains("Timeout"));
        QVERIFY(ui.allAnswered());
        QCOMPARE(closed.count(), 1);
        QVERIFY(!w->isVisible());
        QVERIFY(!w->SendForm);
        QVERIFY(!server.commands().contains("STOR f2.bin"));
        QVERIFY(server.dataReceived().size() < (4 << 20));
        QTRY_VERIFY(server.dataEnded());
        QVERIFY(server.dataReset());
    }

    // Disconnect during the first of two transfers ends the session there:
    // the transfer is logged as aborted, and nothing that needs the
    // connection is tried after it (the next file, the remote listing), so
    // that is the one error logged; asked file by file, the next file is
    // not asked about.
    void disconnectDuringASeries_data() {
        QTest::addColumn<bool>("upload");
        QTest::addColumn<int>("answer");
        QTest::newRow("upload, Yes to All") << true << int(Ui::YesToAll);
        QTest::newRow("upload, Yes") << true << int(Ui::Yes);
        QTest::newRow("download, Yes to All") << false << int(Ui::YesToAll);
        QTest::newRow("download, Yes") << false << int(Ui::Yes);
    }
    void disconnectDuringASeries() {
        QFETCH(bool, upload);
        QFETCH(int, answer);
        writeFile(local("f1.bin"), QByteArray(4 << 20, '1'));
        writeFile(local("f2.bin"), QByteArray(100, '2'));
        QList<FtpStep> steps = QList<FtpStep>{kSyst} + listingSteps(kTransfersListing, "/www");
        if (upload)
            steps << uploadSteps(100000) << uploadSteps();
        else
            steps << QList<FtpStep>{kTypeOk, {Reply("213 1000000\r\n")}, {PasvOk()},
                                    {Reply("150 Here it comes\r\n"), SendData(QByteArray(1000, 'p')), HoldData()}}
                  << downloadSteps(9, "123456789", false);
        ScriptedFtpServer server(LoggedIn(steps));
        ScriptedUi ui;
        TFormMain* w = connected(server);
        const QString first = upload ? "STOR f1.bin" : "RETR page.html";
        const auto record = server.onCommand;
        server.onCommand = [&](const QString& command) {
            record(command);
            if (command == first)
                QTimer::singleShot(200, w, [w] { w->Command("TBDisconnect")->trigger(); });
        };
        if (upload) {
            selectLocal({"f1.bin", "f2.bin"});
            ui.expectMessage(Ui::Button(answer), "\"f1.bin\"");
            w->Command("UploadFile1")->trigger();
        } else {
            selectRemote({"page.html", "logo.png"});
            ui.expectMessage(Ui::Button(answer), "saved in the directory");
            w->Command("DownloadFile1")->trigger();
        }
        QVERIFY(ui.allAnswered());
        QVERIFY(!w->FTPC1->Connected());
        QVERIFY(!w->SendForm);
        QCOMPARE(log().split('\n').filter("Error"), QStringList{"Error: 426 Operation aborted."});
        QCOMPARE(sent(server).filter(QRegularExpression("^(STOR|RETR) ")), QStringList{first});
        QCOMPARE(w->windowTitle(), "Tovrix - No Connection");
    }

    // Closing the window while a download runs asks above the progress
    // window, which stays on top of the others, and says that a transfer
    // runs. No lets it go on to its end; Yes stops it as Cancel does,
    // keeping what arrived for a resume, and ends the program. When the
    // download ends while the question is up, its progress window closes
    // then, as at the end of any transfer, and the question says what
    // holds now: still connected. No stays with the session; Yes exits
    // with nothing left to cancel (the file whole, QUIT sent).
    void closingDuringADownload_data() {
        QTest::addColumn<bool>("exit");
        QTest::addColumn<bool>("endsMeanwhile");
        QTest::newRow("No: the download goes on") << false << false;
        QTest::newRow("Yes: stopped, the part kept") << true << false;
        QTest::newRow("ends under the question, No") << false << true;
        QTest::newRow("ends under the question, Yes") << true << true;
    }
    void closingDuringADownload() {
        QFETCH(bool, exit);
        QFETCH(bool, endsMeanwhile);
        const QByteArray first(1000, 'a'), second(1000, 'b');
        ScriptedFtpServer server(pausedDownload(first, second, endsMeanwhile ? 1000 : 1500));
        ScriptedUi ui;
        TFormMain* w = connected(server);
        QSignalSpy closed(w, &TFormMain::closed);
        closeAfter(server, "RETR page.html", endsMeanwhile ? 100 : 500); // the first half has come
        selectRemote({"page.html"});
        ui.expectMessage(Ui::Yes, "saved in the directory");
        bool shownAtFirst = false, goneAtTheEnd = false;
        ui.expectMessage(exit ? Ui::Yes : Ui::No, "A file transfer is running.", [&] {
            const QPointer<tovrix::TSendForm> progress = w->SendForm;
            shownAtFirst = progress && progress->isVisible();
            if (!endsMeanwhile)
                return;
            QTRY_VERIFY_WITH_TIMEOUT(w->FTPC1->State() == ftpReady, 30000);
            QTRY_VERIFY_WITH_TIMEOUT(!progress || !progress->isVisible(), 30000);
            goneAtTheEnd = !w->SendForm;
        });
        w->Command("DownloadFile1")->trigger();
        QVERIFY2(ui.allAnswered(), qPrintable(log()));
        QCOMPARE(ui.asked().size(), 2);
        const ScriptedUi::Question& question = ui.asked()[1];
        QCOMPARE(question.owner, "SendForm");
        QCOMPARE(question.buttons, Ui::Yes | Ui::No);
        QCOMPARE(question.updates, endsMeanwhile ? QStringList{"You are still connected. Are you sure you want to exit?"}
                                                 : QStringList());
        QVERIFY(shownAtFirst);
        QCOMPARE(goneAtTheEnd, endsMeanwhile);
        QVERIFY(!w->SendForm);
        QVERIFY(!w->TransferAborted);
        QCOMPARE(closed.count(), exit ? 1 : 0);
        QCOMPARE(w->isVisible(), !exit);
        QCOMPARE(readFile(local("page.html")), exit && !endsMeanwhile ? first : first + second);
        if (!exit || endsMeanwhile)
            QVERIFY2(!log().contains("Error"), qPrintable(log()));
        if (!exit)
            QVERIFY(w->FTPC1->Connected());
        else if (endsMeanwhile)
            QTRY_COMPARE(server.commands().last(), "QUIT");
        else
            QVERIFY(!w->FTPC1->Connected());
    }

    // Cancel while the server has gone quiet after accepting the transfer:
    // sending nothing, or reading no more of an upload. The transfer ends
    // at once as aborted, not after the time-out; a server that answers
    // the reset data connection keeps the session (the listing after it
    // comes through), a silent one loses it.
    void cancelWhileTheServerIsSilent_data() {
        QTest::addColumn<bool>("upload");
        QTest::addColumn<bool>("passive");
        QTest::addColumn<bool>("answers");
        QTest::newRow("upload, passive, silent") << true << true << false;
        QTest::newRow("upload, active, answering") << true << false << true;
        QTest::newRow("download, active, silent") << false << false << false;
        QTest::newRow("download, passive, answering") << false << true << true;
    }
    void cancelWhileTheServerIsSilent() {
        QFETCH(bool, upload);
        QFETCH(bool, passive);
        QFETCH(bool, answers);
        const QByteArray arrived(1000, 'd'); // what a download got before the silence
        const FtpStep port{passive ? PasvOk() : Reply("200 PORT command successful\r\n")};
        const FtpStep dataComes = passive ? FtpStep{} : FtpStep{PortConnect()};
        QList<FtpStep> listing = listingSteps(kTransfersListing, "/www");
        listing[0] = port;
        listing[1] = FtpStep{listing[1][0]} + dataComes + listing[1].mid(1);
        QList<FtpStep> steps{kSyst};
        steps << listing << kTypeOk;
        steps << (upload ? kTypeOk : FtpStep{Reply("213 1000000\r\n")});
        FtpStep transfer = FtpStep{Reply("150 Opening\r\n")} + dataComes;
        if (!upload)
            transfer << SendData(arrived);
        transfer << HoldData();
        if (answers)
            transfer << Reply("426 Connection closed; transfer aborted.\r\n");
        steps << port << transfer << listing;
        ScriptedFtpServer server(LoggedIn(steps));
        ScriptedUi ui;
        if (upload)
            writeFile(local("big.bin"), QByteArray(16 << 20, 'u')); // more than the buffers between us hold
        saveProfile(server.port(), passive);
        TFormMain* w = openWindow();
        w->Command("QuickConnect1")->trigger();
        const QString command = upload ? "STOR big.bin" : "RETR page.html";
        QElapsedTimer sinceCancel;
        server.onCommand = [&](const QString& sentCommand) {
            if (sentCommand == command)
                QTimer::singleShot(300, w, [&] {
                    sinceCancel.start();
                    QTest::mouseClick(w->SendForm->Button1, Qt::LeftButton);
                });
        };
        if (upload) {
            selectLocal({"big.bin"});
            ui.expectMessage(Ui::Yes, "\"big.bin\"");
            w->Command("UploadFile1")->trigger();
        } else {
            selectRemote({"page.html"});
            ui.expectMessage(Ui::Yes, "saved in the directory");
            w->Command("DownloadFile1")->trigger();
            if (answers)
                w->Command("RefreshRemoteListing1")->trigger();
        }
        QVERIFY(ui.allAnswered());
        QVERIFY(sinceCancel.isValid());
        QVERIFY2(sinceCancel.elapsed() < 10000, "well before the 30 s time-out");
        QVERIFY(!w->SendForm);
        QVERIFY(log().contains("\nError: 426 Operation aborted."));
        // The log says why a session is dropped.
        QCOMPARE(log().contains("\n! The server did not answer the abort within 1000 ms: the connection is closed\n"),
                 !answers);
        QVERIFY(!log().contains("Timeout"));
        QVERIFY(!log().contains("timed out"));
        QStringList sentAfter = sent(server).mid(sent(server).indexOf(command) + 1);
        sentAfter.replaceInStrings(QRegularExpression("^PORT .*"), "PORT");
        QCOMPARE(w->FTPC1->Connected(), answers);
        const QStringList listed{passive ? "PASV" : "PORT", "LIST", "PWD"};
        QCOMPARE(sentAfter, answers ? listed : QStringList());
        if (upload)
            QVERIFY(server.dataReceived().size() < (16 << 20));
        else
            QCOMPARE(readFile(local("page.html")), arrived); // kept for a resume
        QVERIFY(!w->TransferAborted);
    }

    // A name with invisible characters, which may pass for another, is
    // downloaded only once the user has seen it with them shown.
    void invisibleCharactersAskFirst() {
        const QString name = QString::fromUtf8("photo\u202Egpj.exe");
        ScriptedFtpServer server(LoggedIn(
            QList<FtpStep>{kSyst} + listingSteps("-rw-r--r-- 1 ann web 9 Jan  5 12:30 " + name.toUtf8() + "\r\n", "/")
            + downloadSteps(9, "123456789", true)));
        ScriptedUi ui;
        TFormMain* w = connected(server);
        QCOMPARE(w->RemoteFiles->reportView()->model()->index(0, 0).data().toString(),
                 QString::fromUtf8("photo\uFFFDgpj.exe"));
        selectRemote({name});
        for (const Ui::Button answer : {Ui::No, Ui::Yes}) {
            ui.expectMessage(Ui::YesToAll, "saved in the directory");
            ui.expectMessage(answer, QString::fromUtf8("The name of the file \"photo\uFFFDgpj.exe\" holds invisible "
                                                       "characters"));
            w->Command("DownloadFile1")->trigger();
            QVERIFY(ui.allAnswered());
        }
        QCOMPARE(ui.asked()[1].caption, "File Download");
        QCOMPARE(ui.asked()[1].buttons, Ui::Yes | Ui::No);
        QCOMPARE(sent(server), downloadCommands(name, true));
        QCOMPARE(readFile(local(name)), "123456789");
        QCOMPARE(seen_.size(), 1);
        QCOMPARE(seen_[0].title, QString::fromUtf8("Receiving File: photo\uFFFDgpj.exe"));
        QCOMPARE(seen_[0].remote, "/" + name); // a file at the root is "/name"
    }

    // Upload Directory sends the folder's files, an empty one too, and not
    // its sub-folders; an empty file shows the total of the file before.
    void uploadDirectory() {
        writeFile(local("a.html"), QByteArray(1000, 'a'));
        writeFile(local("empty.txt"), "");
        QVERIFY(QDir(local_->path()).mkpath("sub"));
        writeFile(local("sub/inner.txt"), "inner");
        ScriptedFtpServer server(LoggedIn(QList<FtpStep>{kSyst} + listingSteps(kTransfersListing, "/www") + uploadSteps()
                                          + uploadSteps() + listingSteps(kTransfersListing, "/www")));
        ScriptedUi ui; // no questions
        TFormMain* w = connected(server);
        w->Command("SendDirectory1")->trigger();
        QCOMPARE(sent(server), uploadCommands("a.html") + uploadCommands("empty.txt") + kListed);
        QCOMPARE(server.dataReceived(), QByteArray(1000, 'a'));
        QCOMPARE(w->DragKind, "remoteDir");
        QCOMPARE(w->DragFolder, local_->path() + "/");
        QCOMPARE(seen_.size(), 2);
        QCOMPARE(seen_[1].title, "Sending File: empty.txt");
        QCOMPARE(seen_[1].total, 1000);
    }

    // No for a file asks for a folder: Cancel skips the file (and the next
    // question names no folder), a folder chosen takes it and the rest.
    void downloadAskingForTheFolder() {
        QTemporaryDir other;
        ScriptedFtpServer server(LoggedIn(QList<FtpStep>{kSyst} + listingSteps(kTransfersListing, "/www")
                                          + downloadSteps(9, "123456789", true) + downloadSteps(5, "notes", false)));
        ScriptedUi ui;
        TFormMain* w = connected(server);
        selectRemote({"page.html", "logo.png", "notes.txt"});
        ui.expectBeep()
            .expectMessage(Ui::No, "Do you want the selected file(files) to be saved in the directory \" "
                                       + local_->path() + "/ ?")
            .expectFolder("");
        ui.expectBeep()
            .expectMessage(Ui::No, "Do you want the selected file(files) to be saved in the directory \"  ?")
            .expectFolder(other.path());
        ui.expectBeep().expectMessage(Ui::Yes, "directory \" " + other.path() + "/ ?");
        w->Command("DownloadFile1")->trigger();
        QVERIFY(ui.allAnswered());
        QCOMPARE(ui.asked()[1].caption, "Select Directory");
        QCOMPARE(ui.asked()[1].text, local_->path() + "/");

        QCOMPARE(sent(server), downloadCommands("logo.png", true) + downloadCommands("notes.txt", false));
        QCOMPARE(readFile(other.filePath("logo.png")), "123456789");
        QCOMPARE(readFile(other.filePath("notes.txt")), "notes");
        QVERIFY(!QFile::exists(local("page.html")));
        QVERIFY(log().split('\n').contains("File size is 9 bytes"));
        QCOMPARE(seen_.size(), 2);
        QCOMPARE(seen_[0].title, "Receiving File: logo.png");
        QCOMPARE(seen_[0].remote, "/www/logo.png");
        QCOMPARE(seen_[0].total, 9);
        QCOMPARE(seen_[0].barValue, 0);
    }

    // Resume asks SIZE and appends what follows the local file's bytes;
    // the bar starts where the local file ends.
    void resumeDownload() {
        writeFile(local("page.html"), QByteArray(400, 'p'));
        ScriptedFtpServer server(LoggedIn(QList<FtpStep>{kSyst} + listingSteps(kTransfersListing, "/www")
                                          + downloadSteps(1000, QByteArray(600, 'q'), true, true)));
        ScriptedUi ui;
        TFormMain* w = connected(server);
        selectRemote({"page.html"});
        w->Command("ResumeDownload1")->trigger();
        QCOMPARE(sent(server), downloadCommands("page.html", true, 400));
        QCOMPARE(readFile(local("page.html")), QByteArray(400, 'p') + QByteArray(600, 'q'));
        QCOMPARE(seen_.size(), 1);
        QCOMPARE(seen_[0].barValue, 400);
        QCOMPARE(seen_[0].barMaximum, 1000);
        QCOMPARE(w->ResumeOffset, 0);
        QCOMPARE(w->List1->subItems(0).first(), "1000");
    }

    // Local files dragged onto the remote list are uploaded; remote files
    // dragged onto the local list are downloaded into the folder selected.
    // Drags from anywhere else are refused.
    void dragAndDrop() {
        writeFile(local("a.html"), "aaa");
        writeFile(local("b.css"), "bb");
        ScriptedFtpServer server(LoggedIn(QList<FtpStep>{kSyst} + listingSteps(kTransfersListing, "/www") + uploadSteps()
                                          + uploadSteps() + listingSteps(kTransfersListing, "/www")
                                          + downloadSteps(9, "123456789", false)));
        ScriptedUi ui; // no questions
        TFormMain* w = connected(server);

        selectLocal({"a.html", "b.css"});
        const auto local = dragFrom(w->List1);
        QCOMPARE(w->DragKind, "list");
        QCOMPARE(w->DragList, (QStringList{local_->filePath("a.html"), local_->filePath("b.css")}));
        QVERIFY(dragOnto(w->RemoteFiles, local.get()));
        QTRY_COMPARE(sent(server), uploadCommands("a.html") + uploadCommands("b.css") + kListed);
        QCOMPARE(server.dataReceived(), "aaabb");
        QVERIFY(w->DragList.isEmpty());

        selectRemote({"logo.png"});
        const auto remote = dragFrom(w->RemoteFiles);
        QCOMPARE(w->DragKind, "remote");
        QCOMPARE(w->DragList, QStringList{"logo.png"});
        QVERIFY(dragOnto(w->List1, remote.get()));
        QTRY_COMPARE(readFile(local_->filePath("logo.png")), "123456789");
        QCOMPARE(sent(server).mid(11), downloadCommands("logo.png", false));
        QVERIFY(captions(w->List1).contains("logo.png"));

        // Files of another program, a made-up key, a list that drags
        // nothing.
        const qsizetype commands = server.commands().size();
        QMimeData files;
        files.setUrls({QUrl::fromLocalFile("/etc/hostname")});
        QMimeData forged;
        forged.setData("application/x-olvendra-tovrix-list", "{not-a-list}");
        for (const QMimeData* data : {&files, &forged})
            for (FileListView* list : {w->List1, w->RemoteFiles})
                QVERIFY(!dragOnto(list, data));
        QVERIFY(!dragFrom(w->RemoteDirs));
        QTest::qWait(20);
        QCOMPARE(server.commands().size(), commands);
    }

    // Not connected: a drag of local files, started with the mouse,
    // carries nothing to upload, and the remote list takes no drop.
    void dropWithoutAConnection() {
        writeFile(local("a.html"), "aaa");
        ScriptedUi ui;
        TFormMain* w = openWindow();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QTreeView* view = w->List1->reportView();
        const QPoint at = view->visualRect(view->model()->index(0, 0)).center();
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseMove(view->viewport(), at + QPoint(30, 30));
        QTest::mouseMove(view->viewport(), at + QPoint(60, 60));
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at + QPoint(60, 60));
        QCOMPARE(w->DragKind, "list");
        QVERIFY(w->DragList.isEmpty());

        const auto data = dragFrom(w->List1);
        QVERIFY(!dragOnto(w->RemoteFiles, data.get()));
        w->RemoteFilesDragDrop();
        QCOMPARE(w->TransferSize, 0);
    }

    // A remote name that cannot be one file in the local folder is never
    // joined to it: the download is refused, naming the file, by command,
    // by resume and by drop.
    void unsafeRemoteNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("route");
        QTest::newRow("up a folder") << "../up.txt" << "../up.txt" << "download";
        QTest::newRow("backslash") << "..\\up.txt" << "..\\up.txt" << "download";
        QTest::newRow("dot dot") << ".." << ".." << "download";
        QTest::newRow("dot") << "." << "." << "download";
        QTest::newRow("absolute") << "/etc/passwd" << "/etc/passwd" << "download";
        QTest::newRow("line break") << "a\nb.txt" << "a\uFFFDb.txt" << "download";
        QTest::newRow("NUL") << QString("a") + QChar(0) + "b" << "a\uFFFDb" << "download";
        QTest::newRow("escape") << "a\x1b[2Jb" << "a\uFFFD[2Jb" << "download";
        QTest::newRow("resume") << "../up.txt" << "../up.txt" << "resume";
        QTest::newRow("drop") << "sub/up.txt" << "sub/up.txt" << "drop";
    }
    void unsafeRemoteNames() {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        QFETCH(QString, route);
        // The folder selected lies in one of the test's own, so that nothing
        // written beside it goes unseen.
        const QString site = local("site");
        QVERIFY(QDir(local_->path()).mkpath("site/sub"));
        writeTovrixSettings({"Path=" + site});
        ScriptedUi ui;
        TFormMain* w = openWindow();
        w->RemoteFiles->addItem(name, QIcon());
        w->RemoteFiles->selectRow(0);
        if (route == "download")
            ui.expectMessage(Ui::Yes, "Do you want the selected file(files) to be saved");
        ui.expectMessage(Ui::Ok, "The file \"" + shown + "\" is not downloaded: its name can not be used for a "
                                 "file on your local drive.");
        if (route == "download")
            w->DownloadFile1Click();
        else if (route == "resume")
            w->ResumeDownload1Click();
        else {
            w->RemoteFilesStartDrag();
            w->List1DragDrop();
        }
        QVERIFY(ui.allAnswered());
        QCOMPARE(ui.asked().last().caption, "File Download Error");
        QCOMPARE(w->TransferSize, 0); // no download began
        const auto all = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
        QCOMPARE(QDir(site).entryList(all), QStringList{"sub"});
        QCOMPARE(QDir(site + "/sub").entryList(all), QStringList());
        QCOMPARE(QDir(local_->path()).entryList(all), QStringList{"site"});
    }

    // What the commands say when there is nothing to move.
    void nothingToMove_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("remoteSelected");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::newRow("upload") << "UploadFile1Click" << QStringList() << "No selected file!"
                                << "You didn't select any files to upload!";
        QTest::newRow("download") << "DownloadFile1Click" << QStringList() << "File Download Error"
                                  << "You didn't select any files to download!";
        QTest::newRow("resume, no file") << "ResumeDownload1Click" << QStringList() << "Resume Error"
                                         << "You didn't select any files to download!";
        QTest::newRow("resume, two files") << "ResumeDownload1Click" << QStringList{"a.html", "b.html"}
                                           << "Resume Error"
                                           << "You can only resume the download of one file at a time!";
        QTest::newRow("resume, no local file") << "ResumeDownload1Click" << QStringList{"a.html"} << "Resume Error"
                                               << "Tovrix can not find the file on your local drive.\nMake sure it "
                                                  "is in the selected directory";
    }
    void nothingToMove() {
        QFETCH(QString, command);
        QFETCH(QStringList, remoteSelected);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        ScriptedUi ui;
        TFormMain* w = openWindow();
        for (const QString& name : remoteSelected) {
            w->RemoteFiles->addItem(name, QIcon());
            w->RemoteFiles->selectRow(w->RemoteFiles->count() - 1);
        }
        ui.expectMessage(Ui::Ok, text);
        for (const TFormMain::HandlerBinding& h : TFormMain::Handlers())
            if (command == h.name)
                (w->*h.handler)();
        QVERIFY(ui.allAnswered());
        QCOMPARE(ui.asked().first().caption, caption);
        QCOMPARE(ui.asked().first().text, text);
        QCOMPARE(w->TransferSize, 0);
    }
};

OLV_TEST_MAIN(TestTransfers)
#include "tst_transfers.moc"
