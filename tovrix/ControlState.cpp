#include "tovrix/ControlState.h"

#include <QStringList>

namespace tovrix {

namespace {

enum class When {
    Always,
    NotConnected,
    Connected,
    LocalSelected,      // connected, and local files selected
    FilesSelected,      // connected, and remote files selected
    OneFile,            // connected, and one remote file selected
    DirsSelected,       // connected, and remote directories selected
    OneDir,             // connected, and one remote directory selected
    LocalOnly,          // local files selected (no connection needed)
    OneLocalOnly,       // one local file selected
};

struct Rule {
    When when;
    bool usesClient; // disabled while a blocking call runs
    const char* names; // separated by blanks
};

const Rule kRules[] = {
    {When::NotConnected, true, "Connect1 TBConnect TBQuickConnect"},
    {When::Always, true, "QuickConnect1"},
    // Disconnecting drops a session whatever it waits for.
    {When::Connected, false, "Disconnect1 TBDisconnect"},
    {When::Connected, true,
     "DirectoryInformation1 TBGetDir RefreshRemoteListing1 SendDirectory1 "
     "ChangeDirectory1 ChangeDirectory2 Remote1 CreateRemoteDirectory1 CreateDirectory2 "
     "UpDirectory1 UpDirectory2 SendCommand1"},
    {When::LocalSelected, true, "UploadFile1 TBUpload UploadFile2"},
    {When::FilesSelected, true,
     "DownloadFile1 TBDownload DownloadFile2 ResumeDownload1 ResumeDownload2 RemoteFile1 "
     "RemoteFile2 RemoteFile3 RemoteFile4 DeleteFile2 RenameFile2 CHMODFile1 CHMODFile2"},
    {When::OneFile, true, "ViewRemoteFile1 ViewFile2"},
    {When::DirsSelected, true,
     "RemoteDirectory1 RemoteDirectory3 DeleteDirectory1 CHMODDirectory1 CHMODDirectory2"},
    {When::OneDir, true, "RemoteDirectory2 RemoteDirectory4 RenameDirectory1"},
    {When::LocalOnly, false, "LocalFile1 LocalFile3 DeleteFile1"},
    {When::OneLocalOnly, false, "LocalFile2 LocalFile4 RenameFile1 ViewLocalFile1 ViewFile1"},
};

bool holds(When when, const ControlInputs& in) {
    const bool c = in.connected;
    switch (when) {
    case When::Always: return true;
    case When::NotConnected: return !c;
    case When::Connected: return c;
    case When::LocalSelected: return c && in.localSelected > 0;
    case When::FilesSelected: return c && in.remoteFiles > 0;
    case When::OneFile: return c && in.remoteFiles == 1;
    case When::DirsSelected: return c && in.remoteDirs > 0;
    case When::OneDir: return c && in.remoteDirs == 1;
    case When::LocalOnly: return in.localSelected > 0;
    case When::OneLocalOnly: return in.localSelected == 1;
    }
    return false;
}

} // namespace

QHash<QString, bool> controlStates(const ControlInputs& inputs) {
    QHash<QString, bool> states;
    for (const Rule& rule : kRules) {
        const bool on = holds(rule.when, inputs) && !(rule.usesClient && inputs.busy);
        for (const QString& name : QString::fromLatin1(rule.names).split(QLatin1Char(' ')))
            states.insert(name, on);
    }
    return states;
}

} // namespace tovrix
