/*
 * Builds one HTML page for each script the wizards write, plus two pages that load a library, and
 * loads them all in a single headless Chromium run. Then it checks each page's report against what
 * its script should do. Each Case pairs a browserrun::Page with its expectations, and cases_ keeps
 * pages in the order they are added. blank() and every test script's parent.report use that
 * position as the page's index, so the id must be read just before the matching add(). files_
 * holds the libraries, served beside the pages. The run's per-page reports are matched to cases_
 * by index, and every mismatch goes into one failure message.
 */
#include "BrowserRun.h"
#include "PageWriter.h"
#include "ScriptCases.h"
#include "tests/support/Suites.h"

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
#include "tests/support/Requirements.h"

#include <QStandardPaths>

#include <algorithm>
#include <QTest>

using namespace jswiz;

namespace {

// A page written by a wizard, and what a browser must make of it.
struct Case {
    // Carries the name, the HTML and the run options that some cases set after add() through
    // cases_.last(): watch, unload, frames and click.
    browserrun::Page page;
    QStringList notes;       // reported by the page, in this order (others may come between)
    QStringList navigations; // paths it sends a frame to
    QString text;            // found in the page's text at the end
    bool animated = false;   // the watched value changes
};

// An expected text ending in "*" matches any text that begins with the rest.
bool matches(const QString& expected, const QString& actual) {
    // Example: "alert: The current time is: *" accepts any alert with that prefix, whatever time
    // it shows. "/ad-*" accepts any banner target. Without a trailing star, only an exact match
    // counts.
    return expected.endsWith(QLatin1Char('*')) ? actual.startsWith(expected.chopped(1)) : actual == expected;
}

// Checks that expected is a subsequence of actual. Each match moves past the entry it used, so one
// report cannot satisfy two expectations. Example: expected {a, b} against {b, a, x, b} matches a
// at 1 and b at 3, giving true. Against {b, a}, b is never found after 1, giving false. An empty
// expected list always passes.
bool inOrder(const QStringList& expected, const QStringList& actual) {
    qsizetype at = 0;
    for (const QString& e : expected) {
        while (at < actual.size() && !matches(e, actual[at]))
            ++at;
        // The scan reached the end without finding e after the previous match.
        if (at == actual.size())
            return false;
        ++at;
    }
    return true;
}

// Navigations are checked without regard to order, so any single match is enough.
bool anyMatches(const QString& expected, const QStringList& actual) {
    return std::any_of(actual.begin(), actual.end(), [&](const QString& a) { return matches(expected, a); });
}

} // namespace

// One page per wizard (and a library), written through the script engine
// as the main window writes it, loaded in a headless Chromium: no script
// error, and each script does what it was written for.
class TestPagesInBrowser : public QObject {
    Q_OBJECT

    QList<Case> cases_;
    // Extra files for the run, keyed by file name, stored as UTF-8. Pages written with intoLibrary
    // refer to these.
    QMap<QString, QByteArray> files_;

