/*
 * Tests platform::CommandSet, built from a Row table. It checks that menus, sub-menus, popups and
 * toolbar buttons appear in table order, and that shortcuts and checked and hidden flags are
 * applied. It also checks that drop-down and split buttons get their popup modes and menus.
 * Handlers are bound through a resolver. Commands whose handler the resolver cannot supply stay
 * disabled. Window is the shared fixture: it makes the toolbar named "Toolbar1" before build,
 * because table rows place buttons by that name. Its callbacks record which handlers ran and which
 * icons were requested. A row naming a place that does not exist makes build throw.
 */
#include "platform/CommandTable.h"
#include "tests/support/Suites.h"

#include <QAction>
#include <QIcon>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <stdexcept>

namespace {

using namespace platform;

// A second window's table, shaped like an FTP client's: a drop-down-only
// button, a split button, check items, a sub-menu and unbuilt commands.
const Row kTable[] = {
    popup("PopDelete"),
    item("DeleteRemote", "PopDelete", "Remote File", "RemoteFile1Click"),
    sep("PopDelete"),
    item("DeleteLocal", "PopDelete", "Local File", "LocalFile1Click"),
    menu("Connection", kMenuBar, "&Connection"),
    item("Connect1", "Connection", "&Connect", "Connect1Click"),
    item("QuickConnect1", "Connection", "&Quick Connect", "QuickConnect1Click", "F2"),
    menu("Delete1", "Connection", "Delete"),
    item("RemoteFile1", "Delete1", "Remote &File", "RemoteFile1Click"),
    menu("View", kMenuBar, "&View"),
    item("MainToolbar1", "View", "&Main Toolbar", "", "", Checked),
    item("Recent1", "View", "", "", "", Hidden),
    button("TBConnect", "Toolbar1", "Connect", "Connect1Click", "connect"),
    button("TBDelete", "Toolbar1", "Delete", "", "delete", "PopDelete", DropDown),
    sep("Toolbar1"),
    button("TBUpload", "Toolbar1", "Upload", "UploadFile1Click", "upload", "PopDelete"),
    textButton("Custom1", "Toolbar1", "Custom1Click"),
};

struct Window {
    QMainWindow window;
    // Owned by the window through its parent, so the fixture's destructor frees it.
    QToolBar* bar = new QToolBar(&window);
    CommandSet commands;
    QStringList ran;
    QStringList iconsAsked;

    Window() {
        bar->setObjectName("Toolbar1");
        window.addToolBar(bar);
        commands.build(
            window, kTable,
            [this](const QString& handler) -> CommandSet::Run {
                // Only these two handler names resolve. Returning an empty Run leaves the command
                // unbuilt.
                if (handler == "Connect1Click" || handler == "UploadFile1Click")
                    return [this, handler] { ran << handler; };
                return {};
            },
            [this](const Row& row) {
                // Records every icon requested. Rows with no icon, such as the text button, never
                // reach this callback.
                iconsAsked << QLatin1String(row.icon);
                QPixmap picture(16, 16);
                picture.fill(Qt::blue);
                return QIcon(picture);
            });
    }
    // Lists a menu's or toolbar's actions in order, with a separator written as "|".
    QStringList names(const QWidget* container) const {
        QStringList list;
        for (const QAction* a : container->actions())
            list << (a->isSeparator() ? QStringLiteral("|") : a->objectName());
        return list;
    }
};

} // namespace

