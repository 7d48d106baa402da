#include "platform/Paths.h"
#include "platform/SingleInstance.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

namespace platform {

SingleInstanceLock::SingleInstanceLock(const QString& name) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    path_ = joinPath(folder, name + QLatin1String(".lock"));
    lock_ = std::make_unique<QLockFile>(path_);
    // Only a lock whose process is gone is stale; by default QLockFile would
    // also take over the lock of an instance that has run for 30 seconds.
    lock_->setStaleLockTime(0);
}

SingleInstanceLock::~SingleInstanceLock() = default;

void SingleInstanceLock::startAcquiring() {
    if (!acquiring_.valid())
        acquiring_ = std::async(std::launch::async, [lock = lock_.get()] { return lock->tryLock(0); });
}

bool SingleInstanceLock::tryAcquire() {
    // A lock the worker found held is asked for again: the other instance
    // may have ended since.
    if (acquiring_.valid())
        acquiring_.get();
    return lock_->isLocked() || lock_->tryLock(0);
}

} // namespace platform
