#include "editor/SyntaxMemo.h"

#include "editor/CharacterIndex.h"
#include "editor/MemoAccessible.h"
#include "editor/RightToLeft.h"

#include <Qsci/qscicommandset.h>
#include <Qsci/qscilexer.h>
#include <Qsci/qscilexercustom.h>
#include <QContextMenuEvent>
#include <QDate>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStringDecoder>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

#include <sys/mman.h>

namespace editor {

namespace {

const QColor kNavy(0, 0, 128);

// QScintilla's bindings that would surprise an author (duplicating,
// cutting, swapping and lower-casing lines); Ctrl+D is also the menu's Delete.
constexpr int ctrl(Qt::Key key) {
    return QKeyCombination(Qt::ControlModifier, key).toCombined();
}
const int kSurprisingKeys[] = {ctrl(Qt::Key_D), ctrl(Qt::Key_L), ctrl(Qt::Key_T), ctrl(Qt::Key_U)};

// A text this long is decoded into memory that the system may give in
// huge pages: fresh memory costs a page fault every 4 KB otherwise, which
// took longer here than the decoding itself.
constexpr qsizetype kHugePagedText = 2 << 20;
constexpr std::uintptr_t kHugePage = 2 << 20;

// The bytes of the noncharacter that text starts with (3 or 4), else 0.
int noncharLength(QByteArrayView text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const qsizetype n = text.size();
    if (n >= 3 && p[0] == 0xEF) {
        if (p[1] == 0xB7 && p[2] >= 0x90 && p[2] <= 0xAF)
            return 3; // U+FDD0 to U+FDEF
        if (p[1] == 0xBF && (p[2] == 0xBE || p[2] == 0xBF))
            return 3; // U+FFFE, U+FFFF
    } else if (n >= 4 && p[0] >= 0xF0 && p[0] <= 0xF4) {
        if ((p[1] & 0x0F) == 0x0F && p[2] == 0xBF && (p[3] == 0xBE || p[3] == 0xBF))
            return 4; // U+1FFFE to U+10FFFF
    }
    return 0;
}

// Decodes utf8 into `into`, in the memory it holds when that is enough.
// QString::fromUtf8 drops a U+FEFF at the start; the text keeps it, as the
// file does.
void decodeUtf8(QByteArrayView utf8, QString& into) {
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    // As many units as bytes at most; untouched until decoded into.
    if (utf8.size() >= kHugePagedText && into.capacity() < utf8.size()) {
        into = QString(utf8.size(), Qt::Uninitialized);
        const auto from = (reinterpret_cast<std::uintptr_t>(into.data()) + kHugePage - 1) & ~(kHugePage - 1);
        const auto to = reinterpret_cast<std::uintptr_t>(into.data() + into.size()) & ~(kHugePage - 1);
        if (to > from)
            madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
    } else {
        into.resize(utf8.size());
    }
    into.truncate(decoder.appendToBuffer(into.data(), utf8) - into.data());
}

int sciEolMode(pagetext::LineBreak lineBreak) {
    return lineBreak == pagetext::LineBreak::CrLf ? QsciScintillaBase::SC_EOL_CRLF
           : lineBreak == pagetext::LineBreak::Cr ? QsciScintillaBase::SC_EOL_CR
                                        : QsciScintillaBase::SC_EOL_LF;
}

constexpr int kAnnounced = QsciScintillaBase::SC_MOD_BEFOREINSERT | QsciScintillaBase::SC_MOD_BEFOREDELETE;

// replaceRanges puts ranges closer than this in one edit, with the text
// between them: an edit of the control costs about as much as copying that
// many bytes of text in and out of its undo history.
constexpr long kJoinedGap = 256;
// and no more than this many bytes in one edit.
constexpr long kLongestEdit = 65536;
// Past the lines with a highlighter's state, ranges go in one edit across
// lines only in runs of more than this many: a table of one a row saves
// edits by the thousand, where prose seldom has more than a few close.
constexpr std::size_t kRunPastStates = 64;

QStringList localFiles(const QMimeData* data) {
    QStringList paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    return paths;
}

} // namespace

// ---- FileObject ----

FileObject::FileObject() : index_(std::make_shared<CharacterIndex>()), path_(QStringLiteral("<No name>")) {}

// ---- MemoPrinter ----

MemoPrinter::MemoPrinter() {
    setWrapMode(QsciScintilla::WrapWord);
}

void MemoPrinter::formatPage(QPainter& painter, bool drawing, QRect& area, int pageNumber) {
    const QFontMetrics metrics(painter.font());
    const int line = metrics.height();
    if (drawing) {
        const QRect head(area.left(), area.top(), area.width(), line);
        painter.drawText(head, Qt::AlignLeft, docName());
        painter.drawText(head, Qt::AlignRight,
                         QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
        const QRect foot(area.left(), area.bottom() - line, area.width(), line);
        painter.drawText(foot, Qt::AlignHCenter, QString::number(pageNumber));
    }
    area.adjust(0, 2 * line, 0, -2 * line);
}

// ---- SyntaxMemo ----

SyntaxMemo::SyntaxMemo(QWidget* parent)
    : QsciScintilla(parent), rightToLeft_(std::make_unique<RightToLeftPainter>(*this, Qt::white, kNavy)) {
    file_.document_->text = document();
    setUtf8(true);
    sci(SCI_SETEOLMODE, sciEolMode(file_.format_.lineBreak));
    sci(SCI_SETPASTECONVERTENDINGS, 1);

    // The desktop's own font, for the text and the line numbers alike.
    const QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    setFont(font);

    setAutoIndent(true);
    setIndentationWidth(1);
    setTabWidth(4);
    setIndentationsUseTabs(true);
    setTabIndents(false); // Tab always goes on to the next tab column

    setRightMargin(80);

    setMarginType(0, NumberMargin);
    setMarginsFont(font);
    setMarginsForegroundColor(kNavy);
    setMarginWidth(1, 0);
    updateLineNumberWidth();
    connect(this, &QsciScintilla::linesChanged, this, &SyntaxMemo::updateLineNumberWidth);

    showRightToLeftApart(*this);
    keepBoxesInTheirLines(*this);

    setWrapMode(WrapNone);
    sci(SCI_SETHSCROLLBAR, 1);
    sci(SCI_SETSCROLLWIDTHTRACKING, 1);
    setSelectionForegroundColor(Qt::white);
    setSelectionBackgroundColor(kNavy);

    for (const int key : kSurprisingKeys)
        releaseKey(QKeyCombination::fromCombined(key));

    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char*, int length, int, int, int, int, int token, int) {
                if (type & SC_MOD_CONTAINER)
                    undoneOrRedone(token, type & SC_PERFORMED_UNDO);
                else
                    editAnnounced(position, type, length);
            });
    // Notifications only before text changes (and of folding, for
    // QScintilla): the control's own notice after a change makes it count
    // characters from the start of the text for the accessibility layer, a
    // cost that grows with the caret's offset. The edit is passed on once
    // made (finishEdit). Styling and line states would otherwise send one
    // for every line the highlighter touches.
    // The steps of replaceRanges are heard as they are undone and redone.
    sci(SCI_SETMODEVENTMASK, kAnnounced | SC_MOD_CHANGEFOLD | SC_MOD_CONTAINER);
    // The accessibility layer hears of edits and the caret from here, in
    // place of the control's own interface (which counts from the start of
    // the text at every paint).
    static const bool accessible = [] {
        QAccessible::installFactory(&MemoAccessible::factory);
        return true;
    }();
    Q_UNUSED(accessible);
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
        if (updated & SC_UPDATE_SELECTION) {
            caretShown_.start(); // the control shows a moved caret at once
            reportCaret();
        }
    });
}

