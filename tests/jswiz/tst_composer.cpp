/*
 * Checks the clock, search, scroller, password, rollover and banner builders letter for letter at
 * two levels: ScriptComposer's Build*Script methods, which take loose flags and strings and return
 * script text, and the build*Script functions, which take an answers struct and return a
 * ScriptOutput holding the script code, the body HTML and how the script is started. The clock
 * texts are split into shared pieces, so each case adds only the parts its options switch on, in
 * the order the composer writes them. Some cases compare buildScrollScript's code with a direct
 * ScriptComposer call, tying the two levels together. The missing* functions return the refusal
 * text for incomplete answers, empty when building may go ahead.
 */
#include "ScriptCases.h"
#include "tests/support/Suites.h"

#include "jswiz/BannerWiz.h"
#include "jswiz/ClockWiz.h"
#include "jswiz/ImgMenuWiz.h"
#include "jswiz/PassWiz.h"
#include "jswiz/ScriptComposer.h"
#include "jswiz/ScrollWiz.h"
#include "jswiz/SearchWiz.h"

#include <QTest>

using namespace jswiz;

namespace {

// Every clock script starts with this: the timer and text globals, stop(), which clears a running
// timer, and the opening of time(), which reads the hours and minutes.
const QString kClockStart =
    "timeID = null;\r\ntimeRunning = false;\r\nvar current = \"\";\r\nfunction stop(){\r\n    if(timeRunning){\r\n"
    "    clearTimeout(timeID);\r\n    timeRunning = false;\r\n    }\r\n}\r\nfunction time(){\r\ntick = new Date();\r\n"
    "hours = tick.getHours();\r\nminutes = tick.getMinutes();\r\n";
// Twelve-hour hours and zero-padded minutes: hours 14 and minutes 5 give 14 - 12 = 2 and ":0" + 5,
// so current is "2:05".
const QString kClockHoursMinutes = "current = \"\" + ((hours >12) ? hours -12 :hours);\r\n"
                                   "current += ((minutes < 10) ? \":0\" : \":\") + minutes;\r\n";
// Comes after the minutes and any seconds and before any date; hours 12 and above give P.M.
const QString kClockAmPm = "current += (hours >= 12) ? \" P.M.\" : \" A.M.\";\r\n";
// Re-arms time() every 1000 ms; the alert form assigns Dclock right after this.
const QString kClockEnd = "timeID = setTimeout(\"time()\",1000);\r\ntimeRunning = true;\r\n";
// Closes time() and defines runClock(), which calls stop() before time() so two timers never run
// at once.
const QString kRunClock = "}\r\nfunction runClock(){\r\nstop();\r\ntime();\r\n}\r\n";

// Each scroller message is followed by fifteen spaces, so pad("One") is 18 characters long.
QString pad(const QString& message) {
    return message + QString(15, QLatin1Char(' '));
}

// Two user and password pairs with fixed url, function and form names; userNames decides whether
// the usernames take part in the check.
PasswordAnswers password(bool userNames) {
    PasswordAnswers a;
    a.userNames = userNames;
    a.url = "members.html";
    a.function = "enter";
    a.form = "login";
    a.entries = {{"ann", "rose"}, {"bob", "tulip"}};
    a.fields = sampleFields();
    return a;
}

} // namespace

// The script builders of the clock, search engine, scroller, password,
// rollover and banner wizards, letter for letter.
class TestComposer : public QObject {
    Q_OBJECT

private slots:
    // The first flag adds the seconds, padded like the minutes, between the minutes and A.M./P.M.;
    // the display stat writes the text to window.status before the timer is re-armed.
    void clockInStatusBar() {
        QCOMPARE(ScriptComposer().BuildClockScript(true, false, "", "stat"),
                 kClockStart + "seconds = tick.getSeconds();\r\n" + kClockHoursMinutes
                     + "current += ((seconds < 10) ? \":0\" : \":\") + seconds;\r\n" + kClockAmPm
                     + "window.status = current;\r\n" + kClockEnd + kRunClock);
    }

