// TFtpClient: the blocking calls over the asynchronous engine.

#include "ftp/FtpCli.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>

#include <algorithm>
#include <climits>

namespace {

bool g_applicationClosing = false;
QList<QEventLoop*> g_waitLoops; // every loop a blocking call runs, innermost last

qint64 MsNow()
{
    return QDeadlineTimer::current().deadline();
}

} // namespace

// One blocking call waiting for the end of its request. It lives on the
// call's stack, so it outlives a client deleted while the call waits.
struct TFtpClient::Waiter {
    quint64 serial = 0; // number of the request-done event that ends it
    bool delivered = false;
    quint16 error = 0;
    qint64 deadline = 0;
    QEventLoop* loop = nullptr;
    bool gone = false; // the client was deleted: touch nothing of it
};

TFtpClient::TFtpClient(QObject* parent) : TCustomFtpCli(parent) {}

TFtpClient::~TFtpClient()
{
    // Every waiting call returns false, without touching the client.
    for (Waiter* waiter : std::as_const(Waiters)) {
        waiter->gone = true;
        if (waiter->loop)
            waiter->loop->quit();
    }
}

void TFtpClient::SetApplicationClosing(bool closing)
{
    g_applicationClosing = closing;
    if (closing) {
        for (QEventLoop* loop : std::as_const(g_waitLoops))
            loop->quit();
    }
}

bool TFtpClient::ApplicationClosing()
{
    return g_applicationClosing || QCoreApplication::closingDown();
}

bool TFtpClient::Abort()
{
    const QPointer<TFtpClient> self(this);
    AbortAsync();
    return self && RequestResult == 0;
}

bool TFtpClient::Synchronize(TFtpNextProc Proc)
{
    if (FState != ftpReady) {
        // The request running keeps its own error; this call has none.
        try {
            CheckReady();
        } catch (const std::exception&) {
        }
        return false;
    }
    Waiter waiter;
    waiter.serial = DonePosted + 1; // only one request runs: the next to end is ours
    Waiters.append(&waiter);
    bool result = false;
    try {
        (this->*Proc)();
        // Nothing started when a usage error went to OnError.
        if (!waiter.gone && (DonePosted >= waiter.serial || RequestRunning()))
            result = WaitUntilReady();
    } catch (const FtpException&) {
        // A usage error: HandleError has put it into ErrorMessage.
    } catch (const std::exception& e) {
        if (!waiter.gone && !RequestRunning())
            FErrorMessage = QString::fromLocal8Bit(e.what());
    }
    if (waiter.gone)
        return false;
    Waiters.removeOne(&waiter);
    return result;
}

bool TFtpClient::WaitUntilReady()
{
    Waiter& waiter = *Waiters.last();
    waiter.deadline = MsNow() + qint64(Timeout) * 1000;
    QEventLoop loop;
    waiter.loop = &loop;
    g_waitLoops.append(&loop);
    const auto pop = qScopeGuard([&] {
        g_waitLoops.removeOne(&loop);
        waiter.loop = nullptr;
    });
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    bool gaveUp = false;
    while (!waiter.delivered) {
        const qint64 left = waiter.deadline - MsNow();
        if (ApplicationClosing() || (Timeout > 0 && left <= 0)) {
            gaveUp = true;
            break;
        }
        if (Timeout > 0)
            timer.start(int(std::min<qint64>(left, INT_MAX)));
        loop.exec(MultiThreaded ? QEventLoop::ExcludeUserInputEvents : QEventLoop::AllEvents);
        if (waiter.gone)
            return false;
        // Woken by the request's end, the timer (a progress report may have
        // moved the deadline), or the application quitting every loop.
        if (!waiter.delivered && (Timeout <= 0 || timer.isActive()) && !g_applicationClosing)
            g_applicationClosing = true;
    }
    if (!gaveUp)
        return waiter.error == 0;
    AbortAsync();
    if (waiter.gone)
        return false;
    FErrorMessage = QStringLiteral("426 Timeout");
    FStatusCode = 426;
    // The aborted request's end is already posted: deliver it now, so the
    // owner hears of it before the call returns.
    if (!waiter.delivered)
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    return false;
}

bool TFtpClient::Progress()
{
    const QPointer<TFtpClient> self(this);
    const bool goOn = TCustomFtpCli::Progress();
    if (!self)
        return false;
    RearmDeadlines();
    return goOn;
}

void TFtpClient::Heard()
{
    RearmDeadlines();
}

void TFtpClient::RearmDeadlines()
{
    if (Timeout <= 0)
        return;
    const qint64 deadline = MsNow() + qint64(Timeout) * 1000;
    for (Waiter* waiter : std::as_const(Waiters))
        waiter->deadline = deadline;
}

void TFtpClient::RequestDoneDelivered(quint64 serial, quint16 error)
{
    for (Waiter* waiter : std::as_const(Waiters)) {
        if (waiter->serial == serial) {
            waiter->delivered = true;
            waiter->error = error;
            if (waiter->loop)
                waiter->loop->quit();
        }
    }
}
