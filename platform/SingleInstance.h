#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <future>
#include <memory>

class QDeadlineTimer;
class QLockFile;

namespace platform {

// The single-instance guard: a lock file in a folder that is the user's
// alone. A lock left behind by a process that no longer runs is taken over.
// Beside the lock, the instance that holds it listens on a local socket,
// which only this user can reach, for the files later starts hand it.
class SingleInstanceLock {
public:
    explicit SingleInstanceLock(const QString& name);
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    // The user's runtime folder when it is the user's alone; else a folder
    // of the user's own made for the purpose (in the temporary folder, else
    // in the cache folder), owned by this user and closed to everyone else;
    // one that others could write into is passed by. Given the lock's name,
    // so is one where what that lock would use (its file, the one Qt takes
    // to remove a stale one, its socket) is there and not the user's own:
    // left by another while the folder was open to others.
    // "" when there is none: each start then runs on its own.
    static QString privateFolder(const QString& name = QString());

    // Starts taking the lock on a worker thread: it waits on the disk, and
    // the caller can do other work meanwhile, such as making the
    // application object (the lock and this call need none). tryAcquire
    // waits for it.
    void startAcquiring();
    // False while another running instance holds the lock.
    bool tryAcquire();
    QString lockFilePath() const { return path_; }
    QString socketPath() const;

    enum class Claim {
        Acquired,   // this is the running instance now
        HandedOver, // another holds the lock and took the files
        Held,       // another holds the lock, and took no files (none given, or it does not answer)
        TooMany     // another holds the lock, and the list is too long to hand over
    };
    // Takes the lock; when another instance holds it and files is not
    // empty, hands files to it instead, only ever to a process of this
    // user's. Waits while the running instance says it is busy (it may be
    // asking whether it may close); files it did not take are not lost:
    // when it lets go of the lock meanwhile, this start takes the lock.
    // The running instance does not answer when it says nothing for
    // kAnswerMs (still starting, stopped or stuck), says what is no answer,
    // or has not taken the files within kHandOverMs, whatever it does.
    Claim claim(const QStringList& files);
    // Once the lock is held: each list of files a later start hands over is
    // offered to take, on this thread, while the lock lives. take returns
    // whether it takes them now (the later start is told so and ends);
    // a list it does not take is offered again a moment later, and a list
    // still not taken when the lock ends goes back to its later start.
    // False when the socket cannot be made.
    bool listen(std::function<bool(const QStringList& files)> take);

    // The most a list of files may hold, in bytes.
    static constexpr qint64 kMostBytes = 64 * 1024 * 1024;
    // The longest a later start waits for a word from the running
    // instance: from the hand-over's start, or its last word.
    static constexpr int kAnswerMs = 10000;
    // The longest a hand-over lasts, however the running instance answers
    // or fails to: the one deadline that nothing sets afresh.
    static constexpr int kHandOverMs = 60000;

private:
    // NoAnswer: no one listens; Dropped: the connection ended unanswered;
    // Silent: a deadline ran out; NotAnswer: what came back is no answer;
    // Others: the socket or its listener is another user's.
    enum class HandOver { Taken, TooMany, NoAnswer, Dropped, Silent, NotAnswer, Others };
    HandOver handOver(const QByteArray& message, const QDeadlineTimer& whole, QDeadlineTimer& heard);

    class Server;

    QString path_;
    std::unique_ptr<QLockFile> lock_;
    std::unique_ptr<Server> server_;
    // Destroyed first: its destructor waits for the worker.
    std::future<bool> acquiring_;
};

} // namespace platform
