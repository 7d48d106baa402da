// The control connection and request sequences against the scripted server:
// greetings, reply splitting, multi-line replies, login, single commands,
// sequences, lost connections and abort; and every blocking call of the
// client, each running its own request to its end.

#include "tests/support/ProtocolRunner.h"
#include "tests/support/Suites.h"

#include <QDir>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

using namespace ftptest;
using namespace testsupport;

namespace {

using C = TCustomFtpCli;

const FtpStep Greeting{Reply("220 Scripted server ready\r\n")};

// Lines of a folder of n entries, as STAT shows them.
QByteArray StatLines(int n)
{
    // Each entry becomes one CRLF-ended listing line whose size field and file name both carry its
    // index. For example, i = 3 gives a line ending "3 Jan  5 12:30 file3.html". StatLines(20000)
    // therefore yields 20,000 lines, and every line is different.
    QByteArray lines;
    for (int i = 0; i < n; ++i)
        lines += "-rw-r--r--   1 ann  web  " + QByteArray::number(i) + " Jan  5 12:30 file" + QByteArray::number(i)
                 + ".html\r\n";
    return lines;
}

// The same bytes each run, none of them a reply.
QByteArray RandomBytes(qsizetype size)
{
    // A fixed seed makes every run produce the same 64 KiB, so a failing case replays exactly.
    QRandomGenerator random(43);
    // The buffer is left uninitialized because fillRange overwrites it in whole 32-bit words.
    // Callers pass a size that is a multiple of four, as 64 * 1024 is, so every byte gets written.
    QByteArray bytes(size, Qt::Uninitialized);
    // fillRange takes a count of quint32 words, not bytes. For 65,536 bytes that is 16,384 words.
    random.fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
    return bytes;
}

// Each entry gives, in order, a row name, the server's script, the requests with the error code
// each must end with (0 for success), the commands the server must receive, an optional client
// setup and an optional check of the outcome. Rows are added from this list and fetched back by
// index, so the list must keep a stable order.
const QList<ProtocolCase>& ProtocolCases()
{
    // The list is a function-local static, built on first use. The data function and the test
    // function then see the very same entries.
    static const QList<ProtocolCase> cases{
        // Greetings and splitting the connection into replies.
        {"multi-line greeting",
         {{Reply("220-Welcome\r\n220-to the scripted server\r\n220 Ready\r\n")}},
         {{&C::OpenAsync, 0}},
         {},
         {},
         [](const Outcome& out) {
             // Every line of the multi-line greeting is shown on its own with the "< " prefix,
             // including the "220-" continuation lines.
             QCOMPARE(out.display, (QStringList{"< 220-Welcome", "< 220-to the scripted server", "< 220 Ready"}));
             // A greeting of three lines still counts as a single connected session.
             QCOMPARE(out.sessionConnected, 1);
             QCOMPARE(out.cli.State(), ftpReady);
             QVERIFY(out.cli.Connected());
             // The open request ends exactly once, after the final "220 " line and not at each
             // continuation line.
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
             // The error message is the server's own reply line with its CRLF stripped.
             QCOMPARE(out.cli.ErrorMessage(), QStringLiteral("421 Too many connections"));
             // A 421 greeting leaves the client disconnected yet back in the ready state, so a new
             // request can start.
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
             // The foreign line is still shown as received, even though no reply code could be
             // read from it.
             QCOMPARE(out.display, QStringList{"< SSH-2.0-OpenSSH_9.2p1 Debian-2"});
             // The client itself makes up the code 500 and this fixed text; StatusCode reports it
             // even though the server never sent a 500.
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
             // However many bytes arrive without a line end, only one display line comes of them.
             QCOMPARE(out.display.size(), 1);
             QVERIFY(out.display[0].startsWith("< "));
             // The bound allows the two-character "< " prefix, at most 80 characters of the
             // received text and three characters more.
             QVERIFY(out.display[0].size() <= 2 + 80 + 3);
             QCOMPARE(out.cli.ErrorMessage(), QStringLiteral("500 not an FTP server"));
             // LastResponse also holds the client's own 500 line rather than any of the random
             // bytes.
             QCOMPARE(out.cli.LastResponse(), QStringLiteral("500 not an FTP server"));
             // No session is counted as connected when the greeting is rejected.
             QCOMPARE(out.sessionConnected, 0);
             QVERIFY(!out.cli.Connected());
         }},
        // A server that never ends what it sends: the reply fails at its
        // time bound, here narrowed, and the connection goes, instead of
        // waiting as long as the server talks. Of the greeting, its first
        // lines are shown and how many more came.
        {"greeting of lines without end",
         {{Reply("220-start\r\n"), EndlessLines("220-more\r\n")}},
         {{&C::ConnectAsync, 500}},
         {},
         [](TCustomFtpCli& cli, const QString&) { cli.Limits.replyMs = 300; },
         [](const Outcome& out) {
             // A default-constructed ReplyLimits supplies the line bound, since the setup only
             // narrows Limits.replyMs and leaves the line count at its default.
             const ftp::ReplyLimits limits;
             // The 300 ms set in the setup is reported as "0.3 seconds".
             const QString error = QStringLiteral("The server's greeting did not end within 0.3 seconds");
             QCOMPARE(out.cli.ErrorMessage(), "500 " + error);
             // The display holds limits.lines received lines, then one note, then the error line.
             // Index 0 is "220-start", indices 1 to lines-1 are "220-more", the note sits at index
             // lines and the error at lines+1, which gives a size of lines+2.
             QCOMPARE(out.display.size(), limits.lines + 2);
             QCOMPARE(out.display.first(), "< 220-start");
             QCOMPARE(out.display.count(QStringLiteral("< 220-more")), limits.lines - 1);
             // The note in the display counts the lines that were read but not shown; it must
             // match exactly and carry a count above zero.
             const QRegularExpressionMatch note =
                 QRegularExpression("^! (\\d+) more lines of the reply were read and left out$")
                     .match(out.display[limits.lines]);
             QVERIFY2(note.hasMatch(), qPrintable(out.display[limits.lines]));
             QVERIFY(note.captured(1).toInt() > 0);
             // The closing note repeats the error text without its "500 " code.
             QCOMPARE(out.display.last(), "! " + error);
             QCOMPARE(out.sessionConnected, 0);
             QVERIFY(!out.cli.Connected());
             QCOMPARE(out.cli.State(), ftpReady);
         }},
        {"greeting of one line without end",
         {{Reply("220-"), EndlessLine()}},
         {{&C::ConnectAsync, 500}},
         {},
         [](TCustomFtpCli& cli, const QString&) { cli.Limits.replyMs = 300; },
         [](const Outcome& out) {
             // EndlessLine never sends a line end, so the greeting fails on the time bound and not
             // on the line count.
             const QString error = QStringLiteral("500 The server's greeting did not end within 0.3 seconds");
             QCOMPARE(out.cli.ErrorMessage(), error);
             // The kept part of the endless line sits at index 1; its start shows that the x bytes
             // continue straight after the scripted "220-".
             QCOMPARE(out.display.size(), 3); // the line as far as it is kept, and its two notes
             QVERIFY(out.display[1].startsWith("< 220-xxx"));
             // mid(4) drops the four characters "500 ", so the closing note carries the bare text.
             QCOMPARE(out.display.last(), "! " + error.mid(4));
             QVERIFY(!out.cli.Connected());
         }},
        // The time-out counts silence only: a greeting that trickles on
        // ends at its own bound.
        {"greeting that trickles on",
         {{Reply("220-start\r\n"), EndlessLines("220-more\r\n", 50)}},
         {{&C::ConnectAsync, 500}},
         {},
         [](TCustomFtpCli& cli, const QString&) { cli.Limits.replyMs = 500; },
         [](const Outcome& out) {
             // New lines every 50 ms keep the connection from ever falling silent, yet the
             // greeting still fails at its 0.5-second bound.
             QCOMPARE(out.cli.ErrorMessage(), QStringLiteral("500 The server's greeting did not end within 0.5 seconds"));
             // Whatever number of lines arrived, at least three entries are shown before the
             // failure.
             QVERIFY(out.display.size() >= 3);
             QVERIFY(!out.cli.Connected());
         }},
        // After login as in the greeting; while a command waits, the lines
        // of its reply before the last are not shown at all.
        {"reply of lines without end",
         LoggedIn({{Reply("257-here it comes\r\n"), EndlessLines("257-and more\r\n")}}),
         {{&C::ConnectAsync, 0}, {&C::PwdAsync, 500}},
         AfterLogin({"PWD"}),
         [](TCustomFtpCli& cli, const QString&) { cli.Limits.replyMs = 300; },
         [](const Outcome& out) {
             // Once logged in, the same bound names a "reply" instead of a "greeting".
             QCOMPARE(out.cli.ErrorMessage(), QStringLiteral("500 The server's reply did not end within 0.3 seconds"));
             // While a command waits, neither the "257-" continuation lines nor a left-out note
             // reach the display.
             QCOMPARE(out.display.filter("257-").size(), 0);
             QCOMPARE(out.display.filter("left out").size(), 0);
             QVERIFY(!out.cli.Connected());
             // The time-out closes the session, and exactly one close is reported.
             QCOMPARE(out.sessionClosed.size(), 1);
         }},
        {"reply that trickles without a line end",
         LoggedIn({{EndlessLines("2", 20)}}),
         {{&C::ConnectAsync, 0}, {&C::SystAsync, 500}},
         AfterLogin({"SYST"}),
         [](TCustomFtpCli& cli, const QString&) { cli.Limits.replyMs = 300; },
         [](const Outcome& out) {
             // A lone "2" every 20 ms never completes a line, and the reply still fails at 0.3
             // seconds.
             QCOMPARE(out.cli.ErrorMessage(), QStringLiteral("500 The server's reply did not end within 0.3 seconds"));
             QVERIFY(!out.cli.Connected());
             // After the failure the client is ready again, just as after the greeting failures.
             QCOMPARE(out.cli.State(), ftpReady);
         }},
        // A reply's time runs from its first byte: a server that is slow to
        // start answering is the owner's time-out to judge.
        {"reply after a silence longer than the reply's time",
         LoggedIn({{Pause(500), Reply("215 UNIX Type: L8\r\n")}}),
         {{&C::ConnectAsync, 0}, {&C::SystAsync, 0}},
         AfterLogin({"SYST"}),
         [](TCustomFtpCli& cli, const QString&) { cli.Limits.replyMs = 300; },
         [](const Outcome& out) { QCOMPARE(out.cli.LastResponse(), "215 UNIX Type: L8"); }},
        // A reply that ends is taken however long, and the session stays:
        // STAT of a folder of 20,000 entries (past 10,000 lines and 1 MiB).
        // While the command waits only its last line is shown; a greeting
        // shows its first lines, how many more came, and its last.
        {"long reply that ends",
         LoggedIn({{Reply("213-Status of \"/big\":\r\n" + StatLines(20000) + "213 End of status.\r\n")},
                   {Reply("257 \"/\" is the current directory\r\n")}}),
         {{&C::ConnectAsync, 0}, {&C::QuoteAsync, 0}, {&C::PwdAsync, 0}},
         AfterLogin({"STAT big", "PWD"}),
         [](TCustomFtpCli& cli, const QString&) { cli.LocalFileName = "STAT big"; },
         [](const Outcome& out) {
             // A reply of more than 20,000 lines that does end keeps the session open.
             QVERIFY(out.cli.Connected());
             // filter("< ") keeps only received lines, and mid(3) drops the first three, which
             // come before STAT's reply. What remains is STAT's last line and PWD's reply, which
             // shows the stream stayed in step.
             QCOMPARE(out.display.filter("< ").mid(3), (QStringList{"< 213 End of status.", "< 257 \"/\" is the current directory"}));
             // Commands never show the left-out note, however many lines their reply had.
             QCOMPARE(out.display.filter("left out").size(), 0);
         }},
        {"long greeting that ends",
         {{Reply("220-line\r\n" + QByteArray("220-more\r\n").repeated(19999) + "220 Ready\r\n")}},
         {{&C::OpenAsync, 0}},
         {},
         {},
         [](const Outcome& out) {
             // The expected display is built from the same default line bound the client uses.
             const ftp::ReplyLimits limits;
             QStringList shown{"< 220-line"};
             // The first kept line is "220-line", so only lines-1 of the "220-more" lines are
             // shown.
             for (int i = 1; i < limits.lines; ++i)
                 shown << "< 220-more";
             // The greeting has 1 + 19,999 = 20,000 lines before "220 Ready". With limits.lines
             // kept, 20000 - limits.lines are counted in the note; for example, with a bound of
             // 50, 49 "220-more" lines are shown and the note says 19950.
             shown << QStringLiteral("! %1 more lines of the reply were read and left out").arg(20000 - limits.lines)
                   << "< 220 Ready";
             QCOMPARE(out.display, shown);
             // A greeting that ends, however long, still connects the session once.
             QCOMPARE(out.sessionConnected, 1);
             QVERIFY(out.cli.Connected());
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
             // The directory comes from the quoted name in the final "257 " line. "2024 files in
             // it" is not taken as an end because its fourth character is "4", not a space.
             QCOMPARE(out.cli.DirResult(), QStringLiteral("/www"));
             // Continuation lines, even ones that start with digits, stay hidden while the command
             // waits.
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
             // A 5000-byte line is cut at 4095 bytes with a note. The PWD that follows still
             // parses, so the cut does not throw the following replies out of step.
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
             // The 530 becomes both the error message and the last response.
             QCOMPARE(out.cli.ErrorMessage(), QStringLiteral("530 Login incorrect."));
             QCOMPARE(out.cli.LastResponse(), QStringLiteral("530 Login incorrect."));
             // A refused login leaves the control connection open.
             QVERIFY(out.cli.Connected());
         }},
        {"password never shown",
         LoggedIn(),
         {{&C::ConnectAsync, 0}},
         Login,
         {},
         [](const Outcome& out) {
             // PASS is shown and reported as "PASS ****", never with its argument.
             QVERIFY(out.display.contains("> PASS ****"));
             QVERIFY(out.commandEvents.contains("PASS ****"));
             // The password text appears nowhere, in the display or in the command events
             // together.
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
             // A refused SIZE resets the result to 0 instead of keeping the 12 from the SIZE
             // before it.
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
             // For a rename, HostFileName is the old name and LocalFileName carries the new one.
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
             // The status code also belongs to SYST, not to QUIT's 221.
             QCOMPARE(out.cli.StatusCode(), 215);
             QVERIFY(!out.cli.Connected());
             // The whole sequence reports a single ended request of its own type.
             QCOMPARE(out.doneTypes, QList<TFtpRequest>{ftpSystemAsync});
         }},
        {"a failing step ends the sequence and nothing of it runs later",
         LoggedIn({{Reply("550 No such folder\r\n")}, {Reply("257 \"/\"\r\n")}}),
         {{&C::DirectoryAsync, 550}, {&C::PwdAsync, 0}},
         AfterLogin({"CWD /missing", "PWD"}),
         [](C& cli, const QString&) { cli.HostDirName = "/missing"; },
         [](const Outcome& out) {
             // The sequence ends at the failed CWD, and the script's second reply answers the PWD
             // started after it, so no step of the sequence ran in between.
             QCOMPARE(out.doneTypes, (QList<TFtpRequest>{ftpDirectoryAsync, ftpPwdAsync}));
             // A 550 is a command error and keeps the connection.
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
             // The server closing instead of answering QUIT still counts as success.
             QVERIFY(!out.cli.Connected());
             QCOMPARE(out.sessionClosed, QList<int>{0}); // a graceful close is no error
         }},

        // Lost connections and abort never end in success.
        {"connection refused",
         {},
         {{&C::OpenAsync, 10061}},
         {},
         [](C& cli, const QString&) {
             // The listener takes a free local port and is destroyed when the setup returns, so
             // the client connects to a port where nothing listens.
             QTcpServer closed;
             closed.listen(QHostAddress::LocalHost);
             // Only the port changes; every other field of the client stays as the runner set it.
             cli.Port = QString::number(closed.serverPort());
         },
         [](const Outcome& out) {
             // A refused connection reports status 500, with the system error number appended to
             // the message.
             QCOMPARE(out.cli.StatusCode(), 500);
             // The expected error 10061 of this case is the number that appears in the message's
             // tail.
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
             // A close in the middle of a command fails it with 421 and this fixed message.
             QCOMPARE(out.cli.ErrorMessage(), QStringLiteral("421 Connection closed by the server"));
             QVERIFY(!out.cli.Connected());
             // The close itself is reported without an error code, even though the command failed.
             QCOMPARE(out.sessionClosed, QList<int>{0}); // a graceful close is no error
         }},
        {"server closes during a sequence",
         LoggedIn({{Reply("250 OK\r\n")}, {CloseControl()}}),
         {{&C::MkdirAsync, 421}},
         AfterLogin({"CWD /www", "MKD images"}),
         [](C& cli, const QString&) {
             // Mkdir runs as a sequence: CWD to HostDirName, then MKD of HostFileName, and the
             // close comes during the MKD.
             cli.HostDirName = "/www";
             cli.HostFileName = "images";
         }},
        {"abort during a command",
         LoggedIn(),
         {{&C::ConnectAsync, 0}, {&C::CwdAsync, 426}},
         AfterLogin({"CWD /www"}),
         [](C& cli, const QString&) { cli.HostDirName = "/www"; },
         [](const Outcome& out) {
             // An abort ends the running command with 426, leaving the client ready but
             // disconnected.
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
             // The CWD succeeds, so the abort lands on the MKD step.
             cli.HostDirName = "/www";
             cli.HostFileName = "images";
         },
         [](const Outcome& out) {
             // The sequence ends with 426 and reports one ended request, of the sequence's own
             // type.
             QCOMPARE(out.cli.ErrorMessage(), QStringLiteral("426 Operation aborted."));
             QCOMPARE(out.doneTypes, QList<TFtpRequest>{ftpMkdirAsync});
         },
         4},
    };
    // The static list is returned by reference, so indexes from the data rows stay valid.
    return cases;
}

// ---- The blocking calls ----

using Call = bool (TFtpClient::*)();
using B = TFtpClient;

// One row of the blocking tests: a call that must return true and end its own request, given the
// session the before calls set up.
struct BlockingCase {
    // Also used as the data row's name.
    const char* name; // the call's
    Call call;
    // Run in order before the call; each must succeed, and their commands count in the commands
    // list too.
    QList<Call> before; // calls that set the session up
    QList<FtpStep> script;
    // Compared with the server's whole log, in order, from login to the last command.
    QStringList commands; // all that the server receives
    // Runs before the before calls, so it can set file names and local files they need.
    std::function<void(TFtpClient& cli, const QString& dir)> setup = {};
    std::function<void(const TFtpClient& cli, const ScriptedFtpServer& server, const QString& dir)> check = {};
    // How many request ends the call itself reports; Abort ends none.
    int requestsEnded = 1; // by the call
};

// Connect opens and logs in, so these calls run inside a session.
const QList<Call> Session{&B::Connect};
const FtpStep Ok{Reply("250 OK\r\n")};
// QUIT's reply, followed by the server closing the control connection.
const FtpStep Bye{Reply("221 Goodbye\r\n"), CloseControl()};
const FtpStep Size5000{Reply("213 5000\r\n")};
// The reply to the raw NOOP that the Quote cases send.
const FtpStep NoopOk{Reply("200 NOOP ok\r\n")};
// The server takes an upload.
const FtpStep Takes{Reply("150 Opening data connection\r\n"), ReceiveData(), Reply("226 Transfer complete\r\n")};
// One line in the long listing form, written out as it arrives.
const QByteArray OneFileListing = "-rw-r--r-- 1 web web 1234 Jan 5 12:31 index.html\r\n";

// The server sends bytes over the data connection.
FtpStep Sends(const QByteArray& bytes)
{
    // The data connection is closed before the 226, so the client has all the bytes when the
    // transfer ends.
    return {Reply("150 Opening data connection\r\n"), SendData(bytes), CloseData(), Reply("226 Transfer complete\r\n")};
}

std::function<void(TFtpClient&, const QString&)> Remote(const QString& name)
{
    // The name is captured by value, as the returned function outlives the argument.
    return [name](TFtpClient& cli, const QString&) { cli.HostFileName = name; };
}

// "f.txt" into the case's folder; with resume, the local file holds its
// first ten bytes already.
std::function<void(TFtpClient&, const QString&)> Fetch(bool resume = false)
{
    // dir is the case's temporary folder, so each case writes its own files.
    return [resume](TFtpClient& cli, const QString& dir) {
        cli.HostFileName = "f.txt";
        cli.LocalFileName = QDir(dir).filePath("f.txt");
        // With resume, the ten bytes already there make the client send REST 10, and the three
        // bytes received are appended: "0123456789" + "ABC".
        if (resume)
            WriteFile(dir, "f.txt", "0123456789");
    };
}

// The case's "up.bin", holding "page", as "up.bin", from offset on.
std::function<void(TFtpClient&, const QString&)> Upload(qint64 offset = 0)
{
    // WriteFile returns the path it wrote, which becomes the file to upload.
    return [offset](TFtpClient& cli, const QString& dir) {
        cli.HostFileName = "up.bin";
        cli.LocalFileName = WriteFile(dir, "up.bin", "page");
        // With offset 2 the client sends REST 2 and uploads from byte 2 of "page", so the server
        // gets "ge".
        cli.RestartOffset = offset;
    };
}

void ListingFile(TFtpClient& cli, const QString& dir)
{
    // Listings are saved to this local file, which the check then reads back.
    cli.LocalFileName = QDir(dir).filePath("list.txt");
}

void Rename(TFtpClient& cli, const QString&)
{
    cli.HostFileName = "old.htm";
    // For renames, LocalFileName carries the new name.
    cli.LocalFileName = "new.htm";
}

void RawNoop(TFtpClient& cli, const QString&)
{
    // Quote sends LocalFileName as the raw command line.
    cli.LocalFileName = "NOOP";
}

auto LocalFile(const char* name, const QByteArray& bytes)
{
    return [name, bytes](const TFtpClient&, const ScriptedFtpServer&, const QString& dir) {
        // Reads the file from the case's folder and compares every byte, line ends included.
        QCOMPARE(ReadFile(QDir(dir).filePath(name)), bytes);
    };
}

auto ServerGot(const QByteArray& bytes)
{
    return [bytes](const TFtpClient&, const ScriptedFtpServer& server, const QString&) {
        // Compares all the bytes the server took over data connections.
        QCOMPARE(server.dataReceived(), bytes);
    };
}

auto DirResultIs(const QString& dir)
{
    // The captured folder is compared with the name the client took from the reply.
    return [dir](const TFtpClient& cli, const ScriptedFtpServer&, const QString&) { QCOMPARE(cli.DirResult(), dir); };
}

void SizeIs5000(const TFtpClient& cli, const ScriptedFtpServer&, const QString&)
{
    // The 213 reply's number must arrive as the size result.
    QCOMPARE(cli.SizeResult(), 5000);
}

void Closed(const TFtpClient& cli, const ScriptedFtpServer&, const QString&)
{
    // After QUIT or Abort the control connection must be gone.
    QVERIFY(!cli.Connected());
}

// Sequences that open their own session change to the folder first and
// end with QUIT.
QStringList Whole(const QStringList& commands)
{
    // For example, Whole({"MKD images"}) gives "CWD /www", "MKD images", "QUIT", which then goes
    // through AfterLogin like every other expected list.
    return AfterLogin(QStringList{"CWD /www"} + commands + QStringList{"QUIT"});
}

// Each blocking call appears once; the sequence form comes right after its single-command form.
const QList<BlockingCase>& BlockingCases()
{
    // Built once, like the protocol cases, so row indexes stay stable.
    static const QList<BlockingCase> cases{
        // The session.
        {"Open", &B::Open, {}, LoggedIn(), {}, {},
         [](const TFtpClient& cli, const ScriptedFtpServer&, const QString&) {
             // Open only connects; the status is the greeting's 220, as no login has run.
             QVERIFY(cli.Connected());
             QCOMPARE(cli.StatusCode(), 220);
         }},
        {"User", &B::User, {&B::Open}, LoggedIn(), {"USER user"}, {},
         [](const TFtpClient& cli, const ScriptedFtpServer&, const QString&) { QCOMPARE(cli.StatusCode(), 331); }},
        {"Pass", &B::Pass, {&B::Open, &B::User}, LoggedIn(), Login},
        {"Connect", &B::Connect, {}, LoggedIn(), Login, {},
         [](const TFtpClient& cli, const ScriptedFtpServer&, const QString&) { QCOMPARE(cli.StatusCode(), 230); }},
        {"Quit", &B::Quit, Session, LoggedIn({Bye}), AfterLogin({"QUIT"}), {}, Closed},
        {"Abort", &B::Abort, Session, LoggedIn(), Login, {}, Closed, 0},

        // Folders.
        {"Cwd", &B::Cwd, Session, LoggedIn({{Reply("250 \"/www\" is current\r\n")}}), AfterLogin({"CWD /www"}), {},
         DirResultIs("/www")},
        {"Pwd", &B::Pwd, Session, LoggedIn({{Reply("257 \"/www\" is current\r\n")}}), AfterLogin({"PWD"}), {},
         DirResultIs("/www")},
        {"CDup", &B::CDup, Session, LoggedIn({{Reply("250 \"/\" is current\r\n")}}), AfterLogin({"CDUP"}), {},
         DirResultIs("/")},
        {"Mkd", &B::Mkd, Session, LoggedIn({{Reply("257 \"/www/images\" created\r\n")}}), AfterLogin({"MKD images"}),
         Remote("images"), DirResultIs("/www/images")},
        {"Mkdir", &B::Mkdir, {}, LoggedIn({Ok, {Reply("257 \"/www/images\" created\r\n")}, Bye}), Whole({"MKD images"}),
         Remote("images"), DirResultIs("/www/images")},
        {"Rmd", &B::Rmd, Session, LoggedIn({Ok}), AfterLogin({"RMD images"}), Remote("images")},
        {"Rmdir", &B::Rmdir, {}, LoggedIn({Ok, Ok, Bye}), Whole({"RMD images"}), Remote("images")},

        // Files on the server.
        {"Dele", &B::Dele, Session, LoggedIn({Ok}), AfterLogin({"DELE old.htm"}), Remote("old.htm")},
        {"Delete", &B::Delete, {}, LoggedIn({Ok, Ok, Bye}), Whole({"DELE old.htm"}), Remote("old.htm")},
        {"Ren", &B::Ren, Session, LoggedIn({{Reply("350 Ready for RNTO\r\n")}, Ok}),
         AfterLogin({"RNFR old.htm", "RNTO new.htm"}), Rename},
        {"Rename", &B::Rename, {}, LoggedIn({Ok, {Reply("350 Ready for RNTO\r\n")}, Ok, Bye}),
         Whole({"RNFR old.htm", "RNTO new.htm"}), Rename},
        {"Size", &B::Size, Session, LoggedIn({TypeI, Size5000}), AfterLogin({"TYPE I", "SIZE big.iso"}), Remote("big.iso"),
         SizeIs5000},
        {"FileSize", &B::FileSize, {}, LoggedIn({Ok, TypeI, Size5000, Bye}), Whole({"TYPE I", "SIZE big.iso"}),
         Remote("big.iso"), SizeIs5000},

        // Type, system and raw commands.
        {"TypeSet", &B::TypeSet, Session, LoggedIn({TypeI}), AfterLogin({"TYPE I"})},
        {"TypeBinary", &B::TypeBinary, Session, LoggedIn({TypeI}), AfterLogin({"TYPE I"}),
         [](TFtpClient& cli, const QString&) { cli.SetBinary(false); },
         [](const TFtpClient& cli, const ScriptedFtpServer&, const QString&) { QVERIFY(cli.Binary()); }},
        {"TypeAscii", &B::TypeAscii, Session, LoggedIn({{Reply("200 Type set to A\r\n")}}), AfterLogin({"TYPE A"}), {},
         [](const TFtpClient& cli, const ScriptedFtpServer&, const QString&) { QVERIFY(!cli.Binary()); }},
        {"Syst", &B::Syst, Session, LoggedIn({{Reply("215 UNIX Type: L8\r\n")}}), AfterLogin({"SYST"})},
        {"System", &B::System, {}, LoggedIn({{Reply("215 UNIX Type: L8\r\n")}, Bye}), AfterLogin({"SYST", "QUIT"}), {},
         [](const TFtpClient& cli, const ScriptedFtpServer&, const QString&) {
             // The sequence keeps SYST's reply as the last response, not QUIT's.
             QCOMPARE(cli.LastResponse(), QStringLiteral("215 UNIX Type: L8"));
         }},
        {"Quote", &B::Quote, Session, LoggedIn({NoopOk}), AfterLogin({"NOOP"}), RawNoop},
        {"DoQuote", &B::DoQuote, {}, LoggedIn({Ok, NoopOk, Bye}), Whole({"NOOP"}), RawNoop},

        // Downloads and listings.
        {"Get", &B::Get, Session, LoggedIn({TypeI, Pasv, Sends("hello")}), AfterLogin({"TYPE I", "PASV", "RETR f.txt"}),
         Fetch(), LocalFile("f.txt", "hello")},
        {"Receive", &B::Receive, {}, LoggedIn({Ok, TypeI, Pasv, Sends("hello"), Bye}),
         Whole({"TYPE I", "PASV", "RETR f.txt"}), Fetch(), LocalFile("f.txt", "hello")},
        {"RestGet", &B::RestGet, Session, LoggedIn({TypeI, Pasv, {Reply("350 Restarting at 10\r\n")}, Sends("ABC")}),
         AfterLogin({"TYPE I", "PASV", "REST 10", "RETR f.txt"}), Fetch(true), LocalFile("f.txt", "0123456789ABC")},
        {"RestartGet", &B::RestartGet, {},
         LoggedIn({Ok, TypeI, Pasv, {Reply("350 Restarting at 10\r\n")}, Sends("ABC"), Bye}),
         Whole({"TYPE I", "PASV", "REST 10", "RETR f.txt"}), Fetch(true), LocalFile("f.txt", "0123456789ABC")},
        {"Dir", &B::Dir, Session, LoggedIn({Pasv, Sends(OneFileListing)}), AfterLogin({"PASV", "LIST"}), ListingFile,
         LocalFile("list.txt", OneFileListing)},
        {"Directory", &B::Directory, {}, LoggedIn({Ok, Pasv, Sends(OneFileListing), Bye}), Whole({"PASV", "LIST"}),
         ListingFile, LocalFile("list.txt", OneFileListing)},
        {"Ls", &B::Ls, Session, LoggedIn({Pasv, Sends("index.html\r\n")}), AfterLogin({"PASV", "NLST"}), ListingFile,
         LocalFile("list.txt", "index.html\r\n")},
        {"List", &B::List, {}, LoggedIn({Ok, Pasv, Sends("index.html\r\n"), Bye}), Whole({"PASV", "NLST"}),
         ListingFile, LocalFile("list.txt", "index.html\r\n")},

        // Uploads.
        {"Put", &B::Put, Session, LoggedIn({TypeI, Pasv, Takes}), AfterLogin({"TYPE I", "PASV", "STOR up.bin"}),
         Upload(), ServerGot("page")},
        {"Transmit", &B::Transmit, {}, LoggedIn({Ok, TypeI, Pasv, Takes, Bye}),
         Whole({"TYPE I", "PASV", "STOR up.bin"}), Upload(), ServerGot("page")},
        {"RestPut", &B::RestPut, Session, LoggedIn({TypeI, Pasv, {Reply("350 Restarting at 2\r\n")}, Takes}),
         AfterLogin({"TYPE I", "PASV", "REST 2", "STOR up.bin"}), Upload(2), ServerGot("ge")},
        {"RestartPut", &B::RestartPut, {},
         LoggedIn({Ok, TypeI, Pasv, {Reply("350 Restarting at 2\r\n")}, Takes, Bye}),
         Whole({"TYPE I", "PASV", "REST 2", "STOR up.bin"}), Upload(2), ServerGot("ge")},
        {"Append", &B::Append, Session, LoggedIn({TypeI, Pasv, Takes}), AfterLogin({"TYPE I", "PASV", "APPE up.bin"}),
         Upload(), ServerGot("page")},
        {"AppendFile", &B::AppendFile, {}, LoggedIn({Ok, TypeI, Pasv, Takes, Bye}),
         Whole({"TYPE I", "PASV", "APPE up.bin"}), Upload(), ServerGot("page")},
    };
    // Returned by reference; the rows index into it.
    return cases;
}

void RunBlockingCase(const BlockingCase& c)
{
    // The script is fixed before the client connects; the server answers each command in turn.
    ScriptedFtpServer server(c.script);
    TFtpClient cli;
    // Sets the client up for this server first, so the case's setup can still override any field
    // afterwards.
    LogInTo(cli, server);
    // The sequence calls change to this folder first, which is why Whole starts with "CWD /www".
    cli.HostDirName = "/www";
    // Passive mode makes the transfers send PASV, which the expected commands require.
    cli.Passive = true;
    cli.Timeout = 5;
    int ended = 0;
    // Counts every ended request, whether from the before calls or from the call itself.
    cli.OnRequestDone = [&](QObject*, TFtpRequest, quint16) { ++ended; };
    QTemporaryDir dir; // the local files of the case
    // Without a folder no case could place or check its local files.
    QVERIFY(dir.isValid());
    if (c.setup)
        c.setup(cli, dir.path());
    // Each step must succeed; on failure its error message is printed.
    for (const Call step : c.before)
        QVERIFY2((cli.*step)(), qPrintable(cli.ErrorMessage()));
    // Taking this count here leaves out the requests the before calls ended.
    const int endedBefore = ended;
    // On failure, the message also lists what the server received, joined by "|".
    QVERIFY2((cli.*c.call)(), qPrintable(cli.ErrorMessage() + " / server got: " + server.commands().join(u'|')));
    // Back from the call, the request has ended and reported it.
    QCOMPARE(cli.State(), ftpReady);
    // The number of ends must be exactly what the case expects, so a call cannot return early or
    // report twice.
    QCOMPARE(ended - endedBefore, c.requestsEnded);
    // The server's log must match the whole expected list, so no extra or missing command passes.
    QCOMPARE(server.commands(), c.commands);
    // Checks run last, after the request and the command log are known to be right.
    if (c.check)
        c.check(cli, server, dir.path());
}

} // namespace

