// soundplayer FILE: plays one sound file for platform::SoundPlayer, in a
// process of its own, through Qt Multimedia. Qt 6.4's media back end and
// the sound server's client have faults that take down or hang the
// process they run in (an abort inside the client when its server ends
// during play, a write to a sink that never opened): here they end this
// program alone, and the one that previews goes on. Commands and reports,
// a line each, are in platform/sound/SoundLines.h.

#include "platform/sound/SoundLines.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QAudioSink>
#include <QCoreApplication>
#include <QFile>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QSocketNotifier>
#include <QUrl>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace lines = platform::soundlines;

namespace {

// Whole, with no lock: a report may be written from the output's thread
// while the main one is stuck.
void say(const QByteArray& line) {
    for (qsizetype done = 0; done < line.size();) {
        const ssize_t n = ::write(STDOUT_FILENO, line.constData() + done, size_t(line.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += n;
    }
}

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

// Set once the player has been told to play.
std::atomic<bool> started{false};
std::atomic<bool> failed{false};
QtMessageHandler previousHandler = nullptr;

// Qt 6.4's player is not told when its output fails while it plays (its
// sound server ending, say): the output only warns, as often as it tries
// to write, on the player's own thread. Worse, that thread then keeps the
// lock of the connection to the server for good, so whatever takes the
// connection down afterwards, the process's own teardown included, waits
// forever. So the first warning is reported and ends the process at once.
void watchOutput(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (previousHandler)
        previousHandler(type, context, text);
    const bool output = context.category && QByteArrayView(context.category).startsWith("qt.multimedia.pulseaudio");
    if (!output || type == QtDebugMsg || type == QtInfoMsg || !started || failed.exchange(true))
        return;
    say(lines::line(lines::kOutputFailed, text));
    std::_Exit(3);
}

class Player {
public:
    explicit Player(const QString& path) {
        player_.setAudioOutput(&output_);
        QObject::connect(&player_, &QMediaPlayer::errorOccurred, &player_,
                         [](QMediaPlayer::Error, const QString& reason) { say(lines::line(lines::kUnplayable, reason)); });
        QObject::connect(&player_, &QMediaPlayer::mediaStatusChanged, &player_, [this](QMediaPlayer::MediaStatus status) {
            if (status == QMediaPlayer::InvalidMedia)
                say(lines::line(lines::kUnplayable, player_.errorString()));
        });
        QObject::connect(&player_, &QMediaPlayer::playbackStateChanged, &player_, [](QMediaPlayer::PlaybackState state) {
            say(lines::line(state == QMediaPlayer::PlayingState  ? lines::kPlaying
                            : state == QMediaPlayer::PausedState ? lines::kPaused
                                                                 : lines::kStopped));
        });
        path_ = path;
    }
    bool isAvailable() const { return player_.isAvailable(); }
    void open() { player_.setSource(QUrl::fromLocalFile(path_)); }

    void command(const QByteArray& word) {
        if (word == lines::kPlay)
            play();
        else if (word == lines::kPause)
            player_.pause();
        else if (word == lines::kStop)
            player_.stop();
        else
            std::fprintf(stderr, "soundplayer: no such command: %s\n", word.constData());
    }

private:
    void play() {
        // The output the system has now: one may have come or gone since
        // the file was opened.
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (const QString why = whyNoOutput(device); !why.isEmpty()) {
            say(lines::line(lines::kNoOutput, why));
            return;
        }
        if (output_.device() != device)
            output_.setDevice(device);
        started = true;
        player_.play();
    }

    QAudioOutput output_;
    QMediaPlayer player_; // after its output, so that it goes first
    QString path_;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: soundplayer FILE\n", stderr);
        return 2;
    }
    const QString path = QFile::decodeName(argv[1]);
    // Qt 6.4's GStreamer back end crashes when GStreamer's base plug-ins
    // are missing, so unless the user chose a back end the FFmpeg one,
    // which ships with Qt Multimedia itself, plays.
    if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    previousHandler = qInstallMessageHandler(&watchOutput);
    QCoreApplication app(argc, argv);
    Player player(path);
    if (!player.isAvailable()) {
        say(lines::line(lines::kUnavailable));
        std::_Exit(0);
    }
    say(lines::line(lines::kReady));
    player.open();

    // Commands, until the end of the input: then the program that sent
    // them is done with this one, or gone. Nothing is left to write, and
    // the media libraries' teardown may wait forever after a fault, so the
    // process ends without it.
    QByteArray pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &input, [&] {
        char buffer[256];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            return;
        if (n <= 0)
            std::_Exit(0);
        pending.append(buffer, n);
        for (qsizetype end; (end = pending.indexOf('\n')) >= 0;) {
            const QByteArray word = pending.left(end);
            pending.remove(0, end + 1);
            player.command(word);
        }
    });
    return app.exec();
}
