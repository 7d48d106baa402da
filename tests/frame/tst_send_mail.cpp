/*
 * Drives the Send Mail dialog end to end against a local SMTP test server, and checks the mail
 * that server received. Each test starts the server, stores the mail settings in the registry and
 * opens the dialog through a window command or an exception report. ScriptedUi then hands the
 * dialog to a lambda that fills its boxes and clicks Send or Cancel, and it answers the message
 * boxes the test expects. The received mail comes back as a JSON object, and the test compares its
 * envelope, its headers and its first part's text. The composition test calls mailBodyLines and
 * smtpServer directly, without any dialog.
 */
#include "WindowFixture.h"
#include "tests/support/Suites.h"

#include "frame/Registryset.h"
#include "frame/SendMail.h"
#include "platform/Application.h"
#include "platform/Maker.h"
#include "platform/Registry.h"
#include "tests/support/Files.h"
#include "tests/support/Requirements.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/SmtpTestServer.h"
#include "tests/support/Typing.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

using testsupport::mailHeader;
using testsupport::ScriptedUi;
using testsupport::SmtpTestServer;
using testsupport::typeText;

namespace {

// Runs the event loop until done() or the time is up.
bool waitFor(const std::function<bool()>& done, int ms = 20000) {
    const QDeadlineTimer deadline(ms);
    // QTest::qWait keeps processing events, so the dialog's sending and closing can move on while
    // the condition is polled every 20 ms.
    while (!done() && !deadline.hasExpired())
        QTest::qWait(20);
    // Checks once more after the loop, so a condition that became true just as the deadline passed
    // still counts as met.
    return done();
}

QString stored(const QString& name) {
    platform::Registry reg;
    if (!reg.openKey(quilkeys::path(quilkeys::kMailEntries), false) || !reg.valueExists(name))
        return "<none>";
    return reg.readString(name);
}

// Takes the first MIME part's text, turns CR LF into LF and drops one trailing newline. So
// "a\r\nb\r\n" gives ["a", "b"], without an empty last entry.
QStringList bodyLines(const QJsonObject& mail) {
    QString text = mail.value("parts").toArray().at(0).toObject().value("text").toString();
    text.replace("\r\n", "\n");
    if (text.endsWith('\n'))
        text.chop(1);
    return text.split('\n');
}

} // namespace

// Each test gets a fresh window fixture and, once started, a test server; cleanup resets both, so
// neither outlives its test.
class TestSendMail : public QObject {
    Q_OBJECT
    std::unique_ptr<WindowFixture> f_;
    // Null until startServer runs. storeSettings reads its port to build the SMTP setting.
    std::unique_ptr<SmtpTestServer> server_;

    // QFAIL only returns from this helper, so every caller must check currentTestFailed and the
    // port before going on. A missing Python goes to OLV_REQUIRE_INSTALLED before the server's own
    // error is reported.
    void startServer(const SmtpTestServer::Options& options = {}) {
        server_ = std::make_unique<SmtpTestServer>();
        if (server_->start(options))
            return;
        OLV_REQUIRE_INSTALLED(!SmtpTestServer::python().isEmpty(),
                              "python3-aiosmtpd is not installed (scripts/test installs it)");
        QFAIL(qPrintable(server_->error()));
    }

    // Needs startServer first, as it reads server_->port(). UserID later arrives as the mail's
    // "helo" value, and From Address and From Name arrive as the sender.
    void storeSettings() {
        platform::Registry reg;
        QVERIFY(reg.openKey(quilkeys::path(quilkeys::kMailEntries), true));
        reg.writeString("SMTP", QString("127.0.0.1:%1").arg(server_->port()));
        reg.writeString("UserID", "author-pc");
        reg.writeString("From Address", "ann@example.org");
        reg.writeString("From Name", "Ann Author");
    }

