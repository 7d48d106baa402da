// The module that holds Qt Multimedia for platform::SoundPlayer.

#include "platform/SoundPlayer.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QAudioSink>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

namespace {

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

class MediaSoundPlayer : public platform::SoundPlayer {
public:
    MediaSoundPlayer() {
        player_.setAudioOutput(&output_);
        QObject::connect(&player_, &QMediaPlayer::errorOccurred, [this](QMediaPlayer::Error, const QString& reason) {
            report(reason);
        });
        QObject::connect(&player_, &QMediaPlayer::mediaStatusChanged, [this](QMediaPlayer::MediaStatus status) {
            if (status == QMediaPlayer::InvalidMedia)
                report(player_.errorString());
        });
    }

    bool isAvailable() const override { return player_.isAvailable(); }
    void setSource(const QString& path) override {
        player_.setSource(path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path));
    }
    bool hasSource() const override { return !player_.source().isEmpty(); }
    void play() override {
        // The output the system has now: one may have come or gone since
        // the player was made.
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (const QString why = whyNoOutput(device); !why.isEmpty()) {
            report(why);
            return;
        }
        if (output_.device() != device)
            output_.setDevice(device);
        player_.play();
    }
    void pause() override { player_.pause(); }
    void stop() override { player_.stop(); }
    bool isPlaying() const override { return player_.playbackState() == QMediaPlayer::PlayingState; }

private:
    void report(const QString& reason) {
        if (onFailure)
            onFailure(reason);
    }

    QAudioOutput output_;
    QMediaPlayer player_; // after its output, so that it goes first
};

} // namespace

// Qt 6.4's GStreamer back end crashes when GStreamer's base plug-ins are
// missing, so unless the user chose a back end the FFmpeg one, which ships
// with Qt Multimedia itself, plays.
extern "C" Q_DECL_EXPORT platform::SoundPlayer* olvMakeSoundPlayer() {
    if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    return new MediaSoundPlayer;
}
