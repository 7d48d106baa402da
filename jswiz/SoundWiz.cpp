/*
 * Builds a function that sends the browser to a chosen sound file, run either when the page loads
 * or from a link, image or button, and lets the author hear the file first. TFormSoundWiz gathers
 * answers over four pages. Its browse button keeps the full path in soundPath_ and opens it in
 * SoundPreview, whose failed signal reaches cannotPlay. FinishBClick validates the answers, copies
 * the image and sound file as needed, then hands the script over. SoundPreview makes its player on
 * the first open, and through told_ reports at most one failure per opening or Play press.
 */
#include "jswiz/SoundWiz.h"

#include "platform/ModalDialog.h"
#include "platform/Named.h"
#include "platform/SoundPlayer.h"
#include "platform/Ui.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>

namespace jswiz {

// The sound file is checked first, so a wizard with both entries empty reports the file, in a box
// captioned "File Needed". The function message has no caption and is shown as a plain message.
std::optional<Missing> missingSoundEntry(const SoundAnswers& a) {
    if (a.sound.isEmpty())
        return Missing{QStringLiteral("File Needed"), QStringLiteral("You must enter a filename for the sound file!")};
    if (a.function.isEmpty())
        return Missing{QString(), QStringLiteral("You must enter a unique name for the function!")};
    return std::nullopt;
}

ScriptOutput buildSoundScript(const SoundAnswers& a) {
    ScriptOutput o;
    // For example, function "PlayIt" and sound "tune.mid" give a function PlayIt() whose only
    // statement sets window.location to "tune.mid".
    o.scriptCode = QStringLiteral("function ") + a.function + QStringLiteral("(){\r\nwindow.location = \"") + a.sound
                   + QStringLiteral("\";\r\n}\r\n");
    // A load start ties the function to the page's load event. Otherwise the trigger's markup
    // calls it, with LinkEnding::Bare.
    if (a.start == SoundAnswers::Start::OnLoad)
        startWithPage(o, kOnLoad, a.function);
    else
        startFromTrigger(o, a.trigger, a.function, a.fields, LinkEnding::Bare);
    return o;
}

} // namespace jswiz

// ---- SoundPreview ----

SoundPreview::SoundPreview(QWidget* parent) : QWidget(parent) {
    PlayB = named(new QPushButton(QStringLiteral("Play")), "PlayB");
    PauseB = named(new QPushButton(QStringLiteral("Pause")), "PauseB");
    StopB = named(new QPushButton(QStringLiteral("Stop")), "StopB");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QPushButton* b : {PlayB, PauseB, StopB}) {
        // With autoDefault off, these buttons do not take the dialog's default-button role when
        // they get focus.
        b->setAutoDefault(false);
        layout->addWidget(b);
    }
    layout->addStretch(1);
    connect(PlayB, &QPushButton::clicked, this, &SoundPreview::play);
    // Pause and Stop do nothing until an open has created a player.
    connect(PauseB, &QPushButton::clicked, this, [this] {
        if (player_)
            player_->pause();
    });
    connect(StopB, &QPushButton::clicked, this, [this] {
        if (player_)
            player_->stop();
    });
}

// The player is made for the first file only, so a wizard that previews
// nothing loads no media back end.
void SoundPreview::open(const QString& path) {
    path_ = path;
    // Clearing told_ lets this opening report one failure of its own.
    told_ = false;
    if (!player_) {
        // unplayable_ is passed in, and it is what tell reports when no player comes back.
        player_ = platform::makeSoundPlayer(unplayable_);
        if (!player_) {
            tell(unplayable_);
            return;
        }
        // Back-end failures go through tell, so repeated reports of the same fault reach failed()
        // once.
        player_->onFailure = [this](const QString& reason) { tell(reason); };
    }
    // Stopping before the source changes keeps the previous file from playing on.
    player_->stop();
    if (!player_->isAvailable()) {
        // The reason is kept in unplayable_, so every later Play press reports it again.
        unplayable_ = QStringLiteral("No media player is available on this system.");
        tell(unplayable_);
        return;
    }
    player_->setSource(path);
}

