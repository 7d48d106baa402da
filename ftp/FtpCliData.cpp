// Data connections of TCustomFtpCli: PORT and PASV, downloads (RETR, LIST,
// NLST) and uploads (STOR, APPE). A transfer ends only when both the
// server's final reply and the data connection's close have arrived.
//
// Every call to an owner's handler (a display, a progress report) may end
// the request or delete the engine: the code after it goes on only while
// the request it works for still exists.

#include "ftp/FtpCli.h"
#include "ftp/FtpRequest.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QHostAddress>
#include <QHostInfo>
#include <QMetaObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <utility>

#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

qint64 Now()
{
    return QDeadlineTimer::current().deadline();
}

// How often an upload looks at the bytes the system still holds for it.
constexpr int DrainCheckMs = 250;

// Bytes written to the socket that the system has not yet seen the server
// take: queued to send, or sent and not acknowledged.
qint64 SystemSendQueue(const QTcpSocket* socket)
{
    int queued = 0;
    if (socket->socketDescriptor() < 0 || ioctl(int(socket->socketDescriptor()), SIOCOUTQ, &queued) != 0)
        return 0;
    return queued;
}

// What the system holds from the peer that the socket has not read yet.
qint64 SystemReceiveQueue(const QTcpSocket* socket)
{
    int waiting = 0;
    if (socket->socketDescriptor() < 0 || ioctl(int(socket->socketDescriptor()), FIONREAD, &waiting) != 0)
        return 0;
    return waiting;
}

// Makes closing the socket a reset: what the system still holds for the
// peer is dropped instead of sent.
void ResetOnClose(const QTcpSocket* socket)
{
    const linger reset{1, 0};
    if (socket->socketDescriptor() >= 0)
        setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
}

} // namespace

TCustomFtpCli::Request::~Request()
{
    if (LookupId >= 0)
        QHostInfo::abortHostLookup(LookupId);
    DropDataConnection();
    // A file the download made, and nothing came to fill: as it was before,
    // there is none.
    LocalStream.reset();
    if (CreatedFile && !FileTaken)
        QFile::remove(LocalPath);
}

void TCustomFtpCli::Request::DropDataConnection()
{
    if (DataSocket) {
        DataSocket->disconnect();
        // An upload that ends here, short of its last byte or not, is reset:
        // the server must never take what it has for the whole file.
        if (Transfer == Upload)
            ResetOnClose(DataSocket);
        DataSocket->abort();
        Bin->Take(std::exchange(DataSocket, nullptr));
    }
    if (DataListener) {
        DataListener->disconnect();
        DataListener->close();
        Bin->Take(std::exchange(DataListener, nullptr));
    }
    if (DrainTimer) {
        DrainTimer->stop();
        Bin->Take(std::exchange(DrainTimer, nullptr));
    }
    DataAcceptHandler = nullptr;
    DataClosedHandler = nullptr;
    DataConnectedHandler = nullptr;
}

// ---- Preparing the data connection ----

void TCustomFtpCli::PortAsync()
{
    if (!CheckReady())
        return;
    if (!ControlConnected) {
        HandleError(QStringLiteral("FTP component not connected"));
        return;
    }
    if (Passive) {
        BeginRequest(ftpPortAsync);
        Rq->DropDataConnection();
        Rq->LastStep = ftpFctPort;
        PassiveReply.clear();
        ExecAsync(ftpPortAsync, QStringLiteral("PASV"), {200, 227}, nullptr);
        return;
    }
    bool localIsIPv4 = false;
    const QHostAddress local = ControlSocket->localAddress();
    const quint32 localIPv4 = local.toIPv4Address(&localIsIPv4);
    if (!localIsIPv4) {
        HandleError(QStringLiteral("PORT needs an IPv4 control connection"));
        return;
    }
    // Listen where the server reached us, not on every interface.
    auto listener = std::make_unique<QTcpServer>();
    if (!listener->listen(QHostAddress(localIPv4), 0)) {
        HandleError(QStringLiteral("Unable to listen for a data connection: ") + listener->errorString());
        return;
    }
    BeginRequest(ftpPortAsync);
    Rq->DropDataConnection();
    Rq->LastStep = ftpFctPort;
    Rq->DataListener = listener.release();
    Rq->DataListener->setParent(Rq.get());
    connect(Rq->DataListener, &QTcpServer::newConnection, this, [this] {
        Guarded([this] {
            if (Rq && Rq->DataAcceptHandler)
                (this->*Rq->DataAcceptHandler)();
        });
    });
    bool peerIsIPv4 = false;
    const quint32 peer = ControlSocket->peerAddress().toIPv4Address(&peerIsIPv4);
    ExecAsync(ftpPortAsync,
              ftp::PortCommand(localIPv4, Rq->DataListener->serverPort(), peerIsIPv4 && peer == 0x7F000001u),
              {200, 227}, nullptr);
}

