// Data connections against the scripted server: PORT and PASV, downloads,
// uploads, resume, the meeting of the final reply and the data connection's
// close, and the failures a transfer must report.

#include "tests/support/ProtocolRunner.h"
#include "tests/support/Suites.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QThread>

using namespace ftptest;
using namespace testsupport;

namespace {

using C = TCustomFtpCli;

// A whole script step: the server's answer to PORT. Opening and Done below are single actions
// placed inside a step.
const FtpStep PortOk{Reply("200 PORT command successful\r\n")};
const FtpAction Opening = Reply("150 Opening data connection\r\n");
const FtpAction Done = Reply("226 Transfer complete\r\n");
// Raw reply bytes, CRLF included, for the cases where the server drops a transfer.
const QByteArray Dropped = "426 Connection closed; transfer aborted.\r\n";

// A download of HostFileName "f.txt" into dir/f.txt.
std::function<void(C&, const QString&)> Download(bool passive, std::function<void(C&, const QString&)> more = {})
{
    // Captures by value, so the function can be kept in the static case list and run long after
    // this call.
    return [passive, more](C& cli, const QString& dir) {
        cli.Passive = passive;
        cli.HostFileName = "f.txt";
        cli.LocalFileName = QDir(dir).filePath("f.txt");
        // The extra setup runs after the defaults, so it can replace HostFileName or LocalFileName
        // or write a local file first.
        if (more)
            more(cli, dir);
    };
}

// An upload of dir/up.bin (holding bytes) as "up.bin".
std::function<void(C&, const QString&)> Upload(bool passive, const QByteArray& bytes,
                                               std::function<void(C&, const QString&)> more = {})
{
    return [passive, bytes, more](C& cli, const QString& dir) {
        cli.Passive = passive;
        cli.HostFileName = "up.bin";
        // WriteFile returns the path it wrote; with empty bytes the local file exists but is
        // empty.
        cli.LocalFileName = WriteFile(dir, "up.bin", bytes);
        if (more)
            more(cli, dir);
    };
}

std::function<void(const Outcome&)> LocalFileIs(const QByteArray& bytes)
{
    return [bytes](const Outcome& out) { QCOMPARE(ReadFile(QDir(out.dir).filePath("f.txt")), bytes); };
}

// Deterministic bytes that do not repeat every 256 bytes: i * 7 alone would, but the i / 251 term
// shifts the series, e.g. i = 0 gives 0 and i = 256 gives (1792 + 1) & 0xFF = 1, so shifted or
// repeated blocks compare unequal.
QByteArray Pattern(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 251) & 0xFF);
    return bytes;
}

// An owner that keeps the event loop busy once the transfer has opened:
// the data, the reset of the data connection and the final reply are all
// waiting when it comes back, in whatever order they are then handled.
void StallAfterOpening(C& cli, const QString&)
{
    // Sleeps 200 ms inside the handler of the 150 reply, blocking the event loop while the script
    // sends data and then resets or closes; when the loop resumes, all events are waiting
    // together.
    cli.OnResponse = [&cli](QObject*) {
        if (cli.LastResponse().startsWith("150"))
            QThread::msleep(200);
    };
}

// Two lines in long format, CRLF-ended; LIST cases compare the local file with them byte for byte.
const QByteArray Listing = "drwxr-xr-x 2 web web 4096 Jan 5 12:30 images\r\n"
                           "-rw-r--r-- 1 web web 1234 Jan 5 12:31 index.html\r\n";

