#pragma once

// Children of a test that end when the test ends, however it ends.

#include "tests/support/Files.h"

#include <QDir>
#include <QFileInfo>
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

// The processes that process parent started (any of its threads) that run
// program (its canonical path).
inline QList<int> childrenRunning(int parent, const QString& program) {
    QList<int> found;
    const QString tasks = QStringLiteral("/proc/%1/task").arg(parent);
    for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (const QByteArray& pid : readFile(tasks + QLatin1Char('/') + task + QStringLiteral("/children")).split(' '))
            if (const int id = pid.trimmed().toInt();
                id > 0 && QFileInfo(QStringLiteral("/proc/%1/exe").arg(id)).symLinkTarget() == program)
                found << id;
    return found;
}

// Whether the process runs (a zombie does not).
inline bool alive(int pid) {
    const QByteArray stat = readFile(QStringLiteral("/proc/%1/stat").arg(pid));
    return !stat.isEmpty() && stat != "<unreadable>" && !stat.contains(") Z ");
}

} // namespace testsupport
