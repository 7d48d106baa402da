#pragma once

#include "commands/Registry.h"

namespace htmlwiz {

// The HTML toolbar's and menu's dialogs and wizards: HB7 to HB18.
void registerLaunchers(commands::Registry& registry);

} // namespace htmlwiz