SoundPreview::~SoundPreview() = default;

void SoundPreview::tell(const QString& reason) {
    if (told_)
        return;
    told_ = true;
    emit failed(path_, reason);
}

// Each press that cannot play says why, once.
void SoundPreview::play() {
    // With no file opened, Play stays silent instead of reporting.
    if (path_.isEmpty())
        return;
    // Each press may report again, even when an earlier press or the opening already did.
    told_ = false;
    if (!player_ || !player_->isAvailable()) {
        tell(unplayable_);
        return;
    }
    if (const QString why = player_->whyNotPlayable(); !why.isEmpty()) {
        tell(why);
        return;
    }
    player_->play();
}

void SoundPreview::close() {
    if (!player_)
        return;
    player_->stop();
    // An empty source releases the file; path_ is kept.
    player_->setSource(QString());
}

bool SoundPreview::isPlaying() const {
    // With no player yet this is false.
    return player_ && player_->isPlaying();
}

// ---- TFormSoundWiz ----

using jswiz::SoundAnswers;

TFormSoundWiz::TFormSoundWiz(EditorServices& editor, QWidget* parent)
    : TriggerWizard(editor, {"FormSoundWiz", "Sound Wizard", "IDH_soundwiz"}, parent) {
    QGridLayout* tab1 = addPage(QStringLiteral("This Wizard will help you add sound to your document. Select the sound "
                                               "file you wish to include in the document."));
    EditSound = edit("EditSound");
    ButSound = named(new QPushButton(QStringLiteral("...")), "ButSound");
    // The button is at least 28 pixels wide, or the text width plus 12 if that is more. For
    // example, a 12-pixel "..." gives max(28, 24) = 28.
    ButSound->setMaximumWidth(std::max(28, ButSound->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 12));
    addRow(tab1, QStringLiteral("Sound File"), EditSound, ButSound);
    Media1 = named(new SoundPreview, "Media1");
    addRow(tab1, QStringLiteral("Preview"), Media1);
    endPage(tab1, QStringLiteral("Click Next to continue"));

    QGridLayout* tab2 = addPage(QStringLiteral("Select how you would like the sound file played."));
    RadioLoad = radio("RadioLoad", QStringLiteral("onLoad (Play sound when document loads)"));
    RadioLink = radio("RadioLink", QStringLiteral("Text Link (Play sound when user clicks a link)"));
    RadioImage = radio("RadioImage", QStringLiteral("Image Link (Play sound when user clicks an image)"));
    RadioButton = radio("RadioButton", QStringLiteral("Button Click (Play sound when user clicks a button)"));
    exclusive({RadioLoad, RadioLink, RadioImage, RadioButton});
    addWide(tab2, {RadioLoad, RadioLink, RadioImage, RadioButton});
    endPage(tab2, QStringLiteral("Click Next to continue"));

    QGridLayout* tab3 = addPage(QStringLiteral("If the sound will be played when the user clicks a link, image or "
                                               "button, set the properties for the link."));
    addTriggerGroups(tab3);
    // An empty last row takes the spare height, so the trigger groups sit at the top of the page.
    tab3->setRowStretch(tab3->rowCount(), 1);

    QGridLayout* tab4 = addPage(QStringLiteral("Type in a unique name for the function and select whether to embed the "
                                               "function in the document or add it to a JavaScript file."));
    EditFunction = edit("EditFunction");
    addRow(tab4, QStringLiteral("Function:"), EditFunction);
    addLibraryChoice(tab4);
    endPage(tab4, QStringLiteral("Click Finish when done."));

    for (QRadioButton* r : {RadioLoad, RadioLink, RadioImage, RadioButton})
        drives(r);
    connect(ButSound, &QPushButton::clicked, this, &TFormSoundWiz::ButSoundClick);
    connect(Media1, &SoundPreview::failed, this, &TFormSoundWiz::cannotPlay);
}

