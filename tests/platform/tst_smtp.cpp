/*
 * Tests platform::Smtp against a local SMTP server that SmtpTestServer starts for each test
 * needing one; cleanup() stops it. sendAndWait runs one send through the event loop and gathers
 * the stages and the finished signal into an Outcome. The server hands back each mail it took as
 * JSON with envelope, headers and parts, and the tests compare that with what was sent. Cases
 * cover plain text with mixed line ends and non-ASCII text, line breaks in header fields, HTML
 * with an attachment, refusals and unreachable servers, checks made before any connection,
 * STARTTLS with an untrusted certificate, and aborting mid-mail.
 */
#include "platform/Smtp.h"
#include "tests/support/Files.h"
#include "tests/support/Requirements.h"
#include "tests/support/SmtpTestServer.h"
#include "tests/support/Suites.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using platform::Smtp;
using platform::SmtpMail;
using testsupport::mailHeader;
using testsupport::SmtpTestServer;

namespace {

// finished stays false when send() refused the mail at once or no finished signal came in time.
// stages records every stageChanged in order.
struct Outcome {
    bool finished = false;
    bool accepted = false;
    QString error;
    QList<Smtp::Stage> stages;
};

// Sends mail and runs the event loop until the client is done.
Outcome sendAndWait(const SmtpMail& mail) {
    // The lambdas capture out by reference. smtp and its connections are destroyed at the end of
    // this call, so the lambdas never run after out is returned.
    Smtp smtp;
    Outcome out;
    QObject::connect(&smtp, &Smtp::stageChanged, [&](Smtp::Stage s) { out.stages << s; });
    QObject::connect(&smtp, &Smtp::finished, [&](bool accepted, const QString& error) {
        out.finished = true;
        out.accepted = accepted;
        out.error = error;
    });
    // A false return means the mail was refused before any connection, with the reason in error()
    // and no finished signal to wait for.
    if (!smtp.send(mail)) {
        out.error = smtp.error();
        return out;
    }
    // Polls in 20 ms steps for up to 30 s. qWait keeps the event loop running so the socket and
    // signals are served.
    QDeadlineTimer deadline(30000);
    while (!out.finished && !deadline.hasExpired())
        QTest::qWait(20);
    return out;
}

SmtpMail mailTo(quint16 port) {
    SmtpMail mail;
    mail.host = QStringLiteral("127.0.0.1");
    mail.port = port;
    mail.heloName = QStringLiteral("author-pc");
    mail.senderAddress = QStringLiteral("author@example.org");
    mail.senderName = QStringLiteral("Ann Author");
    mail.recipient = QStringLiteral("friend@example.net");
    mail.subject = QStringLiteral("Hello");
    mail.body = QStringLiteral("Hi\r\n");
    return mail;
}

QJsonObject part(const QJsonObject& mail, int index) {
    return mail.value("parts").toArray().at(index).toObject();
}

} // namespace

// Starts server_ with the options given, or ends the test function.
#define START_SERVER(...)                                                                          \
    do {                                                                                           \
        server_ = std::make_unique<SmtpTestServer>();                                              \
        if (!server_->start(__VA_ARGS__)) {                                                        \
            OLV_REQUIRE_INSTALLED(!SmtpTestServer::python().isEmpty(),                             \
                                  "python3-aiosmtpd is not installed (scripts/test installs it)"); \
            QFAIL(qPrintable(server_->error()));                                                   \
        }                                                                                          \
    } while (false)

// The client against a real SMTP server that the test starts.
class TestSmtp : public QObject {
    Q_OBJECT
    std::unique_ptr<SmtpTestServer> server_;

private slots:
    // Stops the server after each test function, so none outlives its test.
    void cleanup() { server_.reset(); }

