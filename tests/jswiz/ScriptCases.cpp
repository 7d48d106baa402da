/*
 * Builds the sample list the wizard tests run. scriptSamples() calls each jswiz build function
 * over grids of answer settings and gives every result a descriptive name. toString lets QCOMPARE
 * print a ScriptOutput with its CRLFs shown. One answers object per wizard is changed in place
 * between samples, so later samples keep the settings of earlier ones unless they overwrite them.
 */
#include "ScriptCases.h"

#include "jswiz/BannerWiz.h"
#include "jswiz/BrowserWiz.h"
#include "jswiz/ClockWiz.h"
#include "jswiz/Cookies.h"
#include "jswiz/DialogsWiz.h"
#include "jswiz/DocWrite.h"
#include "jswiz/DropDownWiz.h"
#include "jswiz/ImgMenuWiz.h"
#include "jswiz/MouseOver.h"
#include "jswiz/MultiFrame.h"
#include "jswiz/PassWiz.h"
#include "jswiz/ScrollWiz.h"
#include "jswiz/SearchWiz.h"
#include "jswiz/SoundWiz.h"
#include "jswiz/ValidateWiz.h"
#include "jswiz/WinWiz.h"

#include <QTest>

#include <array>
#include <utility>

namespace jswiz {

// Found by argument-dependent lookup because it sits in namespace jswiz. shown turns each CRLF
// into a literal \r\n followed by a real newline, so a failure message keeps the line structure.
char* toString(const ScriptOutput& o) {
    auto shown = [](QString s) { return s.replace(QLatin1String("\r\n"), QLatin1String("\\r\\n\n")); };
    return QTest::toString(QStringLiteral("toLibrary %1, addBodyEvent %2, eventKind \"%3\"\ncallLine \"%4\"\nbodyHtml \"%5\"\n"
                                          "scriptCode \"%6\"")
                               .arg(o.toLibrary)
                               .arg(o.addBodyEvent)
                               .arg(o.eventKind, shown(o.callLine), shown(o.bodyHtml), shown(o.scriptCode)));
}

} // namespace jswiz

using namespace jswiz;

// Values in TriggerFields member order, shared by every sample that has a trigger.
TriggerFields sampleFields() {
    return {"Click here", "images/go.gif", "88", "31", "Go", "Go", "goButton", "120"};
}

namespace {

// kTriggers and kTriggerNames are indexed together; each loop below runs t from 0 to 2.
const Trigger kTriggers[] = {Trigger::TextLink, Trigger::ImageLink, Trigger::Button};
const char* const kTriggerNames[] = {"text link", "image link", "button"};

} // namespace

