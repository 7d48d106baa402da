#include "editor/RightToLeft.h"
#include "pagetext/Utf8.h"

#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>
#include <QFontMetricsF>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <QVarLengthArray>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace editor {

namespace {

using Sci = QsciScintillaBase;

// The control measures a stretch of text of one style as a paragraph of
// its own, whose direction its first strong character decides, and takes
// the cursor's place after its last character for the stretch's width:
// for a stretch that begins right-to-left that is its left edge, so what
// follows was drawn over it. Right-to-left characters are shown apart
// instead, each in room of its own width in the order they are stored:
// the control lays each out as it lays out a control character, whose
// text is kept left-to-right by marks around it, and draws it in a box,
// over which the editor draws the letter whole (RightToLeftPainter). The
// marks that make text right-to-left are shown by their names, as control
// characters are.
const std::pair<char32_t, const char*> kRightToLeftMarks[] = {
    {0x061C, "ALM"}, {0x200F, "RLM"}, {0x202B, "RLE"}, {0x202E, "RLO"}, {0x2067, "RLI"}, {0x2068, "FSI"}};

// What the control adds to the width of a control character's text.
constexpr int kBoxPadding = 3;

// The right-to-left scripts' blocks, first and last code point.
constexpr std::pair<char32_t, char32_t> kRightToLeftBlocks[] = {
    {0x0590, 0x08FF}, {0xFB1D, 0xFDFF}, {0xFE70, 0xFEFE}, {0x10800, 0x10FFF}, {0x1E800, 0x1EFFF}};

// The first byte of any of them in UTF-8; the bytes below it begin none.
constexpr unsigned char kFirstRightToLeftByte = 0xD6;

// Bytes read before the first character shown, for the letter its marks
// belong to.
constexpr long kMarksBefore = 64;

// The letters and signs of the right-to-left scripts' blocks.
bool isRightToLeftLetter(char32_t c) {
    bool inBlock = false;
    for (const auto& [first, last] : kRightToLeftBlocks)
        inBlock = inBlock || (c >= first && c <= last);
    return inBlock && c != 0x061C && QChar::category(c) != QChar::Other_NotAssigned;
}

// A vowel mark, point or other sign drawn on the letter before it.
bool isCombiningMark(char32_t c) {
    const QChar::Category category = QChar::category(c);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
           || category == QChar::Mark_Enclosing;
}

// The UTF-8 bytes of c, NUL-terminated, at out; how many, NUL left out.
int utf8Of(char32_t c, char* out) {
    const int n = int(pagetext::writeUtf8(out, c) - out);
    out[n] = '\0';
    return n;
}

// The character that the UTF-8 bytes at p (n of them) begin with, and its
// length in bytes; length 0 when they begin with none.
std::pair<char32_t, int> decodeUtf8(const unsigned char* p, long n) {
    const pagetext::Utf8Character u = pagetext::utf8At(p, n);
    return u.valid ? std::pair{u.c, u.length} : std::pair{char32_t(0), 0};
}

// A colour as the control gives it.
QColor bgrColour(long bgr) {
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

// Shaped letters kept for a font, at most; then they are shaped anew.
constexpr qsizetype kShapedKept = 8192;

// The blanks that make up a letter's room: the narrowest first, the space
// last, each in UTF-8.
constexpr const char* kFineBlanks[] = {"\u200A", "\u2006", "\u2009", "\u2005", "\u2004", " "};

// The code points whose letters are shown as blanks together.
constexpr char32_t kBlanksStretch = 128;

// Spaces in a letter's room at most, whatever the font says.
constexpr int kMostSpaces = 32;

// What a letter's box holds while the control paints: a character of no
// width that it draws as nothing (setBoxes).
constexpr const char* kEmptyBox = "\xEF\xBB\xBF";

// Paints that keep the blanks in the boxes at most, after paints that
// found a box measured while the boxes were empty.
constexpr int kMostPaintsWithBlanks = 64;

QByteArray utf8Bytes(char32_t c) {
    char bytes[5];
    return QByteArray(bytes, utf8Of(c, bytes));
}

// A letter as the control shows it apart: between left-to-right marks.
QByteArray shownApart(char32_t c) {
    const QByteArray mark = utf8Bytes(0x200E);
    return mark + utf8Bytes(c) + mark;
}

} // namespace

void showRightToLeftApart(QsciScintillaBase& control) {
    // Each character and what shows for it, NUL-terminated, one after the
    // other: made once, at the first editor, straight from the code points
    // (thousands of them), as every document an editor shows hands them
    // over. A letter shows between left-to-right marks.
    static const QByteArray shown = [] {
        QByteArray all;
        char character[5], mark[5];
        const int markLength = utf8Of(0x200E, mark); // as shownApart has it
        for (const auto& [c, name] : kRightToLeftMarks) {
            all.append(character, utf8Of(c, character) + 1);
            all.append(name, qsizetype(std::strlen(name)) + 1);
        }
        all.reserve(all.size() + 4096 * 18);
        for (const auto& [first, last] : kRightToLeftBlocks)
            for (char32_t c = first; c <= last; ++c)
                if (isRightToLeftLetter(c)) {
                    const int length = utf8Of(c, character);
                    all.append(character, length + 1);
                    all.append(mark, markLength).append(character, length).append(mark, markLength).append('\0');
                }
        return all;
    }();
    for (const char* p = shown.constData(); p < shown.constData() + shown.size();) {
        const char* text = p + std::strlen(p) + 1;
        control.SendScintilla(Sci::SCI_SETREPRESENTATION, p, text);
        p = text + std::strlen(text) + 1;
    }
}

void keepBoxesInTheirLines(QsciScintillaBase& control) {
    control.SendScintilla(Sci::SCI_SETEXTRAASCENT, 1UL);
}

// What one paint needs of the control, asked once.
struct RightToLeftPainter::Paint {
    Paint(QWidget& on, const QRect& area) : viewport(on), clip(area) {}
    QWidget& viewport;
    QRect clip;
    std::optional<QPainter> painter; // made once there is a letter to draw
    int height = 0;
    long firstVisible = 0;
    long length = 0;
    long caret = -1; // where the caret is drawn again, if it must be
    bool overtype = false;
    std::optional<QRect> caretBeside;
    std::vector<std::pair<long, long>> selections;
    std::array<Style, 256> styles{};
    bool selected(long at) const;
    QPainter& paintNow() {
        if (!painter) {
            painter.emplace(&viewport);
            painter->setClipRect(clip);
        }
        return *painter;
    }
    // What is drawn once every letter is placed, a few calls for many
    // letters: the papers, stretch by stretch; the letters in each ink and
    // font together; then those that reach out of their rooms, each
    // clipped to its own.
    std::vector<std::pair<QRect, QColor>> papers;
    struct Ink {
        QRgb colour;
        QRawFont font;
        QList<quint32> glyphs;
        QList<QPointF> positions;
    };
    std::vector<Ink> inks;
    struct Spill {
        QRect room;
        QPointF origin;
        QList<QGlyphRun> runs;
        QColor colour;
    };
    std::vector<Spill> spills;
    void fill(const QRect& rect, const QColor& colour);
    void draw(const QList<QGlyphRun>& runs, const QPointF& origin, const QColor& colour);
    void finish();
    // Whether the boxes were empty, and one was not as wide as its blanks
    // make it.
    bool measureBoxes = false;
    bool mismeasured = false;
    // How far the letters drawn reach above and below their rows, in
    // pixels; the rows' room below the fonts' own descent.
    int reachAbove = 0, reachBelow = 0;
    int extraDescent = 0;
    // The last place asked for, which the next letter starts at.
    long knownAt = -1;
    int knownX = 0;

