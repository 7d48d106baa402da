// Tovrix's main window against fresh settings and cache folders per test.

#include "tests/support/ProtocolRunner.h"
#include "TovrixSettings.h"
#include "tests/support/Suites.h"
#include "tovrix/About.h"
#include "tovrix/Artwork.h"
#include "tovrix/Commands.h"
#include "platform/ElidedLabel.h"
#include "tovrix/FtpSettings.h"
#include "tovrix/Main.h"
#include "tovrix/Transfer.h"
#include "platform/Application.h"
#include "platform/Icons.h"
#include "platform/Maker.h"
#include "platform/Registry.h"
#include "platform/ShellFolderTree.h"
#include "tests/support/ScriptedUi.h"

#include <QAction>
#include <QComboBox>
#include <QHash>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSplitter>
#include <QMouseEvent>
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QUrl>
#include <memory>

using platform::Ui;
using testsupport::RecordingHelp;
using testsupport::RecordingShell;
using testsupport::ScriptedFtpServer;
using testsupport::ScriptedUi;
using tovrix::FileListView;
using tovrix::TFormMain;

namespace {

// Connects the window's client to the server as "user" / "secret".
bool connectTo(TFormMain* w, const ScriptedFtpServer& server) {
    // The host, port and account are set on the window's client before the connect runs through
    // the window's blocking call.
    w->FTPC1->HostName = "127.0.0.1";
    w->FTPC1->Port = QString::number(server.port());
    w->FTPC1->UserName = "user";
    w->FTPC1->PassWord = "secret";
    // Both parts must hold: the blocking call must succeed, and the client must report itself
    // connected afterwards.
    return w->Blocking(&TFtpClient::Connect) && w->FTPC1->Connected();
}

// Colour checks read the WindowText role of the widget's palette.
QColor textColour(const QWidget* w) {
    return w->palette().color(QPalette::WindowText);
}

} // namespace

// init gives each test a fresh temporary home, so settings, profiles and cache start empty.
// window_ owns the window under test.
class TestMainWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> home_;
    std::unique_ptr<TFormMain> window_;

    // The new window is constructed before the assignment destroys any earlier one, so for a
    // moment two windows exist.
    TFormMain* openWindow() {
        window_ = std::make_unique<TFormMain>();
        return window_.get();
    }
    // Closes the window as the user does, then ends it as the program does.
    void closeAndEnd() {
        // close() must run the window's own close handling and report acceptance. reset then
        // destroys the window, so the next openWindow starts from what this one left in the
        // settings.
        QVERIFY(window_->close());
        window_.reset();
    }
    // The enabled menu items and buttons, in table order.
    QStringList enabledCommands() const {
        // Rows are walked in commandTable order, keeping only Item and Button rows whose action is
        // enabled, so menus never appear in the result.
        QStringList on;
        for (const platform::Row& row : tovrix::commandTable())
            if ((row.kind == platform::Kind::Item || row.kind == platform::Kind::Button)
                && window_->Command(row.name)->isEnabled())
                on << row.name;
        return on;
    }

