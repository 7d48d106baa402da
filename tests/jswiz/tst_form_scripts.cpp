/*
 * Checks the script text that the validation, navigator, browser-checking and cookie builders
 * produce, letter for letter, and the message each missing-entry function returns when an answer
 * is left out. The helpers piece, kChkLetters and kChkEmail assemble the expected validation code,
 * so a change to the generated formatting must be mirrored there. navigator() and browser() give
 * complete baseline answers. The tests then change one field at a time, so each refusal message is
 * tied to exactly one missing entry. Whole outputs are compared as ScriptOutput values; where only
 * one part matters, scriptCode is searched for substrings.
 */
#include "ScriptCases.h"
#include "tests/support/Suites.h"

#include "jswiz/BrowserWiz.h"
#include "jswiz/Cookies.h"
#include "jswiz/DropDownWiz.h"
#include "jswiz/ValidateWiz.h"

#include <QTest>

using namespace jswiz;
using V = ValidationAnswers;

// Lets BrowserAnswers be stored in a QTest data column and read back with QFETCH. Without it the
// addColumn and QFETCH calls below would not compile.
Q_DECLARE_METATYPE(jswiz::BrowserAnswers)

namespace {

// Expected block for one checked field. It reads document.order.<field>.value into variable and
// passes it to check. On false it selects and focuses the field and returns false. The form name
// order is fixed here, so the tests must set a.form to "order". For example, piece("email",
// "chkEmail", "email") starts with "var email = document.order.email.value;".
QString piece(const QString& variable, const QString& check, const QString& field) {
    const QString ref = "document.order." + field + ".";
    return "var " + variable + " = " + ref + "value;\r\n    if(" + check + "(" + variable + ")==false){\r\n    " + ref
           + "select();\r\n    " + ref + "focus();\r\n    return false;\r\n    }\r\n\r\n";
}

// Expected letters check. A field containing any character outside a–z and A–Z is refused, and so
// is an empty field, both with the same default alert.
const QString kChkLetters =
    "function chkLetters(field){\r\nif(field!=\"\"){\r\n    for (var i = 0; i < field.length; i++){\r\n"
    "    var chr = field.substring(i, i + 1);\r\n        if((chr < \"a\" || \"z\" < chr) && (chr < \"A\" || \"Z\" < chr)){\r\n"
    "        alert(\"This field is required and must contain only letters.\");\r\n        return false;\r\n        }\r\n"
    "    }\r\n}else{\r\nalert(\"This field is required and must contain only letters.\");\r\nreturn false;\r\n}\r\n"
    "return true;\r\n}\r\n\r\n";
// Expected email check. The field needs both an "@" and a "." somewhere in it; an empty field gets
// the same alert.
const QString kChkEmail =
    "function chkEmail(field){\r\nif(field!=\"\"){\r\n    if (field.indexOf(\"@\",0) == -1||field.indexOf(\".\",0) == -1){\r\n"
    "    alert(\"This field is required and must contain a valid email address.\");\r\n    return false;\r\n    }\r\n"
    "}else{\r\nalert(\"This field is required and must contain a valid email address.\");\r\nreturn false;\r\n}\r\n"
    "return true;\r\n}\r\n\r\n";

// The middle option has neither text nor URL, so the expected markup in navigators() lists only
// Home and News.
NavigatorAnswers navigator() {
    NavigatorAnswers a;
    a.select = "pages";
    a.description = "Go to...";
    a.function = "go";
    a.form = "nav";
    a.options = {{"Home", "index.html"}, {"", ""}, {"News", "news.html"}};
    return a;
}

// The six variable names and three URLs are placed by slot. BrowserAnswers' Name, Platform and
// Agent index these lists, and urls[0], urls[1] and urls[2] are the first, second and default
// redirects. minimum keeps its default, and the version case expects it to appear as 4.
BrowserAnswers browser(BrowserAnswers::Mode mode) {
    BrowserAnswers a;
    a.mode = mode;
    a.function = "check";
    a.variables = {"bName", "bCode", "bVersion", "bLang", "bAgent", "bPlat"};
    a.urls = {"ns.html", "ie.html", "other.html"};
    return a;
}

} // namespace

