// The module that holds Qt Multimedia for platform::SoundPlayer.

#include "platform/SoundPlayer.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QAudioSink>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QThread>
#include <QUrl>

#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace {

// Whether an output failed while it played in this run (its sound server
// gone, say). Qt 6.4's output on PulseAudio then takes the lock of its
// connection to the server each time it is written to and returns without
// letting it go, and the thread that writes, the media player's own, keeps
// it for good: whatever takes that connection down afterwards, including
// Qt Multimedia's own teardown at the program's end, waits for it forever.
std::atomic<bool> outputFailed{false};

// Why no sound can be sent out now, or "". Qt 6.4's FFmpeg back end writes
// to the sink it opens for the output without asking whether the sink
// opened, and dies when it did not: with no output at all (no sound
// server), or one that refuses a stream. Both are asked here first.
QString whyNoOutput(const QAudioDevice& device) {
    if (device.isNull())
        return QStringLiteral("No sound output is available on this system.");
    QAudioSink sink(device, device.preferredFormat());
    const QIODevice* opened = sink.start();
    const bool ok = opened && sink.error() == QAudio::NoError;
    sink.stop();
    if (!ok)
        return QStringLiteral("The sound output \"%1\" cannot be opened.").arg(device.description());
    return QString();
}

// Qt 6.4 keeps one connection to the sound server for all the outputs of a
// process, made when the first output opens, and living in that output's
// thread, which takes the connection down when the server goes (and tries
// to connect again every few seconds). Where an output that failed holds
// the connection's lock (above), that thread waits forever: it must never
// be the window's. So the first output opens in a thread of its own, kept
// for the run.
QThread* connectionThread = nullptr;

// At the application's end; not after a failure, when the thread may be
// waiting for good.
void endConnectionThread() {
    if (outputFailed)
        return;
    connectionThread->quit();
    connectionThread->wait();
}

// whyNoOutput(device), in the connection's thread the first time an output
// opens.
QString whyNoOutputFirstApart(const QAudioDevice& device) {
    if (device.isNull() || connectionThread)
        return whyNoOutput(device);
    connectionThread = new QThread;
    connectionThread->setObjectName(QStringLiteral("SoundServer"));
    connectionThread->start();
    qAddPostRoutine(&endConnectionThread);
    auto* there = new QObject;
    there->moveToThread(connectionThread);
    QString why;
    QMetaObject::invokeMethod(there, [&why, &device] { why = whyNoOutput(device); }, Qt::BlockingQueuedConnection);
    there->deleteLater();
    return why;
}

// A media player with its output.
struct Playing {
    QAudioOutput output;
    QMediaPlayer player; // after its output, so that it goes first
};

class MediaSoundPlayer;

// Qt 6.4's player is not told when its output fails while it plays (the
// sound server ending, say): the output only warns, as often as it tries
// to write, and the player goes on. Those warnings are watched here, and
// the players that play stop at the first.
class OutputWatch {
public:
    static void add(MediaSoundPlayer* player) {
        const std::lock_guard<std::mutex> hold(mutex());
        static const bool installed = [] {
            previous() = qInstallMessageHandler(&OutputWatch::message);
            return true;
        }();
        (void)installed;
        players().insert(player);
    }
    static void remove(MediaSoundPlayer* player) {
        const std::lock_guard<std::mutex> hold(mutex());
        players().erase(player);
    }

private:
    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
    static std::set<MediaSoundPlayer*>& players() {
        static std::set<MediaSoundPlayer*> live;
        return live;
    }
    static QtMessageHandler& previous() {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
    // On the output's thread.
    static void message(QtMsgType type, const QMessageLogContext& context, const QString& text);
};

class MediaSoundPlayer : public platform::SoundPlayer {
public:
    MediaSoundPlayer() {
        make();
        OutputWatch::add(this);
    }
    ~MediaSoundPlayer() override { OutputWatch::remove(this); }

    bool isAvailable() const override { return playing_->player.isAvailable(); }
    void setSource(const QString& path) override {
        path_ = path;
        playing_->player.setSource(path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path));
    }
    bool hasSource() const override { return !playing_->player.source().isEmpty(); }
    QString whyNotPlayable() const override {
        const QMediaPlayer& player = playing_->player;
        if (player.error() != QMediaPlayer::NoError || player.mediaStatus() == QMediaPlayer::InvalidMedia)
            return player.errorString();
        return QString();
    }
    void play() override {
        // The output the system has now: one may have come or gone since
        // the player was made.
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (const QString why = whyNoOutputFirstApart(device); !why.isEmpty()) {
            report(why);
            return;
        }
        if (playing_->output.device() != device)
            playing_->output.setDevice(device);
        playing_->player.play();
    }
    void pause() override { playing_->player.pause(); }
    void stop() override { playing_->player.stop(); }
    bool isPlaying() const override { return playing_->player.playbackState() == QMediaPlayer::PlayingState; }

    // On this player's thread, once the output has warned.
    void outputFailed(const QString& warning) {
        if (playing_->player.playbackState() == QMediaPlayer::StoppedState)
            return;
        playing_->player.stop();
        // Qt 6.4 deadlocks when a player whose output failed is given a new
        // file or deleted: it is kept, stopped, and a new one takes the file.
        retired().push_back(std::move(playing_));
        make();
        setSource(path_);
        report(QStringLiteral("The sound output failed while playing: %1").arg(warning));
    }
    // What the output's warnings are handed to, on this player's thread.
    QObject* receiver() { return &receiver_; }

private:
    void make() {
        playing_ = std::make_unique<Playing>();
        QMediaPlayer* player = &playing_->player;
        player->setAudioOutput(&playing_->output);
        QObject::connect(player, &QMediaPlayer::errorOccurred, player,
                         [this](QMediaPlayer::Error, const QString& reason) { report(reason); });
        QObject::connect(player, &QMediaPlayer::mediaStatusChanged, player, [this, player](QMediaPlayer::MediaStatus status) {
            if (status == QMediaPlayer::InvalidMedia)
                report(player->errorString());
        });
    }
    void report(const QString& reason) {
        if (onFailure)
            onFailure(reason);
    }
    static std::vector<std::unique_ptr<Playing>>& retired() {
        static auto* kept = new std::vector<std::unique_ptr<Playing>>;
        return *kept;
    }

    std::unique_ptr<Playing> playing_;
    QString path_;
    QObject receiver_;
};

void OutputWatch::message(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    // Qt's audio output on Linux: its sound server's client.
    const bool output = context.category && QByteArrayView(context.category).startsWith("qt.multimedia.pulseaudio");
    if (output && type != QtDebugMsg && type != QtInfoMsg) {
        outputFailed = true;
        const std::lock_guard<std::mutex> hold(mutex());
        for (MediaSoundPlayer* player : players())
            QMetaObject::invokeMethod(
                player->receiver(), [player, text] { player->outputFailed(text); }, Qt::QueuedConnection);
    }
    if (previous())
        previous()(type, context, text);
}

} // namespace

// Qt 6.4's GStreamer back end crashes when GStreamer's base plug-ins are
// missing, so unless the user chose a back end the FFmpeg one, which ships
// with Qt Multimedia itself, plays.
extern "C" Q_DECL_EXPORT platform::SoundPlayer* olvMakeSoundPlayer() {
    if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    return new MediaSoundPlayer;
}

extern "C" Q_DECL_EXPORT bool olvSoundOutputFailed() {
    return outputFailed;
}
