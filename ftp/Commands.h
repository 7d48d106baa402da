#pragma once

#include <span>

// Tovrix's commands as data: one row per menu, menu item, pop-up menu,
// separator and toolbar button, in the order they appear. The main window
// builds its menus, pop-up menus and toolbar buttons from this table and
// binds each row's handler by name.
namespace tovrix::commands {

enum class Kind {
    Menu,      // a menu in the menu bar (place "MainMenu1") or a sub-menu
    Popup,     // a pop-up menu of its own (drop-down and context menus)
    Item,      // a menu item
    Separator, // in a menu or on a toolbar
    Button,    // a toolbar button
};

enum Flag : unsigned {
    NoFlags = 0,
    Checked = 0x1,   // a check item, ticked at start
    Checkable = 0x2, // a check item, not ticked at start
    Exclusive = 0x4, // one of a group in its place: ticking it clears the others
    DropDown = 0x8,  // a button that only opens its pop-up menu
};

struct Row {
    Kind kind;
    const char* name;      // component name, also the objectName
    const char* place;     // the menu, pop-up menu or toolbar that holds it
    const char* caption;   // menus and items; "&" marks the accelerator
    const char* shortcut;  // key sequence in portable text ("F2")
    const char* hint;      // buttons: tooltip
    const char* handler;   // "" when the command has no handler by design
    const char* arrowMenu; // buttons: the pop-up menu they open
    const char* icon;      // buttons: the icon theme's name for the picture
    unsigned flags = NoFlags;
};

inline constexpr const char* kMenuBar = "MainMenu1";

std::span<const Row> table();

} // namespace tovrix::commands
