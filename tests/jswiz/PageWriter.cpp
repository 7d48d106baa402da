/*
 * Produces page and library text the way the main window would: each helper loads text into an
 * editor::SyntaxMemo, applies script-engine or insertion calls, and returns the editor's text.
 * Failures are reported through QTest::qFail without stopping the helper, except intoPage, which
 * returns "".
 */
#include "PageWriter.h"

#include "editor/SyntaxMemo.h"
#include "frame/Insertion.h"
#include "frame/NewDocuments.h"
#include "frame/ScriptEngine.h"
#include "tests/support/MarkedPage.h"

#include <QTest>

namespace pagewriter {

namespace {

// Copies a wizard output into the engine's Script, with eventKind turned into an event through
// eventOf.
scriptengine::Script script(const jswiz::ScriptOutput& o) {
    return {scriptengine::eventOf(o.eventKind), o.addBodyEvent, o.callLine, o.bodyHtml, o.scriptCode};
}

} // namespace

QString intoPage(const QString& page, const jswiz::ScriptOutput& output) {
    return intoPage(page, QList<jswiz::ScriptOutput>{output});
}

QString intoPage(const QString& page, const QList<jswiz::ScriptOutput>& outputs) {
    editor::SyntaxMemo editor;
    testsupport::loadMarked(editor, page);
    // Outputs are applied in order to the same editor, and it stops at the first one the engine
    // does not write.
    for (const jswiz::ScriptOutput& output : outputs)
        if (!scriptengine::setPageScript(editor, script(output)).written) {
            QTest::qFail("the engine wrote no script into the page", __FILE__, __LINE__);
            return QString();
        }
    return editor.text();
}

std::pair<QString, QString> intoLibrary(const QString& page, const jswiz::ScriptOutput& output,
                                        const QString& libraryName) {
    editor::SyntaxMemo library;
    library.setText(templates::scriptLibrary());
    const scriptengine::Script s = script(output);
    // The script goes into a fresh scriptLibrary() template first; that result is then handed to
    // finishLibraryPage to finish the page's side.
    const scriptengine::Written written =
        scriptengine::writeScript(library, s.event, scriptengine::Target::Library, s.callLine, s.scriptCode);
    if (!written.code)
        QTest::qFail("the engine wrote no script into the library", __FILE__, __LINE__);
    editor::SyntaxMemo editor;
    testsupport::loadMarked(editor, page);
    scriptengine::finishLibraryPage(editor, s, written, libraryName, false);
    return {library.text(), editor.text()};
}

QString withFormFunction(const QString& page, const QString& attributeText, const QString& formName) {
    editor::SyntaxMemo editor;
    editor.setText(page);
    if (insertion::setFormFunction(editor, attributeText, formName).notice)
        QTest::qFail("the page has no such form", __FILE__, __LINE__);
    return editor.text();
}

// QString::replace acts on every "</BODY>", so a page with two gets the script twice.
QString withTestScript(QString page, const QString& script) {
    return page.replace(QLatin1String("</BODY>"), QStringLiteral("<SCRIPT>\n") + script + QStringLiteral("\n</SCRIPT>\n</BODY>"));
}

// Every "|" in the page is replaced, not just the first.
QString atCaret(QString page, const QString& text) {
    return page.replace(QLatin1Char('|'), text);
}

} // namespace pagewriter
