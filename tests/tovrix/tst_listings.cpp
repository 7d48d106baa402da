// The listings as plain data: LIST lines read into entries (lines written
// by hand and as four real servers sent them), the double click's target,
// and the files of a local folder.

#include "tests/support/Suites.h"
#include "tovrix/Listings.h"
#include "platform/VisibleText.h"
#include "tests/support/Files.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

using tovrix::RemoteListing;

namespace {

// An entry in one line: "dir: name", or "file: name [size] [date] [attributes]"
// and "web" for the web file picture.
QStringList shown(const RemoteListing& listing) {
    // Directories are rendered before files, each group in the order the listing holds it. So a
    // row's expected list puts folders first wherever they stood in the input; in the access-list
    // row, for example, tmp comes before acl.
    QStringList lines;
    for (const tovrix::RemoteEntry& e : listing.directories)
        lines << "dir: " + e.caption;
    // Size, date and attributes are printed exactly as stored, trailing blank included, so "[1234
    // ]" shows the parser keeps one blank after each column. The web mark is appended only when
    // webFile is set.
    for (const tovrix::RemoteEntry& e : listing.files)
        lines << QString("file: %1 [%2] [%3] [%4]%5")
                     .arg(e.caption, e.size, e.date, e.attributes, e.webFile ? " web" : "");
    return lines;
}

// The real-server captures are read from the source tree named by OLV_SOURCE_DIR, so this test
// needs that variable set in its environment.
QString fixture(const QString& name) {
    return qEnvironmentVariable("OLV_SOURCE_DIR") + "/tests/tovrix/listings/" + name;
}

} // namespace

