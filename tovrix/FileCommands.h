#pragma once

// The rules behind the main window's file commands, as plain functions.

#include <QString>

namespace tovrix {

// Whether a name typed for a rename can be used as one name in the same
// folder: not empty, and without "/", NUL, CR or LF.
bool IsUsableNewName(const QString& name);

// Whether a name that a folder listing gave is one entry of that folder,
// which may be joined to it: anything but empty, "." or "..", and a name
// holding "/" or NUL, which no listing gives. A backslash, a control
// character, blanks at either end are all ordinary in a Linux name.
bool IsEntryName(const QString& name);

// Changes to the local disk, each one system call. They give the system's
// reason for a failure ("Permission denied"), or empty when done.
// A link is removed itself, never what it points to.
QString RemoveLocalFile(const QString& path);
// An empty folder only.
QString RemoveLocalFolder(const QString& path);
// A file or folder to a new path; never onto one that exists.
QString RenameLocal(const QString& from, const QString& to);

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
