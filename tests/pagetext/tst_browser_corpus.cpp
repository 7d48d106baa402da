#include "pagetext/Detector.h"
#include "pagetext/DocumentText.h"
#include "platform/TextFile.h"
#include "tests/support/Suites.h"

#include "tests/support/Files.h"
#include "tests/support/Prose.h"
#include "tests/support/Requirements.h"
#include "tests/support/TopLevelPages.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <random>

using namespace pagetext;

namespace {

// The seed of the corpus: a failure names its document, which the same
// seed makes again.
constexpr unsigned kSeed = 57;
constexpr int kDocuments = 320;

const QByteArray kBom = "\xEF\xBB\xBF";

// The encodings pages are declared in here, with the prose each holds.
const char* const kDeclared[] = {"windows-1251", "koi8-r",      "windows-1250", "windows-1253", "windows-1255",
                                 "windows-1256", "windows-1254", "windows-874",  "shift_jis",    "euc-jp",
                                 "gbk",          "gb18030",      "big5",         "euc-kr",       "windows-1252",
                                 "iso-8859-2",   "iso-8859-5",   "iso-8859-7",   "utf-8",        "iso-2022-jp",
                                 "ibm866",       "x-mac-cyrillic"};

// Heads of pages: {E} stands for the label a browser reads the page by,
// {D} for one it must not; those with no {E} declare nothing to Chromium.
const char* const kHeads[] = {
    "<meta charset=\"{E}\">",
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset={E}\">",
    "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset={E}\">",
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset={D}\" charset=\"{E}\">",
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=bogus\" charset=\"{E}\">",
    "<meta charset=\"{D}\" charset=\"{E}\">",
    "<script>var s = \"<meta charset={D}>\";</script><meta charset=\"{E}\">",
    "<title><meta charset={D}></title><meta charset=\"{E}\">",
    "<style><meta charset={D}></style><meta charset=\"{E}\">",
    "<!-- a --!><meta charset=\"{E}\"><!-- -->",
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=&quot;{E}&quot;\">",
    "<!--{1100}--><meta charset=\"{E}\">",
    "<title>{1100}</title><meta charset=\"{E}\">",
    "<?xml version=\"1.0\" encoding=\"{E}\"?>",
    "<body><p>{1100}</p><meta charset=\"{D}\">",
    "<title>A page</title>",
    "",
};

// Characters the author types, beyond ASCII and within it.
const char* const kTyped[] = {"é", "ü", "ß", "ø", "œ", "€", "™", "–", "“", "”", "…", "Ж", "я", "Ω", "λ", "ש", "ع",
                              "ก", "日", "本", "語", "中", "文", "한", "글", "ア", "ｱ", "😀", "🎉", "𝄞", "ẞ", "ǅ",
                              "a", "b", "z", " ", "0", "9", "-", "!", "?", "(", ")", ".", ",", ":"};

// Bytes every browser reads alike, whatever it guesses.
bool isPlainAscii(QByteArrayView bytes) {
    return std::none_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) || c == 0x1B; });
}

struct Document {
    QString name;        // the file saved; the original is "o" + name
    QString about;       // what a failure names
    FileKind kind = FileKind::Page;
    QByteArray original; // null: a new document
    bool certain = false; // the original says how to read it, or is ASCII
    QByteArray shown;    // the editor's text after the author's edit (or none)
    QByteArray originalShown; // the editor's text of the original
    QString host;        // a script's or style sheet's page, which the browser opens
    const char* hostEncoding = nullptr; // the encoding that page declares
    QString originalHost;
};

class Corpus {
public:
    Corpus() : random_(kSeed) {}

    int pick(int n) { return int(random_() % unsigned(n)); }
    bool chance(int percent) { return pick(100) < percent; }

    // Text the author may type: prose of some language, or a mix.
    QString typed() {
        if (chance(30)) {
            const QString prose = QString::fromUtf8(testsupport::kProse[pick(int(std::size(testsupport::kProse)))].text);
            const int from = pick(int(prose.size()) - 40);
            return prose.mid(from, 10 + pick(30));
        }
        QString text;
        for (int n = 1 + pick(12); n > 0; --n)
            text += QString::fromUtf8(kTyped[pick(int(std::size(kTyped)))]);
        return text;
    }

