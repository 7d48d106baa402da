// Deleting Tovrix's main window while a command's dialog or question is
// shown: the dialog goes with the window, and the command returns touching
// nothing of either, and asking nothing more. Run under AddressSanitizer, a
// dialog deleted twice, or any touch of the deleted window, fails the suite.

#include "tests/support/ProtocolRunner.h"
#include "TovrixSettings.h"
#include "WindowSession.h"
#include "tests/support/Suites.h"
#include "tovrix/Commands.h"
#include "tovrix/LogForm.h"
#include "tovrix/Main.h"
#include "tests/support/DeletingUi.h"
#include "tests/support/Files.h"
#include "tests/support/ScriptedUi.h"

#include <QAction>
#include <QDir>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace ftptest;
using namespace testsupport;
using platform::Ui;
using tovrix::TFormMain;

namespace {

const QByteArray kListing = "drwxr-xr-x   2 ann  web      4096 Jan  5 12:30 images\r\n"
                            "-rw-r--r--   1 ann  web      1000 Jan  5 12:30 a.html\r\n";

// The command of the table that runs this handler.
QAction* commandFor(const TFormMain& window, const char* handler) {
    for (const platform::Row& row : tovrix::commandTable())
        if (qstrcmp(row.handler, handler) == 0)
            return window.Command(QLatin1String(row.name));
    return nullptr;
}

} // namespace

class TestDialogLifetime : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> home_;