    int rowTop(long row) const { return int((row - firstVisible) * height); }
};

RightToLeftPainter::RightToLeftPainter(QsciScintilla& control, QColor selectionInk, QColor selectionPaper)
    : control_(control), selectionInk_(std::move(selectionInk)), selectionPaper_(std::move(selectionPaper)) {
    // The control tells its news (the caret, the view moved) during its
    // paint, and the program's handlers may ask it where text stands: they
    // meet the blanks. Made with the editor, these come first after the
    // control's own handler, which asks nothing of the lines' layout and
    // tells of the caret through a signal these also handle first;
    // emptyBoxes makes the last.
    auto heard = [this] {
        if (boxesEmpty_) {
            setBoxes(false);
            emptyAtNews_ = true;
        }
    };
    firstHeard_ = QObject::connect(&control_, &QsciScintillaBase::SCN_UPDATEUI, &control_, heard);
    caretHeard_ = QObject::connect(&control_, &QsciScintilla::cursorPositionChanged, &control_, heard);
    painted_ = QObject::connect(&control_, &QsciScintillaBase::SCN_PAINTED, &control_, [this] {
        if (boxesEmpty_)
            setBoxes(false);
    });
}

RightToLeftPainter::~RightToLeftPainter() {
    for (const QMetaObject::Connection& c : {firstHeard_, caretHeard_, lastHeard_, painted_})
        QObject::disconnect(c);
}

long RightToLeftPainter::sci(unsigned int message, unsigned long w, long l) const {
    return control_.SendScintilla(message, w, l);
}

// The font the control measures control characters in, and its zoom.
QByteArray RightToLeftPainter::fontKey() const {
    QByteArray key(256, '\0');
    control_.SendScintilla(Sci::SCI_STYLEGETFONT, Sci::STYLE_CONTROLCHAR, key.data());
    key.truncate(qsizetype(qstrlen(key.constData())));
    for (const unsigned int message : {Sci::SCI_STYLEGETSIZEFRACTIONAL, Sci::SCI_STYLEGETWEIGHT, Sci::SCI_STYLEGETITALIC})
        key += ' ' + QByteArray::number(sci(message, Sci::STYLE_CONTROLCHAR));
    return key + ' ' + QByteArray::number(sci(Sci::SCI_GETZOOM));
}

// Blanks as wide as the control makes c shown apart, or a little wider:
// spaces, then the narrowest blank that makes up the rest. The control
// measures in whole pixels here, and adds its box's padding to both.
RightToLeftPainter::Blanks RightToLeftPainter::measureBlanks(char32_t c) const {
    auto width = [this](const QByteArray& text) {
        return int(control_.SendScintilla(Sci::SCI_TEXTWIDTH, Sci::STYLE_CONTROLCHAR, text.constData()));
    };
    const int wanted = width(shownApart(c));
    Blanks blanks;
    for (int n = 0; n < kMostSpaces && width(blanks.text + ' ') <= wanted; ++n)
        blanks.text += ' ';
    if (blanks.text.isEmpty() || width(blanks.text) < wanted)
        for (const char* fine : kFineBlanks) {
            const QByteArray more = blanks.text + fine;
            if (width(more) >= wanted || *fine == ' ') {
                blanks.text = more;
                break;
            }
        }
    blanks.width = width(blanks.text);
    return blanks;
}

// The blanks given before: measured again in the control's font when it
// has changed, and given again when the control shows the letters again.
// A new font or zoom takes back the rows' room for the letters' ink, which
// paint() gives as the letters need it in that font.
void RightToLeftPainter::keepBlanks() {
    if (blanks_.isEmpty())
        return;
    if (const QByteArray font = fontKey(); font != blanksFont_) {
        blanksFont_ = font;
        sci(Sci::SCI_SETEXTRAASCENT, static_cast<unsigned long>(sci(Sci::SCI_GETEXTRAASCENT) - roomAbove_));
        sci(Sci::SCI_SETEXTRADESCENT, static_cast<unsigned long>(sci(Sci::SCI_GETEXTRADESCENT) - roomBelow_));
        roomAbove_ = roomBelow_ = 0;
        for (auto b = blanks_.begin(); b != blanks_.end(); ++b)
            *b = measureBlanks(b.key());
    } else {
        const QByteArray key = utf8Bytes(blanks_.cbegin().key());
        // Room for the NUL the control writes after it too.
        QByteArray shown(control_.SendScintilla(Sci::SCI_GETREPRESENTATION, key.constData(), nullptr) + 1, '\0');
        control_.SendScintilla(Sci::SCI_GETREPRESENTATION, key.constData(), shown.data());
        shown.chop(1);
        if (shown == blanks_.cbegin()->text)
            return;
    }
    for (auto b = blanks_.cbegin(); b != blanks_.cend(); ++b)
        control_.SendScintilla(Sci::SCI_SETREPRESENTATION, utf8Bytes(b.key()).constData(), b->text.constData());
    layOutAgain();
}

// Half a right-to-left screen's paint was the control writing the blanks
// of each box (a text layout a box) only for the editor to cover them. So
// the control is given nothing to write in the boxes while it paints, and
// the lines the paint shows are laid out with the blanks first: the work
// the paint would do (lay them out, wrap them) done before it, so that it
// finds nothing left to lay out. Lines the paint will style first (new
// text shown) are laid out when it tells its news, once it has styled
// them: styled before it, they would be painted again at once, as a
// change of styles outside a paint is. The handlers the control calls
// during its paint find the blanks given back (see the constructor),
// taken again after the last of them. A line laid out all the same while
// the boxes are empty is measured as if its letters had no width, which
// paint() finds and mends.
void RightToLeftPainter::emptyBoxes() {
    if (keepBlanksFor_ > 0) {
        --keepBlanksFor_;
        return;
    }
    QObject::disconnect(lastHeard_);
    lastHeard_ = QObject::connect(&control_, &QsciScintillaBase::SCN_UPDATEUI, &control_, [this] {
        if (std::exchange(emptyAtNews_, false) && layOutLinesToPaint(true)) {
            setBoxes(true);
            emptiedForPaint_ = true;
        }
    });
    if (layOutLinesToPaint(false)) {
        setBoxes(true);
        emptiedForPaint_ = true;
    } else {
        emptyAtNews_ = true;
    }
}

// Lays out with the blanks each line the control's next paint may lay
// out: the lines it shows and, with Word Wrap, those it wraps (from five
// lines above the first shown to a screen's lines after it, one row a
// line), as it does; first styled as the paint styles them (when `style`,
// during the paint). Whether the paint will find them so: the control
// keeps the layouts of the lines a screen shows, and with Word Wrap those
// of every line.
bool RightToLeftPainter::layOutLinesToPaint(bool style) {
    const long cache = sci(Sci::SCI_GETLAYOUTCACHE);
    if (blanks_.isEmpty() || cache < Sci::SC_CACHE_PAGE)
        return false;
    const bool wrapped = sci(Sci::SCI_GETWRAPMODE) != Sci::SC_WRAP_NONE;
    // The rows' height as the paint will have it (a style's change makes
    // the control measure it again when asked).
    sci(Sci::SCI_TEXTHEIGHT, 0);
    const long firstRow = sci(Sci::SCI_GETFIRSTVISIBLELINE);
    const long rows = sci(Sci::SCI_LINESONSCREEN);
    const long lineCount = sci(Sci::SCI_GETLINECOUNT);
    auto docLine = [this, lineCount](long row) {
        return std::min(sci(Sci::SCI_DOCLINEFROMVISIBLE, static_cast<unsigned long>(row)), lineCount - 1);
    };
    const long top = docLine(firstRow);
    long first = top;
    long last = docLine(firstRow + rows);
    if (wrapped) {
        first = std::max(0L, top - 5);
        last = std::min(lineCount - 1, std::max(last, top + rows));
    }
    // Without Word Wrap, each line one row: else lines are hidden (more
    // between those shown than it keeps), or their rows are still those
    // Word Wrap gave them, which the paint takes back, moving the view.
    if (wrapped ? cache < Sci::SC_CACHE_DOCUMENT
                : sci(Sci::SCI_VISIBLEFROMDOCLINE, static_cast<unsigned long>(lineCount - 1)) != lineCount - 1)
        return false;
    // The paint styles up to the line after the row after the last one
    // shown, asking a highlighter of the editor's own as this does; one of
    // the control's own this cannot ask.
    const long styleTo = sci(Sci::SCI_POSITIONFROMLINE,
                             static_cast<unsigned long>(std::max(last, docLine(firstRow + rows + 1)) + 1));
    const long styledTo = styleTo < 0 ? sci(Sci::SCI_GETLENGTH) : styleTo;
    if (style && sci(Sci::SCI_GETENDSTYLED) < styledTo)
        emit control_.SCN_STYLENEEDED(int(styledTo));
    if (sci(Sci::SCI_GETENDSTYLED) < styledTo)
        return false;
    for (long line = first; line <= last; ++line)
        sci(Sci::SCI_POINTXFROMPOSITION, 0, sci(Sci::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line)));
    return true;
}

