/*
 * Drives an FTP client over one control connection: a call either sends one command through
 * StartCommand and ExecAsync, or starts a sequence through HighLevelAsync, whose steps
 * DoHighLevelAsync starts one at a time in StepOrder, resuming from TriggerRequestDone after each
 * step ends. Replies come in through ControlDataAvailable, which splits lines, tracks multi-line
 * replies, limits what is shown and hands each final reply to the running request's ReplyHandler.
 * The running request's state lives in Rq, and its end reaches OnRequestDone later from the event
 * loop through PostRequestDone. Since any owner's handler may delete the engine or end the
 * request, calls out are followed by QPointer checks, and objects let go are parked in the shared
 * Retired bin until no notification is running.
 */
#include "ftp/FtpCli.h"
#include "ftp/FtpRequest.h"

#include <QFileInfo>
#include <QHostAddress>
#include <QHostInfo>
#include <QMetaObject>
#include <QTcpSocket>
#include <QTimer>
#include <QtEndian>

#include <algorithm>

#include <netdb.h>

namespace {

// A port number, or a service name such as "ftp"; 0 when unknown.
quint16 ResolvePort(const QString& text)
{
    const QString port = text.trimmed();
    bool ok = false;
    // Digits are read as a number; one above 65535 gives 0 rather than wrapping.
    const uint number = port.toUInt(&ok);
    if (ok)
        return number <= 65535 ? quint16(number) : 0;
    // Otherwise the system's services database is asked; s_port is in network byte order, hence
    // the swap back.
    if (const servent* entry = getservbyname(port.toLatin1().constData(), "tcp"))
        return qFromBigEndian(quint16(entry->s_port));
    // With no database entry, "ftp" in any letter case still gives 21.
    return port.compare(QLatin1String("ftp"), Qt::CaseInsensitive) == 0 ? 21 : 0;
}

// What a long reply's log says in place of the lines it does not show.
QString LeftOutNote(qint64 lines)
{
    // For 1 this reads "! 1 more line of the reply was read and left out"; for 3, "! 3 more lines
    // of the reply were read and left out".
    return QStringLiteral("! %1 more line%2 of the reply %3 read and left out")
        .arg(lines)
        .arg(lines == 1 ? QString() : QStringLiteral("s"))
        .arg(lines == 1 ? QStringLiteral("was") : QStringLiteral("were"));
}

QString SocketFailure(const QString& description, int error)
{
    return QStringLiteral("500 %1 (Winsock error #%2)").arg(description).arg(error);
}

bool IsTransferStep(TFtpFct step)
{
    // The steps before which DoHighLevelAsync clears RestartOffset unless a REST was just
    // accepted.
    return step == ftpFctGet || step == ftpFctPut || step == ftpFctAppend || step == ftpFctDir || step == ftpFctLs;
}

} // namespace

// Marks a step's start while it runs; the request may end inside it.
struct TCustomFtpCli::StepStart {
    // StartingStep counts the step starts in progress; HandleError reads it to tell an error
    // raised while a step starts.
    explicit StepStart(Request* rq) : request(rq) { ++rq->StartingStep; }
    ~StepStart()
    {
        if (request)
            --request->StartingStep;
    }
    StepStart(const StepStart&) = delete;
    StepStart& operator=(const StepStart&) = delete;
    // A QPointer, so the destructor leaves the count alone when the request was deleted inside the
    // step.
    const QPointer<Request> request;
};

// The steps of a sequence in the order they run, whatever order the set was
// written in.
struct TCustomFtpCli::StepDef {
    TFtpFct Fct;
    TFtpNextProc Start;
};

// DoHighLevelAsync walks this array from the top, so a set such as {Get, Port, Open} runs Open,
// then Port, then Get.
const TCustomFtpCli::StepDef TCustomFtpCli::StepOrder[] = {
    {ftpFctOpen, &TCustomFtpCli::OpenAsync},
    {ftpFctUser, &TCustomFtpCli::UserAsync},
    {ftpFctPass, &TCustomFtpCli::PassAsync},
    {ftpFctCwd, &TCustomFtpCli::CwdAsync},
    {ftpFctCDup, &TCustomFtpCli::CDupAsync},
    {ftpFctTypeSet, &TCustomFtpCli::TypeSetAsync},
    {ftpFctPort, &TCustomFtpCli::PortAsync},
    {ftpFctRest, &TCustomFtpCli::RestAsync},
    {ftpFctGet, &TCustomFtpCli::ExecGetAsync},
    {ftpFctPut, &TCustomFtpCli::ExecPutAsync},
    {ftpFctAppend, &TCustomFtpCli::ExecAppendAsync},
    {ftpFctDir, &TCustomFtpCli::ExecDirAsync},
    {ftpFctLs, &TCustomFtpCli::ExecLsAsync},
    {ftpFctSyst, &TCustomFtpCli::SystAsync},
    {ftpFctMkd, &TCustomFtpCli::MkdAsync},
    {ftpFctRmd, &TCustomFtpCli::RmdAsync},
    {ftpFctRenFrom, &TCustomFtpCli::RenFromAsync},
    {ftpFctRenTo, &TCustomFtpCli::RenToAsync},
    {ftpFctSize, &TCustomFtpCli::SizeAsync},
    {ftpFctDele, &TCustomFtpCli::DeleAsync},
    {ftpFctPwd, &TCustomFtpCli::PwdAsync},
    {ftpFctQuote, &TCustomFtpCli::QuoteAsync},
    {ftpFctQuit, &TCustomFtpCli::QuitAsync},
};

// ---- What the engine lets go of ----

void TCustomFtpCli::Retired::Take(QObject* object)
{
    // Disconnected so the object reports nothing more, and unparented so it outlives the engine;
    // the bin then owns it.
    object->disconnect();
    object->setParent(nullptr);
    Objects.emplace_back(object);
    // Inside a notification (Depth above 0) nothing is queued; the outermost notification's end
    // queues the freeing.
    if (Depth == 0)
        FreeLater();
}

void TCustomFtpCli::Retired::FreeLater()
{
    // At most one freeing is queued at a time, and an empty bin queues none.
    if (FreeQueued || Objects.empty())
        return;
    FreeQueued = true;
    // Whatever event loop runs next, also one that an owner's handler runs:
    // inside a notification it frees nothing, and the notification's end
    // asks again.
    QTimer::singleShot(0, [bin = shared_from_this()] {
        bin->FreeQueued = false;
        if (bin->Depth == 0)
            std::exchange(bin->Objects, {}).clear();
    });
}

