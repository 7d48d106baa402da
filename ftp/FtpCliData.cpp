// Data connections of TCustomFtpCli: PORT and PASV, downloads (RETR, LIST,
// NLST) and uploads (STOR, APPE). A transfer ends only when both the
// server's final reply and the data connection's close have arrived.

#include "ftp/FtpCli.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QHostAddress>
#include <QMetaObject>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

qint64 Now()
{
    return QDeadlineTimer::current().deadline();
}

} // namespace

// ---- Preparing the data connection ----

void TCustomFtpCli::PortAsync()
{
    if (!CheckReady())
        return;
    if (!ControlConnected) {
        HandleError(QStringLiteral("FTP component not connected"));
        return;
    }
    DropDataConnection();
    LastStep = ftpFctPort;
    ByteCount = 0;
    if (Passive) {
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
    DataListener = new QTcpServer(this);
    if (!DataListener->listen(QHostAddress(localIPv4), 0)) {
        const QString why = DataListener->errorString();
        DropDataConnection();
        HandleError(QStringLiteral("Unable to listen for a data connection: ") + why);
        return;
    }
    connect(DataListener, &QTcpServer::newConnection, this, [this] {
        Guarded([this] {
            if (DataAcceptHandler)
                (this->*DataAcceptHandler)();
        });
    });
    bool peerIsIPv4 = false;
    const quint32 peer = ControlSocket->peerAddress().toIPv4Address(&peerIsIPv4);
    ExecAsync(ftpPortAsync,
              ftp::PortCommand(localIPv4, DataListener->serverPort(), peerIsIPv4 && peer == 0x7F000001u),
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
    DataSocket = new QTcpSocket(this);
    DataConnectedHandler = Connected;
    connect(DataSocket, &QTcpSocket::connected, this, [this] {
        Guarded([this] {
            const TDataEventProc handler = DataConnectedHandler;
            DataConnectedHandler = nullptr;
            if (handler)
                (this->*handler)(0);
        });
    });
    connect(DataSocket, &QTcpSocket::errorOccurred, this,
            [this](QAbstractSocket::SocketError e) { Guarded([this, e] { DataSocketError(int(e)); }); });
    DataSocket->connectToHost(ControlSocket->peerAddress(), *port);
    return true;
}

QTcpSocket* TCustomFtpCli::AcceptDataConnection()
{
    while (DataListener && DataListener->hasPendingConnections()) {
        QTcpSocket* socket = DataListener->nextPendingConnection();
        if (socket->peerAddress().isEqual(ControlSocket->peerAddress(), QHostAddress::TolerantConversion)) {
            socket->setParent(this);
            DataListener->disconnect(this);
            DataListener->close();
            DataListener->deleteLater();
            DataListener = nullptr;
            return socket;
        }
        // Only the server may deliver the data; anyone else is turned away
        // and the listener goes on waiting.
        TriggerDisplay(QStringLiteral("! Data connection from %1 refused").arg(socket->peerAddress().toString()));
        socket->abort();
        socket->deleteLater();
    }
    return nullptr;
}

void TCustomFtpCli::TakeDataSocket(QTcpSocket* socket, TDataEventProc Closed, TFtpNextProc DataAvailable,
                                   TFtpNextProc DataSent)
{
    DataSocket = socket;
    DataClosedHandler = Closed;
    socket->disconnect(this);
    connect(socket, &QTcpSocket::disconnected, this, [this] {
        Guarded([this] {
            if (const TDataEventProc closed = DataClosedHandler)
                (this->*closed)(0);
        });
    });
    connect(socket, &QTcpSocket::errorOccurred, this,
            [this](QAbstractSocket::SocketError e) { Guarded([this, e] { DataSocketError(int(e)); }); });
    connect(socket, &QTcpSocket::readyRead, this, [this, DataAvailable] {
        Guarded([this, DataAvailable] { (this->*DataAvailable)(); });
    });
    if (DataSent) {
        connect(socket, &QTcpSocket::bytesWritten, this,
                [this, DataSent] { Guarded([this, DataSent] { (this->*DataSent)(); }); });
    }
    // An accepted connection may have delivered its data, or even closed,
    // before it was taken over.
    if (socket->bytesAvailable() > 0)
        (this->*DataAvailable)();
    if (DataSocket == socket && socket->state() == QAbstractSocket::UnconnectedState)
        (this->*Closed)(0);
}

void TCustomFtpCli::DataSocketError(int qtError)
{
    const int error = ftp::SocketErrorNumber(qtError);
    if (const TDataEventProc connected = DataConnectedHandler) {
        DataConnectedHandler = nullptr;
        (this->*connected)(error ? error : 10061);
        return;
    }
    if (error == 0)
        return; // a graceful close: the disconnected signal follows
    const bool download = DataClosedHandler == &TCustomFtpCli::DownloadClosed;
    TriggerDisplay(download ? QStringLiteral("! Data: Receive error %1").arg(error)
                            : QStringLiteral("! Error #%1 sending data").arg(error));
    if (const TDataEventProc closed = DataClosedHandler)
        (this->*closed)(error);
}

void TCustomFtpCli::DropDataConnection()
{
    if (DataSocket) {
        DataSocket->disconnect(this);
        DataSocket->abort();
        DataSocket->deleteLater();
        DataSocket = nullptr;
    }
    if (DataListener) {
        DataListener->disconnect(this);
        DataListener->close();
        DataListener->deleteLater();
        DataListener = nullptr;
    }
    DataAcceptHandler = nullptr;
    DataClosedHandler = nullptr;
    DataConnectedHandler = nullptr;
}

void TCustomFtpCli::CloseDataConnection()
{
    const TDataEventProc closed = DataClosedHandler;
    DropDataConnection();
    if (closed)
        (this->*closed)(0);
}

void TCustomFtpCli::ResetTransfer()
{
    ReplyDone = false;
    DoneSignalled = false;
    ByteCount = 0;
    StartTime = 0;
    DataCloseError = 0;
    RequestResult = 0;
    TransferFailCode = 0;
    TransferFailMessage.clear();
}

int TCustomFtpCli::TakeTransferReply()
{
    DisplayLastResponse();
    FStatusCode = ftp::ReplyCode(FLastResponse).value_or(0);
    return FStatusCode;
}

void TCustomFtpCli::RefuseTransfer(int Code)
{
    SetErrorMessage();
    ReplyHandler = nullptr;
    RestartOffset = 0;
    RequestResult = Code;
    TriggerRequestDone(Code);
}

void TCustomFtpCli::FailTransfer(int Code, const QString& Note)
{
    SetErrorMessage();
    TriggerDisplay(Note);
    RequestResult = Code;
    TriggerRequestDone(Code);
}

void TCustomFtpCli::FailTransferLater(int Code, const QString& Message)
{
    if (TransferFailCode != 0)
        return;
    TransferFailCode = Code;
    TransferFailMessage = Message;
}

void TCustomFtpCli::EndTransfer()
{
    TransfertStats();
    RestartOffset = 0;
    if (TransferFailCode != 0) {
        // Whatever the server said, the file is not complete.
        RequestResult = TransferFailCode;
        if (FErrorMessage.isEmpty())
            FErrorMessage = TransferFailMessage;
        TriggerRequestDone(TransferFailCode);
        return;
    }
    if (DataCloseError != 0 && FErrorMessage.isEmpty())
        FErrorMessage = QStringLiteral("426 Data connection closed with error #%1").arg(DataCloseError);
    RequestResult = DataCloseError;
    TriggerRequestDone(DataCloseError);
}

bool TCustomFtpCli::Progress()
{
    bool abort = false;
    if (OnProgress)
        OnProgress(this, ByteCount + RestartOffset, abort);
    if (!abort)
        return true;
    TriggerDisplay(QStringLiteral("! Abort requested"));
    FailTransferLater(426, QStringLiteral("426 Operation aborted."));
    CloseDataConnection();
    return false;
}

void TCustomFtpCli::TransfertStats()
{
    StopTime = Now();
    TriggerDisplay(QStringLiteral("! ") + ftp::StatsLine(ByteCount, StartTime ? StopTime - StartTime : 0));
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
    if (!SequenceRunning)
        BeginRequest(RqType);
    ResetTransfer();
    GetClosed = false;
    DisplayDecoder = QStringDecoder(QStringDecoder::Utf8);
    DataAcceptHandler = &TCustomFtpCli::DownloadAccept;
    LocalStream.reset();
    if (!DisplayFileFlag) {
        auto file = std::make_unique<QFile>(LocalFileName);
        const bool opened =
            RestartOffset > 0
                ? file->open(QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered)
                      && file->seek(RestartOffset)
                : file->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered);
        if (!opened) {
            EndRequest(550, QStringLiteral("Unable to open local file ") + LocalFileName, 550);
            return;
        }
        LocalStream = std::move(file);
    }
    StateChange(ftpWaitingResponse);
    ReplyHandler = &TCustomFtpCli::DownloadReply1;
    if (Passive) {
        QString reason;
        if (!ConnectPassive(&TCustomFtpCli::DownloadConnected, &reason)) {
            EndRequest(550, QStringLiteral("550 ") + reason, 550);
            return;
        }
    }
    SendOrFail(HostFileName.isEmpty() ? command : command + u' ' + HostFileName);
    if (!DoneSignalled && DataListener && DataListener->hasPendingConnections())
        DownloadAccept();
}

void TCustomFtpCli::DownloadAccept()
{
    QTcpSocket* socket = AcceptDataConnection();
    if (!socket)
        return;
    StartTime = Now();
    TakeDataSocket(socket, &TCustomFtpCli::DownloadClosed, &TCustomFtpCli::DownloadDataAvailable, nullptr);
}

void TCustomFtpCli::DownloadConnected(int Error)
{
    if (Error != 0) {
        EndRequest(550, QStringLiteral("Unable to establish data connection, error #%1").arg(Error), 550);
        return;
    }
    StartTime = Now();
    TakeDataSocket(DataSocket, &TCustomFtpCli::DownloadClosed, &TCustomFtpCli::DownloadDataAvailable, nullptr);
}

void TCustomFtpCli::DownloadDataAvailable()
{
    while (DataSocket && DataSocket->bytesAvailable() > 0) {
        if (!Progress())
            return; // the data connection has been closed
        if (!DataSocket)
            return; // it closed while the owner handled the report
        if (!ReceiveBlock()) {
            CloseDataConnection();
            return;
        }
    }
}

bool TCustomFtpCli::ReceiveBlock()
{
    char* buffer = TransferBuffer.data();
    const qint64 n = DataSocket->read(buffer, TransferBlockSize);
    if (n <= 0)
        return true;
    ByteCount += n;
    if (LocalStream) {
        if (LocalStream->write(buffer, n) != n) {
            TriggerDisplay(QStringLiteral("! Error writing local file"));
            FailTransferLater(550, QStringLiteral("550 Error writing local file ") + LocalFileName);
            return false;
        }
    } else if (DisplayFileFlag) {
        DisplayData(QByteArray::fromRawData(buffer, n));
    }
    return true;
}

void TCustomFtpCli::DisplayData(const QByteArray& block)
{
    if (FDisplayFileMode == ftpBinary) {
        TriggerDisplayFile(DisplayDecoder(block));
        return;
    }
    for (const QByteArray& piece : ftp::DisplayPieces(block))
        TriggerDisplayFile(DisplayDecoder(piece));
}

void TCustomFtpCli::DownloadClosed(int Error)
{
    if (GetClosed)
        return;
    // What the socket still holds is part of the file: write it before the
    // file is closed.
    while (DataSocket && DataSocket->bytesAvailable() > 0) {
        if (!ReceiveBlock())
            break;
    }
    DropDataConnection();
    LocalStream.reset();
    GetClosed = true;
    DataCloseError = Error;
    DownloadCompletion();
}

void TCustomFtpCli::DownloadReply1()
{
    const int code = TakeTransferReply();
    if (code == 125 || code == 150)
        ReplyHandler = &TCustomFtpCli::DownloadReply2;
    else
        RefuseTransfer(code);
}

void TCustomFtpCli::DownloadReply2()
{
    const int code = TakeTransferReply();
    if (code == 125 || code == 226 || code == 250) {
        ReplyDone = true;
        DownloadCompletion();
        return;
    }
    FailTransfer(code, QStringLiteral("! RETR/LIST/NLST Failed"));
}

void TCustomFtpCli::DownloadCompletion()
{
    if (ReplyDone && GetClosed)
        EndTransfer();
}

// ---- Uploads ----

void TCustomFtpCli::ExecPutAsync() { DoPutAppendAsync(false); }
void TCustomFtpCli::ExecAppendAsync() { DoPutAppendAsync(true); }

QString TCustomFtpCli::UploadCommand() const
{
    return (AppendMode ? QStringLiteral("APPE ") : QStringLiteral("STOR ")) + HostFileName;
}

void TCustomFtpCli::DoPutAppendAsync(bool append)
{
    if (!CheckReady())
        return;
    // An upload reports itself as such even inside a sequence.
    AppendMode = append;
    const TFtpRequest rq = append ? ftpAppendAsync : ftpPutAsync;
    if (SequenceRunning)
        RequestType = rq;
    else
        BeginRequest(rq);
    if (!ControlConnected) {
        HandleError(QStringLiteral("STOR/APPE: not connected"));
        return;
    }
    if (LocalFileName.isEmpty()) {
        HandleError(QStringLiteral("LocalFileName empty"));
        return;
    }
    ResetTransfer();
    PutClosed = false;
    DataConnected = false;
    PutAccepted = false;
    SendStarted = false;
    // A failure on our side before STOR/APPE went out: shown and kept as the
    // error, while the last reply stays the server's.
    const auto fail = [this](const QString& why) {
        TriggerDisplay(QStringLiteral("! ") + why);
        FErrorMessage = why;
        FStatusCode = 426;
        RequestResult = 426;
        TriggerRequestDone(426);
    };
    bool cancel = false;
    TriggerReadyToTransmit(cancel);
    if (cancel) {
        fail(QStringLiteral("426 Transmit cancelled by application"));
        return;
    }
    DataAcceptHandler = &TCustomFtpCli::UploadAccept;
    LocalStream.reset();
    auto file = std::make_unique<QFile>(LocalFileName);
    if (!file->open(QIODevice::ReadOnly | QIODevice::Unbuffered) || (RestartOffset > 0 && !file->seek(RestartOffset))) {
        fail(QStringLiteral("426 Unable to open local file ") + LocalFileName);
        return;
    }
    LocalStream = std::move(file);
    EofReached = false;
    StateChange(ftpWaitingResponse);
    ReplyHandler = &TCustomFtpCli::UploadReply1;
    if (Passive) {
        // The command goes out once the data connection stands.
        QString reason;
        if (!ConnectPassive(&TCustomFtpCli::UploadConnected, &reason))
            EndRequest(426, QStringLiteral("426 ") + reason, 426);
        return;
    }
    SendOrFail(UploadCommand());
    if (!DoneSignalled && DataListener && DataListener->hasPendingConnections())
        UploadAccept();
}

void TCustomFtpCli::UploadConnected(int Error)
{
    if (Error != 0) {
        EndRequest(550, QStringLiteral("Unable to establish data connection, error #%1").arg(Error), 550);
        return;
    }
    DataConnected = true;
    StartTime = Now();
    TakeDataSocket(DataSocket, &TCustomFtpCli::UploadClosed, &TCustomFtpCli::UploadDataAvailable,
                   &TCustomFtpCli::UploadDataSent);
    if (DoneSignalled)
        return;
    if (PutClosed) {
        EndRequest(426, TransferFailMessage, 426); // closed before STOR could go out
        return;
    }
    ReplyHandler = &TCustomFtpCli::UploadReply1;
    SendOrFail(UploadCommand());
}

void TCustomFtpCli::UploadAccept()
{
    QTcpSocket* socket = AcceptDataConnection();
    if (!socket)
        return;
    DataConnected = true;
    TakeDataSocket(socket, &TCustomFtpCli::UploadClosed, &TCustomFtpCli::UploadDataAvailable,
                   &TCustomFtpCli::UploadDataSent);
    if (PutAccepted && !SendStarted)
        PostSendData();
}

void TCustomFtpCli::UploadDataAvailable()
{
    // Nothing is expected from the server here; read it so it is not left
    // in the socket.
    if (DataSocket)
        DataSocket->readAll();
}

void TCustomFtpCli::PostSendData()
{
    SendStarted = true;
    const quint64 serial = ++SendDataSerial;
    QMetaObject::invokeMethod(
        this, [this, serial] { Guarded([this, serial] { if (serial == SendDataSerial) WMFtpSendData(); }); },
        Qt::QueuedConnection);
}

void TCustomFtpCli::WMFtpSendData()
{
    StartTime = Now();
    UploadDataSent();
}

void TCustomFtpCli::UploadDataSent()
{
    if (!LocalStream || !DataSocket)
        return;
    // Every notification is progress, also one that sends no new block
    // (the socket still holds one, or the end of the file was read and the
    // rest is draining): bytes are moving, and the time limit must see it.
    if (!Progress() || !LocalStream || !DataSocket)
        return;
    if (EofReached || !PutAccepted || !DataConnected)
        return;
    // One block per notification, and a new one only when the socket has
    // taken most of the last: the socket sets the pace.
    if (DataSocket->bytesToWrite() >= TransferBlockSize)
        return;
    char* buffer = TransferBuffer.data();
    const qint64 n = LocalStream->read(buffer, TransferBlockSize);
    if (n > 0) {
        ByteCount += n;
        DataSocket->write(buffer, n);
        return;
    }
    if (n == 0) {
        EofReached = true;
        DataSocket->disconnectFromHost(); // sends what is buffered, then closes
        return;
    }
    TriggerDisplay(QStringLiteral("! Error reading file"));
    FailTransferLater(426, QStringLiteral("426 Error reading local file ") + LocalFileName);
    CloseDataConnection();
}

void TCustomFtpCli::UploadClosed(int Error)
{
    if (PutClosed)
        return;
    DropDataConnection();
    LocalStream.reset();
    // A connection that closed before the whole file went out leaves an
    // incomplete remote file, whatever the server replies.
    if (!EofReached && Error == 0)
        FailTransferLater(426, QStringLiteral("426 Data connection closed before the whole file was sent"));
    PutClosed = true;
    DataCloseError = Error;
    UploadCompletion();
}

void TCustomFtpCli::UploadReply1()
{
    const int code = TakeTransferReply();
    if (code == 125 || code == 150) {
        PutAccepted = true;
        ReplyHandler = &TCustomFtpCli::UploadReply2;
        if (Passive) {
            SendStarted = true;
            UploadDataSent();
        } else if (DataConnected && !SendStarted) {
            PostSendData();
        }
        return;
    }
    RefuseTransfer(code);
}

void TCustomFtpCli::UploadReply2()
{
    const int code = TakeTransferReply();
    if (code == 226 || code == 250) {
        ReplyDone = true;
        UploadCompletion();
        return;
    }
    FailTransfer(code, QStringLiteral("! STOR Failed"));
}

void TCustomFtpCli::UploadCompletion()
{
    if (ReplyDone && PutClosed)
        EndTransfer();
}
