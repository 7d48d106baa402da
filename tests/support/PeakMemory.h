#pragma once

#include <QByteArray>
#include <QFile>

namespace testsupport {

// How far the process's resident memory rose above what it was when this
// was made, at its peak: Linux's VmHWM, reset through /proc/self/clear_refs.
class PeakMemoryGrowth {
public:
    PeakMemoryGrowth() {
        QFile refs(QStringLiteral("/proc/self/clear_refs"));
        available_ = refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
        refs.close();
        start_ = statusKb("VmRSS:");
    }
    // False where the peak cannot be reset (no /proc, or not writable).
    bool available() const { return available_ && start_ > 0; }
    qint64 bytes() const { return (statusKb("VmHWM:") - start_) * 1024; }

private:
    static qint64 statusKb(const QByteArray& field) {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return 0;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith(field))
                return line.mid(field.size()).trimmed().split(' ').first().toLongLong();
        return 0;
    }

    bool available_ = false;
    qint64 start_ = 0;
};

} // namespace testsupport