TCustomFtpCli::Retired::Notification::Notification(std::shared_ptr<Retired> bin) : bin_(std::move(bin))
{
    // Each running notification raises Depth; the last to end asks for the freeing.
    ++bin_->Depth;
}

TCustomFtpCli::Retired::Notification::~Notification()
{
    if (--bin_->Depth == 0)
        bin_->FreeLater();
}

// ---- The engine ----

TCustomFtpCli::TCustomFtpCli(QObject* parent) : QObject(parent), Bin(std::make_shared<Retired>())
{
    ControlSocket = new QTcpSocket(this);
    // Every socket and timer notification runs through Guarded, which raises the bin's depth and
    // turns an exception into a failed request.
    connect(ControlSocket, &QTcpSocket::connected, this,
            [this] { Guarded([this] { ControlSessionConnected(0); }); });
    connect(ControlSocket, &QTcpSocket::readyRead, this,
            [this] { Guarded([this] { ControlDataAvailable(); }); });
    connect(ControlSocket, &QTcpSocket::disconnected, this, [this] {
        Guarded([this] {
            // ControlError is read and cleared before the close runs, so an error that
            // ControlSocketError stored reaches one close only.
            const int error = ControlError;
            ControlError = 0;
            ControlSessionClosed(error);
        });
    });
    connect(ControlSocket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
        Guarded([this, e] { ControlSocketError(int(e)); });
    });
    ReplyClock = new QTimer(this);
    // Single-shot; TimeReply starts it again for each reply still open.
    ReplyClock->setSingleShot(true);
    connect(ReplyClock, &QTimer::timeout, this, [this] {
        Guarded([this] {
            // Before the greeting the message names the greeting; a replyMs of 30000 would read
            // "within 30 seconds".
            const QString what = FState == ftpWaitingBanner ? QStringLiteral("greeting") : QStringLiteral("reply");
            RefuseReply(QStringLiteral("The server's %1 did not end within %2 seconds")
                            .arg(what)
                            .arg(Limits.replyMs / 1000.0));
        });
    });
}

TCustomFtpCli::~TCustomFtpCli()
{
    // The request goes first, while the sockets it was using still exist.
    Rq.reset();
    // An owner may delete the engine from a handler that the control socket's
    // or the reply clock's own notification called: they go later, quietly.
    ControlSocket->disconnect();
    // Its signals are already disconnected, so the abort reaches no handler of the engine.
    ControlSocket->abort();
    Bin->Take(ControlSocket);
    ReplyClock->stop();
    Bin->Take(ReplyClock);
}

TFtpShareMode TCustomFtpCli::ShareMode() const
{
    // Any stored value other than the four listed, 0x10 included, reads as exclusive.
    switch (ShareFlags) {
    case 0x00: return ftpShareCompat;
    case 0x20: return ftpShareDenyWrite;
    case 0x30: return ftpShareDenyRead;
    case 0x40: return ftpShareDenyNone;
    default: return ftpShareExclusive;
    }
}

void TCustomFtpCli::SetShareMode(TFtpShareMode mode)
{
    switch (mode) {
    case ftpShareCompat: ShareFlags = 0x00; break;
    case ftpShareDenyWrite: ShareFlags = 0x20; break;
    case ftpShareDenyRead: ShareFlags = 0x30; break;
    case ftpShareDenyNone: ShareFlags = 0x40; break;
    // Every mode other than the four listed is stored as 0x10, which ShareMode reads back as
    // exclusive.
    default: ShareFlags = 0x10; break;
    }
}

void TCustomFtpCli::SetDisplayFileMode(TFtpDisplayFileMode mode)
{
    // Every mode other than binary is stored as line by line.
    FDisplayFileMode = mode == ftpBinary ? ftpBinary : ftpLineByLine;
}

bool TCustomFtpCli::Connected() const
{
    // True also while looking up, connecting or closing, unlike ControlConnected, which is set
    // only once connected.
    return ControlSocket->state() != QAbstractSocket::UnconnectedState;
}

// ---- Events and small helpers ----

void TCustomFtpCli::TriggerDisplay(const QString& Msg)
{
    if (OnDisplay) {
        // The handlers take a reference; they get a copy, so a change they make leaves Msg as it
        // is.
        QString copy = Msg;
        OnDisplay(this, copy);
    }
}

void TCustomFtpCli::TriggerDisplayFile(const QString& Msg)
{
    if (OnDisplayFile) {
        QString copy = Msg;
        OnDisplayFile(this, copy);
    }
}

void TCustomFtpCli::TriggerError(const QString& Msg)
{
    if (OnError) {
        QString copy = Msg;
        OnError(this, copy);
    }
}

void TCustomFtpCli::TriggerReadyToTransmit(bool& bCancel)
{
    if (OnReadyToTransmit)
        OnReadyToTransmit(this, bCancel);
}

void TCustomFtpCli::HandleBackGroundException(const std::exception& E)
{
    bool canClose = true;
    if (!OnBgException)
        return;
    try {
        OnBgException(this, E, canClose);
    } catch (...) {
        // The handler's own failure is not the engine's to report.
    }
}

// Empty here; called once a done notification has been delivered and whenever control data
// arrives.
void TCustomFtpCli::RequestDoneDelivered(quint64, quint16) {}
void TCustomFtpCli::Heard() {}

void TCustomFtpCli::Guarded(const std::function<void()>& body)
{
    // self is checked after each call out, since OnBgException may delete the engine; the
    // Notification holds the bin's freeing until the body ends.
    const QPointer<TCustomFtpCli> self(this);
    const Retired::Notification notifying(Bin);
    try {
        body();
    } catch (const std::exception& e) {
        if (self)
            HandleBackGroundException(e);
        if (!self)
            return;
        // An FtpException gives its own message, any other exception its what() text; either ends
        // the running request with 500.
        const auto* ftpError = dynamic_cast<const FtpException*>(&e);
        FailRequest(500, ftpError ? ftpError->Message() : QString::fromLocal8Bit(e.what()));
    }
}

