#include "frame/HtmlLexer.h"

#include <Qsci/qsciscintilla.h>
#include <QEvent>
#include <QFontDatabase>

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace {

using Sci = QsciScintillaBase;

// The class of a style number (a class's own or its twin's), or -1.
int classOf(int style) {
    if (style >= HtmlTwinStyles)
        style -= HtmlTwinStyles;
    return style >= 0 && style < HtmlClassCount ? style : -1;
}

const HtmlClassStyle& classStyle(int style) {
    return defaultHtmlStyles()[std::size_t(std::max(classOf(style), 0))];
}

} // namespace

HtmlLexer::HtmlLexer(QObject* parent) : QsciLexerCustom(parent) {}

const char* HtmlLexer::language() const {
    return HtmlLanguageName;
}

QString HtmlLexer::description(int style) const {
    return classOf(style) >= 0 ? htmlClassName(HtmlClass(classOf(style))) : QString();
}

QColor HtmlLexer::defaultColor(int style) const {
    return classStyle(style).text;
}

QColor HtmlLexer::defaultPaper(int style) const {
    return classStyle(style).background;
}

QFont HtmlLexer::defaultFont(int style) const {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setBold(classStyle(style).bold);
    font.setItalic(classStyle(style).italic);
    return font;
}

HtmlStyles HtmlLexer::styles() const {
    HtmlStyles result;
    for (int s = 0; s < HtmlClassCount; ++s) {
        const QFont f = font(s);
        result[std::size_t(s)] = {color(s), paper(s), f.bold(), f.italic()};
    }
    return result;
}

// Only what changes is set: each setting makes the editor drop the layout
// of its lines, which costs a long line its whole layout again. A class's
// twin looks as it does.
void HtmlLexer::setStyles(const HtmlStyles& styles) {
    for (int s = 0; s < HtmlClassCount; ++s) {
        const HtmlClassStyle& style = styles[std::size_t(s)];
        for (const int number : {s, s + HtmlTwinStyles}) {
            QFont f = font(number);
            if (color(number) != style.text)
                setColor(style.text, number);
            if (paper(number) != style.background)
                setPaper(style.background, number);
            if (f.bold() != style.bold || f.italic() != style.italic) {
                f.setBold(style.bold);
                f.setItalic(style.italic);
                setFont(f, number);
            }
        }
    }
}

namespace {

// The control lays a line out whole at every change to it, measuring each
// stretch of one style with the font engine unless its cache of measured
// stretches holds it, and it keeps only stretches shorter than
// kCachedStretch bytes. In a line of kLongLine bytes or more, runs are
// written in pieces shorter than that, each in the other of two styles
// that look alike (a class and its twin) from the piece before it: the
// line's layout after a key then measures little more than the pieces
// the key changed, the rest coming from the cache, which is grown to hold
// them all.
constexpr int kCachedStretch = 30;
constexpr long kLongLine = 4096;
// The cache holds each stretch in one of two places: it is kept at least
// twice as large as the different pieces of the line (a page's pieces
// repeat: 5 MB of generated markup make 1.8 million pieces, 67,000 of them
// different). Each resize of the cache empties it, and the next layout of
// the line measures all of it again (seconds for some megabytes), so it
// grows to twice that, and typing on in the line finds room.
constexpr long kCacheRoom = 2;
constexpr long kCacheGrowth = 2;

// Counts about how many different values it is given, by the share of
// bits their hashes leave unset (linear counting), in as many bits as a
// line of `length` bytes can have pieces, within bounds.
class DistinctCounter {
public:
    void start(long length) {
        bits_ = std::clamp<long>(long(std::bit_ceil(static_cast<unsigned long>(std::max(length, 1L)))), 1 << 12, 1 << 21);
        words_.assign(std::size_t(bits_ / 64), 0);
    }
    void add(std::uint64_t hash) {
        hash &= std::uint64_t(bits_ - 1);
        words_[hash / 64] |= std::uint64_t(1) << (hash % 64);
    }
    long estimate() const {
        long unset = 0;
        for (const std::uint64_t word : words_)
            unset += 64 - std::popcount(word);
        return long(std::ceil(-double(bits_) * std::log(double(std::max(unset, 1L)) / double(bits_))));
    }

private:
    long bits_ = 0;
    std::vector<std::uint64_t> words_;
};

// The one counter, kept for the next long line.
DistinctCounter& lineCounter() {
    static DistinctCounter counter;
    return counter;
}

std::uint64_t pieceHash(QByteArrayView bytes, int style) {
    std::uint64_t hash = 14695981039346656037ULL ^ std::uint64_t(style);
    for (const char c : bytes)
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    return hash ^ (hash >> 29);
}

// Writes runs as styles in blocks (one message for many runs) and line
// states as lines end.
class StyleWriter : public HtmlRunSink {
public:
    StyleWriter(QsciScintilla& editor, long firstLine) : editor_(editor), line_(firstLine) { startLine(); }
    ~StyleWriter() override {
        flush();
        finishLine();
    }

