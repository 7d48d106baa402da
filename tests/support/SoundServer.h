#pragma once

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QThread>

namespace testsupport {

// A sound server of the test's own: PulseAudio with one output that plays
// into nothing, reached by its socket in folder alone. Killed, it ends as a
// sound server that dies does.
class SoundServer {
public:
    static bool installed() { return !QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty(); }

    explicit SoundServer(const QString& folder) : socket_(folder + QStringLiteral("/native")) {
        QDir(folder).mkpath(QStringLiteral("run"));
        QFile::setPermissions(folder + QStringLiteral("/run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), folder);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder + QStringLiteral("/run"));
        env.remove(QStringLiteral("PULSE_SERVER"));
        process_.setProcessEnvironment(env);
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start(QStringLiteral("pulseaudio"),
                       {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                        QStringLiteral("--use-pid-file=no"), QStringLiteral("--disable-shm=yes"),
                        QStringLiteral("-L"), QStringLiteral("module-null-sink"), QStringLiteral("-L"),
                        QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") + socket_});
        process_.waitForStarted();
        const QDeadlineTimer deadline(30000);
        while (!QFile::exists(socket_) && process_.state() != QProcess::NotRunning && !deadline.hasExpired())
            QThread::msleep(20);
    }
    ~SoundServer() { kill(); }
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;

    bool running() const { return process_.state() == QProcess::Running && QFile::exists(socket_); }
    // For PULSE_SERVER.
    QString address() const { return QStringLiteral("unix:") + socket_; }
    // Whether a client plays a stream into it now, as its own tool lists them.
    bool playing() const {
        QProcess list;
        list.start(QStringLiteral("pactl"),
                   {QStringLiteral("--server=") + address(), QStringLiteral("list"), QStringLiteral("short"),
                    QStringLiteral("sink-inputs")});
        return list.waitForFinished(30000) && list.exitCode() == 0 && !list.readAllStandardOutput().trimmed().isEmpty();
    }
    // What it said, for a failure's message.
    QString said() {
        process_.waitForReadyRead(100);
        return QString::fromLocal8Bit(process_.readAll());
    }
    void kill() {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.kill();
        process_.waitForFinished();
    }

private:
    QString socket_;
    QProcess process_;
};

} // namespace testsupport
