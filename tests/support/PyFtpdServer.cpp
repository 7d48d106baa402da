/*
 * Runs a pyftpdlib server in a child process. start finds a suitable interpreter, launches the
 * support script on root and keeps the port it reports, where 0 means failure with error_ set. The
 * destructor stops the process.
 */
#include "tests/support/PyFtpdServer.h"

#include "tests/support/Python.h"


namespace testsupport {

PyFtpdServer::~PyFtpdServer()
{
    // Kills the process, then waits at most five seconds so the child is reaped before process_ is
    // destroyed.
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

QString PyFtpdServer::pythonWithPyftpdlib()
{
    return pythonWithModule(QStringLiteral("pyftpdlib"));
}

bool PyFtpdServer::start(const QString& root, const QString& user, const QString& password)
{
    const QString python = pythonWithPyftpdlib();
    if (python.isEmpty()) {
        error_ = QStringLiteral("no python3 with pyftpdlib (Debian package python3-pyftpdlib)");
        return false;
    }
    port_ = startPythonServer(process_, python,
                              {supportScript(QStringLiteral("pyftpd_server.py")), QStringLiteral("--root"),
                               root, QStringLiteral("--user"), user, QStringLiteral("--password"), password,
                               QStringLiteral("--max-seconds"), QStringLiteral("300")},
                              error_);
    return port_ != 0;
}

} // namespace testsupport