// Raw LIST bytes are fed to ParseRemoteListing and compared through shown() or field by field; the
// last two tests cover ListLocalFiles and LocalDateText.
class TestListings : public QObject {
    Q_OBJECT
private slots:
    // Each row pairs raw bytes with the lines shown() should give. An empty expected list means
    // every line was rejected.
    void remoteLines_data() {
        QTest::addColumn<QByteArray>("listing");
        QTest::addColumn<QStringList>("entries");
        // Column spacing is normalised: the input "Jan  5 12:30" comes back as "Jan  5  12:30  ",
        // each part followed by two blanks. The single-blank row below gives the very same text.
        QTest::newRow("file, runs of blanks")
            << QByteArray("-rw-r--r--    1 owner    group        1234 Jan  5 12:30 index.html\r\n")
            << QStringList{"file: index.html [1234 ] [Jan  5  12:30  ] [-rw-r--r-- ] web"};
        // For folders shown() prints only the caption, so size and date are not checked here. A
        // year in the time column is accepted like a time.
        QTest::newRow("folder, and a year for the time")
            << QByteArray("drwxr-xr-x 2 owner group 512 Jan 5 12:30 cgi-bin\r\n"
                          "drwxr-xr-x 2 owner group 512 Jan 5  1999 old\r\n")
            << QStringList{"dir: cgi-bin", "dir: old"};
        // A link is listed among the directories, and its caption keeps " -> public_html" in full.
        QTest::newRow("link keeps its arrow")
            << QByteArray("lrwxrwxrwx 1 owner group 11 Jan 5 12:30 www -> public_html\r\n")
            << QStringList{"dir: www -> public_html"};
        // "total 12", an empty CR LF line and a lone LF line add nothing. "a" has no web
        // extension, so it gets no web mark.
        QTest::newRow("total line and empty lines give nothing")
            << QByteArray("total 12\r\n\r\n\n-rw-r--r-- 1 o g 1 Jan 5 12:30 a\r\n")
            << QStringList{"file: a [1 ] [Jan  5  12:30  ] [-rw-r--r-- ]"};
        // The trailing blank of "My  File.txt " belongs to the name, hence the two blanks before
        // "[9 ]" in the expected text.
        QTest::newRow("blanks inside and at the end of a name stay")
            << QByteArray("-rw-r--r-- 1 o g 9 Jan 5 12:30 My  File.txt \r\n")
            << QStringList{"file: My  File.txt  [9 ] [Jan  5  12:30  ] [-rw-r--r-- ] web"};
        // One blank ends the time or year column; the rest is the name's.
        QTest::newRow("blanks at the start of a name stay")
            << QByteArray("-rw-r--r-- 1 o g 9 Jan 5 12:30  lead\r\n"
                          "-rw-r--r-- 1 o g 9 Jan  5  1999   three\r\n"
                          "drwxr-xr-x 2 o g 9 Jan 5 12:30  \r\n")
            << QStringList{"dir:  ", "file:  lead [9 ] [Jan  5  12:30  ] [-rw-r--r-- ]",
                           "file:   three [9 ] [Jan  5  1999  ] [-rw-r--r-- ]"};
        // INDEX.HTML and photo.jpg get no web mark, while notes.txt.bak does. The match is
        // therefore case-sensitive, and the extension may stand anywhere in the name, not only at
        // its end.
        QTest::newRow("extensions: case-sensitive, anywhere in the name")
            << QByteArray("-rw-r--r-- 1 o g 1 Jan 5 12:30 INDEX.HTML\n"
                          "-rw-r--r-- 1 o g 1 Jan 5 12:30 notes.txt.bak\n"
                          "-rw-r--r-- 1 o g 1 Jan 5 12:30 run.cgi\n"
                          "-rw-r--r-- 1 o g 1 Jan 5 12:30 photo.jpg\n")
            << QStringList{"file: INDEX.HTML [1 ] [Jan  5  12:30  ] [-rw-r--r-- ]",
                           "file: notes.txt.bak [1 ] [Jan  5  12:30  ] [-rw-r--r-- ] web",
                           "file: run.cgi [1 ] [Jan  5  12:30  ] [-rw-r--r-- ] web",
                           "file: photo.jpg [1 ] [Jan  5  12:30  ] [-rw-r--r-- ]"};
        // A lone CR ends "a" just as LF ends "b". The final "c", with no line end at all, is still
        // read.
        QTest::newRow("CR, LF and CR LF each end a line; the last needs none")
            << QByteArray("drwxr-xr-x 2 o g 1 Jan 5 12:30 a\rdrwxr-xr-x 2 o g 1 Jan 5 12:30 b\n"
                          "drwxr-xr-x 2 o g 1 Jan 5 12:30 c")
            << QStringList{"dir: a", "dir: b", "dir: c"};
        // The "+" after the mode stays in the attributes text. The sticky "t" still makes a
        // folder, and "l" in the group execute place still gives a plain file.
        QTest::newRow("access list mark, sticky folder, mandatory lock")
            << QByteArray("-rw-r--r--+ 1 o g 1 Jan 5 12:30 acl\r\n"
                          "drwxrwxrwt 2 o g 1 Jan 5 12:30 tmp\r\n"
                          "-rw-r-lr-- 1 o g 1 Jan 5 12:30 locked\r\n")
            << QStringList{"dir: tmp", "file: acl [1 ] [Jan  5  12:30  ] [-rw-r--r--+ ]",
                           "file: locked [1 ] [Jan  5  12:30  ] [-rw-r-lr-- ]"};
        // The month column takes any word, not only English month names. The bytes that are not
        // UTF-8 come back as the expected "Mär" and "café".
        QTest::newRow("month in the server's language, Latin-1 name")
            << QByteArray("-rw-r--r-- 1 o g 1 M\xe4r 5 12:30 caf\xe9.txt\r\n")
            << QStringList{QString::fromUtf8("file: café.txt [1 ] [Mär  5  12:30  ] [-rw-r--r-- ] web")};
        // As folders, "." and ".." are kept; a file named "..", in the last row, is dropped.
        QTest::newRow(". and .. are folders")
            << QByteArray("drwxr-xr-x 2 o g 1 Jan 5 12:30 .\r\ndrwxr-xr-x 2 o g 1 Jan 5 12:30 ..\r\n")
            << QStringList{"dir: .", "dir: .."};
        // Lines that are not entries are skipped, never shown garbled.
        QTest::newRow("unreadable lines")
            << QByteArray("This is a message from the server about our rules\r\n"
                          "-rw-r--r-- 1 owner 1234 Jan 5 12:30 no group\r\n"
                          "brw-rw---- 1 root disk 8, 0 Jan 5 12:30 sda\r\n"
                          "01-05-99  12:30PM       1234 dos style.txt\r\n"
                          "-rw-r--r-- 1 o g 12 Jan 5 12:30\r\n"
                          "-rw-r--r-- 1 o g 12 Jan 32 12:30 day\r\n"
                          "-rw-r--r-- 1 o g 12 Jan 5 25:00 time\r\n"
                          "-rw-r--r-- 1 o g 1x Jan 5 12:30 size\r\n"
                          "-rw-r--r-- 1 o g 12 5 Jan 12:30 order\r\n"
                          "?rw-r--r-- 1 o g 12 Jan 5 12:30 kind\r\n"
                          "   -rw-r--r-- 1 o g 12 Jan 5 12:30 indented\r\n")
            << QStringList{};
        // A name that no single folder holds: a download of it would land
        // elsewhere than the folder chosen.
        QTest::newRow("names no folder holds")
            << QByteArray("-rw-r--r-- 1 o g 1 Jan 5 12:30 ../../.profile\r\n"
                          "-rw-r--r-- 1 o g 1 Jan 5 12:30 ..\r\n"
                          "drwxr-xr-x 2 o g 1 Jan 5 12:30 a/b\r\n"
                          "lrwxrwxrwx 1 o g 1 Jan 5 12:30 up -> ../site\r\n")
            << QStringList{"dir: up -> ../site"};
    }
    // Each row parses its bytes and compares the rendered entries with the row's list.
    void remoteLines() {
        QFETCH(QByteArray, listing);
        QTEST(shown(tovrix::ParseRemoteListing(listing)), "entries");
    }

