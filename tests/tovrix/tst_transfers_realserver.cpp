// Tovrix's main window moving files to and from a real FTP server
// (pyftpdlib, started by the test on 127.0.0.1), byte for byte: Upload
// Directory sends a folder flat, downloads take the selected files, and a
// download cancelled in the progress window leaves a partial file that
// Resume Download completes.

#include "tests/support/ProtocolRunner.h"
#include "TovrixSettings.h"
#include "WindowSession.h"
#include "tests/support/Suites.h"
#include "tovrix/Main.h"
#include "tovrix/Transfer.h"
#include "tests/support/Files.h"
#include "tests/support/PyFtpdServer.h"
#include "tests/support/Requirements.h"
#include "tests/support/ScriptedUi.h"

#include <QAction>
#include <QDir>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace ftptest;
using platform::Ui;
using testsupport::readFile;
using testsupport::ScriptedUi;
using testsupport::writeFile;
using tovrix::TFormMain;

namespace {

QByteArray randomBytes(int size) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator{quint32(size)};
    for (char& c : bytes)
        c = char(generator.bounded(256));
    return bytes;
}

void modes() {
    QTest::addColumn<bool>("passive");
    QTest::newRow("active") << false;
    QTest::newRow("passive") << true;
}

} // namespace

class TestTransfersRealServer : public QObject {
    Q_OBJECT
    QTemporaryDir home_;
    std::unique_ptr<QTemporaryDir> root_;  // served
    std::unique_ptr<QTemporaryDir> local_; // the folder selected in the tree
    testsupport::PyFtpdServer server_;
    std::unique_ptr<TFormMain> window_;

    QString remote(const QString& name) const { return root_->filePath(name); }
    QString local(const QString& name) const { return local_->filePath(name); }
    QString log() const { return window_->Memo1->toPlainText(); }

    // A window with the local folder selected, connected to the server.
    TFormMain* connected(bool passive) {
        saveProfile(server_.port(), passive);
        writeTovrixSettings({"Path=" + local_->path()});
        window_ = std::make_unique<TFormMain>();
        window_->Command("QuickConnect1")->trigger();
        if (!window_->FTPC1->Connected())
            qWarning("Not connected: %s", qPrintable(log()));
        return window_.get();
    }
    void selectRemote(const QStringList& names) {
        for (const QString& name : names)
            window_->RemoteFiles->selectRow(int(captions(window_->RemoteFiles).indexOf(name)));
    }

private slots:
    void initTestCase() {
        OLV_REQUIRE_INSTALLED(!testsupport::PyFtpdServer::pythonWithPyftpdlib().isEmpty(),
                              "python3-pyftpdlib is not installed: no tests against a real FTP server");
        useHome(home_.path());
        root_ = std::make_unique<QTemporaryDir>();
        QVERIFY2(server_.start(root_->path()), qPrintable(server_.error()));
    }
    // Each test starts with an empty served folder and local folder.
    void init() {
        for (const QFileInfo& entry : QDir(root_->path()).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot))
            QVERIFY(entry.isDir() ? QDir(entry.filePath()).removeRecursively() : QFile::remove(entry.filePath()));
        local_ = std::make_unique<QTemporaryDir>();
    }
    void cleanup() { window_.reset(); }

    // The folder's files, an empty one and a name with a blank among them,
    // go to the remote folder; its sub-folder does not.
    void uploadFolderFlat_data() { modes(); }
    void uploadFolderFlat() {
        QFETCH(bool, passive);
        const QByteArray page = randomBytes(300 * 1024 + 3);
        writeFile(local("index.html"), page);
        writeFile(local("My Notes.txt"), "remember\r\nthis\n");
        writeFile(local("empty.css"), "");
        QVERIFY(QDir(local_->path()).mkpath("images"));
        writeFile(local("images/logo.png"), "png");
        ScriptedUi ui; // Upload Directory asks nothing
        TFormMain* w = connected(passive);
        w->Command("SendDirectory1")->trigger();
        QVERIFY2(!log().contains("Error"), qPrintable(log()));
        QCOMPARE(readFile(remote("index.html")), page);
        QCOMPARE(readFile(remote("My Notes.txt")), "remember\r\nthis\n");
        QCOMPARE(readFile(remote("empty.css")), "");
        QVERIFY(!QFileInfo::exists(remote("images")));
        QCOMPARE(captions(w->RemoteFiles), (QStringList{"My Notes.txt", "empty.css", "index.html"}));
    }

    // A session starts in ASCII type, where pyftpdlib refuses SIZE: the
    // first download still learns the size, and files arrive unchanged.
    void downloadSelected_data() { modes(); }
    void downloadSelected() {
        QFETCH(bool, passive);
        const QByteArray big = randomBytes(2 * 1024 * 1024 + 7);
        writeFile(remote("big.bin"), big);
        writeFile(remote("page.html"), "<p>\r\nhello\n</p>");
        ScriptedUi ui;
        TFormMain* w = connected(passive);
        selectRemote({"big.bin", "page.html"});
        ui.expectMessage(Ui::YesToAll, "Do you want the selected file(files) to be saved in the directory");
        w->Command("DownloadFile1")->trigger();
        QVERIFY(ui.allAnswered());
        QVERIFY2(!log().contains("Error"), qPrintable(log()));
        QVERIFY(log().split('\n').contains(QString("File size is %1 bytes").arg(big.size())));
        QCOMPARE(readFile(local("big.bin")), big);
        QCOMPARE(readFile(local("page.html")), "<p>\r\nhello\n</p>");
        QCOMPARE(captions(w->List1), (QStringList{"big.bin", "page.html"}));
    }

    // Cancel mid-way leaves what arrived, reported as a failure; Resume
    // Download completes it.
    void cancelThenResume() {
        const QByteArray movie = randomBytes(600 * 1024 + 11);
        writeFile(remote("movie.bin"), movie);
        ScriptedUi ui;
        TFormMain* w = connected(true);
        selectRemote({"movie.bin"});
        ui.expectMessage(Ui::Yes, "Do you want the selected file(files) to be saved in the directory");
        // The user presses Cancel once the first bytes are in.
        const auto report = w->FTPC1->OnProgress;
        w->FTPC1->OnProgress = [w, report](QObject* sender, qint64 count, bool& abort) {
            if (count > 0 && w->SendForm && !w->TransferAborted)
                w->SendForm->Button1->click();
            report(sender, count, abort);
        };
        w->Command("DownloadFile1")->trigger();
        w->FTPC1->OnProgress = report;
        QVERIFY(ui.allAnswered());
        QVERIFY2(log().contains("\nError: 426 "), qPrintable(log()));
        const QByteArray part = readFile(local("movie.bin"));
        QVERIFY2(part.size() > 0 && part.size() < movie.size(), qPrintable(QString::number(part.size())));
        QCOMPARE(part, movie.left(part.size()));
        QVERIFY(!w->TransferAborted);

        w->Command("ResumeDownload1")->trigger();
        QVERIFY(log().contains(QString("> REST %1\n").arg(part.size())));
        QCOMPARE(readFile(local("movie.bin")), movie);
        QCOMPARE(w->List1->subItems(0).first(), QString::number(movie.size()));
    }
};

OLV_TEST_MAIN(TestTransfersRealServer)
#include "tst_transfers_realserver.moc"
