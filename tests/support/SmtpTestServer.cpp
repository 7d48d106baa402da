/*
 * Starts the SMTP script under a Python that has aiosmtpd, reads its standard output as one JSON
 * report per line, and waits on those reports for a mail. start must succeed before reports or
 * waitForMail return anything. Reports pile up in reports_, so each call returns every report seen
 * so far, not just the new ones.
 */
#include "tests/support/SmtpTestServer.h"

#include "tests/support/Python.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>

namespace testsupport {

// Kills a server still running and waits up to 5 s, so the child does not outlive this object.
SmtpTestServer::~SmtpTestServer() {
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

QString SmtpTestServer::python() {
    return pythonWithModule(QStringLiteral("aiosmtpd"));
}

bool SmtpTestServer::start(const Options& options) {
    const QString interpreter = python();
    if (interpreter.isEmpty()) {
        error_ = QStringLiteral("no python3 with aiosmtpd (Debian package python3-aiosmtpd)");
        return false;
    }
    // The script's own time limit of 300 seconds ends it even when nothing else does.
    QStringList arguments{supportScript(QStringLiteral("smtp_server.py")), QStringLiteral("--max-seconds"), QStringLiteral("300")};
    if (!options.tlsCertificate.isEmpty())
        arguments << QStringLiteral("--tls-cert") << options.tlsCertificate << QStringLiteral("--tls-key")
                  << options.tlsKey;
    if (options.slowDataSeconds > 0)
        arguments << QStringLiteral("--slow-data") << QString::number(options.slowDataSeconds);
    // A port of 0 means it failed, with error_ set by startPythonServer.
    port_ = startPythonServer(process_, interpreter, arguments, error_);
    return port_ != 0;
}

// Only complete lines are taken, so a partly written report waits for a later call; a line that is
// not a JSON object adds an empty object.
QList<QJsonObject> SmtpTestServer::reports() {
    while (process_.canReadLine())
        reports_ << QJsonDocument::fromJson(process_.readLine()).object();
    return reports_;
}

QJsonObject SmtpTestServer::waitForMail(int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        for (const QJsonObject& report : reports())
            if (report.contains(QLatin1String("mail_from")))
                return report;
        if (deadline.hasExpired() || process_.state() == QProcess::NotRunning)
            return {};
        // Waits at most 200 ms at a time, so the deadline and whether the process ended are
        // checked again each round.
        process_.waitForReadyRead(int(qMin<qint64>(deadline.remainingTime(), 200)));
    }
}

// Headers are [name, value] pairs; names compare without regard to case, and the first match wins.
QString mailHeader(const QJsonObject& mail, const QString& name) {
    for (const QJsonValue& header : mail.value(QLatin1String("headers")).toArray()) {
        const QJsonArray pair = header.toArray();
        if (pair.at(0).toString().compare(name, Qt::CaseInsensitive) == 0)
            return pair.at(1).toString();
    }
    return QString();
}

} // namespace testsupport
