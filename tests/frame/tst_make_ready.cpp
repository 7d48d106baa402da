/*
 * Tests the frame window's Ready Project for Internet command, which replaces the project root URL
 * with a server URL in the listed pages. Each test builds a WindowFixture and uses makeSite to
 * write pages and list them under the project's HTM/HTML Files section. It then triggers the
 * TbReady or ReadyProjectforInternet1 action, with a ScriptedUi holding every answer in the order
 * the command asks. Assertions read back the page files, the open tabs and the project file.
 * Questions are matched in order, so adding or reordering a dialog in the command shifts every
 * asked[] index used here.
 */
#include "frame/MDIFrame.h"
#include "frame/Projects.h"
#include "platform/IniFile.h"
#include "editor/SyntaxMemo.h"
#include "WindowFixture.h"
#include "tests/support/Files.h"
#include "tests/support/Requirements.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/Suites.h"
#include "tests/support/TopLevelPages.h"

#include <QAction>
#include <QDir>
#include <QPointer>
#include <QStandardPaths>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using platform::IniFile;
using platform::Ui;
using testsupport::readFile;
using testsupport::ScriptedUi;
using testsupport::writeFile;

namespace {

// Root URL the fixture's project is opened with; pages whose BASE href holds it get the server URL
// instead.
const QString kRoot = "file:///tmp/Shop/";
const QString kServer = "http://www.shop.test/";
// The confirmation the command asks before it closes any document.
const QString kConfirm =
    "Quillomatic will now cycle through all documents in the project and change\n"
    "the base reference tag to reflect the main directory of the site on the server.\n"
    "Quillomatic must close all open files first. Do you want to continue?";

} // namespace

// Ready Project for Internet over a temporary project: the root URL in each
// listed page becomes the server's URL.
class TestMakeReady : public QObject {
    Q_OBJECT
    std::unique_ptr<WindowFixture> f_;
    TFrameForm* w_ = nullptr;
    QString project_;

    QString path(const QString& name) const { return f_->path(name); }
    // A project whose pages are listed in this order; name -> bytes, a
    // null text for a page that is listed but gone.
    void makeSite(const QString& root, const QList<QPair<QString, QByteArray>>& pages) {
        // openSite returns the project file path, which is kept so IniFile can list the pages in
        // it.
        project_ = f_->openSite(root);
        for (const auto& [name, bytes] : pages) {
            // A null QByteArray skips the write but still lists the page, giving a
            // listed-but-missing file; a non-null empty array would create an empty file instead.
            if (!bytes.isNull())
                writeFile(path("site/" + name), bytes);
            // Key is the page name and value its absolute path; the tests rely on the pages being
            // handled in this listed order.
            QVERIFY(IniFile(project_).writeString("HTM/HTML Files", name, path("site/" + name)));
        }
    }
    QStringList tabs() const { return f_->tabs(); }

private slots:
    void init() {
        f_ = std::make_unique<WindowFixture>();
        w_ = f_->window;
    }
    void cleanup() { f_.reset(); }