    // The bytes that the runs to come cover, from their start.
    void setText(QByteArrayView text) {
        text_ = text;
        at_ = 0;
    }

    void run(int length, HtmlClass cls) override {
        if (!longLine_) {
            write(length, int(cls));
            return;
        }
        while (length > 0) {
            int piece = std::min(length, kCachedStretch - 1);
            // Pieces end where characters do.
            while (piece < length && piece > 1 && (static_cast<unsigned char>(text_[at_ + piece]) & 0xC0) == 0x80)
                --piece;
            const int style = lastStyle_ == int(cls) ? int(cls) + HtmlTwinStyles : int(cls);
            lineCounter().add(pieceHash(text_.sliced(at_, piece), style));
            write(piece, style);
            length -= piece;
        }
    }
    void lineEnd(int state) override {
        lastState_ = state;
        editor_.SendScintilla(Sci::SCI_SETLINESTATE, line_++, state);
        finishLine();
        startLine();
    }

    // The state that the last line ended in.
    int lastState() const { return lastState_; }

private:
    void startLine() {
        const long length = editor_.SendScintilla(Sci::SCI_LINELENGTH, line_);
        longLine_ = length >= kLongLine;
        lastStyle_ = -1;
        if (longLine_)
            lineCounter().start(length);
    }
    // Room in the cache for a long line's pieces, before it is laid out.
    void finishLine() {
        if (!longLine_)
            return;
        longLine_ = false;
        const long room = lineCounter().estimate() * kCacheRoom;
        if (editor_.SendScintilla(Sci::SCI_GETPOSITIONCACHE) < room)
            editor_.SendScintilla(Sci::SCI_SETPOSITIONCACHE, static_cast<unsigned long>(room * kCacheGrowth));
    }
    void write(int length, int style) {
        lastStyle_ = style;
        at_ += length;
        while (length > 0) {
            const int take = std::min(length, int(block_.size()) - used_);
            std::memset(block_.data() + used_, style, std::size_t(take));
            used_ += take;
            length -= take;
            if (used_ == int(block_.size()))
                flush();
        }
    }
    void flush() {
        if (used_ > 0)
            editor_.SendScintilla(Sci::SCI_SETSTYLINGEX, used_, block_.data());
        used_ = 0;
    }

    QsciScintilla& editor_;
    long line_;
    int lastState_ = HtmlStartState;
    bool longLine_ = false;
    int lastStyle_ = -1;
    QByteArrayView text_;
    qsizetype at_ = 0; // into text_
    std::array<char, 1 << 16> block_;
    int used_ = 0;
};

} // namespace

long HtmlLexer::sci(unsigned int message, unsigned long wParam, long lParam) const {
    return editor()->SendScintilla(message, wParam, lParam);
}

long HtmlLexer::lineStart(long line) const {
    return line < sci(Sci::SCI_GETLINECOUNT) ? sci(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line))
                                              : sci(Sci::SCI_GETLENGTH);
}

