/*
 * Checks tags::composeTag directly, with no dialog shown. Each data row gives a tag's index in
 * tags::nodes(), the Attribute Assistant's answers written as short strings, and whether a project
 * is open. answersOf turns the strings into a TagAnswers, and compose wraps the result's start and
 * end around "SEL". It then compares that text and the file the tag hands to the project.
 * nothingOutsideTheTags checks that indexes which are no tag give no result.
 */
#include "tags/Htmltags.h"
#include "tests/support/Suites.h"

#include <QTest>

using tags::ComposedTag;
using tags::ProjectInfo;
using tags::TagAnswers;

namespace {

// "6=_top" fills row 6; "path=", "height=" and "width=" give what the
// browse buttons chose.
TagAnswers answersOf(const QStringList& entries) {
    TagAnswers answers;
    for (const QString& entry : entries) {
        // Only the first '=' splits, so "3=z-index=\"?\"" gives key "3" and value "z-index=\"?\"",
        // as the LAYER row needs.
        const qsizetype eq = entry.indexOf(QLatin1Char('='));
        const QString key = entry.left(eq), value = entry.mid(eq + 1);
        // The three named keys fill the browse results; every other key is read as a row number
        // with toInt and its value is stored at that index of rows.
        if (key == QLatin1String("path"))
            answers.chosenPath = value;
        else if (key == QLatin1String("height"))
            answers.chosenHeight = value;
        else if (key == QLatin1String("width"))
            answers.chosenWidth = value;
        else
            answers.rows.at(key.toInt()) = value;
    }
    return answers;
}

// A default ProjectInfo stands for no open project; kProject adds a project file and the URL that
// a project script's bare name is put behind.
const ProjectInfo kNoProject;
const ProjectInfo kProject{QStringLiteral("/site/site.qpj"),
                           QStringLiteral("http://www.example.org/js-bin/")};

} // namespace

class TestTagComposer : public QObject {
    Q_OBJECT

private slots:
    // Each entry with the selection "SEL": the start text, "SEL" and the end
    // text joined, and the file that goes into the project.
    void compose_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<bool>("projectOpen");
        QTest::addColumn<QString>("text");
        // The path composeTag reports for adding to the project, empty when nothing is added.
        QTest::addColumn<QString>("addToProject");

        QTest::newRow("plain: Bold") << 10 << QStringList() << false << "<B>SEL</B>" << "";
        QTest::newRow("plain: HEAD has two line breaks before its end")
            << 51 << QStringList() << false << "<HEAD>SEL\r\n\r\n</HEAD>" << "";
        QTest::newRow("plain: WBR has no end") << 130 << QStringList() << false << "<WBR>SEL" << "";
        // Only the document type ends its start in a line feed alone; the other tags here use
        // "\r\n".
        QTest::newRow("document type ends in a line feed alone")
            << 0 << QStringList() << false
            << "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\nSEL" << "";

        QTest::newRow("anchor: URL and target")
            << 2 << QStringList{"1=page.html", "6=_top"} << false
            << "<A href=\"page.html\" target=\"_top\">SEL</A>" << "";
        // Nothing is escaped: the quote, ampersand and angle brackets reach the attribute as
        // typed.
        QTest::newRow("anchor: a quote goes in as typed")
            << 2 << QStringList{"1=a\"b & <c>"} << false << "<A href=\"a\"b & <c>\">SEL</A>" << "";
        QTest::newRow("every row empty: TABLE")
            << 114 << QStringList() << false << "<TABLE>SEL\r\n\r\n</TABLE>" << "";
        QTest::newRow("SELECT: rows 5 to 9 all reach the tag")
            << 101 << QStringList{"2=true", "5=3", "6=2", "7=c()", "8=b()", "9=f()"} << false
            << "<SELECT multiple size=\"3\" tabindex=\"2\" onChange=\"c()\" onBlur=\"b()\" "
               "onFocus=\"f()\">SEL\r\n\r\n</SELECT>"
            << "";

