#include "tovrix/Main.h"

#include "tovrix/About.h"
#include "tovrix/Artwork.h"
#include "tovrix/Commands.h"
#include "tovrix/ControlState.h"
#include "platform/ElidedLabel.h"
#include "ftp/FtpCli.h"
#include "tovrix/FtpSettings.h"
#include "tovrix/Listings.h"
#include "tovrix/SettForm.h"
#include "tovrix/Transfer.h"
#include "platform/Application.h"
#include "platform/Help.h"
#include "platform/Maker.h"
#include "platform/ModalDialog.h"
#include "platform/Named.h"
#include "platform/Placement.h"
#include "platform/Shell.h"
#include "platform/ShellFolderTree.h"
#include "platform/Ui.h"
#include "platform/VisibleText.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSet>
#include <QSplitter>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QVBoxLayout>

#include <unistd.h>

namespace tovrix {

TFormMain* FormMain = nullptr;

namespace {

const QSize kDesignedSize(640, 455);
const QSize kMinimumSize(640, 440);
// The folder tree's designed width, 180 of 640: its share of the local
// side until the user moves the splitter.
constexpr int kDesignedTreeShare = 180 * 1000 / 640;
constexpr int kToolbarStateVersion = 1;
// The size columns hold sizes of up to 13 digits (some terabytes).
const QString kWidestSize = QStringLiteral("0000000000000 ");

// A panel that holds one widget, filling it.
QWidget* panel(const char* name, QWidget* content) {
    auto* p = named(new QWidget, name);
    auto* layout = new QVBoxLayout(p);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    return p;
}

QSplitter* sideBySide(const char* name, QWidget* left, QWidget* right) {
    auto* s = named(new QSplitter(Qt::Horizontal), name);
    s->setHandleWidth(3);
    s->addWidget(left);
    s->addWidget(right);
    left->setMinimumWidth(1);
    s->setStretchFactor(1, 1);
    s->setSizes({180, 460});
    return s;
}

// The view style commands: menu item, toolbar button, style.
struct ViewCommand {
    const char* item;
    const char* button;
    FileListView::ViewStyle style;
};
const ViewCommand kViewCommands[] = {
    {"IconView1", "TBLgIcons", FileListView::vsIcon},
    {"ListView1", "TBList", FileListView::vsList},
    {"SmallIcons1", "TBSmIcons", FileListView::vsSmallIcon},
    {"ReportView1", "TBDetails", FileListView::vsReport},
};

// The toolbar shown or hidden by each View item.
struct ToolbarToggle {
    const char* item;
    QToolBar* TFormMain::*bar;
};
const ToolbarToggle kToolbarToggles[] = {
    {"QuickConnectBar1", &TFormMain::Toolbar1},
    {"MainToolbar1", &TFormMain::Toolbar2},
    {"TransferModeBar1", &TFormMain::Toolbar3},
};

} // namespace

// Handlers bound to the command table by name. A command whose handler is
// missing here is shown disabled; adding the line enables it.
std::span<const TFormMain::HandlerBinding> TFormMain::Handlers() {
    static const HandlerBinding kHandlers[] = {
        {"Connect1Click", &TFormMain::Connect1Click},
        {"QuickConnect1Click", &TFormMain::QuickConnect1Click},
        {"Disconnect1Click", &TFormMain::Disconnect1Click},
        {"UploadFile1Click", &TFormMain::UploadFile1Click},
        {"DownloadFile1Click", &TFormMain::DownloadFile1Click},
        {"ResumeDownload1Click", &TFormMain::ResumeDownload1Click},
        {"SendDirectory1Click", &TFormMain::SendDirectory1Click},
        {"RefreshRemoteListing1Click", &TFormMain::RefreshRemoteListing1Click},
        {"RefreshLocalListing1Click", &TFormMain::RefreshLocalListing1Click},
        {"Exit1Click", &TFormMain::Exit1Click},
        {"Profiles1Click", &TFormMain::Profiles1Click},
        {"QuickConnectBar1Click", &TFormMain::QuickConnectBar1Click},
        {"MainToolbar1Click", &TFormMain::MainToolbar1Click},
        {"TransferModeBar1Click", &TFormMain::TransferModeBar1Click},
        {"IconView1Click", &TFormMain::IconView1Click},
        {"ListView1Click", &TFormMain::ListView1Click},
        {"SmallIcons1Click", &TFormMain::SmallIcons1Click},
        {"ReportView1Click", &TFormMain::ReportView1Click},
        {"AboutTovrix1Click", &TFormMain::AboutTovrix1Click},
        {"HelpContents1Click", &TFormMain::HelpContents1Click},
        {"HelpIndex1Click", &TFormMain::HelpIndex1Click},
        {"OlvendraOnline1Click", &TFormMain::OlvendraOnline1Click},
        {"RemoteFile1Click", &TFormMain::RemoteFile1Click},
        {"RemoteFile2Click", &TFormMain::RemoteFile2Click},
        {"RemoteDirectory2Click", &TFormMain::RemoteDirectory2Click},
        {"ChangeDirectory1Click", &TFormMain::ChangeDirectory1Click},
        {"UpDirectory1Click", &TFormMain::UpDirectory1Click},
        {"RemoteDirectory1Click", &TFormMain::RemoteDirectory1Click},
        {"Remote1Click", &TFormMain::Remote1Click},
        {"SendCommand1Click", &TFormMain::SendCommand1Click},
        {"ViewRemoteFile1Click", &TFormMain::ViewRemoteFile1Click},
        {"CHMODFile1Click", &TFormMain::CHMODFile1Click},
        {"CHMODDirectory1Click", &TFormMain::CHMODDirectory1Click},
        {"LocalFile1Click", &TFormMain::LocalFile1Click},
        {"LocalFile2Click", &TFormMain::LocalFile2Click},
        {"LocalDirectory1Click", &TFormMain::LocalDirectory1Click},
        {"LocalDirectory2Click", &TFormMain::LocalDirectory2Click},
        {"Local1Click", &TFormMain::Local1Click},
        {"ViewLocalFile1Click", &TFormMain::ViewLocalFile1Click},
        {"DirectoryInformation1Click", &TFormMain::DirectoryInformation1Click},
        {"Ping1Click", &TFormMain::Ping1Click},
        {"DnsLookup1Click", &TFormMain::DnsLookup1Click},
        {"URLValidation1Click", &TFormMain::URLValidation1Click},
    };
    return kHandlers;
}

QStringList TFormMain::UnbuiltHandlers() {
    QSet<QString> built;
    for (const HandlerBinding& h : Handlers())
        built.insert(QLatin1String(h.name));
    return platform::unbuiltHandlers(commandTable(),
                                     [&](const QString& handler) { return built.contains(handler); });
}

TFormMain::TFormMain(QWidget* parent) : QMainWindow(parent) {
    FormMain = this;
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(QStringLiteral("Tovrix"));
    setWindowIcon(QIcon(artwork::programIcon(32)));
    setMinimumSize(kMinimumSize);
    platform::Application::setExceptionHandler([this](const QString& message) { AppException(message); });

    // The program's own folder is not writable for its users: the listing
    // goes to a folder of this run's own in the user's cache, readable by
    // the user alone and gone with the window.
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
                          + QStringLiteral("/Olvendra");
    QDir().mkpath(cache);
    listingFolder_ = std::make_unique<QTemporaryDir>(cache + QStringLiteral("/tovrix-XXXXXX"));
    if (!listingFolder_->isValid())
        listingFolder_ = std::make_unique<QTemporaryDir>();
    ListingFile = listingFolder_->filePath(QStringLiteral("FTPDIR.TXT"));

    setUpClient();
    buildToolbars();
    buildPanes();
    buildStatusBar();
    buildCommands();

    // The program folder, where it is the user's own; a program installed
    // for everyone (/usr/bin, not the user's) starts in the user's home.
    const QFileInfo program(QCoreApplication::applicationDirPath());
    Dir1->selectFolder(program.isWritable() && program.ownerId() == ::geteuid() ? program.filePath()
                                                                                : QDir::homePath());
    restoreSettings();
    // The local list follows the tree from here on; filled once for the
    // folder chosen above.
    connect(Dir1, &ShellFolderTree::folderChanged, this, &TFormMain::Dir1Change);
    FillQuickConnect();
    SetLocalFiles();
    SetControls();
    ShowWinsockInfo();
    show();
    if (FtpSettingsStore::AccountsFileExposed())
        ShowMessageBox(QStringLiteral("Profile File"),
                       QStringLiteral("The profile file \"%1\" holds your passwords, and other users of this "
                                      "computer can read it. Tovrix makes it yours alone when it next saves a "
                                      "profile.")
                           .arg(platform::visibleText(FtpSettingsStore::AccountsFile())),
                       0);
}

TFormMain::~TFormMain() {
    // The base class deletes the components after this body has run; none
    // of their signals, nor the client's events, may reach this
    // half-destroyed window.
    for (QObject* child : findChildren<QObject*>())
        disconnect(child, nullptr, this, nullptr);
    FTPC1->OnDisplay = nullptr;
    FTPC1->OnDisplayFile = nullptr;
    FTPC1->OnCommand = nullptr;
    FTPC1->OnBgException = nullptr;
    FTPC1->OnRequestDone = nullptr;
    FTPC1->OnStateChange = nullptr;
    FTPC1->OnSessionConnected = nullptr;
    FTPC1->OnSessionClosed = nullptr;
    FTPC1->OnProgress = nullptr;
    platform::Application::setExceptionHandler(nullptr);
    if (FormMain == this)
        FormMain = nullptr;
}

// ---------------------------------------------------------------- layout

void TFormMain::setUpClient() {
    FTPC1 = new TFtpClient(this);
    FTPC1->setObjectName(QStringLiteral("FTPC1"));
    FTPC1->Timeout = 30;
    FTPC1->MultiThreaded = false;
    FTPC1->Port = QStringLiteral("21");
    FTPC1->DisplayFileFlag = false;
    FTPC1->SetBinary(true);
    FTPC1->SetShareMode(ftpShareExclusive);
    FTPC1->Options = TFtpOptions{ftpAcceptLF};
    FTPC1->OnDisplay = [this](QObject*, QString& msg) { FTPC1Display(msg); };
    FTPC1->OnDisplayFile = [this](QObject*, QString& msg) { FTPC1Display(msg); };
    FTPC1->OnCommand = [this](QObject*, QString& cmd) { FTPC1Command(cmd); };
    FTPC1->OnBgException = [this](QObject*, const std::exception& e, bool& canClose) {
        FTPC1BgException(e, canClose);
    };
    FTPC1->OnRequestDone = [this](QObject*, TFtpRequest rq, quint16 error) { FTPC1RequestDone(rq, error); };
    FTPC1->OnStateChange = [this](QObject*) { FTPC1StateChange(); };
    FTPC1->OnSessionConnected = [this](QObject*, quint16 error) { FTPC1SessionConnected(error); };
    FTPC1->OnSessionClosed = [this](QObject*, quint16 error) { FTPC1SessionClosed(error); };
    FTPC1->OnProgress = [this](QObject*, qint64 count, bool& abort) { FTPC1Progress(count, abort); };
}

void TFormMain::buildToolbars() {
    Toolbar1 = named(new QToolBar(QStringLiteral("Quick Connect Bar"), this), "Toolbar1");
    Toolbar2 = named(new QToolBar(QStringLiteral("Main Toolbar"), this), "Toolbar2");
    Toolbar3 = named(new QToolBar(QStringLiteral("Transfer Mode Bar"), this), "Toolbar3");
    for (QToolBar* bar : {Toolbar1, Toolbar2, Toolbar3}) {
        bar->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
        bar->setIconSize(QSize(16, 16));
        addToolBar(Qt::TopToolBarArea, bar);
        connect(bar, &QToolBar::visibilityChanged, this, &TFormMain::syncToolbarTicks);
    }

    ComboQuick = named(new QComboBox, "ComboQuick");
    ComboQuick->setToolTip(QStringLiteral("Select profile for quick connect"));
    ComboQuick->setMinimumContentsLength(8);
    ComboQuick->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);

