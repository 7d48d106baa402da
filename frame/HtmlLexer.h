#pragma once

#include "frame/HtmlStyles.h"

#include <Qsci/qscilexercustom.h>

#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

// A class's twin style: it looks as the class does, and breaks a long
// line's runs into pieces (see StyleWriter).
constexpr int HtmlTwinStyles = 64;

// The editor's highlighter for HTML pages with their style sheets and
// scripts. Styling is incremental: QScintilla asks for the lines from the
// first changed one to the end of what it shows, and each line starts from
// the state stored at the end of the line before it. In a long line, a
// class's text is styled in pieces, alternately the class's style and its
// twin's (style number + HtmlTwinStyles), which look alike.
//
// When the window shows lines far beyond what is styled (a jump to the end
// of a large page), only the lines shown are styled: the state they start
// in is found by following the state alone from the last one known
// (htmlStateAfter), and the states found on the way are kept for later
// jumps. The control's mark of what is styled goes on past the lines left
// unstyled (holes), which are kept here and styled before a paint shows
// them, until an edit before them makes the control style again from
// there. Very long lines are styled soon after the text arrives (see
// kPreStyledLine).
class HtmlLexer : public QsciLexerCustom {
    Q_OBJECT
public:
    explicit HtmlLexer(QObject* parent = nullptr);

    const char* language() const override;
    QString description(int style) const override;
    // Styles the lines from start's to end's, whole, from the state they
    // start in.
    void styleText(int start, int end) override;
    void setEditor(QsciScintilla* editor) override;

    using QsciLexer::defaultColor;
    using QsciLexer::defaultFont;
    using QsciLexer::defaultPaper;
    QColor defaultColor(int style) const override;
    QColor defaultPaper(int style) const override;
    QFont defaultFont(int style) const override;

    // The appearance of the classes, as the editor shows them now.
    HtmlStyles styles() const;
    void setStyles(const HtmlStyles& styles);

    // Bytes styled since the lexer was made, for checking that an edit
    // restyles only what it must.
    qint64 bytesStyled() const { return bytesStyled_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Lines left unstyled before what the control counts as styled: from
    // the line starting at `from` to the line before `to`, and the state at
    // `to` when it is known.
    struct Hole {
        long from;
        long to;
        std::optional<int> stateAtTo;
    };
    // What is known of a document beyond what the control stores.
    struct Records {
        // States found at line starts, (position, state), ascending.
        std::vector<std::pair<long, int>> known;
        // Ascending, apart from each other.
        std::vector<Hole> holes;
        // Long lines to style before the caret lands in them: the line to
        // look on from (-1 for none), and how many bytes may still be styled.
        long longLinesFrom = -1;
        long preStyleBudget = 0;
    };

    void styleNeeded(int position);
    void styleEditedLines(int position, int type, int length);
    void styleShownHoles();
    void followDocument();
    void forgetFrom(long position);
    const Hole* holeOver(long position) const;
    void addHole(long from, long to, int stateAtTo);
    void fillHoles(long from, long to);
    std::optional<int> storedState(long position) const;
    bool stateStored(long line) const;
    int stateAtLine(long line);
    void queueLongLines();
    void styleLongLineLater();
    void styleLongLine();
    long findLongLine(long first, long last) const;
    long lineStart(long line) const;
    long sci(unsigned int message, unsigned long wParam = 0, long lParam = 0) const;

    qint64 bytesStyled_ = 0;
    // The document shown, its records, and those of the others shown before.
    long document_ = 0;
    Records records_;
    std::unordered_map<long, Records> documents_;
    bool longLinesQueued_ = false;
};