    // Opens the dialog through open; work gets it shown and returns once
    // it has done with it.
    void runDialog(const std::function<void()>& open, const std::function<void(TFormSendMail&)>& work,
                   ScriptedUi& ui) {
        // The expectation is registered before open() runs, so it is in place when the dialog
        // appears. The handler's return value, the dialog's result, is what the opener sees.
        ui.expectDialog(
            [&](QDialog& d) {
                d.show();
                work(static_cast<TFormSendMail&>(d));
                return d.result();
            },
            "FormSendMail");
        open();
    }

    // Sends and waits until the dialog has closed.
    static void sendAndClose(TFormSendMail& d) {
        // Button1 is Send. Right after the click the dialog must report sending, with Send
        // disabled, so a second click cannot start another mail.
        d.Button1->click();
        QVERIFY(d.sending());
        QVERIFY(!d.Button1->isEnabled());
        // If the dialog never closes, the status bar's current message becomes the failure text,
        // showing why it stayed open.
        QVERIFY2(waitFor([&] { return !d.isVisible(); }), qPrintable(d.Status1->currentMessage()));
        // A dialog closed by a finished send reports Accepted.
        QCOMPARE(d.result(), int(QDialog::Accepted));
    }

    // Types key by key rather than with setText, so the box's key handling runs; then confirms the
    // box holds exactly the text typed.
    static void typeInto(QLineEdit* box, const QString& text) {
        box->clear();
        typeText(box, text);
        QCOMPARE(box->text(), text);
    }

    // A support request through the dialog, with the settings stored and
    // what type() types into it, sent to a server of the test's own: the
    // mail as the server got it, or an empty object after a failure.
    QJsonObject typedSupportMail(const std::function<void(TFormSendMail&)>& type) {
        startServer();
        // Every failure path returns an empty object, so callers just return on an empty mail
        // without further comparisons.
        if (QTest::currentTestFailed() || !server_->port())
            return {};
        storeSettings();
        ScriptedUi ui;
        // Support E-mail opens a dialog already addressed to the maker, so only what type()
        // changes differs between tests.
        runDialog([&] { f_->window->Command("SupportEmail1")->trigger(); },
                  [&](TFormSendMail& d) {
                      type(d);
                      sendAndClose(d);
                  },
                  ui);
        // A dialog that never appeared, or a check that failed inside it, leaves no mail worth
        // waiting for.
        if (!ui.allAnswered() || QTest::currentTestFailed())
            return {};
        const QJsonObject mail = server_->waitForMail();
        // No mail after a successful close is recorded as a failure here, yet the empty object is
        // still returned, so the caller stops.
        if (mail.isEmpty())
            QTest::qFail("the server got no mail", __FILE__, __LINE__);
        return mail;
    }

private slots:
    void init() { f_ = std::make_unique<WindowFixture>(); }
    void cleanup() {
        f_.reset();
        server_.reset();
    }