namespace {

// Styling from where it got to goes on as long as the window shows less
// than this many bytes beyond it; further on, only what is shown is
// styled.
constexpr long kFarAhead = 1 << 16;
// The states found on the way to a line are kept this many bytes apart.
constexpr long kKnownEvery = 1 << 18;
// The control lays a line out whole wherever the caret lands in it, with
// the styles it has then: a line this long laid out unstyled (one style
// all along, measured in long stretches that its cache does not keep)
// costs seconds at some megabytes, and again once styled. Such lines are
// styled soon after the text arrives, up to this many bytes for each
// arrival.
constexpr long kPreStyledLine = 1 << 16;
constexpr long kPreStyleBudget = 1 << 24;

} // namespace

void HtmlLexer::setEditor(QsciScintilla* editor) {
    if (QsciScintilla* old = this->editor()) {
        disconnect(old, &QsciScintillaBase::SCN_MODIFIED, this, nullptr);
        disconnect(old, &QsciScintillaBase::SCN_STYLENEEDED, this, nullptr);
        old->viewport()->removeEventFilter(this);
    }
    QsciLexerCustom::setEditor(editor);
    documents_.clear();
    document_ = 0;
    if (!editor)
        return;
    // The control's requests for styles come here: QsciLexerCustom's own
    // handler would style everything from where styling got to.
    if (!disconnect(editor, SIGNAL(SCN_STYLENEEDED(int)), this, SLOT(handleStyleNeeded(int))))
        qFatal("HtmlLexer: QScintilla's request for styles could not be taken over");
    connect(editor, &QsciScintillaBase::SCN_STYLENEEDED, this, &HtmlLexer::styleNeeded);
    connect(editor, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char*, int length, int, int, int, int, int, int) {
                // Only edits: the styles written meanwhile would seem to
                // take the control's mark back.
                if (!(type & (Sci::SC_MOD_BEFOREINSERT | Sci::SC_MOD_BEFOREDELETE | Sci::SC_MOD_INSERTTEXT
                              | Sci::SC_MOD_DELETETEXT)))
                    return;
                followDocument();
                forgetFrom(position);
                if ((type & Sci::SC_MOD_INSERTTEXT) && length >= kPreStyledLine)
                    queueLongLines();
                styleEditedLines(position, type, length);
            });
    // Lines left unstyled are styled before a paint shows them.
    editor->viewport()->installEventFilter(this);
}

bool HtmlLexer::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && editor() && watched == editor()->viewport())
        styleShownHoles();
    return QsciLexerCustom::eventFilter(watched, event);
}

// The records go with the document the editor shows: those of the one it
// showed are kept, those of the one it shows now taken up.
void HtmlLexer::followDocument() {
    const long document = sci(Sci::SCI_GETDOCPOINTER);
    if (document != document_) {
        if (document_)
            documents_[document_] = std::move(records_);
        const auto kept = documents_.find(document);
        records_ = kept == documents_.end() ? Records() : std::move(kept->second);
        if (kept != documents_.end())
            documents_.erase(kept);
        document_ = document;
    }
    // Holes lie before what the control counts as styled: where it went
    // back (an edit, a request to style again), what lies beyond is
    // unstyled for it too.
    const long styledLine = lineStart(sci(Sci::SCI_LINEFROMPOSITION, sci(Sci::SCI_GETENDSTYLED)));
    auto& holes = records_.holes;
    while (!holes.empty() && holes.back().from >= styledLine)
        holes.pop_back();
    if (!holes.empty() && holes.back().to > styledLine) {
        holes.back().to = styledLine;
        holes.back().stateAtTo.reset();
    }
}

// An edit at position changes the states after the start of its line:
// what was found beyond it is forgotten, as the control forgets the styles
// after it.
void HtmlLexer::forgetFrom(long position) {
    const long start = lineStart(sci(Sci::SCI_LINEFROMPOSITION, position));
    auto& known = records_.known;
    known.erase(std::upper_bound(known.begin(), known.end(), std::pair(start, INT_MAX)), known.end());
    auto& holes = records_.holes;
    while (!holes.empty() && holes.back().from >= start)
        holes.pop_back();
    if (!holes.empty() && holes.back().to > start) {
        holes.back().to = start;
        holes.back().stateAtTo.reset();
    }
    if (records_.longLinesFrom > sci(Sci::SCI_LINEFROMPOSITION, position))
        records_.longLinesFrom = sci(Sci::SCI_LINEFROMPOSITION, position);
}