    // The alert kinds keep the time for showClock(), which follows runClock.
    void clockForAnAlert() {
        // A short date adds, after two blanks, month + 1, the date and the last two characters of
        // the year: month 4, date 9 and year 2024 give "  5/9/24". The alert display writes no
        // status bar or form field; the text reaches the alert only through Dclock.
        QCOMPARE(ScriptComposer().BuildClockScript(false, false, "short", "abutton"),
                 kClockStart + kClockHoursMinutes + kClockAmPm
                     + "month = tick.getMonth();\r\ndate = tick.getDate();\r\nyear = tick.getYear();\r\n"
                       "current +=\"  \"+((month<13) ? month+1:month)+ \"/\";\r\ncurrent +=date+\"\"+\"/\";\r\n"
                       "current +=year.toString().substring(year.toString().length-2,year.toString().length);\r\n"
                     + kClockEnd + "Dclock = current;\r\n" + kRunClock
                     + "function showClock(){\r\ntimeIs=\" The current time is: \" + Dclock\r\nalert(timeIs);\r\n}\r\n");
    }

    // The second flag adds a weekday chain on getDay(), each name with a leading blank; with no
    // date style no month code is written, and the text display fills the currentTime field of the
    // clock form. Dclock appears only for alert displays.
    void clockWeekdayAndLongDate() {
        const QString weekday = ScriptComposer().BuildClockScript(false, true, "", "text");
        QVERIFY(weekday.contains("day = tick.getDay();\r\nif(day==0){var weekday = \" Sunday\"}\r\n"));
        QVERIFY(weekday.contains("if(day==6){var weekday = \" Saturday\"}\r\ncurrent +=(weekday);\r\n"));
        QVERIFY(!weekday.contains("getMonth")); // no date, no month
        QVERIFY(weekday.contains("document.clock.currentTime.value = current;\r\n"));
        QVERIFY(!weekday.contains("Dclock"));
        // The long date names months from the 0-based getMonth(), so month 1 is February, and adds
        // 1900 to the year only when navigator.appName begins with the tested string, just before
        // the status bar write.
        const QString long_ = ScriptComposer().BuildClockScript(false, false, "long", "stat");
        QVERIFY(long_.contains("if(month==1){var Lmonth =\" February\"}\r\n"));
        QVERIFY(long_.contains("if(month==11){var Lmonth =\" December\"}\r\ncurrent+=(Lmonth)+\" \";\r\n"
                               "current +=date+\" \";\r\nif(!navigator.appName.indexOf(\"Netscape\")){\r\n"
                               "current+=(1900+year);\r\n}else{\r\ncurrent+=year;\r\n}\r\nwindow.status"));
    }

    // display picks the body HTML: nothing for the status bar, a clock form for text and button,
    // and a trigger calling showClock() for alink and aimage.
    void clockOutputs_data() {
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("html");
        QTest::newRow("status bar") << "stat" << "";
        QTest::newRow("text box") << "text"
                                  << "<FORM name=\"clock\">\r\n    <INPUT type=\"text\" name=\"currentTime\" size=\"35\">\r\n</FORM>";
        QTest::newRow("button face") << "button"
                                     << "<FORM name=\"clock\">\r\n    <INPUT type=\"button\" name=\"currentTime\" "
                                        "width=\"200\" value=\"Current Time\">\r\n</FORM>";
        QTest::newRow("alert from a link") << "alink" << "<A href=\"javascript:showClock()\">Click here</A>";
        QTest::newRow("alert from an image without alt")
            << "aimage" << "<A href=\"javascript:showClock()\">\r\n<IMG src=\"images/go.gif\" width=\"88\" height=\"31\">\r\n</A>";
    }
    // alt is cleared so the image row checks that no alt is written. Whatever the display, the
    // clock starts with the page and the call line also stores window.setTimeout in timerONE.
    void clockOutputs() {
        QFETCH(QString, display);
        QFETCH(QString, html);
        ClockAnswers a;
        a.display = display;
        a.fields = sampleFields();
        a.fields.alt.clear();
        const ScriptOutput o = buildClockScript(a);
        QCOMPARE(o.bodyHtml, html);
        QCOMPARE(o.eventKind, "onLoad"); // every clock starts with the page
        QVERIFY(o.addBodyEvent);
        QCOMPARE(o.callLine, "runClock(); timerONE=window.setTimeout;\r\n");
    }