SyntaxMemo::~SyntaxMemo() = default;

void SyntaxMemo::releaseKey(QKeyCombination key) {
    const int combined = key.toCombined();
    for (QsciCommand* command : standardCommands()->commands()) {
        if (command->key() == combined)
            command->setKey(0);
        if (command->alternateKey() == combined)
            command->setAlternateKey(0);
    }
}

long SyntaxMemo::sci(unsigned int msg, unsigned long wParam, long lParam) const {
    return SendScintilla(msg, wParam, lParam);
}

// ---- edits ----

// The control announces each insertion and deletion before making it; the
// one announced before is complete by then.
void SyntaxMemo::editAnnounced(int position, int type, int length) {
    if (!(type & kAnnounced))
        return; // one passed on by finishEdit
    finishEdit();
    const bool inserted = type & SC_MOD_BEFOREINSERT;
    const long end = position + (inserted ? 0 : length);
    // What the edit changes is read while it is still there.
    const bool heard = accessibilityListens();
    const auto [from, past] = heard ? heardSpan(position, end) : std::pair<long, long>(position, 0);
    pending_ = {true, inserted, type & ~kAnnounced, position, length, sci(SCI_GETLINECOUNT),
                from, past, heard, heard ? textOf(from, end + past) : QString()};
    if (!finishQueued_) {
        finishQueued_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                finishQueued_ = false;
                finishEdit();
            },
            Qt::QueuedConnection);
    }
}

// Passes the edit on as the control would have once it was made: the
// character index, the bookmarks, then the listeners of SCN_MODIFIED
// (QScintilla's textChanged and linesChanged, the highlighter).
void SyntaxMemo::finishEdit() {
    if (!pending_.active)
        return;
    const PendingEdit edit = pending_;
    pending_.active = false;
    const long linesAdded = sci(SCI_GETLINECOUNT) - edit.linesBefore;
    const int type = (edit.inserted ? SC_MOD_INSERTTEXT : SC_MOD_DELETETEXT) | edit.flags;
    file_.index_->replace(edit.position, edit.inserted ? 0 : edit.length, edit.inserted ? edit.length : 0, reader());
    trackEdit(int(edit.position), type, int(edit.length));
    if (edit.heard && accessibilityListens())
        reportChange(edit.from, edit.before, edit.position + (edit.inserted ? edit.length : 0) + edit.past);
    emit SCN_MODIFIED(int(edit.position), type, nullptr, int(edit.length), int(linesAdded),
                      int(sci(SCI_LINEFROMPOSITION, edit.position)), 0, 0, 0, 0);
}

bool SyntaxMemo::accessibilityListens() {
    return accessibilityTap || QAccessible::isActive();
}

void SyntaxMemo::report(QAccessibleEvent& event) {
    QAccessible::updateAccessibility(&event);
    if (accessibilityTap)
        accessibilityTap(&event);
}

// The bytes from..to with a CR before them and an LF after them, which an
// edit of from..to may join into one break or part: the span's start and
// the bytes it takes after to (0 or 1).
std::pair<long, long> SyntaxMemo::heardSpan(long from, long to) const {
    const long start = from > 0 && sci(SCI_GETCHARAT, static_cast<unsigned long>(from - 1)) == '\r' ? from - 1 : from;
    const long past = to < sci(SCI_GETLENGTH) && sci(SCI_GETCHARAT, static_cast<unsigned long>(to)) == '\n' ? 1 : 0;
    return {start, past};
}

// An edit as the characters changed, from..to now reading what before
// read: a CR and an LF that it joined or parted count as one break before
// or after it. What stayed the same at either end is left out, so an LF
// put after a lone CR, which only joins them, reports nothing.
void SyntaxMemo::reportChange(long from, const QString& before, long to) {
    const QString after = textOf(from, to);
    qsizetype same = 0;
    while (same < before.size() && same < after.size() && before[same] == after[same])
        ++same;
    qsizetype sameEnd = 0;
    while (sameEnd < before.size() - same && sameEnd < after.size() - same
           && before[before.size() - 1 - sameEnd] == after[after.size() - 1 - sameEnd])
        ++sameEnd;
    const int offset = toChar(from) + int(same);
    if (before.size() > same + sameEnd) {
        QAccessibleTextRemoveEvent event(this, offset, before.mid(same, before.size() - same - sameEnd));
        report(event);
    }
    if (after.size() > same + sameEnd) {
        QAccessibleTextInsertEvent event(this, offset, after.mid(same, after.size() - same - sameEnd));
        report(event);
    }
}

void SyntaxMemo::reportCaret() {
    if (!accessibilityListens())
        return;
    QAccessibleTextCursorEvent event(this, caretPosition());
    report(event);
}

QRect SyntaxMemo::characterRect(int pos) const {
    const long byte = toByte(pos);
    const int x = int(sci(SCI_POINTXFROMPOSITION, 0, byte));
    const int y = int(sci(SCI_POINTYFROMPOSITION, 0, byte));
    const int width = int(sci(SCI_POINTXFROMPOSITION, 0, sci(SCI_POSITIONAFTER, byte))) - x;
    const QRect local(x, y, std::max(width, 1), int(sci(SCI_TEXTHEIGHT, sci(SCI_LINEFROMPOSITION, byte))));
    return QRect(viewport()->mapToGlobal(local.topLeft()), local.size());
}

int SyntaxMemo::offsetAt(const QPoint& point) const {
    const long byte = sci(SCI_CHARPOSITIONFROMPOINT, static_cast<unsigned long>(point.x()), point.y());
    return byte < 0 ? -1 : toChar(byte);
}

void SyntaxMemo::scrollToRange(int start, int end) {
    sci(SCI_SCROLLRANGE, static_cast<unsigned long>(toByte(end)), toByte(start));
}

bool SyntaxMemo::event(QEvent* event) {
    if (event->type() == QEvent::FocusIn)
        caretShown_.start();
    const bool handled = QsciScintilla::event(event);
    finishEdit();
    return handled;
}

bool SyntaxMemo::viewportEvent(QEvent* event) {
    // A paint shows the edit's styles.
    finishEdit();
    const bool released = event->type() == QEvent::MouseButtonRelease;
    const bool mouse = released || event->type() == QEvent::MouseButtonPress
                       || event->type() == QEvent::MouseButtonDblClick || event->type() == QEvent::MouseMove;
    if (event->type() == QEvent::Paint) {
        rightToLeft_->keepBlanks();
        rightToLeft_->emptyBoxes();
    }
    const bool handled = QsciScintilla::viewportEvent(event);
    if (event->type() == QEvent::Paint)
        rightToLeft_->paint(static_cast<QPaintEvent*>(event)->rect(), hasFocus() && caretOn());
    if (mouse)
        keepOutsideNonchars(std::nullopt);
    finishEdit();
    if (released)
        emit mouseReleased();
    return handled;
}

