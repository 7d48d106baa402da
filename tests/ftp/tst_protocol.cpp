// The control connection and request sequences against the scripted server:
// greetings, reply splitting, multi-line replies, login, single commands,
// sequences, lost connections and abort.

#include "tests/support/ProtocolRunner.h"

#include <QRandomGenerator>
#include <QTcpServer>
#include <QTest>

using namespace ftptest;
using namespace testsupport;

namespace {

using C = TCustomFtpCli;

const FtpStep Greeting{Reply("220 Scripted server ready\r\n")};

// The same bytes each run, none of them a reply.
QByteArray RandomBytes(qsizetype size)
{
    QRandomGenerator random(43);
    QByteArray bytes(size, Qt::Uninitialized);
    random.fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
    return bytes;
}

const QList<ProtocolCase>& Cases()
{
    static const QList<ProtocolCase> cases{
        // Greetings and splitting the connection into replies.
        {"multi-line greeting",
         {{Reply("220-Welcome\r\n220-to the scripted server\r\n220 Ready\r\n")}},
         {{&C::OpenAsync, 0}},
         {},
         {},
         [](const Outcome& out) {
             QCOMPARE(out.display, (QStringList{"< 220-Welcome", "< 220-to the scripted server", "< 220 Ready"}));
             QCOMPARE(out.sessionConnected, 1);
             QCOMPARE(out.cli.State(), ftpReady);
             QVERIFY(out.cli.Connected());
             QCOMPARE(out.doneTypes, QList<TFtpRequest>{ftpOpenAsync});
         }},
        {"greeting across two reads, ended by a bare LF",
         {{Reply("22"), Pause(50), Reply("0 Ready\n")}},
         {{&C::OpenAsync, 0}},
         {},
         {},
         [](const Outcome& out) { QCOMPARE(out.cli.StatusCode(), 220); }},
        {"greeting 421 closes",
         {{Reply("421 Too many connections\r\n")}},
         {{&C::OpenAsync, 421}},
         {},
         {},
         [](const Outcome& out) {
             QCOMPARE(out.cli.ErrorMessage(), QStringLiteral("421 Too many connections"));
             QVERIFY(!out.cli.Connected());
             QCOMPARE(out.cli.State(), ftpReady);
         }},
        // Another service on the port: what it sent is no reply. A line of
        // it is shown, and the connection fails for that reason alone.
        {"greeting of another service",
         {{Reply("SSH-2.0-OpenSSH_9.2p1 Debian-2\r\n")}},
         {{&C::ConnectAsync, 500}},
         {},
         {},
         [](const Outcome& out) {
             QCOMPARE(out.display, QStringList{"< SSH-2.0-OpenSSH_9.2p1 Debian-2"});
             QCOMPARE(out.cli.ErrorMessage(), QStringLiteral("500 not an FTP server"));
             QCOMPARE(out.cli.StatusCode(), 500);
             QVERIFY(!out.cli.Connected());
             QCOMPARE(out.cli.State(), ftpReady);
         }},
        {"64 KB of random bytes for a greeting",
         {{Reply(RandomBytes(64 * 1024))}},
         {{&C::ConnectAsync, 500}},
         {},
         {},
         [](const Outcome& out) {
             QCOMPARE(out.display.size(), 1);
             QVERIFY(out.display[0].startsWith("< "));
             QVERIFY(out.display[0].size() <= 2 + 80 + 3);
             QCOMPARE(out.cli.ErrorMessage(), QStringLiteral("500 not an FTP server"));
             QCOMPARE(out.cli.LastResponse(), QStringLiteral("500 not an FTP server"));
             QCOMPARE(out.sessionConnected, 0);
             QVERIFY(!out.cli.Connected());
         }},
        {"two replies in one read",
         {Greeting, {Reply("331 Password required\r\n230 Logged in\r\n")}},
         {{&C::ConnectAsync, 0}},
         Login,
         {},
         [](const Outcome& out) { QCOMPARE(out.cli.LastResponse(), QStringLiteral("230 Logged in")); }},
        {"digit lines inside a multi-line reply",
         LoggedIn({{Reply("257-Current folder follows\r\n2024 files in it\r\n   indented line\r\n"
                          "257 \"/www\" is current\r\n")}}),
         {{&C::ConnectAsync, 0}, {&C::PwdAsync, 0}},
         AfterLogin({"PWD"}),
         {},
         [](const Outcome& out) {
             QCOMPARE(out.cli.DirResult(), QStringLiteral("/www"));
             QVERIFY(!out.display.contains("< 2024 files in it"));
             QVERIFY(!out.display.contains("< 257-Current folder follows"));
             QVERIFY(out.display.contains("< 257 \"/www\" is current"));
         }},
        {"reply line too long is cut",
         LoggedIn({{Reply("215 " + QByteArray(5000, 'x') + "\r\n")}, {Reply("257 \"/\"\r\n")}}),
         {{&C::ConnectAsync, 0}, {&C::SystAsync, 0}, {&C::PwdAsync, 0}},
         AfterLogin({"SYST", "PWD"}),
         {},
         [](const Outcome& out) {
             QVERIFY(out.display.contains(QStringLiteral("! Reply line longer than 4095 bytes cut off")));
             QCOMPARE(out.cli.DirResult(), QStringLiteral("/"));
         }},

        // Login.
        {"230 after USER sends no PASS",
         {Greeting, {Reply("230 Logged in without password\r\n")}},
         {{&C::ConnectAsync, 0}},
         {"USER user"}},
        {"wrong password",
         {Greeting, {Reply("331 Password required\r\n")}, {Reply("530 Login incorrect.\r\n")}},
         {{&C::ConnectAsync, 530}},
         Login,
         {},
         [](const Outcome& out) {
             QCOMPARE(out.cli.ErrorMessage(), QStringLiteral("530 Login incorrect."));
             QCOMPARE(out.cli.LastResponse(), QStringLiteral("530 Login incorrect."));
             QVERIFY(out.cli.Connected());
         }},
        {"password never shown",
         LoggedIn(),
         {{&C::ConnectAsync, 0}},
         Login,
         {},
         [](const Outcome& out) {
             QVERIFY(out.display.contains("> PASS ****"));
             QVERIFY(out.commandEvents.contains("PASS ****"));
             QVERIFY(!(out.display + out.commandEvents).join(u'\n').contains("secret"));
         }},

        // Single commands and what their replies carry.
        {"CWD without a quoted name empties the folder PWD gave",
         LoggedIn({{Reply("257 \"/a \"\"b\"\" c\" is current directory\r\n")}, {Reply("250 Directory changed\r\n")}}),
         {{&C::ConnectAsync, 0}, {&C::PwdAsync, 0}, {&C::CwdAsync, 0}},
         AfterLogin({"PWD", "CWD /www"}),
         [](C& cli, const QString&) { cli.HostDirName = "/www"; },
         [](const Outcome& out) { QCOMPARE(out.cli.DirResult(), QString()); }},
        {"PWD name with a doubled quote",
         LoggedIn({{Reply("257 \"/a \"\"b\"\" c\" is current directory\r\n")}}),
         {{&C::ConnectAsync, 0}, {&C::PwdAsync, 0}},
         AfterLogin({"PWD"}),
         {},
         [](const Outcome& out) { QCOMPARE(out.cli.DirResult(), QStringLiteral("/a \"b\" c")); }},
        // SIZE is measured in the engine's type: the server is set to it
        // first, once a session.
        {"SIZE beyond 4 GiB",
         LoggedIn({{Reply("200 Type set to I\r\n")}, {Reply("213 5000000000\r\n")}}),
         {{&C::ConnectAsync, 0}, {&C::SizeAsync, 0}},
         AfterLogin({"TYPE I", "SIZE big.iso"}),
         [](C& cli, const QString&) { cli.HostFileName = "big.iso"; },
         [](const Outcome& out) { QCOMPARE(out.cli.SizeResult(), Q_INT64_C(5000000000)); }},
        {"SIZE in ASCII type after a TYPE, then refused",
         LoggedIn({{Reply("200 Type set to A\r\n")}, {Reply("213 12\r\n")}, {Reply("550 No such file\r\n")}}),
         {{&C::ConnectAsync, 0}, {&C::TypeAsciiAsync, 0}, {&C::SizeAsync, 0}, {&C::SizeAsync, 550}},
         AfterLogin({"TYPE A", "SIZE big.iso", "SIZE big.iso"}),
         [](C& cli, const QString&) { cli.HostFileName = "big.iso"; },
         [](const Outcome& out) {
             QCOMPARE(out.cli.SizeResult(), 0);
             QCOMPARE(out.cli.ErrorMessage(), QStringLiteral("550 No such file"));
         }},
        {"raw command accepted, then refused",
         LoggedIn({{Reply("200 NOOP ok\r\n")}, {Reply("500 Unknown command\r\n")}}),
         {{&C::ConnectAsync, 0}, {&C::QuoteAsync, 0}, {&C::QuoteAsync, 500}},
         AfterLogin({"NOOP", "NOOP"}),
         [](C& cli, const QString&) { cli.LocalFileName = "NOOP"; },
         [](const Outcome& out) { QCOMPARE(out.cli.ErrorMessage(), QStringLiteral("500 Unknown command")); }},
        {"rename through RNFR and RNTO",
         LoggedIn({{Reply("350 Ready for RNTO\r\n")}, {Reply("250 Renamed\r\n")}}),
         {{&C::ConnectAsync, 0}, {&C::RenAsync, 0}},
         AfterLogin({"RNFR old.htm", "RNTO new.htm"}),
         [](C& cli, const QString&) {
             cli.HostFileName = "old.htm";
             cli.LocalFileName = "new.htm";
         },
         [](const Outcome& out) { QCOMPARE(out.doneTypes.last(), ftpRenAsync); }},
        {"TYPE follows Binary",
         LoggedIn({{Reply("200 Type set to A\r\n")}, {Reply("200 Type set to I\r\n")}}),
         {{&C::ConnectAsync, 0}, {&C::TypeAsciiAsync, 0}, {&C::TypeBinaryAsync, 0}},
         AfterLogin({"TYPE A", "TYPE I"})},
        {"a line break in an argument is refused",
         LoggedIn(),
         {{&C::ConnectAsync, 0}, {&C::CwdAsync, 500}},
         Login,
         [](C& cli, const QString&) { cli.HostDirName = "x\r\nDELE index.html"; }},
        {"CWD without a folder is a usage error",
         LoggedIn(),
         {{&C::ConnectAsync, 0}, {&C::CwdAsync, UsageError}},
         Login},

        // Sequences.
        {"sequence skips CWD without a folder and ends with QUIT",
         LoggedIn({{Reply("215 UNIX Type: L8\r\n")}, {Reply("221 Goodbye\r\n"), CloseControl()}}),
         {{&C::SystemAsync, 0}},
         AfterLogin({"SYST", "QUIT"}),
         {},
         [](const Outcome& out) {
             // The reply of the real command, not QUIT's.
             QCOMPARE(out.cli.LastResponse(), QStringLiteral("215 UNIX Type: L8"));
             QCOMPARE(out.cli.StatusCode(), 215);
             QVERIFY(!out.cli.Connected());
             QCOMPARE(out.doneTypes, QList<TFtpRequest>{ftpSystemAsync});
         }},
        {"a failing step ends the sequence and nothing of it runs later",
         LoggedIn({{Reply("550 No such folder\r\n")}, {Reply("257 \"/\"\r\n")}}),
         {{&C::DirectoryAsync, 550}, {&C::PwdAsync, 0}},
         AfterLogin({"CWD /missing", "PWD"}),
         [](C& cli, const QString&) { cli.HostDirName = "/missing"; },
         [](const Outcome& out) {
             QCOMPARE(out.doneTypes, (QList<TFtpRequest>{ftpDirectoryAsync, ftpPwdAsync}));
             QVERIFY(out.cli.Connected());
         }},
        {"a step that cannot start ends the sequence",
         {Greeting},
         {{&C::MkdirAsync, 500}},
         {},
         [](C& cli, const QString&) { cli.UserName.clear(); },
         [](const Outcome& out) { QCOMPARE(out.cli.ErrorMessage(), QStringLiteral("UserName emtpy")); }},
        {"a sequence whose first step cannot start is refused and leaves nothing to run",
         {Greeting},
         {{&C::DirAsync, UsageError}, {&C::OpenAsync, 0}},
         {},
         {},
         [](const Outcome& out) { QCOMPARE(out.doneTypes, QList<TFtpRequest>{ftpOpenAsync}); }},
        {"QUIT answered by a close",
         LoggedIn({{CloseControl()}}),
         {{&C::ConnectAsync, 0}, {&C::QuitAsync, 0}},
         AfterLogin({"QUIT"}),
         {},
         [](const Outcome& out) {
             QVERIFY(!out.cli.Connected());
             QCOMPARE(out.sessionClosed, QList<int>{0}); // a graceful close is no error
         }},

        // Lost connections and abort never end in success.
        {"connection refused",
         {},
         {{&C::OpenAsync, 10061}},
         {},
         [](C& cli, const QString&) {
             QTcpServer closed;
             closed.listen(QHostAddress::LocalHost);
             cli.Port = QString::number(closed.serverPort());
         },
         [](const Outcome& out) {
             QCOMPARE(out.cli.StatusCode(), 500);
             QVERIFY(out.cli.ErrorMessage().endsWith("(Winsock error #10061)"));
         }},
        {"host name that does not resolve",
         {},
         {{&C::OpenAsync, 11001}},
         {},
         [](C& cli, const QString&) { cli.HostName.clear(); },
         [](const Outcome& out) { QCOMPARE(out.cli.StatusCode(), 500); }},
        {"server closes during a command",
         LoggedIn({{CloseControl()}}),
         {{&C::ConnectAsync, 0}, {&C::CwdAsync, 421}},
         AfterLogin({"CWD /www"}),
         [](C& cli, const QString&) { cli.HostDirName = "/www"; },
         [](const Outcome& out) {
             QCOMPARE(out.cli.ErrorMessage(), QStringLiteral("421 Connection closed by the server"));
             QVERIFY(!out.cli.Connected());
             QCOMPARE(out.sessionClosed, QList<int>{0}); // a graceful close is no error
         }},
        {"server closes during a sequence",
         LoggedIn({{Reply("250 OK\r\n")}, {CloseControl()}}),
         {{&C::MkdirAsync, 421}},
         AfterLogin({"CWD /www", "MKD images"}),
         [](C& cli, const QString&) {
             cli.HostDirName = "/www";
             cli.HostFileName = "images";
         }},
        {"abort during a command",
         LoggedIn(),
         {{&C::ConnectAsync, 0}, {&C::CwdAsync, 426}},
         AfterLogin({"CWD /www"}),
         [](C& cli, const QString&) { cli.HostDirName = "/www"; },
         [](const Outcome& out) {
             QCOMPARE(out.cli.ErrorMessage(), QStringLiteral("426 Operation aborted."));
             QCOMPARE(out.cli.State(), ftpReady);
             QVERIFY(!out.cli.Connected());
         },
         3},
        {"abort during a sequence",
         LoggedIn({{Reply("250 OK\r\n")}}),
         {{&C::MkdirAsync, 426}},
         AfterLogin({"CWD /www", "MKD images"}),
         [](C& cli, const QString&) {
             cli.HostDirName = "/www";
             cli.HostFileName = "images";
         },
         [](const Outcome& out) {
             QCOMPARE(out.cli.ErrorMessage(), QStringLiteral("426 Operation aborted."));
             QCOMPARE(out.doneTypes, QList<TFtpRequest>{ftpMkdirAsync});
         },
         4},
    };
    return cases;
}

} // namespace