class TestCommandTable : public QObject {
    Q_OBJECT

private slots:
    void buildsMenusAndToolbarsInTableOrder() {
        Window w;
        QCOMPARE(w.window.menuBar()->objectName(), QLatin1String(kMenuBar));
        QCOMPARE(w.names(w.window.menuBar()), (QStringList{"Connection", "View"}));
        QCOMPARE(w.names(w.commands.menu("Connection")), (QStringList{"Connect1", "QuickConnect1", "Delete1"}));
        QCOMPARE(w.names(w.commands.menu("Delete1")), QStringList{"RemoteFile1"});
        QCOMPARE(w.names(w.commands.menu("PopDelete")), (QStringList{"DeleteRemote", "|", "DeleteLocal"}));
        QCOMPARE(w.names(w.bar), (QStringList{"TBConnect", "TBDelete", "|", "TBUpload", "Custom1"}));

        QCOMPARE(w.commands.command("QuickConnect1")->shortcut(), QKeySequence(Qt::Key_F2));
        QVERIFY(w.commands.command("MainToolbar1")->isChecked());
        QVERIFY(!w.commands.command("Recent1")->isVisible());
        QCOMPARE(w.commands.command("TBConnect")->toolTip(), "Connect");

        auto* dropDown = w.window.findChild<QToolButton*>("TBDelete");
        auto* split = w.window.findChild<QToolButton*>("TBUpload");
        QCOMPARE(dropDown->popupMode(), QToolButton::InstantPopup);
        QCOMPARE(split->popupMode(), QToolButton::MenuButtonPopup);
        QCOMPARE(split->menu(), w.commands.menu("PopDelete"));
        QCOMPARE(w.iconsAsked, (QStringList{"connect", "delete", "upload"}));
        // A text button gets its minimum width from kTextButtonWidth.
        QCOMPARE(w.window.findChild<QToolButton*>("Custom1")->minimumWidth(), kTextButtonWidth);
    }

    // Built commands run their handler; unbuilt ones stay disabled whatever
    // the window asks; a command with no handler at all is enabled.
    void handlersAndUnbuiltCommands() {
        Window w;
        // TBConnect and Connect1 share Connect1Click, so it is recorded twice.
        w.commands.command("TBConnect")->trigger();
        w.commands.command("Connect1")->trigger();
        w.commands.command("TBUpload")->trigger();
        QCOMPARE(w.ran, (QStringList{"Connect1Click", "Connect1Click", "UploadFile1Click"}));

        // These commands name handlers the resolver does not return. Asking to enable them must
        // leave them disabled.
        for (const char* name : {"QuickConnect1", "RemoteFile1", "DeleteRemote", "Custom1"}) {
            QVERIFY2(!w.commands.isBuilt(name), name);
            w.commands.setEnabled(name, true);
            QVERIFY2(!w.commands.command(name)->isEnabled(), name);
        }
        // TBDelete names an empty handler. A command with no handler counts as built and starts
        // enabled.
        QVERIFY(w.commands.isBuilt("TBDelete") && w.commands.command("TBDelete")->isEnabled());
        w.commands.setEnabled("Connect1", false);
        QVERIFY(!w.commands.command("Connect1")->isEnabled());
        w.commands.setEnabled("Connect1", true);
        QVERIFY(w.commands.command("Connect1")->isEnabled());

        // Handlers the predicate rejects, in table order, each listed once, with empty names
        // skipped. RemoteFile1Click appears on two rows but is listed once; Connect1Click is
        // accepted, so it is left out.
        QCOMPARE(unbuiltHandlers(kTable, [](const QString& h) { return h == "Connect1Click"; }),
                 (QStringList{"RemoteFile1Click", "LocalFile1Click", "QuickConnect1Click",
                              "UploadFile1Click", "Custom1Click"}));
    }

    void missingPlaceIsReported() {
        // "NoSuchMenu" matches no menu, toolbar or popup in the window or the table.
        const Row broken[] = {item("Lost1", "NoSuchMenu", "Lost", "")};
        QMainWindow window;
        CommandSet commands;
        QVERIFY_THROWS_EXCEPTION(std::logic_error,
                                 commands.build(window, broken, [](const QString&) { return CommandSet::Run(); },
                                                [](const Row&) { return QIcon(); }));
    }
};

OLV_TEST_MAIN(TestCommandTable)
#include "tst_command_table.moc"
