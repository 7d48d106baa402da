/*
 * Tests EditorSettingsStore against an empty settings folder: init points XDG_CONFIG_HOME at a new
 * temporary folder for each test. Values are seeded and read back with platform::Registry
 * directly, through writeValue and stored, rather than through the store's own methods. This shows
 * what the store writes, and what it leaves uncreated or unwritten.
 */
#include "frame/Registryset.h"
#include "platform/Registry.h"
#include "tests/support/Suites.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// The settings store against a fresh, empty settings folder per test.
class TestSettingsStore : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> config_;

    // The file the root key maps to. Several tests check that reads and ignored writes do not
    // create it.
    static QString settingsFile() { return platform::Registry::fileForKey(quilkeys::kRoot); }

    static void writeValue(const QString& subKey, const QString& name, const QString& value) {
        platform::Registry reg;
        QVERIFY(reg.openKey(quilkeys::path(subKey), true));
        QVERIFY(reg.writeString(name, value));
    }
    // The stored value as text, "<none>" when absent.
    static QString stored(const QString& subKey, const QString& name) {
        platform::Registry reg;
        if (!reg.openKey(quilkeys::path(subKey), false) || !reg.valueExists(name))
            return "<none>";
        return reg.readString(name);
    }

private slots:
    void init() {
        config_ = std::make_unique<QTemporaryDir>();
        QVERIFY(config_->isValid());
        // Set before any store or Registry is made, so each test starts from an empty tree.
        qputenv("XDG_CONFIG_HOME", config_->path().toLocal8Bit());
    }

    void readsOfAnEmptyTreeCreateNothing() {
        // Reads of an empty tree give defaults: six empty recent-file slots, no window state and
        // plain captions. The settings file still does not exist afterwards.
        EditorSettingsStore store;
        QCOMPARE(store.ReadFontIndex(), 0);
        QCOMPARE(store.LoadRecentFiles(), QStringList(6, QString()));
        QCOMPARE(store.ReadRecentFile("Recent1"), QString());
        QCOMPARE(store.ReadUrl("url0"), QString());
        QVERIFY(!store.LoadSettings().windowState);
        QVERIFY(store.LoadToolbarPositions().isEmpty());
        QCOMPARE(store.ReadHighlightingStyles("HTML"), QString());
        const ExternalCaptions c = store.LoadExternalCaptions();
        QCOMPARE(c.browser1, "Browser 1");
        QCOMPARE(c.ftp, "FTP Software");
        QVERIFY(!settingsFile().isEmpty());
        QVERIFY(!QFile::exists(settingsFile()));
    }

    void urlHistory() {
        EditorSettingsStore store;
        // Ten distinct URLs, read back newest first.
        for (int i = 1; i <= 10; ++i)
            QVERIFY(store.AddUrl(QString("http://u%1/").arg(i)));
        QStringList expected;
        for (int i = 10; i >= 1; --i)
            expected << QString("http://u%1/").arg(i);
        QCOMPARE(store.ReadUrls(), expected);

        // Present (here the third), empty: nothing changes.
        store.AddUrl("http://u8/");
        store.AddUrl("");
        QCOMPARE(store.ReadUrls(), expected);

        // Letter case counts; the eleventh drops the oldest.
        store.AddUrl("HTTP://U8/");
        expected.prepend("HTTP://U8/");
        expected.removeLast();
        QCOMPARE(store.ReadUrls(), expected);
        QCOMPARE(store.ReadUrl("url0"), "HTTP://U8/");
        QCOMPARE(store.ReadUrl("url9"), "http://u2/");
    }

    void emptyUrlOnAFreshTreeWritesNothing() {
        // An ignored empty URL does not create the settings file either.
        EditorSettingsStore().AddUrl("");
        QVERIFY(!QFile::exists(settingsFile()));
    }

    void recentFiles() {
        EditorSettingsStore store;
        store.AddRecentFile("/a/one.html");
        store.AddRecentFile("/a/two.html");
        QCOMPARE(store.LoadRecentFiles(),
                 QStringList({"/a/two.html", "/a/one.html", "", "", "", ""}));
        // Already present: keeps its place, not moved to the top.
        store.AddRecentFile("/a/one.html");
        QCOMPARE(store.ReadRecentFile("Recent1"), "/a/two.html");

        // Five more files fill the six slots: two.html moves down to Recent6 and one.html is
        // pushed out.
        for (int i = 3; i <= 7; ++i)
            store.AddRecentFile(QString("/a/f%1.html").arg(i));
        QCOMPARE(store.LoadRecentFiles(), QStringList({"/a/f7.html", "/a/f6.html", "/a/f5.html",
                                                       "/a/f4.html", "/a/f3.html", "/a/two.html"}));
        QCOMPARE(store.ReadRecentFile("Recent6"), "/a/two.html");
    }

    void placementRoundTrips() {
        QTemporaryDir folder;
        EditorSettingsStore store;
        // The fields are window state, normal bounds, folder and tab width, in that order, as the
        // later checks on Width and TabWidth show.
        QVERIFY(store.SaveSettings({0, QRect(30, 40, 700, 500), folder.path(), 180}));
        FramePlacement p = store.LoadSettings();
        QCOMPARE(p.windowState, 0);
        QCOMPARE(p.bounds, QRect(30, 40, 700, 500));
        QCOMPARE(p.directory, folder.path());

        // Maximised at exit keeps the normal bounds of the earlier run.
        store.SaveSettings({2, QRect(0, 0, 1920, 1080), folder.path(), 180});
        p = store.LoadSettings();
        QCOMPARE(p.windowState, 2);
        // Only normal-state bounds are given back.
        QVERIFY(!p.bounds);
        // Width is still 700, from the normal bounds, not 1920: the maximised bounds were not
        // written.
        QCOMPARE(stored(quilkeys::kSettings, "Width"), "700");
        QCOMPARE(stored(quilkeys::kSettings, "TabWidth"), "180");
    }

    void storedValuesThatCannotBeUsed() {
        EditorSettingsStore store;
        // A normal state without its bounds opens like a first run; a folder
        // that no longer exists is ignored but stays stored.
        writeValue(quilkeys::kSettings, "Directory", config_->path() + "/gone");
        // A normal state is stored here, but no bounds.
        writeValue(quilkeys::kSettings, "Window", "0");
        FramePlacement p = store.LoadSettings();
        QVERIFY(!p.windowState);
        QVERIFY(p.directory.isEmpty());
        QCOMPARE(stored(quilkeys::kSettings, "Directory"), config_->path() + "/gone");

        // Minimised at exit: only the state is written.
        QVERIFY(store.SaveSettings({1, QRect(1, 2, 3, 4), QString(), 0}));
        // Top is absent: the bounds of a minimised window are not written.
        QCOMPARE(stored(quilkeys::kSettings, "Top"), "<none>");
        QCOMPARE(store.LoadSettings().windowState, 1);
    }

    void fontIndexAndStyles() {
        EditorSettingsStore store;
        // -1 reads back unchanged, so a negative index survives the round trip.
        QVERIFY(store.WriteFontIndex(-1));
        QCOMPARE(store.ReadFontIndex(), -1);
        QVERIFY(store.WriteHighlightingStyles("HTML", "tag=navy;comment=gray"));
        QCOMPARE(store.ReadHighlightingStyles("HTML"), "tag=navy;comment=gray");
        QCOMPARE(store.ReadHighlightingStyles("CSS"), QString());
        // Bytes including a NUL and 0xff come back unchanged.
        QVERIFY(store.SaveToolbarPositions(QByteArray("\x00\x01\xff", 3)));
        QCOMPARE(store.LoadToolbarPositions(), QByteArray("\x00\x01\xff", 3));
    }

    void externalCaptions() {
        writeValue(quilkeys::kExternalFiles, "Image", "/opt/tools/Edit.exe");
        writeValue(quilkeys::kExternalFiles, "Browser2", "/usr/bin/my browser");
        const ExternalCaptions c = EditorSettingsStore().LoadExternalCaptions();
        // Each caption adds the configured program's file name in brackets; a program with no
        // stored path keeps its plain caption.
        QCOMPARE(c.image, "Image Software (Edit.exe)");
        QCOMPARE(c.browser2, "Browser 2 (my browser)");
        QCOMPARE(c.browser3, "Browser 3");
    }
};

OLV_TEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settings_store.moc"
