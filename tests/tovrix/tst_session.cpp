// Tovrix's main window connecting, logging in and listing against the
// scripted server: Quick Connect and the login dialog, the log, caption
// and status texts, a refused password, following folders and links,
// disconnecting, failures; and the local file list.

#include "tests/support/ProtocolRunner.h"
#include "TovrixSettings.h"
#include "WindowSession.h"
#include "tests/support/Suites.h"
#include "tovrix/FtpSettings.h"
#include "tovrix/LogForm.h"
#include "tovrix/Main.h"
#include "platform/ShellFolderTree.h"
#include "tests/support/Files.h"
#include "tests/support/ScriptedUi.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHostAddress>
#include <QLineEdit>
#include <QListWidget>
#include <QNetworkProxy>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QtEndian>
#include <memory>

using namespace ftptest;
using namespace testsupport;
using platform::Ui;
using tovrix::FileListView;
using tovrix::TFormMain;
using tovrix::TLogForm;

namespace {

const QByteArray kSessionListing = "total 3\r\n"
                            "drwxr-xr-x   2 ann  web      4096 Jan  5 12:30 cgi-bin\r\n"
                            "-rw-r--r--   1 ann  web      1234 Mar 10  2021 My Page.html\r\n"
                            "lrwxrwxrwx   1 ann  web        11 Jan  5 12:30 www -> public_html\r\n"
                            "-rw-r--r--   1 ann  web         9 Jan  5 09:05 logo.png\r\n";
const QByteArray kSubListing = "-rw-r--r--   1 ann  web        42 Feb  1 08:00 index.html\r\n";

const FtpStep kBye{Reply("221 Goodbye\r\n"), CloseControl()};

// An address of the documentation range: connections to it go to the
// proxy below and never further.
const char* const kUnreached = "192.0.2.1";

// A SOCKS5 proxy on 127.0.0.1 that notes where each connection asks to
// go, "address:port", and refuses it.
class RefusingSocks5 : public QTcpServer {
public:
    RefusingSocks5() {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection())
                serve(socket);
        });
    }
    QStringList asked;

private:
    void serve(QTcpSocket* socket) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, in = QByteArray(), greeted = false]() mutable {
            in += socket->readAll();
            if (!greeted) {
                // Version 5 and the methods offered: none needed.
                if (in.size() < 2 || in.size() < 2 + quint8(in[1]))
                    return;
                in.remove(0, 2 + quint8(in[1]));
                socket->write(QByteArray("\x05\x00", 2));
                greeted = true;
            }
            // Connect to an IPv4 address: version, command, 0, type 1,
            // four bytes of address, two of port.
            if (in.size() < 10)
                return;
            const QHostAddress address(qFromBigEndian<quint32>(in.constData() + 4));
            asked << QStringLiteral("%1:%2").arg(address.toString()).arg(qFromBigEndian<quint16>(in.constData() + 8));
            // Connection refused by the destination.
            socket->write(QByteArray("\x05\x05\x00\x01\x00\x00\x00\x00\x00\x00", 10));
            socket->disconnectFromHost();
        });
    }
};

} // namespace

class TestSession : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> home_;
    std::unique_ptr<TFormMain> window_;

    TFormMain* openWindow() {
        window_ = std::make_unique<TFormMain>();
        return window_.get();
    }
    QString log() const { return window_->Memo1->toPlainText(); }
    bool enabled(const char* command) const { return window_->Command(command)->isEnabled(); }

    // The login dialog as the user answers it: a click on the first
    // profile, the port it then shows kept, the port box changed to port
    // (unless null), Connect.
    static std::function<int(QDialog&)> pickFirstProfile(QString& shownPort, const QString& port = QString()) {
        return [&shownPort, port](QDialog& d) {
            auto& form = static_cast<TLogForm&>(d);
            form.show();
            const QRect item = form.List_Prof->visualItemRect(form.List_Prof->item(0));
            QTest::mouseClick(form.List_Prof->viewport(), Qt::LeftButton, {}, item.center());
            shownPort = form.Port_Edit->text();
            if (!port.isNull())
                form.Port_Edit->setText(port);
            QTest::mouseClick(form.Button1, Qt::LeftButton);
            return d.result();
        };
    }

    // Quick Connect to the server with the profile above; the caller's
    // script lists "/www" with kSessionListing after login.
    TFormMain* quickConnected(const ScriptedFtpServer& server) {
        saveProfile(server.port());
        TFormMain* w = openWindow();
        w->Command("QuickConnect1")->trigger();
        return w;
    }

