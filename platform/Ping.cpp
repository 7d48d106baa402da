/*
 * Pinger::create hands out either the installed factory's pinger or a SystemPinger.
 * SystemPinger::ping builds a Run with a fresh serial, checks the echo and starts a host lookup.
 * resolved() then makes a single-shot timer and sends the echo either through an ICMP datagram
 * socket or through the ping program. Every path ends in finish(), which drops the Run before
 * emitting finished. Each deferred callback compares the serial it captured with run_'s and does
 * nothing when the echo was cancelled or replaced meanwhile.
 */
#include "platform/Ping.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QHostAddress>
#include <QHostInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

namespace {

// A function-local static is built on first call, so the factory exists before any use, whatever
// order other statics are initialised in.
std::function<std::unique_ptr<Pinger>()>& factory() {
    static std::function<std::unique_ptr<Pinger>()> f;
    return f;
}

const QString kTimedOut = QStringLiteral("Request timed out");

QString systemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Returns -1 when the system refuses this user the socket. It is non-blocking, so the notifier's
// recv never waits, and close-on-exec, so a started program does not inherit it.
int openIcmpSocket(int family) {
    return ::socket(family, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC,
                    family == AF_INET6 ? int(IPPROTO_ICMPV6) : int(IPPROTO_ICMP));
}

} // namespace

QString preferredAddress(const QList<QHostAddress>& addresses) {
    for (const QHostAddress& a : addresses)
        if (a.protocol() == QAbstractSocket::IPv4Protocol)
            return a.toString();
    return addresses.isEmpty() ? QString() : addresses.first().toString();
}

// The checks run in the order size, time-out, TTL, and only the first failure is reported: size
// 70000 with TTL 0 gives the size message.
QString EchoRefusal(const Pinger::Echo& echo) {
    if (!Pinger::kSize.holds(echo.size))
        return QStringLiteral("The packet size must be from %1 to %2 bytes.")
            .arg(Pinger::kSize.least)
            .arg(Pinger::kSize.most);
    if (!Pinger::kTimeoutMs.holds(echo.timeoutMs))
        return QStringLiteral("The time-out must be from %1 to %2 milliseconds.")
            .arg(Pinger::kTimeoutMs.least)
            .arg(Pinger::kTimeoutMs.most);
    if (!Pinger::kTtl.holds(echo.ttl))
        return QStringLiteral("The time to live must be from %1 to %2.").arg(Pinger::kTtl.least).arg(Pinger::kTtl.most);
    return {};
}

std::unique_ptr<Pinger> Pinger::create() {
    // An empty std::function tests false, so installing an empty factory falls back to a
    // SystemPinger.
    if (factory())
        return factory()();
    return std::make_unique<SystemPinger>();
}

void Pinger::installFactory(std::function<std::unique_ptr<Pinger>()> f) {
    factory() = std::move(f);
}

// One echo in flight: whatever it holds goes with it.
struct SystemPinger::Run {
    // Every callback of this echo compares its captured serial with this one.
    quint64 serial = 0;
    // The host lookup's id, -1 once it has answered, so that the destructor aborts only a lookup
    // still in flight.
    int lookup = -1;
    int fd = -1;
    // The sequence number sent, used to pick this echo's reply out of the socket's traffic.
    quint16 sequence = 0;
    QSocketNotifier* notifier = nullptr;
    QProcess* process = nullptr;
    QTimer* timer = nullptr;
    QElapsedTimer clock;

    // The objects are disconnected, so none of their slots runs after the Run is gone. They are
    // deleted later because the Run may be destroyed from inside one of their own signals, such as
    // the timer's timeout leading to finish(). The notifier is disabled before its descriptor is
    // closed.
    ~Run() {
        if (lookup >= 0)
            QHostInfo::abortHostLookup(lookup);
        if (notifier)
            notifier->setEnabled(false);
        for (QObject* o : std::initializer_list<QObject*>{notifier, timer, process}) {
            if (o) {
                o->disconnect();
                o->deleteLater();
            }
        }
        if (process)
            process->kill();
        if (fd >= 0)
            ::close(fd);
    }
};

namespace {
// This counter is shared by every SystemPinger, so serials never repeat between them. The first
// serial is 1.
quint64 nextSerial = 0;
}

SystemPinger::SystemPinger(Method method, QObject* parent) : Pinger(parent), method_(method) {}

SystemPinger::~SystemPinger() = default;

