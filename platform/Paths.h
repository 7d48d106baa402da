#pragma once

#include <QString>

namespace platform {

// A folder and a name in it joined with one "/". The name is a plain path
// relative to the folder, also when it begins with ":" (which Qt's own
// joins take for a resource, so that a file named ":notes" would be read or
// written somewhere else entirely); only a name that begins with "/" is a
// whole path already and comes back as it is. With an empty folder the
// name stays relative to the current folder ("./" before a ":").
QString joinPath(const QString& folder, const QString& name);

// A path typed or given on the command line, made whole against the
// current folder by the same rule.
QString absolutePath(const QString& path);

} // namespace platform
