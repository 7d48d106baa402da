#include "platform/Paths.h"
#include "platform/SingleInstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <poll.h>
#include <string_view>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {

const QLatin1String kLockSuffix(".lock");
const QLatin1String kSocketSuffix(".socket");
// Beside a lock left behind, the lock Qt takes while it removes it.
const QLatin1String kRemovingSuffix(".lock.rmlock");
// How long the running instance waits for the rest of a list that has
// begun to come: the sender writes it all at once.
constexpr int kSilenceMs = 30000;
// How often a list not taken is offered again.
constexpr int kOfferAgainMs = 200;
// How often a later start looks again for a running instance that does not
// listen yet, or for the lock of one that has ended.
constexpr int kLookAgainMs = 50;

// The answers of the running instance, each one letter: busy, as often as
// it likes, then one of the others, which ends the connection. Only that
// letter and the connection's end make an answer; anything else is none.
// Busy says that it has the list and cannot take it yet (it asks the
// author whether it may close, or is still starting): said again each time
// it offers the list again, so that a later start tells it from one that
// does not answer.
constexpr char kTaken = 'T';
constexpr char kTooMany = 'L';
constexpr char kBusy = 'B';

// A message: the length of what follows, then the paths, each as the file
// system spells it, apart by NUL, which no path holds.
constexpr int kHeaderBytes = 4;

QByteArray message(const QStringList& files) {
    QByteArray paths;
    for (const QString& file : files) {
        if (!paths.isEmpty())
            paths += '\0';
        paths += QFile::encodeName(file);
    }
    QByteArray header(kHeaderBytes, '\0');
    qToBigEndian(quint32(std::min<qint64>(paths.size(), 0xFFFFFFFF)), header.data());
    return header + paths;
}

QStringList files(const QByteArray& paths) {
    QStringList list;
    for (const QByteArray& path : paths.split('\0'))
        if (!path.isEmpty())
            list << QFile::decodeName(path);
    return list;
}

// A real folder (not a link to one), owned by this user, that no one else
// may enter, list or write into. One of the user's own that others may
// enter is closed to them first; one that others could write into is not
// used at all, since what it holds may be theirs (a lock, and a socket
// that would receive the user's files).
bool userAlone(const QString& folder) {
    const QByteArray path = QFile::encodeName(folder);
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return false;
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return false;
    if ((info.st_mode & 077) != 0 && ::chmod(path.constData(), 0700) != 0)
        return false;
    return (info.st_mode & 077) == 0 || (::lstat(path.constData(), &info) == 0 && (info.st_mode & 077) == 0);
}

// The folder, made for this user alone when it is not there; "" when it
// is there and not the user's alone (another user made it first).
QString madeForUser(const QString& folder) {
    ::mkdir(QFile::encodeName(folder).constData(), 0700);
    return userAlone(folder) ? folder : QString();
}

// What the lock of that name uses in folder: the lock, the lock Qt takes
// to remove a stale one, and the socket.
QString lockIn(const QString& folder, const QString& name) {
    return joinPath(folder, name + kLockSuffix);
}
QStringList usedIn(const QString& folder, const QString& name) {
    return {lockIn(folder, name), joinPath(folder, name + kRemovingSuffix), joinPath(folder, name + kSocketSuffix)};
}

// Whether path is not there, or is this user's own. Another user may have
// put a lock and a socket in a folder of this user's while it was open to
// others: that lock would keep every start from running, and that socket
// would receive the user's files.
bool noneOrOwn(const QString& path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return errno == ENOENT;
    return info.st_uid == ::geteuid();
}

// The socket is a plain local one: Qt's local sockets would bring Qt
// Network, and the libraries it needs, into every start.

// A descriptor, closed with its owner.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// The socket's address; false when the path is too long for one.
bool socketAddress(const QString& path, sockaddr_un& address) {
    const QByteArray name = QFile::encodeName(path);
    address = {};
    address.sun_family = AF_UNIX;
    if (name.isEmpty() || name.size() >= qsizetype(sizeof(address.sun_path)))
        return false;
    std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
    return true;
}

