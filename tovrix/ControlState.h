#pragma once

#include <QHash>
#include <QString>

namespace tovrix {

// What the enabled state of the main window's commands follows.
struct ControlInputs {
    bool connected = false;
    // A blocking call of the FTP client is running: a second request would
    // be refused, so the commands that use the client wait for it.
    bool busy = false;
    int localSelected = 0;   // selected items of the local file list
    int remoteFiles = 0;     // of the remote file list
    int remoteDirs = 0;      // of the remote directory list
};

// The enabled state of every command that depends on the inputs; the
// others keep the state of the layout (enabled).
QHash<QString, bool> controlStates(const ControlInputs& inputs);

} // namespace tovrix
