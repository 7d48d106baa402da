#include "tests/support/VirtualDisplay.h"

#include <QRandomGenerator>
#include <QStandardPaths>

#include <csignal>
#include <sys/prctl.h>

namespace testsupport {

namespace {

constexpr int kStartMs = 20000;

QString authority(const QTemporaryDir& dir) {
    return dir.filePath(QStringLiteral("Xauthority"));
}

} // namespace

VirtualDisplay::~VirtualDisplay() {
    if (server_.state() == QProcess::NotRunning)
        return;
    server_.terminate();
    if (!server_.waitForFinished(5000)) {
        server_.kill();
        server_.waitForFinished(5000);
    }
}

bool VirtualDisplay::installed() {
    return !QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()
           && !QStandardPaths::findExecutable(QStringLiteral("xauth")).isEmpty();
}

// xauth writes the cookie for one display. The server takes every cookie
// in its file whatever display it names; a client takes its display's.
bool VirtualDisplay::addCookie(const QString& display, QString& error) {
    QProcess xauth;
    xauth.setProcessChannelMode(QProcess::MergedChannels);
    xauth.start(QStringLiteral("xauth"), {QStringLiteral("-q"), QStringLiteral("-f"), authority(dir_),
                                          QStringLiteral("add"), display, QStringLiteral("."), cookie_});
    if (!xauth.waitForFinished(kStartMs) || xauth.exitStatus() != QProcess::NormalExit || xauth.exitCode() != 0) {
        error = QStringLiteral("xauth did not write the cookie: ") + QString::fromLocal8Bit(xauth.readAll());
        return false;
    }
    return true;
}

bool VirtualDisplay::start(QSize screen, QString& error) {
    if (!dir_.isValid()) {
        error = QStringLiteral("no temporary folder for the display's cookie");
        return false;
    }
    QByteArray bytes(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    cookie_ = QString::fromLatin1(bytes.toHex());
    // A display number no X server uses: the server's own is added below.
    if (!addCookie(QStringLiteral(":65535"), error))
        return false;
    server_.setProcessChannelMode(QProcess::SeparateChannels);
    // Gone with the test, however it ends.
    server_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    server_.setStandardErrorFile(QProcess::nullDevice());
    // -displayfd: the server takes the first free display number and
    // writes it once it accepts clients.
    server_.start(QStringLiteral("Xvfb"),
                  {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-auth"), authority(dir_),
                   QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                   QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height())});
    if (!server_.waitForStarted(kStartMs)) {
        error = QStringLiteral("Xvfb did not start: ") + server_.errorString();
        return false;
    }
    QByteArray said;
    while (!said.contains('\n') && server_.waitForReadyRead(kStartMs))
        said += server_.readAllStandardOutput();
    bool number = false;
    said.trimmed().toUInt(&number);
    if (!number) {
        error = QStringLiteral("Xvfb named no display");
        return false;
    }
    display_ = QLatin1Char(':') + QString::fromLatin1(said.trimmed());
    // Nothing more is read from it: what it might write is dropped rather
    // than left to fill the pipe and stop the server.
    server_.closeReadChannel(QProcess::StandardOutput);
    return addCookie(display_, error);
}

QProcessEnvironment VirtualDisplay::environment(QProcessEnvironment base) const {
    base.insert(QStringLiteral("DISPLAY"), display_);
    base.insert(QStringLiteral("XAUTHORITY"), authority(dir_));
    base.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    base.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // With no session bus named, the bus library starts one through the
    // X display, forking from a thread of the program (a fork that hangs
    // in a sanitized program): an address where no bus is, so none starts.
    base.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                QStringLiteral("unix:path=") + dir_.filePath(QStringLiteral("no-session-bus")));
    return base;
}

} // namespace testsupport