    Radio1 = named(new QRadioButton(QStringLiteral("Binary ")), "Radio1");
    Radio1->setToolTip(QStringLiteral("Binary Transfer"));
    Radio1->setChecked(true);
    Radio2 = named(new QRadioButton(QStringLiteral("Ascii")), "Radio2");
    Radio2->setToolTip(QStringLiteral("Ascii Transfer"));
    Toolbar3->addWidget(Radio1);
    Toolbar3->addWidget(Radio2);
    connect(Radio1, &QRadioButton::toggled, this, &TFormMain::Radio1Click);
    Radio1Click();
}

void TFormMain::buildPanes() {
    Dir1 = named(new ShellFolderTree, "Dir1");
    List1 = named(new FileListView({{QStringLiteral("Name"), 140},
                                    {QStringLiteral("Size (bytes)"), 80, kWidestSize},
                                    {QStringLiteral("Date"), 200}}),
                  "List1");
    Panel1 = panel("Panel1", Dir1);
    Panel2 = panel("Panel2", List1);
    Splitter1 = sideBySide("Splitter1", Panel1, Panel2);
    PanelMain = panel("PanelMain", Splitter1);
    // The tree keeps its share of the width, so that a wider window shows
    // deeper folders whole; moving the splitter sets a new share.
    treeShare_ = kDesignedTreeShare;
    Splitter1->installEventFilter(this);
    connect(Splitter1, &QSplitter::splitterMoved, this, [this] {
        const QList<int> sizes = Splitter1->sizes();
        const int total = sizes.value(0) + sizes.value(1);
        if (total > 0)
            treeShare_ = int(qint64(sizes.value(0)) * 1000 / total);
    });

    RemoteDirs = named(new FileListView({{QStringLiteral("Remote Directories"), 160}}), "RemoteDirs");
    RemoteFiles = named(new FileListView({{QStringLiteral("Name"), 140},
                                          {QStringLiteral("Size (bytes)"), 80, kWidestSize},
                                          {QStringLiteral("Date"), 110},
                                          {QStringLiteral("Attributes"), 90}}),
                        "RemoteFiles");
    // Disconnected: the remote side takes no input until a session stands.
    RemoteDirs->setEnabled(false);
    RemoteFiles->setEnabled(false);
    Panel3 = panel("Panel3", RemoteDirs);
    Panel4 = panel("Panel4", RemoteFiles);
    Splitter3 = sideBySide("Splitter3", Panel3, Panel4);
    RemoteMain = panel("RemoteMain", Splitter3);

    Memo1 = named(new QPlainTextEdit, "Memo1");
    Memo1->setReadOnly(true);
    Memo1->setMaximumBlockCount(LogHistory);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setFocusPolicy(Qt::ClickFocus);
    Memo1->setMinimumHeight(20);
    QPalette pal = Memo1->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::Button));
    Memo1->setPalette(pal);

    // The splitter moves the border between the two sides; the remote side
    // keeps its height and the log takes what is left (ShareTheHeight).
    auto* lower = new QWidget;
    auto* lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->setSpacing(0);
    lowerLayout->addWidget(RemoteMain);
    lowerLayout->addWidget(Memo1, 1);
    Splitter2 = named(new QSplitter(Qt::Vertical), "Splitter2");
    Splitter2->setHandleWidth(3);
    Splitter2->setChildrenCollapsible(false);
    Splitter2->addWidget(PanelMain);
    Splitter2->addWidget(lower);
    Splitter2->setStretchFactor(1, 1);
    setCentralWidget(Splitter2);

    for (FileListView* list : {List1, RemoteDirs, RemoteFiles})
        connect(list, &FileListView::selectionChanged, this, &TFormMain::SetControls);
    connect(RemoteDirs, &FileListView::doubleClicked, this, &TFormMain::RemoteDirsDblClick);
    // Files move by dragging them from one file list to the other.
    for (FileListView* list : {List1, RemoteFiles}) {
        list->setDragEnabled(true);
        list->setDropFilter([this](FileListView* source) { return ListDragOver(source); });
    }
    connect(List1, &FileListView::dragStarted, this, &TFormMain::List1StartDrag);
    connect(RemoteFiles, &FileListView::dragStarted, this, &TFormMain::RemoteFilesStartDrag);
    connect(List1, &FileListView::dropped, this, &TFormMain::List1DragDrop);
    connect(RemoteFiles, &FileListView::dropped, this, &TFormMain::RemoteFilesDragDrop);
}

