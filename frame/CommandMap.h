#pragma once

#include "platform/CommandTable.h"

#include <span>

namespace commands {

// Quillomatic's main window: its menus, pop-up menus, separators and
// toolbar buttons in the order they appear.
std::span<const Row> table();

} // namespace commands
