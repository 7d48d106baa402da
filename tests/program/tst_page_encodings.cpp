/*
 * Checks that pages typed into in the main window are shown by Chromium as the editor shows them.
 * The pages are served with no charset. Each row opens either a page written from its bytes or a
 * new page made by File > New. It types text before the last paragraph end and may run the Message
 * Dialog wizard. It then saves, checks the saved bytes and reopens the file. Before typing, a page
 * that already existed is saved unedited and must keep the same bytes. Each page the editor showed
 * is queued in shown_, and one Chromium run at the end reads them all, in that order, to compare
 * paragraphs.
 */
#include "editor/SyntaxMemo.h"
#include "frame/JSLibrary.h"
#include "frame/MDIFrame.h"
#include "frame/Startup.h"
#include "frame/app/ProgramLaunchers.h"
#include "tests/support/Files.h"
#include "pagetext/Encodings.h"
#include "tests/support/Prose.h"
#include "tests/support/Requirements.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/Suites.h"
#include "tests/support/TopLevelPages.h"
#include "tests/support/Typing.h"

#include <QAction>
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

// The UTF-8 byte order mark. When a row's expected part starts with it, the saved file must start
// with it too, and only the rest of the part is looked for inside the file.
const QByteArray kBom = "\xEF\xBB\xBF";

// What a reader sees of a page: the text of each paragraph.
QStringList paragraphs(const QString& html) {
    QStringList texts;
    // Matches "<p>" or "<p" plus whitespace and attributes, so "<param>" is not taken. The lazy
    // group with DotMatchesEverything lets a paragraph span CRLFs. For example, "<p>a</p><P
    // class=x>b</P>" gives ["a", "b"].
    static const QRegularExpression p("<p(?:\\s[^>]*)?>(.*?)</p>", QRegularExpression::CaseInsensitiveOption
                                                                      | QRegularExpression::DotMatchesEverythingOption);
    // Captures are raw HTML in document order, with no entity decoding; nested tags such as <b>
    // stay in the text.
    for (auto it = p.globalMatch(html); it.hasNext();)
        texts << it.next().captured(1);
    return texts;
}

// A page whose alerts show as paragraphs, for the Message Dialog wizard to
// write a library into.
const QByteArray kAlertingPage = "<html><head><script>window.alert = function (m) { var p = "
                                 "document.createElement('p'); p.textContent = m; document.body.appendChild(p); };"
                                 "</script>\r\n</head><body><p>Greeting</p></body></html>\r\n";

// One case of the test, driven in order by typedTextShowsInTheBrowser and typeInto.
struct Row {
    QString name;
    // Only a null page takes the File > New path. An empty but non-null page, as in the "ÿþ" row,
    // is written to disk and opened like any other.
    QByteArray page; // the file before; null for File > New
    QString typed;   // before the last </p> (in a new page, before </BODY>)
    QByteArray part; // what the saved file holds, after a BOM when it starts with one
    // Left empty, no wizard runs and no library text is added to what must appear.
    QString message = {}; // the Message Dialog wizard's, whose library the page then loads
};

// An undeclared page of prose in its language's usual encoding, as a
// reader's browser guesses it.
QByteArray prosePage(const testsupport::Prose& prose) {
    // The page declares no charset. Its body is the prose encoded in that encoding, and its title
    // is the language name in the row's own bytes.
    const pagetext::Encoding encoding = pagetext::forLabel(prose.encoding);
    return "<html><head><title>" + QByteArray(prose.language) + "</title></head>\r\n<body><p>"
           + *pagetext::encode(encoding, QString::fromUtf8(prose.text)) + "</p>\r\n</body></html>\r\n";
}

// A page as the editor shows it and as it was saved, for the browser.
struct Shown {
    // file is a name under files_, passed to the browser. paragraphs is what paragraphs() found in
    // the editor's text.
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
    // Guarded, so cleanupTestCase deletes nothing if the window is already gone, since deleting a
    // null pointer does nothing.
    QPointer<TFrameForm> window_;
    // Grows across all rows. Its order must match the files handed to readTopLevel, because
    // results are compared by index.
    QList<Shown> shown_;