    // The prose that fills a page in the encoding: its language's, else
    // one the encoding holds, else ASCII with a few of its characters.
    QString prose(Encoding encoding) {
        QList<const testsupport::Prose*> fits;
        for (const testsupport::Prose& p : testsupport::kProse)
            if (forLabel(p.encoding) == encoding || (encoding == Encoding::Utf8 && chance(10)))
                fits << &p;
        if (fits.isEmpty())
            for (const testsupport::Prose& p : testsupport::kProse)
                if (encode(encoding, QString::fromUtf8(p.text)))
                    fits << &p;
        QString text = fits.isEmpty() ? QStringLiteral("Plain words, written in ASCII alone.")
                                      : QString::fromUtf8(fits[pick(int(fits.size()))]->text);
        return chance(30) ? text.left(60 + pick(200)) : text;
    }

    // A head that declares label (or, with none, nothing), with decoy a
    // label that must not count.
    QByteArray head(int which, const QByteArray& label, const QByteArray& decoy) {
        QByteArray head = kHeads[which];
        head.replace("{E}", label).replace("{D}", decoy).replace("{1100}", QByteArray(1100, 'x'));
        return head;
    }

    Document page(int i);
    Document script(int i);
    Document styleSheet(int i);
    void openAndType(Document& d, const QString& text, Encoding encoding, const QByteArray& bom, bool declared,
                     const char* closing);

private:
    std::mt19937 random_;
};

QByteArray encoded(Encoding encoding, const QString& text) {
    const std::optional<QByteArray> bytes = encode(encoding, text);
    return bytes ? *bytes : QByteArray();
}

Document Corpus::page(int i) {
    Document d;
    d.name = QStringLiteral("p%1.html").arg(i, 3, 10, QLatin1Char('0'));
    const int which = pick(int(std::size(kHeads)));
    const bool declares = QByteArrayView(kHeads[which]).contains("{E}") && !QByteArrayView(kHeads[which]).contains("<body>");
    QByteArray label = kDeclared[pick(int(std::size(kDeclared)))];
    QByteArray decoy = kDeclared[pick(int(std::size(kDeclared)))];
    if (decoy == label)
        decoy = label == "koi8-r" ? "windows-1251" : "koi8-r";
    Encoding encoding = forLabel(label);
    if (encoding == Encoding::Utf16Le || encoding == Encoding::Utf16Be)
        encoding = Encoding::Utf8;
    QByteArray bom;
    if (!declares) {
        // Declaring nothing: prose in its language's usual encoding, or
        // UTF-8, now and then with a BOM.
        const testsupport::Prose& p = testsupport::kProse[pick(int(std::size(testsupport::kProse)))];
        encoding = chance(20) ? Encoding::Utf8 : forLabel(p.encoding);
        if (chance(15)) {
            const char* const boms[] = {"\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"};
            const int b = pick(3);
            bom = QByteArray(boms[b], b == 0 ? 3 : 2);
            encoding = b == 0 ? Encoding::Utf8 : b == 1 ? Encoding::Utf16Le : Encoding::Utf16Be;
        }
    }
    const QString text = prose(encoding);
    const QByteArray headBytes = head(which, label, decoy);
    d.about = QStringLiteral("%1: a page, head \"%2\", %3").arg(d.name, QString::fromLatin1(headBytes.left(90)),
                                                              QString::fromLatin1(name(encoding)));
    // An XML declaration counts only at the very start.
    const QString before = (headBytes.startsWith("<?xml") ? QString::fromLatin1(headBytes) + "<html><head>"
                                                           : "<html><head>" + QString::fromLatin1(headBytes))
                           + "</head>\r\n<body><p id=\"t\">";
    const QString after = "</p>\r\n</body></html>\r\n";
    if (chance(15)) {
        // A new page the author types the whole of.
        d.about += ", new";
        d.shown = (before + text + after).toUtf8();
    } else {
        QByteArray body = encoded(encoding, text);
        if (body.isNull())
            body = encoded(encoding, QStringLiteral("Plain words."));
        // Bytes that do not decode, or that the encoding reads but never
        // writes.
        if (chance(25)) {
            static const struct {
                Encoding encoding;
                QByteArray bytes;
            } odd[] = {{Encoding::Utf8, "\xE9"},          {Encoding::EucJp, "\x8F\xB0\xA1"},
                       {Encoding::ShiftJis, "\xF0\x40\xED\x40"}, {Encoding::Big5, "\x9D\xEF"},
                       {Encoding::Gbk, "\xA2\xE3"},        {Encoding::Iso2022Jp, "\x1B$@F|\x1B(B"},
                       {Encoding::ShiftJis, "\x81"},       {Encoding::EucKr, "\xFF"},
                       {Encoding::Windows1253, "\xAA"}};
            for (const auto& o : odd)
                if (o.encoding == encoding) {
                    body += o.bytes;
                    d.about += ", with bytes " + QString::fromLatin1(o.bytes.toHex(' '));
                }
        }
        // The markup in ASCII, or in UTF-16 after its BOM.
        const bool wide = encoding == Encoding::Utf16Le || encoding == Encoding::Utf16Be;
        d.original = bom + encoded(wide ? encoding : Encoding::Windows1252, before) + body
                     + encoded(wide ? encoding : Encoding::Windows1252, after);
        d.certain = declares || !bom.isEmpty() || isPlainAscii(d.original);
        QByteArray utf8;
        decodeUtf8(d.original, utf8, FileKind::Page);
        d.originalShown = utf8;
        d.shown = utf8;
    }
    if (chance(75)) {
        const qsizetype at = d.shown.indexOf("</p>");
        const QString added = typed();
        d.shown.insert(at, added.toUtf8());
        d.about += ", typed \"" + added + "\"";
        if (declares && chance(15)) {
            // The author changes the declaration.
            const QByteArray other = kDeclared[pick(int(std::size(kDeclared)))];
            d.shown.replace("charset=\"" + label + "\"", "charset=\"" + other + "\"");
            d.about += ", the label changed to " + QString::fromLatin1(other);
        }
    }
    return d;
}

