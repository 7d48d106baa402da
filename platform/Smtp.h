#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QThread;

namespace platform {

// One mail as Smtp sends it.
struct SmtpMail {
    QString host;            // the server's name or address
    quint16 port = 25;       // the SMTP service
    QString heloName;        // given in the greeting; "" for the local host's name
    // An address as typed: "ann@example.org", "<ann@example.org>" or
    // "Ann Author <ann@example.org>". The address goes to MAIL FROM and the
    // From header, with senderName, or else the name typed with it.
    QString senderAddress;
    QString senderName;      // the From header's name; "" for the name typed, if any
    QString recipient;       // one address, typed as the sender's: RCPT TO and the To header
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
// the server's certificate checked. A line break in the subject or a name
// becomes a blank; a sender or recipient that is not an address (a line
// break in it, a character beyond printable ASCII in its local part) is
// refused. The body goes out with CR LF line ends, dot-stuffed,
// quoted-printable in ISO-8859-1 when it fits, else UTF-8; non-ASCII header
// text is encoded, and header lines are folded to under 78 characters where
// their spaces allow, never over 998. Nothing of the exchange is logged.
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
    // cannot be sent as it stands (no host, a sender or recipient that is no
    // address, an attachment that cannot be read), one is going out already
    // or libcurl cannot be loaded; nothing is sent then and finished is not
    // emitted.
    bool send(const SmtpMail& mail);
    QString error() const { return error_; }
    bool busy() const { return bool(job_); }
    // Closes the connection at once; finished is not emitted.
    void abort();

    // A mailbox as the author typed it: an address (local-part@domain, the
    // domain a host name, which may be an international one, or an address
    // in brackets), alone, in angle brackets, or after a display name, which
    // may be quoted; blanks around it are dropped. Nothing when the text is
    // not one such address (a line break inside is not).
    struct Mailbox {
        QString name;
        QString address; // ASCII, as SMTP carries it
    };
    static std::optional<Mailbox> parseMailbox(const QString& typed);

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
