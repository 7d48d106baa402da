// The sound player: where its program comes from (beside the program, or
// the folder a test names, and nowhere else), what it reports, and its
// processes, which end with the player and with the program, and whose
// end during play is told.

#include "platform/SoundPlayer.h"
#include "platform/sound/SoundLines.h"
#include "tests/support/Files.h"
#include "tests/support/Requirements.h"
#include "tests/support/Sound.h"
#include "tests/support/SoundServer.h"
#include "tests/support/Suites.h"
#include "tests/support/TiedProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

// The player's program in folder.
QString programIn(const QString& folder) {
    return QDir(folder).filePath(QStringLiteral("soundplayer"));
}

// The processes this one started that run program.
QList<int> childrenRunning(const QString& program) {
    return testsupport::childrenRunning(::getpid(), program);
}

using testsupport::alive;

// Far more than a process takes to start, play or end on any machine.
constexpr int kLongMs = 60000;

// The suite run as a program that previews a file and is killed after
// saying its player's process: OLV_SOUND_HOLD names the file.
const char kHold[] = "OLV_SOUND_HOLD";

int holdAndDie(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    platform::setSoundPlayerFolder(qEnvironmentVariable("OLV_BIN_DIR"));
    QString error;
    const std::unique_ptr<platform::SoundPlayer> player = platform::makeSoundPlayer(error);
    if (!player)
        return 1;
    player->setSource(qEnvironmentVariable(kHold));
    const QString program = QFileInfo(programIn(qEnvironmentVariable("OLV_BIN_DIR"))).canonicalFilePath();
    if (!QTest::qWaitFor([&] { return !childrenRunning(program).isEmpty(); }, kLongMs))
        return 1;
    std::printf("%d\n", childrenRunning(program).first());
    std::fflush(stdout);
    std::getchar(); // until the test says
    ::kill(::getpid(), SIGKILL); // no destructor runs
    return 1;
}

// A player from the programs' folder (OLV_BIN_DIR) with a file of the
// bytes given open, and what it reported.
struct Opened {
    QTemporaryDir dir;
    QString file;
    QStringList reasons;
    std::unique_ptr<platform::SoundPlayer> player;

    Opened(const QString& name, const QByteArray& bytes) : file(dir.filePath(name)) {
        testsupport::writeFile(file, bytes);
        platform::setSoundPlayerFolder(qEnvironmentVariable("OLV_BIN_DIR"));
        QString error;
        player = platform::makeSoundPlayer(error);
        if (!player) {
            qWarning("%s", qPrintable(error));
            return;
        }
        player->onFailure = [this](const QString& reason) { reasons << reason; };
        player->setSource(file);
    }
};

} // namespace

class TestSoundPlayer : public QObject {
    Q_OBJECT
    // Where the build puts the programs and the player beside them.
    const QString programs_ = qEnvironmentVariable("OLV_BIN_DIR");
    const QString program_ = QFileInfo(programIn(programs_)).canonicalFilePath();

private slots:
    void initTestCase() {
        testsupport::hideSoundServer();
        QVERIFY2(!program_.isEmpty(), qPrintable(programIn(programs_)));
    }
    void cleanup() {
        platform::setSoundPlayerFolder(QString());
        testsupport::hideSoundServer();
    }

    // This suite is a program without the player beside it, built in the
    // same tree as one that has it: it gets no player, and a reason.
    void nothingFromOutsideTheProgramsFolder() {
        QVERIFY(!QFile::exists(programIn(QCoreApplication::applicationDirPath())));
        QString error;
        QVERIFY(!platform::makeSoundPlayer(error));
        QVERIFY2(error.startsWith(QStringLiteral("The sound player cannot be loaded: ")
                                  + programIn(QCoreApplication::applicationDirPath()) + QStringLiteral(": no such file")),
                 qPrintable(error));
    }

    // The folder named is the one used, each time a player is made; its
    // process goes with the player.
    void fromTheFolderNamed() {
        Opened chime(QStringLiteral("chime.wav"), testsupport::waveFile(2000));
        QVERIFY(chime.player);
        QVERIFY(QTest::qWaitFor([&] { return childrenRunning(program_).size() == 1; }, kLongMs));
        const int pid = childrenRunning(program_).first();
        chime.player.reset();
        QVERIFY(!alive(pid));
        QVERIFY(chime.reasons.isEmpty());

        platform::setSoundPlayerFolder(chime.dir.path());
        QString error;
        QVERIFY(!platform::makeSoundPlayer(error));
        QVERIFY2(error.contains(programIn(chime.dir.path())), qPrintable(error));

        platform::setSoundPlayerFolder(QString()); // the program's own again
        error.clear();
        QVERIFY(!platform::makeSoundPlayer(error));
        QVERIFY(!error.isEmpty());
    }

    // A file that is no sound, whose name a shell or an option parser
    // would take apart, reaches the player as it is and is reported.
    void unplayableFileIsReported() {
        Opened noise(QStringLiteral("-x $(true)\nnoise.wav"), QByteArray(4096, 'x'));
        platform::SoundPlayer* player = noise.player.get();
        QVERIFY(player);
        QVERIFY(QTest::qWaitFor([&] { return !noise.reasons.isEmpty(); }, kLongMs));
        QCOMPARE(player->whyNotPlayable(), noise.reasons.first());
        QVERIFY(player->hasSource());
        const QList<int> children = childrenRunning(program_);
        QCOMPARE(children.size(), 1);
        QCOMPARE(testsupport::readFile(QStringLiteral("/proc/%1/cmdline").arg(children.first())).split('\0').value(1),
                 QFile::encodeName(noise.file));
        player->setSource(QString());
        QVERIFY(!player->hasSource());
        QVERIFY(player->whyNotPlayable().isEmpty());
        QVERIFY(childrenRunning(program_).isEmpty());
    }

