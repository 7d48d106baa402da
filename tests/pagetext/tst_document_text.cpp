/*
 * Tests the round trip between a document's raw bytes and the UTF-8 text the editor edits.
 * decodeUtf8 returns that text together with a DocumentFormat holding the encoding and line break,
 * and encodeUtf8 turns text back into bytes under that format. Unchanged text must give back the
 * input exactly, including stray bytes, mixed breaks and sequences shown as U+FFFD. Edited text
 * keeps the original encoding only in the cases the tables list and is otherwise saved as UTF-8
 * with a BOM, and every save is decoded again to prove it reads as typed. Further slots cover
 * FileKind, xmllint reading UTF-16 saves, the settings codec and line-break helpers.
 */
#include "pagetext/Detector.h"
#include "pagetext/DocumentText.h"
#include "pagetext/SettingsText.h"
#include "tests/support/Files.h"
#include "tests/support/Requirements.h"
#include "tests/support/Suites.h"
#include "MetaTypes.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <random>

using namespace pagetext;

namespace {

// Prefixed to an expected save wherever the document does not keep its own encoding. A file
// starting with these three bytes reads as UTF-8.
const QByteArray kUtf8Bom = "\xEF\xBB\xBF";

} // namespace

// A document's bytes as the text the editor shows, and the edited text as
// the bytes it writes.
class TestDocumentText : public QObject {
    Q_OBJECT

private slots:
    // Whatever a file holds comes back byte for byte while its text is
    // unchanged, decoded by what it is.
    void unchangedDocumentsWriteBackAsTheyWere_data() {
        // The file exactly as it sits on disk.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Encoding>("encoding"); // None: as the detector guesses
        // The break kind the format must record, even when the text mixes several kinds.
        QTest::addColumn<LineBreak>("lineBreak");
        QTest::addColumn<QString>("text"); // as the editor holds it; empty: the detector's reading
        // ascii is an alias for Encoding::Windows1252, the encoding these rows expect for
        // pure-ASCII input.
        const auto utf8 = Encoding::Utf8, ascii = Encoding::Windows1252, guess = Encoding::None;
        // Mixed CR LF, LF and CR: the format records CrLf, yet the text keeps every break as it
        // was. The expected text is therefore the raw bytes, and nothing is normalised to LF.
        QTest::newRow("mixed breaks") << QByteArray("a\r\nb\nc\r\nd\re") << ascii << LineBreak::CrLf
                                      << QString("a\r\nb\nc\r\nd\re");
        // A single LF among CR LF pairs still yields CrLf, and the lone LF comes back unchanged on
        // write.
        QTest::newRow("one lone LF among CR LF") << QByteArray("<p>\r\n<b>\n</p>\r\n") << ascii << LineBreak::CrLf
                                                 << QString("<p>\r\n<b>\n</p>\r\n");
        // LF then CR is two breaks, not one reversed pair. LF comes first here and the format is
        // Lf.
        QTest::newRow("CR and LF apart") << QByteArray("\n\r") << ascii << LineBreak::Lf << QString("\n\r");
        // NUL bytes stay in the text as U+0000. The explicit length 5 is needed because the
        // literal holds NULs, which would otherwise cut it short.
        QTest::newRow("NUL bytes, mixed breaks") << QByteArray("\0\r\n\0\n", 5) << ascii << LineBreak::CrLf
                                                 << QString::fromLatin1("\0\r\n\0\n", 5);
        // A picture: read as the detector guesses, written back as it was.
        QTest::newRow("PNG header") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << guess << LineBreak::CrLf
                                    << QString();
        // The UTF-16 LE BOM is not part of the text. A surrogate pair decodes to one emoji, and
        // the CR LF decides the break kind.
        QTest::newRow("UTF-16 LE") << QByteArray("\xff\xfe<\0p\0>\0\xe9\0\r\0\n\0\x3d\xd8\x00\xde\n\0", 20)
                                   << Encoding::Utf16Le << LineBreak::CrLf
                                   << QString::fromUtf8("<p>\u00e9\r\n\U0001F600\n");
        // Two BOMs: the first selects UTF-16 BE and is dropped, while the second stays in the text
        // as U+FEFF. A lone CR gives LineBreak::Cr.
        QTest::newRow("UTF-16 BE, BOM in the text") << QByteArray("\xfe\xff\xfe\xff\0a\0\r", 8) << Encoding::Utf16Be
                                                    << LineBreak::Cr << QString(QChar(0xFEFF)) + "a\r";
        // The two zero bytes after FF FE make this UTF-32 LE rather than UTF-16 LE. With no break
        // at all, the format reports CrLf, as in the other rows without breaks.
        QTest::newRow("UTF-32 LE") << QByteArray("\xff\xfe\0\0a\0\0\0\0\xf6\x01\0", 12) << Encoding::Utf32Le
                                   << LineBreak::CrLf << QString::fromUtf8("a\U0001F600");
        // UTF-32 BE with its BOM; a single LF gives Lf.
        QTest::newRow("UTF-32 BE") << QByteArray("\0\0\xfe\xff\0\0\0\n", 8) << Encoding::Utf32Be << LineBreak::Lf
                                   << QString("\n");
        // As browsers read them: what does not decode shows as U+FFFD.
        QTest::newRow("UTF-16 with a lone surrogate") << QByteArray("\xff\xfe\x00\xd8" "a\0", 6) << Encoding::Utf16Le
                                                      << LineBreak::CrLf << QString::fromUtf8("\uFFFDa");
        // Five bytes: the BOM, one whole unit 'a', and an odd byte left over, which reads as
        // U+FFFD and must still be written back.
        QTest::newRow("UTF-16 cut in a unit") << QByteArray("\xff\xfe" "a\0b", 5) << Encoding::Utf16Le << LineBreak::CrLf
                                              << QString::fromUtf8("a\uFFFD");
        // Once a BOM names UTF-8, a byte that is not UTF-8 only becomes U+FFFD; the encoding stays
        // Utf8 instead of falling back to windows-1252.
        QTest::newRow("UTF-8 BOM, then a stray byte") << QByteArray("\xef\xbb\xbf" "caf\xe9") << utf8 << LineBreak::CrLf
                                                      << QString::fromUtf8("caf\uFFFD");
        // Noncharacters are well-formed UTF-8 and decode to themselves, not to U+FFFD.
        QTest::newRow("noncharacters") << QByteArray("\xef\xbf\xbe\xef\xb7\x90\xf0\x9f\xbf\xbf") << utf8
                                       << LineBreak::CrLf << QString::fromUtf8("\ufffe\ufdd0\U0001FFFF");
        // Declared: read in that encoding whatever the bytes hold, and the
        // sequences it reads but never writes kept.
        QTest::newRow("declared UTF-8, a stray Latin-1 byte")
            << QByteArray("<meta charset=utf-8><p>Gr\xc3\xbc\xc3\x9f" "e, caf\xe9</p>") << utf8 << LineBreak::CrLf
            << QString::fromUtf8("<meta charset=utf-8><p>Grüße, caf\uFFFD</p>");
        // The decoded characters must encode back to exactly these bytes under a declared
        // multi-byte encoding.
        QTest::newRow("EUC-JP, JIS X 0212") << QByteArray("<meta charset=euc-jp><p>\x8f\xb0\xa1\xc6\xfc</p>")
                                            << Encoding::EucJp << LineBreak::CrLf
                                            << QString::fromUtf8("<meta charset=euc-jp><p>丂日</p>");
        // The expected text includes a private-use character, U+E000, which must still map back to
        // its original two bytes.
        QTest::newRow("Shift_JIS, user-defined and IBM") << QByteArray("<meta charset=shift_jis><p>\xf0\x40\xed\x40</p>")
                                                         << Encoding::ShiftJis << LineBreak::CrLf
                                                         << QString::fromUtf8("<meta charset=shift_jis><p>\uE000纊</p>");
        QTest::newRow("Big5, HKSCS") << QByteArray("<meta charset=big5><p>\x9d\xef</p>") << Encoding::Big5
                                     << LineBreak::CrLf << QString::fromUtf8("<meta charset=big5><p>嘅</p>");
        // The escape sequences that switch character sets must come back as written, even though
        // the text holds only the character between them.
        QTest::newRow("ISO-2022-JP, ESC $ @") << QByteArray("<meta charset=iso-2022-jp><p>\x1b$@F|\x1b(B</p>")
                                              << Encoding::Iso2022Jp << LineBreak::CrLf
                                              << QString::fromUtf8("<meta charset=iso-2022-jp><p>日</p>");
        // A byte the declared encoding maps to nothing reads as U+FFFD and must still be restored
        // on write.
        QTest::newRow("ISO-8859-3, a byte that names nothing")
            << QByteArray("<meta charset=iso-8859-3><p>\xa5\xb1</p>") << Encoding::Iso8859_3 << LineBreak::CrLf
            << QString::fromUtf8("<meta charset=iso-8859-3><p>\uFFFDħ</p>");
        // These two bytes read as €. The edited GBK row below writes € as the single byte 0x80, so
        // for unchanged text the original pair is kept.
        QTest::newRow("GBK's A2 E3") << QByteArray("<meta charset=gbk><p>\xa2\xe3</p>") << Encoding::Gbk
                                     << LineBreak::CrLf << QString::fromUtf8("<meta charset=gbk><p>€</p>");
    }
    // The expected text comes from the row unless encoding is None, in which case decode builds it
    // with the detected encoding. The checks then cover the decoded text, the break kind and the
    // exact write-back.
    void unchangedDocumentsWriteBackAsTheyWere() {
        QFETCH(QByteArray, bytes);
        QFETCH(Encoding, encoding);
        QFETCH(LineBreak, lineBreak);
        QFETCH(QString, text);
        QByteArray utf8;
        const DocumentFormat format = decodeUtf8(bytes, utf8);
        if (encoding == Encoding::None) {
            QCOMPARE(format.encoding, detectedEncoding(bytes));
            text = decode(format.encoding, bytes);
        } else {
            QCOMPARE(format.encoding, encoding);
        }
        QCOMPARE(format.lineBreak, lineBreak);
        // utf8 holds the breaks as they were, not converted to LF.
        QCOMPARE(utf8, text.toUtf8());
        // Writing the unchanged text must return every original byte.
        QCOMPARE(encodeUtf8(utf8, format), bytes);
    }

