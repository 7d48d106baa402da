#pragma once

// Tovrix's FTP engine. TCustomFtpCli is asynchronous: every request sends
// its first command and returns; socket notifications on the GUI thread move
// it on, and OnRequestDone, delivered later from the event loop, ends it.
// TFtpClient offers each request as a blocking call that runs a nested
// event loop until the request has ended.

#include "ftp/FtpParse.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>

class QFile;
class QHostInfo;
class QTcpServer;
class QTcpSocket;
class QTimer;

enum TFtpState {
    ftpNotConnected, ftpReady, ftpInternalReady, ftpDnsLookup, ftpConnected, ftpAbort,
    ftpInternalAbort, ftpWaitingBanner, ftpWaitingResponse
};

enum TFtpRequest {
    ftpNone, ftpOpenAsync, ftpUserAsync, ftpPassAsync, ftpCwdAsync, ftpConnectAsync,
    ftpReceiveAsync, ftpDirAsync, ftpLsAsync, ftpPortAsync, ftpGetAsync, ftpDirectoryAsync,
    ftpListAsync, ftpSystemAsync, ftpSystAsync, ftpQuitAsync, ftpSizeAsync, ftpPutAsync,
    ftpAppendAsync, ftpFileSizeAsync, ftpRqAbort, ftpMkdAsync, ftpRmdAsync, ftpRenameAsync,
    ftpDeleAsync, ftpRenAsync, ftpRenToAsync, ftpRenFromAsync, ftpDeleteAsync, ftpMkdirAsync,
    ftpRmdirAsync, ftpPwdAsync, ftpQuoteAsync, ftpCDupAsync, ftpDoQuoteAsync, ftpTransmitAsync,
    ftpTypeSetAsync, ftpRestAsync, ftpRestGetAsync, ftpRestartGetAsync, ftpRestPutAsync,
    ftpRestartPutAsync
};

// One step of a request sequence.
enum TFtpFct {
    ftpFctNone, ftpFctOpen, ftpFctUser, ftpFctPass, ftpFctCwd, ftpFctSize, ftpFctMkd, ftpFctRmd,
    ftpFctRenFrom, ftpFctRenTo, ftpFctGet, ftpFctDir, ftpFctQuit, ftpFctSyst, ftpFctDele,
    ftpFctPwd, ftpFctQuote, ftpFctPut, ftpFctTypeSet, ftpFctRest, ftpFctCDup, ftpFctLs,
    ftpFctAppend, ftpFctPort
};

enum TFtpOption { ftpAcceptLF, ftpNoAutoResumeAt };

enum TFtpShareMode {
    ftpShareCompat, ftpShareExclusive, ftpShareDenyWrite, ftpShareDenyRead, ftpShareDenyNone
};

enum TFtpDisplayFileMode { ftpLineByLine, ftpBinary };

// A set of enumeration values, value n held in bit n.
template <typename E, typename Bits>
class TEnumSet {
public:
    constexpr TEnumSet() = default;
    constexpr TEnumSet(std::initializer_list<E> values)
    {
        for (E v : values)
            bits_ |= Bit(v);
    }
    constexpr bool Contains(E v) const { return (bits_ & Bit(v)) != 0; }
    constexpr void Include(E v) { bits_ |= Bit(v); }
    constexpr void Exclude(E v) { bits_ &= Bits(~Bit(v)); }
    constexpr void Clear() { bits_ = 0; }
    constexpr bool IsEmpty() const { return bits_ == 0; }
    constexpr Bits ToBits() const { return bits_; }
    friend constexpr bool operator==(TEnumSet, TEnumSet) = default;

private:
    static constexpr Bits Bit(E v) { return Bits(Bits(1) << int(v)); }
    Bits bits_ = 0;
};

using TFtpFctSet = TEnumSet<TFtpFct, quint32>;
using TFtpOptions = TEnumSet<TFtpOption, quint8>;

// A usage error of the engine ("FTP component not ready" ...), raised when
// no OnError handler is assigned.
class FtpException : public std::runtime_error {
public:
    explicit FtpException(const QString& msg) : std::runtime_error(msg.toStdString()), message_(msg) {}
    QString Message() const { return message_; }

private:
    QString message_;
};

