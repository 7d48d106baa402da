/*
 * Checks the command table from frame::table() against the main window built from it. A single
 * TFrameForm is made in initTestCase under an empty temporary settings folder, and every test
 * reads that same window in declaration order, so state one test changes (status text, enabled
 * flags, ProjectFile) is still there for the tests after it. The tests walk the table row by row,
 * compare the action lists of menus and toolbars with table order through namesIn, and probe
 * single actions by object name through Command and Menu.
 */
#include "frame/CommandMap.h"
#include "frame/MDIFrame.h"
#include "platform/Icons.h"
#include "tests/support/Requirements.h"
#include "tests/support/Suites.h"

#include <QAction>
#include <QEnterEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSet>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace {

// The object names of the commands that a menu or toolbar holds, in order;
// "|" for a separator.
QStringList namesIn(const QWidget* container) {
    // Separators carry no object name, so they are marked "|"; that way the comparison also pins
    // where each separator sits and how many there are.
    QStringList names;
    for (const QAction* a : container->actions())
        names << (a->isSeparator() ? QStringLiteral("|") : a->objectName());
    return names;
}

} // namespace

// The window and its settings folder live for the whole test case, not per test.
class TestCommandMap : public QObject {
    Q_OBJECT
    QTemporaryDir config_;
    // A QPointer, so deleting a null or already destroyed window in cleanupTestCase does nothing.
    QPointer<TFrameForm> window_;

private slots:
    void initTestCase() {
        // Both the settings folder and the icon theme are set before the one shared window is
        // built, so it starts from empty settings and with the theme in place.
        qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
        platform::useIconTheme();
        window_ = new TFrameForm;
    }
    void cleanupTestCase() { delete window_; }

    // The table's shape: unique names, each row in a place made before it
    // of the right kind, arrow menus that exist, captions and hints where
    // they show, and no key given to two commands.
    void tableIsWellFormed() {
        // Each set holds only rows seen so far, so a menu, item or separator passes only if the
        // row naming its place comes earlier in the table. For example, a Menu placed in "File1"
        // fails unless a Menu row named "File1" came before it.
        QSet<QString> names, menus, popups, shortcuts;
        QHash<QString, int> buttonsOn;
        for (const platform::Row& row : frame::table()) {
            const QString name = QLatin1String(row.name);
            const QString place = QLatin1String(row.place);
            // Separators have an empty name, so the failure message falls back to the place.
            const char* what = *row.name ? row.name : row.place;
            // Only separators may have an empty or repeated name.
            if (row.kind != platform::Kind::Separator) {
                QVERIFY2(!name.isEmpty() && !names.contains(name), what);
                names.insert(name);
            }
            if (*row.shortcut) {
                // PortableText parsing with count() == 1 allows only a single key chord.
                // Duplicates are compared by toString(), so two spellings of the same key still
                // collide.
                const QKeySequence key(QLatin1String(row.shortcut), QKeySequence::PortableText);
                QVERIFY2(key.count() == 1 && !shortcuts.contains(key.toString()), what);
                shortcuts.insert(key.toString());
            }
            switch (row.kind) {
            // Popups are recorded without checks: later rows may live in them, and buttons may
            // name them as arrow menus.
            case platform::Kind::Popup:
                popups.insert(name);
                break;
            case platform::Kind::Menu:
                // A menu hangs from the menu bar or from an earlier menu or popup, and it needs a
                // caption to show.
                QVERIFY2(place == platform::kMenuBar || menus.contains(place) || popups.contains(place), what);
                QVERIFY2(*row.caption, what);
                menus.insert(name);
                break;
            case platform::Kind::Item:
                QVERIFY2(menus.contains(place) || popups.contains(place), what);
                // An item may go without a caption only when it is flagged Hidden.
                QVERIFY2(*row.caption || row.flags & platform::Hidden, what);
                break;
            case platform::Kind::Button:
                // A button's place must be a toolbar that exists in the built window, found by
                // object name.
                QVERIFY2(window_->findChild<QToolBar*>(place), what);
                // A button needs a hint unless it shows text only.
                QVERIFY2(*row.hint || row.flags & platform::TextOnly, what);
                // An arrow menu, if given, must be a popup defined earlier in the table.
                QVERIFY2(!*row.arrowMenu || popups.contains(QLatin1String(row.arrowMenu)), what);
                ++buttonsOn[place];
                break;
            case platform::Kind::Separator:
                QVERIFY2(menus.contains(place) || popups.contains(place)
                             || window_->findChild<QToolBar*>(place), what);
                break;
            }
        }
        // Buttons per toolbar. Adding or removing a button row changes one of these counts, so
        // they must be kept in step with the table.
        const QHash<QString, int> expectedButtons{{"TbComFiles", 5}, {"ToolbarProj", 3},
                                                  {"ToolbarEdit", 9}, {"ToolbarExtra", 4},
                                                  {"ToolBH", 18},     {"ToolSS", 8},
                                                  {"ScriptBar", 16},  {"ToolCH", 12},
                                                  {"ToolCJ", 12}};
        QCOMPARE(buttonsOn, expectedButtons);
    }