    // With no sound output (no sound server), Play says why and plays
    // nothing, as often as it is pressed.
    void noOutputIsReported() {
        Opened chime(QStringLiteral("chime.wav"), testsupport::waveFile(2000));
        platform::SoundPlayer* player = chime.player.get();
        QVERIFY(player);
        const QStringList& reasons = chime.reasons;
        const QString none = QStringLiteral("No sound output is available on this system.");
        for (int press = 1; press <= 2; ++press) {
            player->play();
            QVERIFY(QTest::qWaitFor([&] { return reasons.size() == press; }, kLongMs));
            QCOMPARE(reasons.last(), none);
            QVERIFY(!player->isPlaying());
        }
        QVERIFY(player->whyNotPlayable().isEmpty()); // the file is fine
    }

    // Its process ending during play (killed, as when it crashes) stops the
    // sound and says why, once; Play then starts another.
    void processEndingInPlayIsTold() {
        OLV_REQUIRE_INSTALLED(testsupport::SoundServer::installed(), "pulseaudio is not installed");
        QTemporaryDir dir;
        testsupport::SoundServer server(dir.filePath(QStringLiteral("server")));
        QVERIFY2(server.running(), qPrintable(server.said()));
        qputenv("PULSE_SERVER", server.address().toUtf8()); // for the processes started now
        Opened tone(QStringLiteral("tone.wav"), testsupport::waveFile(60000));
        platform::SoundPlayer* player = tone.player.get();
        QVERIFY(player);
        const QStringList& reasons = tone.reasons;
        player->play();
        QVERIFY(player->isPlaying());
        QVERIFY2(QTest::qWaitFor([&] { return server.playing(); }, kLongMs), qPrintable(reasons.join('\n')));
        player->pause();
        QVERIFY(!player->isPlaying());
        player->play();
        QVERIFY(player->isPlaying());
        const QList<int> first = childrenRunning(program_);
        QCOMPARE(first.size(), 1);
        ::kill(first.first(), SIGKILL);
        QVERIFY(QTest::qWaitFor([&] { return !reasons.isEmpty(); }, kLongMs));
        QCOMPARE(reasons, QStringList{QStringLiteral("The sound output failed while playing: the sound player stopped: it crashed.")});
        QVERIFY(!player->isPlaying());
        QVERIFY(player->whyNotPlayable().isEmpty());

        player->play();
        QVERIFY(QTest::qWaitFor([&] { return childrenRunning(program_).size() == 1 && server.playing(); }, kLongMs));
        QVERIFY(childrenRunning(program_).first() != first.first());
        QVERIFY(player->isPlaying());
        QCOMPARE(reasons.size(), 1);
        player->stop();
        QVERIFY(!player->isPlaying());
    }

    // A program killed while it previews, its player's process stopped so
    // that it reads no more: that process ends with the program.
    void processEndsWithTheProgram() {
        QTemporaryDir dir;
        const QString chime = dir.filePath(QStringLiteral("chime.wav"));
        testsupport::writeFile(chime, testsupport::waveFile(2000));
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kHold, chime);
        program.setProcessEnvironment(env);
        program.start(QCoreApplication::applicationFilePath(), QStringList());
        QVERIFY(program.waitForReadyRead(kLongMs));
        const int pid = program.readLine().trimmed().toInt();
        QVERIFY(pid > 0 && alive(pid));
        QCOMPARE(::kill(pid, SIGSTOP), 0);
        program.write("\n");
        QVERIFY(program.waitForFinished(kLongMs));
        QVERIFY(QTest::qWaitFor([&] { return !alive(pid); }, kLongMs));
    }

    // What the player and its process say to each other, a line each,
    // whatever the text holds.
    void linesKeepTheirText_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << QString();
        QTest::newRow("plain") << QStringLiteral("The sound output \"Null Output\" cannot be opened.");
        QTest::newRow("breaks and backslashes") << QStringLiteral("a\\nb\nc\r\n\\");
        QTest::newRow("letters") << QStringLiteral("Kein Gerät: «ошибка» 音");
    }
    void linesKeepTheirText() {
        QFETCH(QString, text);
        const QByteArray line = platform::soundlines::line(platform::soundlines::kUnplayable, text);
        QCOMPARE(line.count('\n'), 1);
        QVERIFY(line.endsWith('\n'));
        const platform::soundlines::Line read = platform::soundlines::parse(line);
        QCOMPARE(read.word, QByteArray(platform::soundlines::kUnplayable));
        QCOMPARE(read.text, text);
    }
};

static int soundPlayerMain(int argc, char** argv) {
    if (qEnvironmentVariableIsSet(kHold))
        return holdAndDie(argc, argv);
    QCoreApplication app(argc, argv);
    TestSoundPlayer test;
    return QTest::qExec(&test, argc, argv);
}
OLV_TEST_SUITE_MAIN(soundPlayerMain)

#include "tst_sound_player.moc"