// Whether the control shows its blinking caret now: from when it was last
// moved or the editor took the focus, it is shown for a period, hidden for
// one, and so on.
bool SyntaxMemo::caretOn() const {
    const long period = sci(SCI_GETCARETPERIOD);
    return period <= 0 || !caretShown_.isValid() || (caretShown_.elapsed() / period) % 2 == 0;
}

// ---- keys ----

// The control takes each byte of a noncharacter for a character of its own
// (a byte it cannot read): its deleting keys, and typing over the text, are
// given the whole character as a selection to take, and a caret left inside
// one goes to its edge. Enter gets a line break that makes one more line.
void SyntaxMemo::keyPressEvent(QKeyEvent* event) {
    settle();
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // The control takes the keypad's Enter for Return.
    const Qt::Key key = event->key() == Qt::Key_Enter ? Qt::Key_Return : Qt::Key(event->key());
    const QsciCommand* bound = standardCommands()->boundTo(QKeyCombination(modifiers, key).toCombined());
    const int command = bound ? int(bound->command()) : 0;
    const long caret = sci(SCI_GETCURRENTPOS);
    if (sci(SCI_GETSELECTIONS) == 1 && sci(SCI_GETSELECTIONEMPTY)) {
        const bool back = command == QsciCommand::DeleteBack || command == QsciCommand::DeleteBackNotLine;
        const bool ahead = command == QsciCommand::Delete || (!bound && overwriteMode() && !event->text().isEmpty());
        const auto [start, end] = noncharAround(back ? caret - 1 : caret);
        if (start < end && (back ? end == caret : ahead && start == caret))
            sci(SCI_SETSEL, static_cast<unsigned long>(back ? end : start), back ? start : end);
    }
    const long eolMode = sci(SCI_GETEOLMODE);
    if (command == QsciCommand::Newline)
        sci(SCI_SETEOLMODE, static_cast<unsigned long>(newLineMode()));
    const QString text = event->text();
    if (!bound && text.size() == 2 && text[0].isHighSurrogate() && text[1].isLowSurrogate()) {
        // A character beyond the first 65,536 (an emoji): the control
        // would take its first half for no character at all, but reads a
        // composed one whole.
        QInputMethodEvent composed;
        composed.setCommitString(text);
        QsciScintilla::inputMethodEvent(&composed);
        event->accept();
    } else {
        QsciScintilla::keyPressEvent(event);
    }
    sci(SCI_SETEOLMODE, static_cast<unsigned long>(eolMode));
    keepOutsideNonchars(caret);
}

// The bytes of the noncharacter that holds the byte at pos, else pos to pos.
std::pair<long, long> SyntaxMemo::noncharAround(long pos) const {
    const long first = std::max(0L, pos - 3);
    const long last = std::min(sci(SCI_GETLENGTH), pos + 4);
    char near[7];
    for (long i = first; i < last; ++i)
        near[i - first] = char(sci(SCI_GETCHARAT, static_cast<unsigned long>(i)));
    for (long start = first; start <= pos && start < last; ++start) {
        const int n = noncharLength(QByteArrayView(near + (start - first), last - start));
        if (start + n > pos)
            return {start, start + n};
    }
    return {pos, pos};
}

// Carets and anchors inside a noncharacter go to its edge: after a key, on
// the side the caret moved to from caretBefore; after a click, the nearer
// one, on which a press and its release agree.
void SyntaxMemo::keepOutsideNonchars(std::optional<long> caretBefore) {
    auto outside = [&](long pos) {
        const auto [start, end] = noncharAround(pos);
        if (start == pos)
            return pos;
        const bool back = caretBefore ? pos < *caretBefore : pos - start < end - pos;
        return back ? start : end;
    };
    for (unsigned long n = 0, count = static_cast<unsigned long>(sci(SCI_GETSELECTIONS)); n < count; ++n) {
        const long caret = sci(SCI_GETSELECTIONNCARET, n);
        const long anchor = sci(SCI_GETSELECTIONNANCHOR, n);
        if (const long moved = outside(caret); moved != caret)
            sci(SCI_SETSELECTIONNCARET, n, moved);
        if (const long moved = outside(anchor); moved != anchor)
            sci(SCI_SETSELECTIONNANCHOR, n, moved);
    }
}

// The document's own line break, unless beside the bytes around the
// selection it would not make exactly one more line (an LF after a lone
// CR joins it into one CR LF, a CR before a lone LF likewise); then the
// first of CR LF, LF and CR that does.
int SyntaxMemo::newLineMode() const {
    const long start = sci(SCI_GETSELECTIONSTART);
    const long end = sci(SCI_GETSELECTIONEND);
    QByteArray before, after;
    if (start > 0)
        before += char(sci(SCI_GETCHARAT, static_cast<unsigned long>(start - 1)));
    if (end < sci(SCI_GETLENGTH))
        after += char(sci(SCI_GETCHARAT, static_cast<unsigned long>(end)));
    auto breaks = [](const QByteArray& bytes) { return bytes.count('\r') + bytes.count('\n') - bytes.count("\r\n"); };
    const qsizetype now = breaks(before + after);
    for (const pagetext::LineBreak lineBreak :
         {file_.format_.lineBreak, pagetext::LineBreak::CrLf, pagetext::LineBreak::Lf, pagetext::LineBreak::Cr})
        if (breaks(before + pagetext::withLineBreaks("\n", lineBreak) + after) == now + 1)
            return sciEolMode(lineBreak);
    return sciEolMode(file_.format_.lineBreak);
}

// ---- positions ----

// Positions are converted through the document's character index, made
// at the first conversion, counted from the start as far as conversions
// need it and kept up to date by each edit, so that a conversion counts at
// most a block of bytes once the blocks before it are counted.
const CharacterIndex& SyntaxMemo::index() const {
    settle();
    CharacterIndex& index = *file_.index_;
    if (!index.isBuilt())
        index.build(sci(SCI_GETLENGTH));
    return index;
}

std::function<QByteArrayView(long, long)> SyntaxMemo::reader() const {
    return [this](long from, long to) { return bytes(from, to); };
}

QByteArrayView SyntaxMemo::bytes(long from, long to) const {
    if (to <= from)
        return {};
    return QByteArrayView(reinterpret_cast<const char*>(sci(SCI_GETRANGEPOINTER, from, to - from)), to - from);
}

long SyntaxMemo::toByte(int pos) const {
    return index().toByte(pos, reader());
}

int SyntaxMemo::toChar(long byte) const {
    return int(index().toCharacter(byte, reader()));
}

void SyntaxMemo::updateLineNumberWidth() {
    setMarginWidth(0, QString(QString::number(lines()).size() + 1, QLatin1Char('0')));
}

// ---- appearance ----

void SyntaxMemo::setRightMargin(int column) {
    rightMargin_ = std::max(column, 0);
    placeRightMargin();
}

// QScintilla keeps the layout of the caret's line alone when lines are not
// wrapped: the lines shown are kept too, so that a paint that moves the
// selection or the caret (a search, a click) measures no line again whose
// text and styles stayed the same.
void SyntaxMemo::setWrapMode(WrapMode mode) {
    QsciScintilla::setWrapMode(mode);
    if (mode == WrapNone)
        sci(SCI_SETLAYOUTCACHE, SC_CACHE_PAGE);
}