bool TCustomFtpCli::ConnectPassive(TDataEventProc Connected, QString* reason)
{
    const auto port = ftp::PassivePort(PassiveReply);
    if (!port) {
        *reason = QStringLiteral("Unreadable passive reply: ") + PassiveReply;
        return false;
    }
    if (*port == 0) {
        *reason = QStringLiteral("Passive reply names port 0: ") + PassiveReply;
        return false;
    }
    // The address in the reply is not used: the data connection goes to the
    // server the control connection is connected to.
    QTcpSocket* socket = new QTcpSocket(Rq.get());
    Rq->DataSocket = socket;
    Rq->DataConnectedHandler = Connected;
    connect(socket, &QTcpSocket::connected, this, [this] {
        Guarded([this] {
            const TDataEventProc handler = Rq->DataConnectedHandler;
            Rq->DataConnectedHandler = nullptr;
            if (handler)
                (this->*handler)(0);
        });
    });
    connect(socket, &QTcpSocket::errorOccurred, this,
            [this](QAbstractSocket::SocketError e) { Guarded([this, e] { DataSocketError(int(e)); }); });
    socket->connectToHost(ControlSocket->peerAddress(), *port);
    return true;
}

QTcpSocket* TCustomFtpCli::AcceptDataConnection()
{
    const QPointer<Request> rq = Rq.get();
    while (rq && rq->DataListener && rq->DataListener->hasPendingConnections()) {
        QTcpSocket* socket = rq->DataListener->nextPendingConnection();
        if (socket->peerAddress().isEqual(ControlSocket->peerAddress(), QHostAddress::TolerantConversion)) {
            socket->setParent(rq);
            QTcpServer* listener = std::exchange(rq->DataListener, nullptr);
            listener->disconnect();
            listener->close();
            Bin->Take(listener);
            return socket;
        }
        // Only the server may deliver the data; anyone else is turned away
        // and the listener goes on waiting.
        const QString intruder = socket->peerAddress().toString();
        socket->abort();
        Bin->Take(socket);
        TriggerDisplay(QStringLiteral("! Data connection from %1 refused").arg(intruder));
    }
    return nullptr;
}

void TCustomFtpCli::TakeDataSocket(QTcpSocket* socket, TDataEventProc Closed, TFtpNextProc DataAvailable,
                                   TFtpNextProc DataSent)
{
    Request& r = *Rq;
    r.DataSocket = socket;
    r.DataClosedHandler = Closed;
    socket->disconnect(this);
    connect(socket, &QTcpSocket::disconnected, this, [this] {
        Guarded([this] {
            if (const TDataEventProc closed = Rq->DataClosedHandler)
                (this->*closed)(0);
        });
    });
    connect(socket, &QTcpSocket::errorOccurred, this,
            [this](QAbstractSocket::SocketError e) { Guarded([this, e] { DataSocketError(int(e)); }); });
    connect(socket, &QTcpSocket::readyRead, this, [this, DataAvailable] {
        Guarded([this, DataAvailable] {
            Heard();
            (this->*DataAvailable)();
        });
    });
    if (DataSent) {
        connect(socket, &QTcpSocket::bytesWritten, this,
                [this, DataSent] { Guarded([this, DataSent] { (this->*DataSent)(); }); });
        // Once the system holds the rest of the file no notification comes
        // while it goes out; watch it leave instead.
        r.DrainTimer = new QTimer(&r);
        connect(r.DrainTimer, &QTimer::timeout, this, [this] { Guarded([this] { UploadDrained(); }); });
        r.DrainTimer->start(DrainCheckMs);
    }
    // An accepted connection may have delivered its data, or even closed,
    // before it was taken over.
    const QPointer<Request> rq = &r;
    if (socket->bytesAvailable() > 0)
        (this->*DataAvailable)();
    if (rq && rq->DataSocket == socket && socket->state() == QAbstractSocket::UnconnectedState)
        (this->*Closed)(0);
}

