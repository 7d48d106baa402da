#pragma once

#include <QString>
#include <functional>
#include <memory>

namespace platform {

// Plays one sound file at a time, through Qt Multimedia in a process of its
// own: the program soundplayer, beside the programs, started for each file
// opened and for each play after it ended. Qt Multimedia and the sound
// server's client that it loads have faults that end or hang the process
// they run in (the server ending during play, say); there they end the
// player's process alone, and the program is told. The questions below
// are answered at once, from what that process last reported and the last
// command sent to it.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;

    // Whether the system has a media back end that can play anything: so
    // it is taken until the player's process finds none.
    virtual bool isAvailable() const = 0;
    // Opens a file for play(); "" lets the file go.
    virtual void setSource(const QString& path) = 0;
    virtual bool hasSource() const = 0;
    // Why the open file cannot be played, as the back end found when it
    // read it; "" when it found nothing wrong (yet).
    virtual QString whyNotPlayable() const = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual bool isPlaying() const = 0;

    // Told why the open file cannot be played, as the back end finds out
    // (possibly more than once for one file), and why the sound stopped
    // when its output failed or the player's process ended during play.
    std::function<void(const QString& reason)> onFailure;
};

// A new player; nullptr, with the reason in error, when the player's
// program is not there. Its processes end with it, and with the program.
std::unique_ptr<SoundPlayer> makeSoundPlayer(QString& error);
// The folder the player's program is run from: the program's own, or the
// folder an installation gives it, unless set here (tests, which are built
// apart from the programs, name the programs' folder); "" goes back to the
// program's.
void setSoundPlayerFolder(const QString& folder);

} // namespace platform