    // Passes cases_.size(), the index the next added case will get, so blank() must be called for
    // the case added next. promptAnswer is what the page's prompts receive. The password case
    // passes "rose", the second entry.
    QString blank(const QString& promptAnswer = QString()) const {
        return browserrun::blankPage(int(cases_.size()), promptAnswer);
    }
    // A page whose watched value must change over time.
    void addAnimated(const QString& name, const QString& html, const QString& watch) {
        // Adds with no notes; the watched value must take two different readings instead.
        add(name, html, {});
        cases_.last().page.watch = watch;
        cases_.last().animated = true;
    }
    void add(const QString& name, const QString& html, const QStringList& notes, const QStringList& navigations = {},
             const QString& text = QString()) {
        // The page's remaining fields start empty or false and are set afterwards on cases_.last()
        // where a case needs them.
        cases_ << Case{{name, html, {}, false, {}}, notes, navigations, text};
    }

private slots:
    void scriptsRunWithoutErrors() {
        const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
        // findExecutable searches PATH; an empty result means chromium is not installed.
        OLV_REQUIRE_INSTALLED(!chromium.isEmpty(), "chromium is missing (Debian package chromium)");

        DialogAnswers alert;
        alert.message = "Welcome";
        alert.function = "welcome";
        alert.start = DialogAnswers::Start::OnLoad;
        // Runs at load, so the alert is reported without any click.
        add("dialog-alert", pagewriter::intoPage(blank(), buildDialogScript(alert)), {"alert:Welcome"});

        DialogAnswers confirm;
        confirm.box = DialogAnswers::Box::Confirm;
        confirm.message = "Leave?";
        confirm.variable = "leaving";
        confirm.function = "leave";
        confirm.trigger = Trigger::Button;
        confirm.makeLink = true;
        confirm.url = "dialog-next.html";
        confirm.fields = sampleFields();
        // The confirm answer leads to the link, so the run must request /dialog-next.html.
        add("dialog-confirm", pagewriter::intoPage(blank(), buildDialogScript(confirm)), {"confirm:Leave?"},
            {"/dialog-next.html"});

        DialogAnswers prompt;
        prompt.box = DialogAnswers::Box::Prompt;
        prompt.message = "Your name?";
        prompt.defaultText = "Ann";
        prompt.variable = "visitor";
        prompt.function = "askName";
        prompt.start = DialogAnswers::Start::OnUnload;
        add("dialog-prompt", pagewriter::intoPage(blank(), buildDialogScript(prompt)), {"prompt:Your name?"});
        // The prompt is started on unload, so the page must be unloaded for its note to appear.
        cases_.last().page.unload = true;

        SoundAnswers sound;
        sound.sound = "chime.wav";
        sound.function = "chime";
        sound.start = SoundAnswers::Start::Trigger;
        sound.fields = sampleFields();
        // Playing the sound is seen only as a request for /chime.wav.
        add("sound", pagewriter::intoPage(blank(), buildSoundScript(sound)), {}, {"/chime.wav"});

        WindowAnswers window;
        window.url = "news.html";
        window.windowName = "news";
        window.variable = "newsWindow";
        window.function = "openNews";
        window.bars[WindowAnswers::Toolbar] = true;
        window.sizes[WindowAnswers::Width] = "300";
        // The note joins the address, window name and features. Only toolbar and width were
        // chosen, giving "toolbar,width=300".
        add("window", pagewriter::intoPage(blank(), buildWindowScript(window)), {"open:news.html ; news ; toolbar,width=300"});

        // The same function from a library, started by an image link.
        window.start = WindowAnswers::Start::Trigger;
        // Reuses the same answers with a trigger, so the expected open note stays unchanged.
        window.trigger = Trigger::ImageLink;
        window.fields = sampleFields();
        const auto [library, page] = pagewriter::intoLibrary(blank(), buildWindowScript(window), "windows.js");
        // Registers the library under the name the page refers to, so the script it loads is
        // found.
        files_.insert("windows.js", library.toUtf8());
        add("window-library", page, {"open:news.html ; news ; toolbar,width=300"});

        FrameLinkAnswers frames;
        frames.function = "loadBoth";
        frames.frames = 2;
        frames.rows = {{{"left", "menu.html"}, {"right", "home.html"}, {}}};
        frames.trigger = Trigger::Button;
        frames.fields = sampleFields();
        add("frame-links", pagewriter::intoPage(blank(), buildFrameLinkScript(frames)), {}, {"/menu.html", "/home.html"});
        // Names the frames as the rows target them, left and right, so both targets exist to
        // navigate.
        cases_.last().page.frames = QStringList{"left", "right"};

        add("document-write", pagewriter::atCaret(blank(), buildDocWrite({DocWriteAnswers::Line::Host, "Served by "})), {},
            {}, "Served by 127.0.0.1");

        MouseAnswers mouse;
        mouse.over = "Go home";
        mouse.url = "index.html";
        mouse.fields = sampleFields();
        // Moving over the link sets the status, then leaving clears it, in that order.
        add("mouse-over", pagewriter::atCaret(blank(), buildMouseLink(mouse)), {"status:Go home", "status:"});

        addAnimated("clock-box", pagewriter::intoPage(blank(), buildClockScript({true, false, "", "text", {}})),
                    "document.clock.currentTime.value");
        addAnimated("clock-status", pagewriter::intoPage(blank(), buildClockScript({true, true, "long", "stat", {}})),
                    "window.status");
        // Prefix match, because the alert includes the time of the run.
        add("clock-alert", pagewriter::intoPage(blank(), buildClockScript({false, false, "short", "alink", sampleFields()})),
            {"alert: The current time is: *"});

        ScrollAnswers scroll;
        // The empty middle message is part of the scroller's input.
        scroll.messages = {"Welcome", "", "to the shop"};
        addAnimated("scroller-status", pagewriter::intoPage(blank(), buildScrollScript(scroll)), "window.status");
        scroll.kind = 4;
        scroll.inStatusBar = false;
        addAnimated("scroller-typing", pagewriter::intoPage(blank(), buildScrollScript(scroll)),
                    "document.Scroller.scrollbox.value");
        // Typed from the second box alone.
        scroll.messages = {"", "Second"};
        scroll.kind = 3;
        addAnimated("scroller-typing-second-box", pagewriter::intoPage(blank(), buildScrollScript(scroll)),
                    "document.Scroller.scrollbox.value");

        // Eleven pictures, more than turn between the two readings, so the
        // one shown then differs.
        BannerAnswers banner;
        banner.name = "ad";
        banner.delay = "300";
        // Names run from ad-0 to ad-10.
        for (int n = 0; n < 11; ++n)
            banner.rows << BannerAnswers::Row{QStringLiteral("ad-%1.gif").arg(n), QStringLiteral("ad-%1.html").arg(n)};
        addAnimated("banner", pagewriter::intoPage(blank(), buildBannerScript(banner)), "document.images['ad'].src");
        banner.links = true;
        const auto [bannerLibrary, bannerPage] = pagewriter::intoLibrary(blank(), buildBannerScript(banner), "banner.js");
        files_.insert("banner.js", bannerLibrary.toUtf8());
        // With links on, the banner click goes to one of the ad-N.html pages, whichever is shown.
        add("banner-library", bannerPage, {}, {"/ad-*"});

        PasswordAnswers pass;
        pass.url = "members.html";
        pass.function = "enter";
        pass.entries = {{"", "tulip"}, {"", "rose"}};
        // The prompt receives "rose", which is in the entry list, so the page must go to
        // /members.html.
        add("password-prompt", pagewriter::intoPage(blank("rose"), buildPasswordScript(pass)),
            {"prompt:Please type in your password:"}, {"/members.html"});
        pass.userNames = true;
        pass.form = "login";
        pass.entries = {{"ann", "rose"}};
        pass.trigger = Trigger::Button;
        pass.fields = sampleFields();
        // The login form starts empty, so the check must refuse it with this alert.
        add("password-login", pagewriter::intoPage(blank(), buildPasswordScript(pass)),
            {"alert:You must enter a valid Username and Password!"});

        RolloverAnswers rollover;
        rollover.items = {{"home", "home.gif", "home2.gif", "80", "20", "Home", "index.html"}};
        // Only checked for script errors, since there are no notes, navigations or text.
        add("rollover", pagewriter::intoPage(blank(), buildRolloverScript(rollover)), {});

        // Its button would leave 127.0.0.1; what the script sends is checked in node.
        add("search", pagewriter::intoPage(blank(), buildSearchScript({"results", "Find:", ""})), {});
        // No click, so the run never leaves the local server.
        cases_.last().page.click = false;

        // The check refuses the empty form and lets the filled one go.
        const QString id = QString::number(cases_.size());
        QString form = pagewriter::atCaret(blank(), "<FORM name=\"order\" action=\"thanks.html\">\n"
                                                    "<INPUT type=\"text\" name=\"customer\">\n"
                                                    "<INPUT type=\"text\" name=\"age\">\n</FORM>\n|");
        const QList<ValidationAnswers::Check> checks{{"customer", ValidationAnswers::Empty},
                                                     {"age", ValidationAnswers::Numbers}};
        form = pagewriter::intoPage(form, buildValidationScript({"order", checks, {}}));
        // Hooks the validation into form "order" through kValidateAttribute.
        form = pagewriter::withFormFunction(form, kValidateAttribute, "order");
        // The first requestSubmit meets empty fields, so the alert must come before "empty
        // submitted". The filled form makes Validate() return true, and the second submit reaches
        // thanks.html.
        form = pagewriter::withTestScript(
            form, "window.addEventListener('load', function () {\n"
                  "  var f = document.order;\n"
                  "  f.requestSubmit();\n"
                  "  parent.report(" + id + ", 'empty submitted');\n"
                  "  f.customer.value = 'Ann'; f.age.value = '42';\n"
                  "  parent.report(" + id + ", 'valid:' + Validate());\n"
                  "  f.requestSubmit();\n"
                  "});");
        add("validation", form, {"alert:This field is required and must be filled in.", "empty submitted", "valid:true"},
            {"/thanks.html"});

        // A value with a semicolon survives the trip, the expiry and path
        // apply, and deleting empties the cookie.
        const QString cookieId = QString::number(cases_.size());
        CookieAnswers cookie;
        cookie.value = "blue; green=1";
        cookie.expires = true;
        cookie.days = "30";
        cookie.path = true;
        cookie.pathText = "/";
        cookie.function = "saveColour";
        // One answers object builds three scripts: set, then get into stored, then delete. Each
        // gets its own function name, so the three can sit in one page.
        QList<ScriptOutput> cookieScripts{buildCookieScript(cookie)};
        cookie.action = CookieAnswers::Action::Get;
        cookie.variable = "stored";
        cookie.function = "readColour";
        cookieScripts << buildCookieScript(cookie);
        cookie.action = CookieAnswers::Action::Delete;
        cookie.function = "forgetColour";
        cookieScripts << buildCookieScript(cookie);
        const QString cookiePage = pagewriter::withTestScript(
            pagewriter::intoPage(blank(), cookieScripts),
            "window.addEventListener('load', function () {\n"
            "  saveColour(); readColour(); parent.report(" + cookieId + ", 'read:' + stored);\n"
            "  parent.report(" + cookieId + ", 'cookie:' + document.cookie);\n"
            "  forgetColour(); readColour(); parent.report(" + cookieId + ", 'after delete:' + stored);\n"
            "});");
        // The raw cookie shows the value percent-encoded, so its semicolon does not split the
        // cookie. Reading it back gives the original text, and after deleting, the read is empty.
        add("cookies", cookiePage, {"read:blue; green=1", "cookie:value=blue%3B%20green%3D1", "after delete:"});

        BrowserAnswers browser;
        browser.function = "checkBrowser";
        browser.variables = {"bName", "bCode", "bVersion", "bLang", "bAgent", "bPlat"};
        browser.stored[BrowserAnswers::Name] = true;
        browser.stored[BrowserAnswers::Platform] = true;
        browser.urls = {"to-netscape.html", "to-explorer.html", "to-others.html"};
        const QString storeId = QString::number(cases_.size());
        add("browser-store",
            pagewriter::withTestScript(pagewriter::intoPage(blank(), buildBrowserScript(browser)),
                                       "window.addEventListener('load', function () {\n"
                                       "  parent.report(" + storeId + ", 'name:' + bName);\n});"),
            {"name:Netscape"});
        browser.mode = BrowserAnswers::Mode::ByBrowser;
        // Choosing by browser sends Chromium to the first address.
        add("browser-name", pagewriter::intoPage(blank(), buildBrowserScript(browser)), {}, {"/to-netscape.html"});
        browser.mode = BrowserAnswers::Mode::ByVersion;
        browser.urls = {"new-enough.html", "", "too-old.html"};
        // The middle address is left empty, and a current Chromium must count as new enough.
        add("browser-version", pagewriter::intoPage(blank(), buildBrowserScript(browser)), {}, {"/new-enough.html"});

        const QString navId = QString::number(cases_.size());
        add("navigator",
            pagewriter::withTestScript(
                pagewriter::intoPage(blank(), buildNavigatorScript({"pages", "", "Go to...", "go", "nav",
                                                                    {{"Home", "nav-home.html"}, {"News", "nav-news.html"}}})),
                "window.addEventListener('load', function () {\n"
                "  var s = document.nav.pages;\n"
                "  s.dispatchEvent(new Event('change'));\n" // the description: nothing happens
                "  parent.report(" + navId + ", 'stayed');\n"
                "  s.selectedIndex = 2; s.dispatchEvent(new Event('change'));\n});"),
            {"stayed"}, {"/nav-news.html"});
        // Stops before starting the browser if building a page already failed a check.
        if (QTest::currentTestFailed())
            return;

        QList<browserrun::Page> pages;
        for (const Case& c : cases_)
            pages << c.page;
        // One run for all pages. run.pages lines up with pages, and so with cases_.
        const browserrun::Run run = browserrun::run(chromium, pages, files_);
        // A failed run leaves no reports to compare, so it ends the test here.
        QVERIFY2(run.failure.isEmpty(), qPrintable(run.failure));
        QStringList problems;
        for (qsizetype i = 0; i < cases_.size(); ++i) {
            const Case& c = cases_[i];
            const browserrun::Report& r = run.pages[i];
            const QString name = c.page.name + ": ";
            if (!r.errors.isEmpty())
                problems << name + r.errors.join("; ");
            // The message lists everything the page reported, so the missing or misordered note
            // can be found.
            if (!inOrder(c.notes, r.notes))
                problems << name + "reported " + r.notes.join("; ");
            // run.navigations covers the whole run, so a visit made by any page satisfies this
            // path.
            for (const QString& path : c.navigations)
                if (!anyMatches(path, run.navigations))
                    problems << name + "no visit to " + path;
            // Needs exactly two readings, the first non-empty and the second different. A page
            // that never set the value fails.
            if (c.animated && (r.watched.size() != 2 || r.watched[0].isEmpty() || r.watched[0] == r.watched[1]))
                problems << name + "did not change: " + r.watched.join(" / ");
            // An empty expected text is contained in any text, so only cases that name one are
            // checked.
            if (!r.text.contains(c.text))
                problems << name + "shows " + r.text;
        }
        // Adds every visit and request of the run, to tell a wrong path from a missing one.
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n") + "\nvisited: " + run.navigations.join("; ")
                                                + "\nasked for: " + run.requested.join("; ")));
    }
};

OLV_TEST_MAIN(TestPagesInBrowser)
#include "tst_pages_in_browser.moc"
