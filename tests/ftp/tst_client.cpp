// The blocking client: results of blocking calls, the inactivity time-out
// and its re-arming by progress, nested calls, abort from elsewhere and the
// closing application.

#include "tests/support/ProtocolRunner.h"
#include "tests/support/Suites.h"

#include <QDir>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QPointer>
#include <QTemporaryDir>
#include <QThread>
#include <QTest>
#include <QTimer>
#include <algorithm>

using namespace ftptest;
using namespace testsupport;

Q_DECLARE_METATYPE(QList<testsupport::FtpStep>)

namespace {

// Where a test shows that progress re-arms the time-out, the call runs
// longer than SlowTimeout in all while the server is never silent for more
// than a tenth of it: the rest of each gap is room for a busy machine to
// stall in, which a server whose gaps came near the limit would not have.
const int SlowTimeout = 3;
const int SlowGapMs = SlowTimeout * 1000 / 10;

// The bytes sent one at a time, a gap before each.
FtpStep Dribble(const QByteArray& bytes, const std::function<FtpAction(const QByteArray&)>& send)
{
    FtpStep step;
    for (const char c : bytes)
        step << Pause(SlowGapMs) << send(QByteArray(1, c));
    return step;
}

// A blocking client logged in to a scripted server.
struct Session {
    explicit Session(const QList<FtpStep>& script) : server(LoggedIn(script))
    {
        client.HostName = "127.0.0.1";
        client.Port = QString::number(server.port());
        client.UserName = "user";
        client.PassWord = "secret";
        client.HostDirName = "/www";
        client.Timeout = 1;
        client.OnRequestDone = [this](QObject*, TFtpRequest rq, quint16 error) {
            done << rq;
            errors << error;
            messages << client.ErrorMessage();
            if (onDone)
                onDone(rq);
        };
    }
    ScriptedFtpServer server;
    TFtpClient client;
    QList<TFtpRequest> done;
    QList<int> errors;
    QStringList messages; // ErrorMessage as OnRequestDone saw it
    std::function<void(TFtpRequest)> onDone;
};

} // namespace

class ClientTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { TFtpClient::SetApplicationClosing(false); }

    void silentServerTimesOut()
    {
        Session s({});
        QVERIFY(s.client.Connect());
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!s.client.Cwd());
        QVERIFY(clock.elapsed() >= 900);
        QVERIFY2(clock.elapsed() < 10000, "ten times the time-out");
        QCOMPARE(s.client.ErrorMessage(), QStringLiteral("426 Timeout"));
        QCOMPARE(s.client.StatusCode(), 426);
        QVERIFY(!s.client.Connected());
        // The owner heard of the end before the call returned, and then
        // already read the time-out.
        QCOMPARE(s.done, (QList<TFtpRequest>{ftpConnectAsync, ftpCwdAsync}));
        QCOMPARE(s.errors.last(), 426);
        QCOMPARE(s.messages.last(), QStringLiteral("426 Timeout"));
    }

    // Every block re-arms the time limit: a slow transfer that keeps moving
    // runs longer than Timeout.
    void progressKeepsSlowTransferAlive()
    {
        QTemporaryDir dir;
        const QByteArray bytes = "a slow file."; // a gap before each byte: longer than SlowTimeout in all
        Session s({TypeI, {PasvOk()},
                   FtpStep{Reply("150 Opening\r\n")} + Dribble(bytes, SendData) +
                       FtpStep{CloseData(), Reply("226 Done\r\n")}});
        s.client.Timeout = SlowTimeout;
        s.client.Passive = true;
        s.client.HostFileName = "slow.txt";
        s.client.LocalFileName = QDir(dir.path()).filePath("slow.txt");
        QVERIFY(s.client.Connect());
        QElapsedTimer clock;
        clock.start();
        QVERIFY2(s.client.Get(), qPrintable(s.client.ErrorMessage()));
        QVERIFY(clock.elapsed() > SlowTimeout * 1000);
        QCOMPARE(ReadFile(s.client.LocalFileName), bytes);
    }

    // An upload over a slow link: the end of the file waits in the system's
    // send queue long after the last block was handed over, and draining it
    // is progress, not silence.
    void slowUploadIsNoTimeout_data()
    {
        QTest::addColumn<bool>("passive");
        QTest::newRow("active") << false;
        QTest::newRow("passive") << true;
    }
    void slowUploadIsNoTimeout()
    {
        QFETCH(bool, passive);
        QTemporaryDir dir;
        const int rate = 250 * 1000;
        const QByteArray bytes(1000 * 1000, 's'); // some seconds' worth, more than SlowTimeout
        FtpStep transfer{Reply("150 Opening\r\n")};
        if (!passive)
            transfer << PortConnect();
        transfer << ReceiveData(rate) << Reply("226 Done\r\n");
        Session s({TypeI, {passive ? PasvOk() : Reply("200 PORT command successful\r\n")}, transfer});
        s.client.Timeout = SlowTimeout;
        s.client.Passive = passive;
        s.client.HostFileName = "slow.bin";
        s.client.LocalFileName = WriteFile(dir.path(), "slow.bin", bytes);
        QVERIFY(s.client.Connect());
        QVERIFY2(s.client.Put(), qPrintable(s.client.ErrorMessage()));
        QCOMPARE(s.server.dataReceived(), bytes);
    }

    // A call made from the request-done handler of another waits with its
    // own deadline, and the outer call is not timed out by it: the nested
    // call's reply comes slowly, after the outer call's first deadline.
    void nestedCallsKeepTheirOwnDeadline()
    {
        Session s({{Pause(SlowGapMs), Reply("250 OK\r\n")}, Dribble("257 \"/www\"\r\n", Reply)});
        s.client.Timeout = SlowTimeout;
        bool nested = false;
        s.onDone = [&](TFtpRequest rq) {
            if (rq == ftpCwdAsync)
                nested = s.client.Pwd();
        };
        QVERIFY(s.client.Connect());
        QVERIFY(s.client.Cwd());
        QVERIFY(nested);
        QCOMPARE(s.client.DirResult(), QStringLiteral("/www"));
    }

    void callWhileBusyFailsAtOnce()
    {
        QTemporaryDir dir;
        Session s({TypeI, {PasvOk()}, {Reply("150 Opening\r\n"), SendData(QByteArray(10000, 'x')), CloseData(),
                                Reply("226 Done\r\n")}});
        s.client.Passive = true;
        s.client.HostFileName = "f";
        s.client.LocalFileName = QDir(dir.path()).filePath("f");
        int refused = 0;
        s.client.OnProgress = [&](QObject*, qint64, bool&) { refused += s.client.Pwd() ? 0 : 1; };
        QVERIFY(s.client.Connect());
        QVERIFY(s.client.Get());
        QVERIFY(refused > 0);
        QCOMPARE(s.server.commands().count("PWD"), 0);
    }

    void abortFromElsewhereFailsTheCall()
    {
        QTemporaryDir dir;
        Session s({TypeI, {PasvOk()}, {Reply("150 Opening\r\n")}});
        s.client.Timeout = 10;
        s.client.Passive = true;
        s.client.HostFileName = "f";
        s.client.LocalFileName = QDir(dir.path()).filePath("f");
        QVERIFY(s.client.Connect());
        bool abortResult = true;
        QTimer::singleShot(200, &s.client, [&] { abortResult = s.client.Abort(); });
        QVERIFY(!s.client.Get());
        QCOMPARE(s.client.ErrorMessage(), QStringLiteral("426 Operation aborted."));
        QVERIFY(!abortResult);
        QVERIFY(!s.client.Connected());
    }

    // Cancel while the server is silent, before or after accepting the
    // transfer: the call returns at once, aborted, not timed out. The
    // session goes on where the server answers the reset data connection,
    // and is dropped where it stays silent.
    void cancelWhileTheServerIsSilent_data()
    {
        QTest::addColumn<bool>("upload");
        QTest::addColumn<bool>("passive");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("answers");
        for (const bool upload : {true, false})
            for (const bool passive : {true, false})
                for (const bool answers : {false, true})
                    QTest::addRow("%s, %s, %s", upload ? "put" : "get", passive ? "passive" : "active",
                                  answers ? "answering" : "silent")
                        << upload << passive << true << answers;
        QTest::newRow("put, passive, silent before 150") << true << true << false << false;
        QTest::newRow("get, active, silent before 150") << false << false << false << false;
    }
    void cancelWhileTheServerIsSilent()
    {
        QFETCH(bool, upload);
        QFETCH(bool, passive);
        QFETCH(bool, accepted);
        QFETCH(bool, answers);
        QTemporaryDir dir;
        FtpStep transfer;
        if (accepted) {
            transfer << Reply("150 Opening\r\n");
            if (!passive)
                transfer << PortConnect();
            if (!upload)
                transfer << SendData("first bytes");
            transfer << HoldData();
            if (answers)
                transfer << Reply("426 Connection closed; transfer aborted.\r\n");
        }
        Session s({TypeI, {passive ? PasvOk() : Reply("200 PORT command successful\r\n")}, transfer,
                   {Reply("257 \"/www\"\r\n")}});
        s.client.Timeout = 30;
        s.client.Passive = passive;
        s.client.HostFileName = "f.bin";
        s.client.LocalFileName = upload ? WriteFile(dir.path(), "f.bin", QByteArray(16 << 20, 'u'))
                                        : QDir(dir.path()).filePath("f.bin");
        QStringList display;
        s.client.OnDisplay = [&display](QObject*, QString& line) { display << line; };
        QVERIFY(s.client.Connect());
        QElapsedTimer sinceCancel;
        QTimer::singleShot(300, &s.client, [&] {
            sinceCancel.start();
            s.client.CancelAsync();
        });
        QVERIFY(!(upload ? s.client.Put() : s.client.Get()));
        // A session dropped for want of an answer says so.
        QCOMPARE(display.contains(QStringLiteral("! The server did not answer the abort within 1000 ms: the "
                                                 "connection is closed")),
                 !answers);
        QVERIFY(sinceCancel.isValid());
        QVERIFY2(sinceCancel.elapsed() < 10000, "well before the 30 s time-out");
        QCOMPARE(s.client.ErrorMessage(), QStringLiteral("426 Operation aborted."));
        QCOMPARE(s.errors.last(), 426);
        QCOMPARE(s.messages.last(), QStringLiteral("426 Operation aborted."));
        QCOMPARE(s.client.Connected(), answers);
        if (answers) {
            QVERIFY(s.client.Pwd());
            QCOMPARE(s.client.DirResult(), QStringLiteral("/www"));
        }
        if (!accepted)
            return;
        QTRY_VERIFY(s.server.dataEnded());
        if (upload) {
            QVERIFY(s.server.dataReset());
            QVERIFY(s.server.dataReceived().size() < (16 << 20));
        } else {
            QCOMPARE(ReadFile(s.client.LocalFileName), QByteArray("first bytes"));
        }
    }

    // A cancel's answer that came in time but waits unread when the
    // cancel's time runs out, the program busy from before the answer to
    // after that time, keeps the session: it is read before the session
    // would be dropped.
    void cancelAnsweredWhileTheProgramWasBusy()
    {
        QTemporaryDir dir;
        const int answerMs = 200;
        Session s({TypeI, {PasvOk()},
                   {Reply("150 Opening\r\n"), HoldData(), Pause(answerMs),
                    Reply("426 Connection closed; transfer aborted.\r\n")},
                   {Reply("257 \"/www\"\r\n")}});
        s.client.Timeout = 30;
        s.client.Passive = true;
        s.client.HostFileName = "f.bin";
        s.client.LocalFileName = WriteFile(dir.path(), "f.bin", QByteArray(16 << 20, 'u'));
        QVERIFY(s.client.Connect());
        QElapsedTimer sinceCancel;
        qint64 busyFrom = -1;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            if (!sinceCancel.isValid() || !s.server.dataEnded())
                return;
            // The server has heard the reset and answers in answerMs.
            watch.stop();
            busyFrom = sinceCancel.elapsed();
            QThread::msleep(ulong(std::max<qint64>(0, TFtpClient::CancelReplyMs + 200 - busyFrom)));
        });
        watch.start(5);
        QTimer::singleShot(300, &s.client, [&] {
            sinceCancel.start();
            s.client.CancelAsync();
        });
        QVERIFY(!s.client.Put());
        QVERIFY(busyFrom >= 0);
        if (busyFrom + answerMs >= TFtpClient::CancelReplyMs)
            QSKIP("The machine was too busy to arrange it: the server heard the reset too late to answer in time.");
        QCOMPARE(s.client.ErrorMessage(), QStringLiteral("426 Operation aborted."));
        QVERIFY(s.client.Connected());
        QVERIFY(s.client.Pwd());
        QCOMPARE(s.client.DirResult(), QStringLiteral("/www"));
    }

    // A call that cannot start sends nothing and fires no OnRequestDone,
    // and says why in ErrorMessage; the last reply stays the server's.
    void usageErrorsFailWithAReason()
    {
        QTemporaryDir dir;
        Session s({{Reply("257 \"/\"\r\n")}});
        s.client.LocalFileName = QDir(dir.path()).filePath("f");
        QVERIFY(!s.client.Dir());
        QCOMPARE(s.client.ErrorMessage(), QStringLiteral("FTP component not connected"));
        QVERIFY(s.client.Connect());
        QVERIFY(s.client.Pwd());
        s.client.HostDirName.clear();
        QVERIFY(!s.client.Cwd());
        QCOMPARE(s.client.ErrorMessage(), QStringLiteral("HostDirName emtpy"));
        QVERIFY(!s.client.Connect());
        QCOMPARE(s.client.ErrorMessage(), QStringLiteral("FTP component already connected"));
        QCOMPARE(s.client.LastResponse(), QStringLiteral("257 \"/\""));
        QTest::qWait(20);
        QCOMPARE(s.done.size(), 2);
        QCOMPARE(s.server.commands(), AfterLogin({"PWD"}));
    }

    // The server closing an idle session: the next transfer fails at its
    // first step, and says so.
    void transferAfterIdleCloseSaysWhy()
    {
        QTemporaryDir dir;
        Session s({{Reply("421 Timeout\r\n"), CloseControl()}});
        s.client.HostFileName = "f";
        s.client.LocalFileName = QDir(dir.path()).filePath("f");
        QVERIFY(s.client.Connect());
        QVERIFY(!s.client.Pwd());
        QTRY_VERIFY(!s.client.Connected());
        QVERIFY(!s.client.Get());
        QCOMPARE(s.client.ErrorMessage(), QStringLiteral("FTP component not connected"));
    }

    // Active mode needs an IPv4 control connection: over IPv6 the listing
    // fails at its first step, and says why.
    void activeModeOverIPv6SaysWhy()
    {
        ScriptedFtpServer server(LoggedIn(), QHostAddress(QHostAddress::LocalHostIPv6));
        if (!server.isListening())
            QSKIP("This machine has no IPv6 loopback address");
        QTemporaryDir dir;
        TFtpClient client;
        client.HostName = "::1";
        client.Port = QString::number(server.port());
        client.UserName = "user";
        client.PassWord = "secret";
        client.LocalFileName = QDir(dir.path()).filePath("listing");
        QVERIFY2(client.Connect(), qPrintable(client.ErrorMessage()));
        QVERIFY(!client.Dir());
        QCOMPARE(client.ErrorMessage(), QStringLiteral("PORT needs an IPv4 control connection"));
        QCOMPARE(server.commands(), Login);
    }

    // The time-out is for silence: replies that keep coming, each within
    // the limit, or a reply dribbling in byte by byte, are progress.
    void repliesReArmTheDeadline_data()
    {
        QTest::addColumn<QList<FtpStep>>("script");
        // A greeting of many lines, each line late, then replies each late.
        FtpStep greeting;
        for (int line = 1; line <= 12; ++line)
            greeting << Pause(SlowGapMs) << Reply("220-Welcome, line " + QByteArray::number(line) + "\r\n");
        greeting << Pause(SlowGapMs) << Reply("220 Ready\r\n");
        const auto late = [](const QByteArray& reply) {
            return FtpStep{Pause(SlowGapMs), Reply(reply)};
        };
        QTest::newRow("each line late")
            << QList<FtpStep>{greeting, late("331 Password\r\n"), late("230 Logged in\r\n")};
        QTest::newRow("a byte at a time") << QList<FtpStep>{{Reply("220 Ready\r\n")}, {Reply("331 Password\r\n")},
                                                            Dribble("230 Logged in\r\n", Reply)};
    }
    void repliesReArmTheDeadline()
    {
        QFETCH(QList<FtpStep>, script);
        ScriptedFtpServer server(script);
        TFtpClient client;
        client.HostName = "127.0.0.1";
        client.Port = QString::number(server.port());
        client.UserName = "user";
        client.PassWord = "secret";
        client.Timeout = SlowTimeout;
        QElapsedTimer clock;
        clock.start();
        QVERIFY2(client.Connect(), qPrintable(client.ErrorMessage()));
        QVERIFY(clock.elapsed() > SlowTimeout * 1000);
    }

    // An upload that ends before its last byte, whichever way, resets its
    // data connection: the server never sees a clean end of a cut file.
    void cutUploadIsReset_data()
    {
        QTest::addColumn<QString>("end");
        QTest::newRow("Abort") << "abort";
        QTest::newRow("client deleted") << "delete";
    }
    void cutUploadIsReset()
    {
        QFETCH(QString, end);
        QTemporaryDir dir;
        ScriptedFtpServer server(LoggedIn({TypeI, {PasvOk()}, {Reply("150 Opening\r\n"), ReceiveData(200 * 1000)}}));
        auto* client = new TFtpClient;
        QPointer<TFtpClient> guard(client);
        client->HostName = "127.0.0.1";
        client->Port = QString::number(server.port());
        client->UserName = "user";
        client->PassWord = "secret";
        client->Passive = true;
        client->HostFileName = "big.bin";
        client->LocalFileName = WriteFile(dir.path(), "big.bin", QByteArray(8 << 20, 'b'));
        QVERIFY(client->Connect());
        QTimer::singleShot(400, [&] {
            if (end == "abort")
                client->Abort();
            else
                delete client;
        });
        QVERIFY(!client->Put());
        QTRY_VERIFY(server.dataEnded());
        QVERIFY(server.dataReceived().size() > 0);
        QVERIFY(server.dataReceived().size() < (8 << 20));
        QVERIFY(server.dataReset());
        delete guard;
    }

    // The server closing an idle connection leaves the client ready to
    // connect again.
    void reconnectAfterIdleClose()
    {
        Session s({{Reply("257 \"/\"\r\n"), CloseControl()},
                   {Reply("220 Welcome back\r\n")},
                   {Reply("331 Password required\r\n")},
                   {Reply("230 Logged in\r\n")}});
        QVERIFY(s.client.Connect());
        QVERIFY(s.client.Pwd());
        QTRY_VERIFY(!s.client.Connected());
        QCOMPARE(s.client.State(), ftpReady);
        QVERIFY2(s.client.Connect(), qPrintable(s.client.ErrorMessage()));
        QCOMPARE(s.done, (QList<TFtpRequest>{ftpConnectAsync, ftpPwdAsync, ftpConnectAsync}));
    }

    void abortWhileIdle()
    {
        Session s({});
        QVERIFY(s.client.Connect());
        QVERIFY(s.client.Abort());
        QVERIFY(!s.client.Connected());
        QTest::qWait(20);
        QCOMPARE(s.done.size(), 1);
    }

    void closingApplicationEndsTheWait()
    {
        Session s({});
        s.client.Timeout = 0; // no limit: only the closing ends the wait
        QVERIFY(s.client.Connect());
        QTimer::singleShot(200, [] { TFtpClient::SetApplicationClosing(true); });
        QVERIFY(!s.client.Cwd());
        QCOMPARE(s.client.ErrorMessage(), QStringLiteral("426 Timeout"));
        QVERIFY(!s.client.Connected());
    }
};

OLV_TEST_GUILESS_MAIN(ClientTest)
#include "tst_client.moc"
