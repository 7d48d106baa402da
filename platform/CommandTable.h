#pragma once

// A main window's commands as data, and the code that builds them: one row
// per menu, menu item, pop-up menu, separator and toolbar button, in the
// order they appear. Both programs describe their windows this way; each
// binds the rows' handler names to its own code, and a row whose handler is
// not built yet is shown disabled.
//
//     const platform::Row kTable[] = {
//         platform::popup("PopTBDir"),
//         platform::item("CreateRemoteDirectory1", "PopTBDir", "Create Remote Directory", "Remote1Click"),
//         platform::menu("Connection", platform::kMenuBar, "&Connection"),
//         platform::item("Connect1", "Connection", "&Connect", "Connect1Click"),
//         platform::item("QuickConnect1", "Connection", "&Quick Connect", "QuickConnect1Click", "F2"),
//         platform::button("TBConnect", "Toolbar1", "Connect", "Connect1Click", "network-connect"),
//         platform::button("ToolbarButton971", "Toolbar2", "Create Directory", "", "folder-new",
//                          "PopTBDir", platform::DropDown),
//     };
//     commands_.build(*this, kTable, binder, icons);

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <span>
#include <utility>
#include <vector>

class QAction;
class QIcon;
class QMainWindow;
class QMenu;
class QToolBar;
class QToolButton;

namespace platform {

enum class Kind {
    Menu,      // a menu in the menu bar (place kMenuBar) or a sub-menu
    Popup,     // a pop-up menu of its own (arrow menus, context menus)
    Item,      // a menu item
    Separator, // in a menu or on a toolbar
    Button,    // a toolbar button
};

enum Flag : unsigned {
    NoFlags = 0,
    Checked = 0x1,  // a check item, ticked at start
    Hidden = 0x2,   // hidden until something fills it
    TextOnly = 0x4, // a button showing a text caption, at least a designed width wide
    DropDown = 0x8, // a button whose every press opens its arrow menu
};

struct Row {
    Kind kind;
    const char* name;      // component name, also the objectName
    const char* place;     // the menu, pop-up menu or toolbar that holds it
    const char* caption;   // menus and items; "&" marks the accelerator
    const char* shortcut;  // key sequence in portable text ("Ctrl+S")
    const char* hint;      // buttons and some items: the tooltip
    const char* handler;   // "" for a command that runs nothing ("Find Next")
    const char* arrowMenu; // buttons: the pop-up menu of the arrow
    const char* icon;      // buttons: the picture's name
    unsigned flags = NoFlags;
};

// The place name of a window's menu bar.
inline constexpr const char* kMenuBar = "MainMenu1";
// The least width of a TextOnly button; a longer caption makes it wider.
inline constexpr int kTextButtonWidth = 51;

constexpr Row menu(const char* name, const char* place, const char* caption) {
    return {Kind::Menu, name, place, caption, "", "", "", "", ""};
}
constexpr Row popup(const char* name) {
    return {Kind::Popup, name, "", "", "", "", "", "", ""};
}
constexpr Row item(const char* name, const char* place, const char* caption, const char* handler,
                   const char* shortcut = "", unsigned flags = NoFlags, const char* hint = "") {
    return {Kind::Item, name, place, caption, shortcut, hint, handler, "", "", flags};
}
constexpr Row sep(const char* place) {
    return {Kind::Separator, "", place, "", "", "", "", "", ""};
}
constexpr Row button(const char* name, const char* toolbar, const char* hint, const char* handler,
                     const char* icon, const char* arrowMenu = "", unsigned flags = NoFlags) {
    return {Kind::Button, name, toolbar, "", "", hint, handler, arrowMenu, icon, flags};
}
constexpr Row textButton(const char* name, const char* toolbar, const char* handler) {
    return button(name, toolbar, "", handler, "", "", TextOnly);
}

// The commands of one window, built from its table.
class CommandSet {
public:
    using Run = std::function<void()>;
    // What runs a handler, or an empty Run while the handler is not built.
    using Binder = std::function<Run(const QString& handler)>;
    // A button's picture from its row.
    using Icons = std::function<QIcon(const Row& row)>;

    // Builds the window's menus, pop-up menus and toolbar buttons in table
    // order (a pop-up menu before the rows that open it). Toolbars are the
    // window's QToolBar children, found by objectName; the menu bar is
    // named kMenuBar. Actions and menus belong to the window.
    void build(QMainWindow& window, std::span<const Row> table, const Binder& bind,
               const Icons& icons);
    // build in two steps, for a window that paints before it is complete:
    // buildShown makes what the window shows at once (the menu bar's menus,
    // empty, and the buttons of the toolbars it has by then); buildRest the
    // rest (what the menus hold, the pop-up menus, which the split buttons
    // get then, and the buttons of toolbars made since), in table order.
    // Until then the rest is not there: command and menu do not find it,
    // setEnabled passes it by. table, bind and icons are kept until
    // buildRest; table for the set's whole life.
    void buildShown(QMainWindow& window, std::span<const Row> table, Binder bind, Icons icons);
    void buildRest();

    // A menu item, sub-menu (its menu action) or toolbar button by name.
    QAction* command(const QString& name) const { return commands_.value(name); }
    // A menu or pop-up menu by name.
    QMenu* menu(const QString& name) const { return menus_.value(name); }
    // Whether the command runs something: false while its handler is not
    // built, true for one that has no handler at all.
    bool isBuilt(const QString& name) const;
    // Enables or disables a command; one whose handler is not built stays
    // disabled.
    void setEnabled(const QString& name, bool enabled);

private:
    void findToolbars();
    void buildRow(const Row& row);
    QMenu* popup(const char* name);

    QMainWindow* window_ = nullptr;
    std::span<const Row> table_;
    bool buildingShown_ = false;
    std::vector<std::pair<QToolButton*, const char*>> arrows_; // menus to come with the rest
    Binder bind_;
    Icons icons_;
    QHash<QString, QToolBar*> toolbars_;
    std::vector<const Row*> rest_;
    QHash<QString, QAction*> commands_;
    QHash<QString, QMenu*> menus_;
    QSet<const QAction*> unbuilt_;
};

// The table's handler names for which built is false, each once, in table
// order.
QStringList unbuiltHandlers(std::span<const Row> table,
                            const std::function<bool(const QString& handler)>& built);

} // namespace platform
