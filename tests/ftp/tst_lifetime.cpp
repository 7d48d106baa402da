// Deleting the client while its own code is still on the stack: from each
// of its handlers (which then runs the event loop), at every time that
// handler runs in a session that logs in, transfers in both modes, loses a
// reply that does not end, logs in again and logs out; and while a
// blocking call waits in its event loop. Run under AddressSanitizer, any
// touch of the deleted client fails the suite; under memcheck, also one
// inside Qt of a socket freed too early.

#include "tests/support/ProtocolRunner.h"
#include "tests/support/Suites.h"

#include <QDir>
#include <QEventLoop>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace ftptest;
using namespace testsupport;

namespace {

const QByteArray LifetimeListing = "-rw-r--r-- 1 web web 1234 Jan 5 12:31 index.html\r\n"
                           "-rw-r--r-- 1 web web 99 Jan 5 12:32 site.css\r\n";

// The session's server: every command it answers, in order.
QList<FtpStep> SessionScript()
{
    return LoggedIn({
        {Reply("200 Type set to I\r\n")},
        // Get, passive, in two blocks.
        {PasvOk()},
        {Reply("150 Opening\r\n"), SendData("first block "), Pause(20), SendData("second block"), CloseData(),
         Reply("226 Done\r\n")},
        // Dir shown line by line, active.
        {Reply("200 PORT command successful\r\n")},
        {Reply("150 Opening\r\n"), PortConnect(), SendData(LifetimeListing), CloseData(), Reply("226 Done\r\n")},
        // Put, active, then passive.
        {Reply("200 PORT command successful\r\n")},
        {Reply("150 Opening\r\n"), PortConnect(), ReceiveData(), Reply("226 Done\r\n")},
        {PasvOk()},
        {Reply("150 Opening\r\n"), ReceiveData(), Reply("226 Done\r\n")},
        // Get, passive, cancelled while the server holds the data connection.
        {PasvOk()},
        {Reply("150 Opening\r\n"), SendData("some"), HoldData(), Reply("426 Transfer aborted\r\n")},
        // SYST answered a byte at a time without end: the reply's time
        // runs out and the connection goes.
        {EndlessLines("2", 10)},
        // Connected again, and logged out.
        {Reply("220 Again\r\n")},
        {Reply("331 Password required\r\n")},
        {Reply("230 Logged in\r\n")},
        {Reply("221 Goodbye\r\n"), CloseControl()},
    });
}

// The handlers of the client, by name; Hit is called each time one runs.
// The display handler fails once, on the first transfer's statistics, so
// that OnBgException runs too.
void InstallHandlers(TFtpClient& c, const std::function<void(const char* name)>& Hit)
{
    c.OnDisplay = [Hit, failed = false](QObject*, QString& msg) mutable {
        // A handler that deletes the client deletes itself with it: it
        // touches none of its own state after Hit.
        if (failed || !msg.contains(" bytes received/sent in ")) {
            Hit("OnDisplay");
            return;
        }
        failed = true;
        Hit("OnDisplay");
        throw std::runtime_error("display failed");
    };
    c.OnDisplayFile = [Hit](QObject*, QString&) { Hit("OnDisplayFile"); };
    c.OnError = [Hit](QObject*, QString&) { Hit("OnError"); };
    c.OnCommand = [Hit](QObject*, QString&) { Hit("OnCommand"); };
    c.OnResponse = [Hit](QObject*) { Hit("OnResponse"); };
    c.OnSessionConnected = [Hit](QObject*, quint16) { Hit("OnSessionConnected"); };
    c.OnSessionClosed = [Hit](QObject*, quint16) { Hit("OnSessionClosed"); };
    c.OnStateChange = [Hit](QObject*) { Hit("OnStateChange"); };
    c.OnRequestDone = [Hit](QObject*, TFtpRequest, quint16) { Hit("OnRequestDone"); };
    c.OnProgress = [Hit](QObject*, qint64, bool&) { Hit("OnProgress"); };
    c.OnReadyToTransmit = [Hit](QObject*, bool&) { Hit("OnReadyToTransmit"); };
    c.OnBgException = [Hit](QObject*, const std::exception&, bool&) { Hit("OnBgException"); };
}

// The session, step by step, as long as the client exists.
void RunSession(QPointer<TFtpClient> c, const QString& dir)
{
    c->HostFileName = "f.bin";
    c->LocalFileName = QDir(dir).filePath("f.bin");
    const QList<std::function<void()>> steps{
        [&] { c->Connect(); },
        [&] { c->TypeBinary(); },
        [&] {
            c->Passive = true;
            c->Get();
        },
        [&] {
            c->Passive = false;
            c->DisplayFileFlag = true;
            c->Dir();
        },
        [&] {
            c->DisplayFileFlag = false;
            c->LocalFileName = WriteFile(dir, "up.bin", QByteArray(200000, 'u'));
            c->HostFileName = "up.bin";
            c->Put();
        },
        [&] {
            c->Passive = true;
            c->Put();
        },
        [&] {
            c->HostFileName = "held.bin";
            c->LocalFileName = QDir(dir).filePath("held.bin");
            QTimer::singleShot(50, c, [c] { c->CancelAsync(); });
            c->Get();
        },
        [&] {
            c->Limits.replyMs = 100;
            c->Syst();
        },
        [&] {
            c->HostDirName.clear();
            c->Cwd(); // a usage error: OnError
        },
        [&] { c->Connect(); },
        [&] { c->Quit(); },
    };
    for (const auto& step : steps) {
        if (!c)
            return;
        step();
    }
}

struct LifetimeSession {
    QTemporaryDir dir;
    ScriptedFtpServer server{SessionScript()};
    QPointer<TFtpClient> client = new TFtpClient;