void TFormMain::buildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("Status1"));
    // The panels keep their designed widths at least and share what the
    // window has more in the same proportion; a text they cannot hold is
    // cut in the middle.
    const int widths[2] = {300, 200};
    for (int i = 0; i < 2; ++i) {
        statusPanels_[i] = new platform::ElidedLabel(bar);
        statusPanels_[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        statusPanels_[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        statusPanels_[i]->setMinimumWidth(widths[i]);
        bar->addWidget(statusPanels_[i], widths[i]);
    }
}

// --------------------------------------------------------------- commands

void TFormMain::buildCommands() {
    const auto bind = [this](const QString& handler) -> platform::CommandSet::Run {
        for (const HandlerBinding& h : Handlers())
            if (handler == QLatin1String(h.name))
                return [this, run = h.handler] { (this->*run)(); };
        return {};
    };
    commands_.build(*this, commandTable(), bind,
                    [](const platform::Row& row) { return artwork::commandIcon(QLatin1String(row.icon)); });
    // The view style commands tick the one in force; their handler keeps
    // the menu and the toolbar alike.
    for (const ViewCommand& v : kViewCommands)
        for (const char* name : {v.item, v.button})
            Command(QLatin1String(name))->setCheckable(true);
    // The profile box sits between Disconnect and Quick Connect.
    Toolbar1->insertWidget(Command(QStringLiteral("TBQuickConnect")), ComboQuick);

    List1->setPopupMenu(Menu(QStringLiteral("PopFile1")));
    RemoteDirs->setPopupMenu(Menu(QStringLiteral("PopRemoteDir")));
    RemoteFiles->setPopupMenu(Menu(QStringLiteral("PopRFile1")));
}

QAction* TFormMain::Command(const QString& name) const {
    return commands_.command(name);
}

QMenu* TFormMain::Menu(const QString& name) const {
    return commands_.menu(name);
}

void TFormMain::SetControls() {
    ControlInputs in;
    in.connected = HasSession();
    in.busy = BlockingCallRunning();
    in.localSelected = List1->selectedCount();
    in.remoteFiles = RemoteFiles->selectedCount();
    in.remoteDirs = RemoteDirs->selectedCount();
    const QHash<QString, bool> states = controlStates(in);
    for (auto it = states.cbegin(); it != states.cend(); ++it)
        commands_.setEnabled(it.key(), it.value());
    syncToolbarTicks();
}

bool TFormMain::HasSession() const {
    return FTPC1->Connected() || FTPC1->State() == ftpDnsLookup || FTPC1->State() == ftpWaitingBanner;
}

void TFormMain::syncToolbarTicks() {
    for (const ToolbarToggle& t : kToolbarToggles)
        Command(QLatin1String(t.item))->setChecked(!(this->*t.bar)->isHidden());
}

bool TFormMain::Blocking(bool (TFtpClient::*call)()) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ++busy_;
    SetControls();
    // Also when the call ends through an exception.
    const auto done = qScopeGuard([this] {
        --busy_;
        SetControls();
        QApplication::restoreOverrideCursor();
    });
    const bool ready = FTPC1->State() == ftpReady;
    const quint64 heard = requestsDone_;
    const bool ok = (FTPC1->*call)();
    // A call that could not start has no request-done event to tell of it.
    if (!ok && requestsDone_ == heard)
        Log(QStringLiteral("Error: ")
            + (ready ? FTPC1->ErrorMessage() : QStringLiteral("FTP component not ready")));
    return ok;
}

