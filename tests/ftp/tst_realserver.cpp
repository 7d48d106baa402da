// The blocking client against a real FTP server (pyftpdlib, started by the
// test on 127.0.0.1): listings, downloads, uploads, appends and resumes in
// active and passive mode, byte for byte, and the file commands. pyftpdlib
// starts a session in ASCII type, as many servers do: binary files arrive
// unchanged and SIZE is answered because the client sets the type itself.

#include "tests/support/ProtocolRunner.h"
#include "tests/support/PyFtpdServer.h"
#include "tests/support/Requirements.h"
#include "tests/support/Suites.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace ftptest;

namespace {

// Fills a buffer of the given length from a generator seeded with that length, so the same size
// yields the same bytes on every run and a failing comparison can be reproduced.
QByteArray RandomBytes(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(size);
    // The buffer is filled as 32-bit words, size / 4 of them.
    generator.fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
    return bytes;
}

} // namespace

// One test function per operation, each run once per data row (active, passive) against a single
// pyftpdlib process started once for the whole case and serving root_. Files the server writes are
// checked straight on disk through remote().
class RealServerTest : public QObject {
    Q_OBJECT

    QTemporaryDir root_;  // served by the server
    QTemporaryDir local_; // the client's side
    // Started once in initTestCase over root_, so files left by one row are still there in the
    // next; the tests therefore use a different file name per mode.
    testsupport::PyFtpdServer server_;
    // Built anew by connected() for every row and quit and dropped by cleanup().
    std::unique_ptr<TFtpClient> client_;
    // Collects every OnDisplay line of the current client; download() counts the "> TYPE I" lines
    // in it.
    QStringList display_;

    // Maps a name to its path on disk in the served folder, so a test can prepare or inspect the
    // server's side directly.
    QString remote(const QString& name) const { return QDir(root_.path()).filePath(name); }
    QString local(const QString& name) const { return QDir(local_.path()).filePath(name); }

    // A logged-in client in the mode of the current data row; no TYPE sent yet.
    TFtpClient& connected()
    {
        // Reads the "passive" column, so every test that calls connected() needs a _data function
        // with that column; fileCommands_data adds one for this reason.
        QFETCH(bool, passive);
        client_ = std::make_unique<TFtpClient>();
        client_->HostName = "127.0.0.1";
        client_->Port = QString::number(server_.port());
        client_->UserName = "user";
        client_->PassWord = "secret";
        client_->Timeout = 10;
        client_->Passive = passive;
        display_.clear();
        client_->OnDisplay = [this](QObject*, QString& msg) { display_ << msg; };
        // A failed log-in only warns; the test's next QVERIFY then fails with the client's error
        // at hand.
        if (!client_->Connect())
            qWarning("Log-in failed: %s", qPrintable(client_->ErrorMessage()));
        return *client_;
    }

    // Two rows per test: active (PORT) and passive (PASV).
    static void modes()
    {
        QTest::addColumn<bool>("passive");
        QTest::newRow("active") << false;
        QTest::newRow("passive") << true;
    }

private slots:
    void initTestCase()
    {
        OLV_REQUIRE_INSTALLED(!testsupport::PyFtpdServer::pythonWithPyftpdlib().isEmpty(),
                              "python3-pyftpdlib is not installed: no tests against a real FTP server");
        QVERIFY(root_.isValid() && local_.isValid());
        // The server's error text becomes the failure message when it does not start.
        QVERIFY2(server_.start(root_.path()), qPrintable(server_.error()));
    }

    // Qt Test runs this after each data row; fileCommands has already sent QUIT itself, so QUIT is
    // sent only while still connected.
    void cleanup()
    {
        if (client_ && client_->Connected())
            client_->Quit();
        client_.reset();
    }

    void listing_data() { modes(); }
    void listing()
    {
        // mkpath makes both "listed" and "listed/images".
        QDir(root_.path()).mkpath("listed/images");
        WriteFile(root_.path(), "listed/index.html", "<html></html>");
        TFtpClient& c = connected();
        c.HostDirName = "/listed";
        QVERIFY(c.Cwd());
        // With no file name, Dir lists the current folder ("/listed") into LocalFileName.
        c.HostFileName.clear();
        c.LocalFileName = local("listing.txt");
        QVERIFY2(c.Dir(), qPrintable(c.ErrorMessage()));
        const QByteArray listing = ReadFile(c.LocalFileName);
        QVERIFY(listing.contains(" images\r\n"));
        QVERIFY(listing.contains(" index.html\r\n"));
        // The "images" line is a folder, so some line starts with 'd', either the first or one
        // after a CRLF; the server's order is not fixed.
        QVERIFY(listing.startsWith('d') || listing.contains("\r\nd"));

        QStringList names;
        // With this flag Ls hands each name to OnDisplayFile.
        c.DisplayFileFlag = true;
        c.OnDisplayFile = [&](QObject*, QString& line) { names << line; };
        QVERIFY(c.Ls());
        // Sorted because the server's order is not part of the check.
        names.sort();
        QCOMPARE(names, (QStringList{"images", "index.html"}));
    }

