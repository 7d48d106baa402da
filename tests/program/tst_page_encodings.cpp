#include "editor/SyntaxMemo.h"
#include "frame/JSLibrary.h"
#include "frame/MDIFrame.h"
#include "frame/Startup.h"
#include "frame/app/ProgramLaunchers.h"
#include "tests/support/Files.h"
#include "tests/support/HeadlessChromium.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/Requirements.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/Typing.h"

#include <QAction>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using testsupport::readFile;
using testsupport::ScriptedUi;
using testsupport::typeText;
using testsupport::writeFile;

namespace {

const QByteArray kBom = "\xEF\xBB\xBF";

// What a reader sees of a page: the text of each paragraph.
QStringList paragraphs(const QString& html) {
    QStringList texts;
    static const QRegularExpression p("<p(?:\\s[^>]*)?>(.*?)</p>", QRegularExpression::CaseInsensitiveOption
                                                                      | QRegularExpression::DotMatchesEverythingOption);
    for (auto it = p.globalMatch(html); it.hasNext();)
        texts << it.next().captured(1);
    return texts;
}

// Text as the browser's page hands it back: code points in hexadecimal.
QString fromCodePoints(const QString& hex) {
    QString text;
    for (const QString& point : hex.split(' ', Qt::SkipEmptyParts)) {
        const char32_t c = point.toUInt(nullptr, 16);
        text += QString::fromUcs4(&c, 1);
    }
    return text;
}

// A page whose alerts show as paragraphs, for the Message Dialog wizard to
// write a library into.
const QByteArray kAlertingPage = "<html><head><script>window.alert = function (m) { var p = "
                                 "document.createElement('p'); p.textContent = m; document.body.appendChild(p); };"
                                 "</script>\r\n</head><body><p>Greeting</p></body></html>\r\n";

struct Row {
    const char* name;
    QByteArray page; // the file before; null for File > New
    QString typed;   // before the last </p> (in a new page, before </BODY>)
    QByteArray part; // what the saved file holds, after a BOM when it starts with one
    QString message = {}; // the Message Dialog wizard's, whose library the page then loads
};

// A page as the editor shows it and as it was saved, for the browser.
struct Shown {
    QString name, file;
    QStringList paragraphs;
};

} // namespace

// Pages that the author typed into, as a browser gets them from a web
// server that names no charset: each shows what the editor shows, when
// saved unedited (byte for byte as it was) and after typing.
class TestPageEncodings : public QObject {
    Q_OBJECT
    QTemporaryDir config_, files_;
    QPointer<TFrameForm> window_;
    QList<Shown> shown_;

    QString path(const QString& name) const { return files_.filePath(name); }

    // The library the wizard writes for the page: a load function greets
    // with the message, typed into the wizard.
    void runMessageWizard(const QString& message, ScriptedUi& ui) {
        ui.expectDialog(
              [&](QDialog& d) {
                  d.findChild<QRadioButton*>("RadioOnLoad")->click();
                  typeText(d.findChild<QLineEdit*>("EditMess"), message);
                  auto* next = d.findChild<QPushButton*>("NextB");
                  while (next->isEnabled())
                      next->click();
                  d.findChild<QLineEdit*>("EditFunction")->setText("greet");
                  d.findChild<QRadioButton*>("RadioLib")->click();
                  d.findChild<QPushButton*>("FinishB")->click();
                  return d.result();
              },
              "FormDialogsWiz")
            .expectDialog(
                [](QDialog&) {
                    FormJSLib->EditFile->setText("lib.js");
                    QTest::mouseClick(FormJSLib->Button1, Qt::LeftButton);
                    return int(QDialog::Rejected);
                },
                "FormJSLib");
        window_->Command("MessageDialogs1")->trigger();
    }

    void typeInto(const Row& row, const QString& file) {
        editor::SyntaxMemo& editor = *window_->Editor;
        const QString text = editor.text();
        qsizetype at = text.lastIndexOf("</p>", -1, Qt::CaseInsensitive);
        if (at < 0)
            at = text.lastIndexOf("</body>", -1, Qt::CaseInsensitive);
        editor.setCaretPosition(int(at < 0 ? text.size() : at));
        typeText(&editor, row.typed);
        ScriptedUi ui;
        QStringList fromLibrary;
        if (!row.message.isEmpty()) {
            runMessageWizard(row.message, ui);
            QVERIFY(ui.allAnswered());
            const QByteArray library = readFile(path("lib.js"));
            QVERIFY2(library.startsWith(kBom), library.constData());
        }
        window_->Command("Save1")->trigger();
        const QByteArray saved = readFile(path(file));
        const bool bom = row.part.startsWith(kBom);
        QVERIFY2(saved.startsWith(kBom) == bom && saved.contains(bom ? row.part.mid(kBom.size()) : row.part),
                 saved.constData());

        // Opened again, the editor shows what was typed.
        const QString edited = window_->Editor->text();
        window_->Command("Close1")->trigger();
        QVERIFY(window_->OpenFileInTab(path(file)));
        QCOMPARE(window_->Editor->text(), edited);
        QStringList texts = paragraphs(edited);
        if (!row.message.isEmpty()) {
            // The library's alert, as its tab shows it.
            QVERIFY(window_->OpenFileInTab(path("lib.js")));
            const QRegularExpressionMatch alert =
                QRegularExpression("alert\\(\"(.*)\"\\)").match(window_->Editor->text());
            QVERIFY(alert.hasMatch());
            texts << alert.captured(1);
        }
        QVERIFY2(texts.join("").contains(row.typed.contains("<p>") ? paragraphs(row.typed).join("") : row.typed),
                 qPrintable(texts.join('|')));
        shown_ << Shown{QString::fromUtf8(row.name) + ", typed into", file, texts};
        window_->Command("CloseAll1")->trigger();
    }

private slots:
    void initTestCase() {
        qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
        startup::createWholeRunForms(programLaunchers());
        window_ = FrameForm;
    }
    void cleanupTestCase() { delete window_; }

