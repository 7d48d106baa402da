#include "editor/CharacterIndex.h"
#include "tests/support/Suites.h"

#include <QRandomGenerator>
#include <QStringDecoder>
#include <QTest>

using editor::CharacterIndex;

// The character index against a plain walk over the text's characters:
// built from texts of every kind of character and line break, long enough
// for many blocks, and kept through random edits, small and large, that
// join and part CR LF pairs and cross block boundaries.
class TestCharacterIndex : public QObject {
    Q_OBJECT

    // For each character, the byte it starts at; one entry more for the end.
    static std::vector<long> characterStarts(const QByteArray& text) {
        std::vector<long> starts;
        for (long i = 0; i < text.size();) {
            const auto c = static_cast<unsigned char>(text.at(i));
            const long width = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
            starts.push_back(i);
            if (width == 4)
                starts.push_back(i); // the second half of a surrogate pair
            i += c == '\r' && i + 1 < text.size() && text.at(i + 1) == '\n' ? 2 : width;
        }
        starts.push_back(text.size());
        return starts;
    }

    static CharacterIndex::Reader reader(const QByteArray& text) {
        return [&text](long from, long to) { return QByteArrayView(text).sliced(from, to - from); };
    }

    // Every character against the walk, or `samples` of them picked at random.
    static void compare(const CharacterIndex& index, const QByteArray& text, int samples = 0) {
        const std::vector<long> starts = characterStarts(text);
        const long characters = long(starts.size()) - 1;
        // A byte order mark at the start is a character too.
        QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
        QCOMPARE(characters, QString(decoder(text)).replace(QLatin1String("\r\n"), QLatin1String("\n")).size());
        const auto read = reader(text);
        QCOMPARE(index.characters(read), characters);
        auto check = [&](long c) {
            // A character's bytes after the first, and the LF of a CR LF,
            // belong to it; half a surrogate pair is the pair's start.
            QCOMPARE(index.toByte(c, read), starts[std::size_t(c)]);
            if (c > 0 && starts[std::size_t(c)] == starts[std::size_t(c - 1)])
                return;
            QCOMPARE(index.toCharacter(starts[std::size_t(c)], read), c);
            const long next = starts[std::size_t(c) + (c < characters ? 1 : 0)];
            for (long byte = starts[std::size_t(c)] + 1; byte < next; ++byte)
                QCOMPARE(index.toCharacter(byte, read), text.at(byte) == '\n' && text.at(byte - 1) == '\r' ? c : c + 1);
        };
        if (samples == 0) {
            for (long c = 0; c <= characters && !QTest::currentTestFailed(); ++c)
                check(c);
        } else {
            for (int i = 0; i < samples && !QTest::currentTestFailed(); ++i)
                check(long(QRandomGenerator::global()->bounded(quint64(characters + 1))));
        }
        QCOMPARE(index.toByte(characters + 5, read), long(text.size()));
        QCOMPARE(index.toCharacter(text.size() + 5, read), characters);
    }

    // Pieces of text: line breaks of each kind, characters of each width
    // (a noncharacter and a byte order mark among them), and plain runs.
    static QByteArray randomText(QRandomGenerator& random, long size) {
        const QByteArray pieces[] = {"\r", "\n", "\r\n", "x", "\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x98\x80",
                                     "\xef\xbf\xbe", "\xef\xbb\xbf", QByteArray(300, 'a')};
        QByteArray text;
        while (text.size() < size)
            text += pieces[random.bounded(int(std::size(pieces)))];
        return text;
    }

