/*
 * Tests SyntaxMemo, the editor adapter, against a plain Qt Test runner. Every slot builds its own
 * editor, often from a file written into a QTemporaryDir. It acts on the editor through its API,
 * through simulated keys and clicks, or through raw SendScintilla messages, then compares the
 * text, character positions and saved bytes. Helpers inside the class put an editor into an active
 * window, open a file with the caret where a "|" stood, and rebuild the text from accessibility
 * events passed through the static accessibilityTap hook; tests set that hook and reset it to
 * null. Each _data slot fills rows that the slot of the same name fetches by column.
 */
#include "editor/SyntaxMemo.h"
#include "tests/support/Suites.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include "tests/support/Files.h"

#include <algorithm>

namespace {

// An edited page in UTF-8 that declares nothing, as saved: with a BOM once
// it holds more than ASCII, so that browsers read it as UTF-8 too.
QByteArray asEdited(const QByteArray& utf8) {
    // Any byte with its top bit set is part of a non-ASCII character in UTF-8. So "ab\n" comes
    // back unchanged, while "\xc3\xa9" gets the three BOM bytes in front. Tests wrap expected
    // bytes in this only after an edit; an unedited file reads back byte for byte.
    const bool ascii = std::none_of(utf8.begin(), utf8.end(), [](char c) { return c & 0x80; });
    return ascii ? utf8 : "\xef\xbb\xbf" + utf8;
}

} // namespace

using testsupport::readFile;
using testsupport::writeFile;

using editor::FileObject;
using editor::SyntaxMemo;

// The editor adapter: character positions over a UTF-8 buffer, text in and
// out without loss, find, documents swapped in and out, bookmarks, the
// key bindings that the menu takes over, printing.
class TestSyntaxMemo : public QObject {
    Q_OBJECT

    // Two-byte, three-byte and four-byte (surrogate pair) characters.
    const QString mixed = QStringLiteral("a\u00e9\u20ac\U0001F600b\nz\u00e9\n\nend");

    // A key as the keyboard delivers it: with Ctrl a letter comes as its
    // control character.
    static void pressKey(QWidget* widget, QKeyCombination key) {
        QString text;
        // Only Ctrl with a letter gets a text. Qt::Key_A to Key_Z are consecutive codes, so Ctrl+A
        // gives QChar(1) and Ctrl+D gives QChar(4). F1, which has no Ctrl, is sent with an empty
        // text.
        if (key.key() >= Qt::Key_A && key.key() <= Qt::Key_Z && (key.keyboardModifiers() & Qt::ControlModifier))
            text = QChar(key.key() - Qt::Key_A + 1);
        // Click sends a press and then a release, both carrying the text built above, to the
        // widget given.
        QTest::sendKeyEvent(QTest::Click, widget, key.key(), text, key.keyboardModifiers());
    }

    // An editor with the keyboard focus in a shown window; null when the
    // window never became active.
    static SyntaxMemo* focusedMemo(QWidget& window) {
        // The window is the editor's parent, so the stack-allocated window in each test deletes it
        // and callers never do.
        auto* memo = new SyntaxMemo(&window);
        (new QVBoxLayout(&window))->addWidget(memo);
        window.show();
        // Focus only takes in an active window. A false return makes callers fail at QVERIFY(memo)
        // instead of sending keys to a widget without focus.
        if (!QTest::qWaitForWindowActive(&window))
            return nullptr;
        memo->setFocus();
        return memo;
    }

    // Opens file in memo with the caret at its "|", which the file loses.
    static void openAtBar(SyntaxMemo* memo, const QString& path, const QByteArray& file) {
        // Every caller's data holds exactly one "|". For example, "a\r|b" gives bar 2.
        const qsizetype bar = file.indexOf('|');
        // The copy is needed because remove() changes its object in place and file is const.
        writeFile(path, QByteArray(file).remove(bar, 1));
        // QVERIFY returns from this helper only, so callers check QTest::currentTestFailed()
        // before they go on.
        QVERIFY(memo->openFile(path));
        // The caret is set in characters. The bytes before the bar have their breaks made LF, are
        // decoded, and are counted in UTF-16 units. So "a\r\n|b" puts the caret at 2, with the CR
        // LF counting as one.
        memo->setCaretPosition(int(QString::fromUtf8(toLf(file.left(bar))).size()));
    }

    // CR LF is replaced before lone CRs, so a pair becomes one LF and not two. For example,
    // "a\r\nb\rc" gives "a\nb\nc".
    static QByteArray toLf(QByteArray bytes) {
        return bytes.replace("\r\n", "\n").replace('\r', '\n');
    }

    // Unlike pressKey, this leaves the event's text to QTest::keyClick. It is used where the test
    // does not build the text itself.
    static void press(SyntaxMemo* memo, QKeyCombination key) {
        QTest::keyClick(memo, key.key(), key.keyboardModifiers());
    }

    // The text as an assistive technology keeps it, from the editor's
    // events alone; a removal of text that the copy does not hold there
    // spoils it visibly.
    static inline QString heard;
    // Replays each insertion and removal on heard at the event's character offset. A removal whose
    // text differs from what heard holds there adds a marker in front instead, so the later
    // comparison with the editor's text fails and shows the event. Other event types are ignored.
    static void hear(QAccessibleEvent* event) {
        if (event->type() == QAccessible::TextInserted) {
            const auto* e = static_cast<QAccessibleTextInsertEvent*>(event);
            heard.insert(e->changePosition(), e->textInserted());
        } else if (event->type() == QAccessible::TextRemoved) {
            const auto* e = static_cast<QAccessibleTextRemoveEvent*>(event);
            // mid() clamps at the end of heard. A removal past its length therefore compares short
            // and is marked as well.
            if (heard.mid(e->changePosition(), e->textRemoved().size()) == e->textRemoved())
                heard.remove(e->changePosition(), e->textRemoved().size());
            else
                heard = QStringLiteral("<%1 removed at %2 from> ").arg(e->textRemoved()).arg(e->changePosition()) + heard;
        }
    }

private slots:
    // Walks every caret position in mixed: a(0), é(1), €(2), the emoji's two halves (3 and 4),
    // b(5), LF(6), z(7), é(8), LF(9), LF(10), then "end". It checks the line, column and a short
    // range against what QString computes. Position 4 is skipped because it lies between the
    // halves of a pair.
    void positionsCountCharacters() {
        SyntaxMemo memo;
        memo.setText(mixed);
        QCOMPARE(memo.text(), mixed);
        QCOMPARE(memo.textLength(), mixed.size());
        for (int pos = 0; pos <= mixed.size(); ++pos) {
            if (pos < mixed.size() && mixed[pos].isLowSurrogate())
                continue;
            memo.setCaretPosition(pos);
            QCOMPARE(memo.caretPosition(), pos);
            QCOMPARE(memo.caretLine(), mixed.left(pos).count(QLatin1Char('\n')));
            // The pos guard is needed because a from of -1 would make lastIndexOf search from the
            // end. For example, pos 8 finds the LF at 6, so lineStart is 7 and the column is 1.
            const int lineStart = pos ? int(mixed.lastIndexOf(QLatin1Char('\n'), pos - 1)) + 1 : 0;
            QCOMPARE(memo.caretColumn(), pos - lineStart);
            // Three units would stop between a pair's halves when unit pos + 3 is a low surrogate,
            // so the range takes four. From pos 1, unit 4 is the low half, so end becomes 5 and
            // the range holds é, € and the whole emoji.
            const int end = pos + 3 < mixed.size() && mixed[pos + 3].isLowSurrogate() ? pos + 4 : pos + 3;
            QCOMPARE(memo.textRange(pos, end - pos), mixed.mid(pos, end - pos));
        }
        // A range is the units mid() gives, a pair's half at an end too;
        // the document is one of CR LF breaks.
        for (int pos = 0; pos <= mixed.size() + 1; ++pos)
            for (const int width : {0, 1, 2, 5, 100})
                QCOMPARE(memo.textRange(pos, width), mixed.mid(pos, width));
        // Five units from 1 take é, €, both halves of the emoji and b.
        memo.selectRange(1, 5);
        QCOMPARE(memo.selectionStart(), 1);
        QCOMPARE(memo.selectionLength(), 5);
        QCOMPARE(memo.selectedText(), mixed.mid(1, 5));
        // Out of range positions are clamped to the text.
        memo.setCaretPosition(1000);
        QCOMPARE(memo.caretPosition(), mixed.size());
        memo.setCaretPosition(-5);
        QCOMPARE(memo.caretPosition(), 0);
    }

