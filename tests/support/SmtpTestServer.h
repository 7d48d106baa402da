#pragma once

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace testsupport {

// A real SMTP server for the mail tests: tests/support/smtp_server.py
// (aiosmtpd, Debian package python3-aiosmtpd) on 127.0.0.1 and a free
// port. It refuses recipients whose address begins with "refused" and
// reports each mail it accepts as it received it (see the script). It ends
// with this object, and by itself when the test process dies or after a
// time limit.
class SmtpTestServer {
public:
    struct Options {
        QString tlsCertificate, tlsKey; // both set: STARTTLS is offered
        double slowDataSeconds = 0;     // the wait before a mail is answered
    };

    SmtpTestServer() = default;
    ~SmtpTestServer();
    SmtpTestServer(const SmtpTestServer&) = delete;
    SmtpTestServer& operator=(const SmtpTestServer&) = delete;

    // A Python interpreter that has aiosmtpd, or empty when there is none.
    static QString python();

    // False with error() when it did not start.
    bool start(const Options& options);
    bool start() { return start(Options()); }
    quint16 port() const { return port_; }
    QString error() const { return error_; }

    // The reports so far: mails, and {"event": "starttls"}.
    QList<QJsonObject> reports();
    // Waits up to timeoutMs for the first mail report; an empty object
    // when none came.
    QJsonObject waitForMail(int timeoutMs = 15000);

private:
    QProcess process_;
    quint16 port_ = 0;
    QString error_;
    QList<QJsonObject> reports_;
};

// The header's decoded value in a mail report, "" when it has none.
QString mailHeader(const QJsonObject& mail, const QString& name);

} // namespace testsupport
