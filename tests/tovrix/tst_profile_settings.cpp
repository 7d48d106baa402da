// The Profile Settings dialog against a fresh profile file per test.

#include "tests/support/Suites.h"
#include "tovrix/FtpSettings.h"
#include "tovrix/Main.h"
#include "tovrix/SettForm.h"
#include "tests/support/ScriptedUi.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using platform::Ui;
using testsupport::RecordingHelp;
using testsupport::ScriptedUi;
using tovrix::FtpSettingsStore;
using tovrix::TSettForm;

namespace {

// The dialog's inputs as typed text; the defaults, proxy off and port "21", are what a fresh
// dialog shows (see the layout test).
struct Entries {
    QString name, user, pass, host;
    bool proxy = false;
    QString proxyName;
    QString port = "21";
};

// Sets every field, the proxy box and port included, so the given entries fully replace whatever
// the form showed before.
void fill(TSettForm& f, const Entries& e) {
    f.Edit_Name->setText(e.name);
    f.Edit_User->setText(e.user);
    f.Edit_Pass->setText(e.pass);
    f.Edit_Host->setText(e.host);
    f.CheckProxy->setChecked(e.proxy);
    f.Proxy_Edit->setText(e.proxyName);
    f.Port_Edit->setText(e.port);
}

// Reads the list widget's item texts in display order, which is how the tests see the saved
// profiles.
QStringList listed(const TSettForm& f) {
    QStringList names;
    for (int i = 0; i < f.List_Prof->count(); ++i)
        names << f.List_Prof->item(i)->text();
    return names;
}

// Marks the item and then calls the click handler directly, so the profile loads without mouse
// events or a shown window; a missing name fails the test but returns only from this helper.
void select(TSettForm& f, const QString& name) {
    QListWidgetItem* item = f.List_Prof->findItems(name, Qt::MatchExactly).value(0);
    QVERIFY(item);
    item->setSelected(true);
    f.List_ProfClick();
}

// Every required field is filled and the proxy is off, so saving these entries raises no message
// box.
const Entries kComplete{"Home", "ann", "pw", "ftp.example", false, "", "21"};

} // namespace

// Each test gets its own temporary config directory, so the accounts file starts absent and no
// test sees another's profiles.
class TestProfileSettings : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> config_;

