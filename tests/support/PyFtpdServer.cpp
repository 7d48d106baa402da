#include "tests/support/PyFtpdServer.h"

#include "tests/support/Python.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace testsupport {

PyFtpdServer::~PyFtpdServer()
{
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
    // The script lies beside this file. CTest names the source folder:
    // under ccache's base folder __FILE__ is relative to the build folder.
    const QString sources = qEnvironmentVariable("OLV_SOURCE_DIR");
    const QString script = sources.isEmpty()
        ? QFileInfo(QStringLiteral(__FILE__)).dir().filePath(QStringLiteral("pyftpd_server.py"))
        : sources + QStringLiteral("/tests/support/pyftpd_server.py");
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(python, {script, QStringLiteral("--root"), root, QStringLiteral("--user"), user,
                            QStringLiteral("--password"), password, QStringLiteral("--max-seconds"),
                            QStringLiteral("300")});
    if (!process_.waitForStarted(10000)) {
        error_ = QStringLiteral("cannot start %1: %2").arg(python, process_.errorString());
        return false;
    }
    while (!process_.canReadLine()) {
        if (!process_.waitForReadyRead(10000)) {
            error_ = QStringLiteral("the server did not report its port");
            return false;
        }
    }
    port_ = quint16(process_.readLine().trimmed().toUInt());
    if (port_ == 0) {
        error_ = QStringLiteral("the server reported no port");
        return false;
    }
    return true;
}

} // namespace testsupport