// --------------------------------------------------------- status and log

QString TFormMain::StatusText(int panel) const {
    return statusPanels_[panel]->text();
}

void TFormMain::SetStatusText(int panel, const QString& text) {
    statusPanels_[panel]->setText(text);
}

QString TFormMain::SelectedFolder() const {
    return Dir1->selectedFolder();
}

void TFormMain::SelectFolder(const QString& path) {
    Dir1->selectFolder(path);
}

int TFormMain::ShowMessageBox(const QString& caption, const QString& text, int kind) {
    using platform::Ui;
    Ui::Icon icon = Ui::Icon::None;
    switch (unsigned(kind)) {
    case 0:
    case 1: icon = Ui::Icon::Warning; break;
    case 2:
    case 3: icon = Ui::Icon::Information; break;
    case 4:
    case 5: icon = Ui::Icon::Error; break;
    default: break;
    }
    return Ui::instance().messageBox(platform::visibleText(caption), platform::visibleText(text, true), icon, Ui::Ok);
}

void TFormMain::FTPC1Display(const QString& msg) {
    Log(msg);
}

void TFormMain::Log(const QString& line) {
    Memo1->appendPlainText(platform::visibleText(line));
}

QString TFormMain::RemotePath(const QString& name) const {
    return CurrentRemoteDir.endsWith(u'/') ? CurrentRemoteDir + name : CurrentRemoteDir + u'/' + name;
}