private slots:
    void init() {
        config_ = std::make_unique<QTemporaryDir>();
        // Runs before every test; replacing the pointer deletes the previous directory, and the
        // environment variable points the profile store at the new one.
        qputenv("XDG_CONFIG_HOME", config_->path().toLocal8Bit());
    }

    void layout() {
        TSettForm f;
        QCOMPARE(f.windowTitle(), "Profile Settings");
        QVERIFY(f.windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(f.Edit_Pass->echoMode(), QLineEdit::Password);
        QCOMPARE(f.Port_Edit->text(), "21");
        QVERIFY(!f.Proxy_Edit->isEnabled());
        // The disabled proxy field also gets a fixed base colour; once a proxy profile is loaded
        // it turns white (see clickingAProfileLoadsIt).
        QCOMPARE(f.Proxy_Edit->palette().color(QPalette::Base), QColor(0xC0, 0xC0, 0xC0));
    }

    // A saved profile shows in the dialog's list and in the main window's
    // quick-connect box at once; so does a deleted one, gone.
    void saveAndDeleteReachTheQuickConnectBox() {
        // No answers are queued, so any message box at all would show up in the final check that
        // nothing was asked.
        ScriptedUi ui;
        // The main window exists before the dialog so that saving and deleting can refresh its
        // quick-connect box.
        tovrix::TFormMain window;
        TSettForm f;
        Entries e = kComplete;
        e.proxy = true;
        e.proxyName = "proxy.example";
        // A port other than the default shows that the port is stored as typed, not reset.
        e.port = "8021";
        fill(f, e);
        f.ButSave->click();
        QCOMPARE(listed(f), QStringList{"Home"});
        QCOMPARE(window.ComboQuick->currentText(), "Home");
        // Saved as typed, passive with the proxy; the entries are cleared.
        const auto p = FtpSettingsStore().LoadProfile("Home");
        // Passive follows the proxy box: the second save, without a proxy, turns it off again.
        QVERIFY(p->proxy && p->passive);
        QCOMPARE(p->proxyName, "proxy.example");
        QCOMPARE(p->port, "8021");
        QCOMPARE(f.Edit_Name->text(), "");
        QCOMPARE(f.Port_Edit->text(), "21");
        QVERIFY(!f.CheckProxy->isChecked());

        // The same name again is one profile.
        fill(f, kComplete);
        // Saving under a name that already exists replaces that profile, so the list still holds
        // one entry.
        f.ButSave->click();
        QCOMPARE(listed(f), QStringList{"Home"});
        QVERIFY(!FtpSettingsStore().LoadProfile("Home")->passive);

        // Delete acts only on a selected profile, so the profile is selected first.
        select(f, "Home");
        f.ButDel->click();
        QVERIFY(listed(f).isEmpty());
        QCOMPARE(window.ComboQuick->count(), 0);
        QVERIFY(ui.asked().isEmpty());
    }

    // "field" holds the names of the entries to empty, separated by spaces; "boxes" holds the
    // captions of the message boxes expected, in order.
    void missingEntries_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("no name") << "name" << QStringList{"Account Error"};
        QTest::newRow("no password") << "pass" << QStringList{"Account Error"};
        QTest::newRow("proxy without port") << "port" << QStringList{"Proxy Account Error"};
        QTest::newRow("proxy without name") << "proxyName" << QStringList{"Proxy Account Error"};
        // With both host and port empty, both checks report, account first and then proxy, rather
        // than stopping at the first error.
        QTest::newRow("both") << "host port" << QStringList{"Account Error", "Proxy Account Error"};
    }
    void missingEntries() {
        QFETCH(QString, field);
        QFETCH(QStringList, boxes);
        ScriptedUi ui;
        // One Ok answer is queued for each expected box.
        for (int i = 0; i < boxes.size(); ++i)
            ui.expectMessage(Ui::Ok);
        Entries e = kComplete;
        e.proxy = true;
        e.proxyName = "proxy.example";
        for (const QString& f : field.split(' ')) {
            // Maps each field name to its Entries member; any name not matched here, "proxyName"
            // among them, clears the proxy name.
            QString& value = f == "name" ? e.name : f == "pass" ? e.pass : f == "port" ? e.port
                           : f == "host" ? e.host : e.proxyName;
            value.clear();
        }
        TSettForm f;
        fill(f, e);
        f.ButSave->click();
        QStringList captions;
        for (const ScriptedUi::Question& q : ui.asked())
            captions << q.caption;
        QCOMPARE(captions, boxes);
        // Nothing written, the entries as typed.
        QVERIFY(!QFile::exists(FtpSettingsStore::AccountsFile()));
        // The user name is untouched, so a failed save does not clear the form.
        QCOMPARE(f.Edit_User->text(), "ann");
    }

    // A name the file cannot hold is refused, and the entries stay.
    void refusedNameKeepsTheEntries() {
        ScriptedUi ui;
        // Expects one Ok box whose text contains "can not hold".
        ui.expectMessage(Ui::Ok, "can not hold");
        TSettForm f;
        Entries e = kComplete;
        // A leading space is enough for the name to be refused.
        e.name = " Home";
        fill(f, e);
        f.ButSave->click();
        QCOMPARE(f.Edit_Name->text(), " Home");
        QVERIFY(listed(f).isEmpty());
    }

    void clickingAProfileLoadsIt() {
        // The profile is written straight through the store, without the dialog, and then read
        // back by selecting it.
        tovrix::SiteProfile p;
        p.name = "Mirror";
        p.proxy = true;
        p.proxyName = "gate";
        p.host = "mirror.example";
        p.user = "ann";
        p.password = "pw";
        p.port = "990";
        // Anonymous is set together with user "ann"; the loaded form shows "anonymous" because the
        // anonymous box is applied after the user field.
        p.anonymous = true;
        QVERIFY(FtpSettingsStore().SaveProfile(p));
        TSettForm f;
        select(f, "Mirror");
        QCOMPARE(f.Edit_Name->text(), "Mirror");
        QVERIFY(f.CheckProxy->isChecked());
        QVERIFY(f.Proxy_Edit->isEnabled());
        QCOMPARE(f.Proxy_Edit->palette().color(QPalette::Base), QColor(Qt::white));
        QCOMPARE(f.Proxy_Edit->text(), "gate");
        QCOMPARE(f.Edit_Host->text(), "mirror.example");
        QCOMPARE(f.Edit_Pass->text(), "pw");
        QCOMPARE(f.Port_Edit->text(), "990");
        // Anonymous Login, checked last, puts in its user name.
        QVERIFY(f.AnonBox->isChecked());
        QCOMPARE(f.Edit_User->text(), "anonymous");

        // New empties the fields and puts the proxy field and the anonymous box back to their
        // defaults.
        f.Button1->click(); // New
        QCOMPARE(f.Edit_Host->text(), "");
        QVERIFY(!f.Proxy_Edit->isEnabled());
        QVERIFY(!f.AnonBox->isChecked());
    }

    // The fields follow the profile selected however the selection moves,
    // by a click or by the arrow keys, and the keys stay with the list
    // (a proxy profile would take the focus to its proxy field). Delete
    // removes the profile shown; after New, which shows none, nothing.
    void fieldsFollowTheSelection() {
        // Only Beta uses a proxy; the others also carry a proxy name, which must not turn their
        // proxy box on.
        for (const char* name : {"Alpha", "Beta", "Gamma"}) {
            tovrix::SiteProfile p;
            p.name = name;
            p.host = QString(name).toLower() + ".example";
            p.user = "ann";
            p.password = "pw";
            p.proxy = p.name == "Beta";
            p.proxyName = "gate";
            QVERIFY(FtpSettingsStore().SaveProfile(p));
        }
        ScriptedUi ui;
        TSettForm f;
        // The key presses go to whichever widget has focus, so the window must be shown and active
        // first.
        f.show();
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        const auto click = [&f](const QString& name) {
            QListWidgetItem* item = f.List_Prof->findItems(name, Qt::MatchExactly).value(0);
            QTest::mouseClick(f.List_Prof->viewport(), Qt::LeftButton, {}, f.List_Prof->visualItemRect(item).center());
        };
        // Sending keys to the focus widget, not to the list, is what tests that focus stays in the
        // list after Beta's proxy field is enabled.
        const auto key = [](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); };
        click("Alpha");
        QCOMPARE(f.Edit_Host->text(), "alpha.example");
        key(Qt::Key_Down);
        QCOMPARE(f.Edit_Name->text(), "Beta");
        QCOMPARE(f.Edit_Host->text(), "beta.example");
        QVERIFY(f.CheckProxy->isChecked());
        key(Qt::Key_Down);
        QCOMPARE(f.Edit_Name->text(), "Gamma");
        QVERIFY(!f.CheckProxy->isChecked());
        key(Qt::Key_Up);
        QCOMPARE(f.Edit_Name->text(), "Beta");

        // Deletes Beta, the profile shown, and clears the fields.
        f.ButDel->click();
        QCOMPARE(listed(f), (QStringList{"Alpha", "Gamma"}));
        QCOMPARE(f.Edit_Name->text(), "");

        click("Gamma");
        QCOMPARE(f.Edit_Host->text(), "gamma.example");
        // After New no profile is shown, even though Gamma was clicked last, so Delete only shows
        // its message and removes nothing.
        f.Button1->click(); // New
        ui.expectMessage(Ui::Ok, "You need to select a profile to delete!");
        f.ButDel->click();
        // Confirms that the queued message was in fact shown.
        QVERIFY(ui.allAnswered());
        QCOMPARE(listed(f), (QStringList{"Alpha", "Gamma"}));
        // The store agrees with the list: nothing was removed from the file.
        QCOMPARE(FtpSettingsStore().ListProfiles(), (QStringList{"Alpha", "Gamma"}));
    }

    void deleteWithoutSelection() {
        ScriptedUi ui;
        ui.expectMessage(Ui::Ok, "You need to select a profile to delete!");
        TSettForm f;
        f.ButDel->click();
        QCOMPARE(ui.asked().first().caption, "Delete Error");
    }

    void portTakesDigitsOnly() {
        ScriptedUi ui;
        ui.expectMessage(Ui::Ok, "You can enter digits only in this field!");
        TSettForm f;
        f.show();
        f.Port_Edit->setFocus();
        f.Port_Edit->clear();
        // The 'a' is refused with a "Digits Only" box, so "2a1" leaves "21".
        QTest::keyClicks(f.Port_Edit, "2a1");
        QCOMPARE(f.Port_Edit->text(), "21");
        // Backspace is still accepted and raises no further message.
        QTest::keyClick(f.Port_Edit, Qt::Key_Backspace);
        QCOMPARE(f.Port_Edit->text(), "2");
        QCOMPARE(ui.asked().first().caption, "Digits Only");
        // Pasted text that is not all digits is not taken.
        f.Port_Edit->insert("x9");
        QCOMPARE(f.Port_Edit->text(), "2");
    }

    void helpAndCancel() {
        RecordingHelp help;
        TSettForm f;
        f.ButHelp->click();
        // The help call names the help file and the topic.
        QCOMPARE(help.calls, QStringList{"topic Tovrix.hlp IDH_settings"});
        f.ButCancel->click();
        // Cancel closes the dialog with the rejected result.
        QCOMPARE(f.result(), int(QDialog::Rejected));
    }
};

OLV_TEST_MAIN(TestProfileSettings)
#include "tst_profile_settings.moc"