    // One switch case per option value builds that engine's query URL from the keyword passed
    // through encodeURIComponent, ten cases in all; the frame name becomes parent.results, so the
    // results load in that frame.
    void searchScript() {
        QCOMPARE(ScriptComposer().BuildSearchScript("results"),
                 "function Search(SearchInfo){\r\nvar engine = document.SearchInfo.Engine.selectedIndex;\r\n"
                 "var key = document.SearchInfo.KeyWord.value;\r\nvar KeyUrl = \"\";\r\n"
                 "switch(document.SearchInfo.Engine.options[engine].value){\r\n"
                 "    case \"Go2Net\" :\r\n    KeyUrl = \"https://www.go2net.com/crawler?rpp=20&general=\"+encodeURIComponent(key)"
                 "+\"&method=0&target=&hpe=10&region=0&timeout=5&sort=0\";\r\n    break;\r\n"
                 "    case \"Yahoo\" :\r\n    KeyUrl = \"https://search.yahoo.com/bin/search?p=\"+encodeURIComponent(key);\r\n    break;\r\n"
                 "    case \"Excite\" :\r\n    KeyUrl = \"https://search.excite.com/search.gw?search=\"+encodeURIComponent(key)"
                 "+\"&Submit=Search\";\r\n    break;\r\n"
                 "    case \"AltaVista\" :\r\n    KeyUrl = \"https://www.altavista.com/cgi-bin/query?pg=q&kl=XX&stype=stext&q=\""
                 "+encodeURIComponent(key)+\"&search.x=17&search.y=7\";\r\n    break;\r\n"
                 "    case \"Lycos\" :\r\n    KeyUrl = \"https://www.lycos.com/cgi-bin/pursuit?cat=dir&query=\"+encodeURIComponent(key)"
                 "+\"&x=36&y=6\";\r\n    break;\r\n"
                 "    case \"Goto\" :\r\n    KeyUrl = \"https://www.goto.com/d/search/;$sessionid$RTSGK58AFIX3O5YSG61951R?type=home"
                 "&Keywords=\"+encodeURIComponent(key)+\"&Find+It%21.x=22&Find+It%21.y=19\";\r\n    break;\r\n"
                 "    case \"Snap\" :\r\n    KeyUrl = \"https://www.snap.com/search/directory/results/1,61,home-0,00.html?"
                 "tag=st.sn.fdsb&keyword=\"+encodeURIComponent(key);\r\n    break;\r\n"
                 "    case \"InfoSeek\" :\r\n    KeyUrl = \"https://www.infoseek.com/Titles?qt=\"+encodeURIComponent(key)"
                 "+\"&col=WW&sv=IS&lk=noframes&svx=home_searchbox\";\r\n    break;\r\n"
                 "    case \"HotBot\" :\r\n    KeyUrl = \"https://www.hotbot.com/?MT=\"+encodeURIComponent(key)"
                 "+\"&SM=MC&DV=0&LG=any&DC=10&DE=2&_v=2&OPs=MDRTP&Search.x=41&Search.y=4\";\r\n    break;\r\n"
                 "    case \"Search4Info\" :\r\n    KeyUrl = \"https://www.search4info.com/cgi-bin/links/search.cgi?query=\""
                 "+encodeURIComponent(key);\r\n    break;\r\n"
                 "}\r\nparent.results.location.href = KeyUrl;\r\n}\r\n\r\n");
    }