using TNotifyEvent = std::function<void(QObject* Sender)>;
using TFtpDisplay = std::function<void(QObject* Sender, QString& Msg)>;
using TFtpCommand = std::function<void(QObject* Sender, QString& Cmd)>;
using TFtpProgress = std::function<void(QObject* Sender, qint64 Count, bool& Abort)>;
using TFtpRequestDone = std::function<void(QObject* Sender, TFtpRequest RqType, quint16 Error)>;
using TFtpReadyToTransmit = std::function<void(QObject* Sender, bool& bCancel)>;
using TSessionConnected = std::function<void(QObject* Sender, quint16 Error)>;
using TSessionClosed = std::function<void(QObject* Sender, quint16 Error)>;
using TBgExceptionEvent = std::function<void(QObject* Sender, const std::exception& E, bool& CanClose)>;

class TCustomFtpCli : public QObject {
public:
    using TFtpNextProc = void (TCustomFtpCli::*)();

    explicit TCustomFtpCli(QObject* parent = nullptr);
    ~TCustomFtpCli() override;

    // Properties the owner fills before starting a request.
    QString HostName;
    QString Port = QStringLiteral("ftp");
    QString UserName;
    QString PassWord;
    QString HostDirName;
    QString HostFileName;
    // Local file of a transfer; also the raw command of QuoteAsync and the
    // new name of RenToAsync.
    QString LocalFileName;
    bool DisplayFileFlag = false;
    bool Passive = false;
    TFtpOptions Options{ftpAcceptLF};
    // How much of a reply is shown, and how long one may take to come in
    // whole: past that the request fails and the connection is dropped.
    ftp::ReplyLimits Limits;
    // Where a transfer starts in the file. RestGetAsync takes it from the
    // local file's size unless ftpNoAutoResumeAt is set; the put requests
    // use the value the owner set.
    qint64 RestartOffset = 0;

    bool Binary() const { return TypeChar == u'I'; }
    void SetBinary(bool binary) { TypeChar = binary ? u'I' : u'A'; }
    // Kept for the profile and the owner; Linux files have no share modes,
    // so the flags do not change how the local file is opened.
    TFtpShareMode ShareMode() const;
    void SetShareMode(TFtpShareMode mode);
    TFtpDisplayFileMode DisplayFileMode() const { return FDisplayFileMode; }
    void SetDisplayFileMode(TFtpDisplayFileMode mode);

    // Results, read after a request.
    TFtpState State() const { return FState; }
    int StatusCode() const { return FStatusCode; }
    QString LastResponse() const { return FLastResponse; }
    QString ErrorMessage() const { return FErrorMessage; }
    QString DnsResult() const { return FDnsResult; }
    qint64 SizeResult() const { return FSizeResult; }
    QString DirResult() const { return FDirResult; }
    // The control socket is not closed.
    bool Connected() const;

    // Any handler may delete the engine; the engine then touches nothing of
    // itself. The handler goes with it: after the delete it must not use
    // what it captured.
    TFtpDisplay OnDisplay;
    TFtpDisplay OnDisplayFile;
    TFtpDisplay OnError;
    TFtpCommand OnCommand;
    TNotifyEvent OnResponse;
    TSessionConnected OnSessionConnected;
    TSessionClosed OnSessionClosed;
    TNotifyEvent OnStateChange;
    TFtpRequestDone OnRequestDone;
    TFtpProgress OnProgress;
    TFtpReadyToTransmit OnReadyToTransmit;
    TBgExceptionEvent OnBgException;

    // Shows the command ("> " and the command, a password masked) and sends
    // it with CR LF when the control connection stands. A command holding CR
    // or LF is refused: false.
    virtual bool SendCommand(const QString& Cmd);