void TFormMain::FTPC1Command(const QString& cmd) {
    SetStatusText(0, QStringLiteral("Executing Command: ") + cmd);
}

void TFormMain::ShowWinsockInfo() {
    // Qt's network layer needs no start-up of its own; it is ready as soon
    // as the program runs.
    Memo1->appendPlainText(QStringLiteral("Initializing Qt Network ") + QLatin1String(qVersion()));
    Memo1->appendPlainText(QStringLiteral("Status: Running"));
}

void TFormMain::FillQuickConnect() {
    ComboQuick->clear();
    ComboQuick->addItems(FtpSettingsStore().ListProfiles());
    ComboQuick->setCurrentIndex(ComboQuick->count() > 0 ? 0 : -1);
}

// ------------------------------------------------------------- failures

void TFormMain::AppException(const QString& message) {
    platform::Ui::instance().beep();
    DoError(message);
}

void TFormMain::DoError(const QString& message) {
    const QuestionGuard guard(this);
    if (message == QLatin1String("Socket send aborted") || message == QLatin1String("Accepting Canceled"))
        ShowMessageBox(QStringLiteral("Transfer canceled"),
                       QStringLiteral("The current file transfer was cancelled!"), 0);
    else
        ShowMessageBox(QStringLiteral("Application Error"),
                       QStringLiteral("There was an error with Tovrix. Please report it to the "
                                      "vendor.\nThe error message is: ")
                           + message,
                       5);
    if (guard.gone())
        return;
    if (FTPC1->Connected())
        FTPC1->Abort();
    SetStatusText(1, QStringLiteral("Message: ") + message);
}