// Nothing in the letters' boxes, or their blanks again; the lines keep
// the layout they have. Nothing is one zero-width character, the byte
// order mark: Qt reads its text without it, so the control measures it
// as having no width and draws no text in the box.
void RightToLeftPainter::setBoxes(bool empty) {
    boxesEmpty_ = empty;
    for (auto b = blanks_.cbegin(); b != blanks_.cend(); ++b)
        control_.SendScintilla(Sci::SCI_SETREPRESENTATION, utf8Bytes(b.key()).constData(),
                               empty ? kEmptyBox : b->text.constData());
}

// The lines laid out and painted again with what the control shows for
// each character now: a style's change does that, and setting the lines'
// extra ascent is one.
void RightToLeftPainter::layOutAgain() {
    sci(Sci::SCI_SETEXTRAASCENT, static_cast<unsigned long>(sci(Sci::SCI_GETEXTRAASCENT)));
}

// The characters met in a paint shown as blanks from the next, with the
// letters of the stretch of 128 code points each is in: each time, the
// control lays every line out again (and wraps the whole text again).
void RightToLeftPainter::showAsBlanks() {
    if (met_.empty())
        return;
    if (blanks_.isEmpty())
        blanksFont_ = fontKey();
    for (const char32_t met : std::exchange(met_, {})) {
        if (blanks_.contains(met))
            continue; // with another of its stretch
        const char32_t first = met & ~(kBlanksStretch - 1);
        for (char32_t c = first; c < first + kBlanksStretch; ++c)
            if (isRightToLeftLetter(c) && !blanks_.contains(c)) {
                const Blanks& blanks = *blanks_.insert(c, measureBlanks(c));
                control_.SendScintilla(Sci::SCI_SETREPRESENTATION, utf8Bytes(c).constData(), blanks.text.constData());
            }
    }
    layOutAgain();
}