    // The window holds every row of the table where the table puts it, in
    // table order.
    void windowHoldsTheTable() {
        // A popup row is itself placed nowhere. The rows placed in a popup are still counted, so
        // the popup's menu must be findable by that name.
        QMap<QString, QStringList> expected;
        for (const platform::Row& row : frame::table())
            if (row.kind != platform::Kind::Popup)
                expected[QLatin1String(row.place)]
                    << (row.kind == platform::Kind::Separator ? QStringLiteral("|") : QLatin1String(row.name));
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            // kMenuBar is a marker, not an object name, so it maps to the window's menu bar
            // instead of a child lookup.
            const QWidget* place = it.key() == platform::kMenuBar
                                       ? static_cast<QWidget*>(window_->menuBar())
                                       : window_->findChild<QWidget*>(it.key());
            QVERIFY2(place, qPrintable(it.key()));
            QCOMPARE(namesIn(place), it.value());
        }
        QCOMPARE(window_->findChild<QToolButton*>("CJ12")->minimumWidth(), 51);
    }

    // A few telling rows: the menu bar's order, groups set apart by
    // separators, keys, and captions kept letter for letter.
    void telling_data() {
        // Each row names a command, the text it must show and its key.
        QTest::addColumn<QString>("name");
        // Buttons are checked by tooltip, since their hint shows there.
        QTest::addColumn<QString>("text"); // caption; the hint for a button
        QTest::addColumn<QString>("shortcut");
        QTest::newRow("Save") << "Save1" << "&Save" << "Ctrl+S";
        QTest::newRow("Redo") << "Redo1" << "&Redo" << "Shift+Ctrl+Z";
        QTest::newRow("Search Help") << "SearchHelp1" << "Search Help" << "F1";
        QTest::newRow("Replace") << "Replace1" << "&Replace" << "Ctrl+R";
        // Captions are compared exactly as the table spells them.
        QTest::newRow("back arrow item") << "AllBackProperties1" << "All Fore/BackgoundProperties" << "";
        // These two rows are different commands with the same caption; only the object name tells
        // them apart.
        QTest::newRow("set bookmark 1") << "Boomark21" << "Bookmark 1" << "";
        QTest::newRow("go to bookmark 1") << "Bookmark21" << "Bookmark 1" << "";
        // These two rows have different captions, one per place the command appears.
        QTest::newRow("support, menu") << "SupportEmail1" << "Support E-mail" << "";
        QTest::newRow("support, arrow menu") << "SupportEmail2" << "Support Email" << "";
        QTest::newRow("project button") << "TbReady" << "Make Internet Ready" << "";
        QTest::newRow("script button") << "JSB15" << "Multi-frame Links" << "";
    }
    void telling() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, shortcut);
        const QAction* action = window_->Command(name);
        QVERIFY(action);
        // A command counts as a button when a QToolButton with its object name exists.
        const bool button = window_->findChild<QToolButton*>(name) != nullptr;
        QCOMPARE(button ? action->toolTip() : action->text(), text);
        // An empty string gives an empty QKeySequence, so rows without a key also check that no
        // key is set.
        QCOMPARE(action->shortcut(), QKeySequence(shortcut));
    }

    // Orders are pinned exactly. View2 comes before View1 in the menu bar, which shows the order
    // is the table's and not alphabetical.
    void tellingOrders() {
        QCOMPARE(namesIn(window_->menuBar()),
                 (QStringList{"File1", "Edit1", "Search1", "View2", "View1", "HTML1", "StyleSheets1",
                              "JavaScript1", "Help1"}));
        QCOMPARE(namesIn(window_->ToolbarEdit),
                 (QStringList{"TbCut", "TbCopy", "TbPaste", "TbDelete", "TbUndo", "TbRedo", "|", "TbFind",
                              "TbReplace", "|", "TbFont"}));
        QCOMPARE(namesIn(window_->ScriptBar),
                 (QStringList{"JSB1", "JSB3", "|", "JSB2", "JSB9", "JSB12", "|", "JSB4", "JSB6", "JSB7",
                              "JSB15", "|", "JSB10", "JSB11", "|", "JSB5", "JSB8", "|", "JSB13", "JSB14",
                              "|", "JSB16"}));
        QCOMPARE(namesIn(window_->Menu("PopSave")),
                 (QStringList{"SaveProject2", "SaveProjectAs2", "|", "SaveFile1", "SaveFileAs1",
                              "SaveAllOpenFiles1"}));
    }

    void buttonsWithArrowMenus_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("menu");
        // Each button is paired with the popup its arrow opens.
        for (auto [b, m] : {std::pair{"TbRecent", "PopRecent"}, {"TbNew", "PopNew"},
                            {"TbOpen", "PopOpen"}, {"TbSave", "PopSave"}, {"TbImage", "PopImage"},
                            {"TbFTP", "PopFTP"}, {"TbDefB", "PopBrowse"}, {"TbHelp", "PopHelp"},
                            {"SSB1", "PopStyleFont"}, {"SSB7", "PopStyleBack"},
                            {"SSB8", "PopStyleClass"}})
            QTest::newRow(b) << QString(b) << QString(m);
    }
    void buttonsWithArrowMenus() {
        QFETCH(QString, button);
        QFETCH(QString, menu);
        auto* b = window_->findChild<QToolButton*>(button);
        QVERIFY(b);
        // MenuButtonPopup splits the button: the main part runs the action and the arrow opens the
        // menu.
        QCOMPARE(b->popupMode(), QToolButton::MenuButtonPopup);
        // It must be the very QMenu that Menu returns for that popup.
        QCOMPARE(b->menu(), window_->Menu(menu));
    }

    // Hints show as tooltips; resting the mouse on a command leaves the
    // status bar's panels as they are.
    void hintsLeaveTheStatusPanels() {
        // Panel 1 is filled first so the test can see that hovering leaves it untouched.
        window_->SetStatusText(1, "Active file: /site/index.html");
        auto* panel = window_->statusBar()->findChild<QLabel*>("StatusPanel1");
        for (const char* name : {"TbOpen", "TbHelp", "HB3", "SSB1"}) {
            auto* button = window_->findChild<QToolButton*>(name);
            // A synthetic hover, with the local, scene and global points all at (1,1). sendEvent
            // delivers it at once, so the status bar can be checked right after each button.
            QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
            QCoreApplication::sendEvent(button, &enter);
            QCOMPARE(window_->statusBar()->currentMessage(), QString());
        }
        // The same status-text path a menu item takes when hovered, called directly.
        window_->Command("ImagePreviewer1")->showStatusText(window_);
        QCOMPARE(window_->statusBar()->currentMessage(), QString());
        QVERIFY(!panel->isHidden());
        QCOMPARE(window_->StatusText(1), "Active file: /site/index.html");
    }

    // A command with a launcher is enabled; one whose launcher is not
    // built yet is disabled and cannot be enabled; one without a handler by
    // design is enabled and does nothing.
    void handlersBindByName() {
        // FontSize1Click has no launcher of the frame's own, and Exit1Click has one.
        QVERIFY(!frame::ownLaunchers().find("FontSize1Click"));
        QVERIFY(frame::ownLaunchers().find("Exit1Click"));
        QVERIFY(window_->Command("Exit1")->isEnabled());
        QVERIFY(window_->Command("HelpTopics1")->isEnabled());
        // Commands whose launcher is missing start disabled.
        QVERIFY(!window_->Command("FontSize2")->isEnabled());
        QVERIFY(!window_->Command("FontSize1")->isEnabled());
        // Even asking to enable such a command leaves it disabled.
        window_->SetCommandEnabled("FontSize2", true);
        QVERIFY(!window_->Command("FontSize2")->isEnabled());
        // A command with a launcher can be switched off and on. It is switched back on because
        // later tests share this window.
        window_->SetCommandEnabled("Exit1", false);
        QVERIFY(!window_->Command("Exit1")->isEnabled());
        window_->SetCommandEnabled("Exit1", true);

        // "Save Project" is there while a project is open.
        window_->ProjectFile = "/site/site.qpj";
        window_->UpdateEditCommands();
        // These three have no handler by design: they must be enabled and triggering them must do
        // nothing.
        for (const char* inert : {"FindNext1", "SaveProject2", "TbRecent"}) {
            QAction* a = window_->Command(inert);
            QVERIFY2(a->isEnabled(), inert);
            a->trigger();
        }
        QVERIFY(window_->isVisible());
    }

    // Every button shows a picture at 16 pixels, drawn or from the icon
    // theme (a name that neither knows leaves the button blank), and its
    // disabled look stays grey but keeps most of the picture's contrast.
    void buttonsShowPictures() {
        // The test needs a themed icon, so it checks one can be found before going on.
        OLV_REQUIRE_INSTALLED(!QIcon::fromTheme("document-new").isNull(),
                              "the icon theme (gnome-icon-theme) is not installed");
        // Opaque pixels and the spread of their grey levels.
        auto measure = [](const QPixmap& pixmap, int& opaque, int& contrast, bool& grey) {
            const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
            int low = 255, high = 0;
            opaque = 0;
            grey = true;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QRgb p = image.pixel(x, y);
                    // Pixels below half opacity are skipped, so faint antialiased edges do not
                    // count toward the shape or its contrast.
                    if (qAlpha(p) < 128)
                        continue;
                    ++opaque;
                    low = std::min(low, qGray(p));
                    high = std::max(high, qGray(p));
                    // An image counts as grey only if every opaque pixel has equal red, green and
                    // blue.
                    grey = grey && qRed(p) == qGreen(p) && qGreen(p) == qBlue(p);
                }
            // With no opaque pixel, low stays 255 and high stays 0, so contrast comes out as -255.
            // The opaque >= 16 check rejects such an icon anyway.
            contrast = high - low;
        };
        for (const platform::Row& row : frame::table()) {
            // Text-only buttons have no picture to measure.
            if (row.kind != platform::Kind::Button || row.flags & platform::TextOnly)
                continue;
            const QIcon icon = window_->Command(row.name)->icon();
            int opaque = 0, contrast = 0, disabledOpaque = 0, disabledContrast = 0;
            bool grey = false, disabledGrey = false;
            measure(icon.pixmap(16, QIcon::Normal), opaque, contrast, grey);
            measure(icon.pixmap(16, QIcon::Disabled), disabledOpaque, disabledContrast, disabledGrey);
            // At least 16 of the 256 pixels at 16x16 must be opaque, so a blank icon fails.
            QVERIFY2(opaque >= 16, row.name);
            // The disabled picture must be fully grey with the same opaque shape as the normal
            // one.
            QVERIFY2(disabledGrey && disabledOpaque == opaque, row.name);
            // The disabled look keeps at least half the spread: a normal contrast of 200 needs 100
            // or more when disabled.
            QVERIFY2(disabledContrast * 2 >= contrast, row.name);
        }
    }

    void recentItemsHiddenUntilFilled() {
        // The settings folder starts empty, so these sample recent-file commands must still be
        // hidden.
        for (const char* name : {"Recent1", "Recent6", "Recent11", "Recent16"})
            QVERIFY2(!window_->Command(name)->isVisible(), name);
    }
};

OLV_TEST_MAIN(TestCommandMap)
#include "tst_command_map.moc"
