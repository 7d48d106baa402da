/*
 * Checks the HTML highlighter's tokenizer by rendering its runs of small pages as text and
 * comparing them with written-out expectations. Each case tokenizes the whole page in one call. It
 * also tokenizes the page line by line, starting each line from the previous line's end state, and
 * walks the page with htmlStateAfter; the runs must match and so must the per-line states. A last
 * case feeds a two-byte UTF-8 character and a NUL byte.
 */
#include "frame/HtmlTokenizer.h"
#include "tests/support/Suites.h"

#include <QTest>

// The highlighter's tokenizer on small pages. Runs are written as the text
// itself where it is default text and as [Label:text] for every other class.
class TestHtmlTokenizer : public QObject {
    Q_OBJECT

    static QString label(HtmlClass cls) {
        // Indexed by int(cls), so the order of these entries must follow HtmlClass; the empty
        // first entry is never printed because describe writes default text bare.
        static const char* const labels[HtmlClassCount] = {
            "", "Tag", "Attr", "Cmt", "Str", "Num", "Asp", "Chr", "A", "Img", "Tbl", "Scr", "Cf",
            "Sty", "P", "Kw", "Fn", "Sym", "Dq", "Sq", "Id", "JNum", "Sel", "Prop", "Val"};
        return QString::fromLatin1(labels[int(cls)]);
    }

    // Walks the text by run lengths, so the runs must cover it in order: for "<p>x" with runs
    // {Tag,3} and {DefaultText,1} it gives "[Tag:<p>]x". Slices are bytes, decoded per run.
    static QString describe(const QByteArray& text, const std::vector<HtmlRun>& runs) {
        QString out;
        int pos = 0;
        for (const HtmlRun& run : runs) {
            const QString piece = QString::fromUtf8(text.mid(pos, run.length));
            out += run.cls == HtmlClass::DefaultText
                       ? piece
                       : QLatin1Char('[') + label(run.cls) + QLatin1Char(':') + piece + QLatin1Char(']');
            pos += run.length;
        }
        return out;
    }

    // The same text styled one line at a time, each line starting from the
    // state stored for the line before, as the editor restyles after an edit.
    static std::vector<HtmlRun> lineByLine(const QByteArray& text) {
        std::vector<HtmlRun> runs;
        int state = HtmlStartState;
        qsizetype start = 0;
        // Each slice keeps its '\n'. For "a\nb" the slices are "a\n" (end 2), then "b" (end 3). At
        // start 3 no '\n' is found and end equals start, so the loop stops; a text ending in '\n'
        // gets no empty trailing slice.
        while (start <= text.size()) {
            qsizetype end = text.indexOf('\n', start);
            end = end < 0 ? text.size() : end + 1;
            if (end == start)
                break;
            const HtmlTokens part = tokenizeHtml(QByteArrayView(text).sliced(start, end - start), state);
            for (const HtmlRun& run : part.runs) {
                // Same-class runs from adjacent lines are joined, because the one-call
                // tokenization of the whole page yields a single run where, say, a line's '\n' and
                // the next line's leading default text meet.
                if (!runs.empty() && runs.back().cls == run.cls)
                    runs.back().length += run.length;
                else
                    runs.push_back(run);
            }
            // Carrying the end state is what lets a comment, string or tag opened on one line
            // continue on the next.
            state = part.endState;
            start = end;
        }
        return runs;
    }

private slots:
    void classes_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("expected");

