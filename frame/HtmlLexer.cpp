#include "frame/HtmlLexer.h"

#include <Qsci/qsciscintilla.h>
#include <QFontDatabase>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

using Sci = QsciScintillaBase;

bool isClass(int style) {
    return style >= 0 && style < HtmlClassCount;
}

const HtmlClassStyle& classStyle(int style) {
    return defaultHtmlStyles()[std::size_t(isClass(style) ? style : 0)];
}

} // namespace

HtmlLexer::HtmlLexer(QObject* parent) : QsciLexerCustom(parent) {}

const char* HtmlLexer::language() const {
    return HtmlLanguageName;
}

QString HtmlLexer::description(int style) const {
    return isClass(style) ? htmlClassName(HtmlClass(style)) : QString();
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
// of its lines, which costs a long line its whole layout again.
void HtmlLexer::setStyles(const HtmlStyles& styles) {
    for (int s = 0; s < HtmlClassCount; ++s) {
        const HtmlClassStyle& style = styles[std::size_t(s)];
        QFont f = font(s);
        if (color(s) != style.text)
            setColor(style.text, s);
        if (paper(s) != style.background)
            setPaper(style.background, s);
        if (f.bold() != style.bold || f.italic() != style.italic) {
            f.setBold(style.bold);
            f.setItalic(style.italic);
            setFont(f, s);
        }
    }
}

namespace {

// Writes runs as styles in blocks (one message for many runs) and line
// states as lines end.
class StyleWriter : public HtmlRunSink {
public:
    StyleWriter(QsciScintilla& editor, long firstLine) : editor_(editor), line_(firstLine) {}
    ~StyleWriter() override { flush(); }

    void run(int length, HtmlClass cls) override {
        while (length > 0) {
            const int take = std::min(length, int(block_.size()) - used_);
            std::memset(block_.data() + used_, int(cls), std::size_t(take));
            used_ += take;
            length -= take;
            if (used_ == int(block_.size()))
                flush();
        }
    }
    void lineEnd(int state) override {
        lastState_ = state;
        editor_.SendScintilla(Sci::SCI_SETLINESTATE, line_++, state);
    }

    // The state that the last line ended in.
    int lastState() const { return lastState_; }

private:
    void flush() {
        if (used_ > 0)
            editor_.SendScintilla(Sci::SCI_SETSTYLINGEX, used_, block_.data());
        used_ = 0;
    }

    QsciScintilla& editor_;
    long line_;
    int lastState_ = HtmlStartState;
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