    // The first byte from `at` where a character starts (or the LF of a
    // CR LF), or the end.
    static long boundaryFrom(const QByteArray& text, long at) {
        at = std::min(at, long(text.size()));
        while (at < text.size() && (static_cast<unsigned char>(text.at(at)) & 0xC0) == 0x80)
            ++at;
        return at;
    }

private slots:
    void builtFromText_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("one character") << QByteArray("\xf0\x9f\x98\x80");
        QTest::newRow("breaks of each kind") << QByteArray("ab\r\ncd\ref\n\n\r\r\n\r");
        QTest::newRow("characters of each width") << QByteArray("\xef\xbb\xbf\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\xef\xbf\xbe\xf4\x8f\xbf\xbf");
        QRandomGenerator random(1618);
        QTest::newRow("many blocks") << randomText(random, 60000);
        // Blocks are cut near every multiple of their size: each kind of
        // character and break lies across a cut somewhere.
        QByteArray across;
        for (const char* piece : {"\r\n", "\xf0\x9f\x98\x80", "\xe2\x82\xac", "\r", "\xc3\xa9"}) {
            for (int shift = 0; shift < 5; ++shift) {
                across += QByteArray(8192 - 2 - shift, 'b');
                across += piece;
            }
        }
        QTest::newRow("characters across block ends") << across;
    }
    void builtFromText() {
        QFETCH(QByteArray, text);
        CharacterIndex index;
        index.build(text.size());
        QVERIFY(index.isBuilt());
        compare(index, text);
    }

    void countsCharacters_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<char>("before");
        QTest::addColumn<long>("characters");
        QTest::newRow("empty") << QByteArray() << '\r' << 0L;
        QTest::newRow("an LF after a CR") << QByteArray("\nx") << '\r' << 1L;
        QTest::newRow("an LF after another byte") << QByteArray("\nx") << 'a' << 2L;
        QTest::newRow("long mixed run")
            << QByteArray("\xf0\x9f\x98\x80\r\n\xc3\xa9").repeated(100) << char(0) << 400L;
    }
    void countsCharacters() {
        QFETCH(QByteArray, bytes);
        QFETCH(char, before);
        QFETCH(long, characters);
        QCOMPARE(CharacterIndex::count(bytes, before), characters);
    }

    // An edit next to a block's end that changes how the next block's
    // first byte counts: a CR put before an LF that starts a block, or
    // the byte between them taken away.
    void editsAtBlockEnds_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<long>("at");
        QTest::addColumn<long>("removed");
        QTest::addColumn<QByteArray>("put");
        // The first block ends after 8192 bytes.
        const QByteArray plain(8191, 'a');
        const QByteArray rest(9000, 'b');
        QTest::newRow("CR put before a block's LF") << plain + "x\n" + rest << 8191L << 1L << QByteArray("\r");
        QTest::newRow("byte between CR and a block's LF taken away")
            << plain + "\rx\n" + rest << 8192L << 1L << QByteArray();
        QTest::newRow("LF put after a block's CR") << plain + "\r" + rest << 8192L << 0L << QByteArray("\n");
        QTest::newRow("CR LF parted at a block's end")
            << plain.left(8190) + "\r\n" + rest << 8191L << 0L << QByteArray("x");
    }
    void editsAtBlockEnds() {
        QFETCH(QByteArray, text);
        QFETCH(long, at);
        QFETCH(long, removed);
        QFETCH(QByteArray, put);
        CharacterIndex index;
        index.build(text.size());
        QCOMPARE(index.characters(reader(text)), long(characterStarts(text).size()) - 1);
        text.replace(at, removed, put);
        index.replace(at, removed, put.size(), reader(text));
        compare(index, text);
    }

    // Counted only as far as conversions reach, a stretch of some
    // kilobytes at a time: edits before, across and after where the
    // counting stopped, each followed by a conversion somewhere, keep it as
    // a fresh one would be.
    void partlyCountedFollowsEdits() {
        QRandomGenerator random(2718);
        QByteArray text = randomText(random, 2'500'000);
        CharacterIndex index;
        index.build(text.size());
        const QByteArray inserted[] = {"\n", "\r", "\r\n", "y", "\xf0\x9f\x98\x80", "z\r"};
        for (int edit = 0; edit < 60 && !QTest::currentTestFailed(); ++edit) {
            const std::vector<long> starts = characterStarts(text);
            const long character = long(random.bounded(quint64(starts.size())));
            QCOMPARE(index.toByte(character, reader(text)), starts[std::size_t(character)]);
            if (character == 0 || starts[std::size_t(character)] != starts[std::size_t(character) - 1])
                QCOMPARE(index.toCharacter(starts[std::size_t(character)], reader(text)), character);
            const long at = boundaryFrom(text, long(random.bounded(quint64(text.size() + 1))));
            const int kind = random.bounded(3);
            const long removed = kind == 0 ? boundaryFrom(text, at + random.bounded(300'000)) - at : 0;
            const QByteArray put = kind == 1 ? randomText(random, random.bounded(300'000))
                                             : inserted[random.bounded(int(std::size(inserted)))];
            text.replace(at, removed, put);
            index.replace(at, removed, put.size(), reader(text));
        }
        compare(index, text, 2000);
    }

    // Edits keep the index as a fresh one would be.
    void followsEdits() {
        QRandomGenerator random(4669);
        QByteArray text = randomText(random, 40000);
        CharacterIndex index;
        index.build(text.size());
        const QByteArray inserted[] = {"\n", "\r", "\r\n", "y", "\xf0\x9f\x98\x80", "z\r"};
        for (int edit = 0; edit < 400 && !QTest::currentTestFailed(); ++edit) {
            const long at = boundaryFrom(text, long(random.bounded(quint64(text.size() + 1))));
            const int kind = random.bounded(10);
            long removed = 0;
            QByteArray put;
            if (kind < 4) {
                put = inserted[random.bounded(int(std::size(inserted)))];
            } else if (kind < 8) {
                removed = boundaryFrom(text, at + random.bounded(1, 8)) - at;
            } else if (kind == 8) {
                // Across several blocks, or a block's worth put in.
                removed = boundaryFrom(text, at + random.bounded(20000)) - at;
                put = randomText(random, random.bounded(20000));
            } else {
                put = randomText(random, random.bounded(20000));
            }
            text.replace(at, removed, put);
            index.replace(at, removed, put.size(), reader(text));
            compare(index, text, 300);
        }
        // Down to nothing and back.
        index.replace(0, text.size(), 0, reader(QByteArray()));
        QCOMPARE(index.characters(reader(QByteArray())), 0L);
        text = "a\r\nb";
        index.replace(0, 0, text.size(), reader(text));
        compare(index, text);
    }
};

OLV_TEST_GUILESS_MAIN(TestCharacterIndex)
#include "tst_characterindex.moc"
