#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QHostAddress;

namespace platform {

// The address of a looked-up name that users expect to see: its first
// IPv4 address where it has one, else its first; empty for none.
QString preferredAddress(const QList<QHostAddress>& addresses);

// One ICMP echo at a time, without blocking: ping() returns at once and
// finished() follows once, after the reply or the time-out, unless
// cancel() came first. Any host name is taken; one beginning with "-" is
// refused, so that it can never pass for an option of a program, and so is
// a number outside its range (EchoRefusal).
class Pinger : public QObject {
    Q_OBJECT
public:
    struct Echo {
        QString host;
        int size = 56;       // bytes of data after the ICMP header
        int timeoutMs = 4000;
        int ttl = 64;
    };
    // What each number of an echo may be, the same by socket and by the
    // ping program: data that fits one datagram of either IP version, a
    // time-out that the timers and the program take, a hop count.
    struct Range {
        int least;
        int most;
        bool holds(int n) const { return n >= least && n <= most; }
    };
    static constexpr Range kSize{0, 65500};
    static constexpr Range kTimeoutMs{1, 3600000};
    static constexpr Range kTtl{1, 255};
    struct Reply {
        bool ok = false;
        int dataSize = 0;    // bytes of data that came back
        int roundTripMs = 0;
        QString error;       // why there was no reply
    };

    using QObject::QObject;
    ~Pinger() override = default;

    virtual void ping(const Echo& echo) = 0;
    virtual void cancel() = 0;

    // A new pinger of the installed kind: the system's, unless a test
    // installed a factory of its own (an empty one restores the system's).
    static std::unique_ptr<Pinger> create();
    static void installFactory(std::function<std::unique_ptr<Pinger>()> factory);

signals:
    // A note of the ICMP layer for the user.
    void display(const QString& message);
    void finished(const platform::Pinger::Reply& reply);
};

// Why an echo can not be sent as it stands, for the user: its first number
// outside its range. Empty when every number is within.
QString EchoRefusal(const Pinger::Echo& echo);

// The system's pinger: the host is looked up, then echoed through an ICMP
// datagram socket where the system permits one to this user, otherwise
// through the system's ping program, run with an argument list.
class SystemPinger : public Pinger {
    Q_OBJECT
public:
    enum class Method { Automatic, Socket, Program };
    explicit SystemPinger(Method method = Method::Automatic, QObject* parent = nullptr);
    ~SystemPinger() override;

    void ping(const Echo& echo) override;
    void cancel() override;

    // Whether this user may open an ICMP datagram socket.
    static bool socketPermitted();
    // The system's ping program, or empty when there is none.
    static QString program();

private:
    struct Run;
    void resolved(const Echo& echo, const QString& address);
    void pingBySocket(const Echo& echo, const QString& address);
    void pingByProgram(const Echo& echo, const QString& address);
    void finish(Reply reply);

    Method method_;
    std::unique_ptr<Run> run_;
};

} // namespace platform
