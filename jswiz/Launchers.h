#pragma once

#include "commands/Registry.h"

namespace jswiz {

// The JavaScript toolbar's and menu's wizards.
void registerLaunchers(commands::Registry& registry);

} // namespace jswiz
