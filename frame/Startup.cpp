#include "frame/Startup.h"

#include "frame/FindForm.h"
#include "frame/FormRep.h"
#include "frame/ImageForm.h"
#include "frame/JSLibrary.h"
#include "frame/MDIFrame.h"
#include "frame/Splash.h"
#include "platform/Application.h"
#include "platform/Icons.h"
#include "platform/Paths.h"
#include "platform/SingleInstance.h"
#include "platform/Ui.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <exception>
#include <memory>

namespace startup {

namespace {

// The files, one a line, the first few of a long list.
QString fileLines(const QStringList& files) {
    constexpr int kShown = 10;
    QString lines = files.mid(0, kShown).join(QLatin1Char('\n'));
    if (files.size() > kShown)
        lines += QStringLiteral("\n(and %1 more)").arg(files.size() - kShown);
    return lines;
}

} // namespace

Claimed claimSingleInstance(platform::SingleInstanceLock& lock, const QStringList& toOpen,
                            const std::function<void()>& beforeBox) {
    using Claim = platform::SingleInstanceLock::Claim;
    QString text = QStringLiteral("Quillomatic is already running!");
    switch (lock.claim(toOpen)) {
    case Claim::Acquired:
        return Claimed::Runs;
    case Claim::HandedOver: // the running instance opens them: nothing more to say
        return Claimed::Ends;
    case Claim::Held:
        if (!toOpen.isEmpty())
            text += QStringLiteral("\n\nIt does not answer, so these files were not opened:\n") + fileLines(toOpen);
        break;
    case Claim::TooMany:
        text += QStringLiteral("\n\nThe list of files is too long to hand over to it, so these files were not "
                               "opened:\n")
                + fileLines(toOpen);
        break;
    }
    if (beforeBox)
        beforeBox();
    platform::Ui::instance().messageBox(QStringLiteral("Quillomatic"), text, platform::Ui::Icon::Information,
                                        platform::Ui::Ok);
    return toOpen.isEmpty() ? Claimed::Ends : Claimed::NotOpened;
}

QStringList filesFromArguments(const QStringList& arguments) {
    const auto unquoted = [](QString path) {
        path = path.trimmed();
        if (path.size() >= 2 && path.startsWith(QLatin1Char('"')) && path.endsWith(QLatin1Char('"')))
            path = path.mid(1, path.size() - 2);
        return path;
    };
    // An unquoted path with blanks comes as several arguments.
    const QString joined = unquoted(arguments.join(QLatin1Char(' ')));
    if (joined.isEmpty())
        return {};
    if (arguments.size() == 1 || QFileInfo::exists(platform::absolutePath(joined)))
        return {platform::absolutePath(joined)};
    QStringList files;
    for (const QString& argument : arguments)
        if (const QString path = unquoted(argument); !path.isEmpty())
            files << platform::absolutePath(path);
    return files;
}

namespace {

// The open project's file, for the forms that look inside the project.
QString projectFile() {
    return FrameForm ? FrameForm->ProjectFile : QString();
}

// A hidden form of the whole run, made as a child of the main window when
// a command first reaches it; then is run on it.
template <class Form>
void makeWhenReached(frame::MadeOnUse<Form>& form, void (*then)(Form&) = nullptr) {
    form.makeWith([then]() -> Form* {
        if (!FrameForm)
            return nullptr;
        auto* made = new Form(FrameForm);
        if (then)
            then(*made);
        return made;
    });
}

// How often a file handed over waits for a modal dialog to close.
constexpr int kHandOverRetryMs = 200;

// What later starts handed over, opened in turn once no modal dialog is up:
// a dialog works on the document that was current when it opened.
QStringList& handedOver() {
    static QStringList files;
    return files;
}

void openHandedOver() {
    if (!FrameForm) {
        handedOver().clear();
        return;
    }
    if (QApplication::activeModalWidget()) {
        QTimer::singleShot(kHandOverRetryMs, FrameForm, &openHandedOver);
        return;
    }
    while (FrameForm && !handedOver().isEmpty())
        FrameForm->OpenCommandLineProject(handedOver().takeFirst());
}

// Files that a later start hands over: the main window comes to the front
// and opens them as it opens its own command line's. None are taken while
// there is no window yet, or while it asks whether it may close: the later
// start opens them itself if it closes.
bool takeHandOver(const QStringList& files) {
    if (!FrameForm || FrameForm->Closing())
        return false;
    // To the front at once, over whatever it shows.
    FrameForm->setWindowState(FrameForm->windowState() & ~Qt::WindowMinimized);
    FrameForm->show();
    FrameForm->raise();
    FrameForm->activateWindow();
    const bool waiting = !handedOver().isEmpty();
    for (const QString& path : files)
        if (QDir::isAbsolutePath(path))
            handedOver() << path;
    if (!waiting && !handedOver().isEmpty())
        QTimer::singleShot(0, FrameForm, &openHandedOver);
    return true;
}

} // namespace

// The main window paints before it is complete, so that start-up ends
// sooner; the hidden forms, which no one waits for at start, are made when
// first reached.
void createWholeRunForms(const commands::Registry& launchers) {
    // Sets FrameForm; deletes itself, and the forms below, when closed.
    new TFrameForm(launchers, nullptr, TFrameForm::Build::PaintFirst);
    makeWhenReached(FindForm);
    makeWhenReached(FormRep);
    makeWhenReached<TFormJSLib>(FormJSLib, [](TFormJSLib& form) { form.projectFile = projectFile; });
    makeWhenReached<TImageForm>(ImageForm, [](TImageForm& form) { form.projectFile = projectFile; });
}

int run(int argc, char** argv, const commands::Registry& (*launchers)()) {
    platform::FontsLoading fonts;
    // Taken on a worker while the application object is made: taking it
    // waits on the disk, and more so where a start that did not end left
    // its lock behind.
    auto lock = std::make_unique<platform::SingleInstanceLock>(kInstanceLock);
    lock->startAcquiring();
    platform::Application app(argc, argv);
    // The lock, and the hand-over it listens for, end before the
    // application object does; so does the fonts' reading, since the
    // application's end takes down the fonts' configuration, and a start
    // that hands its files over ends before it draws any text.
    const auto endFirst = qScopeGuard([&lock, &fonts] {
        lock.reset();
        fonts.wait();
    });
    QApplication::setApplicationName(QStringLiteral("Quillomatic"));

    // Made ready while the splash is made, for the first toolbar's pictures.
    platform::PicturesLoading pictures;

    try {
        // Taken, or the files handed over, while the fonts and pictures are
        // made ready; a box that says why this start ends waits for them.
        const QStringList toOpen = filesFromArguments(app.arguments().mid(1));
        switch (claimSingleInstance(*lock, toOpen, [&fonts, &pictures] {
            fonts.wait();
            pictures.wait();
        })) {
        case Claimed::Runs:
            break;
        case Claimed::Ends:
            return 0;
        case Claimed::NotOpened:
            return kNotOpenedStatus;
        }
        // Files opened while this runs come here from the later starts.
        lock->listen(takeHandOver);
        fonts.wait(); // the splash is the first to draw text
        auto splash = std::make_unique<TFormSplash>();
        splash->show();
        splash->repaint();
        pictures.wait(); // the first toolbar's, made meanwhile
        createWholeRunForms(launchers());
        for (const QString& path : toOpen)
            if (FrameForm)
                FrameForm->OpenCommandLineProject(path);
        QApplication::processEvents(); // the main window's first paint
        // The splash stays its time; the window is completed meanwhile,
        // instead of after it.
        const QDeadlineTimer hold(kSplashHoldMs);
        if (FrameForm) {
            FrameForm->Complete();
            QApplication::processEvents();
        }
        QThread::msleep(std::max<qint64>(0, hold.remainingTime()));
        splash.reset();
        return QApplication::exec();
    } catch (const std::exception& e) {
        fonts.wait();
        pictures.wait();
        platform::Ui::instance().messageBox(QStringLiteral("Quillomatic"),
                                            QString::fromLocal8Bit(e.what()),
                                            platform::Ui::Icon::Error, platform::Ui::Ok);
        return 1;
    }
}

} // namespace startup
