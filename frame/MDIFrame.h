#pragma once

#include "frame/EditorServices.h"

#include <QColor>
#include <QHash>
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <span>

class QAction;
class QComboBox;
class QDockWidget;
class QFileSystemModel;
class QFrame;
class QLabel;
class QListView;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTabBar;
class QTabWidget;
class QToolBar;
class QTreeWidget;
class ShellFolderTree;

namespace insertion {
struct Outcome;
}
namespace platform {
class SyntaxMemo;
}

// The settings of one of the window's file dialogs: they are shown through
// platform::Ui, which takes the title and the filter ("Desc|*.x|..." form).
struct FileDialogSpec {
    QString title;
    QString filter;
    QString defaultSuffix;
};

// Quillomatic's main window. Components carry their design names, also as
// objectName. Menus, pop-up menus and toolbar buttons come from the command
// table (frame/CommandMap.h); each command's handler is bound by name from
// Handlers(), and a command whose handler is not there yet stays disabled.
// It offers the generators their services (EditorServices) and installs
// itself as them while it lives.
class TFrameForm : public QMainWindow, public EditorServices {
    Q_OBJECT
public:
    explicit TFrameForm(QWidget* parent = nullptr);
    ~TFrameForm() override;

    // Members shared by the window's commands.
    bool HasBrowserControl = false; // no web-browser control on this platform
    bool AddingFromProject = false;
    QString ProjectFile;
    QString ProjectRoot;
    QString ProjectScriptUrl;

    // Components.
    QToolBar* ToolbarTabs = nullptr; // "Wizards Toolbar", holds Pagebar
    QTabWidget* Pagebar = nullptr;
    QWidget *TabH = nullptr, *TabS = nullptr, *TabJ = nullptr, *TabCH = nullptr, *TabCJ = nullptr;
    QToolBar *ToolBH = nullptr, *ToolSS = nullptr, *ScriptBar = nullptr, *ToolCH = nullptr,
             *ToolCJ = nullptr;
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
    QTreeWidget *TreeProj = nullptr, *TreeJava = nullptr, *TreeHTML = nullptr;
    QFrame* PanelEditor = nullptr;
    QTabBar* OpenFilesTab = nullptr;
    platform::SyntaxMemo* Editor = nullptr;
    QLabel* Image1 = nullptr;
    QPlainTextEdit* tmpMemo = nullptr;
    QListWidget* TreeBox = nullptr;
    QPushButton* Dummy = nullptr;
    FileDialogSpec OFD, PDialog, SaveDlg1, SaveNewDlg;

    // A menu item, sub-menu (its menu action) or toolbar button by name.
    QAction* Command(const QString& name) const;
    // A menu or pop-up menu by name.
    QMenu* Menu(const QString& name) const;
    // Enables or disables a command; one whose handler is not built yet
    // stays disabled.
    void SetCommandEnabled(const QString& name, bool enabled);
    // Handler names of the command table that nothing implements yet.
    static QStringList UnbuiltHandlers();

    // The explorer's folder.
    QString SelectedFolder() const;
    void SelectFolder(const QString& path);

    // Status bar panels 0 to 2.
    QString StatusText(int panel) const;
    void SetStatusText(int panel, const QString& text);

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
    QString ProjectFilePath() const override;
    void CopyFileW(const QString& path) override;
    QString ExecuteOFD() override;
    QString PickColor() override;
    imagepicker::Results ShowImagePicker() override;
    void ShowMessageBox(const QString& caption, const QString& text, int kind) override;
    int ReadFontIndex() override;
    void WriteFontIndex(int index) override;
    QPixmap WizardPicture() const override;
    // Files a chosen file into the open project (site projects).
    void AddFileToProject(const QString& path);

    // The project named on the command line.
    void OpenCommandLineProject(const QString& path);

    // Keeps the Wizards toolbar on a toolbar row of its own.
    void EnforceDockRule();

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

    using Handler = void (TFrameForm::*)();
    struct HandlerBinding {
        const char* name;
        Handler handler;
    };
    static std::span<const HandlerBinding> Handlers();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolbars();
    void buildExplorer();
    void buildEditorPanel();
    void buildStatusBar();
    void buildHiddenControls();
    void buildCommands();
    void setUpEditor();
    void restorePlacement();
    void toggleToolWindow(const char* menuItem);
    void syncViewTicks();
    void scheduleDockRule();
    bool documentOpen() const;
    void report(const insertion::Outcome& outcome);

    QHash<QString, QAction*> commands_;
    QHash<QString, QMenu*> menus_;
    QFileSystemModel* fileModel_ = nullptr;
    QLabel* statusPanels_[3] = {};
    bool dockRulePending_ = false;
    QColor colorD1_ = Qt::black; // the colour dialog's last choice
    QString ofdFolder_;          // where the open dialog was last left
};

// The main window; set as soon as its constructor starts.
extern TFrameForm* FrameForm;
