#include "frame/Search.h"
#include "tests/support/Suites.h"

#include <QTest>

using search::Options;

Q_DECLARE_METATYPE(Options)

namespace {

Options opts(const QString& flags) {
    return {flags.contains('c'), flags.contains('w'), flags.contains('u')};
}

} // namespace

// The search of the Find and Replace windows over a plain text. Options
// are written as letters: c match case, w whole word, u up.
class TestSearch : public QObject {
    Q_OBJECT

private slots:
    void find_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("needle");
        QTest::addColumn<QString>("options");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("found");

        const QString tables = "table tables Table";
        QTest::newRow("down, at the start position") << tables << "table" << "" << 0 << 0;
        QTest::newRow("down, inside a longer word") << tables << "table" << "" << 1 << 6;
        QTest::newRow("whole word skips tables") << tables << "table" << "w" << 1 << 13;
        QTest::newRow("match case skips Table") << tables << "table" << "cw" << 1 << -1;
        QTest::newRow("without case finds Table") << tables << "TABLE" << "" << 7 << 13;
        QTest::newRow("up: ends at or before the start") << tables << "table" << "u" << 13 << 6;
        QTest::newRow("up: ending exactly there") << tables << "table" << "u" << 5 << 0;
        QTest::newRow("up: none ends in time") << tables << "table" << "u" << 4 << -1;
        QTest::newRow("up, whole word") << tables << "table" << "uw" << 18 << 13;
        QTest::newRow("empty needle") << tables << "" << "" << 0 << -1;
        QTest::newRow("empty needle, up") << tables << "" << "u" << 18 << -1;
        QTest::newRow("overlapping occurrences") << "aaaa" << "aa" << "" << 1 << 1;
        QTest::newRow("start beyond the text") << "abc" << "c" << "u" << 99 << 2;
        QTest::newRow("a letter beyond ASCII is a word character") << "äa a" << "a" << "w" << 0 << 3;
        QTest::newRow("so is a letter of two units") << "\U0001D400a a" << "a" << "w" << 0 << 4;
        QTest::newRow("so is the underscore") << "_a a" << "a" << "w" << 0 << 3;
        QTest::newRow("a needle over a line break") << "a\nb\nb" << "\nb" << "u" << 5 << 3;
        QTest::newRow("case folded beyond ASCII") << "x STRASSE Äpfel" << "äPFEL" << "" << 0 << 10;
        QTest::newRow("an ASCII needle finds a sign that folds to it") << "\u212Aelvin" << "kelvin" << "" << 0 << 0;
    }
    void find() {
        QFETCH(QString, text);
        QFETCH(QString, needle);
        QFETCH(QString, options);
        QFETCH(int, from);
        QFETCH(int, found);
        QCOMPARE(search::find(text, needle, opts(options), from), found);
    }

    // Read a stretch at a time, the search finds what it finds in the whole
    // text, also where occurrences, their neighbours and surrogate pairs lie
    // across the ends of the stretches it reads (4096 units first, then
    // twice as many each time); near where it starts it reads little.
    void searchInStretches() {
        // Occurrences of "ab" far apart, in a whole word or not, next to a
        // letter of two units or in another case.
        const QString kinds[] = {" ab ", "xab ", "ab\U0001D400", "\U0001D400ab", " AB ", "\U0001D400 ab"};
        QString text;
        QList<int> at;
        for (int i = 0; i < 24; ++i) {
            text += QString(3000 + 977 * (i % 7), QLatin1Char('.'));
            const QString& kind = kinds[i % std::size(kinds)];
            at << int(text.size() + kind.indexOf("ab", 0, Qt::CaseInsensitive));
            text += kind;
        }
        QList<int> froms = {0, int(text.size()), int(text.size()) + 10};
        for (const int p : at)
            for (const int edge : {p - 4096, p - 4096 - 8192, p + 2 + 4095, p + 2 + 4095 + 8192})
                for (int d = -3; d <= 3; ++d)
                    froms << edge + d;
        qint64 read = 0;
        // Each stretch in the memory of the one before, as the editor's
        // reader has it.
        QString buffer;
        const search::Reader reader = [&](int from, int to) {
            const QStringView stretch = QStringView(text).mid(from, to - from);
            read += stretch.size();
            buffer.resize(stretch.size());
            std::copy(stretch.begin(), stretch.end(), buffer.begin());
            return QStringView(buffer);
        };
        for (const QString options : {"", "c", "w", "cw", "u", "uc", "uw", "ucw"})
            for (const int from : froms)
                QVERIFY2(search::find(reader, "ab", opts(options), from) == search::find(text, "ab", opts(options), from),
                         qPrintable(QStringLiteral("%1 from %2").arg(options).arg(from)));
        // Replace All finds them all, one after another; the occurrences
        // lie far apart, so that no replacement changes the next one's
        // neighbours.
        for (const QString options : {"", "w", "u", "uw"})
            for (const int from : {0, 4100, 70000, int(text.size())}) {
                std::vector<int> each;
                const bool up = options.contains('u');
                for (int p = search::find(text, "ab", opts(options), from); p >= 0;
                     p = search::find(text, "ab", opts(options), up ? p : p + 2))
                    each.insert(up ? each.begin() : each.end(), p);
                QCOMPARE(search::replaceAllTargets(reader, "ab", "xy", opts(options), from), each);
            }
        // Next to each other across the stretches: a replacement with
        // letters makes the dashes beside it no whole word, so every third
        // pair goes; one without letters takes every pair.
        text = QString(20000, QLatin1Char('-'));
        std::vector<int> pairs, thirds;
        for (int p = 0; p + 2 <= text.size(); p += 2)
            pairs.push_back(p);
        for (int p = 0; p + 2 <= text.size(); p += 3)
            thirds.push_back(p);
        QCOMPARE(search::replaceAllTargets(reader, "--", "ab", opts("w"), 0), thirds);
        QCOMPARE(search::replaceAllTargets(reader, "--", "ab", opts("uw"), int(text.size())), thirds);
        QCOMPARE(search::replaceAllTargets(reader, "--", "=", opts("w"), 0), pairs);
        QCOMPARE(search::replaceAllTargets(reader, "--", "=", opts("uw"), int(text.size())), pairs);

        QString large(1'000'000, QLatin1Char('.'));
        large.replace(10, 2, "ab");
        large.replace(999'980, 2, "ab");
        read = 0;
        text = large;
        QCOMPARE(search::find(reader, "ab", opts(""), 0), 10);
        QCOMPARE(search::find(reader, "ab", opts("u"), int(large.size())), 999'980);
        QVERIFY2(read < 20'000, qPrintable(QString::number(read)));
        QCOMPARE(search::find(reader, "ab", opts("w"), 12), 999'980);
        QCOMPARE(search::find(reader, "ab", opts("u"), 999'981), 10);
    }

    // Where Find Next starts from the selection (start, length).
    void searchFrom_data() {
        QTest::addColumn<QString>("options");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("from");

        // Over "one two one", needle "one".
        QTest::newRow("caret, down") << "" << 5 << 0 << 5;
        QTest::newRow("caret, up") << "u" << 5 << 0 << 5;
        QTest::newRow("selected occurrence, down: past it") << "" << 8 << 3 << 11;
        QTest::newRow("selected occurrence, up: before its end") << "u" << 8 << 3 << 10;
        QTest::newRow("other selection, down: its start") << "" << 2 << 4 << 2;
        QTest::newRow("other selection, up: its end") << "u" << 2 << 4 << 6;
        QTest::newRow("occurrence only without case") << "c" << 0 << 3 << 0;
    }
    void searchFrom() {
        QFETCH(QString, options);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(int, from);
        const QString text = options.contains('c') ? "One two one" : "one two one";
        QCOMPARE(search::searchFrom(text, "one", opts(options), start, length), from);
    }

    void isMatch() {
        QVERIFY(search::isMatch("a table", "TABLE", opts(""), 2, 5));
        QVERIFY(!search::isMatch("a table", "TABLE", opts("c"), 2, 5));
        QVERIFY(!search::isMatch("a tables", "table", opts("w"), 2, 5));
        QVERIFY(!search::isMatch("a table", "table", opts(""), 2, 4));
        QVERIFY(!search::isMatch("a table", "", opts(""), 2, 0));
    }

    // The occurrences that Replace All replaces, as if it replaced each
    // before looking for the next.
    void replaceAllTargets_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("needle");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("options");
        QTest::addColumn<int>("from");
        QTest::addColumn<QList<int>>("targets");

        QTest::newRow("every one down from the start") << "a a a a" << "a" << "xyz" << "" << 0 << QList<int>{0, 2, 4, 6};
        QTest::newRow("only those after the start") << "a a a a" << "a" << "xyz" << "" << 3 << QList<int>{4, 6};
        QTest::newRow("a replacement holding the needle ends") << "aaa" << "a" << "aa" << "" << 0 << QList<int>{0, 1, 2};
        QTest::newRow("up from the end") << "a a a" << "a" << "b" << "u" << 5 << QList<int>{0, 2, 4};
        QTest::newRow("up, only those before the start") << "a a a" << "a" << "b" << "u" << 3 << QList<int>{0, 2};
        QTest::newRow("up, a replacement holding the needle ends") << "aaa" << "a" << "aa" << "u" << 3 << QList<int>{0, 1, 2};
        QTest::newRow("empty needle") << "a a" << "" << "b" << "" << 0 << QList<int>{};
        QTest::newRow("match case") << "A a" << "a" << "b" << "c" << 0 << QList<int>{2};
        // The replacement puts a letter before the next "--": no longer a
        // whole word.
        QTest::newRow("whole word next to a replacement, down") << "----" << "--" << "ab" << "w" << 0 << QList<int>{0};
        QTest::newRow("whole word next to a replacement, up") << "----" << "--" << "ab" << "uw" << 4 << QList<int>{2};
        QTest::newRow("whole word, replacement without letters") << "----" << "--" << "=" << "w" << 0 << QList<int>{0, 2};
    }
    void replaceAllTargets() {
        QFETCH(QString, text);
        QFETCH(QString, needle);
        QFETCH(QString, replacement);
        QFETCH(QString, options);
        QFETCH(int, from);
        QFETCH(QList<int>, targets);
        const std::vector<int> got = search::replaceAllTargets(text, needle, replacement, opts(options), from);
        QCOMPARE(QList<int>(got.begin(), got.end()), targets);
    }

    // Replace All of a needle that the text's UTF-8 bytes may be searched
    // for as they are replaces what the search in the text replaces, next
    // to letters of two, three and four bytes, CR LF and lone CR breaks,
    // in every direction and with every option, read in stretches.
    void byteSearchReplacesWhatTheTextSearchReplaces() {
        QString pattern;
        const QString pieces[] = {"ab", " ", "\u00e9", "ab", "\r\n", "\u4e2d", "ab", "\U0001D400", "AB", "\r", "_", "ab",
                                  "-", "Ab", "ab", "\u00e9ab\u00e9", "\n", "x", "ab", "ab"};
        // Long enough to be read in several stretches.
        for (int i = 0; i < 40000; ++i)
            pattern += pieces[(i * 7 + i / 20) % std::size(pieces)];
        // Positions count a line break as one character, as the editor
        // hands the text out; its bytes keep their own breaks.
        QString text = pattern;
        text.replace("\r\n", "\n").replace('\r', '\n');
        const QByteArray utf8 = pattern.toUtf8();
        std::vector<int> byteOfPosition;
        for (qsizetype i = 0, byte = 0; i <= pattern.size(); ++i) {
            if (i > 0 && pattern[i - 1] == '\r' && i < pattern.size() && pattern[i] == '\n') {
                byte += 1;
                continue;
            }
            byteOfPosition.push_back(int(byte));
            // A surrogate pair's four bytes go with its first half.
            if (i < pattern.size())
                byte += pattern[i].isHighSurrogate() ? 4
                        : pattern[i].isLowSurrogate() ? 0
                                                      : QStringView(pattern).mid(i, 1).toUtf8().size();
        }
        QCOMPARE(byteOfPosition.size(), std::size_t(text.size() + 1));
        QString buffer;
        const search::Reader bytes = [&](int from, int to) {
            buffer.resize(std::max(0, std::min<int>(to, int(utf8.size())) - from));
            for (qsizetype i = 0; i < buffer.size(); ++i)
                buffer[i] = QChar(static_cast<unsigned char>(utf8[from + i]));
            return QStringView(buffer);
        };
        for (const QString needle : {"ab", "b", "abab"})
            for (const QString replacement : {"", "xy", "\u00e9"})
                for (const QString options : {"", "c", "w", "cw", "u", "uc", "uw", "ucw"})
                    for (const int from : {0, 7, int(text.size() / 2), int(text.size())}) {
                        QVERIFY(search::searchesBytes(needle, opts(options)));
                        std::vector<int> expected;
                        for (const int at : search::replaceAllTargets(text, needle, replacement, opts(options), from))
                            expected.push_back(byteOfPosition[std::size_t(at)]);
                        QVERIFY2(search::replaceAllByteTargets(bytes, needle, replacement, opts(options),
                                                               byteOfPosition[std::size_t(from)])
                                     == expected,
                                 qPrintable(needle + '/' + replacement + '/' + options + '/' + QString::number(from)));
                    }
    }

    // Needles whose occurrences the bytes may not show as the text does:
    // letters that characters beyond ASCII fold to when case is ignored,
    // line breaks, characters beyond ASCII.
    void searchesBytes_data() {
        QTest::addColumn<QString>("needle");
        QTest::addColumn<QString>("options");
        QTest::addColumn<bool>("bytes");
        QTest::newRow("ASCII") << "text" << "" << true;
        QTest::newRow("K, which the Kelvin sign folds to") << "kilo" << "" << false;
        QTest::newRow("S, which the long s folds to") << "mass" << "w" << false;
        QTest::newRow("K, matching case") << "kilo" << "c" << true;
        QTest::newRow("a line break") << "a\nb" << "c" << false;
        QTest::newRow("beyond ASCII") << "caf\u00e9" << "c" << false;
        QTest::newRow("empty") << "" << "" << false;
    }
    void searchesBytes() {
        QFETCH(QString, needle);
        QFETCH(QString, options);
        QFETCH(bool, bytes);
        QCOMPARE(search::searchesBytes(needle, opts(options)), bytes);
    }
};

OLV_TEST_APPLESS_MAIN(TestSearch)
#include "tst_search.moc"