private slots:
    void init() {
        home_ = std::make_unique<QTemporaryDir>();
        useHome(home_->path());
    }
    void cleanup() { window_.reset(); }

    // Connect, list, follow a link, refresh, disconnect: the commands sent,
    // the two lists, the log, the caption and the status bar.
    void quickConnectAndMoveAround() {
        ScriptedFtpServer server(LoggedIn(QList<FtpStep>{kSyst} + listingSteps(kSessionListing, "/www")
                                          + QList<FtpStep>{{Reply("250 Directory changed\r\n")}}
                                          + listingSteps(kSubListing, "/www/public_html")
                                          + listingSteps(kSubListing, "/www/public_html") + QList<FtpStep>{kBye}));
        ScriptedUi ui; // fails the test on any question not expected
        TFormMain* w = quickConnected(server);
        QCOMPARE(server.commands(), AfterLogin({"SYST", "PASV", "LIST", "PWD"}));
        QCOMPARE(w->windowTitle(), "Tovrix - Connected to: 127.0.0.1 - IP (127.0.0.1)");
        QCOMPARE(w->StatusText(1), "Current Directory - /www");
        QCOMPARE(w->CurrentRemoteDir, "/www");
        for (const char* line : {"..Looking for DNS", "..Received response from: IP (127.0.0.1)",
                                 "..Connected to: 127.0.0.1 - IP (127.0.0.1)", "..Waiting for response",
                                 "..Ready", "> PASS ****"})
            QVERIFY2(log().split('\n').contains(line), line);
        for (const QString& text : {log(), w->windowTitle(), w->StatusText(0), w->StatusText(1)})
            QVERIFY(!text.contains("secret"));

        QVERIFY(w->RemoteDirs->isEnabled() && w->RemoteFiles->isEnabled());
        QCOMPARE(captions(w->RemoteDirs), (QStringList{"cgi-bin", "www -> public_html"}));
        QCOMPARE(captions(w->RemoteFiles), (QStringList{"My Page.html", "logo.png"}));
        QCOMPARE(w->RemoteFiles->subItems(0), (QStringList{"1234 ", "Mar  10  2021  ", "-rw-r--r-- "}));
        QVERIFY(QFile::exists(w->ListingFile));
        QVERIFY(enabled("Disconnect1") && enabled("RefreshRemoteListing1") && !enabled("Connect1")
                && !enabled("TBConnect") && enabled("QuickConnect1"));

        // A link leads to its target; the listing that follows ends with PWD.
        doubleClick(w->RemoteDirs, 1);
        QCOMPARE(server.commands().mid(6), (QStringList{"CWD public_html", "PASV", "LIST", "PWD"}));
        QVERIFY(log().contains("Directory is \"public_html\""));
        QCOMPARE(w->StatusText(1), "Current Directory - /www/public_html");
        QCOMPARE(captions(w->RemoteDirs), QStringList());
        QCOMPARE(captions(w->RemoteFiles), QStringList{"index.html"});

        w->Command("RefreshRemoteListing1")->trigger();
        QCOMPARE(server.commands().mid(10), (QStringList{"PASV", "LIST", "PWD"}));

        // Nothing selected: a word, and no request.
        ui.expectPlainMessage("You must click on the folder to change directories.");
        doubleClick(w->RemoteDirs, -1);
        QVERIFY(ui.allAnswered());

        w->Command("Disconnect1")->trigger();
        QTRY_COMPARE(w->windowTitle(), "Tovrix - No Connection");
        QCOMPARE(server.commands().last(), "QUIT");
        QCOMPARE(w->StatusText(1), "Disconnected");
        QVERIFY(log().split('\n').contains("..Disconnected"));
        QCOMPARE(w->RemoteFiles->count() + w->RemoteDirs->count(), 0);
        QVERIFY(!w->RemoteDirs->isEnabled() && !w->RemoteFiles->isEnabled());
        QVERIFY(enabled("Connect1") && !enabled("Disconnect1"));
    }

    // Quick Connect to another profile while connected ends the session
    // first: the new server is the one listed and the one the next request
    // goes to.
    void quickConnectSwitchesServers() {
        ScriptedFtpServer first(LoggedIn(QList<FtpStep>{kSyst} + listingSteps(kSessionListing, "/www") + QList<FtpStep>{kBye}));
        ScriptedFtpServer second(LoggedIn(QList<FtpStep>{kSyst} + listingSteps(kSubListing, "/other")
                                          + listingSteps(kSubListing, "/other")));
        saveProfile(second.port());
        tovrix::SiteProfile p = *tovrix::FtpSettingsStore().LoadProfile("Site");
        p.name = "First";
        p.port = QString::number(first.port());
        QVERIFY(tovrix::FtpSettingsStore().SaveProfile(p));
        ScriptedUi ui;
        TFormMain* w = openWindow();
        w->ComboQuick->setCurrentText("First");
        w->Command("QuickConnect1")->trigger();
        QCOMPARE(w->CurrentRemoteDir, "/www");

        w->ComboQuick->setCurrentText("Site");
        QVERIFY(enabled("QuickConnect1"));
        w->Command("QuickConnect1")->trigger();
        QCOMPARE(first.commands().last(), "QUIT");
        QCOMPARE(second.commands(), AfterLogin({"SYST", "PASV", "LIST", "PWD"}));
        QCOMPARE(w->CurrentRemoteDir, "/other");
        QCOMPARE(w->StatusText(1), "Current Directory - /other");
        QCOMPARE(captions(w->RemoteFiles), QStringList{"index.html"});
        QVERIFY(w->FTPC1->Connected());
        w->Command("RefreshRemoteListing1")->trigger();
        QCOMPARE(second.commands().mid(6), (QStringList{"PASV", "LIST", "PWD"}));
        QCOMPARE(first.commands().size(), 7);
    }

    // A connection that fails says which server could not be reached, and
    // nothing more is asked of it.
    void refusedConnectionNamesTheServer() {
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        saveProfile(port);
        ScriptedUi ui; // logged, not boxed
        TFormMain* w = openWindow();
        w->Command("QuickConnect1")->trigger();
        const QStringList errors = log().split('\n').filter("Error");
        QCOMPARE(errors, QStringList{QString("Error: Could not connect to 127.0.0.1 port %1: 500 Connection refused "
                                             "(Winsock error #10061)")
                                         .arg(port)});
    }

    // Something other than an FTP server on the port, greeting with 64 KB of
    // random bytes: the log shows one short line of them, and the failure
    // says what answered, not what it sent.
    void garbageGreeting() {
        QByteArray garbage(64 * 1024, Qt::Uninitialized);
        QRandomGenerator(43).fillRange(reinterpret_cast<quint32*>(garbage.data()), garbage.size() / 4);
        ScriptedFtpServer server({{Reply(garbage)}});
        saveProfile(server.port());
        ScriptedUi ui; // logged, not boxed
        TFormMain* w = openWindow();
        w->Command("QuickConnect1")->trigger();
        const QStringList lines = log().split('\n');
        const QStringList heard = lines.filter(QRegularExpression("^< "));
        QCOMPARE(heard.size(), 1);
        QVERIFY(heard[0].size() <= 2 + 80 + 3);
        QCOMPARE(lines.filter("Error"), QStringList{QString("Error: Could not connect to 127.0.0.1 port %1: 500 not an "
                                                            "FTP server")
                                                        .arg(server.port())});
        QVERIFY(!w->FTPC1->Connected());
    }

    // A server that never ends its greeting: the attempt ends at the
    // reply's time bound (narrowed here) with a short error in the log, not
    // when the server stops talking. Of lines without end the log keeps
    // the first, then how many more came.
    void greetingWithoutEnd_data() {
        QTest::addColumn<bool>("lines");
        QTest::newRow("lines") << true;
        QTest::newRow("one line") << false;
    }
    void greetingWithoutEnd() {
        QFETCH(bool, lines);
        ScriptedFtpServer server({{Reply("220-start\r\n"), lines ? EndlessLines("220-more\r\n") : EndlessLine()}});
        saveProfile(server.port());
        ScriptedUi ui; // logged, not boxed
        TFormMain* w = openWindow();
        // Long enough for the lines the log keeps to come, however busy
        // the machine.
        w->FTPC1->Limits.replyMs = 2000;
        w->Command("QuickConnect1")->trigger();
        const QStringList logged = log().split('\n');
        QCOMPARE(logged.filter("Error"),
                 QStringList{QString("Error: Could not connect to 127.0.0.1 port %1: 500 The server's greeting did "
                                     "not end within 2 seconds")
                                 .arg(server.port())});
        const int shown = ftp::ReplyLimits().lines;
        QCOMPARE(logged.filter(QRegularExpression("^< ")).size(), lines ? shown : 2);
        QCOMPARE(logged.filter(QRegularExpression("^! \\d+ more lines of the reply were read and left out$")).size(),
                 lines ? 1 : 0);
        QVERIFY(logged.size() < shown + 20);
        QVERIFY(!w->FTPC1->Connected());
        QCOMPARE(w->windowTitle(), "Tovrix - No Connection");
    }

    // A long reply that ends is taken, and the session goes on: Send
    // Command "STAT big" on a folder of 20,000 entries (past 10,000 lines
    // and 1 MiB), then a listing. The log shows the reply's last line.
    void longReplyKeepsTheSession() {
        QByteArray status = "213-Status of \"/www/big\":\r\n";
        for (int i = 0; i < 20000; ++i)
            status += "-rw-r--r--   1 ann  web  " + QByteArray::number(i) + " Jan  5 12:30 page" + QByteArray::number(i)
                      + ".html\r\n";
        status += "213 End of status.\r\n";
        ScriptedFtpServer server(LoggedIn(QList<FtpStep>{kSyst} + listingSteps(kSessionListing, "/www")
                                          + QList<FtpStep>{{Reply(status)}} + listingSteps(kSubListing, "/www")));
        ScriptedUi ui;
        TFormMain* w = quickConnected(server);
        ui.expectInput("STAT big", "Type in a command");
        w->Command("SendCommand1")->trigger();
        QVERIFY(ui.allAnswered());
        QVERIFY(w->FTPC1->Connected());
        QVERIFY(log().endsWith("< 213 End of status.\n..Ready"));
        w->Command("RefreshRemoteListing1")->trigger();
        QCOMPARE(server.commands().mid(6), (QStringList{"STAT big", "PASV", "LIST", "PWD"}));
        QCOMPARE(captions(w->RemoteFiles), QStringList{"index.html"});
        QVERIFY2(!log().contains("Error"), qPrintable(log()));
    }

    // A reply that trickles after login, a byte now and then and never a
    // line end: the wait ends at the reply's time bound (narrowed here),
    // not at the silence time-out, which every byte starts again.
    void tricklingReplyEnds() {
        ScriptedFtpServer server(LoggedIn({{EndlessLines("2", 50)}}));
        saveProfile(server.port());
        ScriptedUi ui; // logged, not boxed
        TFormMain* w = openWindow();
        w->FTPC1->Limits.replyMs = 500;
        // Where the wait would go on, this ends it (and the error logged
        // is then another).
        QTimer::singleShot(60000, w, [w] { w->FTPC1->AbortAsync(); });
        w->Command("QuickConnect1")->trigger();
        QCOMPARE(server.commands(), AfterLogin({"SYST"}));
        QCOMPARE(log().split('\n').filter("Error"),
                 QStringList{"Error: 500 The server's reply did not end within 0.5 seconds"});
        QVERIFY(!w->FTPC1->Connected());
        QCOMPARE(w->windowTitle(), "Tovrix - No Connection");
    }

    // Disconnect is there while a command waits, and ends the wait: the
    // server takes SYST and never answers.
    void disconnectWhileACommandWaits() {
        ScriptedFtpServer server(LoggedIn());
        saveProfile(server.port());
        ScriptedUi ui; // logged, not boxed
        TFormMain* w = openWindow();
        // Where Disconnect does nothing, the wait ends here, logged as
        // "426 Timeout".
        w->FTPC1->Timeout = 60;
        bool offered = false;
        server.onCommand = [&](const QString& command) {
            if (command == "SYST")
                QTimer::singleShot(200, w, [&] {
                    offered = w->Command("Disconnect1")->isEnabled() && w->Command("TBDisconnect")->isEnabled();
                    w->Command("TBDisconnect")->trigger();
                });
        };
        w->Command("QuickConnect1")->trigger();
        QVERIFY(offered);
        QVERIFY(!w->FTPC1->Connected());
        QCOMPARE(server.commands(), AfterLogin({"SYST"}));
        QCOMPARE(log().split('\n').filter("Error"), QStringList{"Error: 426 Operation aborted."});
        QCOMPARE(w->windowTitle(), "Tovrix - No Connection");
        QVERIFY(w->Command("Connect1")->isEnabled());
    }

    // The log keeps its last lines only: a server that talks on after the
    // listing fills it up to LogHistory lines, the newest kept.
    void logKeepsItsLastLines() {
        QList<FtpStep> script = LoggedIn(QList<FtpStep>{kSyst} + listingSteps(kSessionListing, "/www"));
        script.last() << EndlessLines("noise\r\n");
        ScriptedFtpServer server(script);
        saveProfile(server.port());
        ScriptedUi ui;
        TFormMain* w = openWindow();
        int heard = 0;
        w->FTPC1->OnResponse = [&heard](QObject*) { ++heard; };
        w->Command("QuickConnect1")->trigger();
        QVERIFY(w->FTPC1->Connected());
        QTRY_VERIFY(heard > TFormMain::LogHistory + 1000);
        QCOMPARE(w->Memo1->blockCount(), TFormMain::LogHistory);
        QVERIFY(!log().contains("Initializing"));
        QCOMPARE(log().split('\n').last(), "< noise");
    }

    // A request that cannot even start is logged with its reason: here the
    // listing in active mode over IPv6.
    void callThatCannotStartIsLogged() {
        ScriptedFtpServer server(LoggedIn({kSyst}), QHostAddress(QHostAddress::LocalHostIPv6));
        if (!server.isListening())
            QSKIP("This machine has no IPv6 loopback address");
        saveProfile(server.port(), false);
        tovrix::SiteProfile p = *tovrix::FtpSettingsStore().LoadProfile("Site");
        p.host = "::1";
        QVERIFY(tovrix::FtpSettingsStore().SaveProfile(p));
        ScriptedUi ui;
        TFormMain* w = openWindow();
        w->Command("QuickConnect1")->trigger();
        QCOMPARE(server.commands(), AfterLogin({"SYST"}));
        QVERIFY(log().split('\n').contains("Error: PORT needs an IPv4 control connection"));
        QVERIFY(w->FTPC1->Connected());
    }

    // A folder whose name holds an arrow is entered as itself; only a
    // link leads elsewhere.
    void folderNamedWithAnArrow() {
        ScriptedFtpServer server(LoggedIn(
            QList<FtpStep>{kSyst} + listingSteps("drwxr-xr-x   2 ann  web      4096 Jan  5 12:30 a->b\r\n", "/")
            + QList<FtpStep>{{Reply("250 OK\r\n")}}
            + listingSteps("drwxr-xr-x   2 ann  web      4096 Jan  5 12:30 x -> y\r\n", "/a->b")
            + QList<FtpStep>{{Reply("250 OK\r\n")}} + listingSteps(kSubListing, "/a->b/x -> y")));
        ScriptedUi ui;
        TFormMain* w = quickConnected(server);
        doubleClick(w->RemoteDirs, 0);
        QCOMPARE(server.commands().mid(6, 1), QStringList{"CWD a->b"});
        QCOMPARE(w->CurrentRemoteDir, "/a->b");
        doubleClick(w->RemoteDirs, 0);
        QCOMPARE(server.commands().mid(10, 1), QStringList{"CWD x -> y"});
        QCOMPARE(w->CurrentRemoteDir, "/a->b/x -> y");
    }

    void quickConnectWithoutAProfile() {
        ScriptedUi ui;
        ui.expectMessage(Ui::Ok, "There is no profile name to connect to!");
        TFormMain* w = openWindow();
        w->Command("QuickConnect1")->trigger();
        QVERIFY(ui.allAnswered());
        QVERIFY(!log().contains("..Looking for DNS"));
    }

    void loginValues_data() {
        QTest::addColumn<bool>("proxy");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("port");
        QTest::addColumn<bool>("passive");
        // The port box serves either way; without a proxy, active mode.
        QTest::newRow("direct") << false << "site.example" << "ann" << "2121" << false;
        QTest::newRow("through a proxy") << true << "proxy.example" << "ann@site.example" << "2121" << true;
    }
    void loginValues() {
        QFETCH(bool, proxy);
        TFormMain* w = openWindow();
        TLogForm form(*w);
        form.Host_Edit->setText("site.example");
        form.User_Edit->setText("ann");
        form.Pass_Edit->setText("pw");
        form.CheckProxy->setChecked(proxy);
        form.Proxy_Edit->setText("proxy.example");
        form.Port_Edit->setText("2121");
        QCOMPARE(form.Pass_Edit->echoMode(), QLineEdit::Password);
        form.Button1->click();
        QVERIFY(!form.LoginCancelled);
        QTEST(w->LoginHost, "host");
        QTEST(w->LoginUser, "user");
        QCOMPARE(w->LoginPassword, "pw");
        QTEST(w->LoginPort, "port");
        QTEST(w->LoginPassive, "passive");
    }

    void loginNeedsHostUserAndPassword() {
        TFormMain* w = openWindow();
        for (const char* empty : {"Host_Edit", "User_Edit", "Pass_Edit"}) {
            TLogForm form(*w);
            for (QLineEdit* edit : {form.Host_Edit, form.User_Edit, form.Pass_Edit})
                edit->setText(edit->objectName() == empty ? "" : "x");
            ScriptedUi ui;
            ui.expectMessage(Ui::Ok, "You must provide a username, password and host address to connect");
            form.Button1->click();
            QVERIFY(form.LoginCancelled);
            QCOMPARE(ui.asked().first().caption, "Login Error");
        }
    }

    // A profile picked in the dialog fills it; a double click connects.
    void loginDialogTakesAProfile() {
        tovrix::SiteProfile p;
        p.name = "Mirror";
        p.proxy = true;
        p.proxyName = "proxy.example";
        p.host = "mirror.example";
        p.user = "ann";
        p.password = "pw";
        p.port = "2121";
        p.anonymous = true;
        QVERIFY(tovrix::FtpSettingsStore().SaveProfile(p));
        TFormMain* w = openWindow();
        TLogForm form(*w);
        QCOMPARE(form.List_Prof->count(), 1);
        QListWidgetItem* item = form.List_Prof->item(0);
        item->setSelected(true);
        emit form.List_Prof->itemDoubleClicked(item);
        QCOMPARE(form.Edit_Name->text(), "Mirror");
        QCOMPARE(form.Host_Edit->text(), "mirror.example");
        QVERIFY(form.Proxy_Edit->isEnabled());
        QCOMPARE(form.Proxy_Edit->text(), "proxy.example");
        QCOMPARE(form.User_Edit->text(), "anonymous"); // the Anonymous box puts it in last
        QCOMPARE(form.Port_Edit->text(), "2121");
        QVERIFY(!form.LoginCancelled);
        QCOMPARE(w->LoginUser, "anonymous@mirror.example");
    }

    // Closing the dialog without Connect connects nothing; Connect through
    // a proxy logs in as user@host in passive mode on the port typed.
    void connectThroughTheLoginDialog() {
        ScriptedFtpServer server(LoggedIn(QList<FtpStep>{kSyst} + listingSteps(kSessionListing, "/")));
        TFormMain* w = openWindow();
        ScriptedUi ui;
        ui.expectDialog(
            [](QDialog& d) {
                QTest::keyClick(&d, Qt::Key_Escape);
                return d.result();
            },
            "LogForm");
        ui.expectDialog(
            [&](QDialog& d) {
                auto& form = static_cast<TLogForm&>(d);
                form.Host_Edit->setText("site.example");
                form.User_Edit->setText("ann");
                form.Pass_Edit->setText("pw");
                form.CheckProxy->setChecked(true);
                form.Proxy_Edit->setText("127.0.0.1");
                form.Port_Edit->setText(QString::number(server.port()));
                form.Button1->click();
                return d.result();
            },
            "LogForm");
        w->Command("Connect1")->trigger();
        QVERIFY(!log().contains("..Looking for DNS"));
        w->Command("TBConnect")->trigger();
        QVERIFY(ui.allAnswered());
        QCOMPARE(server.commands(), (QStringList{"USER ann@site.example", "PASS pw", "SYST", "PASV", "LIST", "PWD"}));
        QCOMPARE(captions(w->RemoteDirs), (QStringList{"cgi-bin", "www -> public_html"}));
    }

    // An empty port is FTP's own, 21: a profile saved with the box cleared
    // ("Port=") shows 21 and connects there, by Quick Connect or through
    // the dialog, also when the box is emptied there. The connection goes
    // through a SOCKS proxy of the test's own, which notes the port asked
    // and refuses: no port 21 is ever reached.
    void emptyPortIsTwentyOne_data() {
        QTest::addColumn<bool>("dialog");
        QTest::newRow("Quick Connect") << false;
        QTest::newRow("dialog") << true;
    }
    void emptyPortIsTwentyOne() {
        QFETCH(bool, dialog);
        RefusingSocks5 socks;
        QVERIFY(socks.isListening());
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::Socks5Proxy, "127.0.0.1", socks.serverPort()));
        const auto noProxy = qScopeGuard([] { QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy); });
        tovrix::SiteProfile p;
        p.name = "Site";
        p.host = kUnreached;
        p.user = "ann";
        p.password = "pw";
        p.port = "";
        QVERIFY(tovrix::FtpSettingsStore().SaveProfile(p));
        QVERIFY(readFile(tovrix::FtpSettingsStore::AccountsFile()).contains("\r\nPort=\r\n"));
        TFormMain* w = openWindow();
        ScriptedUi ui; // a failure is logged, not boxed
        QString shownPort;
        if (dialog) {
            ui.expectDialog(pickFirstProfile(shownPort, ""), "LogForm");
            w->Command("Connect1")->trigger();
            QCOMPARE(shownPort, "21");
        } else {
            w->Command("QuickConnect1")->trigger();
        }
        QVERIFY(ui.allAnswered());
        // Qt's socket may try more than once.
        QStringList asked = socks.asked;
        asked.removeDuplicates();
        QCOMPARE(asked, QStringList{QString(kUnreached) + ":21"});
        QCOMPARE(w->FTPC1->Port, "21");
        const QStringList errors = log().split('\n').filter("Error");
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].startsWith(QString("Error: Could not connect to %1 port 21: ").arg(kUnreached)),
                 qPrintable(errors[0]));
        QVERIFY(!log().contains("Unknown port"));
    }

    // A profile picked with the mouse in the dialog connects to its own
    // port without a proxy too, as Quick Connect does.
    void loginDialogUsesTheProfilesPort() {
        const QByteArray listing = "-rw-r--r--   1 ann  web        42 Feb  1 08:00 index.html\r\n";
        ScriptedFtpServer server(
            LoggedIn(QList<FtpStep>{kSyst, {Reply("200 PORT command successful\r\n")},
                                    {Reply("150 Here comes the listing\r\n"), PortConnect(), SendData(listing),
                                     CloseData(), Reply("226 Done\r\n")},
                                    {Reply("257 \"/\" is the current directory\r\n")}}));
        saveProfile(server.port());
        TFormMain* w = openWindow();
        ScriptedUi ui;
        QString shownPort;
        ui.expectDialog(pickFirstProfile(shownPort), "LogForm");
        w->Command("Connect1")->trigger();
        QVERIFY(ui.allAnswered());
        QCOMPARE(shownPort, QString::number(server.port()));
        QCOMPARE(w->LoginPort, QString::number(server.port()));
        QVERIFY2(!log().contains("port 21"), qPrintable(log()));
        QCOMPARE(server.commands().mid(0, 3), (QStringList{"USER user", "PASS secret", "SYST"}));
        QVERIFY(server.commands().at(3).startsWith("PORT 127,0,0,1,"));
        QCOMPARE(server.commands().mid(4), (QStringList{"LIST", "PWD"}));
        QCOMPARE(captions(w->RemoteFiles), QStringList{"index.html"});
    }

    // Reply 530 asks for user and password again, the password masked, and
    // logs in with them; the listing follows.
    void refusedPasswordAsksAgain() {
        ScriptedFtpServer server(QList<FtpStep>{{Reply("220 Ready\r\n")},
                                                {Reply("331 Password required\r\n")},
                                                {Reply("530 Login incorrect\r\n")},
                                                {Reply("331 Password required\r\n")},
                                                {Reply("230 Logged in\r\n")},
                                                kSyst}
                                 + listingSteps(kSessionListing, "/"));
        ScriptedUi ui;
        ui.expectBeep();
        ui.expectInput("ann", "Please enter your username");
        ui.expectInput("right", "Please enter your password");
        TFormMain* w = quickConnected(server);
        QVERIFY(ui.allAnswered());
        QCOMPARE(ui.beeps(), 1);
        QCOMPARE(ui.asked()[0].caption, "Invalid Login");
        QVERIFY(!ui.asked()[0].password);
        QVERIFY(ui.asked()[1].password);
        QCOMPARE(server.commands(), (QStringList{"USER user", "PASS secret", "USER ann", "PASS right", "SYST",
                                                 "PASV", "LIST", "PWD"}));
        QCOMPARE(w->LoginUser, "ann");
        QVERIFY(!log().contains("right"));
        QCOMPARE(captions(w->RemoteFiles), (QStringList{"My Page.html", "logo.png"}));
    }

    // Leaving a box empty gives up: the session that is not logged in ends,
    // and nothing asks again.
    void refusedPasswordGivenUp_data() {
        QTest::addColumn<std::optional<QString>>("user");
        QTest::addColumn<std::optional<QString>>("password");
        QTest::newRow("no user") << std::optional<QString>("") << std::optional<QString>("pw");
        QTest::newRow("password cancelled") << std::optional<QString>("ann") << std::optional<QString>();
    }
    void refusedPasswordGivenUp() {
        QFETCH(std::optional<QString>, user);
        QFETCH(std::optional<QString>, password);
        ScriptedFtpServer server(QList<FtpStep>{{Reply("220 Ready\r\n")},
                                                {Reply("331 Password required\r\n")},
                                                {Reply("530 Login incorrect\r\n")},
                                                kBye});
        ScriptedUi ui;
        ui.expectInput(user, "username");
        ui.expectInput(password, "password");
        ui.expectMessage(Ui::Ok, "You can not connect to the remote host: Invalid Username and Password");
        TFormMain* w = quickConnected(server);
        QVERIFY(ui.allAnswered());
        QCOMPARE(ui.asked().last().caption, "Invalid Login");
        QCOMPARE(server.commands(), (QStringList{"USER user", "PASS secret", "QUIT"}));
        QTRY_COMPARE(w->windowTitle(), "Tovrix - No Connection");
        QVERIFY(enabled("Connect1"));
    }

    // A failed request is logged with the server's reply and starts nothing
    // more; only reply 530 itself asks for a login.
    void failedRequestIsLogged() {
        ScriptedFtpServer server(LoggedIn(QList<FtpStep>{kSyst} + listingSteps(kSessionListing, "/")
                                          + QList<FtpStep>{{Reply("550 No such folder\r\n")},
                                                           {Reply("5301 Odd reply\r\n")}}));
        ScriptedUi ui; // fails the test on a login prompt
        TFormMain* w = quickConnected(server);
        doubleClick(w->RemoteDirs, 0);
        QCOMPARE(server.commands().last(), "CWD cgi-bin");
        QVERIFY(log().split('\n').contains("Error: 550 No such folder"));
        QVERIFY(!log().contains("Directory is"));

        doubleClick(w->RemoteDirs, 0);
        QCOMPARE(server.commands().last(), "CWD cgi-bin");
        QVERIFY(log().split('\n').contains("Error: 5301 Odd reply"));
        QCOMPARE(captions(w->RemoteDirs), (QStringList{"cgi-bin", "www -> public_html"}));
    }

    // A server that stops answering: after the time-out the caption and the
    // status bar say the connection is gone, and the remote lists are empty.
    void timeOutDropsTheConnection() {
        ScriptedFtpServer server(LoggedIn({kSyst, {PasvOk()}}));
        ScriptedUi ui; // the time-out is logged, not boxed
        saveProfile(server.port());
        TFormMain* w = openWindow();
        // Logging in has the default time-out; the listing, whose server
        // goes silent after PASV, a short one.
        server.onCommand = [w](const QString& command) {
            if (command == "PASV")
                w->FTPC1->Timeout = 2;
        };
        w->Command("QuickConnect1")->trigger();
        QCOMPARE(server.commands(), AfterLogin({"SYST", "PASV", "LIST"}));
        QVERIFY(log().split('\n').contains("Error: 426 Timeout"));
        QVERIFY(log().split('\n').contains("..Command aborted"));
        QCOMPARE(w->windowTitle(), "Tovrix - No Connection");
        QCOMPARE(w->StatusText(1), "Disconnected");
        QVERIFY(!w->RemoteFiles->isEnabled());
        QVERIFY(enabled("Connect1"));
    }

    void listingAndDisconnectWithoutAConnection() {
        TFormMain* w = openWindow();
        w->RemoteFiles->addItem("kept.html", QIcon());
        ScriptedUi ui;
        ui.expectMessage(Ui::Ok, "Tovrix can not get a directory listing because there is no connection to a "
                                 "remote host!");
        ui.expectMessage(Ui::Ok, "You are already diconnected!");
        w->ParseRemoteListing();
        w->Disconnect1Click();
        QVERIFY(ui.allAnswered());
        QCOMPARE(captions(w->RemoteFiles), QStringList{"kept.html"});
    }

    // The local list follows the folder chosen in the tree and the refresh
    // command.
    void localFileList() {
        QTemporaryDir site, other;
        writeFile(site.filePath("index.html"), "12345");
        writeFile(site.filePath("empty.txt"), "");
        QDir(site.path()).mkdir("images");
        writeFile(other.filePath("a.css"), "p{}");
        ftptest::writeTovrixSettings({"Path=" + site.path()});
        TFormMain* w = openWindow();
        QCOMPARE(captions(w->List1), QStringList{"index.html"});
        const QFileInfo info(site.filePath("index.html"));
        QCOMPARE(w->List1->subItems(0),
                 (QStringList{"5", QLocale::system().toString(info.lastModified(), QLocale::ShortFormat)}));

        w->SelectFolder(other.path());
        QCOMPARE(captions(w->List1), QStringList{"a.css"});
        writeFile(other.filePath("b.js"), "x");
        QCOMPARE(captions(w->List1), QStringList{"a.css"});
        w->Command("RefreshLocalListing1")->trigger();
        QCOMPARE(captions(w->List1), (QStringList{"a.css", "b.js"}));
    }
};

OLV_TEST_MAIN(TestSession)
#include "tst_session.moc"
