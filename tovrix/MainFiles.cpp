// TFormMain: the commands that manage one remote or local file or folder
// at a time: delete, rename, change and create folders, permissions, raw
// commands, and viewing a file.

#include "tovrix/Chmod.h"
#include "tovrix/FileCommands.h"
#include "tovrix/Listings.h"
#include "tovrix/Main.h"
#include "ftp/FtpParse.h"
#include "platform/ModalDialog.h"
#include "platform/Paths.h"
#include "platform/Shell.h"
#include "platform/ShellFolderTree.h"
#include "platform/Ui.h"
#include "platform/VisibleText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace tovrix {

namespace {

using platform::Ui;

enum class Answer { Act, Skip, Stop };

// The questions and warnings below name files and folders: each name is
// shown as the lists show it (platform::visibleText), a line break in it
// too, so that no name passes for another or breaks the text it stands in.

// One question of a series, after a beep. Yes acts on this item, Yes to
// All on it and the rest without asking, No skips it; Cancel, and closing
// the box, end the series: nothing is ever done unasked.
Answer askInSeries(const QString& text, bool& asking) {
    Ui& ui = Ui::instance();
    ui.beep();
    switch (ui.messageBox(QStringLiteral("Warning"), platform::visibleText(text, true), Ui::Icon::Warning,
                          Ui::Yes | Ui::No | Ui::YesToAll | Ui::Cancel, Ui::No)) {
    case Ui::Yes: return Answer::Act;
    case Ui::YesToAll: asking = false; return Answer::Act;
    case Ui::No: return Answer::Skip;
    default: return Answer::Stop;
    }
}

bool askYesNo(const QString& text) {
    Ui& ui = Ui::instance();
    ui.beep();
    return ui.messageBox(QStringLiteral("Warning"), platform::visibleText(text, true), Ui::Icon::Warning, Ui::Yes | Ui::No,
                         Ui::No)
           == Ui::Yes;
}

// A warning with OK only, after a beep.
void warn(const QString& text) {
    Ui& ui = Ui::instance();
    ui.beep();
    ui.messageBox(QStringLiteral("Warning"), platform::visibleText(text, true), Ui::Icon::Warning, Ui::Ok);
}

// What failed, and the system's reason under it.
QString withReason(const QString& text, const QString& reason) {
    return text + QStringLiteral("\nReason: ") + reason;
}

void inform(const QString& text) {
    Ui& ui = Ui::instance();
    ui.beep();
    ui.messageBox(QStringLiteral("Information"), platform::visibleText(text, true), Ui::Icon::Information, Ui::Ok);
}

const QString kNameRefused = QStringLiteral("The new name can not hold \"/\", a line break or a NUL character.");

} // namespace

bool TFormMain::RefuseUnreadable(FileListView* list, const QString& caption) {
    const QStringList unreadable = list->selectedUnreadable();
    if (unreadable.isEmpty())
        return false;
    QStringList quoted;
    for (const QString& entry : unreadable)
        quoted << u'"' + entry + u'"';
    ShowMessageBox(caption,
                   QStringLiteral("The name of the link listed as %1 can not be read from the server's listing: "
                                  "its name or its target holds \" -> \". Tovrix sends no command for it.")
                       .arg(quoted.join(QStringLiteral(", "))),
                   0);
    return true;
}

// ---------------------------------------------------------------- remote

void TFormMain::RemoteFile1Click() {
    const QStringList selected = RemoteFiles->selectedCaptions();
    if (selected.isEmpty()) {
        ShowMessageBox(QStringLiteral("File Delete Error"), QStringLiteral("You didn't select any files to delete!"),
                       0);
        return;
    }
    bool asking = true;
    const QuestionGuard guard(this);
    for (const QString& name : selected) {
        // The series' questions end with its session.
        if (!guard.stands())
            return;
        if (asking) {
            const Answer answer =
                askInSeries(QStringLiteral("Are you sure you want to delete the selected file(files)?"), asking);
            if (answer == Answer::Stop)
                break;
            if (answer == Answer::Skip)
                continue;
            if (!guard.stillStands())
                return;
        }
        FTPC1->HostFileName = name;
        Blocking(&TFtpClient::Dele);
    }
    // Lost under a question or a call: that has been told, and there is no
    // folder to list.
    if (guard.stands())
        ListRemoteDirectory();
}

