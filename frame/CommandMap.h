#pragma once

#include <span>

// The main window's commands as data: one row per menu, menu item, pop-up
// menu, separator and toolbar button, in the order they appear. The window
// builds its menus, pop-up menus and toolbar buttons from this table and
// binds each row's handler by name.
namespace commands {

enum class Kind {
    Menu,      // a menu in the menu bar (place "MainMenu1") or a sub-menu
    Popup,     // a pop-up menu of its own (arrow menus, context menus)
    Item,      // a menu item
    Separator, // in a menu or on a toolbar
    Button,    // a toolbar button
};

enum Flag : unsigned {
    NoFlags = 0,
    Checked = 0x1, // a check item, ticked at start
    Hidden = 0x2,  // hidden until something fills it
    Custom = 0x4,  // a custom button: a text caption, fixed width
};

struct Row {
    Kind kind;
    const char* name;      // component name, also the objectName
    const char* place;     // the menu, pop-up menu or toolbar that holds it
    const char* caption;   // menus and items; "&" marks the accelerator
    const char* shortcut;  // key sequence in portable text ("Ctrl+S")
    const char* hint;      // buttons and some items: tooltip and status tip
    const char* handler;   // "" when the command has no handler by design
    const char* arrowMenu; // buttons: the pop-up menu of the arrow
    const char* glyph;     // buttons: the text drawn as the button's icon
    unsigned flags = NoFlags;
};

// The place name of the main menu bar.
inline constexpr const char* kMenuBar = "MainMenu1";

std::span<const Row> table();

} // namespace commands