    void searchForm() {
        // The brace list fills the frame, the label written before the keyword box, and the button
        // text; an empty button text falls back to Search, while Go is used as given.
        const ScriptOutput o = buildSearchScript({"results", "Find:", ""});
        QCOMPARE(o.eventKind, "other");
        QVERIFY(!o.addBodyEvent);
        QVERIFY(o.bodyHtml.startsWith("<FORM name=\"SearchInfo\">\r\nFind: <INPUT type=\"text\" name=\"KeyWord\" size=\"20\">\r\n"
                                      " Engine: <SELECT name=\"Engine\" size=\"1\">\r\n"
                                      "    <OPTION selected value=\"Go2Net\">--Go2Net--\r\n"
                                      "    <OPTION value=\"Yahoo\">--Yahoo--\r\n"));
        QVERIFY(o.bodyHtml.contains("    <OPTION value=\"AltaVista\">--Alta Vista--\r\n"));
        QVERIFY(o.bodyHtml.contains("    <OPTION value=\"Goto\">--GoTo--\r\n"));
        // Only the first option is preselected, and an option's shown label may differ from its
        // value.
        QCOMPARE(o.bodyHtml.count("selected"), 1);
        QVERIFY(o.bodyHtml.endsWith("    <OPTION value=\"Search4Info\">--Search4Info--\r\n</SELECT>\r\n"
                                    "    <INPUT type=\"button\" value=\"Search\" onClick=\"javascript:Search()\">\r\n</FORM>\r\n"));
        QVERIFY(buildSearchScript({"results", "", "Go"}).bodyHtml.contains("value=\"Go\" onClick"));

        // An empty frame is refused whatever else is typed, with its own message once label and
        // button are given; label and button may both stay empty.
        QCOMPARE(missingSearchEntry({}), "You must fill in all the fields to build the script!");
        QCOMPARE(missingSearchEntry({"", "Find:", "Go"}),
                 "You must type in the name of the frame where the results will be loaded!");
        QCOMPARE(missingSearchEntry({"results", "", ""}), "");
    }