void TFormMain::RenameRemote(FileListView* list, const RenameTexts& texts) {
    const QString caption = QLatin1String(texts.error);
    // A link's own name: the arrow and its target are no part of it.
    const QStringList selected = list->selectedNames();
    if (selected.isEmpty()) {
        ShowMessageBox(caption, QLatin1String(texts.none), 0);
        return;
    }
    if (selected.size() > 1) {
        Ui::instance().beep();
        ShowMessageBox(caption, QLatin1String(texts.many), 0);
        return;
    }
    if (RefuseUnreadable(list, caption))
        return;
    const QString name = selected.first();
    const QuestionGuard guard(this);
    const QString newName = Ui::instance().inputBox(
        QLatin1String(texts.input), QLatin1String(texts.prompt) + platform::visibleText(name) + QStringLiteral("\":"), QString());
    if (guard.gone() || newName.isEmpty() || (newName == name && !texts.unchangedSent) || !guard.stillStands())
        return;
    if (!IsUsableNewName(newName)) {
        ShowMessageBox(caption, kNameRefused, 0);
        return;
    }
    FTPC1->HostFileName = name;
    FTPC1->LocalFileName = newName;
    Blocking(&TFtpClient::Ren);
}

void TFormMain::RemoteFile2Click() {
    RenameRemote(RemoteFiles, {"File Rename Error", "You didn't select a file to rename!",
                               "You can only rename one file at a time!", "Rename File", "New name for the file \"",
                               false});
}

void TFormMain::RemoteDirectory2Click() {
    RenameRemote(RemoteDirs, {"Rename Directory Error", "You didn't select a directory to rename!",
                              "You can only rename one directory at a time!", "Rename Directory",
                              "New name for directory \"", true});
}

void TFormMain::ChangeDirectory1Click() {
    const QStringList selected = RemoteDirs->selectedCaptions();
    if (selected.size() > 1) {
        ShowMessageBox(QStringLiteral("Change Directory Error"),
                       QStringLiteral("You can only select one remote directory as a root!"), 0);
        return;
    }
    if (RefuseUnreadable(RemoteDirs, QStringLiteral("Change Directory Error")))
        return;
    // Cancel gives the default back: the folder shown, or the one selected.
    const QuestionGuard guard(this);
    const QString folder = Ui::instance().inputBox(
        QStringLiteral("Change Directory"), QStringLiteral("Directory to change to:"),
        selected.isEmpty() ? CurrentRemoteDir : SelectedRemoteFolder());
    if (guard.gone() || folder.isEmpty() || !guard.stillStands())
        return;
    FTPC1->HostDirName = folder;
    Blocking(&TFtpClient::Cwd);
}

void TFormMain::UpDirectory1Click() {
    Blocking(&TFtpClient::CDup);
}

void TFormMain::RemoteDirectory1Click() {
    const QStringList selected = RemoteDirs->selectedNames();
    if (selected.isEmpty()) {
        ShowMessageBox(QStringLiteral("Delete Directory Error"),
                       QStringLiteral("You can not delete the current working directory!"), 0);
        return;
    }
    if (RefuseUnreadable(RemoteDirs, QStringLiteral("Delete Directory Error")))
        return;
    // A link is listed among the folders, but RMD refuses it (and must never
    // reach what it leads to): it goes by its own name, as a file does. Each
    // folder removed lists the remote folder again; links are listed once
    // after them.
    const QList<bool> links = RemoteDirs->selectedLinks();
    const QuestionGuard guard(this);
    if (!askYesNo(QStringLiteral("Are you sure you want to delete the selected directories?"))
        || !guard.stillStands())
        return;
    for (qsizetype i = 0; i < selected.size(); ++i) {
        if (!guard.stands())
            return;
        FTPC1->HostFileName = selected[i];
        Blocking(links[i] ? &TFtpClient::Dele : &TFtpClient::Rmd);
    }
    if (links.contains(true) && guard.stands())
        ListRemoteDirectory();
}

void TFormMain::Remote1Click() {
    const QuestionGuard guard(this);
    const QString name = Ui::instance().inputBox(QStringLiteral("Create Directory"),
                                                 QStringLiteral("Directory to Create:"), QString());
    if (guard.gone() || name.isEmpty() || !guard.stillStands())
        return;
    FTPC1->HostFileName = name;
    Blocking(&TFtpClient::Mkd);
}

void TFormMain::SendCommand1Click() {
    const QuestionGuard guard(this);
    const QString command = Ui::instance().inputBox(QStringLiteral("Send direct command"),
                                                    QStringLiteral("Type in a command to send to the server:"),
                                                    QString());
    if (guard.gone() || command.isEmpty() || !guard.stillStands())
        return;
    // One command is one line: a line break would make it several.
    if (ftp::HoldsLineBreak(command)) {
        ShowMessageBox(QStringLiteral("Send direct command"),
                       QStringLiteral("The command was not sent: it holds a line break."), 0);
        return;
    }
    FTPC1->LocalFileName = command;
    Blocking(&TFtpClient::Quote);
}

