/*
 * Builds and fills the login-profile form that the dialogs share. It provides a digits-only guard
 * for numeric fields, the enabled look of the proxy field, a form layout made from rows the caller
 * picks, and the loading of a SiteProfile into the fields and of saved profile names into a list.
 * makeProfileForm stores each widget it makes through the caller's ProfileForm and wires the
 * Anonymous and Use Proxy boxes. showProfile and the boxes' handlers rely on that wiring, so the
 * form is built first.
 */
#include "tovrix/FormFields.h"

#include "tovrix/Artwork.h"
#include "tovrix/Main.h"
#include "platform/Named.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpressionValidator>

namespace tovrix {

namespace {

// A typed character other than a digit. Control keys (Backspace, Tab,
// Enter, Esc, Delete, Ctrl+V) keep their meaning.
bool refused(const QString& text) {
    for (const QChar c : text)
        if (c.isPrint() && (c < QLatin1Char('0') || c > QLatin1Char('9')))
            return true;
    return false;
}

class DigitsOnlyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        // False lets the key go on to the edit.
        if (!refused(static_cast<QKeyEvent*>(event)->text()))
            return false;
        TFormMain::ShowMessageBox(QStringLiteral("Digits Only"),
                                  QStringLiteral("You can enter digits only in this field!"), 0);
        // True swallows the key after the warning.
        return true;
    }
};

} // namespace

void makeDigitsOnly(QLineEdit* edit) {
    edit->installEventFilter(new DigitsOnlyFilter(edit));
    // The validator also covers pasted text, which reaches the edit with no printable key; the
    // filter only warns about typed keys.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
}

void setProxyField(QLineEdit* edit, bool useProxy) {
    edit->setEnabled(useProxy);
    QPalette pal = edit->palette();
    // Silver marks the field as off, white as on.
    pal.setColor(QPalette::Base, useProxy ? Qt::white : QColor(0xC0, 0xC0, 0xC0));
    edit->setPalette(pal);
    if (useProxy)
        edit->setFocus();
}

QFormLayout* makeProfileForm(const ProfileForm& c, const std::array<ProfileTextRow, 4>& rows) {
    for (const ProfileTextRow& row : rows) {
        QLineEdit* edit = named(new QLineEdit, row.objectName);
        // Each row's field picks the ProfileForm member that gets the edit, and the password edit
        // hides what is typed.
        switch (row.field) {
        case ProfileText::Name: c.name = edit; break;
        case ProfileText::Host: c.host = edit; break;
        case ProfileText::User: c.user = edit; break;
        case ProfileText::Password:
            c.password = edit;
            edit->setEchoMode(QLineEdit::Password);
            break;
        }
    }
    c.anonymous = named(new QCheckBox(QStringLiteral("Anonymous Login")), "AnonBox");
    c.proxy = named(new QCheckBox(QStringLiteral("Use Proxy")), "CheckProxy");
    c.proxyName = named(new QLineEdit, "Proxy_Edit");
    // The port starts at 21.
    c.port = named(new QLineEdit(QStringLiteral("21")), "Port_Edit");
    makeDigitsOnly(c.port);
    c.profiles = named(new QListWidget, "List_Prof");
    c.profiles->setViewMode(QListView::ListMode);
    c.profiles->setSelectionMode(QAbstractItemView::SingleSelection);
    c.profiles->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Checking Anonymous fills in the user name; unchecking it leaves the name as it is.
    QObject::connect(c.anonymous, &QCheckBox::toggled, c.user, [user = c.user](bool on) {
        if (on)
            user->setText(QStringLiteral("anonymous"));
    });
    QObject::connect(c.proxy, &QCheckBox::toggled, c.proxyName,
                     [field = c.proxyName](bool on) { setProxyField(field, on); });
    // Starts disabled and silver, to match the unchecked Use Proxy box.
    setProxyField(c.proxyName, false);

    auto* fields = new QFormLayout;
    for (const ProfileTextRow& row : rows) {
        QLineEdit* const edits[] = {c.name, c.host, c.user, c.password};
        // Indexing by int(row.field) relies on ProfileText's values being 0 to 3 in the order
        // Name, Host, User, Password.
        fields->addRow(QLatin1String(row.caption), edits[int(row.field)]);
    }
    fields->addRow(c.anonymous);
    fields->addRow(c.proxy);
    fields->addRow(QStringLiteral("Proxy:"), c.proxyName);
    fields->addRow(QStringLiteral("Port:"), c.port);
    return fields;
}

void showProfile(const SiteProfile& p, const ProfileForm& f) {
    // The boxes' handlers run as for a profile shown first, whatever the
    // fields showed before.
    f.proxy->setChecked(false);
    f.anonymous->setChecked(false);
    f.name->setText(p.name);
    // After the reset to unchecked, a profile that uses a proxy fires toggled, which enables the
    // proxy field and gives it focus.
    f.proxy->setChecked(p.proxy);
    f.proxyName->setText(p.proxyName);
    f.host->setText(p.host);
    f.user->setText(p.user);
    f.password->setText(p.password);
    f.port->setText(p.port);
    // Set last: when on, its handler replaces the user name just set with "anonymous".
    f.anonymous->setChecked(p.anonymous);
}

void fillProfileList(QListWidget* list) {
    // Painting is off during the rebuild, so the list repaints once, whatever the number of
    // profiles.
    list->setUpdatesEnabled(false);
    list->clear();
    const QIcon folder = artwork::listIcon(artwork::Folder);
    for (const QString& name : FtpSettingsStore().ListProfiles())
        list->addItem(new QListWidgetItem(folder, name));
    list->setUpdatesEnabled(true);
}

} // namespace tovrix