// Sends all of bytes; false when the other end has gone, or has no room
// (errno then EAGAIN).
bool sendAll(int fd, const char* bytes, qint64 size) {
    while (size > 0) {
        const ssize_t sent = ::send(fd, bytes, std::size_t(size), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0)
            return false;
        bytes += sent;
        size -= sent;
    }
    return true;
}

// Waits until fd is ready for events (or has failed), or the first of the
// deadlines runs out: false then.
bool ready(int fd, short events, const QDeadlineTimer& whole, const QDeadlineTimer& heard) {
    for (;;) {
        const qint64 left = std::max<qint64>(0, std::min(whole.remainingTime(), heard.remainingTime()));
        pollfd polled{fd, events, 0};
        const int got = ::poll(&polled, 1, int(left));
        if (got > 0 || (got < 0 && errno != EINTR))
            return true;
        if (got == 0 && (whole.hasExpired() || heard.hasExpired()))
            return false;
    }
}

} // namespace

QString SingleInstanceLock::privateFolder(const QString& name) {
    const auto usable = [&name](const QString& folder) {
        if (folder.isEmpty() || name.isEmpty())
            return !folder.isEmpty();
        const QStringList used = usedIn(folder, name);
        return std::all_of(used.cbegin(), used.cend(), noneOrOwn);
    };
    // Qt checks the runtime folder too, and falls back to one of its own
    // in the temporary folder, which another user may have made first: it
    // then gives none.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty() && userAlone(runtime) && usable(runtime))
        return runtime;
    const QString user = QString::number(::geteuid());
    QString folder = madeForUser(joinPath(QDir::tempPath(), QStringLiteral("quillomatic-") + user));
    if (!usable(folder)) {
        folder.clear();
        const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
        if (!cache.isEmpty() && QDir().mkpath(cache))
            folder = madeForUser(joinPath(cache, QStringLiteral("quillomatic-runtime-") + user));
        if (!usable(folder))
            folder.clear();
    }
    return folder;
}

SingleInstanceLock::SingleInstanceLock(const QString& name) {
    const QString folder = privateFolder(name);
    if (folder.isEmpty()) {
        qWarning("No folder of this user's own can hold the single-instance lock: this start runs on its own.");
        return;
    }
    path_ = lockIn(folder, name);
    lock_ = std::make_unique<QLockFile>(path_);
    // Only a lock whose process is gone is stale; by default QLockFile would
    // also take over the lock of an instance that has run for 30 seconds.
    lock_->setStaleLockTime(0);
}

// The server goes before the lock, so no later start finds the socket of
// an instance that has let go of its lock; the lists it had not taken go
// back to their starts with it.
SingleInstanceLock::~SingleInstanceLock() {
    server_.reset();
}

QString SingleInstanceLock::socketPath() const {
    if (path_.isEmpty())
        return QString();
    return path_.left(path_.size() - kLockSuffix.size()) + kSocketSuffix;
}

void SingleInstanceLock::startAcquiring() {
    if (!lock_ || acquiring_.valid())
        return;
    // Qt takes the first thread that uses its objects for the program's
    // main thread; the worker's lock file uses them, so this thread, which
    // may not have made the application object yet, comes first.
    QThread::currentThread();
    acquiring_ = std::async(std::launch::async, [lock = lock_.get()] { return lock->tryLock(0); });
}

bool SingleInstanceLock::tryAcquire() {
    // Without a folder of the user's own there is no guard.
    if (!lock_)
        return true;
    // A lock the worker found held is asked for again: the other instance
    // may have ended since.
    if (acquiring_.valid())
        acquiring_.get();
    return lock_->isLocked() || lock_->tryLock(0);
}

