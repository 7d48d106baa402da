#include "pagetext/Detector.h"
#include "pagetext/DocumentText.h"
#include "platform/TextFile.h"
#include "tests/support/Suites.h"
#include "MetaTypes.h"

#include "tests/support/Files.h"
#include "tests/support/Python.h"
#include "tests/support/Requirements.h"
#include "tests/support/TopLevelPages.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace pagetext;

namespace {

// The corpus's own folder: prose in each language, with its usual legacy
// encodings (prose.txt from translation catalogues, manprose.txt from
// translated manual pages, written.txt written by hand), and pages.py,
// which writes the pages with Python's codecs.
QString corpusFile(const QString& name) {
    const QString sources = qEnvironmentVariable("OLV_SOURCE_DIR");
    return (sources.isEmpty() ? QFileInfo(QStringLiteral(__FILE__)).dir().path() : sources + "/tests/pagetext")
           + "/undeclared/" + name;
}

struct UndeclaredPage {
    QString file;
    QString about;
    QString kind;        // "page", "script" or "style sheet"
    QString host;        // the page a script or style sheet is read through
    QStringList written; // its text as the author wrote it
};

// Between each open and the close after it, in the editor's text.
QStringList between(const QString& text, const QString& open, const QString& close) {
    QStringList found;
    for (qsizetype from = text.indexOf(open); from >= 0; from = text.indexOf(open, from)) {
        from += open.size();
        const qsizetype to = text.indexOf(close, from);
        if (to < 0)
            break;
        found << text.mid(from, to - from);
        from = to;
    }
    return found;
}

// What the editor shows of a document's text, opened from its file.
QStringList shownByEditor(const QString& path, const QString& kind, QString& error) {
    DocumentFormat format;
    QByteArray utf8;
    if (!platform::loadUtf8File(path, format, utf8, &error))
        return {};
    const QString text = QString::fromUtf8(utf8);
    if (kind == QLatin1String("script"))
        return between(text, "var t = \"", "\";");
    if (kind == QLatin1String("style sheet"))
        return between(text, "content: \"", "\" }");
    return between(text, "<p id=\"t\">", "</p>");
}

// What Chromium showed: the page's paragraphs, or the style sheet's text
// after the paragraph without its quotes.
QStringList shownByChromium(const testsupport::PageReading& reading, const QString& kind) {
    if (!reading.error.isEmpty() || reading.texts.isEmpty())
        return {reading.error};
    QStringList texts = reading.texts;
    const QString after = texts.takeLast();
    if (kind == QLatin1String("style sheet"))
        return {after.mid(1, after.size() - 2)};
    return texts;
}

// Every name uchardet 0.0.7 answers with, and the encoding a browser reads
// such a page in: as named where the standard has it; else the nearest one
// it reads.
using E = Encoding;
const struct {
    const char* answer;
    Encoding encoding;
} kAnswers[] = {
    {"ASCII", E::Windows1252},          {"UTF-8", E::Windows1252},         {"UTF-16", E::Windows1252},
    {"UTF-32", E::Windows1252},         {"ISO-8859-1", E::Windows1252},    {"WINDOWS-1252", E::Windows1252},
    {"ISO-8859-2", E::Iso8859_2},       {"WINDOWS-1250", E::Windows1250},  {"IBM852", E::Windows1250},
    {"MAC-CENTRALEUROPE", E::Macintosh}, {"ISO-8859-16", E::Windows1250},  {"ISO-8859-3", E::Iso8859_3},
    {"ISO-8859-4", E::Iso8859_4},       {"ISO-8859-10", E::Iso8859_10},    {"ISO-8859-13", E::Iso8859_13},
    {"WINDOWS-1257", E::Windows1257},   {"ISO-8859-15", E::Iso8859_15},    {"ISO-8859-9", E::Windows1254},
    {"ISO-8859-5", E::Iso8859_5},       {"WINDOWS-1251", E::Windows1251},  {"KOI8-R", E::Koi8R},
    {"IBM866", E::Ibm866},              {"IBM855", E::Ibm866},             {"MAC-CYRILLIC", E::XMacCyrillic},
    {"ISO-8859-7", E::Iso8859_7},       {"WINDOWS-1253", E::Windows1253},  {"ISO-8859-8", E::Iso8859_8},
    {"WINDOWS-1255", E::Windows1255},   {"ISO-8859-6", E::Iso8859_6},      {"WINDOWS-1256", E::Windows1256},
    {"TIS-620", E::Windows874},         {"ISO-8859-11", E::Windows874},    {"WINDOWS-1258", E::Windows1258},
    {"VISCII", E::Windows1258},         {"SHIFT_JIS", E::ShiftJis},        {"EUC-JP", E::EucJp},
    {"ISO-2022-JP", E::Iso2022Jp},      {"GB18030", E::Gbk},               {"HZ-GB-2312", E::Windows1252},
    {"ISO-2022-CN", E::Windows1252},    {"BIG5", E::Big5},                 {"EUC-TW", E::Big5},
    {"EUC-KR", E::EucKr},               {"UHC", E::EucKr},                 {"ISO-2022-KR", E::Windows1252},
};

// Pages of a few words in scripts a detector needs more text of, and a
// script and style sheets that hold as little, each used by a page that
// declares its encoding: their bytes as Python's codecs write the text.
const struct {
    const char* file;
    const char* kind;
    const char* label;
    QByteArray bytes; // the text
    const char* text;
} kFewWords[] = {
    {"th.html", "page", "windows-874",
     "\xC1\xD5\xC5\xD3\xB4\xD1\xBA\xE4\xBA\xB5\xEC\xB7\xD5\xE8\xE4\xC1\xE8\xCA\xC1\xBA\xD9\xC3\xB3\xEC\xE3\xB9\xA2\xE9\xCD\xC1"
     "\xD9\xC5\xE0\xA2\xE9\xD2",
     "มีลำดับไบต์ที่ไม่สมบูรณ์ในข้อมูลเข้า"},
    {"th.js", "script", "windows-874", "\xB6\xD9\xA1\xC2\xA1\xE0\xC5\xD4\xA1\xBC\xE8\xD2\xB9", "ถูกยกเลิกผ่าน"},
    {"ja.html", "page", "shift_jis", "\x8A" "J\x8E" "n\x95\xB6\x8E\x9A '('", "開始文字 '('"},
    {"zh_CN.html", "page", "gbk", "\xCE\xB4\xD5\xD2\xB5\xBD\xBC\xDC\xB9\xB9\xCE\xC4\xBC\xFE\xA3\xBA", "未找到架构文件："},
    {"zh_CN.js", "script", "gbk", "\xC9\xE8\xB6\xA8\xB7\xFB\xBA\xC5\xC1\xB4\xBD\xD3\xB3\xF6\xB4\xED", "设定符号链接出错"},
    {"zh_CN.css", "style sheet", "gbk", "\xC9\xE8\xB6\xA8\xB7\xFB\xBA\xC5\xC1\xB4\xBD\xD3\xB3\xF6\xB4\xED",
     "设定符号链接出错"},
    {"zh_TW.html", "page", "big5", "\xBA\xCA\xB1\xB1\xC0\xC9\xAE\xD7 (\xB9w\xB3]", "監控檔案 (預設"},
    {"zh_TW.css", "style sheet", "big5", "\xAB\xFC\xA9w\xA4" "F --strict\xA1" "F\xB5\xB2\xA7\xF4\xA1" "C",
     "指定了 --strict；結束。"},
    // Western text with a letter or two beyond ASCII and a sign standing
    // alone, which another encoding reads as a one-letter word.
    {"en-pounds.html", "page", "windows-1252",
     "Seeds cost \xA3" "3 a packet, tools from \xA3" "12, and the caf\xE9 opens at nine.",
     "Seeds cost £3 a packet, tools from £12, and the café opens at nine."},
    {"en-cents.html", "page", "windows-1252", "Our \xFC" "ber special costs 50\xA2.", "Our über special costs 50¢."},
    {"en-times.html", "page", "windows-1252", "See the na\xEFve sum \x97 it is 3 \xD7 4.", "See the naïve sum — it is 3 × 4."},
    {"en-section.js", "script", "windows-1252", "See the caf\xE9 rules, \xA7 3.", "See the café rules, § 3."},
};

// The document holding text, and for a script or style sheet the page
// that uses it, declaring label.
QByteArray documentOf(const QString& kind, const QByteArray& text) {
    if (kind == QLatin1String("script"))
        return "var t = \"" + text + "\";\r\n";
    if (kind == QLatin1String("style sheet"))
        return "#t::after { content: \"" + text + "\" }\r\n";
    return "<!DOCTYPE html>\r\n<html><head><title>1</title></head>\r\n<body>\r\n<p id=\"t\">" + text
           + "</p>\r\n</body></html>\r\n";
}
QByteArray hostOf(const QString& kind, const QString& file, const char* label) {
    const QByteArray head = "<!DOCTYPE html><html><head><meta charset=\"" + QByteArray(label) + "\">";
    if (kind == QLatin1String("script"))
        return head + "<script src=\"" + file.toUtf8()
               + "\"></script></head><body><p id=\"t\"></p><script>document.getElementById('t').textContent = t;"
                 "</script></body></html>";
    return head + "<link rel=\"stylesheet\" href=\"" + file.toUtf8() + "\"></head><body><p id=\"t\"></p></body></html>";
}

const char* const kProbe = "w => { const ps = Array.from(w.document.querySelectorAll('p[id=t]'));"
                           " return ps.map(p => p.textContent).concat([w.getComputedStyle(ps[0], '::after').content]); }";

struct Shown {
    QStringList byEditor, byChromium;
    QString characterSet; // Chromium's
};

// What the editor and Chromium show of each document, in one Chromium run
// over the folder; none when Chromium failed, with the test failed.
QList<Shown> shownBoth(const QString& chromium, const QString& folder, const QList<UndeclaredPage>& documents) {
    QStringList pages;
    for (const UndeclaredPage& d : documents)
        pages << (d.host.isEmpty() ? d.file : d.host);
    QString error;
    const QList<testsupport::PageReading> read = testsupport::readTopLevel(chromium, folder, pages, kProbe, &error);
    if (!error.isEmpty()) {
        QTest::qFail(qPrintable(error), __FILE__, __LINE__);
        return {};
    }
    QList<Shown> shown;
    for (qsizetype i = 0; i < documents.size(); ++i) {
        const UndeclaredPage& d = documents[i];
        shown << Shown{shownByEditor(QDir(folder).filePath(d.file), d.kind, error), shownByChromium(read[i], d.kind),
                       read[i].characterSet};
        if (!error.isEmpty()) {
            QTest::qFail(qPrintable(d.file + ": " + error), __FILE__, __LINE__);
            return {};
        }
    }
    return shown;
}

} // namespace

