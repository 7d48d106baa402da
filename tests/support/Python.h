#pragma once

#include <QString>
#include <QStringList>

class QProcess;

namespace testsupport {

// A Python interpreter that has module, the system's own first (where
// Debian's packages are, whatever other Python comes first on PATH); empty
// when each one answers that it lacks the module, or there is none. An
// interpreter too slow to answer at all is returned: it is not known to
// lack the module.
QString pythonWithModule(const QString& module);

// A script of tests/support by its file name. CTest names the source
// folder: under ccache's base folder __FILE__ is relative to the build
// folder.
QString supportScript(const QString& fileName);

// Starts one of the test servers here: python runs arguments (the script
// first), and the server's first line of output is the port it listens on.
// 0, with error set, when it did not start or said no port.
quint16 startPythonServer(QProcess& process, const QString& python, const QStringList& arguments,
                          QString& error);

} // namespace testsupport
