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

class QTcpServer;
class QTcpSocket;
class QTimer;

struct TCustomFtpCli::Request : QObject {
    explicit Request(bool sequence) : Sequence(sequence) {}
    // Closes the data connection and the local file. The request may end
    // inside a notification of one of its sockets or its timer: those are
    // deleted later, from the event loop.
    ~Request() override;

    // Closes the data connection, if any, and forgets its handlers.
    void DropDataConnection();

    // The steps of a sequence (Sequence set), or a single command.
    const bool Sequence;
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
