// Tovrix's settings key and its profile file.

#include "TovrixSettings.h"
#include "tests/support/Suites.h"
#include "tovrix/FtpSettings.h"
#include "tovrix/Main.h"
#include "tovrix/Splash.h"
#include "platform/Registry.h"
#include "tests/support/Files.h"
#include "tests/support/ScriptedUi.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

using platform::Ui;
using testsupport::ScriptedUi;
using tovrix::FtpSettingsStore;
using tovrix::kSettingsKey;

namespace {

// Builds a profile with fixed host, user, password and port. The proxy flag also sets passive, so
// a proxied profile is always passive and a direct one never is.
tovrix::SiteProfile profile(const QString& name, bool proxy) {
    tovrix::SiteProfile p;
    p.name = name;
    p.proxy = proxy;
    p.passive = proxy;
    p.proxyName = "proxy.example";
    p.host = "ftp.example";
    p.user = "ann";
    p.password = "s3cret";
    p.port = "2121";
    return p;
}

} // namespace

class TestFtpSettings : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> config_;

private slots:
    // Each test gets a fresh config folder through XDG_CONFIG_HOME. The settings and the profile
    // file both land there, and replacing the old QTemporaryDir deletes the previous one.
    void init() {
        config_ = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CONFIG_HOME", config_->path().toLocal8Bit());
    }

    void loadMainSettings_data() {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<bool>("maximised");
        // A null QRect means no window placement is expected back.
        QTest::addColumn<QRect>("bounds"); // null: none
        QTest::addColumn<QString>("path");
        QTest::newRow("first start") << QStringList() << false << QRect() << "";
        QTest::newRow("maximised without placement") << QStringList{"State=Max"} << true << QRect() << "";
        QTest::newRow("normal") << QStringList{"State=Normal", "Top=20", "Left=30", "Height=500", "Width=700"}
                                << false << QRect(30, 20, 700, 500) << "";
        // A placement value that is no number, or missing, drops the
        // placement; the rest still counts.
        QTest::newRow("not a number")
            << QStringList{"State=Normal", "Top=20", "Left=x", "Height=500", "Width=700", "Path=/srv/www"}
            << false << QRect() << "/srv/www";
        // Width is missing, so there is no placement even though the other three values are
        // present.
        QTest::newRow("missing value") << QStringList{"State=Normal", "Top=20", "Left=30", "Height=500"}
                                       << false << QRect() << "";
        // Only Path is stored: the window is not maximised, there is no placement, and the path
        // comes back.
        QTest::newRow("only the folder Quillomatic hands over")
            << QStringList{"Path=/home/ann/site"} << false << QRect() << "/home/ann/site";
    }
    void loadMainSettings() {
        QFETCH(QStringList, stored);
        QFETCH(bool, maximised);
        QFETCH(QRect, bounds);
        QFETCH(QString, path);
        if (!stored.isEmpty())
            ftptest::writeTovrixSettings(stored);
        const tovrix::MainSettings s = FtpSettingsStore().LoadMainSettings();
        QCOMPARE(s.maximised, maximised);
        // Maps an absent placement to a null QRect so both cases compare against the table's
        // column.
        QCOMPARE(s.bounds.value_or(QRect()), bounds);
        QCOMPARE(s.path, path);
        if (stored.isEmpty()) // reading created nothing
            QVERIFY(!QFile::exists(platform::Registry::fileForKey(kSettingsKey)));
    }

    void saveMainSettings() {
        tovrix::MainSettings s;
        s.bounds = QRect(10, 15, 640, 455);
        s.path = "/srv/www";
        // The explicit length 7 keeps the leading NUL byte, so the toolbar state must round-trip
        // as binary data, not as a C string.
        s.toolbars = QByteArray("\x00\x01state", 7);
        QVERIFY(FtpSettingsStore().SaveMainSettings(s));
        tovrix::MainSettings back = FtpSettingsStore().LoadMainSettings();
        QCOMPARE(back.bounds.value_or(QRect()), s.bounds.value());
        QCOMPARE(back.toolbars, s.toolbars);

        // Maximised: the earlier placement stays, unread until the window
        // closes in the normal state again.
        s.maximised = true;
        // A maximised save carries no placement. Loading then gives no bounds, though Width=640
        // from the first save is still stored under the key.
        s.bounds.reset();
        QVERIFY(FtpSettingsStore().SaveMainSettings(s));
        back = FtpSettingsStore().LoadMainSettings();
        QVERIFY(back.maximised);
        QVERIFY(!back.bounds);
        platform::Registry reg;
        QVERIFY(reg.openKey(kSettingsKey, false));
        QCOMPARE(reg.readString("State"), "Max");
        QCOMPARE(reg.readInteger("Width"), 640);
    }

    // The file as another INI reader sees it, owner-only, keys in order.
    void profileFile() {
        ScriptedUi ui;
        QVERIFY(FtpSettingsStore().SaveProfile(profile("Home", true)));
        QVERIFY(FtpSettingsStore().SaveProfile(profile("Work", false)));
        const QString file = FtpSettingsStore::AccountsFile();
        QCOMPARE(file, config_->path() + "/Olvendra/Accounts.dat");
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
                                                | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                                | QFileDevice::WriteOther | QFileDevice::ExeOther;
        QCOMPARE(QFileInfo(file).permissions() & others, QFileDevice::Permissions());
        QVERIFY(QFileInfo(file).permissions().testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        // The exact bytes: CR LF endings and sections in save order. Each section has the same
        // nine keys in a fixed order, including Anonymous=0 (profile() leaves it unset) and
        // Passive mirroring Proxy.
        QCOMPARE(testsupport::readFile(file),
                 "[Home]\r\nProxy=1\r\nProxyName=proxy.example\r\nHostName=ftp.example\r\n"
                 "UserName=ann\r\nPassWord=s3cret\r\nPort=2121\r\nAnonymous=0\r\nPassive=1\r\n"
                 "[Work]\r\nProxy=0\r\nProxyName=proxy.example\r\nHostName=ftp.example\r\n"
                 "UserName=ann\r\nPassWord=s3cret\r\nPort=2121\r\nAnonymous=0\r\nPassive=0\r\n");

        // The same name again overwrites it in place.
        tovrix::SiteProfile home = profile("Home", false);
        home.user = "bob";
        // Saving under an existing name changes that section only. The list keeps two names in
        // their original order.
        QVERIFY(FtpSettingsStore().SaveProfile(home));
        QCOMPARE(FtpSettingsStore().ListProfiles(), QStringList({"Home", "Work"}));
        QCOMPARE(FtpSettingsStore().LoadProfile("Home")->user, "bob");
        QVERIFY(!FtpSettingsStore().LoadProfile("Home")->proxy);

        QVERIFY(FtpSettingsStore().DeleteProfile("Home"));
        QCOMPARE(FtpSettingsStore().ListProfiles(), QStringList{"Work"});
        QVERIFY(ui.asked().isEmpty());
    }

    void handEditedProfile() {
        QDir().mkpath(config_->path() + "/Olvendra");
        testsupport::writeFile(FtpSettingsStore::AccountsFile(),
                               "[Site]\nHostName=h\nPassive=5\nAnonymous=yes\n");
        QVERIFY(QFile::setPermissions(FtpSettingsStore::AccountsFile(), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        // Lookup ignores case: "site" finds "[Site]". With LF-only endings, the missing Port gives
        // "21", Passive=5 reads as true, Anonymous=yes reads as false, and the absent Proxy is
        // false.
        const auto p = FtpSettingsStore().LoadProfile("site");
        QVERIFY(p);
        QCOMPARE(p->port, "21");
        QVERIFY(p->passive);
        QVERIFY(!p->anonymous);
        QVERIFY(!p->proxy);
        // A profile missing from the file gives the defaults.
        const auto missing = FtpSettingsStore().LoadProfile("Nowhere");
        QCOMPARE(missing->host, "");
        QCOMPARE(missing->port, "21");
    }

    void quickConnect_data() {
        QTest::addColumn<bool>("proxy");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("passive");
        QTest::newRow("direct") << false << "ftp.example" << "ann" << false;
        // Through a proxy, Quick Connect dials the proxy host and logs in as user@host. Passive
        // follows the profile, which profile() ties to the proxy flag.
        QTest::newRow("through the proxy") << true << "proxy.example" << "ann@ftp.example" << true;
    }
    void quickConnect() {
        QFETCH(bool, proxy);
        QVERIFY(FtpSettingsStore().SaveProfile(profile("Site", proxy)));
        const auto v = FtpSettingsStore().LoadQuickConnect("Site");
        QVERIFY(v);
        QTEST(v->host, "host");
        QTEST(v->user, "user");
        QCOMPARE(v->password, "s3cret");
        // Quick Connect takes the profile's port whether or not it uses a proxy.
        QCOMPARE(v->port, "2121");
        QTEST(v->passive, "passive");
    }

    // A profile the file cannot hold is refused before anything is
    // written: the file stays as it was, even when only a later value is
    // at fault.
    void refusedProfiles_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty name") << "" << "" << "You must provide a name for an account!";
        QTest::newRow("line break in the name") << "a\nb" << "" << "A profile name can not hold a line break";
        QTest::newRow("carriage return in the name") << "a\rb" << "" << "A profile name can not hold a line break";
        QTest::newRow("blank around the name") << " site" << "" << "nor begin or end with a blank";
        QTest::newRow("line break in the password") << "Home" << "password" << "can not hold a line break";
        QTest::newRow("line break in the port") << "Home" << "port" << "can not hold a line break";
    }
    void refusedProfiles() {
        QFETCH(QString, name);
        QFETCH(QString, field);
        QFETCH(QString, message);
        ScriptedUi ui;
        QVERIFY(FtpSettingsStore().SaveProfile(profile("Work", false)));
        const QByteArray before = testsupport::readFile(FtpSettingsStore::AccountsFile());
        tovrix::SiteProfile p = profile(name, false);
        if (field == "password")
            p.password += "\r\nProxy=1";
        else if (field == "port")
            p.port += "\n";
        ui.expectMessage(Ui::Ok, message);
        QVERIFY(!FtpSettingsStore().SaveProfile(p));
        // Each refusal is shown as a warning whose text holds the row's message.
        QCOMPARE(ui.asked().first().icon, Ui::Icon::Warning);
        QCOMPARE(testsupport::readFile(FtpSettingsStore::AccountsFile()), before);
    }

    // Brackets inside a name read back whole: such a profile, listed, is
    // saved again under its name.
    void bracketsInNames() {
        ScriptedUi ui;
        // Names with brackets at the start, middle or end are saved and listed back in save order.
        for (const QString& name : {QString("a]b"), QString("[old"), QString("site]")})
            QVERIFY(FtpSettingsStore().SaveProfile(profile(name, false)));
        QCOMPARE(FtpSettingsStore().ListProfiles(), (QStringList{"a]b", "[old", "site]"}));
        tovrix::SiteProfile again = *FtpSettingsStore().LoadProfile("a]b");
        again.user = "bob";
        QVERIFY(FtpSettingsStore().SaveProfile(again));
        QCOMPARE(FtpSettingsStore().LoadProfile("a]b")->user, "bob");
        // Re-saving the loaded "a]b" overwrote its own section rather than adding a fourth.
        QCOMPARE(FtpSettingsStore().ListProfiles().size(), 3);
        QVERIFY(ui.asked().isEmpty());
    }

    // A profile file others can read: the window says so as it starts, and
    // the next save (or delete) makes it its owner's alone.
    void exposedProfileFile() {
        QDir().mkpath(config_->path() + "/Olvendra");
        const QString file = FtpSettingsStore::AccountsFile();
        testsupport::writeFile(file, "[Site]\r\nHostName=h\r\nPassWord=pw\r\n");
        // Group and others can read the file, which holds a password.
        QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                                | QFileDevice::ReadOther));
        // Points the cache location into the test's folder as well, before a window is made.
        qputenv("XDG_CACHE_HOME", (config_->path() + "/cache").toLocal8Bit());
        ScriptedUi ui;
        ui.expectMessage(Ui::Ok, "other users of this computer can read it");
        { tovrix::TFormMain window; }
        QVERIFY(ui.allAnswered());
        QVERIFY(FtpSettingsStore::AccountsFileExposed());
        QVERIFY(FtpSettingsStore().SaveProfile(profile("Home", false)));
        // ReadUser/WriteUser are masked out since they mirror the owner bits for the running user.
        // What remains must be exactly owner read and write.
        QCOMPARE(QFileInfo(file).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QVERIFY(!FtpSettingsStore::AccountsFileExposed());
        { tovrix::TFormMain window; } // no word now
        // The hand-written "Site" section survived the rewrite, and "Home" follows it.
        QCOMPARE(FtpSettingsStore().ListProfiles(), (QStringList{"Site", "Home"}));
    }

    // At start-up the warning is a real box that start-up waits on: the
    // splash, which stays above every window, goes before it opens.
    void exposedProfileFileWarnsWithoutTheSplash() {
        QDir().mkpath(config_->path() + "/Olvendra");
        const QString file = FtpSettingsStore::AccountsFile();
        testsupport::writeFile(file, "[Site]\r\nHostName=h\r\nPassWord=pw\r\n");
        QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
        qputenv("XDG_CACHE_HOME", (config_->path() + "/cache").toLocal8Bit());
        tovrix::TFormSplash splash;
        splash.show();
        QVERIFY(QTest::qWaitForWindowExposed(&splash));
        QString warning;
        bool splashShown = true;
        // The warning here is a real modal box that blocks inside the window's constructor. A 10
        // ms timer polls for it, records its text and whether the splash is still visible, then
        // clicks Ok so construction can go on.
        QTimer answer;
        connect(&answer, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                answer.stop();
                warning = box->text();
                splashShown = splash.isVisible();
                QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
            }
        });
        answer.start(10);
        { tovrix::TFormMain window; }
        QVERIFY(warning.contains("other users of this computer can read it"));
        QVERIFY(!splashShown);
    }

    void emptyNamesAreReported() {
        ScriptedUi ui;
        ui.expectMessage(Ui::Ok, "There is no profile name to connect to!");
        ui.expectMessage(Ui::Ok, "The data for this account has become corrupted.");
        // An empty name is refused on both paths. Each shows its own message, under the captions
        // checked below and in this order.
        QVERIFY(!FtpSettingsStore().LoadQuickConnect(""));
        QVERIFY(!FtpSettingsStore().LoadProfile(""));
        QCOMPARE(ui.asked()[0].caption, "Quick Connect");
        QCOMPARE(ui.asked()[1].caption, "Corrupt data");
    }

    // The profile file cannot be written: the user hears of it.
    void writeFailureIsReported() {
        // A plain file stands where the config folder must go, so the profile file cannot be
        // created. SaveProfile returns false after an error-icon message.
        testsupport::writeFile(config_->path() + "/Olvendra", "a file where the folder belongs");
        ScriptedUi ui;
        ui.expectMessage(Ui::Ok, "could not be written");
        QVERIFY(!FtpSettingsStore().SaveProfile(profile("Home", false)));
        QCOMPARE(ui.asked().first().icon, Ui::Icon::Error);
    }
};

OLV_TEST_MAIN(TestFtpSettings)
#include "tst_ftp_settings.moc"
