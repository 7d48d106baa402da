/*
 * Runs the mail dialog. The constructor builds a Message page and a Settings page above a status
 * bar and wires the buttons and the Smtp object's signals. LoadMailSettings fills the server and
 * sender boxes from the settings store, and each show by the program empties the attachment list.
 * Send saves the settings, builds a platform::SmtpMail with smtpServer and mailBodyLines, and
 * starts it. stageChanged then drives the status line, and finished either closes the dialog or
 * reports the error. setSending locks the inputs while a mail is in flight, and reject aborts it.
 */
#include "frame/SendMail.h"

#include "services/QuilHelp.h"
#include "frame/Registryset.h"
#include "platform/Application.h"
#include "platform/ModalDialog.h"
#include "platform/ComboBox.h"
#include "platform/Named.h"
#include "platform/Registry.h"
#include "platform/Ui.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QShowEvent>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

using platform::Ui;

namespace {

// These are value names under the Mail Entries key, shared by LoadMailSettings and
// SaveMailSettings; renaming one leaves the stored value unread.
const QString kHost = QStringLiteral("SMTP");
const QString kUser = QStringLiteral("UserID");
const QString kFromAddress = QStringLiteral("From Address");
const QString kFromName = QStringLiteral("From Name");

} // namespace

// The typed text is dropped entirely for HTML. Example: mailMessage {"A","B"}, plain, typed "x\ny"
// gives A, B, "Message:", "", x, y. Empty typed text still adds "Message:" and the blank line.
QStringList mailBodyLines(const QStringList& mailMessage, bool plainText, const QString& typed) {
    QStringList lines = mailMessage;
    if (plainText) {
        lines << QStringLiteral("Message:") << QString();
        if (!typed.isEmpty())
            lines << typed.split(QLatin1Char('\n'));
    }
    return lines;
}

// Group 1 is either a bracketed part, which keeps its brackets, or text without a colon; group 2
// is one to five digits. So "host:587" gives ("host", 587) and "[::1]:2525" gives ("[::1]", 2525).
// "host:0" fails the range check and yields ("host:0", 25), and a bare "::1" does not match,
// giving ("::1", 25).
std::pair<QString, quint16> smtpServer(const QString& hostBox) {
    static const QRegularExpression withPort(QStringLiteral("^(\\[[^\\]]*\\]|[^:]*):(\\d{1,5})$"));
    const QString text = hostBox.trimmed();
    const QRegularExpressionMatch m = withPort.match(text);
    if (m.hasMatch() && m.captured(2).toUInt() > 0 && m.captured(2).toUInt() < 65536)
        return {m.captured(1), quint16(m.captured(2).toUInt())};
    return {text, 25};
}

