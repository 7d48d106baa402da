// TFrameForm's members, by the file that defines them:
//   MDIFrame.cpp       building the window, commands, trees, View toggles, recent files, URLs, About, Help, Exit
//   Documents.cpp      document tabs: open, show, save, close, the close query, Editor Options
//   NewDocuments.cpp   new page, script library and style sheet; the page wizard's page
//   Projects.cpp       site projects: open, project tree, add and remove members, project commands
//   MakeReady.cpp      Ready Project for Internet
//   FrameServices.cpp  EditorServices for the generators: insertion, pickers, message boxes, wizard picture
//   FrameScripts.cpp   SetScript: the script engine on the page or a library, PutonTop
//   FrameSearch.cpp    Find and Replace and the search step their windows run
//   EditCommands.cpp   Edit menu, editor context menu, bookmarks, caret status, printing
//   Updatea.cpp        UpdateEditCommands: which commands are enabled
//   Programs.cpp       preview in a browser, outside programs, Tovrix
//   FrameCustoms.cpp   custom HTML and JavaScript buttons and their set-up
//   FrameMail.cpp      mail: the document, support requests, the exception report
// Launchers.cpp binds handler names to the members; UnbuiltHandlers is in
// app/ProgramLaunchers.cpp.in. A dialog that a member shows lives as
// platform/ModalDialog.h says: the window may go while it is shown.

#pragma once

#include "commands/Registry.h"
#include "services/EditorServices.h"
#include "frame/Launchers.h"
#include "frame/LaterPart.h"
#include "platform/CommandTable.h"

#include <QColor>
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class QAction;
class QComboBox;
class QDockWidget;
class QFrame;
class QLabel;
class QListView;
class QMenu;
class QSplitter;
class QTabBar;
class QTabWidget;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class FolderFiles;
class HtmlLexer;
class ShellFolderTree;

namespace insertion {
struct Outcome;
}
namespace scriptengine {
struct LibraryPlan;
struct Result;
struct Script;
}
namespace editor {
class FileObject;
class MemoPrinter;
class SyntaxMemo;
}
namespace search {
struct Options;
}

// The settings of one of the window's file dialogs: they are shown through
// platform::Ui, which takes the title, the filter ("Desc|*.x|..." form) and,
// for a save dialog, the default extension (see platform::defaultSuffixFor).
struct FileDialogSpec {
    QString title;
    QString filter;
    QString defaultSuffix;
};

// Quillomatic's main window. Components carry their design names, also as
// objectName. Menus, pop-up menus and toolbar buttons come from the command
// table (frame/CommandMap.h); each command runs the launcher that the
// registry binds to its handler name, and a command without one stays
// disabled. The registry also fills the trees and takes their
// double-clicks. The window offers the generators their services
// (EditorServices) and installs itself as them while it lives.
class TFrameForm : public QMainWindow, public EditorServices {
    Q_OBJECT
    // Makes what the first paint does not show (buildRest); first, so that
    // the later-built parts below can refer to it.
    frame::LaterBuild rest_{[this] { buildRest(); }};

public:
    // Whole: the window is complete when the constructor returns.
    // PaintFirst (the program's start-up): the constructor builds what the
    // window's first paint shows; the rest (the menus' contents, the
    // Wizards toolbar's other pages, the trees of the explorer's other
    // pages, the wizards' side picture, the explorer's folder) follows
    // once that paint is done, or at once when something reaches for it
    // first: a command or menu asked for, the explorer's folder or a
    // later-built component read, a key or mouse press, another Wizards
    // page shown. The later-built components are frame::LaterPart: reading
    // one completes the window first.
    enum class Build { Whole, PaintFirst };

    // launchers must outlive the window; the program passes every
    // library's, frame's tests get frame's own.
    explicit TFrameForm(const commands::Registry& launchers = frame::ownLaunchers(),
                        QWidget* parent = nullptr, Build build = Build::Whole);
    ~TFrameForm() override;

    // Runs then once the window is complete: at once when it is.
    void WhenComplete(std::function<void()> then);
    // Completes the window now, when it is not complete yet.
    void Complete() { rest_.ensure(); }

