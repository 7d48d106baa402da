#pragma once

#include "jswiz/ScriptWizard.h"

#include <memory>
#include <optional>

class QLineEdit;
class QPushButton;
class QRadioButton;
namespace platform {
class SoundPlayer;
}

namespace jswiz {

struct SoundAnswers {
    enum class Start { OnLoad, Trigger };
    Start start = Start::OnLoad;
    Trigger trigger = Trigger::TextLink;
    QString sound, function; // as typed
    TriggerFields fields;
};

// What the author is told about a missing entry, with the caption of the
// box that tells it ("" for a plain message); nothing when all is there.
struct Missing {
    QString caption, text;
};
std::optional<Missing> missingSoundEntry(const SoundAnswers& answers);
// The function that sends the browser to the sound file.
ScriptOutput buildSoundScript(const SoundAnswers& answers);

} // namespace jswiz

// The wizard's preview: Play, Pause and Stop over a media player that
// opens when a file is chosen.
class SoundPreview : public QWidget {
    Q_OBJECT
public:
    explicit SoundPreview(QWidget* parent = nullptr);
    ~SoundPreview() override;

    QPushButton* PlayB;
    QPushButton* PauseB;
    QPushButton* StopB;

    // Opens the file for the buttons. A file that cannot be played is
    // reported through failed(), once on opening and once at each Play
    // that cannot play it, and stays chosen.
    void open(const QString& path);
    // Stops what plays and lets the file go.
    void close();
    bool isPlaying() const;

signals:
    void failed(const QString& path, const QString& reason);

private:
    void play();
    // Reports why the file cannot be played, once for each opening and
    // each Play: the back end may find the same fault more than once.
    void tell(const QString& reason);
    std::unique_ptr<platform::SoundPlayer> player_;
    QString path_;
    QString unplayable_; // why no player at all can play it here
    bool told_ = false;
};

// The Sound Wizard: a function that plays a MIDI or WAV file, started with
// the page or from a link or button; the file can be heard before Finish.
class TFormSoundWiz : public jswiz::TriggerWizard {
    Q_OBJECT
public:
    explicit TFormSoundWiz(EditorServices& editor, QWidget* parent = nullptr);

    QLineEdit* EditSound;
    QPushButton* ButSound;
    SoundPreview* Media1;
    QRadioButton* RadioLoad;
    QRadioButton* RadioLink;
    QRadioButton* RadioImage;
    QRadioButton* RadioButton;
    QLineEdit* EditFunction;

    jswiz::SoundAnswers answers() const;

protected:
    void FormShow() override;
    void SetControls() override;
    void FinishBClick() override;
    void FormClose() override;

private:
    void ButSoundClick();
    void cannotPlay(const QString& path, const QString& reason);

    QString soundPath_; // the chosen file's full path; "" while only typed
};
