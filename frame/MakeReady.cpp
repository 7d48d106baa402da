// Ready Project for Internet: the project's pages get the site's URL on the
// server in place of the local root URL in their BASE tag.

#include "frame/MDIFrame.h"
#include "frame/Projects.h"
#include "editor/SyntaxMemo.h"
#include "platform/ModalDialog.h"
#include "platform/Ui.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTabBar>

using platform::Ui;

namespace {

// Repaints while the pages go by; the author's input waits until the end.
void showProgress() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

void TFrameForm::TBReadyClick() {
    if (ProjectFile.isEmpty())
        return;
    Ui& ui = Ui::instance();
    const platform::WindowWatch watch(this);
    if (ui.messageBox(QStringLiteral("Confirm"),
                      QStringLiteral("Quillomatic will now cycle through all documents in the project and "
                                     "change\nthe base reference tag to reflect the main directory of the "
                                     "site on the server.\nQuillomatic must close all open files first. "
                                     "Do you want to continue?"),
                      Ui::Icon::Question, Ui::Yes | Ui::No)
        != Ui::Yes)
        return;
    // Cancel keeps the documents not yet closed and goes on; the project,
    // caption and status bar stay as they are.
    if (DocumentCount() > 0) {
        closeFromLast();
        if (watch.gone())
            return;
        if (DocumentCount() > 0)
            showLastTab();
        else
            setDocumentLook(false);
        UpdateEditCommands();
    }
    const QString url = ui.inputBox(QStringLiteral("URL of Main Directory"),
                                    QStringLiteral("Enter the URL of the main directory on the server."),
                                    QString());
    if (watch.gone())
        return;
    if (url.isEmpty()) {
        ShowMessageBox(QStringLiteral("Operation Cancelled!"),
                       QStringLiteral("The Operation was cancelled by user!"), 0);
        return;
    }
    MakeReady(url);
}

bool TFrameForm::MakeReady(const QString& url) {
    // Each page may ask: the window may go meanwhile.
    const platform::WindowWatch watch(this);
    for (const QString& path : projects::pagePaths(ProjectFile)) {
        showProgress();
        if (!QFileInfo::exists(path)) {
            ShowMessageBox(QStringLiteral("File Error"),
                           QStringLiteral("The file [ ") + path
                               + QStringLiteral(" ] has been moved or deleted. Operation can not be "
                                                "performed on this file!"),
                           0);
            if (watch.gone())
                return false;
            continue;
        }
        // Only the site's pages are rewritten.
        if (!QFileInfo(path).isFile() || !projects::isPage(path))
            continue;
        if (!OpenFileInTab(path)) {
            if (watch.gone())
                return false;
            continue;
        }
        showProgress();
        // The page's own tab, whatever was shown before.
        SelectTab(LocateFilename(path));
        OpenFilesTabChange();
        const int at = ProjectRoot.isEmpty() ? -1 : Editor->find(ProjectRoot, 0);
        if (at >= 0) {
            Editor->selectRange(at, int(ProjectRoot.size()));
            Editor->replaceSelection(url);
            // Saved as the document, so closing it asks nothing.
            if (!SaveCurrent())
                return false;
            showProgress();
        }
        Close1Click(); // a page kept open with other changes is asked about
        if (watch.gone())
            return false;
    }
    ShowMessageBox(QStringLiteral("Success"),
                   QStringLiteral("Operation successful! Your project is ready for upload."), 0);
    return true;
}
