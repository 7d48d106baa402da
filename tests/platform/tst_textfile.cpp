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
        const auto utf8 = TextEncoding::Utf8, ansi = TextEncoding::Windows1252;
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
        const auto utf8 = TextEncoding::Utf8, ansi = TextEncoding::Windows1252;
        QTest::newRow("mixed breaks") << QByteArray("a\r\nb\nc\r\nd\re") << ansi << LineBreak::CrLf
                                      << QString("a\r\nb\nc\r\nd\re");
        QTest::newRow("one lone LF among CR LF") << QByteArray("<p>\r\n<b>\n</p>\r\n") << ansi << LineBreak::CrLf
                                                 << QString("<p>\r\n<b>\n</p>\r\n");
        QTest::newRow("CR and LF apart") << QByteArray("\n\r") << ansi << LineBreak::Lf << QString("\n\r");
        QTest::newRow("NUL bytes, mixed breaks") << QByteArray("\0\r\n\0\n", 5) << ansi << LineBreak::CrLf
                                                 << QString::fromLatin1("\0\r\n\0\n", 5);
        // A picture: not UTF-8, so windows-1252, whose 256 characters hold
        // any byte.
        QTest::newRow("PNG header") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << ansi << LineBreak::CrLf
                                    << QString::fromUtf8("\u2030PNG\r\n\x1a\n\0\0\0\rIHDR", 18);
        QTest::newRow("UTF-16 LE") << QByteArray("\xff\xfe<\0p\0>\0\xe9\0\r\0\n\0\x3d\xd8\x00\xde\n\0", 20)
                                   << TextEncoding::Utf16LE << LineBreak::CrLf
                                   << QString::fromUtf8("<p>\u00e9\r\n\U0001F600\n");
        QTest::newRow("UTF-16 BE, BOM in the text") << QByteArray("\xfe\xff\xfe\xff\0a\0\r", 8) << TextEncoding::Utf16BE
                                                    << LineBreak::Cr << QString(QChar(0xFEFF)) + "a\r";
        QTest::newRow("UTF-32 LE") << QByteArray("\xff\xfe\0\0a\0\0\0\0\xf6\x01\0", 12) << TextEncoding::Utf32LE
                                   << LineBreak::CrLf << QString::fromUtf8("a\U0001F600");
        QTest::newRow("UTF-32 BE") << QByteArray("\0\0\xfe\xff\0\0\0\n", 8) << TextEncoding::Utf32BE << LineBreak::Lf
                                   << QString("\n");
        QTest::newRow("UTF-16 with a lone surrogate") << QByteArray("\xff\xfe\x00\xd8" "a\0", 6) << ansi
                                                      << LineBreak::CrLf << QString::fromLatin1("\xff\xfe\x00\xd8" "a\0", 6);
        QTest::newRow("UTF-16 cut in a unit") << QByteArray("\xff\xfe" "a\0b", 5) << ansi << LineBreak::CrLf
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
    // encoding; windows-1252 while it fits, else UTF-8 with a BOM, since a
    // browser would read plain UTF-8 as windows-1252.
    void encodesTheEditorsText_data() {
        QTest::addColumn<QByteArray>("utf8");
        QTest::addColumn<TextEncoding>("encoding");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("breaks untouched") << QByteArray("a\nb\r\nc\r") << TextEncoding::Utf8
                                          << QByteArray("a\nb\r\nc\r");
        QTest::newRow("windows-1252") << QByteArray("caf\xc3\xa9 \xc3\xbf \xe2\x82\xac\n") << TextEncoding::Windows1252
                                      << QByteArray("caf\xe9 \xff \x80\n");
        QTest::newRow("beyond windows-1252") << QByteArray("\xc3\xa9\xe2\x86\x92") << TextEncoding::Windows1252
                                             << QByteArray("\xef\xbb\xbf\xc3\xa9\xe2\x86\x92");
        QTest::newRow("UTF-16 BE") << QByteArray("\xe2\x82\xac\r\n") << TextEncoding::Utf16BE
                                   << QByteArray("\xfe\xff\x20\xac\0\r\0\n", 8);
        QTest::newRow("not UTF-8") << QByteArray("a\xff\n") << TextEncoding::Utf8
                                   << QByteArray("\xef\xbb\xbf" "a\xef\xbf\xbd\n");
    }
    void encodesTheEditorsText() {
        QFETCH(QByteArray, utf8);
        QFETCH(TextEncoding, encoding);
        QFETCH(QByteArray, expected);
        TextFileContent format;
        format.encoding = encoding;
        QCOMPARE(encodeUtf8(utf8, format), expected);
    }

    // A document is read by its declaration, else as UTF-8 when it is UTF-8
    // beyond ASCII, else as windows-1252, and written back byte for byte;
    // after an edit its bytes read back as the edited text, in its encoding
    // while a browser reads them so, else as UTF-8 with a BOM.
    void documentsKeepTheirEncoding_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<TextEncoding>("encoding");
        QTest::addColumn<QString>("text");   // as read
        QTest::addColumn<QString>("edited"); // the author's text then
        QTest::addColumn<QByteArray>("saved");
        const auto utf8 = TextEncoding::Utf8, ansi = TextEncoding::Windows1252;
        const QString meta1252 = "<meta charset=\"windows-1252\">";
        QTest::newRow("new page") << QByteArray() << ansi << "" << QString::fromUtf8("café €5")
                                  << QByteArray("caf\xe9 \x80" "5");
        QTest::newRow("ASCII, then beyond windows-1252") << QByteArray("<p>") << ansi << "<p>"
                                                         << QString::fromUtf8("<p>\u2192")
                                                         << QByteArray("\xef\xbb\xbf<p>\xe2\x86\x92");
        QTest::newRow("typed bytes that would read as UTF-8") << QByteArray("<p>") << ansi << "<p>"
                                                              << QString::fromUtf8("<p>Ã©")
                                                              << QByteArray("\xef\xbb\xbf<p>\xc3\x83\xc2\xa9");
        QTest::newRow("8-bit, no declaration") << QByteArray("caf\xe9 \x80" "5 \x93q\x94") << ansi
                                               << QString::fromUtf8("café €5 “q”") << QString::fromUtf8("café €5 “q” ü")
                                               << QByteArray("caf\xe9 \x80" "5 \x93q\x94 \xfc");
        QTest::newRow("bytes windows-1252 leaves unassigned") << QByteArray("\x81\x8d\x8f\x90\x9d") << ansi
                                                             << QString::fromUtf8("\u0081\u008d\u008f\u0090\u009d")
                                                             << QString::fromUtf8("\u0081\u008d\u008f\u0090\u009d!")
                                                             << QByteArray("\x81\x8d\x8f\x90\x9d!");
        QTest::newRow("UTF-8, no declaration") << QByteArray("caf\xc3\xa9") << utf8 << QString::fromUtf8("café")
                                               << QString::fromUtf8("café €")
                                               << QByteArray("\xef\xbb\xbf" "caf\xc3\xa9 \xe2\x82\xac");
        QTest::newRow("meta charset over UTF-8 bytes")
            << (meta1252 + QString::fromUtf8("café")).toUtf8() << ansi << meta1252 + QString::fromUtf8("cafÃ©")
            << meta1252 + QString::fromUtf8("cafÃ© é") << (meta1252.toUtf8() + "caf\xc3\xa9 \xe9");
        QTest::newRow("iso-8859-1 is windows-1252") << QByteArray("<META CHARSET=ISO-8859-1>\x80") << ansi
                                                    << QString::fromUtf8("<META CHARSET=ISO-8859-1>€")
                                                    << QString::fromUtf8("<META CHARSET=ISO-8859-1>€€")
                                                    << QByteArray("<META CHARSET=ISO-8859-1>\x80\x80");
        QTest::newRow("http-equiv")
            << QByteArray("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">\xe2\x82\xac")
            << utf8 << QString::fromUtf8("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">€")
            << QString::fromUtf8("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">\u2192")
            << QByteArray("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">\xe2\x86\x92");
        QTest::newRow("content without http-equiv declares nothing")
            << QByteArray("<meta content=\"charset=windows-1252\">\xc3\xa9") << utf8
            << QString::fromUtf8("<meta content=\"charset=windows-1252\">é")
            << QString::fromUtf8("<meta content=\"charset=windows-1252\">éé")
            << QByteArray("\xef\xbb\xbf<meta content=\"charset=windows-1252\">\xc3\xa9\xc3\xa9");
        QTest::newRow("in a comment declares nothing")
            << QByteArray("<!-- <meta charset=windows-1252> -->\xc3\xa9") << utf8
            << QString::fromUtf8("<!-- <meta charset=windows-1252> -->é")
            << QString::fromUtf8("<!-- <meta charset=windows-1252> -->é") << QByteArray("<!-- <meta charset=windows-1252> -->\xc3\xa9");
        QTest::newRow("past the first 1024 bytes declares nothing")
            << QByteArray(1024, ' ') + "<meta charset=windows-1252>\xc3\xa9" << utf8
            << QString(1024, ' ') + QString::fromUtf8("<meta charset=windows-1252>é")
            << QString(1024, ' ') + QString::fromUtf8("<meta charset=windows-1252>é")
            << QByteArray(1024, ' ') + "<meta charset=windows-1252>\xc3\xa9";
        // Edited, it becomes what it says.
        QTest::newRow("declared UTF-8 that is not") << QByteArray("<meta charset=utf-8>caf\xe9") << ansi
                                                    << QString::fromUtf8("<meta charset=utf-8>café")
                                                    << QString::fromUtf8("<meta charset=utf-8>café!")
                                                    << QByteArray("<meta charset=utf-8>caf\xc3\xa9!");
        QTest::newRow("XML declaration") << QByteArray("<?xml version=\"1.0\" encoding='ISO-8859-1'?>\n<p>\xe9</p>") << ansi
                                         << QString::fromUtf8("<?xml version=\"1.0\" encoding='ISO-8859-1'?>\n<p>é</p>")
                                         << QString::fromUtf8("<?xml version=\"1.0\" encoding='ISO-8859-1'?>\n<p>é</p>")
                                         << QByteArray("<?xml version=\"1.0\" encoding='ISO-8859-1'?>\n<p>\xe9</p>");
        QTest::newRow("Shift_JIS") << QByteArray("<meta charset=\"shift_jis\"><p>\x93\xfa\x96\x7b</p>")
                                   << TextEncoding::Other << QString::fromUtf8("<meta charset=\"shift_jis\"><p>日本</p>")
                                   << QString::fromUtf8("<meta charset=\"shift_jis\"><p>日本語</p>")
                                   << QByteArray("<meta charset=\"shift_jis\"><p>\x93\xfa\x96\x7b\x8c\xea</p>");
        // Written without it, the page would read back as other text.
        QTest::newRow("declared encoding that cannot hold a character")
            << meta1252.toUtf8() << ansi << meta1252 << meta1252 + QString::fromUtf8("\u2192")
            << "\xef\xbb\xbf" + meta1252.toUtf8() + "\xe2\x86\x92";
        QTest::newRow("declaration added") << QByteArray("<p>caf\xe9</p>") << ansi << QString::fromUtf8("<p>café</p>")
                                           << QString::fromUtf8("<meta charset=\"utf-8\"><p>café</p>")
                                           << QByteArray("<meta charset=\"utf-8\"><p>caf\xc3\xa9</p>");
        QTest::newRow("UTF-8 with a BOM") << QByteArray("\xef\xbb\xbf<p>") << utf8 << "<p>"
                                          << QString::fromUtf8("<p>é") << QByteArray("\xef\xbb\xbf<p>\xc3\xa9");
    }
    void documentsKeepTheirEncoding() {
        QFETCH(QByteArray, bytes);
        QFETCH(TextEncoding, encoding);
        QFETCH(QString, text);
        QFETCH(QString, edited);
        QFETCH(QByteArray, saved);
        QByteArray utf8;
        const TextFileContent format = decodeUtf8(bytes, utf8);
        QCOMPARE(format.encoding, encoding);
        QCOMPARE(QString::fromUtf8(utf8), text);
        QCOMPARE(encodeUtf8(utf8, format), bytes);
        QCOMPARE(encodeUtf8(edited.toUtf8(), format), saved);
        QByteArray again;
        decodeUtf8(saved, again);
        QCOMPARE(QString::fromUtf8(again), edited);
    }

    // Which declaration counts depends on the kind of file, and so does
    // what a browser reads without one: a page is windows-1252, an XML
    // file UTF-8, and a style sheet or script whatever its page is, so only
    // ASCII or a BOM reads alike in all of them.
    void kindsOfFile_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text"); // as read
        QTest::addColumn<QString>("edited");
        QTest::addColumn<QByteArray>("saved");
        const QByteArray bom = "\xef\xbb\xbf";
        QTest::newRow("style sheet's @charset") << "look.css" << QByteArray("@charset \"iso-8859-2\";\n/* \xb1 */")
                                                << QString::fromUtf8("@charset \"iso-8859-2\";\n/* ą */")
                                                << QString::fromUtf8("@charset \"iso-8859-2\";\n/* ąš */")
                                                << QByteArray("@charset \"iso-8859-2\";\n/* \xb1\xb9 */");
        QTest::newRow("@charset in a page") << "page.html" << QByteArray("@charset \"iso-8859-2\";<p>\xb1</p>")
                                            << QString::fromUtf8("@charset \"iso-8859-2\";<p>±</p>")
                                            << QString::fromUtf8("@charset \"iso-8859-2\";<p>±é</p>")
                                            << QByteArray("@charset \"iso-8859-2\";<p>\xb1\xe9</p>");
        QTest::newRow("XML file's declaration")
            << "data.xml" << QByteArray("<?xml version=\"1.0\" encoding=\"latin2\"?><a>\xb1</a>")
            << QString::fromUtf8("<?xml version=\"1.0\" encoding=\"latin2\"?><a>ą</a>")
            << QString::fromUtf8("<?xml version=\"1.0\" encoding=\"latin2\"?><a>ąš</a>")
            << QByteArray("<?xml version=\"1.0\" encoding=\"latin2\"?><a>\xb1\xb9</a>");
        // Some browsers follow it in a page too: only a BOM reads alike.
        QTest::newRow("XML declaration in a page")
            << "page.html" << QByteArray("<?xml version=\"1.0\" encoding=\"latin2\"?><p>\xb1</p>")
            << QString::fromUtf8("<?xml version=\"1.0\" encoding=\"latin2\"?><p>±</p>")
            << QString::fromUtf8("<?xml version=\"1.0\" encoding=\"latin2\"?><p>±!</p>")
            << bom + "<?xml version=\"1.0\" encoding=\"latin2\"?><p>\xc2\xb1!</p>";
        QTest::newRow("XML file without a declaration") << "data.xml" << QByteArray("<a/>") << "<a/>"
                                                        << QString::fromUtf8("<a>é</a>") << QByteArray("<a>\xc3\xa9</a>");
        QTest::newRow("script beyond ASCII") << "menu.js" << QByteArray("alert('a');") << "alert('a');"
                                             << QString::fromUtf8("alert('é');") << bom + "alert('\xc3\xa9');";
        QTest::newRow("8-bit script") << "menu.js" << QByteArray("alert('\xe9');") << QString::fromUtf8("alert('é');")
                                      << QString::fromUtf8("alert('é!');") << bom + "alert('\xc3\xa9!');";
        QTest::newRow("style sheet without @charset") << "look.css" << QByteArray("p {}") << "p {}"
                                                      << QString::fromUtf8("p { content: 'é' }")
                                                      << bom + "p { content: '\xc3\xa9' }";
        // Browsers change to a declaration met further on.
        const QByteArray head = "<title>" + QByteArray(1100, 'x') + "</title>";
        QTest::newRow("a <meta> past the first 1024 bytes")
            << "page.html" << head + "<meta charset=utf-8>" << QString(head + "<meta charset=utf-8>")
            << QString(head + "<meta charset=utf-8>") + QString::fromUtf8("é")
            << bom + head + "<meta charset=utf-8>\xc3\xa9";
        // Browsers would show one U+FFFD for the page: only a BOM reads.
        QTest::newRow("a label of the replacement encoding")
            << "page.html" << QByteArray("<meta charset=iso-2022-kr><p>caf\xe9") << QString::fromUtf8("<meta charset=iso-2022-kr><p>café")
            << QString::fromUtf8("<meta charset=iso-2022-kr><p>café!") << bom + "<meta charset=iso-2022-kr><p>caf\xc3\xa9!";
        QTest::newRow("a label with a stray byte")
            << "page.html" << QByteArray("<meta charset=\"iso8859\xee" "5\"><p>\xe9")
            << QString::fromUtf8("<meta charset=\"iso8859î5\"><p>é")
            << QString::fromUtf8("<meta charset=\"iso8859î5\"><p>éΩ")
            << bom + "<meta charset=\"iso8859\xc3\xae" "5\"><p>\xc3\xa9\xce\xa9";
        QTest::newRow("windows-874") << "page.html" << QByteArray("<meta charset=tis-620><p>\xc0\xd2\xc9\xd2\xe4\xb7\xc2")
                                     << QString::fromUtf8("<meta charset=tis-620><p>ภาษาไทย")
                                     << QString::fromUtf8("<meta charset=tis-620><p>ภาษาไทยก")
                                     << QByteArray("<meta charset=tis-620><p>\xc0\xd2\xc9\xd2\xe4\xb7\xc2\xa1");
        QTest::newRow("iso-8859-9 is windows-1254") << "page.html" << QByteArray("<meta charset=latin5><p>\x80\xf0")
                                                    << QString::fromUtf8("<meta charset=latin5><p>€ğ")
                                                    << QString::fromUtf8("<meta charset=latin5><p>€ğŞ")
                                                    << QByteArray("<meta charset=latin5><p>\x80\xf0\xde");
        // windows-1252 bytes that begin like a BOM.
        for (const char* start : {"ÿþ", "þÿ", "ï»¿"})
            QTest::addRow("a page beginning %s", start)
                << "page.html" << QByteArray("<p>") << "<p>" << QString::fromUtf8(start) + "<p>"
                << bom + QString::fromUtf8(start).toUtf8() + "<p>";
    }
    void kindsOfFile() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(QString, edited);
        QFETCH(QByteArray, saved);
        const FileKind kind = fileKindOf(name);
        QByteArray utf8;
        const TextFileContent format = decodeUtf8(bytes, utf8, kind);
        QCOMPARE(QString::fromUtf8(utf8), text);
        QCOMPARE(encodeUtf8(utf8, format), bytes);
        QCOMPARE(encodeUtf8(edited.toUtf8(), format), saved);
        QByteArray again;
        decodeUtf8(saved, again, kind);
        QCOMPARE(QString::fromUtf8(again), edited);
    }

    void breaksConvert() {
        QCOMPARE(withLineBreaks("a\nb\r\nc\rd", LineBreak::CrLf), QByteArray("a\r\nb\r\nc\r\nd"));
        QCOMPARE(withLineBreaks("a\nb\r\nc\rd", LineBreak::Cr), QByteArray("a\rb\rc\rd"));
        QCOMPARE(toLf(QByteArray("a\r\nb\rc\n")), QByteArray("a\nb\nc\n"));
    }

    void windows1252TextThatOutgrowsItIsSavedAsUtf8() {
        TextFileContent content = decodeText("caf\xe9\r\n");
        QCOMPARE(content.encoding, TextEncoding::Windows1252);
        content.text += QString::fromUtf8("\u2192 5\n");
        const QByteArray bytes = encodeText(content);
        QCOMPARE(bytes, QByteArray("caf\xc3\xa9\r\n\xe2\x86\x92 5\r\n"));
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
