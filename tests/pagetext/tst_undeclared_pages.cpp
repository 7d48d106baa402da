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

using namespace pagetext;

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

const char* const kProbe = "w => { const ps = Array.from(w.document.querySelectorAll('p[id=t]'));"
                           " return ps.map(p => p.textContent).concat([w.getComputedStyle(ps[0], '::after').content]); }";

} // namespace

// Pages of real prose that declare no encoding, in the languages and
// legacy encodings such pages are written in, each opened in the editor and
// read by one headless Chromium (served without a charset): the editor
// shows every page as its author wrote it wherever Chromium does. A table
// for each size of page, one Chromium run each.
class TestUndeclaredPages : public QObject {
    Q_OBJECT

private slots:
    void sentencesShownAsWritten() { shownAsWritten("short"); }
    void paragraphsShownAsWritten() { shownAsWritten("paragraph"); }
    void pagesOfSomeKilobytesShownAsWritten() { shownAsWritten("longer"); }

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
        QStringList wrong;
        for (qsizetype i = 0; i < documents.size(); ++i) {
            const Document& d = documents[i];
            const QStringList editor = shownByEditor(dir.filePath(d.file), d.kind, error);
            QVERIFY2(error.isEmpty(), qPrintable(error));
            const QStringList browser = shownByChromium(read[i], d.kind);
            const bool editorRight = editor == d.written, chromiumRight = browser == d.written;
            byEditor += editorRight;
            byChromium += chromiumRight;
            if (editorRight)
                continue;
            const QString shown = d.about + ":\n  written \"" + d.written.join(' ').left(80) + "\",\n  the editor \""
                                  + editor.join(' ').left(80) + "\",\n  Chromium (" + read[i].characterSet + ") \""
                                  + browser.join(' ').left(80) + "\"";
            if (chromiumRight) {
                qWarning("shown as written by Chromium, not by the editor: %s", qPrintable(shown));
                wrong << d.file;
            } else {
                qInfo("shown otherwise than written by the editor and Chromium alike: %s", qPrintable(shown));
            }
        }
        qInfo("%s: %lld documents; as written by the editor: %d, by Chromium: %d", qPrintable(size), documents.size(),
              byEditor, byChromium);
        QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("%1 shown as written by Chromium, not by the editor: %2")
                                                 .arg(wrong.size())
                                                 .arg(wrong.join(", "))));
    }
};

QTEST_MAIN(TestUndeclaredPages)
#include "tst_undeclared_pages.moc"