void TCustomFtpCli::DataSocketError(int qtError)
{
    const int error = ftp::SocketErrorNumber(qtError);
    if (const TDataEventProc connected = Rq->DataConnectedHandler) {
        Rq->DataConnectedHandler = nullptr;
        (this->*connected)(error ? error : 10061);
        return;
    }
    if (error == 0 || Rq->PutClosed)
        return; // a graceful close, whose disconnected signal follows; or an upload already sent
    const QPointer<Request> rq = Rq.get();
    TriggerDisplay(Rq->Transfer == Request::Download ? QStringLiteral("! Data: Receive error %1").arg(error)
                                                     : QStringLiteral("! Error #%1 sending data").arg(error));
    if (rq && rq->DataClosedHandler)
        (this->*rq->DataClosedHandler)(error);
}

void TCustomFtpCli::CloseDataConnection()
{
    const TDataEventProc closed = Rq->DataClosedHandler;
    Rq->DropDataConnection();
    if (closed)
        (this->*closed)(0);
}

int TCustomFtpCli::TakeTransferReply()
{
    const QPointer<TCustomFtpCli> self(this);
    const int code = ftp::ReplyCode(FLastResponse).value_or(0);
    DisplayLastResponse();
    if (self)
        FStatusCode = code;
    return code;
}

void TCustomFtpCli::RefuseTransfer(int Code)
{
    if (Rq->Cancelled)
        Code = OwnFailureOr(Code);
    SetErrorMessage();
    Rq->ReplyHandler = nullptr;
    RestartOffset = 0;
    RequestResult = Code;
    TriggerRequestDone(Code);
}

int TCustomFtpCli::OwnFailureOr(int Code)
{
    // A failure on our side (abort, local file) is the cause, not the
    // server's reply to it.
    if (Rq->TransferFailCode == 0)
        return Code;
    if (FErrorMessage.isEmpty())
        FErrorMessage = Rq->TransferFailMessage;
    return Rq->TransferFailCode;
}

void TCustomFtpCli::FailTransfer(int Code, const QString& Note)
{
    Code = OwnFailureOr(Code);
    SetErrorMessage();
    RequestResult = Code;
    const QPointer<Request> rq = Rq.get();
    TriggerDisplay(Note);
    if (rq)
        TriggerRequestDone(Code);
}

void TCustomFtpCli::FailTransferLater(int Code, const QString& Message)
{
    if (Rq->TransferFailCode != 0)
        return;
    Rq->TransferFailCode = Code;
    Rq->TransferFailMessage = Message;
}

void TCustomFtpCli::EndTransfer()
{
    const QPointer<Request> rq = Rq.get();
    if (rq->Transfer == Request::Upload)
        rq->ByteCount = rq->Handed; // the server has confirmed it all
    TransfertStats();
    if (!rq)
        return;
    RestartOffset = 0;
    if (rq->TransferFailCode == 0 && rq->Transfer == Request::Download && rq->Announced >= 0
        && rq->ByteCount != rq->Announced && rq->Offset + rq->ByteCount != rq->Announced)
        FailTransferLater(426, QStringLiteral("426 Download incomplete: %1 of %2 bytes received")
                                   .arg(rq->Offset + rq->ByteCount)
                                   .arg(rq->Announced));
    // An empty download that ended well empties the file only now.
    if (rq->TransferFailCode == 0 && rq->DataCloseError == 0 && rq->Transfer == Request::Download
        && rq->LocalStream && !TakeDownloadFile())
        FailTransferLater(550, QStringLiteral("550 Error writing local file ") + rq->LocalPath);
    rq->LocalStream.reset();
    if (rq->TransferFailCode != 0) {
        // Whatever the server said, the file is not complete.
        RequestResult = rq->TransferFailCode;
        if (FErrorMessage.isEmpty())
            FErrorMessage = rq->TransferFailMessage;
        TriggerRequestDone(rq->TransferFailCode);
        return;
    }
    if (rq->DataCloseError != 0 && FErrorMessage.isEmpty())
        FErrorMessage = QStringLiteral("426 Data connection closed with error #%1").arg(rq->DataCloseError);
    RequestResult = rq->DataCloseError;
    TriggerRequestDone(rq->DataCloseError);
}

