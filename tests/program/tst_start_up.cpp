#include "editor/SyntaxMemo.h"
#include "frame/MDIFrame.h"
#include "frame/Startup.h"
#include "frame/app/ProgramLaunchers.h"
#include "platform/SingleInstance.h"
#include "tests/support/DialogTexts.h"
#include "tests/support/Files.h"
#include "tests/support/Suites.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QtEndian>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <csignal>
#include <cstring>
#include <functional>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

// Quillomatic started as its main() starts it, in a child process of this
// suite (the start makes the application itself), with the command line
// the author gives: what it shows on the way, what it opens and what Qt
// says on the way in and out.

namespace {

const char kStartUpChild[] = "OLV_START_UP_CHILD";
const char kStay[] = "OLV_START_UP_STAY";
// Once the file this names exists, the page shown is edited and the window
// closed: its question whether to save waits for the file that kAnswerWhen
// names, and is then answered No.
const char kCloseWhen[] = "OLV_START_UP_CLOSE_WHEN";
const char kAnswerWhen[] = "OLV_START_UP_ANSWER_WHEN";
// Names the folder where the child plays another user's Quillomatic.
const char kHolder[] = "OLV_START_UP_HOLDER";

void childSays(const QString& line) {
    std::fprintf(stdout, "%s\n", qPrintable(line));
    std::fflush(stdout);
}

void noteMessage(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type != QtDebugMsg && type != QtInfoMsg && !text.startsWith(QLatin1String(testsupport::kOffscreenNote)))
        childSays(QStringLiteral("QT MESSAGE: ") + text);
}

bool splashShown() {
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.cbegin(), windows.cend(), [](const QWidget* w) {
        return w->objectName() == QLatin1String("FormSplash") && w->isVisible();
    });
}

bool splashMade() {
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.cbegin(), windows.cend(),
                       [](const QWidget* w) { return w->objectName() == QLatin1String("FormSplash"); });
}

// What the main window holds, and whether it is at the front.
QString opened() {
    QStringList tabs;
    for (int i = 0; i < FrameForm->OpenFilesTab->count(); ++i)
        tabs << FrameForm->OpenFilesTab->tabText(i);
    return QStringLiteral("OPEN project=[%1] tabs=[%2]").arg(FrameForm->ProjectFile, tabs.join(QLatin1Char(',')));
}

// Offscreen, every window counts as active and none is raised: only the
// minimized state tells.
QString front() {
    return QStringLiteral("FRONT minimized=%1").arg(int(FrameForm->isMinimized()));
}

// Answers each box as it shows, saying whether the splash was still up;
// once the program runs on its own, says what it opened and closes it. A
// program that is to stay (kStay names the file that ends it) is put in
// the background instead, and says what it holds each time that changes.
void watchWindows() {
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [] {
        static QString said;
        static bool closed = false;
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            const QString text =
                QString(box->text()).remove(QChar(0x2060)).replace(QLatin1Char('\n'), QLatin1Char(' '));
            if (closed && box->button(QMessageBox::No)) {
                if (!QFile::exists(qEnvironmentVariable(kAnswerWhen))) {
                    if (said != text)
                        childSays(QStringLiteral("QUESTION: ") + text);
                    said = text;
                    return;
                }
                box->button(QMessageBox::No)->click();
                return;
            }
            childSays(QStringLiteral("BOX over the splash=%1: %2").arg(splashShown()).arg(text));
            if (QAbstractButton* ok = box->button(QMessageBox::Ok))
                ok->click();
            else
                box->reject();
        } else if (!splashMade() && FrameForm && FrameForm->isVisible()) {
            const QString closeWhen = qEnvironmentVariable(kCloseWhen);
            if (!closed && !closeWhen.isEmpty() && QFile::exists(closeWhen)) {
                closed = true;
                FrameForm->Editor->insert(QStringLiteral("edited "));
                // From an event of its own: this timer goes on meanwhile.
                QTimer::singleShot(0, FrameForm, [] { FrameForm->close(); });
                return;
            }
            const QString stay = qEnvironmentVariable(kStay);
            if (stay.isEmpty() || QFile::exists(stay)) {
                childSays(opened());
                FrameForm->close();
                return;
            }
            if (said.isEmpty())
                FrameForm->showMinimized();
            const QString now = opened() + QLatin1Char('\n') + front();
            if (now != said)
                childSays(now);
            said = now;
        }
    });
    timer->start(20);
}

