#include "editor/SyntaxMemo.h"
#include "frame/FindForm.h"
#include "frame/FormRep.h"
#include "frame/MDIFrame.h"
#include "WindowFixture.h"
#include "tests/support/Files.h"
#include "tests/support/Sanitizer.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/Suites.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <algorithm>
#include <limits>
#include <malloc.h>
#include <memory>
#include <sys/resource.h>

using platform::Ui;
using testsupport::readFile;
using testsupport::ScriptedUi;
using testsupport::writeFile;

namespace {

struct Selection {
    int tab = 0;
    int start = 0;
    int length = 0;
    bool operator==(const Selection&) const = default;
};

char* toString(const Selection& s) {
    return qstrdup(qPrintable(QStringLiteral("tab %1, %2 + %3").arg(s.tab).arg(s.start).arg(s.length)));
}

} // namespace

Q_DECLARE_METATYPE(Selection)

// The Find and Replace windows over documents in tabs. Options are written
// as letters: c match case, w whole word, u up, a all open documents. What
// the program asks is written "?Yes" / "?No" for the question about the
// next document with its answer, "!" for the message that nothing more is
// found.
class TestSearchWindows : public QObject {
    Q_OBJECT
    std::unique_ptr<WindowFixture> f_;
    TFrameForm* w_ = nullptr;

    // d1.html ... with these texts, in tabs in this order.
    void openDocuments(const QStringList& texts) {
        for (int i = 0; i < texts.size(); ++i) {
            const QString file = f_->path(QStringLiteral("d%1.html").arg(i + 1));
            writeFile(file, texts[i].toUtf8());
            w_->OpenDocument(file);
        }
    }
    void select(const Selection& s) {
        w_->SelectTab(s.tab);
        w_->OpenFilesTabChange();
        if (s.length > 0)
            w_->Editor->selectRange(s.start, s.length);
        else
            w_->Editor->setCaretPosition(s.start);
    }
    Selection selection() const {
        return {w_->OpenFilesTab->currentIndex(), w_->Editor->selectionStart(), w_->Editor->selectionLength()};
    }
    // Every document's text; the current tab stays current.
    QStringList texts() {
        const Selection kept = selection();
        QStringList all;
        for (int i = 0; i < w_->DocumentCount(); ++i) {
            w_->SelectTab(i);
            w_->OpenFilesTabChange();
            all << w_->Editor->text();
        }
        select(kept);
        return all;
    }
    static void setOptions(SearchWindow& window, const QString& options) {
        window.CaseBox->setChecked(options.contains('c'));
        window.WordBox->setChecked(options.contains('w'));
        (options.contains('u') ? window.RadioUp : window.RadioDown)->setChecked(true);
        (options.contains('a') ? window.RadioAll : window.RadioActive)->setChecked(true);
    }
    static void expect(ScriptedUi& ui, const QStringList& asked, const QString& needle) {
        for (const QString& a : asked) {
            if (a == "!")
                ui.expectPlainMessage("There are no more instances of \"" + needle + "\".");
            else
                ui.expectMessage(a == "?Yes" ? Ui::Yes : Ui::No,
                                 "There are no more instances of \"" + needle + "\" in [");
        }
    }
    // Opens the row's documents, makes its selection, gives window its
    // options and search text, and scripts what the program is to ask.
    void prepare(SearchWindow& window, ScriptedUi& ui) {
        QFETCH(QStringList, documents);
        QFETCH(Selection, before);
        QFETCH(QString, options);
        QFETCH(QString, needle);
        QFETCH(QStringList, asked);
        openDocuments(documents);
        select(before);
        setOptions(window, options);
        window.EditFind->setText(needle);
        expect(ui, asked, needle);
    }
    static void addColumns() {
        QTest::addColumn<QStringList>("documents");
        QTest::addColumn<Selection>("before");
        QTest::addColumn<QString>("options");
        QTest::addColumn<QString>("needle");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<Selection>("after");
    }

private slots:
    void init() {
        f_ = std::make_unique<WindowFixture>();
        w_ = f_->window;
        FindForm = new TFindForm(w_);
        FormRep = new TFormRep(w_);
    }
    void cleanup() { f_.reset(); }

