#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// Opening documents and URLs with the desktop, and starting programs with an
// argument list (never through a shell string). A failure is reported to
// the user through Ui and returned as false.
class Shell {
public:
    virtual ~Shell() = default;
    static Shell& instance();
    static void install(Shell* shell); // not owned; nullptr restores the default

    // A local path or a URL, with the desktop's handler for it.
    virtual bool openDocument(const QString& pathOrUrl) = 0;
    virtual bool startProgram(const QString& program, const QStringList& arguments,
                              const QString& workingDirectory = QString()) = 0;
};

// The default Shell: the desktop's handlers (QDesktopServices) and detached
// processes.
class DesktopShell : public Shell {
public:
    bool openDocument(const QString& pathOrUrl) override;
    bool startProgram(const QString& program, const QStringList& arguments,
                      const QString& workingDirectory = QString()) override;
};

} // namespace platform
