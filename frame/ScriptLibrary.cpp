/*
 * Decides which library file a script is written into and how that file comes to exist. Paths are
 * compared after cleanPath. planLibrary resolves the chosen name, then tries in order: an open
 * tab, an existing file, a copy into the project, and a new file.
 */
#include "frame/ScriptLibrary.h"

#include "frame/Projects.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>

namespace scriptengine {

namespace {

// The open path that names the same file as path, or "".
QString openPath(const QStringList& openPaths, const QString& path) {
    // cleanPath only tidies the spelling, such as "." and ".." parts and doubled separators, so
    // the same file reached through different letter case counts as a different path.
    const QString clean = QDir::cleanPath(path);
    for (const QString& open : openPaths)
        if (QDir::cleanPath(open) == clean)
            return open;
    return QString();
}

} // namespace

bool isLibraryPath(const QString& path) {
    return QFileInfo(path).fileName().endsWith(QLatin1String(".js"));
}

LibraryPlan planLibrary(const QString& libraryFile, const QString& pagePath,
                        const QString& projectFile, const QStringList& openPaths) {
    using Step = LibraryPlan::Step;
    const QString scripts = projectFile.isEmpty()
                                ? QString()
                                : platform::joinPath(projects::projectFolder(projectFile), projects::kScriptFolder);
    QString chosen = libraryFile;
    // A choice that is already open is kept as written; any other is resolved against js-bin
    // inside a project, else against the page's folder.
    if (openPath(openPaths, chosen).isEmpty())
        chosen = platform::joinPath(scripts.isEmpty() ? QFileInfo(pagePath).absolutePath() : scripts, chosen);
    // Inside a project only the file name is kept, so the target always lies in js-bin: chosen
    // "/lib/a.js" becomes "<js-bin>/a.js".
    const QString path = scripts.isEmpty() ? chosen : platform::joinPath(scripts, QFileInfo(chosen).fileName());
    if (const QString open = openPath(openPaths, path); !open.isEmpty())
        return {Step::ShowTab, open, QString()};
    if (QFileInfo(path).isFile())
        return {Step::Open, path, QString()};
    if (QDir::cleanPath(path) != QDir::cleanPath(chosen) && QFileInfo(chosen).isFile()) {
        // A file that the project would not copy into js-bin (not a
        // script by its name) is written where it is.
        if (QDir::cleanPath(projects::memberFor(projectFile, chosen).copyPath) != QDir::cleanPath(path))
            return {Step::Open, chosen, QString()};
        return {Step::CopyIn, path, chosen};
    }
    return {Step::Create, path, QString()};
}

} // namespace scriptengine
