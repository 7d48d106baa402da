#include "pagetext/Detector.h"
#include "pagetext/DocumentText.h"
#include "platform/TextFile.h"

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
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace pagetext;

Q_DECLARE_METATYPE(pagetext::Encoding)

namespace {

// The corpus's own folder: prose.txt (real sentences in each language,
// with its usual legacy encodings) and pages.py, which writes the pages
// with Python's codecs.
QString corpusFile(const QString& name) {
    const QString sources = qEnvironmentVariable("OLV_SOURCE_DIR");
    return (sources.isEmpty() ? QFileInfo(QStringLiteral(__FILE__)).dir().path() : sources + "/tests/pagetext")
           + "/undeclared/" + name;
}

struct Document {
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

// Letters beyond ASCII in the text as written. With one alone, every
// single-byte encoding reads its byte as some letter, and what tells them
// apart is the ASCII letters around it, which neither detector the editor
// asks weighs: such a page is too short for them to tell.
qsizetype lettersBeyondAscii(const QStringList& texts) {
    qsizetype letters = 0;
    for (const QString& text : texts)
        letters += std::count_if(text.begin(), text.end(), [](QChar c) { return c.unicode() > 0x7F && c.isLetter(); });
    return letters;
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

const char* const kProbe = "w => { const ps = Array.from(w.document.querySelectorAll('p[id=t]'));"
                           " return ps.map(p => p.textContent).concat([w.getComputedStyle(ps[0], '::after').content]); }";

} // namespace

// Pages of real prose that declare no encoding, in the languages and
// legacy encodings such pages are written in, each opened in the editor and
// read by one headless Chromium (served without a charset): the editor
// shows every page as its author wrote it wherever Chromium does. Pages
// with one letter beyond ASCII are counted and named apart, not held to
// that. A table for each size of page, one Chromium run each.
class TestUndeclaredPages : public QObject {
    Q_OBJECT

private slots:
    void sentencesShownAsWritten() { shownAsWritten("short"); }
    void paragraphsShownAsWritten() { shownAsWritten("paragraph"); }
    void pagesOfSomeKilobytesShownAsWritten() { shownAsWritten("longer"); }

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
    void shownAsWritten(const QString& size) {
        const QString chromium = QStandardPaths::findExecutable("chromium");
        OLV_REQUIRE_INSTALLED(!chromium.isEmpty(), "chromium is not installed (scripts/test installs it)");
        const QString python = testsupport::pythonWithModule("gettext");
        OLV_REQUIRE_INSTALLED(!python.isEmpty(), "python3 is not installed (scripts/test installs it)");
        QTemporaryDir dir;
        QProcess writer;
        writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        writer.start(python, {corpusFile("pages.py"), corpusFile("prose.txt"), dir.path(), size});
        QVERIFY(writer.waitForFinished(60000));
        QCOMPARE(writer.exitCode(), 0);
        QFile manifest(dir.filePath("manifest.json"));
        QVERIFY(manifest.open(QIODevice::ReadOnly));
        QList<Document> documents;
        for (const QJsonValue& value : QJsonDocument::fromJson(manifest.readAll()).array()) {
            const QJsonObject o = value.toObject();
            Document d{o["file"].toString(), o["about"].toString(), o["kind"].toString(), o["host"].toString(), {}};
            for (const QJsonValue& text : o["texts"].toArray())
                d.written << text.toString();
            documents << d;
        }
        QVERIFY(!documents.isEmpty());
        QStringList pages;
        for (const Document& d : documents)
            pages << (d.host.isEmpty() ? d.file : d.host);
        QString error;
        const QList<testsupport::PageReading> read = testsupport::readTopLevel(chromium, dir.path(), pages, kProbe, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        int byEditor = 0, byChromium = 0;
        // Of the pages with one letter beyond ASCII, those shown as written.
        int tooShort = 0, tooShortByEditor = 0, tooShortByChromium = 0;
        QStringList wrong;
        for (qsizetype i = 0; i < documents.size(); ++i) {
            const Document& d = documents[i];
            const QStringList editor = shownByEditor(dir.filePath(d.file), d.kind, error);
            QVERIFY2(error.isEmpty(), qPrintable(error));
            const QStringList browser = shownByChromium(read[i], d.kind);
            const bool editorRight = editor == d.written, chromiumRight = browser == d.written;
            byEditor += editorRight;
            byChromium += chromiumRight;
            const bool guessed = lettersBeyondAscii(d.written) <= 1;
            if (guessed) {
                ++tooShort;
                tooShortByEditor += editorRight;
                tooShortByChromium += chromiumRight;
            }
            if (editorRight)
                continue;
            const QString shown = d.about + ":\n  written \"" + d.written.join(' ').left(80) + "\",\n  the editor \""
                                  + editor.join(' ').left(80) + "\",\n  Chromium (" + read[i].characterSet + ") \""
                                  + browser.join(' ').left(80) + "\"";
            if (chromiumRight && guessed) {
                qWarning("one letter beyond ASCII, guessed right by Chromium, not by the editor: %s",
                         qPrintable(shown));
            } else if (chromiumRight) {
                qWarning("shown as written by Chromium, not by the editor: %s", qPrintable(shown));
                wrong << d.file;
            } else {
                qInfo("shown otherwise than written by the editor and Chromium alike: %s", qPrintable(shown));
            }
        }
        qInfo("%s: %lld documents; as written by the editor: %d, by Chromium: %d", qPrintable(size), documents.size(),
              byEditor, byChromium);
        qInfo("of them with one letter beyond ASCII: %d; as written by the editor: %d, by Chromium: %d", tooShort,
              tooShortByEditor, tooShortByChromium);
        QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("%1 shown as written by Chromium, not by the editor: %2")
                                                 .arg(wrong.size())
                                                 .arg(wrong.join(", "))));
    }
};

QTEST_MAIN(TestUndeclaredPages)
#include "tst_undeclared_pages.moc"