void TFormMain::FTPC1BgException(const std::exception& e, bool& /*canClose*/) {
    ShowMessageBox(QStringLiteral("Error"),
                   QStringLiteral("There was an Error with the connection. Error: ")
                       + QString::fromLocal8Bit(e.what()),
                   5);
}

// ------------------------------------------------------ closing, resizing

QString TFormMain::ExitQuestion() const {
    if (!FTPC1->Connected())
        return QStringLiteral("The connection was lost. Are you sure you want to exit?");
    if (SendForm)
        return QStringLiteral("A file transfer is running. If you exit now, it is cancelled. Are you sure you "
                              "want to exit?");
    return QStringLiteral("You are still connected. Are you sure you want to exit?");
}

void TFormMain::UpdateExitQuestion() {
    const QString now = ExitQuestion();
    if (exitAsked_.isEmpty() || now == exitAsked_)
        return;
    platform::Ui::instance().updateMessage(exitAsked_, now);
    exitAsked_ = now;
}

bool TFormMain::FormCloseQuery() {
    using platform::Ui;
    Ui& ui = Ui::instance();
    // While the question is up it says what holds (UpdateExitQuestion), and
    // the answer holds for what it said last; should things change under
    // that answer, Yes is asked again as they stand. No and Cancel keep
    // the window either way.
    for (;;) {
        // Nothing left to stop, or to say goodbye to.
        if (!FTPC1->Connected())
            return true;
        exitAsked_ = ExitQuestion();
        const auto asked = qScopeGuard([this] { exitAsked_.clear(); });
        ui.beep();
        if (SendForm) {
            // Asked above the progress window, which stays on top of the
            // others; No, not Cancel, lets the transfer go on: Cancel would
            // read as stopping it.
            const Ui::OwnerScope aboveProgress(SendForm);
            if (ui.messageBox(QStringLiteral("Warning"), exitAsked_, Ui::Icon::Warning, Ui::Yes | Ui::No, Ui::No)
                != Ui::Yes)
                return false;
        } else if (ui.messageBox(QStringLiteral("Warning"), exitAsked_, Ui::Icon::Warning, Ui::Yes | Ui::Cancel)
                   != Ui::Yes) {
            return false;
        }
        if (ExitQuestion() == exitAsked_)
            break;
    }
    if (!FTPC1->Connected())
        return true;
    // A transfer running stops as Cancel stops it (its partial file stays
    // for a resume), and no file of its series follows.
    exiting_ = true;
    if (SendForm)
        SendForm->Button1Click();
    TransferAborted = true;
    QuitNow();
    // Lets QUIT leave before the program ends.
    QCoreApplication::processEvents();
    return true;
}