    // Members shared by the window's commands.
    bool HasBrowserControl = false; // no web-browser control on this platform
    // Set around an OpenDocument call that should add a file the project
    // lacks without asking (the project tree, Add File to Project, a
    // script library chosen inside a project).
    bool AddingFromProject = false;
    // The open project (frame/Projects.h): the project file's full path,
    // "" when no project is open; the site's root URL; and the root URL
    // followed by "/js-bin/", where pages find the project's libraries.
    // ProjectRoot and ProjectScriptUrl mean something only while
    // ProjectFile is set. Script libraries and style sheets of a project
    // live in its "js-bin" folder.
    QString ProjectFile;
    QString ProjectRoot;
    QString ProjectScriptUrl;

    // Components.
    QToolBar* ToolbarTabs = nullptr; // "Wizards Toolbar", holds Pagebar
    QTabWidget* Pagebar = nullptr;
    QWidget *TabH = nullptr, *TabS = nullptr, *TabJ = nullptr, *TabCH = nullptr, *TabCJ = nullptr;
    QToolBar* ToolBH = nullptr; // the first page's, shown at once
    frame::LaterPart<QToolBar> ToolSS{rest_}, ScriptBar{rest_}, ToolCH{rest_}, ToolCJ{rest_};
    QToolBar *TbComFiles = nullptr, *ToolbarProj = nullptr, *ToolbarEdit = nullptr,
             *ToolbarExtra = nullptr;
    QDockWidget* ToolWinEx = nullptr; // the explorer window
    QTabWidget* Page1 = nullptr;
    QWidget *TabExplore = nullptr, *TabProj = nullptr, *TabJava = nullptr, *TabHTML = nullptr;
    QWidget* PanFilter = nullptr;
    QComboBox* Filter1 = nullptr;
    QSplitter* PTSplitter1 = nullptr;
    ShellFolderTree* Dir1 = nullptr;
    QListView* FList1 = nullptr;
    frame::LaterPart<QTreeWidget> TreeProj{rest_}, TreeJava{rest_}, TreeHTML{rest_};
    QFrame* PanelEditor = nullptr;
    QTabBar* OpenFilesTab = nullptr;
    frame::LaterPart<editor::SyntaxMemo> Editor{rest_};
    frame::LaterPart<QLabel> Image1{rest_};
    FileDialogSpec OFD, PDialog, SaveDlg1, SaveNewDlg;
    frame::LaterPart<HtmlLexer> SyntaxMemoParser1{rest_}; // the editor's highlighter

    // A menu item, sub-menu (its menu action) or toolbar button by name.
    QAction* Command(const QString& name) const;
    // A menu or pop-up menu by name.
    QMenu* Menu(const QString& name) const;
    // Enables or disables a command; one whose handler is not built yet
    // stays disabled.
    void SetCommandEnabled(const QString& name, bool enabled);
    // Shows or hides a command, sets its caption. These three pass by a
    // command that is still to be built: the command state is applied
    // again when it is.
    void SetCommandVisible(const QString& name, bool visible);
    void SetCommandCaption(const QString& name, const QString& caption);
    // Handler names of the command table that have no launcher in the
    // program's full registry (every library's). Defined with the
    // program's launcher list (frame/app), so the program and the tests
    // that link it can call it.
    static QStringList UnbuiltHandlers();

    // The explorer's folder.
    QString SelectedFolder() const;
    void SelectFolder(const QString& path);

    // Status bar panels 0 to 2.
    QString StatusText(int panel) const;
    // The caret's panel (2) keeps a width that only grows, at least as wide
    // as `widest` would make it.
    void SetStatusText(int panel, const QString& text, const QString& widest = QString());

    // Recent files, URL history and outside-program captions, through the
    // settings store.
    void LoadRecentFiles();
    void AddRecentFile(const QString& path);
    QString ReadUrl(const QString& valueName) override;
    void AddUrl(const QString& url) override;
    void LoadExternals();

    // The generators' services (frame/FrameServices.cpp).
    void InsertText(const QString& text) override;
    void InsertStyle(const QString& css) override;
    void SetStyle(bool includeStyleTag, const QString& css) override;
    void InsertFrame(const QString& text) override;
    void InsertBeforeTitle(const QString& text) override;
    void SetFormFunction(const QString& attributeText, const QString& formName) override;
    void FindFormName(const QString& formName, FieldNameReceiver& receiver) override;
    QString FormStartTag(const QString& formName) const override;
    void FocusEditor() override;
    QString DocumentText() const override;
    void SelectRange(int start, int length) override;
    // The script engine (frame/FrameScripts.cpp, frame/ScriptEngine.h).
    bool SetScript(bool toLibrary, bool addBodyEvent, const QString& eventKind,
                   const QString& callLine, const QString& bodyHtml,
                   const QString& scriptCode) override;
    // Makes the tab of the document with exactly this path current; false
    // when no tab has it.
    bool PutonTop(const QString& path);
    QString ProjectFilePath() const override;
    QString ProjectScriptFolderUrl() const override;
    void CopyFileW(const QString& path) override;
    QString ExecuteOFD() override;
    QString PickColor() override;
    imagepicker::Results ShowImagePicker() override;
    void ShowMessageBox(const QString& caption, const QString& text, int kind) override;
    int ReadFontIndex() override;
    void WriteFontIndex(int index) override;
    QPixmap WizardPicture() const override;