// Another user's Quillomatic as far as the folder shows it: its lock held
// and its socket listening there. Says "HOLDING" once it is, then the size
// of whatever comes; it never answers.
int holder(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString folder = qEnvironmentVariable(kHolder);
    QLockFile lock(folder + "/quil31exe.lock");
    QLocalServer server;
    if (!lock.tryLock(0) || !server.listen(folder + "/quil31exe.socket")) {
        childSays(QStringLiteral("NOT HOLDING ") + server.errorString());
        return 1;
    }
    QObject::connect(&server, &QLocalServer::newConnection, [&server] {
        while (QLocalSocket* socket = server.nextPendingConnection())
            QObject::connect(socket, &QLocalSocket::readyRead, socket,
                             [socket] { childSays(QStringLiteral("GOT %1 bytes").arg(socket->readAll().size())); });
    });
    childSays(QStringLiteral("HOLDING"));
    return app.exec();
}

int startUpChild(int argc, char** argv) {
    qInstallMessageHandler(noteMessage);
    // Watched from the moment the application is made: a later start's box
    // shows before the program's launchers are asked for.
    qAddPreRoutine(watchWindows);
    const int code = startup::run(argc, argv, programLaunchers);
    childSays(QStringLiteral("EXIT %1").arg(code));
    return 0;
}

// The notes Qt writes where it finds no runtime folder of the user's own.
const QRegularExpression kRuntimeNotes(QStringLiteral("^QT MESSAGE: QStandardPaths: [^\n]*\n"),
                                       QRegularExpression::MultilineOption);

// A Quillomatic that stays, started with env (plus kStay) and arguments;
// what it shows is read as it comes.
struct Running {
    QProcess process;
    QString shown;

    Running(QProcessEnvironment env, const QString& stop, const QStringList& arguments = {}) {
        env.insert(kStay, stop);
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QCoreApplication::applicationFilePath(), arguments);
    }
    ~Running() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }
    bool says(const QString& line) {
        shown += QString::fromUtf8(process.readAll());
        shown.remove(kRuntimeNotes);
        return shown.split('\n').contains(line);
    }
    bool saysStart(const QString& start) {
        shown += QString::fromUtf8(process.readAll());
        shown.remove(kRuntimeNotes);
        return shown.contains('\n' + start) || shown.startsWith(start);
    }
};

// A later start, as the file manager starts it: in the files' folder,
// with the arguments given. What it shows once it has ended.
// The child's environment: its settings in dir, and dir as its runtime
// folder (made by QTemporaryDir, for this user only, as one must be).
QProcessEnvironment childEnvironment(const QTemporaryDir& dir) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kStartUpChild, "1");
    env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
    env.insert("XDG_RUNTIME_DIR", dir.path());
    return env;
}

QString later(const QProcessEnvironment& env, const QString& folder, const QStringList& arguments,
              int waitMs = 60000) {
    QProcess start;
    start.setProcessEnvironment(env);
    start.setProcessChannelMode(QProcess::MergedChannels);
    start.setWorkingDirectory(folder);
    start.start(QCoreApplication::applicationFilePath(), arguments);
    if (!start.waitForFinished(waitMs))
        return QStringLiteral("still running");
    QString shown = QString::fromUtf8(start.readAll());
    return shown.remove(kRuntimeNotes).trimmed();
}

// How many local sockets bound in folder the system has: the listening one
// and the running instance's end of each connection made to it. (The
// system lists them under the path each was made at, which may be another
// than the one it is reached by now.)
int socketEnds(const QString& folder) {
    QFile table(QStringLiteral("/proc/net/unix"));
    if (!table.open(QIODevice::ReadOnly))
        return -1;
    int ends = 0;
    for (const QByteArray& line : table.readAll().split('\n'))
        if (line.contains(' ' + QFile::encodeName(folder) + '/'))
            ++ends;
    return ends;
}

