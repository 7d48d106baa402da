#include "frame/HtmlLexer.h"

#include <Qsci/qsciscintilla.h>
#include <QFontDatabase>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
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

void HtmlLexer::setEditor(QsciScintilla* editor) {
    if (QsciScintilla* old = this->editor())
        disconnect(old, &QsciScintillaBase::SCN_MODIFIED, this, nullptr);
    QsciLexerCustom::setEditor(editor);
    if (editor)
        connect(editor, &QsciScintillaBase::SCN_MODIFIED, this,
                [this](int position, int type, const char*, int length, int, int, int, int, int, int) {
                    styleEditedLines(position, type, length);
                });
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
    auto sci = [ed](unsigned int msg, unsigned long w = 0, long l = 0) {
        return ed->SendScintilla(msg, w, l);
    };
    const long line = sci(Sci::SCI_LINEFROMPOSITION, position);
    const long firstShown = sci(Sci::SCI_DOCLINEFROMVISIBLE, sci(Sci::SCI_GETFIRSTVISIBLELINE));
    const long lastShown = firstShown + sci(Sci::SCI_LINESONSCREEN);
    // Only where the lines before are styled, so that the stored state
    // the line starts from is right.
    if (line < firstShown || line > lastShown || sci(Sci::SCI_GETENDSTYLED) < sci(Sci::SCI_POSITIONFROMLINE, line))
        return;
    // The edited lines, as far as the window shows them.
    const long edited = type & Sci::SC_MOD_INSERTTEXT ? position + length : position;
    const long shownEnd = sci(Sci::SCI_POSITIONFROMLINE, lastShown + 1);
    const long end = std::min({edited + 1, shownEnd < 0 ? sci(Sci::SCI_GETLENGTH) : shownEnd, sci(Sci::SCI_GETLENGTH)});
    styleText(int(sci(Sci::SCI_POSITIONFROMLINE, line)), int(end));
}

void HtmlLexer::styleText(int start, int end) {
    QsciScintilla* ed = editor();
    if (!ed)
        return;
    auto sci = [ed](unsigned int msg, unsigned long w = 0, long l = 0) {
        return ed->SendScintilla(msg, w, l);
    };
    // Whole lines only, so that every styled line ends in a stored state.
    const long lineCount = sci(Sci::SCI_GETLINECOUNT);
    const long firstLine = sci(Sci::SCI_LINEFROMPOSITION, start);
    const long lastLine = sci(Sci::SCI_LINEFROMPOSITION, std::max(start, end - 1));
    auto lineStart = [&](long line) {
        return line < lineCount ? sci(Sci::SCI_POSITIONFROMLINE, line) : sci(Sci::SCI_GETLENGTH);
    };
    const long from = lineStart(firstLine);
    const long stop = lineStart(lastLine + 1);
    if (stop <= from)
        return;
    const int oldEndState = int(sci(Sci::SCI_GETLINESTATE, lastLine));
    int state = firstLine > 0 ? int(sci(Sci::SCI_GETLINESTATE, firstLine - 1)) : HtmlStartState;

    startStyling(int(from));
    StyleWriter writer(*ed, firstLine);
    auto style = [&](long begin, long finish) {
        const auto* text = reinterpret_cast<const char*>(sci(Sci::SCI_GETRANGEPOINTER, begin, finish - begin));
        writer.setText(QByteArrayView(text, finish - begin));
        state = tokenizeHtml(QByteArrayView(text, finish - begin), state, writer);
        bytesStyled_ += finish - begin;
    };
    style(from, stop);
    // A changed state at the end (say "<!--" was typed) changes the lines
    // after it too: the rest of the window is styled now, so that it shows
    // in the paint that asked for these lines.
    const long windowEnd = sci(Sci::SCI_DOCLINEFROMVISIBLE, sci(Sci::SCI_GETFIRSTVISIBLELINE))
                           + sci(Sci::SCI_LINESONSCREEN) + 1;
    if (writer.lastState() != oldEndState && lastLine + 1 < std::min(windowEnd, lineCount))
        style(stop, lineStart(std::min(windowEnd, lineCount)));
}
