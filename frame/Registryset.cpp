/*
 * Keeps the main window's placement, toolbar state, recent-file and URL lists, outside-program
 * captions, font index and highlighting styles in the registry under quilkeys::kRoot. Each
 * EditorSettingsStore method builds a Key that opens one sub-key for that call and closes it when
 * the Key goes out of scope. Write paths open with creation and read paths without, so a read of a
 * missing key creates nothing and yields the empty value. The recent-file and URL lists are read
 * whole by readList, changed in memory, and written back whole by writeList, so every slot is
 * rewritten each time. No state is kept between calls.
 */
#include "frame/Registryset.h"

#include "platform/Registry.h"

#include <QFileInfo>

QString quilkeys::path(const QString& subKey) {
    return kRoot + QLatin1Char('\\') + subKey;
}

namespace {

const QString kTop = QStringLiteral("Top");
const QString kLeft = QStringLiteral("Left");
const QString kHeight = QStringLiteral("Height");
const QString kWidth = QStringLiteral("Width");
const QString kWindow = QStringLiteral("Window");
const QString kDirectory = QStringLiteral("Directory");
const QString kTabWidth = QStringLiteral("TabWidth");
const QString kFontIndex = QStringLiteral("FontIndex");
const QString kToolbarState = QStringLiteral("State");

// One sub-key held open for one operation; closed on every path.
class Key {
public:
    // canCreate is true only for writing operations; when the open fails, isOpen reports false,
    // and the destructor still calls closeKey.
    Key(const QString& subKey, bool canCreate) {
        open_ = reg_.openKey(quilkeys::path(subKey), canCreate);
    }
    ~Key() { reg_.closeKey(); }
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;

    bool isOpen() const { return open_; }
    // Lets callers reach the registry through the key, as in key->readString.
    platform::Registry* operator->() { return &reg_; }

private:
    platform::Registry reg_;
    bool open_ = false;
};

QString recentName(int n) { return QStringLiteral("Recent%1").arg(n); }
QString urlName(int n) { return QStringLiteral("url%1").arg(n); }

// Always yields exactly count entries, empty ones where the sub-key or a value is missing, so
// callers can prepend and removeLast and keep the list length; count 6 with first 1 reads Recent1
// to Recent6.
QStringList readList(const QString& subKey, int count, QString (*name)(int), int first) {
    QStringList list;
    Key key(subKey, false);
    for (int i = 0; i < count; ++i)
        list << (key.isOpen() ? key->readString(name(first + i)) : QString());
    return list;
}

QString readOne(const QString& subKey, const QString& valueName) {
    Key key(subKey, false);
    return key.isOpen() ? key->readString(valueName) : QString();
}

// Writes list[i] as name(first + i); all values, empty ones as well.
bool writeList(const QString& subKey, const QStringList& list, QString (*name)(int), int first) {
    Key key(subKey, true);
    if (!key.isOpen())
        return false;
    bool ok = true;
    for (int i = 0; i < list.size(); ++i)
        ok = key->writeString(name(first + i), list[i]) && ok;
    return ok;
}

QString highlightingName(const QString& language) {
    return QStringLiteral("Highlighting - ") + language;
}

} // namespace

bool EditorSettingsStore::SaveSettings(const FramePlacement& placement) {
    Key key(quilkeys::kSettings, true);
    if (!key.isOpen())
        return false;
    bool ok = true;
    // A missing state counts as normal (0); bounds are written only in that state, so a maximised
    // window leaves the last normal bounds stored.
    const int state = placement.windowState.value_or(0);
    if (state == 0 && placement.bounds) {
        const QRect& r = *placement.bounds;
        ok = key->writeInteger(kTop, r.top()) && ok;
        ok = key->writeInteger(kLeft, r.left()) && ok;
        ok = key->writeInteger(kHeight, r.height()) && ok;
        ok = key->writeInteger(kWidth, r.width()) && ok;
    }
    // The state, folder and tab width are written whatever the state.
    ok = key->writeInteger(kWindow, state) && ok;
    ok = key->writeString(kDirectory, placement.directory) && ok;
    ok = key->writeInteger(kTabWidth, placement.tabWidth) && ok;
    return ok;
}

