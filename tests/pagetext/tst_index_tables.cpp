#include "pagetext/Encodings.h"
#include "tests/support/Suites.h"

#include "tests/support/Files.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// An index file with the head its lines need.
QByteArray index(int pointers, int entries, const QByteArray& lines) {
    return "# index-test: for the test\n# pointers: " + QByteArray::number(pointers) + "\n# entries: "
           + QByteArray::number(entries) + "\n\n" + lines;
}

// A letter file of one language, xx, whose symbols line is given.
QByteArray letters(const QByteArray& symbols, const QByteArray& count = "1") {
    return "# letters for the test\n# languages: " + count + "\n\nlanguage xx: windows-1252\nxx case: 1 2 3 4 5 6\n"
           "xx scripts: 0 9\nxx symbols: " + symbols + "\nxx after a: b4\n";
}

} // namespace

// The tables are made from the index files at build time, and only from
// whole ones: a file cut short, out of order or beyond its range stops the
// build, and what is built reads as the files say.
class TestIndexTables : public QObject {
    Q_OBJECT

private slots:
    void badIndexFilesStopTheBuild_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("why");
        QTest::newRow("whole") << index(4, 2, "0\t0x0041\tA\n3\t0x00E9\n") << "";
        QTest::newRow("cut short") << index(4, 3, "0\t0x0041\n1\t0x0042\n") << "holds 2 lines where its head says 3";
        QTest::newRow("out of order") << index(4, 2, "2\t0x0041\n1\t0x0042\n") << "out of order";
        QTest::newRow("beyond its range") << index(4, 1, "4\t0x0041\n") << "beyond the range";
        QTest::newRow("no character") << index(4, 1, "0\t0xD800\n") << "no character";
        QTest::newRow("no head") << QByteArray("0\t0x0041\n") << "before the head";
        QTest::newRow("not a code point") << index(4, 1, "0\t65\n") << "not a pointer and a code point";
    }
    void badIndexFilesStopTheBuild() {
        QFETCH(QByteArray, file);
        QFETCH(QString, why);
        QTemporaryDir dir;
        testsupport::writeFile(dir.filePath("index-test.txt"), file);
        QProcess tool;
        tool.start(MAKE_INDEX_TABLES, {dir.path(), dir.filePath("index-test.txt")});
        QVERIFY(tool.waitForFinished());
        const QString said = QString::fromUtf8(tool.readAllStandardError());
        QCOMPARE(tool.exitCode() == 0, why.isEmpty());
        QVERIFY2(said.contains(why), qPrintable(said));
        if (why.isEmpty())
            QVERIFY(testsupport::readFile(dir.filePath("index-test.cpp")).contains("{{\n0x41, 0x0, 0x0, 0xE9,"));
    }

    // The letter table too: escapes within and beyond U+FFFF read as the
    // script writes them; a malformed line stops the build, saying where.
    void badLetterFilesStopTheBuild_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("why");
        QTest::newRow("whole") << letters("_7/3 a9/2 b8/1 \\u03319/4 \\U0001F6005/1") << "";
        QTest::newRow("a short escape") << letters("a9/2 \\u03G1/4") << "letters.txt:7: not a hex digit";
        QTest::newRow("an escape cut short") << letters("a9/2 \\U0001F6") << "letters.txt:7: an escape cut short";
        QTest::newRow("no character") << letters("a9/2 \\U00110000/1") << "letters.txt:7: not a character";
        QTest::newRow("a cost beyond 255") << letters("a999/2") << "letters.txt:7: a cost beyond 255";
        QTest::newRow("no backoff") << letters("a9") << "letters.txt:7: a symbol without its backoff";
        QTest::newRow("another count") << letters("a9/2", "2") << "the head's count of languages";
        QTest::newRow("a count that does not read") << letters("a9/2", "x") << "letters.txt:2: a cost missing";
    }
    void badLetterFilesStopTheBuild() {
        QFETCH(QByteArray, file);
        QFETCH(QString, why);
        QTemporaryDir dir;
        testsupport::writeFile(dir.filePath("letters.txt"), file);
        QProcess tool;
        tool.start(MAKE_LETTER_TABLE, {dir.filePath("letters.txt"), dir.filePath("letter-table.cpp")});
        QVERIFY(tool.waitForFinished());
        const QString said = QString::fromUtf8(tool.readAllStandardError());
        QCOMPARE(tool.exitCode() == 0, why.isEmpty());
        QVERIFY2(said.contains(why), qPrintable(said));
        if (why.isEmpty()) {
            const QByteArray table = testsupport::readFile(dir.filePath("letter-table.cpp"));
            QVERIFY2(table.contains("{817,9,4},") && table.contains("{128512,5,1},"), table.constData());
        }
    }

    // A few telling characters of what was built, as the index files give
    // them.
    void builtTablesReadAsTheFilesSay() {
        using pagetext::decode;
        using pagetext::Encoding;
        QCOMPARE(decode(Encoding::Windows1252, "\x80\x81\x9f"), QString::fromUtf8("€\u0081Ÿ"));
        QCOMPARE(decode(Encoding::Koi8R, "\xe1\xff"), QString::fromUtf8("АЪ"));
        QCOMPARE(decode(Encoding::ShiftJis, "\x81\x40\xfc\x4b"), QString::fromUtf8("\u3000黑"));
        QCOMPARE(decode(Encoding::EucJp, "\x8f\xed\xe3"), QString::fromUtf8("龥"));
        QCOMPARE(decode(Encoding::Big5, "\x87\x40\xfe\xfe"), QString::fromUtf8("䏰秔"));
        QCOMPARE(decode(Encoding::EucKr, "\x81\x41\xfd\xfe"), QString::fromUtf8("갂詰"));
        QCOMPARE(decode(Encoding::Gb18030, "\x81\x30\x81\x30\x84\x31\xa4\x39"), QString::fromUtf8("\u0080\uFFFF"));
    }
};

OLV_TEST_GUILESS_MAIN(TestIndexTables)
#include "tst_index_tables.moc"
