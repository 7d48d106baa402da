/*
 * Drives JavaScriptComposer::BuildJavaScriptText by tree node index and compares the text it
 * returns. Each dialog the node opens is answered by a ScriptedUi that the slot creates before
 * calling build. Expectations are queued with expectDialog in the order the dialogs will open, and
 * each one can record what the dialog showed into a Shown record, which the slot checks after
 * build returns. The data-driven slots give the index and the typed answers as rows. builderNodes
 * and dialogTexts instead run several builds in sequence, and the slots that reach the builders
 * also keep a RecordingEditor alive.
 */
#include "PromptScript.h"
#include "tests/support/Suites.h"

#include "jstree/Javascript.h"
#include "tests/support/RecordingEditor.h"
#include "tests/support/ScriptedUi.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

using testsupport::RecordingEditor;
using testsupport::ScriptedUi;

// Registered so that withoutOk_data can carry the way a dialog is left as a QTest column.
Q_DECLARE_METATYPE(Leave)

namespace {

// A case's dialog: the caption it must show, what is typed and which radio
// button (or, in the New Array dialog, 2 for dense) is chosen.
struct Asked {
    QString caption;
    // Holds one string per edit box, in box order. Rows with fewer strings than boxes expect the
    // remaining boxes to stay empty: "declare function, empty boxes" gives "function (){".
    QStringList entries;
    // 1 is the first radio button. For Write Method, 1 gives document.write and 2 gives
    // document.writeln, as the "second radio button" row and freshDialogEachTime show.
    int choice = 1;
};

// Sets the text directly by object name, without key events, so the box holds exactly the given
// string.
void type(QDialog& d, const char* box, const QString& text) {
    d.findChild<QLineEdit*>(QLatin1String(box))->setText(text);
}

// click() emits clicked just as a user's click does, so the dialog's own OK or Cancel handler runs
// and decides whether the dialog closes.
void press(QDialog& d, const char* button) { d.findChild<QAbstractButton*>(QLatin1String(button))->click(); }

// Used to assert that a builder opens with its default radio button already chosen.
bool checked(QDialog& d, const char* button) {
    return d.findChild<QAbstractButton*>(QLatin1String(button))->isChecked();
}

} // namespace

// Declared after the struct's full definition so that afterOk_data can put an Asked into a column.
Q_DECLARE_METATYPE(Asked)

// BuildJavaScriptText from node index to text, through the dialogs that
// the nodes open.
class TestComposer : public QObject {
    Q_OBJECT

