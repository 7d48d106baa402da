/*
 * Builds the JavaScript text of the clock, search and scroller wizards, one QString per call with
 * lines ended by "\r\n", and keeps the table of search engines that the search script and its form
 * share. Each builder joins fixed fragments with its arguments, choosing fragments by flags, kind
 * strings or the kind number. Nothing is kept between calls, so the builders can run in any order.
 * Typed values such as delay, repetitions, frame and the messages go into the script as given;
 * only the visitor's search keyword is escaped, at run time, by encodeURIComponent.
 */
#include "jswiz/ScriptComposer.h"

#include <QStringList>

namespace jswiz {

// A function-local static, built on the first call and returned by reference, so every caller sees
// the same ten entries in the same order. The switch cases in BuildSearchScript follow this order.
const std::array<SearchEngine, 10>& searchEngines() {
    static const std::array<SearchEngine, 10> engines = {{
        {"Go2Net", "--Go2Net--", "https://www.go2net.com", "/crawler?rpp=20&general=",
         "&method=0&target=&hpe=10&region=0&timeout=5&sort=0"},
        {"Yahoo", "--Yahoo--", "https://search.yahoo.com", "/bin/search?p=", ""},
        {"Excite", "--Excite--", "https://search.excite.com", "/search.gw?search=", "&Submit=Search"},
        {"AltaVista", "--Alta Vista--", "https://www.altavista.com", "/cgi-bin/query?pg=q&kl=XX&stype=stext&q=",
         "&search.x=17&search.y=7"},
        {"Lycos", "--Lycos--", "https://www.lycos.com", "/cgi-bin/pursuit?cat=dir&query=", "&x=36&y=6"},
        {"Goto", "--GoTo--", "https://www.goto.com", "/d/search/;$sessionid$RTSGK58AFIX3O5YSG61951R?type=home&Keywords=",
         "&Find+It%21.x=22&Find+It%21.y=19"},
        {"Snap", "--Snap--", "https://www.snap.com",
         "/search/directory/results/1,61,home-0,00.html?tag=st.sn.fdsb&keyword=", ""},
        {"InfoSeek", "--InfoSeek--", "https://www.infoseek.com", "/Titles?qt=",
         "&col=WW&sv=IS&lk=noframes&svx=home_searchbox"},
        {"HotBot", "--HotBot--", "https://www.hotbot.com", "/?MT=",
         "&SM=MC&DV=0&LG=any&DC=10&DE=2&_v=2&OPs=MDRTP&Search.x=41&Search.y=4"},
        {"Search4Info", "--Search4Info--", "https://www.search4info.com", "/cgi-bin/links/search.cgi?query=", ""},
    }};
    return engines;
}

} // namespace jswiz

namespace {

// Indexed like JavaScript's Date: getDay() gives 0 for Sunday through 6, and getMonth() gives 0
// for January through 11, so the generated "if(day==n)" and "if(month==n)" lines use the array
// index directly.
const char* const kWeekdays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};

// Only these three kinds store each tick's text in Dclock and get showClock(), which shows it in
// an alert box.
bool isAlert(const QString& displayKind) {
    return displayKind == QLatin1String("alink") || displayKind == QLatin1String("aimage")
           || displayKind == QLatin1String("abutton");
}

} // namespace