// Pages of real prose that declare no encoding, in the languages and
// legacy encodings such pages are written in, each opened in the editor and
// read by one headless Chromium (served without a charset): the editor
// shows every page as its author wrote it wherever Chromium does, however
// few its letters beyond ASCII. A table for each size of page, one
// Chromium run each.
class TestUndeclaredPages : public QObject {
    Q_OBJECT

private slots:
    void sentencesShownAsWritten() { shownAsWritten("prose.txt", "short"); }
    void paragraphsShownAsWritten() { shownAsWritten("prose.txt", "paragraph"); }
    void pagesOfSomeKilobytesShownAsWritten() { shownAsWritten("prose.txt", "longer"); }
    void fourWordsShownAsWritten() { shownAsWritten("prose.txt", "words"); }
    // Prose of another kind than the catalogues the letter table was
    // learnt from.
    void manualSentencesShownAsWritten() { shownAsWritten("manprose.txt", "short"); }
    void manualParagraphsShownAsWritten() { shownAsWritten("manprose.txt", "paragraph"); }
    void manualPagesOfSomeKilobytesShownAsWritten() { shownAsWritten("manprose.txt", "longer"); }
    void manualFourWordsShownAsWritten() { shownAsWritten("manprose.txt", "words"); }
    // Western lines whose only characters beyond ASCII are signs (units
    // with ² and ³ too), lines with few letters another script has at the
    // same bytes, names beginning with such a letter, short lines in
    // Macedonian, Thai and Ukrainian.
    void signsAndFewLettersShownAsWritten() { shownAsWritten("written.txt", "short"); }
    void signsAndFewLettersInParagraphsShownAsWritten() { shownAsWritten("written.txt", "paragraph"); }
    void longerPagesOfFewLettersShownAsWritten() { shownAsWritten("written.txt", "longer"); }
    // Short pages in Chinese, Japanese, Korean and Greek with one flaw
    // beside a page of text that fits: a footer in windows-1252, a stray
    // byte, the last character cut.
    void shortPagesWithOneFlawShownAsWritten() { shownAsWritten("written.txt", "flawed"); }

