#include "platform/Help.h"
#include "platform/Shell.h"
#include "platform/SingleInstance.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/Suites.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QHostInfo>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <cstdio>
#include <memory>
#include <pwd.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

using platform::Ui;
using testsupport::RecordingShell;
using testsupport::ScriptedUi;

namespace {

const char kLockFirstChild[] = "OLV_LOCK_FIRST_CHILD";

// A program that starts taking the lock before it makes the application
// object, as Quillomatic's start does. The lock is a pipe that the worker
// finds there and reads (with Qt's files) as a lock left behind, and that
// holds it until the application object is made; then it lets the worker
// read on, and says what Qt said meanwhile and how its event loop ended.
int lockFirstChild(int argc, char** argv) {
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
        std::printf("MESSAGE %s\n", qPrintable(text));
    });
    auto lock = std::make_unique<platform::SingleInstanceLock>(QStringLiteral("quil31exe"));
    const QByteArray pipe = QFile::encodeName(lock->lockFilePath());
    lock->startAcquiring();
    // Open for writing once the worker is there to read.
    int writer = -1;
    for (int tries = 0; writer < 0 && tries < 6000; ++tries) {
        writer = ::open(pipe.constData(), O_WRONLY | O_NONBLOCK);
        if (writer < 0)
            ::usleep(10000);
    }
    if (writer < 0)
        return 1;
    QApplication app(argc, argv);
    const QByteArray nobody = "0\n";
    const bool written = ::write(writer, nobody.constData(), nobody.size()) == nobody.size();
    ::close(writer);
    lock.reset();
    QTimer::singleShot(0, &app, [] { QCoreApplication::exit(7); });
    const int code = QApplication::exec();
    std::printf("written=%d exit=%d\n", int(written), code);
    return 0;
}

} // namespace

class TestDesktop : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

