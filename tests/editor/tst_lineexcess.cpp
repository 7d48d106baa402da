#include "editor/LineExcess.h"

#include <QRandomGenerator>
#include <QTest>

using editor::LineExcess;

// The per-line index built from a whole text, against a plain walk over its
// lines: breaks of each kind at every offset of the words and blocks it is
// read in, noncharacters next to breaks, and texts whose first break is not
// their commonest.
class TestLineExcess : public QObject {
    Q_OBJECT

    struct Line {
        int excess;
        bool nonchars;
        bool mayHold; // what the quick test says of it
    };

    static std::vector<Line> referenceLines(const QByteArray& text) {
        std::vector<Line> lines;
        qsizetype start = 0;
        for (qsizetype i = 0; i <= text.size(); ++i) {
            const bool last = i == text.size();
            if (!last && text[i] != '\r' && text[i] != '\n')
                continue;
            const bool crlf = !last && text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
            const QByteArrayView line(text.constData() + start, i - start);
            lines.push_back({crlf ? 1 : 0, LineExcess::countNonchars(line) > 0, LineExcess::mayHoldNonchars(line)});
            if (crlf)
                ++i;
            start = i + 1;
        }
        return lines;
    }

    static void compare(const QByteArray& text) {
        LineExcess index;
        index.build(text);
        QVERIFY(index.isBuilt());
        const std::vector<Line> lines = referenceLines(text);
        long crlf = 0;
        for (const Line& line : lines)
            crlf += line.excess;
        QCOMPARE(index.base(), crlf * 2 > long(lines.size()) ? 1 : 0);
        long before = 0;
        for (long n = 0; n < long(lines.size()); ++n) {
            const LineExcess::Line* entry = index.find(n);
            QCOMPARE(entry ? entry->excess : index.base(), lines[std::size_t(n)].excess);
            QCOMPARE(entry && entry->nonchars, lines[std::size_t(n)].nonchars);
            // The quick test may say yes without one, never no with one.
            QVERIFY(lines[std::size_t(n)].mayHold || !lines[std::size_t(n)].nonchars);
            QCOMPARE(index.before(n), before);
            before += lines[std::size_t(n)].excess;
        }
        QVERIFY(!index.find(long(lines.size())));
    }

private slots:
    void buildMatchesEachLine_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("no break") << QByteArray("abcdefghijklmnopqrstuvwxyz");
        QTest::newRow("CR LF, last line unbroken") << QByteArray("abc\r\ndefghij\r\nklmnopq\r\nrs");
        QTest::newRow("CR LF across a word's end") << QByteArray("1234567\r\n1234567\r\n123456\r\n\r\n");
        QTest::newRow("lone LF and CR among CR LF")
            << QByteArray("12345678\r\n\n1234567\r1234567\r\n12345678\n\r\n\r\r\n\n");
        QTest::newRow("LF file with a CR LF and a lone CR")
            << QByteArray("12345678\n12345678\n1234\r\n\n\n1234567\r\n\n\r12345678\n");
        QTest::newRow("first break not the commonest") << QByteArray("a\r\nb\nc\nd\ne\nfghijklmnop\nq\n");
        QTest::newRow("lone CRs") << QByteArray("12345678\r12345678\r\r\r1\r");
        QTest::newRow("noncharacters before breaks")
            << QByteArray("1234\xef\xbf\xbe\r\n123456\xef\xb7\x90\r\n12345\xf0\x9f\xbf\xbf\n\xef\xbf\xbf");
        QTest::newRow("near-noncharacters") // a BOM, an emoji, U+FFFD, U+FDCF
            << QByteArray("\xef\xbb\xbf<p>\r\n\xf0\x9f\x98\x80\xef\xbf\xbd\xef\xb7\x8f\r\n12345678\r\n");
        QTest::newRow("noncharacter in a long line")
            << QByteArray("\xef\xbf\xbe" "12345678123456781234567812345678\r\n12345678123456781234567812345678\r\n");
    }
    void buildMatchesEachLine() {
        QFETCH(QByteArray, text);
        compare(text);
    }

    void asciiHoldsNoNoncharacters() {
        QVERIFY(!LineExcess::mayHoldNonchars("<p>a\r\nb\n\x7f</p>0123456789abcdef"));
        QVERIFY(LineExcess::mayHoldNonchars("0123456789abcde\xef"));
    }

    // Runs of plain bytes of every length between breaks of each kind and
    // characters of every width.
    void buildMatchesEachLineInRandomTexts() {
        const QByteArray pieces[] = {"\r\n", "\n", "\r", "\xc3\xa9", "\xe2\x82\xac", "\xef\xbf\xbe",
                                     "\xf0\x9f\xbf\xbf", "\xf0\x9f\x98\x80", "\xef\xbb\xbf"};
        QRandomGenerator random(2718);
        for (int round = 0; round < 300; ++round) {
            // Most breaks of one kind, as real files have them, with
            // others few or many, on short lines or long ones.
            const int commonest = round % 3;
            const int others = round % 4 < 2 ? 2 : 8;
            const int longest = round % 2 ? 12 : 90;
            QByteArray text;
            while (text.size() < 3000) {
                text += QByteArray(random.bounded(longest), 'x');
                const int pick = random.bounded(20);
                text += pick >= others ? pieces[commonest] : pieces[random.bounded(9)];
            }
            compare(text);
            if (QTest::currentTestFailed()) {
                qWarning() << "text:" << text;
                return;
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestLineExcess)
#include "tst_lineexcess.moc"