    void pagesMadeReady() {
        // Only the BASE tag's root changes: the same root inside the A href stays. upper.HTM shows
        // the match ignores case, and notes.txt holds the root without a BASE tag and stays as it
        // is.
        const QByteArray twice = "<BASE href=\"file:///tmp/Shop/\">\r\n<A href=\"file:///tmp/Shop/a\">\r\n";
        makeSite(kRoot, {{"twice.html", twice},
                         {"upper.HTM", "<BASE href=\"FILE:///TMP/SHOP/\">\r\n"},
                         {"none.html", "<P>no root</P>\r\n"},
                         {"gone.html", QByteArray()},
                         {"notes.txt", "file:///tmp/Shop/\r\n"},
                         {"kept.html", "<BASE href=\"file:///tmp/Shop/\">\r\n"}});
        const QByteArray projectBytes = readFile(project_);
        // Open before the command: kept.html with unsaved edits, and one
        // unchanged document that is closed without a question.
        writeFile(path("other.html"), "other");
        ScriptedUi ui;
        // Opening kept.html first raises a question containing "add the file", which No declines;
        // it becomes asked[0].
        ui.expectMessage(Ui::No, "add the file");
        w_->OpenDocument(path("site/kept.html"));
        w_->Editor->insertAt(0, "<!-- edited -->\n");
        w_->OpenDocument(path("other.html"));

        // The command's own questions therefore start at asked[1]: the confirmation, the save
        // question for the edited kept.html, the URL input, the missing gone.html, then success.
        // other.html is unchanged, so no question is raised for it. Even with Cancel answered,
        // kept.html ends up written with its edit and the new root.
        ui.expectMessage(Ui::Yes, kConfirm)
            .expectMessage(Ui::Cancel, "kept.html ?")
            .expectInput(kServer, "Enter the URL of the main directory on the server.")
            .expectMessage(Ui::Ok, "The file [ " + path("site/gone.html")
                                       + " ] has been moved or deleted. Operation can not be "
                                         "performed on this file!")
            .expectMessage(Ui::Ok, "Operation successful! Your project is ready for upload.");
        w_->Command("TbReady")->trigger();
        QVERIFY(ui.allAnswered());
        const QList<ScriptedUi::Question>& asked = ui.asked();
        QCOMPARE(asked[1].caption, "Confirm");
        QCOMPARE(asked[1].icon, Ui::Icon::Question);
        QCOMPARE(asked[3].caption, "URL of Main Directory");
        QCOMPARE(asked[4].caption, "File Error");
        QCOMPARE(asked.last().caption, "Success");

        QCOMPARE(readFile(path("site/twice.html")),
                 "<BASE href=\"http://www.shop.test/\">\r\n<A href=\"file:///tmp/Shop/a\">\r\n");
        QCOMPARE(readFile(path("site/upper.HTM")), "<BASE href=\"http://www.shop.test/\">\r\n");
        QCOMPARE(readFile(path("site/none.html")), "<P>no root</P>\r\n");
        QCOMPARE(readFile(path("site/notes.txt")), "file:///tmp/Shop/\r\n");
        // The kept document is written as the editor held it.
        QCOMPARE(readFile(path("site/kept.html")), "<!-- edited -->\r\n<BASE href=\"http://www.shop.test/\">\r\n");
        // Every document is closed at the end, including those the command did not rewrite, and
        // the edit's \n comes back as \r\n in the file.
        QCOMPARE(tabs(), QStringList{});
        // The project stays open and its file as it was.
        QCOMPARE(w_->ProjectFile, project_);
        QCOMPARE(w_->ProjectRoot, kRoot);
        // Byte-for-byte equal: the command changes no key in the project file.
        QCOMPARE(readFile(project_), projectBytes);
        QCOMPARE(w_->windowTitle(), "Quillomatic " + project_);
    }

