#pragma once

#include "frame/HtmlStyles.h"

#include <Qsci/qscilexercustom.h>

// A class's twin style: it looks as the class does, and breaks a long
// line's runs into pieces (see StyleWriter).
constexpr int HtmlTwinStyles = 64;

// The editor's highlighter for HTML pages with their style sheets and
// scripts. Styling is incremental: QScintilla asks for the lines from the
// first changed one to the end of what it shows, and each line starts from
// the state stored at the end of the line before it. In a long line, a
// class's text is styled in pieces, alternately the class's style and its
// twin's (style number + HtmlTwinStyles), which look alike.
class HtmlLexer : public QsciLexerCustom {
    Q_OBJECT
public:
    explicit HtmlLexer(QObject* parent = nullptr);

    const char* language() const override;
    QString description(int style) const override;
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

private:
    void styleEditedLines(int position, int type, int length);

    qint64 bytesStyled_ = 0;
};