// A script and a style sheet are read in the encoding of the page that
// uses them, unless they have a BOM (or a style sheet its @charset).
const char* const kHostEncodings[] = {"windows-1252", "utf-8", "shift_jis", "koi8-r", "gbk", "iso-8859-7"};

QByteArray hostPage(const QString& file, FileKind kind, const char* encoding) {
    QByteArray page = "<!DOCTYPE html><html><head><meta charset=\"" + QByteArray(encoding) + "\">";
    if (kind == FileKind::Script)
        return page + "<script src=\"" + file.toUtf8() + "\"></script></head><body><p id=\"t\"></p><script>"
               "document.getElementById('t').textContent = t;</script></body></html>";
    return page + "<link rel=\"stylesheet\" href=\"" + file.toUtf8() + "\"></head><body><p id=\"t\"></p></body></html>";
}

Document Corpus::script(int i) {
    Document d;
    d.kind = FileKind::Script;
    d.name = QStringLiteral("s%1.js").arg(i, 3, 10, QLatin1Char('0'));
    const testsupport::Prose& p = testsupport::kProse[pick(int(std::size(testsupport::kProse)))];
    const Encoding encoding = chance(25) ? Encoding::Utf8 : forLabel(p.encoding);
    const QString text = "var t = \"" + prose(encoding).left(120) + "\";\r\n";
    d.about = QStringLiteral("%1: a script in %2").arg(d.name, QString::fromLatin1(name(encoding)));
    // Now and then a BOM that its bytes belie.
    openAndType(d, text, encoding, chance(15) ? kBom : QByteArray(), false, "\";");
    return d;
}

Document Corpus::styleSheet(int i) {
    Document d;
    d.kind = FileKind::StyleSheet;
    d.name = QStringLiteral("c%1.css").arg(i, 3, 10, QLatin1Char('0'));
    const QByteArray label = chance(50) ? QByteArray(kDeclared[pick(int(std::size(kDeclared)))]) : QByteArray();
    Encoding encoding = label.isEmpty() ? forLabel(testsupport::kProse[pick(int(std::size(testsupport::kProse)))].encoding)
                                        : forLabel(label);
    if (encoding == Encoding::Iso2022Jp) // not ASCII-compatible: no @charset reads in it
        encoding = Encoding::Utf8;
    const QString head = label.isEmpty() || encoding != forLabel(label) ? QString()
                                                                          : "@charset \"" + QString::fromLatin1(label) + "\";\r\n";
    const QString text = head + "#t::after { content: \"" + prose(encoding).left(120) + "\" }\r\n";
    d.about = QStringLiteral("%1: a style sheet in %2%3")
                  .arg(d.name, QString::fromLatin1(name(encoding)), head.isEmpty() ? QString() : ", declared");
    openAndType(d, text, encoding, QByteArray(), !head.isEmpty(), "\" }");
    return d;
}