    QString path(const QString& name) const { return files_.filePath(name); }

    // The library the wizard writes for the page: a load function greets
    // with the message, typed into the wizard.
    void runMessageWizard(const QString& message, ScriptedUi& ui) {
        // ScriptedUi answers the dialogs in the order they are expected: first the wizard, then
        // the library dialog it opens. The command is triggered only after both are queued.
        ui.expectDialog(
              [&](QDialog& d) {
                  d.findChild<QRadioButton*>("RadioOnLoad")->click();
                  typeText(d.findChild<QLineEdit*>("EditMess"), message);
                  auto* next = d.findChild<QPushButton*>("NextB");
                  // Clicks Next until it disables, whatever the number of wizard pages, so the
                  // function-name and library choices on the last page can be set.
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
                    // Names the library lib.js under files_. The library is read back from there.
                    // The rejected return ends the dialog once Button1 has acted.
                    FormJSLib->EditFile->setText("lib.js");
                    QTest::mouseClick(FormJSLib->Button1, Qt::LeftButton);
                    return int(QDialog::Rejected);
                },
                "FormJSLib");
        // Opens the wizard. Any dialog not answered leaves ui.allAnswered() false in typeInto.
        window_->Command("MessageDialogs1")->trigger();
    }

    void typeInto(const Row& row, const QString& file) {
        editor::SyntaxMemo& editor = *window_->Editor;
        const QString text = editor.text();
        // The caret goes before the last "</p>", else before "</body>", else to the end of the
        // text. For example, "<p>x</p>\r\n</body>" plus typed "ôúƒ" gives "<p>xôúƒ</p>", the ASCII
        // row's expected part.
        qsizetype at = text.lastIndexOf("</p>", -1, Qt::CaseInsensitive);
        if (at < 0)
            at = text.lastIndexOf("</body>", -1, Qt::CaseInsensitive);
        editor.setCaretPosition(int(at < 0 ? text.size() : at));
        typeText(&editor, row.typed);
        ScriptedUi ui;
        QStringList fromLibrary;
        // The wizard's library must be written with a BOM. Its alert text then joins the
        // paragraphs checked below.
        if (!row.message.isEmpty()) {
            runMessageWizard(row.message, ui);
            QVERIFY(ui.allAnswered());
            const QByteArray library = readFile(path("lib.js"));
            QVERIFY2(library.startsWith(kBom), library.constData());
        }
        window_->Command("Save1")->trigger();
        const QByteArray saved = readFile(path(file));
        // For example, the windows-874 row's part has no BOM, so the saved file must start without
        // one and still hold "\xA1" in the page's own single-byte form. A BOM part such as the new
        // page's only needs its UTF-8 bytes somewhere after the mark.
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
            // Greedy up to the last '")' in the library. The capture is the message as the editor
            // decodes lib.js.
            const QRegularExpressionMatch alert =
                QRegularExpression("alert\\(\"(.*)\"\\)").match(window_->Editor->text());
            QVERIFY(alert.hasMatch());
            texts << alert.captured(1);
        }
        // Typed text holding "<p>" is reduced to its paragraph text. For example, "<p>café €5
        // Ω</p>" becomes "café €5 Ω". Plain typed text such as " Ω" is looked for as is in the
        // paragraphs joined with no separator.
        QVERIFY2(texts.join("").contains(row.typed.contains("<p>") ? paragraphs(row.typed).join("") : row.typed),
                 qPrintable(texts.join('|')));
        // Queued for the browser under the edited file, together with what the editor showed.
        shown_ << Shown{row.name + ", typed into", file, texts};
        // Leaves no tab open, so the next row's OpenFileInTab or File > New starts from an empty
        // frame.
        window_->Command("CloseAll1")->trigger();
    }

