/*
 * Resolves a typed host name to an address without freezing the dialog, and lets Cancel stop it.
 * Button1Click starts an asynchronous QHostInfo lookup and keeps its id in lookup_, and it gives
 * the lookup a fresh serial_. The callback drops any result whose serial is stale or that arrives
 * after an abort. Otherwise it clears lookup_ and passes the chosen address, or an empty string on
 * error, to Ping1DnsLookupDone, which shows it and restores the buttons and cursor. Cancel, done
 * and the destructor all end a pending lookup through AbortLookup, and LookingUp reads lookup_ >=
 * 0 as the busy state.
 */
#include "tovrix/DnsLookup.h"

#include "tovrix/Main.h"
#include "tovrix/ToolForms.h"
#include "platform/Help.h"
#include "platform/Named.h"
#include "platform/Ping.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHostAddress>
#include <QHostInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tovrix {

TFormDns::TFormDns(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormDns"));
    setWindowTitle(QStringLiteral("Domain Lookup"));
    setToolWindowFlags(*this);

    Label1 = namedLabel(this, "Label1", QStringLiteral("Domain to Lookup:"));
    Edit1 = named(new QLineEdit(this), "Edit1");
    Label2 = namedLabel(this, "Label2", QStringLiteral("IP Address:"));
    Edit2 = named(new QLineEdit(this), "Edit2");
    Edit2->setReadOnly(true);
    Edit2->setFocusPolicy(Qt::NoFocus);
    QPalette silver = Edit2->palette();
    silver.setColor(QPalette::Base, QColor(0xC0, 0xC0, 0xC0));
    Edit2->setPalette(silver);
    Label3 = namedLabel(this, "Label3",
                        QStringLiteral("Type in a domain name to lookup. Click \"Lookup Dns\" and the IP Address "
                                       "will return in the IP Address field."),
                        Qt::AlignCenter);
    Label3->setWordWrap(true);

    Button1 = named(new QPushButton(QStringLiteral("&Lookup Dns"), this), "Button1");
    Button2 = named(new QPushButton(QStringLiteral("&Cancel"), this), "Button2");
    Button3 = named(new QPushButton(QStringLiteral("&Exit"), this), "Button3");
    Button4 = named(new QPushButton(QStringLiteral("&Help"), this), "Button4");
    // Enter starts the lookup. The other buttons lose auto-default so that Enter never fires
    // Cancel, Exit or Help, even when one of them has focus.
    Button1->setDefault(true);
    Button2->setCursor(Qt::ArrowCursor);
    // Cancel is live only while a lookup runs: Button1Click turns it on and Ping1DnsLookupDone
    // turns it off.
    Button2->setEnabled(false);
    for (QPushButton* b : {Button2, Button3, Button4})
        b->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this, &TFormDns::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFormDns::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button4, &QPushButton::clicked, this,
            [] { platform::Help::instance().showTopic(kHelpFile, QStringLiteral("IDH_dns")); });

    auto* fields = new QGridLayout;
    fields->addWidget(Label1, 0, 0);
    fields->addWidget(Edit1, 0, 1);
    fields->addWidget(Label2, 1, 0);
    fields->addWidget(Edit2, 1, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {Button1, Button2, Button3, Button4})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(Label3);
    layout->addLayout(buttons);
    // The explanation wraps within the width that the fields and buttons
    // take, rather than widening the window.
    Label3->setMinimumWidth(buttons->sizeHint().width());
}

TFormDns::~TFormDns() {
    // A lookup still pending is abandoned along with the dialog.
    AbortLookup();
}

void TFormDns::Button1Click() {
    // An empty name, or a lookup already running, starts nothing, so at most one lookup is pending
    // at a time.
    if (Edit1->text().isEmpty() || LookingUp())
        return;
    setCursor(Qt::WaitCursor);
    Button1->setEnabled(false);
    Button2->setEnabled(true);
    Edit2->clear();
    // The callback captures this serial. After a Cancel and a new click, serial_ is 4, so a late
    // reply from lookup 3 is dropped.
    const int serial = ++serial_;
    lookup_ = QHostInfo::lookupHost(Edit1->text(), this, [this, serial](const QHostInfo& info) {
        // A lookup cancelled may still report: it is over already.
        if (serial != serial_ || !LookingUp())
            return;
        // Cleared before the result is shown, so LookingUp() is already false when Lookup Dns is
        // enabled again.
        lookup_ = -1;
        Ping1DnsLookupDone(info.error() == QHostInfo::NoError ? platform::preferredAddress(info.addresses())
                                                               : QString());
    });
}

void TFormDns::Ping1DnsLookupDone(const QString& address) {
    // A failed or cancelled lookup arrives as an empty address.
    Edit2->setText(address.isEmpty() ? QStringLiteral("Host not found") : address);
    Button1->setEnabled(true);
    Button2->setEnabled(false);
    unsetCursor();
}

void TFormDns::AbortLookup() {
    if (lookup_ >= 0)
        QHostInfo::abortHostLookup(lookup_);
    // Reset even when nothing was pending, so LookingUp() is false after any call.
    lookup_ = -1;
}

// A lookup cancelled is reported as one that found nothing.
void TFormDns::Button2Click() {
    if (!LookingUp())
        return;
    AbortLookup();
    Ping1DnsLookupDone(QString());
}

// Exit, Escape and closing the window all pass through done. A running lookup is abandoned and the
// wait cursor from Button1Click is cleared before the dialog hides.
void TFormDns::done(int result) {
    AbortLookup();
    unsetCursor();
    QDialog::done(result);
}

} // namespace tovrix