    // Requests. Single commands:
    virtual void OpenAsync();
    virtual void UserAsync();
    virtual void PassAsync();
    virtual void QuitAsync();
    virtual void AbortAsync();
    // Stops the request in progress now, also while nothing moves, as the
    // owner's Abort in OnProgress does when bytes come: a transfer's data
    // connection is reset, and the request ends as aborted ("426 Operation
    // aborted.") once the server has answered the command in progress, so
    // that the session goes on. A server that has not answered within
    // CancelReplyMs loses the connection, as AbortAsync drops it, unless
    // its answer waits unread by then (it is given CancelReadMs more to be
    // read). Nothing happens while no request runs.
    void CancelAsync();
    static constexpr int CancelReplyMs = 1000;
    static constexpr int CancelReadMs = 50;
    virtual void TypeSetAsync();
    virtual void TypeBinaryAsync();
    virtual void TypeAsciiAsync();
    virtual void PwdAsync();
    virtual void CwdAsync();
    virtual void CDupAsync();
    virtual void SystAsync();
    virtual void SizeAsync();
    virtual void MkdAsync();
    virtual void RmdAsync();
    virtual void DeleAsync();
    virtual void RenFromAsync();
    virtual void RenToAsync();
    virtual void QuoteAsync();
    virtual void RestAsync();
    virtual void PortAsync();
    // Transfer steps, normally run inside the sequences below:
    virtual void ExecGetAsync();
    virtual void ExecDirAsync();
    virtual void ExecLsAsync();
    virtual void ExecPutAsync();
    virtual void ExecAppendAsync();
    // Sequences:
    virtual void ConnectAsync();
    virtual void ReceiveAsync();
    virtual void GetAsync();
    virtual void RestGetAsync();
    virtual void RestartGetAsync();
    virtual void PutAsync();
    virtual void RestPutAsync();
    virtual void RestartPutAsync();
    virtual void TransmitAsync();
    virtual void AppendAsync();
    virtual void AppendFileAsync();
    virtual void DirAsync();
    virtual void DirectoryAsync();
    virtual void LsAsync();
    virtual void ListAsync();
    virtual void SystemAsync();
    virtual void MkdirAsync();
    virtual void RmdirAsync();
    virtual void DeleteAsync();
    virtual void DoQuoteAsync();
    virtual void RenameAsync();
    virtual void RenAsync();
    virtual void FileSizeAsync();

    // Bytes read or sent per data notification. Large enough that a transfer
    // is paced by the socket and the disk, not by the event loop.
    static constexpr qint64 TransferBlockSize = 64 * 1024;
    // Upload blocks sent in one go while the system has room for them,
    // before the event loop gets its turn.
    static constexpr int BlocksPerTurn = 16;

protected:
    virtual void TriggerDisplay(const QString& Msg);
    virtual void TriggerReadyToTransmit(bool& bCancel);
    virtual void TriggerDisplayFile(const QString& Msg);
    virtual void TriggerError(const QString& Msg);
    // Reports the position reached; false when the owner asked to abort (the
    // data connection is then closed) or the request is over.
    virtual bool Progress();
    virtual void TransfertStats();
    virtual void HandleBackGroundException(const std::exception& E);
    // Called once the request-done event for the request numbered serial has
    // been delivered.
    virtual void RequestDoneDelivered(quint64 serial, quint16 error);
    // Bytes came in from the server, on the control or the data connection.
    virtual void Heard();

    void HandleError(const QString& Msg);
    bool CheckReady();
    void StateChange(TFtpState NewState);
    void SetErrorMessage();
    void DisplayLastResponse();
    void TriggerRequestDone(int Error);

    void ExecAsync(TFtpRequest RqType, const QString& Cmd, QList<int> Codes, TFtpNextProc After);
    void NextExecAsync();
    void ExtractMoreResults();
    void HighLevelAsync(TFtpRequest RqType, TFtpFctSet Steps);
    void DoHighLevelAsync();

    // A request is in progress (started and not yet ended).
    bool RequestRunning() const { return Rq != nullptr; }
    // Request-done events posted so far; the next request to end gets the
    // number DonePosted + 1.
    quint64 DonePosted = 0;

    TFtpRequest RequestType = ftpNone;
    int RequestResult = 0;
    TFtpState FState = ftpReady;
    int FStatusCode = 0;
    QString FLastResponse;
    QString FErrorMessage;

private:
    struct Retired;
    struct Request;
    struct StepDef;
    struct StepStart;
    static const StepDef StepOrder[];
    using TDataEventProc = void (TCustomFtpCli::*)(int); // a data-socket event with its error

