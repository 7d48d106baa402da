#pragma once

#include "platform/TextFile.h"

#include <Qsci/qscidocument.h>
#include <Qsci/qsciprinter.h>
#include <Qsci/qsciscintilla.h>
#include <QAccessible>
#include <QElapsedTimer>
#include <QFlags>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

class QMenu;
class QPainter;

namespace editor {

class CharacterIndex;
class RightToLeftPainter;

// What a document keeps while its tab is not shown: the text with its undo
// history and modified state, the file it belongs to and how that file is
// written, the selection, caret and scroll position, and the bookmarks.
// A value: copies share one document.
class FileObject {
public:
    // An empty document named "<No name>", written as new documents are
    // (windows-1252 while every character fits, else UTF-8; CR LF).
    FileObject();

    const QString& path() const { return path_; }
    // Whether the text changed since it was last loaded or saved, as it
    // stood when the document was last taken from the editor.
    bool isModified() const { return modified_; }

private:
    friend class SyntaxMemo;
    // Bookmarks as byte offsets into the text that follow insertions and
    // deletions; unset numbered ones are -1.
    struct Bookmarks {
        std::array<long, 10> numbered{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
        QList<QPair<QString, long>> named; // in the order they were made
    };
    // One replaceRanges step: where its ranges were and went (byte
    // offsets) and what they held, so that its undo and redo make its edits
    // again, outside the control's undo history, and move the bookmarks as
    // the step itself did.
    struct RangesReplaced {
        std::vector<int> starts;  // where each range began, ascending
        int oldLength = 0;        // of each range, unless offsets says
        std::vector<int> offsets; // where each range's bytes begin in old, and its end; empty when all are oldLength
        QByteArray old;           // the ranges' bytes, one after another
        QByteArray put;           // the replacement of each

        std::size_t size() const { return starts.size(); }
        long oldOffset(std::size_t i) const { return offsets.empty() ? long(i) * oldLength : offsets[i]; }
        long oldStart(std::size_t i) const { return starts[i]; }
        long oldEnd(std::size_t i) const { return starts[i] + oldOffset(i + 1) - oldOffset(i); }
        long newStart(std::size_t i) const { return starts[i] - oldOffset(i) + long(i) * put.size(); }
        long forward(long offset) const;
        long back(long offset) const;
    };
    // The text as QScintilla holds it, shared by the copies. aside: the
    // document is not shown and QScintilla keeps a reference of its own to
    // it, which the editor gives back when it shows the document again
    // (QScintilla would keep it, and the text would outlive its tabs).
    // replaced: the replaceRanges steps of the undo history, by number.
    struct Document {
        QsciDocument text;
        bool aside = false;
        std::unordered_map<int, std::shared_ptr<const RangesReplaced>> replaced;
        int nextReplaced = 0;
    };
    std::shared_ptr<Document> document_ = std::make_shared<Document>();
    std::shared_ptr<CharacterIndex> index_; // goes with the document
    QString path_;
    pagetext::DocumentFormat format_; // encoding and line breaks of the file
    bool modified_ = false;
    long anchor_ = 0;
    long caret_ = 0;
    int firstVisibleLine_ = 0;
    int xOffset_ = 0;
    Bookmarks bookmarks_;
};

// Prints a document with its file name and the date at the head of each
// page and the page number at its foot, long lines wrapped, in black on
// white. Hand it to the print dialog, then to SyntaxMemo::print.
class MemoPrinter : public QsciPrinter {
public:
    MemoPrinter();
    void formatPage(QPainter& painter, bool drawing, QRect& area, int pageNumber) override;
};

// The one editor control of Quillomatic, over QScintilla. It shows one
// document at a time; FileObject holds the others. A document is shown by
// the editor that made it, and freed with the last FileObject that holds it.
//
// The buffer holds the text as the file has it, each line with its own
// line break (CR LF, LF or CR), so that what was not edited is written
// back unchanged; text handed in takes the document's line break, and text
// handed out has LF for each. Positions handed in and out count characters
// (QString's UTF-16 units) from 0, a line break as one, and are clamped to
// the text. Use the members declared here: QScintilla's own line/index
// members count UTF-8 bytes, and its text() would stop at a NUL byte.
//
// Edits reach listeners of SCN_MODIFIED (insertions and deletions) once
// they are complete, with textChanged and linesChanged as before; the
// control's own report of each edit to the accessibility layer, which
// counts characters from the start of the text, is replaced by one from
// the document's index, made only while an assistive technology listens.
//
// Keys take a Unicode noncharacter, whose bytes the control reads one by
// one, as one character; Enter makes one more line even beside a lone CR
// or LF that the document's own break would join.
//
// Undo and redo are QScintilla's, and make a replaceRanges step's edits
// before they return; isUndoAvailable, isRedoAvailable, cut, copy, paste,
// removeSelectedText, selectAll and isModified are QScintilla's own and need
// no positions. QScintilla claims every key it binds before a menu sees it:
// a few bindings that would surprise (Ctrl+D, Ctrl+L, Ctrl+T, Ctrl+U) are
// removed, and releaseKey() hands any other key to the menu.
class SyntaxMemo : public QsciScintilla {
    Q_OBJECT
public:
    explicit SyntaxMemo(QWidget* parent = nullptr);
    ~SyntaxMemo() override;

