// TFormMain: connecting and logging in, the client's events, and the
// remote and local listings.

#include "tovrix/Artwork.h"
#include "tovrix/FtpSettings.h"
#include "tovrix/Listings.h"
#include "tovrix/LogForm.h"
#include "tovrix/Main.h"
#include "platform/ModalDialog.h"
#include "platform/Paths.h"
#include "platform/ShellFolderTree.h"
#include "platform/Ui.h"
#include "platform/VisibleText.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileIconProvider>
#include <QHash>
#include <QScopeGuard>

namespace tovrix {

// ------------------------------------------------------------- connecting

void TFormMain::Connect1Click() {
    platform::ModalDialog<TLogForm> form(*this);
    form.run();
    if (form && !form->LoginCancelled)
        ConnectToHost();
}

void TFormMain::QuickConnect1Click() {
    const std::optional<LoginValues> login = FtpSettingsStore().LoadQuickConnect(ComboQuick->currentText());
    if (!login)
        return;
    LoginHost = login->host;
    LoginUser = login->user;
    LoginPassword = login->password;
    LoginPort = login->port;
    LoginPassive = login->passive;
    ConnectToHost();
}

void TFormMain::ConnectToHost() {
    // One session at a time: the one that stands ends before the next
    // begins, so that the window never names one server while the session
    // is with another.
    if (FTPC1->Connected() && !Blocking(&TFtpClient::Quit) && FTPC1->Connected())
        FTPC1->Abort();
    FTPC1->HostName = LoginHost;
    FTPC1->UserName = LoginUser;
    FTPC1->PassWord = LoginPassword;
    // An emptied port box, in the dialog or a profile, is FTP's own port.
    FTPC1->Port = PortOrDefault(LoginPort);
    FTPC1->Passive = LoginPassive;
    // Each call that fails is reported by the request-done handler. Without
    // a session (a login asked again after 530 may have made one) there is
    // nothing more to ask.
    Blocking(&TFtpClient::Connect);
    if (!FTPC1->Connected())
        return;
    Blocking(&TFtpClient::Syst);
    // Disconnected meanwhile, by the user or the server.
    if (FTPC1->Connected())
        ListRemoteDirectory();
}

void TFormMain::Disconnect1Click() {
    if (!HasSession()) {
        ShowMessageBox(QStringLiteral("Cannot Execute command"), QStringLiteral("You are already diconnected!"),
                       0);
        return;
    }
    QuitNow();
}

void TFormMain::AskLoginAgain() {
    platform::Ui& ui = platform::Ui::instance();
    ui.beep();
    QString user, password;
    // Each question follows the one before only while the session stands:
    // once it has gone there is nothing to log in to.
    const QuestionGuard guard(this);
    ui.inputQuery(QStringLiteral("Invalid Login"), QStringLiteral("Please enter your username"), user);
    if (!guard.stillStands())
        return;
    ui.inputQuery(QStringLiteral("Invalid Login"), QStringLiteral("Please enter your password"), password,
                  true);
    if (!guard.stillStands())
        return;
    if (!user.isEmpty() && !password.isEmpty()) {
        LoginUser = user;
        LoginPassword = password;
        FTPC1->UserName = user;
        Blocking(&TFtpClient::User);
        // Lost meanwhile: the failing call has told of it.
        if (!guard.stands())
            return;
        FTPC1->PassWord = password;
        Blocking(&TFtpClient::Pass);
        return;
    }
    ShowMessageBox(QStringLiteral("Invalid Login"),
                   QStringLiteral("You can not connect to the remote host: Invalid Username and Password"), 0);
    if (guard.gone())
        return;
    // A session that is not logged in answers every further request with
    // 530, which would ask again: it ends here, as the box says.
    if (FTPC1->Connected())
        Blocking(&TFtpClient::Quit);
}

// ---------------------------------------------------------- client events

void TFormMain::FTPC1RequestDone(TFtpRequest rqType, quint16 error) {
    ++requestsDone_;
    // A transfer that ended, also under a question, takes its progress
    // window away at once.
    if (rqType == ftpGetAsync || rqType == ftpRestGetAsync || rqType == ftpPutAsync)
        CloseProgress();
    if (error != 0) {
        if (error == 530) {
            AskLoginAgain();
        } else if (rqType == ftpConnectAsync && !FTPC1->Connected()) {
            // Which server could not be reached, and why.
            Log(QStringLiteral("Error: Could not connect to %1 port %2: %3")
                    .arg(FTPC1->HostName, FTPC1->Port, FTPC1->ErrorMessage()));
            ResumeOffset = 0;
        } else if (FTPC1->ErrorMessage().isEmpty()) {
            Log(QStringLiteral("Error: Timed out!"));
            ShowMessageBox(QStringLiteral("Connection Timeout"),
                           QStringLiteral("The connection timed out while waiting for a response from the "
                                          "server.\nPlease try again or contact your server administrator"),
                           0);
        } else {
            Log(QStringLiteral("Error: ") + FTPC1->ErrorMessage());
            ResumeOffset = 0;
        }
        return;
    }
    switch (rqType) {
    case ftpCwdAsync:
        Log(QStringLiteral("Directory is \"") + FTPC1->HostDirName + QLatin1Char('"'));
        ListRemoteDirectory();
        break;
    case ftpMkdAsync:
    case ftpRmdAsync:
    case ftpRenAsync:
    case ftpCDupAsync:
        ListRemoteDirectory();
        break;
    case ftpDirAsync: {
        const QuestionGuard guard(this);
        ParseRemoteListing(); // may say there is no connection
        if (guard.stands())
            Blocking(&TFtpClient::Pwd);
        break;
    }
    case ftpGetAsync:
        ProgressActive = false;
        SetLocalFiles();
        break;
    case ftpPutAsync:
        ProgressActive = false;
        break;
    case ftpSizeAsync:
        TransferSize = FTPC1->SizeResult();
        Log(QStringLiteral("File size is %1 bytes").arg(TransferSize));
        break;
    case ftpPwdAsync:
        CurrentRemoteDir = FTPC1->DirResult();
        SetStatusText(1, QStringLiteral("Current Directory - ") + CurrentRemoteDir);
        break;
    default:
        break;
    }
}

void TFormMain::ShowNoConnection() {
    setWindowTitle(QStringLiteral("Tovrix - No Connection"));
    SetStatusText(1, QStringLiteral("Disconnected"));
}

void TFormMain::FTPC1StateChange() {
    const QString address = QStringLiteral(" - IP (") + FTPC1->DnsResult() + QLatin1Char(')');
    switch (FTPC1->State()) {
    case ftpNotConnected:
        Log(QStringLiteral("..Disconnected"));
        ShowNoConnection();
        break;
    case ftpReady:
        Log(QStringLiteral("..Ready"));
        SetStatusText(0, QString());
        break;
    case ftpDnsLookup:
        Log(QStringLiteral("..Looking for DNS"));
        break;
    case ftpConnected:
        Log(QStringLiteral("..Connected to: ") + FTPC1->HostName + address);
        setWindowTitle(platform::visibleText(QStringLiteral("Tovrix - Connected to: ") + FTPC1->HostName + address));
        break;
    case ftpAbort:
        // An abort, also the one that ends a time-out, drops the connection.
        Log(QStringLiteral("..Command aborted"));
        ResumeOffset = 0;
        ShowNoConnection();
        break;
    case ftpWaitingBanner:
        Log(QStringLiteral("..Received response from: IP (") + FTPC1->DnsResult() + QLatin1Char(')'));
        break;
    case ftpWaitingResponse:
        Log(QStringLiteral("..Waiting for response"));
        break;
    case ftpInternalReady:
    case ftpInternalAbort:
        break;
    }
    SetControls();
}

void TFormMain::FTPC1SessionConnected(quint16 error) {
    ++sessions_;
    RemoteFiles->setEnabled(true);
    RemoteDirs->setEnabled(true);
    SetControls();
    if (error != 0)
        Log(QStringLiteral("Session Connected, error = %1").arg(error));
}

void TFormMain::FTPC1SessionClosed(quint16 error) {
    ++sessions_;
    RemoteFiles->clear();
    RemoteDirs->clear();
    RemoteFiles->setEnabled(false);
    RemoteDirs->setEnabled(false);
    SetControls();
    UpdateExitQuestion();
    if (error != 0)
        Log(QStringLiteral("Error: ") + FTPC1->ErrorMessage());
}

TFormMain::QuestionGuard::QuestionGuard(TFormMain* window)
    : watch_(window), window_(window), session_(window->sessions_), connected_(window->FTPC1->Connected()) {}

bool TFormMain::QuestionGuard::stands() const {
    return !gone() && (!connected_ || (session_ == window_->sessions_ && window_->FTPC1->Connected()));
}

bool TFormMain::QuestionGuard::stillStands() const {
    if (stands())
        return true;
    if (!gone())
        ShowMessageBox(QStringLiteral("No Connection"), QStringLiteral("The connection was lost; nothing was sent."),
                       0);
    return false;
}

// ---------------------------------------------------------------- listings

void TFormMain::ListRemoteDirectory() {
    ProgressActive = false;
    QFile::remove(ListingFile);
    FTPC1->LocalFileName = ListingFile;
    FTPC1->HostFileName.clear();
    Blocking(&TFtpClient::Dir);
}

void TFormMain::ParseRemoteListing() {
    // A listing ends whatever drag was pending.
    const QuestionGuard guard(this);
    const auto emptyDragList = qScopeGuard([this, &guard] {
        if (!guard.gone())
            DragList.clear();
    });
    if (!FTPC1->Connected()) {
        ShowMessageBox(QStringLiteral("No Connection"),
                       QStringLiteral("Tovrix can not get a directory listing because there is no connection "
                                      "to a remote host!"),
                       0);
        return;
    }
    QFile file(ListingFile);
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    FillRemoteLists(tovrix::ParseRemoteListing(bytes), *RemoteDirs, *RemoteFiles);
}

void TFormMain::FillRemoteLists(const RemoteListing& listing, FileListView& dirs, FileListView& files) {
    const QIcon folder = artwork::listIcon(artwork::Folder);
    const QIcon webFile = artwork::listIcon(artwork::WebFile);
    const QIcon plainFile = artwork::listIcon(artwork::PlainFile);
    QList<FileListView::Item> items;
    items.reserve(listing.directories.size());
    for (const RemoteEntry& e : listing.directories)
        items.append({e.caption, folder, {}, e.target, e.name, e.link, e.unreadable});
    dirs.setItems(std::move(items));
    items.clear();
    items.reserve(listing.files.size());
    for (const RemoteEntry& e : listing.files)
        items.append({e.caption, e.webFile ? webFile : plainFile, {e.size, e.date, e.attributes}, {}, e.name, e.link,
                      e.unreadable});
    files.setItems(std::move(items));
}

void TFormMain::RemoteDirsDblClick() {
    const QStringList selected = RemoteDirs->selectedCaptions();
    if (selected.isEmpty()) {
        platform::Ui::instance().showMessage(QStringLiteral("You must click on the folder to change directories."));
        return;
    }
    if (RefuseUnreadable(RemoteDirs, QStringLiteral("Change Directory Error")))
        return;
    FTPC1->HostDirName = SelectedRemoteFolder();
    Blocking(&TFtpClient::Cwd);
}

QString TFormMain::SelectedRemoteFolder() const {
    // A link leads to its target; a folder, whatever its name holds, to
    // itself.
    const QStringList targets = RemoteDirs->selectedValues();
    if (targets.isEmpty())
        return {};
    return targets.first().isEmpty() ? RemoteDirs->selectedCaptions().first() : targets.first();
}

void TFormMain::RefreshRemoteListing1Click() {
    ListRemoteDirectory();
}

void TFormMain::SetLocalFiles() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    const QString folder = SelectedFolder();
    // One picture per kind of file, as the desktop shows it.
    const QFileIconProvider provider;
    QHash<QString, QIcon> pictures;
    QList<FileListView::Item> items;
    for (const LocalFile& f : ListLocalFiles(folder)) {
        const QFileInfo info(platform::joinPath(folder, f.name));
        const QString kind = info.suffix().toLower();
        auto picture = pictures.find(kind);
        if (picture == pictures.end())
            picture = pictures.insert(kind, provider.icon(info));
        items.append({f.name, *picture, {QString::number(f.size), LocalDateText(f.modified)}});
    }
    List1->setItems(std::move(items));
}

void TFormMain::Dir1Change() {
    SetLocalFiles();
    SetControls();
}

void TFormMain::RefreshLocalListing1Click() {
    Dir1->viewport()->update();
    SetLocalFiles();
}

} // namespace tovrix
