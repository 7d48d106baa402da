/*
 * Drives table-driven FTP protocol tests against a scripted server, and the helpers build login
 * scripts and the expected command lists. RunProtocolCase points a client at the server and
 * records every event into an Outcome. It then starts each request in turn and waits for that
 * request's one OnRequestDone. At the end it checks that no late completion arrived and that the
 * server received the expected commands, with entries ending in '*' matched by prefix. Last, it
 * runs the case's own check.
 */
#include "tests/support/ProtocolRunner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace ftptest {

using namespace testsupport;

const QStringList Login{QStringLiteral("USER user"), QStringLiteral("PASS secret")};

void LogInTo(TCustomFtpCli& cli, const ScriptedFtpServer& server)
{
    cli.HostName = QStringLiteral("127.0.0.1");
    cli.Port = QString::number(server.port());
    cli.UserName = QStringLiteral("user");
    cli.PassWord = QStringLiteral("secret");
}

QStringList AfterLogin(const QStringList& commands)
{
    return Login + commands;
}

QList<FtpStep> LoggedIn(QList<FtpStep> rest)
{
    // The replies come in the order the client needs them: the greeting on connecting, then one
    // each for the USER and PASS of Login.
    return QList<FtpStep>{{Reply("220 Scripted server ready\r\n")},
                          {Reply("331 Password required\r\n")},
                          {Reply("230 Logged in\r\n")}}
           + rest;
}

FtpAction PasvOk()
{
    // PASV's reply gives the port as two numbers p1,p2 meaning p1*256+p2, so %1 and %2 stay in the
    // text as placeholders.
    return PasvListen("227 Entering Passive Mode (127,0,0,1,%1,%2).\r\n");
}

const FtpStep TypeI{Reply("200 Type set to I\r\n")};
const FtpStep Pasv{PasvOk()};

void AddCaseRows(const QList<ProtocolCase>& cases)
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < cases.size(); ++i)
        QTest::newRow(cases[i].name) << i;
}

QString WriteFile(const QString& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = QDir(dir).filePath(name);
    QFile file(path);
    // qFatal aborts the whole test run, so no case goes on with a missing input file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Swaps each pattern for the actual command it matches, so QCOMPARE passes when all match and
// otherwise reports the difference. With expected {"USER user", "STOR up*"} and actual {"USER
// user", "STOR up.txt"}, the result equals actual. A pattern that does not match, or that has no
// command at its index, stays as written.
static QStringList Expand(const QStringList& expected, const QStringList& actual)
{
    QStringList result = expected;
    for (qsizetype i = 0; i < result.size() && i < actual.size(); ++i) {
        if (result[i].endsWith(u'*') && actual[i].startsWith(result[i].chopped(1)))
            result[i] = actual[i];
    }
    return result;
}

void RunProtocolCase(const ProtocolCase& c)
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    ScriptedFtpServer server(c.script);
    TCustomFtpCli cli;
    LogInTo(cli, server);
    Outcome out{cli, server, dir.path()};
    cli.OnDisplay = [&](QObject*, QString& msg) { out.display << msg; };
    cli.OnCommand = [&](QObject*, QString& cmd) { out.commandEvents << cmd; };
    cli.OnDisplayFile = [&](QObject*, QString& msg) { out.displayFile << msg; };
    cli.OnProgress = [&](QObject*, qint64 count, bool&) { out.progress << count; };
    cli.OnSessionConnected = [&](QObject*, quint16) { ++out.sessionConnected; };
    cli.OnSessionClosed = [&](QObject*, quint16 error) { out.sessionClosed << error; };
    cli.OnRequestDone = [&](QObject*, TFtpRequest rq, quint16 error) {
        out.doneTypes << rq;
        out.doneErrors << error;
    };
    // Runs after the recording handlers are installed, so a case can replace any of them.
    if (c.setup)
        c.setup(cli, dir.path());
    if (c.abortAfterCommands >= 0) {
        // Deferring AbortAsync to the event loop keeps it out of the server's command callback.
        // Using &cli as the context drops the call if the client is gone.
        server.onCommand = [&](const QString&) {
            if (server.commands().size() == c.abortAfterCommands)
                QTimer::singleShot(0, &cli, [&] { cli.AbortAsync(); });
        };
    }

    int expectedDone = 0;
    for (qsizetype i = 0; i < c.requests.size(); ++i) {
        const Request& request = c.requests[i];
        bool raised = false;
        try {
            (cli.*request.start)();
        } catch (const FtpException&) {
            raised = true;
        }
        // A refused request produces no OnRequestDone, so it is not added to expectedDone.
        if (request.error == UsageError) {
            QVERIFY2(raised, qPrintable(QStringLiteral("request %1 should have been refused").arg(i)));
            continue;
        }
        QVERIFY2(!raised, qPrintable(QStringLiteral("request %1 was refused").arg(i)));
        ++expectedDone;
        // Processes events while it waits, for up to five seconds. The message lists the commands
        // the server received, joined by '|'.
        QTRY_VERIFY2_WITH_TIMEOUT(out.doneErrors.size() >= expectedDone,
                                  qPrintable(QStringLiteral("request %1 never ended; server got: %2")
                                                 .arg(i)
                                                 .arg(server.commands().join(u'|'))),
                                  5000);
        // This check is for an exact count, not a minimum: a duplicate completion from an earlier
        // request would show up here.
        QCOMPARE(out.doneErrors.size(), expectedDone);
        QCOMPARE(out.doneErrors.last(), request.error);
    }
    // A request must end once: a second OnRequestDone would arrive here.
    QTest::qWait(20);
    QCOMPARE(out.doneErrors.size(), expectedDone);
    QCOMPARE(server.commands(), Expand(c.commands, server.commands()));
    if (c.check)
        c.check(out);
}

} // namespace ftptest
