#pragma once

#include "platform/CommandTable.h"

#include <span>

namespace frame {

// Quillomatic's main window: its menus, pop-up menus, separators and
// toolbar buttons in the order they appear.
std::span<const platform::Row> table();

} // namespace frame
