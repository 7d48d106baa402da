#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

class QSettings;

namespace platform {

// The per-user settings tree of both programs, in place of the Windows
// registry under HKEY_CURRENT_USER.
//
// A key path is written as on Windows: "\Software\<Maker>\<Program>[\<Sub>...]".
// Everything below <Program> lives in one INI file per program,
// $XDG_CONFIG_HOME/<Maker>/<Program>.conf, with sub-keys as groups. So
// Quillomatic can write Tovrix's "\Software\Olvendra\Tovrix\Settings" value.
//
// One object opens one key at a time, like the programs' own use: open,
// read or write, close. Every write reaches the file at once. Reading never
// creates a key or a file.
class Registry {
public:
    Registry();
    ~Registry();
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    // Opens the key; creates it only when canCreate is true (a created key
    // exists until it is deleted, also without values). Returns false
    // (and leaves no key open) when the key does not exist and may not be
    // created, or the path does not name a program's key.
    bool openKey(const QString& keyPath, bool canCreate);
    void closeKey();
    bool isOpen() const;
    QString currentPath() const;

    bool keyExists(const QString& keyPath) const;
    // Deletes the key with its values and sub-keys.
    bool deleteKey(const QString& keyPath);

    // Operations on the open key. Reads of a missing value give "" / 0 /
    // empty; writes create the value. Without an open key reads give the
    // empty value and writes do nothing and return false.
    bool valueExists(const QString& name) const;
    QString readString(const QString& name) const;
    int readInteger(const QString& name, int fallback = 0) const;
    QByteArray readBinary(const QString& name) const;
    bool writeString(const QString& name, const QString& value);
    bool writeInteger(const QString& name, int value);
    bool writeBinary(const QString& name, const QByteArray& value);
    bool deleteValue(const QString& name);
    QStringList valueNames() const;
    QStringList subKeyNames() const;

    // The file that holds a program's keys; empty for a path that names none.
    static QString fileForKey(const QString& keyPath);

private:
    struct Open;
    std::unique_ptr<Open> open_;
};

} // namespace platform
