// Loaded by Qt into Quillomatic as a generic plugin (its key,
// "olvsounddrive", in QT_QPA_GENERIC_PLUGINS, its folder in QT_PLUGIN_PATH),
// so the program is driven from inside as an author drives it, with no hook
// of its own. Once the main window shows, it opens the Sound Wizard, picks
// the file OLV_SOUND_FILE names through "...", and presses Play. Then it
// waits for the file OLV_SOUND_GO_ON names; with OLV_SOUND_BUSY set, the
// window's thread waits without handling anything, as when it is busy for
// that while. With OLV_SOUND_TOLD set it then waits for the box that says
// why the sound stopped. It cancels the wizard, types into the page and
// closes the main window (OLV_SOUND_CLOSE: "window" as the window manager
// closes it, else with File > Exit), answering Yes to the question whether
// to save. It writes what it does, a line at a time, to the file that
// OLV_SOUND_REPORT names: "played", "box <text>", "closing", and
// "teardown" when the process runs its exit handlers, where the libraries
// are taken down.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <QtGui/qgenericplugin.h>

#include <cstdio>
#include <cstdlib>

#include "../InsideProgram.h"

namespace {

void report(const QString& line) {
    inside::report("OLV_SOUND_REPORT", line);
}

using inside::shownWindow;

// Among the process's exit handlers; with the C library alone, as Qt may
// be partly gone then.
void noteTeardown() {
    if (std::FILE* file = std::fopen(qPrintable(qEnvironmentVariable("OLV_SOUND_REPORT")), "a")) {
        std::fputs("teardown\n", file);
        std::fclose(file);
    }
}

bool goOn() {
    return QFile::exists(qEnvironmentVariable("OLV_SOUND_GO_ON"));
}

class Driver : public QObject {
public:
    Driver() {
        timer_.callOnTimeout(this, &Driver::look);
        timer_.start(50);
    }

private:
    enum class Step { Start, Wizard, File, Play, Wait, Told, Cancel, Edit, Close, Done };

    void look() {
        // Once the program runs its event loop: its start-up is over then.
        if (QThread::currentThread()->loopLevel() == 0 || shownWindow(QStringLiteral("FormSplash")))
            return;
        QWidget* frame = shownWindow(QStringLiteral("FrameForm"));
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            answer(*box);
            return;
        }
        const bool wizard = modal && modal->objectName() == QLatin1String("FormSoundWiz");
        switch (step_) {
        case Step::Start:
            if (frame && !modal)
                if (auto* command = frame->findChild<QAction*>(QStringLiteral("SoundWizard1"))) {
                    step_ = Step::Wizard;
                    QTimer::singleShot(0, command, &QAction::trigger); // returns once the wizard closes
                }
            return;
        case Step::Wizard:
            if (wizard) {
                step_ = Step::File;
                QTimer::singleShot(0, modal->findChild<QPushButton*>(QStringLiteral("ButSound")), &QPushButton::click);
            }
            return;
        case Step::File: // until the wizard shows the file picked
            if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(qEnvironmentVariable("OLV_SOUND_FILE"));
                QTimer::singleShot(0, dialog, [dialog] { static_cast<QDialog*>(dialog)->accept(); });
            } else if (wizard && !modal->findChild<QLineEdit*>(QStringLiteral("EditSound"))->text().isEmpty()) {
                step_ = Step::Play;
            }
            return;
        case Step::Play:
            if (wizard) {
                modal->findChild<QPushButton*>(QStringLiteral("PlayB"))->click();
                report(QStringLiteral("played"));
                step_ = Step::Wait;
                if (qEnvironmentVariableIsSet("OLV_SOUND_BUSY"))
                    while (!goOn())
                        QThread::msleep(10);
            }
            return;
        case Step::Wait:
            if (goOn())
                step_ = qEnvironmentVariableIsSet("OLV_SOUND_TOLD") ? Step::Told : Step::Cancel;
            return;
        case Step::Told:
            if (toldAfterPlay_)
                step_ = Step::Cancel;
            return;
        case Step::Cancel:
            if (wizard) {
                step_ = Step::Edit;
                modal->findChild<QPushButton*>(QStringLiteral("CancelB"))->click();
            }
            return;
        case Step::Edit:
            if (frame && !modal)
                if (QWidget* editor = frame->findChild<QWidget*>(QStringLiteral("Editor"))) {
                    QKeyEvent key(QEvent::KeyPress, Qt::Key_E, Qt::NoModifier, QStringLiteral("e"));
                    QCoreApplication::sendEvent(editor, &key);
                    step_ = Step::Close;
                }
            return;
        case Step::Close:
            step_ = Step::Done;
            report(QStringLiteral("closing"));
            std::atexit(&noteTeardown);
            if (qEnvironmentVariable("OLV_SOUND_CLOSE") == QLatin1String("window"))
                QTimer::singleShot(0, frame, [frame] { frame->windowHandle()->close(); });
            else
                QTimer::singleShot(0, frame->findChild<QAction*>(QStringLiteral("Exit1")), &QAction::trigger);
            return;
        case Step::Done:
            return;
        }
    }

    void answer(QMessageBox& box) {
        // Without the marks that keep names whole on a line.
        report(QStringLiteral("box ")
               + QString(box.text()).remove(QChar(0x2060)).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        toldAfterPlay_ = toldAfterPlay_ || step_ == Step::Wait || step_ == Step::Told;
        for (QMessageBox::StandardButton button : {QMessageBox::Yes, QMessageBox::Ok})
            if (QAbstractButton* b = box.button(button)) {
                b->click();
                return;
            }
        box.reject();
    }

    QTimer timer_;
    Step step_ = Step::Start;
    bool toldAfterPlay_ = false;
};

} // namespace

class DrivePlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "drive.json")
public:
    QObject* create(const QString& key, const QString&) override {
        return key.compare(QLatin1String("olvsounddrive"), Qt::CaseInsensitive) == 0 ? new Driver : nullptr;
    }
};

#include "Drive.moc"
