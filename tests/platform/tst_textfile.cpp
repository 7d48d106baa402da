#include "platform/TextFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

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
        QCOMPARE(toLf("1\r\n2\r3\n"), QString("1\n2\n3\n"));
    }

    void latin1TextThatOutgrowsItIsSavedAsUtf8() {
        TextFileContent content = decodeText("caf\xe9\r\n");
        QCOMPARE(content.encoding, TextEncoding::Latin1);
        content.text += QString::fromUtf8("€ 5\n");
        const QByteArray bytes = encodeText(content);
        QCOMPARE(bytes, QByteArray("caf\xc3\xa9\r\n\xe2\x82\xac 5\r\n"));
        QCOMPARE(decodeText(bytes).text, content.text);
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
