#pragma once

#include "commands/Registry.h"

namespace tags {

// The HTML tag tree (TreeHTML: its nodes and double-click) and the
// formatting buttons HB1 to HB6:
//   TreeHTML  double-click: the node's tag, through the Attribute Assistant when it has attributes
//   HB1Click  Strike: the selection inside the tag tree's strike entry
//   HB2Click  Underline: likewise, its underline entry
//   HB3Click  Bold: its bold entry
//   HB4Click  Italics: its italics entry
//   HB5Click  Center: its center entry
//   HB6Click  Break: <BR> after the selection
void registerLaunchers(commands::Registry& registry);

} // namespace tags
