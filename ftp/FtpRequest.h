#pragma once

// The state of one request of TCustomFtpCli, private to the engine's
// sources. It is created when the request starts and dropped when it ends,
// so nothing of a finished request can reach the next one: a socket, timer
// or queued call that belongs to it goes with it.

#include "ftp/FtpCli.h"

#include <QFile>
#include <QPointer>
#include <QStringDecoder>

#include <memory>
#include <vector>

class QTcpServer;
class QTcpSocket;
class QTimer;

// The sockets, listeners and timers the engine has let go of. The engine
// lets go of one inside notifications, that object's own among them, with
// Qt's code of that notification still under it on the stack; and an
// owner's handler may run an event loop meanwhile, which would run a
// deleteLater (with its own notification still on the stack further
// down). So an object let go of is silenced at once and freed only from
// the event loop, once no notification of the engine is running: none of
// its own can be on the stack then, as every one reaches the engine
// through Guarded. Shared by the engine and each notification in
// progress, so that it outlives an engine deleted inside one.
struct TCustomFtpCli::Retired : std::enable_shared_from_this<Retired> {
    // Disconnects the object from everything and keeps it, without a
    // parent, until it is freed. A socket is closed, a listener or timer
    // stopped, by the caller first.
    void Take(QObject* object);

    // A notification of the engine, while it runs.
    class Notification {
    public:
        explicit Notification(std::shared_ptr<Retired> bin);
        ~Notification();
        Notification(const Notification&) = delete;
        Notification& operator=(const Notification&) = delete;

    private:
        const std::shared_ptr<Retired> bin_;
    };

private:
    // Frees what was let go of, from the event loop, once no notification
    // runs there.
    void FreeLater();

    int Depth = 0; // notifications of the engine on the stack
    bool FreeQueued = false;
    std::vector<std::unique_ptr<QObject>> Objects;
};

struct TCustomFtpCli::Request : QObject {
    Request(bool sequence, std::shared_ptr<Retired> bin) : Sequence(sequence), Bin(std::move(bin)) {}
    // Closes the data connection and the local file. The request may end
    // inside a notification of one of its sockets or its timer: those are
    // retired, freed later.
    ~Request() override;

    // Closes the data connection, if any, and forgets its handlers.
    void DropDataConnection();

    // The steps of a sequence (Sequence set), or a single command.
    const bool Sequence;
    // Where its data connection goes when dropped.
    const std::shared_ptr<Retired> Bin;
    TFtpFctSet PendingSteps;
    TFtpFct LastStep = ftpFctNone;
    int SequenceResult = 0;
    TFtpNextProc SequenceContinuation = nullptr;
    QString SavedResponse;
    int SavedStatusCode = -1;
    bool SequenceStarting = false; // inside the call that started the sequence
    int StartingStep = 0;          // depth of step starts in progress

    // The command in progress.
    bool DoneSignalled = false;
    QList<int> AcceptedCodes;
    TFtpNextProc ReplyHandler = nullptr;
    TFtpNextProc AfterCheck = nullptr;
    int LookupId = -1;
    QChar TypeSent; // of a TYPE command

    // The data connection.
    QTcpSocket* DataSocket = nullptr;
    QTcpServer* DataListener = nullptr;
    TFtpNextProc DataAcceptHandler = nullptr;
    TDataEventProc DataClosedHandler = nullptr;
    TDataEventProc DataConnectedHandler = nullptr; // passive connect in progress
    QTimer* DrainTimer = nullptr;                  // watches an upload leave the system

    // The transfer, with what it took from the properties when it started.
    enum Kind { NoTransfer, Download, Upload } Transfer = NoTransfer;
    bool Passive = false;
    bool ToDisplay = false; // a download shown through OnDisplayFile
    QString LocalPath;
    qint64 Offset = 0; // where a download resumes in the local file
    // A download leaves the local file as it was until its first byte
    // arrives (or it ends well): only then is the file emptied, and a file
    // it created is kept.
    bool CreatedFile = false;
    bool FileTaken = false;
    // A file downloaded in binary type: its size is known beforehand. The
    // size the server announced (SIZE, or "(N bytes)" in its acceptance),
    // or -1.
    bool SizeKnown = false;
    qint64 Announced = -1;
    QString Command; // STOR or APPE with the remote name
    std::unique_ptr<QFile> LocalStream;
    QByteArray Buffer;
    QStringDecoder DisplayDecoder{QStringDecoder::Utf8};
    qint64 ByteCount = 0; // moved so far: received, or (uploads) gone out of the system
    qint64 Handed = 0;    // uploads: read from the file and handed to the socket
    qint64 StartTime = 0;
    int DataCloseError = 0;
    bool Accepted = false;  // the server answered 125 or 150
    bool ReplyDone = false; // its final reply was a success
    bool DataEnded = false; // the data connection closed before the transfer was accepted
    bool GetClosed = false;
    bool PutClosed = false;
    bool DataConnected = false;
    bool EofReached = false;
    bool SendStarted = false;
    // A failure found on our side (abort, local file error) that ends the
    // transfer with an error whatever the server replies.
    int TransferFailCode = 0;
    QString TransferFailMessage;
    // The owner cancelled the request; it ends as aborted.
    bool Cancelled = false;
};