void SyntaxMemo::setLexer(QsciLexer* lexer) {
    QsciScintilla::setLexer(lexer);
    if (lexer)
        connect(lexer, &QsciLexer::fontChanged, this, &SyntaxMemo::lexerFontChanged,
                Qt::UniqueConnection);
    placeRightMargin();
}

// The margin is measured in style 0 and the default style only; a lexer
// setting all its styles one by one would otherwise measure it each time.
void SyntaxMemo::lexerFontChanged(const QFont&, int style) {
    if (style == 0 || style == STYLE_DEFAULT)
        placeRightMargin();
}

// Scintilla counts the edge column in blanks of its default style, whose
// font may not be the text's and whose blank is narrower than the text's
// characters in a proportional font: the column is converted. Measuring
// loads the font of every style, so a hidden editor measures when it is
// shown.
void SyntaxMemo::placeRightMargin() {
    marginToPlace_ = false;
    if (rightMargin_ == 0) {
        setEdgeMode(EdgeNone);
        return;
    }
    if (!isVisible()) {
        marginToPlace_ = true;
        return;
    }
    constexpr int kSample = 100;
    const QByteArray blanks(kSample, ' '), zeros(kSample, '0');
    const double blank = double(SendScintilla(SCI_TEXTWIDTH, uintptr_t(STYLE_DEFAULT), blanks.constData()));
    const double column = double(SendScintilla(SCI_TEXTWIDTH, uintptr_t(0), zeros.constData()));
    setEdgeColumn(blank > 0 && column > 0 ? int(std::lround(rightMargin_ * column / blank)) : rightMargin_);
    setEdgeMode(EdgeLine);
}

void SyntaxMemo::showEvent(QShowEvent* event) {
    if (marginToPlace_)
        placeRightMargin();
    QsciScintilla::showEvent(event);
}

// ---- documents ----

FileObject SyntaxMemo::currentFile() const {
    settle();
    FileObject file = file_;
    file.modified_ = isModified();
    file.anchor_ = sci(SCI_GETANCHOR);
    file.caret_ = sci(SCI_GETCURRENTPOS);
    file.firstVisibleLine_ = int(sci(SCI_GETFIRSTVISIBLELINE));
    file.xOffset_ = int(sci(SCI_GETXOFFSET));
    return file;
}

void SyntaxMemo::showFile(const FileObject& file) {
    // An edit still to pass on belongs to the document shown now.
    settle();
    // Scintilla keeps the tab and indentation settings with each document;
    // they are the editor's, so they go along to the document shown.
    const unsigned int settings[][2] = {{SCI_GETTABWIDTH, SCI_SETTABWIDTH},
                                        {SCI_GETINDENT, SCI_SETINDENT},
                                        {SCI_GETUSETABS, SCI_SETUSETABS},
                                        {SCI_GETTABINDENTS, SCI_SETTABINDENTS},
                                        {SCI_GETBACKSPACEUNINDENTS, SCI_SETBACKSPACEUNINDENTS}};
    long values[std::size(settings)];
    for (std::size_t i = 0; i < std::size(settings); ++i)
        values[i] = sci(settings[i][0]);
    const std::shared_ptr<FileObject::Document> leaving = file_.document_;
    setDocument(file.document_->text);
    showRightToLeftApart(*this);
    if (leaving != file.document_) {
        // QScintilla takes a reference of its own to the document it stops
        // showing, given back when the last FileObject holding it goes; but
        // it keeps that reference when it shows the document again, and the
        // text would outlive its tab: it is given back here.
        leaving->aside = true;
        if (file.document_->aside) {
            sci(SCI_RELEASEDOCUMENT, 0, sci(SCI_GETDOCPOINTER));
            file.document_->aside = false;
        }
    }
    for (std::size_t i = 0; i < std::size(settings); ++i)
        sci(settings[i][1], static_cast<unsigned long>(values[i]));
    file_ = file;
    // Enter and pasted text take the document's own line break.
    sci(SCI_SETEOLMODE, sciEolMode(file_.format_.lineBreak));
    // Set without scrolling to the caret, which would lay its line out
    // (all of it, in a long line) before the first paint needs it.
    sci(SCI_SETCURRENTPOS, file.caret_);
    sci(SCI_SETANCHOR, file.anchor_);
    sci(SCI_SETFIRSTVISIBLELINE, file.firstVisibleLine_);
    sci(SCI_SETXOFFSET, file.xOffset_);
    updateLineNumberWidth();
    update();
}

bool SyntaxMemo::openFile(const QString& path, QString* error) {
    FileObject file;
    QByteArray utf8;
    if (!platform::loadUtf8File(path, file.format_, utf8, error))
        return false;
    file.path_ = path;
    showFile(file);
    sci(SCI_SETUNDOCOLLECTION, 0);
    // Room for the whole text at once, not grown step by step, and a sixth
    // more, as the control adds when it grows: the first key would
    // otherwise move the text and its styles into fresh memory, as long a
    // wait as filling them took here.
    sci(SCI_ALLOCATE, static_cast<unsigned long>(utf8.size() + utf8.size() / 6) + 1);
    sci(SCI_APPENDTEXT, utf8.size(), reinterpret_cast<long>(utf8.constData()));
    sci(SCI_SETUNDOCOLLECTION, 1);
    sci(SCI_EMPTYUNDOBUFFER);
    sci(SCI_SETSAVEPOINT);
    // The caret stands at the top already; going there would scroll to it
    // and lay its line out.
    return true;
}

bool SyntaxMemo::saveFile(const QString& path, QString* error) {
    settle();
    if (!platform::saveUtf8File(path, bytes(0, sci(SCI_GETLENGTH)), file_.format_, error))
        return false;
    file_.path_ = path;
    sci(SCI_SETSAVEPOINT);
    return true;
}

QByteArray SyntaxMemo::fileBytes() const {
    settle();
    return pagetext::encodeUtf8(bytes(0, sci(SCI_GETLENGTH)), file_.format_);
}

// ---- text ----

QString SyntaxMemo::textOf(long from, long to) const {
    QString text;
    decode(from, to, text);
    return text;
}

// Each line break as LF, as positions count it: decoded once, the CRs
// then taken out in place, so that a large text is not copied twice more.
void SyntaxMemo::decode(long from, long to, QString& text) const {
    decodeUtf8(bytes(from, to), text);
    qsizetype read = text.indexOf(QLatin1Char('\r'));
    if (read < 0)
        return;
    QChar* const units = text.data();
    const qsizetype size = text.size();
    qsizetype written = read;
    while (read < size) {
        // At a CR: an LF in its place, or in place of the CR LF.
        units[written++] = QLatin1Char('\n');
        read += read + 1 < size && units[read + 1] == QLatin1Char('\n') ? 2 : 1;
        const qsizetype next = QStringView(units + read, size - read).indexOf(QLatin1Char('\r'));
        const qsizetype end = next < 0 ? size : read + next;
        std::copy(units + read, units + end, units + written);
        written += end - read;
        read = end;
    }
    text.truncate(written);
}

QByteArray SyntaxMemo::withDocumentBreaks(const QString& text) const {
    return pagetext::withLineBreaks(text.toUtf8(), file_.format_.lineBreak);
}