    void windowsOpenOnlyOverADocument() {
        w_->Command("Find1")->trigger();
        w_->Command("Replace1")->trigger();
        QVERIFY(!FindForm->isVisible());
        QVERIFY(!FormRep->isVisible());
        QVERIFY(!w_->Command("TbFind")->isEnabled());
        QVERIFY(!w_->Command("TbReplace")->isEnabled());

        openDocuments({"one two"});
        QVERIFY(w_->Command("TbFind")->isEnabled());
        w_->Command("TbReplace")->trigger();
        QVERIFY(FormRep->isVisible());
    }

    // The selection becomes the search text, also an empty one; the window
    // stands 382 pixels left of the main window's right edge, 120 below
    // its top.
    void findWindowTakesTheSelection() {
        openDocuments({"one two"});
        FindForm->EditFind->setText("earlier");
        w_->Editor->setCaretPosition(2);
        w_->Command("Find1")->trigger();
        QVERIFY(FindForm->isVisible());
        QCOMPARE(FindForm->EditFind->text(), "");
        QVERIFY(!FindForm->ButFind->isEnabled());
        QTest::keyClicks(FindForm->EditFind, "t");
        QVERIFY(FindForm->ButFind->isEnabled());
        const QRect main = w_->frameGeometry();
        QCOMPARE(FindForm->pos(), QPoint(main.left() + main.width() - 382, main.top() + 120));

        w_->Editor->selectRange(4, 3);
        w_->Command("Find1")->trigger();
        QCOMPARE(FindForm->EditFind->text(), "two");
        QVERIFY(FindForm->ButFind->isEnabled());
    }

    // All open documents goes down; up searches the active document.
    void optionsAreCoupled() {
        for (SearchWindow* window : {static_cast<SearchWindow*>(FindForm), static_cast<SearchWindow*>(FormRep)}) {
            QVERIFY(window->RadioDown->isChecked() && window->RadioActive->isChecked());
            window->RadioUp->click();
            window->RadioAll->click();
            QVERIFY(window->RadioDown->isChecked());
            window->RadioUp->click();
            QVERIFY(window->RadioActive->isChecked());
            QVERIFY(window->RadioUp->isChecked());
        }
    }

    void findNext_data() {
        addColumns();
        const QStringList ones = {"one two one"};
        QTest::newRow("down from the caret") << ones << Selection{0, 1, 0} << "" << "one" << QStringList{} << Selection{0, 8, 3};
        QTest::newRow("down, an occurrence at the caret") << ones << Selection{0, 8, 0} << "" << "one" << QStringList{} << Selection{0, 8, 3};
        QTest::newRow("past the selected occurrence") << ones << Selection{0, 0, 3} << "" << "one" << QStringList{} << Selection{0, 8, 3};
        QTest::newRow("another selection is searched") << ones << Selection{0, 0, 5} << "" << "one" << QStringList{} << Selection{0, 0, 3};
        QTest::newRow("up from the caret") << ones << Selection{0, 10, 0} << "u" << "one" << QStringList{} << Selection{0, 0, 3};
        QTest::newRow("up past the selected occurrence") << ones << Selection{0, 8, 3} << "u" << "one" << QStringList{} << Selection{0, 0, 3};
        QTest::newRow("match case") << QStringList{"One one"} << Selection{} << "c" << "one" << QStringList{} << Selection{0, 4, 3};
        QTest::newRow("whole word") << QStringList{"tables table"} << Selection{} << "w" << "table" << QStringList{} << Selection{0, 7, 5};
        QTest::newRow("nothing more: the message, the caret at the start")
            << ones << Selection{0, 8, 3} << "" << "one" << QStringList{"!"} << Selection{0, 0, 0};
        QTest::newRow("all documents, one tab: the message")
            << ones << Selection{0, 8, 3} << "a" << "one" << QStringList{"!"} << Selection{0, 0, 0};
        QTest::newRow("all documents: Yes goes on from the next one's first character")
            << QStringList{"one x", "one"} << Selection{0, 0, 3} << "a" << "one" << QStringList{"?Yes"} << Selection{1, 0, 3};
        QTest::newRow("all documents: after the last, the first")
            << QStringList{"one x", "x"} << Selection{1, 0, 0} << "a" << "one" << QStringList{"?Yes"} << Selection{0, 0, 3};
        QTest::newRow("all documents: asked again for each without one")
            << QStringList{"one", "x", "y one"} << Selection{0, 0, 3} << "a" << "one" << QStringList{"?Yes", "?Yes"}
            << Selection{2, 2, 3};
        QTest::newRow("all documents: No leaves the caret where the search began")
            << QStringList{"one one", "x"} << Selection{0, 4, 3} << "a" << "one" << QStringList{"?No"} << Selection{0, 7, 0};
    }
    void findNext() {
        QFETCH(QStringList, documents);
        QFETCH(QStringList, asked);
        QFETCH(Selection, after);
        ScriptedUi ui;
        prepare(*FindForm, ui);
        FindForm->ButFind->click();
        QVERIFY(ui.allAnswered());
        QCOMPARE(ui.beeps(), asked.size());
        QCOMPARE(selection(), after);
        QCOMPARE(texts(), documents);
    }