void TCustomFtpCli::HandleError(const QString& Msg)
{
    // Only an error raised while a step of a sequence starts, with the engine in a ready state, is
    // taken as the sequence's.
    if (Rq && Rq->Sequence && Rq->StartingStep > 0 && (FState == ftpReady || FState == ftpInternalReady)) {
        if (!Rq->SequenceStarting) {
            // A later step starts from a socket notification, where nobody
            // could catch an exception: the error ends the sequence.
            const QPointer<Request> rq = Rq.get();
            TriggerError(Msg);
            if (rq)
                FailRequest(500, Msg);
            return;
        }
        // The first step failed inside the call that started the sequence:
        // the request does not start, and none of its steps may run later.
        FLastResponse = Rq->SavedResponse;
        // SavedResponse restores the reply seen before the sequence began, so the failed call
        // leaves no trace of it.
        Rq.reset();
    }
    // A call that does not start says why; a request already running keeps
    // its own error.
    if (!Rq)
        FErrorMessage = Msg;
    if (OnError) {
        TriggerError(Msg);
        return;
    }
    // With no OnError handler the error is thrown to the caller.
    throw FtpException(Msg);
}

bool TCustomFtpCli::CheckReady()
{
    if (FState == ftpReady || FState == ftpInternalReady)
        return true;
    HandleError(QStringLiteral("FTP component not ready"));
    return false;
}

void TCustomFtpCli::StateChange(TFtpState NewState)
{
    // A repeated state changes nothing and tells no one.
    if (NewState == FState)
        return;
    FState = NewState;
    if (OnStateChange)
        OnStateChange(this);
}

void TCustomFtpCli::SetErrorMessage()
{
    // The first error of a request wins: the message is set only while empty, and BeginRequest
    // empties it.
    if (FErrorMessage.isEmpty())
        FErrorMessage = FLastResponse;
}

void TCustomFtpCli::DisplayLastResponse()
{
    TriggerDisplay(QStringLiteral("< ") + FLastResponse);
}

void TCustomFtpCli::BeginRequest(TFtpRequest RqType)
{
    // Within a sequence Rq already exists, so the step reuses it and the sequence's RequestType is
    // kept.
    if (Rq)
        return; // a step of the running sequence
    Rq = std::make_unique<Request>(false, Bin);
    RequestType = RqType;
    RequestResult = 0;
    FErrorMessage.clear();
}

void TCustomFtpCli::EndRequest(int Code, const QString& Line, int Error)
{
    FLastResponse = Line;
    FStatusCode = Code;
    SetErrorMessage();
    RequestResult = Code;
    TriggerRequestDone(Error);
}

void TCustomFtpCli::FailRequest(int Code, const QString& Message)
{
    if (!Rq)
        return;
    // DoneSignalled is cleared so the end is reported even after an earlier one, and ReplyHandler
    // is dropped so a late reply is not taken as this request's.
    Rq->DoneSignalled = false;
    Rq->ReplyHandler = nullptr;
    // The code is passed as the error too, so a nonzero code stops a sequence instead of letting
    // it go on.
    EndRequest(Code, Message, Code);
}

// ---- Ending a request ----

void TCustomFtpCli::TriggerRequestDone(int Error)
{
    if (!Rq || Rq->DoneSignalled)
        return;
    Rq->DoneSignalled = true;
    // A step that ended well with a continuation set goes on to the next step in ftpInternalReady,
    // which CheckReady accepts, instead of ending the request.
    if (Error == 0 && Rq->SequenceContinuation) {
        const QPointer<Request> rq = Rq.get();
        // An abort state is kept, so DoHighLevelAsync sees it and ends the sequence with 426.
        if (FState != ftpAbort)
            StateChange(ftpInternalReady);
        if (rq)
            (this->*rq->SequenceContinuation)();
        return;
    }
    // The request is over: its steps, data connection and local file go,
    // before any handler can start the next one.
    const std::unique_ptr<Request> ended = std::move(Rq);
    // SavedStatusCode is only set at a QUIT step, so a sequence ending with QUIT reports the reply
    // before QUIT, not QUIT's own.
    if (ended->Sequence && ended->SavedStatusCode >= 0) {
        FLastResponse = ended->SavedResponse;
        FStatusCode = ended->SavedStatusCode;
    }
    // Queued before the state turns ready, and Rq is already empty, so a handler of the state
    // change may start the next request at once.
    PostRequestDone(Error);
    StateChange(ftpReady);
}

void TCustomFtpCli::PostRequestDone(int Error)
{
    // Each done notification gets the next serial, passed on to RequestDoneDelivered.
    const quint64 serial = ++DonePosted;
    // The type is captured now, since a new request may change RequestType before the notification
    // is delivered.
    const TFtpRequest rq = RequestType;
    const auto error = quint16(Error);
    // Queued, so OnRequestDone runs from the event loop and never inside the call that ended the
    // request.
    QMetaObject::invokeMethod(
        this, [this, serial, rq, error] { WMFtpRequestDone(serial, rq, error); }, Qt::QueuedConnection);
}

void TCustomFtpCli::WMFtpRequestDone(quint64 serial, TFtpRequest RqType, quint16 Error)
{
    // OnRequestDone may delete the engine; RequestDoneDelivered runs only if it still exists.
    const QPointer<TCustomFtpCli> self(this);
    try {
        if (OnRequestDone)
            OnRequestDone(this, RqType, Error);
    } catch (const std::exception& e) {
        if (self)
            HandleBackGroundException(e);
    }
    if (self)
        RequestDoneDelivered(serial, Error);
}

// ---- The control connection ----

