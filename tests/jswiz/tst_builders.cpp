/*
 * Checks, letter for letter, the HTML and JavaScript that the trigger, dialog, sound, window,
 * frame-link, document-write and mouse-over builders return for fixed answers. Most cases start
 * from sampleFields() or a complete answer set and change one or two answers, so each expected
 * string shows what that answer alone adds or drops. Data slots feed rows to the slot of the same
 * name through QFETCH. The missing* checks return the refusal text a wizard would show, where an
 * empty result means the answers may be built. Whole ScriptOutput values are compared with
 * QCOMPARE, which reports a mismatch through jswiz::toString.
 */
#include "ScriptCases.h"
#include "tests/support/Suites.h"

#include "jswiz/DialogsWiz.h"
#include "jswiz/DocWrite.h"
#include "jswiz/MouseOver.h"
#include "jswiz/MultiFrame.h"
#include "jswiz/SoundWiz.h"
#include "jswiz/WinWiz.h"

#include <QTest>

using namespace jswiz;

// QTest::addColumn and QFETCH need each custom column type known to the meta-type system; without
// these declarations the data slots using these structs would not compile.
Q_DECLARE_METATYPE(jswiz::ScriptOutput)
Q_DECLARE_METATYPE(jswiz::DialogAnswers)
Q_DECLARE_METATYPE(jswiz::WindowAnswers)
Q_DECLARE_METATYPE(jswiz::FrameLinkAnswers)

namespace {

// Shared opening of every dialog case's scriptCode, since dialog() always names the function ask.
const QString kDialogHead = QStringLiteral("function ask(){\r\n");

// Message, variable, function and url are fixed, so rows differ only in box, start and makeLink;
// fields are the same entries the trigger rows expect, which lets dialog rows reuse buildTrigger
// for their body HTML.
DialogAnswers dialog(DialogAnswers::Box box, DialogAnswers::Start start, bool link = false) {
    DialogAnswers a;
    a.box = box;
    a.start = start;
    a.message = "Sure?";
    a.variable = "ok";
    a.function = "ask";
    a.makeLink = link;
    a.url = "next.html";
    a.fields = sampleFields();
    return a;
}

} // namespace

