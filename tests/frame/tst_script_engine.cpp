#include "frame/ScriptEngine.h"
#include "frame/NewDocuments.h"
#include "editor/SyntaxMemo.h"
#include "tests/support/Files.h"
#include "tests/support/HeadlessChromium.h"
#include "tests/support/MarkedPage.h"
#include "tests/support/Requirements.h"
#include "tests/support/Suites.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using editor::SyntaxMemo;
using scriptengine::Event;
using scriptengine::Script;
using scriptengine::Target;
using testsupport::loadMarked;
using testsupport::shownMarked;

namespace {

// The scripts that the cases hand over, by letter, as the wizards build
// them: U runs when the page is left, L and M when it loads, O from a link.
// X names an event that no wizard uses.
Script script(QChar letter) {
    switch (letter.toLatin1()) {
    case 'U':
        return {Event::Unload, true, "bye();\r\n", "", "function bye(){\r\n  alert('bye');\r\n}\r\n"};
    case 'L':
        return {Event::Load, true, "hello();\r\n", "",
                "function hello(){\r\n  window.status='hi';\r\n}\r\n"};
    case 'M':
        return {Event::Load, true, "tick();\r\n", "<FORM name=\"clock\"></FORM>",
                "function tick(){\r\n}\r\n"};
    case 'O':
        return {Event::Other, false, "", "<A href=\"javascript:ask()\">Ask</A>",
                "function ask(){\r\n  return confirm('Sure?');\r\n}\r\n"};
    default:
        return {Event::None, true, "x();\r\n", "<B>x</B>", "function x(){}\r\n"};
    }
}

// The author's caret for every script after the first: before "world".
void caretBeforeWorld(SyntaxMemo& editor) {
    editor.setCaretPosition(int(editor.text().indexOf(QLatin1String("world"))));
}

const QString kPage = QStringLiteral("<HTML>\n<HEAD>\n<TITLE>Home</TITLE>\n</HEAD>\n"
                                     "<BODY bgcolor=\"#FFFFFF\">\nHello |world\n</BODY>\n</HTML>\n");
const QString kBlockStart = QStringLiteral("<SCRIPT language=\"JavaScript1.2\">\n<!--Hide Script\n");
const QString kBlockEnd = QStringLiteral("//End Script-->\n</SCRIPT>\n");
const QString kBye = QStringLiteral("function bye(){\n  alert('bye');\n}\n");
const QString kHello = QStringLiteral("function hello(){\n  window.status='hi';\n}\n");
const QString kTick = QStringLiteral("function tick(){\n}\n");
const QString kAsk = QStringLiteral("function ask(){\n  return confirm('Sure?');\n}\n");
const QString kUnloadFunction = QStringLiteral("function UnloadFunctions(){\nbye();\n}\n");
const QString kBothHooks =
    QStringLiteral("<BODY onLoad=\"LoadFunctions()\" onUnload=\"UnloadFunctions()\" bgcolor=\"#FFFFFF\">\n");

// node judges a script as it would a file of its own; an empty result is
// a pass, else its complaint.
QString nodeRejects(const QString& code) {
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    if (node.isEmpty())
        return QStringLiteral("node is missing (Debian package nodejs)");
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("script.js"));
    testsupport::writeFile(file, code.toUtf8());
    QProcess check;
    check.start(node, {QStringLiteral("--check"), file});
    if (!check.waitForFinished(30000))
        return QStringLiteral("node did not finish");
    return check.exitCode() == 0 ? QString() : QString::fromUtf8(check.readAllStandardError());
}

} // namespace

// The script engine on fixture pages in a real editor. Scripts come in
// with CR LF; the editor holds LF.
class TestScriptEngine : public QObject {
    Q_OBJECT

    SyntaxMemo page_;
    SyntaxMemo library_;

