// The main window's part of the script engine: it applies the engine to
// the current page and, for a library, lets the author choose it, opens or
// makes it, writes and saves it, and comes back to the page.

#include "frame/BusyCursor.h"
#include "frame/Documents.h"
#include "frame/JSLibrary.h"
#include "frame/MDIFrame.h"
#include "frame/ScriptEngine.h"
#include "frame/ScriptLibrary.h"
#include "editor/SyntaxMemo.h"
#include "platform/Ui.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QListWidget>
#include <QPointer>

using scriptengine::LibraryPlan;

bool TFrameForm::SetScript(bool toLibrary, bool addBodyEvent, const QString& eventKind,
                           const QString& callLine, const QString& bodyHtml,
                           const QString& scriptCode) {
    if (!documentOpen())
        return false;
    const scriptengine::Script script{scriptengine::eventOf(eventKind), addBodyEvent, callLine,
                                      bodyHtml, scriptCode};
    scriptengine::Result result;
    if (!toLibrary) {
        const BusyCursor busy;
        result = scriptengine::setPageScript(*Editor, script);
    } else {
        const std::optional<QString> chosen = askLibrary();
        if (!chosen)
            return false;
        result = libraryScript(script, *chosen);
    }
    report({result.notice, false});
    return result.written;
}

std::optional<QString> TFrameForm::askLibrary() {
    Q_ASSERT(FormJSLib); // created at start-up, with the main window
    const QPointer<TFormJSLib> library = FormJSLib.get();
    library->List1->clear();
    for (const auto& document : documents_)
        if (scriptengine::isLibraryPath(document->path()))
            library->List1->addItem(document->path());
    platform::Ui::instance().execDialog(*library);
    if (!library || library->Cancelled)
        return std::nullopt; // also when it went with the window
    return library->LibraryFile;
}

scriptengine::Result TFrameForm::libraryScript(const scriptengine::Script& script,
                                               const QString& chosen) {
    const BusyCursor busy;
    const QString page = CurrentFile->path();
    const bool project = !ProjectFile.isEmpty();
    QStringList open;
    for (const auto& document : documents_)
        open << document->path();
    const LibraryPlan plan = scriptengine::planLibrary(chosen, page, ProjectFile, open);
    const QString name = QFileInfo(plan.path).fileName();

    // Nothing is written, here or in the library, before both have a place.
    if (!scriptengine::canReference(*Editor, name, project))
        return {scriptengine::kNoHeadSection, false};
    if (!openLibrary(plan)) {
        PutonTop(page); // what failed was reported
        return {};
    }
    if (!scriptengine::hasPlace(*Editor, script.event, scriptengine::Target::Library)) {
        PutonTop(page);
        return {scriptengine::kNoLibraryEnd, false};
    }
    Editor->beginUndoAction();
    const scriptengine::Written written = scriptengine::writeScript(
        *Editor, script.event, scriptengine::Target::Library, script.callLine, script.scriptCode);
    Editor->endUndoAction();
    const bool saved = SaveCurrent();
    // The page's tab is still there: a new library never takes an open path.
    PutonTop(page);
    if (!saved)
        return {}; // the library keeps the script unsaved; the page is left alone

    // Let the page show before it changes, without waiting for an event.
    const QPointer<TFrameForm> alive(this);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!alive)
        return {};
    scriptengine::finishLibraryPage(*Editor, script, written, name, project);
    return {std::nullopt, written.code};
}

bool TFrameForm::openLibrary(const LibraryPlan& plan) {
    switch (plan.step) {
    case LibraryPlan::Step::ShowTab:
        return PutonTop(plan.path);
    case LibraryPlan::Step::CopyIn:
        AddFileToProject(plan.source);
        if (!QFileInfo(plan.path).isFile())
            return false;
        break;
    case LibraryPlan::Step::Open:
        break;
    case LibraryPlan::Step::Create:
        return ProjectFile.isEmpty() ? NewScriptLibrary(plan.path)
                                     : newProjectScript(plan.path, &TFrameForm::NewScriptLibrary);
    }
    // A library that the project lacks joins it without a question.
    AddingFromProject = !ProjectFile.isEmpty();
    OpenDocument(plan.path);
    AddingFromProject = false;
    return CurrentFile && documents::samePath(CurrentFile->path(), plan.path);
}

bool TFrameForm::PutonTop(const QString& path) {
    const int tab = LocateFilename(path);
    if (tab < 0)
        return false;
    SelectTab(tab);
    OpenFilesTabChange();
    return true;
}
