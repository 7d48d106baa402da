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
#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <QTimer>
#include <exception>
#include <memory>

namespace startup {

bool claimSingleInstance(platform::SingleInstanceLock& lock, const QString& toOpen) {
    using Claim = platform::SingleInstanceLock::Claim;
    const Claim claim = lock.claim(toOpen);
    if (claim == Claim::Acquired)
        return true;
    // The running instance opens it: nothing more to say.
    if (claim == Claim::HandedOver)
        return false;
    platform::Ui::instance().messageBox(QStringLiteral("Quillomatic"),
                                        QStringLiteral("Quillomatic is already running!"),
                                        platform::Ui::Icon::Information, platform::Ui::Ok);
    return false;
}

QString projectPathFromArguments(const QStringList& arguments) {
    QString path = arguments.join(QLatin1Char(' ')).trimmed();
    if (path.size() >= 2 && path.startsWith(QLatin1Char('"')) && path.endsWith(QLatin1Char('"')))
        path = path.mid(1, path.size() - 2);
    if (path.isEmpty())
        return QString();
    return platform::absolutePath(path);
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

// A file that a later start handed over: the main window comes to the
// front and opens it as it opens its own command line's.
void receiveHandOver(const QString& path) {
    if (!FrameForm || !QDir::isAbsolutePath(path))
        return;
    // To the front at once, over whatever it shows.
    FrameForm->setWindowState(FrameForm->windowState() & ~Qt::WindowMinimized);
    FrameForm->show();
    FrameForm->raise();
    FrameForm->activateWindow();
    handedOver() << path;
    if (handedOver().size() == 1)
        QTimer::singleShot(0, FrameForm, &openHandedOver);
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
    platform::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillomatic"));

    platform::SingleInstanceLock lock(kInstanceLock);
    lock.startAcquiring();
    // Made ready while the splash is made, for the first toolbar's pictures.
    platform::PicturesLoading pictures;

    try {
        // Made while the lock is being taken, and shown only once it is;
        // the first to draw text.
        fonts.wait();
        auto splash = std::make_unique<TFormSplash>();
        pictures.wait(); // before a message box shows an icon
        const QString toOpen = projectPathFromArguments(app.arguments().mid(1));
        if (!claimSingleInstance(lock, toOpen))
            return 0;
        // Files opened while this runs come here from the later starts.
        lock.listen(receiveHandOver);
        splash->show();
        splash->repaint();
        createWholeRunForms(launchers());
        FrameForm->OpenCommandLineProject(toOpen);
        QApplication::processEvents();
        QThread::msleep(kSplashHoldMs);
        splash.reset();
        return QApplication::exec();
    } catch (const std::exception& e) {
        pictures.wait();
        platform::Ui::instance().messageBox(QStringLiteral("Quillomatic"),
                                            QString::fromLocal8Bit(e.what()),
                                            platform::Ui::Icon::Error, platform::Ui::Ok);
        return 1;
    }
}

} // namespace startup