    // Pages whose bytes do not come back from their text: declared UTF-8
    // with a stray byte, EUC-JP with a JIS X 0212 character. Made ready, a
    // reader's browser shows each as before, the root replaced.
    void pagesReadAsBefore() {
        const QString chromium = QStandardPaths::findExecutable("chromium");
        // The test is skipped, not failed, when the browser executable is not found.
        OLV_REQUIRE_INSTALLED(!chromium.isEmpty(), "chromium is not installed (scripts/test installs it)");
        const QByteArray base = "<BASE href=\"file:///tmp/Shop/\">\r\n";
        const QList<QPair<QString, QByteArray>> pages = {
            {"stray.html", "<HTML><HEAD><META charset=\"utf-8\">\r\n" + base
                               + "</HEAD><BODY><P id=\"t\">Gr\xC3\xBC\xC3\x9F" "e aus K\xC3\xB6ln, caf\xE9</P></BODY></HTML>\r\n"},
            {"jis.html", "<HTML><HEAD><META charset=\"euc-jp\">\r\n" + base
                             + "</HEAD><BODY><P id=\"t\">\x8F\xB0\xA1\xC6\xFC\xCB\xDC</P></BODY></HTML>\r\n"}};
        // makeSite writes the pages under their own names; the loop then writes untouched before-
        // copies, so each rewritten page can be compared with its original in the same browser.
        makeSite(kRoot, pages);
        QStringList files;
        for (const auto& [name, bytes] : pages) {
            writeFile(path("site/before-" + name), bytes);
            // files alternates before and after, so read[i] and read[i + 1] below are the same
            // page.
            files << "before-" + name << name;
        }
        ScriptedUi ui;
        ui.expectMessage(Ui::Yes, kConfirm).expectInput(kServer, "Enter the URL").expectMessage(Ui::Ok, "Operation successful!");
        w_->Command("TbReady")->trigger();
        QVERIFY(ui.allAnswered());
        for (const auto& [name, bytes] : pages)
            QVERIFY(readFile(path("site/" + name)).contains("<BASE href=\"http://www.shop.test/\">"));

        QString error;
        // Each file is loaded as a top-level page and the expression is evaluated there, returning
        // the paragraph text and the BASE href as the browser resolves it.
        const QList<testsupport::PageReading> read = testsupport::readTopLevel(
            chromium, path("site"), files,
            "w => [w.document.getElementById('t').textContent, w.document.querySelector('base').href]", &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // An even index is an original and the odd one after it is its rewrite: the text must
        // match and the href must be the server URL.
        for (qsizetype i = 0; i < read.size(); i += 2) {
            QCOMPARE(read[i + 1].texts.value(0), read[i].texts.value(0));
            QCOMPARE(read[i + 1].texts.value(1), kServer);
        }
        // The originals' readings are pinned too, so a change in how the browser decodes them
        // shows up here instead of passing on both sides.
        QCOMPARE(read[0].texts.value(0), QString::fromUtf8("Grüße aus Köln, caf\uFFFD"));
        QCOMPARE(read[2].texts.value(0), QString::fromUtf8("丂日本"));
    }

    // No at the start, Cancel at the URL, and a project without a root
    // change no page.
    void nothingChanged() {
        const QByteArray page = "<BASE href=\"file:///tmp/Shop/\">\r\n";
        makeSite(kRoot, {{"index.html", page}});
        writeFile(path("other.html"), "other");
        ScriptedUi ui;
        // No at the confirmation leaves other.html open and writes nothing.
        ui.expectMessage(Ui::No, "add the file").expectMessage(Ui::No, kConfirm);
        w_->OpenDocument(path("other.html"));
        w_->Command("ReadyProjectforInternet1")->trigger();
        QCOMPARE(tabs(), QStringList{"other.html"});

        // The documents closed before the question stay closed.
        ui.expectMessage(Ui::Yes, kConfirm)
            .expectInput(std::nullopt, "Enter the URL")
            .expectMessage(Ui::Ok, "The Operation was cancelled by user!");
        // Answering the URL input with std::nullopt is the cancel case: a warning follows and the
        // page keeps its bytes.
        w_->Command("TbReady")->trigger();
        QCOMPARE(ui.asked().last().caption, "Operation Cancelled!");
        QCOMPARE(ui.asked().last().icon, Ui::Icon::Warning);
        QCOMPARE(tabs(), QStringList{});
        QCOMPARE(readFile(path("site/index.html")), page);

        // With ProjectRoot cleared, the command still asks for the URL and reports success, but it
        // has no root to replace, so the page keeps its bytes.
        w_->ProjectRoot.clear();
        ui.expectMessage(Ui::Yes, kConfirm)
            .expectInput(kServer, "Enter the URL")
            .expectMessage(Ui::Ok, "Operation successful!");
        w_->Command("TbReady")->trigger();
        QCOMPARE(readFile(path("site/index.html")), page);
        QVERIFY(ui.allAnswered());
    }

    // A page that cannot be written ends the command there: its tab stays
    // open with the change, later pages are untouched, no success is told.
    void failedWrite() {
        // The BASE line is 33 bytes, so big.html is 4033 bytes. The server URL is 40 characters
        // against the root's 17, which makes the rewrite 23 bytes longer: 4056, over the 4050
        // limit. small.html, handled first, still fits.
        const QByteArray big = "<BASE href=\"file:///tmp/Shop/\">\r\n" + QByteArray(4000, 'x');
        const QByteArray later = "<BASE href=\"file:///tmp/Shop/\">\r\n";
        makeSite(kRoot, {{"small.html", later}, {"big.html", big}, {"later.html", later}});
        ScriptedUi ui;
        ui.expectMessage(Ui::Yes, kConfirm)
            .expectInput("http://www.shop.test/a/rather/long/path/", "Enter the URL")
            .expectMessage(Ui::No, "big.html");
        {
            testsupport::FileSizeLimit limit(4050);
            w_->Command("TbReady")->trigger();
        }
        QVERIFY(ui.allAnswered());
        QCOMPARE(readFile(path("site/small.html")), "<BASE href=\"http://www.shop.test/a/rather/long/path/\">\r\n");
        QCOMPARE(readFile(path("site/big.html")), big);
        QCOMPARE(readFile(path("site/later.html")), later);
        // The page whose write failed stays open and modified with the change; small.html, written
        // earlier, is not left open.
        QCOMPARE(tabs(), QStringList{"big.html"});
        QVERIFY(w_->Editor->isModified());
        QVERIFY(w_->Editor->text().startsWith("<BASE href=\"http://www.shop.test/a/rather/long/path/\">"));
    }
};

OLV_TEST_MAIN(TestMakeReady)
#include "tst_make_ready.moc"