        // A flag row writes only its name, and only when the row's text equals its trigger
        // exactly, letter case included: "true" gives compact and "True" gives nothing.
        QTest::newRow("flag: DL compact on true") << 37 << QStringList{"2=true"} << false
                                                  << "<DL compact>SEL</DL>" << "";
        QTest::newRow("flag: DL True is not true") << 37 << QStringList{"2=True"} << false
                                                   << "<DL>SEL</DL>" << "";
        QTest::newRow("flag: HR noshade, then the align row")
            << 52 << QStringList{"2=noshade", "3=center"} << false
            << "<HR noshade align=\"center\">SEL" << "";
        QTest::newRow("flag: HR shade writes nothing") << 52 << QStringList{"2=shade"} << false
                                                       << "<HR>SEL" << "";
        // The trigger need not be "true": TD writes nowrap for "no", and HR writes noshade for
        // "noshade".
        QTest::newRow("flag: TD nowrap on no") << 116 << QStringList{"12=no"} << false
                                               << "<TD nowrap>SEL\r\n</TD>" << "";
        QTest::newRow("flag: TD yes writes nothing") << 116 << QStringList{"12=yes"} << false
                                                     << "<TD>SEL\r\n</TD>" << "";
        QTest::newRow("flag: PRE wrap") << 94 << QStringList{"2=true", "4=40"} << false
                                        << "<PRE wrap cols=\"40\">SEL</PRE>" << "";

        // The chosen face always gets ",Arial" behind it, as BASEFONT below does too.
        QTest::newRow("FONT: the face falls back to Arial")
            << 45 << QStringList{"2=DejaVu Sans", "3=-1", "4=#FF0000"} << false
            << "<FONT face=\"DejaVu Sans,Arial\" size=\"-1\" color=\"#FF0000\">SEL</FONT>" << "";
        QTest::newRow("BASEFONT: face, no end")
            << 12 << QStringList{"2=Serif"} << false << "<BASEFONT face=\"Serif,Arial\">SEL" << "";

        QTest::newRow("header: level and align")
            << 50 << QStringList{"2=3", "3=center"} << false << "<H3 align=\"center\">SEL</H3>" << "";
        // With the level row empty the header falls back to H1, and the align row is dropped with
        // it.
        QTest::newRow("header: no level gives H1 and drops align")
            << 50 << QStringList{"3=center"} << false << "<H1>SEL</H1>" << "";

        // Without a picker's answer, height and width are still written, but empty.
        QTest::newRow("IMG: a typed source gets an empty size")
            << 58 << QStringList{"5=a.gif"} << false
            << "<IMG src=\"a.gif\" height=\"\" width=\"\">SEL</IMG>" << "";
        // The picker's height and width are written right after src, ahead of the loop row typed
        // in row 6.
        QTest::newRow("IMG: the chosen picture's size follows its source")
            << 58
            << QStringList{"4=Logo", "5=images/a.gif", "6=-1", "path=/site/images/a.gif",
                           "height=50", "width=100"}
            << true
            << "<IMG alt=\"Logo\" src=\"images/a.gif\" height=\"50\" width=\"100\" loop=\"-1\">"
               "SEL</IMG>"
            << "";
        // A size from the picker without a source in row 5 writes no size at all.
        QTest::newRow("IMG: no source, no size")
            << 58 << QStringList{"4=Logo", "height=50", "width=100"} << false
            << "<IMG alt=\"Logo\">SEL</IMG>" << "";