// Only an IPv4 socket is tried, then closed at once.
bool SystemPinger::socketPermitted() {
    const int fd = openIcmpSocket(AF_INET);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// /bin/ping is preferred; otherwise the PATH is searched.
QString SystemPinger::program() {
    if (QFileInfo(QStringLiteral("/bin/ping")).isExecutable())
        return QStringLiteral("/bin/ping");
    return QStandardPaths::findExecutable(QStringLiteral("ping"));
}

void SystemPinger::cancel() {
    // Later callbacks then find no run_ or another serial and return, so finished() is not
    // emitted.
    run_.reset();
}

void SystemPinger::finish(Reply reply) {
    // The Run is dropped first so that a receiver may call ping() again from its slot without that
    // new Run being reset here.
    run_.reset();
    // The receiver may delete this pinger: nothing of it is used after.
    emit finished(reply);
}

void SystemPinger::ping(const Echo& echo) {
    // Any echo still in flight is destroyed here, as by cancel().
    run_ = std::make_unique<Run>();
    const quint64 serial = run_->serial = ++nextSerial;
    // Checked here too: the sizes below are worked out from these numbers.
    QString refusal = EchoRefusal(echo);
    // This check comes after EchoRefusal, so a bad host's message replaces a range message.
    if (echo.host.isEmpty() || echo.host.startsWith(u'-'))
        refusal = QStringLiteral("Invalid host name");
    if (!refusal.isEmpty()) {
        // The refusal is posted through a zero timer so that finished() never comes from inside
        // ping() itself. A ping() or cancel() in between drops it through the serial check.
        QTimer::singleShot(0, this, [this, serial, refusal] {
            if (run_ && run_->serial == serial)
                finish({false, 0, 0, refusal});
        });
        return;
    }
    run_->lookup = QHostInfo::lookupHost(echo.host, this, [this, serial, echo](const QHostInfo& info) {
        if (!run_ || run_->serial != serial)
            return;
        // The lookup has answered, so the destructor must not abort it.
        run_->lookup = -1;
        const QString address = preferredAddress(info.addresses());
        if (info.error() != QHostInfo::NoError || address.isEmpty()) {
            finish({false, 0, 0, QStringLiteral("Host not found")});
            return;
        }
        resolved(echo, address);
    });
}

void SystemPinger::resolved(const Echo& echo, const QString& address) {
    const quint64 serial = run_->serial;
    // The timer is started by each path only once its echo is under way.
    run_->timer = new QTimer;
    run_->timer->setSingleShot(true);
    connect(run_->timer, &QTimer::timeout, this, [this, serial] {
        if (run_ && run_->serial == serial)
            finish({false, 0, 0, kTimedOut});
    });
    // Socket always uses the socket and Program never does. Automatic uses the socket where one
    // may be opened, and also when there is no program; in that case the socket's own error is
    // what gets reported.
    const bool bySocket = method_ == Method::Socket
                          || (method_ == Method::Automatic && (socketPermitted() || program().isEmpty()));
    if (bySocket)
        pingBySocket(echo, address);
    else
        pingByProgram(echo, address);
}

void SystemPinger::pingBySocket(const Echo& echo, const QString& address) {
    const QHostAddress host(address);
    const bool v6 = host.protocol() == QAbstractSocket::IPv6Protocol;
    // The descriptor is stored in the Run at once, so an early finish still closes it.
    const int fd = run_->fd = openIcmpSocket(v6 ? AF_INET6 : AF_INET);
    if (fd < 0) {
        finish({false, 0, 0, systemError(errno)});
        return;
    }
    // setsockopt takes a pointer to an int.
    const int ttl = echo.ttl;
    const int set = v6 ? ::setsockopt(fd, IPPROTO_IPV6, IPV6_UNICAST_HOPS, &ttl, sizeof ttl)
                       : ::setsockopt(fd, IPPROTO_IP, IP_TTL, &ttl, sizeof ttl);
    if (set != 0) {
        finish({false, 0, 0, systemError(errno)});
        return;
    }
    // Type echo request, code 0; the system fills in the identifier and
    // the checksum of a datagram socket's echo.
    static quint16 sequence = 0;
    // The counter is shared by all pingers and wraps from 65535 to 0.
    run_->sequence = ++sequence;
    // An 8-byte ICMP header followed by echo.size bytes of data.
    QByteArray packet(8 + echo.size, '\0');
    packet[0] = char(v6 ? 128 : 8);
    // The sequence is written high byte first: sequence 258 gives bytes 1 and 2.
    packet[6] = char(run_->sequence >> 8);
    packet[7] = char(run_->sequence & 0xff);
    // Data byte i holds i modulo 256, so byte 300 holds 44.
    for (int i = 8; i < packet.size(); ++i)
        packet[i] = char(i & 0xff);

    // Zeroed so that port, flow and scope fields stay 0.
    sockaddr_storage to{};
    socklen_t toLength = 0;
    if (v6) {
        auto* a = reinterpret_cast<sockaddr_in6*>(&to);
        a->sin6_family = AF_INET6;
        // The 16 bytes are copied as they are, already in network order.
        const Q_IPV6ADDR raw = host.toIPv6Address();
        std::memcpy(&a->sin6_addr, &raw, sizeof raw);
        toLength = sizeof *a;
    } else {
        auto* a = reinterpret_cast<sockaddr_in*>(&to);
        a->sin_family = AF_INET;
        // toIPv4Address gives host order; htonl turns it into network order.
        a->sin_addr.s_addr = htonl(host.toIPv4Address());
        toLength = sizeof *a;
    }
    // The clock starts before sendto, so the round trip includes the send.
    run_->clock.start();
    if (::sendto(fd, packet.constData(), size_t(packet.size()), 0, reinterpret_cast<sockaddr*>(&to), toLength) < 0) {
        finish({false, 0, 0, systemError(errno)});
        return;
    }
    const quint64 serial = run_->serial;
    run_->notifier = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read);
    connect(run_->notifier, &QSocketNotifier::activated, this, [this, serial, v6] {
        if (!run_ || run_->serial != serial)
            return;
        // 64 KiB holds any datagram.
        QByteArray reply(65536, Qt::Uninitialized);
        const ssize_t n = ::recv(run_->fd, reply.data(), size_t(reply.size()), 0);
        // A failed recv or one shorter than a header is ignored, and the timer still bounds the
        // wait.
        if (n < 8)
            return;
        // The type is read at byte 0 and the sequence at bytes 6 and 7 of what recv returns. Other
        // types, or a reply to an earlier sequence, leave the wait going on.
        const bool echoReply = quint8(reply[0]) == (v6 ? 129 : 0);
        const quint16 seq = quint16(quint8(reply[6]) << 8 | quint8(reply[7]));
        if (!echoReply || seq != run_->sequence)
            return;
        // The data size is what arrived minus the 8-byte header.
        finish({true, int(n) - 8, int(run_->clock.elapsed()), {}});
    });
    run_->timer->start(echo.timeoutMs);
}