void TCustomFtpCli::OpenAsync()
{
    if (!CheckReady())
        return;
    // ControlConnected is only set once the greeting's connection is made; an open while it is set
    // is refused.
    if (ControlConnected) {
        HandleError(QStringLiteral("FTP component already connected"));
        return;
    }
    BeginRequest(ftpOpenAsync);
    Rq->LastStep = ftpFctOpen;
    Rq->DoneSignalled = false;
    // A new session starts with an empty line splitter, reply tracker and display bound, and with
    // the server's type unknown.
    Splitter.Clear();
    Tracker.Reset();
    Bound.Reset();
    ReplyClock->stop();
    RequestResult = 0;
    ControlError = 0;
    FDnsResult.clear();
    ServerType = QChar();
    const QPointer<Request> rq = Rq.get();
    // A handler of the state change may end the request, so rq is checked before any lookup
    // starts.
    StateChange(ftpDnsLookup);
    if (!rq)
        return;
    // The answer of a lookup whose request has ended (aborted) is dropped.
    const auto done = [this, rq](const QHostInfo& info) {
        if (!rq)
            return;
        // -1 marks that no lookup is running for the request.
        rq->LookupId = -1;
        Guarded([this, &info] { DnsLookupDone(info); });
    };
    // A host name that parses as an address is used as it is.
    const QHostAddress literal(HostName.trimmed());
    if (literal.isNull()) {
        rq->LookupId = QHostInfo::lookupHost(HostName.trimmed(), this, done);
    } else {
        // An address needs no lookup, but still ends it from the event loop.
        QHostInfo info;
        info.setAddresses({literal});
        // Queued, so DnsLookupDone runs from the event loop, as it does after a real lookup, and
        // never inside OpenAsync.
        QMetaObject::invokeMethod(this, [done, info] { done(info); }, Qt::QueuedConnection);
    }
}

void TCustomFtpCli::DnsLookupDone(const QHostInfo& info)
{
    // An answer that comes after the state moved on, or after the request ended, is ignored.
    if (FState != ftpDnsLookup || !Rq)
        return;
    QHostAddress address;
    for (const QHostAddress& a : info.addresses()) {
        if (address.isNull() || (a.protocol() == QAbstractSocket::IPv4Protocol
                                 && address.protocol() != QAbstractSocket::IPv4Protocol))
            address = a;
    }
    if (info.error() != QHostInfo::NoError || address.isNull()) {
        const int error = ftp::LookupErrorNumber(int(info.error()));
        const QString what = info.error() != QHostInfo::NoError ? info.errorString()
                                                                : QStringLiteral("No address found");
        EndRequest(500, SocketFailure(what, error), error);
        return;
    }
    const quint16 port = ResolvePort(Port);
    // 0 stands for an unknown service name or a number above 65535.
    if (port == 0) {
        EndRequest(500, QStringLiteral("500 Unknown port: ") + Port, 500);
        return;
    }
    FDnsResult = address.toString();
    const QPointer<Request> rq = Rq.get();
    // The state change may end the request; the socket connects only while it still runs.
    StateChange(ftpWaitingBanner);
    if (rq)
        ControlSocket->connectToHost(address, port);
}

void TCustomFtpCli::ControlSocketError(int qtError)
{
    const int error = ftp::SocketErrorNumber(qtError);
    // A failure before the connection is made ends the open as a failed connect; a mapped error of
    // 0 is replaced, so the open cannot end as though it had connected.
    if (!ControlConnected && FState == ftpWaitingBanner) {
        ControlSessionConnected(error ? error : 10061);
        return;
    }
    // Kept for the disconnected handler, which passes it to ControlSessionClosed.
    ControlError = error;
    // Some failures leave the socket unconnected without a disconnected signal.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Runs the close only if it is still due: a disconnected signal that came first has
            // already cleared ControlConnected.
            if (ControlConnected && ControlSocket->state() == QAbstractSocket::UnconnectedState)
                Guarded([this] { ControlSessionClosed(ControlError); });
        },
        Qt::QueuedConnection);
}

void TCustomFtpCli::ControlSessionConnected(int Error)
{
    if (Error == 0) {
        // The request goes on when the greeting ends, in ControlDataAvailable.
        ControlConnected = true;
        // The greeting's time runs from the connection: the silence time-out
        // does not end one that trickles on.
        ReplyClock->start(Limits.replyMs);
        return;
    }
    FLastResponse = SocketFailure(ControlSocket->errorString(), Error);
    FStatusCode = 500;
    RequestResult = 500;
    SetErrorMessage();
    // The socket is aborted and the open ends with the error code as its result.
    ControlSocket->abort();
    // With no request left (ended meanwhile), the engine just turns ready.
    if (!Rq) {
        StateChange(ftpReady);
        return;
    }
    Rq->SequenceContinuation = nullptr; // a sequence ends here
    TriggerRequestDone(Error);
}

void TCustomFtpCli::ControlDataAvailable()
{
    // Every line may reach an owner's handler, which may delete the engine.
    const QPointer<TCustomFtpCli> self(this);
    const QByteArray bytes = ControlSocket->readAll();
    if (bytes.isEmpty())
        return;
    Heard();
    Splitter.Append(bytes);
    // The loop stops once the engine is deleted or the connection was dropped by a line's
    // handling.
    while (self && ControlConnected) {
        const auto line = Splitter.Next(Options.Contains(ftpAcceptLF));
        if (!line)
            break;
        // Before any reply has begun, a greeting line that does not start as a reply means the
        // other side is no FTP server.
        if (FState == ftpWaitingBanner && !Tracker.InReply() && !ftp::IsReplyStart(line->text)) {
            RefuseGreeting(line->text);
            return;
        }
        FLastResponse = ftp::DecodeText(line->text);
        int code = 0;
        const bool final = Tracker.IsFinal(FLastResponse, &code);
        // Outside the greeting and a command's reply, a line that is no part
        // of a multi-line reply is one of its own.
        const bool awaited = FState == ftpWaitingBanner || FState == ftpWaitingResponse;
        // The final line of a reply ends it; outside an awaited reply, a line outside a multi-line
        // reply ends itself.
        const bool last = final || (!awaited && !Tracker.InReply());
        // Of a reply the first lines are shown, within Limits, and its last
        // one; while a command waits, its handler shows the last alone.
        const bool shown = final || (FState != ftpWaitingResponse && Bound.Shows(line->text.size(), Limits));
        // The count of lines left out is taken at the reply's last line and told before that line.
        const qint64 leftOut = last ? Bound.TakeLeftOut() : 0;
        Bound.Took(Splitter.Taken(), last);
        if (leftOut > 0) {
            TriggerDisplay(LeftOutNote(leftOut));
            if (!self)
                return;
        }
        if (shown && line->cut) {
            TriggerDisplay(QStringLiteral("! Reply line longer than %1 bytes cut off").arg(ftp::LineSplitter::MaxLine));
            if (!self)
                return;
        }
        if (OnResponse) {
            OnResponse(this);
            if (!self)
                return;
        }
        switch (FState) {
        case ftpWaitingBanner:
            if (shown)
                DisplayLastResponse();
            if (!self || !final)
                break;
            FStatusCode = code;
            // A final greeting other than 220 aborts the socket; its closing ends the open with
            // this code as RequestResult.
            if (code != 220) {
                SetErrorMessage();
                RequestResult = code;
                ControlSocket->abort();
                return;
            }
            StateChange(ftpConnected);
            if (self && OnSessionConnected)
                OnSessionConnected(this, 0);
            // The greeting ends the open step: a sequence goes on to its next step, a lone open
            // ends.
            if (self)
                TriggerRequestDone(0);
            break;
        case ftpWaitingResponse:
            if (!final)
                break; // continuation lines are neither shown nor interpreted
            if (!Rq || !Rq->ReplyHandler) {
                HandleError(QStringLiteral("Program error: FNext is nil"));
                break;
            }
            (this->*Rq->ReplyHandler)();
            break;
        default:
            if (shown)
                DisplayLastResponse();
            break;
        }
    }
    if (self)
        TimeReply();
}

