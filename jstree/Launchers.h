#pragma once

#include "commands/Registry.h"

namespace jstree {

// The JavaScript tree: filled with its nodes; a double-click inserts a
// node's text.
void registerLaunchers(commands::Registry& registry);

} // namespace jstree
