#include "editor/RightToLeft.h"

#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <QVarLengthArray>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cmath>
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
    int n;
    if (c < 0x80) {
        out[0] = char(c);
        n = 1;
    } else if (c < 0x800) {
        out[0] = char(0xC0 | (c >> 6));
        n = 2;
    } else if (c < 0x10000) {
        out[0] = char(0xE0 | (c >> 12));
        n = 3;
    } else {
        out[0] = char(0xF0 | (c >> 18));
        n = 4;
    }
    for (int i = 1; i < n; ++i)
        out[i] = char(0x80 | ((c >> (6 * (n - 1 - i))) & 0x3F));
    out[n] = '\0';
    return n;
}

// The character that the UTF-8 bytes at p (n of them) begin with, and its
// length in bytes; length 0 when they begin with none.
std::pair<char32_t, int> decodeUtf8(const unsigned char* p, long n) {
    const int length = p[0] < 0x80 ? 1 : p[0] < 0xC2 ? 0 : p[0] < 0xE0 ? 2 : p[0] < 0xF0 ? 3 : p[0] < 0xF5 ? 4 : 0;
    if (length == 0 || length > n)
        return {0, 0};
    char32_t c = length == 1 ? p[0] : p[0] & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return {0, 0};
        c = (c << 6) | (p[i] & 0x3F);
    }
    return {c, length};
}

// A colour as the control gives it.
QColor bgrColour(long bgr) {
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

// Shaped letters kept for a font, at most; then they are shaped anew.
constexpr qsizetype kShapedKept = 8192;

} // namespace

void showRightToLeftApart(QsciScintillaBase& control) {
    // Each character and what shows for it, NUL-terminated, one after the
    // other: made once, at the first editor, straight from the code points
    // (thousands of them), as every document an editor shows hands them
    // over. A letter shows between left-to-right marks.
    static const QByteArray shown = [] {
        QByteArray all;
        char character[5], mark[5];
        const int markLength = utf8Of(0x200E, mark); // left-to-right mark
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
    // The last place asked for, which the next letter starts at.
    long knownAt = -1;
    int knownX = 0;

    int rowTop(long row) const { return int((row - firstVisible) * height); }
};

RightToLeftPainter::RightToLeftPainter(QsciScintilla& control, QColor selectionInk, QColor selectionPaper)
    : control_(control), selectionInk_(std::move(selectionInk)), selectionPaper_(std::move(selectionPaper)) {}

long RightToLeftPainter::sci(unsigned int message, unsigned long w, long l) const {
    return control_.SendScintilla(message, w, l);
}

// The control has drawn each right-to-left letter shown in area as a box
// (see showRightToLeftApart): the letter is drawn whole over its box with
// the marks that follow it, in its style's or the selection's colours.
// Line by line, only the characters in the area's rows are read, so that
// a caret's blink in a long wrapped line draws the letters of its row.
void RightToLeftPainter::paint(const QRect& area, bool caretShown) {
    // Within the text, not over the margins.
    long textLeft = sci(Sci::SCI_GETMARGINLEFT);
    for (unsigned long margin = 0; margin < 5; ++margin)
        textLeft += sci(Sci::SCI_GETMARGINWIDTHN, margin);
    QWidget& viewport = *control_.viewport();
    const QRect clip = area.intersected(QRect(int(textLeft), 0, viewport.width(), viewport.height()));
    if (clip.isEmpty())
        return;
    Paint paint(viewport, clip);
    paint.height = int(sci(Sci::SCI_TEXTHEIGHT, 0));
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
    if (paint.caretBeside)
        paint.paintNow().fillRect(*paint.caretBeside, bgrColour(sci(Sci::SCI_GETCARETFORE)));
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
        // The marks that follow belong to it; marks with no letter before
        // them are drawn on a dotted circle.
        cluster.edges.clear();
        cluster.edges.append({from + start, 0});
        cluster.edges.append({from + i, 0});
        cluster.last = c;
        while (i < n) {
            const auto [mark, markLength] = decodeUtf8(p + i, n - i);
            if (markLength == 0 || !isRightToLeftLetter(mark) || !isCombiningMark(mark))
                break;
            i += markLength;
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
    if (endsRow) {
        char bytes[12];
        int n = utf8Of(0x200E, bytes); // left-to-right marks around it
        n += utf8Of(cluster.last, bytes + n);
        utf8Of(0x200E, bytes + n);
        edges.back().second = edges[edges.size() - 2].second
                              + int(sci(Sci::SCI_TEXTWIDTH, Sci::STYLE_CONTROLCHAR, reinterpret_cast<long>(bytes)))
                              + kBoxPadding + 1;
    }
    const int left = edges.front().second;
    const int right = edges.back().second;
    if (right <= left + 1 || right < clip.left() || left > clip.right())
        return;
    QPainter& painter = paint.paintNow();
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
        painter.fillRect(QRect(fills[f].first, top, (f + 1 < fills.size() ? fills[f + 1].first : end) - fills[f].first,
                               paint.height),
                         fills[f].second);
    const Shaped& shaped = shape(*base.face, cluster.text, inside.width());
    // On the line's base, where the control puts it.
    const double baseline = top + paint.height - std::floor(base.face->descent + 1);
    const QPointF origin(inside.left() + (inside.width() - shaped.advance) / 2, baseline - shaped.ascent);
    const bool spills = !inside.contains(shaped.ink.translated(origin).toAlignedRect());
    if (spills)
        painter.setClipRect(inside.intersected(clip));
    painter.setPen(selected ? selectionInk_ : base.ink);
    for (const QGlyphRun& run : shaped.runs)
        painter.drawGlyphRun(origin, run);
    if (spills)
        painter.setClipRect(clip);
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
