#include "editor/SyntaxMemo.h"

#include <Qsci/qscicommandset.h>
#include <Qsci/qscilexer.h>
#include <QContextMenuEvent>
#include <QDate>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QStringDecoder>
#include <QUrl>
#include <algorithm>
#include <cmath>

namespace platform {

namespace {

const QColor kNavy(0, 0, 128);

// QScintilla's bindings that would surprise an author (duplicating,
// cutting, swapping and lower-casing lines); Ctrl+D is also the menu's Delete.
constexpr int ctrl(Qt::Key key) {
    return QKeyCombination(Qt::ControlModifier, key).toCombined();
}
const int kSurprisingKeys[] = {ctrl(Qt::Key_D), ctrl(Qt::Key_L), ctrl(Qt::Key_T), ctrl(Qt::Key_U)};

// CR LF and lone CR become LF.
QByteArray lfUtf8(const QString& text) {
    return toLf(text).toUtf8();
}

// QString::fromUtf8 drops a U+FEFF at the start; the text keeps it, as the
// file does.
QString fromUtf8(const char* data, long length) {
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder(QByteArrayView(data, length));
}

QStringList localFiles(const QMimeData* data) {
    QStringList paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    return paths;
}

} // namespace

// ---- FileObject ----

FileObject::FileObject() : path_(QStringLiteral("<No name>")) {}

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

SyntaxMemo::SyntaxMemo(QWidget* parent) : QsciScintilla(parent) {
    file_.document_->text = document();
    setUtf8(true);
    setEolMode(EolUnix);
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

    setWrapMode(WrapNone);
    sci(SCI_SETHSCROLLBAR, 1);
    sci(SCI_SETSCROLLWIDTHTRACKING, 1);
    setSelectionForegroundColor(Qt::white);
    setSelectionBackgroundColor(kNavy);

    for (const int key : kSurprisingKeys)
        releaseKey(QKeyCombination::fromCombined(key));

    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char*, int length, int, int, int, int, int, int) {
                trackEdit(position, type, length);
            });
    // Notifications only of what this class and QScintilla act on (text
    // changes, and folding for QScintilla): styling and line states would
    // otherwise send one for every line the highlighter touches.
    sci(SCI_SETMODEVENTMASK, SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT | SC_MOD_CHANGEFOLD);
}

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

// Positions are converted through the document's UTF-16 line index, so a
// conversion costs a look-up, not a walk over the text. The index is made
// on the first conversion, not on load: keeping it up to date while a
// large file streams in costs more than building it once.
void SyntaxMemo::ensureCharacterIndex() const {
    if (!(sci(SCI_GETLINECHARACTERINDEX) & SC_LINECHARACTERINDEX_UTF16))
        sci(SCI_ALLOCATELINECHARACTERINDEX, SC_LINECHARACTERINDEX_UTF16);
}

long SyntaxMemo::toByte(int pos) const {
    if (pos <= 0)
        return 0;
    if (pos >= textLength())
        return sci(SCI_GETLENGTH);
    ensureCharacterIndex();
    const long line = sci(SCI_LINEFROMINDEXPOSITION, pos, SC_LINECHARACTERINDEX_UTF16);
    const long lineStart = sci(SCI_POSITIONFROMLINE, line);
    const long lineChars = sci(SCI_INDEXPOSITIONFROMLINE, line, SC_LINECHARACTERINDEX_UTF16);
    const long byte = sci(SCI_POSITIONRELATIVECODEUNITS, lineStart, pos - lineChars);
    // Between the two halves of a surrogate pair: the start of the pair.
    if (byte == 0 && pos > lineChars)
        return sci(SCI_POSITIONRELATIVECODEUNITS, lineStart, pos - lineChars - 1);
    return byte;
}

int SyntaxMemo::toChar(long byte) const {
    ensureCharacterIndex();
    const long line = sci(SCI_LINEFROMPOSITION, byte);
    const long lineStart = sci(SCI_POSITIONFROMLINE, line);
    return int(sci(SCI_INDEXPOSITIONFROMLINE, line, SC_LINECHARACTERINDEX_UTF16)
               + sci(SCI_COUNTCODEUNITS, lineStart, byte));
}

void SyntaxMemo::updateLineNumberWidth() {
    setMarginWidth(0, QString(QString::number(lines()).size() + 1, QLatin1Char('0')));
}

// ---- appearance ----

void SyntaxMemo::setRightMargin(int column) {
    rightMargin_ = std::max(column, 0);
    placeRightMargin();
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
    FileObject file = file_;
    file.modified_ = isModified();
    file.anchor_ = sci(SCI_GETANCHOR);
    file.caret_ = sci(SCI_GETCURRENTPOS);
    file.firstVisibleLine_ = int(sci(SCI_GETFIRSTVISIBLELINE));
    file.xOffset_ = int(sci(SCI_GETXOFFSET));
    return file;
}