QString SyntaxMemo::text() const {
    settle();
    return textOf(0, sci(SCI_GETLENGTH));
}

void SyntaxMemo::setText(const QString& text) {
    settle();
    replaceBytes(0, sci(SCI_GETLENGTH), withDocumentBreaks(text));
}

int SyntaxMemo::textLength() const {
    return int(index().characters(reader()));
}

QStringView SyntaxMemo::bytesAsUnits(int from, int to, QString& buffer) const {
    const long length = sci(SCI_GETLENGTH);
    const QByteArrayView utf8 = bytes(std::clamp<long>(from, 0, length), std::clamp<long>(to, 0, length));
    buffer.resize(utf8.size());
    QStringDecoder latin1(QStringConverter::Latin1);
    latin1.appendToBuffer(buffer.data(), utf8);
    return buffer;
}

int SyntaxMemo::bytePosition(int position) const {
    return int(toByte(position));
}

int SyntaxMemo::positionOfByte(int byte) const {
    return toChar(byte);
}

QString SyntaxMemo::textRange(int start, int length) const {
    QString text;
    return textRange(start, length, text).toString();
}

// Units, as text().mid(start, length) has them: a range that starts or
// ends between the halves of a surrogate pair holds the half within it.
QStringView SyntaxMemo::textRange(int start, int length, QString& buffer) const {
    start = std::max(start, 0);
    const long end = start + std::max<long>(length, 0);
    const long from = toByte(start);
    long to = toByte(int(std::min<long>(end, std::numeric_limits<int>::max())));
    // Within a pair (four bytes): decoded to its end, its second half cut off.
    if (toChar(to) < end && to < sci(SCI_GETLENGTH))
        to = std::min(to + 4, sci(SCI_GETLENGTH));
    decode(from, to, buffer);
    return QStringView(buffer).mid(start - toChar(from), end - start);
}

void SyntaxMemo::replaceBytes(long from, long to, const QByteArray& utf8) {
    sci(SCI_BEGINUNDOACTION);
    sci(SCI_SETTARGETRANGE, from, to);
    sci(SCI_REPLACETARGET, utf8.size(), reinterpret_cast<long>(utf8.constData()));
    sci(SCI_ENDUNDOACTION);
    finishEdit();
}

// ---- caret and selection ----

int SyntaxMemo::caretPosition() const {
    return toChar(sci(SCI_GETCURRENTPOS));
}

void SyntaxMemo::setCaretPosition(int pos) {
    sci(SCI_GOTOPOS, toByte(pos));
}

int SyntaxMemo::caretLine() const {
    return int(sci(SCI_LINEFROMPOSITION, sci(SCI_GETCURRENTPOS)));
}

int SyntaxMemo::caretColumn() const {
    const long caret = sci(SCI_GETCURRENTPOS);
    const long line = sci(SCI_LINEFROMPOSITION, caret);
    const long lineStart = sci(SCI_POSITIONFROMLINE, line);
    const long to = std::min(caret, sci(SCI_GETLINEENDPOSITION, line));
    // Counted within the line, without the index of the whole text: the
    // status bar asks at the first paint of a page just opened.
    return int(CharacterIndex::count(bytes(lineStart, to)));
}

int SyntaxMemo::selectionStart() const {
    return toChar(sci(SCI_GETSELECTIONSTART));
}

int SyntaxMemo::selectionLength() const {
    return toChar(sci(SCI_GETSELECTIONEND)) - selectionStart();
}

void SyntaxMemo::selectRange(int start, int length) {
    sci(SCI_SETSEL, toByte(start), toByte(start + std::max(length, 0)));
}

QString SyntaxMemo::selectedText() const {
    return textOf(sci(SCI_GETSELECTIONSTART), sci(SCI_GETSELECTIONEND));
}

// ---- editing ----

void SyntaxMemo::replaceSelection(const QString& text) {
    settle();
    const QByteArray utf8 = withDocumentBreaks(text);
    const long from = sci(SCI_GETSELECTIONSTART);
    replaceBytes(from, sci(SCI_GETSELECTIONEND), utf8);
    sci(SCI_GOTOPOS, from + utf8.size());
}

void SyntaxMemo::insertAt(int pos, const QString& text) {
    setCaretPosition(pos);
    replaceSelection(text);
}

void SyntaxMemo::deleteRange(int start, int length) {
    const long from = toByte(start);
    replaceBytes(from, toByte(start + std::max(length, 0)), QByteArray());
}

// The ranges from(i)..to(i) (ascending, in the text before the edits) as
// the edits that replace them, each handed to edit(first, last, shift),
// which returns how far it moves the text after it: ranges close together
// go in one edit, up to a size. An edit that takes line breaks away and
// puts them back costs the control, for each break, about half as much as
// an edit, and once about as much again: ranges on lines of their own are
// joined only where that saves more edits than it costs. Past the lines
// the highlighter has given a state, such an edit also has the control
// give a state to every line up to it, in memory it has never touched:
// there only runs of many ranges go across lines.
template <typename From, typename To, typename Edit>
void SyntaxMemo::forEachEdit(std::size_t n, From from, To to, Edit&& edit) const {
    long shift = 0; // how far the edits so far have moved the text after them
    // (Without a highlighter no line has a state, and none is given.)
    const long stateLines = sci(SCI_GETMAXLINESTATE);
    const long stated = stateLines > 0 && stateLines < sci(SCI_GETLINECOUNT) ? sci(SCI_POSITIONFROMLINE, stateLines)
                                                                             : std::numeric_limits<long>::max();
    // The line breaks between range i - 1 and range i, a CR LF as one (a
    // range never starts between them).
    auto breaks = [&](std::size_t i) {
        const QByteArrayView between = bytes(to(i - 1) + shift, from(i) + shift);
        if (between.isEmpty())
            return 0L;
        const char* const end = between.data() + between.size();
        long count = 0;
        for (const char* p = between.data(); (p = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)))); ++p)
            ++count;
        for (const char* p = between.data(); (p = static_cast<const char*>(std::memchr(p, '\r', std::size_t(end - p)))); ++p)
            count += p + 1 == end || p[1] != '\n';
        return count;
    };
    std::vector<long> gapBreaks; // of the ranges first + 1 .. last
    for (std::size_t first = 0; first < n;) {
        std::size_t last = first;
        long lines = 0;
        gapBreaks.clear();
        while (last + 1 < n && from(last + 1) - to(last) < kJoinedGap && to(last + 1) - from(first) <= kLongestEdit) {
            gapBreaks.push_back(breaks(++last));
            lines += gapBreaks.back();
        }
        const bool worth = 2 * long(last - first) > lines + 2 && (to(last) <= stated || last - first >= kRunPastStates);
        if (lines == 0 || worth) {
            shift += edit(first, last, shift);
        } else {
            // Too few for the lines they cross: joined within each line.
            std::size_t start = first;
            for (std::size_t i = first + 1; i <= last + 1; ++i) {
                if (i > last || gapBreaks[i - first - 1] != 0) {
                    shift += edit(start, i - 1, shift);
                    start = i;
                }
            }
        }
        first = last + 1;
    }
}