// The hole that holds the line starting at position, if one does.
const HtmlLexer::Hole* HtmlLexer::holeOver(long position) const {
    const auto& holes = records_.holes;
    const auto after = std::upper_bound(holes.begin(), holes.end(), position,
                                        [](long p, const Hole& hole) { return p < hole.from; });
    if (after == holes.begin() || (after - 1)->to <= position)
        return nullptr;
    return &*(after - 1);
}

// The lines from..to - 1 left unstyled, from is the end of what is
// styled; the state at `to` is stateAtTo. A hole that ends there takes
// them in, so that the line before a hole is always styled.
void HtmlLexer::addHole(long from, long to, int stateAtTo) {
    auto& holes = records_.holes;
    if (!holes.empty() && holes.back().to == from)
        holes.back() = {holes.back().from, to, stateAtTo};
    else
        holes.push_back({from, to, stateAtTo});
}

// The lines from..to - 1 are styled now: out of the holes.
void HtmlLexer::fillHoles(long from, long to) {
    auto& holes = records_.holes;
    std::vector<Hole> left;
    for (const Hole& hole : holes) {
        if (hole.to <= from || hole.from >= to) {
            left.push_back(hole);
            continue;
        }
        if (hole.from < from)
            left.push_back({hole.from, from, std::nullopt});
        if (hole.to > to)
            left.push_back({to, hole.to, hole.stateAtTo});
    }
    holes = std::move(left);
}

// The state at the start of the line that starts at position, where it is
// at hand: the start of the text, a hole's end whose state is known, or a
// line after a styled one, before what the control counts as styled.
std::optional<int> HtmlLexer::storedState(long position) const {
    if (position <= 0)
        return HtmlStartState;
    for (const Hole& hole : records_.holes)
        if (hole.to == position)
            return hole.stateAtTo;
    const long line = sci(Sci::SCI_LINEFROMPOSITION, position);
    if (position > sci(Sci::SCI_GETENDSTYLED) || holeOver(lineStart(line - 1)))
        return std::nullopt;
    return int(sci(Sci::SCI_GETLINESTATE, static_cast<unsigned long>(line - 1)));
}

bool HtmlLexer::stateStored(long line) const {
    return storedState(lineStart(line)).has_value();
}

// The state that a line starts in: stored where the lines before are
// styled, else followed from the nearest state known before it.
int HtmlLexer::stateAtLine(long line) {
    const long at = lineStart(line);
    if (const std::optional<int> stored = storedState(at))
        return *stored;
    // The nearest start of a line whose state is known, at or before it: a
    // hole's start (the line before a hole is styled), the end of what is
    // styled, or a state found before.
    long from = 0;
    int state = HtmlStartState;
    auto nearer = [&](long position) {
        if (position > from && position <= at)
            if (const std::optional<int> there = storedState(position)) {
                from = position;
                state = *there;
            }
    };
    if (const Hole* hole = holeOver(at))
        nearer(hole->from);
    nearer(lineStart(sci(Sci::SCI_LINEFROMPOSITION, sci(Sci::SCI_GETENDSTYLED))));
    const auto& known = records_.known;
    const auto found = std::upper_bound(known.begin(), known.end(), std::pair(at, INT_MAX));
    if (found != known.begin() && (found - 1)->first > from) {
        from = (found - 1)->first;
        state = (found - 1)->second;
    }
    if (from == at)
        return state;
    const auto* text = reinterpret_cast<const char*>(sci(Sci::SCI_GETRANGEPOINTER, from, at - from));
    std::vector<std::pair<long, int>> met;
    state = htmlStateAfter(QByteArrayView(text, at - from), state, kKnownEvery,
                           [&met, from](qsizetype position, int stateThere) {
                               met.emplace_back(from + long(position), stateThere);
                           });
    met.emplace_back(at, state);
    auto& kept = records_.known;
    kept.erase(std::upper_bound(kept.begin(), kept.end(), std::pair(from, INT_MAX)),
               std::upper_bound(kept.begin(), kept.end(), std::pair(at, INT_MAX)));
    kept.insert(std::upper_bound(kept.begin(), kept.end(), std::pair(from, INT_MAX)), met.begin(), met.end());
    return state;
}

