// TFormMain: uploads, downloads and resumed downloads, of one file or a
// series, each file with the progress window; drag and drop between the
// two file lists.

#include "platform/ElidedLabel.h"
#include "platform/ModalDialog.h"
#include "platform/Paths.h"
#include "tovrix/Listings.h"
#include "tovrix/Main.h"
#include "tovrix/Transfer.h"
#include "platform/Ui.h"
#include "platform/VisibleText.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QRadioButton>

namespace tovrix {

namespace {

// A folder as the questions show it and a drag keeps it: ending in "/".
// No folder stays empty: never the root. Names are joined to a folder with
// platform::joinPath.
QString withSlash(const QString& folder) {
    return folder.isEmpty() || folder.endsWith(u'/') ? folder : folder + u'/';
}

// A question of a series, after a beep: true for Yes and Yes to All; Yes
// to All also ends the asking.
bool askYesNoAll(const QString& text, bool& asking) {
    using platform::Ui;
    Ui& ui = Ui::instance();
    ui.beep();
    switch (ui.messageBox(QStringLiteral("Warning"), text, Ui::Icon::Warning, Ui::Yes | Ui::No | Ui::YesToAll)) {
    case Ui::Yes: return true;
    case Ui::No: return false;
    default: asking = false; return true;
    }
}

} // namespace

// ------------------------------------------------------------- one file

std::unique_ptr<TSendForm> TFormMain::OpenProgress(const QString& caption, const QString& remoteName,
                                                   const QString& localPath, qint64 start) {
    auto form = std::make_unique<TSendForm>(*this);
    form->setWindowTitle(platform::visibleText(caption));
    form->SetBarMaximum(TransferSize);
    form->TotalBytes = TransferSize;
    form->StartBytes = start;
    form->SetBarPosition(start);
    // Both names are cut in the middle to the window's width.
    form->RemLabel->setText(RemotePath(remoteName));
    form->LocLabel->setText(localPath);
    form->show();
    SendForm = form.get();
    return form;
}

void TFormMain::CloseProgress() {
    // The transfer code deletes the window when its call returns.
    if (SendForm)
        SendForm->hide();
    SendForm = nullptr;
    UpdateExitQuestion();
}

void TFormMain::SetTransferType() {
    Blocking(Radio1->isChecked() ? &TFtpClient::TypeBinary : &TFtpClient::TypeAscii);
    Blocking(&TFtpClient::TypeSet);
}

void TFormMain::SendAFile(const QString& localPath, const QString& remoteName) {
    const QFileInfo file(localPath);
    if (!file.exists()) {
        ShowMessageBox(QStringLiteral("File doesn't exist!"),
                       QStringLiteral("The file selected file does not exist on your local drive!"), 0);
        return;
    }
    // An empty file shows the total of the one before it.
    if (file.size() != 0)
        TransferSize = file.size();
    const auto progress = OpenProgress(QStringLiteral("Sending File: ") + QFileInfo(remoteName).fileName(),
                                       remoteName, localPath, 0);
    FTPC1->LocalFileName = localPath;
    FTPC1->HostDirName = CurrentRemoteDir;
    FTPC1->HostFileName = remoteName;
    const QuestionGuard guard(this);
    SetTransferType();
    // Lost meanwhile: the failing call has told of it.
    if (!guard.stands())
        return;
    ProgressActive = true;
    Blocking(&TFtpClient::Put);
}

bool TFormMain::ReceiveAFile(const QString& remoteName, const QString& localPath) {
    return ReceiveFile(remoteName, localPath, false);
}

void TFormMain::ResumeAFile(const QString& remoteName, const QString& localPath) {
    ReceiveFile(remoteName, localPath, true);
    ResumeOffset = 0;
}

bool TFormMain::ReceiveFile(const QString& remoteName, const QString& localPath, bool resume) {
    FTPC1->HostFileName = remoteName;
    // The size asked is the size in the type the file moves in: the client
    // sets the server to that type once, for SIZE and the transfer alike.
    // When SIZE fails, the total stays that of the file before.
    FTPC1->SetBinary(Radio1->isChecked());
    const QuestionGuard guard(this);
    Blocking(&TFtpClient::Size);
    if (!guard.stands())
        return false;
    const auto progress = OpenProgress(QStringLiteral("Receiving File: ") + remoteName, remoteName, localPath,
                                       resume ? ResumeOffset : 0);
    ProgressActive = true;
    FTPC1->LocalFileName = localPath;
    // A resume appends to the local file from its present size.
    return Blocking(resume ? &TFtpClient::RestGet : &TFtpClient::Get);
}

void TFormMain::FTPC1Progress(qint64 count, bool& abort) {
    if (TransferAborted) {
        abort = true;
        ResumeOffset = 0;
        return;
    }
    abort = false;
    if (ProgressActive && SendForm) {
        SendForm->SetBarPosition(count);
        SendForm->BytesDone = count;
        SendForm->SetLabels();
    }
}

QString TFormMain::LocalPathFor(const QString& folder, const QString& remoteName) {
    if (!IsPlainFileName(remoteName)) {
        ShowMessageBox(QStringLiteral("File Download Error"),
                       QStringLiteral("The file \"") + platform::visibleText(remoteName)
                           + QStringLiteral("\" is not downloaded: its name can not be used for a file on your "
                                            "local drive."),
                       0);
        return {};
    }
    // A name that hides characters may pass for another (a false
    // extension): the user sees it with them shown and decides.
    using platform::Ui;
    if (platform::holdsInvisibleCharacters(remoteName)
        && Ui::instance().messageBox(QStringLiteral("File Download"),
                                     QStringLiteral("The name of the file \"") + platform::visibleText(remoteName)
                                         + QStringLiteral("\" holds invisible characters (shown as \uFFFD) that "
                                                          "can make it look like another name.\nDo you want to "
                                                          "download it?"),
                                     Ui::Icon::Warning, Ui::Yes | Ui::No)
               != Ui::Yes)
        return {};
    return platform::joinPath(folder, remoteName);
}

void TFormMain::ReceiveInto(const QString& folder, const QString& remoteName) {
    if (folder.isEmpty())
        return;
    const QuestionGuard guard(this);
    const QString localPath = LocalPathFor(folder, remoteName); // may ask
    if (guard.gone() || localPath.isEmpty() || !guard.stillStands())
        return;
    ReceiveAFile(remoteName, localPath);
}

// --------------------------------------------------------------- commands

bool TFormMain::SeriesStops(const QuestionGuard& guard) const {
    // What would follow the end of the connection (Disconnect, the server
    // gone) could only fail for want of it, after the transfer's own error.
    return !guard.stands() || TransferAborted;
}

void TFormMain::ListAfterUploads(const QuestionGuard& guard) {
    TransferAborted = false;
    if (FTPC1->Connected() && guard.stands())
        ListRemoteDirectory();
}

void TFormMain::UploadFile1Click() {
    const QStringList selected = List1->selectedCaptions();
    if (selected.isEmpty()) {
        ShowMessageBox(QStringLiteral("No selected file!"), QStringLiteral("You didn't select any files to upload!"),
                       0);
        return;
    }
    const QString folder = SelectedFolder();
    bool asking = true;
    bool keepName = false;
    // Each file may ask, or report: the window may go meanwhile, and the
    // session may be lost. No question follows another then.
    const QuestionGuard guard(this);
    for (const QString& caption : selected) {
        // No question of the series once its session is gone.
        if (SeriesStops(guard) || exiting_)
            break;
        QString remoteName = caption;
        if (asking) {
            keepName = askYesNoAll(QStringLiteral("Do you want the file \"") + platform::visibleText(remoteName)
                                       + QStringLiteral("\" to have the same name on the remote host?"),
                                   asking);
            if (!guard.stillStands())
                break;
        }
        // Cancel keeps the name.
        if (!keepName) {
            remoteName = platform::Ui::instance().inputBox(
                QStringLiteral("New File Name"), QStringLiteral("Please type in a new name for the file."),
                remoteName);
            if (!guard.stillStands())
                break;
        }
        if (TransferAborted)
            break;
        if (!remoteName.isEmpty())
            SendAFile(platform::joinPath(folder, caption), remoteName);
    }
    if (guard.gone())
        return;
    ListAfterUploads(guard);
}

void TFormMain::DownloadFile1Click() {
    QString target = withSlash(SelectedFolder());
    const QStringList selected = RemoteFiles->selectedCaptions();
    if (selected.isEmpty()) {
        ShowMessageBox(QStringLiteral("File Download Error"),
                       QStringLiteral("You didn't select any files to download!"), 0);
        return;
    }
    bool asking = true;
    bool here = false;
    // Each file may ask, or report: the window may go meanwhile, and the
    // session may be lost. No question follows another then.
    const QuestionGuard guard(this);
    for (const QString& name : selected) {
        // No question of the series once its session is gone.
        if (SeriesStops(guard) || exiting_)
            break;
        if (asking) {
            here = askYesNoAll(QStringLiteral("Do you want the selected file(files) to be saved in the "
                                              "directory \" ")
                                   + platform::visibleText(target) + QStringLiteral(" ?"),
                               asking);
            if (!guard.stillStands())
                break;
        }
        if (!here) {
            target = withSlash(platform::Ui::instance().folderName(QStringLiteral("Select Directory"), target));
            // Cancel skips the file.
            if (target.isEmpty() ? guard.gone() : !guard.stillStands())
                break;
        }
        if (TransferAborted)
            break;
        ReceiveInto(target, name);
    }
    if (guard.gone())
        return;
    TransferAborted = false;
    SetLocalFiles();
}

void TFormMain::ResumeDownload1Click() {
    const QString folder = SelectedFolder();
    const QStringList selected = RemoteFiles->selectedCaptions();
    if (selected.size() != 1) {
        ShowMessageBox(QStringLiteral("Resume Error"),
                       selected.isEmpty()
                           ? QStringLiteral("You didn't select any files to download!")
                           : QStringLiteral("You can only resume the download of one file at a time!"),
                       0);
        return;
    }
    const QString name = selected.first();
    const QuestionGuard guard(this);
    const QString localPath = LocalPathFor(folder, name); // may ask
    if (guard.gone() || localPath.isEmpty() || !guard.stillStands())
        return;
    const QFileInfo local(localPath);
    if (folder.isEmpty() || !local.exists()) {
        ShowMessageBox(QStringLiteral("Resume Error"),
                       QStringLiteral("Tovrix can not find the file on your local drive.\nMake sure it is in "
                                      "the selected directory"),
                       0);
        return;
    }
    if (local.size() != 0)
        ResumeOffset = local.size();
    ResumeAFile(name, localPath);
    if (guard.gone())
        return;
    TransferAborted = false;
    SetLocalFiles();
}

void TFormMain::SendDirectory1Click() {
    const QString folder = SelectedFolder();
    if (folder.isEmpty())
        return;
    DragKind = QStringLiteral("remoteDir");
    TransferAborted = false;
    DragFolder = withSlash(folder);
    SendDragDir();
}

void TFormMain::SendDragDir() {
    const QDir folder(DragFolder);
    if (DragFolder.isEmpty() || !folder.exists())
        return;
    // The folder's own files only: sub-folders are not entered, and
    // devices, pipes and sockets are not files to send.
    const QuestionGuard guard(this);
    for (const QFileInfo& entry : folder.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name)) {
        if (SeriesStops(guard))
            break;
        if (entry.isFile())
            SendAFile(platform::joinPath(DragFolder, entry.fileName()), entry.fileName());
    }
    if (guard.gone())
        return;
    ListAfterUploads(guard);
}

