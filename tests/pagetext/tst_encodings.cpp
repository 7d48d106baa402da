#include "pagetext/Encodings.h"
#include "tests/support/Suites.h"

#include "tests/support/HeadlessChromium.h"
#include "tests/support/Files.h"
#include "tests/support/Requirements.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <random>
#include <set>

using namespace pagetext;

namespace {

// Inputs read in one go.
constexpr qsizetype kChunk = 64;

// Code points in the form the page writes them: hexadecimal, one blank
// between two.
QString codePointsOf(const QString& text) {
    QStringList points;
    for (const char32_t c : text.toUcs4())
        points << QString::number(c, 16);
    return points.join(' ');
}

QString hexOf(QByteArrayView bytes) {
    return QString::fromLatin1(bytes.toByteArray().toHex());
}

// The FNV-1a hash of the text's code points, as the page takes it.
quint32 hashOf(const QString& text) {
    quint32 h = 0x811c9dc5;
    for (const char32_t c : text.toUcs4())
        h = (h ^ c) * 0x01000193;
    return h;
}

// Where the browser's reading differs from ours, "" when nowhere: the
// first chunk that differs, from its first differing code point on.
QString firstDifference(const QJsonObject& read, qsizetype chunks,
                        const std::function<std::pair<QString, QByteArray>(const QString&, qsizetype)>& chunk) {
    if (read["checked"].toInt() != chunks)
        return QStringLiteral("the browser read %1 of %2 chunks").arg(read["checked"].toInt()).arg(chunks);
    const QJsonObject differ = read["differ"].toObject();
    if (differ.isEmpty())
        return {};
    const QString label = differ.keys().first();
    const QJsonArray first = differ[label].toArray().first().toArray();
    const auto [ours, bytes] = chunk(label, first[0].toInt());
    const QStringList mine = codePointsOf(ours).split(' '), theirs = first[1].toString().split(' ');
    qsizetype same = 0;
    while (same < mine.size() && same < theirs.size() && mine[same] == theirs[same])
        ++same;
    return QStringLiteral("%1 (%2 chunks differ): bytes %3 read as [... %4], the browser's [... %5]")
        .arg(label)
        .arg(differ[label].toArray().size())
        .arg(hexOf(bytes), mine.mid(same, 8).join(' '), theirs.mid(same, 8).join(' '));
}

// One character (QString::fromUcs4 would drop a U+FEFF).
QString textOf(char32_t c) {
    if (c < 0x10000)
        return QString(QChar(char16_t(c)));
    const QChar pair[] = {QChar(QChar::highSurrogate(c)), QChar(QChar::lowSurrogate(c))};
    return QString(pair, 2);
}

QByteArray bytesOf(std::initializer_list<int> values) {
    QByteArray bytes;
    for (const int b : values)
        bytes += char(b);
    return bytes;
}

// The byte strings each encoding is read from: every byte alone, and for
// the encodings of more bytes every lead byte with every byte after it, and
// the longer sequences each of them knows.
QList<QByteArray> decodingInputs(Encoding e) {
    QList<QByteArray> inputs;
    for (int b = 0; b < 256; ++b)
        inputs << QByteArray(1, char(b));
    const bool multiByte = e == Encoding::Gbk || e == Encoding::Gb18030 || e == Encoding::Big5
                           || e == Encoding::EucJp || e == Encoding::ShiftJis || e == Encoding::EucKr;
    if (multiByte)
        for (int lead = 0x80; lead < 256; ++lead)
            for (int trail = 0; trail < 256; ++trail)
                // Chromium reads the four Big5 pairs that stand for a letter
                // and a combining mark as two other code points (0x8862 as
                // U+0093 U+DF04): the standard's are checked on their own.
                if (e != Encoding::Big5 || lead != 0x88 || (trail != 0x62 && trail != 0x64 && trail != 0xA3 && trail != 0xA5))
                    inputs << (QByteArray(1, char(lead)) + char(trail));
    if (e == Encoding::Gb18030 || e == Encoding::Gbk) {
        for (int p = 0; p < 39420; ++p)
            inputs << bytesOf({0x81 + p / 12600, 0x30 + p / 1260 % 10, 0x81 + p / 10 % 126, 0x30 + p % 10});
        for (const char* odd : {"\x90\x30\x81\x30", "\xE3\x32\x9A\x35", "\xE3\x32\x9A\x36", "\x84\x31\xA5\x30",
                                "\xFE\x39\xFE\x39", "\x81\x30\x81", "\x81\x30\x81\x20", "\x81\x30\x20", "\x81\x30"})
            inputs << QByteArray(odd);
    }
    if (e == Encoding::EucJp)
        for (int lead = 0xA0; lead < 256; ++lead)
            for (int trail = 0xA0; trail < 256; ++trail)
                inputs << bytesOf({0x8F, lead, trail});
    if (e == Encoding::Iso2022Jp) {
        for (const char* escape : {"\x1B(B", "\x1B(J", "\x1B(I", "\x1B$@", "\x1B$B"})
            for (int b = 0; b < 256; ++b)
                inputs << QByteArray(escape) + char(b) + "a";
        for (int lead = 0x21; lead < 0x7F; ++lead)
            for (int trail = 0x20; trail < 0x80; ++trail)
                inputs << QByteArray("\x1B$B") + char(lead) + char(trail) + "\x1B(B";
        for (const char* odd : {"\x1B", "\x1B(", "\x1B$", "\x1B(B\x1B(Ja", "\x1B(B\x1B(B", "\x1BXa", "\x1B$Bz",
                                "\x1B$B\x30\x1B(Ba", "a\x0E\x0F", "\x1B(J\\~", "\x1B(I!_`"})
            inputs << QByteArray(odd);
    }
    if (e == Encoding::Utf8)
        for (const char* odd : {"\xC0\x80", "\xE0\x80\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xF0\x9F\x98",
                                "\xE2\x82", "\xF0\x9F\x98\x80", "\xEF\xBB\xBF" "a", "\xC3\xA9\x80"})
            inputs << QByteArray(odd);
    if (e == Encoding::Utf16Le || e == Encoding::Utf16Be)
        for (QByteArray odd : {QByteArray("\x3D\xD8\x00\xDE", 4), QByteArray("\x3D\xD8", 2), QByteArray("\x00\xDE", 2),
                               QByteArray("\x3D\xD8" "a\0", 4), QByteArray("a\0b", 3), QByteArray("\xFF\xFE" "a\0", 4)}) {
            if (e == Encoding::Utf16Be)
                for (qsizetype i = 0; i + 1 < odd.size(); i += 2)
                    std::swap(odd[i], odd[i + 1]);
            inputs << odd;
        }
    return inputs;
}

// The characters whose bytes in each encoding are read back: those its
// decoding gave, and some that browsers' encoders turn into others.
std::set<char32_t> encodingInputs(Encoding e, const QList<QByteArray>& decoded) {
    std::set<char32_t> points;
    for (const QByteArray& bytes : decoded)
        for (const char32_t c : decode(e, bytes).toUcs4())
            points.insert(c);
    for (const char32_t c : {0xA5, 0x203E, 0x2212, 0xE5E5, 0x20AC, 0xE7C7, 0x80, 0x1B, 0xFFFF, 0x10000, 0x10FFFF})
        points.insert(c);
    for (char32_t c = 0xFF61; c <= 0xFF9F; ++c)
        points.insert(c);
    for (char32_t c = 0xE000; c < 0xE800; c += 7)
        points.insert(c);
    if (e == Encoding::Gb18030)
        for (char32_t c = 0x80; c < 0x10000; ++c)
            if (c < 0xD800 || c > 0xDFFF)
                points.insert(c);
    points.erase(0xFFFD);
    return points;
}

} // namespace