TFormSendMail::TFormSendMail(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormSendMail"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);

    Page1 = named(new QTabWidget(this), "Page1");
    Tab1 = named(new QWidget, "Tab1");
    Tab2 = named(new QWidget, "Tab2");
    Page1->addTab(Tab1, QStringLiteral("Message"));
    Page1->addTab(Tab2, QStringLiteral("Settings"));
    Status1 = named(new QStatusBar(this), "Status1");
    Status1->setSizeGripEnabled(false);

    // Message page.
    Label1 = namedLabel(Tab1, "Label1", QString());
    Label1->setWordWrap(true);
    EditFromAdd = named(new QLineEdit(Tab1), "EditFromAdd");
    EditFromName = named(new QLineEdit(Tab1), "EditFromName");
    EditSubject = named(new QLineEdit(Tab1), "EditSubject");
    EditToAdd = named(new QLineEdit(Tab1), "EditToAdd");
    ComboAtt = named(platform::editableComboBox(Tab1), "ComboAtt");
    ButBrowse = named(new QPushButton(QStringLiteral("..."), Tab1), "ButBrowse");
    // Taking focus only on click and not being auto-default keep this button from becoming the one
    // Enter presses while focus moves through the boxes.
    ButBrowse->setFocusPolicy(Qt::ClickFocus);
    ButBrowse->setAutoDefault(false);
    Labelmsg = namedLabel(Tab1, "Labelmsg", QString());
    Memo1 = named(new QPlainTextEdit(Tab1), "Memo1");
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    const OkCancelHelp made = okCancelHelp(Tab1, QStringLiteral("&Send"));
    Button1 = made.ok;
    Button2 = made.cancel;
    Button3 = made.help;
    // Cancel and Help are likewise kept from becoming the Enter button when they get focus.
    for (QPushButton* b : {Button2, Button3})
        b->setAutoDefault(false);

    auto* attachments = new QHBoxLayout;
    attachments->addWidget(ComboAtt, 1);
    attachments->addWidget(ButBrowse);
    auto* boxes = new QFormLayout;
    boxes->addRow(namedLabel(Tab1, "Label2", QStringLiteral("From Address:")), EditFromAdd);
    boxes->addRow(namedLabel(Tab1, "Label3", QStringLiteral("From Name:")), EditFromName);
    boxes->addRow(namedLabel(Tab1, "Label4", QStringLiteral("Subject:")), EditSubject);
    boxes->addRow(namedLabel(Tab1, "Label5", QStringLiteral("To Address:")), EditToAdd);
    boxes->addRow(namedLabel(Tab1, "Label6", QStringLiteral("Attachments:")), attachments);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    buttons->addWidget(Button3);
    auto* message = new QVBoxLayout(Tab1);
    message->addWidget(Label1);
    message->addLayout(boxes);
    message->addWidget(Labelmsg);
    message->addWidget(Memo1, 1);
    message->addLayout(buttons);

    // Settings page.
    Label11 = namedLabel(Tab2, "Label11",
                         QStringLiteral("This is where you set your mail server settings. These "
                                        "settings should be the same as your email program."));
    Label11->setWordWrap(true);
    ComboType = named(new QComboBox(Tab2), "ComboType");
    // The rest of the class compares currentText against these constants, so the item texts and
    // the constants must stay identical.
    ComboType->addItems({kPlainText, kHtmlDocument});
    EditHost = named(new QLineEdit(Tab2), "EditHost");
    EditUser = named(new QLineEdit(Tab2), "EditUser");
    auto* server = new QFormLayout;
    server->addRow(namedLabel(Tab2, "Label7", QStringLiteral("Message Type:")), ComboType);
    server->addRow(namedLabel(Tab2, "Label8", QStringLiteral("SMTP Host:")), EditHost);
    server->addRow(namedLabel(Tab2, "Label9", QStringLiteral("User ID:")), EditUser);
    auto* settings = new QVBoxLayout(Tab2);
    settings->addWidget(Label11);
    settings->addLayout(server);
    settings->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Page1, 1);
    layout->addWidget(Status1);

    setTabOrder(EditFromAdd, EditFromName);
    setTabOrder(EditFromName, EditSubject);
    setTabOrder(EditSubject, EditToAdd);
    setTabOrder(EditToAdd, ComboAtt);
    setTabOrder(ComboAtt, Memo1);
    setTabOrder(Memo1, Button1);
    setTabOrder(Button1, Button2);
    setTabOrder(Button2, Button3);

    // The handler ignores the index and rereads the current text.
    connect(ComboType, &QComboBox::currentIndexChanged, this, &TFormSendMail::ComboTypeChange);
    connect(ButBrowse, &QPushButton::clicked, this, &TFormSendMail::ButBrowseClick);
    connect(Button1, &QPushButton::clicked, this, &TFormSendMail::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFormSendMail::reject);
    connect(Button3, &QPushButton::clicked, this, [] { ShowHelpTopic(QStringLiteral("IDH_email")); });
    connect(&SMTP1, &platform::Smtp::stageChanged, this, &TFormSendMail::SMTP1RequestDone);
    connect(&SMTP1, &platform::Smtp::finished, this, &TFormSendMail::sent);

    // The dialog is at least 420 by 440, larger if its contents ask for it.
    resize(sizeHint().expandedTo(QSize(420, 440)));
    platform::centreOnScreen(*this);
}

void TFormSendMail::LoadMailSettings() {
    platform::Registry reg;
    const bool open = reg.openKey(quilkeys::path(quilkeys::kMailEntries), false);
    // When the key does not open, every box is set empty rather than keeping what it held.
    const auto read = [&](const QString& name) { return open ? reg.readString(name) : QString(); };
    EditHost->setText(read(kHost));
    EditUser->setText(read(kUser));
    EditFromAdd->setText(read(kFromAddress));
    EditFromName->setText(read(kFromName));
}

bool TFormSendMail::SaveMailSettings() {
    platform::Registry reg;
    if (!reg.openKey(quilkeys::path(quilkeys::kMailEntries), true))
        return false;
    // Each write comes before && ok, so one failure never skips the later writes; the result is
    // false if the key did not open or any write failed.
    bool ok = reg.writeString(kHost, EditHost->text());
    ok = reg.writeString(kUser, EditUser->text()) && ok;
    ok = reg.writeString(kFromAddress, EditFromAdd->text()) && ok;
    return reg.writeString(kFromName, EditFromName->text()) && ok;
}

void TFormSendMail::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, for example restoring a minimised window;
    // only a show by the program resets the attachments. Memo1's typed text is kept either way.
    if (event->spontaneous())
        return;
    ComboAtt->clear();
    ComboAtt->clearEditText();
    Memo1->setEnabled(ComboType->currentText() == kPlainText);
}

