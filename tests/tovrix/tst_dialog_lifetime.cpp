// Deleting Tovrix's main window while a command's dialog is shown: the
// dialog goes with the window, and the command returns touching nothing of
// either. Run under AddressSanitizer, a dialog deleted twice, or any touch
// of the deleted window, fails the suite.

#include "tests/support/ProtocolRunner.h"
#include "TovrixSettings.h"
#include "WindowSession.h"
#include "tests/support/Suites.h"
#include "tovrix/Commands.h"
#include "tovrix/LogForm.h"
#include "tovrix/Main.h"
#include "tests/support/DeletingUi.h"
#include "tests/support/ScriptedUi.h"

#include <QAction>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace ftptest;
using namespace testsupport;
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