void TCustomFtpCli::TimeReply()
{
    // The clock runs only while connected and Bound reports a reply open; a running clock is not
    // restarted, so each reply must end within replyMs however steadily its lines arrive.
    if (!ControlConnected || !Bound.Open(Splitter.Received()))
        ReplyClock->stop();
    else if (!ReplyClock->isActive())
        ReplyClock->start(Limits.replyMs);
}

void TCustomFtpCli::RefuseGreeting(const QByteArray& line)
{
    // What the other side sent may be anything, and any length: a little
    // of it is shown, to tell what answered, and none of it is the reason.
    constexpr qsizetype shown = 80;
    const QPointer<TCustomFtpCli> self(this);
    const QString text = ftp::DecodeText(line);
    // A greeting of 100 characters shows its first 80 followed by "...".
    qsizetype cut = std::min(text.size(), shown);
    // A cut that would split a surrogate pair drops the high half too, showing 79 characters.
    if (cut < text.size() && text.at(cut - 1).isHighSurrogate())
        --cut;
    TriggerDisplay(QStringLiteral("< ") + text.left(cut) + (cut < text.size() ? QStringLiteral("...") : QString()));
    if (!self)
        return;
    FLastResponse = QStringLiteral("500 not an FTP server");
    FStatusCode = 500;
    SetErrorMessage();
    RequestResult = 500;
    // The abort's closing ends the running open with 500.
    ControlSocket->abort();
}

void TCustomFtpCli::DisplayLeftOut()
{
    if (const qint64 leftOut = Bound.TakeLeftOut())
        TriggerDisplay(LeftOutNote(leftOut));
}

void TCustomFtpCli::RefuseReply(const QString& why)
{
    const QPointer<TCustomFtpCli> self(this);
    DisplayLeftOut();
    if (!self)
        return;
    TriggerDisplay(QStringLiteral("! ") + why);
    if (!self)
        return;
    FLastResponse = QStringLiteral("500 ") + why;
    FStatusCode = 500;
    SetErrorMessage();
    RequestResult = 500;
    // The handler is dropped, so no later line is taken as this command's reply.
    if (Rq)
        Rq->ReplyHandler = nullptr;
    ControlSocket->abort();
}

void TCustomFtpCli::ControlSessionClosed(int Error)
{
    const QPointer<TCustomFtpCli> self(this);
    // Read before any state changes below, which would hide an abort.
    const bool aborting = FState == ftpAbort;
    ServerType = QChar(); // a new session starts in the server's own type
    SizedFile.clear();
    ReplyClock->stop();
    // A reply cut short by the closing: what of it was not shown is told.
    DisplayLeftOut();
    if (!self)
        return;
    // OnSessionClosed is told once a session: only while ControlConnected is still set.
    if (ControlConnected) {
        ControlConnected = false;
        if (!aborting)
            StateChange(ftpNotConnected);
        if (self && OnSessionClosed)
            OnSessionClosed(this, quint16(Error));
        if (!self)
            return;
    }
    if (!aborting) {
        StateChange(ftpInternalReady);
        if (!self)
            return;
    }
    // A request that already signalled its end takes nothing more from the closing.
    if (!Rq || Rq->DoneSignalled) {
        // No request was running: the engine is simply idle, and ready to
        // connect again.
        if (!aborting)
            StateChange(ftpReady);
        return;
    }
    // The command in progress lost its connection: that is never a success,
    // except for QUIT, whose purpose it is. A cancelled one was aborted.
    if (aborting || Rq->Cancelled) {
        RequestResult = 426;
        FStatusCode = 426;
        FErrorMessage = QStringLiteral("426 Operation aborted.");
    } else {
        if (Rq->Transfer == Request::Download) {
            const QPointer<Request> rq = Rq.get();
            // What a download received before the closing is kept; that may end the request
            // itself, hence the rq check.
            KeepArrivedData();
            if (!rq)
                return;
        }
        // A request with no error yet gets 421, so a GET cut off by the closing fails; QUIT keeps
        // its result.
        if (Rq->LastStep != ftpFctQuit && RequestResult == 0) {
            FLastResponse = QStringLiteral("421 Connection closed by the server");
            FStatusCode = 421;
            RequestResult = 421;
            SetErrorMessage();
        }
    }
    Rq->ReplyHandler = nullptr;
    TriggerRequestDone(RequestResult);
}

bool TCustomFtpCli::SendCommand(const QString& Cmd)
{
    const QPointer<TCustomFtpCli> self(this);
    QString command = Cmd;
    if (OnCommand) {
        // The handler sees the command as it may be shown; a change it makes
        // replaces the command.
        const QString shown = ftp::MaskedCommand(Cmd);
        QString edited = shown;
        OnCommand(this, edited);
        if (!self)
            return false;
        if (edited != shown)
            command = edited;
    }
    // A line break would split the text into more than one command on the connection.
    if (ftp::HoldsLineBreak(command)) {
        TriggerDisplay(QStringLiteral("! Command refused: it holds a line break"));
        return false;
    }
    TriggerDisplay(QStringLiteral("> ") + ftp::MaskedCommand(command));
    if (!self)
        return false;
    // With the socket not connected nothing is written, yet the command counts as sent.
    if (ControlSocket->state() == QAbstractSocket::ConnectedState)
        ControlSocket->write(command.toUtf8() + "\r\n");
    return true;
}