void SystemPinger::pingByProgram(const Echo& echo, const QString& address) {
    const QString ping = program();
    if (ping.isEmpty()) {
        finish({false, 0, 0, QStringLiteral("The system has no ping program")});
        return;
    }
    const quint64 serial = run_->serial;
    auto* process = run_->process = new QProcess;
    connect(process, &QProcess::errorOccurred, this, [this, serial](QProcess::ProcessError error) {
        // Only a failure to start ends the echo here; any other error is left to the finished
        // handler or the timer.
        if (run_ && run_->serial == serial && error == QProcess::FailedToStart)
            finish({false, 0, 0, QStringLiteral("The system's ping program could not be started")});
    });
    connect(process, &QProcess::finished, this, [this, serial, process](int exitCode, QProcess::ExitStatus) {
        if (!run_ || run_->serial != serial)
            return;
        const QString out = QString::fromLocal8Bit(process->readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(process->readAllStandardError()).trimmed();
        // The program gives no time for an echo too small to carry one.
        static const QRegularExpression replyLine(
            QStringLiteral("^(\\d+) bytes from [^\\n]*?(?: time[=<]([0-9.]+) ms)?$"),
            QRegularExpression::MultilineOption);
        static const QRegularExpression errorLine(QStringLiteral("^From .*icmp_seq=\\d+ (.+)$"),
                                                  QRegularExpression::MultilineOption);
        if (const QRegularExpressionMatch m = replyLine.match(out); m.hasMatch()) {
            // What the program had to say besides the reply.
            for (const QString& line : err.split(u'\n', Qt::SkipEmptyParts))
                emit display(line);
            // Without a reported time, the clock is used instead, and it includes starting the
            // program.
            const int time = m.hasCaptured(2) ? int(m.captured(2).toDouble()) : int(run_->clock.elapsed());
            // qMax keeps a reported size below 8 from giving negative data.
            finish({true, qMax(0, m.captured(1).toInt() - 8), time, {}});
            return;
        }
        if (const QRegularExpressionMatch m = errorLine.match(out); m.hasMatch()) {
            finish({false, 0, 0, m.captured(1).trimmed()});
            return;
        }
        // Exit code 1, or nothing on standard error, counts as no reply.
        if (exitCode == 1 || err.isEmpty()) {
            finish({false, 0, 0, kTimedOut});
            return;
        }
        // Only the last line of standard error is kept: "ping: sendmsg: Operation not permitted"
        // becomes "sendmsg: Operation not permitted".
        QString reason = err.section(u'\n', -1);
        if (reason.startsWith(QLatin1String("ping: ")))
            reason = reason.mid(6);
        finish({false, 0, 0, reason});
    });
    // Seconds, to the millisecond; "--" ends the options before the
    // address, which is a numeric one looked up already.
    const QString seconds = QString::number(echo.timeoutMs / 1000.0, 'f', 3);
    run_->clock.start();
    process->start(ping, {QStringLiteral("-n"), QStringLiteral("-c"), QStringLiteral("1"), QStringLiteral("-s"),
                          QString::number(echo.size), QStringLiteral("-t"), QString::number(echo.ttl),
                          QStringLiteral("-W"), seconds, QStringLiteral("--"), address});
    // The program keeps its own time; this is the last word if it does not.
    run_->timer->start(echo.timeoutMs + 2000);
}

} // namespace platform

// Compiled here rather than with the library's other meta-object code, so
// that a program that never pings does not link Qt Network for it.
#include "moc_Ping.cpp"
