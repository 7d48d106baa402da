#pragma once

#include "commands/Registry.h"

namespace styles {

// The Style Sheets menu, toolbar (SSB1 to SSB8) and their arrow menus: the
// eight full rule dialogs and the quick single-property dialogs.
//   SSB1Click  All Font Properties
//   SSB2Click  All Text Properties
//   SSB3Click  All Margin Properties
//   SSB4Click  All Padding Properties
//   SSB5Click  All Border Properties
//   SSB6Click  All General Properties
//   SSB7Click  All Fore/Background Properties
//   SSB8Click  All Classification Properties
//   FontSize1Click ... ListItemProperty1Click  the quick dialog of the property named (kQuickCommands)
void registerLaunchers(commands::Registry& registry);

} // namespace styles