    // Envelope, headers and body as the server received them: the sender's
    // address goes to MAIL FROM, the name with it to From; line ends of
    // every kind become one line break each; lines of a lone dot or
    // starting with one arrive whole; text beyond ASCII keeps its
    // characters under a declared charset, also in the headers.
    void plainTextArrivesWhole_data() {
        // Each row gives the body sent, the body expected back with line ends as \n, and the
        // charset the text part must declare.
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("received");
        QTest::addColumn<QString>("charset");
        // "third" is sent with no line end but arrives with one, so the expected text ends in \n.
        QTest::newRow("mixed line ends, dots")
            << "first\r\n.\r\n.hidden\nsecond\rthird" << "first\n.\n.hidden\nsecond\nthird\n" << "iso-8859-1";
        // Text within Latin-1 must be declared iso-8859-1; the next row, beyond Latin-1, must be
        // declared utf-8.
        QTest::newRow("Latin-1") << QString::fromUtf8("caf\u00e9 cr\u00e8me\n") << QString::fromUtf8("caf\u00e9 cr\u00e8me\n")
                                 << "iso-8859-1";
        QTest::newRow("beyond Latin-1") << QString::fromUtf8("\u20ac 5 \u2014 \u65e5\u672c\n")
                                        << QString::fromUtf8("\u20ac 5 \u2014 \u65e5\u672c\n") << "utf-8";
    }
    void plainTextArrivesWhole() {
        QFETCH(QString, body);
        QFETCH(QString, received);
        QFETCH(QString, charset);
        START_SERVER();
        SmtpMail mail = mailTo(server_->port());
        mail.body = body;
        // The subject is long enough to need more than one encoded word, and the sender name holds
        // double quotes; both must read back unchanged.
        mail.subject = QString::fromUtf8("R\u00e9sum\u00e9 \u2014 a subject long enough to be folded over more than one encoded word");
        mail.senderName = QString::fromUtf8("Zo\u00eb \"Quotes\" Author");
        const Outcome out = sendAndWait(mail);
        QVERIFY2(out.accepted, qPrintable(out.error));
        // A mail that goes through passes exactly these two stages, in this order.
        QCOMPARE(out.stages, (QList<Smtp::Stage>{Smtp::Stage::Connected, Smtp::Stage::Sending}));
        const QJsonObject got = server_->waitForMail();
        QCOMPARE(got.value("helo").toString(), "author-pc");
        QCOMPARE(got.value("mail_from").toString(), "author@example.org");
        QCOMPARE(got.value("rcpt_tos").toArray(), QJsonArray{"friend@example.net"});
        QCOMPARE(got.value("from_name").toString(), mail.senderName);
        QCOMPARE(got.value("from_address").toString(), "author@example.org");
        QCOMPARE(mailHeader(got, "To"), "friend@example.net");
        QCOMPARE(mailHeader(got, "Subject"), mail.subject);
        QVERIFY(!mailHeader(got, "Date").isEmpty());
        QCOMPARE(part(got, 0).value("type").toString(), "text/plain");
        QCOMPARE(part(got, 0).value("charset").toString(), charset);
        // The server's text may end lines with CRLF, so those become LF before comparing.
        QCOMPARE(part(got, 0).value("text").toString().replace("\r\n", "\n"), received);
    }

    // CR and LF in header fields and addresses cannot add header lines or
    // commands.
    void lineBreaksCannotInject() {
        START_SERVER();
        SmtpMail mail = mailTo(server_->port());
        // Every field carries CR, LF or both. The addresses also have blanks around them that must
        // be dropped.
        mail.subject = "Hi\r\nBcc: victim@example.com";
        mail.senderName = "Ann\nReply-To: thief@example.com";
        mail.recipient = "friend@example.net\r\n";
        mail.senderAddress = " author@example.org\r\n";
        const Outcome out = sendAndWait(mail);
        QVERIFY2(out.accepted, qPrintable(out.error));
        const QJsonObject got = server_->waitForMail();
        // The trailing line break and leading blank are gone from the envelope addresses.
        QCOMPARE(got.value("rcpt_tos").toArray(), QJsonArray{"friend@example.net"});
        QCOMPARE(got.value("mail_from").toString(), "author@example.org");
        // An empty result means no such header line arrived.
        QCOMPARE(mailHeader(got, "Bcc"), "");
        QCOMPARE(mailHeader(got, "Reply-To"), "");
        // Each line break a blank, as in the name.
        QCOMPARE(mailHeader(got, "Subject"), "Hi Bcc: victim@example.com");
        QCOMPARE(got.value("from_name").toString(), "Ann Reply-To: thief@example.com");
    }

    void htmlWithAttachment() {
        START_SERVER();
        QTemporaryDir dir;
        // Fourteen bytes of binary data, compared byte for byte once the server has decoded the
        // attachment.
        const QByteArray picture("GIF89a\x01\x00\x01\x00\x00\xff\x00,", 14);
        testsupport::writeFile(dir.filePath("dot.gif"), picture);
        SmtpMail mail = mailTo(server_->port());
        mail.html = true;
        mail.body = "<HTML>\r\n<BODY>Hi</BODY>\r\n</HTML>";
        mail.attachments = {dir.filePath("dot.gif")};
        const Outcome out = sendAndWait(mail);
        QVERIFY2(out.accepted, qPrintable(out.error));
        const QJsonObject got = server_->waitForMail();
        QCOMPARE(part(got, 0).value("type").toString(), "text/html");
        // The HTML keeps its CRLF line ends, and one CRLF is added at the end.
        QCOMPARE(part(got, 0).value("text").toString(), "<HTML>\r\n<BODY>Hi</BODY>\r\n</HTML>\r\n");
        QCOMPARE(part(got, 1).value("filename").toString(), "dot.gif");
        // The attachment comes back base64-encoded in the JSON and must decode to the exact bytes
        // written.
        QCOMPARE(QByteArray::fromBase64(part(got, 1).value("data").toString().toLatin1()), picture);
    }

