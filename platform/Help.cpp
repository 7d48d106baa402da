/*
 * Maps help file names to HTML pages under a help folder and opens them in the desktop's browser.
 * Help::instance hands out the installed Help when one is set, else a function-local DesktopHelp.
 * DesktopHelp builds each page path from its root, or from the program's default help folder when
 * the root is empty, plus the help file's base name. openPage checks that the page exists before
 * passing a file URL to Shell, and warns through Ui when it does not.
 */
#include "platform/Help.h"

#include "platform/Paths.h"
#include "platform/Shell.h"
#include "platform/Ui.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>

namespace platform {

namespace {

// Not owned; install sets it, and nullptr brings back the built-in DesktopHelp.
Help* installedHelp = nullptr;

QString defaultRoot() {
    // Worked out on every call from the running program's folder and name, so it needs the
    // application object to exist.
    return Help::helpFolder(QCoreApplication::applicationDirPath(), QCoreApplication::applicationName().toLower());
}

// "C:\Program\Quil3help.hlp" or "Quil3help.hlp" -> "Quil3help".
QString helpBaseName(const QString& helpFile) {
    // Cuts after the later of the last '/' and '\\', so either separator works; with neither,
    // lastIndexOf gives -1 and mid(0) keeps the whole name.
    QString name = helpFile.mid(
        std::max(helpFile.lastIndexOf(QLatin1Char('/')), helpFile.lastIndexOf(QLatin1Char('\\'))) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // dot > 0 keeps a name that begins with its only dot, such as ".hlp", whole rather than
    // emptying it.
    if (dot > 0)
        name.truncate(dot);
    return name;
}

} // namespace

Help& Help::instance() {
    // Made on the first call and kept to program exit; used whenever nothing is installed.
    static DesktopHelp desktopHelp;
    return installedHelp ? *installedHelp : desktopHelp;
}

void Help::install(Help* help) { installedHelp = help; }

QString Help::helpFolder(const QString& programFolder, const QString& program) {
    const QString beside = programFolder + QLatin1String("/help");
    // A help folder beside the program wins, so a run from the build tree finds its own pages
    // before any installed ones.
    if (QFileInfo(beside).isDir())
        return beside;
    // OLV_DATA_DIR is pasted in as a relative path by the preprocessor; cleanPath folds any ".."
    // in it against programFolder.
    return QDir::cleanPath(programFolder + QLatin1String("/" OLV_DATA_DIR "/") + program + QLatin1String("/help"));
}

QString Help::contentFolder(const QString& helpFile) {
    return joinPath(defaultRoot(), helpBaseName(helpFile));
}

DesktopHelp::DesktopHelp(const QString& helpRoot) : root_(helpRoot) {}

QString DesktopHelp::folder(const QString& helpFile) const {
    return joinPath(root_.isEmpty() ? defaultRoot() : root_, helpBaseName(helpFile));
}

void DesktopHelp::showTopic(const QString& helpFile, const QString& topic) {
    openPage(joinPath(folder(helpFile), topic + QLatin1String(".html")));
}

void DesktopHelp::showContents(const QString& helpFile) {
    openPage(folder(helpFile) + QLatin1String("/index.html"));
}

void DesktopHelp::helpOnHelp() {
    openPage((root_.isEmpty() ? defaultRoot() : root_) + QLatin1String("/helponhelp.html"));
}

void DesktopHelp::searchKeyword(const QString& helpFile, const QString& keyword) {
    openPage(folder(helpFile) + QLatin1String("/index.html"), keyword);
}

void DesktopHelp::openPage(const QString& page, const QString& query) {
    // isFile is also false for a folder of that name, so a folder is reported as a missing page
    // too.
    if (!QFileInfo(page).isFile()) {
        Ui::instance().messageBox(
            QGuiApplication::applicationDisplayName(),
            QStringLiteral("The help page \"%1\" was not found. The help files may be missing from "
                           "this installation.")
                .arg(QDir::toNativeSeparators(page)),
            Ui::Icon::Warning, Ui::Ok);
        return;
    }
    // Made absolute first, because fromLocalFile keeps a relative path relative.
    QUrl url = QUrl::fromLocalFile(absolutePath(page));
    if (!query.isEmpty()) {
        QUrlQuery q;
        // The keyword goes as "?search=<keyword>", which the index page reads where it supports
        // that.
        q.addQueryItem(QStringLiteral("search"), query);
        url.setQuery(q);
    }
    // FullyEncoded, so spaces and reserved characters in the path or keyword arrive
    // percent-encoded in the string Shell gets.
    Shell::instance().openDocument(url.toString(QUrl::FullyEncoded));
}

} // namespace platform
