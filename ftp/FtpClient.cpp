// TFtpClient: the blocking calls over the asynchronous engine.

#include "ftp/FtpCli.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QScopeGuard>
#include <QTimer>

#include <algorithm>
#include <climits>

namespace {

bool g_applicationClosing = false;
QList<QEventLoop*> g_waitLoops; // every loop a blocking call runs, innermost last

qint64 Now()
{
    return QDeadlineTimer::current().deadline();
}

} // namespace

// One blocking call waiting for the end of its request.
struct TFtpClient::Waiter {
    quint64 serial = 0; // number of the request-done event that ends it
    bool delivered = false;
    quint16 error = 0;
    qint64 deadline = 0;
    QEventLoop* loop = nullptr;
};

TFtpClient::TFtpClient(QObject* parent) : TCustomFtpCli(parent) {}

TFtpClient::~TFtpClient() = default;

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
    AbortAsync();
    return RequestResult == 0;
}

bool TFtpClient::Synchronize(TFtpNextProc Proc)
{
    if (FState != ftpReady) {
        try {
            CheckReady();
        } catch (const std::exception&) {
        }
        return false;
    }
    Waiter waiter;
    waiter.serial = DonePosted + 1; // only one request runs: the next to end is ours
    Waiters.append(&waiter);
    const auto pop = qScopeGuard([this] { Waiters.removeLast(); });
    try {
        (this->*Proc)();
    } catch (const std::exception&) {
        return false;
    }
    if (DonePosted < waiter.serial && !RequestRunning())
        return false; // a usage error reported through OnError: nothing started
    return WaitUntilReady();
}

bool TFtpClient::WaitUntilReady()
{
    Waiter& waiter = *Waiters.last();
    waiter.deadline = Now() + qint64(Timeout) * 1000;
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
        const qint64 left = waiter.deadline - Now();
        if (ApplicationClosing() || (Timeout > 0 && left <= 0)) {
            gaveUp = true;
            break;
        }
        if (Timeout > 0)
            timer.start(int(std::min<qint64>(left, INT_MAX)));
        loop.exec(MultiThreaded ? QEventLoop::ExcludeUserInputEvents : QEventLoop::AllEvents);
        // Woken by the request's end, the timer (a progress report may have
        // moved the deadline), or the application quitting every loop.
        if (!waiter.delivered && (Timeout <= 0 || timer.isActive()) && !g_applicationClosing)
            g_applicationClosing = true;
    }
    if (!gaveUp)
        return waiter.error == 0;
    AbortAsync();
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
    const bool goOn = TCustomFtpCli::Progress();
    if (Timeout > 0) {
        const qint64 deadline = Now() + qint64(Timeout) * 1000;
        for (Waiter* waiter : std::as_const(Waiters))
            waiter->deadline = deadline;
    }
    return goOn;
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
