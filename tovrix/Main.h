#pragma once

#include "tovrix/FileListView.h"
#include "ftp/FtpCli.h"
#include "platform/CommandTable.h"
#include "platform/ModalDialog.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <exception>
#include <memory>
#include <span>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QRadioButton;
class QSplitter;
class QToolBar;
class QTemporaryDir;
class ShellFolderTree;

namespace tovrix {

struct RemoteListing;
class TSendForm;

inline const QString kHelpFile = QStringLiteral("Tovrix.hlp");

// Tovrix's main window: the local folder tree and file list on top, the
// remote directory and file lists below, the log and the status bar under
// them. It owns the FTP client FTPC1 and drives it one blocking request at
// a time. Components carry their design names, also as objectName. Menus,
// pop-up menus and toolbar buttons come from the command table
// (tovrix/Commands.h); each command's handler is bound by name from
// Handlers(), and a command whose handler is not there yet stays disabled.
// The window lives until the program ends: closing it only hides it, so
// no blocking call still on the stack outlives it.
class TFormMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TFormMain(QWidget* parent = nullptr);
    ~TFormMain() override;

    // Members shared by the window's commands.
    QString DragKind;
    QString DragFolder;
    QStringList DragList;
    QString LoginHost, LoginUser, LoginPassword, LoginPort;
    bool LoginPassive = false;
    QString CurrentRemoteDir;
    // Receives the raw remote listing; in a folder of this run's own, so
    // that two running copies never read each other's.
    QString ListingFile;
    qint64 TransferSize = 0;
    qint64 ResumeOffset = 0;
    bool TransferAborted = false;
    bool ProgressActive = false;
    // The progress window of the transfer running, while there is one.
    QPointer<TSendForm> SendForm;

    // Components.
    TFtpClient* FTPC1 = nullptr;
    QToolBar *Toolbar1 = nullptr, *Toolbar2 = nullptr, *Toolbar3 = nullptr;
    QComboBox* ComboQuick = nullptr;
    QRadioButton *Radio1 = nullptr, *Radio2 = nullptr;
    QSplitter* Splitter2 = nullptr; // between the local and the remote side
    QWidget* PanelMain = nullptr;
    QSplitter* Splitter1 = nullptr;
    QWidget *Panel1 = nullptr, *Panel2 = nullptr;
    ShellFolderTree* Dir1 = nullptr;
    FileListView* List1 = nullptr;
    QWidget* RemoteMain = nullptr;
    QSplitter* Splitter3 = nullptr;
    QWidget *Panel3 = nullptr, *Panel4 = nullptr;
    FileListView* RemoteDirs = nullptr;
    FileListView* RemoteFiles = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    // Lines the log keeps: the last ones, the older going as new come.
    static constexpr int LogHistory = 5000;

    // A menu item, sub-menu (its menu action) or toolbar button by name.
    QAction* Command(const QString& name) const;
    // A menu or pop-up menu by name.
    QMenu* Menu(const QString& name) const;
    QString StatusText(int panel) const;
    void SetStatusText(int panel, const QString& text);
    QString SelectedFolder() const;
    void SelectFolder(const QString& path);

    // A message box with only OK and no owner: kind 0 and 1 warn, 2 and 3
    // inform, 4 and 5 report an error; any other kind shows no icon. Control
    // and format characters in the texts are shown visibly.
    static int ShowMessageBox(const QString& caption, const QString& text, int kind);

    // Enables the commands by connection, selection and whether a blocking
    // call runs.
    void SetControls();
    // A session stands, or is being opened: Disconnect ends it.
    bool HasSession() const;
    // Runs one blocking call of FTPC1 with the hourglass cursor; meanwhile
    // the commands that use the client are disabled. The result is the
    // call's; failures reach the request-done handler, or, for a call that
    // could not start, the log.
    bool Blocking(bool (TFtpClient::*call)());
    bool BlockingCallRunning() const { return busy_ > 0; }

    // Reports an error text that reached the window: a box, the connection's
    // request aborted, the text in the status bar.
    void DoError(const QString& message);
    void AppException(const QString& message);
    void ShowWinsockInfo();
    // The profile names into the quick-connect box, the first selected.
    void FillQuickConnect();

    // Connecting: the login values into FTPC1, then connect and log in,
    // ask the system type and list the remote folder. Failures reach the
    // request-done handler.
    void ConnectToHost();
    // After reply 530: asks user and password again and logs in with them.
    void AskLoginAgain();

