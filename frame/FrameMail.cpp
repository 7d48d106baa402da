// The main window's mail: the current document, support requests, and the
// bug report that the application's exception handler offers.

#include "frame/MDIFrame.h"
#include "frame/SendMail.h"
#include "editor/SyntaxMemo.h"
#include "platform/Application.h"
#include "platform/Maker.h"
#include "platform/ModalDialog.h"
#include "platform/Ui.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSysInfo>

using platform::Ui;

namespace {

// What a support request tells about the system: the version line and
// the platform line.
QString systemText() {
    const QString kernel = QSysInfo::kernelVersion();
    // An empty kernel version gives the fixed message in place of both lines.
    if (kernel.isEmpty())
        return QStringLiteral("Could not obtain OS version information");
    // The two parts are joined by a bare CR, which linesOf later splits into two message lines,
    // e.g. "Version 10  Build 5" and "Platform - Some OS".
    return QStringLiteral("Version ") + QSysInfo::productVersion() + QStringLiteral("  Build ") + kernel
           + QStringLiteral("\rPlatform - ") + QSysInfo::prettyProductName();
}

// Lines split at every CR, LF or CR LF; a break at the end gives no empty
// last line.
QStringList linesOf(const QString& text) {
    // Compiled once and kept; CR LF is tried before a lone CR, so "a\r\nb" gives ["a", "b"] and
    // not ["a", "", "b"].
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(lineBreak);
    // "a\n" splits into ["a", ""] and becomes ["a"]; an empty text splits into [""] and becomes an
    // empty list.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString mustProvide(const char* what) {
    // For example, mustProvide("the bug report") ends the second line with "before sending the bug
    // report."
    return QStringLiteral("You must provide your mail server information using the settings tab.\n"
                          "Please provide a name and email address before sending ")
           + QLatin1String(what) + QLatin1Char('.');
}

} // namespace

QString appExceptionQuestion(const QString& message) {
    return QStringLiteral("Quillomatic has experienced an error. In order for this error to be corrected\n"
                          "in future updates, Olvendra has to be aware of this error.\n\nError Message: ")
           + message
           + QStringLiteral("\n\nWould you like to report this error now using the email bug reporting utility?");
}

void TFrameForm::AppException(const QString& message) {
    // The message box runs its own event loop, during which the main window can be destroyed; the
    // mail form opens only on Yes and only if the window is still there.
    const platform::WindowWatch watch(this);
    if (Ui::instance().messageBox(QStringLiteral("Application Error"), appExceptionQuestion(message),
                                  Ui::Icon::Error, Ui::Yes | Ui::No)
            == Ui::Yes
        && !watch.gone())
        SendSupportMail(message);
}

void TFrameForm::SendDocumentAsMail() {
    platform::ModalDialog<TFormSendMail> form(this);
    form->LoadMailSettings();
    form->setWindowTitle(QStringLiteral("Send file as E-Mail"));
    form->Label1->setText(mustProvide("the HTML Email"));
    // With no document open, MailMessage is left as the form set it.
    if (documentOpen())
        form->MailMessage = linesOf(Editor->text());
    form->ComboType->setCurrentText(TFormSendMail::kHtmlDocument);
    form.run();
}

void TFrameForm::SendSupportMail(const QString& errorMessage) {
    platform::ModalDialog<TFormSendMail> form(this);
    form->LoadMailSettings();
    QString text = systemText();
    // A non-empty error message gives the bug-report wording; SupportEmail1Click passes an empty
    // one and so gets the support-request wording.
    if (!errorMessage.isEmpty()) {
        form->setWindowTitle(QStringLiteral("Bug Reporting Utility"));
        form->Label1->setText(mustProvide("the bug report"));
        form->Labelmsg->setText(QStringLiteral("Please tell us what you were doing when the error occured."));
        form->EditSubject->setText(QStringLiteral("Quillomatic Bug Report"));
        // The error comes first, then a blank line, then the system lines.
        text = errorMessage + QStringLiteral("\n\n") + text;
    } else {
        form->setWindowTitle(QStringLiteral("Send Support Email"));
        form->Label1->setText(mustProvide("your request"));
        form->Labelmsg->setText(QStringLiteral("Please type in your support request below."));
        form->EditSubject->setText(QStringLiteral("Email Support Request"));
    }
    form->ComboType->setCurrentText(TFormSendMail::kPlainText);
    form->EditToAdd->setText(maker::kSupportAddress);
    // Every line of the combined text, error and system lines alike, becomes one entry of the
    // message.
    form->MailMessage = linesOf(text);
    form.run();
}

void TFrameForm::SupportEmail1Click() {
    SendSupportMail(QString());
}

void TFrameForm::SendMail1Click() {
    SendDocumentAsMail();
}