class ProtocolTest : public QObject {
    Q_OBJECT
private slots:
    void protocol_data() { AddCaseRows(Cases()); }
    void protocol()
    {
        QFETCH(int, index);
        RunProtocolCase(Cases().at(index));
    }

    // Abort while idle drops the connection and ends no request.
    void abortWhileIdle()
    {
        ScriptedFtpServer server(LoggedIn());
        TCustomFtpCli cli;
        cli.HostName = "127.0.0.1";
        cli.Port = QString::number(server.port());
        cli.UserName = "user";
        cli.PassWord = "secret";
        int done = 0;
        cli.OnRequestDone = [&](QObject*, TFtpRequest, quint16) { ++done; };
        cli.ConnectAsync();
        QTRY_COMPARE(done, 1);
        cli.AbortAsync();
        QVERIFY(!cli.Connected());
        QCOMPARE(cli.State(), ftpReady);
        QTest::qWait(50);
        QCOMPARE(done, 1);
    }

    // A request started while another runs is refused, and the running one
    // is not disturbed.
    void notReadyWhileBusy()
    {
        ScriptedFtpServer server(LoggedIn({{Pause(100), Reply("257 \"/\"\r\n")}}));
        TCustomFtpCli cli;
        cli.HostName = "127.0.0.1";
        cli.Port = QString::number(server.port());
        cli.UserName = "user";
        cli.PassWord = "secret";
        QList<int> errors;
        cli.OnRequestDone = [&](QObject*, TFtpRequest, quint16 e) { errors << e; };
        cli.ConnectAsync();
        QTRY_COMPARE(errors.size(), 1);
        cli.PwdAsync();
        QString refused;
        try {
            cli.SystAsync();
        } catch (const FtpException& e) {
            refused = e.Message();
        }
        QCOMPARE(refused, QStringLiteral("FTP component not ready"));
        QTRY_COMPARE(errors.size(), 2);
        QCOMPARE(errors.last(), 0);
        QCOMPARE(cli.DirResult(), QStringLiteral("/"));
        QCOMPARE(server.commands(), (QStringList{"USER user", "PASS secret", "PWD"}));
    }
};

QTEST_GUILESS_MAIN(ProtocolTest)
#include "tst_protocol.moc"