        // The <!-- and //--> wrapper lines inside the script are styled whole as Scr, while the
        // code between them gets script classes.
        QTest::newRow("head script block")
            << QByteArray("<SCRIPT language=\"JavaScript1.2\">\n<!--Hide Script\n"
                          "function f(){ var x = 1; alert(\"hi\"); }\n//End Script-->\n</SCRIPT>")
            << QStringLiteral("[Scr:<SCRIPT language=\"JavaScript1.2\">]\n[Scr:<!--Hide Script]\n"
                              "[Kw:function] [Id:f][Sym:()][P:{] [Kw:var] [Id:x] [Sym:=] [JNum:1][P:;] "
                              "[Fn:alert][Sym:(][Dq:\"hi\"][Sym:)][P:;] [P:}]\n"
                              "[Scr://End Script-->]\n[Scr:</SCRIPT>]");
        QTest::newRow("script markers without a script tag")
            << QByteArray("<p>\n<!--Hide Script\nvar a;\n//End Script-->\n<b>")
            << QStringLiteral("[Tag:<p>]\n[Scr:<!--Hide Script]\n[Kw:var] [Id:a][P:;]\n"
                              "[Scr://End Script-->]\n[Tag:<b>]");
        QTest::newRow("library markers")
            << QByteArray("//begin_lib\n<!-- made by us -->\n\nfunction g(){}\n//end_lib\nafter")
            << QStringLiteral("[Scr://begin_lib]\n[Cmt:<!-- made by us -->]\n\n"
                              "[Kw:function] [Id:g][Sym:()][P:{}]\n[Scr://end_lib]\nafter");
        QTest::newRow("anchor tag in one class")
            << QByteArray("<p>See <a href=\"x.html\" target=_top>here</a>.</p>")
            << QStringLiteral("[Tag:<p>]See [A:<a href=\"x.html\" target=_top>]here[A:</a>].[Tag:</p>]");
        QTest::newRow("image and table tags")
            << QByteArray("<img src=\"a.gif\" width=10><table border=1><tr><TD>x</td></tr></table>")
            << QStringLiteral("[Img:<img src=\"a.gif\" width=10>][Tbl:<table border=1><tr><TD>]x"
                              "[Tbl:</td></tr></table>]");
        // Only whole tag names pick a family: abbr, address and imgx stay plain tags, while thead
        // counts as a table tag.
        QTest::newRow("names that only begin like a family")
            << QByteArray("<abbr>x</abbr><thead><address><imgx>")
            << QStringLiteral("[Tag:<abbr>]x[Tag:</abbr>][Tbl:<thead>][Tag:<address><imgx>]");
        QTest::newRow("cold fusion tags by prefix")
            << QByteArray("<cfoutput>#x#</CFOUTPUT>")
            << QStringLiteral("[Cf:<cfoutput>]#x#[Cf:</CFOUTPUT>]");
        QTest::newRow("attributes, values and numbers of other tags")
            << QByteArray("<font size=\"2\" color='red' face=Arial width=10>")
            << QStringLiteral("[Tag:<font] [Attr:size][Tag:=][Str:\"2\"] [Attr:color][Tag:=][Str:'red'] "
                              "[Attr:face][Tag:=][Attr:Arial] [Attr:width][Tag:=][Num:10][Tag:>]");
        // The > inside the quoted title value leaves the tag open, so the whole tag stays one A
        // run.
        QTest::newRow("a quoted > does not end a tag")
            << QByteArray("<a title=\"a>b\">x")
            << QStringLiteral("[A:<a title=\"a>b\">]x");
        QTest::newRow("declaration")
            << QByteArray("<!DOCTYPE html>")
            << QStringLiteral("[Tag:<!DOCTYPE] [Attr:html][Tag:>]");
        QTest::newRow("comment hides tags")
            << QByteArray("a <!-- <b>x</b> --> c")
            << QStringLiteral("a [Cmt:<!-- <b>x</b> -->] c");
        // "&amp" without its semicolon is still a reference, but a lone "&" followed by a space
        // stays default text.
        QTest::newRow("character references")
            << QByteArray("a&nbsp;b &amp c &#169; & d")
            << QStringLiteral("a[Chr:&nbsp;]b [Chr:&amp] c [Chr:&#169;] & d");
        QTest::newRow("server-side block")
            << QByteArray("x<% Response.Write(\"<b>\") %>z")
            << QStringLiteral("x[Asp:<% Response.Write(\"<b>\") %>]z");
        QTest::newRow("style section")
            << QByteArray("<style type=\"text/css\">\n<!--\n"
                          "h1.big, #id { color: red; font-family: \"A; B\" } /* note */\n-->\n</style>")
            << QStringLiteral("[Sty:<style type=\"text/css\">]\n[Cmt:<!--]\n"
                              "[Sel:h1.big,] [Sel:#id] [P:{] [Prop:color][P::] [Val:red][P:;] "
                              "[Prop:font-family][P::] [Val:\"A; B\"] [P:}] [Cmt:/* note */]\n"
                              "[Cmt:-->]\n[Sty:</style>]");
        // </style> closes the section even while a declaration's value is unfinished.
        QTest::newRow("style section ends inside a value")
            << QByteArray("<style>p{color:red</style>x")
            << QStringLiteral("[Sty:<style>][Sel:p][P:{][Prop:color][P::][Val:red][Sty:</style>]x");
        QTest::newRow("script words, numbers and strings")
            << QByteArray("<script>if (a >= 0x1F) b += 'it\\'s' + 1.5e3; Var String // done\n"
                          "/* x\ny */ c</script><b>")
            << QStringLiteral("[Scr:<script>][Kw:if] [Sym:(][Id:a] [Sym:>=] [JNum:0x1F][Sym:)] [Id:b] "
                              "[Sym:+=] [Sq:'it\\'s'] [Sym:+] [JNum:1.5e3][P:;] [Id:Var] [Fn:String] "
                              "[Cmt:// done]\n[Cmt:/* x]\n[Cmt:y */] [Id:c][Scr:</script>][Tag:<b>]");
        QTest::newRow("unterminated script string ends with its line")
            << QByteArray("<script>a=\"x\nb")
            << QStringLiteral("[Scr:<script>][Id:a][Sym:=][Dq:\"x]\n[Id:b]");
        // Operator runs are taken greedily, so "--->" and "<<!--" are symbols rather than comment
        // markers inside script.
        QTest::newRow("script operators around comment markers")
            << QByteArray("<script>x = a--->b; y <<!-- z\nw</script>")
            << QStringLiteral("[Scr:<script>][Id:x] [Sym:=] [Id:a][Sym:--->][Id:b][P:;] [Id:y] [Sym:<<!--] [Id:z]\n"
                              "[Id:w][Scr:</script>]");
        QTest::newRow("an escaped quote does not end a script string")
            << QByteArray("<script>a = \"x\\\" /* c\nd */ e</script>")
            << QStringLiteral("[Scr:<script>][Id:a] [Sym:=] [Dq:\"x\\\" /* c]\n[Id:d] [Sym:*/] [Id:e][Scr:</script>]");
        QTest::newRow("states carried across line breaks")
            << QByteArray("<a\nhref=\"x\">y<p title=\"a\nb\">z<!-- c\nd -->e")
            << QStringLiteral("[A:<a]\n[A:href=\"x\">]y[Tag:<p] [Attr:title][Tag:=][Str:\"a]\n"
                              "[Str:b\"][Tag:>]z[Cmt:<!-- c]\n[Cmt:d -->]e");
    }

    void classes() {
        QFETCH(QByteArray, text);
        QFETCH(QString, expected);
        const HtmlTokens tokens = tokenizeHtml(text);
        QCOMPARE(describe(text, tokens.runs), expected);
        // Restarting at every line from the stored state changes nothing.
        QCOMPARE(describe(text, lineByLine(text)), expected);
        // One stored state per line: a text with three '\n' has four lines and so four states.
        QCOMPARE(tokens.lineStates.size(), std::size_t(text.count('\n') + 1));
        // Following the state alone gives the same state after every line.
        std::vector<int> alone;
        // The callback's states, followed by the returned final state, must equal the tokenizer's
        // lineStates element by element.
        const int end = htmlStateAfter(text, HtmlStartState, 1, [&alone](qsizetype, int state) { alone.push_back(state); });
        alone.push_back(end);
        QCOMPARE(alone, tokens.lineStates);
    }

    void nulAndMultiByteText() {
        // The NUL is appended as its own array because a string literal would end at it; the
        // explicit 5 keeps both bytes of the UTF-8 character.
        const QByteArray text = QByteArray("<p>\xc3\xa9", 5) + QByteArray(1, '\0') + "<b>";
        // The two bytes decode to one character inside default text, and the NUL stays in the text
        // rather than ending it.
        QCOMPARE(describe(text, tokenizeHtml(text).runs),
                 QStringLiteral("[Tag:<p>]\u00e9") + QChar(0) + QStringLiteral("[Tag:<b>]"));
    }
};

OLV_TEST_GUILESS_MAIN(TestHtmlTokenizer)
#include "tst_html_tokenizer.moc"