void TFormMain::QuitNow() {
    try {
        FTPC1->QuitAsync();
    } catch (const FtpException&) {
        FTPC1->AbortAsync();
    }
}

void TFormMain::FormClose() {
    MainSettings s;
    s.maximised = windowState().testAnyFlags(Qt::WindowMaximized | Qt::WindowFullScreen);
    if (!s.maximised)
        s.bounds = QRect(pos(), size());
    s.path = SelectedFolder();
    s.toolbars = saveState(kToolbarStateVersion);
    s.treeShare = treeShare_;
    FtpSettingsStore().SaveMainSettings(s);
    RemoveViewedFiles();
}

void TFormMain::closeEvent(QCloseEvent* event) {
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    exiting_ = true;
    event->accept();
    emit closed();
}

void TFormMain::restoreSettings() {
    const MainSettings s = FtpSettingsStore().LoadMainSettings();
    platform::placeWindow(*this, s.maximised, s.bounds, kDesignedSize);
    if (!s.path.isEmpty())
        Dir1->selectFolder(s.path);
    restoreState(s.toolbars, kToolbarStateVersion);
    if (s.treeShare) {
        treeShare_ = *s.treeShare;
        ShareTheWidth();
    }
}

void TFormMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    ShareTheHeight();
}

bool TFormMain::eventFilter(QObject* watched, QEvent* event) {
    // Before the splitter lays itself out anew: it keeps the sizes given.
    if (watched == Splitter1 && event->type() == QEvent::Resize)
        ShareTheWidth();
    return QMainWindow::eventFilter(watched, event);
}

