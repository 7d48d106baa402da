#pragma once

#include <QByteArray>
#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>

// Quillomatic's settings tree. Every key lives under kQuillomaticKey; the
// sub-key names are shared with the commands that keep their own values
// there (outside programs, mail, custom buttons, the image picker).
namespace quilkeys {
inline const QString kRoot = QStringLiteral("\\Software\\Olvendra\\Quillomatic");
inline const QString kSettings = QStringLiteral("Settings");
inline const QString kToolbars = QStringLiteral("Toolbars");
inline const QString kRecentFiles = QStringLiteral("RecentFiles");
inline const QString kUrls = QStringLiteral("URLs");
inline const QString kExternalFiles = QStringLiteral("External Files");
inline const QString kMailEntries = QStringLiteral("Mail Entries");
inline const QString kCustom = QStringLiteral("Custom");
// Fingerprints of the preview files written, by path.
inline const QString kPreviewFiles = QStringLiteral("Preview Files");

// "\Software\Olvendra\Quillomatic\<subKey>"
QString path(const QString& subKey);
} // namespace quilkeys

// What the main window keeps of itself between runs.
struct FramePlacement {
    // 0 normal, 1 minimised, 2 maximised; nullopt on the first run.
    std::optional<int> windowState;
    // Left, top, width and height of the window in the normal state; only
    // written while the window is in that state.
    std::optional<QRect> bounds;
    QString directory; // folder selected in the explorer tree
    int tabWidth = 0;  // width of the explorer's page control
};

// Captions of the outside-program menu items.
struct ExternalCaptions {
    QString browser1, browser2, browser3, image, ftp;
};

// The program's registry store. It holds nothing itself: every operation
// opens its own sub-key, creating it only where it writes, and closes it
// again. Reads of absent keys or values give the empty value and create
// nothing. Writes return false when the settings file cannot be written.
class EditorSettingsStore {
public:
    static constexpr int kRecentCount = 6;
    static constexpr int kUrlCount = 10;

    bool SaveSettings(const FramePlacement& placement);
    // The stored placement. Bounds come back only with a stored normal
    // state and all four values present; the folder only when it exists.
    FramePlacement LoadSettings();

    // Toolbar and tool-window positions, as the main window saves them.
    bool SaveToolbarPositions(const QByteArray& state);
    QByteArray LoadToolbarPositions();

    // "Recent1" (the newest) to "Recent6", "" where absent.
    QStringList LoadRecentFiles();
    QString ReadRecentFile(const QString& valueName);
    // Puts path first and drops the sixth entry; a path already in the
    // list (compared exactly) leaves the list as it is.
    bool AddRecentFile(const QString& path);

    // "url0" (the newest) to "url9".
    QString ReadUrl(const QString& valueName);
    QStringList ReadUrls();
    // A new, non-empty url goes first and the tenth falls off; an empty url
    // or one already in the list (compared exactly) writes nothing.
    bool AddUrl(const QString& url);

    ExternalCaptions LoadExternalCaptions();

    bool WriteFontIndex(int index);
    int ReadFontIndex(); // 0 when never written

    // The highlighter's styles, kept per language in its own text form.
    QString ReadHighlightingStyles(const QString& language);
    bool WriteHighlightingStyles(const QString& language, const QString& styles);
};

// "<label> (<file name of program>)", or the bare label when no program is set.
QString externalCaption(const QString& label, const QString& programPath);
