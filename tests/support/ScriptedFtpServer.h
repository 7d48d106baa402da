#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QHostAddress;
class QTcpServer;
class QTcpSocket;
class QTimer;

namespace testsupport {

// One thing the scripted server does. Actions run in order; one that waits
// (for a data connection, for the client to close it, for time to pass)
// holds back those behind it.
struct FtpAction {
    enum Kind {
        Reply, Pause, PasvListen, PortConnect, SendData, CloseData, AbortData, ReceiveData, HoldData, CloseControl,
        Endless
    };
    Kind kind;
    QByteArray bytes; // Reply, SendData, Endless; PasvListen: the reply with %1 and %2 for the port's bytes
    int ms = 0;       // Pause, Endless; ReceiveData: bytes per second, 0 for no limit
    QString from;     // PortConnect: local address to connect from
};

// Exact bytes on the control connection (several replies, or part of one).
FtpAction Reply(const QByteArray& bytes);
FtpAction Pause(int ms);
// Opens a data listener on 127.0.0.1 and sends the reply with its port
// filled in, e.g. "227 Entering Passive Mode (127,0,0,1,%1,%2)\r\n".
FtpAction PasvListen(const QByteArray& replyFormat);
// Connects to the address of the last PORT command, from the given local
// address. Only a connection from 127.0.0.1 becomes the data connection;
// one from elsewhere plays an intruder, which the client should turn away.
FtpAction PortConnect(const QString& from = QStringLiteral("127.0.0.1"));
// Waits for the data connection, then sends the bytes on it.
FtpAction SendData(const QByteArray& bytes);
FtpAction CloseData();
// Drops the data connection with a reset, as a server that gives up on a
// transfer does.
FtpAction AbortData();
// Waits until the client closes the data connection; what it sent is
// added to dataReceived(), and dataReset() tells whether the connection
// ended with a reset rather than a clean end of data. With a rate, reads
// no faster than that many bytes per second and buffers little, as a
// server behind a slow link does.
FtpAction ReceiveData(int bytesPerSecond = 0);
// Waits for the data connection, then neither sends nor reads anything on
// it, as a server that has stalled does, until the client closes it; the
// client's end is told as for ReceiveData. An upload stops moving once the
// buffers between the two are full.
FtpAction HoldData();
FtpAction CloseControl();
// A server that never ends what it sends on the control connection, until
// the client closes it. EndlessLines sends the line (with its line end)
// again and again, as fast as the client reads or one every ms: a
// multi-line reply without a last line after "220-" or "230-". EndlessLine
// sends bytes without any line end.
FtpAction EndlessLines(const QByteArray& line, int ms = 0);
FtpAction EndlessLine();

// The actions run when a command arrives.
using FtpStep = QList<FtpAction>;

// An FTP server on 127.0.0.1 that plays a script, one step per event in
// the order they come: the client connecting (step 0 is the greeting), each
// command line, and a new connection once the last one has closed. Events
// beyond the script get no answer. Every command line is recorded.
class ScriptedFtpServer : public QObject {
public:
    explicit ScriptedFtpServer(QList<FtpStep> script, QObject* parent = nullptr);
    // Listening on another address than 127.0.0.1 (::1 for IPv6); data
    // connections stay on 127.0.0.1.
    ScriptedFtpServer(QList<FtpStep> script, const QHostAddress& address, QObject* parent = nullptr);
    bool isListening() const;
    ~ScriptedFtpServer() override;

    quint16 port() const;
    const QStringList& commands() const { return commands_; }
    const QByteArray& dataReceived() const { return dataReceived_; }
    // The data connection that ReceiveData read from has ended, and how.
    bool dataEnded() const { return dataEnded_; }
    bool dataReset() const { return dataReset_; }
    // Called after each command line is recorded.
    std::function<void(const QString& command)> onCommand;
    // Ends the control connection now, wherever the script is, after
    // lastWords (a server's idle time-out sends "421 ...").
    void dropControl(const QByteArray& lastWords = {});

private:
    void clientConnected();
    void controlReadable();
    void runStep(qsizetype index);
    void pump();
    bool runAction(const FtpAction& action);
    bool dataReady() const;
    void takeDataSocket(QTcpSocket* socket);
    // Reads the data connection from its descriptor from now on: a socket
    // cannot tell a reset from a clean end.
    void receiveRaw(int bytesPerSecond);
    void holdRaw();
    // Takes the data connection's descriptor over from its socket.
    void takeRawData();
    void readRaw(qint64 most);
    void endRaw(bool reset);
    void startEndless(const FtpAction& action);
    void stopEndless();

    QTcpServer* server_;
    QPointer<QTcpSocket> control_;
    QTcpServer* dataListener_ = nullptr;
    QPointer<QTcpSocket> data_;
    QPointer<QTcpSocket> intruder_;
    bool dataEnded_ = false; // the data connection was closed by the client
    bool dataReset_ = false;
    int rawData_ = -1; // the data connection's descriptor while read raw
    QObject* rawReader_ = nullptr; // the timer or notifier that reads it
    QTimer* endless_ = nullptr;    // what feeds an Endless action, while one runs
    QList<FtpStep> script_;
    QList<FtpAction> queue_;
    bool pausing_ = false;
    bool pumping_ = false;
    QByteArray lineBuffer_;
    QStringList commands_;
    qsizetype events_ = 0;
    QByteArray dataReceived_;
};

} // namespace testsupport
