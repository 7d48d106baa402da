#pragma once

// Children of a test that end when the test ends, however it ends.

#include <QProcess>

#include <csignal>
#include <sys/prctl.h>

namespace testsupport {

// The kernel kills the child when the test's thread that started it ends:
// also where a watchdog aborts the test and no destructor runs, which
// would leave a browser running after the test.
inline void endWithTheTest(QProcess& process) {
    process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

} // namespace testsupport
