/*
 * Plays a scripted FTP server for tests over Qt sockets. Each event (a client connecting or a
 * whole command line arriving) appends the script step with the next index to queue_, and pump()
 * runs queued actions in order until one returns false to wait; data-socket signals, timers and
 * the raw descriptor's reader call pump() again to resume it. A data connection starts as a
 * QTcpSocket, from PASV listening or PORT connecting. ReceiveData and HoldData then take over its
 * descriptor and read or watch it with recv and poll, so a reset can be told from a clean end. The
 * state these paths share is data_, rawData_, rawReader_, dataEnded_ and dataReset_.
 */
#include "tests/support/ScriptedFtpServer.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

// Each factory below fills only the fields its kind reads; the rest keep their empty or zero
// defaults.
static FtpAction Action(FtpAction::Kind kind, const QByteArray& bytes = {}, int ms = 0, const QString& from = {})
{
    return FtpAction{kind, bytes, ms, from};
}

FtpAction Reply(const QByteArray& bytes) { return Action(FtpAction::Reply, bytes); }
FtpAction Pause(int ms) { return Action(FtpAction::Pause, {}, ms); }
FtpAction PasvListen(const QByteArray& replyFormat) { return Action(FtpAction::PasvListen, replyFormat); }
FtpAction PortConnect(const QString& from) { return Action(FtpAction::PortConnect, {}, 0, from); }
FtpAction SendData(const QByteArray& bytes) { return Action(FtpAction::SendData, bytes); }
FtpAction CloseData() { return Action(FtpAction::CloseData); }
FtpAction AbortData() { return Action(FtpAction::AbortData); }
// The rate travels in ms, which for this kind means bytes per second, not a time.
FtpAction ReceiveData(int bytesPerSecond) { return Action(FtpAction::ReceiveData, {}, bytesPerSecond); }
FtpAction HoldData() { return Action(FtpAction::HoldData); }
FtpAction CloseControl() { return Action(FtpAction::CloseControl); }
FtpAction EndlessLines(const QByteArray& line, int ms) { return Action(FtpAction::Endless, line, ms); }
// With ms 0, startEndless repeats these 4096 bytes, which have no line end, as fast as the client
// reads them.
FtpAction EndlessLine() { return Action(FtpAction::Endless, QByteArray(4096, 'x')); }

ScriptedFtpServer::ScriptedFtpServer(QList<FtpStep> script, QObject* parent)
    : ScriptedFtpServer(std::move(script), QHostAddress(QHostAddress::LocalHost), parent)
{
}

ScriptedFtpServer::ScriptedFtpServer(QList<FtpStep> script, const QHostAddress& address, QObject* parent)
    : QObject(parent), server_(new QTcpServer(this)), script_(std::move(script))
{
    // Port 0 lets the system pick a free port, which port() reports; if listening fails,
    // isListening() returns false.
    server_->listen(address, 0);
    connect(server_, &QTcpServer::newConnection, this, &ScriptedFtpServer::clientConnected);
}

bool ScriptedFtpServer::isListening() const
{
    return server_->isListening();
}

ScriptedFtpServer::~ScriptedFtpServer()
{
    // Close quietly: the client may be gone already.
    delete endless_;
    // Cutting each child socket's connections to this keeps their handlers, which call pump(),
    // from running while the children are torn down.
    for (QTcpSocket* socket : findChildren<QTcpSocket*>())
        socket->disconnect(this);
    delete rawReader_;
    // The raw descriptor is a dup owned by this object, so it is closed here, apart from any
    // socket.
    if (rawData_ >= 0)
        ::close(rawData_);
}

quint16 ScriptedFtpServer::port() const
{
    return server_->serverPort();
}

void ScriptedFtpServer::clientConnected()
{
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        // A second client is refused while the control connection is up; once the previous one is
        // unconnected, the new one replaces it.
        if (control_ && control_->state() != QAbstractSocket::UnconnectedState) {
            socket->abort(); // one client at a time
            continue;
        }
        control_ = socket;
        // Replies go out at once: waiting to gather small writes only slows
        // the tests down.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        // A partial line left by the previous client must not become the start of the new client's
        // first command.
        lineBuffer_.clear();
        connect(socket, &QTcpSocket::readyRead, this, &ScriptedFtpServer::controlReadable);
        // events_ counts across clients, so a reconnect runs the step after the last command
        // rather than step 0 again.
        runStep(events_++);
    }
}

