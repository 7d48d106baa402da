#pragma once

#include <QString>
#include <functional>
#include <future>
#include <memory>

class QLocalServer;
class QLockFile;

namespace platform {

// The single-instance guard: a lock file in the user's runtime folder.
// A lock left behind by a process that no longer runs is taken over.
// Beside the lock, the instance that holds it listens on a local socket,
// which only this user can reach, for what later starts hand it.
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
    QString socketPath() const;

    enum class Claim {
        Acquired,   // this is the running instance now
        HandedOver, // another holds the lock and took the message
        Held        // another holds the lock (and took no message)
    };
    // Takes the lock; when another instance holds it and message is not
    // empty, hands message to it instead, waiting a few seconds for one
    // that is still starting (or for the lock to come free).
    Claim claim(const QString& message);
    // Once the lock is held: each message a later start hands over reaches
    // received, on this thread, while the lock lives. False when the
    // socket cannot be made.
    bool listen(std::function<void(const QString& message)> received);

private:
    bool handOver(const QString& message);

    QString path_;
    std::unique_ptr<QLockFile> lock_;
    std::unique_ptr<QLocalServer> server_;
    // Destroyed first: its destructor waits for the worker.
    std::future<bool> acquiring_;
};

} // namespace platform