// The validation, navigator, browser checking and cookie scripts, letter
// for letter, and what each wizard refuses.
class TestFormScripts : public QObject {
    Q_OBJECT

private slots:
    // Pieces in the list's order, each check function once, in its fixed order.
    void validation() {
        V a;
        a.form = "order";
        // Two Text checks produce two pieces that both use the variable letters, but chkLetters is
        // emitted only once. The pieces follow the list's order, yet chkLetters comes before
        // chkEmail even though email is listed first.
        a.checks = {{"email", V::Email}, {"first", V::Text}, {"last", V::Text}};
        QCOMPARE(buildValidationScript(a),
                 (ScriptOutput{false, false, "other", "", "",
                               "function Validate(){\r\nvar check = true;\r\n" + piece("email", "chkEmail", "email")
                                   + piece("letters", "chkLetters", "first") + piece("letters", "chkLetters", "last")
                                   + "return check;\r\n}\r\n\r\n" + kChkLetters + kChkEmail}));
        a.checks = {{"email", V::Email}};
        // With only an Email check, the script ends with chkEmail alone: no unused check function
        // is written.
        const QString emailOnly = buildValidationScript(a).scriptCode;
        QVERIFY(emailOnly.endsWith("return check;\r\n}\r\n\r\n" + kChkEmail));
        QVERIFY(!emailOnly.contains("chkEmpty") && !emailOnly.contains("chkLetters") && !emailOnly.contains("chkNumbers"));
    }

    void validationTexts() {
        V a;
        a.form = "order";
        a.checks = {{"age", V::Numbers}, {"name", V::Empty}};
        // A custom alert for Numbers must replace the default in both places: the per-character
        // loop and the empty-field branch. Empty keeps its default text.
        a.alerts[V::Numbers] = "Digits, please";
        const QString s = buildValidationScript(a).scriptCode;
        QVERIFY(s.contains("        if (chr < \"0\" || \"9\" < chr){\r\n        alert(\"Digits, please\");\r\n"));
        QVERIFY(s.contains("}else{\r\nalert(\"Digits, please\");\r\nreturn false;\r\n"));
        QVERIFY(s.contains("function chkEmpty(field){\r\nif(field==\"\"){\r\n"
                           "alert(\"This field is required and must be filled in.\");\r\nreturn false;\r\n}\r\n"
                           "return true;\r\n}\r\n\r\n"));
        // The emitted check functions keep a fixed order, chkEmpty before chkNumbers, whatever
        // order the checks are listed in.
        QVERIFY(s.indexOf("function chkEmpty") < s.indexOf("function chkNumbers"));
        // methodText gives the label the validation wizard puts in its grid's method column.
        // kValidateAttribute is the text handed to SetFormFunction in the list-wizard tests.
        QCOMPARE(methodText(V::Numbers), "Method = Numbers");
        QCOMPARE(kValidateAttribute, " onSubmit=\"return Validate();\"");

        QCOMPARE(missingValidationEntry(a), "");
        a.form.clear();
        QCOMPARE(missingValidationEntry(a), "You must type in the name of the form!");
        // With both the form name and the checks empty, the methods message wins, so the checks
        // are tested before the form name.
        a.checks.clear();
        QCOMPARE(missingValidationEntry(a), "You haven't assigned any methods!");
    }

    // A row with neither text nor URL is left out.
    void navigators() {
        NavigatorAnswers a = navigator();
        // The description option carries the value stay. The generated function does nothing when
        // stay is chosen and otherwise sets location.href, so picking the prompt never navigates.
        QCOMPARE(buildNavigatorScript(a),
                 (ScriptOutput{false, false, "other", "go();\r\n",
                               "<FORM name=\"nav\">\r\n<SELECT name=\"pages\" size=1 onChange=\"go(this.form)\">\r\n"
                               "    <OPTION selected value=\"stay\">Go to...\r\n    <OPTION value=\"index.html\">Home\r\n"
                               "    <OPTION value=\"news.html\">News\r\n</SELECT></FORM>\r\n",
                               "function go(nav){\r\nvar list = nav.pages.selectedIndex;\r\nvar stay = \"stay\";\r\n"
                               "    if(nav.pages.options[list].value== stay){\r\n    }else{\r\n"
                               "    location.href = nav.pages.options[list].value;\r\n    }\r\n}\r\n\r\n"}));
        // Naming a frame redirects through parent.<frame>.location instead of the page's own
        // location.
        a.frame = "main";
        QVERIFY(buildNavigatorScript(a).scriptCode.contains(
            "    }else{\r\n    parent.main.location.href = nav.pages.options[list].value;\r\n"));
        QCOMPARE(missingNavigatorName(a), "");
        // Clearing only the select name already yields the combined message for select, function
        // and form.
        a.select.clear();
        QCOMPARE(missingNavigatorName(a), "You must type in a name for the select object, function and the form!");
    }

