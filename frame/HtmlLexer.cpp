#include "frame/HtmlLexer.h"

#include <Qsci/qsciscintilla.h>
#include <QFontDatabase>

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

void HtmlLexer::setStyles(const HtmlStyles& styles) {
    for (int s = 0; s < HtmlClassCount; ++s) {
        const HtmlClassStyle& style = styles[std::size_t(s)];
        QFont f = font(s);
        f.setBold(style.bold);
        f.setItalic(style.italic);
        setColor(style.text, s);
        setPaper(style.background, s);
        setFont(f, s);
    }
}

void HtmlLexer::styleText(int start, int end) {
    QsciScintilla* ed = editor();
    if (!ed)
        return;
    auto sci = [ed](unsigned int msg, unsigned long w = 0, long l = 0) {
        return ed->SendScintilla(msg, w, l);
    };
    // Whole lines only, so that every styled line ends in a stored state.
    const long firstLine = sci(Sci::SCI_LINEFROMPOSITION, start);
    const long lastLine = sci(Sci::SCI_LINEFROMPOSITION, std::max(start, end - 1));
    const long stop = lastLine + 1 < sci(Sci::SCI_GETLINECOUNT)
                          ? sci(Sci::SCI_POSITIONFROMLINE, lastLine + 1)
                          : sci(Sci::SCI_GETLENGTH);
    const long from = sci(Sci::SCI_POSITIONFROMLINE, firstLine);
    if (stop <= from)
        return;
    const int state = firstLine > 0 ? int(sci(Sci::SCI_GETLINESTATE, firstLine - 1)) : HtmlStartState;
    const auto* text = reinterpret_cast<const char*>(sci(Sci::SCI_GETRANGEPOINTER, from, stop - from));
    const HtmlTokens tokens = tokenizeHtml(QByteArrayView(text, stop - from), state);

    startStyling(int(from));
    for (const HtmlRun& run : tokens.runs)
        setStyling(run.length, int(run.cls));
    for (std::size_t i = 0; i < tokens.lineStates.size(); ++i)
        sci(Sci::SCI_SETLINESTATE, firstLine + long(i), tokens.lineStates[i]);
    bytesStyled_ += stop - from;
}
