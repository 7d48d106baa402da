/*
 * Reads and writes an INI-style settings file, loading the whole file afresh on every call. load
 * splits it into Lines: each keeps its text as in the file and is marked as a section header, an
 * entry or other. Each query or change works on that fresh list. Changes edit only the lines
 * concerned, and save writes the list back atomically in the file's own encoding with CRLF breaks,
 * so comments, blank lines and key spelling are kept. Section and key names match regardless of
 * case and surrounding blanks; where a name repeats, the first one found answers. Failures leave
 * their message in error_.
 */
#include "platform/IniFile.h"

#include "platform/TextFile.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSet>

#include <algorithm>
#include <limits>
#include <optional>

namespace platform {

namespace {

// Other covers blank lines, comments and anything else; these are written back as they came.
enum class LineKind { Other, Section, Entry };

struct Line {
    LineKind kind = LineKind::Other;
    QString name; // section or key, trimmed
    QString text; // the line as in the file, without its break
};

Line parseLine(const QString& text) {
    const QString t = text.trimmed();
    if (t.startsWith(QLatin1Char('['))) {
        // The name runs to the last ']', so a name holding ']' reads back whole.
        const qsizetype close = t.lastIndexOf(QLatin1Char(']'));
        // Example: "[a]b]" gives close 4 and the name "a]b". With no ']', close is -1 and mid(1,
        // -1) takes the rest, so "[abc" names the section "abc", though isFormatLine does not
        // accept it.
        return {LineKind::Section, t.mid(1, close > 0 ? close - 1 : -1).trimmed(), text};
    }
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    // A line beginning with ';' stays Other even when it holds '='; so does any line without '='.
    if (eq < 0 || t.startsWith(QLatin1Char(';')))
        return {LineKind::Other, QString(), text};
    // The key is the trimmed text before the first '=', so "a = b = c" has the key "a".
    return {LineKind::Entry, t.left(eq).trimmed(), text};
}

// A line of the format: blank, a comment, a whole section header with a
// name or an entry with a key. Names and values may hold any character but
// a line break, as the writer takes them.
bool isFormatLine(const Line& line) {
    const QString t = line.text.trimmed();
    switch (line.kind) {
    case LineKind::Section:
        // A header must close with ']' and name something, so "[]" and "[abc" are not format
        // lines.
        return t.endsWith(QLatin1Char(']')) && !line.name.isEmpty();
    case LineKind::Entry:
        return !line.name.isEmpty();
    case LineKind::Other:
        break;
    }
    return t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#'));
}

bool sameName(const QString& a, const QString& b) {
    // Only b is trimmed: a is always a name from parseLine, which is already trimmed.
    return a.compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// Whether name is new to seen, regardless of case (and notes it): one
// look-up, so listing a section of many keys stays linear.
bool firstOfName(QSet<QString>& seen, const QString& name) {
    // Compares sizes around one insert instead of a contains followed by an insert; case folding
    // gives "Key" and "KEY" one entry.
    const qsizetype before = seen.size();
    seen.insert(name.toCaseFolded());
    return seen.size() != before;
}

bool isQuote(QChar c) { return c == QLatin1Char('"') || c == QLatin1Char('\''); }

bool quoted(const QString& v) {
    // Needs at least two characters with the same quote at both ends: "'a'" and a bare pair of
    // quotes count, "'a\"" and a lone quote do not.
    return v.size() >= 2 && isQuote(v.front()) && v.back() == v.front();
}

// As the Windows routines read a value: blanks around it dropped, then one
// pair of enclosing quotes.
QString decodeValue(const QString& lineText) {
    // indexOf finds the first '=', so the value keeps any '=' after it; k = "  x " decodes to "  x
    // " with its inner blanks.
    const QString v = lineText.mid(lineText.indexOf(QLatin1Char('=')) + 1).trimmed();
    return quoted(v) ? v.mid(1, v.size() - 2) : v;
}

// The inverse: a value that reading would change is written in quotes.
QString encodeValue(const QString& value) {
    // Example: " a" is written as "\" a\"", and "'x'" as "\"'x'\"", so reading strips only the
    // added pair; "a b" stays unquoted.
    if (value != value.trimmed() || quoted(value))
        return QLatin1Char('"') + value + QLatin1Char('"');
    return value;
}

bool hasBreak(const QString& s) {
    return s.contains(QLatin1Char('\r')) || s.contains(QLatin1Char('\n'));
}

// Decimal, or hexadecimal after "0x" or "$", with an optional sign.
std::optional<int> parseInteger(const QString& text) {
    QString t = text.trimmed();
    const bool negative = t.startsWith(QLatin1Char('-'));
    if (negative || t.startsWith(QLatin1Char('+')))
        t.remove(0, 1);
    int base = 10;
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        t.remove(0, 2);
    } else if (t.startsWith(QLatin1Char('$'))) {
        base = 16;
        t.remove(0, 1);
    }
    // Example: "--5" leaves "-5" once the first sign is taken, and that '-' fails here, so a
    // doubled sign is never read.
    if (t.isEmpty() || !t.front().isLetterOrNumber())
        return std::nullopt;
    bool ok = false;
    // Negated in 64 bits before the range test, so "-0x80000000" gives INT_MIN while "0x80000000"
    // is refused; toLongLong's own overflow clears ok.
    const qlonglong n = t.toLongLong(&ok, base) * (negative ? -1 : 1);
    if (!ok || n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(n);
}

} // namespace

// The parsed file with its encoding; each IniFile call builds its own from a fresh load, so
// nothing carries over between calls.
struct IniFile::Lines {
    QList<Line> lines;
    pagetext::TextFileContent format; // the file's encoding, kept on rewrite; a new file's UTF-8