void TFormMain::ShareTheWidth() {
    const int total = Splitter1->width() - Splitter1->handleWidth();
    if (total <= 0)
        return;
    const int tree = int(qint64(total) * treeShare_ / 1000);
    Splitter1->setSizes({tree, total - tree});
}

// The log keeps a fifth of the height under the toolbars, whatever the
// window's size; the two sides share the rest, the local one with the
// toolbars above it as its panel holds them, so that both panels
// are equally high.
void TFormMain::ShareTheHeight() {
    const int menu = menuWidget() && menuWidget()->isVisible() ? menuWidget()->geometry().bottom() + 1 : 0;
    const int toolbars = std::max(centralWidget()->y() - menu, 0);
    const int central = Splitter2->height();
    const int rest = central - central / 5 - Splitter2->handleWidth();
    const int remote = (rest + toolbars) / 2;
    RemoteMain->setFixedHeight(std::max(remote, 0));
    Splitter2->setSizes({std::max(rest - remote, 0), central - std::max(rest - remote, 0) - Splitter2->handleWidth()});
}

// ----------------------------------------------------------------- View

void TFormMain::SetViewStyle(FileListView::ViewStyle style) {
    List1->setViewStyle(style);
    RemoteFiles->setViewStyle(style);
    for (const ViewCommand& v : kViewCommands) {
        Command(QLatin1String(v.item))->setChecked(v.style == style);
        Command(QLatin1String(v.button))->setChecked(v.style == style);
    }
}

void TFormMain::IconView1Click() { SetViewStyle(FileListView::vsIcon); }
void TFormMain::ListView1Click() { SetViewStyle(FileListView::vsList); }
void TFormMain::SmallIcons1Click() { SetViewStyle(FileListView::vsSmallIcon); }
void TFormMain::ReportView1Click() { SetViewStyle(FileListView::vsReport); }

void TFormMain::QuickConnectBar1Click() {
    Toolbar1->setVisible(Command(QStringLiteral("QuickConnectBar1"))->isChecked());
}

void TFormMain::MainToolbar1Click() {
    Toolbar2->setVisible(Command(QStringLiteral("MainToolbar1"))->isChecked());
}

void TFormMain::TransferModeBar1Click() {
    Toolbar3->setVisible(Command(QStringLiteral("TransferModeBar1"))->isChecked());
}

// The checked transfer mode is teal, the other red.
void TFormMain::Radio1Click() {
    const QColor teal(0, 128, 128);
    for (QRadioButton* radio : {Radio1, Radio2}) {
        QPalette pal = radio->palette();
        pal.setColor(QPalette::WindowText, radio->isChecked() ? teal : QColor(Qt::red));
        radio->setPalette(pal);
    }
}

// ----------------------------------------------------- other commands

void TFormMain::Exit1Click() {
    close();
}

void TFormMain::Profiles1Click() {
    platform::ModalDialog<TSettForm>(this).run();
}

void TFormMain::AboutTovrix1Click() {
    platform::ModalDialog<TFormAbout>(this).run();
}

void TFormMain::HelpContents1Click() {
    platform::Help::instance().showContents(kHelpFile);
}

void TFormMain::HelpIndex1Click() {
    platform::Help::instance().searchKeyword(kHelpFile, QString());
}

void TFormMain::OlvendraOnline1Click() {
    platform::Shell::instance().openDocument(maker::kWebSite);
}

} // namespace tovrix
