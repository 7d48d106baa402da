// Loaded by Qt into an installed program as a generic plugin (its key,
// "olvwatch", in QT_QPA_GENERIC_PLUGINS, its folder in QT_PLUGIN_PATH), so
// the program is watched from inside as it was installed, with no hook of
// its own. Writes what it sees, a line at a time, to the file named by
// OLV_WATCH_REPORT:
//   Quillomatic, once its window shows:  "quillomatic <program file>",
//     "tabs <open tabs>", "sound <sound player's program file>" (or "sound
//     failed: <reason>"); then it opens Help, runs Internal FTP and closes the
//     window.
//   Tovrix, once its window shows: it opens Help, then says "tovrix
//     <program file> <process id>" and closes the window.
//   Any message box: "box <text>", answered.

#include "platform/SoundPlayer.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTabBar>
#include <QThread>
#include <QTimer>
#include <QtGui/qgenericplugin.h>

#include "../InsideProgram.h"

namespace {

void report(const QString& line) {
    inside::report("OLV_WATCH_REPORT", line);
}

using inside::shownWindow;

// The program file of the sound player's process that this process
// started, once it runs that program; "" when none runs within a minute.
QString soundPlayerProgram() {
    for (int tries = 0; tries < 1200; ++tries) {
        const QString tasks = QStringLiteral("/proc/self/task");
        for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile children(tasks + QLatin1Char('/') + task + QStringLiteral("/children"));
            if (!children.open(QIODevice::ReadOnly))
                continue;
            for (const QByteArray& pid : children.readAll().split(' ')) {
                const QString exe = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid.trimmed().toInt())).symLinkTarget();
                if (exe.endsWith(QStringLiteral("/soundplayer")))
                    return exe;
            }
        }
        QThread::msleep(50);
    }
    return QString();
}

class Watcher : public QObject {
public:
    Watcher() {
        timer_.callOnTimeout(this, &Watcher::look);
        timer_.start(50);
        // A timer of its own: a box may show while look() runs a command,
        // and a timer does not fire again until its last call has returned.
        boxes_.callOnTimeout(this, &Watcher::answer);
        boxes_.start(50);
    }

private:
    static void answer() {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            report(QStringLiteral("box ") + box->text());
            if (QAbstractButton* ok = box->button(QMessageBox::Ok))
                ok->click();
            else
                box->reject();
        }
    }

    void look() {
        if (QApplication::activeModalWidget())
            return;
        // Once the program runs its event loop: its start-up is over then.
        if (done_ || QThread::currentThread()->loopLevel() == 0 || shownWindow(QStringLiteral("FormSplash")))
            return;
        if (QWidget* frame = shownWindow(QStringLiteral("FrameForm"))) {
            done_ = true;
            quillomatic(*frame);
        } else if (QWidget* main = shownWindow(QStringLiteral("FormMain"))) {
            done_ = true;
            openHelp(*main);
            report(QStringLiteral("tovrix %1 %2")
                       .arg(QCoreApplication::applicationFilePath())
                       .arg(QCoreApplication::applicationPid()));
            main->close();
        }
    }

    void quillomatic(QWidget& frame) {
        report(QStringLiteral("quillomatic ") + QCoreApplication::applicationFilePath());
        QStringList tabs;
        if (auto* bar = frame.findChild<QTabBar*>(QStringLiteral("OpenFilesTab")))
            for (int i = 0; i < bar->count(); ++i)
                tabs << bar->tabText(i);
        report(QStringLiteral("tabs ") + tabs.join(QLatin1Char(',')));
        // The program's own look-up, from where the program was installed.
        QString error;
        if (const std::unique_ptr<platform::SoundPlayer> player = platform::makeSoundPlayer(error)) {
            player->setSource(QCoreApplication::applicationFilePath()); // no sound: it only has to start
            report(QStringLiteral("sound ") + soundPlayerProgram());
        } else {
            report(QStringLiteral("sound failed: ") + error);
        }
        openHelp(frame);
        if (auto* ftp = frame.findChild<QAction*>(QStringLiteral("InternalFTP1")))
            ftp->trigger();
        else
            report(QStringLiteral("no Internal FTP command"));
        frame.close();
    }

    // The program's Help command; what it says is reported as a box.
    static void openHelp(QWidget& window) {
        if (auto* help = window.findChild<QAction*>(QStringLiteral("HelpContents1")))
            help->trigger();
        else
            report(QStringLiteral("no Help command"));
    }

    QTimer timer_;
    QTimer boxes_;
    bool done_ = false;
};

} // namespace

class WatchPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "watch.json")
public:
    QObject* create(const QString& key, const QString&) override {
        return key.compare(QLatin1String("olvwatch"), Qt::CaseInsensitive) == 0 ? new Watcher : nullptr;
    }
};

#include "Watch.moc"
