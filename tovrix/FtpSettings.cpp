/*
 * Keeps the main window's state (placement, folder, toolbar data, tree share) in a registry key,
 * and the site profiles as sections of the profile file. Each public operation opens its own
 * Registry or IniFile for the call, so calls share only the file path that AccountsFile derives.
 * Writes to the profile file reach it through accounts(), which gives a new file owner-only
 * permissions, and ownerOnly, which narrows an existing file that others can reach. Refused input
 * and failed writes are reported through TFormMain::ShowMessageBox and end in false or nullopt.
 * LoadQuickConnect builds on LoadProfile.
 */
#include "tovrix/FtpSettings.h"

#include "tovrix/Main.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace tovrix {

namespace {

// Value names under kSettingsKey, shared by LoadMainSettings and SaveMainSettings so that what one
// writes the other finds.
const QString kState = QStringLiteral("State");
const QString kMax = QStringLiteral("Max");
const QString kNormal = QStringLiteral("Normal");
const QString kTop = QStringLiteral("Top");
const QString kLeft = QStringLiteral("Left");
const QString kHeight = QStringLiteral("Height");
const QString kWidth = QStringLiteral("Width");
const QString kPath = QStringLiteral("Path");
const QString kToolbars = QStringLiteral("Toolbars");
const QString kTreeShare = QStringLiteral("TreeShare");

// A placement value: nothing when it is missing or not a number.
std::optional<int> integer(const platform::Registry& reg, const QString& name) {
    if (!reg.valueExists(name))
        return std::nullopt;
    bool ok = false;
    // Blanks around the text are dropped before it is read: " 120 " gives 120, while "12px" or an
    // empty string fails and gives nothing.
    const int n = reg.readString(name).trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// Keys of a profile section, in the order they are written.
const QString kProxy = QStringLiteral("Proxy");
const QString kProxyName = QStringLiteral("ProxyName");
const QString kHostName = QStringLiteral("HostName");
const QString kUserName = QStringLiteral("UserName");
const QString kPassWord = QStringLiteral("PassWord");
const QString kPort = QStringLiteral("Port");
const QString kAnonymous = QStringLiteral("Anonymous");
const QString kPassive = QStringLiteral("Passive");

// Read and write for the owner alone; the group and others get no rights at all.
const QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

platform::IniFile accounts() {
    platform::IniFile ini(FtpSettingsStore::AccountsFile());
    // The file holds passwords: only its owner may read it.
    ini.setNewFilePermissions(kOwnerOnly);
    return ini;
}

// Before a write: an existing file is made its owner's alone first, which
// the atomic save then keeps.
void ownerOnly(const platform::IniFile& ini) {
    // Only a file that already exists and that AccountsFileExposed reports as reachable by others
    // is changed; a new file gets its permissions from accounts().
    if (QFileInfo::exists(ini.fileName()) && FtpSettingsStore::AccountsFileExposed())
        QFile::setPermissions(ini.fileName(), kOwnerOnly);
}

bool holdsLineBreak(const QString& text) {
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

// Returns false so that a caller can end with "return writeFailed(ini)" and pass the failure on.
bool writeFailed(const platform::IniFile& ini) {
    TFormMain::ShowMessageBox(QStringLiteral("Profile Error"),
                              QStringLiteral("The profile file could not be written.\n")
                                  + ini.errorString(),
                              5);
    return false;
}

} // namespace

QString PortOrDefault(const QString& port) {
    // Only an empty or all-blank port is replaced; other text comes back as given, blanks
    // included, so "2121" stays "2121" and "  " becomes "21".
    return port.trimmed().isEmpty() ? QStringLiteral("21") : port;
}

MainSettings FtpSettingsStore::LoadMainSettings() {
    MainSettings s;
    platform::Registry key;
    // Without the key, for instance on a first run, every field keeps its default.
    if (!key.openKey(kSettingsKey, false))
        return s;
    if (key.valueExists(kState)) {
        // "Max" wins over any stored placement; any other State reads the four numbers, and a
        // missing or bad one drops the whole rectangle.
        if (key.readString(kState) == kMax) {
            s.maximised = true;
        } else {
            const std::optional<int> top = integer(key, kTop), left = integer(key, kLeft),
                                     height = integer(key, kHeight), width = integer(key, kWidth);
            if (top && left && height && width)
                s.bounds = QRect(*left, *top, *width, *height);
        }
    }
    s.path = key.readString(kPath);
    s.toolbars = key.readBinary(kToolbars);
    // A share outside 0 to 1000 thousandths, such as -5 or 1200, is ignored and the field stays
    // empty.
    if (const std::optional<int> share = integer(key, kTreeShare); share && *share >= 0 && *share <= 1000)
        s.treeShare = share;
    return s;
}

bool FtpSettingsStore::SaveMainSettings(const MainSettings& settings) {
    platform::Registry key;
    if (!key.openKey(kSettingsKey, true))
        return false;
    // Each write is put before "&& ok" so it still runs after an earlier one failed; the result is
    // false if any single write failed.
    bool ok = key.writeString(kPath, settings.path);
    if (settings.maximised) {
        ok = key.writeString(kState, kMax) && ok;
    } else {
        ok = key.writeString(kState, kNormal) && ok;
        if (settings.bounds) {
            const QRect& r = *settings.bounds;
            ok = key.writeInteger(kTop, r.top()) && ok;
            ok = key.writeInteger(kLeft, r.left()) && ok;
            ok = key.writeInteger(kHeight, r.height()) && ok;
            ok = key.writeInteger(kWidth, r.width()) && ok;
        }
    }
    if (settings.treeShare)
        ok = key.writeInteger(kTreeShare, *settings.treeShare) && ok;
    // The toolbar data is written last, in every window state.
    return key.writeBinary(kToolbars, settings.toolbars) && ok;
}

QString FtpSettingsStore::AccountsFile() {
    // The profile file sits in an "Olvendra" folder under the user's generic configuration
    // location.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/Olvendra/Accounts.dat");
}

bool FtpSettingsStore::AccountsFileExposed() {
    const QFileInfo file(AccountsFile());
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // Any group or other bit, even execute alone, counts as exposed; a missing file is never
    // exposed.
    return file.exists() && (file.permissions() & others);
}

QStringList FtpSettingsStore::ListProfiles() {
    return accounts().sections();
}

std::optional<LoginValues> FtpSettingsStore::LoadQuickConnect(const QString& name) {
    if (name.isEmpty()) {
        TFormMain::ShowMessageBox(QStringLiteral("Quick Connect"),
                                  QStringLiteral("There is no profile name to connect to!"), 0);
        return std::nullopt;
    }
    // The name was checked as non-empty above, and LoadProfile gives a profile for every non-empty
    // name, so p holds a value here.
    const std::optional<SiteProfile> p = LoadProfile(name);
    LoginValues v;
    // Through a proxy the proxy is the host and the site goes into the user name: user "u" at host
    // "h" becomes "u@h".
    v.host = p->proxy ? p->proxyName : p->host;
    v.user = p->proxy ? p->user + QLatin1Char('@') + p->host : p->user;
    v.password = p->password;
    v.port = p->port;
    v.passive = p->passive;
    return v;
}

bool FtpSettingsStore::SaveProfile(const SiteProfile& p) {
    if (p.name.isEmpty()) {
        TFormMain::ShowMessageBox(QStringLiteral("No Account Name"),
                                  QStringLiteral("You must provide a name for an account!"), 0);
        return false;
    }
    // The name is the section's: a line break would cut it, and blanks
    // around it are not kept, so the profile would come back under another
    // name. Brackets inside it read back whole.
    if (holdsLineBreak(p.name) || p.name != p.name.trimmed()) {
        TFormMain::ShowMessageBox(QStringLiteral("Account Error"),
                                  QStringLiteral("A profile name can not hold a line break, nor begin or end with "
                                                 "a blank."),
                                  0);
        return false;
    }
    // Every value is checked before any is written: a profile is saved
    // whole or not at all.
    for (const QString* value : {&p.proxyName, &p.host, &p.user, &p.password, &p.port}) {
        if (holdsLineBreak(*value)) {
            TFormMain::ShowMessageBox(QStringLiteral("Account Error"),
                                      QStringLiteral("The values of a profile can not hold a line break."), 0);
            return false;
        }
    }
    platform::IniFile ini = accounts();
    // The configuration folder may not exist yet; it is made before the file is written.
    QDir().mkpath(QFileInfo(ini.fileName()).path());
    ownerOnly(ini);
    const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    // The keys are held by reference to the constants above, so the profile's values are written
    // in this order.
    const std::pair<const QString&, QString> values[] = {
        {kProxy, flag(p.proxy)},      {kProxyName, p.proxyName}, {kHostName, p.host},
        {kUserName, p.user},          {kPassWord, p.password},   {kPort, p.port},
        {kAnonymous, flag(p.anonymous)}, {kPassive, flag(p.passive)},
    };
    // The write stops at the first key that fails, reports it, and returns false.
    for (const auto& [key, value] : values)
        if (!ini.writeString(p.name, key, value))
            return writeFailed(ini);
    return true;
}

std::optional<SiteProfile> FtpSettingsStore::LoadProfile(const QString& name) {
    if (name.isEmpty()) {
        TFormMain::ShowMessageBox(QStringLiteral("Corrupt data"),
                                  QStringLiteral("The data for this account has become corrupted. "
                                                 "Please create the account again."),
                                  0);
        return std::nullopt;
    }
    // Opened read-only for the call; each key is read from the section named by the profile name.
    const platform::IniFile ini = accounts();
    SiteProfile p;
    p.name = name;
    p.proxy = ini.readBool(name, kProxy);
    p.proxyName = ini.readString(name, kProxyName);
    p.host = ini.readString(name, kHostName);
    p.user = ini.readString(name, kUserName);
    p.password = ini.readString(name, kPassWord);
    // "Port=" as a profile saved with the box cleared has it.
    p.port = PortOrDefault(ini.readString(name, kPort));
    p.anonymous = ini.readBool(name, kAnonymous);
    p.passive = ini.readBool(name, kPassive);
    return p;
}

bool FtpSettingsStore::DeleteProfile(const QString& name) {
    platform::IniFile ini = accounts();
    ownerOnly(ini);
    // A failed erase is reported, and writeFailed's false becomes the result.
    return ini.eraseSection(name) || writeFailed(ini);
}

} // namespace tovrix
