#pragma once

#include <QFileDevice>
#include <QString>
#include <QStringList>

namespace platform {

// An INI file with the semantics of the Windows profile routines that the
// project file and Tovrix's profile file rely on: section and key names
// match regardless of case, replacing a value keeps its line, new keys go at
// the end of their section, new sections at the end of the file, erasing
// removes the lines, listings keep file order, and every write reaches the
// file at once (atomically, lines ended with CR LF; LF is read as well).
// Values need no escaping: '=', ',', quotes and blanks are kept. As the
// Windows routines read a value without its outer blanks and one pair of
// enclosing quotes, a value that has either is written inside one more pair
// of double quotes, so that it reads back as it was.
class IniFile {
public:
    explicit IniFile(const QString& path);

    const QString& fileName() const { return path_; }

    // A missing file, section or key reads as the default.
    QString readString(const QString& section, const QString& key,
                       const QString& defaultValue = QString()) const;
    int readInteger(const QString& section, const QString& key, int defaultValue = 0) const;
    bool readBool(const QString& section, const QString& key, bool defaultValue = false) const;
    bool sectionExists(const QString& section) const;
    bool valueExists(const QString& section, const QString& key) const;
    QStringList sections() const;
    QStringList sectionKeys(const QString& section) const;
    // The keys of each of several sections, from one reading of the file.
    QList<QStringList> sectionKeys(const QStringList& sections) const;
    // Each entry of the section as "key=value", in file order.
    QStringList sectionValues(const QString& section) const;
    // Whether the file holds nothing but this format: section headers,
    // entries with a key, comments (";" or "#") and blank lines. A missing
    // or unreadable file does not. Whatever the writes below write is
    // accepted: names and values may hold any character but CR and LF.
    bool isWellFormed() const;

    // Writes fail (false, with errorString()) when the file cannot be
    // written, or when a section, key or value holds CR or LF, which would
    // split the entry, or a section or key is empty; the file is then
    // unchanged.
    bool writeString(const QString& section, const QString& key, const QString& value);
    bool writeInteger(const QString& section, const QString& key, int value);
    bool writeBool(const QString& section, const QString& key, bool value);
    bool eraseSection(const QString& section);
    bool deleteKey(const QString& section, const QString& key);

    QString errorString() const { return error_; }

    // Permissions for the file when a write of this object creates it (for
    // files that hold secrets: QFileDevice::ReadOwner | WriteOwner). An
    // existing file keeps its own.
    void setNewFilePermissions(QFileDevice::Permissions permissions) { newFilePermissions_ = permissions; }

private:
    struct Lines;
    bool load(Lines& lines) const;
    bool save(const Lines& lines);
    bool fail(const QString& message);

    QString path_;
    mutable QString error_;
    QFileDevice::Permissions newFilePermissions_;
};

} // namespace platform