    // A refusal is reported with the server's own reason; a server that
    // cannot be reached, with why.
    void failuresSayWhy() {
        START_SERVER();
        SmtpMail mail = mailTo(server_->port());
        // The test server rejects this recipient, so its own reply text must appear in error().
        mail.recipient = "refused@example.net";
        Outcome out = sendAndWait(mail);
        QVERIFY(out.finished && !out.accepted);
        QVERIFY2(out.error.contains("550 5.1.1 <refused@example.net>: Recipient address rejected: no such mailbox"),
                 qPrintable(out.error));
        // Nothing may be delivered after a refusal.
        QVERIFY(server_->waitForMail(500).isEmpty());

        // Connecting to the stopped server's port fails. Matching only "onnect" lets both
        // "Connect" and "connect" pass.
        const quint16 closed = server_->port();
        server_.reset(); // nothing listens there now
        out = sendAndWait(mailTo(closed));
        QVERIFY(out.finished && !out.accepted);
        QVERIFY2(out.error.contains("onnect"), qPrintable(out.error));
    }

    void refusedBeforeSending_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("recipient");
        QTest::addColumn<QString>("attachment");
        QTest::addColumn<QString>("error");
        // Each row is refused inside send() before any connection: a blank host, a host with @ and
        // / in it, a recipient made only of a line break, and an attachment that does not exist.
        QTest::newRow("no host") << " " << "a@b" << "" << "No SMTP host is set.";
        QTest::newRow("a URL for a host") << "evil@127.0.0.1/x" << "a@b" << ""
                                          << "\"evil@127.0.0.1/x\" is not an SMTP host name or address.";
        QTest::newRow("no recipient") << "127.0.0.1" << "\r\n" << "" << "No address to send the mail to.";
        QTest::newRow("missing attachment") << "127.0.0.1" << "a@b" << "/no/such/file"
                                            << "The attachment \"/no/such/file\" cannot be read.";
    }
    void refusedBeforeSending() {
        QFETCH(QString, host);
        QFETCH(QString, recipient);
        QFETCH(QString, attachment);
        QFETCH(QString, error);
        // Port 25 is never contacted, since every row is refused before connecting.
        SmtpMail mail = mailTo(25);
        mail.host = host;
        mail.recipient = recipient;
        if (!attachment.isEmpty())
            mail.attachments = {attachment};
        Smtp smtp;
        QSignalSpy finished(&smtp, &Smtp::finished);
        QVERIFY(!smtp.send(mail));
        QCOMPARE(smtp.error(), error);
        // A refused send leaves the client idle, and no finished signal follows within 100 ms.
        QVERIFY(!smtp.busy());
        QVERIFY(!finished.wait(100));
    }

    // A server that offers STARTTLS gets it: with a certificate that
    // cannot be trusted the mail is not sent in the clear instead.
    void startTlsWhenOffered() {
        QTemporaryDir dir;
        QProcess openssl;
        // Makes a self-signed certificate valid for one day. If openssl is absent or fails,
        // OLV_REQUIRE_INSTALLED ends the test.
        openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj",
                                  "/CN=mail.test", "-keyout", dir.filePath("key.pem"), "-out",
                                  dir.filePath("cert.pem")});
        OLV_REQUIRE_INSTALLED(openssl.waitForFinished(30000) && openssl.exitCode() == 0, "openssl is missing");
        // Server options: certificate file, key file, and a third value left at 0 here.
        START_SERVER({dir.filePath("cert.pem"), dir.filePath("key.pem"), 0});
        const Outcome out = sendAndWait(mailTo(server_->port()));
        // The client does not trust the self-signed certificate, so it must fail rather than go on
        // unencrypted. The server must report STARTTLS as its first event.
        QVERIFY(out.finished && !out.accepted);
        QVERIFY(server_->waitForMail(500).isEmpty());
        QCOMPARE(server_->reports().value(0).value("event").toString(), "starttls");
    }

    // Abort closes the connection at once, mid-mail, and reports nothing.
    void abortMidMail() {
        // Started with a third option of 20. The test waits for the Sending stage and 200 ms more,
        // then aborts while the mail is still going out.
        START_SERVER({{}, {}, 20});
        Smtp smtp;
        QSignalSpy finished(&smtp, &Smtp::finished);
        QList<Smtp::Stage> stages;
        connect(&smtp, &Smtp::stageChanged, this, [&](Smtp::Stage s) { stages << s; });
        QVERIFY(smtp.send(mailTo(server_->port())));
        QTRY_VERIFY_WITH_TIMEOUT(stages.contains(Smtp::Stage::Sending), 15000);
        QTest::qWait(200);
        smtp.abort();
        // abort() leaves the client idle at once, and no finished signal follows.
        QVERIFY(!smtp.busy());
        QVERIFY(!finished.wait(300));
        // A second mail can go out on the same client.
        server_ = std::make_unique<SmtpTestServer>();
        QVERIFY(server_->start());
        QVERIFY(smtp.send(mailTo(server_->port())));
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 15000);
        // finished carries accepted and then the error text; accepted must be true, with the error
        // shown if it is not.
        QVERIFY2(finished.first().at(0).toBool(), qPrintable(finished.first().at(1).toString()));
    }
};

OLV_TEST_MAIN(TestSmtp)
#include "tst_smtp.moc"