// The user that plays another where the suite runs as root (which may
// make files another user's); otherwise the suite's own user plays it.
const uid_t kOtherUser = 65534;

// holder() in a child of its own, as another user where the suite can be
// root; ended with the test.
struct Holder {
    QProcess process;
    QString said;

    explicit Holder(const QString& folder) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kHolder, folder);
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        if (::geteuid() == 0)
            process.start("setpriv", {QStringLiteral("--reuid=%1").arg(kOtherUser),
                                      QStringLiteral("--regid=%1").arg(kOtherUser), "--clear-groups", "--",
                                      QCoreApplication::applicationFilePath()});
        else
            process.start(QCoreApplication::applicationFilePath());
    }
    ~Holder() {
        process.kill();
        process.waitForFinished();
    }
    // All it has written so far, whether this process's events ran since
    // or not.
    QString saying() {
        while (process.waitForReadyRead(0)) {
        }
        said += QString::fromUtf8(process.readAllStandardOutput());
        return said;
    }
};

// What holds the lock in folder and listens where Quillomatic would, but
// is none: each connection meets what meet does with it, on a thread of
// the peer's own, and is then closed.
class Peer {
public:
    using Meeting = std::function<void(int connection, const std::atomic<bool>& stop)>;
    Peer(const QString& folder, Meeting meet) : lock_(folder + "/quil31exe.lock"), meet_(std::move(meet)) {
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(folder + "/quil31exe.socket");
        std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        listening_ = lock_.tryLock(0) && fd_ >= 0
                     && ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0
                     && ::listen(fd_, 16) == 0;
        if (listening_)
            thread_ = std::thread([this] { serve(); });
    }
    ~Peer() {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool listening() const { return listening_; }
    int connections() const { return connections_; }

    // The list a later start sends, read whole; false when it ends first.
    static bool readList(int connection) {
        quint32 length = 0;
        if (::recv(connection, &length, sizeof length, MSG_WAITALL) != ssize_t(sizeof length))
            return false;
        QByteArray list(qsizetype(qFromBigEndian(length)), '\0');
        return ::recv(connection, list.data(), std::size_t(list.size()), MSG_WAITALL) == list.size();
    }

private:
    void serve() {
        while (!stop_) {
            pollfd polled{fd_, POLLIN, 0};
            if (::poll(&polled, 1, 100) <= 0)
                continue;
            const int connection = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0)
                continue;
            ++connections_;
            meet_(connection, stop_);
            ::close(connection);
        }
    }

    QLockFile lock_;
    Meeting meet_;
    int fd_ = -1;
    bool listening_ = false;
    std::atomic<bool> stop_ = false;
    std::atomic<int> connections_ = 0;
    std::thread thread_;
};

// dir as a system without a runtime folder has it, for a start with env:
// its "tmp" shared as the system's temporary folder is, where the folder Qt
// would fall back to was made by another user first (without root, a link
// to a folder of another user's stands for it); its "files" (a page in it),
// "config" and "cache" the start's.
void withoutRuntimeFolder(const QTemporaryDir& dir, QProcessEnvironment& env) {
    for (const char* folder : {"config", "cache", "files", "tmp"})
        QVERIFY(QDir(dir.path()).mkpath(folder));
    testsupport::writeFile(dir.filePath("files/page.html"), "<HTML>\r\n</HTML>\r\n");
    // Reached by the other user.
    const QString shared = dir.filePath("tmp");
    QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0711), 0);
    QCOMPARE(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    const passwd* user = ::getpwuid(::geteuid());
    QVERIFY(user);
    const QString taken = shared + "/runtime-" + QString::fromLocal8Bit(user->pw_name);
    if (::geteuid() == 0) {
        QVERIFY(QDir().mkpath(taken));
        QCOMPARE(::chown(QFile::encodeName(taken).constData(), kOtherUser, kOtherUser), 0);
    } else {
        QVERIFY(QFile::link("/", taken));
    }
    env = childEnvironment(dir);
    env.insert("XDG_CACHE_HOME", dir.filePath("cache"));
    env.remove("XDG_RUNTIME_DIR");
    env.insert("TMPDIR", shared);
}

} // namespace