    // One folder as four servers listed it: a web file in capitals, names
    // with blanks, a folder and links to it and to a file, an empty file,
    // a file from 1999.
    void realServers_data() {
        // "year" is the expected date text of the last file in the expected list, old.css from
        // 1999. It differs by server: vsftpd and pyftpdlib send the day as "05", the others as
        // "5". The day is kept as sent, while the blanks are normalised.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("year");
        QTest::newRow("vsftpd") << "vsftpd.txt" << "Jan  05  1999  ";
        QTest::newRow("proftpd") << "proftpd.txt" << "Jan  5  1999  ";
        QTest::newRow("pure-ftpd") << "pure-ftpd.txt" << "Jan  5  1999  ";
        QTest::newRow("pyftpdlib") << "pyftpdlib.txt" << "Jan  05  1999  ";
    }
    // All four captures must give the same folders, files and sizes; only the date of the last
    // file may differ.
    void realServers() {
        QFETCH(QString, file);
        QFETCH(QString, year);
        const QByteArray bytes = testsupport::readFile(fixture(file));
        // Every capture must hold exactly ten CR LF line ends, so a capture whose line ends differ
        // fails here with its path, not in the comparisons below.
        QVERIFY2(bytes.count("\r\n") == 10, qPrintable(fixture(file)));
        const RemoteListing listing = tovrix::ParseRemoteListing(bytes);
        QStringList dirs, files, sizes;
        for (const tovrix::RemoteEntry& e : listing.directories)
            dirs << e.caption;
        for (const tovrix::RemoteEntry& e : listing.files) {
            files << e.caption + (e.webFile ? " web" : "");
            sizes << e.size;
            // Every file in every capture has this mode, and the attributes must keep the one
            // trailing blank.
            QCOMPARE(e.attributes, "-rw-r--r-- ");
        }
        // The same order is expected from all four servers, with links included under the
        // directories.
        QCOMPARE(dirs, (QStringList{"My Folder", "cgi-bin", "link to file -> My File.txt", "www -> cgi-bin"}));
        QCOMPARE(files, (QStringList{"INDEX.HTML", "My File.txt web", "empty.dat", "index.html web",
                                     "notes.txt.bak web", "old.css web"}));
        // Sizes follow the file order, each with one trailing blank; empty.dat gives "0 ".
        QCOMPARE(sizes, (QStringList{"3 ", "1234 ", "0 ", "5 ", "2 ", "3 "}));
        QCOMPARE(listing.files.last().date, year);
    }

