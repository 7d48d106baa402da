/*
 * Opens documents or URLs and starts detached programs through the desktop; each failure shows an
 * error box and returns false. Shell::instance returns the installed shell when one is set, and
 * otherwise a static DesktopShell.
 */
#include "platform/Paths.h"
#include "platform/Shell.h"

#include "platform/Ui.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QUrl>

namespace platform {

namespace {

Shell* installedShell = nullptr;

bool fail(const QString& text) {
    Ui::instance().messageBox(QGuiApplication::applicationDisplayName(), text, Ui::Icon::Error, Ui::Ok);
    return false;
}

// A URL has a scheme of two letters or more; anything else is a path.
QUrl toUrl(const QString& pathOrUrl) {
    const QUrl url(pathOrUrl, QUrl::StrictMode);
    if (url.isValid() && url.scheme().size() > 1)
        return url;
    return QUrl::fromLocalFile(absolutePath(pathOrUrl));
}

} // namespace

Shell& Shell::instance() {
    static DesktopShell desktopShell;
    return installedShell ? *installedShell : desktopShell;
}

// Installing a null pointer brings back the desktop shell.
void Shell::install(Shell* shell) { installedShell = shell; }

bool DesktopShell::openDocument(const QString& pathOrUrl) {
    const QUrl url = toUrl(pathOrUrl);
    // A missing local file gets its own message instead of the generic one for a failed open.
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile()))
        return fail(QStringLiteral("The file \"%1\" does not exist.")
                        .arg(QDir::toNativeSeparators(url.toLocalFile())));
    if (!QDesktopServices::openUrl(url))
        return fail(QStringLiteral("No program could be found to open \"%1\".").arg(pathOrUrl));
    return true;
}

bool DesktopShell::startProgram(const QString& program, const QStringList& arguments,
                                const QString& workingDirectory) {
    // An empty program is refused without trying to start it.
    if (program.isEmpty() || !QProcess::startDetached(program, arguments, workingDirectory))
        return fail(QStringLiteral("The program \"%1\" could not be started.").arg(program));
    return true;
}

} // namespace platform