    // Hears what the editor reports to the accessibility layer, as an
    // assistive technology would, and has it report while set: for tests
    // on a platform without accessibility (the offscreen one), where
    // QAccessible::isActive() is never true.
    static inline void (*accessibilityTap)(QAccessibleEvent* event) = nullptr;

    // Removes the editor's own binding of key, so a command bound to it
    // gets it while the editor has the focus.
    void releaseKey(QKeyCombination key);

    // ---- documents ----

    // The shown document with the editor's state, for its tab to keep.
    FileObject currentFile() const;
    // Shows a document as it was kept (text, undo history, selection,
    // caret, scroll position, bookmarks, path).
    void showFile(const FileObject& file);
    // Loads a file into a new document and shows it: undo history empty,
    // not modified, caret at the top. On failure (error set) the editor
    // keeps showing what it showed.
    bool openFile(const QString& path, QString* error = nullptr);
    // Writes the text to path atomically in the document's own encoding and
    // line breaks; the document then belongs to path and counts as not
    // modified. On failure (error set) nothing changes, on disk or here.
    bool saveFile(const QString& path, QString* error = nullptr);
    QString path() const { return file_.path_; }
    // The whole document as saveFile would write it, without saving it.
    QByteArray fileBytes() const;

    // ---- text ----

    // The whole text, NUL bytes included.
    QString text() const;
    // Replaces the whole text as one undoable step.
    void setText(const QString& text) override;
    int textLength() const;
    // As text().mid(start, length), reading only what it asks for.
    QString textRange(int start, int length) const;
    // The same, decoded into buffer (in the memory it holds, when that is
    // enough), valid while buffer is left as it is.
    QStringView textRange(int start, int length, QString& buffer) const;

    // ---- caret and selection ----

    int caretPosition() const;
    // Puts the caret at pos with nothing selected and scrolls to it.
    void setCaretPosition(int pos);
    // 0-based line of the caret, and its column in characters (a tab is one).
    int caretLine() const;
    int caretColumn() const;
    // The smaller end of the selection (the caret when nothing is selected).
    int selectionStart() const;
    int selectionLength() const;
    void selectRange(int start, int length);
    QString selectedText() const;

    // ---- editing ----

    // Puts text in place of the selection (or at the caret); the caret ends
    // after it with nothing selected.
    void replaceSelection(const QString& text);
    // Puts the caret at pos, then as replaceSelection.
    void insertAt(int pos, const QString& text);
    void deleteRange(int start, int length);
    // Puts replacement in place of each range of `length` characters that
    // begins at one of starts (ascending, not overlapping), as one undoable
    // step however many there are, which listeners hear of (made, undone
    // or redone) as one edit from the first range to the last. A bookmark
    // inside a replaced range goes to its start; the others move with the
    // text, also when the step is undone or redone.
    void replaceRanges(const std::vector<int>& starts, int length, const QString& replacement);
    void undo() override;
    void redo() override;

    // ---- the text as its bytes ----

    // For a search that need not decode the text (Replace All of an ASCII
    // needle): its UTF-8 bytes, with the document's own line breaks, count
    // positions here, each byte a unit of the view handed out.
    // The bytes from..to, valid while buffer is left as it is.
    QStringView bytesAsUnits(int from, int to, QString& buffer) const;
    // The byte where a position is, and the position at a byte (before a
    // character whose bytes it is in the middle of).
    int bytePosition(int position) const;
    int positionOfByte(int byte) const;
    // As replaceRanges, starts and length counting bytes; the byte just
    // after the last replacement, in the text as it is then.
    long replaceByteRanges(std::vector<int> starts, int length, const QString& replacement);

    enum FindFlag { MatchCase = 0x1, WholeWord = 0x2, Backward = 0x4 };
    Q_DECLARE_FLAGS(FindFlags, FindFlag)
    // Forward: the first occurrence that begins at or after from. Backward:
    // the last one that ends at or before from. Letter case is ignored
    // unless MatchCase. -1 when there is none or text is empty. Moves
    // neither caret nor selection.
    int find(const QString& text, int from, FindFlags flags = {}) const;

    // ---- bookmarks (kept with the document) ----

    // Numbered bookmarks 0 to 9: set at the caret; going to one puts the
    // caret there and scrolls its line to the middle; an unset one is
    // ignored, as is a number out of range.
    void setBookmark(int n);
    bool isBookmarkSet(int n) const;
    void gotoBookmark(int n);
    // Named bookmarks: one per name (adding a name again moves it), listed
    // in the order they were made.
    void addNamedBookmark(const QString& name, int position);
    QStringList namedBookmarks() const;
    int namedBookmarkPosition(const QString& name) const; // -1 for none
    void gotoNamedBookmark(const QString& name);