Q_DECLARE_METATYPE(Peer::Meeting)

class TestStartUp : public QObject {
    Q_OBJECT

private slots:
    void startAndExit_data() {
        QTest::addColumn<QString>("argument"); // a file of the suite's folder, or none
        QTest::addColumn<QString>("box");      // what the one box says, or none
        QTest::addColumn<QString>("opened");
        QTest::newRow("nothing named") << "" << "" << "OPEN project=[] tabs=[]";
        QTest::newRow("a project file that holds none")
            << "garbage.qpj" << "is not a Quillomatic project" << "OPEN project=[] tabs=[]";
        QTest::newRow("a page holding a section line") << "page.html" << "" << "OPEN project=[] tabs=[page.html]";
        QTest::newRow("a folder") << "folder" << "folder ] is a folder, not a file to open." << "OPEN project=[] tabs=[]";
        QTest::newRow("a folder named as a project")
            << "site.qpj" << "site.qpj ] is a folder, not a file to open." << "OPEN project=[] tabs=[]";
    }
    // No box hides under the splash, and Qt has nothing to complain of.
    void startAndExit() {
        QFETCH(QString, argument);
        QFETCH(QString, box);
        QFETCH(QString, opened);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("config") && QDir(dir.path()).mkpath("files"));
        const QString files = dir.filePath("files/");
        const QByteArray page = "<HTML>\r\n<PRE>\r\n[Name]\r\n</PRE>\r\n</HTML>\r\n";
        testsupport::writeFile(files + "garbage.qpj", QByteArray("\x89PNG\r\n\x1a\n[Name]\n\x00\xff", 14));
        testsupport::writeFile(files + "page.html", page);
        QVERIFY(QDir(files).mkpath("folder") && QDir(files).mkpath("site.qpj"));

