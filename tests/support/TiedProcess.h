#pragma once

// Children of a test that end when the test ends, however it ends.

#include "tests/support/Files.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace testsupport {

// The kernel kills the child when the test's thread that started it ends:
// also where a watchdog aborts the test and no destructor runs, which
// would leave a browser running after the test.
inline void endWithTheTest(QProcess& process) {
    process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

// As endWithTheTest, the child leading a process group of its own, so
// that endGroup can end what it started too.
inline void endGroupWithTheTest(QProcess& process) {
    process.setChildProcessModifier([] {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        setpgid(0, 0);
    });
}

// Whether a process of group runs (a zombie does not).
inline bool groupRunning(int group) {
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QByteArray stat = readFile(QStringLiteral("/proc/%1/stat").arg(pid));
        // pid (name) state ppid pgrp: the name may hold blanks and brackets.
        const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 2 && fields[0] != "Z" && fields[2].toInt() == group)
            return true;
    }
    return false;
}

// Kills a process started by endGroupWithTheTest and all it started, and
// waits until they are gone: a browser's helpers would write into its
// profile after it, in a folder the test is about to remove.
inline void endGroup(QProcess& process) {
    const int group = int(process.processId());
    if (group <= 0)
        return;
    kill(-group, SIGKILL);
    process.waitForFinished();
    for (int i = 0; i < 500 && groupRunning(group); ++i)
        QThread::msleep(20);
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