void SyntaxMemo::replaceRanges(const std::vector<int>& starts, int length, const QString& replacement) {
    settle();
    if (starts.empty())
        return;
    // The bytes of the positions, walking on from the first.
    const long walkStart = toByte(starts.front());
    const QByteArrayView rest = bytes(walkStart, sci(SCI_GETLENGTH));
    long byte = 0; // into rest
    long pos = starts.front();
    auto byteOf = [&](int target) {
        const CharacterIndex::Advance step =
            CharacterIndex::advance(rest.sliced(byte), byte > 0 ? rest[byte - 1] : '\0', target - pos);
        byte += step.bytes;
        pos += step.characters;
        return walkStart + byte;
    };
    auto step = std::make_shared<FileObject::RangesReplaced>();
    step->starts.reserve(starts.size());
    step->offsets.reserve(starts.size() + 1);
    step->offsets.push_back(0);
    for (const int start : starts) {
        const long oldStart = byteOf(start);
        const long oldEnd = byteOf(start + length);
        step->starts.push_back(int(oldStart));
        step->old.append(rest.sliced(oldStart - walkStart, oldEnd - oldStart));
        step->offsets.push_back(int(step->old.size()));
    }
    step->put = withDocumentBreaks(replacement);
    replaceSpans(std::move(step));
}

long SyntaxMemo::replaceByteRanges(std::vector<int> starts, int length, const QString& replacement) {
    settle();
    if (starts.empty())
        return 0;
    auto step = std::make_shared<FileObject::RangesReplaced>();
    step->oldLength = length;
    step->put = withDocumentBreaks(replacement);
    const QByteArrayView span = bytes(starts.front(), starts.back() + long(length));
    step->old.reserve(qsizetype(starts.size()) * length);
    for (const int start : starts)
        step->old.append(span.sliced(start - starts.front(), length));
    const long end = starts.back() + long(starts.size()) * (step->put.size() - length) + length;
    step->starts = std::move(starts);
    replaceSpans(std::move(step));
    return end;
}

// The edits are passed on as one (quietly), as the step is when undone or
// redone: each would otherwise cost a notice to every listener. The
// control's undo history gets a step that holds no edit of its own, only
// the step's number: what the history would copy of each edit (both the
// text taken out and the text put in, and a record of each in memory that
// grows as they come) the step keeps once, and its edits are made again
// when it is undone or redone.
void SyntaxMemo::replaceSpans(std::shared_ptr<FileObject::RangesReplaced> step) {
    FileObject::Document& document = *file_.document_;
    const int number = document.nextReplaced++;
    const FileObject::Bookmarks before = file_.bookmarks_;
    const bool saved = !sci(SCI_GETMODIFY);
    beginQuietly(step->oldStart(0), step->oldEnd(step->size() - 1));
    editRanges(*step, false);
    sci(SCI_BEGINUNDOACTION);
    sci(SCI_ADDUNDOACTION, static_cast<unsigned long>(number), 0);
    sci(SCI_ENDUNDOACTION);
    // The control tells of leaving the saved text only for edits it records.
    if (saved)
        emit SCN_SAVEPOINTLEFT();
    endQuietly(SC_PERFORMED_USER);
    file_.bookmarks_ = before;
    for (long& offset : file_.bookmarks_.numbered)
        if (offset >= 0)
            offset = step->forward(offset);
    for (auto& named : file_.bookmarks_.named)
        named.second = step->forward(named.second);
    document.replaced.emplace(number, std::move(step));
}

// Puts the step's replacement in place of its ranges (back: their old
// bytes in place of the replacements), ranges close together in one edit
// with the text between them copied as it is, the control's undo history
// left as it is. Returns where the first edit and the last end then.
std::pair<long, long> SyntaxMemo::editRanges(const FileObject::RangesReplaced& step, bool back) {
    const long putSize = step.put.size();
    auto from = [&](std::size_t i) { return back ? step.newStart(i) : step.oldStart(i); };
    auto to = [&](std::size_t i) { return back ? step.newStart(i) + putSize : step.oldEnd(i); };
    auto put = [&](std::size_t i) {
        return back ? QByteArrayView(step.old).sliced(step.oldOffset(i), step.oldOffset(i + 1) - step.oldOffset(i))
                    : QByteArrayView(step.put);
    };
    // The control's scroll bars are left alone while the edits change its
    // lines: each change of their range would have the window lay itself
    // out again, once for each, after the edits.
    const std::pair<int, int> rangesBefore[] = {{verticalScrollBar()->minimum(), verticalScrollBar()->maximum()},
                                                {horizontalScrollBar()->minimum(), horizontalScrollBar()->maximum()}};
    std::pair<long, long> ends{-1, -1};
    sci(SCI_SETUNDOCOLLECTION, 0);
    {
        const QSignalBlocker vertical(verticalScrollBar());
        const QSignalBlocker horizontal(horizontalScrollBar());
        QByteArray edited;
        forEachEdit(step.size(), from, to, [&](std::size_t first, std::size_t last, long shift) {
            const long start = from(first) + shift;
            const long end = to(last) + shift;
            const QByteArrayView old = bytes(start, end);
            qsizetype size = 0;
            for (std::size_t i = first; i <= last; ++i)
                size += put(i).size() + (i > first ? from(i) - to(i - 1) : 0);
            edited.resize(size);
            char* out = edited.data();
            for (std::size_t i = first; i <= last; ++i) {
                if (i > first) {
                    const QByteArrayView between = old.sliced(to(i - 1) - from(first), from(i) - to(i - 1));
                    out = std::copy(between.begin(), between.end(), out);
                }
                const QByteArrayView in = put(i);
                out = std::copy(in.begin(), in.end(), out);
            }
            sci(SCI_SETTARGETRANGE, static_cast<unsigned long>(start), end);
            sci(SCI_REPLACETARGET, static_cast<unsigned long>(edited.size()), reinterpret_cast<long>(edited.constData()));
            if (ends.first < 0)
                ends.first = start + edited.size();
            ends.second = start + edited.size();
            return long(edited.size()) - (end - start);
        });
    }
    sci(SCI_SETUNDOCOLLECTION, 1);
    // Once, where the edits changed a range.
    for (QScrollBar* bar : {verticalScrollBar(), horizontalScrollBar()}) {
        if (rangesBefore[bar == verticalScrollBar() ? 0 : 1] != std::pair(bar->minimum(), bar->maximum()))
            emit bar->rangeChanged(bar->minimum(), bar->maximum());
    }
    return ends;
}

// Edits from..to (and around it) that the control makes while it tells no
// one, passed on once made as the deletion of from..to and the insertion
// of what stands there then, as the control would tell of one edit.
void SyntaxMemo::beginQuietly(long from, long to) {
    settle();
    const bool heard = accessibilityListens();
    const auto [heardFrom, past] = heard ? heardSpan(from, to) : std::pair<long, long>(from, 0);
    quiet_ = {from, to, sci(SCI_GETLENGTH), sci(SCI_LINEFROMPOSITION, to) - sci(SCI_LINEFROMPOSITION, from),
              heard, heardFrom, past, heard ? textOf(heardFrom, to + past) : QString(), sci(SCI_GETMODEVENTMASK)};
    sci(SCI_SETMODEVENTMASK, 0);
}

