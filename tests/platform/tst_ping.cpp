// The system's pinger at 127.0.0.1, by each way this machine allows: an
// ICMP socket where the system permits one, the ping program otherwise.

#include "platform/Ping.h"
#include "tests/support/Requirements.h"
#include "tests/support/Suites.h"

#include <QSignalSpy>
#include <QTest>

using platform::Pinger;
using platform::SystemPinger;

namespace {

// The reply to one echo, or nullopt when none came in time.
std::optional<Pinger::Reply> echo(SystemPinger& pinger, const Pinger::Echo& request, int waitMs = 15000) {
    // Only the finished handler sets this. qWaitFor polls has_value(), so any reply ends the wait,
    // a refusal included.
    std::optional<Pinger::Reply> reply;
    // Connected before ping() is called, so a reply emitted during that call is still caught by
    // this direct same-thread connection.
    const QMetaObject::Connection c =
        QObject::connect(&pinger, &Pinger::finished, &pinger, [&](const Pinger::Reply& r) { reply = r; });
    pinger.ping(request);
    if (!QTest::qWaitFor([&] { return reply.has_value(); }, waitMs))
        qWarning("No reply within %d ms", waitMs);
    // Disconnecting stops a late reply from running the lambda after this function's local reply
    // is gone.
    QObject::disconnect(c);
    return reply;
}

} // namespace

class TestPing : public QObject {
    Q_OBJECT
private slots:
    // Each way of pinging, with each number at its edges: within, an echo
    // of that size comes back (to an address, or to a name looked up
    // first); beyond, the echo is refused with the reason, before any
    // sizes are worked out from it.
    void methods_data() {
        QTest::addColumn<int>("method");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("timeoutMs");
        QTest::addColumn<int>("ttl");
        QTest::addColumn<QString>("refusal"); // empty: a reply of size bytes
        // The bounds in these texts are what the rows below probe on each side: size 0 to 65500,
        // time-out 1 to 3600000 ms and TTL 1 to 255.
        const QString size = "The packet size must be from 0 to 65500 bytes.";
        const QString time = "The time-out must be from 1 to 3600000 milliseconds.";
        const QString ttl = "The time to live must be from 1 to 255.";
        // Every row is added once per method, with the method's name as a prefix, for example
        // "socket, size 0" and "program, size 0".
        for (const auto& way : {std::pair{SystemPinger::Method::Socket, "socket"},
                                std::pair{SystemPinger::Method::Program, "program"}}) {
            // Names the row after method and edge and fills the method and host columns. The
            // caller then streams size, time-out, TTL and the expected refusal.
            const auto row = [&way](const char* edge, const char* host = "127.0.0.1") -> QTestData& {
                return QTest::addRow("%s, %s", way.second, edge) << int(way.first) << QString(host);
            };
            row("address") << 100 << 3000 << 64 << "";
            row("name looked up", "localhost") << 8 << 3000 << 64 << "";
            row("size 0") << 0 << 3000 << 64 << "";
            row("size 65500") << 65500 << 3000 << 64 << "";
            row("size 65501") << 65501 << 3000 << 64 << size;
            row("size 2147483647") << 2147483647 << 3000 << 64 << size;
            row("size -1") << -1 << 3000 << 64 << size;
            row("time-out 0") << 56 << 0 << 64 << time;
            row("time-out 3600000") << 56 << 3600000 << 64 << "";
            row("time-out 2147483647") << 56 << 2147483647 << 64 << time;
            row("TTL 1") << 56 << 3000 << 1 << "";
            row("TTL 255") << 56 << 3000 << 255 << "";
            row("TTL 0") << 56 << 3000 << 0 << ttl;
            row("TTL 256") << 56 << 3000 << 256 << ttl;
        }
    }
    void methods() {
        QFETCH(int, method);
        QFETCH(QString, host);
        QFETCH(int, size);
        QFETCH(int, timeoutMs);
        QFETCH(int, ttl);
        QFETCH(QString, refusal);
        const auto m = SystemPinger::Method(method);
        // Socket rows are skipped where the system denies this user an ICMP socket. Program rows
        // instead go through OLV_REQUIRE_INSTALLED for the ping program.
        if (m == SystemPinger::Method::Socket && !SystemPinger::socketPermitted())
            QSKIP("this system permits no ICMP socket to this user (net.ipv4.ping_group_range)");
        if (m == SystemPinger::Method::Program)
            OLV_REQUIRE_INSTALLED(!SystemPinger::program().isEmpty(), "no ping program (iputils-ping)");

        SystemPinger pinger(m);
        // The request fields follow the column order: host, payload size, time-out in ms, TTL.
        const auto reply = echo(pinger, {host, size, timeoutMs, ttl});
        // A refusal also arrives through finished, so a missing reply fails both kinds of row.
        QVERIFY(reply);
        if (refusal.isEmpty()) {
            QVERIFY2(reply->ok, qPrintable(reply->error));
            QCOMPARE(reply->dataSize, size);
            // The round trip must be non-negative and under 3000 ms, the time-out most rows give.
            QVERIFY(reply->roundTripMs >= 0 && reply->roundTripMs < 3000);
        } else {
            QVERIFY(!reply->ok);
            QCOMPARE(reply->error, refusal);
        }
    }

    void failures_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("ttl");
        QTest::addColumn<QString>("error");
        // A host starting with "-" must be refused as a host name rather than used.
        QTest::newRow("option-like host") << "-c1" << 64 << "Invalid host name";
        // The .invalid top-level domain is reserved and never resolves, so this lookup fails on
        // any network.
        QTest::newRow("unknown host") << "no-such-host.invalid" << 64 << "Host not found";
        // An empty expected error means any non-empty message is accepted.
        QTest::newRow("TTL out of range") << "127.0.0.1" << 0 << "";
    }
    void failures() {
        QFETCH(QString, host);
        QFETCH(int, ttl);
        QFETCH(QString, error);
        // The pinger below uses its default method, so the test needs only one of the two ways to
        // be available.
        OLV_REQUIRE_INSTALLED(SystemPinger::socketPermitted() || !SystemPinger::program().isEmpty(),
                              "no ICMP socket permitted and no ping program (iputils-ping)");
        SystemPinger pinger;
        const auto reply = echo(pinger, {host, 56, 2000, ttl});
        QVERIFY(reply);
        QVERIFY(!reply->ok);
        QVERIFY(!reply->error.isEmpty());
        if (!error.isEmpty())
            QCOMPARE(reply->error, error);
    }

    // After cancel() nothing more is heard of that echo.
    void cancel() {
        SystemPinger pinger;
        QSignalSpy finished(&pinger, &Pinger::finished);
        pinger.ping({"127.0.0.1", 56, 2000, 64});
        // Cancelled right after sending. Waiting 500 ms, far longer than a loopback round trip,
        // gives any late finished signal time to show up.
        pinger.cancel();
        QTest::qWait(500);
        QCOMPARE(finished.count(), 0);
    }
};

OLV_TEST_MAIN(TestPing)
#include "tst_ping.moc"
