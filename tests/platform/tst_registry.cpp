/*
 * Tests platform::Registry, a store of named values under backslash key paths below \Software.
 * Each program's keys go to one .conf file under XDG_CONFIG_HOME, in a folder named after the
 * second path part; deeper parts become sections in that file. init() points XDG_CONFIG_HOME at a
 * fresh temporary folder before each test, so every test starts with no files and can inspect the
 * folder directly. The tests cover that reading never creates anything and that values of each
 * type survive a write and a later read. They also cover how keys and sub-keys are deleted, that a
 * file rewritten from outside is seen, and which paths and names are refused.
 */
#include "platform/Registry.h"
#include "tests/support/Suites.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <climits>

using platform::Registry;

namespace {
// Two keys under the same maker but different programs, so they map to two different files.
const QString kSettings = QStringLiteral("\\Software\\Olvendra\\Quillomatic\\Settings");
const QString kTovrix = QStringLiteral("\\Software\\Olvendra\\Tovrix\\Settings");
} // namespace

class TestRegistry : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> config_;

private slots:
    // Runs before each test function. Replacing config_ destroys the previous QTemporaryDir, which
    // removes its folder. The variable is set before any Registry is built, so every file lands
    // inside the new folder.
    void init() {
        config_ = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_->path()));
    }

    void readingNeverCreates() {
        Registry reg;
        // Opening a missing key with create false fails and leaves the object closed. Every later
        // call here works without an open key.
        QVERIFY(!reg.openKey(kSettings, false));
        QVERIFY(!reg.isOpen());
        QVERIFY(!reg.keyExists(kSettings));
        QCOMPARE(reg.readString("Directory"), QString());
        // With nothing to read, the caller's default comes back unchanged.
        QCOMPARE(reg.readInteger("FontIndex", 7), 7);
        QVERIFY(!reg.writeString("Directory", "x")); // no open key
        QVERIFY(!reg.deleteKey(kSettings));
        // Shows that none of the calls above made the maker's folder on disk.
        QVERIFY(!QDir(config_->path()).exists("Olvendra"));
    }

    void valuesRoundTripThroughTheFile_data() {
        QTest::addColumn<QVariant>("value");
        // Strings chosen to disturb an INI file: empty text, its own syntax characters, edge
        // blanks, line breaks, backslashes, the "@ByteArray(...)" form QSettings uses for byte
        // arrays, and digits with a leading zero that must stay text.
        QTest::newRow("empty") << QVariant(QString());
        QTest::newRow("ini syntax") << QVariant(QString("a=b, [c]; #d \"e\" 'f'"));
        QTest::newRow("blanks") << QVariant(QString("  lead and trail  "));
        QTest::newRow("line breaks") << QVariant(QString("one\r\ntwo\nthree"));
        QTest::newRow("backslashes") << QVariant(QString("C:\\Tools\\Edit.exe"));
        QTest::newRow("looks like a byte array") << QVariant(QString("@ByteArray(x)"));
        QTest::newRow("looks like a number") << QVariant(QString("0042"));
        QTest::newRow("unicode") << QVariant(QString::fromUtf8("Grüße €"));
        // Integers at zero, minus one and both ends of the int range.
        QTest::newRow("zero") << QVariant(0);
        QTest::newRow("negative") << QVariant(-1);
        QTest::newRow("int max") << QVariant(INT_MAX);
        QTest::newRow("int min") << QVariant(INT_MIN);
        // All 256 byte values, zero included, go through writeBinary and readBinary; an empty
        // array is the next row.
        QByteArray all;
        for (int i = 0; i < 256; ++i)
            all.append(char(i));
        QTest::newRow("every byte") << QVariant(all);
        QTest::newRow("no bytes") << QVariant(QByteArray());
    }
    void valuesRoundTripThroughTheFile() {
        QFETCH(QVariant, value);
        {
            Registry writer;
            QVERIFY(writer.openKey(kSettings, true));
            // Picks the write call by the variant's type: int, byte array, or string for
            // everything else.
            const bool written = value.typeId() == QMetaType::Int ? writer.writeInteger("Value", value.toInt())
                : value.typeId() == QMetaType::QByteArray ? writer.writeBinary("Value", value.toByteArray())
                                                          : writer.writeString("Value", value.toString());
            QVERIFY(written);
        }
        Registry reader;
        QVERIFY(reader.openKey(kSettings, false));
        QVERIFY(reader.valueExists("Value"));
        if (value.typeId() == QMetaType::Int)
            QCOMPARE(reader.readInteger("Value", 12345), value.toInt());
        else if (value.typeId() == QMetaType::QByteArray)
            QCOMPARE(reader.readBinary("Value"), value.toByteArray());
        else
            QCOMPARE(reader.readString("Value"), value.toString());
        // The value is listed once and alone, with no other entry beside it.
        QCOMPARE(reader.valueNames(), QStringList{"Value"});
    }

    void keysLiveUntilDeleted() {
        Registry reg;
        // A key created empty exists, also for a later object.
        QVERIFY(reg.openKey(kSettings, true));
        QVERIFY(reg.valueNames().isEmpty());
        reg.closeKey();
        QVERIFY(reg.keyExists(kSettings));
        // currentPath returns the path exactly as it was passed to openKey.
        QVERIFY(reg.openKey(kSettings, false));
        QCOMPARE(reg.currentPath(), kSettings);

        QVERIFY(reg.writeString("Directory", "/home/author/site"));
        QVERIFY(reg.writeInteger("Window", 2));
        QCOMPARE(reg.valueNames(), (QStringList{"Directory", "Window"}));
        QVERIFY(reg.deleteValue("Window"));
        QVERIFY(!reg.valueExists("Window"));
        // A deleted value reads as the caller's default, and deleting it again reports failure.
        QCOMPARE(reg.readInteger("Window", -5), -5);
        QVERIFY(!reg.deleteValue("Window"));
        QVERIFY(reg.deleteValue("Directory"));
        // A fresh object still finds the key after its last value is gone.
        QVERIFY(Registry().keyExists(kSettings)); // emptied, still there

        // Deleting a sub-key keeps its parent; deleting the parent takes all.
        const QString custom = "\\Software\\Olvendra\\Quillomatic\\Custom";
        QVERIFY(reg.openKey(custom + "\\HTML Names", true));
        QVERIFY(reg.writeString("CH1", "Bold"));
        QVERIFY(reg.openKey(custom + "\\JavaScript Names", true));
        // Reopening the parent without create works, because creating its sub-keys created it too.
        QVERIFY(reg.openKey(custom, false));
        // Sub-keys are listed by their own names, not by full paths.
        QCOMPARE(reg.subKeyNames(), (QStringList{"HTML Names", "JavaScript Names"}));
        QVERIFY(reg.deleteKey(custom + "\\HTML Names"));
        QVERIFY(reg.deleteKey(custom + "\\JavaScript Names"));
        QVERIFY(reg.keyExists(custom));
        QVERIFY(!reg.keyExists(custom + "\\HTML Names"));
        QVERIFY(reg.deleteKey(custom));
        QVERIFY(!reg.keyExists(custom));
        QVERIFY(reg.keyExists(kSettings));

        // Deleting the program's key removes its file along with every key in it.
        QVERIFY(reg.deleteKey("\\Software\\Olvendra\\Quillomatic"));
        QVERIFY(!QFile::exists(Registry::fileForKey(kSettings)));
        QVERIFY(!reg.keyExists(kSettings));
    }

    void oneProgramWritesAnothersKey() {
        Registry quillomatic;
        // The file is chosen by the key path, not by the program doing the writing, so only the
        // other program's file appears.
        QVERIFY(quillomatic.openKey(kTovrix, true));
        QVERIFY(quillomatic.writeString("Path", "/home/author/site"));
        QCOMPARE(Registry::fileForKey(kTovrix), config_->path() + "/Olvendra/Tovrix.conf");
        QVERIFY(QFile::exists(config_->path() + "/Olvendra/Tovrix.conf"));
        QVERIFY(!QFile::exists(config_->path() + "/Olvendra/Quillomatic.conf"));

        // An open key sees what another process writes to the file later.
        Registry tovrix;
        QVERIFY(tovrix.openKey(kTovrix, false));
        QCOMPARE(tovrix.readString("Path"), QString("/home/author/site"));
        // Rewrites the file from outside, replacing all its contents, the way another process
        // would.
        QFile file(Registry::fileForKey(kTovrix));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[Settings]\nPath=/srv/other/folder\nState=Max\n");
        file.close();
        // The key opened earlier must return the new value, and also a value it never wrote,
        // rather than what it read before.
        QCOMPARE(tovrix.readString("Path"), QString("/srv/other/folder"));
        QCOMPARE(tovrix.readString("State"), QString("Max"));
    }

    // Value names may hold what QSettings reads as separators, as on Windows.
    void valueNamesWithSeparatorsRoundTrip() {
        // "%2F" checks that names are not decoded as percent escapes, and "50%" that a lone
        // percent survives.
        const QStringList names = {"Highlighting - HTML / JS / VBS", "a\\b", "50%", "%2F", "plain"};
        {
            Registry writer;
            QVERIFY(writer.openKey(kSettings, true));
            for (const QString& n : names)
                QVERIFY(writer.writeString(n, "v " + n));
        }
        Registry reader;
        QVERIFY(reader.openKey(kSettings, false));
        QStringList listed = reader.valueNames();
        listed.sort();
        QStringList expected = names;
        expected.sort();
        QCOMPARE(listed, expected);
        for (const QString& n : names) {
            QVERIFY(reader.valueExists(n));
            QCOMPARE(reader.readString(n), "v " + n);
        }
        // Separator characters in value names must not turn into sub-keys.
        QVERIFY(reader.subKeyNames().isEmpty());
        // Deleting a name with a backslash hits that value, not some key path.
        QVERIFY(reader.deleteValue("a\\b"));
        QVERIFY(!reader.valueExists("a\\b"));
    }

    void refusesPathsAndNamesItCannotHold_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        // Rows with a null name must fail to open: a path naming only the maker, one outside
        // \Software, one climbing out with .., a key part with a forward slash, and an empty path.
        QTest::newRow("maker only") << "\\Software\\Olvendra" << QString();
        QTest::newRow("not under Software") << "\\Hardware\\Olvendra\\Quillomatic" << QString();
        QTest::newRow("climbs out") << "\\Software\\..\\..\\Quillomatic" << QString();
        QTest::newRow("slash in a key") << "\\Software\\Olvendra\\Quillomatic\\a/b" << QString();
        QTest::newRow("empty") << "" << QString();
        // This row opens a valid key and tries to write a value with an empty name.
        QTest::newRow("empty value name") << kSettings << "";
    }
    void refusesPathsAndNamesItCannotHold() {
        QFETCH(QString, path);
        QFETCH(QString, name);
        Registry reg;
        // QString() is null but "" is not, so only the last row takes the else branch.
        if (name.isNull()) {
            QVERIFY(!reg.openKey(path, true));
            // A refused path maps to no file, and nothing is created in the config folder.
            QVERIFY(Registry::fileForKey(path).isEmpty());
            QVERIFY(QDir(config_->path()).isEmpty());
        } else {
            QVERIFY(reg.openKey(path, true));
            QVERIFY(!reg.writeString(name, "x"));
            QVERIFY(reg.valueNames().isEmpty());
        }
    }
};

OLV_TEST_GUILESS_MAIN(TestRegistry)
#include "tst_registry.moc"