bool TCustomFtpCli::Progress()
{
    const QPointer<Request> rq = Rq.get();
    if (!rq)
        return false;
    bool abort = false;
    if (OnProgress)
        OnProgress(this, rq->ByteCount + RestartOffset, abort);
    if (!rq)
        return false;
    if (abort)
        CancelAsync();
    return !abort;
}

void TCustomFtpCli::CancelAsync()
{
    if (!Rq || Rq->Cancelled)
        return;
    if (FState == ftpDnsLookup || FState == ftpWaitingBanner) {
        AbortAsync(); // no session yet to keep
        return;
    }
    const QPointer<Request> rq = Rq.get();
    rq->Cancelled = true;
    FailTransferLater(426, QStringLiteral("426 Operation aborted."));
    TriggerDisplay(QStringLiteral("! Abort requested"));
    if (!rq)
        return;
    if (rq->Transfer == Request::Upload && rq->DataConnectedHandler) {
        // STOR or APPE waits for the data connection: nothing was asked of
        // the server, so nothing is awaited.
        FailRequest(426, rq->TransferFailMessage);
        return;
    }
    if (rq->Transfer != Request::NoTransfer) {
        // An upload stops now (its connection is reset): the server hears of
        // the end at once, not after the system's queue has drained. The
        // data side is over, whether it had connected or not.
        rq->DropDataConnection();
        if (rq->Transfer == Request::Download)
            DownloadClosed(0);
        else
            UploadClosed(0);
        if (!rq)
            return;
    }
    // The server's answer keeps the session in step; without one in time,
    // the session cannot go on and is dropped. An answer that came in time
    // may wait unread, this program having been too busy to read it: it is
    // read first, as the socket's news comes before a later timer's.
    QTimer::singleShot(CancelReplyMs, rq, [this, rq] {
        auto drop = [this, rq] {
            if (!rq)
                return;
            Guarded([this, rq] {
                // The log says why the session ends here.
                const QPointer<TCustomFtpCli> self(this);
                TriggerDisplay(QStringLiteral("! The server did not answer the abort within %1 ms: the "
                                              "connection is closed")
                                   .arg(CancelReplyMs));
                if (self && rq)
                    AbortAsync();
            });
        };
        if (ControlSocket->bytesAvailable() > 0 || SystemReceiveQueue(ControlSocket) > 0)
            QTimer::singleShot(CancelReadMs, rq, drop);
        else
            drop();
    });
}

void TCustomFtpCli::TransfertStats()
{
    const qint64 stopTime = Now();
    const qint64 startTime = Rq->StartTime;
    TriggerDisplay(QStringLiteral("! ") + ftp::StatsLine(Rq->ByteCount, startTime ? stopTime - startTime : 0));
}

// ---- Downloads ----

void TCustomFtpCli::ExecGetAsync() { DoGetAsync(ftpGetAsync); }
void TCustomFtpCli::ExecDirAsync() { DoGetAsync(ftpDirAsync); }
void TCustomFtpCli::ExecLsAsync() { DoGetAsync(ftpLsAsync); }

void TCustomFtpCli::DoGetAsync(TFtpRequest RqType)
{
    if (!CheckReady())
        return;
    const QString command = RqType == ftpDirAsync  ? QStringLiteral("LIST")
                            : RqType == ftpLsAsync ? QStringLiteral("NLST")
                                                   : QStringLiteral("RETR");
    if (!ControlConnected) {
        HandleError(command + QStringLiteral(": not connected"));
        return;
    }
    if (LocalFileName.isEmpty() && !DisplayFileFlag) {
        HandleError(QStringLiteral("LocalFileName empty"));
        return;
    }
    BeginRequest(RqType);
    Request& r = *Rq;
    r.Transfer = Request::Download;
    r.Passive = Passive;
    r.ToDisplay = DisplayFileFlag;
    r.LocalPath = LocalFileName;
    r.Offset = RestartOffset;
    r.DoneSignalled = false;
    RequestResult = 0;
    r.DataAcceptHandler = &TCustomFtpCli::DownloadAccept;
    // A file is checked against the size the server gives for it, in binary
    // type only: in ASCII the bytes moved need not match any size.
    r.SizeKnown = RqType == ftpGetAsync && !r.ToDisplay && ServerType == u'I';
    if (r.SizeKnown && SizedType == u'I' && SizedFile == HostFileName && !HostFileName.isEmpty())
        r.Announced = FSizeResult;
    SizedFile.clear();
    QString reason;
    if (!r.ToDisplay && !OpenDownloadFile(&reason)) {
        EndRequest(550, QStringLiteral("Unable to open local file %1 (%2)").arg(r.LocalPath, reason), 550);
        return;
    }
    const QPointer<Request> rq = &r;
    StateChange(ftpWaitingResponse);
    if (!rq)
        return;
    rq->ReplyHandler = &TCustomFtpCli::DownloadReply1;
    if (rq->Passive) {
        if (!ConnectPassive(&TCustomFtpCli::DownloadConnected, &reason)) {
            EndRequest(550, QStringLiteral("550 ") + reason, 550);
            return;
        }
    }
    SendOrFail(HostFileName.isEmpty() ? command : command + u' ' + HostFileName);
    if (rq && !rq->DoneSignalled && rq->DataListener && rq->DataListener->hasPendingConnections())
        DownloadAccept();
}