    void editingConvertsLineBreaks() {
        SyntaxMemo memo;
        // setText takes CR LF as one break, so the text reads back with LF only.
        memo.setText(QStringLiteral("\u00e9\u00e9\r\nxy"));
        QCOMPARE(memo.text(), QStringLiteral("\u00e9\u00e9\nxy"));

        memo.selectRange(1, 1);
        // The selection is the second é. Both the CR LF and the lone CR in the replacement become
        // single LFs, and the selection goes.
        memo.replaceSelection(QStringLiteral("A\r\nB\rC"));
        QCOMPARE(memo.text(), QStringLiteral("\u00e9A\nB\nC\nxy"));
        // The caret lands after the replacement: é, A, LF, B, LF and C are six units.
        QCOMPARE(memo.caretPosition(), 6);
        QCOMPARE(memo.selectionLength(), 0);

        memo.insertAt(0, QStringLiteral("<\r\n>"));
        QCOMPARE(memo.text(), QStringLiteral("<\n>\u00e9A\nB\nC\nxy"));
        // insertAt leaves the caret after what it inserted. "<\n>" is three characters, so the
        // caret is at 3, not the earlier 6 moved to 9.
        QCOMPARE(memo.caretPosition(), 3);

        // Positions 3 to 6 of "<\n>éA\nB\nC\nxy" are é, A, LF and B, which go in one step.
        memo.deleteRange(3, 4);
        QCOMPARE(memo.text(), QStringLiteral("<\n>\nC\nxy"));

        // One undo takes back only the deletion, which leaves a redo waiting.
        memo.undo();
        QCOMPARE(memo.text(), QStringLiteral("<\n>\u00e9A\nB\nC\nxy"));
        QVERIFY(memo.isRedoAvailable());
    }

