#pragma once

#include "commands/Registry.h"

// Every launcher of Quillomatic: what each of the program's libraries
// registers through its <folder>::registerLaunchers. Filled on first use.
const commands::Registry& programLaunchers();