void SyntaxMemo::endQuietly(int flags) {
    if (!quiet_)
        return;
    const QuietEdit edit = *std::exchange(quiet_, std::nullopt);
    sci(SCI_SETMODEVENTMASK, static_cast<unsigned long>(edit.mask));
    const long to = edit.to + sci(SCI_GETLENGTH) - edit.length;
    file_.index_->replace(edit.from, edit.to - edit.from, to - edit.from, reader());
    if (edit.heard && accessibilityListens())
        reportChange(edit.heardFrom, edit.before, to + edit.past);
    const int line = int(sci(SCI_LINEFROMPOSITION, edit.from));
    emit SCN_MODIFIED(int(edit.from), SC_MOD_DELETETEXT | flags, nullptr, int(edit.to - edit.from), int(-edit.lines),
                      line, 0, 0, 0, 0);
    emit SCN_MODIFIED(int(edit.from), SC_MOD_INSERTTEXT | flags, nullptr, int(to - edit.from),
                      int(sci(SCI_LINEFROMPOSITION, to) - line), line, 0, 0, 0, 0);
}

// The control has undone or redone a replaceRanges step, which holds no
// edit of its own: the step's edits are made once the control is done
// (it takes none while it undoes), before the editor answers anything,
// after the key or the call that undid it, or at the latest when the
// events queued now are handled.
void SyntaxMemo::undoneOrRedone(int token, bool undone) {
    finishEdit();
    if (!file_.document_->replaced.count(token))
        return;
    replay_ = {token, undone};
    QMetaObject::invokeMethod(this, [this] { replayStep(); }, Qt::QueuedConnection);
}

void SyntaxMemo::replayStep() {
    if (!replay_)
        return;
    const int token = replay_->first;
    const bool undone = replay_->second;
    replay_.reset();
    const auto found = file_.document_->replaced.find(token);
    if (found == file_.document_->replaced.end())
        return;
    const std::shared_ptr<const FileObject::RangesReplaced> step = found->second;
    const std::size_t last = step->size() - 1;
    const FileObject::Bookmarks before = file_.bookmarks_;
    beginQuietly(step->oldStart(0), undone ? step->newStart(last) + step->put.size() : step->oldEnd(last));
    const auto [firstEnd, lastEnd] = editRanges(*step, undone);
    endQuietly(undone ? SC_PERFORMED_UNDO : SC_PERFORMED_REDO);
    file_.bookmarks_ = before;
    auto move = [&](long offset) { return undone ? step->back(offset) : step->forward(offset); };
    for (long& offset : file_.bookmarks_.numbered)
        if (offset >= 0)
            offset = move(offset);
    for (auto& named : file_.bookmarks_.named)
        named.second = move(named.second);
    // The caret where the control leaves it after its own edits: undone, at
    // the end of the first edit, redone, of the last.
    const long caret = undone ? firstEnd : lastEnd;
    sci(SCI_SETSEL, static_cast<unsigned long>(caret), caret);
}

void SyntaxMemo::undo() {
    settle();
    QsciScintilla::undo();
    settle();
}

void SyntaxMemo::redo() {
    settle();
    QsciScintilla::redo();
    settle();
}

// Inside a replaced range: its start. After it: moved by what the ranges
// up to it added or took away.
long FileObject::RangesReplaced::forward(long offset) const {
    const auto after = std::upper_bound(starts.begin(), starts.end(), offset, [](long o, int s) { return o < s; });
    if (after == starts.begin())
        return offset;
    const std::size_t i = std::size_t(after - starts.begin()) - 1;
    return offset < oldEnd(i) ? newStart(i) : offset - oldEnd(i) + newStart(i) + put.size();
}

long FileObject::RangesReplaced::back(long offset) const {
    // The first range whose replacement starts after offset.
    std::size_t lo = 0;
    for (std::size_t hi = size(); lo < hi;) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (newStart(mid) <= offset)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo == 0)
        return offset;
    const std::size_t i = lo - 1;
    return offset < newStart(i) + put.size() ? oldStart(i) : offset - newStart(i) - put.size() + oldEnd(i);
}

