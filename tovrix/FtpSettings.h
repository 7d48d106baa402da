#pragma once

#include <QByteArray>
#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>

namespace tovrix {

// Tovrix's settings key. Quillomatic writes "Path" here before it starts
// Tovrix, so Tovrix opens at the folder the author works in.
inline const QString kSettingsKey = QStringLiteral("\\Software\\Olvendra\\Tovrix\\Settings");

// What the main window keeps of itself between runs.
struct MainSettings {
    bool maximised = false;
    // The normal-state placement; only written while the window is in
    // that state.
    std::optional<QRect> bounds;
    QString path; // the folder selected in the local tree
    QByteArray toolbars;
    // The local folder tree's share of the width of the local side, in
    // thousandths, as the user left the splitter beside it.
    std::optional<int> treeShare;
};

// One site profile of "Accounts.dat".
struct SiteProfile {
    QString name;
    bool proxy = false;
    QString proxyName;
    QString host;
    QString user;
    QString password;
    QString port = QStringLiteral("21");
    bool anonymous = false;
    bool passive = false;
};

// The port to connect to: FTP's own, 21, when none is given.
QString PortOrDefault(const QString& port);

// What Quick Connect hands to the connection.
struct LoginValues {
    QString host;
    QString user;
    QString password;
    QString port;
    bool passive = false;
};

// Tovrix's settings and site profiles. It holds nothing: each operation
// opens the registry key or the profile file for the call and closes it.
// Problems the user must hear of are reported through message boxes.
class FtpSettingsStore {
public:
    // A missing key or value leaves the field at its default; a placement
    // with a value missing or not a number is dropped as a whole.
    MainSettings LoadMainSettings();
    bool SaveMainSettings(const MainSettings& settings);

    // The profile file, in the user's configuration folder. It holds
    // passwords: saving leaves it readable and writable by its owner alone.
    static QString AccountsFile();
    // Whether the profile file lets others than its owner at it.
    static bool AccountsFileExposed();

    // The profile names, in file order.
    QStringList ListProfiles();
    // The login values of a profile: through its proxy as user@host when
    // the profile uses one. An empty name is reported and gives nothing.
    std::optional<LoginValues> LoadQuickConnect(const QString& name);
    // Writes the profile's section, replacing one of the same name. A name
    // that is empty or that the file cannot hold, a value that the file
    // cannot hold (a line break), or a failed write, is reported and gives
    // false; a refused profile writes nothing.
    bool SaveProfile(const SiteProfile& profile);
    // A profile missing from the file gives the defaults under that name;
    // an empty name is reported and gives nothing.
    std::optional<SiteProfile> LoadProfile(const QString& name);
    bool DeleteProfile(const QString& name);
};

} // namespace tovrix