private slots:
    // The home folder is swapped before each test; the previous QTemporaryDir is removed as it is
    // replaced.
    void init() {
        home_ = std::make_unique<QTemporaryDir>();
        ftptest::useHome(home_->path());
    }
    // The window is dropped here, while its home folder still exists; init replaces the folder
    // only afterwards.
    void cleanup() { window_.reset(); }

    void firstStart() {
        TFormMain* w = openWindow();
        // Constructing a window sets the global tovrix::FormMain to it.
        QCOMPARE(tovrix::FormMain, w);
        QCOMPARE(w->windowTitle(), "Tovrix");
        QCOMPARE(w->size(), QSize(640, 455));
        QCOMPARE(w->minimumSize(), QSize(640, 440));
        const QPoint screenCentre = w->screen()->availableGeometry().center();
        // The window must be centred on the screen's available area, within 12 pixels of Manhattan
        // distance.
        QVERIFY((w->geometry().center() - screenCentre).manhattanLength() <= 12);
        // With no stored Path, the selected folder is the program's own directory.
        QCOMPARE(w->SelectedFolder(), QCoreApplication::applicationDirPath());
        // The listing file lies in a folder of this run's own, which only
        // the user may enter; a second copy of the program has another.
        const QFileInfo listingFolder(QFileInfo(w->ListingFile).path());
        QCOMPARE(QFileInfo(w->ListingFile).fileName(), "FTPDIR.TXT");
        QCOMPARE(listingFolder.dir().path(), home_->path() + "/cache/Olvendra");
        // The mask 0x0077 covers all group and other permission bits in QFile::Permissions, so
        // none may be set.
        QCOMPARE(listingFolder.permissions() & 0x0077, QFile::Permissions());
        {
            // A second window must get a different listing folder. Because constructing it
            // repoints tovrix::FormMain, the global is set back to w before the second window is
            // destroyed.
            TFormMain second;
            QVERIFY(QFileInfo(second.ListingFile).path() != listingFolder.filePath());
            tovrix::FormMain = w;
        }

        QCOMPARE(w->Memo1->toPlainText(),
                 QString("Initializing Qt Network %1\nStatus: Running").arg(qVersion()));
        // The remote lists stay disabled until a connection exists.
        QVERIFY(!w->RemoteDirs->isEnabled());
        QVERIFY(!w->RemoteFiles->isEnabled());
        QCOMPARE(w->List1->viewStyle(), FileListView::vsReport);
        QVERIFY(w->Radio1->isChecked());
        // The checked transfer mode is drawn teal (0,128,128) and the other red;
        // transferModeColours checks the swap.
        QCOMPARE(textColour(w->Radio1), QColor(0, 128, 128));
        QCOMPARE(textColour(w->Radio2), QColor(Qt::red));
        for (QToolBar* bar : {w->Toolbar1, w->Toolbar2, w->Toolbar3}) {
            QVERIFY(bar->isVisible());
            QCOMPARE(w->toolBarArea(bar), Qt::TopToolBarArea);
        }
        // The profile box sits between Disconnect and Quick Connect.
        QCOMPARE(w->Toolbar1->actions().indexOf(w->Command("TBQuickConnect")),
                 w->Toolbar1->actions().indexOf(w->Command("TBDisconnect")) + 2);

        // Nothing connected, nothing selected: the local folder commands
        // (also in the drop-down menus), the tools, View and Help.
        QCOMPARE(enabledCommands(),
                 QStringList({"LocalDirectory3", "LocalDirectory4", "CreateLocalDirectory1", "Connect1",
                              "QuickConnect1", "Profiles1", "Exit1", "Local1", "LocalDirectory1",
                              "LocalDirectory2", "QuickConnectBar1", "MainToolbar1", "TransferModeBar1",
                              "IconView1", "ListView1", "SmallIcons1", "ReportView1", "RefreshLocalListing1",
                              "Ping1", "DnsLookup1", "URLValidation1", "AboutTovrix1", "HelpContents1",
                              "HelpIndex1", "OlvendraOnline1", "TBConnect", "TBQuickConnect", "TBDelete",
                              "ToolbarButton971", "TBRename", "TBLgIcons", "TBList", "TBSmIcons",
                              "TBDetails"}));
        for (const char* checked : {"QuickConnectBar1", "MainToolbar1", "TransferModeBar1", "ReportView1",
                                    "TBDetails"})
            QVERIFY2(w->Command(checked)->isChecked(), checked);
        QCOMPARE(w->Command("QuickConnect1")->shortcut(), QKeySequence(Qt::Key_F2));
        QCOMPARE(w->Command("Exit1")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F10));
    }

    // Every command of the table has its handler.
    void everyCommandBuilt() {
        // UnbuiltHandlers lists the table rows without a handler, so an empty list means every row
        // has one.
        QCOMPARE(TFormMain::UnbuiltHandlers(), QStringList());
    }

    // Each item of a menu, sub-menus too, has a letter of its own: the key
    // runs it at once. In the remote folders' menu R creates a folder.
    void everyMenuItemHasALetterOfItsOwn() {
        // The key is the row's place, a blank, then its mnemonic, so two rows in the same menu
        // sharing a letter fail with both names.
        QHash<QString, const char*> taken; // menu and letter -> item
        for (const platform::Row& row : tovrix::commandTable()) {
            if (row.kind != platform::Kind::Item && row.kind != platform::Kind::Menu)
                continue;
            // QKeySequence::mnemonic returns the &-marked letter as an Alt key sequence, and an
            // empty sequence when the caption has none.
            const QKeySequence letter = QKeySequence::mnemonic(QString::fromUtf8(row.caption));
            QVERIFY2(!letter.isEmpty(), row.name);
            const QString key = QString::fromUtf8(row.place) + u' ' + letter.toString();
            QVERIFY2(!taken.contains(key), qPrintable(QString("%1 and %2 share %3").arg(taken.value(key), row.name, key)));
            taken.insert(key, row.name);
        }

        ScriptedFtpServer server(ftptest::LoggedIn());
        TFormMain* w = openWindow();
        QVERIFY(connectTo(w, server));
        // Called so the enabled state reflects the new connection before the remote folders' menu
        // opens.
        w->SetControls();
        ScriptedUi ui;
        // The scripted answer cancels the prompt, so no folder is created on the server.
        ui.expectInput(std::nullopt, "Directory to Create:");
        QMenu* menu = w->Menu("PopRemoteDir");
        menu->popup(w->mapToGlobal(QPoint(10, 10)));
        // The key press must reach a menu that is actually shown.
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        // With R unique in this menu, one key press runs the item at once; the prompt being
        // answered proves it ran.
        QTest::keyClick(menu, Qt::Key_R);
        QVERIFY(ui.allAnswered());
        QVERIFY(menu->isHidden());
    }

    // A picture for every button, from the installed theme or drawn.
    void everyButtonHasAPicture() {
        // After the theme is set, each button's icon must give a non-null 16-pixel pixmap, whether
        // from the theme or drawn.
        platform::useIconTheme();
        for (const platform::Row& row : tovrix::commandTable())
            if (row.kind == platform::Kind::Button)
                QVERIFY2(!tovrix::artwork::commandIcon(row.icon).pixmap(16).isNull(), row.name);
        for (auto picture : {tovrix::artwork::PlainFile, tovrix::artwork::WebFile, tovrix::artwork::Folder})
            QVERIFY(!tovrix::artwork::listIcon(picture).isNull());
    }

    void storedSettings_data() {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<bool>("maximised");
        // An invalid QRect means the test expects the designed size and does not check the
        // position.
        QTest::addColumn<QRect>("geometry"); // pos and size; null: the designed place
        QTest::newRow("maximised") << QStringList{"State=Max"} << true << QRect();
        QTest::newRow("normal") << QStringList{"State=Normal", "Top=40", "Left=50", "Height=480", "Width=700"}
                                << false << QRect(50, 40, 700, 480);
        // A single bad value, Height=tall, discards the stored size entirely: the window keeps
        // 640x455 instead of mixing Width=700 with a default height.
        QTest::newRow("not a number")
            << QStringList{"State=Normal", "Top=40", "Left=50", "Height=tall", "Width=700"} << false << QRect();
    }
    void storedSettings() {
        QFETCH(QStringList, stored);
        QFETCH(bool, maximised);
        QFETCH(QRect, geometry);
        QTemporaryDir site;
        // Path as Quillomatic writes it before it starts Tovrix.
        ftptest::writeTovrixSettings(stored + QStringList{"Path=" + site.path()});
        TFormMain* w = openWindow();
        QCOMPARE(w->SelectedFolder(), site.path());
        QCOMPARE(bool(w->windowState() & Qt::WindowMaximized), maximised);
        // Position and size are compared only for the valid rect; otherwise a normal window must
        // have its designed size.
        if (geometry.isValid())
            QCOMPARE(QRect(w->pos(), w->size()), geometry);
        else if (!maximised)
            QCOMPARE(w->size(), QSize(640, 455));
    }

    // Position, size, folder, a hidden Toolbar2 and Toolbar3 moved to the bottom must all survive
    // a close and a fresh window.
    void restartKeepsPlacementFolderAndToolbars() {
        QTemporaryDir folder;
        TFormMain* w = openWindow();
        w->move(60, 70);
        w->resize(720, 500);
        w->SelectFolder(folder.path());
        w->Command("MainToolbar1")->trigger();
        w->addToolBar(Qt::BottomToolBarArea, w->Toolbar3);
        closeAndEnd();

        w = openWindow();
        QCOMPARE(w->pos(), QPoint(60, 70));
        QCOMPARE(w->size(), QSize(720, 500));
        QCOMPARE(w->SelectedFolder(), folder.path());
        QVERIFY(w->Toolbar2->isHidden());
        QVERIFY(!w->Command("MainToolbar1")->isChecked());
        QCOMPARE(w->toolBarArea(w->Toolbar3), Qt::BottomToolBarArea);
    }

    // The two sides are equally high, the local one with the toolbars
    // above its lists; the log keeps a useful share of the window as it
    // grows.
    void panesShareTheHeight() {
        TFormMain* w = openWindow();
        QList<int> logHeights;
        for (const int height : {440, 601, 900}) {
            w->resize(700, height);
            // The resize may reach the window system later, so the height is awaited rather than
            // read at once.
            QTRY_COMPARE(w->height(), height);
            const int localBottom = w->PanelMain->mapTo(w, QPoint(0, w->PanelMain->height())).y();
            // The local side, measured from below the menu bar to the bottom of PanelMain, must
            // match the remote side's height within one pixel.
            QVERIFY(qAbs(localBottom - w->menuBar()->height() - w->RemoteMain->height()) <= 1);
            logHeights << w->Memo1->height();
        }
        // At the minimum height the log must still show at least four text lines. The later checks
        // demand that it grows, and more than doubles by 900.
        QVERIFY2(logHeights[0] >= 4 * w->Memo1->fontMetrics().lineSpacing(), qPrintable(QString::number(logHeights[0])));
        QVERIFY(logHeights[1] > logHeights[0]);
        QVERIFY(logHeights[2] > 2 * logHeights[0]);
    }

    // The local folder tree keeps its share of the width, its designed 180
    // of 640, as the window grows: a wide window shows deep folders whole.
    // The splitter sets another share, which the next start keeps.
    void folderTreeKeepsItsShareOfTheWidth() {
        TFormMain* w = openWindow();
        // The share is the folder tree's fraction of the two panels' combined width.
        const auto share = [&w] { return double(w->Panel1->width()) / (w->Panel1->width() + w->Panel2->width()); };
        QVERIFY2(qAbs(w->Panel1->width() - 180) <= 12, qPrintable(QString::number(w->Panel1->width())));
        w->resize(1600, 900);
        QTRY_COMPARE(w->width(), 1600);
        // At a width of 1600, keeping 180/640 = 0.28125 of the panels gives roughly 450 pixels,
        // hence the floor of 420 and the 0.01 tolerance.
        QVERIFY2(w->Panel1->width() >= 420, qPrintable(QString::number(w->Panel1->width())));
        QVERIFY(qAbs(share() - 180.0 / 640) < 0.01);

        // The user drags the splitter to the right.
        QSplitterHandle* handle = w->Splitter1->handle(1);
        const QPoint from = handle->rect().center();
        // Synthetic press, move and release events are sent straight to the handle, with global
        // positions mapped from the handle, so no real mouse is needed.
        const auto mouse = [handle](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
            QMouseEvent e(type, at, handle->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
            QApplication::sendEvent(handle, &e);
        };
        mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
        mouse(QEvent::MouseMove, from + QPoint(320, 0), Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, from + QPoint(320, 0), Qt::NoButton);
        const double dragged = share();
        // A drag of 320 pixels must push the tree past 45% of the width.
        QVERIFY2(dragged > 0.45, qPrintable(QString::number(dragged)));
        // The dragged share, not the designed one, must hold through a resize and through a
        // restart.
        w->resize(900, 600);
        QTRY_COMPARE(w->width(), 900);
        QVERIFY(qAbs(share() - dragged) < 0.01);
        closeAndEnd();

        w = openWindow();
        QCOMPARE(w->size(), QSize(900, 600));
        QVERIFY(qAbs(share() - dragged) < 0.01);
    }

    // Kinds map in pairs: 0–1 give Warning, 2–3 Information, 4–5 Error. Both 6 and -1 fall outside
    // these and give no icon.
    void messageBoxKinds_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<Ui::Icon>("icon");
        QTest::newRow("0") << 0 << Ui::Icon::Warning;
        QTest::newRow("1") << 1 << Ui::Icon::Warning;
        QTest::newRow("2") << 2 << Ui::Icon::Information;
        QTest::newRow("3") << 3 << Ui::Icon::Information;
        QTest::newRow("4") << 4 << Ui::Icon::Error;
        QTest::newRow("5") << 5 << Ui::Icon::Error;
        QTest::newRow("6") << 6 << Ui::Icon::None;
        QTest::newRow("-1") << -1 << Ui::Icon::None;
    }
    void messageBoxKinds() {
        QFETCH(int, kind);
        ScriptedUi ui;
        ui.expectMessage(Ui::Ok, "the text");
        // The return value is the scripted answer, Ok, and Ok is the only button offered.
        QCOMPARE(TFormMain::ShowMessageBox("the caption", "the text", kind), int(Ui::Ok));
        const ScriptedUi::Question& q = ui.asked().first();
        QCOMPARE(q.caption, "the caption");
        QTEST(q.icon, "icon");
        QCOMPARE(q.buttons, Ui::Buttons(Ui::Ok));
    }

    // An exception that reaches the application, and errors of the socket
    // layer when a transfer is cut off.
    void errorsReachingTheApplication_data() {
        // Only the two socket texts for a cut-off transfer count as a cancel; any other message
        // becomes an application error with the message appended.
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Ui::Icon>("icon");
        QTest::newRow("accepting canceled") << "Accepting Canceled" << "Transfer canceled"
                                            << "The current file transfer was cancelled!" << Ui::Icon::Warning;
        QTest::newRow("send aborted") << "Socket send aborted" << "Transfer canceled"
                                      << "The current file transfer was cancelled!" << Ui::Icon::Warning;
        QTest::newRow("anything else") << "disk full" << "Application Error"
                                       << "There was an error with Tovrix. Please report it to the vendor.\n"
                                          "The error message is: disk full"
                                       << Ui::Icon::Error;
    }
    void errorsReachingTheApplication() {
        QFETCH(QString, message);
        ScriptedUi ui;
        ui.expectMessage(Ui::Ok);
        TFormMain* w = openWindow();
        // The window must be open, because the report also writes "Message: " plus the text into
        // status panel 1 and beeps once.
        platform::Application::reportException(message);
        QCOMPARE(ui.beeps(), 1);
        const ScriptedUi::Question& q = ui.asked().first();
        QTEST(q.caption, "caption");
        QTEST(q.text, "text");
        QTEST(q.icon, "icon");
        QCOMPARE(w->StatusText(1), "Message: " + message);
    }

    // A blocking call through the window: the hourglass and the busy state
    // while it waits, the client's conversation in the log and the status
    // bar, and an error while connected aborts the connection.
    void blockingCallAndErrorWhileConnected() {
        ScriptedFtpServer server(ftptest::LoggedIn());
        TFormMain* w = openWindow();
        bool busyDuring = false;
        Qt::CursorShape cursorDuring = Qt::ArrowCursor;
        QString statusDuringPass;
        // The hook runs on each command the server receives while the window's blocking call is
        // still waiting, so it samples the state during the call.
        server.onCommand = [&](const QString& command) {
            if (command.startsWith("PASS"))
                statusDuringPass = w->StatusText(0);
            busyDuring = w->BlockingCallRunning();
            if (const QCursor* c = QApplication::overrideCursor())
                cursorDuring = c->shape();
        };
        QVERIFY(connectTo(w, server));
        QVERIFY(busyDuring);
        QCOMPARE(cursorDuring, Qt::WaitCursor);
        QVERIFY(!w->BlockingCallRunning());
        QVERIFY(!QApplication::overrideCursor());
        // The password is masked as "****" both in the log and in the status text shown while PASS
        // is sent.
        QVERIFY(w->Memo1->toPlainText().contains("> PASS ****"));
        QVERIFY(!w->Memo1->toPlainText().contains("secret"));
        QCOMPARE(statusDuringPass, "Executing Command: PASS ****");
        // The status text shown during the call is cleared once the client is ready.
        QCOMPARE(w->StatusText(0), ""); // cleared once the client is ready
        // Connected and idle: the commands that use the client are on.
        QVERIFY(w->Command("SendCommand1")->isEnabled());

        ScriptedUi ui;
        ui.expectMessage(Ui::Ok, "broken");
        // An error while connected shows its message and then drops the connection.
        w->DoError("broken");
        QVERIFY(!w->FTPC1->Connected());
    }

    // Names, paths and replies that hold markup are shown as the text they
    // are, wherever they appear: a hostile server's folder name draws no
    // heading and no picture.
    void markupShownAsText() {
        // The same markup comes back as a folder name, as part of a file name, and inside the
        // current-directory reply.
        const QByteArray hostile = "<img src=logo.png><h1 style=color:red>BIG";
        // The replies run in order after login: system type, passive mode, the listing on the data
        // connection, then the current-directory reply.
        const QList<testsupport::FtpStep> script{
            {testsupport::Reply("215 UNIX Type: L8\r\n")},
            {ftptest::PasvOk()},
            {testsupport::Reply("150 Listing\r\n"),
             testsupport::SendData("drwxr-xr-x 2 o g 1 Jan 5 12:30 " + hostile + "\r\n"
                                   "-rw-r--r-- 1 o g 1 Jan 5 12:30 " + hostile + ".html\r\n"),
             testsupport::CloseData(), testsupport::Reply("226 Done\r\n")},
            {testsupport::Reply("257 \"/" + hostile + "\" is current\r\n")}};
        ScriptedFtpServer server(ftptest::LoggedIn(script));
        tovrix::SiteProfile p;
        p.name = "Site";
        p.host = "127.0.0.1";
        p.user = "user";
        p.password = "secret";
        p.port = QString::number(server.port());
        p.passive = true;
        QVERIFY(tovrix::FtpSettingsStore().SaveProfile(p));
        TFormMain* w = nullptr;
        {
            ScriptedUi ui;
            w = openWindow();
            w->Command("QuickConnect1")->trigger();
        }
        // The status shows the server's path exactly, markup included.
        QCOMPARE(w->StatusText(1), "Current Directory - /" + QString::fromLatin1(hostile));
        QCOMPARE(w->RemoteDirs->caption(0), QString::fromLatin1(hostile));

        tovrix::TSendForm progress(*w);
        progress.RemLabel->setText("/" + QString::fromLatin1(hostile) + ".html");
        progress.LocLabel->setText("/home/ann/" + QString::fromLatin1(hostile) + ".html");
        // Every QLabel in the window and in the progress form must use Qt::PlainText, so a label
        // added later fails here until it does the same.
        for (QWidget* place : std::initializer_list<QWidget*>{w, &progress})
            for (const QLabel* label : place->findChildren<QLabel*>())
                QVERIFY2(label->textFormat() == Qt::PlainText, qPrintable(label->objectName()));

        // Message boxes, through the real Ui.
        QStringList shown;
        // The zero-delay timer fires inside the message box's own event loop, reads the real
        // QMessageBox and accepts it, so ShowMessageBox returns.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            shown << box->text() << QString::number(box->textFormat());
            box->accept();
        });
        TFormMain::ShowMessageBox("File Download Error", QString::fromLatin1(hostile), 0);
        QCOMPARE(shown, (QStringList{QString::fromLatin1(hostile), QString::number(Qt::PlainText)}));
        // And an input box whose prompt names a file.
        shown.clear();
        // The input dialog is inspected the same way and rejected, so inputQuery returns.
        QTimer::singleShot(0, [&] {
            auto* input = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            QVERIFY(input);
            for (const QLabel* label : input->findChildren<QLabel*>())
                shown << label->text() << QString::number(label->textFormat());
            input->reject();
        });
        QString value;
        Ui::instance().inputQuery("Rename File", "New name for the file \"" + QString::fromLatin1(hostile) + "\":", value);
        QCOMPARE(shown, (QStringList{"New name for the file \"" + QString::fromLatin1(hostile) + "\":",
                                     QString::number(Qt::PlainText)}));
    }

    // Long texts fit their places: the status panels share a wider
    // window's width and cut what they still cannot hold in the middle,
    // never widening the window; the size columns hold sizes past 1 GB.
    void longTextsFitTheirPlaces() {
        TFormMain* w = openWindow();
        w->resize(1000, 500);
        QTRY_COMPARE(w->width(), 1000);
        const QString status = "Current Directory - /home/" + QString(300, 'd') + "/www";
        w->SetStatusText(1, status);
        QApplication::processEvents();
        // Panel 1 is looked up by its object name, StatusPanel1.
        auto* panel = w->findChild<platform::ElidedLabel*>("StatusPanel1");
        QVERIFY(panel->width() > 300);
        QCOMPARE(w->width(), 1000);
        QCOMPARE(w->StatusText(1), status);
        const QString shown = panel->shownText();
        // StatusText still returns the full text, while the panel shows both ends with a U+2026
        // ellipsis cut into the middle.
        QVERIFY2(shown.startsWith("Current Directory - /home/") && shown.endsWith("ddd/www")
                     && shown.contains(QChar(0x2026)),
                 qPrintable(shown));

        for (FileListView* list : {w->List1, w->RemoteFiles}) {
            QTreeView* view = list->reportView();
            // The size column must fit "5000000000000 ", thirteen digits and a blank.
            QVERIFY(view->columnWidth(1) > view->fontMetrics().horizontalAdvance("5000000000000 "));
        }
    }

    void backgroundException() {
        ScriptedUi ui;
        ui.expectMessage(Ui::Ok);
        TFormMain* w = openWindow();
        bool canClose = false;
        // The handler is called directly with a stand-alone exception, so no socket is involved.
        w->FTPC1->OnBgException(w->FTPC1, std::runtime_error("socket gone"), canClose);
        QCOMPARE(ui.asked().first().caption, "Error");
        QCOMPARE(ui.asked().first().text, "There was an Error with the connection. Error: socket gone");
        QCOMPARE(ui.asked().first().icon, Ui::Icon::Error);
        // After a background error the window must still refuse to close.
        QVERIFY(!canClose);
    }

    void closingWhileConnected() {
        ScriptedFtpServer server(ftptest::LoggedIn());
        TFormMain* w = openWindow();
        QVERIFY(connectTo(w, server));
        ScriptedUi ui;
        ui.expectBeep();
        ui.expectMessage(Ui::Cancel, "You are still connected. Are you sure you want to exit?");
        // Answering Cancel keeps the window open and the connection up.
        QVERIFY(!w->close());
        QVERIFY(w->isVisible());
        QVERIFY(w->FTPC1->Connected());
        QCOMPARE(ui.asked().first().buttons, Ui::Yes | Ui::Cancel);
        QCOMPARE(ui.asked().first().icon, Ui::Icon::Warning);

        // The server never answers QUIT: the window closes all the same.
        ui.expectBeep();
        ui.expectMessage(Ui::Yes);
        // After Yes, the window closes without waiting for a reply to QUIT, and the test then
        // waits for the server to have received it.
        QVERIFY(w->close());
        QVERIFY(!w->isVisible());
        QTRY_VERIFY(server.commands().contains("QUIT"));
        // Closing must also have written the Path value to the stored settings.
        QVERIFY(hasStoredPath());
    }

    // Closing while a blocking call waits: QUIT cannot be sent then, so the
    // connection is dropped and the call returns; the window outlives it.
    void closingDuringABlockingCall() {
        ScriptedFtpServer server(ftptest::LoggedIn());
        TFormMain* w = openWindow();
        QVERIFY(connectTo(w, server));
        ScriptedUi ui;
        ui.expectMessage(Ui::Yes, "still connected");
        // The close is posted from inside the PWD wait, so it runs in the event loop that the
        // blocking call keeps turning; the scripted Yes lets it proceed.
        server.onCommand = [&](const QString& command) {
            if (command == "PWD")
                QTimer::singleShot(0, w, [w] { w->close(); });
        };
        // Blocking reports failure because the call was cut off by the close.
        QVERIFY(!w->Blocking(&TFtpClient::Pwd));
        // Ended by the close, not by the time-out ("426 Timeout").
        QCOMPARE(w->FTPC1->ErrorMessage(), "426 Operation aborted.");
        QVERIFY(!w->isVisible());
        QVERIFY(!w->FTPC1->Connected());
        QVERIFY(!w->BlockingCallRunning());
    }

    void viewCommands() {
        TFormMain* w = openWindow();
        struct Step {
            const char* command;
            FileListView::ViewStyle style;
            const char* item;
            const char* button;
        };
        const Step steps[] = {
            {"TBLgIcons", FileListView::vsIcon, "IconView1", "TBLgIcons"},
            {"ListView1", FileListView::vsList, "ListView1", "TBList"},
            {"TBSmIcons", FileListView::vsSmallIcon, "SmallIcons1", "TBSmIcons"},
            {"ReportView1", FileListView::vsReport, "ReportView1", "TBDetails"},
        };
        const char* const ticks[] = {"IconView1", "ListView1", "SmallIcons1", "ReportView1",
                                     "TBLgIcons", "TBList", "TBSmIcons", "TBDetails"};
        for (const Step& s : steps) {
            // A menu item and a button trigger the same change, so the two lists always agree on
            // their style.
            w->Command(s.command)->trigger();
            QCOMPARE(w->List1->viewStyle(), s.style);
            QCOMPARE(w->RemoteFiles->viewStyle(), s.style);
            // In each step exactly two of the eight actions are ticked, the matching item and
            // button: after ListView1, only ListView1 and TBList are ticked.
            for (const char* name : ticks)
                QCOMPARE(w->Command(name)->isChecked(), !qstrcmp(name, s.item) || !qstrcmp(name, s.button));
        }
    }

    void toolbarsAndTheirTicks() {
        TFormMain* w = openWindow();
        w->Command("MainToolbar1")->trigger();
        QVERIFY(w->Toolbar2->isHidden());
        QVERIFY(!w->Command("MainToolbar1")->isChecked());
        w->Command("MainToolbar1")->trigger();
        QVERIFY(w->Toolbar2->isVisible());
        // Hidden by other means than the menu.
        w->Toolbar3->hide();
        QVERIFY(!w->Command("TransferModeBar1")->isChecked());
        w->Command("TransferModeBar1")->trigger();
        QVERIFY(w->Toolbar3->isVisible());
        QVERIFY(w->Command("TransferModeBar1")->isChecked());
    }

    void transferModeColours() {
        TFormMain* w = openWindow();
        w->Radio2->click();
        QVERIFY(w->Radio2->isChecked());
        QCOMPARE(textColour(w->Radio2), QColor(0, 128, 128));
        QCOMPARE(textColour(w->Radio1), QColor(Qt::red));
    }

    // Two profiles are saved, Work first. The box selects Work, not the alphabetically earlier
    // Home.
    void quickConnectBoxListsProfiles() {
        ScriptedUi ui;
        for (const char* name : {"Work", "Home"}) {
            tovrix::SiteProfile p;
            p.name = name;
            QVERIFY(tovrix::FtpSettingsStore().SaveProfile(p));
        }
        TFormMain* w = openWindow();
        QCOMPARE(w->ComboQuick->count(), 2);
        QCOMPARE(w->ComboQuick->currentText(), "Work");
        QCOMPARE(w->ComboQuick->toolTip(), "Select profile for quick connect");
        tovrix::FtpSettingsStore().DeleteProfile("Work");
        tovrix::FtpSettingsStore().DeleteProfile("Home");
        // After both profiles are deleted, refilling must leave nothing selected.
        w->FillQuickConnect();
        QCOMPARE(w->ComboQuick->currentIndex(), -1);
    }

    void helpAndTheMakersSite() {
        RecordingHelp help;
        RecordingShell shell;
        TFormMain* w = openWindow();
        w->Command("HelpContents1")->trigger();
        w->Command("HelpIndex1")->trigger();
        w->Command("OlvendraOnline1")->trigger();
        // The second call has an empty search key, hence the trailing blank in the recorded text.
        QCOMPARE(help.calls, QStringList({"contents Tovrix.hlp", "search Tovrix.hlp "}));
        QCOMPARE(shell.opened, QStringList{maker::kWebSite});
    }

    void aboutBox() {
        ScriptedUi ui;
        RecordingShell shell;
        ui.expectDialog(
            [](QDialog& d) {
                // QCOMPARE's failure path does a plain return, which only a void lambda allows.
                // Wrapping the checks in one means a failed check still reaches the OK click
                // below, so the dialog closes and returns its result.
                auto label = [&](const char* name) { return d.findChild<QLabel*>(name); };
                [&] {
                    QCOMPARE(d.size(), QSize(288, 168));
                    QCOMPARE(label("Label1")->text(), "Tovrix - FTP Client");
                    QCOMPARE(label("Label2")->text(), "Version: ");
                    QCOMPARE(label("LabelV")->text(), "3.1.0.2");
                    QCOMPARE(label("Label3")->text(), "On the Web: ");
                    QCOMPARE(label("Label4")->text(), QUrl(maker::kWebSite).host());
                    QCOMPARE(label("Label5")->text(), "Olvendra - Software Tools for the Web");
                    QCOMPARE(label("LabelC")->text(), maker::kNotice);
                    QCOMPARE(d.findChild<QPushButton*>("Button1")->text(), "&OK");
                    // The link is red under the mouse, blue again after.
                    QLabel* link = label("Label4");
                    QCOMPARE(textColour(link), QColor(Qt::blue));
                    // Enter and Leave are sent directly to the link label to switch its hover
                    // colour.
                    QEvent enter(QEvent::Enter);
                    QCoreApplication::sendEvent(link, &enter);
                    QCOMPARE(textColour(link), QColor(Qt::red));
                    QEvent leave(QEvent::Leave);
                    QCoreApplication::sendEvent(link, &leave);
                    QCOMPARE(textColour(link), QColor(Qt::blue));
                    // Clicking the link must open the maker's site, which the recorded shell call
                    // checks after the dialog.
                    QTest::mouseClick(link, Qt::LeftButton);
                }();
                d.findChild<QPushButton*>("Button1")->click();
                return d.result();
            },
            "About Tovrix");
        TFormMain* w = openWindow();
        w->Command("AboutTovrix1")->trigger();
        QVERIFY(ui.allAnswered());
        QCOMPARE(shell.opened, QStringList{maker::kWebSite});
    }

    void profilesOpensTheProfileSettings() {
        ScriptedUi ui;
        // The scripted Ui rejects the dialog it knows as SettForm, so the command's only effect
        // checked is that the dialog opens.
        ui.expectDialog([](QDialog&) { return int(QDialog::Rejected); }, "SettForm");
        openWindow()->Command("Profiles1")->trigger();
        QVERIFY(ui.allAnswered());
    }

private:
    // Reads the Tovrix settings key through platform::Registry and reports whether it holds a Path
    // value.
    static bool hasStoredPath() {
        platform::Registry reg;
        return reg.openKey(tovrix::kSettingsKey, false) && reg.valueExists("Path");
    }
};

OLV_TEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
