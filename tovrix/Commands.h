#pragma once

#include "platform/CommandTable.h"

#include <span>

namespace tovrix {

// Tovrix's commands as data, in the order they appear: the pop-up menus,
// the main menu, then the toolbar buttons. The main window builds them and
// binds each row's handler by name.
std::span<const commands::Row> commandTable();

} // namespace tovrix
