#include "frame/About.h"
#include "frame/CommandMap.h"
#include "frame/FindForm.h"
#include "frame/FormRep.h"
#include "frame/ImageForm.h"
#include "frame/JSLibrary.h"
#include "frame/MDIFrame.h"
#include "frame/Registryset.h"
#include "frame/Startup.h"
#include "platform/ElidedLabel.h"
#include "platform/Icons.h"
#include "platform/ShellFolderTree.h"
#include "platform/SingleInstance.h"
#include "editor/SyntaxMemo.h"
#include "tests/support/DialogTexts.h"
#include "tests/support/Files.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/StatusPanels.h"
#include "tests/support/Suites.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileSystemModel>
#include <QHelpEvent>
#include <QLabel>
#include <QLayout>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>
#include <functional>
#include <memory>

using testsupport::ScriptedUi;

namespace {

bool sameRow(const QToolBar* a, const QToolBar* b) {
    return a->geometry().top() <= b->geometry().bottom()
           && b->geometry().top() <= a->geometry().bottom();
}

// True when the Wizards toolbar shares its row with none of the others.
bool wizardsAlone(TFrameForm* w) {
    w->layout()->activate();
    for (const QToolBar* bar : {w->TbComFiles, w->ToolbarProj, w->ToolbarEdit, w->ToolbarExtra})
        if (w->toolBarArea(bar) == w->toolBarArea(w->ToolbarTabs) && sameRow(bar, w->ToolbarTabs))
            return false;
    return true;
}

// The shown toolbar buttons that their toolbar has no room for.
QStringList buttonsBehindArrow(TFrameForm* w) {
    w->layout()->activate();
    QStringList hidden;
    for (const QToolBar* bar : w->findChildren<QToolBar*>()) {
        if (!bar->isVisible())
            continue;
        for (QAction* action : bar->actions())
            if (action->isVisible() && !bar->widgetForAction(action)->isVisible())
                hidden << bar->objectName() + '/' + action->objectName();
    }
    return hidden;
}

// The names in the explorer's file list, sorted.
QStringList listedFiles(const TFrameForm* w) {
    QStringList names;
    const QModelIndex root = w->FList1->rootIndex();
    for (int i = 0; i < w->FList1->model()->rowCount(root); ++i)
        names << w->FList1->model()->index(i, 0, root).data().toString();
    names.sort();
    return names;
}

// The names of what a menu, pop-up menu or toolbar holds, in order.
QStringList namesIn(const QWidget* container) {
    QStringList names;
    for (const QAction* a : container->actions())
        names << (a->isSeparator() ? QStringLiteral("|") : a->objectName());
    return names;
}

// What a finished main window shows and does: every command with its
// text, key, tip, picture, state and place, the toolbars where they
// stand, the explorer's folder, the filled trees and the side picture.
QStringList describe(TFrameForm* w) {
    QStringList d;
    for (const platform::Row& row : frame::table()) {
        if (row.kind == platform::Kind::Separator)
            continue;
        const QString name = QLatin1String(row.name);
        if (row.kind == platform::Kind::Popup) {
            d << name + ": " + namesIn(w->Menu(name)).join(' ');
            continue;
        }
        const QAction* a = w->Command(name);
        d << QString("%1 '%2' %3 '%4' picture=%5 enabled=%6 visible=%7 checked=%8 menu=%9")
                 .arg(name, a->text(), a->shortcut().toString(), a->toolTip())
                 .arg(!a->icon().isNull())
                 .arg(a->isEnabled())
                 .arg(a->isVisible())
                 .arg(a->isChecked())
                 .arg(a->menu() ? namesIn(a->menu()).join(' ') : QString());
    }
    w->layout()->activate();
    QStringList bars; // by name: showing a page reorders the widgets
    for (QToolBar* bar : w->findChildren<QToolBar*>()) {
        QString line = bar->objectName() + ": " + namesIn(bar).join(' ') + QString(" hidden %1").arg(bar->isHidden());
        // The Wizards pages' toolbars are laid out when their page shows.
        if (bar->parentWidget() == w) {
            const QRect r = bar->geometry();
            line += QString(" area %1 at %2,%3 %4x%5")
                        .arg(w->toolBarArea(bar))
                        .arg(r.x())
                        .arg(r.y())
                        .arg(r.width())
                        .arg(r.height());
        }
        bars << line;
    }
    bars.sort();
    d << bars;
    d << "menu bar: " + namesIn(w->menuBar()).join(' ');
    d << "folder " + w->SelectedFolder();
    d << QString("trees %1 %2 %3")
             .arg(w->TreeJava->topLevelItemCount())
             .arg(w->TreeHTML->topLevelItemCount())
             .arg(w->TreeProj->topLevelItemCount());
    d << QString("side picture %1x%2").arg(w->WizardPicture().width()).arg(w->WizardPicture().height());
    d << QString("editor hidden %1, tabs hidden %2").arg(w->Editor->isHidden()).arg(w->OpenFilesTab->isHidden());
    return d;
}

} // namespace