    // The listings. A remote listing goes through the listing file; the
    // request-done handler parses it into the two remote lists.
    void ListRemoteDirectory();
    void ParseRemoteListing();
    // Fills the local file list from the folder selected in the tree.
    void SetLocalFiles();
    // The listing into a directory list and a file list, replacing their
    // items.
    static void FillRemoteLists(const RemoteListing& listing, FileListView& dirs, FileListView& files);

    // Transfers of one file, each with its progress window. Failures reach
    // the request-done handler.
    void SendAFile(const QString& localPath, const QString& remoteName);
    // True when the download succeeded.
    bool ReceiveAFile(const QString& remoteName, const QString& localPath);
    void ResumeAFile(const QString& remoteName, const QString& localPath);
    // Uploads the files named in DragList, or the files (not the folders)
    // of DragFolder; then lists the remote folder.
    void SendDragFiles();
    void SendDragDir();
    // After a question (a box, a dialog, any nested event loop or blocking
    // call): whether the window and the session a command began in still
    // stand. The window may close and go meanwhile, the connection may
    // drop, and its end empties the remote lists. A command reads the
    // names and flags it needs before it asks, makes its guard then, and
    // after each answer goes on only while the guard says so: toward the
    // server while the session stands, and with the window not at all once
    // it has gone.
    class QuestionGuard {
    public:
        explicit QuestionGuard(TFormMain* window);
        // The window went: nothing of it may be touched.
        bool gone() const { return watch_.gone(); }
        // The window stands, and the session is the one the command began
        // in, still connected. A command begun without one has none to
        // lose: its calls fail as ever.
        bool stands() const;
        // As stands(); where the window stands but the session is lost, a
        // box says that nothing was sent.
        bool stillStands() const;

    private:
        platform::WindowWatch watch_;
        TFormMain* window_;
        quint64 session_;
        bool connected_;
    };
    // A series of transfers stops before its next file: after Cancel, or
    // once the window or the session it began in is gone.
    bool SeriesStops(const QuestionGuard& guard) const;
    // After a series of uploads: the remote folder listed again, while the
    // session it began in stands.
    void ListAfterUploads(const QuestionGuard& guard);

    // Client events.
    void FTPC1Display(const QString& msg);
    void FTPC1Command(const QString& cmd);
    void FTPC1BgException(const std::exception& e, bool& canClose);
    void FTPC1RequestDone(TFtpRequest rqType, quint16 error);
    void FTPC1StateChange();
    void FTPC1SessionConnected(quint16 error);
    void FTPC1SessionClosed(quint16 error);
    // Moves the progress window; answers abort once Cancel was pressed.
    void FTPC1Progress(qint64 count, bool& abort);

    // List events.
    void RemoteDirsDblClick();
    void Dir1Change();
    void List1StartDrag();
    void RemoteFilesStartDrag();
    // Both file lists take drags from either of them, while no blocking
    // call runs.
    bool ListDragOver(FileListView* source) const;
    void List1DragDrop();
    void RemoteFilesDragDrop();

    // Command handlers.
    void Connect1Click();
    void QuickConnect1Click();
    void Disconnect1Click();
    void UploadFile1Click();
    void DownloadFile1Click();
    void ResumeDownload1Click();
    void SendDirectory1Click();
    void RefreshRemoteListing1Click();
    void RefreshLocalListing1Click();
    void Exit1Click();
    void Profiles1Click();
    void QuickConnectBar1Click();
    void MainToolbar1Click();
    void TransferModeBar1Click();
    void IconView1Click();
    void ListView1Click();
    void SmallIcons1Click();
    void ReportView1Click();
    void AboutTovrix1Click();
    void HelpContents1Click();
    void HelpIndex1Click();
    void OlvendraOnline1Click();
    void Radio1Click();
    // Remote file commands.
    void RemoteFile1Click();
    void RemoteFile2Click();
    void RemoteDirectory2Click();
    void ChangeDirectory1Click();
    void UpDirectory1Click();
    void RemoteDirectory1Click();
    void Remote1Click();
    void SendCommand1Click();
    void ViewRemoteFile1Click();
    void CHMODFile1Click();
    void CHMODDirectory1Click();
    // Local file commands.
    void LocalFile1Click();
    void LocalFile2Click();
    void LocalDirectory1Click();
    void LocalDirectory2Click();
    void Local1Click();
    void ViewLocalFile1Click();
    // Utilities.
    void DirectoryInformation1Click();
    void Ping1Click();
    void DnsLookup1Click();
    void URLValidation1Click();

