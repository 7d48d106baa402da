#pragma once

#include <QString>
#include <memory>

class QLockFile;

namespace platform {

// The single-instance guard: a lock file in the user's runtime folder.
// A lock left behind by a process that no longer runs is taken over.
class SingleInstanceLock {
public:
    explicit SingleInstanceLock(const QString& name);
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    // False while another running instance holds the lock.
    bool tryAcquire();
    QString lockFilePath() const { return path_; }

private:
    QString path_;
    std::unique_ptr<QLockFile> lock_;
};

} // namespace platform
