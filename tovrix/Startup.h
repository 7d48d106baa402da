#pragma once

namespace tovrix {

// The whole program: the splash for two seconds, the main window, the
// message loop.
int run(int argc, char** argv);

} // namespace tovrix