        QProcess program;
        const QProcessEnvironment env = childEnvironment(dir);
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(QCoreApplication::applicationFilePath(),
                      argument.isEmpty() ? QStringList() : QStringList{files + argument});
        QVERIFY(program.waitForFinished(60000));
        const QString output = QString::fromUtf8(program.readAll());
        const QStringList lines = output.split('\n', Qt::SkipEmptyParts);
        QStringList boxes;
        for (const QString& line : lines)
            if (line.startsWith("BOX"))
                boxes << line;
        QCOMPARE(boxes.size(), box.isEmpty() ? 0 : 1);
        if (!box.isEmpty()) {
            QVERIFY2(boxes[0].contains(box), qPrintable(boxes[0]));
            QVERIFY2(boxes[0].startsWith("BOX over the splash=0"), qPrintable(boxes[0]));
        }
        QVERIFY2(lines.filter("QT MESSAGE").isEmpty(), qPrintable(output));
        QVERIFY2(lines.contains(opened), qPrintable(output));
        QVERIFY2(lines.contains("EXIT 0"), qPrintable(output));
        QCOMPARE(testsupport::readFile(files + "page.html"), page);
    }

    // A start with a file while Quillomatic runs hands the file to it and
    // ends quietly: the running one comes to the front and opens it, a
    // page as a page and a project as a project. A start with nothing to
    // open says that Quillomatic is running.
    void laterStartsHandOver() {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("config") && QDir(dir.path()).mkpath("files"));
        const QString files = dir.filePath("files/");
        testsupport::writeFile(files + "page.html", "<HTML>\r\n</HTML>\r\n");
        testsupport::writeFile(files + "site.qpj", "[Main Directory]\r\nPath=" + files.toUtf8()
                                                       + "\r\n[Root Directory]\r\nPath=\r\n[Name]\r\nName=site\r\n");
        QProcessEnvironment env = childEnvironment(dir);
        const QString stop = dir.filePath("stop");

        Running running(env, stop);
        QTRY_VERIFY2_WITH_TIMEOUT(running.says("FRONT minimized=1"), qPrintable(running.shown), 60000);
        QVERIFY2(running.says("OPEN project=[] tabs=[]"), qPrintable(running.shown));
        // The socket beside the lock, for this user alone.
        const QFileInfo socket(dir.filePath("quil31exe.socket"));
        QVERIFY(socket.exists());
        QCOMPARE(socket.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                         | QFile::WriteOther | QFile::ExeOther),
                 QFile::Permissions());

        QCOMPARE(later(env, files, {"page.html"}), "EXIT 0");
        QTRY_VERIFY2_WITH_TIMEOUT(running.says("OPEN project=[] tabs=[page.html]"), qPrintable(running.shown), 20000);
        QTRY_VERIFY2_WITH_TIMEOUT(running.says("FRONT minimized=0"), qPrintable(running.shown), 20000);

        QCOMPARE(later(env, files, {files + "site.qpj"}), "EXIT 0");
        QTRY_VERIFY2_WITH_TIMEOUT(running.says("OPEN project=[" + files + "site.qpj] tabs=[]"),
                                  qPrintable(running.shown), 20000);

        const QString alone = later(env, files, {});
        QVERIFY2(alone.startsWith("BOX over the splash=0: Quillomatic is already running!\nEXIT 0"), qPrintable(alone));

        // A folder is no file to open: said, and nothing else happens.
        QVERIFY(QDir(files).mkpath("sub"));
        QCOMPARE(later(env, files, {"sub"}), "EXIT 0");
        const QString folder = "BOX over the splash=0: [ " + files + "sub ] is a folder, not a file to open.";
        QTRY_VERIFY2_WITH_TIMEOUT(running.says(folder), qPrintable(running.shown), 20000);

        testsupport::writeFile(stop, "");
        QVERIFY(running.process.waitForFinished(60000));
        QVERIFY2(running.says("EXIT 0"), qPrintable(running.shown));
        QVERIFY2(!running.shown.contains("QT MESSAGE"), qPrintable(running.shown));
        QCOMPARE(running.shown.count("BOX"), 1);
        QVERIFY2(running.says("OPEN project=[" + files + "site.qpj] tabs=[]"), qPrintable(running.shown));
    }

    void handOverStaysWithTheUser_data() {
        QTest::addColumn<QString>("othersIn"); // where another user's Quillomatic holds its lock, under TMPDIR
        QTest::addColumn<bool>("closed");      // that folder closed to others once it holds them
        QTest::addColumn<QString>("ours");     // where this user's goes, under the test's folder
        const QString user = QString::number(::geteuid());
        QTest::newRow("loose in the shared folder") << "" << false << "tmp/quillomatic-" + user;
        // This user's own folder, opened to everyone: the lock and socket
        // in it may be anyone's; and still are once it is closed again.
        QTest::newRow("in the user's folder that others could write into")
            << "quillomatic-" + user << false << "cache/quillomatic-runtime-" + user;
        QTest::newRow("in the user's folder, closed since")
            << "quillomatic-" + user << true << "cache/quillomatic-runtime-" + user;
    }
    // Without a runtime folder, and with the one Qt would fall back to made
    // by another user first, the lock and the socket go into a folder of
    // this user's alone, never where another user's Quillomatic could hold
    // them: a start opens its file in its own window, and a later one hands
    // its file to it.
    void handOverStaysWithTheUser() {
        QFETCH(QString, othersIn);
        QFETCH(bool, closed);
        QFETCH(QString, ours);
        if (closed && ::geteuid() != 0)
            QSKIP("Another user's lock and socket in a folder of this user's take root to put there");
        QTemporaryDir dir;
        QProcessEnvironment env;
        withoutRuntimeFolder(dir, env);
        if (QTest::currentTestFailed())
            return;
        const QString files = dir.filePath("files/"), shared = dir.filePath("tmp");
        testsupport::writeFile(files + "other.html", "<HTML>\r\n</HTML>\r\n");

        const QString others = othersIn.isEmpty() ? shared : shared + '/' + othersIn;
        if (others != shared) {
            QVERIFY(QDir().mkpath(others));
            QCOMPARE(::chmod(QFile::encodeName(others).constData(), 0777), 0);
        }
        Holder holder(others);
        QTRY_VERIFY2_WITH_TIMEOUT(holder.saying().contains("HOLDING\n"), qPrintable(holder.saying()), 60000);
        QVERIFY2(!holder.saying().contains("NOT HOLDING"), qPrintable(holder.saying()));
        if (closed)
            QCOMPARE(::chmod(QFile::encodeName(others).constData(), 0700), 0);

        const QString alone = later(env, files, {"page.html"});
        QVERIFY2(alone.contains("OPEN project=[] tabs=[page.html]"), qPrintable(alone));
        QVERIFY2(alone.endsWith("EXIT 0"), qPrintable(alone));
        QVERIFY2(!alone.contains("QT MESSAGE"), qPrintable(alone));

        const QString stop = dir.filePath("stop");
        Running running(env, stop);
        QTRY_VERIFY2_WITH_TIMEOUT(running.says("FRONT minimized=1"), qPrintable(running.shown), 60000);
        // The lock and the socket in a folder of this user's own, closed
        // to everyone else.
        const QString folder = dir.filePath(ours);
        struct stat info {};
        QCOMPARE(::lstat(QFile::encodeName(folder).constData(), &info), 0);
        QVERIFY(S_ISDIR(info.st_mode));
        QCOMPARE(info.st_uid, ::geteuid());
        QCOMPARE(info.st_mode & 0777, 0700u);
        QVERIFY(QFileInfo::exists(folder + "/quil31exe.lock"));
        QVERIFY(QFileInfo::exists(folder + "/quil31exe.socket"));

        QCOMPARE(later(env, files, {"other.html"}), "EXIT 0");
        QTRY_VERIFY2_WITH_TIMEOUT(running.says("OPEN project=[] tabs=[other.html]"), qPrintable(running.shown), 20000);
        testsupport::writeFile(stop, "");
        QVERIFY(running.process.waitForFinished(60000));
        QVERIFY2(running.says("EXIT 0"), qPrintable(running.shown));
        QVERIFY2(!running.shown.contains("QT MESSAGE"), qPrintable(running.shown));
        QCOMPARE(holder.saying(), "HOLDING\n");
    }

    // A socket of this user's whose listener is another user's (only root
    // can arrange it: the other's lock and socket, moved into this user's
    // closed folder and made this user's) is never handed the files: the
    // start says they were not opened.
    void listenerOfAnotherUserGetsNothing() {
        if (::geteuid() != 0)
            QSKIP("Another user's listener behind a socket of this user's takes root to arrange");
        QTemporaryDir dir;
        QProcessEnvironment env;
        withoutRuntimeFolder(dir, env);
        if (QTest::currentTestFailed())
            return;
        const QString files = dir.filePath("files/"), shared = dir.filePath("tmp");
        const QString elsewhere = shared + "/elsewhere", own = shared + "/quillomatic-" + QString::number(::geteuid());
        QVERIFY(QDir().mkpath(elsewhere) && QDir().mkpath(own));
        QCOMPARE(::chmod(QFile::encodeName(elsewhere).constData(), 0777), 0);
        QCOMPARE(::chmod(QFile::encodeName(own).constData(), 0700), 0);
        Holder holder(elsewhere);
        QTRY_VERIFY2_WITH_TIMEOUT(holder.saying().contains("HOLDING\n"), qPrintable(holder.saying()), 60000);
        QVERIFY2(!holder.saying().contains("NOT HOLDING"), qPrintable(holder.saying()));
        for (const char* name : {"/quil31exe.lock", "/quil31exe.socket"}) {
            const QByteArray moved = QFile::encodeName(own + name);
            QCOMPARE(::rename(QFile::encodeName(elsewhere + name).constData(), moved.constData()), 0);
            QCOMPARE(::lchown(moved.constData(), 0, 0), 0);
        }

        QCOMPARE(later(env, files, {"page.html"}),
                 "BOX over the splash=0: Quillomatic is already running!  It does not answer, so these files were "
                 "not opened: "
                     + files + "page.html\nEXIT 1");
        QCOMPARE(holder.saying(), "HOLDING\n");
    }

    // A running Quillomatic that does not answer (stopped, as by a
    // debugger or the shell's job control) holds no later start: each says
    // so, names its files and ends. Going on, it has not opened them, and
    // takes the next start's file.
    void stoppedProgramHoldsNoStart() {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("config") && QDir(dir.path()).mkpath("files"));
        const QString files = dir.filePath("files/");
        for (const char* name : {"page.html", "other.html", "third.html"})
            testsupport::writeFile(files + name, "<HTML>\r\n</HTML>\r\n");
        QProcessEnvironment env = childEnvironment(dir);
        const QString stop = dir.filePath("stop");

        Running running(env, stop);
        QTRY_VERIFY2_WITH_TIMEOUT(running.says("FRONT minimized=1"), qPrintable(running.shown), 60000);
        const pid_t pid = pid_t(running.process.processId());
        QCOMPARE(::kill(pid, SIGSTOP), 0);
        // Going on before it is ended, however the test ends.
        auto goOn = qScopeGuard([pid] { ::kill(pid, SIGCONT); });

        QCOMPARE(later(env, files, {"page.html", "other.html"}),
                 "BOX over the splash=0: Quillomatic is already running!  It does not answer, so these files were "
                 "not opened: "
                     + files + "page.html " + files + "other.html\nEXIT 1");
        goOn.dismiss();
        QCOMPARE(::kill(pid, SIGCONT), 0);

        QCOMPARE(later(env, files, {"third.html"}), "EXIT 0");
        QTRY_VERIFY2_WITH_TIMEOUT(running.says("OPEN project=[] tabs=[third.html]"), qPrintable(running.shown), 20000);
        testsupport::writeFile(stop, "");
        QVERIFY(running.process.waitForFinished(60000));
        QVERIFY2(running.says("EXIT 0"), qPrintable(running.shown));
        QVERIFY2(!running.shown.contains("QT MESSAGE") && !running.shown.contains("BOX"), qPrintable(running.shown));
    }

    void peerThatIsNoQuillomatic_data() {
        QTest::addColumn<Peer::Meeting>("meet");
        QTest::newRow("accepts and drops") << Peer::Meeting([](int, const std::atomic<bool>&) {});
        QTest::newRow("answers a word that starts as taken")
            << Peer::Meeting([](int connection, const std::atomic<bool>&) {
                   if (Peer::readList(connection))
                       ::send(connection, "That is all.\n", 13, MSG_NOSIGNAL);
               });
        QTest::newRow("says it is busy for ever") << Peer::Meeting([](int connection, const std::atomic<bool>& stop) {
            if (!Peer::readList(connection))
                return;
            while (!stop && ::send(connection, "B", 1, MSG_NOSIGNAL) == 1)
                QThread::msleep(200);
        });
    }
    // What holds the lock and its socket may not be a Quillomatic that
    // answers as one: a later start takes nothing for an answer but the
    // answer itself, ends whatever the other does, says that its files were
    // not opened, and ends with a status that says so.
    void peerThatIsNoQuillomatic() {
        QFETCH(Peer::Meeting, meet);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("config") && QDir(dir.path()).mkpath("files"));
        const QString files = dir.filePath("files/");
        testsupport::writeFile(files + "page.html", "<HTML>\r\n</HTML>\r\n");
        const Peer peer(dir.path(), meet);
        QVERIFY(peer.listening());
        // Told from a start that never ends by a wait well past the whole
        // hand-over's deadline.
        QCOMPARE(later(childEnvironment(dir), files, {"page.html"},
                       platform::SingleInstanceLock::kHandOverMs + 120000),
                 "BOX over the splash=0: Quillomatic is already running!  It does not answer, so these files were "
                 "not opened: "
                     + files + "page.html\nEXIT 1");
        QVERIFY(peer.connections() >= 1);
    }

    // A file handed over while the running window asks whether to save
    // before it closes is not taken there and then: the later start waits,
    // past the time it gives one that does not answer; answered No, the
    // window closes, and the later start opens the file in a window of its
    // own.
    void handOverDuringTheCloseQuestion() {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("config") && QDir(dir.path()).mkpath("files"));
        const QString files = dir.filePath("files/");
        testsupport::writeFile(files + "page.html", "<HTML>\r\n</HTML>\r\n");
        testsupport::writeFile(files + "late.html", "<HTML>\r\n</HTML>\r\n");
        QProcessEnvironment env = childEnvironment(dir);
        QProcessEnvironment closing = env;
        closing.insert(kCloseWhen, dir.filePath("close"));
        closing.insert(kAnswerWhen, dir.filePath("answer"));

        Running running(closing, dir.filePath("stop"), {files + "page.html"});
        QTRY_VERIFY2_WITH_TIMEOUT(running.says("FRONT minimized=1"), qPrintable(running.shown), 60000);
        QVERIFY2(running.says("OPEN project=[] tabs=[page.html]"), qPrintable(running.shown));
        testsupport::writeFile(dir.filePath("close"), "");
        QTRY_VERIFY2_WITH_TIMEOUT(running.saysStart("QUESTION: Do you want to save the changes to"),
                                  qPrintable(running.shown), 20000);

        QProcess start;
        start.setProcessEnvironment(env);
        start.setProcessChannelMode(QProcess::MergedChannels);
        start.setWorkingDirectory(files);
        start.start(QCoreApplication::applicationFilePath(), {"late.html"});
        // Handed over: the running one has its connection (or the start
        // has ended, as it did when a hand-over was dropped).
        QTRY_VERIFY_WITH_TIMEOUT(socketEnds(dir.path()) >= 2 || start.state() == QProcess::NotRunning, 30000);
        QTest::qWait(2 * platform::SingleInstanceLock::kAnswerMs);
        QCOMPARE(start.state(), QProcess::Running);
        testsupport::writeFile(dir.filePath("answer"), "");
        QVERIFY(running.process.waitForFinished(60000));
        QVERIFY2(running.says("EXIT 0"), qPrintable(running.shown));

        QVERIFY(start.waitForFinished(60000));
        const QString output = QString::fromUtf8(start.readAll());
        QVERIFY2(output.contains("OPEN project=[] tabs=[late.html]\n"), qPrintable(output));
        QVERIFY2(output.endsWith("EXIT 0\n"), qPrintable(output));
        QVERIFY2(!output.contains("QT MESSAGE") && !output.contains("BOX"), qPrintable(output));
        QVERIFY2(!running.shown.contains("QT MESSAGE"), qPrintable(running.shown));
    }

    // A list of files longer than 64 KiB is handed over whole, and each
    // file opens.
    void longListHandedOverWhole() {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("config"));
        // Long paths, so that a few dozen files make the list long.
        QString folder = dir.filePath("files");
        for (int level = 0; level < 14; ++level)
            folder += QStringLiteral("/%1").arg(level, 2, 10, QLatin1Char('0')) + QString(200, QLatin1Char('d'));
        QVERIFY(QDir().mkpath(folder));
        QStringList paths, names;
        for (int i = 0; i < 24; ++i) {
            names << QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')) + QString(200, QLatin1Char('f')) + ".html";
            paths << folder + '/' + names.last();
            testsupport::writeFile(paths.last(), "<HTML>\r\n</HTML>\r\n");
        }
        QVERIFY(paths.join(QLatin1Char('\n')).toUtf8().size() > 64 * 1024);
        QProcessEnvironment env = childEnvironment(dir);
        const QString stop = dir.filePath("stop");

        Running running(env, stop);
        QTRY_VERIFY2_WITH_TIMEOUT(running.says("FRONT minimized=1"), qPrintable(running.shown), 60000);
        QCOMPARE(later(env, folder, paths), "EXIT 0");
        QTRY_VERIFY2_WITH_TIMEOUT(running.says("OPEN project=[] tabs=[" + names.join(',') + "]"),
                                  qPrintable(running.shown.right(2000)), 60000);
        testsupport::writeFile(stop, "");
        QVERIFY(running.process.waitForFinished(60000));
        QVERIFY2(!running.shown.contains("QT MESSAGE"), qPrintable(running.shown.right(2000)));
    }
};

static int startUpMain(int argc, char** argv) {
    if (qEnvironmentVariableIsSet(kStartUpChild))
        return startUpChild(argc, argv);
    if (qEnvironmentVariableIsSet(kHolder))
        return holder(argc, argv);
    QApplication app(argc, argv);
    TestStartUp test;
    return QTest::qExec(&test, argc, argv);
}
OLV_TEST_SUITE_MAIN(startUpMain)

#include "tst_start_up.moc"
