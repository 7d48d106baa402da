/*
 * Tests IniFile against project files written into a temporary folder, which init() replaces
 * before each test so no test sees another's files. Most tests write raw bytes with writeFile,
 * open them through IniFile, then compare the values read back or the exact bytes on disk from
 * readFile. The expectations pin down the rules: lookups ignore letter case, repeated names keep
 * their first place, and every write goes straight to the file in CR LF lines. Writes that would
 * read back as other lines are refused and leave the file untouched. The tests also cover Latin-1
 * files, numbers, switches and the permissions of new files.
 */
#include "platform/IniFile.h"
#include "tests/support/Suites.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include "tests/support/Files.h"

using platform::IniFile;

using testsupport::readFile;
using testsupport::writeFile;

namespace {

// A project file as a person might have edited it: LF breaks, a comment,
// blank lines, names in other letter case, blanks around '='.
const QByteArray kProject = "; site project\n"
                            "[Main Directory]\n"
                            "Path=/home/author/site\n"
                            "\n"
                            "[HTM/HTML Files]\n"
                            "index.html=/home/author/site/index.html\n"
                            "Sub\\Page.html = /home/author/site/sub/page.html\n"
                            "\n"
                            "[Root Directory]\n"
                            "Path=http://example.test\n";

} // namespace

class TestIniFile : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir_;
    // Path of the project file inside the current temporary folder; the file itself exists only
    // once a test writes it.
    QString path_;