    // ---- appearance ----

    // The margin line after column (0 for none). It stands where that many
    // characters of the text end, whatever the fonts: in a proportional
    // font a column is as wide as the digit "0".
    void setRightMargin(int column);
    int rightMargin() const { return rightMargin_; }
    // Also places the margin again whenever the lexer's fonts change.
    void setLexer(QsciLexer* lexer = nullptr) override;
    // Unwrapped, the layouts of all the lines shown are kept between paints.
    void setWrapMode(WrapMode mode) override;

    // ---- other ----

    // The menu for a right click in place of QScintilla's own (not owned).
    void setContextMenu(QMenu* menu);
    // Prints the whole text, or the lines of the selection (under their own
    // line numbers). False when the printer could not be started.
    bool print(MemoPrinter& printer, bool selectionOnly);

signals:
    // Local files dropped on the editor, for the window to open; their
    // names are not inserted into the text.
    void filesDropped(const QStringList& paths);
    // A mouse button was released over the text, once the editor has
    // handled it (the selection it made is in place).
    void mouseReleased();

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    friend class MemoAccessible;

    // QScintilla's own insertAt takes a line and a byte index and no line
    // break conversion: named here so the one above does not hide it, and
    // private so that callers use the one above.
    using QsciScintilla::insertAt;

    // An insertion or deletion that the control announced and has made,
    // not yet passed on.
    struct PendingEdit {
        bool active = false;
        bool inserted = false;
        int flags = 0; // how it was made (user, undo, redo ...)
        long position = 0;
        long length = 0;
        long linesBefore = 0;
        // For the accessibility layer, which counts a CR LF as one character:
        // the edit's bytes with a CR before them (from) and an LF after them
        // (past, 0 or 1), which it may join into one break or part, and their
        // text before the edit; read while an assistive technology listens.
        long from = 0;
        long past = 0;
        bool heard = false;
        QString before;
    };

    long sci(unsigned int msg, unsigned long wParam = 0, long lParam = 0) const;
    int findInText(const QString& text, int from, FindFlags flags) const;
    long toByte(int pos) const;
    int toChar(long byte) const;
    const CharacterIndex& index() const;
    std::function<QByteArrayView(long, long)> reader() const;
    std::pair<long, long> heardSpan(long from, long to) const;
    std::pair<long, long> noncharAround(long pos) const;
    void keepOutsideNonchars(std::optional<long> caretBefore);
    int newLineMode() const;
    QByteArrayView bytes(long from, long to) const;
    QString textOf(long from, long to) const;
    void decode(long from, long to, QString& text) const;
    void replaceBytes(long from, long to, const QByteArray& utf8);
    void replaceSpans(std::shared_ptr<FileObject::RangesReplaced> step);
    std::pair<long, long> editRanges(const FileObject::RangesReplaced& step, bool back);
    QByteArray withDocumentBreaks(const QString& text) const;
    void editAnnounced(int position, int type, int length);
    void finishEdit();
    // Every edit passed on, and a step undone or redone made.
    void settle() const {
        auto* self = const_cast<SyntaxMemo*>(this);
        self->finishEdit();
        self->replayStep();
    }
    void undoneOrRedone(int token, bool undone);
    void replayStep();
    template <typename From, typename To, typename Edit>
    void forEachEdit(std::size_t n, From from, To to, Edit&& edit) const;
    void beginQuietly(long from, long to);
    void endQuietly(int flags);
    static bool accessibilityListens();
    void report(QAccessibleEvent& event);
    void reportChange(long from, const QString& before, long to);
    void reportCaret();
    bool caretOn() const;
    QRect characterRect(int pos) const;
    int offsetAt(const QPoint& point) const;
    void scrollToRange(int start, int end);
    void trackEdit(int position, int type, int length);
    void updateLineNumberWidth();
    void placeRightMargin();
    void lexerFontChanged(const QFont& font, int style);

    FileObject file_; // path, format and bookmarks of the shown document
    QPointer<QMenu> contextMenu_;
    int rightMargin_ = 0;
    QElapsedTimer caretShown_; // since the caret last moved or came back
    bool marginToPlace_ = false; // measured when shown
    PendingEdit pending_;
    bool finishQueued_ = false;
    // A replaceRanges step that the control has just undone or redone (as
    // its number, and true for undone), whose edits are made once the
    // control is done: it takes no edit while it undoes.
    std::optional<std::pair<int, bool>> replay_;
    // Edits made quietly (beginQuietly): where, and what stood there.
    struct QuietEdit {
        long from = 0;
        long to = 0;
        long length = 0; // of the whole text
        long lines = 0;  // line breaks from..to
        // For the accessibility layer, as PendingEdit has them.
        bool heard = false;
        long heardFrom = 0;
        long past = 0;
        QString before;
        long mask = 0; // the control's notices before
    };
    std::optional<QuietEdit> quiet_;
    std::unique_ptr<RightToLeftPainter> rightToLeft_;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(SyntaxMemo::FindFlags)

} // namespace editor
