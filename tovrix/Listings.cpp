#include "tovrix/Listings.h"

#include "ftp/FtpParse.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>

namespace tovrix {

namespace {

// The parser reads a line either as bytes (a line of ASCII, the common
// case, read without decoding) or as decoded text; both go through the
// same templates, which reach the characters through these.
int code(char c) { return static_cast<unsigned char>(c); }
int code(QChar c) { return c.unicode(); }
QString text(QByteArrayView v) { return QString::fromLatin1(v); }
QString text(QStringView v) { return v.toString(); }
void append(QString& to, QByteArrayView v) { to.append(QLatin1StringView(v)); }
void append(QString& to, QStringView v) { to.append(v); }

// Cuts the next field off the front of rest: the text up to and including
// the first blank. rest then starts after that blank and the blanks and
// control characters that follow it, which line up the columns. Before a
// name only the one blank goes: the columns end there, and every character
// after it, blanks and control characters too, is the name's. Without a
// blank the field is empty and rest stays as it is.
template <typename View>
View cutField(View& rest, bool beforeName = false) {
    qsizetype blank = 0;
    while (blank < rest.size() && code(rest[blank]) != ' ')
        ++blank;
    if (blank == rest.size())
        return {};
    const View field = rest.first(blank + 1);
    qsizetype next = blank + 1;
    while (!beforeName && next < rest.size() && code(rest[next]) <= 32)
        ++next;
    rest = rest.sliced(next);
    return field;
}

// The number the digits spell, or -1 when s is empty or holds anything
// else; at most 18 digits are read.
template <typename View>
qint64 number(View s) {
    if (s.isEmpty() || s.size() > 18)
        return -1;
    qint64 n = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const int c = code(s[i]);
        if (c < '0' || c > '9')
            return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

template <typename View>
bool isDigits(View s) {
    for (qsizetype i = 0; i < s.size(); ++i)
        if (code(s[i]) < '0' || code(s[i]) > '9')
            return false;
    return !s.isEmpty();
}

bool oneOf(int c, const char* set) {
    for (; *set; ++set)
        if (c == *set)
            return true;
    return false;
}

// "drwxr-xr-x": the kind of entry, then nine permission letters, and one
// mark a server may add for an access list or extended attributes.
template <typename View>
bool isMode(View s) {
    if (s.size() != 10 && s.size() != 11)
        return false;
    if (!oneOf(code(s[0]), "-dlbcpsD"))
        return false;
    for (qsizetype i = 1; i < 10; ++i)
        if (!oneOf(code(s[i]), "-rwxsStTlL"))
            return false;
    return s.size() == 10 || oneOf(code(s[10]), "+@.");
}

// Month names follow the server's language: any word with a letter.
bool isMonth(QByteArrayView s) {
    for (const char c : s)
        if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z')
            return true;
    return false;
}
bool isMonth(QStringView s) {
    for (const QChar c : s)
        if (c.isLetter())
            return true;
    return false;
}

template <typename View>
bool isDay(View s) {
    const qint64 day = s.size() <= 2 ? number(s) : -1;
    return day >= 1 && day <= 31;
}

// "12:30" for a recent entry, "1999" for an older one.
template <typename View>
bool isTimeOrYear(View s) {
    if (s.size() == 4 && isDigits(s))
        return true;
    qsizetype colon = 0;
    while (colon < s.size() && code(s[colon]) != ':')
        ++colon;
    if (colon < 1 || colon > 2 || s.size() != colon + 3)
        return false;
    const qint64 hours = number(s.first(colon)), minutes = number(s.sliced(colon + 1));
    return hours >= 0 && hours < 24 && minutes >= 0 && minutes < 60;
}

// A field without the blank it was cut with.
template <typename View>
View bare(View field) {
    return field.isEmpty() ? field : field.chopped(1);
}

template <typename View>
bool contains(View s, char c) {
    for (qsizetype i = 0; i < s.size(); ++i)
        if (code(s[i]) == c)
            return true;
    return false;
}

template <typename View>
bool equals(View s, const char* ascii) {
    qsizetype i = 0;
    for (; ascii[i]; ++i)
        if (i >= s.size() || code(s[i]) != ascii[i])
            return false;
    return i == s.size();
}

template <typename View>
bool equals(View s, const QString& t) {
    if (s.size() != t.size())
        return false;
    for (qsizetype i = 0; i < s.size(); ++i)
        if (code(s[i]) != t[i].unicode())
            return false;
    return true;
}

// Reads one line into an entry; false for a line that is not one.
template <typename View>
bool readEntry(View line, RemoteEntry& entry, bool& directory, QString& previousMode) {
    View rest = line;
    const View mode = cutField(rest);
    for (int skipped = 0; skipped < 3; ++skipped) // link count, owner, group
        cutField(rest);
    const View size = cutField(rest);
    const View month = cutField(rest);
    const View day = cutField(rest);
    const View timeOrYear = cutField(rest, true);
    const View name = rest;
    if (!isMode(bare(mode)) || !isDigits(bare(size)) || !isMonth(bare(month)) || !isDay(bare(day))
        || !isTimeOrYear(bare(timeOrYear)) || name.isEmpty())
        return false;

    const int kind = code(mode[0]);
    directory = kind == 'd' || kind == 'l';
    // The entry's own name: a link's before its arrow. A slash cannot be
    // part of a name in one folder, nor can a file be "." or "..": such a
    // line is not what it claims to be.
    View own = name;
    View target = name;
    bool unreadable = false;
    if (kind == 'l') {
        // An arrow with nothing after it leads nowhere: it is part of the name.
        for (qsizetype i = 0; i + 4 < name.size(); ++i) {
            if (equals(name.sliced(i, 4), " -> ")) {
                own = name.first(i);
                target = name.sliced(i + 4);
                break;
            }
        }
        // A second arrow may belong to the name or to the target.
        for (qsizetype i = own.size() + 1; !unreadable && i + 4 <= name.size(); ++i)
            unreadable = equals(name.sliced(i, 4), " -> ");
    }
    if (own.isEmpty() || contains(own, '/'))
        return false;
    if (!directory && (equals(own, ".") || equals(own, "..")))
        return false;
    // Nothing guessed is kept: what is listed names no entry by itself.
    if (unreadable)
        own = target = name;

    entry.caption = text(name);
    entry.name = own.size() == name.size() ? entry.caption : text(own);
    if (directory)
        entry.target = target.size() == name.size() ? entry.caption : text(target);
    entry.size = text(size);
    entry.date.reserve(month.size() + day.size() + timeOrYear.size() + 3);
    for (const View part : {month, day, timeOrYear}) {
        append(entry.date, part);
        entry.date.append(QLatin1Char(' '));
    }
    // Most entries share their permissions: they share the text too.
    if (!equals(mode, previousMode))
        previousMode = text(mode);
    entry.attributes = previousMode;
    entry.webFile = !directory && IsWebFile(entry.caption);
    entry.link = kind == 'l';
    entry.unreadable = unreadable;
    return true;
}

} // namespace

RemoteListing ParseRemoteListing(const QByteArray& listing) {
    RemoteListing result;
    // Room for every line, by the kind its first letter gives.
    qsizetype lines = 0, folders = 0;
    for (qsizetype i = 0; i < listing.size(); ++i) {
        if (i == 0 || listing[i - 1] == '\n' || listing[i - 1] == '\r') {
            ++lines;
            folders += listing[i] == 'd' || listing[i] == 'l';
        }
    }
    result.directories.reserve(folders);
    result.files.reserve(lines - folders);

    QString previousMode;
    const char* const data = listing.constData();
    const qsizetype end = listing.size();
    qsizetype start = 0;
    while (start < end) {
        qsizetype stop = start;
        bool ascii = true;
        for (; stop < end && data[stop] != '\r' && data[stop] != '\n'; ++stop)
            ascii = ascii && static_cast<unsigned char>(data[stop]) < 0x80;
        if (stop > start) {
            const QByteArrayView bytes(data + start, stop - start);
            RemoteEntry entry;
            bool directory = false;
            // A line that is not ASCII is UTF-8 when valid, else Latin-1.
            const bool read = ascii ? readEntry(bytes, entry, directory, previousMode)
                                    : readEntry(QStringView(ftp::DecodeText(bytes.toByteArray())), entry,
                                                directory, previousMode);
            if (read)
                (directory ? result.directories : result.files).append(std::move(entry));
        }
        // CR LF is one line end; a CR or an LF alone is one too.
        if (stop + 1 < end && data[stop] == '\r' && data[stop + 1] == '\n')
            ++stop;
        start = stop + 1;
    }
    return result;
}

bool IsWebFile(const QString& name) {
    static const char* const kExtensions[] = {".html", ".htm", ".txt", ".pl", ".js", ".cgi", ".css"};
    for (const char* extension : kExtensions)
        if (name.contains(QLatin1String(extension)))
            return true;
    return false;
}

bool IsPlainFileName(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name)
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control)
            return false;
    return true;
}

QList<LocalFile> ListLocalFiles(const QString& folder) {
    QList<LocalFile> files;
    if (folder.isEmpty())
        return files;
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& info : entries)
        if (info.size() != 0)
            files.append({info.fileName(), info.size(), info.lastModified()});
    return files;
}

QString LocalDateText(const QDateTime& stamp) {
    const QLocale locale = QLocale::system();
    if (stamp.time() == QTime(0, 0))
        return locale.toString(stamp.date(), QLocale::ShortFormat);
    return locale.toString(stamp, QLocale::ShortFormat);
}

} // namespace tovrix