    void typedTextShowsInTheBrowser() {
        const QString chromium = QStandardPaths::findExecutable("chromium");
        OLV_REQUIRE_INSTALLED(!chromium.isEmpty(), "chromium is not installed (scripts/test installs it)");
        const Row rows[] = {
            {"new page", {}, QString::fromUtf8("<p>café €5 Ω</p>"), kBom + "<p>caf\xC3\xA9 \xE2\x82\xAC" "5 \xCE\xA9</p>"},
            {"new page in windows-1252", {}, QString::fromUtf8("<p>café €5</p>"), "<p>caf\xE9 \x80" "5</p>"},
            {"new page, Japanese and beyond the first 65,536", {}, QString::fromUtf8("<p>日本 😀</p>"),
             kBom + "<p>\xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80</p>"},
            {"windows-1252 page", "<html><body><p>price \x80 5 caf\xE9</p>\r\n</body></html>\r\n", QString::fromUtf8(" Ω"),
             kBom + "<html><body><p>price \xE2\x82\xAC 5 caf\xC3\xA9 \xCE\xA9</p>"},
            {"UTF-8 page that declares nothing", "<html><body><p>na\xC3\xAFve \xE2\x80\x9Cq\xE2\x80\x9D</p></body></html>",
             QString::fromUtf8(" Ω"), kBom + "<html><body><p>na\xC3\xAFve \xE2\x80\x9Cq\xE2\x80\x9D \xCE\xA9</p>"},
            {"UTF-8 page that says so", "<html><head><meta charset=\"utf-8\"></head><body><p>na\xC3\xAFve</p></body></html>",
             QString::fromUtf8(" café €5 Ω"), "<html><head><meta charset=\"utf-8\"></head><body><p>na\xC3\xAFve caf\xC3\xA9"},
            {"ISO-8859-1 page that says so",
             "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\"></head>"
             "<body><p>na\xEFve</p></body></html>",
             QString::fromUtf8(" café €5"), "<p>na\xEFve caf\xE9 \x80" "5</p>"},
            {"ISO-8859-1 page and a character it lacks",
             "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\"></head>"
             "<body><p>na\xEFve</p></body></html>",
             QString::fromUtf8(" → 5"), kBom + "<html><head>"},
            {"Shift_JIS", "<html><head><meta charset=\"shift_jis\"></head><body><p>\x93\xFA\x96\x7B\x8C\xEA</p></body></html>",
             QString::fromUtf8("😀"), kBom + "<html><head><meta charset=\"shift_jis\"></head><body><p>\xE6\x97\xA5"},
            {"EUC-KR", "<meta charset=\"euc-kr\"><p>\xC7\xD1\xB1\xB9\xBE\xEE</p>", QString::fromUtf8(" ü"),
             kBom + "<meta charset=\"euc-kr\"><p>\xED\x95\x9C"},
            {"ISO-8859-8", "<meta charset=\"iso-8859-8\"><p>\xF9\xEC\xE5\xED</p>", QString::fromUtf8(" é"),
             kBom + "<meta charset=\"iso-8859-8\"><p>\xD7\xA9"},
            {"windows-874", "<meta charset=\"windows-874\"><p>\xC0\xD2\xC9\xD2\xE4\xB7\xC2</p>", QString::fromUtf8("ก"),
             "<p>\xC0\xD2\xC9\xD2\xE4\xB7\xC2\xA1</p>"},
            {"koi", "<meta charset=\"koi\"><p>\xF2\xD5\xD3\xD3\xCB\xC9\xCA</p>", QString::fromUtf8(" ёж"),
             "<p>\xF2\xD5\xD3\xD3\xCB\xC9\xCA \xA3\xD6</p>"},
            {"iso-8859-16", "<meta charset=\"iso-8859-16\"><p>Limba rom\xE2n\xE3</p>", QString::fromUtf8(" și ț"),
             "<p>Limba rom\xE2n\xE3 \xBA" "i \xFE</p>"},
            {"iso-8859-9 with 0x80", "<meta charset=\"iso-8859-9\"><p>\x80 5 T\xFCrk\xE7" "e</p>", QString::fromUtf8(" ğ"),
             "<p>\x80 5 T\xFCrk\xE7" "e \xF0</p>"},
            {"Big5 with katakana", "<meta charset=\"big5\"><p>\xC7\xA7\xC7\xBB\xC7\xA7\xC7\xC6 \xA4\xA4</p>",
             QString::fromUtf8("字"), "\xA4\xA4\xA6\x72</p>"},
            {"GBK's label chinese", "<meta charset=\"chinese\"><p>\xD6\xD0\xCE\xC4</p>", QString::fromUtf8("字"),
             "<p>\xD6\xD0\xCE\xC4\xD7\xD6</p>"},
            {"a label with a stray byte", "<meta charset=\"iso8859\xEE" "5\"><p>caf\xE9</p>", QString::fromUtf8(" Ω"),
             kBom + "<meta charset=\"iso8859\xC3\xAE" "5\"><p>caf\xC3\xA9 \xCE\xA9</p>"},
            {"a text beginning with ÿþ", "", QString::fromUtf8("ÿþ<p>ÿþ</p>"), kBom + "\xC3\xBF\xC3\xBE<p>"},
            {"a library the Message Dialog wizard writes", kAlertingPage, QString::fromUtf8(" Ω"),
             kBom + "<html><head><script>", QString::fromUtf8("café Ω")},
        };

        for (std::size_t i = 0; i < std::size(rows); ++i) {
            const Row& row = rows[i];
            const QString file = QStringLiteral("page%1.html").arg(i);
            if (row.page.isNull()) {
                ScriptedUi ui;
                ui.expectSaveFile(path(file));
                window_->Command("HTMLFile1")->trigger();
                QVERIFY(ui.allAnswered());
            } else {
                // The page as it was, saved unedited: the same bytes.
                const QString before = QStringLiteral("before%1.html").arg(i);
                writeFile(path(before), row.page);
                QVERIFY(window_->OpenFileInTab(path(before)));
                window_->Command("Save1")->trigger();
                QVERIFY2(readFile(path(before)) == row.page, row.name);
                // An undeclared UTF-8 page is UTF-8 to the editor alone.
                if (QByteArrayView(row.name) != "UTF-8 page that declares nothing")
                    shown_ << Shown{QString::fromUtf8(row.name) + ", unedited", before,
                                    paragraphs(window_->Editor->text())};
                window_->Command("Close1")->trigger();
                writeFile(path(file), row.page);
                QVERIFY(window_->OpenFileInTab(path(file)));
            }
            typeInto(row, file);
            if (QTest::currentTestFailed())
                QFAIL(row.name);
        }

        // One browser reads them all, each page in a frame of a page that
        // is windows-1252 (what a browser takes a page for that declares
        // nothing, where it would otherwise guess).
        QByteArray index = "<!DOCTYPE html><meta charset=\"windows-1252\"><body>";
        for (const Shown& s : shown_)
            index += "<iframe src=\"" + s.file.toUtf8() + "\"></iframe>";
        index += "<pre id=\"out\"></pre><script>window.onload = function () {\n"
                 "  var hex = s => Array.from(s, c => c.codePointAt(0).toString(16)).join(' ');\n"
                 "  document.getElementById('out').textContent = JSON.stringify(Array.from(\n"
                 "    document.querySelectorAll('iframe'),\n"
                 "    f => Array.from(f.contentDocument.querySelectorAll('p'), p => hex(p.textContent))));\n"
                 "};</script></body>";
        writeFile(path("index.html"), index);
        testsupport::LocalHttpServer server(files_.path());
        server.setHtmlType("text/html");
        const QByteArray dom = testsupport::dumpDomAt(chromium, QUrl(server.url("index.html")),
                                                      path("profile"), {}, true);
        const QRegularExpressionMatch out =
            QRegularExpression("<pre id=\"out\">(.*)</pre>").match(QString::fromUtf8(dom));
        QVERIFY2(out.hasMatch(), dom.constData());
        const QJsonArray pages = QJsonDocument::fromJson(out.captured(1).toUtf8()).array();
        QCOMPARE(pages.size(), shown_.size());
        for (qsizetype i = 0; i < shown_.size(); ++i) {
            QStringList read;
            for (const QJsonValue& p : pages[i].toArray())
                read << fromCodePoints(p.toString());
            QVERIFY2(read == shown_[i].paragraphs,
                     qPrintable(shown_[i].name + ": the editor shows \"" + shown_[i].paragraphs.join('|')
                                + "\", the browser \"" + read.join('|') + "\""));
        }
    }
};

QTEST_MAIN(TestPageEncodings)
#include "tst_page_encodings.moc"