void TFormMain::SendDragFiles() {
    if (DragList.isEmpty())
        return;
    const QStringList paths = DragList;
    const QuestionGuard guard(this);
    for (const QString& path : paths) {
        if (SeriesStops(guard))
            break;
        SendAFile(path, QFileInfo(path).fileName());
    }
    if (guard.gone())
        return;
    DragList.clear();
    ListAfterUploads(guard);
}

// ---------------------------------------------------------- drag and drop

void TFormMain::List1StartDrag() {
    const QString folder = SelectedFolder();
    if (folder.isEmpty())
        return;
    DragKind = QStringLiteral("list");
    TransferAborted = false;
    DragList.clear();
    // Not connected: the drag carries nothing to upload.
    if (!RemoteFiles->isEnabled())
        return;
    for (const QString& caption : List1->selectedCaptions())
        DragList << platform::joinPath(folder, caption);
}

void TFormMain::RemoteFilesStartDrag() {
    DragKind = QStringLiteral("remote");
    TransferAborted = false;
    DragList = RemoteFiles->selectedCaptions();
}

bool TFormMain::ListDragOver(FileListView* source) const {
    return (source == List1 || source == RemoteFiles) && !BlockingCallRunning();
}

void TFormMain::RemoteFilesDragDrop() {
    if (DragKind == QLatin1String("list"))
        SendDragFiles();
    else if (DragKind == QLatin1String("remoteDir"))
        SendDragDir();
}

void TFormMain::List1DragDrop() {
    if (DragKind == QLatin1String("list"))
        return;
    const QString folder = SelectedFolder();
    const QStringList names = DragList;
    const QuestionGuard guard(this);
    for (const QString& name : names) {
        if (SeriesStops(guard))
            break;
        ReceiveInto(folder, name); // a name may be asked about
    }
    if (guard.gone())
        return;
    TransferAborted = false;
    DragList.clear();
    SetLocalFiles();
}

} // namespace tovrix