// With seconds and the clock at 14:05:09, the generated code gives hours 14 > 12, so 2, then
// ":0"+5 and ":0"+9, then " P.M." because 14 >= 12, so current is "2:05:09 P.M.".
QString ScriptComposer::BuildClockScript(bool withSeconds, bool withWeekday, const QString& dateForm,
                                         const QString& displayKind) const {
    // stop() clears the timer only while one is pending, so runClock() can call it before time()
    // without leaving a second timer running.
    QString s = QStringLiteral("timeID = null;\r\ntimeRunning = false;\r\nvar current = \"\";\r\nfunction stop(){\r\n"
                               "    if(timeRunning){\r\n    clearTimeout(timeID);\r\n    timeRunning = false;\r\n"
                               "    }\r\n}\r\n");
    s += QStringLiteral("function time(){\r\ntick = new Date();\r\nhours = tick.getHours();\r\nminutes = tick.getMinutes();\r\n");
    if (withSeconds)
        s += QStringLiteral("seconds = tick.getSeconds();\r\n");
    s += QStringLiteral("current = \"\" + ((hours >12) ? hours -12 :hours);\r\n"
                        "current += ((minutes < 10) ? \":0\" : \":\") + minutes;\r\n");
    if (withSeconds)
        s += QStringLiteral("current += ((seconds < 10) ? \":0\" : \":\") + seconds;\r\n");
    s += QStringLiteral("current += (hours >= 12) ? \" P.M.\" : \" A.M.\";\r\n");
    // month, date and year are read only when a date form is chosen; both "short" and "long" use
    // all three.
    if (!dateForm.isEmpty())
        s += QStringLiteral("month = tick.getMonth();\r\ndate = tick.getDate();\r\nyear = tick.getYear();\r\n");
    // One if statement per weekday number; the chosen name starts with a blank so that it follows
    // the time with a space.
    if (withWeekday) {
        s += QStringLiteral("day = tick.getDay();\r\n");
        for (int n = 0; n < 7; ++n)
            s += QStringLiteral("if(day==%1){var weekday = \" %2\"}\r\n").arg(n).arg(QLatin1String(kWeekdays[n]));
        s += QStringLiteral("current +=(weekday);\r\n");
    }
    // The month is shown as getMonth()+1 because months count from 0, and only the last two
    // characters of the year string are kept, so "2024" gives "24".
    if (dateForm == QLatin1String("short"))
        s += QStringLiteral("current +=\"  \"+((month<13) ? month+1:month)+ \"/\";\r\ncurrent +=date+\"\"+\"/\";\r\n"
                            "current +=year.toString().substring(year.toString().length-2,year.toString().length);\r\n");
    // In the long form, indexOf returns 0 when appName begins with the tested name, and ! turns
    // that into true, so that branch adds 1900 to the year; a name that is absent gives -1, so !
    // gives false and the year is written as read.
    if (dateForm == QLatin1String("long")) {
        for (int n = 0; n < 12; ++n)
            s += QStringLiteral("if(month==%1){var Lmonth =\" %2\"}\r\n").arg(n).arg(QLatin1String(kMonths[n]));
        s += QStringLiteral("current+=(Lmonth)+\" \";\r\ncurrent +=date+\" \";\r\n"
                            "if(!navigator.appName.indexOf(\"Netscape\")){\r\ncurrent+=(1900+year);\r\n}else{\r\n"
                            "current+=year;\r\n}\r\n");
    }
    // An unknown displayKind writes the time nowhere, but the clock still ticks.
    if (displayKind == QLatin1String("stat"))
        s += QStringLiteral("window.status = current;\r\n");
    if (displayKind == QLatin1String("text") || displayKind == QLatin1String("button"))
        s += QStringLiteral("document.clock.currentTime.value = current;\r\n");
    // time() arms a new one-second timeout on each run, so one call keeps the clock going until
    // stop() clears timeID.
    s += QStringLiteral("timeID = setTimeout(\"time()\",1000);\r\ntimeRunning = true;\r\n");
    if (isAlert(displayKind))
        s += QStringLiteral("Dclock = current;\r\n");
    s += QStringLiteral("}\r\nfunction runClock(){\r\nstop();\r\ntime();\r\n}\r\n");
    if (isAlert(displayKind))
        s += QStringLiteral("function showClock(){\r\ntimeIs=\" The current time is: \" + Dclock\r\nalert(timeIs);\r\n}\r\n");
    return s;
}

// The keyword is escaped before it joins the address, so that "&", "#" or
// a blank in it cannot change the query.
QString ScriptComposer::BuildSearchScript(const QString& frame) const {
    // The switch matches the value of the selected option against each engine's value and builds
    // KeyUrl from the matching entry.
    QString s = QStringLiteral("function Search(SearchInfo){\r\nvar engine = document.SearchInfo.Engine.selectedIndex;\r\n"
                               "var key = document.SearchInfo.KeyWord.value;\r\nvar KeyUrl = \"\";\r\n"
                               "switch(document.SearchInfo.Engine.options[engine].value){\r\n");
    // One case per engine: KeyUrl is endpoint+before, then the encoded keyword, then after. For
    // the keyword "a b" the script appends "a%20b".
    for (const jswiz::SearchEngine& e : jswiz::searchEngines()) {
        s += QStringLiteral("    case \"%1\" :\r\n").arg(QLatin1String(e.value));
        s += QStringLiteral("    KeyUrl = \"") + QLatin1String(e.endpoint) + QLatin1String(e.before)
             + QStringLiteral("\"+encodeURIComponent(key)");
        // *e.after tests the first character, so the entries whose after is "" add no trailing
        // literal.
        if (*e.after)
            s += QStringLiteral("+\"") + QLatin1String(e.after) + QLatin1Char('"');
        s += QStringLiteral(";\r\n    break;\r\n");
    }
    return s + QStringLiteral("}\r\nparent.") + frame + QStringLiteral(".location.href = KeyUrl;\r\n}\r\n\r\n");
}

