#pragma once

#include "commands/Registry.h"

namespace jstree {

// The JavaScript tree: filled with its nodes; a double-click inserts a
// node's text. No command handlers:
//   TreeJava  double-click: the node's text, after asking for its values where it needs them
void registerLaunchers(commands::Registry& registry);

} // namespace jstree
