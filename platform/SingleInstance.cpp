#include "platform/Paths.h"
#include "platform/SingleInstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <memory>

namespace platform {

namespace {

const QLatin1String kLockSuffix(".lock");
const QLatin1String kSocketSuffix(".socket");
// A message is a path or two; anything longer is no message of ours.
constexpr qint64 kMostBytes = 64 * 1024;
// How long a later start waits for the running instance to listen, and
// the running one for a message to arrive whole.
constexpr int kHandOverMs = 5000;

} // namespace

SingleInstanceLock::SingleInstanceLock(const QString& name) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    path_ = joinPath(folder, name + kLockSuffix);
    lock_ = std::make_unique<QLockFile>(path_);
    // Only a lock whose process is gone is stale; by default QLockFile would
    // also take over the lock of an instance that has run for 30 seconds.
    lock_->setStaleLockTime(0);
}

// The server goes before the lock, so no later start finds the socket of
// an instance that has let go of its lock.
SingleInstanceLock::~SingleInstanceLock() {
    server_.reset();
}

QString SingleInstanceLock::socketPath() const {
    return path_.left(path_.size() - kLockSuffix.size()) + kSocketSuffix;
}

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

SingleInstanceLock::Claim SingleInstanceLock::claim(const QString& message) {
    if (tryAcquire())
        return Claim::Acquired;
    if (message.isEmpty())
        return Claim::Held;
    // The holder may be starting and not listen yet, or be ending and let
    // go of the lock meanwhile.
    const QDeadlineTimer deadline(kHandOverMs);
    for (;;) {
        if (handOver(message))
            return Claim::HandedOver;
        if (tryAcquire())
            return Claim::Acquired;
        if (deadline.hasExpired())
            return Claim::Held;
        QThread::msleep(50);
    }
}

bool SingleInstanceLock::handOver(const QString& message) {
    QLocalSocket socket;
    socket.connectToServer(socketPath(), QIODevice::WriteOnly);
    if (!socket.waitForConnected(1000))
        return false;
    socket.write(QFile::encodeName(message));
    socket.disconnectFromServer();
    return socket.state() == QLocalSocket::UnconnectedState || socket.waitForDisconnected(kHandOverMs);
}

bool SingleInstanceLock::listen(std::function<void(const QString&)> received) {
    if (!lock_->isLocked())
        return false;
    server_ = std::make_unique<QLocalServer>();
    // The runtime folder is the user's alone already; the socket is too.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // Holding the lock, this is the one instance: a socket there is one
    // that an instance which ended without closing it left behind.
    QLocalServer::removeServer(socketPath());
    if (!server_->listen(socketPath())) {
        server_.reset();
        return false;
    }
    QLocalServer* server = server_.get();
    QObject::connect(server, &QLocalServer::newConnection, server, [server, received] {
        while (QLocalSocket* socket = server->nextPendingConnection()) {
            auto message = std::make_shared<QByteArray>();
            auto* late = new QTimer(socket);
            late->setSingleShot(true);
            QObject::connect(late, &QTimer::timeout, socket, &QLocalSocket::abort);
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, message] {
                *message += socket->readAll();
                if (message->size() > kMostBytes)
                    socket->abort();
            });
            // Whole once the sender has closed its end; one cut short (too
            // long, too late) is dropped. Handed on once this socket's
            // signal is done: what receives it may take its time.
            QObject::connect(socket, &QLocalSocket::disconnected, socket, [server, socket, message, late, received] {
                *message += socket->readAll();
                const bool whole = late->isActive() && message->size() <= kMostBytes;
                late->stop();
                socket->deleteLater();
                const QString text = QFile::decodeName(*message);
                if (whole && !text.isEmpty())
                    QMetaObject::invokeMethod(server, [received, text] { received(text); }, Qt::QueuedConnection);
            });
            late->start(kHandOverMs);
        }
    });
    return true;
}

} // namespace platform