// The width of what the control shows for c, without its box's padding.
int RightToLeftPainter::shownWidth(char32_t c) const {
    if (const auto blanks = blanks_.constFind(c); blanks != blanks_.cend())
        return blanks->width;
    return int(control_.SendScintilla(Sci::SCI_TEXTWIDTH, Sci::STYLE_CONTROLCHAR, shownApart(c).constData()));
}

// The control has drawn each right-to-left letter shown in area as a box
// (see showRightToLeftApart): the letter is drawn whole over its box with
// the marks that follow it, in its style's or the selection's colours.
// Line by line, only the characters in the area's rows are read, so that
// a caret's blink in a long wrapped line draws the letters of its row.
void RightToLeftPainter::paint(const QRect& area, bool caretShown) {
    const bool boxesWereEmpty = std::exchange(emptiedForPaint_, false);
    emptyAtNews_ = false;
    if (boxesEmpty_)
        setBoxes(false);
    // Within the text, not over the margins.
    long textLeft = sci(Sci::SCI_GETMARGINLEFT);
    for (unsigned long margin = 0; margin < 5; ++margin)
        textLeft += sci(Sci::SCI_GETMARGINWIDTHN, margin);
    QWidget& viewport = *control_.viewport();
    const QRect clip = area.intersected(QRect(int(textLeft), 0, viewport.width(), viewport.height()));
    if (clip.isEmpty())
        return;
    Paint paint(viewport, clip);
    paint.measureBoxes = boxesWereEmpty;
    paint.height = int(sci(Sci::SCI_TEXTHEIGHT, 0));
    paint.extraDescent = int(sci(Sci::SCI_GETEXTRADESCENT));
    paint.firstVisible = sci(Sci::SCI_GETFIRSTVISIBLELINE);
    paint.length = sci(Sci::SCI_GETLENGTH);
    if (caretShown && sci(Sci::SCI_GETCARETSTYLE) == Sci::CARETSTYLE_LINE)
        paint.caret = sci(Sci::SCI_GETCURRENTPOS);
    paint.overtype = sci(Sci::SCI_GETOVERTYPE);
    for (long s = 0, count = sci(Sci::SCI_GETSELECTIONS); s < count; ++s) {
        const long from = sci(Sci::SCI_GETSELECTIONNSTART, static_cast<unsigned long>(s));
        const long to = sci(Sci::SCI_GETSELECTIONNEND, static_cast<unsigned long>(s));
        if (to > from)
            paint.selections.emplace_back(from, to);
    }
    // The visual lines that the area shows, and the document lines they belong to.
    const long firstRow = paint.firstVisible + clip.top() / paint.height;
    const long lastRow = paint.firstVisible + clip.bottom() / paint.height;
    const long lastLine = sci(Sci::SCI_GETLINECOUNT) - 1;
    const long firstLine = std::min(sci(Sci::SCI_DOCLINEFROMVISIBLE, static_cast<unsigned long>(firstRow)), lastLine);
    const long endLine = std::min(sci(Sci::SCI_DOCLINEFROMVISIBLE, static_cast<unsigned long>(lastRow)), lastLine);
    for (long line = firstLine; line <= endLine; ++line)
        drawLine(paint, line);
    paint.finish();
    if (paint.caretBeside)
        paint.paintNow().fillRect(*paint.caretBeside, bgrColour(sci(Sci::SCI_GETCARETFORE)));
    // A line laid out while the boxes were empty: every line laid out and
    // painted again with the blanks, which the boxes keep for that paint.
    // Found again at the next paints that leave them empty, the boxes keep
    // the blanks for twice as many paints each time (up to a bound),
    // rather than have the window painted twice over at each paint.
    if (paint.mismeasured) {
        keepBlanksFor_ = std::max(1, backOff_);
        backOff_ = std::min(2 * keepBlanksFor_, kMostPaintsWithBlanks);
        layOutAgain();
        viewport.update();
    } else if (boxesWereEmpty) {
        backOff_ = 0;
    }
    giveRoom(paint.reachAbove, paint.reachBelow);
    showAsBlanks();
}