    static QString build(int index) { return JavaScriptComposer().BuildJavaScriptText(index); }

private slots:
    // Nodes that insert at once, or nothing: no dialog is opened.
    void withoutDialog_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("expected");
        QTest::newRow("group heading") << 0 << "";
        // 171 is a heading whose text ends in a blank; like the top heading at 0, it gives an
        // empty string.
        QTest::newRow("sub-heading with a trailing blank") << 171 << "";
        // 515 is the leaf that stands for an empty group; it counts as a heading and gives
        // nothing.
        QTest::newRow("empty group's leaf") << 515 << "";
        // Indices outside 0..553, on either side of the 554-row table, give an empty string and
        // open no dialog.
        QTest::newRow("before the tree") << -1 << "";
        QTest::newRow("after the tree") << 554 << "";
        // Fixed nodes differ in whether their text ends in CR LF: node 8 does and node 300 does
        // not.
        QTest::newRow("fixed, with line end") << 8 << "document.clear();\r\n";
        QTest::newRow("fixed, no line end") << 300 << "document.clear()";
        QTest::newRow("last node") << 553 << "navigator.plugins.refresh()";
    }
    void withoutDialog() {
        QFETCH(int, index);
        QFETCH(QString, expected);
        ScriptedUi ui; // any dialog would fail the test
        QCOMPARE(build(index), expected);
    }

    void afterOk_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<Asked>("asked");
        QTest::addColumn<QString>("expected");

        const QString setTimeout = "Set Timeout Method - setTimeout()";
        QTest::newRow("declare function")
            << 2 << Asked{"Declare Function", {"sum", "a, b"}} << "function sum(a, b){\r\n\r\n\r\n}\r\n";
        QTest::newRow("declare function, empty boxes")
            << 2 << Asked{"Declare Function", {}} << "function (){\r\n\r\n\r\n}\r\n";
        // Entries are inserted verbatim. The blanks around x survive, leaving two spaces on each
        // side, and %1 and {0} are not treated as placeholders.
        QTest::newRow("typed text stays as typed")
            << 3 << Asked{"Declare Variable", {" x ", "\"%1 {0}\""}} << "var  x  = \"%1 {0}\";\r\n";
        QTest::newRow("second radio button")
            << 1 << Asked{"Write Method", {"msg"}, 2} << "document.writeln(msg);\r\n";
        // The fourth entry holds extra arguments. Empty adds nothing after 500, "a,b" appends
        // ",a,b", and a single blank counts as filled, giving a comma followed by the blank.
        QTest::newRow("setTimeout without arguments")
            << 27 << Asked{setTimeout, {"id", "tick()", "500", ""}} << "var id = setTimeout(\"tick()\",500);\r\n";
        QTest::newRow("setTimeout with arguments")
            << 27 << Asked{setTimeout, {"id", "tick()", "500", "a,b"}}
            << "var id = setTimeout(\"tick()\",500,a,b);\r\n";
        QTest::newRow("setTimeout, a blank is an argument")
            << 27 << Asked{setTimeout, {"id", "f", "5", " "}} << "var id = setTimeout(\"f\",5, );\r\n";
        // The window group's methods come out without a window prefix, and the node spelled
        // clearTimeOut produces clearTimeout.
        QTest::newRow("window's clearInterval is clearInterval")
            << 243 << Asked{"Clear Interval Method - clearInterval()", {"t"}} << "clearInterval(t);\r\n";
        QTest::newRow("window's clearTimeOut is clearTimeout")
            << 244 << Asked{"Clear Timeout Method - clearTimeout()", {"t"}} << "clearTimeout(t);\r\n";
        QTest::newRow("window's scrollBy is scrollBy")
            << 264 << Asked{"Scroll By Method - scrollBy(x,y)", {"1", "2"}} << "scrollBy(1, 2);\r\n";
        // Event handlers yield an attribute of the form onBlur="..." with no semicolon and no line
        // end.
        QTest::newRow("event handler reached from the text fields")
            << 375 << Asked{"On Blur Event - onBlur=", {"check(this)"}} << "onBlur=\"check(this)\"";
        QTest::newRow("history's back, first radio")
            << 523 << Asked{"Back Method - back()", {}} << "window.back();\r\n";
        // Math members put the optional expression between "= " and the member, followed by its
        // own blank, so an empty expression leaves two blanks; Math.random has no expression box
        // and leaves one.
        QTest::newRow("Math constant, no expression: two blanks")
            << 148 << Asked{"PI(3.141592653589793116) - Math.PI", {"area", ""}} << "var area =  Math.PI;\r\n";
        QTest::newRow("Math method: two blanks after =")
            << 168 << Asked{"Square Root Method - Math.sqrt()", {"r", ""}} << "var r =  Math.sqrt();\r\n";
        QTest::newRow("Math.random: one blank")
            << 165 << Asked{"Random Method - Math.random()", {"r"}} << "var r = Math.random();\r\n";
        // find's two flags are positional. When only Up is given, Case is written as false so that
        // Up keeps its place, and trailing unset flags are dropped. An empty text is written as ""
        // only when a flag follows it.
        QTest::newRow("find, all given")
            << 249 << Asked{"Find Method - find()", {"\"x\"", "true", "false"}} << "find(\"x\", true, false);\r\n";
        QTest::newRow("find, text only")
            << 249 << Asked{"Find Method - find()", {"\"x\""}} << "find(\"x\");\r\n";
        QTest::newRow("find, Up without Case")
            << 249 << Asked{"Find Method - find()", {"\"x\"", "", "true"}} << "find(\"x\", false, true);\r\n";
        QTest::newRow("find, Case without text")
            << 249 << Asked{"Find Method - find()", {"", "true"}} << "find(\"\", true);\r\n";
        QTest::newRow("find, nothing")
            << 249 << Asked{"Find Method - find()", {}} << "find();\r\n";
        // The first entry is an optional window. Empty drops the prefix, while a blank counts as
        // given and leaves " .location". The second radio button turns the read into an assignment
        // of the second entry.
        QTest::newRow("location without a window")
            << 502 << Asked{"Hypertext Reference - .href", {"", "u"}} << "var u = location.href;\r\n";
        QTest::newRow("location, a blank window")
            << 502 << Asked{"Hypertext Reference - .href", {" ", "u"}} << "var u =  .location.href;\r\n";
        QTest::newRow("location set in a window")
            << 502 << Asked{"Hypertext Reference - .href", {"top", "\"a.html\""}, 2}
            << "top.location.href = \"a.html\";\r\n";
        // The value typed first is placed after the preference name in the output.
        QTest::newRow("preference with a value")
            << 538 << Asked{"Preference Method - preference()", {"true", "\"p\""}}
            << "navigator.preference(\"p\", true);\r\n";
        QTest::newRow("select's selected index, get")
            << 433 << Asked{"Selected Index - .selectedIndex", {"f", "s", "o"}}
            << "var o = document.f.s.options[document.f.s.selectedIndex];\r\n";
        // Each of the two case values gets an empty body line and a break, and the last entry
        // becomes the default's statement.
        QTest::newRow("switch")
            << 62 << Asked{"Switch (Case Statements)", {"n", "1", "2", "stop();"}}
            << "switch (n){\r\n    case 1:\r\n        \r\n        break;\r\n    case 2:\r\n        \r\n"
               "        break;\r\n    default:\r\n        stop();\r\n}\r\n";
        // Unlike declare function, the for loop ends at its closing brace with no CR LF.
        QTest::newRow("for loop, no line end")
            << 61 << Asked{"For Loop Statement", {"i=0", "i<9", "i++"}} << "for(i=0 ; i<9 ; i++){\r\n\r\n\r\n}";

        const QString newArray = "Create a new Array";
        // With choice 2 (dense), empty item boxes are skipped and each kept item is quoted, so
        // seven boxes yield only x, z and w.
        QTest::newRow("dense array")
            << 84 << Asked{newArray, {"a", "x", "", "z", "", "", "w"}, 2} << "a = new Array(\"x\",\"z\",\"w\");\r\n";
        QTest::newRow("dense array, first item empty")
            << 84 << Asked{newArray, {"a", "", "y"}, 2} << "a = new Array(\"y\");\r\n";
        QTest::newRow("dense array, no items")
            << 84 << Asked{newArray, {"a"}, 2} << "a = new Array();\r\n";
        // Indexed output keeps each item's position among the item boxes, counted from 0. The
        // empty first item (a[0]) is left out, yet the blank in the next box still becomes a[1],
        // and inner quotes are not escaped.
        QTest::newRow("indexed array keeps the box's index")
            << 84 << Asked{newArray, {"a", "", " ", "\"q\""}}
            << "a = new Array()\r\na[1] = \" \"\r\na[2] = \"\"q\"\"\r\n";
        // With no items, only the constructor line remains, and it has no semicolon.
        QTest::newRow("indexed array, no items") << 84 << Asked{newArray, {"a"}} << "a = new Array()\r\n";
    }
    void afterOk() {
        QFETCH(int, index);
        QFETCH(Asked, asked);
        QFETCH(QString, expected);
        ScriptedUi ui;
        Shown shown;
        // Queued before build so that it is waiting when the node opens its dialog; shown is
        // filled while the dialog is up.
        ui.expectDialog(answer(asked.entries, asked.choice, Leave::Ok, &shown));
        QCOMPARE(build(index), expected);
        // The caption check proves the index opened the intended item's dialog, not merely some
        // dialog that produces the same text.
        QCOMPARE(shown.caption, asked.caption);
    }

    // The dialog shows the item's texts, and a delegation the target's.
    void dialogTexts() {
        ScriptedUi ui;
        Shown direct, delegated;
        // The two expectations are consumed in order, the first by build(35) and the second by
        // build(440), and both dialogs must be FormJava4.
        ui.expectDialog(leaveWith(Leave::Cancel, &direct), "FormJava4");
        ui.expectDialog(leaveWith(Leave::Cancel, &delegated), "FormJava4");
        QCOMPARE(build(35), QString());
        QCOMPARE(build(440), QString());
        QCOMPARE(direct.caption, "On Blur Event - onBlur=");
        QCOMPARE(direct.prompt, "Type in the function or method to perform when this event handler is fired. "
                                "Enclose any parameters in parentheses.");
        // The delegating node 440 must show exactly the texts of the directly opened On Blur item.
        QCOMPARE(delegated.caption, direct.caption);
        QCOMPARE(delegated.prompt, direct.prompt);

        Shown getSet;
        // Node 484 opens a FormJava13 dialog with two labelled boxes and Get/Set radios, and the
        // first radio must be chosen when it opens.
        ui.expectDialog(leaveWith(Leave::Cancel, &getSet), "FormJava13");
        build(484);
        QCOMPARE(getSet.labels, QStringList({"Name:", "Variable/File:"}));
        QCOMPARE(getSet.radios, QStringList({"Get Property", "Set Property"}));
        QVERIFY(getSet.firstRadio);
    }

    // Whichever way the dialog closes without OK, the node gives nothing.
    void withoutOk_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<Leave>("leave");
        QTest::newRow("Cancel") << 1 << Leave::Cancel;
        QTest::newRow("Escape") << 1 << Leave::Escape;
        QTest::newRow("close box") << 1 << Leave::CloseBox;
        QTest::newRow("delegation, Cancel") << 240 << Leave::Cancel;
        QTest::newRow("New Array, close box") << 84 << Leave::CloseBox;
        QTest::newRow("object builder, Escape") << 4 << Leave::Escape;
        QTest::newRow("window-open builder, close box") << 18 << Leave::CloseBox;
        QTest::newRow("conditions, Escape") << 58 << Leave::Escape;
        QTest::newRow("dates, close box") << 176 << Leave::CloseBox;
    }
    void withoutOk() {
        QFETCH(int, index);
        QFETCH(Leave, leave);
        RecordingEditor editor;
        ScriptedUi ui;
        // The answer types into a box and picks radio 1 before leaving, so an empty result shows
        // that typed input is discarded, not just absent.
        ui.expectDialog(answer({"typed"}, 1, leave));
        QCOMPARE(build(index), QString());
    }

    // A builder node opens its builder as new, whichever node of its group
    // it is, and gives what the builder composed; after a refused OK the
    // author may still cancel.
    void builderNodes() {
        RecordingEditor editor;
        // The window-open builder's URL box offers this list, so choosing index 0 puts this URL
        // into the expected window.open call.
        editor.urls = {QStringLiteral("http://a.example/")};
        // dialog is the object name the opened dialog must carry, fill plays the author's part,
        // and expected is the text build must return, empty for refused cases.
        struct Case {
            int index;
            const char* dialog;
            std::function<void(QDialog&)> fill;
            QString expected;
        };
        const auto object = [](QDialog& d) {
            type(d, "EditName", "o");
            type(d, "EditP1", "a");
            type(d, "EditV1", "1");
            press(d, "ButtonOK");
        };
        const auto window = [](QDialog& d) {
            type(d, "EditVar", "w");
            d.findChild<QComboBox*>("UrlBox")->setCurrentIndex(0);
            press(d, "ButOK");
        };
        const auto condition = [](QDialog& d) {
            // The builder opens as new, so its first radio button is already checked before
            // anything is typed.
            QVERIFY(checked(d, "RadioIf"));
            type(d, "EditIf1", "a");
            type(d, "EditCon1", "b");
            press(d, "Button1");
        };
        const auto date = [](QDialog& d) {
            QVERIFY(checked(d, "Radio1"));
            type(d, "EditVar", "d");
            press(d, "Button1");
        };
        const QString open = "w = window.open(\"http://a.example/\", \"\", \"\");\r\n";
        const QString dated = "var d = new Date(\"January 01, 2000 0:00:00\");\r\n";
        // Node 256 is not itself a builder item, yet it must lead to the same FormJava6 builder
        // and text as node 18.
        QList<Case> cases = {{4, "FormJava3", object, "o = {a:1}\r\n"},
                             {18, "FormJava6", window, open},
                             {256, "FormJava6", window, open}};
        // Every node of the condition group (57..59) and of the date group (172..176) must open
        // its builder and give the same text.
        for (int index : {57, 58, 59})
            cases.append({index, "FormJava9", condition, "if(a == b){\r\n\r\n}\r\n"});
        for (int index = 172; index <= 176; ++index)
            cases.append({index, "FormJava12", date, dated});
        // Each case presses OK on an untouched builder, which refuses and stays open, and then
        // presses Cancel, so build returns an empty text.
        const QList<Case> refused = {{4, "FormJava3", [](QDialog& d) { press(d, "ButtonOK"); press(d, "ButtonCancel"); }, ""},
                                     {18, "FormJava6", [](QDialog& d) { press(d, "ButOK"); press(d, "ButCancel"); }, ""},
                                     {57, "FormJava9", [](QDialog& d) { press(d, "Button1"); press(d, "Button2"); }, ""},
                                     {172, "FormJava12", [](QDialog& d) { press(d, "Button1"); press(d, "Button2"); }, ""}};
        cases += refused;

        for (const Case& c : cases) {
            // A fresh ScriptedUi for each case keeps one case's queued expectations from carrying
            // over into the next.
            ScriptedUi ui;
            ui.expectDialog([&c](QDialog& d) {
                c.fill(d);
                // The dialog's result after fill is returned, so the outcome is the one the
                // builder's own buttons produced.
                return d.result();
            }, QLatin1String(c.dialog));
            // A refused case also expects exactly one plain message, the refusal shown after OK.
            if (c.expected.isEmpty())
                ui.expectPlainMessage();
            QCOMPARE(build(c.index), c.expected);
            // Confirms that the queued dialog (and, for refusals, the message) really appeared; a
            // node that returned without opening its builder would fail here.
            QVERIFY(ui.allAnswered());
        }
    }

    // Each use opens a fresh dialog: nothing typed before shows again.
    void freshDialogEachTime() {
        ScriptedUi ui;
        Shown second;
        // The first use picks radio 2 and presses OK. The second leaves by Enter with radio 1 and
        // records what its dialog showed on opening.
        ui.expectDialog(answer({"first"}, 2));
        ui.expectDialog(answer({"again"}, 1, Leave::Enter, &second));
        QCOMPARE(build(1), "document.writeln(first);\r\n");
        QCOMPARE(build(1), "document.write(again);\r\n");
        // Although the first use typed "first" and chose radio 2, the second dialog opens with an
        // empty box and its first radio checked.
        QCOMPARE(second.boxes, QStringList({""}));
        QVERIFY(second.firstRadio);
    }
};

OLV_TEST_MAIN(TestComposer)
#include "tst_composer.moc"