const QList<ProtocolCase>& Cases()
{
    // Built on the first call and kept; transfer_data and transfer both index this list, so a
    // row's index always finds the same case. Each entry gives a name, the server's script after
    // log-in, the calls in order each paired with the code it must end with (0 for success), the
    // commands expected after log-in (with "*" for the port part the client picks), the client's
    // setup and an optional check.
    static const QList<ProtocolCase> cases{
        // Downloads.
        {"passive RETR",
         LoggedIn({TypeI, Pasv, {Opening, SendData("hello world"), CloseData(), Done}}),
         {{&C::ConnectAsync, 0}, {&C::GetAsync, 0}},
         AfterLogin({"TYPE I", "PASV", "RETR f.txt"}),
         Download(true),
         [](const Outcome& out) {
             // The file must hold exactly the 11 bytes sent between 150 and the data connection's
             // close.
             QCOMPARE(ReadFile(QDir(out.dir).filePath("f.txt")), QByteArray("hello world"));
             // doneTypes lists the requests the client reported finished; the download is the
             // last.
             QCOMPARE(out.doneTypes.last(), ftpGetAsync);
             QVERIFY(std::any_of(out.display.begin(), out.display.end(), [](const QString& line) {
                 // The summary counts 11 bytes, the length of "hello world", so only
                 // data-connection bytes are counted.
                 return line.startsWith("! 11 bytes received/sent in ");
             }));
         }},
        {"active RETR names 127.0.0.1 in PORT",
         LoggedIn({TypeI, PortOk, {Opening, PortConnect(), SendData("hello world"), CloseData(), Done}}),
         {{&C::ConnectAsync, 0}, {&C::GetAsync, 0}},
         AfterLogin({"TYPE I", "PORT 127,0,0,1,*", "RETR f.txt"}),
         Download(false),
         LocalFileIs("hello world")},
        {"226 before the data connection closes",
         LoggedIn({TypeI, Pasv, {Opening, SendData("part one, "), Done, Pause(100), SendData("part two"), CloseData()}}),
         {{&C::ConnectAsync, 0}, {&C::GetAsync, 0}},
         AfterLogin({"TYPE I", "PASV", "RETR f.txt"}),
         Download(true),
         LocalFileIs("part one, part two")},
        // The reply's time does not count the transfer between its first
        // reply and its last.
        {"transfer longer than a reply's time",
         LoggedIn({TypeI, Pasv, {Opening, SendData("first "), Pause(500), SendData("second"), CloseData(), Done}}),
         {{&C::ConnectAsync, 0}, {&C::GetAsync, 0}},
         AfterLogin({"TYPE I", "PASV", "RETR f.txt"}),
         Download(true, [](C& cli, const QString&) { cli.Limits.replyMs = 300; }),
         LocalFileIs("first second")},
        {"data connection closes before 226",
         LoggedIn({TypeI, Pasv, {Opening, SendData("abc"), CloseData(), Pause(100), Done}}),
         {{&C::ConnectAsync, 0}, {&C::GetAsync, 0}},
         AfterLogin({"TYPE I", "PASV", "RETR f.txt"}),
         Download(true),
         LocalFileIs("abc")},
        {"150 and 226 in one read, data after them",
         LoggedIn({TypeI, PortOk, {Reply("150 Opening\r\n226 Done\r\n"), Pause(50), PortConnect(), SendData("xyz"), CloseData()}}),
         {{&C::ConnectAsync, 0}, {&C::GetAsync, 0}},
         AfterLogin({"TYPE I", "PORT *", "RETR f.txt"}),
         Download(false),
         LocalFileIs("xyz")},
        {"data buffered when the connection closes is written",
         LoggedIn({TypeI, Pasv, {Opening, SendData("first "), Pause(50), SendData("second"), CloseData(), Done}}),
         {{&C::ConnectAsync, 0}, {&C::GetAsync, 0}},
         AfterLogin({"TYPE I", "PASV", "RETR f.txt"}),
         Download(true,
                  [](C& cli, const QString&) {
                      // An owner that lets the event loop run inside its
                      // progress handler: the rest arrives and the
                      // connection closes meanwhile.
                      cli.OnProgress = [](QObject*, qint64 count, bool&) {
                          // Only the report with count 0 waits, 200 ms, longer than the script's
                          // 50 ms pause, so "second" and the close arrive while the handler runs;
                          // the check then needs those buffered bytes in the file too.
                          if (count == 0)
                              QTest::qWait(200);
                      };
                  }),
         LocalFileIs("first second")},
        {"LIST without a name",
         LoggedIn({Pasv, {Opening, SendData(Listing), CloseData(), Done}}),
         {{&C::ConnectAsync, 0}, {&C::DirAsync, 0}},
         AfterLogin({"PASV", "LIST"}),
         Download(true, [](C& cli, const QString&) { cli.HostFileName.clear(); }),
         [](const Outcome& out) {
             // With HostFileName cleared the command is a bare LIST, and the listing lands in
             // LocalFileName unchanged, CRLFs included.
             QCOMPARE(ReadFile(QDir(out.dir).filePath("f.txt")), Listing);
             // The done type tells a listing from a download.
             QCOMPARE(out.doneTypes.last(), ftpDirAsync);
         }},
        {"LIST with a name",
         LoggedIn({Pasv, {Opening, SendData(Listing), CloseData(), Done}}),
         {{&C::ConnectAsync, 0}, {&C::DirAsync, 0}},
         AfterLogin({"PASV", "LIST sub"}),
         Download(true, [](C& cli, const QString&) { cli.HostFileName = "sub"; })},
        {"NLST shown line by line",
         LoggedIn({Pasv, {Opening, SendData("a.txt\r\nb"), Pause(50), SendData(".txt\r\n"), CloseData(), Done}}),
         {{&C::ConnectAsync, 0}, {&C::LsAsync, 0}},
         AfterLogin({"PASV", "NLST"}),
         [](C& cli, const QString&) {
             // No local file is set: the names are only checked through OnDisplayFile.
             cli.Passive = true;
             // The expected list shows lines reported per read: "b" ending the first chunk and
             // ".txt" opening the second come out as two names.
             cli.DisplayFileFlag = true;
         },
         [](const Outcome& out) { QCOMPARE(out.displayFile, (QStringList{"a.txt", "b", ".txt"})); }},
        {"RETR refused",
         LoggedIn({TypeI, Pasv, {Reply("550 No such file\r\n")}}),
         {{&C::ConnectAsync, 0}, {&C::GetAsync, 550}},
         AfterLogin({"TYPE I", "PASV", "RETR f.txt"}),
         Download(true),
         [](const Outcome& out) {
             // The error text is the server's reply without its CRLF.
             QCOMPARE(out.cli.ErrorMessage(), QStringLiteral("550 No such file"));
             // A refused RETR leaves the control connection up for the next command.
             QVERIFY(out.cli.Connected());
         }},
        // A download the server refuses leaves the local file as it was.
        {"refused RETR keeps the local file (passive)",
         LoggedIn({TypeI, Pasv, {Reply("550 No such file\r\n")}}),
         {{&C::ConnectAsync, 0}, {&C::GetAsync, 550}},
         AfterLogin({"TYPE I", "PASV", "RETR f.txt"}),
         Download(true, [](C&, const QString& dir) { WriteFile(dir, "f.txt", "precious"); }),
         LocalFileIs("precious")},
        {"refused RETR keeps the local file (active)",
         LoggedIn({TypeI, PortOk, {Reply("550 No such file\r\n")}}),
         {{&C::ConnectAsync, 0}, {&C::GetAsync, 550}},
         AfterLogin({"TYPE I", "PORT *", "RETR f.txt"}),
         Download(false, [](C&, const QString& dir) { WriteFile(dir, "f.txt", "precious"); }),
         LocalFileIs("precious")},
        {"refused RETR creates no local file",
         LoggedIn({TypeI, Pasv, {Reply("550 No such file\r\n")}}),
         {{&C::ConnectAsync, 0}, {&C::GetAsync, 550}},
         AfterLogin({"TYPE I", "PASV", "RETR f.txt"}),
         Download(true),
         [](const Outcome& out) { QVERIFY(!QFile::exists(QDir(out.dir).filePath("f.txt"))); }},
        {"refused resume keeps the local file",
         LoggedIn({TypeI, Pasv, {Reply("350 Restarting at 8\r\n")}, {Reply("550 No such file\r\n")}}),
         {{&C::ConnectAsync, 0}, {&C::RestGetAsync, 550}},
         AfterLogin({"TYPE I", "PASV", "REST 8", "RETR f.txt"}),
         Download(true, [](C&, const QString& dir) { WriteFile(dir, "f.txt", "precious"); }),
         LocalFileIs("precious")},
        {"much data arriving before 150 waits for it",
         LoggedIn({TypeI, PortOk, {PortConnect(), SendData(Pattern(3000000)), CloseData(), Pause(100), Opening, Done}}),
         {{&C::ConnectAsync, 0}, {&C::GetAsync, 0}},
         AfterLogin({"TYPE I", "PORT *", "RETR f.txt"}),
         Download(false),
         LocalFileIs(Pattern(3000000))},
        {"data arriving before 150 waits for it",
         LoggedIn({TypeI, Pasv, {SendData("early"), CloseData(), Pause(100), Opening, Done}}),
         {{&C::ConnectAsync, 0}, {&C::GetAsync, 0}},
         AfterLogin({"TYPE I", "PASV", "RETR f.txt"}),
         Download(true, [](C&, const QString& dir) { WriteFile(dir, "f.txt", "precious"); }),
         LocalFileIs("early")},

        // A data connection the server drops keeps what has arrived, so a
        // resume goes on from there.
        {"dropped data connection keeps the bytes (passive)",
         LoggedIn({TypeI, Pasv, {Opening, SendData(Pattern(20000)), AbortData(), Reply(Dropped)}}),
         {{&C::ConnectAsync, 0}, {&C::GetAsync, 426}},
         AfterLogin({"TYPE I", "PASV", "RETR f.txt"}),
         Download(true, StallAfterOpening),
         LocalFileIs(Pattern(20000))},
        {"dropped data connection keeps the bytes (active)",
         LoggedIn({TypeI, PortOk, {Opening, PortConnect(), SendData(Pattern(20000)), AbortData(), Reply(Dropped)}}),
         {{&C::ConnectAsync, 0}, {&C::GetAsync, 426}},
         AfterLogin({"TYPE I", "PORT *", "RETR f.txt"}),
         Download(false, StallAfterOpening),
         LocalFileIs(Pattern(20000))},
        {"lost control connection keeps the bytes (passive)",
         LoggedIn({TypeI, Pasv, {Opening, SendData(Pattern(20000)), CloseControl()}}),
         {{&C::ConnectAsync, 0}, {&C::GetAsync, 421}},
         AfterLogin({"TYPE I", "PASV", "RETR f.txt"}),
         Download(true, StallAfterOpening),
         LocalFileIs(Pattern(20000))},
        {"lost control connection keeps the bytes (active)",
         LoggedIn({TypeI, PortOk, {Opening, PortConnect(), SendData(Pattern(20000)), CloseControl()}}),
         {{&C::ConnectAsync, 0}, {&C::GetAsync, 421}},
         AfterLogin({"TYPE I", "PORT *", "RETR f.txt"}),
         Download(false, StallAfterOpening),
         LocalFileIs(Pattern(20000))},

        // A download the server accepts and then fails before the first
        // byte leaves the local file as it was; an empty one that ends well
        // empties it.
        {"failing after 150 keeps the local file (passive)",
         LoggedIn({TypeI, Pasv, {Opening, CloseData(), Reply("450 No such folder\r\n")}}),
         {{&C::ConnectAsync, 0}, {&C::GetAsync, 450}},
         AfterLogin({"TYPE I", "PASV", "RETR f.txt"}),
         Download(true, [](C&, const QString& dir) { WriteFile(dir, "f.txt", "precious"); }),
         LocalFileIs("precious")},
        {"failing after 150 keeps the local file (active)",
         LoggedIn({TypeI, PortOk, {Opening, PortConnect(), CloseData(), Reply("426 Failure\r\n")}}),
         {{&C::ConnectAsync, 0}, {&C::GetAsync, 426}},
         AfterLogin({"TYPE I", "PORT *", "RETR f.txt"}),
         Download(false, [](C&, const QString& dir) { WriteFile(dir, "f.txt", "precious"); }),
         LocalFileIs("precious")},
        {"failing after 150 leaves no new local file",
         LoggedIn({TypeI, Pasv, {Opening, CloseData(), Reply("450 No such folder\r\n")}}),
         {{&C::ConnectAsync, 0}, {&C::GetAsync, 450}},
         AfterLogin({"TYPE I", "PASV", "RETR f.txt"}),
         Download(true),
         [](const Outcome& out) { QVERIFY(!QFile::exists(QDir(out.dir).filePath("f.txt"))); }},
        {"an empty download empties the local file",
         LoggedIn({TypeI, Pasv, {Opening, CloseData(), Done}}),
         {{&C::ConnectAsync, 0}, {&C::GetAsync, 0}},
         AfterLogin({"TYPE I", "PASV", "RETR f.txt"}),
         Download(true, [](C&, const QString& dir) { WriteFile(dir, "f.txt", "old"); }),
         [](const Outcome& out) {
             // An empty download that ends with 226 leaves an existing zero-byte file, so the old
             // "old" is gone, not the file.
             QVERIFY(QFile::exists(QDir(out.dir).filePath("f.txt")));
             QCOMPARE(ReadFile(QDir(out.dir).filePath("f.txt")), QByteArray());
         }},

        {"transfer failing after 150",
         LoggedIn({TypeI, Pasv, {Opening, SendData("ab"), CloseData(), Reply("451 Local error\r\n")}}),
         {{&C::ConnectAsync, 0}, {&C::GetAsync, 451}},
         AfterLogin({"TYPE I", "PASV", "RETR f.txt"}),
         Download(true),
         [](const Outcome& out) { QVERIFY(out.display.contains("! RETR/LIST/NLST Failed")); }},
        {"local file that cannot be written",
         LoggedIn({TypeI, Pasv}),
         {{&C::ConnectAsync, 0}, {&C::GetAsync, 550}},
         AfterLogin({"TYPE I", "PASV"}),
         Download(true, [](C& cli, const QString& dir) { cli.LocalFileName = QDir(dir).filePath("no/such/folder"); }),
         [](const Outcome& out) { QVERIFY(out.cli.ErrorMessage().startsWith("Unable to open local file ")); }},
        // A file that looks writable but cannot be made: the download stops
        // with the system's reason before RETR, in either mode, even with a
        // server that sends 150 before it connects.
        {"local file that cannot be made (active)",
         LoggedIn({TypeI, PortOk, {Opening, PortConnect(), SendData("x"), CloseData(), Done}}),
         {{&C::ConnectAsync, 0}, {&C::GetAsync, 550}},
         AfterLogin({"TYPE I", "PORT *"}),
         Download(false, [](C& cli, const QString& dir) { cli.LocalFileName = QDir(dir).filePath(QString(300, 'n')); }),
         [](const Outcome& out) { QVERIFY(out.cli.ErrorMessage().endsWith("(File name too long)")); }},
        {"local file that cannot be made (passive)",
         LoggedIn({TypeI, Pasv, {Opening, SendData("x"), CloseData(), Done}}),
         {{&C::ConnectAsync, 0}, {&C::GetAsync, 550}},
         AfterLogin({"TYPE I", "PASV"}),
         Download(true, [](C& cli, const QString& dir) { cli.LocalFileName = QDir(dir).filePath(QString(300, 'n')); }),
         [](const Outcome& out) { QVERIFY(out.cli.ErrorMessage().endsWith("(File name too long)")); }},

        // A download shorter (or longer) than the size the server gave for
        // it failed, whatever its last reply says; what came stays for a
        // resume. Only binary transfers have a size to hold to.
        {"short of the size SIZE gave",
         LoggedIn({TypeI, {Reply("213 5000000000\r\n")}, Pasv, {Opening, SendData("part"), CloseData(), Done}}),
         {{&C::ConnectAsync, 0}, {&C::SizeAsync, 0}, {&C::GetAsync, 426}},
         AfterLogin({"TYPE I", "SIZE f.txt", "PASV", "RETR f.txt"}),
         Download(true),
         [](const Outcome& out) {
             // 5000000000 does not fit 32 bits; 4 of those bytes arrive, so the download fails
             // with 426 although the server said 226.
             QCOMPARE(out.cli.ErrorMessage(), QStringLiteral("426 Download incomplete: 4 of 5000000000 bytes received"));
             // The four bytes that came stay for a later resume.
             QCOMPARE(ReadFile(QDir(out.dir).filePath("f.txt")), QByteArray("part"));
         }},
        {"short of the size the acceptance gave",
         LoggedIn({TypeI, Pasv, {Reply("150 Opening BINARY mode data connection for f.txt (6 bytes)\r\n"),
                                 SendData("part"), CloseData(), Done}}),
         {{&C::ConnectAsync, 0}, {&C::GetAsync, 426}},
         AfterLogin({"TYPE I", "PASV", "RETR f.txt"}),
         Download(true),
         LocalFileIs("part")},
        {"the size SIZE gave, met",
         LoggedIn({TypeI, {Reply("213 4\r\n")}, Pasv, {Opening, SendData("part"), CloseData(), Done}}),
         {{&C::ConnectAsync, 0}, {&C::SizeAsync, 0}, {&C::GetAsync, 0}},
         AfterLogin({"TYPE I", "SIZE f.txt", "PASV", "RETR f.txt"}),
         Download(true),
         LocalFileIs("part")},
        {"a size for another file does not count",
         LoggedIn({TypeI, {Reply("213 99\r\n")}, Pasv, {Opening, SendData("part"), CloseData(), Done}}),
         {{&C::ConnectAsync, 0}, {&C::SizeAsync, 0}, {&C::GetAsync, 0}},
         AfterLogin({"TYPE I", "SIZE other.txt", "PASV", "RETR f.txt"}),
         Download(true, [](C& cli, const QString&) {
             // SIZE goes out for other.txt; when its 213 arrives, HostFileName switches to f.txt,
             // so RETR fetches a different file and its 4 bytes are not held to the 99 taken for
             // other.txt.
             cli.HostFileName = "other.txt";
             cli.OnResponse = [&cli](QObject*) {
                 if (cli.LastResponse().startsWith("213"))
                     cli.HostFileName = "f.txt";
             };
         })},
        {"a resume meets the whole size or the rest",
         LoggedIn({TypeI, Pasv, {Reply("350 Restarting at 4\r\n")},
                   {Reply("150 Opening for f.txt (9 bytes)\r\n"), SendData("56789"), CloseData(), Done}, Pasv,
                   {Reply("350 Restarting at 9\r\n")},
                   {Reply("150 Opening for f.txt (2 bytes)\r\n"), SendData("AB"), CloseData(), Done}}),
         {{&C::ConnectAsync, 0}, {&C::RestGetAsync, 0}, {&C::RestGetAsync, 0}},
         AfterLogin({"TYPE I", "PASV", "REST 4", "RETR f.txt", "PASV", "REST 9", "RETR f.txt"}),
         Download(true, [](C&, const QString& dir) { WriteFile(dir, "f.txt", "1234"); }),
         LocalFileIs("123456789AB")},
        {"ASCII transfers hold to no size",
         LoggedIn({{Reply("200 Type set to A\r\n")},
                   Pasv, {Reply("150 Opening for f.txt (9 bytes)\r\n"), SendData("a\r\nb\r\n"), CloseData(), Done}}),
         {{&C::ConnectAsync, 0}, {&C::GetAsync, 0}},
         AfterLogin({"TYPE A", "PASV", "RETR f.txt"}),
         Download(true, [](C& cli, const QString&) { cli.SetBinary(false); }),
         LocalFileIs("a\r\nb\r\n")},
        {"Receive whose RETR fails sends no QUIT",
         LoggedIn({{Reply("200 Type set to I\r\n")}, Pasv, {Reply("550 No such file\r\n")}}),
         {{&C::ReceiveAsync, 550}},
         AfterLogin({"TYPE I", "PASV", "RETR f.txt"}),
         Download(true),
         [](const Outcome& out) {
             // Receive leaves the session open after a failed RETR, with the 550 as last reply.
             QCOMPARE(out.cli.LastResponse(), QStringLiteral("550 No such file"));
             QVERIFY(out.cli.Connected());
         }},
        {"Receive ends with QUIT and keeps the transfer's reply",
         LoggedIn({{Reply("200 Type set to I\r\n")}, Pasv, {Opening, SendData("data"), CloseData(), Done},
                   {Reply("221 Goodbye\r\n"), CloseControl()}}),
         {{&C::ReceiveAsync, 0}},
         AfterLogin({"TYPE I", "PASV", "RETR f.txt", "QUIT"}),
         Download(true),
         [](const Outcome& out) {
             // The 221 to QUIT does not replace the transfer's 226 as LastResponse; the script
             // then closes the control connection.
             QCOMPARE(out.cli.LastResponse(), QStringLiteral("226 Transfer complete"));
             QVERIFY(!out.cli.Connected());
             QCOMPARE(ReadFile(QDir(out.dir).filePath("f.txt")), QByteArray("data"));
         }},

        // The type.
        {"the server is set to the engine's type once a session",
         LoggedIn({{Reply("200 Type set to A\r\n")}, Pasv, {Opening, SendData("a\r\n"), CloseData(), Done}, Pasv,
                   {Opening, SendData("b\r\n"), CloseData(), Done}}),
         {{&C::ConnectAsync, 0}, {&C::GetAsync, 0}, {&C::GetAsync, 0}},
         AfterLogin({"TYPE A", "PASV", "RETR f.txt", "PASV", "RETR f.txt"}),
         Download(true, [](C& cli, const QString&) { cli.SetBinary(false); }),
         LocalFileIs("b\r\n")},
        {"a refused TYPE ends the transfer before it starts",
         LoggedIn({{Reply("504 Type not implemented\r\n")}}),
         {{&C::ConnectAsync, 0}, {&C::PutAsync, 504}},
         AfterLogin({"TYPE I"}),
         Upload(true, "page")},

        // Resume.
        {"resume after REST 350",
         LoggedIn({TypeI, Pasv, {Reply("350 Restarting at 10\r\n")}, {Opening, SendData("ABC"), CloseData(), Done}}),
         {{&C::ConnectAsync, 0}, {&C::RestGetAsync, 0}},
         AfterLogin({"TYPE I", "PASV", "REST 10", "RETR f.txt"}),
         Download(true, [](C&, const QString& dir) { WriteFile(dir, "f.txt", "0123456789"); }),
         [](const Outcome& out) {
             // The local file held 10 bytes, hence "REST 10"; the 3 new bytes follow them, 13 in
             // all.
             QCOMPARE(ReadFile(QDir(out.dir).filePath("f.txt")), QByteArray("0123456789ABC"));
             QVERIFY(!out.progress.isEmpty());
             // Progress is counted from the offset, so its first value is at least 10.
             QVERIFY(out.progress.first() >= 10);
             // A resume is reported as its own request type.
             QCOMPARE(out.doneTypes.last(), ftpRestGetAsync);
         }},
        {"REST answered otherwise: the download starts over",
         LoggedIn({TypeI, Pasv, {Reply("200 Whatever\r\n")}, {Opening, SendData("full file"), CloseData(), Done}}),
         {{&C::ConnectAsync, 0}, {&C::RestGetAsync, 0}},
         AfterLogin({"TYPE I", "PASV", "REST 10", "RETR f.txt"}),
         Download(true, [](C&, const QString& dir) { WriteFile(dir, "f.txt", "0123456789"); }),
         LocalFileIs("full file")},
        {"no local file: no REST",
         LoggedIn({TypeI, Pasv, {Opening, SendData("data"), CloseData(), Done}}),
         {{&C::ConnectAsync, 0}, {&C::RestGetAsync, 0}},
         AfterLogin({"TYPE I", "PASV", "RETR f.txt"}),
         Download(true),
         LocalFileIs("data")},
        {"resume past 4 GiB",
         LoggedIn({TypeI, Pasv, {Reply("350 Restarting\r\n")}, {Opening, SendData("tail"), CloseData(), Done}}),
         {{&C::ConnectAsync, 0}, {&C::RestGetAsync, 0}},
         AfterLogin({"TYPE I", "PASV", "REST 5368709120", "RETR f.txt"}),
         Download(true,
                  [](C&, const QString& dir) {
                      // A local file of 5 × 1073741824 bytes, so REST must carry an offset past 32
                      // bits.
                      QFile file(QDir(dir).filePath("f.txt"));
                      QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(Q_INT64_C(5368709120)));
                  }),
         [](const Outcome& out) {
             QFile file(QDir(out.dir).filePath("f.txt"));
             QVERIFY(file.open(QIODevice::ReadOnly));
             // 5368709120 existing bytes plus the 4 of "tail" give 5368709124.
             QCOMPARE(file.size(), Q_INT64_C(5368709124));
             QVERIFY(file.seek(Q_INT64_C(5368709120)));
             QCOMPARE(file.readAll(), QByteArray("tail"));
             // Progress too starts past 32 bits.
             QVERIFY(out.progress.first() >= Q_INT64_C(5368709120));
         }},

        {"an offset left by a failed resume does not shift a later listing",
         LoggedIn({TypeI, {Reply("227 Entering Passive Mode (127,0,0,1,0,0)\r\n")}, {Reply("350 Restarting at 10\r\n")},
                   Pasv, {Opening, SendData(Listing), CloseData(), Done}}),
         {{&C::ConnectAsync, 0}, {&C::RestGetAsync, 550}, {&C::DirAsync, 0}},
         AfterLogin({"TYPE I", "PASV", "REST 10", "PASV", "LIST"}),
         Download(true,
                  [](C& cli, const QString& dir) {
                      // Cleared so the second call, DirAsync, sends a bare LIST.
                      cli.HostFileName.clear();
                      // The 10-byte file makes the first call send REST 10; that resume then fails
                      // on the 227 with port 0. The check wants the listing alone in the file and
                      // no REST before LIST.
                      WriteFile(dir, "f.txt", "0123456789");
                  }),
         LocalFileIs(Listing)},

        // Uploads.
        {"zero-byte upload",
         LoggedIn({TypeI, PortOk, {Opening, PortConnect(), ReceiveData(), Done}}),
         {{&C::ConnectAsync, 0}, {&C::PutAsync, 0}},
         AfterLogin({"TYPE I", "PORT 127,0,0,1,*", "STOR up.bin"}),
         Upload(false, {}),
         [](const Outcome& out) {
             // Nothing is sent on the data connection for an empty local file, yet the put ends
             // with 226 and is reported done.
             QCOMPARE(out.server.dataReceived(), QByteArray());
             QCOMPARE(out.doneTypes.last(), ftpPutAsync);
         }},
        {"passive STOR of many blocks",
         LoggedIn({TypeI, Pasv, {Opening, ReceiveData(), Done}}),
         {{&C::ConnectAsync, 0}, {&C::PutAsync, 0}},
         AfterLogin({"TYPE I", "PASV", "STOR up.bin"}),
         Upload(true, Pattern(300000)),
         [](const Outcome& out) {
             // 300000 bytes must reach the server byte for byte across the blocks.
             QCOMPARE(out.server.dataReceived(), Pattern(300000));
             QVERIFY(out.progress.size() >= 4); // one report per block
         }},
        {"active APPE sends the whole file whatever offset was left",
         LoggedIn({TypeI, PortOk, {Opening, PortConnect(), ReceiveData(), Done}}),
         {{&C::ConnectAsync, 0}, {&C::AppendAsync, 0}},
         AfterLogin({"TYPE I", "PORT *", "APPE up.bin"}),
         Upload(false, "appended", [](C& cli, const QString&) { cli.RestartOffset = 4; }),
         [](const Outcome& out) {
             // APPE ignores the offset of 4: the server receives all 8 bytes, not "nded".
             QCOMPARE(out.server.dataReceived(), QByteArray("appended"));
             QCOMPARE(out.doneTypes.last(), ftpAppendAsync);
         }},
        {"Transmit reports the put once its STOR started",
         LoggedIn({{Reply("200 Type set to I\r\n")}, Pasv, {Opening, ReceiveData(), Done},
                   {Reply("221 Goodbye\r\n"), CloseControl()}}),
         {{&C::TransmitAsync, 0}},
         AfterLogin({"TYPE I", "PASV", "STOR up.bin", "QUIT"}),
         Upload(true, "page"),
         [](const Outcome& out) {
             // Transmit runs TYPE, PASV, STOR and QUIT as one call, yet reports only the put as
             // done.
             QCOMPARE(out.doneTypes, QList<TFtpRequest>{ftpPutAsync});
             QCOMPARE(out.server.dataReceived(), QByteArray("page"));
         }},
        {"upload cancelled before STOR",
         LoggedIn({TypeI, Pasv}),
         {{&C::ConnectAsync, 0}, {&C::PutAsync, 426}},
         AfterLogin({"TYPE I", "PASV"}),
         Upload(true, "page",
                [](C& cli, const QString&) { cli.OnReadyToTransmit = [](QObject*, bool& cancel) { cancel = true; }; }),
         [](const Outcome& out) {
             // Cancelling in OnReadyToTransmit stops before STOR; the client sets the error text
             // and status 426 itself.
             QCOMPARE(out.cli.ErrorMessage(), QStringLiteral("426 Transmit cancelled by application"));
             QVERIFY(out.display.contains("! 426 Transmit cancelled by application"));
             QCOMPARE(out.cli.StatusCode(), 426);
             QVERIFY(out.cli.LastResponse().startsWith("227 ")); // the server's last reply
         }},
        {"upload of a missing local file",
         LoggedIn({TypeI, Pasv}),
         {{&C::ConnectAsync, 0}, {&C::PutAsync, 426}},
         AfterLogin({"TYPE I", "PASV"}),
         [](C& cli, const QString& dir) {
             // No local file is written, so opening it fails before STOR, with the text prefixed
             // by 426.
             cli.Passive = true;
             cli.HostFileName = "up.bin";
             cli.LocalFileName = QDir(dir).filePath("missing.bin");
         },
         [](const Outcome& out) { QVERIFY(out.cli.ErrorMessage().startsWith("426 Unable to open local file ")); }},
        {"upload cut short by the server",
         LoggedIn({TypeI, Pasv, {Opening, CloseData(), Pause(50), Done}}),
         {{&C::ConnectAsync, 0}, {&C::PutAsync, 426}},
         AfterLogin({"TYPE I", "PASV", "STOR up.bin"}),
         Upload(true, Pattern(8 * 1024 * 1024))},
        // A reset while the file streams out: the upload fails, and writing
        // to the broken connection ends nothing but the upload.
        {"upload reset by the server",
         LoggedIn({TypeI, Pasv, {Opening, Pause(20), AbortData(), Pause(50), Reply(Dropped)}}),
         {{&C::ConnectAsync, 0}, {&C::PutAsync, 426}},
         AfterLogin({"TYPE I", "PASV", "STOR up.bin"}),
         Upload(true, Pattern(64 * 1024 * 1024))},

        // The data connection's address and port.
        {"227 naming another address connects to the server",
         LoggedIn({TypeI, {PasvListen("227 Entering Passive Mode (127,0,0,2,%1,%2)\r\n")},
                   {Opening, SendData("ok"), CloseData(), Done}}),
         {{&C::ConnectAsync, 0}, {&C::GetAsync, 0}},
         AfterLogin({"TYPE I", "PASV", "RETR f.txt"}),
         Download(true),
         LocalFileIs("ok")},
        {"227 with port 0 refused",
         LoggedIn({TypeI, {Reply("227 Entering Passive Mode (127,0,0,1,0,0)\r\n")}}),
         {{&C::ConnectAsync, 0}, {&C::GetAsync, 550}},
         AfterLogin({"TYPE I", "PASV"}),
         Download(true)},
        {"unreadable 227",
         LoggedIn({TypeI, {Reply("227 Entering Passive Mode\r\n")}}),
         {{&C::ConnectAsync, 0}, {&C::GetAsync, 550}},
         AfterLogin({"TYPE I", "PASV"}),
         Download(true),
         [](const Outcome& out) { QVERIFY(out.cli.ErrorMessage().startsWith("550 Unreadable passive reply")); }},
        {"active mode turns away a data connection from another host",
         LoggedIn({TypeI, PortOk, {Opening, PortConnect("127.0.0.2"), PortConnect(), SendData("genuine"), CloseData(), Done}}),
         {{&C::ConnectAsync, 0}, {&C::GetAsync, 0}},
         AfterLogin({"TYPE I", "PORT *", "RETR f.txt"}),
         Download(false),
         [](const Outcome& out) {
             QCOMPARE(ReadFile(QDir(out.dir).filePath("f.txt")), QByteArray("genuine"));
             QVERIFY(out.display.contains("! Data connection from 127.0.0.2 refused"));
         }},

        // Abort.
        {"abort from the progress report",
         LoggedIn({TypeI, Pasv, {Opening, SendData(Pattern(100000)), Pause(100), Done}}),
         {{&C::ConnectAsync, 0}, {&C::GetAsync, 426}},
         AfterLogin({"TYPE I", "PASV", "RETR f.txt"}),
         Download(true,
                  [](C& cli, const QString&) {
                      // Abort is asked on every report, so the first report ends the transfer.
                      cli.OnProgress = [](QObject*, qint64, bool& abort) { abort = true; };
                  }),
         [](const Outcome& out) {
             // The display line and the 426 text both come from the client, not from the server.
             QVERIFY(out.display.contains("! Abort requested"));
             QCOMPARE(out.cli.ErrorMessage(), QStringLiteral("426 Operation aborted."));
         }},
        {"abort while waiting for the data",
         LoggedIn({TypeI, Pasv, {Opening}}),
         {{&C::ConnectAsync, 0}, {&C::GetAsync, 426}},
         AfterLogin({"TYPE I", "PASV", "RETR f.txt"}),
         Download(true),
         [](const Outcome& out) { QVERIFY(!out.cli.Connected()); },
         5},
    };
    return cases;
}

} // namespace

// One data-driven test: each row is an index into Cases(), run by RunProtocolCase.
class TransferTest : public QObject {
    Q_OBJECT
private slots:
    // AddCaseRows gives every case a row carrying its index.
    void transfer_data() { AddCaseRows(Cases()); }
    void transfer()
    {
        QFETCH(int, index);
        // The same static list as in transfer_data, so the index names the row's own case.
        RunProtocolCase(Cases().at(index));
    }
};

OLV_TEST_GUILESS_MAIN(TransferTest)
#include "tst_transfer.moc"