    // The question names the document searched.
    void questionNamesTheDocument() {
        openDocuments({"x", "y"});
        select({0, 0, 0});
        setOptions(*FindForm, "a");
        ScriptedUi ui;
        ui.expectMessage(Ui::No, "There are no more instances of \"one\" in [" + f_->path("d1.html")
                                     + "]\n Would you like to search the next document?");
        w_->FindNext("one", true);
        QCOMPARE(ui.asked().first().icon, Ui::Icon::Information);
        QCOMPARE(ui.asked().first().buttons, Ui::Yes | Ui::No);
    }

    void replaceNext_data() {
        addColumns();
        QTest::addColumn<QStringList>("result");
        const QStringList abab = {"a b a b"};
        QTest::newRow("the selected occurrence, then the next selected")
            << abab << Selection{0, 0, 1} << "" << "a" << QStringList{} << Selection{0, 4, 1} << QStringList{"x b a b"};
        QTest::newRow("another selection is kept; the next selected")
            << abab << Selection{0, 1, 2} << "" << "a" << QStringList{} << Selection{0, 4, 1} << abab;
        QTest::newRow("nothing selected: the next from the caret")
            << abab << Selection{0, 1, 0} << "" << "a" << QStringList{} << Selection{0, 4, 1} << abab;
        QTest::newRow("up: the previous selected")
            << abab << Selection{0, 4, 1} << "u" << "a" << QStringList{} << Selection{0, 0, 1} << QStringList{"a b x b"};
        QTest::newRow("an occurrence only without case is kept")
            << QStringList{"A a"} << Selection{0, 0, 1} << "c" << "a" << QStringList{} << Selection{0, 2, 1} << QStringList{"A a"};
        QTest::newRow("the last one, then the message")
            << QStringList{"b a"} << Selection{0, 2, 1} << "" << "a" << QStringList{"!"} << Selection{0, 0, 0} << QStringList{"b x"};
        QTest::newRow("all documents: nothing replaced in the next before it is found")
            << QStringList{"a", "a b"} << Selection{0, 0, 1} << "a" << "a" << QStringList{"?Yes"} << Selection{1, 0, 1}
            << QStringList{"x", "a b"};
    }
    void replaceNext() {
        QFETCH(QString, needle);
        QFETCH(Selection, after);
        QFETCH(QStringList, result);
        ScriptedUi ui;
        prepare(*FormRep, ui);
        w_->ReplaceNext(needle, "x", FormRep->allDocuments());
        QVERIFY(ui.allAnswered());
        QCOMPARE(selection(), after);
        QCOMPARE(texts(), result);
    }

