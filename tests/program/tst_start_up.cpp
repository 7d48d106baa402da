#include "frame/MDIFrame.h"
#include "frame/Startup.h"
#include "frame/app/ProgramLaunchers.h"
#include "tests/support/DialogTexts.h"
#include "tests/support/Files.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>

// Quillomatic started as its main() starts it, in a child process of this
// suite (the start makes the application itself), with the command line
// the author gives: what it shows on the way, what it opens and what Qt
// says on the way in and out.

namespace {

const char kChild[] = "OLV_START_UP_CHILD";
const char kStay[] = "OLV_START_UP_STAY";

void say(const QString& line) {
    std::fprintf(stdout, "%s\n", qPrintable(line));
    std::fflush(stdout);
}

void noteMessage(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type != QtDebugMsg && type != QtInfoMsg && !text.startsWith(QLatin1String(testsupport::kOffscreenNote)))
        say(QStringLiteral("QT MESSAGE: ") + text);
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
void watch() {
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [] {
        static QString said;
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            say(QStringLiteral("BOX over the splash=%1: %2")
                    .arg(splashShown())
                    .arg(QString(box->text()).remove(QChar(0x2060)).replace(QLatin1Char('\n'), QLatin1Char(' '))));
            if (QAbstractButton* ok = box->button(QMessageBox::Ok))
                ok->click();
            else
                box->reject();
        } else if (!splashMade() && FrameForm && FrameForm->isVisible()) {
            const QString stay = qEnvironmentVariable(kStay);
            if (stay.isEmpty() || QFile::exists(stay)) {
                say(opened());
                FrameForm->close();
                return;
            }
            if (said.isEmpty())
                FrameForm->showMinimized();
            const QString now = opened() + QLatin1Char('\n') + front();
            if (now != said)
                say(now);
            said = now;
        }
    });
    timer->start(20);
}

int child(int argc, char** argv) {
    qInstallMessageHandler(noteMessage);
    // Watched from the moment the application is made: a later start's box
    // shows before the program's launchers are asked for.
    qAddPreRoutine(watch);
    const int code = startup::run(argc, argv, programLaunchers);
    say(QStringLiteral("EXIT %1").arg(code));
    return 0;
}

} // namespace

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

        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kChild, "1");
        env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
        // Made by QTemporaryDir, for this user only, as a runtime folder must be.
        env.insert("XDG_RUNTIME_DIR", dir.path());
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
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kChild, "1");
        env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
        env.insert("XDG_RUNTIME_DIR", dir.path());
        const QString stop = dir.filePath("stop");

        QProcess running;
        QProcessEnvironment staying = env;
        staying.insert(kStay, stop);
        running.setProcessEnvironment(staying);
        running.setProcessChannelMode(QProcess::MergedChannels);
        running.start(QCoreApplication::applicationFilePath(), QStringList());
        QString shown;
        auto says = [&running, &shown](const QString& line) {
            shown += QString::fromUtf8(running.readAll());
            return shown.split('\n').contains(line);
        };
        QTRY_VERIFY2_WITH_TIMEOUT(says("FRONT minimized=1"), qPrintable(shown), 60000);
        QVERIFY2(says("OPEN project=[] tabs=[]"), qPrintable(shown));
        // The socket beside the lock, for this user alone.
        const QFileInfo socket(dir.filePath("quil31exe.socket"));
        QVERIFY(socket.exists());
        QCOMPARE(socket.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                         | QFile::WriteOther | QFile::ExeOther),
                 QFile::Permissions());

        // Started as the file manager starts it: one file, in its folder.
        auto later = [&env, &files](const QStringList& arguments) {
            QProcess start;
            start.setProcessEnvironment(env);
            start.setProcessChannelMode(QProcess::MergedChannels);
            start.setWorkingDirectory(files);
            start.start(QCoreApplication::applicationFilePath(), arguments);
            if (!start.waitForFinished(60000))
                return QStringLiteral("still running");
            return QString::fromUtf8(start.readAll()).trimmed();
        };
        QCOMPARE(later({"page.html"}), "EXIT 0");
        QTRY_VERIFY2_WITH_TIMEOUT(says("OPEN project=[] tabs=[page.html]"), qPrintable(shown), 20000);
        QTRY_VERIFY2_WITH_TIMEOUT(says("FRONT minimized=0"), qPrintable(shown), 20000);

        QCOMPARE(later({files + "site.qpj"}), "EXIT 0");
        QTRY_VERIFY2_WITH_TIMEOUT(says("OPEN project=[" + files + "site.qpj] tabs=[]"), qPrintable(shown), 20000);

        const QString alone = later({});
        QVERIFY2(alone.startsWith("BOX over the splash=0: Quillomatic is already running!\nEXIT 0"), qPrintable(alone));

        testsupport::writeFile(stop, "");
        QVERIFY(running.waitForFinished(60000));
        shown += QString::fromUtf8(running.readAll());
        QVERIFY2(shown.endsWith("EXIT 0\n"), qPrintable(shown));
        QVERIFY2(!shown.contains("QT MESSAGE") && !shown.contains("BOX"), qPrintable(shown));
    }
};

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsSet(kChild))
        return child(argc, argv);
    QApplication app(argc, argv);
    TestStartUp test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_start_up.moc"
