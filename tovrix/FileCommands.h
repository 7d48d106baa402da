#pragma once

// The rules behind the main window's file commands, as plain functions.

#include <QString>

namespace tovrix {

// Whether a name typed for a rename can be used as one name in the same
// folder: not empty, and without "/", NUL, CR or LF.
bool IsUsableNewName(const QString& name);

// The extension that a viewed remote file keeps for its temporary copy:
// the remote name's last dot and what follows when that is letters and
// digits only (".html"); otherwise empty, so that no name the server chose
// reaches the local file name beyond plain letters.
QString ViewExtension(const QString& remoteName);

// The kind of program a local file is, by its name and content, when the
// desktop might run it rather than show it (a script, an executable, a
// launcher, an installer package); empty for a document.
QString RunnableKind(const QString& path);

} // namespace tovrix