// Every showing starts afresh. Clearing soundPath_ keeps a file chosen in an earlier session from
// being copied on this Finish.
void TFormSoundWiz::FormShow() {
    clearTrigger();
    EditFunction->clear();
    EditSound->clear();
    RadioLoad->setChecked(true);
    soundPath_.clear();
    RadioEmbed->setChecked(true);
    SetControls();
}

void TFormSoundWiz::SetControls() {
    const bool load = RadioLoad->isChecked();
    // With RadioLoad checked all three groups are disabled; otherwise only the group of the
    // checked trigger is enabled.
    enableTriggerGroups(!load && RadioLink->isChecked(), !load && RadioImage->isChecked(),
                        !load && RadioButton->isChecked());
}

// The page names the bare file, also in a project: Finish copies the file
// beside the page or into the project.
void TFormSoundWiz::ButSoundClick() {
    // The dialog is modal, and the wizard may close while it is open, so watch.gone() is checked
    // before any member is touched.
    const platform::WindowWatch watch(this);
    const QString file = platform::Ui::instance().openFileName(
        QStringLiteral("Sound Files"), QString(),
        platform::qtFilter(QStringLiteral("MIDI Files (*.mid)|*.mid|WAV Files (*.wav)|*.wav")));
    if (watch.gone() || file.isEmpty())
        return;
    EditSound->setText(QFileInfo(file).fileName());
    // The full path is kept apart from the shown name; Finish copies from it.
    soundPath_ = file;
    Media1->open(file);
}

// The preview cannot play the file; the page may still, so it stays chosen.
void TFormSoundWiz::cannotPlay(const QString& path, const QString& reason) {
    QString text = QStringLiteral("The sound file cannot be played here:\n") + path;
    if (!reason.isEmpty())
        text += QStringLiteral("\n") + reason;
    editor().ShowMessageBox(QStringLiteral("Sound Wizard"), text, 0);
}

SoundAnswers TFormSoundWiz::answers() const {
    SoundAnswers a;
    a.start = RadioLoad->isChecked() ? SoundAnswers::Start::OnLoad : SoundAnswers::Start::Trigger;
    // TextLink is the fallback. It is also what is stored when RadioLoad is checked, where start
    // is OnLoad and the trigger goes unused.
    a.trigger = RadioImage->isChecked()    ? jswiz::Trigger::ImageLink
                : RadioButton->isChecked() ? jswiz::Trigger::Button
                                           : jswiz::Trigger::TextLink;
    a.sound = EditSound->text();
    a.function = EditFunction->text();
    a.fields = triggerFields();
    return a;
}

void TFormSoundWiz::FinishBClick() {
    const SoundAnswers a = answers();
    if (const std::optional<jswiz::Missing> missing = jswiz::missingSoundEntry(a)) {
        // An empty caption selects a plain message instead of a captioned box.
        if (missing->caption.isEmpty())
            platform::Ui::instance().showMessage(missing->text);
        else
            editor().ShowMessageBox(missing->caption, missing->text, 0);
        return;
    }
    // Only an image trigger asks for an image copy. A false return stops Finish before the sound
    // file is copied.
    if (!hideAndCopyImage(a.start == SoundAnswers::Start::Trigger && a.trigger == jswiz::Trigger::ImageLink))
        return;
    // A file name typed by hand leaves soundPath_ empty, so nothing is copied and the page names
    // the file as typed.
    if (!soundPath_.isEmpty()) {
        const platform::WindowWatch watch(this);
        editor().CopyFileW(soundPath_);
        // The copy may close the wizard, and then nothing more is done with it.
        if (watch.gone())
            return;
    }
    handOver(jswiz::buildSoundScript(a));
}

// A preview that still plays stops with the wizard.
void TFormSoundWiz::FormClose() {
    Media1->close();
}
