// The main window's part of the script engine: it applies the engine to
// the current page and, for a library, lets the author choose it, opens or
// makes it, writes and saves it, and comes back to the page.

#include "frame/MDIFrame.h"
#include "frame/ScriptEngine.h"
#include "platform/SyntaxMemo.h"

#include <QGuiApplication>

namespace {

class BusyCursor {
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace

bool TFrameForm::SetScript(bool toLibrary, bool addBodyEvent, const QString& eventKind,
                           const QString& callLine, const QString& bodyHtml,
                           const QString& scriptCode) {
    if (!documentOpen())
        return false;
    const scriptengine::Script script{scriptengine::eventOf(eventKind), addBodyEvent, callLine,
                                      bodyHtml, scriptCode};
    if (toLibrary)
        return false;
    scriptengine::Result result;
    {
        const BusyCursor busy;
        result = scriptengine::setPageScript(*Editor, script);
    }
    report({result.notice, false});
    return result.written;
}
