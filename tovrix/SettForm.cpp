/*
 * A dialog for editing the site profiles in the settings store, with the profile fields on the
 * left, the saved profiles on the right and a row of buttons below. Selecting a profile loads it
 * from the store into the fields and records its name in shown_, and Delete acts on that name.
 * New, and a Save or Delete that succeeds, clear the fields and the selection. Every change to the
 * store is followed by FillProfileList, which refills the list and the main window's quick-connect
 * entries. After calls that can show a message, Save and Delete check a WindowWatch and stop if
 * the dialog no longer exists.
 */
#include "tovrix/SettForm.h"

#include "tovrix/Artwork.h"
#include "tovrix/FormFields.h"
#include "tovrix/FtpSettings.h"
#include "tovrix/Main.h"
#include "platform/Help.h"
#include "platform/ModalDialog.h"
#include "platform/Named.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tovrix {

TSettForm::TSettForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SettForm"));
    setWindowTitle(QStringLiteral("Profile Settings"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::WindowStaysOnTopHint);
    setWindowIcon(QIcon(artwork::programIcon(32)));

    // List_Prof and the edit fields are not created anywhere else in this constructor, so this
    // call must come before List_Prof is added below and before any field is read.
    QFormLayout* fields = makeProfileForm(form_, {{{ProfileText::Name, "Profile Name:", "Edit_Name"},
                                                   {ProfileText::User, "User Name:", "Edit_User"},
                                                   {ProfileText::Password, "Password:", "Edit_Pass"},
                                                   {ProfileText::Host, "Host Address:", "Edit_Host"}}});
    auto* settings = new QGroupBox(QStringLiteral("Profile Settings"));
    settings->setLayout(fields);

    auto* profiles = new QGroupBox(QStringLiteral("Current Profiles"));
    auto* listLayout = new QVBoxLayout(profiles);
    listLayout->addWidget(List_Prof);

    Button1 = named(new QPushButton(QStringLiteral("&New")), "Button1");
    ButSave = named(new QPushButton(QStringLiteral("&Save")), "ButSave");
    ButDel = named(new QPushButton(QStringLiteral("&Delete")), "ButDel");
    ButHelp = named(new QPushButton(QStringLiteral("&Help")), "ButHelp");
    ButCancel = named(new QPushButton(QStringLiteral("&Cancel")), "ButCancel");
    // With no button auto-default, Enter in a field presses none of them.
    for (QPushButton* b : {Button1, ButSave, ButDel, ButHelp, ButCancel})
        b->setAutoDefault(false);

    auto* top = new QHBoxLayout;
    // The settings and list boxes share the width three to two.
    top->addWidget(settings, 3);
    top->addWidget(profiles, 2);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {Button1, ButSave, ButDel, ButHelp, ButCancel})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);

    connect(Button1, &QPushButton::clicked, this, &TSettForm::ButNewClick);
    connect(ButSave, &QPushButton::clicked, this, &TSettForm::ButSaveClick);
    connect(ButDel, &QPushButton::clicked, this, &TSettForm::ButDelClick);
    connect(ButHelp, &QPushButton::clicked, this,
            [] { platform::Help::instance().showTopic(kHelpFile, QStringLiteral("IDH_settings")); });
    // Cancel, Esc and the close box all end the dialog with Cancel.
    connect(ButCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The fields follow the profile selected, by mouse or keys alike.
    connect(List_Prof, &QListWidget::itemSelectionChanged, this, &TSettForm::List_ProfClick);

    // The list is filled only once the selection signal is connected.
    FillProfileList();
}

// An empty result means no selection, and List_ProfClick ignores it.
QString TSettForm::SelectedProfile() const {
    const QList<QListWidgetItem*> selected = List_Prof->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

void TSettForm::ButSaveClick() {
    SiteProfile p;
    p.name = Edit_Name->text();
    p.proxy = CheckProxy->isChecked();
    p.proxyName = Proxy_Edit->text();
    p.host = Edit_Host->text();
    p.user = Edit_User->text();
    p.password = Edit_Pass->text();
    p.port = Port_Edit->text();
    p.anonymous = AnonBox->isChecked();
    // Passive mode is stored as on exactly when the proxy box is checked.
    p.passive = p.proxy;

    // Both checks run, so one Save can show both messages, and either one failing blocks the save.
    bool complete = true;
    const platform::WindowWatch watch(this);
    if (p.name.isEmpty() || p.host.isEmpty() || p.user.isEmpty() || p.password.isEmpty()) {
        TFormMain::ShowMessageBox(
            QStringLiteral("Account Error"),
            QStringLiteral("You must provide a profile name, username, password and host address"), 0);
        if (watch.gone())
            return;
        complete = false;
    }
    if (p.proxy && (p.proxyName.isEmpty() || p.port.isEmpty())) {
        TFormMain::ShowMessageBox(QStringLiteral("Proxy Account Error"),
                                  QStringLiteral("You must provide a proxy name and port number to "
                                                 "set up a Proxy account"),
                                  0);
        complete = false;
    }
    // A profile the store refused keeps its entries for the user to mend.
    if (!complete || !FtpSettingsStore().SaveProfile(p) || watch.gone())
        return;
    // Only after a stored profile are the fields cleared and the list refilled, so the new profile
    // shows up in it.
    ClearEntries();
    FillProfileList();
}

void TSettForm::ButDelClick() {
    // The profile the fields show, never another one highlighted.
    const QString name = shown_;
    // shown_ is empty after New, Save, Delete or before any profile was picked, so Delete then
    // only reports.
    if (name.isEmpty()) {
        TFormMain::ShowMessageBox(QStringLiteral("Delete Error"),
                                  QStringLiteral("You need to select a profile to delete!"), 0);
        return;
    }
    const platform::WindowWatch watch(this);
    FtpSettingsStore().DeleteProfile(name); // says when the file cannot be written
    if (watch.gone())
        return;
    // The deleted profile no longer appears, and the fields no longer show it.
    ClearEntries();
    FillProfileList();
}

void TSettForm::ButNewClick() {
    // Nothing is written to the store until Save.
    ClearEntries();
}

void TSettForm::List_ProfClick() {
    const QString name = SelectedProfile();
    // ClearEntries clears the selection, which fires this slot, and this return leaves the cleared
    // fields as they are.
    if (name.isEmpty())
        return;
    const std::optional<SiteProfile> p = FtpSettingsStore().LoadProfile(name);
    // A profile that cannot be loaded leaves both the fields and shown_ unchanged.
    if (!p)
        return;
    // Moving through the list with the keys keeps the focus there, though
    // "Use Proxy" takes it to its field.
    const bool inList = List_Prof->hasFocus();
    showProfile(*p, form_);
    // shown_ changes only once the fields really show this profile.
    shown_ = name;
    if (inList)
        List_Prof->setFocus();
}

void TSettForm::ClearEntries() {
    // The fields show no profile, and none is selected.
    shown_.clear();
    List_Prof->clearSelection();
    for (QLineEdit* edit : {Edit_Name, Edit_User, Edit_Pass, Edit_Host, Proxy_Edit})
        edit->clear();
    // The port field returns to 21 rather than to empty.
    Port_Edit->setText(QStringLiteral("21"));
    CheckProxy->setChecked(false);
    setProxyField(Proxy_Edit, false);
    AnonBox->setChecked(false);
    // The focus goes to the name field, ready for a new profile.
    Edit_Name->setFocus();
}

void TSettForm::FillProfileList() {
    fillProfileList(List_Prof);
    // FormMain can be null, and then only this dialog's list is refilled.
    if (FormMain)
        FormMain->FillQuickConnect();
}

} // namespace tovrix