QString TFormMain::ViewFolder() {
    if (!viewFolder_ || !viewFolder_->isValid()) {
        // A folder of this run's own, readable by the user alone and gone
        // with the window: the viewed file is the server's, not the user's.
        const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
                              + QStringLiteral("/Olvendra");
        QDir().mkpath(cache);
        viewFolder_ = std::make_unique<QTemporaryDir>(cache + QStringLiteral("/tovrix-view-XXXXXX"));
        if (!viewFolder_->isValid())
            viewFolder_ = std::make_unique<QTemporaryDir>();
        if (!viewFolder_->isValid())
            return {};
        QFile::setPermissions(viewFolder_->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return viewFolder_->path();
}

void TFormMain::RemoveViewedFiles() {
    viewFolder_.reset();
}

void TFormMain::ViewRemoteFile1Click() {
    const QString caption = QStringLiteral("View File Error");
    const QStringList selected = RemoteFiles->selectedCaptions();
    if (selected.isEmpty()) {
        ShowMessageBox(caption, QStringLiteral("You didn't select a file to view!"), 0);
        return;
    }
    if (selected.size() > 1) {
        ShowMessageBox(caption, QStringLiteral("You can only select one file to view at a time!"), 0);
        return;
    }
    const QString& name = selected.first();
    const QString folder = ViewFolder();
    if (folder.isEmpty()) {
        ShowMessageBox(caption, QStringLiteral("Tovrix could not make a temporary folder to view the file in."), 0);
        return;
    }
    const QString temp = folder + QStringLiteral("/ftp_temp") + ViewExtension(name);
    // The copy is written anew, never through what a path left there.
    QFile::remove(temp);
    const QuestionGuard guard(this);
    if (!TransferAborted && ReceiveAFile(name, temp) && !guard.gone() && !TransferAborted && QFileInfo::exists(temp)) {
        QFile::setPermissions(temp, QFile::ReadOwner | QFile::WriteOwner);
        const QString kind = RunnableKind(temp);
        if (kind.isEmpty()
            || askYesNo(QStringLiteral("The file \"") + platform::visibleText(name) + QStringLiteral("\" is a program or script (") + kind
                        + QStringLiteral("). Opening it may run it on your computer. Do you want to open it?")))
            platform::Shell::instance().openDocument(temp);
    }
    // The copy is local: only the window matters here.
    if (guard.gone())
        return;
    TransferAborted = false;
}

void TFormMain::SetPermissions(FileListView* list, bool listAfterEach) {
    const QStringList selected = list->selectedNames();
    if (selected.isEmpty()) {
        ShowMessageBox(QStringLiteral("CHMOD Error"), QStringLiteral("You didn't select a file to CHMOD!"), 0);
        return;
    }
    if (RefuseUnreadable(list, QStringLiteral("CHMOD Error")))
        return;
    const QuestionGuard guard(this);
    platform::ModalDialog<TFormMod> form(this);
    form.run();
    if (!form || form->Cancelled || form->ModeText.isEmpty() || !guard.stillStands())
        return;
    // Read now: the dialog goes with the window.
    const QString mode = form->ModeText;
    for (const QString& name : selected) {
        if (!guard.stands())
            return;
        FTPC1->LocalFileName = QStringLiteral("SITE chmod ") + mode + u' ' + name;
        Blocking(&TFtpClient::Quote);
        if (listAfterEach && guard.stands())
            ListRemoteDirectory();
    }
}

void TFormMain::CHMODFile1Click() {
    SetPermissions(RemoteFiles, true);
}

void TFormMain::CHMODDirectory1Click() {
    SetPermissions(RemoteDirs, false);
}

// ----------------------------------------------------------------- local

void TFormMain::LocalFilesChanged() {
    Dir1->viewport()->update();
    SetLocalFiles();
    SetControls();
}

void TFormMain::LocalFile1Click() {
    const QStringList selected = List1->selectedCaptions();
    if (selected.isEmpty()) {
        ShowMessageBox(QStringLiteral("File Error"), QStringLiteral("You didn't select a local file to delete!"), 0);
        return;
    }
    const QString folder = SelectedFolder();
    bool asking = true;
    // A local command: only the window matters after its questions.
    const QuestionGuard guard(this);
    for (const QString& name : selected) {
        if (asking) {
            const Answer answer = askInSeries(
                QStringLiteral("Are you sure you want to delete the file \"") + platform::visibleText(name)
                    + QStringLiteral("\" ?"), asking);
            if (guard.gone())
                return;
            if (answer == Answer::Stop)
                break;
            if (answer == Answer::Skip)
                continue;
        }
        // Only a file of the folder shown; a link goes, never what it
        // points to.
        if (folder.isEmpty() || !IsEntryName(name))
            continue;
        const QString path = platform::joinPath(folder, name);
        if (const QString reason = RemoveLocalFile(path); !reason.isEmpty()) {
            warn(withReason(QStringLiteral("Could not delete file \"") + platform::visibleText(path) + QStringLiteral("\""), reason));
            if (guard.gone())
                return;
        }
    }
    LocalFilesChanged();
}

void TFormMain::LocalFile2Click() {
    const QStringList selected = List1->selectedCaptions();
    if (selected.isEmpty()) {
        warn(QStringLiteral("You didn't select a file to rename!"));
        return;
    }
    if (selected.size() > 1) {
        warn(QStringLiteral("You can only rename one file at a time!"));
        return;
    }
    const QString folder = SelectedFolder();
    if (folder.isEmpty() || !IsEntryName(selected.first()))
        return;
    const QString oldName = selected.first();
    const QString oldPath = platform::joinPath(folder, oldName);
    const QuestionGuard guard(this);
    const QString newName =
        Ui::instance().inputBox(QStringLiteral("Rename Local File"), QStringLiteral("New name for file:"), QString());
    if (guard.gone() || newName.isEmpty() || newName == oldName)
        return;
    if (!IsUsableNewName(newName)) {
        warn(kNameRefused);
        return;
    }
    if (const QString reason = RenameLocal(oldPath, platform::joinPath(folder, newName)); !reason.isEmpty())
        warn(withReason(QStringLiteral("Could not rename file \"") + platform::visibleText(oldPath) + QStringLiteral("\""), reason));
    if (!guard.gone())
        LocalFilesChanged();
}

void TFormMain::LocalDirectory1Click() {
    const QString path = SelectedFolder();
    if (path.isEmpty())
        return;
    const QuestionGuard guard(this);
    if (!askYesNo(QStringLiteral("Are you sure you want to delete the directory \"") + platform::visibleText(path)
                  + QStringLiteral("/\" ?"))
        || guard.gone())
        return;
    const QFileInfo info(path);
    // A link to a folder is removed itself, never the folder it points to;
    // a folder only when it is empty.
    const QString reason = info.isSymLink() ? RemoveLocalFile(path) : RemoveLocalFolder(path);
    if (!reason.isEmpty()) {
        ShowMessageBox(QStringLiteral("Can Not Delete Directory"),
                       withReason(QStringLiteral("Could not delete directory , it is either not empty or is the "
                                                 "current working directory."),
                                  reason),
                       0);
        if (guard.gone())
            return;
    } else {
        SelectFolder(info.absolutePath());
    }
    LocalFilesChanged();
}

void TFormMain::LocalDirectory2Click() {
    const QString path = SelectedFolder();
    if (path.isEmpty()) {
        warn(QStringLiteral("You didn't select a directory to rename!"));
        return;
    }
    const QuestionGuard guard(this);
    const QString newName = Ui::instance().inputBox(QStringLiteral("Rename Local Directory"),
                                                    QStringLiteral("New name for directory:"), QString());
    if (guard.gone() || newName.isEmpty())
        return;
    const QFileInfo info(path);
    if (newName == info.fileName())
        return;
    if (!IsUsableNewName(newName)) {
        warn(kNameRefused);
        return;
    }
    // Beside the old one, in the same parent folder.
    const QString newPath = platform::joinPath(info.path(), newName);
    if (const QString reason = RenameLocal(path, newPath); !reason.isEmpty()) {
        warn(withReason(QStringLiteral("Could not rename directory \"") + platform::visibleText(path) + QStringLiteral("/\""), reason));
        if (guard.gone())
            return;
    } else {
        SelectFolder(newPath);
    }
    LocalFilesChanged();
}

void TFormMain::Local1Click() {
    const QString start = SelectedFolder().isEmpty() ? QString() : SelectedFolder() + u'/';
    const QuestionGuard guard(this);
    const QString folder = Ui::instance().folderName(QStringLiteral("Select Directory"), start, true);
    if (guard.gone())
        return;
    // A folder typed there that does not exist yet is made.
    if (!folder.isEmpty() && !QFileInfo(folder).isDir() && !QDir().mkpath(folder))
        warn(QStringLiteral("Could not create directory \"") + platform::visibleText(folder) + QStringLiteral("\""));
    if (!guard.gone())
        LocalFilesChanged();
}

void TFormMain::ViewLocalFile1Click() {
    const QStringList selected = List1->selectedCaptions();
    if (selected.isEmpty()) {
        inform(QStringLiteral("You didn't select a file to view!"));
        return;
    }
    if (selected.size() > 1) {
        inform(QStringLiteral("You can only select one file to view at a time!"));
        return;
    }
    platform::Shell::instance().openDocument(platform::joinPath(SelectedFolder(), selected.first()));
}

} // namespace tovrix