    // Control connection.
    void DnsLookupDone(const QHostInfo& info);
    void ControlSessionConnected(int Error);
    void ControlDataAvailable();
    void ControlSessionClosed(int Error);
    void ControlSocketError(int qtError);
    // The greeting is no FTP reply: some other service answers there.
    void RefuseGreeting(const QByteArray& line);
    // The server's reply did not end in time: the connection is dropped,
    // and the request in progress fails with "500 " + why.
    void RefuseReply(const QString& why);
    // Shows how many lines of the reply were read and not shown, if any.
    void DisplayLeftOut();
    // The reply clock runs while a reply has begun and not ended.
    void TimeReply();
    void QuitAfterCheck();
    // Starts a request of this type unless one (a sequence) is running.
    void BeginRequest(TFtpRequest RqType);
    void StartCommand(TFtpFct Step, TFtpRequest RqType, const QString& Cmd, QList<int> Codes,
                      TFtpNextProc After = nullptr);
    void SendOrFail(const QString& Cmd);
    // Ends the request with Code, Line going to LastResponse (and to
    // ErrorMessage when that is still empty); OnRequestDone reports Error.
    void EndRequest(int Code, const QString& Line, int Error);
    // Ends the running request, if any, whatever state it is in.
    void FailRequest(int Code, const QString& Message);
    void PostRequestDone(int Error);
    void WMFtpRequestDone(quint64 serial, TFtpRequest RqType, quint16 Error);
    // Runs a notification's work (every signal, timer and queued call of
    // the engine's own comes through here); an exception ends the running
    // request.
    void Guarded(const std::function<void()>& body);

    // Data connection (FtpCliData.cpp).
    void DoGetAsync(TFtpRequest RqType);
    // Opens the download's local file without changing it; false with the
    // reason when it cannot be written.
    bool OpenDownloadFile(QString* reason);
    // The download's first byte (or its successful end) is here: the local
    // file is emptied unless the download resumes it.
    bool TakeDownloadFile();
    void DoPutAppendAsync(bool append);
    bool ConnectPassive(TDataEventProc Connected, QString* reason);
    QTcpSocket* AcceptDataConnection();
    void TakeDataSocket(QTcpSocket* socket, TDataEventProc Closed, TFtpNextProc DataAvailable,
                        TFtpNextProc DataSent);
    void DataSocketError(int qtError);
    void CloseDataConnection();
    // Shows the reply and returns its code (also kept in StatusCode).
    int TakeTransferReply();
    // The server refused the transfer command.
    void RefuseTransfer(int Code);
    // The final reply of a transfer reports a failure.
    void FailTransfer(int Code, const QString& Note);
    // The code a transfer ends with: that of a failure on our side when
    // there was one (its message kept as the error), else Code.
    int OwnFailureOr(int Code);
    // Marks the transfer failed; it ends once reply and close have come.
    void FailTransferLater(int Code, const QString& Message);
    void EndTransfer();
    void DownloadAccept();
    void DownloadConnected(int Error);
    void TakeDownloadSocket(QTcpSocket* socket);
    void DownloadDataAvailable();
    bool ReceiveBlock();
    void KeepArrivedData();
    void DownloadClosed(int Error);
    void DownloadReply1();
    void DownloadReply2();
    void DownloadCompletion();
    void UploadAccept();
    void UploadConnected(int Error);
    void UploadDataAvailable();
    void UploadDataSent();
    void UploadDrained();
    void FinishUpload();
    void UploadClosed(int Error);
    void UploadDataDone(int Error);
    void UploadReply1();
    void UploadReply2();
    void UploadCompletion();
    void PostSendData();
    void WMFtpSendData();

    // What the engine has let go of (FtpRequest.h).
    const std::shared_ptr<Retired> Bin;
    QTcpSocket* ControlSocket = nullptr;
    int ControlError = 0; // error reported before the control connection closed

    QChar TypeChar = u'I';
    // The type the server was last set to in this session; null while not
    // known (a new session, or after a raw command).
    QChar ServerType;
    quint16 ShareFlags = 0x10;
    TFtpDisplayFileMode FDisplayFileMode = ftpLineByLine;
    QString FDnsResult;
    qint64 FSizeResult = 0;
    QString FDirResult;
    // The file whose size the last SIZE gave, in the type it was asked in,
    // for the download that follows; emptied by any command that may change
    // the file or the folder.
    QString SizeAsked; // the name the SIZE in progress asks about
    QString SizedFile;
    QChar SizedType;
    bool ControlConnected = false;
    ftp::LineSplitter Splitter;
    ftp::ReplyTracker Tracker;
    ftp::ReplyBound Bound;
    QTimer* ReplyClock = nullptr; // Limits.replyMs for the reply coming in
    QString PassiveReply;

    // The request in progress, or none.
    std::unique_ptr<Request> Rq;
};

// The blocking client: each call starts the asynchronous request and runs a
// nested event loop until the request has ended, the application closes, or
// Timeout seconds pass in silence: with no byte from the server and no
// progress of a transfer.
class TFtpClient : public TCustomFtpCli {
public:
    explicit TFtpClient(QObject* parent = nullptr);
    ~TFtpClient() override;

