/*
 * Joins a folder and a name by the header's rules, and makes a given path whole against the
 * current folder, with "." and ".." parts cleaned out.
 */
#include "platform/Paths.h"

#include <QDir>

namespace platform {

QString joinPath(const QString& folder, const QString& name) {
    if (name.startsWith(QLatin1Char('/')))
        return name;
    if (name.isEmpty())
        return folder;
    if (folder.isEmpty())
        return name.startsWith(QLatin1Char(':')) ? QStringLiteral("./") + name : name;
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

QString absolutePath(const QString& path) {
    // An empty path stays empty rather than turning into the current folder.
    return path.isEmpty() ? path : QDir::cleanPath(joinPath(QDir::currentPath(), path));
}

} // namespace platform