    // The rows cover storing nothing, storing two values, and each redirect mode. declared holds
    // the global var lines that the store mode puts before the function; the body then assigns to
    // them without var.
    void browserChecks_data() {
        using Mode = BrowserAnswers::Mode;
        QTest::addColumn<BrowserAnswers>("answers");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("declared"); // the page's variables, before the function
        BrowserAnswers none = browser(Mode::Store);
        QTest::newRow("store nothing") << none << "" << "";
        BrowserAnswers two = none;
        // Platform is set before Name, yet the expected lines follow slot order: bName first, then
        // bPlat.
        two.stored[BrowserAnswers::Platform] = true;
        two.stored[BrowserAnswers::Name] = true;
        QTest::newRow("store the name and the platform")
            << two << "bName = navigator.appName;\r\nbPlat = navigator.platform;\r\n"
            << "var bName;\r\nvar bPlat;\r\n";
        // The stored flags are ignored in redirect modes. Here all three URLs are used, with
        // other.html as the default branch.
        QTest::newRow("redirect by browser, its check mark not read")
            << browser(Mode::ByBrowser)
            << "var bName = navigator.appName;\r\nvar b_Name = \"default\";\r\n"
               "    if(bName.indexOf(\"Netscape\",0)!=-1){\r\n    b_Name = \"Netscape\";\r\n    }\r\n"
               "    if(bName.indexOf(\"Internet Explorer\",0)!=-1){\r\n    b_Name = \"Internet Explorer\";\r\n    }\r\n"
               "switch(b_Name){\r\n    case \"Netscape\" :\r\n        document.location.href = \"ns.html\";\r\n        break;\r\n"
               "    case \"Internet Explorer\" :\r\n        document.location.href = \"ie.html\";\r\n        break;\r\n"
               "    default :\r\n        document.location.href = \"other.html\";\r\n        break;\r\n}\r\n"
            << "";
        // The version mode uses only urls[0] and the default urls[2]. The first digit of
        // appVersion is compared against the minimum.
        QTest::newRow("redirect by version")
            << browser(Mode::ByVersion)
            << "var bVersion = navigator.appVersion;\r\nvar b_Version = 0;\r\n    if(parseInt(bVersion.charAt(0))>=4){\r\n"
               "    b_Version = 4;\r\n    }\r\nswitch(b_Version){\r\n    case 4 :\r\n"
               "        document.location.href = \"ns.html\";\r\n        break;\r\n    default :\r\n"
               "        document.location.href = \"other.html\";\r\n        break;\r\n}\r\n"
            << "";
    }
    void browserChecks() {
        QFETCH(BrowserAnswers, answers);
        QFETCH(QString, body);
        QFETCH(QString, declared);
        // Every mode is expected to add an onLoad body event that calls check(), with no body
        // HTML. The script is declared followed by the function wrapped around body.
        QCOMPARE(buildBrowserScript(answers), (ScriptOutput{false, true, "onLoad", "check();\r\n", "",
                                                            declared + "function check(){\r\n" + body + "}\r\n\r\n"}));
    }