    // Seconds of silence after which a call gives up with "426 Timeout"; 0
    // or less waits without limit.
    int Timeout = 15;
    // While waiting, leave user input events queued.
    bool MultiThreaded = false;

    // Once set, every waiting call gives up and new ones do not wait.
    static void SetApplicationClosing(bool closing);
    static bool ApplicationClosing();

    bool Open() { return Synchronize(&TCustomFtpCli::OpenAsync); }
    bool User() { return Synchronize(&TCustomFtpCli::UserAsync); }
    bool Pass() { return Synchronize(&TCustomFtpCli::PassAsync); }
    bool Connect() { return Synchronize(&TCustomFtpCli::ConnectAsync); }
    bool Cwd() { return Synchronize(&TCustomFtpCli::CwdAsync); }
    bool Pwd() { return Synchronize(&TCustomFtpCli::PwdAsync); }
    bool CDup() { return Synchronize(&TCustomFtpCli::CDupAsync); }
    bool TypeSet() { return Synchronize(&TCustomFtpCli::TypeSetAsync); }
    bool TypeBinary() { return Synchronize(&TCustomFtpCli::TypeBinaryAsync); }
    bool TypeAscii() { return Synchronize(&TCustomFtpCli::TypeAsciiAsync); }
    bool Get() { return Synchronize(&TCustomFtpCli::GetAsync); }
    bool Put() { return Synchronize(&TCustomFtpCli::PutAsync); }
    bool RestPut() { return Synchronize(&TCustomFtpCli::RestPutAsync); }
    bool RestartPut() { return Synchronize(&TCustomFtpCli::RestartPutAsync); }
    bool Append() { return Synchronize(&TCustomFtpCli::AppendAsync); }
    bool Quit() { return Synchronize(&TCustomFtpCli::QuitAsync); }
    // Drops the connection at once; true when the last command had succeeded.
    bool Abort();
    bool RestGet() { return Synchronize(&TCustomFtpCli::RestGetAsync); }
    bool RestartGet() { return Synchronize(&TCustomFtpCli::RestartGetAsync); }
    bool Quote() { return Synchronize(&TCustomFtpCli::QuoteAsync); }
    bool Receive() { return Synchronize(&TCustomFtpCli::ReceiveAsync); }
    bool Transmit() { return Synchronize(&TCustomFtpCli::TransmitAsync); }
    bool AppendFile() { return Synchronize(&TCustomFtpCli::AppendFileAsync); }
    bool Dir() { return Synchronize(&TCustomFtpCli::DirAsync); }
    bool Directory() { return Synchronize(&TCustomFtpCli::DirectoryAsync); }
    bool Ls() { return Synchronize(&TCustomFtpCli::LsAsync); }
    bool List() { return Synchronize(&TCustomFtpCli::ListAsync); }
    bool Mkd() { return Synchronize(&TCustomFtpCli::MkdAsync); }
    bool Mkdir() { return Synchronize(&TCustomFtpCli::MkdirAsync); }
    bool Ren() { return Synchronize(&TCustomFtpCli::RenAsync); }
    bool Rename() { return Synchronize(&TCustomFtpCli::RenameAsync); }
    bool Dele() { return Synchronize(&TCustomFtpCli::DeleAsync); }
    bool Delete() { return Synchronize(&TCustomFtpCli::DeleteAsync); }
    bool Rmd() { return Synchronize(&TCustomFtpCli::RmdAsync); }
    bool Rmdir() { return Synchronize(&TCustomFtpCli::RmdirAsync); }
    bool Syst() { return Synchronize(&TCustomFtpCli::SystAsync); }
    bool System() { return Synchronize(&TCustomFtpCli::SystemAsync); }
    bool Size() { return Synchronize(&TCustomFtpCli::SizeAsync); }
    bool FileSize() { return Synchronize(&TCustomFtpCli::FileSizeAsync); }
    bool DoQuote() { return Synchronize(&TCustomFtpCli::DoQuoteAsync); }

protected:
    // Starts the request through Proc and waits for its end; false when it
    // could not start, failed, timed out or the application is closing.
    virtual bool Synchronize(TFtpNextProc Proc);
    virtual bool WaitUntilReady();
    bool Progress() override;
    void RequestDoneDelivered(quint64 serial, quint16 error) override;
    // Anything from the server is a sign of life: the wait starts again.
    void Heard() override;

private:
    struct Waiter;
    void RearmDeadlines();
    QList<Waiter*> Waiters; // innermost last
};