    // ---- site projects (frame/Projects.cpp) ----

    // Writes a new project file, opens it as the project and runs the page
    // wizard in its folder. False, after reporting the error, when the
    // file cannot be written; nothing is opened then.
    bool HProject(const QString& projectFile, const QString& rootUrl);
    // Closes all documents (Close All) and opens the project; a path that
    // names no file, or a file that holds no project, is reported and
    // opens nothing.
    void OpenProject(const QString& path);
    // The file named on the command line: a project whatever its extension
    // when it holds one, else a document (a ".qpj" is reported instead).
    void OpenCommandLineProject(const QString& path);
    // Whether the window is asking about its documents before it closes.
    bool Closing() const { return closing_; }
    // Rebuilds the project tree from the project file.
    void RefreshProjectTree();
    // Lists a file in the open project by its kind and copies it into the
    // project's folder for that kind (projects::memberFor), then rebuilds
    // the tree. Nothing for an empty path or without a project; errors are
    // reported.
    void AddFileToProject(const QString& path) override;
    // Drops a member by the key the project lists it under; its open
    // document closes (after the save question), its files stay on disk.
    void RemoveFileFromProject(const QString& key);
    // Opens or previews the member double-clicked in the project tree, or
    // offers to drop an entry whose file is gone.
    void TreeProjDblClick();
    // Puts url in place of the first occurrence of the project's root URL
    // in every page of the project, saving and closing each. False when a
    // page could not be written (reported; later pages are untouched).
    bool MakeReady(const QString& url);

    // ---- new documents (frame/NewDocuments.cpp) ----

    // A new tab whose empty document is written to path at once and
    // becomes current. A tab that has path open is closed first, after the
    // save question. False when that question is cancelled or the file
    // cannot be written (reported); no new tab is left then.
    bool NewDocumentTab(const QString& path);
    // NewDocumentTab with the page, library or style-sheet skeleton,
    // saved, caret at the top. NewScriptLibrary makes the libraries that
    // scripts are written into (before "//end_lib").
    bool NewHtmlFile(const QString& path);
    bool NewScriptLibrary(const QString& path);
    bool NewStyleSheetFile(const QString& path);
    // The page wizard's page: the support files are filed into the
    // project, or offered for copying beside the current document, then
    // the page is made; inside a project it joins the project. False when
    // no page was made.
    bool HWizard(const QString& path, const QString& text, const QStringList& supportFiles);
    bool NewWizardPage(const QString& path, const QString& text, const QStringList& supportFiles);

    // Keeps the Wizards toolbar on a toolbar row of its own.
    void EnforceDockRule();

    // ---- document tabs (frame/Documents.cpp) ----
    // One tab per open document. The editor shows the current document;
    // each other tab keeps its document's state until it is shown again.

    // The state of the document shown in Editor; nullptr when none is
    // (no tab, or the current tab was just closed).
    editor::FileObject* CurrentFile = nullptr;
    int DocumentCount() const; // the number of tabs
    // Shows the document of the selected tab: keeps the shown one's state
    // in its tab, swaps the selected one in, sets caption and status.
    // Call it after selecting a tab from code (SelectTab).
    void OpenFilesTabChange();
    // Selects tab index without showing its document.
    void SelectTab(int index);
    // The first tab whose document names the same file as path
    // (documents::samePath), or -1.
    int LocateFilename(const QString& path) const;
    // Opens path in a new tab, or shows its tab when it is open already.
    // False, after telling the user, when the file is missing or cannot be
    // read; the current document then stays current.
    bool OpenFileInTab(const QString& path);
    // OpenFileInTab, then, with a project open, the question about adding
    // the file to the project.
    void OpenDocument(const QString& path);
    // A recent entry: a project file (.qpj) or a document.
    void RecentOpen(const QString& path);
    // Keeps the shown document's state in its tab, adds a tab for file at
    // the end and shows it as the current document.
    void AddDocumentTab(const editor::FileObject& file);
    // Writes the current document to path; it then belongs to path, which
    // its tab shows, and counts as not modified. False, after reporting
    // the error, when it could not be written: the file on disk, the
    // document and its tab are then as they were.
    bool SaveCurrentAsFile(const QString& path);
    // SaveCurrentAsFile under the document's own path.
    bool SaveCurrent();
    // Asks for a path and writes the current document there; false on
    // Cancel or a failed write.
    bool SaveCurrentAs();
    // Removes tab index and its document.
    void CloseTab(int index);
    // The window's close query: asks about each modified document, from the
    // last tab to the first; false keeps the window open.
    bool FormCloseQuery();

