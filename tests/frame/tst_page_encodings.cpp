/*
 * Checks that text typed into a page survives saving and shows correctly in a browser, with one
 * data row per starting page. Each row gives the file's starting bytes, the text typed, a byte
 * fragment the saved file must contain, and the strings the browser must render. The test creates
 * or opens the page, types before its last body close tag, saves, and checks the bytes. It then
 * reopens the file in the editor, serves the folder over local HTTP, and searches the DOM that
 * headless Chromium dumps.
 */
#include "WindowFixture.h"

#include "editor/SyntaxMemo.h"
#include "tests/support/Files.h"
#include "tests/support/HeadlessChromium.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/Requirements.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/Typing.h"

#include <QAction>
#include <QStandardPaths>
#include <QTest>

using testsupport::readFile;
using testsupport::ScriptedUi;
using testsupport::typeText;
using testsupport::writeFile;

// Pages as a browser gets them from a web server that names no charset:
// what the author typed into the editor shows as typed, in a new page and
// in pages of each encoding the editor keeps, next to what they held.
class TestPageEncodings : public QObject {
    Q_OBJECT
private slots:
    void typedTextShowsInTheBrowser_data() {
        QTest::addColumn<QByteArray>("page"); // the file before; empty for a new page
        QTest::addColumn<QString>("typed");   // before </body>
        QTest::addColumn<QByteArray>("saved"); // the file then, in part
        QTest::addColumn<QStringList>("shown");
        const QString typed = QString::fromUtf8("<p>café €5</p>");
        // The literal is split after \x80 because a hex escape would otherwise swallow the
        // following 5. A new page stores é and € as one byte each, not as UTF-8.
        QTest::newRow("new page") << QByteArray() << typed << QByteArray("<p>caf\xe9 \x80" "5</p>")
                                  << QStringList{QString::fromUtf8("café €5")};
        QTest::newRow("8-bit page") << QByteArray("<html><body><p>na\xefve \x93q\x94</p>\r\n</body></html>\r\n") << typed
                                    << QByteArray("<p>na\xefve \x93q\x94</p>\r\n<p>caf\xe9 \x80" "5</p></body>")
                                    << QStringList{QString::fromUtf8("naïve “q”"), QString::fromUtf8("café €5")};
        QTest::newRow("UTF-8 page that says so")
            << QByteArray("<html><head><meta charset=\"utf-8\"></head><body><p>na\xc3\xafve</p>\r\n</body></html>\r\n")
            << typed << QByteArray("<p>na\xc3\xafve</p>\r\n<p>caf\xc3\xa9 \xe2\x82\xac" "5</p></body>")
            << QStringList{QString::fromUtf8("naïve"), QString::fromUtf8("café €5")};
        // This declaration is shared by the last two rows, so they differ only in whether the
        // typed text fits the declared charset.
        const QByteArray latin1Page = "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                                      "charset=iso-8859-1\"></head><body><p>na\xefve</p>\r\n</body></html>\r\n";
        QTest::newRow("ISO-8859-1 page that says so") << latin1Page << typed
                                                      << QByteArray("<p>na\xefve</p>\r\n<p>caf\xe9 \x80" "5</p></body>")
                                                      << QStringList{QString::fromUtf8("naïve"), QString::fromUtf8("café €5")};
        // The BOM, which a browser heeds before the declaration, keeps both.
        QTest::newRow("a character the declared encoding lacks")
            << latin1Page << QString::fromUtf8("<p>café → 5</p>")
            << QByteArray("<p>na\xc3\xafve</p>\r\n<p>caf\xc3\xa9 \xe2\x86\x92 5</p></body>")
            << QStringList{QString::fromUtf8("naïve"), QString::fromUtf8("café → 5")};
    }
    void typedTextShowsInTheBrowser() {
        QFETCH(QByteArray, page);
        QFETCH(QString, typed);
        QFETCH(QByteArray, saved);
        QFETCH(QStringList, shown);
        const QString chromium = QStandardPaths::findExecutable("chromium");
        // findExecutable searches PATH, and the browser half of the test cannot run without the
        // executable.
        OLV_REQUIRE_INSTALLED(!chromium.isEmpty(), "chromium is not installed (scripts/test installs it)");
        WindowFixture f;
        const QString path = f.path("page.html");
        ScriptedUi ui;
        if (page.isEmpty()) {
            // The HTMLFile1 command asks where to save the new page, and allAnswered proves that
            // question was asked and answered with path.
            ui.expectSaveFile(path);
            f.window->Command("HTMLFile1")->trigger();
            QVERIFY(ui.allAnswered());
        } else {
            writeFile(path, page);
            QVERIFY(f.window->OpenFileInTab(path));
        }
        editor::SyntaxMemo& editor = *f.window->Editor;
        // The last case-insensitive match is used, so typing lands just before the closing tag.
        // The expected bytes show the text follows the line break already before it.
        editor.setCaretPosition(int(editor.text().lastIndexOf("</body>", -1, Qt::CaseInsensitive)));
        typeText(&editor, typed);
        f.window->Command("Save1")->trigger();
        const QByteArray bytes = readFile(path);
        QVERIFY2(bytes.contains(saved), bytes.constData());

        // Opened again, the editor shows what was typed.
        f.window->Command("Close1")->trigger();
        QVERIFY(f.window->OpenFileInTab(path));
        // This proves the encoding chosen when saving is also read back when the file is opened
        // again.
        QVERIFY(f.window->Editor->text().contains(typed));

        testsupport::LocalHttpServer server(f.files.path());
        // The bare type carries no charset parameter, so the browser must infer the encoding from
        // the bytes alone.
        server.setHtmlType("text/html");
        const QByteArray dom = testsupport::dumpDomAt(chromium, QUrl(server.url("page.html")),
                                                      f.files.filePath("profile"), {}, true);
        // The DOM dump is bytes, so each expected string is compared in its UTF-8 form.
        for (const QString& text : shown)
            QVERIFY2(dom.contains(text.toUtf8()), dom.constData());
    }
};

QTEST_MAIN(TestPageEncodings)
#include "tst_page_encodings.moc"