// Rows made taller by what the letters drawn reach beyond them, marks
// above and below them: the control lays the lines out again and paints
// them whole. The room is given from the fonts' height up for as long as
// the font and zoom stay (see keepBlanks), so that it changes once.
void RightToLeftPainter::giveRoom(int above, int below) {
    const int height = int(sci(Sci::SCI_TEXTHEIGHT, 0));
    above = std::clamp(above, 0, height);
    below = std::clamp(below, 0, height);
    if (above == 0 && below == 0)
        return;
    roomAbove_ += above;
    roomBelow_ += below;
    sci(Sci::SCI_SETEXTRAASCENT, static_cast<unsigned long>(sci(Sci::SCI_GETEXTRAASCENT) + above));
    sci(Sci::SCI_SETEXTRADESCENT, static_cast<unsigned long>(sci(Sci::SCI_GETEXTRADESCENT) + below));
}

RightToLeftPainter::Style& RightToLeftPainter::style(Paint& paint, long at) {
    const auto number = static_cast<unsigned long>(sci(Sci::SCI_GETSTYLEAT, static_cast<unsigned long>(at)) & 0xFF);
    Style& style = paint.styles[number];
    if (style.face)
        return style;
    style.ink = bgrColour(sci(Sci::SCI_STYLEGETFORE, number));
    style.paper = bgrColour(sci(Sci::SCI_STYLEGETBACK, number));
    QFont font = control_.lexer() ? control_.lexer()->font(int(number)) : control_.font();
    if (const long zoom = sci(Sci::SCI_GETZOOM); zoom != 0 && font.pointSizeF() > 0)
        font.setPointSizeF(std::max(2.0, font.pointSizeF() + double(zoom)));
    auto face = faces_.find(font);
    if (face == faces_.end())
        face = faces_.emplace(font, Face{font, QFontMetricsF(font).descent(), {}}).first;
    style.face = &face->second;
    return style;
}

