// Tovrix's main window against a real FTP server (pyftpdlib, started by the
// test on 127.0.0.1): Quick Connect lists a folder with files, a
// sub-folder, links and names with blanks, in active and passive mode; a
// link is followed; a wrong password is asked again; the local list shows
// the same folder's files.

#include "tests/support/ProtocolRunner.h"
#include "TovrixSettings.h"
#include "WindowSession.h"
#include "tests/support/Suites.h"
#include "tovrix/FtpSettings.h"
#include "tovrix/Main.h"
#include "tests/support/Files.h"
#include "tests/support/PyFtpdServer.h"
#include "tests/support/Requirements.h"
#include "tests/support/ScriptedUi.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <memory>

using platform::Ui;
using ftptest::captions;
using testsupport::ScriptedUi;
using tovrix::FileListView;
using tovrix::TFormMain;

namespace {

// Caption, then the sub-items, one text per item.
QStringList items(const FileListView* list) {
    // Each row becomes one string, its caption and then its sub-items joined by " | ", so a test
    // can check a row's leading and trailing columns with startsWith and endsWith and leave the
    // columns between them unchecked.
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts << (QStringList{list->caption(row)} + list->subItems(row)).join(" | ");
    return texts;
}

} // namespace

// All test functions share one pyftpdlib server and one served folder, both set up once in
// initTestCase; only the window is rebuilt for each test.
class TestSessionRealServer : public QObject {
    Q_OBJECT
    QTemporaryDir home_;
    QTemporaryDir root_; // served, and shown on the local side too
    // The server is started at the end of initTestCase, after every served file and the link
    // exist, and it serves root_.
    testsupport::PyFtpdServer server_;
    // The window is held here, not on a test's stack, so cleanup can destroy it after every test
    // function and data row.
    std::unique_ptr<TFormMain> window_;

    // The profile (port, mode, password) is saved before the window is built and before Quick
    // Connect is triggered; each call replaces any earlier window.
    TFormMain* connected(const QString& password, bool passive) {
        ftptest::saveProfile(server_.port(), passive, password);
        window_ = std::make_unique<TFormMain>();
        window_->Command("QuickConnect1")->trigger();
        return window_.get();
    }

private slots:
    void initTestCase() {
        // Skips the whole suite, rather than failing it, when no Python with pyftpdlib can be
        // found.
        OLV_REQUIRE_INSTALLED(!testsupport::PyFtpdServer::pythonWithPyftpdlib().isEmpty(),
                              "python3-pyftpdlib is not installed: no tests against a real FTP server");
        ftptest::useHome(home_.path());
        const QDir root(root_.path());
        // mkpath also creates "site folder", which is the sub-folder with a blank in its name that
        // the tests open.
        root.mkpath("site folder/images");
        testsupport::writeFile(root.filePath("index.html"), "<html></html>");
        testsupport::writeFile(root.filePath("My Notes.txt"), "remember");
        // Permissions of owner read/write and group/other read are what make the listing end in
        // -rw-r--r--, as the check on files[0] expects.
        QVERIFY(QFile::setPermissions(root.filePath("My Notes.txt"), QFile::ReadOwner | QFile::WriteOwner
                                                                        | QFile::ReadGroup | QFile::ReadOther));
        testsupport::writeFile(root.filePath("photo.JPG"), QByteArray(1000, 'j'));
        // A zero-byte file shows on the remote side but is left out of the local list, which holds
        // only files with something in them.
        testsupport::writeFile(root.filePath("empty.css"), "");
        testsupport::writeFile(root.filePath("site folder/about us.htm"), "<p>us</p>");
        // A relative link target, so the server lists it as "www -> site folder".
        QVERIFY(QFile::link("site folder", root.filePath("www")));
        ftptest::writeTovrixSettings({"Path=" + root_.path()});
        QVERIFY2(server_.start(root_.path()), qPrintable(server_.error()));
    }
    void cleanup() { window_.reset(); }

    void listsAndMovesAround_data() {
        QTest::addColumn<bool>("passive");
        QTest::newRow("active") << false;
        QTest::newRow("passive") << true;
    }
    void listsAndMovesAround() {
        QFETCH(bool, passive);
        ScriptedUi ui; // fails the test on any question
        TFormMain* w = connected("secret", passive);
        QVERIFY2(w->FTPC1->Connected(), qPrintable(w->Memo1->toPlainText()));
        QCOMPARE(w->StatusText(1), "Current Directory - /");
        QCOMPARE(captions(w->RemoteDirs), (QStringList{"site folder", "www -> site folder"}));
        const QStringList files = items(w->RemoteFiles);
        QCOMPARE(files.size(), 4);
        // The remote captions put "My Notes.txt" first, ahead of the lowercase names, while the
        // local list below sorts it between index.html and photo.JPG.
        QCOMPARE(captions(w->RemoteFiles), (QStringList{"My Notes.txt", "empty.css", "index.html", "photo.JPG"}));
        QVERIFY2(files[0].startsWith("My Notes.txt | 8  | ") && files[0].endsWith(" | -rw-r--r-- "),
                 qPrintable(files[0]));
        QVERIFY2(files[3].startsWith("photo.JPG | 1000  | "), qPrintable(files[3]));
        // The password must not show up anywhere in the session log.
        QVERIFY(!w->Memo1->toPlainText().contains("secret"));

        // The local side shows the same folder: files with something in them.
        QCOMPARE(captions(w->List1), (QStringList{"index.html", "My Notes.txt", "photo.JPG"}));
        // Row 2 of the local list is photo.JPG, and its first sub-item is its size of 1000 bytes.
        QCOMPARE(w->List1->subItems(2).first(), "1000");

        // Into the link's target, a name with a blank.
        QTreeView* view = w->RemoteDirs->reportView();
        // Row 1 of the directory view is the "www" link; its centre is the point that gets
        // clicked.
        const QPoint link = view->visualRect(view->model()->index(1, 0)).center();
        // A single click selects the row first; the double-click then opens it.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, link);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, link);
        QVERIFY(w->Memo1->toPlainText().contains("Directory is \"site folder\""));
        QCOMPARE(w->StatusText(1), "Current Directory - /site folder");
        QCOMPARE(captions(w->RemoteDirs), QStringList{"images"});
        QCOMPARE(captions(w->RemoteFiles), QStringList{"about us.htm"});

        w->Command("Disconnect1")->trigger();
        QTRY_COMPARE(w->windowTitle(), "Tovrix - No Connection");
        // After Disconnect the remote directory list is emptied.
        QCOMPARE(w->RemoteDirs->count(), 0);
    }

    // The profile holds a wrong password; after the server rejects it, the window asks for a user
    // name and a password, and ScriptedUi answers these two prompts in order.
    void wrongPasswordAskedAgain() {
        ScriptedUi ui;
        ui.expectInput("user", "username");
        ui.expectInput("secret", "password");
        TFormMain* w = connected("wrong", true);
        QVERIFY(ui.allAnswered());
        QVERIFY(w->FTPC1->Connected());
        QCOMPARE(captions(w->RemoteDirs), (QStringList{"site folder", "www -> site folder"}));
        // The log keeps the server's 530 rejection of the first login.
        QVERIFY(w->Memo1->toPlainText().contains("< 530 "));
    }
};

OLV_TEST_MAIN(TestSessionRealServer)
#include "tst_session_realserver.moc"
