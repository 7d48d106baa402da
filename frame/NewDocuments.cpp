// New documents: the HTML page, library and style-sheet commands, the page
// wizard's page, and the new tab they all start from.

#include "frame/NewDocuments.h"

#include "frame/About.h"
#include "frame/Documents.h"
#include "frame/MDIFrame.h"
#include "frame/NewHTMLwiz.h"
#include "frame/Projects.h"
#include "platform/Application.h"
#include "platform/ModalDialog.h"
#include "platform/Paths.h"
#include "platform/ShellFolderTree.h"
#include "editor/SyntaxMemo.h"
#include "platform/Ui.h"

#include <QDir>
#include <QFileInfo>
#include <QTabBar>

using platform::Ui;

namespace templates {

QString generatorComment() {
    return QStringLiteral("<!-- This document created by Quillomatic 3.1 (c) 2000 ") + maker::kName
           + QStringLiteral(" -->\r\n");
}

QString htmlPage(bool projectOpen, const QString& projectRoot) {
    QString page = kDoctype + generatorComment() + QStringLiteral("<HTML>\r\n<HEAD>\r\n");
    if (projectOpen)
        page += QStringLiteral("<BASE href=\"") + projectRoot + QStringLiteral("\">\r\n");
    return page
           + QStringLiteral("<META name=\"Generator\" content=\"Quillomatic 3.1\">\r\n"
                            "<TITLE> Title goes here </TITLE>\r\n\r\n</HEAD>\r\n<BODY>\r\n"
                            "\r\n\r\n\r\n\r\n\r\n</BODY>\r\n</HTML>\r\n<!-- End of Document -->\r\n");
}

QString scriptLibrary() {
    return QStringLiteral("//begin_lib\r\n") + generatorComment() + QStringLiteral("\r\n\r\n") + kLibraryEnd;
}

// A browser reads each line that is not inside a CSS comment as part of
// the first rule's selector and would drop that rule.
QString styleSheet() {
    return QStringLiteral("/* //begin_css */\r\n/* ") + generatorComment().chopped(2)
           + QStringLiteral(" */\r\n\r\n\r\n/* //end_css */");
}

} // namespace templates

bool TFrameForm::NewDocumentTab(const QString& path) {
    // A file that is open already gets its tab closed first (after the
    // question about unsaved changes), so that no other tab keeps it.
    if (!releasePath(path))
        return false;
    const int previous = OpenFilesTab->currentIndex();
    AddDocumentTab(editor::FileObject());
    if (!SaveCurrentAsFile(path)) {
        // The file cannot be made: no tab is left without it.
        CloseTab(DocumentCount() - 1);
        if (previous >= 0) {
            SelectTab(previous);
            OpenFilesTabChange();
        } else {
            showNoDocument();
        }
        UpdateEditCommands();
        return false;
    }
    OpenFilesTabChange();
    UpdateEditCommands();
    return true;
}

bool TFrameForm::newFileWith(const QString& path, const QString& text) {
    if (!NewDocumentTab(path))
        return false;
    InsertText(text);
    if (!SaveCurrent())
        return false;
    Editor->setCaretPosition(0);
    return true;
}

bool TFrameForm::NewHtmlFile(const QString& path) {
    return newFileWith(path, templates::htmlPage(!ProjectFile.isEmpty(), ProjectRoot));
}

bool TFrameForm::NewScriptLibrary(const QString& path) {
    return newFileWith(path, templates::scriptLibrary());
}

bool TFrameForm::NewStyleSheetFile(const QString& path) {
    return newFileWith(path, templates::styleSheet());
}

QString TFrameForm::askNewFile(const QString& title, const QString& filter, const QString& folder) {
    // Save As shows what the last New command set.
    SaveNewDlg.title = title;
    SaveNewDlg.filter = filter;
    return Ui::instance().saveFileName(title, folder, platform::qtFilter(filter), nullptr, true,
                                       SaveNewDlg.defaultSuffix);
}

void TFrameForm::HTMLFile1Click() {
    const QString path =
        askNewFile(QStringLiteral("Create New HTML File"),
                   QStringLiteral("Html File (*.html)|*.html|Htm File (*.htm)|*.htm"),
                   ProjectFile.isEmpty() ? SelectedFolder() : projects::projectFolder(ProjectFile));
    if (path.isEmpty())
        return;
    if (NewHtmlFile(path) && !ProjectFile.isEmpty())
        AddFileToProject(path);
}

// Inside a project a library or style sheet always goes to its js-bin
// folder, whichever folder the author chose.
void TFrameForm::newScriptFile(const QString& title, const QString& filter,
                               bool (TFrameForm::*create)(const QString&)) {
    const QString scripts = ProjectFile.isEmpty()
                                ? QString()
                                : platform::joinPath(projects::projectFolder(ProjectFile), projects::kScriptFolder);
    const QString chosen = askNewFile(title, filter, scripts.isEmpty() ? SelectedFolder() : scripts);
    if (chosen.isEmpty())
        return;
    if (scripts.isEmpty()) {
        (this->*create)(chosen);
        return;
    }
    const QString target = platform::joinPath(scripts, QFileInfo(chosen).fileName());
    // The dialog asked only about the file it was pointed at.
    if (QFileInfo::exists(target) && !documents::samePath(target, chosen)
        && Ui::instance().messageBox(QStringLiteral("Confirm"),
                                     QStringLiteral("The file [") + target
                                         + QStringLiteral("] already exists.\nDo you want to replace it?"),
                                     Ui::Icon::Question, Ui::Yes | Ui::No)
               != Ui::Yes)
        return;
    newProjectScript(target, create);
}

// In the project's js-bin folder, made when it is missing (the project was
// copied elsewhere, or js-bin deleted), as for a member's copy.
bool TFrameForm::newProjectScript(const QString& path, bool (TFrameForm::*create)(const QString&)) {
    QString error;
    if (!projects::makeFolderFor(path, &error)) {
        platform::Application::reportException(error);
        return false;
    }
    if (!(this->*create)(path))
        return false;
    AddFileToProject(path);
    return true;
}

void TFrameForm::JavaScriptFile1Click() {
    newScriptFile(QStringLiteral("Create New JavaScript Library"), QStringLiteral("JavaScript (*.js)|*.js"),
                  &TFrameForm::NewScriptLibrary);
}

void TFrameForm::StyleSheet1Click() {
    newScriptFile(QStringLiteral("Create New Style Sheet"), QStringLiteral("Style Sheets (*.css)|*.css"),
                  &TFrameForm::NewStyleSheetFile);
}

// ------------------------------------------------------------ page wizard

void TFrameForm::ProjWizardClick() {
    platform::ModalDialog<TNewHWiz> wizard(this);
    wizard->DirBox1->selectFolder(ProjectFile.isEmpty() ? SelectedFolder()
                                                        : projects::projectFolder(ProjectFile));
    wizard.run();
}

bool TFrameForm::HWizard(const QString& path, const QString& text, const QStringList& supportFiles) {
    if (!NewWizardPage(path, text, supportFiles))
        return false;
    if (!ProjectFile.isEmpty())
        AddFileToProject(path);
    return true;
}

bool TFrameForm::NewWizardPage(const QString& path, const QString& text, const QStringList& supportFiles) {
    if (text.isEmpty())
        return false;
    // Before the page exists: without a project they are offered for the
    // folder of the document that is current now.
    for (const QString& file : supportFiles) {
        if (ProjectFile.isEmpty())
            CopyFileW(file);
        else
            AddFileToProject(file);
    }
    return newFileWith(path, templates::kDoctype + templates::generatorComment() + text);
}
