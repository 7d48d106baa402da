#include "tests/support/Python.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace testsupport {

namespace {

// Bounds on a Python process answering: far beyond what it needs on an idle
// machine, so that only one that will never answer reaches them.
constexpr int ProbeMs = 120000;
constexpr int PortMs = 120000;

} // namespace

QString pythonWithModule(const QString& module) {
    QStringList candidates{QStringLiteral("/usr/bin/python3")};
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (!onPath.isEmpty())
        candidates.append(onPath);
    for (const QString& python : std::as_const(candidates)) {
        if (!QFileInfo(python).isExecutable())
            continue;
        // The module is looked for, not imported: importing a package runs
        // its code, which takes seconds on a busy machine. Only the
        // interpreter's own answer says that it is missing; one that does
        // not answer in time is slow, and its server's start says more.
        QProcess probe;
        probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        probe.start(python, {QStringLiteral("-c"),
                             QStringLiteral("import importlib.util, sys\n"
                                            "sys.exit(0 if importlib.util.find_spec(sys.argv[1]) else 3)"),
                             module});
        if (!probe.waitForFinished(ProbeMs))
            return python;
        if (probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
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
    QDeadlineTimer deadline(PortMs);
    while (!process.canReadLine()) {
        if (process.state() == QProcess::NotRunning || !process.waitForReadyRead(int(deadline.remainingTime()))) {
            if (process.state() == QProcess::NotRunning)
                error = QStringLiteral("the server ended before it reported its port (exit code %1)")
                            .arg(process.exitCode());
            else if (deadline.hasExpired())
                error = QStringLiteral("the server did not report its port within %1 s").arg(PortMs / 1000);
            else
                continue;
            return 0;
        }
    }
    const quint16 port = quint16(process.readLine().trimmed().toUInt());
    if (port == 0)
        error = QStringLiteral("the server reported no port");
    return port;
}

} // namespace testsupport
