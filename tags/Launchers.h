#pragma once

#include "commands/Registry.h"

namespace tags {

// The HTML tag tree (TreeHTML: its nodes and double-click) and the
// formatting buttons HB1 to HB6.
void registerLaunchers(commands::Registry& registry);

} // namespace tags