// A script or style sheet that holds text: new, or opened from its bytes
// in the encoding after bom; then, mostly, typed into before closing.
void Corpus::openAndType(Document& d, const QString& text, Encoding encoding, const QByteArray& bom, bool declared,
                         const char* closing) {
    if (chance(20)) {
        d.about += ", new";
        d.shown = text.toUtf8();
    } else {
        d.original = bom + encoded(encoding, text);
        d.certain = declared || !bom.isEmpty() || isPlainAscii(d.original);
        decodeUtf8(d.original, d.originalShown, d.kind);
        d.shown = d.originalShown;
    }
    if (chance(75)) {
        const QString added = typed();
        d.shown.insert(d.shown.lastIndexOf(closing), added.toUtf8());
        d.about += ", typed \"" + added + "\"";
    }
}

// The text the reader is meant to see, in the editor's text of a document.
QString marked(const QByteArray& utf8, FileKind kind) {
    const QString text = QString::fromUtf8(utf8);
    const auto between = [&text](const QString& open, const QString& close) {
        const qsizetype from = text.indexOf(open);
        if (from < 0)
            return QString();
        const qsizetype to = text.indexOf(close, from + open.size());
        return text.mid(from + open.size(), to - from - open.size());
    };
    switch (kind) {
    case FileKind::Script:
        return between("var t = \"", "\";");
    case FileKind::StyleSheet:
        return between("content: \"", "\" }");
    default:
        return between("<p id=\"t\">", "</p>");
    }
}

// What the browser showed of it: the paragraph, or the style sheet's text
// after it without its quotes.
QString seen(const testsupport::PageReading& reading, FileKind kind) {
    if (kind != FileKind::StyleSheet)
        return reading.texts.value(0);
    QString content = reading.texts.value(1);
    return content.size() >= 2 ? content.mid(1, content.size() - 2) : content;
}

// The whole corpus, the same at every run: its documents, and for each
// script and style sheet the page that uses it.
QList<Document> makeCorpus() {
    Corpus corpus;
    QList<Document> documents;
    for (int i = 0; i < kDocuments; ++i) {
        const int kind = corpus.pick(100);
        documents << (kind < 70 ? corpus.page(i) : kind < 85 ? corpus.script(i) : corpus.styleSheet(i));
    }
    for (Document& d : documents) {
        if (d.kind == FileKind::Page)
            continue;
        d.hostEncoding = kHostEncodings[corpus.pick(int(std::size(kHostEncodings)))];
        d.host = "h" + d.name + ".html";
        d.about += QStringLiteral(", in a page of %1").arg(d.hostEncoding);
    }
    return documents;
}

// Chromium reads the corpus a slice at a time, each slice in a run of its
// own and a test function of its own (Qt Test's time limit holds for a
// function, whatever rows it has), so that none comes near that limit on
// a slow or busy machine.
constexpr int kSlices = 8;

} // namespace

// A corpus of documents written through the editor's save path (pages,
// scripts and style sheets, new and opened, declared and not, prose in
// many languages, mixes of scripts typed in, the heads whose <meta> a
// browser finds or must not find), every one read top-level by one
// headless Chromium, served without a charset: each shows what the editor
// shows.
class TestBrowserCorpus : public QObject {
    Q_OBJECT

