/*
 * Runs the "User Login" dialog, which fills TFormMain's Login values for a connection.
 * makeProfileForm builds the shared profile fields into this dialog's members through form_.
 * Picking a profile in the list shows it in the fields, and a double click also connects.
 * AcceptLogin checks the fields, copies them to the main window and closes the dialog.
 * LoginCancelled tells the caller whether a login was accepted.
 */
#include "tovrix/LogForm.h"

#include "tovrix/FormFields.h"
#include "ftp/FtpCli.h"
#include "tovrix/FtpSettings.h"
#include "tovrix/Main.h"
#include "tovrix/SettForm.h"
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

TLogForm::TLogForm(TFormMain& main) : QDialog(&main), main_(main) {
    setObjectName(QStringLiteral("LogForm"));
    setWindowTitle(QStringLiteral("User Login"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    // makeProfileForm stores each widget it makes in the member that form_ refers to, so
    // Edit_Name, List_Prof and the others are only usable from here on.
    QFormLayout* fields = makeProfileForm(form_, {{{ProfileText::Name, "Profile :", "Edit_Name"},
                                                   {ProfileText::Host, "Host :", "Host_Edit"},
                                                   {ProfileText::User, "Username :", "User_Edit"},
                                                   {ProfileText::Password, "Password :", "Pass_Edit"}}});
    // Here the name only shows which profile was loaded: it cannot be typed into or tabbed to, and
    // the silver base marks it read-only.
    Edit_Name->setReadOnly(true);
    Edit_Name->setFocusPolicy(Qt::NoFocus);
    QPalette silver = Edit_Name->palette();
    silver.setColor(QPalette::Base, QColor(0xC0, 0xC0, 0xC0));
    Edit_Name->setPalette(silver);

    auto* group = new QGroupBox(QStringLiteral("Login to remote host"));
    auto* groupLayout = new QHBoxLayout(group);
    // The fields take three parts of the group's width and the profile list two.
    groupLayout->addLayout(fields, 3);
    groupLayout->addWidget(List_Prof, 2);

    const OkCancelHelp made = okCancelHelp(nullptr, QStringLiteral("C&onnect"), {.help = "ButHelp"});
    Button1 = made.ok;
    Button2 = made.cancel;
    ButHelp = made.help;
    // Together with setAutoDefault(false) in the loop below, this leaves no default button, so
    // Enter in a field connects to nothing.
    Button1->setDefault(false); // Enter presses none of them
    Button3 = named(new QPushButton(QStringLiteral("&Profiles")), "Button3");
    auto* buttons = new QHBoxLayout;
    // The buttons are added in this order, which is their order from left to right.
    for (QPushButton* b : {Button1, Button3, ButHelp, Button2}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);

    connect(Button1, &QPushButton::clicked, this, &TLogForm::AcceptLogin);
    connect(Button2, &QPushButton::clicked, this, &TLogForm::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TLogForm::Button3Click);
    connect(ButHelp, &QPushButton::clicked, this,
            [] { platform::Help::instance().showTopic(kHelpFile, QStringLiteral("IDH_login")); });
    connect(List_Prof, &QListWidget::itemClicked, this, &TLogForm::LoadSelectedProfile);
    // A double click shows the profile and connects at once; a profile without a host, user or
    // password stops at AcceptLogin's message.
    connect(List_Prof, &QListWidget::itemDoubleClicked, this, [this] {
        LoadSelectedProfile();
        AcceptLogin();
    });

    // Called last, once makeProfileForm has made List_Prof.
    FillProfileList();
}

void TLogForm::showEvent(QShowEvent* event) {
    // Set again at each showing, so a dialog closed by any way other than AcceptLogin counts as
    // cancelled.
    LoginCancelled = true;
    QDialog::showEvent(event);
}

void TLogForm::FillProfileList() {
    fillProfileList(List_Prof);
}

void TLogForm::LoadSelectedProfile() {
    const QList<QListWidgetItem*> selected = List_Prof->selectedItems();
    // With nothing selected the fields keep what they show.
    if (selected.isEmpty())
        return;
    if (const std::optional<SiteProfile> p = FtpSettingsStore().LoadProfile(selected.first()->text()))
        showProfile(*p, form_);
}

void TLogForm::AcceptLogin() {
    // Host, user and password must all be non-empty; the port is not checked here.
    if (Host_Edit->text().isEmpty() || User_Edit->text().isEmpty() || Pass_Edit->text().isEmpty()) {
        TFormMain::ShowMessageBox(QStringLiteral("Login Error"),
                                  QStringLiteral("You must provide a username, password and host address "
                                                 "to connect"),
                                  0);
        return;
    }
    // Cleared only once the fields have passed the check above.
    LoginCancelled = false;
    // Through a proxy the proxy is the host and the site goes with the user
    // name. The port is the one shown, a profile's or typed, either way, as
    // Quick Connect takes a profile's.
    if (CheckProxy->isChecked()) {
        main_.LoginHost = Proxy_Edit->text();
        main_.LoginUser = User_Edit->text() + QLatin1Char('@') + Host_Edit->text();
        main_.LoginPassive = true;
    } else {
        main_.LoginHost = Host_Edit->text();
        main_.LoginUser = User_Edit->text();
        main_.LoginPassive = false;
    }
    // The port field's text is passed on as it stands, whether from a profile or typed.
    main_.LoginPort = Port_Edit->text();
    main_.LoginPassword = Pass_Edit->text();
    // The dialog closes through reject() whether accepted or cancelled; LoginCancelled is what
    // tells the two apart.
    reject();
}

void TLogForm::Button2Click() {
    // Aborts through main_.FTPC1 before the dialog is marked cancelled and closed.
    main_.FTPC1->Abort();
    LoginCancelled = true;
    reject();
}

void TLogForm::Button3Click() {
    platform::ModalDialog<TSettForm> settings(this);
    settings.run();
    // The list is filled again only when the settings dialog reports so.
    if (settings)
        FillProfileList();
}

} // namespace tovrix