private slots:
    void initTestCase() {
        // Set before any form is built, so settings the forms look up under XDG_CONFIG_HOME come
        // from the temporary config_.
        qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
        startup::createWholeRunForms(programLaunchers());
        // Keeps the frame that createWholeRunForms set up, so its Command actions and Editor can
        // be reached.
        window_ = FrameForm;
    }
    void cleanupTestCase() { delete window_; }

    void typedTextShowsInTheBrowser() {
        const QString chromium = QStandardPaths::findExecutable("chromium");
        // Without Chromium there is nothing to compare against.
        OLV_REQUIRE_INSTALLED(!chromium.isEmpty(), "chromium is not installed (scripts/test installs it)");
        QList<Row> rows = {
            {"new page", {}, QString::fromUtf8("<p>café €5 Ω</p>"), kBom + "<p>caf\xC3\xA9 \xE2\x82\xAC" "5 \xCE\xA9</p>"},
            // A page that declares nothing is guessed by browsers: what goes
            // beyond ASCII is written with a BOM.
            {"new page, Latin letters", {}, QString::fromUtf8("<p>café €5</p>"),
             kBom + "<p>caf\xC3\xA9 \xE2\x82\xAC" "5</p>"},
            {"an ASCII page, ôúƒ typed", "<html><body><p>x</p>\r\n</body></html>\r\n", QString::fromUtf8("ôúƒ"),
             kBom + "<p>x\xC3\xB4\xC3\xBA\xC6\x92</p>"},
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
            // Declared: read in that encoding, as browsers decode it, and
            // written in it where it holds the text.
            {"UTF-8 that says so, with a stray byte",
             "<html><head><meta charset=\"utf-8\"></head><body><p>Gr\xC3\xBC\xC3\x9F" "e aus K\xC3\xB6ln, "
             "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E ... caf\xE9</p>\r\n</body></html>\r\n",
             QString::fromUtf8(" Ω"), "<p>Gr\xC3\xBC\xC3\x9F" "e aus K\xC3\xB6ln, \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E ... "
                                     "caf\xEF\xBF\xBD \xCE\xA9</p>"},
            {"EUC-JP with a JIS X 0212 character", "<meta charset=\"euc-jp\"><p>\x8F\xB0\xA1\xC6\xFC\xCB\xDC</p>",
             QString::fromUtf8("語"), kBom + "<meta charset=\"euc-jp\"><p>\xE4\xB8\x82"},
            {"Shift_JIS with user-defined and IBM characters", "<meta charset=\"shift_jis\"><p>\xF0\x40\xED\x40\x93\xFA</p>",
             QString::fromUtf8("語"), kBom + "<meta charset=\"shift_jis\"><p>\xEE\x80\x80"},
            // 嘅 has standard Big5 bytes too, which an edit writes.
            {"Big5 with an HKSCS character", "<meta charset=\"big5\"><p>\x9D\xEF\xA4\xA4</p>", QString::fromUtf8("字"),
             "<p>\xFB\x48\xA4\xA4\xA6\x72</p>"},
            {"ISO-2022-JP with ESC $ @", "<meta charset=\"iso-2022-jp\"><p>\x1B$@F|K\\\x1B(B</p>", QString::fromUtf8("語"),
             "<p>\x1B$BF|K\\8l\x1B(B</p>"},
            {"GBK's euro at A2 E3", "<meta charset=\"gbk\"><p>\xA2\xE3 5</p>", QString::fromUtf8(" 中"),
             "<p>\x80 5 \xD6\xD0</p>"},
            // Which <meta> counts: as Chromium finds it.
            {"charset after content",
             "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\" charset=\"utf-8\">"
             "<p>Caf\xC3\xA9</p>",
             QString::fromUtf8(" Ω"), "<p>Caf\xC3\xA9 \xCE\xA9</p>"},
            {"an unknown label in content, charset beside",
             "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=bogus\" charset=\"windows-1251\">"
             "<p>\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0</p>",
             QString::fromUtf8(" Мир"), "<p>\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0 \xCC\xE8\xF0</p>"},
            {"KOI8-R behind a comment of 1,100 bytes",
             "<!--" + QByteArray(1100, '-') + "--><meta charset=\"koi8-r\"><p>\xF0\xD2\xC9\xD7\xC5\xD4 \xCD\xC9\xD2</p>",
             QString::fromUtf8("!"), kBom + "<!--"},
            {"a <meta> in a script's text",
             "<script>var s = \"<meta charset=windows-1251>\";</script><meta charset=\"utf-8\">"
             "<p>\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82</p>",
             QString::fromUtf8(" и мир"), kBom + "<script>"},
        };
        // Undeclared prose in each language's usual encoding: shown as the
        // reader's browser guesses it, written with a BOM once edited.
        for (const testsupport::Prose& prose : testsupport::kProse)
            rows << Row{QStringLiteral("%1 prose in %2").arg(prose.language, prose.encoding), prosePage(prose),
                        QString::fromUtf8(" (2024)"), kBom + "<html><head><title>"};

        // The file name comes from the row's index, so every row writes its own pageN.html and
        // beforeN.html.
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const Row& row = rows[i];
            const QString file = QStringLiteral("page%1.html").arg(i);
            // File > New asks where to save. The scripted answer places the page at pageN.html,
            // which Save1 in typeInto then writes.
            if (row.page.isNull()) {
                ScriptedUi ui;
                ui.expectSaveFile(path(file));
                window_->Command("HTMLFile1")->trigger();
                QVERIFY(ui.allAnswered());
            } else {
                // The page as it was, saved unedited: the same bytes.
                const QString before = QStringLiteral("before%1.html").arg(i);
                // The unedited copy is kept on disk for the browser. Saving it must give back the
                // very same bytes, whatever encoding they are in.
                writeFile(path(before), row.page);
                QVERIFY(window_->OpenFileInTab(path(before)));
                window_->Command("Save1")->trigger();
                QVERIFY2(readFile(path(before)) == row.page, qPrintable(row.name));
                // An undeclared UTF-8 page is UTF-8 to the editor alone.
                if (row.name != "UTF-8 page that declares nothing")
                    shown_ << Shown{row.name + ", unedited", before, paragraphs(window_->Editor->text())};
                window_->Command("Close1")->trigger();
                // A second copy of the same bytes is the one typed into, so beforeN.html stays
                // unedited.
                writeFile(path(file), row.page);
                QVERIFY(window_->OpenFileInTab(path(file)));
            }
            typeInto(row, file);
            // A failed QVERIFY inside typeInto only returns from typeInto. This check stops the
            // loop and names the row that failed.
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(row.name));
        }

        // One browser reads them all, each page as a reader opens it.
        QStringList files;
        // The same order as shown_, so pages[i] belongs to shown_[i].
        for (const Shown& shown : shown_)
            files << shown.file;
        QString error;
        // Each file is read as a top-level page. The script returns each <p>'s textContent as the
        // browser decoded it.
        const QList<testsupport::PageReading> pages = testsupport::readTopLevel(
            chromium, files_.path(), files, "w => Array.from(w.document.querySelectorAll('p'), p => p.textContent)",
            &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // One reading per file. Otherwise the index pairing below would be off.
        QCOMPARE(pages.size(), shown_.size());
        QStringList wrong;
        // Every mismatch is collected, not only the first, and each gives the editor's and the
        // browser's paragraphs joined by '|'.
        for (qsizetype i = 0; i < shown_.size(); ++i)
            if (pages[i].texts != shown_[i].paragraphs)
                wrong << shown_[i].name + ": the editor shows \"" + shown_[i].paragraphs.join('|') + "\", the browser \""
                             + pages[i].texts.join('|') + "\" " + pages[i].error;
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('\n')));
    }
};

OLV_TEST_MAIN(TestPageEncodings)
#include "tst_page_encodings.moc"