int SyntaxMemo::find(const QString& text, int from, FindFlags flags) const {
    if (text.isEmpty())
        return -1;
    const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    // The control folds the case of ASCII letters only, and the buffer's
    // line breaks need not be LF.
    if ((!ascii && !(flags & MatchCase)) || text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')))
        return findInText(text, from, flags);
    const QByteArray utf8 = text.toUtf8();
    int sciFlags = 0;
    if (flags & MatchCase)
        sciFlags |= SCFIND_MATCHCASE;
    if (flags & WholeWord)
        sciFlags |= SCFIND_WHOLEWORD;
    // The target is QScintilla's search range, not the selection.
    const long oldTargetStart = sci(SCI_GETTARGETSTART);
    const long oldTargetEnd = sci(SCI_GETTARGETEND);
    const long start = toByte(from);
    sci(SCI_SETSEARCHFLAGS, sciFlags);
    sci(SCI_SETTARGETRANGE, start, flags & Backward ? 0 : sci(SCI_GETLENGTH));
    const long found = sci(SCI_SEARCHINTARGET, utf8.size(), reinterpret_cast<long>(utf8.constData()));
    sci(SCI_SETTARGETRANGE, oldTargetStart, oldTargetEnd);
    return found < 0 ? -1 : toChar(found);
}

// The search on the text as a QString.
int SyntaxMemo::findInText(const QString& needle, int from, FindFlags flags) const {
    const QString all = text();
    const Qt::CaseSensitivity cs = flags & MatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const QString lfNeedle = pagetext::toLf(needle);
    const qsizetype n = lfNeedle.size();
    auto isWordChar = [&all](qsizetype i) {
        return i >= 0 && i < all.size() && (all[i].isLetterOrNumber() || all[i] == QLatin1Char('_'));
    };
    auto fits = [&](qsizetype pos) {
        return !(flags & WholeWord) || (!isWordChar(pos - 1) && !isWordChar(pos + n));
    };
    from = std::clamp(from, 0, int(all.size()));
    if (flags & Backward) {
        qsizetype pos = from - n;
        while (pos >= 0) {
            pos = all.lastIndexOf(lfNeedle, pos, cs);
            if (pos < 0 || fits(pos))
                return int(pos);
            --pos;
        }
        return -1;
    }
    for (qsizetype pos = all.indexOf(lfNeedle, from, cs); pos >= 0; pos = all.indexOf(lfNeedle, pos + 1, cs)) {
        if (fits(pos))
            return int(pos);
    }
    return -1;
}

// ---- bookmarks ----

// Offsets move with the text: an insertion at or before a bookmark pushes
// it on; a deletion around it pulls it to where the deletion began.
void SyntaxMemo::trackEdit(int position, int type, int length) {
    const bool inserted = type & SC_MOD_INSERTTEXT;
    if (!inserted && !(type & SC_MOD_DELETETEXT))
        return;
    auto move = [&](long& offset) {
        if (offset < 0 || offset < position)
            return;
        if (inserted)
            offset += length;
        else
            offset = std::max<long>(position, offset - length);
    };
    for (long& offset : file_.bookmarks_.numbered)
        move(offset);
    for (auto& named : file_.bookmarks_.named)
        move(named.second);
}

void SyntaxMemo::setBookmark(int n) {
    if (n >= 0 && n < int(file_.bookmarks_.numbered.size()))
        file_.bookmarks_.numbered[std::size_t(n)] = sci(SCI_GETCURRENTPOS);
}

bool SyntaxMemo::isBookmarkSet(int n) const {
    return n >= 0 && n < int(file_.bookmarks_.numbered.size())
           && file_.bookmarks_.numbered[std::size_t(n)] >= 0;
}

void SyntaxMemo::gotoBookmark(int n) {
    if (!isBookmarkSet(n))
        return;
    const long offset = file_.bookmarks_.numbered[std::size_t(n)];
    sci(SCI_GOTOPOS, offset);
    const long line = sci(SCI_LINEFROMPOSITION, offset);
    sci(SCI_SETFIRSTVISIBLELINE, std::max<long>(0, line - sci(SCI_LINESONSCREEN) / 2));
}

void SyntaxMemo::addNamedBookmark(const QString& name, int position) {
    auto& named = file_.bookmarks_.named;
    named.removeIf([&](const auto& b) { return b.first == name; });
    named.append({name, toByte(position)});
}

QStringList SyntaxMemo::namedBookmarks() const {
    QStringList names;
    for (const auto& b : file_.bookmarks_.named)
        names.append(b.first);
    return names;
}

int SyntaxMemo::namedBookmarkPosition(const QString& name) const {
    for (const auto& b : file_.bookmarks_.named)
        if (b.first == name)
            return toChar(b.second);
    return -1;
}

void SyntaxMemo::gotoNamedBookmark(const QString& name) {
    const int pos = namedBookmarkPosition(name);
    if (pos >= 0)
        setCaretPosition(pos);
}

// ---- other ----

void SyntaxMemo::setContextMenu(QMenu* menu) {
    contextMenu_ = menu;
}

void SyntaxMemo::contextMenuEvent(QContextMenuEvent* event) {
    if (!contextMenu_) {
        QsciScintilla::contextMenuEvent(event);
        return;
    }
    contextMenu_->popup(event->globalPos());
    event->accept();
}

void SyntaxMemo::dragEnterEvent(QDragEnterEvent* event) {
    if (localFiles(event->mimeData()).isEmpty())
        QsciScintilla::dragEnterEvent(event);
    else
        event->acceptProposedAction();
}

void SyntaxMemo::dragMoveEvent(QDragMoveEvent* event) {
    if (localFiles(event->mimeData()).isEmpty())
        QsciScintilla::dragMoveEvent(event);
    else
        event->acceptProposedAction();
}

void SyntaxMemo::dropEvent(QDropEvent* event) {
    const QStringList paths = localFiles(event->mimeData());
    if (paths.isEmpty()) {
        QsciScintilla::dropEvent(event);
        return;
    }
    event->acceptProposedAction();
    emit filesDropped(paths);
}

bool SyntaxMemo::print(MemoPrinter& printer, bool selectionOnly) {
    settle();
    printer.setDocName(QFileInfo(path()).fileName());
    if (!selectionOnly) {
        sci(SCI_SETPRINTCOLOURMODE, SC_PRINT_BLACKONWHITE);
        // The right margin's line guides the typing; it is not printed.
        const long edge = sci(SCI_GETEDGEMODE);
        sci(SCI_SETEDGEMODE, EDGE_NONE);
        // The control prints right-to-left letters in their boxes, not the
        // blanks the editor draws them over.
        showRightToLeftApart(*this);
        const bool printed = printer.printRange(this) && printer.printerState() != QPrinter::Error;
        sci(SCI_SETEDGEMODE, static_cast<unsigned long>(edge));
        return printed;
    }
    // QScintilla's printer prints the line after the last one asked for as
    // well. The lines up to the selection's last go to a scratch editor,
    // those of the selection with their styles, and it prints from the
    // selection's first line to its end, under the same line numbers. A
    // selection that ends at the start of a line does not take that line.
    const long start = sci(SCI_GETSELECTIONSTART);
    const long end = sci(SCI_GETSELECTIONEND);
    const long first = sci(SCI_LINEFROMPOSITION, start);
    long last = sci(SCI_LINEFROMPOSITION, end);
    if (last > first && sci(SCI_POSITIONFROMLINE, last) == end)
        --last;
    const long from = sci(SCI_POSITIONFROMLINE, first);
    const long to = sci(SCI_GETLINEENDPOSITION, last);
    // Styled whole: asked through the control, a highlighter of its own
    // may style only what the window shows.
    if (auto* custom = qobject_cast<QsciLexerCustom*>(lexer()))
        custom->styleText(int(from), int(to));
    else
        sci(SCI_COLOURISE, static_cast<unsigned long>(from), to);

    QsciScintilla scratch;
    auto put = [&scratch](unsigned int msg, unsigned long wParam = 0, long lParam = 0) {
        return scratch.SendScintilla(msg, wParam, lParam);
    };
    put(SCI_SETCODEPAGE, SC_CP_UTF8);
    showRightToLeftApart(scratch);
    keepBoxesInTheirLines(scratch);
    put(SCI_SETTABWIDTH, static_cast<unsigned long>(sci(SCI_GETTABWIDTH)));
    for (unsigned long style = 0; style <= STYLE_MAX; ++style) {
        QByteArray font(256, '\0');
        SendScintilla(SCI_STYLEGETFONT, style, font.data());
        scratch.SendScintilla(SCI_STYLESETFONT, style, font.constData());
        const unsigned int attributes[][2] = {{SCI_STYLEGETSIZEFRACTIONAL, SCI_STYLESETSIZEFRACTIONAL},
                                              {SCI_STYLEGETWEIGHT, SCI_STYLESETWEIGHT},
                                              {SCI_STYLEGETITALIC, SCI_STYLESETITALIC},
                                              {SCI_STYLEGETUNDERLINE, SCI_STYLESETUNDERLINE},
                                              {SCI_STYLEGETCHARACTERSET, SCI_STYLESETCHARACTERSET},
                                              {SCI_STYLEGETCASE, SCI_STYLESETCASE}};
        for (const auto& [get, set] : attributes)
            put(set, style, sci(get, style));
    }
    for (unsigned long margin = 0; margin < 5; ++margin) {
        put(SCI_SETMARGINTYPEN, margin, sci(SCI_GETMARGINTYPEN, margin));
        put(SCI_SETMARGINWIDTHN, margin, sci(SCI_GETMARGINWIDTHN, margin));
    }
    const QByteArrayView text = bytes(0, to);
    put(SCI_APPENDTEXT, static_cast<unsigned long>(text.size()), reinterpret_cast<long>(text.data()));
    QByteArray styles(to - from, '\0');
    for (long pos = from; pos < to; ++pos)
        styles[qsizetype(pos - from)] = char(sci(SCI_GETSTYLEAT, static_cast<unsigned long>(pos)));
    put(SCI_STARTSTYLING, static_cast<unsigned long>(from));
    put(SCI_SETSTYLINGEX, static_cast<unsigned long>(styles.size()), reinterpret_cast<long>(styles.constData()));
    put(SCI_SETPRINTCOLOURMODE, SC_PRINT_BLACKONWHITE);
    return printer.printRange(&scratch, int(first), -1) && printer.printerState() != QPrinter::Error;
}

} // namespace editor
