#pragma once

#include <QString>
#include <functional>
#include <memory>

namespace platform {

// Plays one sound file at a time, through Qt Multimedia. Qt Multimedia, with
// the sound server's, the codecs' and Qt Network's libraries that it needs,
// lives in a module of its own (soundplayer, beside the programs), loaded
// when the first player is made: linked into a program, all of them would
// be loaded and bound at every start.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;

    // Whether the system has a media back end that can play anything.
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
    // (possibly more than once for one file).
    std::function<void(const QString& reason)> onFailure;
};

// A new player; nullptr, with the reason in error, when the module cannot
// be loaded.
std::unique_ptr<SoundPlayer> makeSoundPlayer(QString& error);
// The folder the module is loaded from: the program's own, or the module
// folder an installation gives it, unless set here (tests, which are built
// apart from the programs, name the programs' folder); "" goes back to the
// program's.
void setSoundPlayerFolder(const QString& folder);

// For the very end of a program that plays sound, once everything it
// writes has been written: when an output failed while it played during
// the run (its sound server gone), ends the process at once with code,
// since Qt Multimedia's own teardown would then wait forever; else
// returns, and the program ends as usual.
void endBeforeSoundTeardown(int code);

} // namespace platform