    // The first matching header in file order, or -1 when there is none.
    qsizetype findSection(const QString& section) const {
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (lines[i].kind == LineKind::Section && sameName(lines[i].name, section))
                return i;
        return -1;
    }
    // The index just past the section: the next header, or lines.size() for the last section, so
    // its lines run from header + 1 up to this.
    qsizetype sectionEnd(qsizetype header) const {
        qsizetype i = header + 1;
        while (i < lines.size() && lines[i].kind != LineKind::Section)
            ++i;
        return i;
    }
    // Searches only the section's own lines and returns the first match, so a key of the same name
    // in a later section of the same name is not seen.
    qsizetype findKey(qsizetype header, const QString& key) const {
        for (qsizetype i = header + 1, end = sectionEnd(header); i < end; ++i)
            if (lines[i].kind == LineKind::Entry && sameName(lines[i].name, key))
                return i;
        return -1;
    }
    QList<const Line*> entries(const QString& section) const {
        QList<const Line*> result;
        const qsizetype header = findSection(section);
        if (header < 0)
            return result;
        // The first of several entries of one key counts, as for reading.
        QSet<QString> seen;
        for (qsizetype i = header + 1, end = sectionEnd(header); i < end; ++i) {
            const Line& line = lines[i];
            if (line.kind == LineKind::Entry && firstOfName(seen, line.name))
                result << &line;
        }
        return result;
    }
};

IniFile::IniFile(const QString& path) : path_(path) {}

// A missing file is not an error: it loads as no lines, so reads give their defaults and the first
// write creates the file.
bool IniFile::load(Lines& lines) const {
    error_.clear();
    if (!QFileInfo::exists(path_))
        return true;
    if (!loadTextFile(path_, lines.format, &error_))
        return false;
    // Text ending in a break splits with an empty last piece, which is dropped so that saving does
    // not add a blank line each time; an empty file gives no lines.
    QStringList texts = lines.format.text.split(QLatin1Char('\n'));
    if (texts.last().isEmpty())
        texts.removeLast();
    lines.lines.reserve(texts.size());
    for (const QString& text : texts)
        lines.lines << parseLine(text);
    return true;
}

bool IniFile::save(const Lines& lines) {
    pagetext::TextFileContent content = lines.format;
    // Always written with CRLF breaks; the encoding and the rest of the format come from load, or
    // stay UTF-8 for a new file.
    content.lineBreak = pagetext::LineBreak::CrLf;
    content.text.clear();
    for (const Line& line : lines.lines)
        content.text += line.text + QLatin1Char('\n');
    if (newFilePermissions_ && !QFileInfo::exists(path_)) {
        // Created empty with its permissions first, which the atomic save keeps.
        QFile file(path_);
        // NewOnly fails if the file has appeared since the check, which is then reported as a
        // write failure.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, newFilePermissions_))
            return fail(QStringLiteral("Unable to write to \"%1\": %2").arg(path_, file.errorString()));
    }
    // encodeText writes what reads back as the same entries.
    return saveFileAtomically(path_, encodeText(content), &error_);
}

bool IniFile::fail(const QString& message) {
    error_ = message;
    return false;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const {
    Lines lines;
    if (!load(lines))
        return defaultValue;
    const qsizetype header = lines.findSection(section);
    // A missing section and a missing key both give the default; a key with an empty value gives
    // "", not the default.
    const qsizetype at = header < 0 ? -1 : lines.findKey(header, key);
    return at < 0 ? defaultValue : decodeValue(lines.lines[at].text);
}

int IniFile::readInteger(const QString& section, const QString& key, int defaultValue) const {
    // An absent key reads as empty, which parseInteger refuses, so the default comes back; so does
    // a value that is not a number or does not fit an int.
    return parseInteger(readString(section, key)).value_or(defaultValue);
}

bool IniFile::readBool(const QString& section, const QString& key, bool defaultValue) const {
    // Any non-zero number is true; an unreadable value falls back through readInteger to 1 or 0,
    // taken from defaultValue.
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool IniFile::sectionExists(const QString& section) const {
    Lines lines;
    // A file that cannot be read reports no section.
    return load(lines) && lines.findSection(section) >= 0;
}

bool IniFile::valueExists(const QString& section, const QString& key) const {
    Lines lines;
    if (!load(lines))
        return false;
    const qsizetype header = lines.findSection(section);
    return header >= 0 && lines.findKey(header, key) >= 0;
}

QStringList IniFile::sections() const {
    Lines lines;
    QStringList result;
    QSet<QString> seen;
    if (load(lines))
        for (const Line& line : lines.lines)
            if (line.kind == LineKind::Section && firstOfName(seen, line.name))
                result << line.name;
    return result;
}

QStringList IniFile::sectionKeys(const QString& section) const {
    Lines lines;
    QStringList result;
    if (load(lines))
        for (const Line* line : lines.entries(section))
            result << line->name;
    return result;
}

QList<QStringList> IniFile::sectionKeys(const QStringList& sections) const {
    Lines lines;
    // Loads once for every section asked for, yet still gives one list per name, possibly empty,
    // so result[i] answers sections[i].
    const bool loaded = load(lines);
    QList<QStringList> result;
    for (const QString& section : sections) {
        QStringList keys;
        if (loaded)
            for (const Line* line : lines.entries(section))
                keys << line->name;
        result << keys;
    }
    return result;
}

QStringList IniFile::sectionValues(const QString& section) const {
    Lines lines;
    QStringList result;
    if (load(lines))
        for (const Line* line : lines.entries(section))
            result << line->name + QLatin1Char('=') + decodeValue(line->text);
    return result;
}

bool IniFile::isWellFormed() const {
    Lines lines;
    // The existence check comes first because load counts a missing file as a success; an existing
    // empty file is well formed.
    return QFileInfo::exists(path_) && load(lines)
           && std::all_of(lines.lines.cbegin(), lines.lines.cend(), isFormatLine);
}

bool IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    const auto refuse = [&](const QString& what) {
        return fail(QStringLiteral("Unable to write to \"%1\": %2").arg(path_, what));
    };
    // What isFormatLine would not read back as this entry is refused.
    if (hasBreak(section) || section.trimmed().isEmpty())
        return refuse(QStringLiteral("the section name is empty or holds a line break."));
    const QString name = key.trimmed();
    // Each refusal matches how parseLine would misread the line: at an '=' the key would be cut
    // short, '[' would make a header and ';' a comment.
    if (hasBreak(key) || name.isEmpty() || name.contains(QLatin1Char('=')) || name.startsWith(QLatin1Char('['))
        || name.startsWith(QLatin1Char(';')))
        return refuse(QStringLiteral("the key \"%1\" cannot be stored: it is empty, holds a line break "
                                     "or '=', or begins with '[' or ';'.")
                          .arg(key));
    if (hasBreak(value))
        return refuse(QStringLiteral("the value of \"%1\" holds a line break.").arg(key));

    Lines lines;
    if (!load(lines))
        return false;
    const QString encoded = encodeValue(value);
    const qsizetype header = lines.findSection(section);
    if (header < 0) {
        // A section not yet in the file goes at its end, header first and then the entry.
        lines.lines << parseLine(QLatin1Char('[') + section.trimmed() + QLatin1Char(']'))
                    << parseLine(name + QLatin1Char('=') + encoded);
    } else if (const qsizetype at = lines.findKey(header, key); at >= 0) {
        // The file's own spelling of the key stays.
        lines.lines[at].text = lines.lines[at].name + QLatin1Char('=') + encoded;
    } else {
        // After the section's last entry, before blank lines that end it.
        qsizetype insertAt = header + 1;
        // Example: with the header at 3, entries at 4 and 5, a blank line at 6 and the next header
        // at 7, the new entry goes in at 6 and the blank follows it; with no entries it goes just
        // under the header.
        for (qsizetype i = header + 1, end = lines.sectionEnd(header); i < end; ++i)
            if (lines.lines[i].kind == LineKind::Entry)
                insertAt = i + 1;
        lines.lines.insert(insertAt, parseLine(name + QLatin1Char('=') + encoded));
    }
    return save(lines);
}

bool IniFile::writeInteger(const QString& section, const QString& key, int value) {
    return writeString(section, key, QString::number(value));
}

bool IniFile::writeBool(const QString& section, const QString& key, bool value) {
    return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::eraseSection(const QString& section) {
    Lines lines;
    if (!load(lines))
        return false;
    bool changed = false;
    // Repeats until no header matches, so every section of that name goes, each with all its
    // lines.
    for (qsizetype header; (header = lines.findSection(section)) >= 0; changed = true)
        lines.lines.remove(header, lines.sectionEnd(header) - header);
    // When nothing matched, the file is not written and the call succeeds.
    return !changed || save(lines);
}

bool IniFile::deleteKey(const QString& section, const QString& key) {
    Lines lines;
    if (!load(lines))
        return false;
    const qsizetype header = lines.findSection(section);
    bool changed = false;
    // Each pass removes the first match, so repeated keys all go; header stays valid because every
    // removal comes after it.
    for (qsizetype at; header >= 0 && (at = lines.findKey(header, key)) >= 0; changed = true)
        lines.lines.remove(at);
    return !changed || save(lines);
}

} // namespace platform
