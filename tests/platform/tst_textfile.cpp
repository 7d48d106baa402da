#include "platform/TextFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <random>
#include <sys/stat.h>
#include "tests/support/Files.h"

using namespace platform;

Q_DECLARE_METATYPE(TextEncoding)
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
        QTest::addColumn<TextEncoding>("encoding");
        QTest::addColumn<LineBreak>("lineBreak");
        QTest::addColumn<QString>("text");
        const auto utf8 = TextEncoding::Utf8, latin1 = TextEncoding::Latin1;
        QTest::newRow("UTF-8, CR LF") << QByteArray("<p>Gr\xc3\xbc\xc3\x9f" "e</p>\r\n<p>\xe2\x82\xac</p>\r\n")
                                      << utf8 << LineBreak::CrLf << QString::fromUtf8("<p>Grüße</p>\n<p>€</p>\n");
        QTest::newRow("UTF-8, LF") << QByteArray("a\nb\n\nc") << utf8 << LineBreak::Lf << QString("a\nb\n\nc");
        QTest::newRow("CR only") << QByteArray("a\rb\r") << utf8 << LineBreak::Cr << QString("a\nb\n");
        QTest::newRow("Latin-1, CR LF") << QByteArray("caf\xe9\r\nna\xefve\r\n") << latin1 << LineBreak::CrLf
                                        << QString::fromUtf8("café\nnaïve\n");
        QTest::newRow("Latin-1, LF") << QByteArray("\xa9 2000\n") << latin1 << LineBreak::Lf
                                     << QString::fromUtf8("© 2000\n");
        QTest::newRow("UTF-8 cut off at the end") << QByteArray("abc\xc3") << latin1 << LineBreak::CrLf
                                                  << QString::fromLatin1("abc\xc3");
        QTest::newRow("surrogate in UTF-8 form") << QByteArray("\xed\xa0\x80") << latin1 << LineBreak::CrLf
                                                 << QString::fromLatin1("\xed\xa0\x80");
        QTest::newRow("BOM") << QByteArray("\xef\xbb\xbfhi\r\n") << utf8 << LineBreak::CrLf << QString("hi\n");
        QTest::newRow("two BOMs") << QByteArray("\xef\xbb\xbf\xef\xbb\xbfhi") << utf8 << LineBreak::CrLf
                                  << QString(QChar(0xFEFF)) + "hi";
        QTest::newRow("NUL byte") << QByteArray("a\0b\n", 4) << utf8 << LineBreak::Lf << QString("a") + QChar(0) + "b\n";
        QTest::newRow("empty") << QByteArray() << utf8 << LineBreak::CrLf << QString();
        QTest::newRow("no line break") << QByteArray("<html>") << utf8 << LineBreak::CrLf << QString("<html>");
    }
    void roundTripsByteForByte() {
        QFETCH(QByteArray, bytes);
        QFETCH(TextEncoding, encoding);
        QFETCH(LineBreak, lineBreak);
        QFETCH(QString, text);
        const QString path = dir_.filePath("doc.html");
        QVERIFY(saveFileAtomically(path, bytes));
        TextFileContent content;
        QString error;
        QVERIFY2(loadTextFile(path, content, &error), qPrintable(error));
        QCOMPARE(content.text, text);
        QCOMPARE(content.encoding, encoding);
        QCOMPARE(content.lineBreak, lineBreak);
        QVERIFY(saveTextFile(path, content, &error));
        QCOMPARE(readFile(path), bytes);
    }

    void mixedBreaksTakeTheCommonest() {
        const TextFileContent content = decodeText("a\r\nb\nc\r\nd");
        QCOMPARE(content.lineBreak, LineBreak::CrLf);
        QCOMPARE(content.text, QString("a\nb\nc\nd"));
        QCOMPARE(encodeText(content), QByteArray("a\r\nb\r\nc\r\nd"));
        QCOMPARE(toLf(QString("1\r\n2\r3\n")), QString("1\n2\n3\n"));
    }

    // The editor's path: whatever a file holds comes back byte for byte,
    // decoded by what it is.
    void unchangedFilesWriteBackAsTheyWere_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<TextEncoding>("encoding");
        QTest::addColumn<LineBreak>("lineBreak");
        QTest::addColumn<QString>("text"); // as the editor holds it
        const auto utf8 = TextEncoding::Utf8, latin1 = TextEncoding::Latin1;
        QTest::newRow("mixed breaks") << QByteArray("a\r\nb\nc\r\nd\re") << utf8 << LineBreak::CrLf
                                      << QString("a\r\nb\nc\r\nd\re");
        QTest::newRow("one lone LF among CR LF") << QByteArray("<p>\r\n<b>\n</p>\r\n") << utf8 << LineBreak::CrLf
                                                 << QString("<p>\r\n<b>\n</p>\r\n");
        QTest::newRow("CR and LF apart") << QByteArray("\n\r") << utf8 << LineBreak::Lf << QString("\n\r");
        QTest::newRow("NUL bytes, mixed breaks") << QByteArray("\0\r\n\0\n", 5) << utf8 << LineBreak::CrLf
                                                 << QString::fromLatin1("\0\r\n\0\n", 5);
        // A picture: not UTF-8, so Latin-1, whose 256 characters hold any byte.
        QTest::newRow("PNG header") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << latin1 << LineBreak::CrLf
                                    << QString::fromLatin1("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
        QTest::newRow("UTF-16 LE") << QByteArray("\xff\xfe<\0p\0>\0\xe9\0\r\0\n\0\x3d\xd8\x00\xde\n\0", 20)
                                   << TextEncoding::Utf16LE << LineBreak::CrLf
                                   << QString::fromUtf8("<p>\u00e9\r\n\U0001F600\n");
        QTest::newRow("UTF-16 BE, BOM in the text") << QByteArray("\xfe\xff\xfe\xff\0a\0\r", 8) << TextEncoding::Utf16BE
                                                    << LineBreak::Cr << QString(QChar(0xFEFF)) + "a\r";
        QTest::newRow("UTF-32 LE") << QByteArray("\xff\xfe\0\0a\0\0\0\0\xf6\x01\0", 12) << TextEncoding::Utf32LE
                                   << LineBreak::CrLf << QString::fromUtf8("a\U0001F600");
        QTest::newRow("UTF-32 BE") << QByteArray("\0\0\xfe\xff\0\0\0\n", 8) << TextEncoding::Utf32BE << LineBreak::Lf
                                   << QString("\n");
        QTest::newRow("UTF-16 with a lone surrogate") << QByteArray("\xff\xfe\x00\xd8" "a\0", 6) << latin1
                                                      << LineBreak::CrLf << QString::fromLatin1("\xff\xfe\x00\xd8" "a\0", 6);
        QTest::newRow("UTF-16 cut in a unit") << QByteArray("\xff\xfe" "a\0b", 5) << latin1 << LineBreak::CrLf
                                              << QString::fromLatin1("\xff\xfe" "a\0b", 5);
        QTest::newRow("noncharacters") << QByteArray("\xef\xbf\xbe\xef\xb7\x90\xf0\x9f\xbf\xbf") << utf8
                                       << LineBreak::CrLf << QString::fromUtf8("\ufffe\ufdd0\U0001FFFF");
    }
    void unchangedFilesWriteBackAsTheyWere() {
        QFETCH(QByteArray, bytes);
        QFETCH(TextEncoding, encoding);
        QFETCH(LineBreak, lineBreak);
        QFETCH(QString, text);
        const QString path = dir_.filePath("page.html");
        QVERIFY(saveFileAtomically(path, bytes));
        TextFileContent format;
        QByteArray utf8;
        QString error;
        QVERIFY2(loadUtf8File(path, format, utf8, &error), qPrintable(error));
        QCOMPARE(format.encoding, encoding);
        QCOMPARE(format.lineBreak, lineBreak);
        QCOMPARE(utf8, text.toUtf8());
        QVERIFY(saveUtf8File(path, utf8, format, &error));
        QCOMPARE(readFile(path), bytes);
        // The settings path reads the same text, each break as LF.
        QCOMPARE(decodeText(bytes).text, toLf(text));
    }

    // Random bytes, as a file of any kind may hold.
    void randomBytesWriteBackAsTheyWere() {
        std::mt19937 random(25);
        for (int round = 0; round < 50; ++round) {
            QByteArray bytes(4096, Qt::Uninitialized);
            for (char& c : bytes)
                c = char(random() % 4 == 0 ? "\r\n\0"[random() % 3] : random());
            QByteArray utf8;
            const TextFileContent format = decodeUtf8(bytes, utf8);
            QCOMPARE(encodeUtf8(utf8, format), bytes);
        }
    }

    // Text written into a file keeps its line breaks and takes the file's
    // encoding; Latin-1 while it fits.
    void encodesTheEditorsText_data() {
        QTest::addColumn<QByteArray>("utf8");
        QTest::addColumn<TextEncoding>("encoding");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("breaks untouched") << QByteArray("a\nb\r\nc\r") << TextEncoding::Utf8
                                          << QByteArray("a\nb\r\nc\r");
        QTest::newRow("Latin-1") << QByteArray("caf\xc3\xa9 \xc3\xbf\n") << TextEncoding::Latin1
                                 << QByteArray("caf\xe9 \xff\n");
        QTest::newRow("beyond Latin-1") << QByteArray("\xc3\xa9\xe2\x82\xac") << TextEncoding::Latin1
                                        << QByteArray("\xc3\xa9\xe2\x82\xac");
        QTest::newRow("UTF-16 BE") << QByteArray("\xe2\x82\xac\r\n") << TextEncoding::Utf16BE
                                   << QByteArray("\xfe\xff\x20\xac\0\r\0\n", 8);
        QTest::newRow("not UTF-8") << QByteArray("a\xff\n") << TextEncoding::Utf8 << QByteArray("a\xef\xbf\xbd\n");
    }
    void encodesTheEditorsText() {
        QFETCH(QByteArray, utf8);
        QFETCH(TextEncoding, encoding);
        QFETCH(QByteArray, expected);
        TextFileContent format;
        format.encoding = encoding;
        QCOMPARE(encodeUtf8(utf8, format), expected);
    }

    void breaksConvert() {
        QCOMPARE(withLineBreaks("a\nb\r\nc\rd", LineBreak::CrLf), QByteArray("a\r\nb\r\nc\r\nd"));
        QCOMPARE(withLineBreaks("a\nb\r\nc\rd", LineBreak::Cr), QByteArray("a\rb\rc\rd"));
        QCOMPARE(toLf(QByteArray("a\r\nb\rc\n")), QByteArray("a\nb\nc\n"));
    }

    void latin1TextThatOutgrowsItIsSavedAsUtf8() {
        TextFileContent content = decodeText("caf\xe9\r\n");
        QCOMPARE(content.encoding, TextEncoding::Latin1);
        content.text += QString::fromUtf8("€ 5\n");
        const QByteArray bytes = encodeText(content);
        QCOMPARE(bytes, QByteArray("caf\xc3\xa9\r\n\xe2\x82\xac 5\r\n"));
        QCOMPARE(decodeText(bytes).text, content.text);
    }

    // UTF-16 text whose first character is U+0000 would write a UTF-32
    // BOM: it goes out as UTF-8 instead and reads back as the same text.
    void wideTextThatWouldReadBackOtherwiseIsSavedAsUtf8() {
        TextFileContent content;
        content.encoding = TextEncoding::Utf16LE;
        content.lineBreak = LineBreak::Lf;
        // As UTF-32 after that BOM: "a".
        content.text = QString(QChar(0)) + QLatin1Char('a') + QChar(0);
        const QByteArray bytes = encodeText(content);
        QCOMPARE(decodeText(bytes).text, content.text);
        QCOMPARE(decodeText(bytes).encoding, TextEncoding::Utf8);
    }

    // Also when all but a few bytes fit: the short write is an error, not
    // a shorter file.
    void failedSaveLeavesTheOriginal_data() {
        QTest::addColumn<int>("size");
        QTest::newRow("far beyond the limit") << 64 * 1024;
        QTest::newRow("just beyond it") << 4096 + 6;
    }
    void failedSaveLeavesTheOriginal() {
        QFETCH(int, size);
        QTemporaryDir dir;
        const QString path = dir.filePath("keep.html");
        const QByteArray original = "<p>original</p>\r\n";
        QVERIFY(saveFileAtomically(path, original));
        TextFileContent content = decodeText(original);
        content.text = QString(size, QLatin1Char('x'));
        QString error;
        {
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
        QVERIFY(!loadTextFile(dir_.path(), content, &error));
        QVERIFY(error.contains("folder"));
        // Refused at once, never waited on: a pipe nothing writes to, a device.
        const QString pipe = dir_.filePath("pipe.html");
        QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        for (const QString& path : {pipe, QStringLiteral("/dev/zero")}) {
            QVERIFY(!loadTextFile(path, content, &error));
            QVERIFY2(error.contains(path) && error.contains("not a regular file"), qPrintable(error));
        }
        QCOMPARE(content.text, QString("unchanged"));
        QVERIFY(!saveFileAtomically(dir_.filePath("no/such/folder.html"), "x", &error));
        QVERIFY(!error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestTextFile)
#include "tst_textfile.moc"