QString ScriptComposer::BuildScrollScript(bool inStatusBar, int kind, const QString& delay, const QString& repetitions,
                                          const QString& message1, const QString& message2, const QString& message3,
                                          const QString& message4, const QString& message5) const {
    // Fifteen blanks follow every message, so messages that run one after another keep a gap
    // between them.
    const QString pad(15, QLatin1Char(' '));
    const QString messages[] = {message1, message2, message3, message4, message5};
    const bool typing = kind == 3 || kind == 4;
    // The messages given, whichever boxes hold them (message 1 alone when
    // none is). The typing kinds step through the array one element after
    // another, so the written messages take the elements in turn: a gap
    // would be an element that is not there.
    QList<int> written;
    // With only boxes 2 and 4 filled, written is {1, 3}. The typing kinds then write msg[0] from
    // message 2 and msg[1] from message 4, and lastIndex is "1".
    for (int n = 0; n < 5; ++n)
        if (!messages[n].isEmpty())
            written << n;
    if (written.isEmpty())
        written << 0;
    // The typing kinds move i back to 0 after this index, so every written message is shown in
    // turn.
    const QString lastIndex = QString::number(written.size() - 1);

    QString s;
    // The turning kinds join all messages into one string, and turn rotates that string.
    if (!typing) {
        s = QStringLiteral("var msg = \"") + messages[written.first()] + pad + QStringLiteral("\";\r\n");
        for (int n : written.mid(1))
            s += QStringLiteral("msg += \"") + messages[n] + pad + QStringLiteral("\";\r\n");
    } else {
        s = QStringLiteral("var msg = new Array();\r\n");
        for (qsizetype k = 0; k < written.size(); ++k)
            s += QStringLiteral("msg[%1] = \"").arg(k) + messages[written[k]] + pad + QStringLiteral("\";\r\n");
    }
    s += QStringLiteral("var delay = ") + delay + QStringLiteral(";\r\nvar timerID;\r\n");

    // Chosen once, so every show() line writes to the same place.
    const QString target = inStatusBar ? QStringLiteral("    window.status = ")
                                       : QStringLiteral("    document.Scroller.scrollbox.value = ");
    auto show = [&](const QString& what) { return target + what + QStringLiteral(";\r\n"); };
    const QString clear = show(QStringLiteral("\"\""));
    // Moves the first character to the end, so "abc" becomes "bca"; one call runs on each tick.
    const QString turn = QStringLiteral("    msg = msg.substring(1,msg.length)+msg.substring(0,1);\r\n");
    switch (kind) {
    case 1:
        s += QStringLiteral("function Scroll(){\r\n") + show(QStringLiteral("msg")) + turn
             + QStringLiteral("    timerID = setTimeout(\"Scroll()\",delay);\r\n}\r\n\r\n");
        break;
    // m = repetitions × msg.length ticks. With repetitions 2 and a 30-character msg that is 60
    // ticks, two full turns, and then the display is cleared and the timer is not rearmed.
    case 2:
        s += QStringLiteral("var m = ") + repetitions + QStringLiteral("*msg.length;\r\nvar c = 0;\r\nfunction Scroll(){\r\n")
             + show(QStringLiteral("msg")) + QStringLiteral("    c++\r\n    if(c < m){\r\n") + turn
             + QStringLiteral("    timerID = setTimeout(\"Scroll()\",delay);\r\n    }else{\r\n    timerID = 0;\r\n") + clear
             + QStringLiteral("    return;\r\n    }\r\n}\r\n\r\n");
        break;
    // Type() shows msg[i] one more character on each tick. Once c passes the length, it resets
    // message and c and moves i on, going back to 0 after lastIndex. Scroll() rearms itself every
    // time, so this never ends.
    case 3:
        s += QStringLiteral("var message = \"\"; var i = 0; var c = 1;\r\nfunction Scroll(){\r\nType();\r\n"
                            "timerID = setTimeout(\"Scroll()\",delay);\r\n}\r\nfunction Type(){\r\n"
                            "    if (c <= msg[i].length){\r\n")
             + show(QStringLiteral("message"))
             + QStringLiteral("    message = msg[i].substring(0,c);\r\n    c = message.length + 1;\r\n    }else{\r\n"
                              "    window.status = \"\";\r\n    c = 0;\r\n    message = \"\";")
             + QStringLiteral("    i = (i < ") + lastIndex + QStringLiteral(") ? i+1 : 0;\r\n    }\r\n}\r\n\r\n");
        break;
    // count = the total length of the messages × repetitions. With two messages of 10 and 20
    // characters and repetitions 3, count is 90, so Scroll() calls Type() while g <= 90 and then
    // clears and stops.
    case 4: {
        s += QStringLiteral("var message = \"\"; var c = 1; var r = 0; var g = 0; var i = 0;\r\nvar count = (msg[0].length");
        // Adds one "+ msg[k].length" for each further written message, so count covers every
        // element of the array and no others.
        for (qsizetype k = 1; k < written.size(); ++k)
            s += QStringLiteral(" + msg[%1].length").arg(k);
        s += QStringLiteral(")*") + repetitions
             + QStringLiteral(";\r\nfunction Scroll(){\r\n    if(g <= count){\r\n    Type();\r\n"
                              "    timerID = setTimeout(\"Scroll()\",delay);\r\n    }else{\r\n    timerID = 0;\r\n")
             + clear + QStringLiteral("    return;\r\n    }\r\n}\r\nfunction Type(){\r\n    if(r <= msg[i].length){\r\n")
             + show(QStringLiteral("message"))
             + QStringLiteral("    message = msg[i].substring(0,c);\r\n    c = message.length + 1;\r\n    }else{\r\n") + clear
             + QStringLiteral("    c = 0;\r\n    message = \"\";\r\n    i = (i < ") + lastIndex
             + QStringLiteral(") ? i+1 : 0;\r\n    }\r\nr=c;\r\ng++;\r\n}\r\n\r\n");
        break;
    }
    // Any other kind gives only the msg and delay declarations, with no Scroll() function.
    default: break;
    }
    return s;
}
