/*
 * Checks the main window's Edit menu, bookmark commands, caret status panel, Search Help captions
 * and printing through a fresh WindowFixture per test function: init builds it and cleanup drops
 * it, so no document, bookmark or printer setting carries over. The helpers write a file into the
 * fixture's folder and open it, trigger commands by object name, and read the ticks of the context
 * menu's bookmark lists. Dialogs and message boxes are answered by a ScriptedUi, which must be
 * told what to expect before the command that raises them is triggered. Printing goes to a PDF
 * file whose pages are read back with pdftotext.
 */
#include "editor/SyntaxMemo.h"
#include "frame/FormBook.h"
#include "frame/MDIFrame.h"
#include "WindowFixture.h"
#include "tests/support/Files.h"
#include "tests/support/Requirements.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/Suites.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <algorithm>
#include <memory>

using platform::Ui;
using testsupport::ScriptedUi;
using testsupport::writeFile;

// The Edit menu, the editor's context menu with its bookmarks, the caret
// in the status bar, the Search Help captions and printing.
class TestEditCommands : public QObject {
    Q_OBJECT
    std::unique_ptr<WindowFixture> f_;
    // The fixture's window; it is replaced whenever init makes a new fixture, and the fixture owns
    // it.
    TFrameForm* w_ = nullptr;

    // Writes the bytes first so that OpenDocument reads this run's content, and returns the full
    // path.
    QString open(const QString& name, const QByteArray& bytes) {
        writeFile(f_->path(name), bytes);
        w_->OpenDocument(f_->path(name));
        return f_->path(name);
    }
    QString caption(const char* item) const { return w_->Command(QLatin1String(item))->text(); }
    // The caret's position after going to numbered bookmark n.
    int bookmark(int n) {
        // Maps n to a command name ending in 2, e.g. n = 3 gives "Bookmark42" and n = 9 gives
        // "Bookmark102"; n = 0 and n = 1 use their own names as written. An unset bookmark leaves
        // the caret where it was, so the returned position is the old one.
        w_->Command(QStringLiteral("Bookmark%1").arg(n == 0 ? "12" : n == 1 ? "21" : QString::number(n + 1) + "2"))->trigger();
        return w_->Editor->caretPosition();
    }
    void setBookmark(int n) {
        // The setting commands end in 1, e.g. n = 3 gives "Bookmark41"; n = 0 and n = 1 keep their
        // own names as written.
        const QString item = n == 0 ? "BookMark11" : n == 1 ? "Boomark21" : QStringLiteral("Bookmark%1").arg(n + 1) + "1";
        w_->Command(item)->trigger();
    }
    // The items of the context menu's two bookmark lists that are ticked.
    QStringList ticked() {
        // The ticks are read while the context menu is popped up, and the menu is hidden again
        // before returning. The list "BookMarks1" is walked first, so the names of the setting
        // items always come before those of the go-to items.
        QMenu* menu = w_->Menu("PopEdit");
        menu->popup(w_->mapToGlobal(QPoint(10, 10)));
        QStringList names;
        for (const char* list : {"BookMarks1", "GotoBookMarks1"})
            for (QAction* item : w_->Menu(list)->actions())
                if (item->isChecked())
                    names << item->objectName();
        menu->hide();
        return names;
    }
    // Prints through the print dialog into a PDF file; selection: the
    // author chooses the print range Selection. The text of its pages.
    QStringList print(bool selection) {
        const QString pdf = f_->path("out.pdf");
        // Removing the previous output keeps a failed print from being read back as an earlier
        // run's pages.
        QFile::remove(pdf);
        ScriptedUi ui;
        ui.expectDialog(
            [&](QDialog& dialog) {
                auto& printDialog = static_cast<QPrintDialog&>(dialog);
                // QVERIFY returns from the function it is in, and this callback has to return an
                // int, so the check sits in a void lambda of its own; a failure is still recorded.
                [&] { QVERIFY(printDialog.testOption(QAbstractPrintDialog::PrintSelection)); }();
                printDialog.printer()->setOutputFormat(QPrinter::PdfFormat);
                printDialog.printer()->setOutputFileName(pdf);
                if (selection)
                    printDialog.setPrintRange(QAbstractPrintDialog::Selection);
                return int(QDialog::Accepted);
            },
            "PrintDialog1");
        w_->Command("Print1")->trigger();
        QProcess pdftotext;
        pdftotext.start("pdftotext", {"-layout", pdf, "-"});
        // Waits up to 20 seconds. A failure yields a single marker entry, so the caller's
        // comparisons fail and show the marker.
        if (!pdftotext.waitForFinished(20000) || pdftotext.exitCode() != 0)
            return {"<pdftotext failed>"};
        // pdftotext separates pages with form feeds and ends the last page with one, e.g. "a\fb\f"
        // splits into three pieces and the empty last piece is dropped, leaving two pages.
        QStringList pages = QString::fromUtf8(pdftotext.readAllStandardOutput()).split('\f');
        if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
            pages.removeLast();
        return pages;
    }

private slots:
    void init() {
        f_ = std::make_unique<WindowFixture>();
        w_ = f_->window;
    }
    void cleanup() { f_.reset(); }