// The encodings browsers read pages in, judged by the browser: headless
// Chromium's TextDecoder takes every label and reads every input, and our
// decoding must give the same; then it reads what we write for each
// character, which must come back as that character.
class TestEncodings : public QObject {
    Q_OBJECT
    QJsonObject chromium_; // "labels", "decoded", "encoded" as the page wrote them
    // By label: the inputs in chunks, each read in one go (a decoder for
    // each input would keep the browser too long), a line feed between two.
    QMap<QString, QList<QByteArray>> decodingInputs_;
    // By label: the characters in chunks, a line feed between two, and the
    // bytes written for them.
    QMap<QString, QList<std::pair<QString, QByteArray>>> encoded_;
    QStringList labels_;

private slots:
    void initTestCase() {
        const QString chromium = QStandardPaths::findExecutable("chromium");
        OLV_REQUIRE_INSTALLED(!chromium.isEmpty(), "chromium is not installed (scripts/test installs it)");
        for (const Label& l : labels()) {
            labels_ << QString::fromLatin1(l.label);
            labels_ << QString::fromLatin1(" \t\n\f\r" + l.label.toByteArray().toUpper() + "\r\n ");
        }
        // Labels browsers refuse: no other blanks, no stray bytes, no names
        // of other converters.
        labels_ << QString::fromLatin1("iso8859\xEE" "5") << "windo ws-1252" << "cp850" << "utf-8\v"
                << QString::fromLatin1("\xA0utf-8") << "" << "utf-32" << "iso-8859-11x" << "x-mac-roman2"
                << QString::fromUtf8("\u212Aoi8-r") << QString("sjis") + QChar(0);

        QJsonObject decodeCases, encodeCases;
        for (int i = int(Encoding::Utf8); i <= int(Encoding::XUserDefined); ++i) {
            const auto e = Encoding(i);
            if (e == Encoding::Replacement)
                continue;
            const QString label = QString::fromLatin1(name(e));
            const QList<QByteArray> inputs = decodingInputs(e);
            const QByteArray lineFeed = *encode(e, u"\n");
            QJsonArray read;
            for (qsizetype at = 0; at < inputs.size(); at += kChunk) {
                decodingInputs_[label] << inputs.mid(at, kChunk).join(lineFeed);
                read << QJsonArray{hexOf(decodingInputs_[label].last()),
                                   double(hashOf(decode(e, decodingInputs_[label].last())))};
            }
            decodeCases[label] = read;
            QJsonArray written;
            std::pair<QString, QByteArray> chunk;
            int inChunk = 0;
            for (const char32_t c : encodingInputs(e, inputs)) {
                const std::optional<QByteArray> bytes = encode(e, textOf(c));
                if (!bytes)
                    continue;
                if (inChunk++ > 0) {
                    chunk.first += u'\n';
                    chunk.second += lineFeed;
                }
                chunk.first += textOf(c);
                chunk.second += *bytes;
                if (inChunk == kChunk) {
                    encoded_[label] << chunk;
                    written << QJsonArray{hexOf(chunk.second), double(hashOf(chunk.first))};
                    chunk = {};
                    inChunk = 0;
                }
            }
            if (inChunk > 0) {
                encoded_[label] << chunk;
                written << QJsonArray{hexOf(chunk.second), double(hashOf(chunk.first))};
            }
            encodeCases[label] = written;
        }
        const QByteArray data = QJsonDocument(QJsonObject{{"labels", QJsonArray::fromStringList(labels_)},
                                                          {"decode", decodeCases},
                                                          {"encode", encodeCases}})
                                    .toJson(QJsonDocument::Compact);
        const QByteArray page = "<!DOCTYPE html><meta charset=\"utf-8\"><pre id=\"out\"></pre><script>\n"
                                "const data = " + data + ";\n" + R"(
const bytes = h => new Uint8Array(h.match(/../g)?.map(x => parseInt(x, 16)) ?? []);
const points = s => Array.from(s, c => c.codePointAt(0).toString(16)).join(" ");
const hash = s => {
  let h = 0x811c9dc5;
  for (const c of s)
    h = Math.imul(h ^ c.codePointAt(0), 0x01000193) >>> 0;
  return h;
};
// Each chunk read by a decoder of its own, which no earlier one leaves a
// state in; only what reads otherwise than expected is handed back.
const read = (cases) => {
  const result = {checked: 0, differ: {}};
  for (const [label, list] of Object.entries(cases))
    list.forEach(([h, expected], i) => {
      const text = new TextDecoder(label, {ignoreBOM: true}).decode(bytes(h));
      ++result.checked;
      if (hash(text) !== expected)
        (result.differ[label] ??= []).push([i, points(text)]);
    });
  return result;
};
const labels = data.labels.map(l => { try { return new TextDecoder(l).encoding; } catch (e) { return ""; } });
const result = JSON.stringify({labels, decoded: read(data.decode), encoded: read(data.encode)});
for (const script of document.querySelectorAll("script"))
  script.remove();
document.getElementById("out").textContent = result;
</script>)";
        QTemporaryDir dir;
        testsupport::writeFile(dir.filePath("encodings.html"), page);
        const QByteArray dom = testsupport::dumpDom(chromium, dir.filePath("encodings.html"), dir.filePath("profile"));
        const QRegularExpressionMatch out =
            QRegularExpression("<pre id=\"out\">(.*)</pre>", QRegularExpression::DotMatchesEverythingOption)
                .match(QString::fromUtf8(dom));
        QVERIFY2(out.hasMatch(), dom.left(2000).constData());
        chromium_ = QJsonDocument::fromJson(out.captured(1).toUtf8()).object();
        QVERIFY(!chromium_.isEmpty());
    }

    void labelsNameWhatBrowsersRead() {
        const QJsonArray read = chromium_["labels"].toArray();
        QCOMPARE(read.size(), labels_.size());
        for (qsizetype i = 0; i < labels_.size(); ++i) {
            const Encoding ours = forLabel(labels_[i].toLatin1());
            // A page that names the replacement encoding is not read; the
            // browser's decoder will not take it either.
            const QString expected = ours == Encoding::Replacement ? QString() : QString::fromLatin1(name(ours));
            QVERIFY2(read[i].toString() == expected,
                     qPrintable(QStringLiteral("label \"%1\": ours %2, the browser's %3")
                                    .arg(labels_[i], expected, read[i].toString())));
        }
        QCOMPARE(forLabel("iso-2022-kr"), Encoding::Replacement);
        // The letters with a combining mark that Big5 has, as the standard
        // reads them.
        QCOMPARE(decode(Encoding::Big5, "\x88\x62\x88\x64\x88\xA3\x88\xA5"),
                 QString::fromUtf8("\u00CA\u0304\u00CA\u030C\u00EA\u0304\u00EA\u030C"));
        QCOMPARE(labels().size(), std::size_t(228));
    }

    void everyInputDecodesAsInTheBrowser() {
        qsizetype chunks = 0;
        for (const QList<QByteArray>& list : decodingInputs_)
            chunks += list.size();
        const QString difference =
            firstDifference(chromium_["decoded"].toObject(), chunks, [this](const QString& label, qsizetype i) {
                const QByteArray bytes = decodingInputs_[label].at(i);
                return std::pair{decode(forLabel(label.toLatin1()), bytes), bytes};
            });
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    void whatIsWrittenReadsBackInTheBrowser() {
        qsizetype chunks = 0;
        for (const auto& list : encoded_)
            chunks += list.size();
        const QString difference = firstDifference(chromium_["encoded"].toObject(), chunks,
                                                   [this](const QString& label, qsizetype i) { return encoded_[label].at(i); });
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        // What each encoding must be able to write, with the bytes where
        // the standard names them.
        const struct {
            Encoding encoding;
            const char* text;
            QByteArray bytes;
        } written[] = {
            {Encoding::Gbk, "€", "\x80"},
            {Encoding::Gb18030, "€💩", "\xA2\xE3\x94\x39\xDA\x33"},
            {Encoding::ShiftJis, "日本ｱ", "\x93\xFA\x96\x7B\xB1"},
            {Encoding::EucJp, "日ｱ", "\xC6\xFC\x8E\xB1"},
            {Encoding::Iso2022Jp, "a日¥b", "a\x1B$BF|\x1B(J\\b\x1B(B"},
            {Encoding::Big5, "═", "\xF9\xF9"},
            {Encoding::Big5, "カタカナ", {}},
            {Encoding::EucKr, "한글", {}},
            {Encoding::Windows874, "ก", "\xA1"},
            {Encoding::Windows1254, "€ğ", "\x80\xF0"},
            {Encoding::Iso8859_16, "Țară", {}},
            {Encoding::Koi8U, "ґ", "\xAD"},
            {Encoding::XMacCyrillic, "Україна", {}},
        };
        for (const auto& w : written) {
            const QString text = QString::fromUtf8(w.text);
            const std::optional<QByteArray> bytes = encode(w.encoding, text);
            QVERIFY2(bytes, w.text);
            if (!w.bytes.isEmpty())
                QCOMPARE(*bytes, w.bytes);
            bool errors = true;
            QCOMPARE(decode(w.encoding, *bytes, &errors), text);
            QVERIFY(!errors);
        }
        // Characters that would come back as others are not written.
        for (const auto& [e, text] : {std::pair{Encoding::ShiftJis, "¥"}, {Encoding::EucJp, "−"},
                                      {Encoding::Iso2022Jp, "ｱ"}, {Encoding::Gb18030, "\uE5E5"},
                                      {Encoding::Big5, "\u00CA\u0304"}, {Encoding::Windows1252, "Ω"}, {Encoding::EucKr, "ü"},
                                      {Encoding::Replacement, "a"}})
            QCOMPARE(encode(e, QString::fromUtf8(text)), std::nullopt);
    }

    // The comparison above reads back what each encoder writes; here what
    // it refuses, among every character its decoder reads, must be the
    // characters the standard reads but never writes, and the few refused
    // on purpose because they would come back as others: no more.
    void encodersRefuseWhatTheStandardNeverWrites() {
        const auto decoded = [](Encoding e, const QList<QByteArray>& inputs) {
            std::set<char32_t> points;
            for (const QByteArray& bytes : inputs)
                for (const char32_t c : decode(e, bytes).toUcs4())
                    if (c >= 0x80 && c != 0xFFFD)
                        points.insert(c);
            return points;
        };
        const auto minus = [](std::set<char32_t> a, const std::set<char32_t>& b) {
            for (const char32_t c : b)
                a.erase(c);
            return a;
        };
        const auto pairs = [](int leadFrom, int leadTo, int trailFrom, int trailTo) {
            QList<QByteArray> inputs;
            for (int lead = leadFrom; lead <= leadTo; ++lead)
                for (int trail = trailFrom; trail <= trailTo; ++trail)
                    inputs << bytesOf({lead, trail});
            return inputs;
        };
        QMap<QString, std::size_t> decodeOnlyCounts;
        for (int i = int(Encoding::Utf8); i <= int(Encoding::XUserDefined); ++i) {
            const auto e = Encoding(i);
            if (e == Encoding::Replacement)
                continue;
            const std::set<char32_t> read = decoded(e, decodingInputs(e));
            std::set<char32_t> refused;
            for (const char32_t c : read)
                if (!encode(e, textOf(c)))
                    refused.insert(c);
            // What the standard's encoder has no bytes for.
            std::set<char32_t> decodeOnly;
            if (e == Encoding::Big5) // the Hong Kong leads
                decodeOnly = minus(decoded(e, pairs(0x81, 0xA0, 0x40, 0xFE)), decoded(e, pairs(0xA1, 0xFE, 0x40, 0xFE)));
            if (e == Encoding::ShiftJis) // pointers 8836 to 10715, the user-defined area
                decodeOnly = minus(decoded(e, pairs(0xF0, 0xF9, 0x40, 0xFC)), decoded(e, pairs(0x81, 0xEF, 0x40, 0xFC)));
            if (e == Encoding::EucJp) { // JIS X 0212
                QList<QByteArray> jis0212;
                for (const QByteArray& pair : pairs(0xA1, 0xFE, 0xA1, 0xFE))
                    jis0212 << QByteArray("\x8F") + pair;
                decodeOnly = minus(decoded(e, jis0212), decoded(e, pairs(0x8E, 0xFE, 0xA1, 0xFE)));
            }
            if (e == Encoding::Gbk) // the four-byte sequences
                decodeOnly = minus(read, decoded(e, pairs(0x81, 0xFE, 0x40, 0xFE) << QByteArray("\x80")));
            // Refused on purpose: what would come back as another character.
            std::set<char32_t> onPurpose;
            if (e == Encoding::Iso2022Jp)
                for (char32_t c = 0xFF61; c <= 0xFF9F; ++c)
                    onPurpose.insert(c);
            if (e == Encoding::Gb18030 || e == Encoding::Gbk)
                onPurpose.insert(0xE5E5);
            std::set<char32_t> expected;
            for (const std::set<char32_t>* refusable : {&decodeOnly, &onPurpose})
                for (const char32_t c : *refusable)
                    if (read.count(c))
                        expected.insert(c);
            const QString label = QString::fromLatin1(name(e));
            const auto listed = [](const std::set<char32_t>& points) {
                QStringList hex;
                for (const char32_t c : points)
                    if (hex.size() < 8)
                        hex << QString::number(c, 16);
                return hex.join(' ');
            };
            QVERIFY2(minus(refused, expected).empty(),
                     qPrintable(label + " refuses what the standard writes: " + listed(minus(refused, expected))));
            QVERIFY2(minus(expected, refused).empty(),
                     qPrintable(label + " writes what the standard never does: " + listed(minus(expected, refused))));
            decodeOnlyCounts[label] = expected.size();
        }
        // The sets the standard names, by their size: the user-defined area
        // of Shift_JIS, Big5's Hong Kong characters, JIS X 0212 less what
        // JIS X 0208 also has, the four-byte characters GBK reads, the
        // half-width katakana ISO-2022-JP would write as full-width ones.
        QCOMPARE(decodeOnlyCounts["shift_jis"], std::size_t(10715 - 8836 + 1));
        QCOMPARE(decodeOnlyCounts["big5"], std::size_t(3837));
        QCOMPARE(decodeOnlyCounts["euc-jp"], std::size_t(5786));
        QCOMPARE(decodeOnlyCounts["gbk"], std::size_t(39403));
        QCOMPARE(decodeOnlyCounts["iso-2022-jp"], std::size_t(0xFF9F - 0xFF61 + 1));
        QCOMPARE(decodeOnlyCounts["euc-kr"], std::size_t(0));
    }

    // Pages of one byte a character, and those of more in the encodings
    // pages are mostly written in, go straight between their bytes and
    // UTF-8: the same text as decode gives, told exact exactly where encode
    // writes it back as the same bytes, and written as encode writes it.
    // Every input the browser comparison reads, alone and run together, and
    // random stretches of ASCII and of other bytes, of every length around
    // the eight bytes looked at in one go.
    void straightTextIsTheDecodersAndEncoders() {
        std::mt19937 random(65);
        for (int i = int(Encoding::Utf8); i <= int(Encoding::XUserDefined); ++i) {
            const auto e = Encoding(i);
            if (!isSingleByte(e) && !isMultiByte(e))
                continue;
            int exactCount = 0, inexactCount = 0;
            QList<QByteArray> inputs{QByteArray(), "plain ASCII, longer than a word or two"};
            const QList<QByteArray> each = decodingInputs(e);
            inputs << each;
            for (qsizetype at = 0; at < each.size(); at += 7)
                inputs << each.mid(at, 7).join(QByteArray("abcdefghi", at % 10));
            for (int round = 0; round < 1000; ++round) {
                QByteArray bytes;
                while (bytes.size() < qsizetype(random() % 80)) {
                    const bool high = random() % 2;
                    for (int n = int(random() % 19); n > 0; --n)
                        bytes += char(high ? 0x80 + random() % 128 : random() % 128);
                }
                inputs << bytes;
            }
            for (const QByteArray& bytes : inputs) {
                bool errors = true;
                const QString text = decode(e, bytes, &errors);
                bool exact = false;
                const QByteArray utf8 =
                    isSingleByte(e) ? singleByteToUtf8(e, bytes, &exact) : multiByteToUtf8(e, bytes, &exact);
                const QByteArray hex = name(e).toByteArray() + ": " + bytes.toHex();
                QVERIFY2(utf8 == text.toUtf8(), hex.constData());
                QVERIFY2(exact == (!errors && encode(e, text) == bytes), hex.constData());
                (exact ? exactCount : inexactCount)++;
                // What it wrote, and with a character it has no bytes for.
                for (const QString& written : {text, text + QString::fromUtf8("\U0001F600")}) {
                    const QByteArray in = written.toUtf8();
                    QVERIFY2((isSingleByte(e) ? utf8ToSingleByte(e, in) : utf8ToMultiByte(e, in)) == encode(e, written),
                             hex.constData());
                }
            }
            // Both answers were given: every encoding has bytes that name
            // nothing, or that name what it writes otherwise, except the
            // single-byte ones whose every byte is a character of its own.
            QVERIFY2(exactCount > 0 && (inexactCount > 0 || isSingleByte(e)), name(e).data());
        }
        QVERIFY(isSingleByte(Encoding::Windows1251) && isSingleByte(Encoding::XMacCyrillic));
        QVERIFY(!isSingleByte(Encoding::Utf8) && !isSingleByte(Encoding::ShiftJis) && !isSingleByte(Encoding::XUserDefined));
        QVERIFY(isMultiByte(Encoding::ShiftJis) && isMultiByte(Encoding::Gb18030) && isMultiByte(Encoding::EucKr));
        QVERIFY(!isMultiByte(Encoding::Iso2022Jp) && !isMultiByte(Encoding::Utf16Le) && !isMultiByte(Encoding::Windows1252));
        // A few telling cases: a page's kanji and kana come back as they
        // were; a lead alone, a lead with ASCII after it (which is read
        // again on its own), a code that also has a two-byte form, and
        // half-width katakana in EUC-JP are read but not written back.
        const struct {
            Encoding encoding;
            QByteArray bytes;
            const char* text;
            bool exact;
        } cases[] = {
            {Encoding::ShiftJis, "<p>\x93\xFA\x96\x7B\x8C\xEA\xB1</p>", "<p>日本語ｱ</p>", true},
            {Encoding::ShiftJis, "a\x93", "a\uFFFD", false},
            {Encoding::ShiftJis, "\x93<b>", "\uFFFD<b>", false},
            {Encoding::EucJp, "\xC6\xFC\x8E\xB1", "日ｱ", true},
            {Encoding::EucJp, "\x8F\xB0\xA1", "丂", false},
            {Encoding::Gb18030, "\x81\x30\x81\x30\xA2\xE3", "\u0080€", true},
            {Encoding::Gb18030, "\x80", "€", false},
            {Encoding::Gbk, "\x80", "€", true},
            {Encoding::Big5, "\x88\x62", "\u00CA\u0304", false},
            {Encoding::EucKr, "\xC7\xD1\xB1\xDB", "한글", true},
        };
        for (const auto& c : cases) {
            bool exact = !c.exact;
            QCOMPARE(multiByteToUtf8(c.encoding, c.bytes, &exact), QByteArray(c.text));
            QVERIFY2(exact == c.exact, c.bytes.toHex().constData());
        }
    }
};

OLV_TEST_MAIN(TestEncodings)
#include "tst_encodings.moc"