bool TCustomFtpCli::OpenDownloadFile(QString* reason)
{
    Request& r = *Rq;
    const QFileInfo info(r.LocalPath);
    if (info.exists() && !info.isFile()) {
        *reason = QStringLiteral("not a file");
        return false;
    }
    // Opened now, so that a file that cannot be written stops the download
    // before the server sends anything; written only once the data comes.
    auto file = std::make_unique<QFile>(r.LocalPath);
    bool opened = false;
    if (r.Offset > 0) {
        opened = file->open(QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered)
                 && file->seek(r.Offset);
    } else if (info.exists()) {
        opened = file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::ExistingOnly | QIODevice::Unbuffered);
    } else {
        opened = file->open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered);
        r.CreatedFile = opened;
    }
    if (!opened) {
        *reason = file->errorString();
        return false;
    }
    r.LocalStream = std::move(file);
    return true;
}

bool TCustomFtpCli::TakeDownloadFile()
{
    Request& r = *Rq;
    if (r.FileTaken)
        return true;
    r.FileTaken = true;
    // A file made for the download is empty already; emptying it again
    // would make the file system write it out as it closes.
    return r.Offset > 0 || r.CreatedFile || r.LocalStream->resize(0);
}

void TCustomFtpCli::DownloadAccept()
{
    QTcpSocket* socket = AcceptDataConnection();
    if (!socket)
        return;
    Rq->StartTime = Now();
    TakeDownloadSocket(socket);
}

void TCustomFtpCli::DownloadConnected(int Error)
{
    if (Error != 0) {
        EndRequest(550, QStringLiteral("Unable to establish data connection, error #%1").arg(Error), 550);
        return;
    }
    Rq->StartTime = Now();
    TakeDownloadSocket(Rq->DataSocket);
}

void TCustomFtpCli::TakeDownloadSocket(QTcpSocket* socket)
{
    // Until the server has accepted the transfer, what arrives waits in the
    // socket, and only a block of it: the rest waits with the server.
    if (!Rq->Accepted)
        socket->setReadBufferSize(TransferBlockSize);
    TakeDataSocket(socket, &TCustomFtpCli::DownloadClosed, &TCustomFtpCli::DownloadDataAvailable, nullptr);
}

void TCustomFtpCli::DownloadDataAvailable()
{
    // The local file is not touched before the server has accepted the
    // transfer.
    const QPointer<Request> rq = Rq.get();
    if (!rq->Accepted)
        return;
    while (rq->DataSocket && rq->DataSocket->bytesAvailable() > 0) {
        if (!Progress() || !rq || !rq->DataSocket)
            return; // aborted, or over
        if (!ReceiveBlock()) {
            if (rq)
                CloseDataConnection();
            return;
        }
        if (!rq)
            return;
    }
}

// Takes one block from the data socket into the file or the display; false
// when the file cannot be written.
bool TCustomFtpCli::ReceiveBlock()
{
    Request& r = *Rq;
    r.Buffer.resize(TransferBlockSize);
    const qint64 n = r.DataSocket->read(r.Buffer.data(), TransferBlockSize);
    if (n <= 0)
        return true;
    r.ByteCount += n;
    if (r.LocalStream) {
        if (TakeDownloadFile() && r.LocalStream->write(r.Buffer.constData(), n) == n)
            return true;
        FailTransferLater(550, QStringLiteral("550 Error writing local file ") + r.LocalPath);
        TriggerDisplay(QStringLiteral("! Error writing local file"));
        return false;
    }
    if (!r.ToDisplay)
        return true;
    const QPointer<Request> rq = &r;
    const QByteArray block = QByteArray::fromRawData(r.Buffer.constData(), n);
    const QList<QByteArray> pieces = FDisplayFileMode == ftpBinary ? QList<QByteArray>{block} : ftp::DisplayPieces(block);
    for (const QByteArray& piece : pieces) {
        TriggerDisplayFile(rq->DisplayDecoder(piece));
        if (!rq)
            break;
    }
    return true;
}

