// The engine's text rules, as tables: line splitting, reply values, the
// PORT and PASV numbers, the statistics line and display pieces.

#include "ftp/FtpParse.h"
#include "tests/support/Suites.h"

#include <QTest>

using namespace ftp;

// Each private slot below is a separate QTest case; the rows of a _data slot run the slot of the
// same name without it.
class ParseTest : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the reads fed to the splitter in order, whether a bare LF ends a line, the
    // lines expected and how many of them were cut. Kept text is at most 4095 bytes.
    void lines_data()
    {
        QTest::addColumn<QList<QByteArray>>("reads");
        QTest::addColumn<bool>("acceptLF");
        QTest::addColumn<QList<QByteArray>>("lines");
        QTest::addColumn<int>("cutLines");
        using L = QList<QByteArray>;
        QTest::newRow("two in one read") << L{"220 a\r\n331 b\r\n"} << true << L{"220 a", "331 b"} << 0;
        QTest::newRow("one across reads") << L{"22", "0 Rea", "dy\r\n"} << true << L{"220 Ready"} << 0;
        QTest::newRow("bare LF accepted") << L{"200 ok\n"} << true << L{"200 ok"} << 0;
        // Without acceptLF the bare LF stays in the text, and the line ends only at the CR LF of
        // the second read.
        QTest::newRow("bare LF waits for CR LF") << L{"200 ok\n", "more\r\n"} << false << L{"200 ok\nmore"} << 0;
        // The first line spans two reads and 5004 bytes: only "200 " plus 4091 x, 4095 bytes, is
        // kept. The rest, up to the CR LF, is dropped, and "250 next" still comes out whole.
        QTest::newRow("long line cut, rest dropped, next line kept")
            << L{"200 " + QByteArray(5000, 'x'), QByteArray(3000, 'y') + "\r\n250 next\r\n"} << true
            << L{"200 " + QByteArray(4091, 'x'), "250 next"} << 1;
        QTest::newRow("long line ending in the same read")
            << L{"200 " + QByteArray(5000, 'x') + "\r\n250 next\r\n"} << true
            << L{"200 " + QByteArray(4091, 'x'), "250 next"} << 1;
        QTest::newRow("cut line's CR and LF in different reads")
            << L{QByteArray(5000, 'x') + "\r", "\n226 done\r\n"} << false
            << L{QByteArray(4095, 'x'), "226 done"} << 1;
        // 4094 bytes fit, so the CR left at a read's end must wait for the LF of the next read,
        // and is neither text nor a cut.
        QTest::newRow("longest whole line, its LF in the next read")
            << L{QByteArray(4094, 'x') + "\r", "\n250 next\r\n"} << true
            << L{QByteArray(4094, 'x'), "250 next"} << 0;
        // With acceptLF, the CR before the LF belongs to the line end, so 4095 x is a whole line
        // and nothing is cut.
        QTest::newRow("CR before a bare LF is not text")
            << L{QByteArray(4095, 'x') + "\r\n"} << true << L{QByteArray(4095, 'x')} << 0;
        // 4096 x is one byte over the limit: the last x is dropped and the line counts once as
        // cut.
        QTest::newRow("one byte too long") << L{QByteArray(4096, 'x') + "\r\n"} << false
                                           << L{QByteArray(4095, 'x')} << 1;
        // The 5000 CRs are part of the line end, not text, so "200 ok" stays short and is not cut.
        QTest::newRow("many CRs before the line end")
            << L{"200 ok" + QByteArray(5000, '\r'), "\n331 b\r\n"} << true << L{"200 ok", "331 b"} << 0;
    }

    void lines()
    {
        QFETCH(QList<QByteArray>, reads);
        QFETCH(bool, acceptLF);
        QFETCH(QList<QByteArray>, lines);
        QFETCH(int, cutLines);
        // The reads as given, then all in one read: the same lines.
        for (const QList<QByteArray>& split : {reads, QList<QByteArray>{reads.join()}}) {
            LineSplitter splitter;
            QList<QByteArray> got;
            int cut = 0;
            for (const QByteArray& read : split) {
                splitter.Append(read);
                // Next gives an empty optional once no whole line is buffered, so this drains
                // every complete line after each Append.
                while (const auto line = splitter.Next(acceptLF)) {
                    got << line->text;
                    cut += line->cut ? 1 : 0;
                }
            }
            QCOMPARE(got, lines);
            QCOMPARE(cut, cutLines);
        }
    }

    // A fresh tracker reads each reply. After a "230-" opener, "2024 is the year" and "230-" stay
    // open while a bare "230" ends it, and "250 other code" does not end a 257 reply. The code is
    // checked only on final lines.
    void finalLines()
    {
        // Each row: a reply's lines, and which of them is final.
        const QList<QPair<QStringList, QList<bool>>> replies{
            {{"230 Logged in"}, {true}},
            {{"no code here"}, {false}},
            {{"220-Welcome", "220-again", "220 Ready"}, {false, false, true}},
            {{"230-Hello", "2024 is the year", "  indented", "230-", "230"}, {false, false, false, false, true}},
            {{"257-x", "250 other code", "257 done"}, {false, false, true}},
        };
        for (const auto& [lines, finals] : replies) {
            ReplyTracker tracker;
            for (qsizetype i = 0; i < lines.size(); ++i) {
                int code = 0;
                QCOMPARE(tracker.IsFinal(lines[i], &code), finals[i]);
                if (finals[i])
                    QCOMPARE(code, lines[i].left(3).toInt());
            }
        }
    }

    // Doubled quotes in a quoted name become one, and an unclosed quote runs to the end. With two
    // "(N bytes)" groups the later one counts, and an empty or negative count gives no value. A
    // code must start the reply.
    void replyValues()
    {
        QCOMPARE(QuotedName("257 \"/www/site\" created"), QStringLiteral("/www/site"));
        QCOMPARE(QuotedName("257 \"/a \"\"b\"\"\" is current"), QStringLiteral("/a \"b\""));
        QCOMPARE(QuotedName("257  \"/unclosed"), QStringLiteral("/unclosed"));
        QCOMPARE(QuotedName("250 Directory changed"), QString());
        QCOMPARE(SizeFromReply("213 5000000000"), Q_INT64_C(5000000000));
        QCOMPARE(SizeFromReply("213 12345 bytes"), 12345);
        QCOMPARE(SizeFromReply("213 unknown"), 0);
        QCOMPARE(AnnouncedSize("150 Opening BINARY mode data connection for f (1234 bytes)."), 1234);
        QCOMPARE(AnnouncedSize("150 Opening for x (5 bytes) (5000000000 bytes)"), Q_INT64_C(5000000000));
        QCOMPARE(AnnouncedSize("150 Opening for (12 bytes) x"), 12);
        QCOMPARE(AnnouncedSize("150 Here comes the directory listing."), std::nullopt);
        QCOMPARE(AnnouncedSize("150 f ( bytes) (-3 bytes)"), std::nullopt);
        QCOMPARE(ReplyCode("226 Done"), 226);
        QCOMPARE(ReplyCode(" 226 Done"), std::nullopt);
    }

    // The last two numbers are the port's high and low bytes: 19*256+137 = 5001 and 4*256+1 =
    // 1025.
    void passivePort_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("port"); // -1: unreadable
        QTest::newRow("usual") << "227 Entering Passive Mode (10,0,0,1,19,137)." << 5001;
        QTest::newRow("blanks") << "227 Entering Passive Mode ( 127, 0, 0, 1, 4, 1 )" << 1025;
        QTest::newRow("port 0 read as 0") << "227 (127,0,0,1,0,0)" << 0;
        QTest::newRow("no parentheses") << "227 Entering Passive Mode 127,0,0,1,4,1" << -1;
        QTest::newRow("five numbers") << "227 (127,0,0,1,4)" << -1;
        QTest::newRow("byte above 255") << "227 (127,0,0,1,300,1)" << -1;
        QTest::newRow("not a number") << "227 (a,b,c,d,e,f)" << -1;
    }

    void passivePort()
    {
        QFETCH(QString, reply);
        QFETCH(int, port);
        const auto got = PassivePort(reply);
        // An empty optional becomes -1, matching the column's mark for an unreadable reply.
        QCOMPARE(got ? int(*got) : -1, port);
    }

    void portCommand()
    {
        // 0x0A010203 splits byte by byte into 10,1,2,3, and 5001 into 19,137.
        QCOMPARE(PortCommand(0x0A010203, 5001, false), QStringLiteral("PORT 10,1,2,3,19,137"));
        // A true third argument puts 127,0,0,1 in place of the given address, while the port bytes
        // stay the same.
        QCOMPARE(PortCommand(0x0A010203, 5001, true), QStringLiteral("PORT 127,0,0,1,19,137"));
    }

    // The second argument acts as milliseconds: 2500 gives "2 seconds" and a rate of
    // 5000*1000/2500 = 2000. At 0 the rate part is left out.
    void statsLine()
    {
        QCOMPARE(StatsLine(1000, 0), QStringLiteral("1000 bytes received/sent in 0 seconds"));
        QCOMPARE(StatsLine(5000, 2500), QStringLiteral("5000 bytes received/sent in 2 seconds (2000 Bytes/sec)"));
        // Far past 32 bits, the rate stays exact.
        QCOMPARE(StatsLine(Q_INT64_C(6000000000), 3000),
                 QStringLiteral("6000000000 bytes received/sent in 3 seconds (2000000000 Bytes/sec)"));
    }

    // Pieces split at CR and LF. A leading line end gives one empty piece, a run of line ends
    // between text gives none, and a last piece without a line end is kept.
    void displayPieces_data()
    {
        QTest::addColumn<QByteArray>("block");
        QTest::addColumn<QList<QByteArray>>("pieces");
        using L = QList<QByteArray>;
        QTest::newRow("lines") << QByteArray("a.txt\r\nb.txt\r\n") << L{"a.txt", "b.txt"};
        QTest::newRow("leading line end gives one empty piece") << QByteArray("\r\nx") << L{"", "x"};
        QTest::newRow("runs of line ends") << QByteArray("a\r\n\r\n\nb") << L{"a", "b"};
        QTest::newRow("last piece without line end") << QByteArray("a\nhalf a li") << L{"a", "half a li"};
    }

    void displayPieces()
    {
        QFETCH(QByteArray, block);
        QFETCH(QList<QByteArray>, pieces);
        QCOMPARE(DisplayPieces(block), pieces);
    }

    void commandSafety()
    {
        // The PASS argument is masked whatever the command's case, and other commands pass
        // unchanged.
        QCOMPARE(MaskedCommand("PASS secret"), QStringLiteral("PASS ****"));
        QCOMPARE(MaskedCommand("pass secret"), QStringLiteral("pass ****"));
        QCOMPARE(MaskedCommand("USER bob"), QStringLiteral("USER bob"));
        // Both a CR LF and a bare LF count as a line break.
        QVERIFY(HoldsLineBreak("CWD a\r\nDELE b"));
        QVERIFY(HoldsLineBreak("CWD a\nb"));
        QVERIFY(!HoldsLineBreak("CWD a b"));
    }
};

OLV_TEST_GUILESS_MAIN(ParseTest)
#include "tst_parse.moc"
