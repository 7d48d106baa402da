/*
 * Runs a script in node for tests that check results against it: runNode writes input as JSON into
 * a temporary file, hands that file's path to node as the one argument, and splits what node
 * printed into lines.
 */
#include "tests/support/NodeRun.h"

#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

QString nodeProgram() { return QStandardPaths::findExecutable(QStringLiteral("node")); }

bool runNode(const QString& node, const char* script, const QJsonArray& input, QStringList& lines) {
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("input.json")));
    if (!dir.isValid() || !file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(input).toJson()) < 0) {
        qWarning("cannot write node's input");
        return false;
    }
    // Closing flushes the JSON to disk before node opens the file.
    file.close();

    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
    run.setProcessEnvironment(environment);
    run.start(node, {QStringLiteral("-e"), QLatin1String(script), file.fileName()});
    if (!run.waitForFinished(60000) || run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0) {
        qWarning("node failed: %s", run.readAllStandardError().constData());
        return false;
    }
    // SkipEmptyParts drops the empty piece after the final newline.
    lines = QString::fromUtf8(run.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return true;
}