SingleInstanceLock::Claim SingleInstanceLock::claim(const QStringList& files) {
    if (tryAcquire())
        return Claim::Acquired;
    if (files.isEmpty())
        return Claim::Held;
    const QByteArray sent = message(files);
    if (sent.size() - kHeaderBytes > kMostBytes)
        return Claim::TooMany;
    // The holder may be starting and not listen yet, or be ending and let
    // go of the lock meanwhile. Nothing it does sets the whole hand-over's
    // deadline afresh; only a word from it gives it more time to speak.
    const QDeadlineTimer whole(kHandOverMs);
    QDeadlineTimer heard(kAnswerMs);
    for (;;) {
        switch (handOver(sent, whole, heard)) {
        case HandOver::Taken:
            return Claim::HandedOver;
        case HandOver::TooMany:
            return Claim::TooMany;
        case HandOver::Silent:
        case HandOver::NotAnswer:
        case HandOver::Others:
            return Claim::Held;
        case HandOver::Dropped: // most likely as it ends: its lock comes free in a moment
        case HandOver::NoAnswer:
            break;
        }
        if (tryAcquire())
            return Claim::Acquired;
        const qint64 left = std::min(whole.remainingTime(), heard.remainingTime());
        if (left <= 0)
            return Claim::Held;
        QThread::msleep(std::min<qint64>(left, kLookAgainMs));
    }
}

SingleInstanceLock::HandOver SingleInstanceLock::handOver(const QByteArray& sent, const QDeadlineTimer& whole,
                                                         QDeadlineTimer& heard) {
    sockaddr_un address;
    if (!socketAddress(socketPath(), address))
        return HandOver::NoAnswer;
    // The socket is this user's, and so is the process that listens on
    // it, or the files are not handed over.
    if (!noneOrOwn(socketPath()))
        return HandOver::Others;
    const Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (socket.get() < 0)
        return HandOver::NoAnswer;
    // A running instance accepts at once (the system queues the connection
    // even for one that is stopped or stuck), or not at all.
    if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return HandOver::NoAnswer;
    ucred listener {};
    socklen_t length = sizeof listener;
    if (::getsockopt(socket.get(), SOL_SOCKET, SO_PEERCRED, &listener, &length) != 0 || length != sizeof listener
        || listener.uid != ::geteuid())
        return HandOver::Others;

    for (qint64 done = 0; done < sent.size();) {
        const ssize_t taken =
            ::send(socket.get(), sent.constData() + done, std::size_t(sent.size() - done), MSG_NOSIGNAL);
        if (taken >= 0) {
            done += taken;
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            if (!ready(socket.get(), POLLOUT, whole, heard))
                return HandOver::Silent;
        } else if (errno != EINTR) {
            return HandOver::Dropped;
        }
    }
    // The running instance answers once it takes the files, which may be
    // after the author has answered its question whether it may close
    // (it says it is busy meanwhile); it ends the connection without an
    // answer when it ends first.
    char answer = 0;
    for (;;) {
        if (!ready(socket.get(), POLLIN, whole, heard))
            return HandOver::Silent;
        char got[64];
        const ssize_t size = ::recv(socket.get(), got, sizeof got, 0);
        if (size < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        // The connection's end: after an answer, that answer (a running
        // instance that ends it before reading all that came says it is
        // reset).
        if (size == 0 || (size < 0 && answer != 0 && errno == ECONNRESET)) {
            if (answer == kTaken)
                return HandOver::Taken;
            if (answer == kTooMany)
                return HandOver::TooMany;
            return HandOver::Dropped;
        }
        if (size < 0)
            return HandOver::Dropped;
        for (const char letter : std::string_view(got, std::size_t(size))) {
            if (answer != 0 || (letter != kBusy && letter != kTaken && letter != kTooMany))
                return HandOver::NotAnswer;
            if (letter == kBusy)
                heard.setRemainingTime(kAnswerMs);
            else
                answer = letter;
        }
    }
}

namespace {

// One later start's list, read as it comes and offered until taken. Its
// connection ends with it.
class Receiver : public QObject {
public:
    Receiver(int fd, std::function<bool(const QStringList&)> take, QObject* server)
        : QObject(server), fd_(fd), readable_(fd, QSocketNotifier::Read), take_(std::move(take)) {
        silence_.setSingleShot(true);
        offerAgain_.setInterval(kOfferAgainMs);
        connect(&readable_, &QSocketNotifier::activated, this, &Receiver::read);
        // What came meanwhile counts: the program may have been busy.
        connect(&silence_, &QTimer::timeout, this, [this] {
            read();
            if (!list_ && !answered_)
                end();
        });
        connect(&offerAgain_, &QTimer::timeout, this, &Receiver::offer);
        read();
    }

private:
    // Reads what has come; at the connection's end (the later start gone)
    // the list goes with it.
    void read() {
        if (answered_)
            return;
        char chunk[64 * 1024];
        for (;;) {
            const ssize_t got = ::recv(fd_.get(), chunk, sizeof chunk, MSG_DONTWAIT);
            if (got > 0 && !list_) {
                bytes_.append(chunk, got);
                continue;
            }
            if (got > 0)
                continue; // past the list: not ours
            if (got < 0 && errno == EINTR)
                continue;
            if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
                end();
                return;
            }
            break;
        }
        if (list_)
            return;
        if (bytes_.size() >= kHeaderBytes) {
            const qint64 length = qFromBigEndian<quint32>(bytes_.constData());
            if (length > SingleInstanceLock::kMostBytes) {
                answer(kTooMany);
                return;
            }
            if (bytes_.size() - kHeaderBytes >= length) {
                list_ = files(bytes_.mid(kHeaderBytes, length));
                bytes_.clear();
                silence_.stop();
                // Once this notice is done: what takes it may take its time.
                QTimer::singleShot(0, this, &Receiver::offer);
                return;
            }
        }
        silence_.start(kSilenceMs);
    }
    void offer() {
        // A later start that has given up waiting (this program was
        // stopped, say) has told the author these files were not opened.
        read();
        if (answered_ || !list_)
            return;
        if (take_(*list_)) {
            offerAgain_.stop();
            answer(kTaken);
            return;
        }
        // When the later start's end is full, it has heard enough of this.
        sendAll(fd_.get(), &kBusy, 1);
        if (!offerAgain_.isActive())
            offerAgain_.start();
    }
    void answer(char code) {
        answered_ = true;
        sendAll(fd_.get(), &code, 1);
        end();
    }
    // The later start hears the end at once, not when this object goes: a
    // dialog's loop may hold off its deletion.
    void end() {
        answered_ = true;
        ::shutdown(fd_.get(), SHUT_RDWR);
        readable_.setEnabled(false);
        silence_.stop();
        offerAgain_.stop();
        deleteLater();
    }

    Descriptor fd_;
    QSocketNotifier readable_;
    std::function<bool(const QStringList&)> take_;
    QByteArray bytes_;
    std::optional<QStringList> list_;
    bool answered_ = false;
    QTimer silence_;
    QTimer offerAgain_;
};

} // namespace