class ProtocolTest : public QObject {
    Q_OBJECT
private slots:
    // AddCaseRows makes the rows from the case list; the test function finds each case again by
    // its index.
    void protocol_data() { AddCaseRows(ProtocolCases()); }
    void protocol()
    {
        QFETCH(int, index);
        // at() looks the case up in the same static list that made the rows.
        RunProtocolCase(ProtocolCases().at(index));
    }

    // One row per blocking call: it succeeds, returns once its request has
    // ended, and the server got that request's commands.
    void blockingCalls_data()
    {
        // Only the index goes into the row; the case itself stays in the static list.
        QTest::addColumn<int>("index");
        const QList<BlockingCase>& cases = BlockingCases();
        for (qsizetype i = 0; i < cases.size(); ++i)
            QTest::newRow(cases[i].name) << int(i);
    }
    void blockingCalls()
    {
        QFETCH(int, index);
        // Looks up the same static list again, by the index stored in the row.
        RunBlockingCase(BlockingCases().at(index));
    }

    // Abort while idle drops the connection and ends no request.
    void abortWhileIdle()
    {
        // The default logged-in script only covers the login.
        ScriptedFtpServer server(LoggedIn());
        TCustomFtpCli cli;
        cli.HostName = "127.0.0.1";
        cli.Port = QString::number(server.port());
        cli.UserName = "user";
        cli.PassWord = "secret";
        int done = 0;
        cli.OnRequestDone = [&](QObject*, TFtpRequest, quint16) { ++done; };
        cli.ConnectAsync();
        // Waits until the connect request has ended before aborting, so the abort finds the client
        // idle.
        QTRY_COMPARE(done, 1);
        // The abort takes effect at once: the connection is gone and the state is ready without
        // waiting.
        cli.AbortAsync();
        QVERIFY(!cli.Connected());
        QCOMPARE(cli.State(), ftpReady);
        // Gives any late report 50 ms to arrive, then checks that the abort ended no request.
        QTest::qWait(50);
        QCOMPARE(done, 1);
    }