// The control asks for styles up to position, for the window it shows or
// paints. Where the window begins far beyond what is styled, only its
// lines are styled: the lines between are left as a hole.
void HtmlLexer::styleNeeded(int position) {
    followDocument();
    const long from = lineStart(sci(Sci::SCI_LINEFROMPOSITION, sci(Sci::SCI_GETENDSTYLED)));
    if (position <= from)
        return;
    const long shown = lineStart(sci(Sci::SCI_DOCLINEFROMVISIBLE, sci(Sci::SCI_GETFIRSTVISIBLELINE)));
    styleText(int(shown - from > kFarAhead && position > shown ? shown : from), position);
}

// The lines of the window that lie in holes, styled before it paints them.
void HtmlLexer::styleShownHoles() {
    followDocument();
    if (records_.holes.empty())
        return;
    const long first = sci(Sci::SCI_DOCLINEFROMVISIBLE, sci(Sci::SCI_GETFIRSTVISIBLELINE));
    const long from = lineStart(first);
    const long to = lineStart(first + sci(Sci::SCI_LINESONSCREEN) + 1);
    for (long at = from; at < to;) {
        const auto next = std::find_if(records_.holes.begin(), records_.holes.end(),
                                       [at](const Hole& hole) { return hole.to > at; });
        if (next == records_.holes.end() || next->from >= to)
            break;
        const long start = std::max(at, next->from);
        const long end = std::min(to, next->to);
        styleText(int(start), int(end));
        at = end;
    }
}

// A text arrived with lines long enough to be worth styling before the
// caret first lands in them: they are looked for and styled one at a time,
// each after the events waiting, from the first line.
void HtmlLexer::queueLongLines() {
    records_.longLinesFrom = 0;
    records_.preStyleBudget = kPreStyleBudget;
    styleLongLineLater();
}

void HtmlLexer::styleLongLineLater() {
    if (longLinesQueued_)
        return;
    longLinesQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            longLinesQueued_ = false;
            styleLongLine();
        },
        Qt::QueuedConnection);
}

void HtmlLexer::styleLongLine() {
    if (!editor())
        return;
    followDocument();
    if (records_.longLinesFrom < 0)
        return;
    const long line = findLongLine(records_.longLinesFrom, sci(Sci::SCI_GETLINECOUNT));
    records_.longLinesFrom = line < 0 ? -1 : line + 1;
    if (line < 0)
        return;
    const long start = lineStart(line);
    const long end = lineStart(line + 1);
    const bool styled = sci(Sci::SCI_GETENDSTYLED) >= end && !holeOver(start);
    if (!styled) {
        if (end - start > records_.preStyleBudget) {
            records_.longLinesFrom = -1;
            return;
        }
        records_.preStyleBudget -= end - start;
        // With a window's lines on either side, which a window showing it
        // shows with it: styled later, they would have the control check
        // the long line's layout against its styles again, byte by byte.
        const long around = sci(Sci::SCI_LINESONSCREEN) + 1;
        styleText(int(lineStart(std::max(line - around, 0L))), int(lineStart(line + 1 + around)));
    }
    styleLongLineLater();
}

// The first of the lines first..last - 1 that is kPreStyledLine bytes long
// or longer, or -1: only stretches of lines that long together are looked
// into.
long HtmlLexer::findLongLine(long first, long last) const {
    if (last <= first || lineStart(last) - lineStart(first) < kPreStyledLine)
        return -1;
    if (last - first == 1)
        return first;
    const long middle = first + (last - first) / 2;
    const long found = findLongLine(first, middle);
    return found >= 0 ? found : findLongLine(middle, last);
}