private slots:
    void init() {
        // Assigning the new folder deletes the previous one and everything a test left in it.
        dir_ = std::make_unique<QTemporaryDir>();
        path_ = dir_->filePath("site.qpj");
    }

    void readsRegardlessOfCaseInFileOrder() {
        writeFile(path_, kProject);
        IniFile ini(path_);
        // Both the section and the key are found whatever their letter case, and the value comes
        // back without the blanks around '='.
        QCOMPARE(ini.readString("main directory", "PATH"), QString("/home/author/site"));
        QCOMPARE(ini.readString("htm/html files", "sub\\page.html"), QString("/home/author/site/sub/page.html"));
        // A missing section and a missing key both yield the given default.
        QCOMPARE(ini.readString("Name", "site.qpj", "none"), QString("none"));
        QCOMPARE(ini.readString("Main Directory", "Missing", "none"), QString("none"));
        // sections() and sectionKeys() keep file order and the spelling the file uses, not the
        // spelling of the query.
        QCOMPARE(ini.sections(), (QStringList{"Main Directory", "HTM/HTML Files", "Root Directory"}));
        QCOMPARE(ini.sectionKeys("HTM/HTML FILES"), (QStringList{"index.html", "Sub\\Page.html"}));
        QCOMPARE(ini.sectionValues("Root Directory"), QStringList{"Path=http://example.test"});
        QVERIFY(ini.sectionExists("ROOT DIRECTORY"));
        QVERIFY(ini.valueExists("Main Directory", "path"));
        QVERIFY(!ini.valueExists("Main Directory", "Name"));
        QVERIFY(ini.sectionKeys("Image Files").isEmpty());
    }

    // A name given twice, in any letter case, counts once: its first place.
    void repeatedNamesCountOnce() {
        // menu.js and MENU.JS differ only in letter case, so the second one is dropped; the two
        // spellings of the street name are both kept as separate keys. The repeated [FILES] header
        // adds nothing: its entry "last" is not among the keys.
        writeFile(path_, "[Files]\nmenu.js=1\nMENU.JS=2\nStra\xc3\x9f" "e=3\nSTRASSE=4\n[FILES]\nlast=5\n");
        IniFile ini(path_);
        QCOMPARE(ini.sections(), QStringList{"Files"});
        QCOMPARE(ini.sectionKeys("files"), (QStringList{"menu.js", QString::fromUtf8("Straße"), "STRASSE"}));
        QCOMPARE(ini.sectionValues("Files").first(), "menu.js=1");
        QCOMPARE(ini.readString("Files", "Menu.Js"), "1");
        // The list overload gives one key list per section asked, in the same order, and an empty
        // list for a section that is absent.
        QCOMPARE(ini.sectionKeys(QStringList{"none", "FILES"}),
                 (QList<QStringList>{{}, {"menu.js", QString::fromUtf8("Straße"), "STRASSE"}}));
    }

    void writesInPlaceAndKeepsTheRest() {
        writeFile(path_, kProject);
        IniFile ini(path_);
        // The replaced entry keeps the key's spelling from the file, "index.html", not the
        // spelling passed in.
        QVERIFY(ini.writeString("htm/html files", "INDEX.HTML", "/srv/index.html")); // replaced in place
        QVERIFY(ini.writeString("HTM/HTML Files", "about.html", "/srv/about.html")); // end of its section
        QVERIFY(ini.writeString("Image Files", "images\\logo.gif", "/srv/images/logo.gif")); // new section
        QVERIFY(ini.deleteKey("Main Directory", "path"));                               // header stays
        QVERIFY(ini.eraseSection("root directory"));
        // Deleting from a section that does not exist still counts as success.
        QVERIFY(ini.deleteKey("Nowhere", "x"));
        // The whole file comes back with CR LF breaks. The comment and blank lines stay. The new
        // key goes after the last entry of its section, before the blank line. The erased section
        // takes its header and entry but not the blank line above it. The new section is appended
        // at the end.
        QCOMPARE(readFile(path_), QByteArray("; site project\r\n"
                                            "[Main Directory]\r\n"
                                            "\r\n"
                                            "[HTM/HTML Files]\r\n"
                                            "index.html=/srv/index.html\r\n"
                                            "Sub\\Page.html = /home/author/site/sub/page.html\r\n"
                                            "about.html=/srv/about.html\r\n"
                                            "\r\n"
                                            "[Image Files]\r\n"
                                            "images\\logo.gif=/srv/images/logo.gif\r\n"));
    }

    void everyWriteReachesTheFileAtOnce() {
        IniFile first(path_);
        // Reading a file that does not exist gives defaults and must not create it.
        QCOMPARE(first.readString("Name", "site.qpj", "default"), QString("default"));
        QVERIFY(first.sections().isEmpty());
        QVERIFY(!QFile::exists(path_));
        IniFile second(path_);
        // Two objects on one path see each other's writes at once, so neither may serve a stale
        // copy. A true switch is stored as 1.
        QVERIFY(second.writeInteger("Profile", "Port", 2121));
        QCOMPARE(first.readInteger("profile", "port", 21), 2121);
        QVERIFY(first.writeBool("Profile", "Passive", true));
        QVERIFY(second.readBool("Profile", "Passive"));
        QCOMPARE(readFile(path_), QByteArray("[Profile]\r\nPort=2121\r\nPassive=1\r\n"));
    }

    void awkwardValuesRoundTrip_data() {
        QTest::addColumn<QString>("value");
        const char* values[] = {"", "a=b=c", "one, two, three", "\"quoted\"", "'single'", "\"", "\"half",
                                "  lead and trail  ", "\t", "; not a comment", "[not a section]",
                                "C:\\Sites\\index.html", "Grüße € ✓", "# hash"};
        for (const char* v : values)
            QTest::newRow(v) << QString::fromUtf8(v);
    }
    void awkwardValuesRoundTrip() {
        QFETCH(QString, value);
        // The value must come back exactly, blanks, quotes and '=' included, even though blanks
        // around '=' in a hand-edited line are dropped on read. The following "Next" entry checks
        // that the value did not swallow the next line.
        QVERIFY(IniFile(path_).writeString("Awkward Values", "Key", value));
        QVERIFY(IniFile(path_).writeString("Awkward Values", "Next", "n"));
        IniFile ini(path_);
        QCOMPARE(ini.readString("Awkward Values", "Key", "missing"), value);
        QCOMPARE(ini.sectionValues("Awkward Values"), (QStringList{"Key=" + value, "Next=n"}));
    }

    // Each row would otherwise be stored as a different entry, an extra line, a section header, a
    // comment, or an entry without a name.
    void refusesWhatWouldSplitTheEntry_data() {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("CR in value") << "S" << "K" << "a\rb";
        QTest::newRow("LF in value") << "S" << "K" << "a\nb";
        QTest::newRow("CR LF in key") << "S" << "K\r\nX" << "v";
        QTest::newRow("LF in section") << "S\n[T]" << "K" << "v";
        QTest::newRow("= in key") << "S" << "a=b" << "v";
        QTest::newRow("key read as a section") << "S" << "[T]" << "v";
        QTest::newRow("key read as a comment") << "S" << ";K" << "v";
        QTest::newRow("empty key") << "S" << " " << "v";
        QTest::newRow("empty section") << "" << "K" << "v";
    }
    void refusesWhatWouldSplitTheEntry() {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        writeFile(path_, kProject);
        IniFile ini(path_);
        // A refused write returns false, sets errorString() and must leave the file byte for byte
        // as it was.
        QVERIFY(!ini.writeString(section, key, value));
        QVERIFY(!ini.errorString().isEmpty());
        QCOMPARE(readFile(path_), kProject);
        QVERIFY(ini.writeString("S", "K", "v")); // a good write clears the error
        QVERIFY(ini.errorString().isEmpty());
    }

    // Whether a file is INI through and through, as a project file must be.
    void wellFormed_data() {
        // A section line followed by other text, an entry with an empty key and an empty section
        // name all fail. Control characters and NUL inside a line are accepted, and an empty file
        // counts as well formed.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("wellFormed");
        QTest::newRow("edited by hand") << kProject << true;
        QTest::newRow("CR LF, blanks, # comment") << QByteArray("# x\r\n  [S] \r\n\r\n K = v \r\n") << true;
        QTest::newRow("empty") << QByteArray() << true;
        QTest::newRow("a page holding a section line") << QByteArray("<PRE>\r\n[Name]\r\n</PRE>\r\n") << false;
        QTest::newRow("text after a section") << QByteArray("[Name] and more\r\n") << false;
        QTest::newRow("entry without a key") << QByteArray("[S]\r\n=v\r\n") << false;
        QTest::newRow("section without a name") << QByteArray("[]\r\n") << false;
        QTest::newRow("control characters") << QByteArray("[S\x1b]\r\nK\x07=\x01\x7f\r\n") << true;
        QTest::newRow("NUL") << QByteArray("[S]\r\nK=a\0b\r\n", 12) << true;
    }
    void wellFormed() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, wellFormed);
        writeFile(path_, bytes);
        QCOMPARE(IniFile(path_).isWellFormed(), wellFormed);
        // A file that does not exist is never well formed.
        QVERIFY(!IniFile(dir_->filePath("none.qpj")).isWellFormed());
    }

    // What the writer takes, the reader accepts: any character but a line
    // break, in a section, a key and a value.
    void controlCharactersRoundTrip_data() {
        QTest::addColumn<QString>("c");
        // The characters include NUL, C1 controls and U+2028. Only CR and LF count as line breaks,
        // so each of these must be written and read back unchanged.
        for (const char16_t c : {u'\a', u'\x1b', u'\x7f', u'\x85', u'\0', u'\x1f', u'\x9f', u'\x2028'})
            QTest::addRow("U+%04X", unsigned(c)) << QString(QChar(c));
    }
    void controlCharactersRoundTrip() {
        QFETCH(QString, c);
        const QString section = "S" + c + "S", key = "k" + c + ".js";
        QVERIFY(IniFile(path_).writeString(section, key, "/w/" + key));
        QVERIFY(IniFile(path_).writeString(section, "alone", c));
        IniFile ini(path_);
        QVERIFY(ini.isWellFormed());
        QCOMPARE(ini.sections(), QStringList{section});
        QCOMPARE(ini.sectionKeys(section), (QStringList{key, "alone"}));
        QCOMPARE(ini.readString(section, key), "/w/" + key);
        QCOMPARE(ini.readString(section, "alone", "missing"), c);
    }

    // Numbers are read with blanks trimmed and a 0x prefix taken as hex: " 21 " gives 21 and
    // "0x10" gives 16. Text, an empty value or a number beyond int gives the default -1. A switch
    // is on for any nonzero number and falls back to its default, true here, when the value is not
    // a number.
    void numbersAndSwitches_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<int>("number");
        QTest::addColumn<bool>("on");
        QTest::newRow("one") << QByteArray("1") << 1 << true;
        QTest::newRow("zero") << QByteArray("0") << 0 << false;
        QTest::newRow("five is on") << QByteArray("5") << 5 << true;
        QTest::newRow("negative") << QByteArray("-3") << -3 << true;
        QTest::newRow("blanks") << QByteArray(" 21 ") << 21 << true;
        QTest::newRow("hex") << QByteArray("0x10") << 16 << true;
        QTest::newRow("not a number") << QByteArray("yes") << -1 << true;
        QTest::newRow("too big") << QByteArray("99999999999") << -1 << true;
        QTest::newRow("empty") << QByteArray("") << -1 << true;
    }
    void numbersAndSwitches() {
        QFETCH(QByteArray, stored);
        QFETCH(int, number);
        QFETCH(bool, on);
        writeFile(path_, "[P]\nValue=" + stored + "\n");
        IniFile ini(path_);
        QCOMPARE(ini.readInteger("P", "Value", -1), number);
        QCOMPARE(ini.readBool("P", "Value", true), on);
        QCOMPARE(ini.readInteger("P", "Missing", 21), 21);
    }

    void newFilePermissionsAndWriteErrors() {
        IniFile secret(path_);
        // The permissions apply only when the file is created by this write.
        secret.setNewFilePermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QVERIFY(secret.writeString("Site", "PassWord", "pw"));
        const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
            | QFileDevice::WriteOther;
        // Only owner read is checked among the owner bits; group and others must have no read or
        // write.
        QCOMPARE(QFile::permissions(path_) & (others | QFileDevice::ReadOwner),
                 QFileDevice::Permissions(QFileDevice::ReadOwner));
        QVERIFY(secret.writeString("Site", "HostName", "h")); // rewriting keeps them
        QCOMPARE(QFile::permissions(path_) & others, QFileDevice::Permissions());

        // The folder does not exist, so the write fails and the error message must name the file.
        IniFile nowhere(dir_->filePath("missing-folder/Accounts.dat"));
        QVERIFY(!nowhere.writeString("Site", "HostName", "h"));
        QVERIFY(nowhere.errorString().contains("Accounts.dat"));
    }

    void latin1FileKeepsItsEncoding() {
        // Bytes such as \xE9 that are not valid UTF-8 make the file read as Latin-1. Lookups still
        // ignore case across é and É, and the new entry is written back in Latin-1, one byte per
        // character.
        writeFile(path_, "[Caf\xe9]\r\nNom=Andr\xe9\r\n");
        IniFile ini(path_);
        QCOMPARE(ini.readString(QString::fromUtf8("CAFÉ"), "nom"), QString::fromUtf8("André"));
        QVERIFY(ini.writeString(QString::fromUtf8("Café"), "Ville", "Montr\u00e9al"));
        QCOMPARE(readFile(path_), QByteArray("[Caf\xe9]\r\nNom=Andr\xe9\r\nVille=Montr\xe9" "al\r\n"));
    }

    // A rewrite never changes the other entries of a Latin-1 file, also when
    // it drops the last byte that marked the file as Latin-1: "\xC2\xA9"
    // stays the two characters it was, whatever the next read makes of the
    // bytes.
    void latin1RewriteKeepsTheOtherEntries_data() {
        QTest::addColumn<QString>("change");
        QTest::newRow("key deleted") << "delete";
        QTest::newRow("value replaced") << "replace";
        QTest::newRow("section erased") << "erase";
        QTest::newRow("entry added") << "add";
    }
    void latin1RewriteKeepsTheOtherEntries() {
        QFETCH(QString, change);
        writeFile(path_, "[Files]\r\nmark=/w/\xc2\xa9.html\r\n[Old]\r\npage=/w/caf\xe9.html\r\n");
        const QString mark = QString::fromLatin1("/w/\xc2\xa9.html");
        IniFile ini(path_);
        QCOMPARE(ini.readString("Files", "mark"), mark);
        if (change == "delete")
            QVERIFY(ini.deleteKey("Old", "page"));
        else if (change == "replace")
            QVERIFY(ini.writeString("Old", "page", "/w/cafe.html"));
        else if (change == "erase")
            QVERIFY(ini.eraseSection("Old"));
        else
            QVERIFY(ini.writeString("Files", "more", "/w/more.html"));
        // Fresh objects re-read the rewritten bytes, so the mark entry must decode to the same two
        // characters as before.
        QCOMPARE(IniFile(path_).readString("Files", "mark"), mark);
        // Replacing gives the new value and adding leaves the old entry untouched. Deleting the
        // key or erasing the section leaves the default "gone".
        QCOMPARE(IniFile(path_).readString("Old", "page", "gone"),
                 change == "replace" ? "/w/cafe.html" : change == "add" ? QString::fromLatin1("/w/caf\xe9.html") : "gone");
        // Latin-1 stays where it still reads back so.
        if (change == "add")
            QVERIFY(readFile(path_).contains("caf\xe9"));
    }
};

OLV_TEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
