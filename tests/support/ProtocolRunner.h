#pragma once

// One runner for the protocol tables: a case is a server script, the
// requests to start, the commands the server must receive and the results
// the engine must report.

#include "ftp/FtpCli.h"
#include "tests/support/ScriptedFtpServer.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace ftptest {

using testsupport::FtpStep;

// The request's start raised FtpException, and no OnRequestDone follows.
inline constexpr int UsageError = -1;

struct Request {
    void (TCustomFtpCli::*start)();
    int error; // what OnRequestDone must report, or UsageError
};

// What the engine did during a case.
struct Outcome {
    TCustomFtpCli& cli;
    const testsupport::ScriptedFtpServer& server;
    QString dir; // the case's temporary folder
    QStringList display = {};
    QStringList commandEvents = {}; // the text OnCommand was given
    QStringList displayFile = {};
    QList<qint64> progress = {};
    QList<TFtpRequest> doneTypes = {};
    QList<int> doneErrors = {};
    int sessionConnected = 0;
    QList<int> sessionClosed = {}; // the error of each closing
};

struct ProtocolCase {
    const char* name;
    QList<FtpStep> script;
    QList<Request> requests;
    QStringList commands = {}; // an entry ending in "*" matches any command it starts
    // Sets properties and handlers before the first request (the runner's
    // recording handlers are installed already).
    std::function<void(TCustomFtpCli& cli, const QString& dir)> setup = {};
    std::function<void(const Outcome& out)> check = {};
    // AbortAsync runs once the server has received this many commands.
    int abortAfterCommands = -1;
};

// The client connects as "user" with password "secret".
extern const QStringList Login;
// Points the client at the server, as "user" with password "secret".
void LogInTo(TCustomFtpCli& cli, const testsupport::ScriptedFtpServer& server);
// The login commands followed by the given ones.
QStringList AfterLogin(const QStringList& commands);
// A greeting and a login that succeeds, followed by the given steps.
QList<FtpStep> LoggedIn(QList<FtpStep> rest = {});
// The reply to PASV, naming the scripted server's data port.
testsupport::FtpAction PasvOk();
// The first file transfer of a session sets the server's type.
extern const FtpStep TypeI;
// PASV answered, as a step of its own.
extern const FtpStep Pasv;

// One data row ("index") per case, named after the case.
void AddCaseRows(const QList<ProtocolCase>& cases);
void RunProtocolCase(const ProtocolCase& c);

// Writes bytes to dir/name and returns the path.
QString WriteFile(const QString& dir, const QString& name, const QByteArray& bytes);
QByteArray ReadFile(const QString& path);

} // namespace ftptest
