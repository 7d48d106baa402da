#pragma once

// Which file a library script goes into: the author's choice as the window
// acts on it. The writing itself is frame/ScriptEngine.h.

#include <QString>
#include <QStringList>

namespace scriptengine {

// Whether an open document is offered as a library: its file name ends in
// ".js", in that letter case.
bool isLibraryPath(const QString& path);

// What becomes of the library name that the author chose (a path from the
// list or the browse dialog, or a typed name). A name without a folder is
// taken in the project's js-bin folder, or without a project in the page's
// folder. Inside a project the library written is always the one in js-bin
// that the page names: a file chosen elsewhere is copied in first. A name
// that is open or exists is added to, never made anew.
struct LibraryPlan {
    enum class Step {
        ShowTab, // path is open in a tab
        Open,    // path exists
        CopyIn,  // source joins the project, which copies it to path
        Create,  // a new library at path
    };
    Step step = Step::Create;
    QString path; // the library written
    QString source;
    bool operator==(const LibraryPlan&) const = default;
};
LibraryPlan planLibrary(const QString& libraryFile, const QString& pagePath,
                        const QString& projectFile, const QStringList& openPaths);

} // namespace scriptengine