    // Random bytes, as a file of any kind may hold.
    void randomBytesWriteBackAsTheyWere() {
        // A fixed seed means every run uses the same bytes, so a failure can be replayed.
        std::mt19937 random(25);
        for (int round = 0; round < 50; ++round) {
            // 4096 bytes per round; the loop below sets every one, so the uninitialised buffer is
            // never read.
            QByteArray bytes(4096, Qt::Uninitialized);
            for (char& c : bytes)
                c = char(random() % 4 == 0 ? "\r\n\0"[random() % 3] : random());
            QByteArray utf8;
            // Odd rounds read as Page and even rounds as Script, covering both kinds' rules. Only
            // the round trip is checked, not which encoding was chosen.
            const DocumentFormat format = decodeUtf8(bytes, utf8, round % 2 ? FileKind::Page : FileKind::Script);
            QCOMPARE(encodeUtf8(utf8, format), bytes);
        }
    }

    // Edited, a document is written in its BOM's encoding or the one it
    // declares where that holds the text and every browser reads it so;
    // one that declares nothing as it is while ASCII; else UTF-8 with a BOM.
    // Its bytes then read back as the edited text.
    void editedDocuments_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Encoding>("encoding"); // None: as the detector guesses
        QTest::addColumn<QString>("text");      // as read; empty: the detector's reading
        QTest::addColumn<QString>("edited");    // the author's text then
        QTest::addColumn<QByteArray>("saved");
        const auto utf8 = Encoding::Utf8, ascii = Encoding::Windows1252, guess = Encoding::None;
        // A windows-1252 declaration, reused by rows that write under it.
        const QString meta1252 = "<meta charset=\"windows-1252\">";
        // An empty file reads as windows-1252, yet text beyond ASCII is saved as UTF-8 with a BOM.
        QTest::newRow("new page") << QByteArray() << ascii << "" << QString::fromUtf8("café €5")
                                  << kUtf8Bom + "caf\xc3\xa9 \xe2\x82\xac" "5";
        // ASCII-only text from an empty file is saved as it is, with no BOM.
        QTest::newRow("new page, ASCII") << QByteArray() << ascii << "" << "<p>plain</p>" << QByteArray("<p>plain</p>");
        // ô, ú and ƒ all exist in windows-1252, but with nothing declared the save still becomes
        // UTF-8 with a BOM.
        QTest::newRow("ASCII, then ôúƒ") << QByteArray("x") << ascii << "x" << QString::fromUtf8("xôúƒ")
                                        << kUtf8Bom + "x\xc3\xb4\xc3\xba\xc6\x92";
        // Saved as windows-1252 without a BOM, the typed Ã© would become C3 A9, which reads back
        // as é in UTF-8. The BOM keeps the text as typed.
        QTest::newRow("typed bytes that would read as UTF-8") << QByteArray("<p>") << ascii << "<p>"
                                                              << QString::fromUtf8("<p>Ã©")
                                                              << kUtf8Bom + "<p>\xc3\x83\xc2\xa9";
        // guess: the encoding is the detector's and the expected reading comes from decode. The
        // whole edit, old characters included, is saved as UTF-8.
        QTest::newRow("8-bit, no declaration") << QByteArray("caf\xe9 \x80" "5 \x93q\x94") << guess << ""
                                               << QString::fromUtf8("café €5 “q” ü")
                                               << kUtf8Bom + "caf\xc3\xa9 \xe2\x82\xac" "5 \xe2\x80\x9cq\xe2\x80\x9d \xc3\xbc";
        // Undeclared bytes that the detector reads as windows-1251. The edit is written as UTF-8
        // with a BOM even though every edited character also exists in windows-1251.
        QTest::newRow("windows-1251, no declaration")
            << QByteArray("<p>\xcf\xf0\xe8\xe2\xe5\xf2, \xec\xe8\xf0! \xd1\xe5\xe3\xee\xe4\xed\xff \xf5\xee\xf0\xee\xf8\xe0\xff "
                          "\xef\xee\xe3\xee\xe4\xe0.</p>")
            << Encoding::Windows1251 << QString::fromUtf8("<p>Привет, мир! Сегодня хорошая погода.</p>")
            << QString::fromUtf8("<p>Привет, мир! Сегодня хорошая погода. Мир</p>")
            << kUtf8Bom + QString::fromUtf8("<p>Привет, мир! Сегодня хорошая погода. Мир</p>").toUtf8();
        // Valid UTF-8 with neither BOM nor declaration reads as Utf8, yet an edit gains a BOM.
        QTest::newRow("UTF-8, no declaration") << QByteArray("caf\xc3\xa9") << utf8 << QString::fromUtf8("café")
                                               << QString::fromUtf8("café €")
                                               << kUtf8Bom + "caf\xc3\xa9 \xe2\x82\xac";
        // The windows-1252 declaration wins over bytes that are valid UTF-8: each pair reads as
        // two characters. The added é is written as the single byte 0xE9.
        QTest::newRow("meta charset over UTF-8 bytes")
            << (meta1252 + QString::fromUtf8("café")).toUtf8() << ascii << meta1252 + QString::fromUtf8("cafÃ©")
            << meta1252 + QString::fromUtf8("cafÃ© é") << (meta1252.toUtf8() + "caf\xc3\xa9 \xe9");
        // An ISO-8859-1 label yields Windows1252, so 0x80 reads as € and a new € is written as
        // 0x80 too.
        QTest::newRow("iso-8859-1 is windows-1252") << QByteArray("<META CHARSET=ISO-8859-1>\x80") << ascii
                                                    << QString::fromUtf8("<META CHARSET=ISO-8859-1>€")
                                                    << QString::fromUtf8("<META CHARSET=ISO-8859-1>€€")
                                                    << QByteArray("<META CHARSET=ISO-8859-1>\x80\x80");
        // A Content-Type http-equiv declaring UTF-8 is kept, and the arrow is written as plain
        // UTF-8 with no BOM.
        QTest::newRow("http-equiv")
            << QByteArray("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">\xe2\x82\xac")
            << utf8 << QString::fromUtf8("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">€")
            << QString::fromUtf8("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">\u2192")
            << QByteArray("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">\xe2\x86\x92");
        // content alone, without http-equiv, declares nothing: the bytes read as UTF-8 and the
        // edit takes a BOM.
        QTest::newRow("content without http-equiv declares nothing")
            << QByteArray("<meta content=\"charset=windows-1252\">\xc3\xa9") << utf8
            << QString::fromUtf8("<meta content=\"charset=windows-1252\">é")
            << QString::fromUtf8("<meta content=\"charset=windows-1252\">éé")
            << kUtf8Bom + "<meta content=\"charset=windows-1252\">\xc3\xa9\xc3\xa9";
        // A <meta> inside a comment is ignored, with the same outcome as the row above.
        QTest::newRow("in a comment declares nothing")
            << QByteArray("<!-- <meta charset=windows-1252> -->\xc3\xa9") << utf8
            << QString::fromUtf8("<!-- <meta charset=windows-1252> -->é")
            << QString::fromUtf8("<!-- <meta charset=windows-1252> -->é!")
            << kUtf8Bom + "<!-- <meta charset=windows-1252> -->\xc3\xa9!";
        // Past the first 1024 bytes a page is read in what it declares while
        // only what a head holds came before; the standard's prescan would
        // not see it, so an edit is written with a BOM.
        QTest::newRow("past the first 1024 bytes, in the head")
            << QByteArray(1024, ' ') + "<meta charset=windows-1252>\xc3\xa9" << ascii
            << QString(1024, ' ') + QString::fromUtf8("<meta charset=windows-1252>Ã©")
            << QString(1024, ' ') + QString::fromUtf8("<meta charset=windows-1252>Ã©!")
            << kUtf8Bom + QByteArray(1024, ' ') + "<meta charset=windows-1252>\xc3\x83\xc2\xa9!";
        // Once body content comes first, the late <meta> is not followed at all: the bytes read as
        // UTF-8 and the edit is saved with a BOM.
        QTest::newRow("past the first 1024 bytes of the body")
            << "<body>" + QByteArray(1024, ' ') + "<meta charset=windows-1252>\xc3\xa9" << utf8
            << "<body>" + QString(1024, ' ') + QString::fromUtf8("<meta charset=windows-1252>é")
            << "<body>" + QString(1024, ' ') + QString::fromUtf8("<meta charset=windows-1252>é!")
            << kUtf8Bom + "<body>" + QByteArray(1024, ' ') + "<meta charset=windows-1252>\xc3\xa9!";
        // A declared page is read in its encoding, what does not decode as
        // U+FFFD, and written in it where it holds the text.
        QTest::newRow("declared UTF-8 that is not") << QByteArray("<meta charset=utf-8>caf\xe9") << utf8
                                                    << QString::fromUtf8("<meta charset=utf-8>caf\uFFFD")
                                                    << QString::fromUtf8("<meta charset=utf-8>caf\uFFFD!")
                                                    << QByteArray("<meta charset=utf-8>caf\xef\xbf\xbd!");
        // The edit adds one character, and the whole page is written as UTF-8 with a BOM, not in
        // the declared EUC-JP.
        QTest::newRow("EUC-JP, JIS X 0212 edited") << QByteArray("<meta charset=euc-jp><p>\x8f\xb0\xa1</p>")
                                                   << Encoding::EucJp << QString::fromUtf8("<meta charset=euc-jp><p>丂</p>")
                                                   << QString::fromUtf8("<meta charset=euc-jp><p>丂日</p>")
                                                   << kUtf8Bom + "<meta charset=euc-jp><p>\xe4\xb8\x82\xe6\x97\xa5</p>";
        // The declared GBK is kept: the € read from two bytes is now written as 0x80, and 中 as two
        // bytes.
        QTest::newRow("GBK's A2 E3 edited") << QByteArray("<meta charset=gbk><p>\xa2\xe3</p>") << Encoding::Gbk
                                            << QString::fromUtf8("<meta charset=gbk><p>€</p>")
                                            << QString::fromUtf8("<meta charset=gbk><p>€ 中</p>")
                                            << QByteArray("<meta charset=gbk><p>\x80 \xd6\xd0</p>");
        // The XML declaration's ISO-8859-1 is read as windows-1252. With edited text equal to the
        // original, the save is the original bytes.
        QTest::newRow("XML declaration") << QByteArray("<?xml version=\"1.0\" encoding='ISO-8859-1'?>\n<p>\xe9</p>") << ascii
                                         << QString::fromUtf8("<?xml version=\"1.0\" encoding='ISO-8859-1'?>\n<p>é</p>")
                                         << QString::fromUtf8("<?xml version=\"1.0\" encoding='ISO-8859-1'?>\n<p>é</p>")
                                         << QByteArray("<?xml version=\"1.0\" encoding='ISO-8859-1'?>\n<p>\xe9</p>");
        // Shift_JIS holds the added character, so the save stays in it with no BOM.
        QTest::newRow("Shift_JIS") << QByteArray("<meta charset=\"shift_jis\"><p>\x93\xfa\x96\x7b</p>")
                                   << Encoding::ShiftJis << QString::fromUtf8("<meta charset=\"shift_jis\"><p>日本</p>")
                                   << QString::fromUtf8("<meta charset=\"shift_jis\"><p>日本語</p>")
                                   << QByteArray("<meta charset=\"shift_jis\"><p>\x93\xfa\x96\x7b\x8c\xea</p>");
        // Written without it, the page would read back as other text.
        QTest::newRow("declared encoding that cannot hold a character")
            << meta1252.toUtf8() << ascii << meta1252 << meta1252 + QString::fromUtf8("\u2192")
            << kUtf8Bom + meta1252.toUtf8() + "\xe2\x86\x92";
        // The edit itself inserts a UTF-8 declaration, and the save is plain UTF-8 without a BOM.
        // What the new text declares counts, not what the file declared before.
        QTest::newRow("declaration added") << QByteArray("<p>plain</p>") << ascii << "<p>plain</p>"
                                           << QString::fromUtf8("<meta charset=\"utf-8\"><p>café</p>")
                                           << QByteArray("<meta charset=\"utf-8\"><p>caf\xc3\xa9</p>");
        // A file read through its UTF-8 BOM keeps the BOM when saved.
        QTest::newRow("UTF-8 with a BOM") << kUtf8Bom + "<p>" << utf8 << "<p>" << QString::fromUtf8("<p>é")
                                          << kUtf8Bom + "<p>\xc3\xa9";
        // UTF-16 BE keeps its BOM and byte order; € is written as 0x20 0xAC.
        QTest::newRow("UTF-16 with a BOM") << QByteArray("\xfe\xff\0<\0p", 6) << Encoding::Utf16Be << "<p"
                                           << QString::fromUtf8("<p€") << QByteArray("\xfe\xff\0<\0p\x20\xac", 8);
    }
    // Checks in order: the chosen encoding, the decoded text, the unchanged round trip, the bytes
    // of the edited save, and that decoding the save gives the edited text back.
    void editedDocuments() {
        QFETCH(QByteArray, bytes);
        QFETCH(Encoding, encoding);
        QFETCH(QString, text);
        QFETCH(QString, edited);
        QFETCH(QByteArray, saved);
        QByteArray utf8;
        const DocumentFormat format = decodeUtf8(bytes, utf8);
        QCOMPARE(format.encoding, encoding == Encoding::None ? detectedEncoding(bytes) : encoding);
        QCOMPARE(QString::fromUtf8(utf8), encoding == Encoding::None ? decode(format.encoding, bytes) : text);
        QCOMPARE(encodeUtf8(utf8, format), bytes);
        QCOMPARE(encodeUtf8(edited.toUtf8(), format), saved);
        QByteArray again;
        // Re-read with the default kind, the same way the original bytes were read.
        decodeUtf8(saved, again);
        QCOMPARE(QString::fromUtf8(again), edited);
    }

    // A page or XML file read as UTF-16, by its BOM or by its XML
    // declaration alone, is written back as UTF-16 after an edit, with or
    // without its BOM as it came, so that the declaration stays true: an
    // XML parser reads the saved file as the edited text.
    void editedUtf16ReadByAnXmlParser_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("bigEndian");
        QTest::addColumn<bool>("bom");
        // Three file names × two byte orders × BOM or none gives twelve rows.
        for (const char* file : {"page.html", "page.xhtml", "feed.xml"})
            for (const bool bigEndian : {false, true})
                for (const bool bom : {false, true})
                    QTest::addRow("%s, %s, %s", file, bigEndian ? "BE" : "LE", bom ? "BOM" : "no BOM")
                        << QString::fromLatin1(file) << bigEndian << bom;
    }
    void editedUtf16ReadByAnXmlParser() {
        QFETCH(QString, file);
        QFETCH(bool, bigEndian);
        QFETCH(bool, bom);
        const QString xmllint = QStandardPaths::findExecutable("xmllint");
        OLV_REQUIRE_INSTALLED(!xmllint.isEmpty(), "xmllint is not installed (scripts/test installs libxml2-utils)");
        // The declaration names UTF-16 without a byte order, so a file without a BOM must be
        // recognised from the declaration alone. The text goes beyond Latin-1 with – and €.
        const QString page = QString::fromUtf8("<?xml version=\"1.0\" encoding=\"utf-16\"?>\r\n<p>Grüße aus Köln – 5 €</p>\r\n");
        // The edit adds 𝄞, which is outside the BMP, so the save must write a surrogate pair.
        const QString edited = QString(page).replace(QString::fromUtf8("5 €"), QString::fromUtf8("5 € je Karte, 𝄞"));
        // Qt's encoder builds the input bytes, writing a BOM only when the row asks for one.
        QStringEncoder encoder(bigEndian ? QStringConverter::Utf16BE : QStringConverter::Utf16LE,
                               bom ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
        const QByteArray bytes = encoder(page);
        QByteArray utf8;
        // fileKindOf takes the kind from the name, so .html, .xhtml and .xml each go through here.
        const DocumentFormat format = decodeUtf8(bytes, utf8, fileKindOf(file));
        QCOMPARE(format.encoding, bigEndian ? Encoding::Utf16Be : Encoding::Utf16Le);
        QCOMPARE(QString::fromUtf8(utf8), page);
        const QByteArray saved = encodeUtf8(edited.toUtf8(), format);
        QStringEncoder again(bigEndian ? QStringConverter::Utf16BE : QStringConverter::Utf16LE,
                             bom ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
        // The save must equal what Qt's encoder makes of the edited text with the same byte order
        // and BOM choice. Nothing is switched to UTF-8 or given a BOM it lacked.
        QCOMPARE(saved, QByteArray(again(edited)));
        QTemporaryDir dir;
        testsupport::writeFile(dir.filePath(file), saved);
        QProcess parser;
        // xmllint reads the saved file itself and prints the string value of the root <p>.
        parser.start(xmllint, {"--xpath", "string(/p)", dir.filePath(file)});
        // Waits at most 60 seconds; a hang fails the row.
        QVERIFY(parser.waitForFinished(60000));
        const QByteArray errors = parser.readAllStandardError();
        // xmllint's error output becomes the failure message.
        QVERIFY2(parser.exitCode() == 0, errors.constData());
        // trimmed() drops any whitespace around the printed value before comparing.
        QCOMPARE(QString::fromUtf8(parser.readAllStandardOutput()).trimmed(), QString::fromUtf8("Grüße aus Köln – 5 € je Karte, 𝄞"));
    }

    // Which declaration counts depends on the kind of file, and so does
    // what a browser reads without one: a page is guessed, an XML file is
    // UTF-8, and a style sheet or script is whatever its page is, so only
    // ASCII or a BOM reads alike in all of them.
    void kindsOfFile_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text"); // as read; empty: the detector's reading
        QTest::addColumn<QString>("edited");
        QTest::addColumn<QByteArray>("saved");
        // In a .css file, @charset counts: the file reads as iso-8859-2 and the edit is written
        // back in it.
        QTest::newRow("style sheet's @charset") << "look.css" << QByteArray("@charset \"iso-8859-2\";\n/* \xb1 */")
                                                << QString::fromUtf8("@charset \"iso-8859-2\";\n/* ą */")
                                                << QString::fromUtf8("@charset \"iso-8859-2\";\n/* ąš */")
                                                << QByteArray("@charset \"iso-8859-2\";\n/* \xb1\xb9 */");
        // The same @charset in a page counts for nothing, so the edit is saved as UTF-8 with a
        // BOM.
        QTest::newRow("@charset in a page") << "page.html" << QByteArray("@charset \"iso-8859-2\";<p>x</p>")
                                            << QString("@charset \"iso-8859-2\";<p>x</p>")
                                            << QString::fromUtf8("@charset \"iso-8859-2\";<p>xą</p>")
                                            << kUtf8Bom + "@charset \"iso-8859-2\";<p>x\xc4\x85</p>";
        // An XML file's own declaration is followed, and the edit stays in that encoding.
        QTest::newRow("XML file's declaration")
            << "data.xml" << QByteArray("<?xml version=\"1.0\" encoding=\"latin2\"?><a>\xb1</a>")
            << QString::fromUtf8("<?xml version=\"1.0\" encoding=\"latin2\"?><a>ą</a>")
            << QString::fromUtf8("<?xml version=\"1.0\" encoding=\"latin2\"?><a>ąš</a>")
            << QByteArray("<?xml version=\"1.0\" encoding=\"latin2\"?><a>\xb1\xb9</a>");
        // Chromium follows it in a page; the standard's prescan does not, so
        // an edit beyond ASCII is written with a BOM.
        QTest::newRow("XML declaration in a page")
            << "page.html" << QByteArray("<?xml version=\"1.0\" encoding=\"latin2\"?><p>\xb1</p>")
            << QString::fromUtf8("<?xml version=\"1.0\" encoding=\"latin2\"?><p>ą</p>")
            << QString::fromUtf8("<?xml version=\"1.0\" encoding=\"latin2\"?><p>ą!</p>")
            << kUtf8Bom + "<?xml version=\"1.0\" encoding=\"latin2\"?><p>\xc4\x85!</p>";
        // An XML file without a declaration is saved as plain UTF-8 with no BOM, unlike the page,
        // script and style-sheet rows.
        QTest::newRow("XML file without a declaration") << "data.xml" << QByteArray("<a/>") << "<a/>"
                                                        << QString::fromUtf8("<a>é</a>") << QByteArray("<a>\xc3\xa9</a>");
        // A script that was ASCII gains a BOM once the edit goes beyond ASCII.
        QTest::newRow("script beyond ASCII") << "menu.js" << QByteArray("alert('a');") << "alert('a');"
                                             << QString::fromUtf8("alert('é');") << kUtf8Bom + "alert('\xc3\xa9');";
        // An undeclared 8-bit script: the empty text makes the expected reading come from
        // detection, and the edit is saved with a BOM.
        QTest::newRow("8-bit script") << "menu.js" << QByteArray("alert('caf\xe9 cr\xe8me br\xfbl\xe9" "e');") << ""
                                      << QString::fromUtf8("alert('café crème brûlée!');")
                                      << kUtf8Bom + "alert('caf\xc3\xa9 cr\xc3\xa8me br\xc3\xbbl\xc3\xa9" "e!');";
        // Without @charset a style sheet is treated like the script: an edit beyond ASCII gains a
        // BOM.
        QTest::newRow("style sheet without @charset") << "look.css" << QByteArray("p {}") << "p {}"
                                                      << QString::fromUtf8("p { content: 'é' }")
                                                      << kUtf8Bom + "p { content: '\xc3\xa9' }";
        // Chromium changes to a declaration met further on in the head; the
        // prescan finds none.
        const QByteArray head = "<title>" + QByteArray(1100, 'x') + "</title>";
        // A 1,100-byte title pushes the utf-8 <meta> past the first 1024 bytes. The page is ASCII,
        // so reading is unaffected, but the added é is written with a BOM even though the
        // declaration names UTF-8.
        QTest::newRow("a <meta> past the first 1024 bytes")
            << "page.html" << head + "<meta charset=utf-8>" << QString(head + "<meta charset=utf-8>")
            << QString(head + "<meta charset=utf-8>") + QString::fromUtf8("é")
            << kUtf8Bom + head + "<meta charset=utf-8>\xc3\xa9";
        // Browsers would show one U+FFFD for the page: the editor reads it
        // as declaring nothing, and only a BOM reads as it shows it.
        QTest::newRow("a label of the replacement encoding")
            << "page.html" << QByteArray("<meta charset=iso-2022-kr><p>caf\xe9") << ""
            << QString::fromUtf8("<meta charset=iso-2022-kr><p>café!") << kUtf8Bom + "<meta charset=iso-2022-kr><p>caf\xc3\xa9!";
        // The label contains a non-ASCII byte and names nothing, so the page is left to detection
        // and the edit is saved as UTF-8 with a BOM.
        QTest::newRow("a label with a stray byte")
            << "page.html" << QByteArray("<meta charset=\"iso8859\xee" "5\"><p>\xe9") << ""
            << QString::fromUtf8("<meta charset=\"iso8859î5\"><p>éΩ")
            << kUtf8Bom + "<meta charset=\"iso8859\xc3\xae" "5\"><p>\xc3\xa9\xce\xa9";
        // The tis-620 label is kept: the bytes stay as they were and the added character is
        // written as one byte in the same encoding.
        QTest::newRow("windows-874") << "page.html" << QByteArray("<meta charset=tis-620><p>\xc0\xd2\xc9\xd2\xe4\xb7\xc2")
                                     << QString::fromUtf8("<meta charset=tis-620><p>ภาษาไทย")
                                     << QString::fromUtf8("<meta charset=tis-620><p>ภาษาไทยก")
                                     << QByteArray("<meta charset=tis-620><p>\xc0\xd2\xc9\xd2\xe4\xb7\xc2\xa1");
        // A latin5 label: 0x80 reads as €, and the added Ş is written as the single byte 0xDE.
        QTest::newRow("iso-8859-9 is windows-1254") << "page.html" << QByteArray("<meta charset=latin5><p>\x80\xf0")
                                                    << QString::fromUtf8("<meta charset=latin5><p>€ğ")
                                                    << QString::fromUtf8("<meta charset=latin5><p>€ğŞ")
                                                    << QByteArray("<meta charset=latin5><p>\x80\xf0\xde");
        // windows-1252 bytes that begin like a BOM.
        for (const char* start : {"ÿþ", "þÿ", "ï»¿"})
            QTest::addRow("a page beginning %s", start)
                << "page.html" << QByteArray("<p>") << "<p>" << QString::fromUtf8(start) + "<p>"
                << kUtf8Bom + QString::fromUtf8(start).toUtf8() + "<p>";
    }
    // An empty text means the expected reading is decode with detectedEncoding. The kind taken
    // from the name is used both for reading and for re-reading the save.
    void kindsOfFile() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(QString, edited);
        QFETCH(QByteArray, saved);
        const FileKind kind = fileKindOf(name);
        QByteArray utf8;
        const DocumentFormat format = decodeUtf8(bytes, utf8, kind);
        QCOMPARE(QString::fromUtf8(utf8), text.isEmpty() ? decode(detectedEncoding(bytes), bytes) : text);
        QCOMPARE(encodeUtf8(utf8, format), bytes);
        QCOMPARE(encodeUtf8(edited.toUtf8(), format), saved);
        QByteArray again;
        decodeUtf8(saved, again, kind);
        QCOMPARE(QString::fromUtf8(again), edited);
    }

    // Where Chromium and the standard's prescan find different <meta>s,
    // both are readings a browser may make: an edit beyond ASCII is
    // written with a BOM. Where they agree, in the declared encoding.
    void pagesBrowsersReadOtherwise_data() {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<Encoding>("read"); // as Chromium reads the page
        QTest::addColumn<bool>("bom");      // whether an edit gains one
        // Both attributes in one tag are read as KOI8-R. With no BOM expected, the edit is written
        // in KOI8-R.
        QTest::newRow("charset after content") << QByteArray(
            "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\" charset=\"koi8-r\">")
                                               << Encoding::Koi8R << false;
        // An unknown label in content leaves charset="koi8-r" to decide, and the save again keeps
        // KOI8-R.
        QTest::newRow("unknown label in content, charset beside")
            << QByteArray("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=bogus\" charset=\"koi8-r\">")
            << Encoding::Koi8R << false;
        // Two charset attributes: the page reads as KOI8-R, yet the edit gets a BOM.
        QTest::newRow("two charsets") << QByteArray("<meta charset=\"iso-8859-5\" charset=\"koi8-r\">") << Encoding::Koi8R
                                      << true;
        // A <meta> inside script text does not change the reading, but the save still gains a BOM.
        QTest::newRow("a <meta> in a script's text")
            << QByteArray("<script>var s = \"<meta charset=windows-1251>\";</script><meta charset=\"koi8-r\">")
            << Encoding::Koi8R << true;
        QTest::newRow("a <meta> in a title") << QByteArray("<title><meta charset=windows-1251></title><meta charset=koi8-r>")
                                             << Encoding::Koi8R << true;
        QTest::newRow("--!> ends a comment") << QByteArray("<!-- a --!><meta charset=\"koi8-r\"><!-- -->")
                                             << Encoding::Koi8R << true;
        // &quot; around the label still lets the page read as KOI8-R; the edit is saved with a
        // BOM.
        QTest::newRow("a character reference")
            << QByteArray("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=&quot;koi8-r&quot;\">")
            << Encoding::Koi8R << true;
        // The <meta> sits behind a 1,100-byte comment: the page reads as KOI8-R but is saved with
        // a BOM.
        QTest::newRow("behind a comment of 1,100 bytes") << "<!--" + QByteArray(1100, 'x') + "--><meta charset=koi8-r>"
                                                         << Encoding::Koi8R << true;
        // read is None: the page is left to detection, so the check compares against
        // detectedEncoding.
        QTest::newRow("after 1,100 bytes of the body") << "<p>" + QByteArray(1100, 'x') + "</p><meta charset=koi8-r>"
                                                       << Encoding::None << true;
    }
    void pagesBrowsersReadOtherwise() {
        QFETCH(QByteArray, head);
        QFETCH(Encoding, read);
        QFETCH(bool, bom);
        const QByteArray bytes = head + "<p>\xf0\xd2\xc9\xd7\xc5\xd4</p>"; // "Привет" in KOI8-R
        QByteArray utf8;
        const DocumentFormat format = decodeUtf8(bytes, utf8);
        // Rows that give an encoding must be read in exactly it; the last row defers to the
        // detector.
        QCOMPARE(format.encoding, read == Encoding::None ? detectedEncoding(bytes) : read);
        // Only when the page is read as KOI8-R does the paragraph come out as the expected word,
        // so the text check is limited to those rows.
        if (read == Encoding::Koi8R)
            QVERIFY(QString::fromUtf8(utf8).endsWith(QString::fromUtf8("<p>Привет</p>")));
        // Appends a paragraph whose characters exist in KOI8-R, so any BOM comes from the row's
        // declaration case, not from an unwritable character.
        const QByteArray edited = utf8 + QString::fromUtf8("<p>Мир</p>").toUtf8();
        const QByteArray saved = encodeUtf8(edited, format);
        // Whether the save begins with a BOM must match the row exactly.
        QCOMPARE(saved.startsWith(kUtf8Bom), bom);
        if (!bom)
            QCOMPARE(saved, bytes + "<p>\xed\xc9\xd2</p>");
        QByteArray again;
        decodeUtf8(saved, again);
        // Re-reading the save gives back the edited text in both cases.
        QCOMPARE(again, edited);
    }

    // Settings files: by a BOM, else UTF-8 when valid, else windows-1252;
    // written back as read while the text reads back from it.
    void settingsText() {
        // decodeText turns every break into LF in text and records the kind in lineBreak; mixed CR
        // LF and LF record CrLf.
        TextFileContent content = decodeText("a\r\nb\nc\r\nd");
        QCOMPARE(content.lineBreak, LineBreak::CrLf);
        QCOMPARE(content.text, QString("a\nb\nc\nd"));
        // encodeText writes every LF as the recorded break, so the lone LF now becomes CR LF.
        // Unlike documents, settings files are normalised.
        QCOMPARE(encodeText(content), QByteArray("a\r\nb\r\nc\r\nd"));
        // toLf maps CR LF, a lone CR and LF each to one LF.
        QCOMPARE(toLf(QString("1\r\n2\r3\n")), QString("1\n2\n3\n"));

        // These bytes are not valid UTF-8, so they are read as windows-1252.
        content = decodeText("caf\xe9\r\n");
        QCOMPARE(content.encoding, Encoding::Windows1252);
        QCOMPARE(content.text, QString::fromUtf8("café\n"));
        // Unchanged text writes back to the same single-byte form.
        QCOMPARE(encodeText(content), QByteArray("caf\xe9\r\n"));
        content.text += QString::fromUtf8("\u2192 5\n");
        // → does not exist in windows-1252, so the whole file switches to UTF-8 without a BOM, and
        // the earlier é becomes two bytes.
        QCOMPARE(encodeText(content), QByteArray("caf\xc3\xa9\r\n\xe2\x86\x92 5\r\n"));

        // UTF-16 text whose first character is U+0000 would write a UTF-32
        // BOM: it goes out as UTF-8 instead and reads back as the same text.
        content = TextFileContent{QString(QChar(0)) + QLatin1Char('a') + QChar(0), Encoding::Utf16Le, true, LineBreak::Lf};
        // The text starts with U+0000 and is marked as UTF-16 LE with a BOM, the case the comment
        // above describes.
        const QByteArray bytes = encodeText(content);
        QCOMPARE(decodeText(bytes).text, content.text);
        // Reads back as Utf8, not as the UTF-16 the content named.
        QCOMPARE(decodeText(bytes).encoding, Encoding::Utf8);
        // A UTF-16 file with a lone surrogate is not UTF-16 to settings.
        QCOMPARE(decodeText(QByteArray("\xff\xfe\x00\xd8" "a\0", 6)).encoding, Encoding::Windows1252);
    }

    // withLineBreaks rewrites every LF, CR LF and lone CR as the one break asked for; toLf on
    // bytes does the reverse.
    void breaksConvert() {
        QCOMPARE(withLineBreaks("a\nb\r\nc\rd", LineBreak::CrLf), QByteArray("a\r\nb\r\nc\r\nd"));
        QCOMPARE(withLineBreaks("a\nb\r\nc\rd", LineBreak::Cr), QByteArray("a\rb\rc\rd"));
        QCOMPARE(toLf(QByteArray("a\r\nb\rc\n")), QByteArray("a\nb\nc\n"));
    }
};

// Expands to the entry point that runs the TestDocumentText slots.
OLV_TEST_GUILESS_MAIN(TestDocumentText)
#include "tst_document_text.moc"