    // Refuses a command for the items selected in list whose names the
    // listing does not tell, with a box under caption that shows them as
    // listed; true when refused.
    bool RefuseUnreadable(FileListView* list, const QString& caption);
    // Where a remote name lies in the current remote folder.
    QString RemotePath(const QString& name) const;
    // The folder the first remote directory selected leads to (a link's
    // target), or empty.
    QString SelectedRemoteFolder() const;

    using Handler = void (TFormMain::*)();
    struct HandlerBinding {
        const char* name;
        Handler handler;
    };
    // The handlers bound to the command table by name.
    static std::span<const HandlerBinding> Handlers();
    // The handler names of the command table that nothing is bound to yet.
    static QStringList UnbuiltHandlers();

signals:
    // The window has closed: the program ends, a transfer or not.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolbars();
    void buildPanes();
    void buildStatusBar();
    void buildCommands();
    void setUpClient();
    void restoreSettings();
    bool FormCloseQuery();
    // The question closing the window asks as things stand: a transfer
    // running, the connection standing, or lost.
    QString ExitQuestion() const;
    // While that question is up, its text follows what changes.
    void UpdateExitQuestion();
    void FormClose();
    void SetViewStyle(FileListView::ViewStyle style);
    void syncToolbarTicks();
    void Log(const QString& line);
    // Sends QUIT without waiting for the reply; while a request runs, when
    // QUIT cannot go out, drops the connection instead.
    void QuitNow();
    // The caption and the status bar when no connection stands.
    void ShowNoConnection();
    // Where a remote file goes in a local folder, or empty (after a box
    // naming the file) when its name is not a plain file name.
    QString LocalPathFor(const QString& folder, const QString& remoteName);
    // Downloads the remote file into folder; nothing without a folder or
    // for a name that LocalPathFor refuses.
    void ReceiveInto(const QString& folder, const QString& remoteName);
    // A download, resumed or not, with its progress window.
    bool ReceiveFile(const QString& remoteName, const QString& localPath, bool resume);
    // The progress window for one file, shown until the pointer goes.
    std::unique_ptr<TSendForm> OpenProgress(const QString& caption, const QString& remoteName,
                                            const QString& localPath, qint64 start);
    // The transfer has ended: its progress window goes.
    void CloseProgress();
    // Sends TYPE for the mode of the transfer mode bar.
    void SetTransferType();
    // The two sides and the log share the window's height.
    void ShareTheHeight();
    // The local folder tree takes its share of the local side's width.
    void ShareTheWidth();
    // Renames the one item selected in list to the name asked for: RNFR
    // and RNTO, unless the name is empty, no name (a box says so), or the
    // old one where unchangedSent is off.
    struct RenameTexts {
        const char* error; // the boxes' caption
        const char* none;  // nothing selected
        const char* many;  // more than one selected
        const char* input; // the input box's caption
        const char* prompt; // before the old name
        bool unchangedSent; // the old name is sent too
    };
    void RenameRemote(FileListView* list, const RenameTexts& texts);
    // SITE chmod for the items selected in list, with the mode the
    // permissions dialog gives.
    void SetPermissions(FileListView* list, bool listAfterEach);
    // The private folder that viewed remote files are copied into, made
    // when first needed; empty when it can not be made.
    QString ViewFolder();
    // Removes that folder and what it holds.
    void RemoveViewedFiles();
    // After a local command: the tree redrawn, the file list read again.
    void LocalFilesChanged();

    std::unique_ptr<QTemporaryDir> listingFolder_;
    std::unique_ptr<QTemporaryDir> viewFolder_;
    platform::CommandSet commands_;
    QLabel* statusPanels_[2] = {};
    int busy_ = 0;
    int treeShare_ = 0; // the folder tree's share of the local side, in thousandths
    quint64 requestsDone_ = 0; // request-done events heard
    quint64 sessions_ = 0;     // sessions begun or ended: each changes what a guard saw
    bool exiting_ = false;     // the window closed: no more transfers of a series
    QString exitAsked_;        // what the exit question says, while it is up
};

// The one main window, while it exists.
extern TFormMain* FormMain;

} // namespace tovrix