void ScriptedFtpServer::controlReadable()
{
    lineBuffer_ += control_->readAll();
    qsizetype end;
    // Only CRLF ends a command. For example, "USER a\r\nPA" records "USER a" and keeps "PA" until
    // the rest arrives.
    while ((end = lineBuffer_.indexOf("\r\n")) >= 0) {
        const QString command = QString::fromUtf8(lineBuffer_.left(end));
        lineBuffer_.remove(0, end + 2);
        commands_.append(command);
        if (onCommand)
            onCommand(command);
        runStep(events_++);
    }
}

void ScriptedFtpServer::runStep(qsizetype index)
{
    // Events beyond the script add nothing, but pump() still runs so that a waiting action can
    // move on.
    if (index < script_.size())
        queue_ += script_.at(index);
    pump();
}

void ScriptedFtpServer::pump()
{
    // pump() is reached again from inside runAction (takeDataSocket, endRaw); without this guard
    // the same queue head would run twice.
    if (pumping_)
        return;
    pumping_ = true;
    // An action leaves the queue only once it returns true, so a waiting one is retried from the
    // front; a Pause is removed by its own timer.
    while (!queue_.isEmpty() && !pausing_ && runAction(queue_.first()))
        queue_.removeFirst();
    pumping_ = false;
}

bool ScriptedFtpServer::dataReady() const
{
    return data_ && data_->state() == QAbstractSocket::ConnectedState;
}

void ScriptedFtpServer::takeDataSocket(QTcpSocket* socket)
{
    // A new data socket replaces the old one, and the end flags start over for this transfer.
    data_ = socket;
    dataEnded_ = false;
    dataReset_ = false;
    connect(socket, &QTcpSocket::connected, this, [this] { pump(); });
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
        // Bytes from a socket that is no longer data_ are ignored, so an earlier transfer cannot
        // add to this one.
        if (socket == data_)
            dataReceived_ += socket->readAll();
    });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        if (socket != data_)
            return;
        // Bytes still buffered are read before the end is marked, so none are lost.
        if (socket->isReadable())
            dataReceived_ += socket->readAll();
        dataEnded_ = true;
        pump();
    });
    pump();
}