    // Where a double click on a directory leads, and the name commands
    // send: a link leads to its target and is called by its own name, a
    // folder is both, whatever its name holds. A link listed with " -> "
    // more than once has no name the listing tells: it keeps the whole
    // text, and no command may use it.
    void directoryTarget_data() {
        // "target" is where a double click leads, "name" is what commands send, and "unreadable"
        // marks a link whose name the listing cannot tell.
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("unreadable");
        QTest::newRow("folder") << QByteArray("drwxr-xr-x 2 o g 1 Jan 5 12:30 cgi-bin") << "cgi-bin" << "cgi-bin"
                                << false;
        QTest::newRow("link") << QByteArray("lrwxrwxrwx 1 o g 1 Jan 5 12:30 www -> public_html") << "public_html"
                              << "www" << false;
        // The blank at the start of " my site" stays in the name. The target is everything after "
        // -> ", blanks and slashes included.
        QTest::newRow("link with blanks")
            << QByteArray("lrwxrwxrwx 1 o g 1 Jan 5 12:30  my site -> /var/www/my site") << "/var/www/my site"
            << " my site" << false;
        QTest::newRow("folder named with an arrow")
            << QByteArray("drwxr-xr-x 2 o g 1 Jan 5 12:30 a->b") << "a->b" << "a->b" << false;
        QTest::newRow("folder named with a spaced arrow")
            << QByteArray("drwxr-xr-x 2 o g 1 Jan 5 12:30 x -> y") << "x -> y" << "x -> y" << false;
        // A link whose arrow has nothing after it is not split: target and name are both the whole
        // text, and it is not flagged.
        QTest::newRow("link whose arrow leads nowhere")
            << QByteArray("lrwxrwxrwx 1 o g 1 Jan 5 12:30 x -> ") << "x -> " << "x -> " << false;
        // With two arrows in a link, either could split name from target, so both keep the whole
        // text and unreadable is set.
        QTest::newRow("link listed with two arrows")
            << QByteArray("lrwxrwxrwx 1 o g 1 Jan 5 12:30 victim -> x -> realdir") << "victim -> x -> realdir"
            << "victim -> x -> realdir" << true;
        QTest::newRow("link with two arrows and a path")
            << QByteArray("lrwxrwxrwx 1 o g 1 Jan 5 12:30 a -> b -> /srv/c") << "a -> b -> /srv/c"
            << "a -> b -> /srv/c" << true;
        QTest::newRow("link with arrows that share a blank")
            << QByteArray("lrwxrwxrwx 1 o g 1 Jan 5 12:30 a -> -> b") << "a -> -> b" << "a -> -> b" << true;
        // The same text on a folder is never split, and unreadable stays false. Only links are
        // examined for arrows.
        QTest::newRow("folder named with two arrows")
            << QByteArray("drwxr-xr-x 2 o g 1 Jan 5 12:30 a -> b -> c") << "a -> b -> c" << "a -> b -> c" << false;
    }
    // One line without a line end, which must yield exactly one directory.
    void directoryTarget() {
        QFETCH(QByteArray, line);
        const RemoteListing listing = tovrix::ParseRemoteListing(line);
        QCOMPARE(listing.directories.size(), 1);
        QTEST(listing.directories.first().target, "target");
        QTEST(listing.directories.first().name, "name");
        QTEST(listing.directories.first().unreadable, "unreadable");
        // The caption is always everything after "12:30 ", decoded as UTF-8. For "www ->
        // public_html" the caption stays whole while target is "public_html" and name is "www".
        QCOMPARE(listing.directories.first().caption, QString::fromUtf8(line.mid(line.indexOf("12:30 ") + 6)));
    }