    // The current document as an HTML mail, and switched to plain text
    // with the author's message after it.
    void documentMail_data() {
        // Each row sends the same open document, once as HTML and once switched to plain text.
        QTest::addColumn<bool>("plain");
        QTest::newRow("HTML") << false;
        QTest::newRow("plain text") << true;
    }
    void documentMail() {
        QFETCH(bool, plain);
        startServer();
        if (QTest::currentTestFailed() || !server_->port())
            return;
        storeSettings();
        // Written with CR LF line ends and a UTF-8 é. bodyLines normalises the line ends, and the
        // expected list checks that the é arrives intact.
        testsupport::writeFile(f_->path("page.html"), "<HTML>\r\n<BODY>Caf\xc3\xa9</BODY>\r\n</HTML>\r\n");
        QVERIFY(f_->window->OpenFileInTab(f_->path("page.html")));
        ScriptedUi ui;
        runDialog([&] { f_->window->Command("SendMail1")->trigger(); },
                  [&](TFormSendMail& d) {
                      QCOMPARE(d.windowTitle(), "Send file as E-Mail");
                      // An open HTML document defaults to HTML with the message box disabled, and
                      // the From address comes from the stored settings.
                      QCOMPARE(d.ComboType->currentText(), "HTML Document");
                      QCOMPARE(d.EditFromAdd->text(), "ann@example.org");
                      QVERIFY(!d.Memo1->isEnabled());
                      d.EditToAdd->setText("friend@example.net");
                      d.EditSubject->setText("My page");
                      if (plain) {
                          // Switching to Plain Text enables the message box. Its text is appended
                          // after the document, below a "Message:" line and a blank line.
                          d.ComboType->setCurrentText("Plain Text");
                          QVERIFY(d.Memo1->isEnabled());
                          QCOMPARE(d.Labelmsg->text(), "Type in the problem below");
                          d.Memo1->setPlainText("Have a look.\nAnn");
                      }
                      sendAndClose(d);
                  },
                  ui);
        QVERIFY(ui.allAnswered());
        const QJsonObject mail = server_->waitForMail();
        // These are the stored settings as they reached the server: UserID as the HELO name, and
        // From Address and From Name as the sender.
        QCOMPARE(mail.value("helo").toString(), "author-pc");
        QCOMPARE(mail.value("mail_from").toString(), "ann@example.org");
        QCOMPARE(mail.value("rcpt_tos").toArray(), QJsonArray{"friend@example.net"});
        QCOMPARE(mail.value("from_name").toString(), "Ann Author");
        QCOMPARE(mailHeader(mail, "Subject"), "My page");
        const QJsonObject body = mail.value("parts").toArray().at(0).toObject();
        QCOMPARE(body.value("type").toString(), plain ? "text/plain" : "text/html");
        // The document's lines come first in both rows; the plain-text row adds the message block,
        // built the same way as in composition.
        QStringList expected{"<HTML>", QString::fromUtf8("<BODY>Caf\u00e9</BODY>"), "</HTML>"};
        if (plain)
            expected << "Message:" << "" << "Have a look." << "Ann";
        QCOMPARE(bodyLines(mail), expected);
    }

    // Help's Support E-mail and the exception handler's offer: the maker's
    // address, the system text, and for a bug report the error first.
    void supportAndBugReports_data() {
        // A null error means Help's command. Any non-null error, even an empty one, goes through
        // reportException, and the empty row checks that such a report looks like a support
        // request.
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("subject");
        QTest::newRow("support request") << QString() << "Send Support Email" << "Email Support Request";
        QTest::newRow("bug report") << "Disk full\nwhile saving" << "Bug Reporting Utility"
                                    << "Quillomatic Bug Report";
        QTest::newRow("error without a message") << "" << "Send Support Email" << "Email Support Request";
    }
    void supportAndBugReports() {
        QFETCH(QString, error);
        QFETCH(QString, caption);
        QFETCH(QString, subject);
        startServer();
        if (QTest::currentTestFailed() || !server_->port())
            return;
        storeSettings();
        ScriptedUi ui;
        // Only the exception path asks a question first, and answering Yes goes on to the dialog.
        if (!error.isNull())
            ui.expectMessage(ScriptedUi::Yes, appExceptionQuestion(error));
        runDialog(
            [&] {
                if (error.isNull())
                    f_->window->Command("SupportEmail1")->trigger();
                else
                    platform::Application::reportException(error);
            },
            [&](TFormSendMail& d) {
                QCOMPARE(d.windowTitle(), caption);
                QCOMPARE(d.EditToAdd->text(), maker::kSupportAddress);
                QCOMPARE(d.ComboType->currentText(), "Plain Text");
                QVERIFY(d.Memo1->isEnabled());
                d.Memo1->setPlainText("It stopped.");
                sendAndClose(d);
            },
            ui);
        QVERIFY(ui.allAnswered());
        const QJsonObject mail = server_->waitForMail();
        QCOMPARE(mail.value("rcpt_tos").toArray(), QJsonArray{maker::kSupportAddress});
        QCOMPARE(mailHeader(mail, "Subject"), subject);
        QStringList lines = bodyLines(mail);
        // A non-empty error comes first, split at its line break, with a blank line after it. For
        // "Disk full\nwhile saving" the first three lines are "Disk full", "while saving" and "".
        if (!error.isEmpty()) {
            QCOMPARE(lines.mid(0, 3), QStringList({"Disk full", "while saving", ""}));
            lines = lines.mid(3);
        }
        // Only the prefixes of the version and platform lines are checked; the joined lines are
        // shown if they differ.
        QVERIFY2(lines.value(0).startsWith("Version ") && lines.value(1).startsWith("Platform - "),
                 qPrintable(lines.join('|')));
        QCOMPARE(lines.mid(2), QStringList({"Message:", "", "It stopped."}));
        // Keeps the support address on an example.com domain, so mail sent by the tests goes to a
        // reserved domain.
        QVERIFY(maker::kSupportAddress.endsWith("@example.com"));
    }