    // Command state of the menus and toolbars (frame/Updatea.cpp).
    void UpdateEditCommands();

    // ---- search and replace (frame/FrameSearch.cpp) ----
    // The Find and Replace windows (FindForm, FormRep) search the current
    // document with their own options; allDocuments lets a search that
    // finds nothing go on in the next tab after asking.

    // Show the window with the selection as its search text; nothing
    // without a document.
    void ShowFindForm();
    void ShowReplaceForm();
    void FindNext(const QString& text, bool allDocuments);
    void FindNextForReplace(const QString& text, bool allDocuments);
    // Replaces the selection when it is an occurrence, then selects the
    // next one; any other selection is left as it is and the next
    // occurrence selected.
    void ReplaceNext(const QString& findText, const QString& replacement, bool allDocuments);
    // Replaces every occurrence from the selection (or caret) on in the
    // Replace window's direction, as one undoable step.
    void ReplaceAll(const QString& findText, const QString& replacement, bool allDocuments);
    // Sets the Replace window's buttons from its search text and the
    // editor's selection.
    void SetReplaceButtons();

    // ---- edit commands, bookmarks, printing (frame/EditCommands.cpp) ----
    void SetBookmark(int n);  // numbered bookmark n (0 to 9) at the caret
    void GotoBookmark(int n);
    void PopEditPopup();      // ticks the bookmarks that are set
    // Status panel 2: the caret's line and character.
    void UpdateCaretStatus();
    // The "Search Help" captions from the selection, after a mouse release.
    void EditorMouseUp();

    // Command handlers.
    void Exit1Click();
    void LeftPanel1Click();
    void TopTabs1Click();
    void FileToolbar1Click();
    void ProjectToolbar1Click();
    void EditToolbar1Click();
    void BrowseToolbar1Click();
    void Filter1Change();
    void AboutQuillomatic1Click();
    void HelpContents1Click();
    void HelpIndex1Click();
    void SearchHelp1Click();
    void OlvendraWeb1Click();
    void Open1Click();
    // Opens recent entry n, 1 to 6 (the Recent items of both menus).
    void OpenRecent(int n);
    void Save1Click();
    void SaveAs1Click();
    void SaveAll1Click();
    void Close1Click();
    void CloseAll1Click();
    void EditorProperties1Click();
    void FList1DblClick();
    void NewProjectClick();
    void ProjWizardClick();
    void HTMLFile1Click();
    void JavaScriptFile1Click();
    void StyleSheet1Click();
    void OpenProject1Click();
    void SaveProjectAs1Click();
    void TbAddClick();
    void TbMinusClick();
    void TBReadyClick();
    void Find1Click();
    void Replace1Click();
    void Undo1Click();
    void Redo1Click();
    void Cut1Click();
    void Copy1Click();
    void Paste1Click();
    void Delete1Click();
    void SelectAll1Click();
    void BookMarkClick();
    void GotoBookmark1Click();
    void Print1Click();
    void PrinterSetup1Click();

    // ---- preview and outside programs (frame/Programs.cpp) ----

    // Starts the outside program of kind 1 to 5 (preview::kKinds) with
    // arguments; with none set up, says so and opens External Programs
    // (and starts nothing).
    void RunExternalProgram(int kind, const QStringList& arguments);
    // Writes the preview file and hands its path to browser n, 1 to 3.
    void PreviewInBrowser(int n);
    // Writes the explorer's folder to Tovrix's settings and starts the
    // tovrix program in programFolder; beeps and says so when it is not
    // there.
    void InternalFTP(const QString& programFolder);
    void DefaultBrowser1Click();
    void TbDefBClick();
    void TbImageClick();
    void ImageSoftware1Click();
    void InternalFTP1Click();
    void FTPSoftware1Click();
    void ExternalPrograms1Click();