FramePlacement EditorSettingsStore::LoadSettings() {
    FramePlacement p;
    Key key(quilkeys::kSettings, false);
    if (!key.isOpen())
        return p;
    if (key->valueExists(kWindow)) {
        p.windowState = key->readInteger(kWindow);
        // A normal state without all four bounds opens like a first run.
        if (*p.windowState == 0) {
            if (key->valueExists(kTop) && key->valueExists(kLeft) && key->valueExists(kHeight)
                && key->valueExists(kWidth))
                p.bounds = QRect(key->readInteger(kLeft), key->readInteger(kTop),
                                 key->readInteger(kWidth), key->readInteger(kHeight));
            else
                p.windowState.reset();
        }
    }
    // The folder is kept only when it is non-empty and still names an existing folder; otherwise
    // the default empty string stays.
    if (key->valueExists(kDirectory)) {
        const QString dir = key->readString(kDirectory);
        if (!dir.isEmpty() && QFileInfo(dir).isDir())
            p.directory = dir;
    }
    p.tabWidth = key->readInteger(kTabWidth);
    return p;
}

bool EditorSettingsStore::SaveToolbarPositions(const QByteArray& state) {
    Key key(quilkeys::kToolbars, true);
    return key.isOpen() && key->writeBinary(kToolbarState, state);
}

QByteArray EditorSettingsStore::LoadToolbarPositions() {
    Key key(quilkeys::kToolbars, false);
    return key.isOpen() ? key->readBinary(kToolbarState) : QByteArray();
}

QStringList EditorSettingsStore::LoadRecentFiles() {
    return readList(quilkeys::kRecentFiles, kRecentCount, recentName, 1);
}

QString EditorSettingsStore::ReadRecentFile(const QString& valueName) {
    return readOne(quilkeys::kRecentFiles, valueName);
}

bool EditorSettingsStore::AddRecentFile(const QString& path) {
    QStringList list = LoadRecentFiles();
    // A path already listed returns true without writing, so it does not move to the front.
    if (list.contains(path))
        return true;
    list.prepend(path);
    // Keeps six entries: with Recent1..Recent6 holding a to f, adding g gives g, a, b, c, d, e and
    // f is dropped.
    list.removeLast();
    return writeList(quilkeys::kRecentFiles, list, recentName, 1);
}

QString EditorSettingsStore::ReadUrl(const QString& valueName) {
    return readOne(quilkeys::kUrls, valueName);
}

QStringList EditorSettingsStore::ReadUrls() {
    return readList(quilkeys::kUrls, kUrlCount, urlName, 0);
}

bool EditorSettingsStore::AddUrl(const QString& url) {
    QStringList list = ReadUrls();
    // An empty url, or one already listed, returns true and writes nothing.
    if (url.isEmpty() || list.contains(url))
        return true;
    list.prepend(url);
    list.removeLast();
    // URL value names start at 0 (url0), recent files at 1 (Recent1).
    return writeList(quilkeys::kUrls, list, urlName, 0);
}

// For label "Browser 1" and program "C:/Tools/view.exe" this gives "Browser 1 (view.exe)".
QString externalCaption(const QString& label, const QString& programPath) {
    if (programPath.isEmpty())
        return label;
    return label + QStringLiteral(" (") + QFileInfo(programPath).fileName() + QLatin1Char(')');
}

ExternalCaptions EditorSettingsStore::LoadExternalCaptions() {
    Key key(quilkeys::kExternalFiles, false);
    // An unopened key gives the empty string, so each caption falls back to its bare label.
    auto read = [&](const char* name) {
        return key.isOpen() ? key->readString(QLatin1String(name)) : QString();
    };
    ExternalCaptions c;
    c.browser1 = externalCaption(QStringLiteral("Browser 1"), read("Browser1"));
    c.browser2 = externalCaption(QStringLiteral("Browser 2"), read("Browser2"));
    c.browser3 = externalCaption(QStringLiteral("Browser 3"), read("Browser3"));
    c.image = externalCaption(QStringLiteral("Image Software"), read("Image"));
    c.ftp = externalCaption(QStringLiteral("FTP Software"), read("FTP"));
    return c;
}

bool EditorSettingsStore::WriteFontIndex(int index) {
    Key key(quilkeys::kSettings, true);
    return key.isOpen() && key->writeInteger(kFontIndex, index);
}

int EditorSettingsStore::ReadFontIndex() {
    Key key(quilkeys::kSettings, false);
    // 0 when the Settings key or the FontIndex value is absent.
    return key.isOpen() && key->valueExists(kFontIndex) ? key->readInteger(kFontIndex) : 0;
}

QString EditorSettingsStore::ReadHighlightingStyles(const QString& language) {
    // Styles are values of the Settings key named per language, such as "Highlighting - HTML".
    return readOne(quilkeys::kSettings, highlightingName(language));
}

bool EditorSettingsStore::WriteHighlightingStyles(const QString& language, const QString& styles) {
    Key key(quilkeys::kSettings, true);
    return key.isOpen() && key->writeString(highlightingName(language), styles);
}
