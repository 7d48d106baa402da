#pragma once

#include "commands/Registry.h"

namespace frame {

// Registers the launchers of the main window's own commands (documents,
// view, help, editing, search, bookmarks, printing).
void registerLaunchers(commands::Registry& registry);

// A registry holding frame's launchers alone: the commands of a window
// built without the program's other libraries, as in frame's tests.
const commands::Registry& ownLaunchers();

} // namespace frame
