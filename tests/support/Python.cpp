#include "tests/support/Python.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace testsupport {

QString pythonWithModule(const QString& module) {
    QStringList candidates{QStringLiteral("/usr/bin/python3")};
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (!onPath.isEmpty())
        candidates.append(onPath);
    for (const QString& python : std::as_const(candidates)) {
        if (!QFileInfo(python).isExecutable())
            continue;
        QProcess probe;
        probe.start(python, {QStringLiteral("-c"), QStringLiteral("import ") + module});
        if (probe.waitForFinished(10000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
            return python;
    }
    return QString();
}

QString supportScript(const QString& fileName) {
    const QString sources = qEnvironmentVariable("OLV_SOURCE_DIR");
    return sources.isEmpty() ? QFileInfo(QStringLiteral(__FILE__)).dir().filePath(fileName)
                             : sources + QStringLiteral("/tests/support/") + fileName;
}

quint16 startPythonServer(QProcess& process, const QString& python, const QStringList& arguments,
                          QString& error) {
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(python, arguments);
    if (!process.waitForStarted(10000)) {
        error = QStringLiteral("cannot start %1: %2").arg(python, process.errorString());
        return 0;
    }
    while (!process.canReadLine()) {
        if (!process.waitForReadyRead(10000)) {
            error = QStringLiteral("the server did not report its port");
            return 0;
        }
    }
    const quint16 port = quint16(process.readLine().trimmed().toUInt());
    if (port == 0)
        error = QStringLiteral("the server reported no port");
    return port;
}

} // namespace testsupport
