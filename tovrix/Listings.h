#pragma once

// The main window's two listings as plain data: the remote folder's LIST
// output read into entries, and the files of a local folder. No widgets
// here; the window puts the entries into its lists.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace tovrix {

// One entry of the remote listing, its texts as the lists show them.
struct RemoteEntry {
    QString caption;    // the name; a link's is "name -> target"
    QString name;       // the entry's own name, which commands act on: a link's before its arrow
    QString target;     // the folder a double click changes to: a link's target, else the name
    QString size;       // the size column, with one trailing blank
    QString date;       // month, day and time or year, each followed by two blanks
    QString attributes; // the permissions, with one trailing blank
    bool webFile = false;
    bool link = false; // listed as a link: commands that remove it remove the link itself
    // A link listed with " -> " more than once: its name, or its target,
    // holds one, and where the one ends and the other starts cannot be
    // told. No command may act on it.
    bool unreadable = false;
    bool operator==(const RemoteEntry&) const = default;
};

struct RemoteListing {
    QList<RemoteEntry> directories; // folders and links, in listing order
    QList<RemoteEntry> files;       // everything else
};

// Reads a LIST reply in the long ls layout: permissions, link count,
// owner, group, size, month, day, time or year, one blank, then the name
// (every character after that blank, blanks and control characters at
// either end too). A line ends at CR, LF or CR LF. A line that is not such
// an entry (the total, a message, a device, a name that no single folder
// can hold) is skipped. Text is UTF-8 where a line is valid UTF-8,
// otherwise Latin-1.
RemoteListing ParseRemoteListing(const QByteArray& listing);

// Names that get the web file picture: those holding one of the site's
// file extensions, compared case-sensitively.
bool IsWebFile(const QString& name);

// Whether a remote name can be joined to a local folder as one file in
// it: not empty, not "." or "..", and without "/", "\", NUL or any other
// control character.
bool IsPlainFileName(const QString& name);

// One file of a local folder.
struct LocalFile {
    QString name;
    qint64 size = 0;
    QDateTime modified;
};

// The files of a folder, hidden ones included, by name; folders and empty
// files are left out.
QList<LocalFile> ListLocalFiles(const QString& folder);

// A local time stamp in the short formats of the user's locale: the date
// alone at exactly midnight, otherwise date and time.
QString LocalDateText(const QDateTime& stamp);

} // namespace tovrix
