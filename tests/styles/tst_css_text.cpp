/*
 * Runs data-driven Qt tests over the text functions the style dialogs use: buildRule joins a
 * selector and its declarations into one rule, declarationText renders a single declaration,
 * selectorProblem reports an incomplete selector, and quickDialogPosition places the quick dialog
 * in a frame. Each _data slot fills a table whose rows QTest feeds, one at a time, to the slot of
 * the same name, which fetches the columns by name and compares one result with the expected text.
 * The expected texts pin the format down exactly: CRLF after the opening brace and after each
 * declaration, values without characters left out, selector parts untrimmed.
 */
#include "styles/CssText.h"
#include "styles/QuickDialog.h"
#include "tests/support/Suites.h"

#include <QTest>

using styles::Declaration;
using styles::Selector;
using styles::ValueForm;

// Registered so these types can serve as QTest data columns, since addColumn and QFETCH need a
// metatype for every column type.
Q_DECLARE_METATYPE(Selector)
Q_DECLARE_METATYPE(QList<Declaration>)

// The text the style dialogs write, from the values the author gave.
class TestCssText : public QObject {
    Q_OBJECT
private slots:
    void rule_data() {
        QTest::addColumn<Selector>("selector");
        QTest::addColumn<QList<Declaration>>("declarations");
        QTest::addColumn<QString>("rule");
        // The empty font-family and font-style are dropped while the others keep their order, and
        // the true first field of the selector gives tag.class.
        QTest::newRow("named class with a point size and a weight")
            << Selector{true, "P", "note"}
            << QList<Declaration>{{"font-size", "12pt"}, {"font-family", ""},
                                  {"font-weight", "bold"}, {"font-style", ""}}
            << "P.note {\r\nfont-size:12pt;\r\nfont-weight:bold;\r\n}\r\n";
        QTest::newRow("simple tag with every value empty")
            << Selector{false, "BODY", ""} << QList<Declaration>{{"margin", ""}, {"margin-left", ""}}
            << "BODY {\r\n}\r\n";
        QTest::newRow("simple tag ignores the class name")
            << Selector{false, "H1", "kept"} << QList<Declaration>{{"display", "block"}}
            << "H1 {\r\ndisplay:block;\r\n}\r\n";
        // Only a value with no characters is dropped: margin-top of two blanks still appears as
        // margin-top:  ; with its blanks untouched.
        QTest::newRow("margin in percent, typed and blank values as they stand")
            << Selector{false, "DIV", ""}
            << QList<Declaration>{{"margin", "50%"}, {"margin-left", "1.5em"}, {"margin-top", "  "}}
            << "DIV {\r\nmargin:50%;\r\nmargin-left:1.5em;\r\nmargin-top:  ;\r\n}\r\n";
        // ValueForm::Url wraps the value in url("..."), and the empty background-color between the
        // two given values is dropped.
        QTest::newRow("background image in a url, after the colours")
            << Selector{false, "BODY", ""}
            << QList<Declaration>{{"color", "#FF8000"},
                                  {"background-color", ""},
                                  {"background-image", "images/sky.gif", ValueForm::Url}}
            << "BODY {\r\ncolor:#FF8000;\r\nbackground-image:url(\"images/sky.gif\");\r\n}\r\n";
        // With no declarations the rule is the selector and an empty block, and the leading blank
        // of the tag and the blank inside the class stay.
        QTest::newRow("selector texts untrimmed") << Selector{true, " td", "a b"} << QList<Declaration>{}
                                                  << " td.a b {\r\n}\r\n";
    }
    void rule() {
        QFETCH(Selector, selector);
        QFETCH(QList<Declaration>, declarations);
        QFETCH(QString, rule);
        // The whole string is compared, so any change of separator, order or line ending fails the
        // row.
        QCOMPARE(styles::buildRule(selector, declarations), rule);
    }

    void declaration_data() {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("url");
        QTest::addColumn<QString>("text");
        QTest::newRow("left border width") << "border-left-width" << "3px" << false
                                           << "border-left-width:3px;\r\n";
        QTest::newRow("blanks") << "padding" << "   " << false << "padding:   ;\r\n";
        QTest::newRow("image") << "background-image" << "a b.gif" << true
                               << "background-image:url(\"a b.gif\");\r\n";
    }
    void declaration() {
        QFETCH(QString, property);
        QFETCH(QString, value);
        QFETCH(bool, url);
        QFETCH(QString, text);
        // The bool column picks the ValueForm, so one table covers both the plain and the url
        // form.
        QCOMPARE(styles::declarationText({property, value, url ? ValueForm::Url : ValueForm::Plain}), text);
    }

    // A blank counts as given; only a text without characters is missing.
    void selectorProblems_data() {
        QTest::addColumn<Selector>("selector");
        QTest::addColumn<QString>("message"); // "" when complete
        const QString tag = "You didn't provide a tag to apply the style to!";
        const QString both = "You must provide a tag and a Class name!";
        QTest::newRow("simple without tag") << Selector{false, "", "note"} << tag;
        // A single blank counts as a tag, so this row expects no problem.
        QTest::newRow("simple with a blank tag") << Selector{false, " ", ""} << "";
        QTest::newRow("named class without tag") << Selector{true, "", "note"} << both;
        QTest::newRow("named class without class") << Selector{true, "P", ""} << both;
        QTest::newRow("named class complete") << Selector{true, "P", "note"} << "";
    }
    void selectorProblems() {
        QFETCH(Selector, selector);
        QFETCH(QString, message);
        // selectorProblem returns an optional message, and value_or turns its absence into "" to
        // match the rows that expect none.
        QCOMPARE(styles::selectorProblem(selector).value_or(QString()), message);
    }

    void quickDialogPlacement() {
        // The expected points fit x = left + (width - dialog width) / 2 and y = top + 120: 100 +
        // (801 - 171) / 2 = 415 and 30 + 120 = 150; in the second row -20 + (400 - 200) / 2 = 80
        // and 0 + 120 = 120.
        QCOMPARE(styles::quickDialogPosition(QRect(100, 30, 801, 600), 171), QPoint(415, 150));
        QCOMPARE(styles::quickDialogPosition(QRect(-20, 0, 400, 300), 200), QPoint(80, 120));
    }
};

// OLV_TEST_MAIN builds the test program around this class, and the .moc include supplies the
// meta-object code for a Q_OBJECT class declared in a .cpp file.
OLV_TEST_MAIN(TestCssText)
#include "tst_css_text.moc"
