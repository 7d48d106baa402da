// The script engine in a real editor, on any page and at any caret: the
// script goes in exactly once or not at all, as the result says; the page's
// own text is all still there, in its order, with only the script's parts
// added; and the load and unload functions stay single.
//
// Input: one byte of choices (bits 0-1 the event: load, unload, other,
// none; bit 2 the BODY hook; bit 3 a library instead of the page; bit 4
// HTML for the caret), two bytes of caret position and one of selection
// length (both taken modulo what fits), then the text as Latin-1.

#include "fuzz/FuzzCheck.h"
#include "frame/ScriptEngine.h"
#include "editor/SyntaxMemo.h"

#include <QApplication>

#include <cstdint>
#include <cstdlib>
#include <algorithm>

using scriptengine::Event;
using scriptengine::Target;

namespace {

// Names that the page may not hold, so that their counts tell what went in.
const QString kCode = QStringLiteral("function zqCode(){\r\n}\r\n");
const QString kCall = QStringLiteral("zqCode();\r\n");
const QString kHtml = QStringLiteral("<B>zqHtml</B>");

int count(const QString& text, const QString& what) {
    return int(text.count(what, Qt::CaseInsensitive));
}

// Load functions: every unload finder holds a load finder.
int loadFunctions(const QString& text) {
    return count(text, QStringLiteral("LoadFunctions(){")) - count(text, QStringLiteral("UnloadFunctions(){"));
}
int unloadFunctions(const QString& text) {
    return count(text, QStringLiteral("UnloadFunctions(){"));
}

bool isSubsequence(const QString& part, const QString& whole) {
    qsizetype i = 0;
    for (qsizetype j = 0; i < part.size() && j < whole.size(); ++j)
        if (part[i] == whole[j])
            ++i;
    return i == part.size();
}

// Sizes as the editor holds text: one character per line break.
qsizetype held(const QString& text) {
    return QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).size();
}

// What the script may add besides its code and call line: an existing
// function or end marker takes them bare, else a new function or block
// wraps them.
QList<qsizetype> scriptSizes(Event event, Target target) {
    const QString blockStart = QStringLiteral("<SCRIPT language=\"JavaScript1.2\">\r\n<!--Hide Script\r\n");
    const QString header = event == Event::Load ? QStringLiteral("function LoadFunctions(){\r\n")
                                                : QStringLiteral("function UnloadFunctions(){\r\n");
    const QString registration = event == Event::Load ? QStringLiteral("window.addEventListener(\"load\", ")
                                                      : QStringLiteral("window.addEventListener(\"unload\", ");
    switch (event) {
    case Event::Load:
    case Event::Unload:
        if (target == Target::Library)
            return {held(kCall + kCode + "\r\n"), held(kCode + registration + header + kCall + "});\r\n")};
        return {held(kCall + kCode + "\r\n"), held(kCode + header + kCall + "}\r\n"),
                held(blockStart + kCode + header + kCall + "}\r\n//End Script-->\r\n</SCRIPT>\r\n")};
    case Event::Other:
        return {held(kCode + "\r\n"), held(blockStart + kCode + "\r\n//End Script-->\r\n</SCRIPT>\r\n")};
    case Event::None:
        break;
    }
    return {0};
}

editor::SyntaxMemo* sharedMemo() {
    static editor::SyntaxMemo* memo = [] {
        static int argc = 1;
        static char name[] = "script_engine";
        static char* argv[] = {name, nullptr};
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        new QApplication(argc, argv);
        return new editor::SyntaxMemo;
    }();
    return memo;
}

} // namespace

// Fontconfig keeps what it loads for the fonts that the editor measures.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
// The editor frees many small blocks per input: with the default quarantine
// of freed memory a run of an hour outgrows libFuzzer's memory limit.
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=32";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4)
        return 0;
    constexpr Event kEvents[] = {Event::Load, Event::Unload, Event::Other, Event::None};
    const Event event = kEvents[data[0] & 3];
    const bool hook = data[0] & 4;
    const Target target = data[0] & 8 ? Target::Library : Target::Page;
    const QString html = data[0] & 16 ? kHtml : QString();
    const QString page = QString::fromLatin1(reinterpret_cast<const char*>(data) + 4, qsizetype(size) - 4);
    for (const QString& name : {QStringLiteral("zqCode"), QStringLiteral("zqHtml")})
        if (page.contains(name, Qt::CaseInsensitive))
            return 0;

    editor::SyntaxMemo& memo = *sharedMemo();
    memo.setText(page);
    memo.SendScintilla(QsciScintilla::SCI_EMPTYUNDOBUFFER);
    const QString before = memo.text();
    const int caret = (data[1] | data[2] << 8) % (int(before.size()) + 1);
    memo.selectRange(caret, data[3] % (int(before.size()) - caret + 1));

    bool written = false;
    bool placed = false;
    if (target == Target::Page) {
        const scriptengine::Result result =
            scriptengine::setPageScript(memo, {event, hook, kCall, html, kCode});
        written = result.written;
        placed = !result.notice;
    } else {
        written = scriptengine::writeScript(memo, event, target, kCall, kCode).code;
        placed = true;
    }
    const QString after = memo.text();

    // Written means written, and only once.
    FUZZ_CHECK(count(after, "zqCode(){") - count(before, "zqCode(){") == int(written));
    if (event == Event::Load || event == Event::Unload)
        FUZZ_CHECK(count(after, "zqCode();") - count(before, "zqCode();") == int(written));
    FUZZ_CHECK(written || event == Event::None || !placed || target == Target::Library);
    if (!placed) {
        FUZZ_CHECK(after == before);
        return 0;
    }
    // The page's text is all there, and only the script's parts came in.
    FUZZ_CHECK(isSubsequence(before, after));
    const qsizetype htmlSize = target == Target::Page ? html.size() : 0;
    const qsizetype added = after.size() - before.size() - htmlSize;
    const QList<qsizetype> sizes = scriptSizes(event, target);
    auto fits = [&](qsizetype script) { return written ? sizes.contains(script) : script == 0; };
    qsizetype hookSize = -1; // the BODY hook, when one may come in
    if (hook && target == Target::Page && (event == Event::Load || event == Event::Unload))
        hookSize = held(event == Event::Load ? " onLoad=\"LoadFunctions()\"" : " onUnload=\"UnloadFunctions()\"");
    FUZZ_CHECK(fits(added) || (hookSize > 0 && fits(added - hookSize)));
    if (htmlSize)
        FUZZ_CHECK(count(after, "zqHtml") == 1);

    // The script's function is made only where there was none, and no other
    // comes or goes. Counted without the HTML, which may split the author's
    // text at the caret (even "Un|loadFunctions").
    const QString scripted = QString(after).remove(kHtml);
    const int loads = loadFunctions(before), unloads = unloadFunctions(before);
    FUZZ_CHECK(loadFunctions(scripted) == std::max(loads, int(written && event == Event::Load)));
    FUZZ_CHECK(unloadFunctions(scripted) == std::max(unloads, int(written && event == Event::Unload)));
    return 0;
}