    void caretStatus() {
        w_->UpdateCaretStatus();
        // With no document open, the caret panel is empty.
        QCOMPARE(w_->StatusText(2), "");
        open("caret.html", "ab\r\n\tc\xc3\xa9" "d\r\n");
        QTRY_COMPARE(w_->StatusText(2), "Line: 1 Char: 1");
        w_->Editor->setCaretPosition(6); // after "\tcé"
        QTRY_COMPARE(w_->StatusText(2), "Line: 2 Char: 4");
        w_->Editor->insertAt(0, "\n");
        QTRY_COMPARE(w_->StatusText(2), "Line: 2 Char: 1");
        // Under word wrap the panel shows a notice instead of a position.
        w_->Editor->setWrapMode(QsciScintilla::WrapWord);
        w_->UpdateCaretStatus();
        QCOMPARE(w_->StatusText(2), "WordWrap Enabled!");
        ScriptedUi ui;
        // The inserted break left the document modified, so closing asks to save; the answer is
        // No.
        ui.expectMessage(Ui::No, "Do you want to save the changes");
        w_->Command("Close1")->trigger();
        QCOMPARE(w_->StatusText(2), "");
    }

    // The caret's panel is as wide from the open on as the page's lines
    // need: a caret moved far down and along changes its text, not the
    // window's layout, and the text stays whole.
    void caretPanelKeepsItsWidth() {
        QByteArray page;
        for (int line = 0; line < 150; ++line)
            page += "<p>some words here</p>\r\n";
        open("lines.html", page);
        QTRY_COMPARE(w_->StatusText(2), "Line: 1 Char: 1");
        auto* panel = w_->findChild<QLabel*>("StatusPanel2");
        QVERIFY(panel);
        // The width is taken before the caret moves, while the text is still "Line: 1 Char: 1".
        const int width = panel->width();
        w_->Editor->setCaretPosition(119 * 23 + 15); // 22 characters and a break a line
        QTRY_COMPARE(w_->StatusText(2), "Line: 120 Char: 16");
        QCOMPARE(panel->width(), width);
        // The text must fit inside the panel's contents, not only keep the width.
        QVERIFY(panel->fontMetrics().horizontalAdvance(panel->text()) <= panel->contentsRect().width());
    }