    LifetimeSession()
    {
        client->HostName = "127.0.0.1";
        client->Port = QString::number(server.port());
        client->UserName = "user";
        client->PassWord = "secret";
        client->Timeout = 5;
    }
    ~LifetimeSession() { delete client.data(); }
};

// How often each handler runs in one session.
QMap<QString, int> HandlerCounts()
{
    LifetimeSession s;
    QMap<QString, int> counts;
    InstallHandlers(*s.client, [&](const char* name) { ++counts[name]; });
    RunSession(s.client, s.dir.path());
    return counts;
}

} // namespace

class LifetimeTest : public QObject {
    Q_OBJECT
private slots:
    void deletedFromHandler_data()
    {
        QTest::addColumn<QString>("handler");
        QTest::addColumn<int>("call");
        const QMap<QString, int> counts = HandlerCounts();
        // Each handler must have run in the session, or its row proves nothing.
        QCOMPARE(counts.size(), 12);
        for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
            for (int call = 1; call <= it.value(); ++call)
                QTest::addRow("%s #%d", qPrintable(it.key()), call) << it.key() << call;
        }
    }
    void deletedFromHandler()
    {
        QFETCH(QString, handler);
        QFETCH(int, call);
        // How often a handler such as OnProgress runs depends on how the
        // bytes arrive, which the machine's load changes: a session where
        // the handler runs fewer times than the first one did is run again,
        // deleting at the last time it ran in that session. A session where
        // it does not run at all is a fault.
        int deleteAt = call;
        bool deleted = false;
        while (!deleted) {
            LifetimeSession s;
            int calls = 0;
            const auto hit = [&](const char* name) {
                if (name == handler && ++calls == deleteAt && s.client) {
                    deleted = true;
                    delete s.client.data();
                    // The handler goes on and runs the event loop, as an
                    // owner's may: what the client let go of must wait
                    // for its notifications still on the stack. It
                    // touches nothing of its own: it went with the client.
                    QTest::qWait(5);
                }
            };
            InstallHandlers(*s.client, hit);
            RunSession(s.client, s.dir.path());
            QTest::qWait(10); // whatever the deleted client left queued
            QCOMPARE(bool(s.client), !deleted);
            QVERIFY2(calls > 0, "The handler did not run in the session");
            deleteAt = calls;
        }
    }

    // The window closes while calls wait: a call made from the
    // request-done handler of another, and that other one. Both return
    // false and never touch the client again.
    void deletedWhileWaiting_data()
    {
        QTest::addColumn<bool>("later");
        QTest::newRow("delete") << false;
        QTest::newRow("deleteLater") << true;
    }
    void deletedWhileWaiting()
    {
        QFETCH(bool, later);
        ScriptedFtpServer server(LoggedIn({{Reply("250 OK\r\n")}})); // PWD gets no answer
        QPointer<TFtpClient> c = new TFtpClient;
        c->HostName = "127.0.0.1";
        c->Port = QString::number(server.port());
        c->UserName = "user";
        c->PassWord = "secret";
        c->HostDirName = "/www";
        c->Timeout = 5;
        QVERIFY(c->Connect());
        bool nestedResult = true;
        c->OnRequestDone = [&](QObject*, TFtpRequest rq, quint16) {
            if (rq != ftpCwdAsync)
                return;
            bool* result = &nestedResult; // this handler goes with the client
            QTimer::singleShot(50, [&] {
                if (!later) {
                    delete c.data();
                    return;
                }
                // Deleted once the nested loop that asked for it has ended,
                // back in the waiting call's loop.
                QEventLoop inner;
                QTimer::singleShot(0, &inner, [&] {
                    c->deleteLater();
                    inner.quit();
                });
                inner.exec();
            });
            *result = c->Pwd();
        };
        QVERIFY(!c->Cwd());
        QVERIFY(!nestedResult);
        QTest::qWait(20);
        QVERIFY(!c);
    }
};

OLV_TEST_GUILESS_MAIN(LifetimeTest)
#include "tst_lifetime.moc"
