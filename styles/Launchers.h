#pragma once

#include "commands/Registry.h"

namespace styles {

// The Style Sheets menu, toolbar (SSB1 to SSB8) and their arrow menus: the
// eight full rule dialogs and the quick single-property dialogs.
void registerLaunchers(commands::Registry& registry);

} // namespace styles