void TCustomFtpCli::SendOrFail(const QString& Cmd)
{
    const QPointer<Request> rq = Rq.get();
    // A refused command ends the request at once instead of leaving it waiting for a reply.
    if (!SendCommand(Cmd) && rq)
        FailRequest(500, QStringLiteral("500 Command refused: it holds a line break"));
}

// ---- Single commands ----

void TCustomFtpCli::ExecAsync(TFtpRequest RqType, const QString& Cmd, QList<int> Codes, TFtpNextProc After)
{
    if (!CheckReady())
        return;
    if (!ControlConnected) {
        HandleError(QStringLiteral("FTP component not connected"));
        return;
    }
    BeginRequest(RqType);
    RequestResult = 0;
    // At most the first 16 accepted codes are kept.
    if (Codes.size() > 16)
        Codes.resize(16);
    Rq->AcceptedCodes = Codes;
    Rq->DoneSignalled = false;
    Rq->ReplyHandler = &TCustomFtpCli::NextExecAsync;
    Rq->AfterCheck = After;
    const QPointer<Request> rq = Rq.get();
    // A handler of the state change may end the request; the command is sent only while it runs.
    StateChange(ftpWaitingResponse);
    if (rq)
        SendOrFail(Cmd);
}

void TCustomFtpCli::NextExecAsync()
{
    const QPointer<Request> rq = Rq.get();
    DisplayLastResponse();
    if (!rq)
        return;
    const int code = ftp::ReplyCode(FLastResponse).value_or(0);
    FStatusCode = code;
    // With no accepted codes any reply below 500 is accepted: 450 passes, 550 fails.
    const bool accepted = rq->AcceptedCodes.isEmpty() ? code < 500 : rq->AcceptedCodes.contains(code);
    if (accepted) {
        RequestResult = 0;
    } else {
        RequestResult = code;
        SetErrorMessage();
    }
    // A passive reply is kept for the data connection that follows.
    if (Passive && code == 227)
        PassiveReply = FLastResponse;
    ExtractMoreResults();
    // AfterCheck, when set, decides how the request goes on; otherwise it ends with RequestResult.
    if (rq->AfterCheck)
        (this->*rq->AfterCheck)();
    else
        TriggerRequestDone(RequestResult);
}

void TCustomFtpCli::ExtractMoreResults()
{
    // Only an accepted reply of the running request yields results.
    if (RequestResult != 0 || !Rq)
        return;
    switch (Rq->LastStep) {
    case ftpFctTypeSet:
        ServerType = Rq->TypeSent;
        break;
    case ftpFctSize:
        FSizeResult = ftp::SizeFromReply(FLastResponse);
        // Records which file, and in which type, the size belongs to.
        SizedFile = SizeAsked;
        SizedType = ServerType;
        break;
    case ftpFctCwd:
    case ftpFctMkd:
    case ftpFctPwd:
    case ftpFctCDup:
        FDirResult = ftp::QuotedName(FLastResponse);
        break;
    default:
        break;
    }
}

void TCustomFtpCli::StartCommand(TFtpFct Step, TFtpRequest RqType, const QString& Cmd, QList<int> Codes,
                                 TFtpNextProc After)
{
    if (!CheckReady())
        return;
    if (!ControlConnected) {
        HandleError(QStringLiteral("FTP component not connected"));
        return;
    }
    BeginRequest(RqType);
    Rq->LastStep = Step;
    // Any other step forgets which file was sized, since it may change the files.
    if (Step != ftpFctSize && Step != ftpFctTypeSet && Step != ftpFctRest && Step != ftpFctPwd && Step != ftpFctSyst)
        SizedFile.clear();
    if (Step == ftpFctTypeSet)
        Rq->TypeSent = TypeChar; // the server's type once accepted, whatever the setting is by then
    ExecAsync(RqType, Cmd, std::move(Codes), After);
}

void TCustomFtpCli::UserAsync()
{
    if (UserName.isEmpty()) {
        HandleError(QStringLiteral("UserName emtpy"));
        return;
    }
    // 230 logs in at once; DoHighLevelAsync then skips PASS, which runs only after a 331.
    StartCommand(ftpFctUser, ftpUserAsync, QStringLiteral("USER ") + UserName, {331, 230});
}

void TCustomFtpCli::PassAsync()
{
    if (PassWord.isEmpty()) {
        HandleError(QStringLiteral("Password emtpy"));
        return;
    }
    StartCommand(ftpFctPass, ftpPassAsync, QStringLiteral("PASS ") + PassWord, {230});
}

void TCustomFtpCli::CwdAsync()
{
    if (HostDirName.isEmpty()) {
        HandleError(QStringLiteral("HostDirName emtpy"));
        return;
    }
    StartCommand(ftpFctCwd, ftpCwdAsync, QStringLiteral("CWD ") + HostDirName, {200, 250, 257});
}

void TCustomFtpCli::CDupAsync() { StartCommand(ftpFctCDup, ftpCDupAsync, QStringLiteral("CDUP"), {250}); }
void TCustomFtpCli::PwdAsync() { StartCommand(ftpFctPwd, ftpPwdAsync, QStringLiteral("PWD"), {250, 257}); }
void TCustomFtpCli::SystAsync() { StartCommand(ftpFctSyst, ftpSystAsync, QStringLiteral("SYST"), {215}); }

void TCustomFtpCli::SizeAsync()
{
    if (!CheckReady())
        return;
    FSizeResult = 0;
    // A size is that of a transfer in the server's type: alone, SIZE first
    // sets the engine's type, as a transfer does.
    if (!Rq && ControlConnected && ServerType != TypeChar) {
        HighLevelAsync(ftpSizeAsync, {ftpFctSize});
        return;
    }
    SizeAsked = HostFileName;
    StartCommand(ftpFctSize, ftpSizeAsync, QStringLiteral("SIZE ") + HostFileName, {213});
}

void TCustomFtpCli::TypeSetAsync()
{
    StartCommand(ftpFctTypeSet, ftpTypeSetAsync, QStringLiteral("TYPE ") + TypeChar, {200});
}

void TCustomFtpCli::TypeBinaryAsync()
{
    SetBinary(true);
    TypeSetAsync();
}

void TCustomFtpCli::TypeAsciiAsync()
{
    SetBinary(false);
    TypeSetAsync();
}

