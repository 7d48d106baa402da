#include "tests/support/SmtpTestServer.h"

#include "tests/support/Python.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

namespace testsupport {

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
    const QString sources = qEnvironmentVariable("OLV_SOURCE_DIR");
    const QString script = sources.isEmpty()
        ? QFileInfo(QStringLiteral(__FILE__)).dir().filePath(QStringLiteral("smtp_server.py"))
        : sources + QStringLiteral("/tests/support/smtp_server.py");
    QStringList arguments{script, QStringLiteral("--max-seconds"), QStringLiteral("300")};
    if (!options.tlsCertificate.isEmpty())
        arguments << QStringLiteral("--tls-cert") << options.tlsCertificate << QStringLiteral("--tls-key")
                  << options.tlsKey;
    if (options.slowDataSeconds > 0)
        arguments << QStringLiteral("--slow-data") << QString::number(options.slowDataSeconds);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(interpreter, arguments);
    if (!process_.waitForStarted(10000)) {
        error_ = QStringLiteral("cannot start %1: %2").arg(interpreter, process_.errorString());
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
        process_.waitForReadyRead(int(qMin<qint64>(deadline.remainingTime(), 200)));
    }
}

QString mailHeader(const QJsonObject& mail, const QString& name) {
    for (const QJsonValue& header : mail.value(QLatin1String("headers")).toArray()) {
        const QJsonArray pair = header.toArray();
        if (pair.at(0).toString().compare(name, Qt::CaseInsensitive) == 0)
            return pair.at(1).toString();
    }
    return QString();
}

} // namespace testsupport
