#include "ftp/Listings.h"

#include "ftp/FtpParse.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace tovrix {

namespace {

// Cuts the next field off the front of rest: the text up to and including
// the first blank. rest then starts after that blank and the blanks and
// control characters that follow it. Without a blank the field is empty
// and rest stays as it is.
QStringView cutField(QStringView& rest) {
    const qsizetype blank = rest.indexOf(u' ');
    if (blank < 0)
        return {};
    const QStringView field = rest.first(blank + 1);
    qsizetype next = blank;
    while (next < rest.size() && rest[next].unicode() <= 32)
        ++next;
    rest = rest.sliced(next);
    return field;
}

bool isDigits(QStringView s) {
    if (s.isEmpty())
        return false;
    for (const QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// "drwxr-xr-x": the kind of entry, then nine permission letters, and one
// mark a server may add for an access list or extended attributes.
bool isMode(QStringView s) {
    if (s.size() != 10 && s.size() != 11)
        return false;
    if (!QStringView(u"-dlbcpsD").contains(s[0]))
        return false;
    for (qsizetype i = 1; i < 10; ++i)
        if (!QStringView(u"-rwxsStTlL").contains(s[i]))
            return false;
    return s.size() == 10 || QStringView(u"+@.").contains(s[10]);
}

// Month names follow the server's language: any word with a letter.
bool isMonth(QStringView s) {
    for (const QChar c : s)
        if (c.isLetter())
            return true;
    return false;
}

bool isDay(QStringView s) {
    return s.size() <= 2 && isDigits(s) && s.toInt() >= 1 && s.toInt() <= 31;
}

// "12:30" for a recent entry, "1999" for an older one.
bool isTimeOrYear(QStringView s) {
    if (s.size() == 4 && isDigits(s))
        return true;
    const qsizetype colon = s.indexOf(u':');
    if (colon < 1 || colon > 2 || s.size() != colon + 3)
        return false;
    const QStringView hours = s.first(colon), minutes = s.sliced(colon + 1);
    return isDigits(hours) && isDigits(minutes) && hours.toInt() < 24 && minutes.toInt() < 60;
}

// A field without the blank it was cut with.
QStringView bare(QStringView field) {
    return field.isEmpty() ? field : field.chopped(1);
}

// Reads one line into an entry; false for a line that is not one.
bool readEntry(QStringView line, RemoteEntry& entry, bool& directory) {
    QStringView rest = line;
    const QStringView mode = cutField(rest);
    for (int skipped = 0; skipped < 3; ++skipped) // link count, owner, group
        cutField(rest);
    const QStringView size = cutField(rest);
    const QStringView month = cutField(rest);
    const QStringView day = cutField(rest);
    const QStringView timeOrYear = cutField(rest);
    const QStringView name = rest;
    if (!isMode(bare(mode)) || !isDigits(bare(size)) || !isMonth(bare(month)) || !isDay(bare(day))
        || !isTimeOrYear(bare(timeOrYear)) || name.isEmpty())
        return false;

    const QChar kind = mode[0];
    directory = kind == u'd' || kind == u'l';
    // The entry's own name: a link's before its arrow. A slash or a NUL
    // cannot be part of a name in one folder, nor can a file be "." or
    // "..": such a line is not what it claims to be.
    QStringView own = name;
    if (kind == u'l') {
        const qsizetype arrow = name.indexOf(u" -> ");
        if (arrow >= 0)
            own = name.first(arrow);
    }
    if (own.isEmpty() || own.contains(u'/') || own.contains(QChar(0)))
        return false;
    if (!directory && (own == u"." || own == u".."))
        return false;

    entry.caption = name.toString();
    entry.size = size.toString();
    QString date;
    date.reserve(month.size() + day.size() + timeOrYear.size() + 3);
    for (const QStringView part : {month, day, timeOrYear})
        date.append(part).append(u' ');
    entry.date = date;
    entry.attributes = mode.toString();
    entry.webFile = !directory && IsWebFile(entry.caption);
    return true;
}

} // namespace

RemoteListing ParseRemoteListing(const QByteArray& listing) {
    RemoteListing result;
    const char* const data = listing.constData();
    const qsizetype end = listing.size();
    qsizetype start = 0;
    while (start < end) {
        qsizetype stop = start;
        while (stop < end && data[stop] != '\r' && data[stop] != '\n')
            ++stop;
        if (stop > start) {
            const QString line = ftp::DecodeText(QByteArray::fromRawData(data + start, stop - start));
            RemoteEntry entry;
            bool directory = false;
            if (readEntry(line, entry, directory))
                (directory ? result.directories : result.files).append(std::move(entry));
        }
        // CR LF is one line end; a CR or an LF alone is one too.
        if (stop < end && data[stop] == '\r' && stop + 1 < end && data[stop + 1] == '\n')
            ++stop;
        start = stop + 1;
    }
    return result;
}

QString DirectoryTarget(const QString& caption) {
    const qsizetype arrow = caption.indexOf(QLatin1String("->"));
    return arrow < 0 ? caption : caption.mid(arrow + 3);
}

bool IsWebFile(const QString& name) {
    static const char* const kExtensions[] = {".html", ".htm", ".txt", ".pl", ".js", ".cgi", ".css"};
    for (const char* extension : kExtensions)
        if (name.contains(QLatin1String(extension)))
            return true;
    return false;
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