    // An enabled address left empty would reload the page forever; a
    // variable without a name is no statement.
    void browserRefusals() {
        using Mode = BrowserAnswers::Mode;
        BrowserAnswers a = browser(Mode::ByVersion);
        // Version mode has no second redirect, so an empty urls[1] is still accepted. Browser
        // mode, below, refuses it.
        a.urls[1].clear(); // not used by version
        QCOMPARE(missingBrowserEntry(a), "");
        a.urls[2].clear();
        QCOMPARE(missingBrowserEntry(a), "You must enter a URL for each redirect!");
        a = browser(Mode::ByBrowser);
        a.urls[1].clear();
        QCOMPARE(missingBrowserEntry(a), "You must enter a URL for each redirect!");
        a = browser(Mode::ByVersion);
        a.minimum.clear();
        QCOMPARE(missingBrowserEntry(a), "You must type in a minimum version number!");
        a = browser(Mode::ByBrowser);
        a.variables[BrowserAnswers::Name].clear();
        QCOMPARE(missingBrowserEntry(a), "You must type in a name for each variable!");
        a = browser(Mode::Store);
        // Store mode needs a name only for the values it stores. Clearing an unstored slot passes;
        // marking that slot stored turns it into a refusal.
        a.variables[BrowserAnswers::Agent].clear();
        QCOMPARE(missingBrowserEntry(a), ""); // not stored
        a.stored[BrowserAnswers::Agent] = true;
        QCOMPARE(missingBrowserEntry(a), "You must type in a name for each variable!");
        // Store mode accepts an empty URL list. That leaves the function name as the only missing
        // entry for the last check.
        a.urls = {};
        a.variables[BrowserAnswers::Agent] = "agent";
        QCOMPARE(missingBrowserEntry(a), ""); // no address in store mode
        a.function.clear();
        QCOMPARE(missingBrowserEntry(a), "You must type in a name for the function!");
    }

    void cookies() {
        using Action = CookieAnswers::Action;
        CookieAnswers a;
        a.value = "blue";
        a.function = "remember";
        // With no expiry, path or domain, the default action writes a single assignment to
        // document.cookie with the value passed through escape.
        QCOMPARE(buildCookieScript(a), (ScriptOutput{false, false, "other", "", "",
                                                     "function remember(){\r\ndocument.cookie = \"value=\" + escape(\"blue\");"
                                                     "\r\n}\r\n\r\n"}));
        a.expires = true;
        // The day count is pasted into the script as text and multiplied into milliseconds there:
        // 30 * 24 * 60 * 60 * 1000 = 2,592,000,000 ms added to the current time.
        a.days = "30";
        a.path = true;
        a.pathText = "/";
        QCOMPARE(buildCookieScript(a).scriptCode,
                 "function remember(){\r\nvar expires = new Date();\r\n"
                 "var expires_d = expires.getTime() + (30 * 24 * 60 * 60 * 1000);\r\nexpires.setTime(expires_d);\r\n"
                 "var expiration_date = expires.toGMTString();\r\n"
                 "document.cookie = \"value=\" + escape(\"blue\") + \"; expires=\" + expiration_date + \"; path=/\";\r\n"
                 "}\r\n\r\n");
        a.domain = true;
        a.domainText = "example.org";
        // The suffixes go on in a fixed order, expires then path then domain, each as its own
        // concatenated string.
        QVERIFY(buildCookieScript(a).scriptCode.contains("+ \"; path=/\" + \"; domain=example.org\";\r\n"));

        // Reading leaves out the expiry, which belongs to creating only.
        a.action = Action::Get;
        a.variable = "colour";
        // Reading declares the variable globally. The expiry options set above do not appear in
        // the output. The `|| ""` gives an empty string when the cookie is missing, before the
        // split on ";".
        QCOMPARE(buildCookieScript(a).scriptCode,
                 "var colour;\r\nfunction remember(){\r\ncolour= unescape(((\"; \" + document.cookie).split(\"; value=\")[1] || \"\")"
                 ".split(\";\")[0]);\r\n}\r\n\r\n");
        a.action = Action::Delete;
        // Deleting writes an empty value with an expiry already in the past.
        QCOMPARE(buildCookieScript(a).scriptCode,
                 "function remember(){\r\ndocument.cookie = \"value=; expires=Thu, 01-Jan-70 00:00:01 GMT\";\r\n}\r\n\r\n");

        QCOMPARE(missingCookieEntry(a), "");
        a.action = Action::Get;
        a.variable.clear();
        QCOMPARE(missingCookieEntry(a), "You must enter a name for the variable!");
        // With both the variable and the function empty, the function message is returned, so the
        // function name is checked first.
        a.function.clear();
        QCOMPARE(missingCookieEntry(a), "You must enter a unique name for the function!");
    }
};

OLV_TEST_MAIN(TestFormScripts)
#include "tst_form_scripts.moc"
