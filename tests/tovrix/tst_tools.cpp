// The Utilities windows: the ping series with its texts (a pinger of the
// test's own, and once the system's against 127.0.0.1), domain lookups of
// "localhost" and literal addresses, URL Information against a web server
// the test runs on 127.0.0.1, and Directory Information on the scripted
// FTP server.

#include "tests/support/ProtocolRunner.h"
#include "TovrixSettings.h"
#include "WindowSession.h"
#include "tests/support/Suites.h"
#include "tovrix/DirInfo.h"
#include "tovrix/DnsLookup.h"
#include "tovrix/Main.h"
#include "tovrix/PingUnit.h"
#include "tovrix/ValidURL.h"
#include "tests/support/Files.h"
#include "tests/support/Requirements.h"
#include "tests/support/ScriptedUi.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace ftptest;
using namespace testsupport;
using platform::Pinger;
using platform::Ui;
using tovrix::TFormMain;

namespace {

// Separator lines: the ping memo uses 59 asterisks and the URL memo uses 60.
const QString kStars59(59, '*');
const QString kStars60(60, '*');

// Answers each echo from a list, a moment later, as a pinger would.
struct FakePings {
    // Replies are handed out in list order, one per echo; asked records every echo that was sent;
    // cancels counts the calls to cancel.
    QList<Pinger::Reply> replies;
    QList<Pinger::Echo> asked;
    int cancels = 0;
};
class FakePinger : public Pinger {
public:
    explicit FakePinger(FakePings& state) : state_(state) {}
    void ping(const Echo& echo) override {
        state_.asked << echo;
        // The reply is sent from a 1 ms timer, so finished arrives after ping has returned; when
        // the list is empty nothing is sent, and the series stays pending.
        QTimer::singleShot(1, this, [this] {
            if (!state_.replies.isEmpty())
                emit finished(state_.replies.takeFirst());
        });
    }
    void cancel() override { ++state_.cancels; }

private:
    // A reference to state the test owns, so that state must outlive every pinger made from it.
    FakePings& state_;
};

// Installs FakePinger for its lifetime.
struct FakePingerInstalled {
    FakePings pings;
    FakePingerInstalled() {
        // Every pinger the factory makes shares the one FakePings, so the test sees all the echoes
        // of a series in one place.
        Pinger::installFactory([this] { return std::make_unique<FakePinger>(pings); });
    }
    // Installing an empty factory when this object goes out of scope leaves no fake behind for
    // later tests.
    ~FakePingerInstalled() { Pinger::installFactory({}); }
};

// Splitting on '\n' turns a trailing newline into a last empty entry, which is why several
// expected lists end with "".
QStringList lines(const QPlainTextEdit* memo) {
    return memo->toPlainText().split('\n');
}

// A web server for one test: each connection gets the response once the
// request's head has arrived, or nothing when it is silent.
class WebServer : public QTcpServer {
public:
    QByteArray response;
    bool silent = false;
    QList<QByteArray> requests;

    WebServer() {
        // Listens on a free loopback port; url() builds addresses from whatever port was given.
        QVERIFY(listen(QHostAddress::LocalHost));
        connect(this, &QTcpServer::newConnection, this, [this] {
            // Every pending connection is taken in turn, and each socket is parented to the server
            // so it is destroyed along with it.
            while (QTcpSocket* socket = nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // The request head is collected per socket because it may arrive in several
                    // reads; nothing is answered until the blank line that ends the head has come.
                    QByteArray& head = heads_[socket];
                    head += socket->readAll();
                    if (!head.contains("\r\n\r\n"))
                        return;
                    // The request is recorded even when the server is silent, so urlCancel can
                    // wait for it to arrive.
                    requests << head;
                    if (silent)
                        return;
                    socket->write(response);
                    socket->disconnectFromHost();
                });
            }
        });
    }
    QString url(const QString& path) const { return QString("http://127.0.0.1:%1%2").arg(serverPort()).arg(path); }

private:
    QHash<QTcpSocket*, QByteArray> heads_;
};

