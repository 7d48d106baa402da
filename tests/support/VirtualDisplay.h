#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

// An X server of the test's own (Xvfb), on a display number that the
// server finds free, which only holders of its cookie may use: for what
// must be seen on a real X server, through Qt's X11 platform.
class VirtualDisplay {
public:
    VirtualDisplay() = default;
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    ~VirtualDisplay();

    // Whether Xvfb and xauth are installed.
    static bool installed();

    // Starts the server with one screen of this size; false, with error
    // set, when it did not start.
    bool start(QSize screen, QString& error);

    // base, with what puts a Qt program on this display.
    QProcessEnvironment environment(QProcessEnvironment base) const;

private:
    bool addCookie(const QString& display, QString& error);

    QTemporaryDir dir_;
    QProcess server_;
    QString display_;
    QString cookie_;
};

} // namespace testsupport