void RightToLeftPainter::Paint::fill(const QRect& rect, const QColor& colour) {
    if (!papers.empty()) {
        auto& [last, lastColour] = papers.back();
        if (lastColour == colour && last.top() == rect.top() && last.height() == rect.height()
            && last.right() + 1 == rect.left()) {
            last.setRight(rect.right());
            return;
        }
    }
    papers.emplace_back(rect, colour);
}

void RightToLeftPainter::Paint::draw(const QList<QGlyphRun>& runs, const QPointF& origin, const QColor& colour) {
    const QRgb rgb = colour.rgba();
    for (const QGlyphRun& run : runs) {
        const QRawFont font = run.rawFont();
        auto ink = std::find_if(inks.begin(), inks.end(),
                                [&](const Ink& i) { return i.colour == rgb && i.font == font; });
        if (ink == inks.end())
            ink = inks.insert(inks.end(), Ink{rgb, font, {}, {}});
        ink->glyphs.append(run.glyphIndexes());
        for (const QPointF& at : run.positions())
            ink->positions.append(at + origin);
    }
}

void RightToLeftPainter::Paint::finish() {
    if (papers.empty() && inks.empty() && spills.empty())
        return;
    QPainter& now = paintNow();
    for (const auto& [rect, colour] : papers)
        now.fillRect(rect, colour);
    for (const Ink& ink : inks) {
        QGlyphRun run;
        run.setRawFont(ink.font);
        run.setGlyphIndexes(ink.glyphs);
        run.setPositions(ink.positions);
        now.setPen(QColor::fromRgba(ink.colour));
        now.drawGlyphRun(QPointF(0, 0), run);
    }
    for (const Spill& spill : spills) {
        now.setClipRect(spill.room.intersected(clip));
        now.setPen(spill.colour);
        for (const QGlyphRun& run : spill.runs)
            now.drawGlyphRun(spill.origin, run);
    }
    now.setClipRect(clip);
}

bool RightToLeftPainter::Paint::selected(long at) const {
    return std::any_of(selections.begin(), selections.end(),
                       [at](const auto& s) { return at >= s.first && at < s.second; });
}