    // The same pages typed into and saved through the editor's save path,
    // then read by Chromium (served without a charset): each shows what the
    // editor showed after the edit, whatever the flaw, and saved unedited
    // each is its bytes as they were.
    void pagesWithOneFlawEditedReadAsShown() {
        const QString chromium = QStandardPaths::findExecutable("chromium");
        OLV_REQUIRE_INSTALLED(!chromium.isEmpty(), "chromium is not installed (scripts/test installs it)");
        const QString python = testsupport::pythonWithModule("gettext");
        OLV_REQUIRE_INSTALLED(!python.isEmpty(), "python3 is not installed (scripts/test installs it)");
        QTemporaryDir dir;
        QList<UndeclaredPage> documents;
        writePages(python, "written.txt", "flawed", dir.path(), documents);
        if (QTest::currentTestFailed())
            return;
        // Typed at the paragraph's end: a letter of the page's own script
        // and characters few legacy encodings hold.
        const QByteArray typed = QStringLiteral(" 文 ά Ж — € ✓").toUtf8();
        QStringList saved, wrong;
        QList<QStringList> shown;
        for (const UndeclaredPage& d : documents) {
            const QString path = dir.filePath(d.file);
            DocumentFormat format;
            QByteArray utf8;
            QString error;
            QVERIFY2(platform::loadUtf8File(path, format, utf8, &error), qPrintable(d.file + ": " + error));
            const QString unedited = dir.filePath("u-" + d.file);
            QVERIFY2(platform::saveUtf8File(unedited, utf8, format, &error), qPrintable(d.file + ": " + error));
            if (testsupport::readFile(unedited) != testsupport::readFile(path))
                wrong << d.about + ": saved unedited, not its bytes as they were";
            const qsizetype end = utf8.indexOf("</p>");
            QVERIFY2(end > 0, qPrintable(d.file));
            utf8.insert(end, typed);
            QVERIFY2(platform::saveUtf8File(dir.filePath("e-" + d.file), utf8, format, &error),
                     qPrintable(d.file + ": " + error));
            saved << "e-" + d.file;
            shown << between(QString::fromUtf8(utf8), "<p id=\"t\">", "</p>");
        }
        QString error;
        const QList<testsupport::PageReading> read = testsupport::readTopLevel(chromium, dir.path(), saved, kProbe, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        for (qsizetype i = 0; i < documents.size(); ++i)
            if (const QStringList browser = shownByChromium(read[i], "page"); browser != shown[i])
                wrong << documents[i].about + ", edited:\n  the editor shows \"" + shown[i].join(' ').left(80)
                             + "\",\n  Chromium (" + read[i].characterSet + ") \"" + browser.join(' ').left(80) + "\"";
        QVERIFY2(wrong.isEmpty(), qPrintable(QString::number(wrong.size()) + " of " + QString::number(documents.size())
                                             + " pages:\n" + wrong.join('\n')));
    }

    // A page in UTF-16 with no BOM that begins with an XML declaration:
    // browsers read it as UTF-16, whatever else it holds.
    void utf16WithAnXmlDeclarationShownAsWritten() {
        const QString chromium = QStandardPaths::findExecutable("chromium");
        OLV_REQUIRE_INSTALLED(!chromium.isEmpty(), "chromium is not installed (scripts/test installs it)");
        QTemporaryDir dir;
        const QString text = QStringLiteral("Grüße aus Köln – 5 € je Karte");
        const QString page = "<?xml version=\"1.0\" encoding=\"utf-16\"?>\r\n" + QString::fromUtf8(documentOf("page", text.toUtf8()));
        QList<UndeclaredPage> documents;
        for (const auto& [file, encoding] : {std::pair{"le.html", QStringConverter::Utf16LE}, std::pair{"be.html", QStringConverter::Utf16BE}}) {
            QStringEncoder encoder(encoding);
            testsupport::writeFile(dir.filePath(file), encoder(page));
            documents << UndeclaredPage{file, QStringLiteral("%1: UTF-16 without a BOM").arg(file), "page", {}, {text}};
        }
        const QList<Shown> shown = shownBoth(chromium, dir.path(), documents);
        if (QTest::currentTestFailed())
            return;
        for (qsizetype i = 0; i < documents.size(); ++i) {
            QCOMPARE(shown[i].byChromium, documents[i].written);
            QCOMPARE(shown[i].byEditor, documents[i].written);
        }
    }

    // A page too short to tell by the detector's statistics is read as
    // browsers read it: these as written.
    void aFewWordsShownAsWritten() {
        const QString chromium = QStandardPaths::findExecutable("chromium");
        OLV_REQUIRE_INSTALLED(!chromium.isEmpty(), "chromium is not installed (scripts/test installs it)");
        QTemporaryDir dir;
        QList<UndeclaredPage> documents;
        for (const auto& row : kFewWords) {
            UndeclaredPage d{row.file, QStringLiteral("%1: a %2 in %3").arg(row.file, row.kind, row.label), row.kind, {},
                       {QString::fromUtf8(row.text)}};
            testsupport::writeFile(dir.filePath(d.file), documentOf(d.kind, row.bytes));
            if (d.kind != QLatin1String("page")) {
                d.host = d.file + ".html";
                testsupport::writeFile(dir.filePath(d.host), hostOf(d.kind, d.file, row.label));
            }
            documents << d;
        }
        QStringList wrong;
        const QList<Shown> shown = shownBoth(chromium, dir.path(), documents);
        if (QTest::currentTestFailed())
            return;
        for (qsizetype i = 0; i < documents.size(); ++i) {
            QVERIFY2(shown[i].byChromium == documents[i].written, qPrintable(documents[i].about + ": not as written in Chromium"));
            if (shown[i].byEditor != documents[i].written)
                wrong << documents[i].about + ": the editor shows \"" + shown[i].byEditor.join(' ') + "\"";
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('\n')));
    }