    // Hands the scripts to the page one after the other; the result of the
    // last one.
    scriptengine::Result intoPage(const QString& scripts) {
        scriptengine::Result result;
        for (qsizetype i = 0; i < scripts.size(); ++i) {
            if (i > 0)
                caretBeforeWorld(page_);
            result = scriptengine::setPageScript(page_, script(scripts.at(i)));
        }
        return result;
    }

private slots:
    void page_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("scripts");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("written");
        QTest::addColumn<bool>("refused"); // the "No Head Section" box

        QTest::newRow("unload, then load, into a page without a block")
            << kPage << "UL"
            << "<HTML>\n<HEAD>\n<TITLE>Home</TITLE>\n" + kBlockStart + kBye + kUnloadFunction + kHello
                   + "function LoadFunctions(){\nhello();\n}\n|" + kBlockEnd + "</HEAD>\n" + kBothHooks
                   + "Hello world\n</BODY>\n</HTML>\n"
            << true << false;
        QTest::newRow("a third script: its call runs first, its code before the header")
            << kPage << "ULM"
            << "<HTML>\n<HEAD>\n<TITLE>Home</TITLE>\n" + kBlockStart + kBye + kUnloadFunction + kHello
                   + kTick + "\n|function LoadFunctions(){\ntick();\nhello();\n}\n" + kBlockEnd
                   + "</HEAD>\n" + kBothHooks
                   + "Hello <FORM name=\"clock\"></FORM>world\n</BODY>\n</HTML>\n"
            << true << false;
        QTest::newRow("other, before the end marker; its HTML at the caret")
            << kPage << "UO"
            << "<HTML>\n<HEAD>\n<TITLE>Home</TITLE>\n" + kBlockStart + kBye + kUnloadFunction + kAsk
                   + "\n|" + kBlockEnd
                   + "</HEAD>\n<BODY onUnload=\"UnloadFunctions()\" bgcolor=\"#FFFFFF\">\n"
                     "Hello <A href=\"javascript:ask()\">Ask</A>world\n</BODY>\n</HTML>\n"
            << true << false;
        QTest::newRow("other opens a block; the selection stays after the HTML")
            << "<HEAD>\n</HEAD>\n<BODY>Hello [world]</BODY>" << "O"
            << "<HEAD>\n" + kBlockStart + kAsk + "\n" + kBlockEnd
                   + "|</HEAD>\n<BODY>Hello <A href=\"javascript:ask()\">Ask</A>world</BODY>"
            << true << false;
        QTest::newRow("hook right after a lower-case tag's name, and not twice")
            << "<html><head></head><body text=\"red\">Hello |world</body></html>" << "LM"
            << "<html><head>" + kBlockStart + kHello + kTick
                   + "\n|function LoadFunctions(){\ntick();\nhello();\n}\n" + kBlockEnd
                   + "</head><body onLoad=\"LoadFunctions()\" text=\"red\">"
                     "Hello <FORM name=\"clock\"></FORM>world</body></html>"
            << true << false;
        QTest::newRow("the hook's text in the body is no hook")
            << "<HEAD></HEAD><BODY><PRE>onLoad=\"LoadFunctions()\"</PRE>|world</BODY>" << "L"
            << "<HEAD>" + kBlockStart + kHello + "function LoadFunctions(){\nhello();\n}\n" + kBlockEnd
                   + "|</HEAD><BODY onLoad=\"LoadFunctions()\"><PRE>onLoad=\"LoadFunctions()\"</PRE>world</BODY>"
            << true << false;
        QTest::newRow("a load function at the very top")
            << "LoadFunctions(){\nold();\n}\n<BODY>|world</BODY>" << "L"
            << kHello + "\n|LoadFunctions(){\nhello();\nold();\n}\n<BODY onLoad=\"LoadFunctions()\">world</BODY>"
            << true << false;
        // The caret inside the text that the script's place is found by:
        // the script still goes in, once, and the HTML where the caret was.
        QTest::newRow("caret inside </HEAD>")
            << "<HEAD>\n</HE|AD>\n<BODY>world</BODY>" << "O"
            << "<HEAD>\n" + kBlockStart + kAsk + "\n" + kBlockEnd
                   + "|</HE<A href=\"javascript:ask()\">Ask</A>AD>\n<BODY>world</BODY>"
            << true << false;
        QTest::newRow("caret inside the load function's header")
            << "<HEAD>\n" + kBlockStart + "function Load|Functions(){\nold();\n}\n" + kBlockEnd
                   + "</HEAD>\n<BODY>world</BODY>"
            << "M"
            << "<HEAD>\n" + kBlockStart + kTick + "\n|function Load<FORM name=\"clock\"></FORM>Functions(){\n"
                   "tick();\nold();\n}\n" + kBlockEnd + "</HEAD>\n<BODY onLoad=\"LoadFunctions()\">world</BODY>"
            << true << false;
        QTest::newRow("a load function without \"function \" before it")
            << "<HEAD>UnloadFunctions(){\n}\nLoadFunctions(){\nold();\n}\n</HEAD><BODY>|world</BODY>" << "M"
            << "<HEAD>UnloadFunctions(){\n}\n" + kTick + "\n|LoadFunctions(){\ntick();\nold();\n}\n</HEAD>"
                   "<BODY onLoad=\"LoadFunctions()\"><FORM name=\"clock\"></FORM>world</BODY>"
            << true << false;
        QTest::newRow("no head section: nothing changes")
            << "<HTML><BODY>Hello [world]</BODY></HTML>" << "M"
            << "<HTML><BODY>Hello [world]</BODY></HTML>" << false << true;
        QTest::newRow("an event no wizard names: only the HTML")
            << kPage << "X"
            << "<HTML>\n<HEAD>\n<TITLE>Home</TITLE>\n</HEAD>\n<BODY bgcolor=\"#FFFFFF\">\n"
               "Hello <B>x</B>|world\n</BODY>\n</HTML>\n"
            << false << false;
    }
    void page() {
        QFETCH(QString, page);
        QFETCH(QString, scripts);
        QFETCH(QString, expected);
        QFETCH(bool, written);
        QFETCH(bool, refused);

        loadMarked(page_, page);
        const scriptengine::Result result = intoPage(scripts);
        QCOMPARE(shownMarked(page_), expected);
        QCOMPARE(result.written, written);
        QCOMPARE(result.notice, refused ? std::optional(scriptengine::kNoHeadSection) : std::nullopt);
    }

    void noHeadMessage() {
        QCOMPARE(scriptengine::kNoHeadSection,
                 (insertion::Notice{"No Head Section",
                                    "There is no HEAD section in your document. Please put in a head "
                                    "section and try again",
                                    0}));
    }

    void eventKinds() {
        QCOMPARE(scriptengine::eventOf("onLoad"), Event::Load);
        QCOMPARE(scriptengine::eventOf("onUnload"), Event::Unload);
        QCOMPARE(scriptengine::eventOf("other"), Event::Other);
        QCOMPARE(scriptengine::eventOf("onload"), Event::None);
        QCOMPARE(scriptengine::eventOf(""), Event::None);
    }

    // One undo takes back the whole script, and the caret mark stays as a
    // bookmark of the page.
    void oneStepToUndo() {
        loadMarked(page_, kPage);
        scriptengine::setPageScript(page_, script('M'));
        QVERIFY(page_.namedBookmarks().contains(scriptengine::kCaretMark));
        page_.undo();
        QCOMPARE(page_.text(), QString(kPage).remove(QLatin1Char('|')));
    }

    // The library's part and the page's part, as the window runs them for
    // each script: the page names the library once, and the HTML goes where
    // the caret was although the head and the BODY tag grew before it. A
    // library's load function hands itself to the window, so the page gets
    // no hook for it, unless it is a global one that the hook must call.
    void library_data() {
        QTest::addColumn<bool>("project");
        QTest::addColumn<QString>("src");
        QTest::addColumn<QString>("library");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("body");

        const QString made = "//begin_lib\n\n" + kHello + kTick
                             + "\nwindow.addEventListener(\"load\", function LoadFunctions(){\ntick();\nhello();\n});\n"
                             + kAsk + "\n//end_lib";
        QTest::newRow("in a project") << true << "js-bin/menu.js" << "//begin_lib\n|\n//end_lib" << made
                                      << "<BODY bgcolor=\"#FFFFFF\">";
        QTest::newRow("no project") << false << "menu.js" << "//begin_lib\n|\n//end_lib" << made
                                    << "<BODY bgcolor=\"#FFFFFF\">";
        QTest::newRow("a global load function")
            << false << "menu.js" << "|function LoadFunctions(){\nold();\n}\n//end_lib"
            << kHello + "\n" + kTick + "\nfunction LoadFunctions(){\ntick();\nhello();\nold();\n}\n" + kAsk
                   + "\n//end_lib"
            << "<BODY onLoad=\"LoadFunctions()\" bgcolor=\"#FFFFFF\">";
    }
    void library() {
        QFETCH(bool, project);
        QFETCH(QString, src);
        QFETCH(QString, library);
        QFETCH(QString, expected);
        QFETCH(QString, body);

        loadMarked(library_, library);
        loadMarked(page_, kPage);
        for (const QChar letter : {QLatin1Char('L'), QLatin1Char('O'), QLatin1Char('M')}) {
            const Script s = script(letter);
            caretBeforeWorld(page_);
            QVERIFY(scriptengine::canReference(page_, "menu.js", project));
            QVERIFY(scriptengine::hasPlace(library_, s.event, Target::Library));
            const scriptengine::Written written =
                scriptengine::writeScript(library_, s.event, Target::Library, s.callLine, s.scriptCode);
            QVERIFY(written.code);
            scriptengine::finishLibraryPage(page_, s, written, "menu.js", project);
        }
        QCOMPARE(library_.text(), expected);
        QCOMPARE(shownMarked(page_),
                 "<HTML>\n<HEAD>\n<TITLE>Home</TITLE>\n<SCRIPT language=\"JavaScript1.2\" src=\"" + src
                     + "\">\n</SCRIPT>\n</HEAD>\n" + body
                     + "\nHello <A href=\"javascript:ask()\">Ask</A><FORM name=\"clock\"></FORM>|world\n"
                       "</BODY>\n</HTML>\n");
    }

    void libraryPlaces() {
        loadMarked(library_, QStringLiteral("|function LoadFunctions(){\n}\n"));
        QVERIFY(scriptengine::hasPlace(library_, Event::Load, Target::Library));
        QVERIFY(!scriptengine::hasPlace(library_, Event::Unload, Target::Library));
        QVERIFY(!scriptengine::hasPlace(library_, Event::Other, Target::Library));
        // A page's head is no place in a library.
        loadMarked(library_, QStringLiteral("|</HEAD>"));
        QVERIFY(!scriptengine::hasPlace(library_, Event::Other, Target::Library));

        loadMarked(page_, QStringLiteral("<SCRIPT language=\"JavaScript1.2\" src=\"menu.js\">|"));
        QVERIFY(scriptengine::canReference(page_, "MENU.JS", false));
        QVERIFY(!scriptengine::canReference(page_, "menu.js", true));
        QVERIFY(!scriptengine::canReference(page_, "other.js", false));
    }

    // The block that the engine builds, and a library, with every kind of
    // script in them, are JavaScript.
    void blocksParse() {
        OLV_REQUIRE_INSTALLED(!QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty(),
                              "node is missing (Debian package nodejs)");
        loadMarked(page_, kPage);
        intoPage(QStringLiteral("ULMO"));
        const QString text = page_.text();
        const qsizetype start = text.indexOf(QLatin1String("<!--Hide Script"));
        const qsizetype end = text.indexOf(QLatin1String("</SCRIPT>"));
        QVERIFY(start >= 0 && end > start);
        const QString block = text.mid(start, end - start);
        QCOMPARE(nodeRejects(block), QString());

        loadMarked(library_, QStringLiteral("//begin_lib\n<!-- made here -->\n\n|\n//end_lib"));
        for (const QChar letter : QStringLiteral("ULMO")) {
            const Script s = script(letter);
            scriptengine::writeScript(library_, s.event, Target::Library, s.callLine, s.scriptCode);
        }
        QCOMPARE(nodeRejects(library_.text()), QString());
        // The check itself tells a broken script.
        QVERIFY(!nodeRejects(QStringLiteral("function LoadFunctions(){\n")).isEmpty());
    }

    // In a browser every load and unload script runs, the page's own and
    // those of each library it names, and a library whose load function is
    // a global one that the BODY hook calls still runs its scripts. Each
    // page is shown in a frame that is removed once it has loaded; its
    // scripts report to the frame's parent.
    void scriptsRunInBrowser() {
        const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
        OLV_REQUIRE_INSTALLED(!chromium.isEmpty(), "chromium is missing (Debian package chromium)");
        QTemporaryDir dir;
        // A load or unload script that reports what it is.
        auto reporting = [](Event event, const QString& name) {
            const QString function = name + (event == Event::Load ? "Load" : "Unload");
            const QString what = name + (event == Event::Load ? " load" : " unload");
            return Script{event, true, function + "();\r\n", "",
                          "function " + function + "(){\r\n  parent.mark(document.title, '" + what + "');\r\n}\r\n"};
        };
        auto save = [&](const SyntaxMemo& text, const QString& name) {
            testsupport::writeFile(dir.filePath(name), text.text().toUtf8());
        };
        // Each script into the library, then the page's part.
        auto intoLibrary = [&](const QString& name, const QString& library, const QList<Script>& scripts) {
            library_.setText(library);
            for (const Script& s : scripts) {
                const scriptengine::Written written =
                    scriptengine::writeScript(library_, s.event, Target::Library, s.callLine, s.scriptCode);
                QVERIFY(written.code);
                scriptengine::finishLibraryPage(page_, s, written, name, false);
            }
            save(library_, name);
        };

        // Its own block and two libraries made from the skeleton.
        loadMarked(page_, QString(kPage).replace("Home", "own"));
        for (const Event event : {Event::Load, Event::Unload})
            QVERIFY(scriptengine::setPageScript(page_, reporting(event, "page")).written);
        for (const QString& name : {QStringLiteral("a"), QStringLiteral("b")})
            intoLibrary(name + ".js", templates::scriptLibrary(),
                        {reporting(Event::Load, name), reporting(Event::Unload, name)});
        save(page_, "own.html");
        // A library with a global load function, which takes a second one.
        loadMarked(page_, QString(kPage).replace("Home", "older"));
        intoLibrary("older.js",
                    "//begin_lib\r\n" + templates::generatorComment()
                        + "function firstLoad(){\r\n  parent.mark(document.title, 'first load');\r\n}\r\n"
                          "function LoadFunctions(){\r\nfirstLoad();\r\n}\r\n//end_lib",
                    {reporting(Event::Load, "second"), reporting(Event::Unload, "older")});
        save(page_, "older.html");
        if (QTest::currentTestFailed())
            return;

        testsupport::writeFile(
            dir.filePath("frames.html"),
            "<html><body><p id=\"own\"></p><p id=\"older\"></p>\n"
            "<script>function mark(page, what) { document.getElementById(page).textContent += what + ';'; }\n"
            "function loaded(frame) { setTimeout(function () { frame.remove(); }, 100); }</script>\n"
            "<iframe src=\"own.html\" onload=\"loaded(this)\"></iframe>\n"
            "<iframe src=\"older.html\" onload=\"loaded(this)\"></iframe>\n</body></html>\n");
        const QByteArray dom =
            testsupport::dumpDom(chromium, dir.filePath("frames.html"), dir.filePath("profile"),
                                 {"--allow-file-access-from-files", "--virtual-time-budget=5000"});
        QVERIFY2(dom.contains("<p id=\"own\">a load;b load;page load;a unload;b unload;page unload;</p>"),
                 dom.constData());
        QVERIFY2(dom.contains("<p id=\"older\">second load;first load;older unload;</p>"), dom.constData());
    }
};

OLV_TEST_MAIN(TestScriptEngine)
#include "tst_script_engine.moc"