// Each ScriptSample is a name, a ScriptOutput and a third value. Only the document-write and
// mouse-over samples fill the third value and leave the output empty. The grids below add
// 24+4+4+9+12+2+72+1+16+12+2+4+2+2+3+4 = 173 samples.
QList<ScriptSample> scriptSamples() {
    QList<ScriptSample> all;

    // Message dialogs: each box, with the page or from each trigger, going on to a URL or not.
    const std::pair<DialogAnswers::Box, const char*> boxes[] = {
        {DialogAnswers::Box::Alert, "alert"}, {DialogAnswers::Box::Prompt, "prompt"}, {DialogAnswers::Box::Confirm, "confirm"}};
    // Each box gives 2 start samples plus 3 triggers × 2 link settings, 8 in all; start is set to
    // Trigger only after the onLoad and onUnload samples.
    for (const auto& [box, boxName] : boxes) {
        DialogAnswers d;
        d.box = box;
        d.message = "Hello there";
        d.defaultText = "you";
        d.variable = "answer";
        d.function = "sayHello";
        d.url = "next.html";
        d.fields = sampleFields();
        for (const auto start : {DialogAnswers::Start::OnLoad, DialogAnswers::Start::OnUnload}) {
            d.start = start;
            all << ScriptSample{QStringLiteral("dialog %1 %2").arg(boxName, start == DialogAnswers::Start::OnLoad ? "onLoad" : "onUnload"),
                                buildDialogScript(d), {}};
        }
        d.start = DialogAnswers::Start::Trigger;
        for (int t = 0; t < 3; ++t)
            for (const bool link : {false, true}) {
                d.trigger = kTriggers[t];
                d.makeLink = link;
                all << ScriptSample{QStringLiteral("dialog %1 %2%3").arg(boxName, kTriggerNames[t], link ? " and link" : ""),
                                    buildDialogScript(d), {}};
            }
    }

    SoundAnswers s;
    s.sound = "chime.wav";
    s.function = "playChime";
    s.fields = sampleFields();
    // start is still SoundAnswers' default here; the trigger samples that follow change it.
    all << ScriptSample{"sound onLoad", buildSoundScript(s), {}};
    s.start = SoundAnswers::Start::Trigger;
    for (int t = 0; t < 3; ++t) {
        s.trigger = kTriggers[t];
        all << ScriptSample{QStringLiteral("sound %1").arg(kTriggerNames[t]), buildSoundScript(s), {}};
    }

    WindowAnswers w;
    w.url = "news.html";
    w.function = "openNews";
    w.fields = sampleFields();
    // The first window sample keeps the default variable, name, bars and sizes, hence "no
    // features". The trigger samples then set every bar and size.
    all << ScriptSample{"window onLoad, no features", buildWindowScript(w), {}};
    w.variable = "newsWindow";
    w.windowName = "news";
    w.bars.fill(true);
    // Index i gets 100+i, so sizes[0] is "100" and sizes[1] is "101".
    for (size_t i = 0; i < w.sizes.size(); ++i)
        w.sizes[i] = QString::number(100 + int(i));
    w.start = WindowAnswers::Start::Trigger;
    for (int t = 0; t < 3; ++t) {
        w.trigger = kTriggers[t];
        all << ScriptSample{QStringLiteral("window %1, every feature").arg(kTriggerNames[t]), buildWindowScript(w), {}};
    }

    FrameLinkAnswers f;
    f.function = "loadFrames";
    f.rows = {{{"left", "menu.html"}, {"right", "home.html"}, {"bottom", "foot.html"}}};
    f.fields = sampleFields();
    // The same three rows are used each time, with f.frames going from 1 to 3 for each trigger, 9
    // samples.
    for (int t = 0; t < 3; ++t)
        for (int frames = 1; frames <= 3; ++frames) {
            f.trigger = kTriggers[t];
            f.frames = frames;
            all << ScriptSample{QStringLiteral("frame links %1, %2 frames").arg(kTriggerNames[t]).arg(frames),
                                buildFrameLinkScript(f), {}};
        }

    using Line = DocWriteAnswers::Line;
    // Six lines × with and without text gives 12 samples. The name carries the enum's integer
    // value, and the output stays empty because buildDocWrite fills the third value.
    for (const Line line : {Line::Current, Line::LastModified, Line::Gmt, Line::Locale, Line::Browser, Line::Host})
        for (const QString& text : {QString(), QStringLiteral("Updated: ")})
            all << ScriptSample{QStringLiteral("document write %1%2").arg(int(line)).arg(text.isEmpty() ? "" : " with text"),
                                {}, buildDocWrite({line, text})};

    MouseAnswers m;
    m.over = "Go home";
    m.url = "index.html";
    m.fields = sampleFields();
    all << ScriptSample{"mouse over text link", {}, buildMouseLink(m)};
    // The second mouse sample keeps over and url from the first.
    m.imageLink = true;
    m.out = "Come back";
    m.toFrame = true;
    m.target = "main";
    all << ScriptSample{"mouse over image link in a frame", {}, buildMouseLink(m)};

    // Bit 0 of extras sets seconds and bit 1 sets weekday, so 0 is neither, 1 seconds, 2 weekday
    // and 3 both. Six displays × 3 dates × 4 gives 72 samples.
    for (const char* display : {"stat", "text", "button", "alink", "aimage", "abutton"})
        for (const char* date : {"", "short", "long"})
            for (const int extras : {0, 1, 2, 3}) {
                ClockAnswers c{bool(extras & 1), bool(extras & 2), QLatin1String(date), QLatin1String(display),
                               sampleFields()};
                all << ScriptSample{QStringLiteral("clock %1, date \"%2\", seconds %3, weekday %4")
                                        .arg(display, date)
                                        .arg(c.seconds)
                                        .arg(c.weekday),
                                    buildClockScript(c), {}};
            }

    all << ScriptSample{"search", buildSearchScript({"results", "Find:", "Go"}), {}};

    ScrollAnswers scroll;
    // The two message sets leave different slots blank; which lists the filled slots for the name.
    // Two sets × 4 kinds × 2 places gives 16.
    for (const auto& [messages, which] : {std::pair{std::array<QString, 5>{"One", "Two", "", "Four", ""}, "1, 2, 4"},
                                          std::pair{std::array<QString, 5>{"", "", "Three", "", "Five"}, "3, 5"}})
        for (int kind = 1; kind <= 4; ++kind)
            for (const bool status : {true, false}) {
                scroll.messages = messages;
                scroll.kind = kind;
                scroll.inStatusBar = status;
                all << ScriptSample{QStringLiteral("scroller kind %1 %2, messages %3")
                                        .arg(kind)
                                        .arg(status ? "status bar" : "text box", which),
                                    buildScrollScript(scroll), {}};
            }

    PasswordAnswers pass;
    pass.url = "members.html";
    pass.function = "enter";
    pass.form = "login";
    pass.entries = {{"ann", "rose"}, {"bob", "tulip"}};
    pass.fields = sampleFields();
    // Two user settings × 2 frames × 3 triggers gives 12 samples, all with the same two entries.
    for (const bool users : {false, true})
        for (const char* frame : {"", "main"})
            for (int t = 0; t < 3; ++t) {
                pass.userNames = users;
                pass.frame = QLatin1String(frame);
                pass.trigger = kTriggers[t];
                all << ScriptSample{QStringLiteral("password %1 %2 %3").arg(users ? "users" : "prompt", frame, kTriggerNames[t]),
                                    buildPasswordScript(pass), {}};
            }

    RolloverAnswers rollover;
    // The second item leaves three of its fields empty.
    rollover.items = {{"home", "home.gif", "home2.gif", "80", "20", "Home", "index.html"},
                      {"news", "news.gif", "news2.gif", "", "", "", "news.html"}};
    for (const bool vertical : {false, true}) {
        rollover.vertical = vertical;
        rollover.frame = vertical ? "main" : "";
        all << ScriptSample{QStringLiteral("rollover %1").arg(vertical ? "vertical" : "horizontal"),
                            buildRolloverScript(rollover), {}};
    }

    BannerAnswers banner;
    banner.name = "ad";
    banner.delay = "2000";
    banner.rows = {{"one.gif", "one.html"}, {"two.gif", "two.html"}};
    // Two link settings × 2 frames gives 4 samples.
    for (const bool links : {false, true})
        for (const char* frame : {"", "main"}) {
            banner.links = links;
            banner.frame = QLatin1String(frame);
            all << ScriptSample{QStringLiteral("banner %1 %2").arg(links ? "with links" : "display only", frame),
                                buildBannerScript(banner), {}};
        }

    using V = ValidationAnswers;
    V validation;
    validation.form = "order";
    // Four checks, one per kind; the second sample adds one alert per check.
    validation.checks = {{"name", V::Empty}, {"first", V::Text}, {"age", V::Numbers}, {"mail", V::Email}};
    all << ScriptSample{"validation, default alerts", buildValidationScript(validation), {}};
    validation.alerts = {"Fill it in", "Letters", "Digits", "An address"};
    all << ScriptSample{"validation, own alerts", buildValidationScript(validation), {}};

    NavigatorAnswers nav{"pages", "", "Go to...", "go", "nav", {{"Home", "index.html"}, {"News", "news.html"}}};
    all << ScriptSample{"navigator", buildNavigatorScript(nav), {}};
    // The second sample changes only frame and keeps the other answers.
    nav.frame = "main";
    all << ScriptSample{"navigator into a frame", buildNavigatorScript(nav), {}};

    BrowserAnswers browser;
    browser.function = "check";
    browser.variables = {"bName", "bCode", "bVersion", "bLang", "bAgent", "bPlat"};
    // Every stored flag stays true across all three modes.
    browser.stored.fill(true);
    browser.urls = {"ns.html", "ie.html", "other.html"};
    for (const auto mode : {BrowserAnswers::Mode::Store, BrowserAnswers::Mode::ByBrowser, BrowserAnswers::Mode::ByVersion}) {
        browser.mode = mode;
        all << ScriptSample{QStringLiteral("browser check %1").arg(int(mode)), buildBrowserScript(browser), {}};
    }

    CookieAnswers cookie;
    cookie.value = "blue";
    cookie.days = "30";
    cookie.pathText = "/";
    cookie.domainText = "example.org";
    cookie.variable = "colour";
    cookie.function = "remember";
    // Options 0 turns expires, path and domain off, and 7 turns all three on; the name shows only
    // the number.
    for (const int options : {0, 7}) {
        cookie.expires = cookie.path = cookie.domain = options != 0;
        all << ScriptSample{QStringLiteral("cookie created, options %1").arg(options), buildCookieScript(cookie), {}};
    }
    // Get and Delete keep the last creation settings, with all three options on.
    for (const auto action : {CookieAnswers::Action::Get, CookieAnswers::Action::Delete}) {
        cookie.action = action;
        all << ScriptSample{QStringLiteral("cookie %1").arg(int(action)), buildCookieScript(cookie), {}};
    }
    // Returns all 173 samples in the order they were built.
    return all;
}