void TFormSendMail::ComboTypeChange() {
    const bool plain = ComboType->currentText() == kPlainText;
    Memo1->setEnabled(plain);
    // showEvent leaves Labelmsg alone, so the opener's text for it stands until the type is
    // changed.
    Labelmsg->setText(plain ? QStringLiteral("Type in the problem below") : QString());
}

void TFormSendMail::ButBrowseClick() {
    const QString file = Ui::instance().openFileName(QStringLiteral("Mail Attachments"), QString(),
                                                     platform::qtFilter(QStringLiteral("All Files (*.*)|*.*")));
    // An empty name means the chooser was cancelled. A chosen file is appended even if it is
    // already listed, and it becomes the current item.
    if (file.isEmpty())
        return;
    ComboAtt->addItem(file);
    ComboAtt->setCurrentIndex(ComboAtt->count() - 1);
}

void TFormSendMail::Button1Click() {
    // A send already in progress makes this click do nothing.
    if (sending())
        return;
    if (!SaveMailSettings()) {
        const platform::WindowWatch watch(this);
        platform::Application::reportException(
            QStringLiteral("The mail settings could not be saved to the settings file %1.")
                .arg(platform::Registry::fileForKey(quilkeys::kRoot)));
        // A failed save does not stop the send; it only stops if the report outlived this window.
        if (watch.gone())
            return;
    }
    platform::SmtpMail mail;
    std::tie(mail.host, mail.port) = smtpServer(EditHost->text());
    // The User ID box supplies the name given in HELO.
    mail.heloName = EditUser->text();
    mail.senderAddress = EditFromAdd->text();
    mail.senderName = EditFromName->text();
    mail.recipient = EditToAdd->text();
    mail.subject = EditSubject->text();
    mail.html = ComboType->currentText() == kHtmlDocument;
    // Lines are joined with CRLF, the line break of SMTP message text.
    mail.body = mailBodyLines(MailMessage, !mail.html, Memo1->toPlainText()).join(QStringLiteral("\r\n"));
    // Only the files chosen with "..." are attached; a path typed into the
    // box is not.
    for (int i = 0; i < ComboAtt->count(); ++i)
        mail.attachments << ComboAtt->itemText(i);
    // A mail that cannot be started leaves the dialog unlocked and open, with the reason shown.
    if (!SMTP1.send(mail)) {
        Ui::instance().messageBox(windowTitle(), QStringLiteral("The mail was not sent.\n\n") + SMTP1.error(),
                                  Ui::Icon::Warning, Ui::Ok);
        return;
    }
    // The inputs stay locked until sent() or reject() calls setSending(false).
    setSending(true);
    Status1->showMessage(QStringLiteral("Connecting to server..."));
}

void TFormSendMail::SMTP1RequestDone(platform::Smtp::Stage stage) {
    switch (stage) {
    // Button1Click has already shown "Connecting to server...", so this stage changes nothing.
    case platform::Smtp::Stage::Connecting:
        break;
    case platform::Smtp::Stage::Connected:
        Status1->showMessage(QStringLiteral("Connected to Server..."));
        break;
    case platform::Smtp::Stage::Sending:
        Status1->showMessage(QStringLiteral("Sending mail...please wait"));
        break;
    }
}

// While a mail goes out, only Cancel and Help do something.
void TFormSendMail::setSending(bool on) {
    Button1->setEnabled(!on);
    for (QWidget* w : {static_cast<QWidget*>(EditFromAdd), static_cast<QWidget*>(EditFromName),
                       static_cast<QWidget*>(EditSubject), static_cast<QWidget*>(EditToAdd),
                       static_cast<QWidget*>(ComboAtt), static_cast<QWidget*>(ButBrowse),
                       static_cast<QWidget*>(Tab2)})
        w->setEnabled(!on);
    // Memo1 is made read-only rather than disabled. Otherwise unlocking would enable it even when
    // HTML is chosen, which showEvent and ComboTypeChange disable.
    Memo1->setReadOnly(on);
    if (on)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
}

void TFormSendMail::sent(bool accepted, const QString& error) {
    // Unlocking comes first, so a failed mail leaves every box editable with its text for another
    // try.
    setSending(false);
    if (accepted) {
        Status1->showMessage(QStringLiteral("Mail sent"));
        accept();
        return;
    }
    Status1->showMessage(QStringLiteral("Mail not sent"));
    Ui::instance().messageBox(windowTitle(), QStringLiteral("The mail was not sent.\n\n") + error,
                              Ui::Icon::Warning, Ui::Ok);
}

// Cancel, Escape and the close button: a mail going out stops at once.
void TFormSendMail::reject() {
    // Aborting comes before QDialog::reject hides the dialog, so no finished signal from this mail
    // reaches the window later.
    SMTP1.abort();
    setSending(false);
    QDialog::reject();
}