private slots:
    void init() {
        home_ = std::make_unique<QTemporaryDir>();
        useHome(home_->path());
    }

    // Each command that shows a dialog: connected first when it needs a
    // session, with a remote file or folder selected when it acts on one.
    void commands_data() {
        QTest::addColumn<QString>("handler");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QString>("selected");
        for (const char* handler : {"Connect1Click", "Profiles1Click", "AboutTovrix1Click", "Ping1Click",
                                    "DnsLookup1Click", "URLValidation1Click"})
            QTest::newRow(handler) << handler << false << "";
        QTest::newRow("DirectoryInformation1Click") << "DirectoryInformation1Click" << true << "";
        QTest::newRow("CHMODFile1Click") << "CHMODFile1Click" << true << "a.html";
        QTest::newRow("CHMODDirectory1Click") << "CHMODDirectory1Click" << true << "images";
    }
    void commands() {
        QFETCH(QString, handler);
        QFETCH(bool, connected);
        QFETCH(QString, selected);
        // The login and its listing, and one more listing for the command.
        ScriptedFtpServer server(LoggedIn(QList<FtpStep>{kSyst} + listingSteps(kListing, "/www")
                                          + listingSteps(kListing, "/www")));
        std::unique_ptr<TFormMain> owned = connected ? quickConnected(server.port()) : std::make_unique<TFormMain>();
        QPointer<TFormMain> window = owned.release(); // deleted during the dialog
        const auto cleanup = qScopeGuard([&window] { delete window.data(); });
        if (!selected.isEmpty())
            selectOnly(selected == "images" ? window->RemoteDirs : window->RemoteFiles, {selected});
        QAction* command = commandFor(*window, qPrintable(handler));
        QVERIFY(command && command->isEnabled());

        DeletingUi ui(window);
        command->trigger();
        QVERIFY2(!ui.shown.isEmpty(), "the command showed no dialog");
        QVERIFY(!window);
        QVERIFY2(ui.afterwards.isEmpty(), qPrintable("asked after the window went: " + ui.afterwards.join(", ")));
    }

    // Each command that asks, the window deleted under its question (or
    // its follow-up), which is then answered as going on: Yes, a name, a
    // folder. The command asks nothing more.
    void questions_data() {
        QTest::addColumn<QString>("handler");
        QTest::addColumn<QString>("selected"); // "local:" for a local file
        QTest::addColumn<QString>("before");   // a box before the one the window goes under, if any
        QTest::addColumn<int>("answer");       // to that box
        QTest::addColumn<int>("kind");         // the last one's: 0 a message box, 1 an input box, 2 a folder box
        const QString hidden("d\u200B.txt");
        QTest::newRow("delete remote file") << "RemoteFile1Click" << "a.html" << "" << int(Ui::NoButton) << 0;
        QTest::newRow("delete remote directory") << "RemoteDirectory1Click" << "images" << "" << int(Ui::NoButton) << 0;
        QTest::newRow("rename remote file") << "RemoteFile2Click" << "a.html" << "" << int(Ui::NoButton) << 1;
        QTest::newRow("rename remote directory") << "RemoteDirectory2Click" << "images" << "" << int(Ui::NoButton) << 1;
        QTest::newRow("change directory") << "ChangeDirectory1Click" << "images" << "" << int(Ui::NoButton) << 1;
        QTest::newRow("create remote directory") << "Remote1Click" << "" << "" << int(Ui::NoButton) << 1;
        QTest::newRow("raw command") << "SendCommand1Click" << "" << "" << int(Ui::NoButton) << 1;
        QTest::newRow("download") << "DownloadFile1Click" << "a.html" << "" << int(Ui::NoButton) << 0;
        const QString saved = "saved in the directory";
        QTest::newRow("download, the folder") << "DownloadFile1Click" << "a.html" << saved << int(Ui::No) << 2;
        QTest::newRow("download of a hidden name") << "DownloadFile1Click" << hidden << saved << int(Ui::Yes) << 0;
        QTest::newRow("resume") << "ResumeDownload1Click" << hidden << "" << int(Ui::NoButton) << 0;
        QTest::newRow("upload") << "UploadFile1Click" << "local:up.txt" << "" << int(Ui::NoButton) << 0;
        QTest::newRow("upload, the name") << "UploadFile1Click" << "local:up.txt" << "same name" << int(Ui::No) << 1;
        QTest::newRow("delete local file") << "LocalFile1Click" << "local:up.txt" << "" << int(Ui::NoButton) << 0;
        QTest::newRow("rename local file") << "LocalFile2Click" << "local:up.txt" << "" << int(Ui::NoButton) << 1;
        QTest::newRow("delete local directory") << "LocalDirectory1Click" << "" << "" << int(Ui::NoButton) << 0;
        QTest::newRow("rename local directory") << "LocalDirectory2Click" << "" << "" << int(Ui::NoButton) << 1;
        QTest::newRow("create local directory") << "Local1Click" << "" << "" << int(Ui::NoButton) << 2;
    }
    void questions() {
        QFETCH(QString, handler);
        QFETCH(QString, selected);
        QFETCH(QString, before);
        QFETCH(int, answer);
        QFETCH(int, kind);
        QTemporaryDir local;
        writeTovrixSettings({"Path=" + local.filePath("site")});
        QVERIFY(QDir().mkpath(local.filePath("site")));
        writeFile(local.filePath("site/up.txt"), "up");
        const QByteArray hidden = "-rw-r--r--   1 ann  web         5 Jan  5 09:05 d\xE2\x80\x8B.txt\r\n";
        writeFile(local.filePath(QString("site/d\u200B.txt")), "d");
        ScriptedFtpServer server(LoggedIn(QList<FtpStep>{kSyst} + listingSteps(kListing + hidden, "/www")));
        QPointer<TFormMain> window = quickConnected(server.port()).release(); // deleted under the question
        const auto cleanup = qScopeGuard([&window] { delete window.data(); });
        window->SetLocalFiles();
        if (selected.startsWith("local:"))
            selectOnly(window->List1, {selected.mid(6)});
        else if (selected.contains('.'))
            selectOnly(window->RemoteFiles, {selected});
        else if (!selected.isEmpty())
            selectOnly(window->RemoteDirs, {selected});

        ScriptedUi ui;
        if (!before.isEmpty())
            ui.expectMessage(Ui::Button(answer), before);
        const auto goes = [&window] { delete window.data(); };
        switch (kind) {
        case 0: ui.expectMessage(Ui::Yes, {}, goes); break;
        case 1: ui.expectInput("new", {}, goes); break;
        default: ui.expectFolder(local.filePath("other"), goes); break;
        }
        for (const TFormMain::HandlerBinding& h : TFormMain::Handlers())
            if (handler == QLatin1String(h.name))
                (window->*h.handler)();
        QVERIFY(!window);
        QVERIFY2(ui.allAnswered(), "the window did not go under the question");
        // Nothing asked after the window went: ScriptedUi fails the test on
        // a question it was not told to expect.
    }

    // Qt's own folder boxes, through the real Ui: the one where a new folder
    // may be typed (Create Local Directory), and the one that takes folders
    // that exist (Download, answering No to "saved in the directory?").
    void realFolderBoxes_data() {
        QTest::addColumn<QString>("handler");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QString>("box");
        QTest::newRow("folder box for a new folder") << "Local1Click" << false << "platform::FolderDialog";
        QTest::newRow("folder dialog") << "DownloadFile1Click" << true << "QFileDialog";
    }
    void realFolderBoxes() {
        QFETCH(QString, handler);
        QFETCH(bool, connected);
        QFETCH(QString, box);
        ScriptedFtpServer server(LoggedIn(QList<FtpStep>{kSyst} + listingSteps(kListing, "/www")));
        std::unique_ptr<TFormMain> owned = connected ? quickConnected(server.port()) : std::make_unique<TFormMain>();
        QPointer<TFormMain> window = owned.release(); // deleted during the box
        const auto cleanup = qScopeGuard([&window] { delete window.data(); });
        QList<DeletingDuringBox::Step> steps;
        if (connected) {
            selectOnly(window->RemoteFiles, {"a.html"});
            steps << [](QWidget& question) {
                auto* asked = qobject_cast<QMessageBox*>(&question);
                QVERIFY(asked);
                asked->button(QMessageBox::No)->click();
            };
        }
        QAction* command = commandFor(*window, qPrintable(handler));
        QVERIFY(command && command->isEnabled());
        DeletingDuringBox deleting(window, steps);
        command->trigger();
        QCOMPARE(deleting.shown, box);
        QVERIFY(!window);
        QVERIFY2(deleting.afterwards.isEmpty(),
                 qPrintable("shown after the window went: " + deleting.afterwards.join(", ")));
    }

    // The profiles dialog that the login dialog opens: the window goes
    // while both are shown.
    void profilesFromTheLogin() {
        QPointer<TFormMain> window = new TFormMain;
        const auto cleanup = qScopeGuard([&window] { delete window.data(); });
        DeletingUi ui(window);
        ui.openFrom("LogForm", [](QDialog& login) { static_cast<tovrix::TLogForm&>(login).Button3->click(); });
        commandFor(*window, "Connect1Click")->trigger();
        QCOMPARE(ui.shown, "SettForm");
        QVERIFY(!window);
        QVERIFY2(ui.afterwards.isEmpty(), qPrintable("asked after the window went: " + ui.afterwards.join(", ")));
    }
};

OLV_TEST_MAIN(TestDialogLifetime)
#include "tst_dialog_lifetime.moc"