    void download_data() { modes(); }
    void download()
    {
        QFETCH(bool, passive);
        const QString name = passive ? "down-p.bin" : "down-a.bin";
        const QByteArray bytes = RandomBytes(3 * 1024 * 1024 + 17);
        WriteFile(root_.path(), name, bytes);
        TFtpClient& c = connected();
        c.HostFileName = name;
        c.LocalFileName = local(name);
        QVERIFY(c.Binary());
        // pyftpdlib refuses SIZE in ASCII type: the first SIZE of the
        // session sets the type.
        QVERIFY2(c.Size(), qPrintable(c.ErrorMessage()));
        QCOMPARE(c.SizeResult(), bytes.size());
        QVERIFY2(c.Get(), qPrintable(c.ErrorMessage()));
        QCOMPARE(ReadFile(c.LocalFileName), bytes);

        // A raw command may change the type: the next transfer sets it again.
        c.LocalFileName = "TYPE A";
        QVERIFY(c.Quote());
        c.LocalFileName = local(name);
        QVERIFY2(c.Get(), qPrintable(c.ErrorMessage()));
        QCOMPARE(ReadFile(c.LocalFileName), bytes);
        QCOMPARE(display_.count("> TYPE I"), 2);

        c.HostFileName = "missing.bin";
        QVERIFY(!c.Get());
        // The refused RETR is reported through StatusCode with the server's 550.
        QCOMPARE(c.StatusCode(), 550);
    }

    void upload_data() { modes(); }
    void upload()
    {
        QFETCH(bool, passive);
        const QString name = passive ? "up-p.bin" : "up-a.bin";
        const QByteArray bytes = RandomBytes(3 * 1024 * 1024 + 5);
        TFtpClient& c = connected();
        c.LocalFileName = WriteFile(local_.path(), name, bytes);
        c.HostFileName = name;
        QVERIFY2(c.Put(), qPrintable(c.ErrorMessage()));
        QCOMPARE(ReadFile(remote(name)), bytes);

        // Append the same file once more.
        QVERIFY2(c.Append(), qPrintable(c.ErrorMessage()));
        // APPE adds the whole local file again, so the remote file holds it twice.
        QCOMPARE(ReadFile(remote(name)), bytes + bytes);
    }

    void resume_data() { modes(); }
    void resume()
    {
        QFETCH(bool, passive);
        const QString name = passive ? "resume-p.bin" : "resume-a.bin";
        const QByteArray bytes = RandomBytes(2 * 1024 * 1024 + 3);
        // cut = 1048577 bytes, an odd point inside the 2 MiB + 3 file.
        const int cut = 1024 * 1024 + 1;

        // Download: the local file holds the first part.
        WriteFile(root_.path(), name, bytes);
        TFtpClient& c = connected();
        // The local copy holds the first 1048577 bytes, so RestGet sends "REST 1048577" and
        // fetches the rest.
        c.LocalFileName = WriteFile(local_.path(), name, bytes.left(cut));
        c.HostFileName = name;
        qint64 firstCount = -1;
        c.OnProgress = [&](QObject*, qint64 count, bool&) {
            if (firstCount < 0)
                firstCount = count;
        };
        QVERIFY2(c.RestGet(), qPrintable(c.ErrorMessage()));
        QCOMPARE(ReadFile(c.LocalFileName), bytes);
        QVERIFY(display_.contains(QStringLiteral("> REST %1").arg(cut)));
        // Progress starts at the offset, not at zero: the first count is at least cut.
        QVERIFY(firstCount >= cut);

        // Upload: the remote file holds the first part.
        WriteFile(root_.path(), name, bytes.left(cut));
        // For the upload the offset is given explicitly; RestPut sends the local file from byte
        // 1048577 on.
        c.RestartOffset = cut;
        QVERIFY2(c.RestPut(), qPrintable(c.ErrorMessage()));
        QCOMPARE(ReadFile(remote(name)), bytes);
    }

    void fileCommands_data()
    {
        QTest::addColumn<bool>("passive");
        // One row: these commands open no data connection, so the mode does not matter, yet
        // connected() still needs the column.
        QTest::newRow("any mode") << true;
    }
    void fileCommands()
    {
        TFtpClient& c = connected();
        c.HostFileName = "a \"quoted\" folder";
        QVERIFY(c.Mkd());
        // DirResult holds the made folder's path with its double quotes as they are.
        QCOMPARE(c.DirResult(), QStringLiteral("/a \"quoted\" folder"));
        c.HostDirName = c.HostFileName;
        QVERIFY(c.Cwd());
        QVERIFY(c.Pwd());
        QCOMPARE(c.DirResult(), QStringLiteral("/a \"quoted\" folder"));
        QVERIFY(c.CDup());
        WriteFile(root_.path(), "old.txt", "x");
        c.HostFileName = "old.txt";
        // Ren takes the new name from LocalFileName.
        c.LocalFileName = "new.txt";
        QVERIFY(c.Ren());
        QVERIFY(QFile::exists(remote("new.txt")));
        c.HostFileName = "new.txt";
        QVERIFY(c.Dele());
        QVERIFY(!QFile::exists(remote("new.txt")));
        c.HostFileName = "a \"quoted\" folder";
        QVERIFY(c.Rmd());
        // The second RMD fails because the folder is gone; the server answers 550.
        QVERIFY(!c.Rmd());
        QCOMPARE(c.StatusCode(), 550);
        QVERIFY(c.Syst());
        QVERIFY(c.Quit());
        // After QUIT the client is no longer connected, so cleanup() sends no second QUIT.
        QVERIFY(!c.Connected());
    }
};

OLV_TEST_GUILESS_MAIN(RealServerTest)
#include "tst_realserver.moc"
