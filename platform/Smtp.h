#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class QThread;

namespace platform {

// One mail as Smtp sends it.
struct SmtpMail {
    QString host;            // the server's name or address
    quint16 port = 25;       // the SMTP service
    QString heloName;        // given in the greeting; "" for the local host's name
    QString senderAddress;   // MAIL FROM, and the From header's address
    QString senderName;      // the From header's name; "" for the address alone
    QString recipient;       // RCPT TO and the To header: one address
    QString subject;
    QString body;            // lines may end in CR LF, LF or CR
    bool html = false;       // text/html, else text/plain
    QStringList attachments; // full paths of files sent with the mail
    int timeoutSeconds = 15; // for the connection and for each of the server's replies
};

// Sends mail to an SMTP server through libcurl's SMTP and MIME support.
// send() returns at once and the mail goes out on a worker thread (libcurl
// waits for the server's answer to a mail without returning), so the window
// stays responsive; stages and the outcome come back as signals on this
// object's thread. STARTTLS is used whenever the server offers it, with
// the server's certificate checked. Header fields and addresses lose any
// CR and LF; the body goes out with CR LF line ends, dot-stuffed,
// quoted-printable in ISO-8859-1 when it fits, else UTF-8; non-ASCII header
// text is encoded. Nothing of the exchange is logged.
class Smtp : public QObject {
    Q_OBJECT
public:
    enum class Stage {
        Connecting, // until the server greets
        Connected,  // greeted, before the mail goes out
        Sending,    // from MAIL FROM to the server's answer to the mail
    };
    Q_ENUM(Stage)

    explicit Smtp(QObject* parent = nullptr);
    ~Smtp() override; // aborts a mail still going out

    // Starts sending mail. False, with the reason in error(), when the mail
    // cannot be sent as it stands (no host, no recipient, an attachment
    // that cannot be read), one is going out already or libcurl cannot be
    // loaded; nothing is sent then and finished is not emitted.
    bool send(const SmtpMail& mail);
    QString error() const { return error_; }
    bool busy() const { return bool(job_); }
    // Closes the connection at once; finished is not emitted.
    void abort();

    // The address that the SMTP exchange uses for text the author typed:
    // without CR, LF and the blanks around it.
    static QString cleanAddress(const QString& address);

signals:
    void stageChanged(platform::Smtp::Stage stage);
    // accepted: the server took the mail for delivery. Otherwise error
    // says why, with the server's own reply when it gave one. The
    // receiver may delete this object.
    void finished(bool accepted, const QString& error);

private:
    struct Job;
    void reportStage(quint64 id, Stage stage);
    void finish(quint64 id, int result);
    void release();

    std::unique_ptr<Job> job_;
    QThread* worker_ = nullptr;
    quint64 jobId_ = 0; // what reports of an aborted mail are told apart by
    QString error_;
};

} // namespace platform