    // ---- custom buttons (frame/FrameCustoms.cpp) ----

    // Captions and visibility of the 24 custom buttons, from the settings.
    void ReloadCustomButtons();
    // HTML button n puts its before and after texts around the selection;
    // JavaScript button n puts its text in place of it.
    void ApplyCustomHtmlButton(int n);
    void ApplyCustomScriptButton(int n);
    void CustomHTML1Click();
    void CustomJavaScript1Click();

    // ---- mail (frame/FrameMail.cpp) ----

    // The application's exception handler: offers to report the error by
    // mail.
    void AppException(const QString& message);
    // The mail dialog for the current document, and for a support request
    // (errorMessage empty) or a bug report.
    void SendDocumentAsMail();
    void SendSupportMail(const QString& errorMessage);
    void SupportEmail1Click();
    void SendMail1Click();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Run once, by rest_; everything else calls rest_.ensure().
    void buildRest();
    void buildToolbars();
    void buildExplorer();
    void buildExplorerTrees();
    void buildEditorPanel();
    void buildEditor();
    void buildStatusBar();
    void buildHiddenControls();
    void buildCommands();
    void bindTrees();
    void launch(const commands::Launcher& launcher, int number, const QTreeWidgetItem* node = nullptr);
    void setUpEditor();
    void restorePlacement();
    void toggleToolWindow(const char* menuItem);
    void syncViewTicks();
    void scheduleDockRule();
    void fitToolbarRows();
    bool documentOpen() const;
    void report(const insertion::Outcome& outcome);
    std::optional<QString> askLibrary();
    scriptengine::Result libraryScript(const scriptengine::Script& script, const QString& chosen);
    bool openLibrary(const scriptengine::LibraryPlan& plan);
    void setUpDocuments();
    void setDocumentLook(bool open);
    void showNoDocument();
    void showActiveFile(const QString& caption, const QString& path);
    // The window's caption, a path in it shown with its invisible
    // characters made visible.
    void setCaption(const QString& caption);
    void showLastTab();
    std::optional<QString> writePreview();
    void keepCurrentFile();
    // Says that path is a folder, not a file to open, when it is one.
    bool refusedFolder(const QString& path);
    enum class TabClosing { Closed, Kept, SaveFailed };
    TabClosing closeAsking(int index);
    bool closeFromLast();
    bool releasePath(const QString& path, const editor::FileObject* keep = nullptr);
    void setProject(const QString& projectFile, const QString& root);
    bool newFileWith(const QString& path, const QString& text);
    QString askNewFile(const QString& title, const QString& filter, const QString& folder);
    void newScriptFile(const QString& title, const QString& filter,
                       bool (TFrameForm::*create)(const QString&));
    bool newProjectScript(const QString& path, bool (TFrameForm::*create)(const QString&));
    enum class SearchAction { Find, Replace, ReplaceAll };
    void searchDocuments(SearchAction action, const QString& findText, const QString& replacement,
                         const search::Options& options, bool allDocuments);
    bool noMoreInstances(const QString& findText, bool allDocuments);
    void setUpEditCommands();
    // Keeps clipboardText_ as the clipboard changes, the commands with it.
    void watchClipboard();
    editor::MemoPrinter& memoPrinter();

    const commands::Registry& launchers_;
    platform::CommandSet commands_;
    bool restScheduled_ = false;  // after the first paint
    QObject* restOnInput_ = nullptr;
    QString startFolder_;         // the explorer's first folder
    std::vector<std::function<void()>> whenComplete_;
    FolderFiles* fileModel_ = nullptr;
    QLabel* statusPanels_[3] = {};
    bool clipboardText_ = false;  // whether the clipboard holds text
    bool dockRulePending_ = false;
    bool closing_ = false;
    QColor colorD1_ = Qt::black; // the colour dialog's last choice
    QString ofdFolder_;          // where the open dialog was last left
    // The documents of the tabs, in tab order.
    std::vector<std::unique_ptr<editor::FileObject>> documents_;
    std::unique_ptr<editor::MemoPrinter> printer_; // made at the first print or set-up
};

// The question that the exception handler asks about message.
QString appExceptionQuestion(const QString& message);

// The main window; set as soon as its constructor starts.
extern TFrameForm* FrameForm;