// The listening socket; the connections it accepted are its children, and
// end with it.
class SingleInstanceLock::Server : public QObject {
public:
    Server(int fd, const QString& path, std::function<bool(const QStringList&)> take)
        : fd_(fd), path_(path), acceptable_(fd, QSocketNotifier::Read), take_(std::move(take)) {
        connect(&acceptable_, &QSocketNotifier::activated, this, [this] {
            int connection;
            while ((connection = ::accept4(fd_.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK)) >= 0)
                new Receiver(connection, take_, this);
        });
    }
    ~Server() override {
        // The connections first, then the socket: a later start that finds
        // it gone takes the lock once it is free.
        qDeleteAll(findChildren<QObject*>(Qt::FindDirectChildrenOnly));
        ::unlink(QFile::encodeName(path_).constData());
    }

private:
    Descriptor fd_;
    QString path_;
    QSocketNotifier acceptable_;
    std::function<bool(const QStringList&)> take_;
};

bool SingleInstanceLock::listen(std::function<bool(const QStringList&)> take) {
    if (!lock_ || !lock_->isLocked())
        return false;
    sockaddr_un address;
    if (!socketAddress(socketPath(), address))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    // Holding the lock, this is the one instance: a socket there is one
    // that an instance which ended without closing it left behind.
    const QByteArray path = QFile::encodeName(socketPath());
    ::unlink(path.constData());
    // In a folder that is the user's alone already; the socket is too.
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
        || ::chmod(path.constData(), 0700) != 0 || ::listen(fd, SOMAXCONN) != 0) {
        ::close(fd);
        return false;
    }
    server_ = std::make_unique<Server>(fd, socketPath(), std::move(take));
    return true;
}

} // namespace platform
