#include "platform/SoundPlayer.h"

#include "platform/sound/SoundLines.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

namespace lines = soundlines;

QString& chosenFolder() {
    static QString folder;
    return folder;
}

// A player over the program soundplayer: one process for the file open,
// started again for a play after it ended.
class ProcessSoundPlayer final : public SoundPlayer {
public:
    explicit ProcessSoundPlayer(QString program) : program_(std::move(program)) {}
    ~ProcessSoundPlayer() override { end(); }
    ProcessSoundPlayer(const ProcessSoundPlayer&) = delete;
    ProcessSoundPlayer& operator=(const ProcessSoundPlayer&) = delete;

    bool isAvailable() const override { return available_; }
    void setSource(const QString& path) override {
        end();
        path_ = path;
        unplayable_.clear();
        state_ = State::Stopped;
        if (!path_.isEmpty())
            start();
    }
    bool hasSource() const override { return !path_.isEmpty(); }
    QString whyNotPlayable() const override { return unplayable_; }
    void play() override {
        if (path_.isEmpty())
            return;
        state_ = State::Playing;
        if (!child_)
            start();
        send(lines::kPlay);
    }
    void pause() override {
        if (state_ == State::Playing)
            state_ = State::Paused;
        send(lines::kPause);
    }
    void stop() override {
        state_ = State::Stopped;
        send(lines::kStop);
    }
    bool isPlaying() const override { return state_ == State::Playing; }

private:
    enum class State { Stopped, Playing, Paused };

    void start() {
        child_ = new QProcess;
        child_->setProgram(program_);
        child_->setArguments({path_});
        // Its warnings go where the program's go.
        child_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Ended by the kernel when the program ends, however it ends.
        const pid_t program = ::getpid();
        child_->setChildProcessModifier([program] {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != program)
                ::_exit(127);
        });
        heard_ = false;
        QObject::connect(child_, &QProcess::readyReadStandardOutput, child_, [this] { read(); });
        QObject::connect(child_, &QProcess::finished, child_, [this](int code, QProcess::ExitStatus status) {
            ended(status == QProcess::CrashExit ? QStringLiteral("it crashed.")
                                                : QStringLiteral("it ended with exit code %1.").arg(code));
        });
        QObject::connect(child_, &QProcess::errorOccurred, child_, [this](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart)
                ended(child_->errorString());
        });
        child_->start();
    }
    // At once, not when the event loop next runs: the window's thread may
    // be busy for a while after a Play. A line fits in the pipe, so this
    // waits only for a process that is still starting.
    void send(const char* command) {
        if (!child_)
            return;
        child_->write(QByteArray(command) + '\n');
        child_->waitForBytesWritten(5000);
    }

    // What the process reports, a line at a time. A report may open a box
    // whose event loop reads on, or ends the process: each line is taken
    // from the process itself.
    void read() {
        const Busy busy(*this);
        while (child_ && child_->canReadLine())
            take(lines::parse(child_->readLine()));
    }
    void take(const lines::Line& line) {
        heard_ = true;
        if (line.word == lines::kPlaying) {
            state_ = State::Playing;
        } else if (line.word == lines::kPaused) {
            state_ = State::Paused;
        } else if (line.word == lines::kStopped) {
            state_ = State::Stopped;
        } else if (line.word == lines::kUnavailable) {
            available_ = false;
            state_ = State::Stopped;
            unplayable_ = QStringLiteral("No media player is available on this system.");
            report(unplayable_);
        } else if (line.word == lines::kUnplayable) {
            state_ = State::Stopped;
            unplayable_ = line.text;
            report(line.text);
        } else if (line.word == lines::kNoOutput) {
            state_ = State::Stopped;
            report(line.text);
        } else if (line.word == lines::kOutputFailed) {
            // The process is ending: the next play starts another.
            end();
            failedWhileInPlay(line.text);
        }
    }
    // The process ended (or never started) without being asked to: before
    // its first report it could not load; in play, the sound stopped with
    // it. Otherwise the next play starts another.
    void ended(const QString& how) {
        const Busy busy(*this);
        read();
        if (!child_)
            return;
        const bool heard = heard_;
        drop();
        if (!heard) {
            state_ = State::Stopped;
            unplayable_ = QStringLiteral("The sound player cannot be loaded: %1").arg(how);
            report(unplayable_);
        } else {
            failedWhileInPlay(QStringLiteral("the sound player stopped: %1").arg(how));
        }
    }
    void failedWhileInPlay(const QString& why) {
        if (state_ == State::Stopped)
            return;
        state_ = State::Stopped;
        report(QStringLiteral("The sound output failed while playing: %1").arg(why));
    }
    void report(const QString& reason) {
        if (onFailure)
            onFailure(reason);
    }

    // Ends the process, if any, at once: it keeps nothing to write, and
    // what Qt Multimedia does at its end may never end.
    void end() {
        if (!child_)
            return;
        child_->disconnect();
        child_->kill();
        child_->waitForFinished(30000);
        drop();
    }
    // Lets the process go, deleted once none of its signals is on the way.
    void drop() {
        QProcess* child = std::exchange(child_, nullptr);
        child->disconnect();
        if (busy_ > 0)
            child->deleteLater();
        else
            delete child;
    }
    struct Busy {
        explicit Busy(ProcessSoundPlayer& player) : player(player) { ++player.busy_; }
        ~Busy() { --player.busy_; }
        ProcessSoundPlayer& player;
    };

    const QString program_;
    QProcess* child_ = nullptr;
    int busy_ = 0;       // how many of the process's signals are being handled
    bool heard_ = false; // whether the process has reported anything
    bool available_ = true;
    QString path_;
    QString unplayable_;
    State state_ = State::Stopped;
};

} // namespace

void setSoundPlayerFolder(const QString& folder) {
    chosenFolder() = folder;
}

std::unique_ptr<SoundPlayer> makeSoundPlayer(QString& error) {
    // Only from the program's own place: beside it, where the build puts
    // the player, or the folder an installation puts it in, found from the
    // program's folder by the same relative path under any prefix. A
    // copied program must not reach into the tree it was built in.
    const QString programs = QCoreApplication::applicationDirPath();
    const QStringList folders = chosenFolder().isEmpty()
                                    ? QStringList{programs, programs + QStringLiteral("/" OLV_SOUND_MODULE_DIR)}
                                    : QStringList{chosenFolder()};
    QStringList errors;
    for (const QString& folder : folders) {
        const QFileInfo program(folder + QStringLiteral("/soundplayer"));
        if (program.isFile() && program.isExecutable())
            return std::make_unique<ProcessSoundPlayer>(program.absoluteFilePath());
        errors << QStringLiteral("%1: %2").arg(program.absoluteFilePath(),
                                               program.exists() ? QStringLiteral("not a program")
                                                                : QStringLiteral("no such file"));
    }
    error = QStringLiteral("The sound player cannot be loaded: %1").arg(errors.join(QStringLiteral("; ")));
    return nullptr;
}

} // namespace platform