    // A refused recipient: the server's reason is shown and the dialog
    // stays open with its text; the settings were saved by Send.
    void refusedRecipientKeepsTheDialog() {
        startServer();
        if (QTest::currentTestFailed() || !server_->port())
            return;
        storeSettings();
        ScriptedUi ui;
        // Waits for sending to stop rather than for the dialog to close, since a refusal keeps the
        // dialog open. Button2, Cancel, then closes it.
        const auto work = [&](TFormSendMail& d) {
            d.show();
            d.EditToAdd->setText("refused@example.net");
            d.EditFromName->setText("Ann B. Author");
            d.Memo1->setPlainText("Please help.");
            d.Button1->click();
            QVERIFY(waitFor([&] { return !d.sending(); }));
            QVERIFY(d.isVisible());
            QCOMPARE(d.Memo1->toPlainText(), "Please help.");
            QVERIFY(d.Button1->isEnabled());
            // Settings are saved when Send is pressed, so the edited From Name is stored even
            // though the send failed.
            QCOMPARE(stored("From Name"), "Ann B. Author");
            d.Button2->click();
        };
        ui.expectDialog(
            [&](QDialog& d) {
                work(static_cast<TFormSendMail&>(d));
                return d.result();
            },
            "FormSendMail");
        // The server's refusal is shown word for word in an OK box; this box appears while the
        // dialog's handler is still running.
        ui.expectMessage(ScriptedUi::Ok, "550 5.1.1 <refused@example.net>: Recipient address rejected");
        f_->window->Command("SupportEmail1")->trigger();
        QVERIFY(ui.allAnswered());
        // A short wait confirms that no mail was delivered.
        QVERIFY(server_->waitForMail(300).isEmpty());
    }