void SyntaxMemo::showFile(const FileObject& file) {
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
    sci(SCI_SETSEL, file.anchor_, file.caret_);
    sci(SCI_SETFIRSTVISIBLELINE, file.firstVisibleLine_);
    sci(SCI_SETXOFFSET, file.xOffset_);
    updateLineNumberWidth();
    update();
}

bool SyntaxMemo::openFile(const QString& path, QString* error) {
    FileObject file;
    QByteArray utf8;
    if (!loadUtf8File(path, file.format_, utf8, error))
        return false;
    file.path_ = path;
    showFile(file);
    sci(SCI_SETUNDOCOLLECTION, 0);
    // Room for the whole text at once, not grown step by step.
    sci(SCI_ALLOCATE, static_cast<unsigned long>(utf8.size()) + 1);
    sci(SCI_APPENDTEXT, utf8.size(), reinterpret_cast<long>(utf8.constData()));
    sci(SCI_SETUNDOCOLLECTION, 1);
    sci(SCI_EMPTYUNDOBUFFER);
    sci(SCI_SETSAVEPOINT);
    sci(SCI_GOTOPOS, 0);
    return true;
}

bool SyntaxMemo::saveFile(const QString& path, QString* error) {
    const long length = sci(SCI_GETLENGTH);
    const auto* data = reinterpret_cast<const char*>(sci(SCI_GETCHARACTERPOINTER));
    if (!saveUtf8File(path, QByteArrayView(data, length), file_.format_, error))
        return false;
    file_.path_ = path;
    sci(SCI_SETSAVEPOINT);
    return true;
}

// ---- text ----

QString SyntaxMemo::text() const {
    const long length = sci(SCI_GETLENGTH);
    const auto* data = reinterpret_cast<const char*>(sci(SCI_GETCHARACTERPOINTER));
    return fromUtf8(data, length);
}

void SyntaxMemo::setText(const QString& text) {
    replaceBytes(0, sci(SCI_GETLENGTH), lfUtf8(text));
}

int SyntaxMemo::textLength() const {
    return toChar(sci(SCI_GETLENGTH));
}

QString SyntaxMemo::textRange(int start, int length) const {
    const long from = toByte(start);
    const long to = toByte(start + std::max(length, 0));
    const auto* data = reinterpret_cast<const char*>(sci(SCI_GETRANGEPOINTER, from, to - from));
    return fromUtf8(data, to - from);
}

void SyntaxMemo::replaceBytes(long from, long to, const QByteArray& utf8) {
    sci(SCI_BEGINUNDOACTION);
    sci(SCI_SETTARGETRANGE, from, to);
    sci(SCI_REPLACETARGET, utf8.size(), reinterpret_cast<long>(utf8.constData()));
    sci(SCI_ENDUNDOACTION);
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
    return int(sci(SCI_COUNTCODEUNITS, sci(SCI_POSITIONFROMLINE, sci(SCI_LINEFROMPOSITION, caret)), caret));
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
    const long from = sci(SCI_GETSELECTIONSTART);
    const long to = sci(SCI_GETSELECTIONEND);
    const auto* data = reinterpret_cast<const char*>(sci(SCI_GETRANGEPOINTER, from, to - from));
    return fromUtf8(data, to - from);
}

// ---- editing ----

void SyntaxMemo::replaceSelection(const QString& text) {
    const QByteArray utf8 = lfUtf8(text);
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

int SyntaxMemo::find(const QString& text, int from, FindFlags flags) const {
    if (text.isEmpty())
        return -1;
    const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (!ascii && !(flags & MatchCase))
        return findFolded(text, from, flags);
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

// QScintilla folds the case of ASCII letters only; other letters are
// compared on the text as a QString.
int SyntaxMemo::findFolded(const QString& needle, int from, FindFlags flags) const {
    const QString all = text();
    const qsizetype n = needle.size();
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
            pos = all.lastIndexOf(needle, pos, Qt::CaseInsensitive);
            if (pos < 0 || fits(pos))
                return int(pos);
            --pos;
        }
        return -1;
    }
    for (qsizetype pos = all.indexOf(needle, from, Qt::CaseInsensitive); pos >= 0;
         pos = all.indexOf(needle, pos + 1, Qt::CaseInsensitive)) {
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
    printer.setDocName(QFileInfo(path()).fileName());
    sci(SCI_SETPRINTCOLOURMODE, SC_PRINT_BLACKONWHITE);
    int from = -1;
    int to = -1;
    if (selectionOnly) {
        from = int(sci(SCI_LINEFROMPOSITION, sci(SCI_GETSELECTIONSTART)));
        to = int(sci(SCI_LINEFROMPOSITION, sci(SCI_GETSELECTIONEND)));
    }
    return printer.printRange(this, from, to);
}

} // namespace platform