void ScriptedFtpServer::takeRawData()
{
    // The bytes Qt already holds are read before the descriptor is duplicated; the dup keeps the
    // connection open after abort() closes the socket's own descriptor.
    data_->flush(); // what SendData gave goes out before the socket goes
    dataReceived_ += data_->readAll();
    rawData_ = ::dup(int(data_->socketDescriptor()));
    QTcpSocket* socket = data_;
    // Disconnecting first keeps the socket's disconnected handler from marking the transfer ended
    // because of this abort.
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

// Little room in the socket: what the client sends beyond it waits on its
// own side.
static void shrinkReceiveBuffer(int descriptor)
{
    const int receiveBuffer = 32 * 1024;
    setsockopt(descriptor, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
}

void ScriptedFtpServer::receiveRaw(int bytesPerSecond)
{
    takeRawData();
    if (bytesPerSecond > 0) {
        // A timer takes what the rate allows.
        shrinkReceiveBuffer(rawData_);
        auto* timer = new QTimer(this);
        const int tickMs = 20;
        // A reset is heard at the next tick, as a server reading as fast as
        // bytes come would hear it, not after the bytes before it have been
        // read at the rate: they are lost with it.
        connect(timer, &QTimer::timeout, this, [this, chunk = qMax(1, bytesPerSecond * tickMs / 1000)] {
            pollfd watched{rawData_, 0, 0};
            if (::poll(&watched, 1, 0) > 0 && (watched.revents & POLLERR) != 0)
                endRaw(true);
            else
                readRaw(chunk);
        });
        timer->start(tickMs);
        rawReader_ = timer;
    } else {
        // Without a rate, everything readable is read each time the descriptor becomes readable.
        auto* notifier = new QSocketNotifier(rawData_, QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, [this] { readRaw(-1); });
        rawReader_ = notifier;
    }
}

void ScriptedFtpServer::holdRaw()
{
    takeRawData();
    shrinkReceiveBuffer(rawData_);
    // Nothing is read: the connection is only watched for its end, which a
    // reset or the client's FIN tells even while unread bytes wait.
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [this] {
        // POLLRDHUP reports the client's FIN even while unread bytes wait; a poll result of 0
        // means nothing has changed yet.
        pollfd watched{rawData_, POLLRDHUP, 0};
        if (::poll(&watched, 1, 0) <= 0)
            return;
        int error = 0;
        socklen_t length = sizeof error;
        // A pending socket error or POLLERR counts as a reset; otherwise the end is a clean close.
        getsockopt(rawData_, SOL_SOCKET, SO_ERROR, &error, &length);
        endRaw(error != 0 || (watched.revents & POLLERR) != 0);
    });
    timer->start(20);
    rawReader_ = timer;
}

// Reads what is there, at most the given bytes (-1: all).
void ScriptedFtpServer::readRaw(qint64 most)
{
    char buffer[64 * 1024];
    // most 0 stops at once; -1 reads until recv would block. For example, most 200 with a first
    // recv of 150 then asks for 50.
    while (rawData_ >= 0 && most != 0) {
        const qint64 want = most < 0 ? qint64(sizeof buffer) : qMin<qint64>(most, sizeof buffer);
        const ssize_t n = ::recv(rawData_, buffer, size_t(want), MSG_DONTWAIT);
        if (n > 0) {
            dataReceived_.append(buffer, n);
            if (most > 0)
                most -= n;
            continue;
        }
        // Nothing more for now: reading resumes at the next tick or notifier activation.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            return;
        // recv returning 0 is the client's clean close; any other error is taken as a reset.
        endRaw(n < 0);
    }
}

void ScriptedFtpServer::endRaw(bool reset)
{
    // The reader stays alive until deleteLater runs, so it is stopped first, to keep it from
    // firing on the closed descriptor.
    if (auto* notifier = qobject_cast<QSocketNotifier*>(rawReader_))
        notifier->setEnabled(false);
    if (auto* timer = qobject_cast<QTimer*>(rawReader_))
        timer->stop();
    ::close(rawData_);
    rawData_ = -1;
    rawReader_->deleteLater();
    rawReader_ = nullptr;
    dataReset_ = reset;
    dataEnded_ = true;
    // Pumping lets the waiting ReceiveData or HoldData see dataEnded_ and finish.
    pump();
}

void ScriptedFtpServer::dropControl(const QByteArray& lastWords)
{
    if (!control_)
        return;
    control_->write(lastWords);
    // disconnectFromHost writes what is pending before closing, so lastWords reach the client.
    control_->disconnectFromHost();
}

void ScriptedFtpServer::startEndless(const FtpAction& action)
{
    QTcpSocket* socket = control_;
    auto* feeder = new QTimer(this);
    endless_ = feeder;
    // Without a pause, what the client has not read yet stays little: the
    // server writes on as the client reads.
    const QByteArray chunk = action.ms > 0 ? action.bytes : action.bytes.repeated(qMax<qsizetype>(1, 16384 / action.bytes.size()));
    const auto feed = [socket, chunk, once = action.ms > 0] {
        do
            socket->write(chunk);
        while (!once && socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < 256 * 1024);
    };
    if (action.ms > 0) {
        connect(feeder, &QTimer::timeout, socket, feed);
        feeder->start(action.ms);
    } else {
        connect(socket, &QTcpSocket::bytesWritten, feeder, feed);
    }
    // Once the client closes, pump() reruns the Endless action, which now sees no connection and
    // returns true, letting the script go on.
    connect(socket, &QTcpSocket::disconnected, feeder, [this] {
        stopEndless();
        pump();
    });
    feed();
}

void ScriptedFtpServer::stopEndless()
{
    if (!endless_)
        return;
    endless_->stop();
    endless_->deleteLater();
    endless_ = nullptr;
}

// Runs one action; false while it has to wait (pump() runs again later).
bool ScriptedFtpServer::runAction(const FtpAction& action)
{
    switch (action.kind) {
    case FtpAction::Reply:
        // Out at once, as a server's write goes (so too data), not at the
        // next round of events.
        if (control_) {
            control_->write(action.bytes);
            control_->flush();
        }
        return true;
    case FtpAction::Pause:
        pausing_ = true;
        // runAction returned false, so the Pause is still at the queue head; this timer removes it
        // and resumes pumping.
        QTimer::singleShot(action.ms, this, [this] {
            pausing_ = false;
            queue_.removeFirst();
            pump();
        });
        return false;
    case FtpAction::PasvListen: {
        // A fresh listener and a cleared data_ make later data actions wait for the new
        // connection.
        delete dataListener_;
        data_ = nullptr;
        dataEnded_ = false;
        dataListener_ = new QTcpServer(this);
        dataListener_->listen(QHostAddress::LocalHost, 0);
        connect(dataListener_, &QTcpServer::newConnection, this, [this] {
            if (QTcpSocket* socket = dataListener_->nextPendingConnection())
                takeDataSocket(socket);
        });
        const quint16 port = dataListener_->serverPort();
        if (control_)
            control_->write(QString::fromLatin1(action.bytes).arg(port >> 8).arg(port & 0xFF).toLatin1());
        return true;
    }
    case FtpAction::PortConnect: {
        static const QRegularExpression portArgs(QStringLiteral("^PORT (\\d+),(\\d+),(\\d+),(\\d+),(\\d+),(\\d+)"));
        QRegularExpressionMatch m;
        // The search runs backwards, so the most recent PORT command wins.
        for (qsizetype i = commands_.size() - 1; i >= 0 && !m.hasMatch(); --i)
            m = portArgs.match(commands_.at(i));
        if (!m.hasMatch())
            return true;
        const QString host = QStringLiteral("%1.%2.%3.%4").arg(m.captured(1), m.captured(2), m.captured(3), m.captured(4));
        const quint16 port = quint16(m.captured(5).toInt() * 256 + m.captured(6).toInt());
        if (action.from == QLatin1String("127.0.0.1")) {
            auto* socket = new QTcpSocket(this);
            socket->connectToHost(QHostAddress(host), port);
            takeDataSocket(socket);
            return true;
        }
        // The intruder knocks first; the script goes on once it got in.
        if (!intruder_) {
            intruder_ = new QTcpSocket(this);
            intruder_->bind(QHostAddress(action.from));
            connect(intruder_, &QTcpSocket::connected, this, [this] { pump(); });
            connect(intruder_, &QTcpSocket::errorOccurred, this, [this] { pump(); });
            intruder_->connectToHost(QHostAddress(host), port);
            return false;
        }
        // Later pumps finish the action once the attempt has settled, whether it connected or
        // failed.
        return intruder_->state() != QAbstractSocket::ConnectingState
               && intruder_->state() != QAbstractSocket::HostLookupState;
    }
    case FtpAction::SendData:
        if (!dataReady())
            return false;
        data_->write(action.bytes);
        data_->flush();
        return true;
    case FtpAction::CloseData:
        if (!dataReady())
            return false;
        data_->disconnectFromHost();
        return true;
    case FtpAction::AbortData: {
        if (!dataReady())
            return false;
        // What was sent goes out first; then lingering on with a zero
        // time makes the close a reset, not a FIN.
        data_->flush();
        const linger reset{1, 0};
        setsockopt(int(data_->socketDescriptor()), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
        data_->abort();
        return true;
    }
    case FtpAction::ReceiveData:
        // The first call takes the descriptor over; each later pump just reports whether the
        // client has ended the connection.
        if (!dataEnded_ && rawData_ < 0) {
            if (!dataReady())
                return false; // pumped again once connected
            receiveRaw(action.ms);
        }
        return dataEnded_;
    case FtpAction::HoldData:
        if (!dataEnded_ && rawData_ < 0) {
            if (!dataReady())
                return false;
            holdRaw();
        }
        return dataEnded_;
    case FtpAction::CloseControl:
        if (control_)
            control_->disconnectFromHost();
        return true;
    case FtpAction::Endless:
        if (!control_ || control_->state() != QAbstractSocket::ConnectedState) {
            stopEndless();
            return true;
        }
        // The action stays at the queue head until the control connection drops, which holds back
        // everything after it.
        if (!endless_)
            startEndless(action);
        return false;
    }
    return true;
}

} // namespace testsupport