    // The address boxes take an address as people type it: alone, in angle
    // brackets, or after a name, quoted or not. The envelope gets the
    // address alone; the From header the From Name box, else the name typed
    // with the address; the Message-ID the sender's domain.
    void typedAddresses_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("fromName");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("sender");    // MAIL FROM and the From header's address
        QTest::addColumn<QString>("shownName"); // the From header's name
        QTest::addColumn<QString>("recipient"); // RCPT TO
        QTest::addColumn<QString>("toHeader");
        // Angle brackets give the envelope address, and the name before them is shown unless the
        // From Name box has text, as the next row checks.
        QTest::newRow("name and address") << "Qa Tester <qa@example.org>" << "" << "friend@example.net"
                                          << "qa@example.org" << "Qa Tester" << "friend@example.net"
                                          << "friend@example.net";
        QTest::newRow("the From Name box first") << "Qa Tester <qa@example.org>" << "Ann Author"
                                                 << "friend@example.net" << "qa@example.org" << "Ann Author"
                                                 << "friend@example.net" << "friend@example.net";
        // Blanks around the brackets are trimmed, and with no name typed the From header shows
        // none.
        QTest::newRow("angle brackets alone") << " <qa@example.org> " << "" << "friend@example.net"
                                              << "qa@example.org" << "" << "friend@example.net"
                                              << "friend@example.net";
        // The comma stays inside the quotes, and the escaped quotes come out as plain ones: the
        // header shows Tester, Qa "Q".
        QTest::newRow("quoted name") << "\"Tester, Qa \\\"Q\\\"\" <qa@example.org>" << "" << "friend@example.net"
                                     << "qa@example.org" << "Tester, Qa \"Q\"" << "friend@example.net"
                                     << "friend@example.net";
        // The envelope gets the bare address, while the To header keeps the name as typed.
        QTest::newRow("recipient with a name") << "qa@example.org" << "" << "A Friend <friend@example.net>"
                                               << "qa@example.org" << "" << "friend@example.net"
                                               << "A Friend <friend@example.net>";
        // Quoted pairs of a blank and of a quote go out; the server reads
        // the needless one as the blank alone.
        QTest::newRow("quoted local part with its pairs")
            << "qa@example.org" << "" << "\"a\\ b\\\"c\"@example.net" << "qa@example.org" << ""
            << "\"a b\\\"c\"@example.net" << "\"a b\\\"c\"@example.net";
        // A non-ASCII domain goes out in its ASCII-compatible form, in both the envelope and the
        // Message-ID.
        QTest::newRow("international domain") << QString::fromUtf8("qa@b\u00fccher.example") << "" << "f@example.net"
                                              << "qa@xn--bcher-kva.example" << "" << "f@example.net" << "f@example.net";
    }
    void typedAddresses() {
        QFETCH(QString, from);
        QFETCH(QString, fromName);
        QFETCH(QString, to);
        QFETCH(QString, sender);
        QFETCH(QString, shownName);
        QFETCH(QString, recipient);
        QFETCH(QString, toHeader);
        const QJsonObject mail = typedSupportMail([&](TFormSendMail& d) {
            typeInto(d.EditFromAdd, from);
            typeInto(d.EditFromName, fromName);
            typeInto(d.EditToAdd, to);
        });
        if (mail.isEmpty())
            return;
        QCOMPARE(mail.value("mail_from").toString(), sender);
        QCOMPARE(mail.value("from_address").toString(), sender);
        QCOMPARE(mail.value("from_name").toString(), shownName);
        QCOMPARE(mail.value("rcpt_tos").toArray(), QJsonArray{recipient});
        QCOMPARE(mailHeader(mail, "To"), toHeader);
        QVERIFY2(mailHeader(mail, "Message-ID").endsWith("@" + sender.section('@', 1) + ">"),
                 qPrintable(mailHeader(mail, "Message-ID")));
    }

    // A box that holds no address is refused with the reason before
    // anything connects, the dialog kept; so is a line break inside an
    // address, where it could start another command or header.
    void notAnAddressIsRefused_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // Each message is the typed text in quotes followed by this advice. The rows build it by
        // putting a leading quote before the text.
        const QString sender = "\" is not an e-mail address. Type the sender's address as ann@example.org or as "
                               "Ann Author <ann@example.org>.";
        QTest::newRow("name without brackets") << "EditFromAdd" << "Qa Tester qa@example.org"
                                               << "\"Qa Tester qa@example.org" + sender;
        QTest::newRow("unclosed bracket") << "EditFromAdd" << "Qa Tester <qa@example.org"
                                          << "\"Qa Tester <qa@example.org" + sender;
        QTest::newRow("two at signs") << "EditFromAdd" << "qa@@example.org" << "\"qa@@example.org" + sender;
        QTest::newRow("no domain") << "EditFromAdd" << "qa@" << "\"qa@" + sender;
        // An empty box gets its own message rather than the quoted form.
        QTest::newRow("empty") << "EditFromAdd" << "" << "No address to send the mail from.";
        // In the message the CR LF is left out, so the address shows joined to the text after it.
        QTest::newRow("line break inside") << "EditFromAdd" << "qa@example.org\r\nRCPT TO:<victim@example.com>"
                                           << "\"qa@example.orgRCPT TO:<victim@example.com>" + sender;
        // The recipient box is checked the same way, with "recipient's" in the advice.
        QTest::newRow("recipient") << "EditToAdd" << "friend at example.net"
                                   << "\"friend at example.net\" is not an e-mail address. Type the recipient's "
                                      "address as ann@example.org or as Ann Author <ann@example.org>.";
        // A quoted pair is a backslash and printable ASCII or a blank.
        const QString nul = QStringLiteral("\"a\\") + QChar(0) + QStringLiteral("\"@example.org");
        QTest::newRow("quoted pair of a NUL") << "EditFromAdd" << nul << "\"" + nul + sender;
        // A non-ASCII letter and a control character, each after a backslash: neither is printable
        // ASCII or a blank.
        const QString beyond = QString::fromUtf8("\"b\\\u00e9\\\x1b\"@example.org");
        QTest::newRow("quoted pairs beyond ASCII")
            << "EditToAdd" << beyond
            << "\"" + beyond + "\" is not an e-mail address. Type the recipient's address as ann@example.org or as "
                               "Ann Author <ann@example.org>.";
        // A tab after the backslash is refused, so the only blank allowed in a quoted pair is the
        // space.
        const QString tab = QStringLiteral("Ann <\"a\\\tb\"@example.org>");
        QTest::newRow("quoted pair of a tab") << "EditFromAdd" << tab << "\"" + tab + sender;
    }
    void notAnAddressIsRefused() {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QString, message);
        startServer();
        if (QTest::currentTestFailed() || !server_->port())
            return;
        storeSettings();
        ScriptedUi ui;
        ui.expectDialog(
              [&](QDialog& dialog) {
                  auto& d = static_cast<TFormSendMail&>(dialog);
                  d.show();
                  d.findChild<QLineEdit*>(box)->setText(text); // as pasted, line break and all
                  d.Button1->click();
                  // The checks run in a lambda, so a failing QVERIFY returns only from it; Button2
                  // still cancels, and the dialog is not left open.
                  [&] {
                      QVERIFY(!d.sending());
                      QVERIFY(d.isVisible());
                  }();
                  d.Button2->click();
                  return d.result();
              },
              "FormSendMail")
            .expectMessage(ScriptedUi::Ok, message);
        f_->window->Command("SupportEmail1")->trigger();
        QVERIFY(ui.allAnswered());
        QVERIFY(server_->waitForMail(300).isEmpty());
    }

    // Long subjects and names arrive whole, folded into lines under 78
    // characters (a server refuses lines over 998): at their blanks, else
    // as encoded words.
    void longHeadersAreFolded_data() {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("fromName");
        // 300 words make 1499 characters, so the subject has to be folded at its blanks.
        QTest::newRow("subject of many words") << QString("word ").repeated(300).trimmed() << "Ann Author";
        // 1200 characters without a blank have no blank to fold at, and as one line they would
        // exceed 998.
        QTest::newRow("subject of one long word") << QString("x").repeated(1200) << "Ann Author";
        // Non-ASCII text has to go as encoded words, which are folded as well.
        QTest::newRow("subject beyond ASCII") << QString::fromUtf8("caf\u00e9 \u20ac5 ").repeated(120).trimmed()
                                              << "Ann Author";
        QTest::newRow("long name") << "Hello" << QString("Ann Author ").repeated(100).trimmed();
        QTest::newRow("name of one long word") << "Hello" << QString("N").repeated(1100);
    }
    void longHeadersAreFolded() {
        QFETCH(QString, subject);
        QFETCH(QString, fromName);
        const QJsonObject mail = typedSupportMail([&](TFormSendMail& d) {
            typeInto(d.EditSubject, subject);
            typeInto(d.EditFromName, fromName);
        });
        if (mail.isEmpty())
            return;
        QCOMPARE(mailHeader(mail, "Subject"), subject);
        QCOMPARE(mail.value("from_name").toString(), fromName);
        // Continuation lines start with a blank, so the field name is kept from the last line that
        // did not. Every Subject and From line, continuations included, must be under 78
        // characters.
        const QStringList lines = mail.value("raw_headers").toString().split("\r\n");
        QString field;
        for (const QString& line : lines) {
            if (!line.startsWith(' '))
                field = line.section(':', 0, 0);
            QVERIFY2(line.size() <= 998, qPrintable(line));
            if (field == "Subject" || field == "From")
                QVERIFY2(line.size() < 78, qPrintable(line));
        }
    }

    // A line break pasted into the subject is a blank between its words.
    void lineBreakInTheSubjectIsABlank() {
        // Pasting with Ctrl+V puts the line breaks into the box, as the check below confirms.
        // Written raw, the second line would become a Bcc header.
        QGuiApplication::clipboard()->setText("Order 12 for friend@example.org\r\nBcc: other@example.org\nand more");
        const QJsonObject mail = typedSupportMail([](TFormSendMail& d) {
            d.EditSubject->clear();
            d.EditSubject->setFocus();
            QTest::keyClick(d.EditSubject, Qt::Key_V, Qt::ControlModifier);
            QVERIFY(d.EditSubject->text().contains('\n'));
        });
        if (mail.isEmpty())
            return;
        // CR LF and LF each become a single blank.
        QCOMPARE(mailHeader(mail, "Subject"), "Order 12 for friend@example.org Bcc: other@example.org and more");
        // An empty Bcc value shows that the pasted line did not become a header of its own.
        QCOMPARE(mailHeader(mail, "Bcc"), "");
    }

    // Cancel before Send sends and saves nothing; Cancel while the mail
    // goes out stops it at once, and what Send saved stays.
    void cancel() {
        // This server setup goes with the check below that cancel returns within 10 s, well before
        // the server answers 20 s on.
        startServer({{}, {}, 20});
        if (QTest::currentTestFailed() || !server_->port())
            return;
        ScriptedUi ui;
        runDialog([&] { f_->window->Command("SupportEmail1")->trigger(); },
                  [&](TFormSendMail& d) {
                      // A host edited and then cancelled is not saved. No settings have been
                      // stored yet, so SMTP stays absent.
                      d.EditHost->setText("127.0.0.1");
                      d.Button2->click();
                  },
                  ui);
        QCOMPARE(stored("SMTP"), "<none>");

        // Second round: with the settings stored, Send and then Cancel once the status shows the
        // mail going out.
        storeSettings();
        QElapsedTimer sinceCancel;
        runDialog([&] { f_->window->Command("SupportEmail1")->trigger(); },
                  [&](TFormSendMail& d) {
                      d.Button1->click();
                      // Waiting for this status makes sure Cancel hits a send in progress, not a
                      // send that has not started.
                      QVERIFY(waitFor([&] { return d.Status1->currentMessage() == "Sending mail...please wait"; }));
                      sinceCancel.start();
                      d.Button2->click();
                      // Cancel hides the dialog and ends sending within the click itself, with no
                      // waiting.
                      QVERIFY(!d.isVisible() && !d.sending());
                  },
                  ui);
        QVERIFY2(sinceCancel.elapsed() < 10000, "well before the server answers, 20 s on");
        QVERIFY(ui.allAnswered());
        QVERIFY(server_->waitForMail(300).isEmpty());
    }

    void composition() {
        // Without the message flag the lines pass through unchanged and the typed text is ignored.
        QCOMPARE(mailBodyLines({"a", "b"}, false, "typed"), QStringList({"a", "b"}));
        // With the flag, "Message:", a blank line and the typed text, split at its line breaks,
        // follow the lines.
        QCOMPARE(mailBodyLines({"a"}, true, "x\ny"), QStringList({"a", "Message:", "", "x", "y"}));
        // Even with no lines and no text, the "Message:" line and the blank line remain.
        QCOMPARE(mailBodyLines({}, true, ""), QStringList({"Message:", ""}));
        using Server = std::pair<QString, quint16>;
        // The host is trimmed, and a missing port defaults to 25.
        QCOMPARE(smtpServer(" mail.example.org "), Server("mail.example.org", 25));
        QCOMPARE(smtpServer("mail.example.org:2525"), Server("mail.example.org", 2525));
        // A bracketed IPv6 host keeps its brackets, while a bare "::1" is not split at its colons.
        QCOMPARE(smtpServer("[::1]:587"), Server("[::1]", 587));
        QCOMPARE(smtpServer("::1"), Server("::1", 25));
        // A port above 65535 is not taken: the whole text becomes the host, with port 25.
        QCOMPARE(smtpServer("host:99999"), Server("host:99999", 25));
    }
};

OLV_TEST_MAIN(TestSendMail)
#include "tst_send_mail.moc"
