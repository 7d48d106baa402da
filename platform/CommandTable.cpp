/*
 * Builds a main window's menus, pop-up menus, separators and toolbar buttons from a table of Rows,
 * in one pass or two. buildShown keeps the window, table, binder and icon source, builds the
 * menu-bar menus and the buttons of toolbars found so far, and queues every other row. buildRest
 * builds the queued rows in table order, gives split buttons their arrow menus, and drops the
 * binder and icons. Each row passes through buildRow, which files actions in commands_ and menus
 * in menus_ by name, where later rows look up their place. Actions with no bound handler are
 * disabled and kept in unbuilt_.
 */
#include "platform/CommandTable.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <stdexcept>

namespace platform {

namespace {

// Throws a logic_error naming what is missing, instead of returning null, so that a row whose
// place is not built yet stops the build.
template <class T>
T* required(T* found, const char* what, const char* name) {
    if (!found)
        throw std::logic_error(std::string("command table: no ") + what + " " + name);
    return found;
}

} // namespace

void CommandSet::build(QMainWindow& window, std::span<const Row> table, const Binder& bind,
                       const Icons& icons) {
    buildShown(window, table, bind, icons);
    buildRest();
}

void CommandSet::buildShown(QMainWindow& window, std::span<const Row> table, Binder bind, Icons icons) {
    window_ = &window;
    table_ = table;
    bind_ = std::move(bind);
    icons_ = std::move(icons);
    window.menuBar()->setObjectName(QLatin1String(kMenuBar));
    findToolbars();
    // While set, buildRow puts split buttons' arrow menus off to arrows_.
    buildingShown_ = true;
    for (const Row& row : table) {
        const QString place = QLatin1String(row.place);
        // Only menus of the menu bar, and buttons and separators on toolbars found so far, are
        // built now; items, sub-menus, pop-up menus and menu separators wait in rest_.
        const bool shown = (row.kind == Kind::Menu && place == QLatin1String(kMenuBar))
                           || ((row.kind == Kind::Button || row.kind == Kind::Separator)
                               && toolbars_.contains(place));
        if (shown)
            buildRow(row);
        else
            rest_.push_back(&row);
    }
    buildingShown_ = false;
}

void CommandSet::buildRest() {
    // Taken first, so that a row that throws is not built again.
    const std::vector<const Row*> rest = std::move(rest_);
    rest_.clear();
    // Toolbars made since buildShown are found now.
    findToolbars();
    for (const Row* row : rest)
        buildRow(*row);
    // Each split button queued while building the shown rows now gets its menu, by name.
    for (const auto& [button, name] : std::exchange(arrows_, {}))
        button->setMenu(popup(name));
    bind_ = nullptr;
    icons_ = nullptr;
}

// The pop-up menu of that name, made now when it is still to come.
QMenu* CommandSet::popup(const char* name) {
    // A pop-up menu whose row comes later in the table is built now; buildRow skips that row when
    // it is reached in order. An unknown name throws.
    if (QMenu* made = menus_.value(QLatin1String(name)))
        return made;
    for (const Row& row : table_)
        if (row.kind == Kind::Popup && qstrcmp(row.name, name) == 0) {
            buildRow(row);
            return menus_.value(QLatin1String(name));
        }
    return required<QMenu>(nullptr, "pop-up menu", name);
}

void CommandSet::findToolbars() {
    // Re-inserting a toolbar under its objectName replaces the earlier entry, so calling this
    // again is harmless.
    for (QToolBar* bar : window_->findChildren<QToolBar*>())
        toolbars_.insert(bar->objectName(), bar);
}

void CommandSet::buildRow(const Row& row) {
    QMainWindow& window = *window_;
    const QString name = QLatin1String(row.name);
    const QString place = QLatin1String(row.place);
    if (row.kind == Kind::Popup) {
        if (menus_.contains(name)) // made early for a drop-down button
            return;
        auto* made = new QMenu(&window);
        made->setObjectName(name);
        menus_.insert(name, made);
        return;
    }
    if (row.kind == Kind::Separator) {
        // A separator goes into a menu of that name first, and only otherwise onto a toolbar.
        if (QMenu* holder = menus_.value(place))
            holder->addSeparator();
        else
            required(toolbars_.value(place), "menu or toolbar", row.place)->addSeparator();
        return;
    }

    QToolBar* bar = nullptr;
    QMenu* parentMenu = nullptr;
    // Buttons need their toolbar. Every other row except a menu-bar menu needs its parent menu
    // already built, so a parent's row must come before its items.
    if (row.kind == Kind::Button) {
        bar = required(toolbars_.value(place), "toolbar", row.place);
    } else if (place != QLatin1String(kMenuBar) || row.kind != Kind::Menu) {
        parentMenu = required(menus_.value(place), "menu", row.place);
    }

    // The action is complete before it joins its menu or toolbar: every
    // change after that is passed on to the widget that shows it.
    QMenu* menu = nullptr;
    QAction* action = nullptr;
    if (row.kind == Kind::Menu) {
        menu = new QMenu(QLatin1String(row.caption), &window);
        menu->setObjectName(name);
        menus_.insert(name, menu);
        action = menu->menuAction();
    } else {
        action = new QAction(QLatin1String(row.caption), &window);
    }
    action->setObjectName(name);
    if (row.kind == Kind::Button && !(row.flags & TextOnly)) {
        action->setText(QLatin1String(row.hint));
        action->setIcon(icons_(row));
    }
    // An empty string means no shortcut; PortableText reads "Ctrl+S" the same whatever the locale.
    if (*row.shortcut)
        action->setShortcut(QKeySequence(QLatin1String(row.shortcut), QKeySequence::PortableText));
    // Hints are tooltips only: a status tip would cover the status
    // bar's panels while the mouse rests on the command.
    if (*row.hint)
        action->setToolTip(QLatin1String(row.hint));
    if (row.flags & Checked) {
        action->setCheckable(true);
        action->setChecked(true);
    }
    if (row.flags & Hidden)
        action->setVisible(false);
    if (*row.handler) {
        // A row with an empty handler stays enabled and runs nothing. A handler the binder cannot
        // run yet leaves the action disabled and recorded in unbuilt_.
        if (Run run = bind_(QLatin1String(row.handler))) {
            // The window is the connection's context, so the connection ends with the window.
            QObject::connect(action, &QAction::triggered, &window, [run = std::move(run)] { run(); });
        } else {
            action->setEnabled(false);
            unbuilt_.insert(action);
        }
    }
    // A later row of the same name replaces the earlier one here.
    commands_.insert(name, action);

    if (bar) {
        bar->addAction(action);
        auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
        // The button made for the action gets the row's name too, so it can be found by name.
        button->setObjectName(name);
        if (row.flags & TextOnly)
            button->setMinimumWidth(kTextButtonWidth);
        if (*row.arrowMenu) {
            // DropDown makes every press open the menu; without it the button is split, and only
            // its arrow opens the menu.
            button->setPopupMode(row.flags & DropDown ? QToolButton::InstantPopup
                                                      : QToolButton::MenuButtonPopup);
            // A split button looks the same with its menu or without, so
            // that menu can come with the rest; a drop-down button shows
            // whether it has one.
            if (buildingShown_ && !(row.flags & DropDown))
                arrows_.push_back({button, row.arrowMenu});
            else
                button->setMenu(popup(row.arrowMenu));
        }
    } else if (menu && !parentMenu) {
        window.menuBar()->addMenu(menu);
    } else if (menu) {
        parentMenu->addMenu(menu);
    } else {
        parentMenu->addAction(action);
    }
}

// False for an unknown name too.
bool CommandSet::isBuilt(const QString& name) const {
    const QAction* action = command(name);
    return action && !unbuilt_.contains(action);
}

// An unknown name is ignored.
void CommandSet::setEnabled(const QString& name, bool enabled) {
    if (QAction* action = command(name))
        action->setEnabled(enabled && !unbuilt_.contains(action));
}

QStringList unbuiltHandlers(std::span<const Row> table,
                            const std::function<bool(const QString& handler)>& built) {
    QStringList missing;
    for (const Row& row : table) {
        const QString handler = QLatin1String(row.handler);
        // Empty handlers are skipped, and each name is reported once.
        if (!handler.isEmpty() && !missing.contains(handler) && !built(handler))
            missing << handler;
    }
    return missing;
}

} // namespace platform