    // Every candidate is scored on the same evidence, its costs add up to
    // its score, the best first, and the maintainer's report says each:
    // here a short Chinese page with a footer in windows-1252, whose one
    // byte that does not decode in GBK costs it but does not outweigh the
    // page; a page of data, told by the answer alone.
    void scoresSaidForEveryCandidate() {
        const std::optional<QByteArray> chinese =
            encode(Encoding::Gbk, QString::fromUtf8("本店营业时间为每天上午九点到晚上八点，周日休息。新鲜的蔬菜和水果每天早上送到。"));
        QVERIFY(chinese);
        const QByteArray page = "<p>" + *chinese + "</p><footer>\xA9 2009 Shop</footer>";
        const PageScores scores = pageScores(page);
        QVERIFY(scores.byLetters);
        QVERIFY(scores.candidates.size() > 20);
        QCOMPARE(name(scores.candidates.front().encoding), name(Encoding::Gbk));
        QCOMPARE(scores.candidates.front().unreadable, 1);
        const QString report = describe(scores);
        int previous = 0;
        for (const EncodingScore& s : scores.candidates) {
            QCOMPARE(s.total(), s.letters.cost + s.unreadableCost() + s.priorCost());
            QVERIFY(s.total() >= previous);
            previous = s.total();
            const QString line = QString::fromLatin1(name(s.encoding)) + QLatin1Char(' ');
            QVERIFY2(report.count(QLatin1Char('\n') + line) == 1, qPrintable(line + "in\n" + report));
            QVERIFY2(report.contains(QStringLiteral("= letters %1 ").arg(s.letters.cost)), qPrintable(report));
        }
        const PageScores data = pageScores(QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xc3\xa9\xff\xfe", 20));
        QVERIFY(!data.byLetters);
        QVERIFY(data.candidates.size() <= 2);
        QCOMPARE(detectedEncoding(page), Encoding::Gbk);
    }

    // Every name the detector answers with, and the encoding a browser
    // reads such a page in.
    void everyAnswerOfTheDetectorNamed_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<Encoding>("encoding");
        for (const auto& row : kAnswers)
            QTest::newRow(row.answer) << QByteArray(row.answer) << row.encoding;
    }
    void everyAnswerOfTheDetectorNamed() {
        QFETCH(QByteArray, answer);
        QFETCH(Encoding, encoding);
        const auto answers = detectorAnswers();
        const auto found = std::find_if(answers.begin(), answers.end(),
                                        [&answer](const DetectorAnswer& a) { return a.name == answer; });
        QVERIFY2(found != answers.end(), "the detector's answer is not in the table");
        QCOMPARE(name(found->encoding), name(encoding));
    }
    // And no other name, none twice.
    void noOtherAnswers() {
        QStringList table, answers;
        for (const DetectorAnswer& a : detectorAnswers())
            table << QString::fromLatin1(a.name);
        for (const auto& row : kAnswers)
            answers << QString::fromLatin1(row.answer);
        table.sort();
        answers.sort();
        QCOMPARE(table, answers);
    }

private:
    // The corpus's pages of prose and size, written by pages.py into folder.
    void writePages(const QString& python, const QString& prose, const QString& size, const QString& folder,
                    QList<UndeclaredPage>& documents) {
        QProcess writer;
        writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        writer.start(python, {corpusFile("pages.py"), corpusFile(prose), folder, size});
        QVERIFY(writer.waitForFinished(60000));
        QCOMPARE(writer.exitCode(), 0);
        QFile manifest(QDir(folder).filePath("manifest.json"));
        QVERIFY(manifest.open(QIODevice::ReadOnly));
        for (const QJsonValue& value : QJsonDocument::fromJson(manifest.readAll()).array()) {
            const QJsonObject o = value.toObject();
            UndeclaredPage d{o["file"].toString(), o["about"].toString(), o["kind"].toString(), o["host"].toString(), {}};
            for (const QJsonValue& text : o["texts"].toArray())
                d.written << text.toString();
            documents << d;
        }
        QVERIFY(!documents.isEmpty());
    }