// A download about to end with a failure keeps what the server sent before
// it gave up, so that a resume goes on from there: a data connection it
// made and we had not yet taken, and what the system holds for the socket.
void TCustomFtpCli::KeepArrivedData()
{
    const QPointer<Request> rq = Rq.get();
    if (!rq->LocalStream)
        return;
    if (rq->DataListener && (rq->DataListener->hasPendingConnections() || rq->DataListener->waitForNewConnection(0)))
        DownloadAccept();
    if (rq && rq->DataSocket) {
        rq->DataSocket->waitForReadyRead(0);
        if (rq)
            DownloadDataAvailable();
    }
}

void TCustomFtpCli::DownloadClosed(int Error)
{
    Request& r = *Rq;
    if (r.GetClosed)
        return;
    if (!r.Accepted) {
        // What it delivered waits in the socket for the server's reply.
        r.DataEnded = true;
        r.DataCloseError = Error;
        return;
    }
    // What the socket still holds is part of the file: write it before the
    // file is closed.
    const QPointer<Request> rq = &r;
    while (rq->DataSocket && rq->DataSocket->bytesAvailable() > 0) {
        if (!ReceiveBlock() || !rq)
            break;
    }
    if (!rq || rq->GetClosed)
        return;
    rq->DropDataConnection();
    rq->GetClosed = true;
    rq->DataCloseError = Error;
    DownloadCompletion();
}

void TCustomFtpCli::DownloadReply1()
{
    const QPointer<Request> rq = Rq.get();
    const int code = TakeTransferReply();
    if (!rq)
        return;
    if (code != 125 && code != 150) {
        RefuseTransfer(code);
        return;
    }
    rq->ReplyHandler = &TCustomFtpCli::DownloadReply2;
    rq->Accepted = true;
    if (rq->SizeKnown) {
        if (const std::optional<qint64> size = ftp::AnnouncedSize(FLastResponse))
            rq->Announced = *size;
    }
    // What arrived before the acceptance, and the close that came with it.
    if (rq->DataSocket)
        rq->DataSocket->setReadBufferSize(0);
    DownloadDataAvailable();
    if (rq && rq->DataEnded)
        DownloadClosed(rq->DataCloseError);
}

void TCustomFtpCli::DownloadReply2()
{
    const QPointer<Request> rq = Rq.get();
    const int code = TakeTransferReply();
    if (!rq)
        return;
    if (code == 125 || code == 226 || code == 250) {
        rq->ReplyDone = true;
        DownloadCompletion();
        return;
    }
    KeepArrivedData();
    if (rq)
        FailTransfer(code, QStringLiteral("! RETR/LIST/NLST Failed"));
}

void TCustomFtpCli::DownloadCompletion()
{
    if (Rq->ReplyDone && Rq->GetClosed)
        EndTransfer();
}

// ---- Uploads ----

void TCustomFtpCli::ExecPutAsync() { DoPutAppendAsync(false); }
void TCustomFtpCli::ExecAppendAsync() { DoPutAppendAsync(true); }