        // In a project, src is the project's script URL plus row 4, and the chosen path comes back
        // for the project.
        QTest::newRow("SCRIPT: chosen file in a project")
            << 100 << QStringList{"2=JavaScript", "4=lib.js", "path=/home/me/lib.js"} << true
            << "<SCRIPT language=\"JavaScript\" src=\"http://www.example.org/js-bin/lib.js\">\r\n"
               "SEL\r\n\r\n\r\n</SCRIPT>"
            << "/home/me/lib.js";
        // A typed name without a chosen path still gets the project's URL but adds no file.
        QTest::newRow("SCRIPT: typed name in a project")
            << 100 << QStringList{"4=lib.js"} << true
            << "<SCRIPT src=\"http://www.example.org/js-bin/lib.js\">\r\nSEL\r\n\r\n\r\n</SCRIPT>"
            << "";
        // With no project, src is row 4 as typed and the chosen path is not added.
        QTest::newRow("SCRIPT: no project")
            << 100 << QStringList{"3=text/javascript", "4=lib.js", "path=/home/me/lib.js"} << false
            << "<SCRIPT type=\"text/javascript\" src=\"lib.js\">\r\nSEL\r\n\r\n\r\n</SCRIPT>" << "";
        // Without a source in row 4 there is no src and no file is added, even with a chosen path
        // in a project.
        QTest::newRow("SCRIPT: no source adds nothing")
            << 100 << QStringList{"path=/home/me/lib.js"} << true
            << "<SCRIPT>\r\nSEL\r\n\r\n\r\n</SCRIPT>" << "";

        // Rows 4 and 6 come out as lines of their own, in row order, ahead of the selection.
        QTest::newRow("STYLE: filled define rows become lines")
            << 110 << QStringList{"3=text/css", "4=P {color: red}", "6=H1 {margin: 0}"} << false
            << "<STYLE type=\"text/css\">\r\n\r\nP {color: red}\r\nH1 {margin: 0}\r\nSEL\r\n</STYLE>"
            << "";
        QTest::newRow("TEXTAREA: default text before the selection")
            << 117 << QStringList{"4=40", "12=Hello"} << false
            << "<TEXTAREA cols=\"40\">\r\nHelloSEL\r\n</TEXTAREA>" << "";
        QTest::newRow("BUTTON: the image sits inside the button")
            << 22 << QStringList{"2=submit", "4=go.gif", "5=send"} << false
            << "<BUTTON type=\"submit\" name=\"send\"><IMG src=\"go.gif\">SEL</BUTTON>" << "";
        QTest::newRow("LAYER: visibility and the raw stack position")
            << 67 << QStringList{"1=inner.html", "2=show", "3=z-index=\"?\""} << false
            << "<LAYER src=\"inner.html\" visibility=\"show\" z-index=\"?\">SEL\r\n</LAYER>" << "";
        QTest::newRow("DIV: its alignment as align")
            << 36 << QStringList{"2=center"} << false << "<DIV align=\"center\">SEL</DIV>" << "";
        QTest::newRow("FRAME: resize as a value attribute")
            << 47 << QStringList{"6=yes"} << false << "<FRAME noresize=\"yes\">SEL\r\n</FRAME>" << "";
    }

    void compose() {
        QFETCH(int, index);
        QFETCH(QStringList, answers);
        QFETCH(bool, projectOpen);
        QFETCH(QString, text);
        QFETCH(QString, addToProject);
        const std::optional<ComposedTag> tag =
            tags::composeTag(index, answersOf(answers), projectOpen ? kProject : kNoProject);
        // Every tag listed above must give a result; a missing one would stop the row here before
        // its fields are read.
        QVERIFY(tag);
        QCOMPARE(tag->start + QStringLiteral("SEL") + tag->end, text);
        QCOMPARE(tag->addToProject, addToProject);
    }

    // Indexes that are no tag give no ComposedTag even with row 1 filled; -1 and 133 lie just
    // outside the 133-node table, and 1 and 9 are group nodes.
    void nothingOutsideTheTags() {
        for (int index : {1, 9, 131, 133, -1})
            QVERIFY2(!tags::composeTag(index, answersOf({"1=x"})), qPrintable(QString::number(index)));
    }
};

OLV_TEST_GUILESS_MAIN(TestTagComposer)
#include "tst_tag_composer.moc"
