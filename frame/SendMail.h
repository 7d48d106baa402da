#pragma once

#include "platform/Smtp.h"

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;

// The mail's body, one line each: the opener's lines, and for plain text
// "Message:", an empty line and the lines the author typed.
QStringList mailBodyLines(const QStringList& mailMessage, bool plainText, const QString& typed);

// "host" or "host:port" (an IPv6 address in brackets) as typed in the SMTP
// Host box; the port is the SMTP service's when none is given.
std::pair<QString, quint16> smtpServer(const QString& hostBox);

// The mail dialog: sends the current document, a support request or a bug
// report. The opener sets the caption, Label1 (and Labelmsg, EditSubject,
// EditToAdd) and the lines in MailMessage. Send saves the settings and
// sends without blocking the window; the dialog closes once the server has
// accepted the mail, and stays open with its text, after saying why, when
// it has not. Cancel stops a mail that is going out.
class TFormSendMail : public QDialog {
    Q_OBJECT
public:
    explicit TFormSendMail(QWidget* parent = nullptr);

    QTabWidget* Page1;
    QWidget *Tab1, *Tab2;
    QStatusBar* Status1;
    QLabel *Label1, *Labelmsg, *Label11;
    QLineEdit *EditFromAdd, *EditFromName, *EditSubject, *EditToAdd, *EditHost, *EditUser;
    QComboBox *ComboAtt, *ComboType;
    QPushButton* ButBrowse;
    QPlainTextEdit* Memo1;
    QPushButton* Button1; // Send
    QPushButton* Button2; // Cancel
    QPushButton* Button3; // Help
    platform::Smtp SMTP1;
    QStringList MailMessage;

    static inline const QString kPlainText = QStringLiteral("Plain Text");
    static inline const QString kHtmlDocument = QStringLiteral("HTML Document");

    // Reads the "Mail Entries" settings into their boxes; SaveMailSettings
    // writes them back.
    void LoadMailSettings();
    bool SaveMailSettings();
    bool sending() const { return SMTP1.busy(); }

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ComboTypeChange();
    void ButBrowseClick();
    void Button1Click();
    void SMTP1RequestDone(platform::Smtp::Stage stage);
    void sent(bool accepted, const QString& error);
    void setSending(bool on);
};