    // After a mouse release: up to 10 characters of the selection whole,
    // more cut to 9; an edit puts the menus' captions back, not the
    // context menu's.
    void searchHelpCaptions_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nothing selected") << 0 << 0 << "Search Help";
        QTest::newRow("one character") << 0 << 1 << "Search Help for (a)";
        QTest::newRow("ten characters") << 0 << 10 << "Search Help for (abcdefghij)";
        QTest::newRow("eleven characters") << 0 << 11 << "Search Help for (abcdefghi)";
        // Characters 15 to 21 are "a&b c&d"; each & is doubled so the menu shows it rather than
        // taking it as an accelerator.
        QTest::newRow("ampersands shown as they are") << 15 << 7 << "Search Help for (a&&b c&&d)";
    }
    void searchHelpCaptions() {
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QString, expected);
        open("help.html", "abcdefghijklmn a&b c&d");
        w_->Editor->selectRange(start, length);
        // The captions are updated on the mouse release, not when the selection is made.
        QTest::mouseRelease(w_->Editor->viewport(), Qt::LeftButton);
        for (const char* item : {"SearchHelp1", "SearchHelp2", "SearchHelp"})
            QCOMPARE(caption(item), expected);
        // A selection made with the keys changes nothing until the mouse.
        w_->Editor->selectRange(0, 2);
        QCOMPARE(caption("SearchHelp"), expected);
        // An edit resets the two menu captions, while the context menu's "SearchHelp" keeps the
        // caption it had.
        w_->Editor->insertAt(0, "x");
        QTRY_COMPARE(caption("SearchHelp1"), "Search Help");
        QCOMPARE(caption("SearchHelp2"), "Search Help");
        QCOMPARE(caption("SearchHelp"), expected);
    }

    void editMenu() {
        // An empty clipboard first, so Paste's state depends only on this test.
        QApplication::clipboard()->clear();
        open("edit.html", "one two");
        QVERIFY(!w_->Command("Undo1")->isEnabled());
        QVERIFY(!w_->Command("TbCut")->isEnabled());
        w_->Editor->selectRange(4, 3);
        // The toolbar states follow the selection later, hence the waiting comparison.
        QTRY_VERIFY(w_->Command("TbCopy")->isEnabled());
        w_->Command("Copy1")->trigger();
        QCOMPARE(QApplication::clipboard()->text(), "two");
        // Delete removes "two" without touching the clipboard, which still holds it for the pastes
        // below.
        w_->Command("Delete1")->trigger();
        QCOMPARE(w_->Editor->text(), "one ");
        QTRY_VERIFY(w_->Command("TbUndo")->isEnabled());
        QVERIFY(w_->Command("Paste2")->isEnabled());
        w_->Command("Paste1")->trigger();
        w_->Command("Paste1")->trigger();
        // "one " plus "two" twice is 10 characters, which Select All then covers.
        QCOMPARE(w_->Editor->text(), "one twotwo");
        w_->Command("SelectAll1")->trigger();
        QCOMPARE(w_->Editor->selectionLength(), 10);
        w_->Command("Cut1")->trigger();
        QCOMPARE(w_->Editor->text(), "");
        QCOMPARE(QApplication::clipboard()->text(), "one twotwo");
        w_->Command("Undo1")->trigger();
        QCOMPARE(w_->Editor->text(), "one twotwo");
        QTRY_VERIFY(w_->Command("Redo1")->isEnabled());
        // The toolbar item shares its state and command with the menu item, so it redoes the cut.
        w_->Command("TbRedo")->trigger();
        QCOMPARE(w_->Editor->text(), "");
        // Paste follows the clipboard as it changes, with the caret still.
        QApplication::clipboard()->clear();
        // Paste follows clipboard changes without any selection or caret change.
        QTRY_VERIFY(!w_->Command("Paste1")->isEnabled());
        QApplication::clipboard()->setText("three");
        QTRY_VERIFY(w_->Command("Paste1")->isEnabled());
        QVERIFY(w_->Command("TbPaste")->isEnabled());
    }

    // Numbered bookmarks: the ticks show the current document's, they
    // follow edits, and an unset one goes nowhere.
    void numberedBookmarks() {
        open("one.html", "first\r\nsecond\r\nthird\r\n");
        QCOMPARE(ticked(), QStringList{});
        // The CRLF breaks are stored as one character each, so "second" starts at 6 and 9 is after
        // "sec".
        w_->Editor->setCaretPosition(9); // "sec|ond"
        setBookmark(3);
        QCOMPARE(ticked(), (QStringList{"Bookmark41", "Bookmark42"}));
        // The 9 inserted characters move the bookmark from 9 to 18, which shows that bookmarks
        // follow edits.
        w_->Editor->insertAt(0, "new line\n");
        w_->Editor->setCaretPosition(0);
        QCOMPARE(bookmark(3), 18);
        // Bookmark 5 was never set, so the caret stays at 18 from the previous go-to.
        QCOMPARE(bookmark(5), 18);
        setBookmark(0);
        setBookmark(9);
        // Bookmarks 0 and 9 were both set at 18; each set number ticks both its setting item and
        // its go-to item.
        QCOMPARE(ticked(), (QStringList{"BookMark11", "Bookmark41", "Bookmark101", "Bookmark12", "Bookmark42", "Bookmark102"}));

        open("two.html", "other\r\n");
        QCOMPARE(ticked(), QStringList{});
        w_->SelectTab(0);
        // The tab handler is called directly after SelectTab, and it brings back the first
        // document's six ticks.
        w_->OpenFilesTabChange();
        QCOMPARE(ticked().size(), 6);
    }

    void customBookmarks() {
        open("marks.html", "<p>one</p>\r\n<p>two</p>\r\n");
        // Shown and activated so that the editor can really take the focus checked below.
        w_->show();
        QVERIFY(QTest::qWaitForWindowActive(w_));
        ScriptedUi ui;
        // nullopt answers the name prompt as if it were cancelled, so no bookmark is made.
        ui.expectInput(std::nullopt, "Please enter a name for the bookmark.");
        w_->Command("BookMark")->trigger();
        QCOMPARE(ui.asked().last().caption, "Create Bookmark");
        QCOMPARE(w_->Editor->namedBookmarks(), QStringList{});
        QCOMPARE(QApplication::focusWidget(), w_->Editor);

        // No bookmarks: an empty list, OK moves nothing.
        w_->Editor->setCaretPosition(3);
        // The captureless callback checks the empty list in a void lambda and returns whatever
        // result OK gave the dialog.
        ui.expectDialog([](QDialog& dialog) {
            auto& book = static_cast<TFormBook&>(dialog);
            [&] { QCOMPARE(book.ListBox1->count(), 0); }();
            book.Button1->click();
            return dialog.result();
        }, "FormBook");
        w_->Command("GotoBookmark1")->trigger();
        QCOMPARE(w_->Editor->caretPosition(), 3);

        // The named bookmark is taken at the selection's start, 12.
        w_->Editor->selectRange(12, 3);
        ui.expectInput("second", "Please enter a name for the bookmark.");
        w_->Command("BookMark")->trigger();
        w_->Editor->setCaretPosition(0);
        ui.expectInput("first", "Please enter a name for the bookmark.");
        w_->Command("BookMark")->trigger();
        // The names are listed in the order they were created.
        QCOMPARE(w_->Editor->namedBookmarks(), (QStringList{"second", "first"}));

        // A double-click goes to the name; Cancel goes nowhere.
        w_->Editor->insertAt(0, "<!-- -->\n");
        ui.expectDialog([](QDialog& dialog) {
            auto& book = static_cast<TFormBook&>(dialog);
            // The double-click acts on the current row, so the row is made current before the
            // signal is emitted.
            book.ListBox1->setCurrentRow(0); // the double-click's first click
            emit book.ListBox1->itemDoubleClicked(book.ListBox1->item(0));
            return dialog.result();
        }, "FormBook");
        w_->Command("GotoBookmark1")->trigger();
        QCOMPARE(w_->Editor->caretPosition(), 21);
        QCOMPARE(w_->Editor->selectionLength(), 0);
        ui.expectDialog([](QDialog& dialog) {
            auto& book = static_cast<TFormBook&>(dialog);
            book.ListBox1->setCurrentRow(1);
            // Cancel with "first" chosen leaves the caret at 21.
            book.Button2->click();
            return dialog.result();
        }, "FormBook");
        w_->Command("GotoBookmark1")->trigger();
        QCOMPARE(w_->Editor->caretPosition(), 21);
        // Every prompt and dialog expected above was raised.
        QVERIFY(ui.allAnswered());
    }

    // OK with nothing selected chooses no name; several selected, the last.
    void bookmarkChooser() {
        TFormBook book;
        book.ListBox1->addItems({"a", "b", "c"});
        book.Button1->click();
        // OK with no row selected gives an empty name and does not count as cancelled.
        QCOMPARE(book.BookmarkName, "");
        QVERIFY(!book.Cancelled);
        book.ListBox1->setSelectionMode(QAbstractItemView::MultiSelection);
        book.ListBox1->item(2)->setSelected(true);
        book.ListBox1->item(0)->setSelected(true);
        book.Button1->click();
        // Rows 2 and 0 are selected in that order and the name is "c": the last selected row in
        // list order, not in click order.
        QCOMPARE(book.BookmarkName, "c");
        // Cancel clears the name even after an earlier OK.
        book.Button2->click();
        QCOMPARE(book.BookmarkName, "");
        QVERIFY(book.Cancelled);
    }

    // The whole page or the selected lines, each page headed by the file
    // name and the date, with line numbers; the printer set-up is kept for
    // the print.
    void printing() {
        // Without pdftotext the pages cannot be read back, so the test is not run.
        OLV_REQUIRE_INSTALLED(!QStandardPaths::findExecutable("pdftotext").isEmpty(),
                              "pdftotext (Debian package poppler-utils) is not installed");
        QByteArray page;
        for (int i = 1; i <= 150; ++i)
            page += "<p>paragraph number " + QByteArray::number(i) + "</p>\r\n";
        open("print.html", page);

        ScriptedUi setup;
        setup.expectDialog([](QDialog& dialog) {
            // The landscape choice is made in the setup dialog only; the print below uses that
            // setup.
            static_cast<QPageSetupDialog&>(dialog).printer()->setPageOrientation(QPageLayout::Landscape);
            return int(QDialog::Accepted);
        }, "PrinterSetupDialog1");
        w_->Command("PrinterSetup1")->trigger();
        QVERIFY(setup.allAnswered());

        // The page heads are expected to carry today's date in the locale's short format.
        const QString date = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
        const QStringList all = print(false);
        QVERIFY2(all.size() > 2, qPrintable(all.join("\f")));
        for (int i = 0; i < all.size(); ++i) {
            // The head is the first non-blank line of the page.
            const QString head = all[i].trimmed().section('\n', 0, 0);
            QVERIFY2(head.contains("print.html") && head.contains(date), qPrintable(head));
            // Each page must end with its own number, from 1 up, on a line of its own.
            QVERIFY2(all[i].contains(QRegularExpression(QStringLiteral("\\n\\s*%1\\s*$").arg(i + 1))), qPrintable(all[i]));
        }
        // Line number 1 stands before the first paragraph, in the same row.
        QVERIFY(all.first().contains(QRegularExpression("\\b1\\s+<p>paragraph number 1</p>")));
        QVERIFY(all.last().contains("<p>paragraph number 150</p>"));

        w_->Editor->selectRange(w_->Editor->text().indexOf("number 70<"), 30);
        const QStringList selected = print(true);
        QCOMPARE(selected.size(), 1);
        QVERIFY(selected[0].contains("print.html"));
        QVERIFY(selected[0].contains("<p>paragraph number 70</p>"));
        QVERIFY(selected[0].contains("<p>paragraph number 71</p>"));
        QVERIFY(!selected[0].contains("<p>paragraph number 69</p>"));
        QVERIFY(!selected[0].contains("<p>paragraph number 72</p>"));
    }

    // File > Printer Setup and Print show their dialogs without a word from
    // Qt on the terminal, also where no printer is installed.
    void printingCommandsWarnNothing() {
        open("print.html", "<p>x</p>\r\n");
        // A captureless lambda is needed for the handler's function pointer, so the messages go
        // into a static list that is cleared on each run.
        static QStringList said;
        said.clear();
        const QtMessageHandler previous =
            qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
                // Not the offscreen platform's notes on what it cannot do.
                if (type != QtDebugMsg && type != QtInfoMsg && !text.startsWith("This plugin does not support"))
                    said << text;
            });
        ScriptedUi ui;
        for (const char* command : {"PrinterSetup1", "Print1"}) {
            // Each dialog is really shown, since showing it can produce warnings, and then
            // rejected.
            ui.expectDialog([](QDialog& dialog) {
                dialog.show();
                return int(QDialog::Rejected);
            });
            w_->Command(command)->trigger();
        }
        // The previous handler comes back before the checks run.
        qInstallMessageHandler(previous);
        QVERIFY(ui.allAnswered());
        QVERIFY2(said.isEmpty(), qPrintable(said.join('\n')));
    }

    // The page holds the text, its head and its foot: no line of the
    // editor's right margin (a long upright line, which no letter makes).
    void printingLeavesTheMarginLineOut() {
        OLV_REQUIRE_INSTALLED(!QStandardPaths::findExecutable("pdftoppm").isEmpty(),
                              "pdftoppm (Debian package poppler-utils) is not installed");
        QByteArray page;
        for (int i = 1; i <= 40; ++i)
            page += "<p>" + QByteArray(i % 7 + 1, 'x') + "</p>\r\n";
        open("margin.html", page);
        QVERIFY(w_->Editor->edgeMode() != QsciScintilla::EdgeNone);
        QCOMPARE(print(false).size(), 1);
        QProcess render;
        // The page is rendered in grey at 60 dpi into page.pgm, since -singlefile adds no page
        // number to the name.
        render.start("pdftoppm", {"-r", "60", "-gray", "-singlefile", f_->path("out.pdf"), f_->path("page")});
        QVERIFY(render.waitForFinished(20000) && render.exitCode() == 0);
        const QImage image(f_->path("page.pgm"));
        QVERIFY(!image.isNull());
        int longest = 0;
        for (int x = 0; x < image.width(); ++x) {
            int run = 0;
            for (int y = 0; y < image.height(); ++y) {
                // A run counts the dark pixels (grey below 250) that follow one another down a
                // column, and a light pixel starts it again from zero.
                run = qGray(image.pixel(x, y)) < 250 ? run + 1 : 0;
                longest = std::max(longest, run);
            }
        }
        // Letters give only short runs, so a run of a quarter of the page's height is taken to be
        // a ruled line.
        QVERIFY2(longest < image.height() / 4,
                 qPrintable(QString("an upright line of %1 of the page's %2 pixels").arg(longest).arg(image.height())));
        // After printing, the editor shows its margin line again.
        QCOMPARE(w_->Editor->edgeMode(), QsciScintilla::EdgeLine);
    }

    // A printer that cannot be started reaches the error report; nothing
    // else happens.
    void printingFails() {
        open("fail.html", "text\r\n");
        ScriptedUi ui;
        ui.expectDialog([this](QDialog& dialog) {
            auto& printDialog = static_cast<QPrintDialog&>(dialog);
            printDialog.printer()->setOutputFormat(QPrinter::PdfFormat);
            // The output folder does not exist, so the printer cannot start.
            printDialog.printer()->setOutputFileName(f_->path("no such folder/out.pdf"));
            return int(QDialog::Accepted);
        }, "PrintDialog1");
        ui.expectMessage(Ui::No, "could not be printed");
        w_->Command("TbPrint")->trigger();
        QVERIFY(ui.allAnswered());
        // The failed print leaves the text as it was, with its CRLF stored as a single break.
        QCOMPARE(w_->Editor->text(), "text\n");
    }
};

OLV_TEST_MAIN(TestEditCommands)
#include "tst_edit_commands.moc"