    // A name that starts with a tab, a control character or NUL keeps it;
    // shown, it and every other control or invisible format character is
    // U+FFFD, and nothing else changes.
    void namesShownAsTheyAre_data() {
        // The raw name bytes are appended after a fixed file prefix.
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("shown");
        // Note the split in the rows: tab, 0x01 and NUL are replaced when shown but are not
        // reported as invisible. Only the format characters are.
        QTest::addColumn<bool>("invisible"); // holds format characters, which a download asks about
        QTest::newRow("tab") << QByteArray("\tb") << "\uFFFDb" << false;
        QTest::newRow("control character") << QByteArray("\x01" "b") << "\uFFFDb" << false;
        // The length 2 is required; a literal alone would stop at the NUL and lose the "b".
        QTest::newRow("NUL") << QByteArray("\0b", 2) << "\uFFFDb" << false;
        QTest::newRow("right-to-left override") << QByteArray("evil\u202Egpj.exe") << "evil\uFFFDgpj.exe" << true;
        QTest::newRow("zero width and isolates")
            << QByteArray("a\u200Bb\u2066c\u2069") << "a\uFFFDb\uFFFDc\uFFFD" << true;
        // The plane-14 tag character takes two UTF-16 units, yet becomes a single U+FFFD, so
        // replacement works per code point.
        QTest::newRow("tag character") << QByteArray("a\U000E0041") << "a\uFFFD" << true;
        QTest::newRow("line separator") << QByteArray("a\u2028b") << "a\uFFFDb" << true;
        // Accented Latin and Hebrew letters pass through unchanged; only control and format
        // characters are replaced.
        QTest::newRow("letters of other scripts stay")
            << QByteArray("caf\u00e9 \u05e9\u05dc\u05d5\u05dd") << QString::fromUtf8("caf\u00e9 \u05e9\u05dc\u05d5\u05dd")
            << false;
    }
    void namesShownAsTheyAre() {
        QFETCH(QByteArray, name);
        // The single blank after "12:30" ends the time column, so a leading tab or NUL stays the
        // first character of the name.
        const RemoteListing listing = tovrix::ParseRemoteListing("-rw-r--r-- 1 o g 1 Jan 5 12:30 " + name + "\r\n");
        QCOMPARE(listing.files.size(), 1);
        const QString caption = listing.files.first().caption;
        // The name must survive parsing byte for byte; the display mapping is then checked on that
        // unchanged caption.
        QCOMPARE(caption, QString::fromUtf8(name));
        QTEST(platform::visibleText(caption), "shown");
        QTEST(platform::holdsInvisibleCharacters(caption), "invisible");
    }

    // Folders and empty files are left out; hidden files are in.
    void localFiles() {
        QTemporaryDir dir;
        QDir(dir.path()).mkdir("sub");
        // Four files are written beside a subfolder: two with content, a hidden one, and an empty
        // one.
        for (const auto& [name, bytes] : {std::pair{"b.html", "12345"}, {"A.txt", "1"}, {".hidden", "xy"},
                                          {"empty.txt", ""}}) {
            testsupport::writeFile(dir.filePath(name), bytes);
            // writeFile reports a failure through QTest, so the test stops before listing a
            // half-built folder.
            if (QTest::currentTestFailed())
                return;
        }
        QStringList listed;
        for (const tovrix::LocalFile& f : tovrix::ListLocalFiles(dir.path()))
            listed << QString("%1 %2").arg(f.name).arg(f.size);
        // The subfolder and empty.txt are absent, .hidden is present, and each size is the byte
        // count written, e.g. "12345" gives 5.
        QCOMPARE(listed, (QStringList{".hidden 2", "A.txt 1", "b.html 5"}));

        // A folder holding only a subfolder and an empty file must give an empty list, not an
        // error.
        QTemporaryDir onlyFoldersAndEmpty;
        QDir(onlyFoldersAndEmpty.path()).mkdir("sub");
        testsupport::writeFile(onlyFoldersAndEmpty.filePath("empty"), "");
        QVERIFY(tovrix::ListLocalFiles(onlyFoldersAndEmpty.path()).isEmpty());
    }

    // LocalDateText must follow the system locale's short format. At exactly midnight it gives the
    // date alone; one second later, at 00:00:01 on 2024-03-09, it gives the short date-and-time
    // form.
    void localDateText() {
        const QLocale locale = QLocale::system();
        const QDate day(2024, 3, 9);
        QCOMPARE(tovrix::LocalDateText(QDateTime(day, QTime(0, 0))), locale.toString(day, QLocale::ShortFormat));
        const QDateTime later(day, QTime(0, 0, 1));
        QCOMPARE(tovrix::LocalDateText(later), locale.toString(later, QLocale::ShortFormat));
    }
};

OLV_TEST_GUILESS_MAIN(TestListings)
#include "tst_listings.moc"