QByteArray httpResponse(const QByteArray& status, const QByteArray& body, const QByteArray& type = "text/html") {
    // Content-Length comes from the body's size, and the X-Test header is the one urlHeaders looks
    // for.
    return "HTTP/1.1 " + status + "\r\nContent-Type: " + type + "\r\nContent-Length: "
           + QByteArray::number(body.size()) + "\r\nX-Test: yes\r\nConnection: close\r\n\r\n" + body;
}

} // namespace

class TestTools : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> home_;

    // Fetches the address with the window, Full Document or Headers Only,
    // and waits for the request to end.
    static void fetch(tovrix::TFormHttp& form, const QString& url, bool full) {
        form.EditUrl->setText(url);
        (full ? form.RadioGet : form.RadioHead)->setChecked(true);
        form.ButVal->click();
        // While the fetch runs, Validate and Save must be disabled and Cancel enabled; after it
        // ends, within 10 s, the reverse must hold.
        QVERIFY(form.Fetching());
        QVERIFY(!form.ButVal->isEnabled() && !form.ButSav->isEnabled() && form.ButCan->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(!form.Fetching(), 10000);
        QVERIFY(form.ButVal->isEnabled() && form.ButSav->isEnabled() && !form.ButCan->isEnabled());
    }

private slots:
    void init() {
        // A fresh temporary home for each test function, so settings written by one test are never
        // seen by the next.
        home_ = std::make_unique<QTemporaryDir>();
        useHome(home_->path());
    }

    // ---------------------------------------------------------------- ping

    // Three echoes with the fields' values; replies of 10, 20 and 31 ms
    // average 20.
    void pingSeries() {
        FakePingerInstalled fake;
        // The second and third values of each reply come back as the "Returned Data" and "Return
        // Time" lines; (10 + 20 + 31) / 3 = 20.33 is shown as 20.
        fake.pings.replies = {{true, 64, 10, {}}, {true, 64, 20, {}}, {true, 64, 31, {}}};
        tovrix::TFormPing form;
        form.show();
        form.EditAdd->setText("127.0.0.1");
        form.EditSize->setText("100");
        form.ButPingClick();
        QVERIFY(form.Pinging());
        QVERIFY(!form.ButPing->isEnabled());
        QTRY_VERIFY(!form.Pinging());
        QVERIFY(form.ButPing->isEnabled());
        // One series always sends three echoes.
        QCOMPARE(fake.pings.asked.size(), 3);
        const Pinger::Echo& echo = fake.pings.asked.first();
        QCOMPARE(echo.host, "127.0.0.1");
        QCOMPARE(echo.size, 100);
        // The time-out of 5000 and the TTL of 64 are the fields' starting values, because the test
        // does not change them.
        QCOMPARE(echo.timeoutMs, 5000);
        QCOMPARE(echo.ttl, 64);
        QCOMPARE(lines(form.Memo1),
                 (QStringList{"Host: 127.0.0.1 ", kStars59, "Sending packet 1 size: 100 bytes", "Returned Data: 64 bytes",
                              "Return Time: 10 milliseconds", kStars59, "Sending packet 2 size: 100 bytes",
                              "Returned Data: 64 bytes", "Return Time: 20 milliseconds", kStars59,
                              "Sending packet 3 size: 100 bytes", "Returned Data: 64 bytes",
                              "Return Time: 31 milliseconds", kStars59, "Average return time: 20 milliseconds", ""}));
    }

    // A packet without a reply says why, and there is no average.
    void pingTimeOut() {
        FakePingerInstalled fake;
        // The failing reply's text joins the time-out of 250 typed into EditTime to make the
        // "Packet 2" line.
        fake.pings.replies = {{true, 56, 1, {}}, {false, 0, 0, "Request timed out"}, {true, 56, 2, {}}};
        tovrix::TFormPing form;
        form.EditAdd->setText("example.test");
        form.EditTime->setText("250");
        form.ButPing->click();
        QTRY_VERIFY(!form.Pinging());
        const QStringList shown = lines(form.Memo1);
        QVERIFY(shown.contains("Packet 2 Request timed out in 250 milliseconds"));
        QCOMPARE(shown.last(), "One or more packets timed out, no average.");
        // ReplyOk keeps one flag per packet, in the order they were sent.
        QCOMPARE(form.ReplyOk, (std::array<bool, 3>{true, false, true}));
    }

    // No host, or one that could pass for an option: no echo at all.
    // Closing the window stops a series.
    void pingRefusalsAndExit() {
        FakePingerInstalled fake;
        ScriptedUi ui;
        tovrix::TFormPing form;
        form.show();
        // With no host at all, no box may appear (ScriptedUi fails on any question) and no echo is
        // sent.
        form.ButPing->click();
        form.EditAdd->setText("-c9");
        ui.expectMessage(Ui::Ok, "A host address can not begin with \"-\".");
        form.ButPing->click();
        QVERIFY(ui.allAnswered());
        QVERIFY(fake.pings.asked.isEmpty());
        QCOMPARE(form.Memo1->toPlainText(), "");

        form.EditAdd->setText("127.0.0.1");
        // With an empty replies list, the series stays pending until it is stopped.
        form.ButPing->click(); // no replies come
        QVERIFY(form.Pinging());
        // Exit both hides the window and cancels the running echo exactly once.
        form.ButExit->click();
        QVERIFY(!form.isVisible());
        QVERIFY(!form.Pinging());
        QCOMPARE(fake.pings.cancels, 1);
    }

    // The number fields take digits only; Backspace passes.
    void pingDigitsOnly() {
        ScriptedUi ui;
        tovrix::TFormPing form;
        form.show();
        form.EditTime->setFocus();
        // The cursor is put at the end, so an accepted key would be appended to "5000".
        form.EditTime->end(false);
        ui.expectMessage(Ui::Ok, "You can enter digits only in this field!");
        QTest::keyClick(form.EditTime, Qt::Key_A);
        // The letter was refused: the text is still "5000", and the box has the caption "Digits
        // Only".
        QCOMPARE(form.EditTime->text(), "5000");
        QCOMPARE(ui.asked().first().caption, "Digits Only");
        // Backspace is let through without a box and removes the last digit.
        QTest::keyClick(form.EditTime, Qt::Key_Backspace);
        QCOMPARE(form.EditTime->text(), "500");
        QVERIFY(ui.allAnswered());
    }

    // Each number field takes its range only: the edges ping, one beyond
    // them (or digits beyond any number, or an emptied field) gets a box
    // and no echo.
    void pingFieldRanges_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        // An empty refusal means the value must be accepted and an echo sent; any other text is
        // the box that must appear.
        QTest::addColumn<QString>("refusal"); // empty: pinged
        const QString size = "The packet size must be from 0 to 65500 bytes.";
        const QString time = "The time-out must be from 1 to 3600000 milliseconds.";
        const QString ttl = "The time to live must be from 1 to 255.";
        QTest::newRow("size 0") << "EditSize" << "0" << "";
        QTest::newRow("size 65500") << "EditSize" << "65500" << "";
        QTest::newRow("size 65501") << "EditSize" << "65501" << size;
        QTest::newRow("size 2147483647") << "EditSize" << "2147483647" << size;
        // Twenty digits are more than any int can hold, so the value is refused instead of
        // wrapping around.
        QTest::newRow("size beyond any number") << "EditSize" << "99999999999999999999" << size;
        QTest::newRow("size emptied") << "EditSize" << "" << size;
        QTest::newRow("time-out emptied") << "EditTime" << "" << time;
        QTest::newRow("time-out 1") << "EditTime" << "1" << "";
        QTest::newRow("time-out 3600000") << "EditTime" << "3600000" << "";
        QTest::newRow("time-out 3600001") << "EditTime" << "3600001" << time;
        QTest::newRow("time-out 2147483647") << "EditTime" << "2147483647" << time;
        QTest::newRow("TTL emptied") << "EditTTL" << "" << ttl;
        QTest::newRow("TTL 0") << "EditTTL" << "0" << ttl;
        QTest::newRow("TTL 1") << "EditTTL" << "1" << "";
        QTest::newRow("TTL 255") << "EditTTL" << "255" << "";
        QTest::newRow("TTL 256") << "EditTTL" << "256" << ttl;
    }
    void pingFieldRanges() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        FakePingerInstalled fake;
        fake.pings.replies = {{true, 0, 1, {}}, {true, 0, 1, {}}, {true, 0, 1, {}}};
        ScriptedUi ui;
        tovrix::TFormPing form;
        form.show();
        form.EditAdd->setText("127.0.0.1");
        // The field is looked up by its object name, taken from the data row.
        auto* edit = form.findChild<QLineEdit*>(field);
        QVERIFY(edit);
        edit->clear();
        edit->setFocus();
        // Typing key by key goes through the digit filter; the next check confirms that every
        // typed character was kept.
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), typed);
        if (!refusal.isEmpty())
            ui.expectMessage(Ui::Ok, refusal);
        QTest::mouseClick(form.ButPing, Qt::LeftButton);
        QVERIFY(ui.allAnswered());
        if (!refusal.isEmpty()) {
            // A range refusal uses the window's own caption, "Ping Utility", and sends no echo.
            QCOMPARE(ui.asked().last().caption, "Ping Utility");
            QVERIFY(!form.Pinging());
            QVERIFY(fake.pings.asked.isEmpty());
            QCOMPARE(form.Memo1->toPlainText(), "");
            return;
        }
        QTRY_VERIFY(!form.Pinging());
        QCOMPARE(fake.pings.asked.size(), 3);
        const Pinger::Echo& echo = fake.pings.asked.first();
        // Picks the echo field that matches the edited box and compares it with the typed number,
        // so "65500" in EditSize must give an echo size of 65500.
        const int sent = field == "EditSize" ? echo.size : field == "EditTime" ? echo.timeoutMs : echo.ttl;
        QCOMPARE(sent, typed.toInt());
    }

    // The system's own way of pinging, from the window, at 127.0.0.1.
    void pingThisMachine() {
        // Runs only when an ICMP socket is permitted or a ping program is installed; otherwise the
        // test is skipped.
        OLV_REQUIRE_INSTALLED(platform::SystemPinger::socketPermitted() || !platform::SystemPinger::program().isEmpty(),
                              "no ICMP socket permitted and no ping program (iputils-ping): no real ping");
        tovrix::TFormPing form;
        form.EditAdd->setText("127.0.0.1");
        form.ButPing->click();
        QTRY_VERIFY_WITH_TIMEOUT(!form.Pinging(), 20000);
        const QStringList shown = lines(form.Memo1);
        QVERIFY2(shown.contains("Returned Data: 64 bytes"), qPrintable(form.Memo1->toPlainText()));
        // The average is on the second-to-last line, because the last entry is the empty one after
        // the final newline.
        QVERIFY2(shown.at(shown.size() - 2).startsWith("Average return time: "), qPrintable(form.Memo1->toPlainText()));
    }

    // ----------------------------------------------------------------- DNS

    void lookups_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("address");
        QTest::newRow("localhost") << "localhost" << "127.0.0.1";
        QTest::newRow("IPv4 literal") << "10.1.2.3" << "10.1.2.3";
        QTest::newRow("IPv6 literal") << "::1" << "::1";
        // Names under .invalid are reserved and never resolve, so the form must report "Host not
        // found".
        QTest::newRow("unknown") << "no-such-host.invalid" << "Host not found";
    }
    void lookups() {
        QFETCH(QString, name);
        tovrix::TFormDns form;
        form.show();
        // Cancel is disabled until a lookup is running.
        QVERIFY(!form.Button2->isEnabled());
        // A stale result must be cleared as soon as a new lookup starts.
        form.Edit2->setText("old");
        form.Edit1->setText(name);
        // Return in the name field triggers the default button, which starts the lookup.
        QTest::keyClick(form.Edit1, Qt::Key_Return); // the default button
        QVERIFY(form.LookingUp());
        QCOMPARE(form.Edit2->text(), "");
        QVERIFY(!form.Button1->isEnabled() && form.Button2->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(!form.LookingUp(), 15000);
        QTEST(form.Edit2->text(), "address");
        QVERIFY(form.Button1->isEnabled() && !form.Button2->isEnabled());
    }

    // An empty name looks nothing up; Cancel ends a lookup as not found.
    void lookupEmptyAndCancel() {
        tovrix::TFormDns form;
        form.Edit2->setText("kept");
        // With an empty name no lookup starts, and the old result stays in place.
        form.Button1->click();
        QVERIFY(!form.LookingUp());
        QCOMPARE(form.Edit2->text(), "kept");
        form.Edit1->setText("localhost");
        form.Button1->click();
        QVERIFY(form.LookingUp());
        // Cancel ends the lookup right away, and the result reads as not found.
        form.Button2->click();
        QVERIFY(!form.LookingUp());
        QCOMPARE(form.Edit2->text(), "Host not found");
        QTest::qWait(50); // a result that comes late changes nothing
        QCOMPARE(form.Edit2->text(), "Host not found");
    }

    // ----------------------------------------------------------------- URL

    // Headers only: status and headers, no document; the request as sent.
    void urlHeaders() {
        WebServer server;
        server.response = httpResponse("200 OK", "");
        tovrix::TFormHttp form;
        // false selects Headers Only, so the request must be a HEAD.
        fetch(form, server.url("/site/page.html"), false);
        const QStringList headers = lines(form.Memo2);
        QCOMPARE(headers.mid(0, 3), (QStringList{"Attempting to retrieve information for:",
                                                 server.url("/site/page.html"), kStars60}));
        QCOMPARE(headers.at(3), "Status: 200");
        QVERIFY(headers.contains("Content-Type: text/html"));
        QVERIFY(headers.contains("X-Test: yes"));
        // Headers Only leaves the document memo empty.
        QCOMPARE(form.Memo1->toPlainText(), "");
        QCOMPARE(server.requests.size(), 1);
        const QByteArray request = server.requests.first();
        QVERIFY(request.startsWith("HEAD /site/page.html HTTP/1.1\r\n"));
        // The request must carry exactly this User-Agent and this Accept list.
        QVERIFY(request.contains("\r\nUser-Agent: Mozilla/3.0 (compatible)\r\n"));
        QVERIFY(request.contains("\r\nAccept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*\r\n"));
    }

    // The whole document is shown from memory: no file is made, and Save
    // As writes it as it came.
    void urlDocument() {
        WebServer server;
        const QByteArray page = "<html>\r\n<body>caf\xc3\xa9</body>\r\n</html>\r\n";
        server.response = httpResponse("200 OK", page);
        QTemporaryDir work;
        const QString previous = QDir::currentPath();
        // The working directory is switched to an empty temporary folder, so any file the fetch
        // wrote would show up there; it is restored before the checks run.
        QDir::setCurrent(work.path());
        tovrix::TFormHttp form;
        fetch(form, server.url("/page.html"), true);
        QDir::setCurrent(previous);
        QCOMPARE(QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        // The memo shows the page without its CR characters, split into lines, while both saved
        // copies below must equal the received bytes exactly.
        QCOMPARE(lines(form.Memo1), (QStringList{"<html>", QString::fromUtf8("<body>caf\xc3\xa9</body>"), "</html>", ""}));
        QCOMPARE(lines(form.Memo2).at(3), "Status: 200");
        // DocName is the last segment of the URL path, and the save dialog offers it as the
        // proposed name.
        QCOMPARE(form.DocName, "page.html");

        ScriptedUi ui;
        ui.expectSaveFile(work.filePath("saved.html"));
        form.ButSav->click();
        QVERIFY(ui.allAnswered());
        QCOMPARE(ui.asked().first().caption, "Save Document As");
        QCOMPARE(ui.asked().first().text, "page.html");
        QCOMPARE(readFile(work.filePath("saved.html")), page);
        // A name typed without an extension gets the dialog's own.
        ui.expectSaveFile(work.filePath("copy"));
        form.ButSav->click();
        QVERIFY(ui.allAnswered());
        // Saving as "copy" writes "copy.html", and no file named plain "copy" is created.
        QCOMPARE(readFile(work.filePath("copy.html")), page);
        QVERIFY(!QFile::exists(work.filePath("copy")));
    }

    // Failures: the designed lines in the memo of the request's kind, with
    // the server's reason or a plain one of our own.
    void urlFailures_data() {
        QTest::addColumn<bool>("full");
        QTest::addColumn<QByteArray>("response");
        QTest::addColumn<bool>("silent");
        // limit becomes MaxDocumentSize; a document larger than this fails with the reason checked
        // in the "too large" row.
        QTest::addColumn<qint64>("limit");
        // Expected lines of Memo1; QStringList{""} stands for an empty memo, since splitting empty
        // text gives one empty entry.
        QTest::addColumn<QStringList>("document");
        // Expected last lines of Memo2; an empty list leaves Memo2 unchecked.
        QTest::addColumn<QStringList>("headersTail");
        QTest::newRow("not found, document")
            << true << httpResponse("404 Not Found", "<h1>no</h1>") << false << qint64(1 << 20)
            << QStringList{"Retrieval of document failed!", "Status: 404", "Reason: Not Found"} << QStringList{};
        QTest::newRow("server error, headers")
            << false << httpResponse("500 Broken Here", "") << false << qint64(1 << 20) << QStringList{""}
            << QStringList{"Status: 500", "Reason: Broken Here", kStars60};
        QTest::newRow("too large")
            << true << httpResponse("200 OK", QByteArray(5000, 'x')) << false << qint64(1000)
            << QStringList{"Retrieval of document failed!", "Status: 200",
                           "Reason: The document is larger than 1000 bytes; it was not fetched."}
            << QStringList{};
        QTest::newRow("no answer")
            << false << QByteArray() << true << qint64(1 << 20) << QStringList{""}
            << QStringList{"Status: 0", "Reason: The server did not answer for 0.5 seconds.", kStars60};
    }
    void urlFailures() {
        QFETCH(bool, full);
        QFETCH(QByteArray, response);
        QFETCH(bool, silent);
        QFETCH(qint64, limit);
        QFETCH(QStringList, document);
        QFETCH(QStringList, headersTail);
        WebServer server;
        server.response = response;
        server.silent = silent;
        tovrix::TFormHttp form;
        form.MaxDocumentSize = limit;
        // Both limits must be set before fetch starts the request.
        form.TransferTimeoutMs = 500;
        fetch(form, server.url("/x"), full);
        QCOMPARE(lines(form.Memo1), document);
        const QStringList headers = lines(form.Memo2);
        if (!headersTail.isEmpty())
            QCOMPARE(headers.mid(headers.size() - headersTail.size()), headersTail);
    }

    // Cancel ends a request that has no answer yet.
    void urlCancel() {
        WebServer server;
        server.silent = true;
        tovrix::TFormHttp form;
        form.EditUrl->setText(server.url("/slow"));
        form.ButVal->click();
        // Waiting until the server has the request makes sure Cancel stops a request that is
        // actually in flight.
        QTRY_COMPARE(server.requests.size(), 1);
        form.ButCan->click();
        QVERIFY(!form.Fetching());
        // Cancel puts "Request aborted" in both memos and returns the buttons to their idle state.
        QCOMPARE(form.Memo1->toPlainText(), "Request aborted");
        QCOMPARE(lines(form.Memo2).last(), "Request aborted");
        QVERIFY(form.ButVal->isEnabled() && !form.ButCan->isEnabled());
    }

    // Only web addresses are fetched; one typed without a scheme is one.
    void urlSchemes() {
        ScriptedUi ui;
        tovrix::TFormHttp form;
        // Every scheme other than http and https gets the box and no fetch is started.
        for (const char* url : {"ftp://127.0.0.1/x", "file:///etc/passwd", "javascript:alert(1)"}) {
            form.EditUrl->setText(url);
            ui.expectMessage(Ui::Ok, "Only web addresses (http:// or https://) can be looked up.");
            form.ButVal->click();
            QVERIFY2(!form.Fetching(), url);
        }
        QVERIFY(ui.allAnswered());
        WebServer server;
        server.response = httpResponse("200 OK", "");
        // An address typed with no scheme is fetched as an http address.
        fetch(form, QString("127.0.0.1:%1/plain").arg(server.serverPort()), false);
        QCOMPARE(lines(form.Memo2).at(3), "Status: 200");
    }

    // -------------------------------------------------- directory listing

    // Not connected: a box. Connected: the listing shown fresh, its
    // invisible characters shown as the lists show them, and saved byte
    // for byte.
    void directoryInformation() {
        // Three CRLF-ended entries whose names hold non-ASCII byte sequences; the saved files must
        // reproduce these bytes unchanged.
        const QByteArray listing = "total 1\r\n-rw-r--r--   1 ann  web   5 Jan  5 09:05 caf\xc3\xa9.txt\r\n"
                                   "-rw-r--r--   1 ann  web   5 Jan  5 09:05 rlo\xe2\x80\xaetxt.exe\r\n"
                                   "-rw-r--r--   1 ann  web   5 Jan  5 09:05 zero\xe2\x80\x8bwidth\r\n";
        // The script answers two listings of /www after SYST.
        ScriptedFtpServer server(
            LoggedIn(QList<FtpStep>{kSyst} + listingSteps(listing, "/www") + listingSteps(listing, "/www")));
        ScriptedUi ui;
        saveProfile(server.port());
        TFormMain w;
        ui.expectMessage(Ui::Ok, "You must be connected to get remote host directory information.");
        // While not connected the command is disabled; calling its click handler directly must
        // still show the error box.
        QVERIFY(!w.Command("DirectoryInformation1")->isEnabled());
        w.DirectoryInformation1Click();
        QVERIFY(ui.allAnswered());
        QCOMPARE(ui.asked().last().caption, "Directory Information Error");

        w.Command("QuickConnect1")->trigger();
        QTemporaryDir out;
        QString shown;
        // The handler runs while the modal FormDir is open: it records the memo, saves twice,
        // closes the dialog with Button2 and returns the dialog's result.
        ui.expectDialog(
            [&](QDialog& d) {
                auto& form = static_cast<tovrix::TFormDir&>(d);
                shown = form.Memo1->toPlainText();
                ui.expectSaveFile(out.filePath("listing.txt"));
                form.Button1->click();
                // A name typed without an extension gets the dialog's own.
                ui.expectSaveFile(out.filePath("bare"));
                form.Button1->click();
                form.Button2->click();
                return d.result();
            },
            "FormDir");
        w.Command("TBGetDir")->trigger();
        QVERIFY(ui.allAnswered());
        // After the first six commands, getting directory information sends PASV, LIST and PWD in
        // this order.
        QCOMPARE(server.commands().mid(6), (QStringList{"PASV", "LIST", "PWD"}));
        // Only the memo's text is changed: the expected text keeps the first name as it is and
        // shows U+FFFD in the other two names.
        QCOMPARE(shown.split('\n'), (QStringList{"total 1", QStringLiteral("-rw-r--r--   1 ann  web   5 Jan  5 09:05 caf\u00e9.txt"),
                                                 QStringLiteral("-rw-r--r--   1 ann  web   5 Jan  5 09:05 rlo\uFFFDtxt.exe"),
                                                 QStringLiteral("-rw-r--r--   1 ann  web   5 Jan  5 09:05 zero\uFFFDwidth")}));
        QCOMPARE(ui.asked().last().caption, "Save Directory Information");
        QCOMPARE(readFile(out.filePath("listing.txt")), listing);
        QCOMPARE(readFile(out.filePath("bare.txt")), listing);
        // Exactly two files are written, and "bare" has become "bare.txt".
        QCOMPARE(QDir(out.path()).entryList(QDir::Files), (QStringList{"bare.txt", "listing.txt"}));
    }

    // Each window's Help opens its own topic.
    void help() {
        // RecordingHelp records each help request as a text, in the order the requests were made.
        RecordingHelp help;
        tovrix::TFormPing ping;
        ping.Button1->click();
        tovrix::TFormDns dns;
        dns.Button4->click();
        tovrix::TFormHttp http;
        http.Button1->click();
        // A Directory Information window with an empty listing is enough to reach its Help button.
        tovrix::TFormDir dir({});
        dir.Button3->click();
        QCOMPARE(help.calls, (QStringList{"topic Tovrix.hlp IDH_ping", "topic Tovrix.hlp IDH_dns",
                                          "topic Tovrix.hlp IDH_urlinfo", "topic Tovrix.hlp IDH_dirinfo"}));
    }
};

OLV_TEST_MAIN(TestTools)
#include "tst_tools.moc"