void TCustomFtpCli::MkdAsync() { StartCommand(ftpFctMkd, ftpMkdAsync, QStringLiteral("MKD ") + HostFileName, {257}); }
void TCustomFtpCli::RmdAsync() { StartCommand(ftpFctRmd, ftpRmdAsync, QStringLiteral("RMD ") + HostFileName, {250, 257}); }
void TCustomFtpCli::DeleAsync() { StartCommand(ftpFctDele, ftpDeleAsync, QStringLiteral("DELE ") + HostFileName, {250, 257}); }

void TCustomFtpCli::RenFromAsync()
{
    StartCommand(ftpFctRenFrom, ftpRenFromAsync, QStringLiteral("RNFR ") + HostFileName, {350});
}

void TCustomFtpCli::RenToAsync()
{
    // The new name is taken from LocalFileName.
    StartCommand(ftpFctRenTo, ftpRenToAsync, QStringLiteral("RNTO ") + LocalFileName, {200, 250, 257});
}

void TCustomFtpCli::QuoteAsync()
{
    // Whatever a raw command does, the server's type is no longer known.
    ServerType = QChar();
    // The raw command is LocalFileName itself; with no accepted codes any reply below 500 is
    // accepted.
    StartCommand(ftpFctQuote, ftpQuoteAsync, LocalFileName, {});
}

void TCustomFtpCli::QuitAsync()
{
    // QuitAfterCheck closes the socket; the request ends in ControlSessionClosed, where QUIT keeps
    // a result of 0.
    StartCommand(ftpFctQuit, ftpQuitAsync, QStringLiteral("QUIT"), {221}, &TCustomFtpCli::QuitAfterCheck);
}

void TCustomFtpCli::QuitAfterCheck()
{
    // The request ends when the connection has closed.
    ControlSocket->close();
}

void TCustomFtpCli::RestAsync()
{
    if (!CheckReady())
        return;
    // Within a sequence the sequence's type decides, so a put sequence keeps the offset the owner
    // set.
    const TFtpRequest type = Rq ? RequestType : ftpRestAsync;
    // Otherwise the offset is the local file's size, -1 without one: a 4096-byte file sends "REST
    // 4096", a missing or empty file sends no REST.
    if (type != ftpRestPutAsync && type != ftpRestartPutAsync && !Options.Contains(ftpNoAutoResumeAt)) {
        const QFileInfo local(LocalFileName);
        RestartOffset = local.isFile() ? local.size() : -1;
    }
    if (RestartOffset > 0) {
        StartCommand(ftpFctRest, ftpRestAsync, QStringLiteral("REST ") + QString::number(RestartOffset), {});
        return;
    }
    // Nothing to resume: no command, and the request goes on at once.
    BeginRequest(ftpRestAsync);
    Rq->LastStep = ftpFctRest;
    Rq->DoneSignalled = false;
    Rq->ReplyHandler = &TCustomFtpCli::NextExecAsync;
    Rq->AfterCheck = nullptr;
    TriggerRequestDone(0);
}

// ---- Sequences ----

void TCustomFtpCli::HighLevelAsync(TFtpRequest RqType, TFtpFctSet Steps)
{
    // An open while connected is refused before the readiness check, with its own message.
    if (ControlConnected && Steps.Contains(ftpFctOpen)) {
        HandleError(QStringLiteral("FTP component already connected"));
        return;
    }
    if (!CheckReady())
        return;
    if (Rq) {
        // Only steps of the running sequence may start now.
        HandleError(QStringLiteral("FTP component not ready"));
        return;
    }
    // A file moves, and is measured, in the type the engine is set to,
    // whatever type the server starts a session in (some servers refuse
    // SIZE in ASCII type).
    for (const TFtpFct step : {ftpFctGet, ftpFctPut, ftpFctAppend, ftpFctSize}) {
        if (Steps.Contains(step) && ServerType != TypeChar)
            Steps.Include(ftpFctTypeSet);
    }
    Rq = std::make_unique<Request>(true, Bin);
    // Restored by HandleError when the first step fails inside this call.
    Rq->SavedResponse = FLastResponse;
    Rq->PendingSteps = Steps;
    RequestType = RqType;
    RequestResult = 0;
    FLastResponse.clear();
    FErrorMessage.clear();
    // Tells HandleError that an error now is raised inside the starting call, where the caller can
    // catch it.
    Rq->SequenceStarting = true;
    const QPointer<Request> rq = Rq.get();
    DoHighLevelAsync();
    if (rq)
        rq->SequenceStarting = false;
}

void TCustomFtpCli::DoHighLevelAsync()
{
    Request& r = *Rq;
    // An abort or a cancel clears the remaining steps, so the sequence ends at once with 426.
    if (FState == ftpAbort || r.Cancelled) {
        r.PendingSteps.Clear();
        r.SequenceResult = 426;
        FErrorMessage = QStringLiteral("426 Operation aborted.");
    }
    // Set again on each pass, so each step's successful end comes back here.
    r.SequenceContinuation = &TCustomFtpCli::DoHighLevelAsync;
    // Takes the results of the step that just ended, such as a size or a directory name.
    ExtractMoreResults();
    for (const StepDef& step : StepOrder) {
        if (!r.PendingSteps.Contains(step.Fct))
            continue;
        r.PendingSteps.Exclude(step.Fct);
        if (step.Fct == ftpFctPass && r.LastStep == ftpFctUser && FStatusCode != 331)
            continue; // logged in by USER alone
        if (step.Fct == ftpFctCwd && HostDirName.isEmpty())
            continue;
        // A transfer resumes only where the server accepted the offset;
        // anything else (also an offset left by a transfer that failed)
        // starts from the beginning of the file.
        if (IsTransferStep(step.Fct) && !(r.LastStep == ftpFctRest && RestartOffset >= 0 && FStatusCode == 350))
            RestartOffset = 0;
        if (step.Fct == ftpFctQuit) {
            // The reply before QUIT is kept, so TriggerRequestDone reports it as the sequence's
            // last.
            r.SavedResponse = FLastResponse;
            r.SavedStatusCode = FStatusCode;
        }
        r.LastStep = step.Fct;
        // Counts as a starting step while the step's call runs, for HandleError.
        const StepStart starting(&r);
        (this->*step.Start)();
        return;
    }
    // No step left: the request ends with SequenceResult, 0 unless aborted.
    r.PendingSteps.Clear();
    r.SequenceContinuation = nullptr;
    r.DoneSignalled = false;
    TriggerRequestDone(r.SequenceResult);
}

