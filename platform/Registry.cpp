/*
 * Maps Windows-style key paths onto one INI file per program through parseKeyPath. A Registry
 * holds at most one Open, which pairs the path with its group and a QSettings on the file. Every
 * read syncs first, so it sees other processes' writes. Every write or delete syncs at once and
 * reports the file's status. A key exists while some stored entry lies under its group: an empty
 * key holds only the marker, writes remove the marker, and deletes put it back whenever a group
 * would otherwise be left empty.
 */
#include "platform/Paths.h"
#include "platform/Registry.h"

#include <QUrl>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QVariant>

#include <algorithm>
#include <optional>

namespace platform {

namespace {

// QSettings has no empty groups, so a key that holds nothing (just created,
// or emptied) keeps this value to go on existing. It is never listed, and no
// value can take its name (validName refuses it).
const QString kKeyMarker = QStringLiteral(".");

struct KeyPath {
    QString file;  // the program's INI file
    QString group; // the sub-key below the program, '/'-separated; empty for the program key
};

// Refuses parts that would step out of the folder or add path levels, such as ".." or "a/b".
bool validPart(const QString& part) {
    return !part.isEmpty() && part != QLatin1String(".") && part != QLatin1String("..")
        && !part.contains(QLatin1Char('/'));
}

// "\Software\<Maker>\<Program>[\<Sub>...]" -> file and group; nullopt for a
// path that names no program's key.
std::optional<KeyPath> parseKeyPath(const QString& keyPath) {
    // Leading and trailing backslashes are optional: "\Software\A\B\" gives [Software, A, B]. An
    // empty inner part, as in "A\\B", then fails validPart.
    QStringList parts = keyPath.split(QLatin1Char('\\'));
    if (!parts.isEmpty() && parts.first().isEmpty())
        parts.removeFirst();
    if (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast();
    // "Software" may be in any case, and a maker and a program must follow it.
    if (parts.size() < 3 || parts[0].compare(QLatin1String("Software"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    for (const QString& part : parts)
        if (!validPart(part))
            return std::nullopt;
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (config.isEmpty())
        return std::nullopt;
    KeyPath path;
    // For example, "\Software\Maker\Prog\Sub\Deep" gives <config>/Maker/Prog.conf with group
    // "Sub/Deep".
    path.file = joinPath(joinPath(config, parts[1]), parts[2] + QLatin1String(".conf"));
    path.group = parts.mid(3).join(QLatin1Char('/'));
    return path;
}

bool validName(const QString& name) {
    return !name.isEmpty() && name != kKeyMarker;
}

// QSettings reads '/' and '\' in a name as group separators, so value names
// are stored with those (and '%', to stay reversible) percent-encoded.
QString encodeName(const QString& name) {
    // For example, "a/b%" is stored as "a%2Fb%25".
    QString out;
    out.reserve(name.size());
    for (const QChar c : name) {
        if (c == QLatin1Char('%'))
            out += QLatin1String("%25");
        else if (c == QLatin1Char('/'))
            out += QLatin1String("%2F");
        else if (c == QLatin1Char('\\'))
            out += QLatin1String("%5C");
        else
            out += c;
    }
    return out;
}

QString decodeName(const QString& stored) {
    return QUrl::fromPercentEncoding(stored.toUtf8());
}

QString join(const QString& group, const QString& name) {
    return group.isEmpty() ? name : group + QLatin1Char('/') + name;
}

bool groupExists(QSettings& settings, const QString& group) {
    // The program key exists as long as its file does. A sub-key exists when any stored key starts
    // with "group/", which the marker ensures for an empty one.
    if (group.isEmpty())
        return QFileInfo::exists(settings.fileName());
    const QString prefix = group + QLatin1Char('/');
    const QStringList keys = settings.allKeys();
    return std::any_of(keys.begin(), keys.end(), [&](const QString& k) { return k.startsWith(prefix); });
}

bool groupIsEmpty(QSettings& settings, const QString& group) {
    settings.beginGroup(group);
    const bool empty = settings.childKeys().isEmpty() && settings.childGroups().isEmpty();
    settings.endGroup();
    return empty;
}

void keepKey(QSettings& settings, const QString& group) {
    // The marker goes back only when the group has lost its last value and sub-key.
    if (groupIsEmpty(settings, group))
        settings.setValue(join(group, kKeyMarker), QString());
}

bool flush(QSettings& settings) {
    settings.sync();
    return settings.status() == QSettings::NoError;
}

} // namespace

struct Registry::Open {
    QString path;
    QString group;
    QSettings settings;

    Open(const QString& keyPath, const KeyPath& key)
        : path(keyPath), group(key.group), settings(key.file, QSettings::IniFormat) {}

    // For example, name "a/b" in group "Sub" gives "Sub/a%2Fb".
    QString key(const QString& name) const { return join(group, encodeName(name)); }
    // Picks up what another process wrote since the last look.
    QSettings& fresh() {
        // sync writes out pending changes and reads in other processes' changes.
        settings.sync();
        return settings;
    }
    bool write(const QString& name, const QVariant& value) {
        // An invalid name is refused before the file is touched. The marker is removed because the
        // key now holds a real value.
        if (!validName(name))
            return false;
        settings.remove(key(kKeyMarker));
        settings.setValue(key(name), value);
        return flush(settings);
    }
};

Registry::Registry() = default;
Registry::~Registry() = default;

bool Registry::openKey(const QString& keyPath, bool canCreate) {
    // The old key is closed first, so any failure below leaves no key open.
    closeKey();
    const auto key = parseKeyPath(keyPath);
    if (!key)
        return false;
    auto open = std::make_unique<Open>(keyPath, *key);
    if (!groupExists(open->settings, key->group)) {
        if (!canCreate)
            return false;
        // The marker is written and flushed before open_ is set, so a key that could not be stored
        // is never left open.
        open->settings.setValue(open->key(kKeyMarker), QString());
        if (!flush(open->settings))
            return false;
    }
    open_ = std::move(open);
    return true;
}

void Registry::closeKey() { open_.reset(); }

bool Registry::isOpen() const { return open_ != nullptr; }

QString Registry::currentPath() const { return open_ ? open_->path : QString(); }

bool Registry::keyExists(const QString& keyPath) const {
    const auto key = parseKeyPath(keyPath);
    if (!key || !QFileInfo::exists(key->file))
        return false;
    // A separate QSettings, independent of any open key.
    QSettings settings(key->file, QSettings::IniFormat);
    return groupExists(settings, key->group);
}

bool Registry::deleteKey(const QString& keyPath) {
    const auto key = parseKeyPath(keyPath);
    if (!key || !QFileInfo::exists(key->file))
        return false;
    if (key->group.isEmpty())
        return QFile::remove(key->file);
    QSettings settings(key->file, QSettings::IniFormat);
    if (!groupExists(settings, key->group))
        return false;
    settings.remove(key->group);
    // Deleting a sub-key leaves its parent in place, as on Windows.
    const qsizetype slash = key->group.lastIndexOf(QLatin1Char('/'));
    // Only a nested sub-key has a sub-key parent that needs the marker: "A/B" keeps "A". A direct
    // child's parent is the program key, which exists as long as the file does.
    if (slash > 0)
        keepKey(settings, key->group.left(slash));
    return flush(settings);
}

bool Registry::valueExists(const QString& name) const {
    return open_ && validName(name) && open_->fresh().contains(open_->key(name));
}

QString Registry::readString(const QString& name) const {
    if (!open_ || !validName(name))
        return QString();
    return open_->fresh().value(open_->key(name)).toString();
}

int Registry::readInteger(const QString& name, int fallback) const {
    if (!open_ || !validName(name))
        return fallback;
    const QVariant v = open_->fresh().value(open_->key(name));
    bool ok = false;
    // The stored text is trimmed before parsing: " 42 " gives 42, while "4x" or a missing value
    // gives the fallback.
    const int n = v.toString().trimmed().toInt(&ok);
    return ok ? n : fallback;
}

QByteArray Registry::readBinary(const QString& name) const {
    if (!open_ || !validName(name))
        return QByteArray();
    return open_->fresh().value(open_->key(name)).toByteArray();
}

bool Registry::writeString(const QString& name, const QString& value) {
    return open_ && open_->write(name, value);
}

bool Registry::writeInteger(const QString& name, int value) {
    return open_ && open_->write(name, value);
}

bool Registry::writeBinary(const QString& name, const QByteArray& value) {
    return open_ && open_->write(name, value);
}

bool Registry::deleteValue(const QString& name) {
    if (!open_ || !validName(name))
        return false;
    QSettings& settings = open_->fresh();
    if (!settings.contains(open_->key(name)))
        return false;
    settings.remove(open_->key(name));
    // The open key keeps existing even when its last value is gone.
    keepKey(settings, open_->group);
    return flush(settings);
}

QStringList Registry::valueNames() const {
    if (!open_)
        return {};
    QSettings& settings = open_->fresh();
    settings.beginGroup(open_->group);
    const QStringList stored = settings.childKeys();
    settings.endGroup();
    QStringList names;
    for (const QString& n : stored)
        if (n != kKeyMarker)
            names << decodeName(n);
    return names;
}

QStringList Registry::subKeyNames() const {
    if (!open_)
        return {};
    QSettings& settings = open_->fresh();
    settings.beginGroup(open_->group);
    const QStringList names = settings.childGroups();
    settings.endGroup();
    return names;
}

QString Registry::fileForKey(const QString& keyPath) {
    const auto key = parseKeyPath(keyPath);
    return key ? key->file : QString();
}

} // namespace platform