// An edit in the window is styled at once, not in the paint that shows it:
// when it changes the state at its line's end (say "<!--" was typed), the
// lines after it restyle now too, so the one paint that follows covers
// them all. A paint that found styles changing outside its area would be
// cut short and painted again.
void HtmlLexer::styleEditedLines(int position, int type, int length) {
    QsciScintilla* ed = editor();
    if (!ed || !(type & (Sci::SC_MOD_INSERTTEXT | Sci::SC_MOD_DELETETEXT)))
        return;
    const long line = sci(Sci::SCI_LINEFROMPOSITION, position);
    const long firstShown = sci(Sci::SCI_DOCLINEFROMVISIBLE, sci(Sci::SCI_GETFIRSTVISIBLELINE));
    const long lastShown = firstShown + sci(Sci::SCI_LINESONSCREEN);
    // Only where the state the line starts in is stored, so that the edit
    // costs no search for it.
    if (line < firstShown || line > lastShown || !stateStored(line))
        return;
    // The edited lines, as far as the window shows them.
    const long edited = type & Sci::SC_MOD_INSERTTEXT ? position + length : position;
    const long shownEnd = sci(Sci::SCI_POSITIONFROMLINE, lastShown + 1);
    const long end = std::min({edited + 1, shownEnd < 0 ? sci(Sci::SCI_GETLENGTH) : shownEnd, sci(Sci::SCI_GETLENGTH)});
    styleText(int(lineStart(line)), int(end));
}

void HtmlLexer::styleText(int start, int end) {
    QsciScintilla* ed = editor();
    if (!ed)
        return;
    followDocument();
    // Whole lines only, so that every styled line ends in a stored state.
    const long lineCount = sci(Sci::SCI_GETLINECOUNT);
    const long firstLine = sci(Sci::SCI_LINEFROMPOSITION, start);
    const long lastLine = sci(Sci::SCI_LINEFROMPOSITION, std::max(start, end - 1));
    const long from = lineStart(firstLine);
    const long stop = lineStart(lastLine + 1);
    if (stop <= from)
        return;
    const long styledBefore = sci(Sci::SCI_GETENDSTYLED);
    const long styledLine = lineStart(sci(Sci::SCI_LINEFROMPOSITION, styledBefore));
    const int startState = stateAtLine(firstLine);
    // What the lines after were styled from, where they are styled.
    const bool afterStyled = stop < styledBefore && !holeOver(stop);
    const int oldEndState = storedState(stop).value_or(int(sci(Sci::SCI_GETLINESTATE, lastLine)));
    int state = startState;
    long styledTo = from;
    bool endChanged = false;
    {
        startStyling(int(from));
        StyleWriter writer(*ed, firstLine);
        auto style = [&](long begin, long finish) {
            const auto* text = reinterpret_cast<const char*>(sci(Sci::SCI_GETRANGEPOINTER, begin, finish - begin));
            writer.setText(QByteArrayView(text, finish - begin));
            state = tokenizeHtml(QByteArrayView(text, finish - begin), state, writer);
            bytesStyled_ += finish - begin;
            styledTo = finish;
        };
        style(from, stop);
        // A changed state at the end (say "<!--" was typed) changes the lines
        // after it too: the rest of the window is styled now, so that it shows
        // in the paint that asked for these lines.
        endChanged = writer.lastState() != oldEndState;
        const long windowEnd = sci(Sci::SCI_DOCLINEFROMVISIBLE, sci(Sci::SCI_GETFIRSTVISIBLELINE))
                               + sci(Sci::SCI_LINESONSCREEN) + 1;
        if (endChanged && lastLine + 1 < std::min(windowEnd, lineCount))
            style(stop, lineStart(std::min(windowEnd, lineCount)));
    }
    fillHoles(from, styledTo);
    if (from > styledLine) {
        // Far beyond what was styled: the lines between are a hole, whose
        // end starts in the state these lines started in.
        addHole(styledLine, from, startState);
    } else if (styledTo < styledBefore && !(afterStyled && endChanged)) {
        // Within what was styled (a hole filled, lines printed): the control
        // counts as styled what it did. Lines styled from another state than
        // before would need the lines after them again.
        startStyling(int(styledBefore));
    }
}