    // Kinds 1 and 2 scroll one joined string, 3 and 4 type out array elements; odd kinds run
    // without end and even kinds stop after repetitions times the message length. Empty messages
    // are skipped, so the arrays hold three elements and i wraps after index 2. For kind 2, msg is
    // 18 + 18 + 19 = 55 characters, so m is 5 * 55 = 275 steps.
    void scrollScripts_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("statusBar");
        QTest::addColumn<QString>("script");
        // The typing kinds fill msg index by index and write the delay unquoted; the repetitions
        // value later multiplies the summed lengths.
        const QString arrayOf124 = "var msg = new Array();\r\nmsg[0] = \"" + pad("One") + "\";\r\nmsg[1] = \"" + pad("Two")
                                   + "\";\r\nmsg[2] = \"" + pad("Four") + "\";\r\nvar delay = 100;\r\nvar timerID;\r\n";
        // Each tick shows msg, moves its first character to the end and re-arms the timer.
        QTest::newRow("simple, endless, status bar")
            << 1 << true
            << "var msg = \"" + pad("One") + "\";\r\nmsg += \"" + pad("Two") + "\";\r\nmsg += \"" + pad("Four")
                   + "\";\r\nvar delay = 100;\r\nvar timerID;\r\nfunction Scroll(){\r\n    window.status = msg;\r\n"
                     "    msg = msg.substring(1,msg.length)+msg.substring(0,1);\r\n"
                     "    timerID = setTimeout(\"Scroll()\",delay);\r\n}\r\n\r\n";
        // c counts ticks against m; on reaching m the box is blanked, timerID set to 0 and no
        // timer re-armed.
        QTest::newRow("simple, counted, text box")
            << 2 << false
            << "var msg = \"" + pad("One") + "\";\r\nmsg += \"" + pad("Two") + "\";\r\nmsg += \"" + pad("Four")
                   + "\";\r\nvar delay = 100;\r\nvar timerID;\r\nvar m = 5*msg.length;\r\nvar c = 0;\r\nfunction Scroll(){\r\n"
                     "    document.Scroller.scrollbox.value = msg;\r\n    c++\r\n    if(c < m){\r\n"
                     "    msg = msg.substring(1,msg.length)+msg.substring(0,1);\r\n"
                     "    timerID = setTimeout(\"Scroll()\",delay);\r\n    }else{\r\n    timerID = 0;\r\n"
                     "    document.Scroller.scrollbox.value = \"\";\r\n    return;\r\n    }\r\n}\r\n\r\n";
        // The written messages take the array's elements in turn, so that
        // the typing steps through no gap.
        QTest::newRow("typing, endless, text box: the status bar is cleared all the same")
            << 3 << false
            << arrayOf124
                   + "var message = \"\"; var i = 0; var c = 1;\r\nfunction Scroll(){\r\nType();\r\n"
                     "timerID = setTimeout(\"Scroll()\",delay);\r\n}\r\nfunction Type(){\r\n    if (c <= msg[i].length){\r\n"
                     "    document.Scroller.scrollbox.value = message;\r\n    message = msg[i].substring(0,c);\r\n"
                     "    c = message.length + 1;\r\n    }else{\r\n    window.status = \"\";\r\n    c = 0;\r\n"
                     "    message = \"\";    i = (i < 2) ? i+1 : 0;\r\n    }\r\n}\r\n\r\n";
        // g counts Type() calls against count; once past it the status bar is cleared and Scroll()
        // stops re-arming.
        QTest::newRow("typing, counted, status bar")
            << 4 << true
            << arrayOf124
                   + "var message = \"\"; var c = 1; var r = 0; var g = 0; var i = 0;\r\n"
                     "var count = (msg[0].length + msg[1].length + msg[2].length)*5;\r\nfunction Scroll(){\r\n"
                     "    if(g <= count){\r\n    Type();\r\n    timerID = setTimeout(\"Scroll()\",delay);\r\n    }else{\r\n"
                     "    timerID = 0;\r\n    window.status = \"\";\r\n    return;\r\n    }\r\n}\r\nfunction Type(){\r\n"
                     "    if(r <= msg[i].length){\r\n    window.status = message;\r\n    message = msg[i].substring(0,c);\r\n"
                     "    c = message.length + 1;\r\n    }else{\r\n    window.status = \"\";\r\n    c = 0;\r\n"
                     "    message = \"\";\r\n    i = (i < 2) ? i+1 : 0;\r\n    }\r\nr=c;\r\ng++;\r\n}\r\n\r\n";
    }
    void scrollScripts() {
        QFETCH(int, kind);
        QFETCH(bool, statusBar);
        QFETCH(QString, script);
        // The delay is 100 and repetitions 5; the third and fifth messages are empty to show that
        // blank messages are dropped.
        QCOMPARE(ScriptComposer().BuildScrollScript(statusBar, kind, "100", "5", "One", "Two", "", "Four", ""), script);
    }

    // Default ScrollAnswers equal the status-bar, endless kind with delay 100 and repetitions 5,
    // as the matching ScriptComposer call shows; scrolling starts with the page through Scroll().
    void scrollOutput() {
        ScrollAnswers a;
        a.messages[0] = "Hi";
        QCOMPARE(buildScrollScript(a),
                 (ScriptOutput{false, true, "onLoad", "Scroll();\r\n", "",
                               ScriptComposer().BuildScrollScript(true, 1, "100", "5", "Hi", "", "", "", "")}));
        QVERIFY(buildScrollScript(a).scriptCode.startsWith("var msg = \"" + pad("Hi") + "\";\r\nvar delay = 100;\r\n"));
        // Leaving the status bar puts the Scroller form with its scrollbox field in the body.
        a.inStatusBar = false;
        QCOMPARE(buildScrollScript(a).bodyHtml,
                 "<FORM name=\"Scroller\">\r\n    <INPUT type=\"text\" name=\"scrollbox\" size=\"40\">\r\n</FORM>\r\n");

        QCOMPARE(missingScrollEntry(a), "");
        // A pointer-to-member loop blanks delay or repetitions in turn for all four kinds: delay
        // is always required, repetitions only for the even, counted kinds.
        for (auto blank : {&ScrollAnswers::delay, &ScrollAnswers::repetitions}) {
            ScrollAnswers b = a;
            b.*blank = "";
            for (int kind = 1; kind <= 4; ++kind) {
                b.kind = kind;
                const bool needed = blank == &ScrollAnswers::delay || kind % 2 == 0;
                QCOMPARE(missingScrollEntry(b).isEmpty(), !needed);
            }
        }
        // One non-empty message is enough, in any position; an all-empty list is refused.
        a.messages = {"", "Two"};
        QCOMPARE(missingScrollEntry(a), "");
        a.messages = {};
        QCOMPARE(missingScrollEntry(a), "You must fill in any applicable fields to build the script!");
    }

    // Without usernames the script asks through prompt() and CheckVariable compares the password
    // alone; each entry becomes a case returning true, and the empty usernames are not written.
    // The frame sends the target page into parent.main.
    void passwordPrompt() {
        PasswordAnswers a = password(false);
        a.entries = {{"", "rose"}, {"", "tulip"}};
        a.frame = "main";
        QCOMPARE(buildPasswordScript(a),
                 (ScriptOutput{false, false, "other", "enter();\r\n", "<A href=\"javascript:enter()\">Click here</A>",
                               "function enter(){\r\nvar proceed = false;\r\n"
                               "var password = prompt(\"Please type in your password:\",\"\");\r\n"
                               "proceed = CheckVariable(password);\r\n    if(proceed!=false){\r\n"
                               "    parent.main.location.href = \"members.html\";\r\n    }else{\r\n"
                               "    alert(\"You must enter a valid Password!\");\r\n    }\r\n}\r\n\r\n"
                               "function CheckVariable(password){\r\nswitch(password){\r\n"
                               "    case \"rose\":\r\n        return true;\r\n        break;\r\n"
                               "    case \"tulip\":\r\n        return true;\r\n        break;\r\n"
                               "    default:\r\n        return false;\r\n}\r\n}\r\n\r\n"}));
    }

    // The button goes into the login form and closes it.
    void passwordLoginForm() {
        PasswordAnswers a = password(true);
        a.trigger = Trigger::Button;
        a.fields.name.clear();
        // With usernames the form fields are read and joined as username : password, so ann and
        // rose become the case "ann : rose". The cleared trigger name drops the button's name
        // attribute, and with no frame the page itself moves.
        QCOMPARE(buildPasswordScript(a),
                 (ScriptOutput{false, false, "other", "enter();\r\n",
                               "<FORM name=\"login\">\r\n    Username: <INPUT type=\"text\" name=\"user\" size=10><BR>\r\n"
                               "    Password: <INPUT type=\"password\" name=\"pass\" size=10><BR>\r\n"
                               "\r\n    <INPUT type=\"button\" value=\"Go\" width=\"120\" onClick=\"javascript:enter()\">\r\n"
                               "</FORM>\r\n",
                               "function enter(){\r\nvar proceed = false;\r\nvar username = document.login.user.value;\r\n"
                               "var password = document.login.pass.value;\r\nproceed = CheckVariables(username,password);\r\n"
                               "    if(proceed!=false){\r\n    location.href = \"members.html\";\r\n    }else{\r\n"
                               "    alert(\"You must enter a valid Username and Password!\");\r\n    }\r\n}\r\n\r\n"
                               "function CheckVariables(username,password){\r\nvar userpass = username + \" : \" + password;\r\n"
                               "switch(userpass){\r\n"
                               "    case \"ann : rose\":\r\n        return true;\r\n        break;\r\n"
                               "    case \"bob : tulip\":\r\n        return true;\r\n        break;\r\n"
                               "    default:\r\n        return false;\r\n}\r\n}\r\n\r\n"}));
        // A non-button trigger is written after the closed form instead of inside it.
        a.trigger = Trigger::ImageLink;
        QVERIFY(buildPasswordScript(a).bodyHtml.endsWith(
            "size=10><BR>\r\n</FORM>\r\n<A href=\"javascript:enter()\">\r\n<IMG src=\"images/go.gif\" width=\"88\" "
            "height=\"31\" alt=\"Go\">\r\n</A>"));
    }

    // The form name is needed only with usernames, and the empty-list message mentions usernames
    // only when userNames is set; the function name is always required, under the same message as
    // the form.
    void passwordRefusals() {
        PasswordAnswers a = password(true);
        QCOMPARE(missingPasswordEntry(a), "");
        a.form.clear();
        QCOMPARE(missingPasswordEntry(a), "You must type in a name for the function and the form!");
        a = password(false);
        a.form.clear();
        QCOMPARE(missingPasswordEntry(a), "");
        a.entries.clear();
        QCOMPARE(missingPasswordEntry(a), "You must add at least one password to the list!");
        a.userNames = true;
        a.form = "login";
        QCOMPARE(missingPasswordEntry(a), "You must add at least one username and password to the list!");
        a.function.clear();
        QCOMPARE(missingPasswordEntry(a), "You must type in a name for the function and the form!");
    }

    // Each item gives name, normal image, swapped image, width, height, alt and URL; empty width
    // and height stay as empty attributes while an empty alt is left out. LoadImgs preloads both
    // images under the item name, and Change(name,num) copies index 0 on mouse out or 1 on mouse
    // over into the named image.
    void rolloverMenus() {
        RolloverAnswers a;
        a.items = {{"home", "home.gif", "home2.gif", "80", "20", "Home", "index.html"},
                   {"news", "news.gif", "news2.gif", "", "", "", "news.html"}};
        const ScriptOutput o = buildRolloverScript(a);
        QCOMPARE(o.bodyHtml,
                 "<TABLE>\r\n    <TR>\r\n    <TD>\r\n    <A href=\"index.html\" onMouseOver=\"Change('home',1)\" "
                 "onMouseOut=\"Change('home',0)\">\r\n    <IMG name=\"home\" src=\"home.gif\" width=\"80\" height=\"20\" "
                 "border=\"0\" alt=\"Home\"></A>\r\n    </TD>\r\n    <TD>\r\n    <A href=\"news.html\" "
                 "onMouseOver=\"Change('news',1)\" onMouseOut=\"Change('news',0)\">\r\n    <IMG name=\"news\" src=\"news.gif\" "
                 "width=\"\" height=\"\" border=\"0\"></A>\r\n    </TD>\r\n    </TR>\r\n</TABLE>\r\n");
        QCOMPARE(o.scriptCode,
                 "var imgs = new Array();\r\nfunction LoadImgs(name,one,two){\r\nimgs[name] = new Array();\r\n"
                 "imgs[name][0] = new Image();\r\nimgs[name][0].src = one;\r\nimgs[name][1] = new Image();\r\n"
                 "imgs[name][1].src = two;\r\nimgs[name][2] = name;\r\n}\r\n\r\n"
                 "LoadImgs(\"home\",\"home.gif\",\"home2.gif\");\r\nLoadImgs(\"news\",\"news.gif\",\"news2.gif\");\r\n"
                 "\r\nfunction Change(name,num){\r\ndocument.images[name].src = imgs[name][num].src;\r\n}\r\n\r\n");
        QCOMPARE(o.eventKind, "other");
        // The vertical layout opens one row per item with <TR><TD> on a single line, and a frame
        // adds a target to every link, two here.
        a.vertical = true;
        a.frame = "main";
        const QString vertical = buildRolloverScript(a).bodyHtml;
        QVERIFY(vertical.startsWith("<TABLE>\r\n    <TR><TD>\r\n    <A href=\"index.html\" target=\"main\" onMouseOver"));
        QCOMPARE(vertical.count(" target=\"main\""), 2);
        QVERIFY(vertical.endsWith("></A>\r\n    </TD></TR>\r\n</TABLE>\r\n"));

        // A list holding only one empty item counts as no item.
        QCOMPARE(missingRolloverItem(a), "");
        QCOMPARE(missingRolloverItem({false, "", {{}}}), "You must add at least one item to the menu!");
    }

    // The page first shows the first row's picture. LoadB_Imgs stores each src at its index, and
    // RotateBanner shows b_imgs[b], then wraps b from the last index, 2 for three rows, back to 0
    // and re-arms after b_delay milliseconds.
    void banners() {
        BannerAnswers a;
        a.name = "ad";
        a.delay = "2000";
        a.width = "468";
        a.height = "60";
        a.rows = {{"one.gif", "one.html"}, {"two.gif", "two.html"}, {"three.gif", "three.html"}};
        const ScriptOutput only = buildBannerScript(a);
        QCOMPARE(only.bodyHtml, "<IMG name=\"ad\" src=\"one.gif\" width=\"468\" height=\"60\" border=\"0\">\r\n");
        QCOMPARE(only.scriptCode,
                 "var b_delay = 2000;\r\nvar bannerID; var b = 0;\r\nvar b_links = new Array();\r\nvar b_imgs = new Array();\r\n"
                 "function LoadB_Imgs(b,img_file){\r\nb_image = new Image();\r\nb_image.src = img_file;\r\n"
                 "b_imgs[b] = b_image.src;\r\n}\r\n\r\nLoadB_Imgs(0,\"one.gif\");\r\nLoadB_Imgs(1,\"two.gif\");\r\n"
                 "LoadB_Imgs(2,\"three.gif\");\r\n\r\nfunction RotateBanner(){\r\ndocument.ad.src = b_imgs[b];\r\n"
                 "    if (b >= 2){\r\n    b = 0;\r\n    }else{\r\n    b++;\r\n    }\r\n"
                 "bannerID=setTimeout(\"RotateBanner()\",b_delay);\r\n}\r\n\r\n");
        QCOMPARE(only.callLine, "RotateBanner();\r\n");
        QVERIFY(only.addBodyEvent);

        // With links the image sits inside a link to Banner_Links(), LoadB_Imgs also records each
        // URL, and the border follows the border answer.
        a.links = true;
        a.frame = "main";
        a.border = "2";
        const ScriptOutput linked = buildBannerScript(a);
        QCOMPARE(linked.bodyHtml, "<A href=\"javascript:Banner_Links();\">\r\n<IMG name=\"ad\" src=\"one.gif\" width=\"468\" "
                                  "height=\"60\" border=\"2\">\r\n</A>\r\n");
        QVERIFY(linked.scriptCode.contains("function LoadB_Imgs(b,img_file,b_URL){\r\nb_links[b] = b_URL;\r\n"));
        QVERIFY(linked.scriptCode.contains("LoadB_Imgs(2,\"three.gif\",\"three.html\");\r\n"));
        // b has already advanced past the shown banner, so Banner_Links uses b - 1 and wraps -1 to
        // 2: with b at 0 it opens the third row's URL in parent.main.
        QVERIFY(linked.scriptCode.endsWith("function Banner_Links(){\r\nvar l = b - 1;\r\n    if (l < 0){\r\n    l = 2;\r\n"
                                           "    }\r\nparent.main.location.href=b_links[l];\r\n}\r\n\r\n"));

        // The image name is required; a row list holding only an empty row counts as no image.
        QCOMPARE(missingBannerEntry(a), "");
        a.name.clear();
        QCOMPARE(missingBannerEntry(a), "You must give a unique name for the image object!");
        QCOMPARE(missingBannerEntry({false, "ad", "", "2000", "", "", "", {{}}}),
                 "You must add at least one image to the banner!");
    }
};

OLV_TEST_MAIN(TestComposer)
#include "tst_composer.moc"