private slots:
    void initTestCase() {
        QDir root(dir_.path());
        QVERIFY(root.mkpath("help/Quil3help"));
        for (const char* page : {"help/Quil3help/IDH_linkwiz.html", "help/Quil3help/index.html",
                                 "help/helponhelp.html"}) {
            QFile f(root.filePath(page));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
    }

    void helpOpensPagesOfItsFile_data() {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("opened"); // under the help folder; empty: a message instead
        QTest::newRow("topic") << "topic" << "Quil3help/IDH_linkwiz.html";
        QTest::newRow("contents") << "contents" << "Quil3help/index.html";
        QTest::newRow("keyword search") << "search" << "Quil3help/index.html?search=font%20size";
        QTest::newRow("help on help") << "helponhelp" << "helponhelp.html";
        QTest::newRow("missing topic") << "missing topic" << "";
        QTest::newRow("other program's help") << "tovrix" << "";
    }
    void helpOpensPagesOfItsFile() {
        QFETCH(QString, call);
        QFETCH(QString, opened);
        const QString root = dir_.filePath("help");
        RecordingShell shell;
        ScriptedUi ui;
        if (opened.isEmpty())
            ui.expectMessage(Ui::Ok, "was not found");
        platform::DesktopHelp help(root);
        const QString file = "C:\\Program Files\\Quillomatic\\Quil3help.hlp";
        if (call == "topic")
            help.showTopic(file, "IDH_linkwiz");
        else if (call == "contents")
            help.showContents(file);
        else if (call == "search")
            help.searchKeyword(file, "font size");
        else if (call == "helponhelp")
            help.helpOnHelp();
        else if (call == "missing topic")
            help.showTopic("Quil3help.hlp", "IDH_nothing");
        else
            help.showTopic("Tovrix.hlp", "IDH_linkwiz"); // the same id in another help file
        if (opened.isEmpty()) {
            QVERIFY(shell.opened.isEmpty());
            QCOMPARE(ui.asked().first().icon, Ui::Icon::Warning);
        } else {
            QCOMPARE(shell.opened, QStringList{QUrl::fromLocalFile(root).toString() + "/" + opened});
        }
    }

    // Beside the program where it has a help folder (the build tree);
    // else, installed, the program's own under the prefix's data folder.
    void helpFolderBesideOrInstalled() {
        QTemporaryDir prefix;
        const QString bin = prefix.filePath("bin");
        QVERIFY(QDir().mkpath(bin));
        const QString installed = platform::Help::helpFolder(bin, "tovrix");
        QVERIFY2(installed.startsWith(prefix.path() + "/") && !installed.startsWith(bin + "/")
                     && installed.endsWith("/tovrix/help"),
                 qPrintable(installed));
        QVERIFY(QDir().mkpath(bin + "/help"));
        QCOMPARE(platform::Help::helpFolder(bin, "tovrix"), bin + "/help");
    }

    void shellReportsFailures() {
        platform::DesktopShell shell;
        ScriptedUi ui;
        ui.expectMessage(Ui::Ok, "\"/nonexistent/browser\" could not be started")
            .expectMessage(Ui::Ok, "/nonexistent/temp.html\" does not exist");
        QVERIFY(!shell.startProgram("/nonexistent/browser", {"/site/temp.html"}));
        QVERIFY(!shell.openDocument("/nonexistent/temp.html"));
        // A program that exists starts without a word; its arguments are not
        // read by a shell, so the blank and the quote pass through unharmed.
        const QString marker = dir_.filePath("started 'x'");
        QVERIFY(shell.startProgram("touch", {marker}));
        QTRY_VERIFY(QFile::exists(marker));
    }

    void singleInstanceLock() {
        QTemporaryDir runtime;
        QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        {
            platform::SingleInstanceLock first("quil31exe");
            QCOMPARE(first.lockFilePath(), runtime.path() + "/quil31exe.lock");
            QVERIFY(first.tryAcquire());
            QVERIFY(first.tryAcquire());
            platform::SingleInstanceLock second("quil31exe");
            QVERIFY(!second.tryAcquire());
            platform::SingleInstanceLock other("tovrix");
            QVERIFY(other.tryAcquire());
        }
        // A lock left by a process that has ended is taken over.
        QProcess gone;
        gone.start("true");
        QVERIFY(gone.waitForStarted());
        const qint64 pid = gone.processId();
        QVERIFY(gone.waitForFinished());
        QFile stale(runtime.path() + "/quil31exe.lock");
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write(QByteArray::number(pid) + "\ntrue\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        stale.close();
        platform::SingleInstanceLock next("quil31exe");
        QVERIFY(next.tryAcquire());
    }

    // Taken on a worker thread, the lock answers as when taken at once.
    void singleInstanceLockTakenMeanwhile() {
        QTemporaryDir runtime;
        QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        auto first = std::make_unique<platform::SingleInstanceLock>("quil31exe");
        first->startAcquiring();
        QVERIFY(first->tryAcquire());
        platform::SingleInstanceLock second("quil31exe");
        second.startAcquiring();
        QVERIFY(!second.tryAcquire());
        // Found held by the worker, then free when asked: the first instance
        // has ended in between.
        platform::SingleInstanceLock third("quil31exe");
        third.startAcquiring();
        QTest::qWait(50);
        first.reset();
        QVERIFY(third.tryAcquire());
        // One never asked lets go of its lock when it ends.
        {
            platform::SingleInstanceLock abandoned("tovrix");
            abandoned.startAcquiring();
        }
        platform::SingleInstanceLock after("tovrix");
        QVERIFY(after.tryAcquire());
    }

    // The worker that takes the lock uses Qt's files (it reads the lock
    // it finds); started before the application object is made, it leaves
    // the program's own thread Qt's main thread, where the application
    // object and its event loop live.
    void singleInstanceLockBeforeTheApplication() {
        QTemporaryDir runtime;
        QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QVERIFY(::mkfifo(QFile::encodeName(runtime.path() + "/quil31exe.lock").constData(), 0600) == 0);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kLockFirstChild, "1");
        env.insert("XDG_RUNTIME_DIR", runtime.path());
        QProcess child;
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), QStringList());
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(QString::fromUtf8(child.readAll()).trimmed(), QStringLiteral("written=1 exit=7"));
    }

    // Without a runtime folder of the user's own, the lock's folder is one
    // made for the user alone in the temporary folder, closed again when
    // loosened; one another user took first is passed by for one in the
    // cache folder. Never the shared folder itself.
    void lockFolderOfTheUsersOwn() {
        QTemporaryDir dir;
        const QString tmp = dir.filePath("tmp"), cache = dir.filePath("cache");
        QVERIFY(QDir().mkpath(tmp) && QDir().mkpath(cache));
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR"), temporary = qgetenv("TMPDIR"),
                         caches = qgetenv("XDG_CACHE_HOME");
        const auto restore = qScopeGuard([&] {
            qputenv("XDG_RUNTIME_DIR", runtime);
            qputenv("TMPDIR", temporary);
            qputenv("XDG_CACHE_HOME", caches);
        });
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", QFile::encodeName(tmp));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cache));
        // Qt's own fallback, taken by another user (without root, a link
        // to a folder of another user's stands for it).
        const passwd* user = ::getpwuid(::geteuid());
        QVERIFY(user);
        const QString qts = tmp + "/runtime-" + QString::fromLocal8Bit(user->pw_name);
        if (::geteuid() == 0) {
            QVERIFY(QDir().mkpath(qts));
            const passwd* nobody = ::getpwnam("nobody");
            QVERIFY2(nobody, "the system has no user \"nobody\"");
            QCOMPARE(::chown(QFile::encodeName(qts).constData(), nobody->pw_uid, nobody->pw_gid), 0);
        } else {
            QVERIFY(QFile::link("/", qts));
        }
        const auto mode = [](const QString& folder) {
            struct stat info {};
            return ::lstat(QFile::encodeName(folder).constData(), &info) == 0 ? info.st_mode & 0777 : 01000u;
        };
        const QString own = tmp + "/quillomatic-" + QString::number(::geteuid());
        QCOMPARE(platform::SingleInstanceLock::privateFolder(), own);
        QCOMPARE(mode(own), 0700u);
        QCOMPARE(QFileInfo(platform::SingleInstanceLock("quil31exe").lockFilePath()).path(), own);
        QVERIFY(QFile::setPermissions(own, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                               | QFile::ExeOther));
        QCOMPARE(platform::SingleInstanceLock::privateFolder(), own);
        QCOMPARE(mode(own), 0700u);
        // Holding what another user left there while it was open: passed
        // by for the lock that would use it, whatever it is.
        if (::geteuid() == 0) {
            const passwd* nobody = ::getpwnam("nobody");
            QVERIFY(nobody);
            const QString cached = cache + "/quillomatic-runtime-" + QString::number(::geteuid());
            for (const char* left : {"quil31exe.lock", "quil31exe.lock.rmlock", "quil31exe.socket"}) {
                const QByteArray path = QFile::encodeName(own + '/' + left);
                QVERIFY(QFile::link("/", own + '/' + left));
                QCOMPARE(::lchown(path.constData(), nobody->pw_uid, nobody->pw_gid), 0);
                QCOMPARE(platform::SingleInstanceLock::privateFolder(QStringLiteral("quil31exe")), cached);
                QCOMPARE(platform::SingleInstanceLock::privateFolder(QStringLiteral("tovrix")), own);
                QCOMPARE(::lchown(path.constData(), ::geteuid(), ::getegid()), 0);
                QCOMPARE(platform::SingleInstanceLock::privateFolder(QStringLiteral("quil31exe")), own);
                QVERIFY(QFile::remove(own + '/' + left));
            }
            QVERIFY(QDir(cached).removeRecursively());
        }
        // Put there by another: even a link to a folder of this user's own
        // may be turned elsewhere by the one who made it.
        QVERIFY(QDir(own).removeRecursively());
        QVERIFY(QFile::link(dir.path(), own));
        const QString cached = cache + "/quillomatic-runtime-" + QString::number(::geteuid());
        QCOMPARE(platform::SingleInstanceLock::privateFolder(), cached);
        QCOMPARE(mode(cached), 0700u);
    }
};

static int desktopMain(int argc, char** argv) {
    if (qEnvironmentVariableIsSet(kLockFirstChild))
        return lockFirstChild(argc, argv);
    QApplication app(argc, argv);
    TestDesktop test;
    return QTest::qExec(&test, argc, argv);
}
OLV_TEST_SUITE_MAIN(desktopMain)
#include "tst_desktop.moc"