// The sets that hold Open connect, log in and end with QUIT; the short ones run on a connection
// already open.
void TCustomFtpCli::ConnectAsync() { HighLevelAsync(ftpConnectAsync, {ftpFctOpen, ftpFctUser, ftpFctPass}); }

void TCustomFtpCli::ReceiveAsync()
{
    HighLevelAsync(ftpReceiveAsync, {ftpFctOpen, ftpFctUser, ftpFctPass, ftpFctCwd, ftpFctTypeSet,
                                     ftpFctPort, ftpFctGet, ftpFctQuit});
}

void TCustomFtpCli::GetAsync() { HighLevelAsync(ftpGetAsync, {ftpFctPort, ftpFctGet}); }
void TCustomFtpCli::RestGetAsync() { HighLevelAsync(ftpRestGetAsync, {ftpFctPort, ftpFctRest, ftpFctGet}); }

void TCustomFtpCli::RestartGetAsync()
{
    HighLevelAsync(ftpRestartGetAsync, {ftpFctOpen, ftpFctUser, ftpFctPass, ftpFctCwd, ftpFctTypeSet,
                                        ftpFctPort, ftpFctRest, ftpFctGet, ftpFctQuit});
}

void TCustomFtpCli::PutAsync() { HighLevelAsync(ftpPutAsync, {ftpFctPort, ftpFctPut}); }
void TCustomFtpCli::RestPutAsync() { HighLevelAsync(ftpRestPutAsync, {ftpFctPort, ftpFctRest, ftpFctPut}); }

void TCustomFtpCli::RestartPutAsync()
{
    HighLevelAsync(ftpRestartPutAsync, {ftpFctOpen, ftpFctUser, ftpFctPass, ftpFctCwd, ftpFctTypeSet,
                                        ftpFctPort, ftpFctRest, ftpFctPut, ftpFctQuit});
}

void TCustomFtpCli::TransmitAsync()
{
    HighLevelAsync(ftpTransmitAsync, {ftpFctOpen, ftpFctUser, ftpFctPass, ftpFctCwd, ftpFctTypeSet,
                                      ftpFctPort, ftpFctPut, ftpFctQuit});
}

void TCustomFtpCli::AppendAsync() { HighLevelAsync(ftpAppendAsync, {ftpFctPort, ftpFctAppend}); }

void TCustomFtpCli::AppendFileAsync()
{
    HighLevelAsync(ftpTransmitAsync, {ftpFctOpen, ftpFctUser, ftpFctPass, ftpFctCwd, ftpFctTypeSet,
                                      ftpFctPort, ftpFctAppend, ftpFctQuit});
}

void TCustomFtpCli::DirAsync() { HighLevelAsync(ftpDirAsync, {ftpFctPort, ftpFctDir}); }

void TCustomFtpCli::DirectoryAsync()
{
    HighLevelAsync(ftpDirectoryAsync,
                   {ftpFctOpen, ftpFctUser, ftpFctPass, ftpFctCwd, ftpFctPort, ftpFctDir, ftpFctQuit});
}

void TCustomFtpCli::LsAsync() { HighLevelAsync(ftpLsAsync, {ftpFctPort, ftpFctLs}); }

void TCustomFtpCli::ListAsync()
{
    HighLevelAsync(ftpListAsync, {ftpFctOpen, ftpFctUser, ftpFctPass, ftpFctCwd, ftpFctPort, ftpFctLs, ftpFctQuit});
}

void TCustomFtpCli::SystemAsync()
{
    HighLevelAsync(ftpSystemAsync, {ftpFctOpen, ftpFctUser, ftpFctPass, ftpFctSyst, ftpFctQuit});
}

void TCustomFtpCli::MkdirAsync()
{
    HighLevelAsync(ftpMkdirAsync, {ftpFctOpen, ftpFctUser, ftpFctPass, ftpFctCwd, ftpFctMkd, ftpFctQuit});
}

void TCustomFtpCli::RmdirAsync()
{
    HighLevelAsync(ftpRmdirAsync, {ftpFctOpen, ftpFctUser, ftpFctPass, ftpFctCwd, ftpFctRmd, ftpFctQuit});
}

void TCustomFtpCli::DeleteAsync()
{
    HighLevelAsync(ftpDeleteAsync, {ftpFctOpen, ftpFctUser, ftpFctPass, ftpFctCwd, ftpFctDele, ftpFctQuit});
}

void TCustomFtpCli::DoQuoteAsync()
{
    HighLevelAsync(ftpDoQuoteAsync, {ftpFctOpen, ftpFctUser, ftpFctPass, ftpFctCwd, ftpFctQuote, ftpFctQuit});
}

void TCustomFtpCli::RenameAsync()
{
    HighLevelAsync(ftpRenameAsync, {ftpFctOpen, ftpFctUser, ftpFctPass, ftpFctCwd, ftpFctRenFrom,
                                    ftpFctRenTo, ftpFctQuit});
}

void TCustomFtpCli::RenAsync() { HighLevelAsync(ftpRenAsync, {ftpFctRenFrom, ftpFctRenTo}); }

void TCustomFtpCli::FileSizeAsync()
{
    HighLevelAsync(ftpSizeAsync, {ftpFctOpen, ftpFctUser, ftpFctPass, ftpFctCwd, ftpFctSize, ftpFctQuit});
}

// ---- Abort ----

void TCustomFtpCli::AbortAsync()
{
    const QPointer<TCustomFtpCli> self(this);
    StateChange(ftpAbort);
    if (!self)
        return;
    // The local file goes first, so nothing more is written to it.
    if (Rq)
        Rq->LocalStream.reset();
    if (ControlSocket->state() != QAbstractSocket::UnconnectedState) {
        // Its closing reaches ControlSessionClosed, which ends the request with 426.
        ControlSocket->abort(); // a connected socket reports its closing at once
        if (!self)
            return;
    }
    // A request still looking up or connecting has no connection to close; the call ends it with
    // 426 in the same way.
    if (Rq) {
        // A request still looking up or connecting, or between two steps.
        Rq->DoneSignalled = false;
        ControlSessionClosed(0);
        if (!self)
            return;
    }
    // The engine is left unconnected and ready, whatever state the abort met.
    ControlConnected = false;
    StateChange(ftpReady);
}