    void replaceAll_data() {
        addColumns();
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QStringList>("result");
        QTest::newRow("from the selected first one")
            << QStringList{"a a a a"} << Selection{0, 0, 1} << "" << "a" << QStringList{"!"} << Selection{} << "xyz"
            << QStringList{"xyz xyz xyz xyz"};
        QTest::newRow("a replacement holding the search text ends")
            << QStringList{"a a"} << Selection{} << "" << "a" << QStringList{"!"} << Selection{} << "aa" << QStringList{"aa aa"};
        QTest::newRow("up from the selected last one")
            << QStringList{"a a a"} << Selection{0, 4, 1} << "u" << "a" << QStringList{"!"} << Selection{} << "b"
            << QStringList{"b b b"};
        QTest::newRow("only after the caret")
            << QStringList{"a a a a"} << Selection{0, 3, 0} << "" << "a" << QStringList{"!"} << Selection{} << "b"
            << QStringList{"a a b b"};
        QTest::newRow("another selection: from its start")
            << QStringList{"ba a"} << Selection{0, 0, 2} << "" << "a" << QStringList{"!"} << Selection{} << "x"
            << QStringList{"bx x"};
        QTest::newRow("whole word, match case")
            << QStringList{"Table table tables"} << Selection{} << "cw" << "table" << QStringList{"!"} << Selection{}
            << "row" << QStringList{"Table row tables"};
        QTest::newRow("whole word next to letters beyond ASCII")
            << QStringList{"\u00e9a a a\u4e2d \U0001D400a a\nA a\u00e9"} << Selection{} << "w" << "a" << QStringList{"!"}
            << Selection{} << "\u00e0" << QStringList{"\u00e9a \u00e0 a\u4e2d \U0001D400a \u00e0\n\u00e0 a\u00e9"};
        QTest::newRow("a needle that the Kelvin sign matches")
            << QStringList{"5 \u212A or 5 k"} << Selection{} << "" << "k" << QStringList{"!"} << Selection{} << "K"
            << QStringList{"5 K or 5 K"};
        QTest::newRow("empty search text: nothing")
            << QStringList{"a a"} << Selection{0, 0, 1} << "" << "" << QStringList{"!"} << Selection{} << "b"
            << QStringList{"a a"};
        QTest::newRow("all documents, on while Yes")
            << QStringList{"a", "b a", "a"} << Selection{} << "a" << "a" << QStringList{"?Yes", "?Yes", "?No"}
            << Selection{2, 1, 0} << "x" << QStringList{"x", "b x", "x"};
    }
    void replaceAll() {
        QFETCH(QStringList, documents);
        QFETCH(QString, needle);
        QFETCH(QStringList, asked);
        QFETCH(Selection, after);
        QFETCH(QString, replacement);
        QFETCH(QStringList, result);
        ScriptedUi ui;
        prepare(*FormRep, ui);
        // The button is enabled by the selection; the command does not
        // depend on it.
        w_->ReplaceAll(needle, replacement, FormRep->allDocuments());
        QVERIFY(ui.allAnswered());
        QCOMPARE(ui.beeps(), asked.size());
        QCOMPARE(selection(), after);
        QCOMPARE(texts(), result);
        // One undo step a document.
        for (int i = 0; i < documents.size(); ++i) {
            select({i, 0, 0});
            w_->Command("Undo1")->trigger();
        }
        QCOMPARE(texts(), documents);
    }