// The main window against a fresh settings folder per test.
class TestFrameWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> config_;
    QPointer<TFrameForm> window_;

    TFrameForm* openWindow() {
        window_ = new TFrameForm;
        return window_;
    }
    // Closes the window the way the author does; it saves and deletes itself.
    void closeWindow() {
        QVERIFY(window_->close());
        QTRY_VERIFY(window_.isNull());
    }

private slots:
    // The layout is judged with the pictures the program shows.
    void initTestCase() { platform::useIconTheme(); }
    void init() {
        config_ = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CONFIG_HOME", config_->path().toLocal8Bit());
    }
    void cleanup() { delete window_; }

    void firstRun() {
        TFrameForm* w = openWindow();
        QCOMPARE(FrameForm, w);
        QCOMPARE(w->windowTitle(), "Quillomatic");
        QCOMPARE(w->size(), QSize(640, 461));
        QCOMPARE(w->minimumSize(), QSize(620, 460));
        // Centred, give or take the window frame.
        const QPoint screenCentre = w->screen()->availableGeometry().center();
        QVERIFY((w->geometry().center() - screenCentre).manhattanLength() <= 12);
        QVERIFY(!(w->windowState() & Qt::WindowMaximized));

        for (const char* item : {"LeftPanel1", "TopTabs1", "FileToolbar1", "ProjectToolbar1",
                                 "EditToolbar1", "BrowseToolbar1"})
            QVERIFY2(w->Command(item)->isChecked(), item);
        for (QWidget* tool : {static_cast<QWidget*>(w->ToolWinEx), static_cast<QWidget*>(w->ToolbarTabs),
                              static_cast<QWidget*>(w->TbComFiles), static_cast<QWidget*>(w->ToolbarExtra)})
            QVERIFY(tool->isVisible());
        QCOMPARE(w->dockWidgetArea(w->ToolWinEx), Qt::LeftDockWidgetArea);
        QCOMPARE(w->toolBarArea(w->ToolbarTabs), Qt::TopToolBarArea);
        QCOMPARE(w->toolBarArea(w->ToolbarExtra), Qt::TopToolBarArea);
        QVERIFY(w->ToolbarTabs->y() < w->TbComFiles->y());
        // Every button shows, none behind an overflow arrow, and the
        // toolbars keep their order, row by row.
        for (int page = 0; page < w->Pagebar->count(); ++page) {
            w->Pagebar->setCurrentIndex(page);
            QVERIFY2(buttonsBehindArrow(w).isEmpty(), qPrintable(buttonsBehindArrow(w).join(' ')));
        }
        QList<QToolBar*> order{w->ToolbarExtra, w->ToolbarEdit, w->TbComFiles, w->ToolbarProj};
        std::sort(order.begin(), order.end(), [](const QToolBar* a, const QToolBar* b) {
            return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
        });
        QCOMPARE(order, QList<QToolBar*>({w->TbComFiles, w->ToolbarProj, w->ToolbarEdit, w->ToolbarExtra}));

        // No document yet: the tabs and the editor are hidden.
        QVERIFY(w->OpenFilesTab->isHidden());
        QVERIFY(w->Editor->isHidden());
        QCOMPARE(w->StatusText(0), "Quillomatic 3.1 - Olvendra");
        QCOMPARE(w->SelectedFolder(), QDir::homePath());
    }

    // At the designed width, at the usual font and at a large one, each
    // status panel holds its text inside it: the active file's path is cut
    // in its middle, and shown whole in its tooltip.
    void statusPanelsHoldTheirTexts_data() {
        QTest::addColumn<bool>("large"); // font
        QTest::newRow("usual font") << false;
        QTest::newRow("large font") << true;
    }
    void statusPanelsHoldTheirTexts() {
        QFETCH(bool, large);
        const testsupport::LargeFont font(large);
        QTemporaryDir files;
        const QString folder = files.filePath("a long folder name/another long folder name/and one more");
        QVERIFY(QDir().mkpath(folder));
        const QString page = folder + "/the page with a long name.html";
        QFile file(page);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("<P>\r\n") == 5);
        file.close();

        TFrameForm* w = openWindow();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(w->width(), 640);
        QVERIFY(w->OpenFileInTab(page));
        QTRY_COMPARE(w->StatusText(2), "Line: 1 Char: 1");
        QCOMPARE(w->StatusText(1), "Active file: " + page);
        QApplication::processEvents();

        const QString problem = testsupport::statusPanelsProblem(
            *w->statusBar(), {"StatusPanel0", "StatusPanel1", "StatusPanel2"});
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        // Only the path is cut, and it is.
        for (const char* whole : {"StatusPanel0", "StatusPanel2"})
            QVERIFY(!qobject_cast<platform::ElidedLabel*>(w->statusBar()->findChild<QLabel*>(whole)));
        const auto* path = w->statusBar()->findChild<platform::ElidedLabel*>("StatusPanel1");
        QVERIFY(path->shownText() != path->text());
    }

    // The program's window paints first and builds the rest then, or when
    // something reaches for it before: either way it ends up as the window
    // built whole, with the toolbars and folder that the settings restore.
    void windowPaintedFirstEndsUpWhole_data() {
        QTest::addColumn<std::function<void(TFrameForm*)>>("reach");
        QTest::newRow("first paint") << std::function<void(TFrameForm*)>([](TFrameForm* w) {
            QVERIFY(QTest::qWaitForWindowExposed(w));
            QTRY_VERIFY(w->findChild<QAction*>("Save1"));
        });
        QTest::newRow("a command") << std::function<void(TFrameForm*)>([](TFrameForm* w) {
            QVERIFY(w->Command("Exit1"));
        });
        QTest::newRow("a pop-up menu") << std::function<void(TFrameForm*)>([](TFrameForm* w) {
            QCOMPARE(namesIn(w->Menu("PopTabs")), QStringList({"Save2", "SaveAs2", "Close2"}));
        });
        QTest::newRow("the folder") << std::function<void(TFrameForm*)>([](TFrameForm* w) {
            QVERIFY(!w->SelectedFolder().isEmpty());
        });
        QTest::newRow("a later-built component") << std::function<void(TFrameForm*)>([](TFrameForm* w) {
            QCOMPARE(w->Editor->text(), QString());
        });
        QTest::newRow("the side picture") << std::function<void(TFrameForm*)>([](TFrameForm* w) {
            QVERIFY(!w->WizardPicture().isNull());
        });
        QTest::newRow("another Wizards page") << std::function<void(TFrameForm*)>([](TFrameForm* w) {
            w->Pagebar->setCurrentIndex(2);
            QCOMPARE(namesIn(w->ScriptBar).size(), 22);
            QVERIFY(QTest::qWaitForWindowExposed(w));
            QTRY_VERIFY(w->ScriptBar->isVisible() && buttonsBehindArrow(w).isEmpty());
            w->Pagebar->setCurrentIndex(0);
        });
        QTest::newRow("a key press") << std::function<void(TFrameForm*)>([](TFrameForm* w) {
            QApplication::setActiveWindow(w);
            QTest::keyClick(w, Qt::Key_F, Qt::ControlModifier);
        });
        QTest::newRow("a mouse press") << std::function<void(TFrameForm*)>([](TFrameForm* w) {
            QTest::mousePress(w->Pagebar->tabBar(), Qt::LeftButton, {}, QPoint(1, 1));
            QTest::mouseRelease(w->Pagebar->tabBar(), Qt::LeftButton, {}, QPoint(1, 1));
        });
        QTest::newRow("closing") << std::function<void(TFrameForm*)>([](TFrameForm* w) {
            QCloseEvent close;
            // Answered by the window's close query; nothing asks without a
            // document, and the window stays for the comparison.
            QCoreApplication::sendEvent(w, &close);
            w->show();
        });
    }
    void windowPaintedFirstEndsUpWhole() {
        QFETCH(std::function<void(TFrameForm*)>, reach);
        QTemporaryDir folder;
        TFrameForm* w = openWindow();
        w->addToolBar(Qt::BottomToolBarArea, w->ToolbarProj);
        w->Command("EditToolbar1")->trigger();
        w->SelectFolder(folder.path());
        closeWindow();
        w = openWindow();
        const QStringList whole = describe(w);
        delete w;

        bool complete = false;
        w = window_ = new TFrameForm(frame::ownLaunchers(), nullptr, TFrameForm::Build::PaintFirst);
        w->WhenComplete([&complete] { complete = true; });
        QVERIFY(!complete);
        QVERIFY(!w->findChild<QAction*>("Save1"));
        QVERIFY(!w->Editor.ifBuilt() && !w->TreeJava.ifBuilt() && !w->ToolSS.ifBuilt());
        reach(w);
        QVERIFY(complete);
        QCOMPARE(describe(w), whole);
        QVERIFY(w->findChild<QToolButton*>("JSB16"));
        // Once complete, at once.
        bool again = false;
        w->WhenComplete([&again] { again = true; });
        QVERIFY(again);
    }

    // A menu opened at once after start-up holds its items, and they run
    // their commands.
    void menuOpenedBeforeTheRestIsBuilt() {
        QStringList ran;
        commands::Registry launchers;
        launchers.add("Print1Click", [&ran](const commands::Context&) { ran << "Print1Click"; });
        TFrameForm* w = window_ = new TFrameForm(launchers, nullptr, TFrameForm::Build::PaintFirst);
        QVERIFY(!w->findChild<QAction*>("Print1"));
        QApplication::setActiveWindow(w);
        QMenuBar* bar = w->menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(bar->actions().first()).center());
        auto* file = w->findChild<QMenu*>("File1");
        QTRY_VERIFY(file->isVisible());
        QVERIFY(namesIn(file).contains("Print1"));
        QTest::keyClick(file, Qt::Key_P);
        QCOMPARE(ran, QStringList{"Print1Click"});
    }

    // The hidden forms of the whole run are made when first reached, once
    // each, as children of the main window under their names; the main
    // window takes them with it, and none is made again.
    void wholeRunFormsAreMadeWhenReached() {
        startup::createWholeRunForms(frame::ownLaunchers());
        TFrameForm* w = window_ = FrameForm;
        QVERIFY(w);
        QVERIFY(!FindForm.ifMade() && !FormRep.ifMade() && !FormJSLib.ifMade() && !ImageForm.ifMade());
        QVERIFY(!w->findChild<QWidget*>("FindForm"));
        w->ProjectFile = "/site/site.qpj";
        const QList<QPointer<QWidget>> forms{FindForm.get(), FormRep.get(), FormJSLib.get(), ImageForm.get()};
        const QStringList names{"FindForm", "FormRep", "FormJSLib", "ImageForm"};
        for (int i = 0; i < forms.size(); ++i) {
            QVERIFY(forms[i]);
            QCOMPARE(forms[i]->objectName(), names[i]);
            QCOMPARE(forms[i]->parent(), w);
            QCOMPARE(w->findChild<QWidget*>(names[i]), forms[i].data());
            QVERIFY(forms[i]->isHidden());
        }
        QCOMPARE(FindForm.get(), forms[0].data());
        QCOMPARE(ImageForm.get(), forms[3].data());
        QCOMPARE(FormJSLib->projectFile(), "/site/site.qpj");
        QCOMPARE(ImageForm->projectFile(), "/site/site.qpj");
        delete w;
        for (const QPointer<QWidget>& form : forms)
            QVERIFY(form.isNull());
        QVERIFY(!FindForm && !FormRep && !FormJSLib && !ImageForm);
    }

    void storedPlacement_data() {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("maximised");
        QTest::newRow("normal") << 0 << false;
        QTest::newRow("minimised at exit") << 1 << true;
        QTest::newRow("maximised at exit") << 2 << true;
    }
    void storedPlacement() {
        QFETCH(int, state);
        QFETCH(bool, maximised);
        QVERIFY(EditorSettingsStore().SaveSettings({state, QRect(40, 30, 700, 520), {}, 0}));
        TFrameForm* w = openWindow();
        QCOMPARE(bool(w->windowState() & Qt::WindowMaximized), maximised);
        if (!maximised) {
            QCOMPARE(w->pos(), QPoint(40, 30));
            QCOMPARE(w->size(), QSize(700, 520));
        }
    }

    void restartKeepsPlacementToolbarsAndRecentFiles() {
        QTemporaryDir folder;
        TFrameForm* w = openWindow();
        w->move(50, 60);
        w->resize(700, 500);
        w->addToolBar(Qt::BottomToolBarArea, w->TbComFiles);
        w->Command("EditToolbar1")->trigger();
        w->AddRecentFile("/docs/a&b.html");
        w->AddRecentFile("/docs/site.qpj");
        w->SelectFolder(folder.path());
        closeWindow();

        w = openWindow();
        QCOMPARE(w->pos(), QPoint(50, 60));
        QCOMPARE(w->size(), QSize(700, 500));
        QCOMPARE(w->toolBarArea(w->TbComFiles), Qt::BottomToolBarArea);
        QVERIFY(w->ToolbarEdit->isHidden());
        QVERIFY(!w->Command("EditToolbar1")->isChecked());
        QCOMPARE(w->SelectedFolder(), folder.path());
        // Both recent-file menus show the list; "&" is shown, not taken as
        // an accelerator.
        QCOMPARE(w->Command("Recent1")->text(), "/docs/site.qpj");
        QCOMPARE(w->Command("Recent12")->text(), "/docs/a&&b.html");
        QVERIFY(w->Command("Recent11")->isVisible());
        QVERIFY(w->Command("Recent2")->isVisible());
        QVERIFY(!w->Command("Recent3")->isVisible());
        QVERIFY(!w->Command("Recent13")->isVisible());

        w->AddRecentFile("/docs/new.html");
        QCOMPARE(w->Command("Recent11")->text(), "/docs/new.html");
        QCOMPARE(w->Command("Recent3")->text(), "/docs/a&&b.html");
        QVERIFY(w->Command("Recent13")->isVisible());
    }

    void viewTicksFollowHiding() {
        TFrameForm* w = openWindow();
        // Hidden by other means than the menu, such as its own close button.
        w->ToolbarTabs->hide();
        QVERIFY(!w->Command("TopTabs1")->isChecked());
        w->Command("TopTabs1")->trigger();
        QVERIFY(w->ToolbarTabs->isVisible());
        QVERIFY(w->Command("TopTabs1")->isChecked());

        w->ToolWinEx->close();
        QVERIFY(!w->Command("LeftPanel1")->isChecked());
        w->Command("LeftPanel1")->trigger();
        QVERIFY(w->ToolWinEx->isVisible());
        QVERIFY(w->Command("LeftPanel1")->isChecked());

        // Tabbed behind another tool window it reports itself invisible
        // while it is not hidden: the tick stays.
        emit w->ToolWinEx->visibilityChanged(false);
        QVERIFY(w->Command("LeftPanel1")->isChecked());

        w->Command("BrowseToolbar1")->trigger();
        QVERIFY(w->ToolbarExtra->isHidden());
        QVERIFY(!w->Command("BrowseToolbar1")->isChecked());
    }

    void wizardsToolbarKeepsARowOfItsOwn() {
        TFrameForm* w = openWindow();
        QVERIFY(wizardsAlone(w));
        // The File toolbar dropped onto the Wizards toolbar's row.
        w->removeToolBarBreak(w->TbComFiles);
        QTRY_VERIFY(wizardsAlone(w));
        // Back at the head of the row of the toolbars that followed it.
        QVERIFY(sameRow(w->TbComFiles, w->ToolbarEdit));

        // The Wizards toolbar dropped onto the row of the others.
        w->addToolBar(Qt::TopToolBarArea, w->ToolbarTabs);
        QTRY_VERIFY(wizardsAlone(w));

        // In the bottom area as well; the other four may share rows.
        w->addToolBar(Qt::BottomToolBarArea, w->ToolbarEdit);
        w->addToolBar(Qt::BottomToolBarArea, w->ToolbarTabs);
        QTRY_VERIFY(wizardsAlone(w));
        QCOMPARE(w->toolBarArea(w->ToolbarTabs), Qt::BottomToolBarArea);
        QCOMPARE(w->ToolbarTabs->allowedAreas(), Qt::TopToolBarArea | Qt::BottomToolBarArea);
        QCOMPARE(w->ToolWinEx->allowedAreas(), Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    }

    void secondInstanceIsTurnedAway() {
        QTemporaryDir runtime;
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
        auto first = std::make_unique<platform::SingleInstanceLock>(startup::kInstanceLock);
        QCOMPARE(startup::claimSingleInstance(*first), startup::Claimed::Runs);
        {
            ScriptedUi ui;
            ui.expectMessage(platform::Ui::Ok, "Quillomatic is already running!");
            platform::SingleInstanceLock second(startup::kInstanceLock);
            QCOMPARE(startup::claimSingleInstance(second), startup::Claimed::Ends);
            QCOMPARE(ui.asked().size(), 1);
            QCOMPARE(ui.asked()[0].caption, "Quillomatic");
            QCOMPARE(ui.asked()[0].icon, platform::Ui::Icon::Information);
            QCOMPARE(ui.asked()[0].buttons, platform::Ui::Buttons(platform::Ui::Ok));
        }
        // Once the first instance has ended, the next one starts silently.
        first.reset();
        ScriptedUi silent;
        platform::SingleInstanceLock third(startup::kInstanceLock);
        QCOMPARE(startup::claimSingleInstance(third), startup::Claimed::Runs);
    }

    // "@" stands for a folder that holds "my site/s.qpj".
    void commandLineFiles_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("none") << QStringList() << QStringList();
        QTest::newRow("blank") << QStringList{"  "} << QStringList();
        QTest::newRow("project") << QStringList{"/home/ann/site.qpj"} << QStringList{"/home/ann/site.qpj"};
        QTest::newRow("any extension") << QStringList{"/home/ann/index.html"} << QStringList{"/home/ann/index.html"};
        QTest::newRow("quoted, with blanks")
            << QStringList{"\"/home/ann/my site/s.qpj\""} << QStringList{"/home/ann/my site/s.qpj"};
        QTest::newRow("unquoted, with blanks") << QStringList{"@/my", "site/s.qpj"} << QStringList{"@/my site/s.qpj"};
        QTest::newRow("several files")
            << QStringList{"@/my", "/home/ann/b.html", "\"/home/ann/c d.html\""}
            << QStringList{"@/my", "/home/ann/b.html", "/home/ann/c d.html"};
        QTest::newRow("relative") << QStringList{"s.qpj"} << QStringList{QDir::current().filePath("s.qpj")};
    }
    void commandLineFiles() {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, files);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("my site"));
        testsupport::writeFile(dir.filePath("my site/s.qpj"), "[Name]\r\n");
        arguments.replaceInStrings("@", dir.path());
        files.replaceInStrings("@", dir.path());
        QCOMPARE(startup::filesFromArguments(arguments), files);
    }

    void helpCommands() {
        testsupport::RecordingHelp help;
        testsupport::RecordingShell shell;
        TFrameForm* w = openWindow();
        for (const char* item : {"HelpContents1", "HelpTopics1", "TbHelp"})
            w->Command(item)->trigger();
        w->Command("HelpIndex1")->trigger();
        w->Command("HelpOnHelp1")->trigger();
        // Search Help only with a selected word.
        QTemporaryDir folder;
        QFile page(folder.filePath("page.html"));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("<table border=1>");
        page.close();
        w->OpenDocument(page.fileName());
        w->Command("SearchHelp1")->trigger();
        w->Editor->setSelection(0, 1, 0, 6);
        w->Command("SearchHelp2")->trigger();
        QCOMPARE(help.calls, QStringList({"contents Quil3help.hlp", "contents Quil3help.hlp",
                                          "contents Quil3help.hlp", "helponhelp", "helponhelp",
                                          "search Quil3help.hlp table"}));

        w->Command("OlvendraontheWeb1")->trigger();
        QCOMPARE(shell.opened, QStringList{maker::kWebSite});
        QVERIFY(QUrl(maker::kWebSite).host().endsWith("example.com"));
    }

    void aboutBox() {
        ScriptedUi ui;
        auto check = [](QDialog& d, bool byCloseBox) {
            auto text = [&](const char* name) { return d.findChild<QLabel*>(name)->text(); };
            d.show();
            [&] {
                // In the middle of the screen, give or take the window
                // frame, not of the main window.
                QVERIFY(QTest::qWaitForWindowExposed(&d));
                const QPoint screenCentre = d.screen()->availableGeometry().center();
                QVERIFY((d.geometry().center() - screenCentre).manhattanLength() <= 12);
                QCOMPARE(d.windowTitle(), "About Quillomatic");
                QCOMPARE(text("LabelA"), "Quillomatic Version:");
                QCOMPARE(text("LabelV"), "3.1.0.2");
                QCOMPARE(text("Label1"), "Developed By:");
                QCOMPARE(text("Label5"), "Olvendra");
                QVERIFY(text("LabelC").contains("1997-2000"));
                QVERIFY(d.findChild<QPushButton*>("Button1")->isDefault());
            }();
            if (byCloseBox)
                d.close();
            else
                d.findChild<QPushButton*>("Button1")->click();
            return d.result();
        };
        int results[2] = {-1, -1};
        ui.expectDialog([&](QDialog& d) { return results[0] = check(d, false); }, "About Quillomatic");
        ui.expectDialog([&](QDialog& d) { return results[1] = check(d, true); }, "About Quillomatic");
        TFrameForm* w = openWindow();
        w->move(0, 0);
        w->Command("AboutQuillomatic1")->trigger();
        w->Command("AboutQuillomatic2")->trigger();
        QCOMPARE(results[0], int(QDialog::Rejected));
        QCOMPARE(results[1], int(QDialog::Rejected));

        // Every version shows four numbers.
        QCOMPARE(fourPartVersion("3.1"), "3.1.0.0");
        QCOMPARE(fourPartVersion("3.1.0.0"), "3.1.0.0");
    }

    // The tree fills and sorts itself in the background after the folder is
    // selected; the folder ends up in view all the same.
    void explorerKeepsTheSelectedFolderInView() {
        QTemporaryDir folder;
        for (int i = 0; i < 60; ++i)
            QDir(folder.path()).mkpath(QString("d%1/inner").arg(i, 2, 10, QChar('0')));
        TFrameForm* w = openWindow();
        const QString target = folder.filePath("d57/inner");
        w->SelectFolder(target);
        QCOMPARE(w->SelectedFolder(), target);
        // Listed and sorted: d57 is now the 58th folder, far down the tree.
        QTRY_COMPARE(w->Dir1->currentIndex().parent().row(), 57);
        // Its row in view, its name from its start (the column may run on
        // past the view, as wide as the longest name), once the folders
        // read meanwhile are in place.
        const auto inView = [w] {
            const QRect item = w->Dir1->visualRect(w->Dir1->currentIndex());
            const QRect view = w->Dir1->viewport()->rect();
            return item.top() >= view.top() && item.bottom() <= view.bottom() && item.left() >= view.left()
                   && item.left() + w->Dir1->sizeHintForIndex(w->Dir1->currentIndex()).width() <= view.right();
        };
        QTRY_VERIFY(inView());
        w->SelectFolder(folder.filePath("no such folder"));
        QCOMPARE(w->SelectedFolder(), target);
    }

    void explorerListsTheFolderThroughTheFilter() {
        QTemporaryDir folder;
        for (const char* name : {"a.html", "b.txt", "run.cgi", "tool.pl", "README"})
            QFile(folder.filePath(name)).open(QIODevice::WriteOnly);
        QDir(folder.path()).mkdir("sub.html");
        TFrameForm* w = openWindow();
        w->SelectFolder(folder.path());
        auto listed = [w] { return listedFiles(w); };
        QCOMPARE(w->Filter1->count(), 11);
        QCOMPARE(w->Filter1->currentText(), "HTML Files (*.html)");
        QTRY_COMPARE(listed(), QStringList{"a.html"});
        w->Filter1->setCurrentText("CGI/Perl Files");
        QTRY_COMPARE(listed(), QStringList({"run.cgi", "tool.pl"}));
        w->Filter1->setCurrentText("All Files (*.*)");
        QTRY_COMPARE(listed(), QStringList({"README", "a.html", "b.txt", "run.cgi", "tool.pl"}));

        // Every file shows a picture, and folders another one.
        const auto picture = [](const QModelIndex& index) {
            return index.data(Qt::DecorationRole).value<QIcon>().pixmap(16, 16).toImage();
        };
        const QModelIndex root = w->FList1->rootIndex();
        const QImage folderPicture = picture(w->Dir1->currentIndex());
        QVERIFY(!folderPicture.isNull());
        for (int i = 0; i < w->FList1->model()->rowCount(root); ++i) {
            const QImage file = picture(w->FList1->model()->index(i, 0, root));
            QVERIFY(!file.isNull());
            QVERIFY(file != folderPicture);
        }
    }

    // Shown first, then left for its parent, a sub-folder stays out of the
    // list.
    void explorerListsFilesOnlyAfterASubFolder() {
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkpath("sub.html/deeper"));
        QFile(folder.filePath("a.html")).open(QIODevice::WriteOnly);
        QFile(folder.filePath("sub.html/inner.html")).open(QIODevice::WriteOnly);
        TFrameForm* w = openWindow();
        auto listed = [w] { return listedFiles(w); };
        w->SelectFolder(folder.filePath("sub.html"));
        QTRY_COMPARE(listed(), QStringList{"inner.html"});
        w->SelectFolder(folder.path());
        QTRY_COMPARE(listed(), QStringList{"a.html"});
    }
};

OLV_TEST_MAIN(TestFrameWindow)
#include "tst_frame_window.moc"