// The texts the wizards write, letter for letter.
class TestBuilders : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the trigger as an int, whether the link ending is LinkEnding::Line, whether
    // the alt entry is kept, and the full expected HTML. The button row shows that the form still
    // ends with CRLF under LinkEnding::Bare, while Bare drops the CRLF after a closing link tag.
    void triggers_data() {
        QTest::addColumn<int>("trigger");
        QTest::addColumn<bool>("lineEnds");
        QTest::addColumn<bool>("alt");
        QTest::addColumn<QString>("html");
        QTest::newRow("text link, line end") << int(Trigger::TextLink) << true << true
                                             << "<A href=\"javascript:go()\">Click here</A>\r\n";
        QTest::newRow("text link, no line end") << int(Trigger::TextLink) << false << true
                                                << "<A href=\"javascript:go()\">Click here</A>";
        QTest::newRow("image link with a border")
            << int(Trigger::ImageLink) << true << true
            << "<A href=\"javascript:go()\">\r\n<IMG src=\"images/go.gif\" width=\"88\" height=\"31\" alt=\"Go\" "
               "border=\"0\">\r\n</A>\r\n";
        QTest::newRow("image link without alt or border")
            << int(Trigger::ImageLink) << false << false
            << "<A href=\"javascript:go()\">\r\n<IMG src=\"images/go.gif\" width=\"88\" height=\"31\">\r\n</A>";
        QTest::newRow("button") << int(Trigger::Button) << false << true
                                << "<FORM>\r\n    <INPUT type=\"button\" value=\"Go\" name=\"goButton\" width=\"120\" "
                                   "onClick=\"javascript:go()\">\r\n</FORM>\r\n";
    }
    // The trigger column is stored as int and cast back to Trigger here; only alt is cleared, so
    // the rows without alt check that an empty alt leaves its attribute out.
    void triggers() {
        QFETCH(int, trigger);
        QFETCH(bool, lineEnds);
        QFETCH(bool, alt);
        QFETCH(QString, html);
        TriggerFields fields = sampleFields();
        if (!alt)
            fields.alt.clear();
        QCOMPARE(buildTrigger(Trigger(trigger), "go", fields, lineEnds ? LinkEnding::Line : LinkEnding::Bare), html);
    }

    // Empty optional entries leave their attributes out; width, height and
    // face are written even when empty.
    void emptyTriggerEntries() {
        // With default TriggerFields the button's name and width attributes vanish entirely, and a
        // Line ending still closes the form with CRLF.
        QCOMPARE(buildTrigger(Trigger::Button, "go", {}, LinkEnding::Line),
                 "<FORM>\r\n    <INPUT type=\"button\" value=\"\" onClick=\"javascript:go()\">\r\n</FORM>\r\n");
        // Bare removes only the final CRLF after </A>; the CRLFs around the IMG line stay.
        QCOMPARE(buildTrigger(Trigger::ImageLink, "go", {}, LinkEnding::Bare),
                 "<A href=\"javascript:go()\">\r\n<IMG src=\"\" width=\"\" height=\"\">\r\n</A>");
    }

    // ScriptOutput is brace-initialised in field order. On these rows the OnLoad and OnUnload
    // starts set the second field, name the event and give the call line ask();, while Trigger
    // starts leave the call line empty, use the eventKind other and put the trigger HTML in the
    // body.
    void dialogScripts_data() {
        using Box = DialogAnswers::Box;
        using Start = DialogAnswers::Start;
        QTest::addColumn<DialogAnswers>("answers");
        QTest::addColumn<ScriptOutput>("output");
        // makeLink is true here, yet no location.href is written, so going on to the URL applies
        // only to prompt and confirm.
        QTest::newRow("alert with the page")
            << dialog(Box::Alert, Start::OnLoad, true)
            << ScriptOutput{false, true, "onLoad", "ask();\r\n", "", kDialogHead + "alert(\"Sure?\");\r\n}\r\n"};
        QTest::newRow("confirm on leaving the page")
            << dialog(Box::Confirm, Start::OnUnload)
            << ScriptOutput{false, true, "onUnload", "ask();\r\n", "", kDialogHead + "ok = confirm(\"Sure?\");\r\n}\r\n"};
        // A Trigger start with the trigger left at its default gives a text link ending in CRLF;
        // the empty default text still writes its empty quotes as prompt's second argument.
        DialogAnswers prompt = dialog(Box::Prompt, Start::Trigger, true);
        QTest::newRow("prompt with an empty default, going on")
            << prompt
            << ScriptOutput{false, false, "other", "", "<A href=\"javascript:ask()\">Click here</A>\r\n",
                            kDialogHead + "ok = prompt(\"Sure?\",\"\");\r\nlocation.href = \"next.html\";\r\n}\r\n"};
        // The row above has already streamed its own copy of prompt, so changing it here makes a
        // second, independent case.
        prompt.defaultText = "yes";
        prompt.makeLink = false;
        prompt.trigger = Trigger::Button;
        // The expected body comes from buildTrigger itself, so this row checks only that the
        // dialog builder passes Button, the function name and a Line ending through.
        QTest::newRow("prompt with a default, from a button")
            << prompt
            << ScriptOutput{false, false, "other", "", buildTrigger(Trigger::Button, "ask", sampleFields(), LinkEnding::Line),
                            kDialogHead + "ok = prompt(\"Sure?\",\"yes\");\r\n}\r\n"};
        // For confirm, going on is wrapped in if(ok != 0) so the page moves only when the user
        // accepts; the prompt row writes location.href without a guard.
        DialogAnswers confirm = dialog(Box::Confirm, Start::Trigger, true);
        confirm.trigger = Trigger::ImageLink;
        QTest::newRow("confirm goes on only when confirmed")
            << confirm
            << ScriptOutput{false, false, "other", "",
                            buildTrigger(Trigger::ImageLink, "ask", sampleFields(), LinkEnding::Line),
                            kDialogHead + "ok = confirm(\"Sure?\");\r\n    if(ok != 0){\r\n    location.href = \"next.html\";\r\n"
                                          "    }\r\n}\r\n"};
    }
    void dialogScripts() {
        QFETCH(DialogAnswers, answers);
        QFETCH(ScriptOutput, output);
        QCOMPARE(buildDialogScript(answers), output);
    }

    // A name the script would use as an identifier may not be empty.
    void missingNames() {
        using Box = DialogAnswers::Box;
        // Starting from complete answers, each change below isolates one rule: the variable is
        // needed for prompt and confirm but not alert, while an empty function name is refused for
        // alert too.
        DialogAnswers a = dialog(Box::Prompt, DialogAnswers::Start::OnLoad);
        QCOMPARE(missingDialogName(a), "");
        a.variable.clear();
        QCOMPARE(missingDialogName(a), "You must enter a name for the variable!");
        a.box = Box::Confirm;
        QCOMPARE(missingDialogName(a), "You must enter a name for the variable!");
        a.box = Box::Alert;
        QCOMPARE(missingDialogName(a), "");
        a.function.clear();
        QCOMPARE(missingDialogName(a), "You must enter a unique name for the function!");

        // missingFrameLinkName looks only at the first frames rows: with frames 1 the unnamed
        // second row is ignored, with 3 it is caught, and once the first row is empty too the
        // message changes to the at-least-one wording.
        FrameLinkAnswers f;
        f.function = "load";
        f.rows[0].frame = "left";
        f.rows[2].frame = "bottom"; // row 3 named, row 2 not
        f.frames = 1;
        QCOMPARE(missingFrameLinkName(f), "");
        f.frames = 3;
        QCOMPARE(missingFrameLinkName(f), "You must enter a name for each frame the link loads!");
        f.rows[0].frame.clear();
        QCOMPARE(missingFrameLinkName(f), "You must enter at least one frame name and a unique function name!");

        // Default WindowAnswers have an empty function name, which is refused.
        QCOMPARE(missingWindowName({}), "You must enter a name for the function!");

        // missingSoundEntry returns an optional-like value with caption and text: a missing sound
        // file gives the File Needed caption, no value is returned once both are set, and a
        // missing function gives an empty caption.
        SoundAnswers s;
        s.function = "play";
        QCOMPARE(missingSoundEntry(s)->caption, "File Needed");
        QCOMPARE(missingSoundEntry(s)->text, "You must enter a filename for the sound file!");
        s.sound = "a.mid";
        QVERIFY(!missingSoundEntry(s));
        s.function.clear();
        QCOMPARE(missingSoundEntry(s)->caption, "");
    }

    // The script points window.location at the sound file; a Trigger start keeps the same code and
    // only moves the call into a text link, which here ends without CRLF, unlike the dialog's text
    // link.
    void soundScripts() {
        SoundAnswers s;
        s.sound = "chime.wav";
        s.function = "play";
        s.fields = sampleFields();
        const QString code = "function play(){\r\nwindow.location = \"chime.wav\";\r\n}\r\n";
        QCOMPARE(buildSoundScript(s), (ScriptOutput{false, true, "onLoad", "play();\r\n", "", code}));
        s.start = SoundAnswers::Start::Trigger;
        QCOMPARE(buildSoundScript(s),
                 (ScriptOutput{false, false, "other", "", "<A href=\"javascript:play()\">Click here</A>", code}));
    }

    // windowFeatures joins the checked bars and the non-empty sizes with commas and no leading or
    // trailing comma, bars first, each group in a fixed order.
    void windowFeatureLists_data() {
        QTest::addColumn<WindowAnswers>("answers");
        QTest::addColumn<QString>("features");
        WindowAnswers a;
        QTest::newRow("none") << a << "";
        a.bars[WindowAnswers::Location] = true;
        a.sizes[WindowAnswers::Width] = "300";
        QTest::newRow("location and a width: no comma first") << a << "location,width=300";
        // Each size gets its index plus one, so the expected list shows the size order: width=1
        // first, outerHeight=8 last.
        a.bars.fill(true);
        for (size_t i = 0; i < a.sizes.size(); ++i)
            a.sizes[i] = QString::number(i + 1);
        QTest::newRow("everything, widths before heights")
            << a
            << "toolbar,location,directories,status,menubar,scrollbars,resizable,copyhistory,width=1,height=2,"
               "screenX=3,screenY=4,innerWidth=5,innerHeight=6,outerWidth=7,outerHeight=8";
    }
    void windowFeatureLists() {
        QFETCH(WindowAnswers, answers);
        QFETCH(QString, features);
        QCOMPARE(windowFeatures(answers), features);
    }

    // With no variable the open call stands alone, and the empty window name and feature list stay
    // as empty quoted arguments.
    void windowScripts() {
        WindowAnswers a;
        a.url = "news.html";
        a.function = "openNews";
        QCOMPARE(buildWindowScript(a),
                 (ScriptOutput{false, true, "onLoad", "openNews();\r\n", "",
                               "function openNews(){\r\nwindow.open(\"news.html\",\"\",\"\");\r\n}\r\n"}));
        // Setting a variable prefixes var win = and the window name fills the second argument; the
        // image link ends without CRLF and has no border, matching what buildTrigger gave for the
        // Bare rows.
        a.variable = "win";
        a.windowName = "news";
        a.start = WindowAnswers::Start::Trigger;
        a.trigger = Trigger::ImageLink;
        a.fields = sampleFields();
        QCOMPARE(buildWindowScript(a),
                 (ScriptOutput{false, false, "other", "",
                               "<A href=\"javascript:openNews()\">\r\n<IMG src=\"images/go.gif\" width=\"88\" height=\"31\" "
                               "alt=\"Go\">\r\n</A>",
                               "function openNews(){\r\nvar win = window.open(\"news.html\",\"news\",\"\");\r\n}\r\n"}));
    }

    // Only the rows the author chose to use are written, in order.
    void frameLinkScripts() {
        // rows holds three entries, but frames = 2 limits the written assignments to the first
        // two, so unused never appears; the call line is filled although the second field is
        // false, and the code ends with an extra CRLF.
        FrameLinkAnswers a;
        a.function = "both";
        a.rows = {{{"left", "menu.html"}, {"right", "home.html"}, {"unused", "x.html"}}};
        a.frames = 2;
        a.fields = sampleFields();
        QCOMPARE(buildFrameLinkScript(a),
                 (ScriptOutput{false, false, "other", "both();\r\n", "<A href=\"javascript:both()\">Click here</A>\r\n",
                               "function both(){\r\nparent.left.location.href = \"menu.html\";\r\n"
                               "parent.right.location.href = \"home.html\";\r\n}\r\n\r\n"}));
        // Dropping to one frame must remove the second frame's assignment.
        a.frames = 1;
        QVERIFY(!buildFrameLinkScript(a).scriptCode.contains("right"));
    }

    // Each line kind is checked alone; a non-empty text becomes a quoted prefix joined with +,
    // keeping any trailing blank, and the date kinds first declare n_Date.
    void documentWrites_data() {
        using Line = DocWriteAnswers::Line;
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("lines");
        QTest::newRow("last modified, the defaults")
            << int(Line::LastModified) << ""
            << "var n_Date = new Date(document.lastModified);\r\ndocument.write((n_Date.getMonth()+1)+\"/\"+"
               "n_Date.getDate()+\"/\"+(1900+n_Date.getYear())+\"<BR>\");\r\n";
        QTest::newRow("host after a text ending in a blank")
            << int(Line::Host) << "Served by "
            << "document.write(\"Served by \"+document.location.hostname+\"<BR>\");\r\n";
        QTest::newRow("browser") << int(Line::Browser) << "" << "document.write(navigator.appName+\"<BR>\");\r\n";
        QTest::newRow("current") << int(Line::Current) << ""
                                 << "var n_Date = new Date();\r\ndocument.write(n_Date+\"<BR>\");\r\n";
        QTest::newRow("GMT") << int(Line::Gmt) << "Now: "
                             << "var n_Date = new Date();\r\ndocument.write(\"Now: \"+n_Date.toGMTString()+\"<BR>\");\r\n";
        QTest::newRow("locale") << int(Line::Locale) << ""
                                << "var n_Date = new Date();\r\ndocument.write(n_Date.toLocaleString()+\"<BR>\");\r\n";
    }
    // buildDocWrite wraps the lines in a SCRIPT element with CRLF after each tag, which the
    // expected value adds around lines.
    void documentWrites() {
        QFETCH(int, line);
        QFETCH(QString, text);
        QFETCH(QString, lines);
        QCOMPARE(buildDocWrite({DocWriteAnswers::Line(line), text}),
                 "<SCRIPT language=\"JavaScript\">\r\n" + lines + "</SCRIPT>\r\n");
    }

    // Status texts are written in single quotes inside the double-quoted handlers, and an empty
    // out text still writes a handler that clears the status bar.
    void mouseLinks() {
        MouseAnswers a;
        a.over = "Home";
        a.url = "index.html";
        a.fields = sampleFields();
        QCOMPARE(buildMouseLink(a), "<A href=\"index.html\" onMouseOver=\"self.status='Home';return true;\" "
                                    "onMouseOut=\"self.status='';return true;\">Click here</A>\r\n");
        // toFrame with no frame name still writes target=""; imageLink swaps the text for an IMG
        // and, like other image links here, drops the final CRLF.
        a.toFrame = true; // with no frame name typed
        a.imageLink = true;
        a.out = "Bye";
        a.fields.alt.clear();
        QCOMPARE(buildMouseLink(a), "<A href=\"index.html\" target=\"\" onMouseOver=\"self.status='Home';return true;\" "
                                    "onMouseOut=\"self.status='Bye';return true;\">\r\n<IMG src=\"images/go.gif\" "
                                    "width=\"88\" height=\"31\">\r\n</A>");
    }
};

OLV_TEST_MAIN(TestBuilders)
#include "tst_builders.moc"