    void nulBytesSurvive() {
        // Five units: a, NUL, b, é, NUL. Each NUL must count as one character, like any other.
        const QString withNul = QStringLiteral("a") + QChar(0) + QStringLiteral("b\u00e9") + QChar(0);
        SyntaxMemo memo;
        memo.setText(withNul);
        QCOMPARE(memo.textLength(), 5);
        QCOMPARE(memo.text(), withNul);
        memo.selectRange(1, 3);
        QCOMPARE(memo.selectedText(), withNul.mid(1, 3));
        // The NUL before "b" counts as one character, so the match is at 2.
        QCOMPARE(memo.find(QStringLiteral("b"), 0), 2);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("nul.html"));
        // The length is given because the literal holds NULs: 3 for "<p>", 1 for the NUL, 1 for x,
        // 2 for CR LF, 2 for é, 1 for the NUL, 2 for CR LF and 3 for "end", making 15.
        const QByteArray bytes("<p>\0x\r\n\xc3\xa9\0\r\nend", 15);
        writeFile(path, bytes);
        QVERIFY(memo.openFile(path));
        // Twelve characters: < p > NUL x LF é NUL LF e n d. Each CR LF counts as one.
        QCOMPARE(memo.textLength(), 12);
        const QString copy = dir.filePath(QStringLiteral("copy.html"));
        QVERIFY(memo.saveFile(copy));
        // Unedited, the copy matches the file byte for byte. The breaks go back to CR LF, and
        // nothing is put in front despite the é.
        QCOMPARE(readFile(copy), bytes);
    }

    void find_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("needle");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("flags");
        QTest::addColumn<int>("expected");

        // Units of page: é at 0, "<HEAD>" at 1, LF at 7, "<head>" at 8, "tables" at 15, "table" at
        // 22, then "</head>" at 28. A backward search wants a match that ends at or before from:
        // from 27 gives 22, and from 26 gives 15, whose "table" ends at 20.
        const QString page = QStringLiteral("\u00e9<HEAD>\n<head> tables table </head>");
        QTest::newRow("any case, from the top") << page << "<head>" << 0 << 0 << 1;
        QTest::newRow("begins at from") << page << "<head>" << 8 << 0 << 8;
        // From 9, only "</head>" is left, and it does not contain "<head>".
        QTest::newRow("after from") << page << "<head>" << 9 << 0 << -1;
        QTest::newRow("match case") << page << "<head>" << 0 << int(SyntaxMemo::MatchCase) << 8;
        QTest::newRow("whole word") << page << "table" << 0 << int(SyntaxMemo::WholeWord) << 22;
        QTest::newRow("part of a word") << page << "table" << 0 << 0 << 15;
        QTest::newRow("backward: ends at from") << page << "table" << 27 << int(SyntaxMemo::Backward) << 22;
        QTest::newRow("backward: ends after from")
            << page << "table" << 26 << int(SyntaxMemo::Backward) << 15;
        // Case is ignored beyond ASCII too, so "É<" matches the leading "é<".
        QTest::newRow("letters beyond ASCII in any case") << page << "\u00c9<" << 0 << 0 << 0;
        QTest::newRow("empty text") << page << "" << 0 << 0 << -1;
        QTest::newRow("missing") << page << "<body" << 0 << 0 << -1;
    }

    void find() {
        QFETCH(QString, text);
        QFETCH(QString, needle);
        QFETCH(int, from);
        QFETCH(int, flags);
        QFETCH(int, expected);
        SyntaxMemo memo;
        memo.setText(text);
        // The selection is made before the search and checked after it, so find must return a
        // position without moving the caret or the selection. Start 3 plus length 2 leaves the
        // caret at 5.
        memo.selectRange(3, 2);
        QCOMPARE(memo.find(needle, from, SyntaxMemo::FindFlags(flags)), expected);
        QCOMPARE(memo.selectionStart(), 3);
        QCOMPARE(memo.selectionLength(), 2);
        QCOMPARE(memo.caretPosition(), 5);
    }

    void documentsSwapWithTheirState() {
        SyntaxMemo memo;
        memo.resize(400, 200);
        QString longText;
        for (int i = 0; i < 200; ++i)
            longText += QStringLiteral("line \u00e9 %1\n").arg(i);

        // A default FileObject is an unnamed, empty document.
        memo.showFile(FileObject());
        QCOMPARE(memo.path(), QStringLiteral("<No name>"));
        memo.setText(longText);
        memo.selectRange(700, 4);
        memo.setBookmark(3);
        memo.addNamedBookmark(QStringLiteral("tag_insert"), 20);
        // The scroll position is part of what the document keeps; it is compared again after the
        // swap back.
        memo.SendScintilla(SyntaxMemo::SCI_SETFIRSTVISIBLELINE, 60);
        // A snapshot that carries the text, selection, bookmarks, scroll, modified flag and undo
        // history of the document being left.
        const FileObject first = memo.currentFile();
        QVERIFY(first.isModified());

        // A fresh document replaces it. None of the first one's state may leak into it, which the
        // checks that follow confirm.
        memo.showFile(FileObject());
        QCOMPARE(memo.text(), QString());
        QVERIFY(!memo.isModified());
        QVERIFY(!memo.isUndoAvailable());
        QVERIFY(!memo.isBookmarkSet(3));
        QVERIFY(memo.namedBookmarks().isEmpty());
        memo.setText(QStringLiteral("second"));
        memo.setCaretPosition(2);
        const FileObject second = memo.currentFile();

        memo.showFile(first);
        QCOMPARE(memo.text(), longText);
        QCOMPARE(memo.selectionStart(), 700);
        QCOMPARE(memo.selectionLength(), 4);
        QCOMPARE(memo.SendScintilla(SyntaxMemo::SCI_GETFIRSTVISIBLELINE), 60);
        QVERIFY(memo.isModified());
        QVERIFY(memo.isBookmarkSet(3));
        QCOMPARE(memo.namedBookmarks(), QStringList{QStringLiteral("tag_insert")});
        QCOMPARE(memo.namedBookmarkPosition(QStringLiteral("tag_insert")), 20);
        // Undo history travels with the document. The first undo after swapping back takes away
        // the setText and leaves the empty text the document began with.
        memo.undo();
        QCOMPARE(memo.text(), QString());

        memo.showFile(second);
        QCOMPARE(memo.text(), QStringLiteral("second"));
        QCOMPARE(memo.caretPosition(), 2);
    }

    // Scintilla keeps these with the document; they belong to the editor.
    void tabSettingsStayWithTheEditor() {
        SyntaxMemo memo;
        memo.setTabWidth(6);
        memo.setIndentationWidth(2);
        memo.setIndentationsUseTabs(false);
        // Swapping in a new document must not reset the values set just before.
        memo.showFile(FileObject());
        QCOMPARE(memo.tabWidth(), 6);
        QCOMPARE(memo.indentationWidth(), 2);
        QVERIFY(!memo.indentationsUseTabs());
        QVERIFY(!memo.tabIndents());
    }

    void filesOpenAndSave() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("page.html"));
        writeFile(path, "<p>\r\ncaf\xe9\r\n"); // Latin-1, CR LF
        SyntaxMemo memo;
        memo.setText(QStringLiteral("before"));
        const FileObject before = memo.currentFile();

        QString error;
        // A failed open reports an error and keeps the current document and its text.
        QVERIFY(!memo.openFile(dir.filePath(QStringLiteral("missing.html")), &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(memo.text(), QStringLiteral("before"));

        QVERIFY(memo.openFile(path));
        QCOMPARE(memo.path(), path);
        // The Latin-1 byte is read as é, and each CR LF as one LF.
        QCOMPARE(memo.text(), QStringLiteral("<p>\ncaf\u00e9\n"));
        QVERIFY(!memo.isModified());
        QVERIFY(!memo.isUndoAvailable());
        QCOMPARE(memo.caretPosition(), 0);

        memo.insertAt(3, QStringLiteral("!"));
        QVERIFY(memo.isModified());
        const QString other = dir.filePath(QStringLiteral("other.html"));
        // Saving under another name makes that file the current path and clears the modified flag,
        // while the original file stays as it was.
        QVERIFY(memo.saveFile(other));
        // Edited, a page that declares nothing is written as UTF-8 with a BOM.
        QCOMPARE(readFile(other), QByteArray("\xef\xbb\xbf<p>!\r\ncaf\xc3\xa9\r\n"));
        QCOMPARE(readFile(path), QByteArray("<p>\r\ncaf\xe9\r\n"));
        QCOMPARE(memo.path(), other);
        QVERIFY(!memo.isModified());
        QVERIFY(!memo.currentFile().isModified());

        // A save that cannot be written changes nothing.
        memo.insertAt(0, QStringLiteral("x"));
        // The folder does not exist, so the write fails. The path and the unsaved edit stay as
        // they were.
        QVERIFY(!memo.saveFile(dir.filePath(QStringLiteral("no/such/folder/x.html")), &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(memo.path(), other);
        QVERIFY(memo.isModified());

        // The snapshot taken before the open still brings back its own text.
        memo.showFile(before);
        QCOMPARE(memo.text(), QStringLiteral("before"));
    }

    // Files as they are: every byte comes back through the editor
    // unchanged; positions count each line break as one character, and an
    // insertion at any of them changes only what it inserts.
    void filesRoundTripThroughTheEditor_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("UTF-8, CR LF") << QByteArray("<p>\xe2\x82\xac</p>\r\n") << QStringLiteral("<p>\u20ac</p>\n");
        QTest::newRow("CR only") << QByteArray("a\rb\r") << QStringLiteral("a\nb\n");
        QTest::newRow("Latin-1, LF") << QByteArray("caf\xe9\n") << QStringLiteral("caf\u00e9\n");
        // The first BOM names the encoding and stays out of the text. The second one is text, the
        // character U+FEFF.
        QTest::newRow("a second BOM stays in the text")
            << QByteArray("\xef\xbb\xbf\xef\xbb\xbfhi\r\n") << QStringLiteral("\ufeffhi\n");
        // "\r\n\r" is two breaks, and "\n\r" at the end is two more, because the LF comes first.
        QTest::newRow("mixed breaks") << QByteArray("a\r\n\u00e9b\nc\r\n\rd\n\r") << QStringLiteral("a\n\u00e9b\nc\n\nd\n\n");
        // Lengths are given on both sides because the data holds NULs. The file is not UTF-8, and
        // every break kind in it must survive.
        QTest::newRow("PNG header") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\r", 18)
                                    << QString::fromUtf8("\u2030PNG\n\x1a\n\0\0\0\nIHDR\0\n", 19);
        // The control counts these byte by byte.
        QTest::newRow("noncharacters")
            << QByteArray("a\xef\xbf\xbe\xef\xb7\x90\r\n\xf0\x9f\xbf\xbf\xef\xbf\xbfz\xf4\x8f\xbf\xbe\xef\xb7\xaf\n")
            << QStringLiteral("a\ufffe\ufdd0\n\U0001FFFF\uffffz\U0010FFFE\ufdef\n");
        // A UTF-16 file with its BOM and a surrogate pair. The editor's text is UTF-16 units like
        // any other, and the save must write the same UTF-16 bytes back.
        QTest::newRow("UTF-16") << QByteArray("\xff\xfe<\0\xe9\0\r\0\n\0\x3d\xd8\x00\xde\n\0", 16)
                                << QStringLiteral("<\u00e9\n\U0001F600\n");
    }
    void filesRoundTripThroughTheEditor() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("page.html"));
        writeFile(path, bytes);
        SyntaxMemo memo;
        QVERIFY(memo.openFile(path));
        QCOMPARE(memo.text(), text);
        QCOMPARE(memo.textLength(), text.size());
        QCOMPARE(memo.textRange(0, memo.textLength()), text);
        // Saving without an edit writes exactly the bytes read, whatever the encoding and mix of
        // breaks.
        QVERIFY(memo.saveFile(path));
        QCOMPARE(readFile(path), bytes);

        for (int pos = 0; pos <= text.size(); ++pos) {
            if (pos < text.size() && text[pos].isLowSurrogate())
                continue;
            memo.setCaretPosition(pos);
            QCOMPARE(memo.caretPosition(), pos);
            QCOMPARE(memo.caretLine(), text.left(pos).count(QLatin1Char('\n')));
            const int lineStart = pos ? int(text.lastIndexOf(QLatin1Char('\n'), pos - 1)) + 1 : 0;
            QCOMPARE(memo.caretColumn(), pos - lineStart);
            // At a high surrogate the range takes both halves, so textRange never returns half a
            // pair.
            const int width = pos < text.size() && text[pos].isHighSurrogate() ? 2 : 1;
            QCOMPARE(memo.textRange(pos, width), text.mid(pos, width));
            // The inserted CR LF becomes one LF, so the caret ends 3 characters on. The undo
            // restores the file before the next position is tried.
            memo.insertAt(pos, QStringLiteral("<\r\n>"));
            QCOMPARE(memo.text(), text.left(pos) + QStringLiteral("<\n>") + text.mid(pos));
            QCOMPARE(memo.caretPosition(), pos + 3);
            memo.undo();
        }
        // With every insertion undone the document is unmodified again, so the save writes the
        // original bytes with no BOM put in front.
        QVERIFY(!memo.isModified());
        QVERIFY(memo.saveFile(path));
        QCOMPARE(readFile(path), bytes);
    }

    // Lines keep their own breaks through edits; text handed in takes the
    // file's commonest.
    void editsChangeOnlyTheEditedText() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("page.html"));
        // Three CR LFs, one LF and one CR, so CR LF is the commonest break.
        writeFile(path, "<p>\r\none\ntwo\r\nthree\rfour\r\n");
        SyntaxMemo memo;
        QVERIFY(memo.openFile(path));
        // Position 7 is after "one", before its own LF. The inserted break is saved as CR LF, and
        // "one"'s LF follows it unchanged.
        memo.insertAt(7, QStringLiteral("<br>\r\n")); // at the end of "one"
        // Six characters: "three" and its lone CR, which goes with it.
        memo.deleteRange(memo.find(QStringLiteral("three"), 0), 6); // "three" and its lone CR
        // A break handed in as LF is saved as the commonest, CR LF.
        memo.insertAt(0, QStringLiteral("\n"));
        QVERIFY(memo.saveFile(path));
        QCOMPARE(readFile(path), QByteArray("\r\n<p>\r\none<br>\r\n\ntwo\r\nfour\r\n"));
        memo.undo();
        memo.undo();
        // Three undos give the original bytes back exactly, lone CR and LF included.
        memo.undo();
        QVERIFY(memo.saveFile(path));
        QCOMPARE(readFile(path), QByteArray("<p>\r\none\ntwo\r\nthree\rfour\r\n"));

        // Typed: Enter gives the document's break too.
        QWidget window;
        SyntaxMemo* typed = focusedMemo(window);
        QVERIFY(typed);
        // Two LFs and one CR, so LF is the commonest break here.
        writeFile(path, "a\nb\rc\n");
        QVERIFY(typed->openFile(path));
        typed->setCaretPosition(1);
        QTest::keyClick(typed, Qt::Key_Return);
        QTest::keyClick(typed, 'x');
        // The caret stands after a, the new break and x: 3 characters.
        QCOMPARE(typed->caretPosition(), 3);
        QVERIFY(typed->saveFile(path));
        QCOMPARE(readFile(path), QByteArray("a\nx\nb\rc\n"));
    }

    // Enter makes exactly one more line beside any break: the document's
    // own break, unless that would join a lone CR or LF beside it into one
    // CR LF. The lines around keep their breaks. Keys that join a CR and an
    // LF or part them are heard by an assistive technology as the text now
    // reads.
    void keysBesideLoneBreaks_data() {
        QTest::addColumn<QByteArray>("file"); // "|" stands for the caret
        QTest::addColumn<QList<QKeyCombination>>("keys");
        QTest::addColumn<QByteArray>("saved");
        // Enter alone, as a list for the keys column.
        const QList<QKeyCombination> enter = {Qt::Key_Return};
        // The commonest break, and beside the caret a lone CR, a lone LF or
        // a CR LF.
        const struct {
            const char* name;
            QByteArray lines;
            // Expected bytes from "a" through "b". The first three are for Enter after a lone CR,
            // a lone LF and a CR LF; the last three are for Enter before them.
            QByteArray savedBeside[6]; // CR, LF, CR LF before the caret, then after it
        } documents[] = {
            {"LF", "1\n2\n3\n", {"a\r\r\nb", "a\n\nb", "a\r\n\nb", "a\n\rb", "a\n\nb", "a\n\r\nb"}},
            {"CR", "1\r2\r3\r", {"a\r\rb", "a\n\rb", "a\r\n\rb", "a\r\rb", "a\r\n\nb", "a\r\r\nb"}},
            {"CR LF", "1\r\n2\r\n3\r\n",
             {"a\r\r\nb", "a\n\r\nb", "a\r\n\r\nb", "a\r\n\rb", "a\r\n\nb", "a\r\n\r\nb"}},
        };
        // For example, in the LF document Enter at "a\r|b" cannot insert an LF, which would join
        // the CR into one CR LF, so that row expects "a\r\r\nb". Before the same CR, "a|\rb", an
        // LF stays apart and gives "a\n\rb".
        const struct {
            const char* name;
            QByteArray bytes;
        } beside[] = {{"lone CR", "\r"}, {"lone LF", "\n"}, {"CR LF", "\r\n"}};
        for (const auto& document : documents) {
            for (int i = 0; i < 3; ++i) {
                // Each document and break gets two rows: the caret after the break and the caret
                // before it.
                QTest::addRow("%s document, Enter after a %s", document.name, beside[i].name)
                    << document.lines + "a" + beside[i].bytes + "|b" << enter
                    << document.lines + document.savedBeside[i];
                QTest::addRow("%s document, Enter before a %s", document.name, beside[i].name)
                    << document.lines + "a|" + beside[i].bytes + "b" << enter
                    << document.lines + document.savedBeside[i + 3];
            }
        }
        const QKeyCombination backspace(Qt::Key_Backspace);
        const QKeyCombination shiftRight(Qt::ShiftModifier, Qt::Key_Right);
        // Deleting the x lets the CR and LF meet and read as one break, so the text loses a line.
        QTest::newRow("Backspace between a CR and an LF joins them")
            << QByteArray("1\n2\na\rx|\nb") << QList{backspace} << QByteArray("1\n2\na\r\nb");
        QTest::newRow("Delete between a CR and an LF joins them")
            << QByteArray("1\n2\na\r|x\nb") << QList{QKeyCombination(Qt::Key_Delete)} << QByteArray("1\n2\na\r\nb");
        // Typing between the joined pair parts them again into a lone CR and a lone LF.
        QTest::newRow("typing between a joined CR and LF parts them")
            << QByteArray("1\n2\na\rx|\nb") << QList{backspace, QKeyCombination(Qt::Key_Y)}
            << QByteArray("1\n2\na\ry\nb");
        // Ctrl+Z puts the x back and Ctrl+Y removes it again, so the pair ends up joined.
        QTest::newRow("undo and redo of a join")
            << QByteArray("1\n2\na\rx|\nb")
            << QList{backspace, QKeyCombination(Qt::ControlModifier, Qt::Key_Z),
                     QKeyCombination(Qt::ControlModifier, Qt::Key_Y)}
            << QByteArray("1\n2\na\r\nb");
        // After the join the caret stands between its CR and LF. Enter keeps the pair whole and
        // adds one LF.
        QTest::newRow("LF document, Enter between a joined CR and LF")
            << QByteArray("1\n2\na\rx|\nb") << QList{backspace, enter[0]} << QByteArray("1\n2\na\r\n\nb");
        QTest::newRow("CR LF document, Enter between a joined CR and LF")
            << QByteArray("1\r\n2\r\na\rx|\nb") << QList{backspace, enter[0]} << QByteArray("1\r\n2\r\na\r\n\nb");
        // The keypad's Enter must give the same break as Return.
        QTest::newRow("LF document, the keypad's Enter after a lone CR")
            << QByteArray("1\n2\na\r|b") << QList{QKeyCombination(Qt::KeypadModifier, Qt::Key_Enter)}
            << QByteArray("1\n2\na\r\r\nb");
        // Shift+Right selects the x, so Enter replaces it. The CR and LF around it must not join
        // into the break Enter makes.
        QTest::newRow("Enter over a character between a CR and an LF")
            << QByteArray("1\n2\na\r|x\nb") << QList{shiftRight, enter[0]} << QByteArray("1\n2\na\r\n\nb");
    }
    void keysBesideLoneBreaks() {
        QFETCH(QByteArray, file);
        QFETCH(QList<QKeyCombination>, keys);
        QFETCH(QByteArray, saved);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("page.html"));
        QWidget window;
        SyntaxMemo* memo = focusedMemo(window);
        QVERIFY(memo);
        // openAtBar can fail through QVERIFY only inside itself, hence the check of
        // currentTestFailed just below.
        openAtBar(memo, path, file);
        if (QTest::currentTestFailed())
            return;
        // The copy starts from the editor's text; each event then changes it as the keys go.
        heard = memo->text();
        SyntaxMemo::accessibilityTap = &hear;
        // The guard resets the hook on every way out, including a QCOMPARE that returns early.
        const auto untap = qScopeGuard([] { SyntaxMemo::accessibilityTap = nullptr; });
        for (const QKeyCombination key : keys) {
            press(memo, key);
            const QString text = memo->text();
            // After every key, the text rebuilt from events must read as the editor does. A CR and
            // LF that join or part must therefore be heard as one removal or insertion of a break.
            QCOMPARE(heard, text);
        }
        const QString reads = QString::fromUtf8(toLf(saved));
        QCOMPARE(memo->text(), reads);
        // A joined CR LF is one line break, so the line count is the LFs of the text plus one.
        QCOMPARE(memo->lines(), int(reads.count(QLatin1Char('\n'))) + 1);
        QVERIFY(memo->saveFile(path));
        QCOMPARE(readFile(path), saved);
    }

    // A noncharacter is one character to every key, as é is; the control
    // alone takes its bytes one by one.
    void noncharactersAreOneCharacter_data() {
        QTest::addColumn<QByteArray>("file"); // "|" stands for the caret
        QTest::addColumn<QList<QKeyCombination>>("keys");
        QTest::addColumn<QByteArray>("saved");
        const struct {
            const char* name;
            QByteArray bytes;
        } kinds[] = {{"U+FFFE", "\xef\xbf\xbe"},       {"U+FFFF", "\xef\xbf\xbf"},
                     {"U+FDD0", "\xef\xb7\x90"},       {"U+FDEF", "\xef\xb7\xaf"},
                     {"U+1FFFE", "\xf0\x9f\xbf\xbe"}, {"U+10FFFF", "\xf4\x8f\xbf\xbf"},
                     {"U+00E9", "\xc3\xa9"}};
        const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
        // The typed key and the arrows that move the caret past the character.
        const QKeyCombination x(Qt::Key_X), left(Qt::Key_Left), right(Qt::Key_Right);
        // "@" stands for the character.
        const struct {
            const char* name;
            const char* file;
            QList<QKeyCombination> keys;
            const char* saved;
        } actions[] = {
            {"Backspace after it", "a@|b\n", {Qt::Key_Backspace}, "ab\n"},
            {"Delete before it", "a|@b\n", {Qt::Key_Delete}, "ab\n"},
            {"Left, typing", "a@|b\n", {left, x}, "ax@b\n"},
            {"Right, typing", "a|@b\n", {right, x}, "a@xb\n"},
            {"Left twice, Right twice, typing", "a@|b\n", {left, left, right, right, x}, "a@xb\n"},
            {"Shift+Left, typing", "a@|b\n", {shift | Qt::Key_Left, x}, "axb\n"},
            {"Shift+Right, typing", "a|@b\n", {shift | Qt::Key_Right, x}, "axb\n"},
            {"Shift+Right twice and back, typing", "|a@b\n",
             {shift | Qt::Key_Right, shift | Qt::Key_Right, shift | Qt::Key_Left, x}, "x@b\n"},
            {"typing on both sides", "a|@b\n", {x, right, Qt::Key_Y}, "ax@yb\n"},
            {"typing over it", "a|@b\n", {Qt::Key_Insert, x}, "axb\n"},
        };
        // "@" is replaced in both the file and the expected bytes, once per kind and action.
        for (const auto& kind : kinds)
            for (const auto& action : actions)
                QTest::addRow("%s: %s", kind.name, action.name)
                    << QByteArray(action.file).replace('@', kind.bytes) << action.keys
                    << QByteArray(action.saved).replace('@', kind.bytes);
    }
    void noncharactersAreOneCharacter() {
        QFETCH(QByteArray, file);
        QFETCH(QList<QKeyCombination>, keys);
        QFETCH(QByteArray, saved);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("page.html"));
        QWidget window;
        SyntaxMemo* memo = focusedMemo(window);
        QVERIFY(memo);
        openAtBar(memo, path, file);
        if (QTest::currentTestFailed())
            return;
        for (const QKeyCombination key : keys)
            press(memo, key);
        QVERIFY(memo->saveFile(path));
        // Every row holds a non-ASCII character and is edited, so the expected bytes get the BOM
        // in front.
        QCOMPARE(readFile(path), asEdited(saved));
    }

    // A click between the bytes that the control shows of a noncharacter
    // puts the caret beside it, on the nearer side.
    void clicksBesideNoncharacters() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("page.html"));
        QWidget window;
        SyntaxMemo* memo = focusedMemo(window);
        QVERIFY(memo);
        // A three-byte and a four-byte character, which the control shows as separate bytes.
        for (const QByteArray& character : {QByteArray("\xef\xbf\xbf"), QByteArray("\xf0\x9f\xbf\xbe")}) {
            // After the character's first byte, and before its last.
            for (const long inside : {2L, long(character.size())}) {
                writeFile(path, "a" + character + "b\n");
                QVERIFY(memo->openFile(path));
                // The point is a little right of and below where the control puts that byte
                // position.
                const QPoint point(int(memo->SendScintilla(SyntaxMemo::SCI_POINTXFROMPOSITION, 0, inside)) + 1,
                                   int(memo->SendScintilla(SyntaxMemo::SCI_POINTYFROMPOSITION, 0, inside)) + 2);
                // The control itself must map the point to the byte inside the character, so the
                // click really lands between its bytes.
                QCOMPARE(memo->SendScintilla(SyntaxMemo::SCI_POSITIONFROMPOINT, static_cast<unsigned long>(point.x()),
                                             long(point.y())),
                         inside);
                QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, point);
                QTest::keyClick(memo, Qt::Key_X);
                QVERIFY(memo->saveFile(path));
                // A click near the start puts x before the character, and one near the end puts it
                // after. The character itself is never split.
                QCOMPARE(readFile(path), asEdited(inside == 2 ? "ax" + character + "b\n" : "a" + character + "xb\n"));
            }
        }
    }

    // After edits that join and split lines of every break kind (a CR and
    // an LF brought together make one break, and part again on undo),
    // positions are what a fresh document with the same bytes gives.
    void positionsAfterEditsMatchAFreshDocument() {
        // Lone CRs and LFs with a character or two between them, so that
        // edits often bring them together.
        const QByteArray pieces[] = {"\r", "\r", "\n", "\n", "x", "x", "\r\n", "\xc3\xa9", "\xef\xbf\xbe", "\xf0\x9f\x98\x80"};
        // Insertions include a break, text around a break, a pair and a noncharacter, so lines
        // join and split.
        const QString inserted[] = {QStringLiteral("a"), QStringLiteral("\n"), QStringLiteral("b\nc"),
                                    QStringLiteral("\U0001F600"), QStringLiteral("\ufdd0")};
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("page.html"));
        // Writes the edited bytes, opens them in a new editor, and compares every position.
        // QVERIFY and QCOMPARE return from the lambda only, so the loops below stop on
        // currentTestFailed().
        auto sameAsFresh = [&path](SyntaxMemo& memo) {
            writeFile(path, memo.fileBytes());
            SyntaxMemo fresh;
            QVERIFY(fresh.openFile(path));
            QCOMPARE(memo.text(), fresh.text());
            QCOMPARE(memo.textLength(), fresh.textLength());
            for (int at = 0; at <= fresh.textLength(); ++at) {
                fresh.setCaretPosition(at);
                memo.setCaretPosition(at);
                QCOMPARE(memo.caretPosition(), fresh.caretPosition());
                QCOMPARE(memo.caretLine(), fresh.caretLine());
                QCOMPARE(memo.caretColumn(), fresh.caretColumn());
            }
        };
        // A fixed seed makes each round repeat exactly, so a failure can be reproduced.
        QRandomGenerator random(31415);
        for (int round = 0; round < 12 && !QTest::currentTestFailed(); ++round) {
            QByteArray bytes;
            while (bytes.size() < 80)
                bytes += pieces[random.bounded(10)];
            writeFile(path, bytes);
            SyntaxMemo memo;
            QVERIFY(memo.openFile(path));
            QCOMPARE(memo.textLength(), memo.text().size()); // the index is built
            for (int edit = 0; edit < 30 && !QTest::currentTestFailed(); ++edit) {
                // Any position from 0 to the end, inclusive.
                const int pos = int(random.bounded(memo.textLength() + 1));
                if (random.bounded(2))
                    memo.deleteRange(pos, int(random.bounded(4)));
                else
                    memo.insertAt(pos, inserted[random.bounded(5)]);
                sameAsFresh(memo);
                memo.undo();
                sameAsFresh(memo);
                memo.redo();
                // Undo and redo must each give the same positions as a fresh document; a join done
                // by the edit must part on undo and come back on redo.
                sameAsFresh(memo);
            }
        }
    }

    // An assistive technology hears of edits and the caret in characters,
    // a line break counting as one, whatever the buffer holds.
    void accessibilityHearsCharacterOffsets() {
        struct Heard {
            QAccessible::Event type;
            int offset;
            QString text;
        };
        // The tap lambda captures nothing, so the list is static to be reachable from it.
        static QList<Heard> heard;
        heard.clear();
        QWidget window;
        SyntaxMemo* memo = focusedMemo(window);
        QVERIFY(memo);
        // é, the emoji's two units, U+FFFE, a break, a and b: 7 units.
        memo->setText(QStringLiteral("\u00e9\U0001F600\ufffe\nab")); // a CR LF document
        SyntaxMemo::accessibilityTap = [](QAccessibleEvent* event) {
            if (event->type() == QAccessible::TextInserted) {
                auto* e = static_cast<QAccessibleTextInsertEvent*>(event);
                heard.append({event->type(), e->changePosition(), e->textInserted()});
            } else if (event->type() == QAccessible::TextRemoved) {
                auto* e = static_cast<QAccessibleTextRemoveEvent*>(event);
                heard.append({event->type(), e->changePosition(), e->textRemoved()});
            } else if (event->type() == QAccessible::TextCaretMoved) {
                heard.append({event->type(), static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition(), {}});
            }
        };
        memo->setCaretPosition(6); // between "a" and "b"
        QTest::keyClick(memo, 'x');
        // Enter inserts one character at 7, whatever the buffer holds for a break.
        QTest::keyClick(memo, Qt::Key_Return);
        // The two Backspaces take back the break and the x, leaving the starting 7 characters.
        QTest::keyClick(memo, Qt::Key_Backspace);
        QTest::keyClick(memo, Qt::Key_Backspace);
        QCoreApplication::processEvents();
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(memo);
        QAccessibleTextInterface* text = iface ? iface->textInterface() : nullptr;
        QVERIFY(text);
        // Offsets through the accessible interface are characters too. Position 6 is still between
        // a and b.
        QCOMPARE(text->characterCount(), 7);
        QCOMPARE(text->cursorPosition(), 6);
        // Units 3 to 5: the noncharacter, the break and a.
        QCOMPARE(text->text(3, 6), QStringLiteral("\ufffe\na"));
        // Selection 0, from 4 to 7, is the break, a and b.
        text->setSelection(0, 4, 7);
        QCOMPARE(memo->selectedText(), QStringLiteral("\nab"));
        SyntaxMemo::accessibilityTap = nullptr;

        QList<Heard> edits;
        std::copy_if(heard.begin(), heard.end(), std::back_inserter(edits),
                     [](const Heard& h) { return h.type != QAccessible::TextCaretMoved; });
        // Caret moves are filtered out; the four edits are the two insertions and the two
        // removals, in order.
        QCOMPARE(edits.size(), 4);
        const Heard expected[] = {{QAccessible::TextInserted, 6, QStringLiteral("x")},
                                  {QAccessible::TextInserted, 7, QStringLiteral("\n")},
                                  {QAccessible::TextRemoved, 7, QStringLiteral("\n")},
                                  {QAccessible::TextRemoved, 6, QStringLiteral("x")}};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(edits[i].type, expected[i].type);
            QCOMPARE(edits[i].offset, expected[i].offset);
            QCOMPARE(edits[i].text, expected[i].text);
        }
        // The last caret event is heard after the final Backspace, at 6.
        QCOMPARE(heard.last().type, QAccessible::TextCaretMoved);
        QCOMPARE(heard.last().offset, 6);
    }

    void bookmarksFollowTheText() {
        SyntaxMemo memo;
        memo.setText(QStringLiteral("one\ntwo\nthree\n"));
        // Position 5 is the w of "two". The numbered bookmark marks this position, not just the
        // line.
        memo.setCaretPosition(5);
        memo.setBookmark(0);
        memo.setBookmark(10); // no such bookmark: ignored
        memo.addNamedBookmark(QStringLiteral("b"), 8);
        // Names are kept sorted, and re-adding "b" below moves it instead of adding a second one.
        memo.addNamedBookmark(QStringLiteral("a"), 4);
        memo.addNamedBookmark(QStringLiteral("b"), 9);
        QCOMPARE(memo.namedBookmarks(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));

        // "a" at 4 is pushed after the insertion, to 7, and "b" at 9 moves to 12. Bookmark 0 moves
        // from 5 to 8.
        memo.insertAt(4, QStringLiteral("\u00e9\u00e9\n")); // at "a", before the others
        QCOMPARE(memo.namedBookmarkPosition(QStringLiteral("a")), 7);
        QCOMPARE(memo.namedBookmarkPosition(QStringLiteral("b")), 12);
        // Characters 9 to 13 include "b" at 12, so it goes to the start of the deleted range.
        memo.deleteRange(9, 5); // around "b"
        QCOMPARE(memo.namedBookmarkPosition(QStringLiteral("b")), 9);
        QCOMPARE(memo.namedBookmarkPosition(QStringLiteral("none")), -1);

        memo.setCaretPosition(0);
        memo.gotoBookmark(0);
        QCOMPARE(memo.caretPosition(), 8);
        QCOMPARE(memo.caretLine(), 2);
        // An unset bookmark leaves the caret where it is.
        memo.gotoBookmark(5); // unset
        QCOMPARE(memo.caretPosition(), 8);
        QVERIFY(!memo.isBookmarkSet(5));

        memo.selectRange(0, 2);
        // Going to a named bookmark clears the selection.
        memo.gotoNamedBookmark(QStringLiteral("a"));
        QCOMPARE(memo.caretPosition(), 7);
        QCOMPARE(memo.selectionLength(), 0);
        memo.gotoNamedBookmark(QStringLiteral("none"));
        QCOMPARE(memo.caretPosition(), 7);
    }

    // Many ranges replaced at once: the text between them stays as it was,
    // line breaks included, and positions hold over every kind of
    // character and break.
    void replaceRangesKeepsTheRest_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("needle");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QByteArray>("saved");
        // CR LF is commonest here, so each inserted LF is saved as CR LF. The lone LF and CR
        // between ranges stay lone.
        QTest::newRow("mixed line breaks") << QByteArray("ab\r\nab\r\nab\nxab\rab") << "ab" << "c\nd"
                                           << QByteArray("c\r\nd\r\nc\r\nd\r\nc\r\nd\nxc\r\nd\rc\r\nd");
        QTest::newRow("characters of two to four bytes, a noncharacter")
            << QByteArray("\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80" "ab\r\n\xef\xb7\x90" "ab ab") << "ab" << "\u00dc"
            << QByteArray("\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\xc3\x9c\r\n\xef\xb7\x90\xc3\x9c \xc3\x9c");
        // 10000 ranges on one 30000-byte line.
        QTest::newRow("one long line") << QByteArray("ab-").repeated(10000) << "ab" << "x" << QByteArray("x-").repeated(10000);
        // The needle's LF matches both the CR LF break and the lone LF, since the text reads each
        // as one LF.
        QTest::newRow("over a line break") << QByteArray("a\r\nb a\nb") << "a\nb" << "-" << QByteArray("- -");
        // Ranges far apart go in edits of their own, many close together
        // in edits of some kilobytes each.
        const QByteArray apart = "ab" + QByteArray(300, '.');
        QTest::newRow("ranges far apart") << (apart + "\r\n" + apart + "\n" + apart + "\r\n").repeated(20) << "ab"
                                          << "c\nd"
                                          << ("c\r\nd" + apart.mid(2) + "\r\nc\r\nd" + apart.mid(2) + "\nc\r\nd"
                                              + apart.mid(2) + "\r\n").repeated(20);
        // Close ranges with more line breaks between them than they are
        // worth joining across are joined within each line only.
        QTest::newRow("lines of their own") << QByteArray("ab\r\n\r\n\rab-ab\nab\r\n") << "ab" << "c\nd"
                                            << QByteArray("c\r\nd\r\n\r\n\rc\r\nd-c\r\nd\nc\r\nd\r\n");
        // 40000 ranges across 200000 bytes, with a two-byte é between them.
        QTest::newRow("more than one edit's worth")
            << QByteArray("ab-\xc3\xa9").repeated(40000) << "ab" << "x" << QByteArray("x-\xc3\xa9").repeated(40000);
    }
    void replaceRangesKeepsTheRest() {
        QFETCH(QByteArray, file);
        QFETCH(QString, needle);
        QFETCH(QString, replacement);
        QFETCH(QByteArray, saved);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("page.html"));
        writeFile(path, file);
        SyntaxMemo memo;
        QVERIFY(memo.openFile(path));
        const QString text = memo.text();
        std::vector<int> starts;
        // Starts are taken after each whole match, so ranges never overlap.
        for (qsizetype at = text.indexOf(needle); at >= 0; at = text.indexOf(needle, at + needle.size()))
            starts.push_back(int(at));
        // One call replaces all ranges as one undoable step.
        memo.replaceRanges(starts, int(needle.size()), replacement);
        // The expected text is the saved bytes with every break kind read as one LF.
        const QString replaced = QString::fromUtf8(saved).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                     .replace(QLatin1Char('\r'), QLatin1Char('\n'));
        QCOMPARE(memo.text(), replaced);
        QCOMPARE(memo.textLength(), replaced.size());
        QVERIFY(memo.saveFile(path));
        QCOMPARE(readFile(path), asEdited(saved));
        // One undo takes back every range, whatever number of edits the step needed.
        memo.undo();
        QCOMPARE(memo.textLength(), text.size());
        QVERIFY(memo.saveFile(path));
        // After the undo the document is unmodified and saves its original bytes, with no BOM even
        // where the file holds non-ASCII text.
        QCOMPARE(readFile(path), file);
        memo.redo();
        QCOMPARE(memo.text(), replaced);
        QCOMPARE(memo.textLength(), replaced.size());
    }

    // However many edits a step takes, it is heard as one: the text from
    // the first range to the last taken away and put back replaced, in
    // characters, once for the highlighter and the window too; its undo
    // and redo likewise.
    void replaceRangesHeardAsOneEdit() {
        // Static because the tap lambda captures nothing.
        static QList<QPair<QAccessible::Event, QPair<int, QString>>> heard;
        heard.clear();
        SyntaxMemo memo;
        const QString gap(300, QLatin1Char('.'));
        // The ranges start at 1, 303 and 606: é, xx, 300 dots, xx, a break, 300 dots, xx, "!".
        const QString before = QStringLiteral("\u00e9xx") + gap + QStringLiteral("xx\n") + gap + QStringLiteral("xx!");
        const QString after = QStringLiteral("\u00e9yyy") + gap + QStringLiteral("yyy\n") + gap + QStringLiteral("yyy!");
        memo.setText(before);
        QSignalSpy changed(&memo, &QsciScintilla::textChanged);
        SyntaxMemo::accessibilityTap = [](QAccessibleEvent* event) {
            if (event->type() == QAccessible::TextInserted) {
                auto* e = static_cast<QAccessibleTextInsertEvent*>(event);
                heard.append({event->type(), {e->changePosition(), e->textInserted()}});
            } else if (event->type() == QAccessible::TextRemoved) {
                auto* e = static_cast<QAccessibleTextRemoveEvent*>(event);
                heard.append({event->type(), {e->changePosition(), e->textRemoved()}});
            }
        };
        // Heard as one removal and one insertion covering the first range's start to the last
        // range's end. Here that is units 1 to 607 of before, everything but é and "!".
        const QList<QPair<QAccessible::Event, QPair<int, QString>>> replacing = {
            {QAccessible::TextRemoved, {1, before.mid(1, before.size() - 2)}},
            {QAccessible::TextInserted, {1, after.mid(1, after.size() - 2)}}};
        const QList<QPair<QAccessible::Event, QPair<int, QString>>> undoing = {
            {QAccessible::TextRemoved, {1, after.mid(1, after.size() - 2)}},
            {QAccessible::TextInserted, {1, before.mid(1, before.size() - 2)}}};
        memo.replaceRanges({1, 303, 606}, 2, QStringLiteral("yyy"));
        QCOMPARE(memo.text(), after);
        QCOMPARE(heard, replacing);
        // Each step (replace, undo, redo) adds exactly two textChanged signals, however many
        // ranges it touched.
        QCOMPARE(changed.size(), 2);
        heard.clear();
        memo.undo();
        QCOMPARE(memo.text(), before);
        QCOMPARE(heard, undoing);
        QCOMPARE(changed.size(), 4);
        heard.clear();
        memo.redo();
        SyntaxMemo::accessibilityTap = nullptr;
        QCOMPARE(memo.text(), after);
        QCOMPARE(heard, replacing);
        QCOMPARE(changed.size(), 6);
    }

    // A bookmark inside a replaced range goes to its start, the others
    // move with the text; undo and redo of the step take them back and
    // forth, whatever was edited in between.
    void replaceRangesMovesBookmarks() {
        SyntaxMemo memo;
        memo.setText(QStringLiteral("xx one xx two xx\n"));
        memo.setCaretPosition(1);
        // Position 1 lies inside the first range, 0 to 1.
        memo.setBookmark(1); // inside the first range
        memo.setCaretPosition(3);
        memo.setBookmark(2); // between ranges
        memo.setCaretPosition(16);
        memo.setBookmark(3); // after the last
        memo.addNamedBookmark(QStringLiteral("at"), 7); // at a range's start
        memo.addNamedBookmark(QStringLiteral("before"), 0);
        auto positions = [&memo] {
            QList<int> at;
            for (int n : {1, 2, 3}) {
                memo.gotoBookmark(n);
                at << memo.caretPosition();
            }
            at << memo.namedBookmarkPosition(QStringLiteral("at")) << memo.namedBookmarkPosition(QStringLiteral("before"));
            return at;
        };
        // The bookmarks read back as set before any replacement.
        QCOMPARE(positions(), (QList<int>{1, 3, 16, 7, 0}));
        // Each range grows by 2. So 3 moves to 5, 16 to 22, and 7 to 9, the new start of its
        // range. The bookmark at 1 goes to 0, its range's start.
        memo.replaceRanges({0, 7, 14}, 2, QStringLiteral("yyyy"));
        QCOMPARE(memo.text(), QStringLiteral("yyyy one yyyy two yyyy\n"));
        const QList<int> after = {0, 5, 22, 9, 0};
        QCOMPARE(positions(), after);
        memo.undo();
        QCOMPARE(memo.text(), QStringLiteral("xx one xx two xx\n"));
        // The undo restores moved bookmarks, but the one that fell to its range's start stays at
        // 0.
        QCOMPARE(positions(), (QList<int>{0, 3, 16, 7, 0}));
        memo.redo();
        QCOMPARE(positions(), after);
        // An edit after the step moves them on; undoing both comes back.
        memo.insertAt(0, QStringLiteral("\u00e9"));
        // One character at 0 moves every bookmark, including the one at 0, by one.
        QCOMPARE(positions(), (QList<int>{1, 6, 23, 10, 1}));
        memo.undo();
        memo.undo();
        QCOMPARE(positions(), (QList<int>{0, 3, 16, 7, 0}));
    }

    // A step undone or redone by the control's own keys or messages, not
    // through undo() and redo(), reads whole as soon as the editor is
    // asked, or once the events queued are handled; the steps before and
    // after it are undone and redone in their turn.
    void replaceRangesUndoneByTheControl() {
        SyntaxMemo memo;
        memo.setText(QStringLiteral("ab ab\nab"));
        // The "!" is a step of its own, before the replacement.
        memo.insertAt(8, QStringLiteral("!"));
        memo.replaceRanges({0, 3, 6}, 2, QStringLiteral("x"));
        QCOMPARE(memo.text(), QStringLiteral("x x\nx!"));
        // The control's own undo key, not undo(), must still take back the whole replacement step.
        QTest::keyClick(&memo, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(memo.text(), QStringLiteral("ab ab\nab!"));
        QCOMPARE(memo.caretPosition(), 8); // the end of its one edit, as the control leaves it
        QTest::keyClick(&memo, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(memo.text(), QStringLiteral("ab ab\nab"));
        // A raw message to the control; the editor must still see the whole step.
        memo.SendScintilla(QsciScintillaBase::SCI_REDO);
        QCOMPARE(memo.text(), QStringLiteral("ab ab\nab!"));
        memo.SendScintilla(QsciScintillaBase::SCI_REDO);
        QCOMPARE(memo.text(), QStringLiteral("x x\nx!"));
        QCOMPARE(memo.caretPosition(), 5); // the end of its last edit
        memo.SendScintilla(QsciScintillaBase::SCI_UNDO);
        // After a raw undo the editor may catch up only once queued events are handled.
        QCoreApplication::processEvents();
        // Bytes in the buffer: "ab ab", a CR LF, then "ab!", which is 10.
        QCOMPARE(memo.SendScintilla(QsciScintillaBase::SCI_GETLENGTH), 10L); // with a CR LF
        QCOMPARE(memo.text(), QStringLiteral("ab ab\nab!"));
        // The "!" insertion is still there, so the document stays modified.
        QVERIFY(memo.isModified());
        // The step before the replacement is undone in its turn.
        memo.undo();
        QCOMPARE(memo.text(), QStringLiteral("ab ab\nab"));
    }

    // Ranges that start where the text ends: an empty document, and one
    // whose text is all before them.
    void replaceRangesAtTheEnd_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("saved");
        QTest::newRow("empty") << QByteArray() << QByteArray("x");
        QTest::newRow("text before") << QByteArray("ab\r\n") << QByteArray("ab\r\nx");
    }
    void replaceRangesAtTheEnd() {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, saved);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("page.html"));
        writeFile(path, file);
        SyntaxMemo memo;
        QVERIFY(memo.openFile(path));
        // The range starts at the end and runs past it. Nothing is removed, and x is added at the
        // end.
        memo.replaceRanges({memo.textLength()}, 2, QStringLiteral("x"));
        QVERIFY(memo.saveFile(path));
        QCOMPARE(readFile(path), saved);
        memo.undo();
        // The undo must give exactly the bytes that were opened.
        QCOMPARE(memo.fileBytes(), file);
    }

    // Replacements that bring a lone CR and an LF together into one break,
    // or take back such a join, are heard as the text then reads.
    void replaceRangesJoiningBreaksHeard_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QList<int>>("starts");
        QTest::addColumn<QByteArray>("saved");
        // Position 6 is the x between the CR and LF. Removing it joins them into one break, so the
        // text loses a line.
        QTest::newRow("one range") << QByteArray("1\n2\na\rx\nb") << QList<int>{6} << QByteArray("1\n2\na\r\nb");
        // The x at 2 and at 6 each sit between a CR and an LF, so two joins happen in one step.
        QTest::newRow("two ranges") << QByteArray("a\rx\nb\rx\nc") << QList<int>{2, 6}
                                    << QByteArray("a\r\nb\r\nc");
    }
    void replaceRangesJoiningBreaksHeard() {
        QFETCH(QByteArray, file);
        QFETCH(QList<int>, starts);
        QFETCH(QByteArray, saved);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("page.html"));
        writeFile(path, file);
        SyntaxMemo memo;
        QVERIFY(memo.openFile(path));
        heard = memo.text();
        SyntaxMemo::accessibilityTap = &hear;
        const auto untap = qScopeGuard([] { SyntaxMemo::accessibilityTap = nullptr; });
        // An empty replacement of length 1 removes each x.
        memo.replaceRanges(std::vector<int>(starts.begin(), starts.end()), 1, QString());
        QCOMPARE(memo.fileBytes(), saved);
        QCOMPARE(heard, memo.text());
        memo.undo();
        QCOMPARE(memo.fileBytes(), file);
        QCOMPARE(heard, memo.text());
        memo.redo();
        QCOMPARE(heard, memo.text());
    }

    // Ctrl+D, L, T and U are never the editor's; any other key is once a
    // command claims it.
    void menuKeysReachTheMenu_data() {
        QTest::addColumn<QKeyCombination>("key");
        QTest::addColumn<bool>("released");
        const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
        // These four keys are never released, yet the editor must still do nothing with them.
        for (const Qt::Key k : {Qt::Key_D, Qt::Key_L, Qt::Key_T, Qt::Key_U})
            QTest::newRow(qPrintable(QKeySequence(ctrl | k).toString())) << QKeyCombination(ctrl, k) << false;
        // Undo, cut, copy, paste and select all among them: each would change the text or
        // selection below if the editor kept it.
        for (const Qt::Key k : {Qt::Key_Z, Qt::Key_X, Qt::Key_C, Qt::Key_V, Qt::Key_A, Qt::Key_S,
                                Qt::Key_F, Qt::Key_R})
            QTest::newRow(qPrintable(QKeySequence(ctrl | k).toString())) << QKeyCombination(ctrl, k) << true;
        QTest::newRow("Ctrl+Shift+Z") << QKeyCombination(ctrl | Qt::ShiftModifier, Qt::Key_Z) << true;
        QTest::newRow("F1") << QKeyCombination(Qt::Key_F1) << true;
    }

    void menuKeysReachTheMenu() {
        QFETCH(QKeyCombination, key);
        QFETCH(bool, released);
        QWidget window;
        SyntaxMemo* memo = focusedMemo(window);
        QVERIFY(memo);
        // Releasing hands the key over to menu commands.
        if (released)
            memo->releaseKey(key);
        memo->setText(QStringLiteral("One\nTwo\n"));
        memo->insertAt(4, QStringLiteral("x"));
        // Selects "xT", so an undo, cut, paste or select all would show in the text or the
        // selection length.
        memo->selectRange(4, 2);

        // The editor itself does nothing with the key...
        pressKey(memo, key);
        QCOMPARE(memo->text(), QStringLiteral("One\nxTwo\n"));
        QCOMPARE(memo->selectionLength(), 2);

        // ...so a menu command bound to it gets it.
        auto* action = new QAction(&window);
        action->setShortcut(QKeySequence(key));
        window.addAction(action);
        QSignalSpy triggered(action, &QAction::triggered);
        pressKey(memo, key);
        // Exactly one trigger: the press reaches the menu and is not handled twice.
        QCOMPARE(triggered.count(), 1);
    }

    // A key that no command has claimed keeps the editor's own meaning.
    void unreleasedKeysStayTheEditors() {
        QWidget window;
        SyntaxMemo* memo = focusedMemo(window);
        QVERIFY(memo);
        memo->setText(QStringLiteral("One"));
        memo->insertAt(3, QStringLiteral("x"));
        // Ctrl+Z still undoes the insertion of x.
        pressKey(memo, QKeyCombination(Qt::ControlModifier, Qt::Key_Z));
        QCOMPARE(memo->text(), QStringLiteral("One"));
        // Ctrl+A still selects all three characters.
        pressKey(memo, QKeyCombination(Qt::ControlModifier, Qt::Key_A));
        QCOMPARE(memo->selectionLength(), 3);
    }

    void droppedFilesGoToTheWindow() {
        SyntaxMemo memo;
        memo.setText(QStringLiteral("text"));
        QSignalSpy dropped(&memo, &SyntaxMemo::filesDropped);
        QMimeData data;
        // Two local files and one web URL.
        data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.html")),
                      QUrl(QStringLiteral("https://example.org/b.html")),
                      QUrl::fromLocalFile(QStringLiteral("/tmp/c.js"))});
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(memo.viewport(), &enter);
        // The drag must be accepted for the drop to follow.
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(memo.viewport(), &drop);
        QCOMPARE(dropped.count(), 1);
        // Only local files are passed on, as paths; the web URL is left out.
        QCOMPARE(dropped[0][0].toStringList(),
                 (QStringList{QStringLiteral("/tmp/a.html"), QStringLiteral("/tmp/c.js")}));
        // The drop does not change the text.
        QCOMPARE(memo.text(), QStringLiteral("text"));
    }

    void printsWholeTextOrSelection() {
        SyntaxMemo memo;
        QString text;
        for (int i = 0; i < 300; ++i)
            text += QStringLiteral("line %1\n").arg(i);
        memo.setText(text);
        QTemporaryDir dir;
        auto pages = [&](bool selectionOnly) {
            // A PDF printer writes the pages to a file the test can count.
            editor::MemoPrinter printer;
            printer.setOutputFormat(QPrinter::PdfFormat);
            const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
            printer.setOutputFileName(pdf);
            if (!memo.print(printer, selectionOnly))
                return -1;
            // Counts the page objects in the PDF that was written.
            return int(readFile(pdf).count("/Type /Page\n"));
        };
        const int all = pages(false);
        // 300 lines take more than one page.
        QVERIFY2(all > 1, qPrintable(QString::number(all)));
        memo.selectRange(20, 30);
        // Thirty characters of selection fit on one page.
        QCOMPARE(pages(true), 1);
    }
};

OLV_TEST_MAIN(TestSyntaxMemo)
#include "tst_syntaxmemo.moc"