void TCustomFtpCli::DoPutAppendAsync(bool append)
{
    if (!CheckReady())
        return;
    // An upload reports itself as such even inside a sequence.
    const TFtpRequest type = append ? ftpAppendAsync : ftpPutAsync;
    if (Rq)
        RequestType = type;
    if (!ControlConnected) {
        HandleError(QStringLiteral("STOR/APPE: not connected"));
        return;
    }
    if (LocalFileName.isEmpty()) {
        HandleError(QStringLiteral("LocalFileName empty"));
        return;
    }
    BeginRequest(type);
    Request& r = *Rq;
    r.Transfer = Request::Upload;
    r.Passive = Passive;
    r.LocalPath = LocalFileName;
    r.Command = (append ? QStringLiteral("APPE ") : QStringLiteral("STOR ")) + HostFileName;
    r.DoneSignalled = false;
    RequestResult = 0;
    const QPointer<Request> rq = &r;
    // A failure on our side before STOR/APPE went out: shown and kept as the
    // error, while the last reply stays the server's.
    const auto fail = [this, rq](const QString& why) {
        FErrorMessage = why;
        FStatusCode = 426;
        RequestResult = 426;
        TriggerDisplay(QStringLiteral("! ") + why);
        if (rq)
            TriggerRequestDone(426);
    };
    bool cancel = false;
    TriggerReadyToTransmit(cancel);
    if (!rq)
        return;
    if (cancel) {
        fail(QStringLiteral("426 Transmit cancelled by application"));
        return;
    }
    rq->DataAcceptHandler = &TCustomFtpCli::UploadAccept;
    auto file = std::make_unique<QFile>(rq->LocalPath);
    if (!file->open(QIODevice::ReadOnly | QIODevice::Unbuffered) || (RestartOffset > 0 && !file->seek(RestartOffset))) {
        fail(QStringLiteral("426 Unable to open local file ") + rq->LocalPath);
        return;
    }
    rq->LocalStream = std::move(file);
    StateChange(ftpWaitingResponse);
    if (!rq)
        return;
    rq->ReplyHandler = &TCustomFtpCli::UploadReply1;
    if (rq->Passive) {
        // The command goes out once the data connection stands.
        QString reason;
        if (!ConnectPassive(&TCustomFtpCli::UploadConnected, &reason))
            EndRequest(426, QStringLiteral("426 ") + reason, 426);
        return;
    }
    SendOrFail(rq->Command);
    if (rq && !rq->DoneSignalled && rq->DataListener && rq->DataListener->hasPendingConnections())
        UploadAccept();
}

void TCustomFtpCli::UploadConnected(int Error)
{
    if (Error != 0) {
        EndRequest(550, QStringLiteral("Unable to establish data connection, error #%1").arg(Error), 550);
        return;
    }
    const QPointer<Request> rq = Rq.get();
    rq->DataConnected = true;
    rq->StartTime = Now();
    TakeDataSocket(rq->DataSocket, &TCustomFtpCli::UploadClosed, &TCustomFtpCli::UploadDataAvailable,
                   &TCustomFtpCli::UploadDataSent);
    if (!rq || rq->DoneSignalled)
        return;
    if (rq->PutClosed) {
        EndRequest(426, rq->TransferFailMessage, 426); // closed before STOR could go out
        return;
    }
    SendOrFail(rq->Command);
}

void TCustomFtpCli::UploadAccept()
{
    QTcpSocket* socket = AcceptDataConnection();
    if (!socket)
        return;
    const QPointer<Request> rq = Rq.get();
    rq->DataConnected = true;
    TakeDataSocket(socket, &TCustomFtpCli::UploadClosed, &TCustomFtpCli::UploadDataAvailable,
                   &TCustomFtpCli::UploadDataSent);
    if (rq && rq->Accepted && !rq->SendStarted)
        PostSendData();
}

void TCustomFtpCli::UploadDataAvailable()
{
    // Nothing is expected from the server here; read it so it is not left
    // in the socket.
    if (Rq->DataSocket)
        Rq->DataSocket->readAll();
}

void TCustomFtpCli::PostSendData()
{
    Rq->SendStarted = true;
    // Dropped with the request when that ends first.
    QMetaObject::invokeMethod(
        this,
        [this, rq = QPointer<Request>(Rq.get())] {
            if (rq)
                Guarded([this] { WMFtpSendData(); });
        },
        Qt::QueuedConnection);
}

void TCustomFtpCli::WMFtpSendData()
{
    if (Rq->StartTime == 0)
        Rq->StartTime = Now();
    UploadDataSent();
}

