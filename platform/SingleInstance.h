#pragma once

#include <QString>
#include <future>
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

    // Starts taking the lock on a worker thread: it waits on the disk, and
    // the caller can do other work meanwhile. tryAcquire waits for it.
    void startAcquiring();
    // False while another running instance holds the lock.
    bool tryAcquire();
    QString lockFilePath() const { return path_; }

private:
    QString path_;
    std::unique_ptr<QLockFile> lock_;
    // Destroyed first: its destructor waits for the worker.
    std::future<bool> acquiring_;
};

} // namespace platform
