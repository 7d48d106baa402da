#pragma once

#include "frame/CommandRegistry.h"

// Every launcher of Quillomatic: what each of the program's libraries
// registers through its <folder>::registerLaunchers. Filled on first use.
const commands::Registry& programLaunchers();