void TCustomFtpCli::UploadDataSent()
{
    const QPointer<Request> rq = Rq.get();
    if (!rq->LocalStream || !rq->DataSocket)
        return;
    // What the system has passed on since the last turn is progress. It is
    // asked once a turn: a block handed over within the turn is still in
    // the system's queue anyway.
    rq->ByteCount =
        std::max(rq->ByteCount, rq->Handed - rq->DataSocket->bytesToWrite() - SystemSendQueue(rq->DataSocket));
    for (int block = 0; block < BlocksPerTurn; ++block) {
        if (!Progress() || !rq || !rq->LocalStream || !rq->DataSocket)
            return;
        if (!rq->Accepted || !rq->DataConnected)
            return;
        if (rq->EofReached) {
            FinishUpload();
            return;
        }
        // A block the system has no room for waits in the socket, and the
        // next follows once it has gone: the socket sets the pace.
        if (rq->DataSocket->bytesToWrite() > 0)
            return;
        // The block is copied through this process, as the system's own
        // file-to-socket copy would leave the copy to the receiver, reading
        // the file's pages cold: a server on this machine, which is then
        // the slower side, gets slower still.
        rq->Buffer.resize(TransferBlockSize);
        const qint64 n = ::read(rq->LocalStream->handle(), rq->Buffer.data(), size_t(TransferBlockSize));
        if (n == 0) {
            rq->EofReached = true;
            FinishUpload();
            return;
        }
        if (n < 0) {
            FailTransferLater(426, QStringLiteral("426 Error reading local file ") + rq->LocalPath);
            TriggerDisplay(QStringLiteral("! Error reading file"));
            if (rq)
                CloseDataConnection();
            return;
        }
        rq->Handed += n;
        // What the system takes at once goes straight to it; the rest (and
        // any failure, which the socket then reports) goes through the
        // socket, whose notification brings the next block.
        const ssize_t sent = ::send(int(rq->DataSocket->socketDescriptor()), rq->Buffer.constData(), size_t(n),
                                    MSG_DONTWAIT | MSG_NOSIGNAL);
        const qint64 taken = sent > 0 ? qint64(sent) : 0;
        if (taken < n) {
            rq->DataSocket->write(rq->Buffer.constData() + taken, n - taken);
            return;
        }
    }
    // A run of blocks went straight out: the next comes after the event
    // loop has had its turn.
    PostSendData();
}

// The whole file is read. Once the socket has passed it all on, our side of
// the data connection ends: the system sends what it holds and then the
// end. The socket stays open, so that the draining can be watched until
// the server's reply ends the transfer.
void TCustomFtpCli::FinishUpload()
{
    Request& r = *Rq;
    if (r.PutClosed || r.DataSocket->bytesToWrite() > 0)
        return; // the next data-sent notification comes back here
    shutdown(int(r.DataSocket->socketDescriptor()), SHUT_WR);
    UploadDataDone(0);
}

// A slow link drains the system's send queue long after the last
// notification: bytes leaving it are progress too.
void TCustomFtpCli::UploadDrained()
{
    Request& r = *Rq;
    if (!r.DataSocket)
        return;
    const qint64 sent = r.Handed - r.DataSocket->bytesToWrite() - SystemSendQueue(r.DataSocket);
    if (sent <= r.ByteCount)
        return;
    r.ByteCount = sent;
    Progress();
}

void TCustomFtpCli::UploadClosed(int Error)
{
    if (Rq->PutClosed)
        return;
    Rq->DropDataConnection();
    UploadDataDone(Error);
}

// Our side of the upload's data connection is over: all of the file went
// out, or the connection ended before.
void TCustomFtpCli::UploadDataDone(int Error)
{
    Request& r = *Rq;
    r.LocalStream.reset();
    // A connection that closed before the whole file went out leaves an
    // incomplete remote file, whatever the server replies.
    if (!r.EofReached && Error == 0)
        FailTransferLater(426, QStringLiteral("426 Data connection closed before the whole file was sent"));
    r.PutClosed = true;
    r.DataCloseError = Error;
    UploadCompletion();
}

void TCustomFtpCli::UploadReply1()
{
    const QPointer<Request> rq = Rq.get();
    const int code = TakeTransferReply();
    if (!rq)
        return;
    if (code != 125 && code != 150) {
        RefuseTransfer(code);
        return;
    }
    rq->Accepted = true;
    rq->ReplyHandler = &TCustomFtpCli::UploadReply2;
    if (rq->Passive) {
        rq->SendStarted = true;
        UploadDataSent();
    } else if (rq->DataConnected && !rq->SendStarted) {
        PostSendData();
    }
}

void TCustomFtpCli::UploadReply2()
{
    const QPointer<Request> rq = Rq.get();
    const int code = TakeTransferReply();
    if (!rq)
        return;
    if (code == 226 || code == 250) {
        rq->ReplyDone = true;
        UploadCompletion();
        return;
    }
    FailTransfer(code, QStringLiteral("! STOR Failed"));
}

void TCustomFtpCli::UploadCompletion()
{
    if (Rq->ReplyDone && Rq->PutClosed)
        EndTransfer();
}