// The paper of the character at byte `at`.
QColor RightToLeftPainter::paper(Paint& paint, long at) {
    return paint.selected(at) ? selectionPaper_ : style(paint, at).paper;
}

// A letter and its marks as Qt draws them in face, in a narrower cut of
// its font where they are wider than room.
const RightToLeftPainter::Shaped& RightToLeftPainter::shape(Face& face, const QString& cluster, int room) {
    const auto key = qMakePair(cluster, room);
    if (const auto known = face.shaped.constFind(key); known != face.shaped.cend())
        return *known;
    if (face.shaped.size() >= kShapedKept)
        face.shaped.clear();
    auto layOut = [&cluster](const QFont& font) {
        QTextLayout layout(cluster, font);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        Shaped shaped;
        shaped.runs = layout.glyphRuns();
        shaped.advance = line.horizontalAdvance();
        shaped.ascent = line.ascent();
        for (const QGlyphRun& run : std::as_const(shaped.runs))
            shaped.ink |= run.boundingRect();
        return shaped;
    };
    Shaped shaped = layOut(face.font);
    if (shaped.advance > room) {
        QFont narrower = face.font;
        narrower.setStretch(std::max(1, int(100 * room / shaped.advance)));
        shaped = layOut(narrower);
    }
    return *face.shaped.insert(key, std::move(shaped));
}