    void readSlice(int slice) {
        const int from = slice * kDocuments / kSlices, to = (slice + 1) * kDocuments / kSlices;
        const QString chromium = QStandardPaths::findExecutable("chromium");
        OLV_REQUIRE_INSTALLED(!chromium.isEmpty(), "chromium is not installed (scripts/test installs it)");
        QTemporaryDir dir;
        const QList<Document> documents = makeCorpus().mid(from, to - from);
        QStringList opened; // the files the browser opens, saved and original in turn
        QString error;
        for (const Document& d : documents) {
            DocumentFormat format;
            QByteArray utf8 = d.shown;
            if (!d.original.isNull()) {
                testsupport::writeFile(dir.filePath("o" + d.name), d.original);
                QVERIFY(platform::loadUtf8File(dir.filePath("o" + d.name), format, utf8, &error));
            }
            QVERIFY2(platform::saveUtf8File(dir.filePath(d.name), d.shown, format, &error), qPrintable(error));
            if (!d.original.isNull() && d.shown == d.originalShown)
                QVERIFY2(testsupport::readFile(dir.filePath(d.name)) == d.original, qPrintable(d.about + ": not as it was"));
            if (d.kind == FileKind::Page) {
                opened << d.name << (d.original.isNull() ? QString() : "o" + d.name);
            } else {
                testsupport::writeFile(dir.filePath(d.host), hostPage(d.name, d.kind, d.hostEncoding));
                opened << d.host << QString();
            }
        }
        QStringList pages;
        for (const QString& file : opened)
            if (!file.isEmpty())
                pages << file;
        const QList<testsupport::PageReading> read = testsupport::readTopLevel(
            chromium, dir.path(), pages,
            "w => { const p = w.document.getElementById('t'); return [p.textContent, w.getComputedStyle(p, '::after').content]; }",
            &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QStringList wrong, guessedOtherwise;
        qsizetype at = 0;
        for (qsizetype i = 0; i < documents.size(); ++i) {
            const Document& d = documents[i];
            const testsupport::PageReading& saved = read[at++];
            const QString shown = marked(d.shown, d.kind);
            // Saved unedited, a file that says nothing of its encoding is
            // its bytes as they were, which the browser guesses (a script or
            // style sheet by the page that uses it): a page is compared
            // below, as it was before.
            const bool guessed = !d.original.isNull() && d.shown == d.originalShown && !d.certain;
            if (!guessed && (!saved.error.isEmpty() || seen(saved, d.kind) != shown))
                wrong << d.about + ":\n  the editor shows \"" + shown + "\",\n  the browser \"" + seen(saved, d.kind)
                             + "\" " + saved.error;
            if (opened[2 * i + 1].isEmpty())
                continue;
            // The original, as the browser read it before: the same as the
            // editor showed it where the page says how to read it; a guess
            // may differ.
            const testsupport::PageReading& before = read[at++];
            const QString was = marked(d.originalShown, d.kind);
            if (seen(before, d.kind) != was)
                (d.certain ? wrong : guessedOtherwise)
                    << d.about + ", before:\n  the editor showed \"" + was.left(60) + "\",\n  the browser \""
                           + seen(before, d.kind).left(60) + "\" (" + before.characterSet + ")";
        }
        // Pages that declare nothing, read by the detector otherwise than
        // Chromium guessed them (UTF-8 among them: Chromium guesses no page
        // from a server to be that).
        for (const QString& guess : guessedOtherwise)
            qInfo("guessed otherwise than Chromium: %s", qPrintable(guess));
        QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("%1 of documents %2 to %3:\n")
                                                 .arg(wrong.size())
                                                 .arg(from)
                                                 .arg(to - 1)
                                             + wrong.join('\n')));
    }

private slots:
    void everyFileReadsAsTheEditorShowsIt1() { readSlice(0); }
    void everyFileReadsAsTheEditorShowsIt2() { readSlice(1); }
    void everyFileReadsAsTheEditorShowsIt3() { readSlice(2); }
    void everyFileReadsAsTheEditorShowsIt4() { readSlice(3); }
    void everyFileReadsAsTheEditorShowsIt5() { readSlice(4); }
    void everyFileReadsAsTheEditorShowsIt6() { readSlice(5); }
    void everyFileReadsAsTheEditorShowsIt7() { readSlice(6); }
    void everyFileReadsAsTheEditorShowsIt8() { readSlice(7); }
};
static_assert(kSlices == 8, "one test function above for each slice");

OLV_TEST_MAIN(TestBrowserCorpus)
#include "tst_browser_corpus.moc"
