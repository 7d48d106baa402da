/*
 * Tests the text-file layer, where loading finds a file's encoding and line break and gives text
 * with LF breaks, and saving with what was found writes the same bytes back. Each data row writes
 * its bytes with saveFileAtomically, loads them, compares text, encoding and line break, then
 * saves over the same file and compares bytes. The other tests cover a document read by the
 * charset it declares and saved by its name, a save cut short by a size limit that must keep the
 * old file, and paths that are missing, folders, pipes or devices.
 */
#include "platform/TextFile.h"
#include "tests/support/Suites.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include "tests/support/Files.h"

using namespace platform;
using pagetext::Encoding;
using pagetext::LineBreak;
using pagetext::TextFileContent;

// Lets the two enums travel through QTest data columns and QFETCH.
Q_DECLARE_METATYPE(Encoding)
Q_DECLARE_METATYPE(LineBreak)

using testsupport::FileSizeLimit;
using testsupport::readFile;
using testsupport::writeFile;

class TestTextFile : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

private slots:
    void roundTripsByteForByte_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Encoding>("encoding");
        QTest::addColumn<LineBreak>("lineBreak");
        QTest::addColumn<QString>("text");
        const auto utf8 = Encoding::Utf8, ansi = Encoding::Windows1252;
        // Rows that are valid UTF-8 come back as Utf8. Bytes that are not, such as a sequence cut
        // off at the end or the UTF-8 form of a surrogate, fall back to Windows1252 with one
        // character per byte. Each row with no line break at all reports CrLf.
        QTest::newRow("UTF-8, CR LF") << QByteArray("<p>Gr\xc3\xbc\xc3\x9f" "e</p>\r\n<p>\xe2\x82\xac</p>\r\n")
                                      << utf8 << LineBreak::CrLf << QString::fromUtf8("<p>Grüße</p>\n<p>€</p>\n");
        QTest::newRow("UTF-8, LF") << QByteArray("a\nb\n\nc") << utf8 << LineBreak::Lf << QString("a\nb\n\nc");
        QTest::newRow("CR only") << QByteArray("a\rb\r") << utf8 << LineBreak::Cr << QString("a\nb\n");
        QTest::newRow("windows-1252, CR LF") << QByteArray("caf\xe9\r\nna\xefve \x80\r\n") << ansi << LineBreak::CrLf
                                             << QString::fromUtf8("café\nnaïve €\n");
        QTest::newRow("windows-1252, LF") << QByteArray("\xa9 2000\n") << ansi << LineBreak::Lf
                                          << QString::fromUtf8("© 2000\n");
        QTest::newRow("UTF-8 cut off at the end") << QByteArray("abc\xc3") << ansi << LineBreak::CrLf
                                                  << QString::fromUtf8("abc\u00c3");
        QTest::newRow("surrogate in UTF-8 form") << QByteArray("\xed\xa0\x80") << ansi << LineBreak::CrLf
                                                 << QString::fromUtf8("\u00ed\u00a0\u20ac");
        // The BOM is not part of the text, yet the byte compare after saving still holds, so the
        // load must keep the fact that it was there.
        QTest::newRow("BOM") << QByteArray("\xef\xbb\xbfhi\r\n") << utf8 << LineBreak::CrLf << QString("hi\n");
        // Only one leading BOM is taken off, and the second stays in the text as U+FEFF.
        QTest::newRow("two BOMs") << QByteArray("\xef\xbb\xbf\xef\xbb\xbfhi") << utf8 << LineBreak::CrLf
                                  << QString(QChar(0xFEFF)) + "hi";
        // The length is passed so that the NUL byte stays in the array, and it must load as a
        // character rather than end the text.
        QTest::newRow("NUL byte") << QByteArray("a\0b\n", 4) << utf8 << LineBreak::Lf << QString("a") + QChar(0) + "b\n";
        QTest::newRow("empty") << QByteArray() << utf8 << LineBreak::CrLf << QString();
        QTest::newRow("no line break") << QByteArray("<html>") << utf8 << LineBreak::CrLf << QString("<html>");
    }
    void roundTripsByteForByte() {
        QFETCH(QByteArray, bytes);
        QFETCH(Encoding, encoding);
        QFETCH(LineBreak, lineBreak);
        QFETCH(QString, text);
        // Every row reuses doc.html in dir_, and the atomic save replaces whatever the previous
        // row left there.
        const QString path = dir_.filePath("doc.html");
        QVERIFY(saveFileAtomically(path, bytes));
        TextFileContent content;
        QString error;
        QVERIFY2(loadTextFile(path, content, &error), qPrintable(error));
        QCOMPARE(content.text, text);
        QCOMPARE(content.encoding, encoding);
        QCOMPARE(content.lineBreak, lineBreak);
        // Saving with the detected encoding and line break must turn each LF of the text back into
        // the break that was found, for example CR LF in the first row, and give the exact
        // original bytes.
        QVERIFY(saveTextFile(path, content, &error));
        QCOMPARE(readFile(path), bytes);
    }

    // The editor's documents through the file: read as the text they hold,
    // written back byte for byte while unedited, with the kind of file
    // taken from the name.
    void documentsThroughTheirFiles() {
        const QString page = dir_.filePath("page.html"), script = dir_.filePath("menu.js");
        const QByteArray bytes = "<meta charset=\"koi8-r\"><p>\xF0\xD2\xC9\xD7\xC5\xD4</p>\n";
        QVERIFY(saveFileAtomically(page, bytes));
        pagetext::DocumentFormat format;
        QByteArray utf8;
        QString error;
        // The page is read by the charset it declares (koi8-r here) and handed over as UTF-8, and
        // writing it back to the page gives the original bytes, so the declared charset is used
        // for saving too.
        QVERIFY2(loadUtf8File(page, format, utf8, &error), qPrintable(error));
        QCOMPARE(QString::fromUtf8(utf8), QString::fromUtf8("<meta charset=\"koi8-r\"><p>Привет</p>\n"));
        QCOMPARE(format.lineBreak, pagetext::LineBreak::Lf);
        QVERIFY(saveUtf8File(page, utf8, format, &error));
        QCOMPARE(readFile(page), bytes);
        // Saved as a script, which declares nothing: UTF-8 with a BOM.
        QVERIFY(saveUtf8File(script, utf8 + "!", format, &error));
        QCOMPARE(readFile(script), "\xEF\xBB\xBF" + utf8 + "!");
        QVERIFY(!loadUtf8File(dir_.filePath("missing.html"), format, utf8, &error));
        QVERIFY(error.contains("missing.html"));
    }

    // Also when all but a few bytes fit: the short write is an error, not
    // a shorter file.
    void failedSaveLeavesTheOriginal_data() {
        QTest::addColumn<int>("size");
        QTest::newRow("far beyond the limit") << 64 * 1024;
        // 4096 + 6 'x' characters are 4102 bytes in either encoding, six past the limit, so the
        // write fails only near its end.
        QTest::newRow("just beyond it") << 4096 + 6;
    }
    void failedSaveLeavesTheOriginal() {
        QFETCH(int, size);
        QTemporaryDir dir;
        const QString path = dir.filePath("keep.html");
        const QByteArray original = "<p>original</p>\r\n";
        QVERIFY(saveFileAtomically(path, original));
        TextFileContent content = pagetext::decodeText(original);
        content.text = QString(size, QLatin1Char('x'));
        QString error;
        {
            // The braces confine the limit to this save, so the reads and listing below run
            // without it.
            FileSizeLimit limit(4096);
            QVERIFY(!saveTextFile(path, content, &error));
        }
        QVERIFY(error.contains("keep.html"));
        QCOMPARE(readFile(path), original);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"keep.html"}); // no temporary left
    }

    void unreadableFilesAreErrors() {
        TextFileContent content;
        content.text = "unchanged";
        QString error;
        QVERIFY(!loadTextFile(dir_.filePath("missing.html"), content, &error));
        QVERIFY(error.contains("missing.html"));
        // A folder fails with an error that says it is one.
        QVERIFY(!loadTextFile(dir_.path(), content, &error));
        QVERIFY(error.contains("folder"));
        // Refused at once, never waited on: a pipe nothing writes to, a device.
        const QString pipe = dir_.filePath("pipe.html");
        QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        for (const QString& path : {pipe, QStringLiteral("/dev/zero")}) {
            QVERIFY(!loadTextFile(path, content, &error));
            QVERIFY2(error.contains(path) && error.contains("not a regular file"), qPrintable(error));
        }
        // None of the failed loads changed content, so a failure leaves what the caller held.
        QCOMPARE(content.text, QString("unchanged"));
        // An atomic save into a folder that does not exist fails and reports why.
        QVERIFY(!saveFileAtomically(dir_.filePath("no/such/folder.html"), "x", &error));
        QVERIFY(!error.isEmpty());
    }
};

OLV_TEST_GUILESS_MAIN(TestTextFile)
#include "tst_textfile.moc"