// The right-to-left letters of a line in the area's rows.
void RightToLeftPainter::drawLine(Paint& paint, long line) {
    const long lineStart = sci(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const long lineEnd = sci(Sci::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
    if (lineEnd <= lineStart)
        return;
    const long lineRow = sci(Sci::SCI_VISIBLEFROMDOCLINE, static_cast<unsigned long>(line));
    const long rows = sci(Sci::SCI_WRAPCOUNT, static_cast<unsigned long>(line));
    const QRect& clip = paint.clip;
    const long top = std::max(lineRow, paint.firstVisible + clip.top() / paint.height);
    const long bottom = std::min(lineRow + rows - 1, paint.firstVisible + clip.bottom() / paint.height);
    if (top > bottom)
        return;
    // The characters the area shows, a character more on either side, and
    // before them the letter their marks belong to.
    const long shownFrom = sci(Sci::SCI_POSITIONFROMPOINT, static_cast<unsigned long>(clip.left()), paint.rowTop(top));
    const long shownTo =
        sci(Sci::SCI_POSITIONFROMPOINT, static_cast<unsigned long>(clip.right() + 1), paint.rowTop(bottom));
    const long from = std::max(lineStart, shownFrom - kMarksBefore);
    const long to = std::min(lineEnd, shownTo + 4);
    const long readTo = std::min(lineEnd, to + kMarksBefore);
    if (readTo <= from)
        return;
    const auto* p = reinterpret_cast<const unsigned char*>(
        sci(Sci::SCI_GETRANGEPOINTER, static_cast<unsigned long>(from), readTo - from));
    const long n = readTo - from;
    Cluster cluster;
    for (long i = 0; i < to - from;) {
        if (p[i] < kFirstRightToLeftByte) {
            ++i;
            continue;
        }
        const auto [c, length] = decodeUtf8(p + i, n - i);
        const long start = i;
        i += std::max(length, 1);
        if (length == 0 || !isRightToLeftLetter(c))
            continue;
        if (!blanks_.contains(c))
            met_.push_back(c);
        // The marks that follow belong to it; marks with no letter before
        // them are drawn on a dotted circle.
        cluster.edges.clear();
        cluster.edges.append({from + start, 0});
        cluster.edges.append({from + i, 0});
        cluster.first = cluster.last = c;
        while (i < n) {
            const auto [mark, markLength] = decodeUtf8(p + i, n - i);
            if (markLength == 0 || !isRightToLeftLetter(mark) || !isCombiningMark(mark))
                break;
            i += markLength;
            if (!blanks_.contains(mark))
                met_.push_back(mark);
            cluster.edges.append({from + i, 0});
            cluster.last = mark;
        }
        cluster.text = QString::fromUtf8(reinterpret_cast<const char*>(p + start), i - start);
        if (isCombiningMark(c))
            cluster.text.prepend(QChar(0x25CC));
        cluster.top = rows > 1 ? int(sci(Sci::SCI_POINTYFROMPOSITION, 0, from + start)) : paint.rowTop(lineRow);
        drawCluster(paint, cluster, rows > 1);
        // Unwrapped, nothing after a letter right of the area is shown.
        if (rows == 1 && cluster.edges.back().second > clip.right())
            break;
    }
}

// A letter (or lone marks) with its marks, drawn over their boxes. Each
// character's room reaches from where the caret stands before it to where
// it stands after it; the box's edges fall between pixels, so the column
// after the last is covered too, in what the control drew there for the
// character after it.
void RightToLeftPainter::drawCluster(Paint& paint, Cluster& cluster, bool wrapped) {
    const QRect& clip = paint.clip;
    const int top = cluster.top;
    if (top > clip.bottom() || top + paint.height <= clip.top())
        return;
    auto& edges = cluster.edges;
    for (auto& [at, x] : edges) {
        if (at != paint.knownAt) {
            paint.knownAt = at;
            paint.knownX = int(sci(Sci::SCI_POINTXFROMPOSITION, 0, at));
        }
        x = paint.knownX;
    }
    const long from = edges.front().first;
    const long to = edges.back().first;
    // The last letter of a wrapped line's visual line ends where its box
    // does; nothing follows it there.
    const bool endsRow = wrapped && sci(Sci::SCI_POINTYFROMPOSITION, 0, to) != top;
    if (paint.measureBoxes && !endsRow && blanks_.contains(cluster.first)
        && std::abs(edges[1].second - edges[0].second - shownWidth(cluster.first) - kBoxPadding) > 1)
        paint.mismeasured = true; // laid out while the boxes were empty
    if (endsRow)
        edges.back().second = edges[edges.size() - 2].second + shownWidth(cluster.last) + kBoxPadding + 1;
    const int left = edges.front().second;
    const int right = edges.back().second;
    if (right <= left + 1 || right < clip.left() || left > clip.right())
        return;
    const QRect inside(left + 1, top, right - left - 1, paint.height);
    // Each character's paper, the selection's where it is selected, and
    // the column after them in the paper of the character after them.
    const Style& base = style(paint, from);
    const bool selected = paint.selected(from);
    QVarLengthArray<std::pair<int, QColor>, 8> fills; // where each stretch of a paper begins
    auto fill = [&fills](int x, const QColor& colour) {
        if (fills.isEmpty() || fills.back().second != colour)
            fills.append({x, colour});
    };
    fill(inside.left(), selected ? selectionPaper_ : base.paper);
    for (qsizetype e = 1; e + 1 < edges.size(); ++e)
        fill(edges[e].second, paper(paint, edges[e].first));
    if (!endsRow)
        fill(right, paper(paint, to < paint.length ? to : from));
    const int end = endsRow ? right : right + 1;
    for (qsizetype f = 0; f < fills.size(); ++f)
        paint.fill(QRect(fills[f].first, top, (f + 1 < fills.size() ? fills[f + 1].first : end) - fills[f].first,
                         paint.height),
                   fills[f].second);
    const Shaped& shaped = shape(*base.face, cluster.text, inside.width());
    // On the line's base, where the control puts it.
    const double baseline = top + paint.height - paint.extraDescent - std::floor(base.face->descent + 1);
    const QPointF origin(inside.left() + (inside.width() - shaped.advance) / 2, baseline - shaped.ascent);
    const QColor& ink = selected ? selectionInk_ : base.ink;
    const QRect reach = shaped.ink.translated(origin).toAlignedRect();
    paint.reachAbove = std::max(paint.reachAbove, top - reach.top());
    paint.reachBelow = std::max(paint.reachBelow, reach.bottom() + 1 - (top + paint.height));
    if (inside.contains(reach))
        paint.draw(shaped.runs, origin, ink);
    else
        paint.spills.push_back({inside, origin, shaped.runs, ink});
    // The caret beside or within the letter, covered, is drawn again;
    // typing over, it is a bar under the character after it.
    if (paint.caret < from || paint.caret > to)
        return;
    for (qsizetype e = 0; e < edges.size(); ++e) {
        if (edges[e].first != paint.caret)
            continue;
        if (paint.overtype && e + 1 < edges.size())
            paint.caretBeside =
                QRect(edges[e].second + 1, top + paint.height - 2, edges[e + 1].second - edges[e].second - 1, 2);
        else if (!paint.overtype && (e + 1 < edges.size() || !endsRow))
            paint.caretBeside = QRect(edges[e].second, top, int(sci(Sci::SCI_GETCARETWIDTH)), paint.height);
    }
}

} // namespace editor