    // The first Replace All in a page of megabytes just opened, the
    // replacement as long as the text or shorter, touches little memory
    // that the process never touched before: neither the text nor what
    // undoing it takes is copied. Counted in page faults, not timed.
    void firstReplaceAllTouchesLittleFreshMemory_data() {
        QTest::addColumn<QString>("replacement");
        QTest::newRow("as long") << "TEXT";
        QTest::newRow("shorter") << "txt";
    }
    void firstReplaceAllTouchesLittleFreshMemory() {
#if defined(OLV_ADDRESS_SANITIZER)
        QSKIP("AddressSanitizer's allocator keeps freed memory out of use, and touches pages of its own");
#endif
        QFETCH(QString, replacement);
        // 5 MB of prose on lines of 74, "text" on four lines running in
        // every twelve, so that occurrences close together stand on lines
        // of their own.
        QByteArray page = "<html><body>\r\n";
        for (int i = 0; page.size() < 5'000'000; ++i)
            page += i % 12 < 4 ? "<p>The text of this line is plain prose, wrapped at seventy-two columns\r\n"
                               : "and it goes on with words of the paragraph, none of them like the others\r\n";
        // Faults are counted for the thread that makes the edits alone: the
        // window's other threads (its file tree's look-ups among them) may
        // run beside it on a busy machine, in memory of their own. What
        // else the machine does can still add faults now and then, so the
        // page is opened afresh and counted up to three times; a change
        // that touches more memory does so every time.
        auto freshPages = [] {
            rusage usage{};
            getrusage(RUSAGE_THREAD, &usage);
            return usage.ru_minflt;
        };
        QStringList counts;
        long fewest = std::numeric_limits<long>::max();
        for (int round = 1; round <= 3 && fewest > 128; ++round) {
            const QString file = f_->path(QStringLiteral("prose%1.html").arg(round));
            writeFile(file, page);
            w_->OpenDocument(file);
            QCoreApplication::processEvents();
            ScriptedUi ui;
            expect(ui, {"!"}, "text");
            // The memory that earlier tests freed is given back first, so
            // that what Replace All allocates is counted as in a process of
            // its own.
            malloc_trim(0);
            const long before = freshPages();
            w_->ReplaceAll("text", replacement, false);
            const long fresh = freshPages() - before;
            counts << QString::number(fresh);
            fewest = std::min(fewest, fresh);
            QVERIFY(ui.allAnswered());
            QCOMPARE(w_->Editor->text(), QString::fromLatin1(page).replace("text", replacement).replace(QLatin1String("\r\n"), QLatin1String("\n")));
        }
        qInfo("fresh pages: %s", qPrintable(counts.join(", ")));
        // The page's text alone is 1,220 pages; the occurrences' list and
        // their replaced bytes about 22 each; a state for every line, which
        // the control gives them all when edits go across lines past those
        // the highlighter has styled, 67 and more.
        QVERIFY2(fewest <= 128, qPrintable(QStringLiteral("fresh pages: %1").arg(counts.join(", "))));
        // Its edits, some across lines and some within them, taken back as one.
        w_->Editor->undo();
        QCOMPARE(w_->Editor->text(), QString::fromLatin1(page).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    }

    // Only the replaced text changes in the file: every other line keeps
    // its own line break, also around an occurrence that spans one.
    void replaceAllKeepsLineBreaks() {
        const QString file = f_->path("breaks.html");
        writeFile(file, "a\r\nb\na\rc\r\nab\r\nb\n");
        w_->OpenDocument(file);
        ScriptedUi ui;
        ui.expectPlainMessage().expectPlainMessage();
        w_->ReplaceAll("a", "x\ny", false);
        w_->Editor->setCaretPosition(0);
        w_->ReplaceAll("b\nb", "z", false);
        QVERIFY(w_->SaveCurrent());
        QCOMPARE(readFile(file), "x\r\ny\r\nb\nx\r\ny\rc\r\nx\r\nyz\n");
    }

    // Find Next follows the search text; Replace and Replace All the
    // editor's selection when the window is shown, its text edited or an
    // action run.
    void replaceButtons() {
        openDocuments({"a b a"});
        w_->Command("Replace1")->trigger();
        QVERIFY(!FormRep->ButFind->isEnabled());
        QVERIFY(!FormRep->ButRep->isEnabled() && !FormRep->ButRepAll->isEnabled());
        w_->Editor->selectRange(0, 1);
        QVERIFY(!FormRep->ButRep->isEnabled());
        FormRep->EditFind->setText("a");
        QVERIFY(FormRep->ButFind->isEnabled());
        QVERIFY(FormRep->ButRep->isEnabled() && FormRep->ButRepAll->isEnabled());
        FormRep->EditRep->setText("x");
        FormRep->ButRep->click();
        QCOMPARE(w_->Editor->text(), "x b a");
        QVERIFY(FormRep->ButRep->isEnabled());
        ScriptedUi ui;
        ui.expectPlainMessage();
        FormRep->ButRepAll->click();
        QCOMPARE(w_->Editor->text(), "x b x");
        QVERIFY(!FormRep->ButRep->isEnabled());
    }

    // While the author works in the search text, Replace and Replace All
    // follow what the editor has selected by then: as each key is let go
    // and each click ends there, also when the text stays as it was.
    void replaceButtonsFollowKeysAndClicksInTheSearchText() {
        openDocuments({"a b a"});
        w_->Command("Replace1")->trigger();
        QTest::keyClicks(FormRep->EditFind, "a");
        // Replace, Replace All: 1 enabled, 0 not.
        const auto replace = [] {
            return QString::number(int(FormRep->ButRep->isEnabled()))
                   + QString::number(int(FormRep->ButRepAll->isEnabled()));
        };
        QCOMPARE(replace(), "00");
        w_->Editor->selectRange(4, 1);
        QCOMPARE(replace(), "00"); // not while the selection changes
        QTest::mouseClick(FormRep->EditFind, Qt::LeftButton);
        QCOMPARE(replace(), "11");
        w_->Editor->setCaretPosition(0);
        QTest::keyClick(FormRep->EditFind, Qt::Key_End);
        QCOMPARE(replace(), "00");
        w_->Editor->selectRange(0, 1);
        QTest::keyClick(FormRep->EditFind, Qt::Key_Shift);
        QCOMPARE(replace(), "11");
        FormRep->EditRep->setText("x");
        FormRep->ButRep->click();
        QCOMPARE(w_->Editor->text(), "x b a");
    }
};

OLV_TEST_MAIN(TestSearchWindows)
#include "tst_search_windows.moc"