    void shownAsWritten(const QString& prose, const QString& size) {
        const QString chromium = QStandardPaths::findExecutable("chromium");
        OLV_REQUIRE_INSTALLED(!chromium.isEmpty(), "chromium is not installed (scripts/test installs it)");
        const QString python = testsupport::pythonWithModule("gettext");
        OLV_REQUIRE_INSTALLED(!python.isEmpty(), "python3 is not installed (scripts/test installs it)");
        QTemporaryDir dir;
        QList<UndeclaredPage> documents;
        writePages(python, prose, size, dir.path(), documents);
        if (QTest::currentTestFailed())
            return;
        const QList<Shown> shown = shownBoth(chromium, dir.path(), documents);
        if (QTest::currentTestFailed())
            return;
        int byEditor = 0, byChromium = 0;
        QStringList wrong;
        for (qsizetype i = 0; i < documents.size(); ++i) {
            const UndeclaredPage& d = documents[i];
            const QStringList& editor = shown[i].byEditor;
            const QStringList& browser = shown[i].byChromium;
            const bool editorRight = editor == d.written, chromiumRight = browser == d.written;
            byEditor += editorRight;
            byChromium += chromiumRight;
            if (editorRight)
                continue;
            const QString what = d.about + ":\n  written \"" + d.written.join(' ').left(80) + "\",\n  the editor \""
                                 + editor.join(' ').left(80) + "\",\n  Chromium (" + shown[i].characterSet + ") \""
                                 + browser.join(' ').left(80) + "\"";
            if (chromiumRight) {
                qWarning("shown as written by Chromium, not by the editor: %s", qPrintable(what));
                wrong << d.file;
            } else {
                qInfo("shown otherwise than written by the editor and Chromium alike: %s", qPrintable(what));
            }
        }
        qInfo("%s, %s: %lld documents; as written by the editor: %d, by Chromium: %d", qPrintable(prose), qPrintable(size),
              documents.size(), byEditor, byChromium);
        QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("%1 shown as written by Chromium, not by the editor: %2")
                                                 .arg(wrong.size())
                                                 .arg(wrong.join(", "))));
    }
};

OLV_TEST_MAIN(TestUndeclaredPages)
#include "tst_undeclared_pages.moc"