    // A request started while another runs is refused, and the running one
    // is not disturbed.
    void notReadyWhileBusy()
    {
        // The 100 ms pause keeps PWD running while SYST is tried.
        ScriptedFtpServer server(LoggedIn({{Pause(100), Reply("257 \"/\"\r\n")}}));
        TCustomFtpCli cli;
        cli.HostName = "127.0.0.1";
        cli.Port = QString::number(server.port());
        cli.UserName = "user";
        cli.PassWord = "secret";
        QList<int> errors;
        // Records each ended request's error code in order.
        cli.OnRequestDone = [&](QObject*, TFtpRequest, quint16 e) { errors << e; };
        cli.ConnectAsync();
        // The connect request must end before PWD starts.
        QTRY_COMPARE(errors.size(), 1);
        cli.PwdAsync();
        QString refused;
        try {
            // A busy client refuses by throwing FtpException, not through OnRequestDone.
            cli.SystAsync();
        } catch (const FtpException& e) {
            refused = e.Message();
        }
        QCOMPARE(refused, QStringLiteral("FTP component not ready"));
        // PWD still ends on its own after the refusal.
        QTRY_COMPARE(errors.size(), 2);
        // The refusal left the running PWD undisturbed: it succeeded with its own reply.
        QCOMPARE(errors.last(), 0);
        QCOMPARE(cli.DirResult(), QStringLiteral("/"));
        // SYST never reached the server.
        QCOMPARE(server.commands(), (QStringList{"USER user", "PASS secret", "PWD"}));
    }
};

OLV_TEST_GUILESS_MAIN(ProtocolTest)
#include "tst_protocol.moc"
