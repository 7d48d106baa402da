#include "tests/support/Files.h"
#include "tests/support/Requirements.h"
#include "tests/support/Sound.h"
#include "tests/support/SoundServer.h"
#include "tests/support/TiedProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

// Quillomatic as the build makes it, started with a page as the author
// starts it, with a PulseAudio server of the test's own for its sound. A
// plugin (Drive.cpp) drives it from inside: it previews a long sound in
// the Sound Wizard, cancels the wizard, types into the page and closes the
// program, saying Yes to saving the page. Meanwhile the test ends the
// server while the sound plays, and waits until the player's process has
// ended with it (it plays in a process of its own), or leaves the server
// running. However it went, the program ends as a program does, its
// libraries taken down, and its page and settings are on disk.

namespace {

// Far more than the program takes to close, on any machine; a program
// that does not end by then never will.
constexpr int kEndsWithinMs = 60000;

const QByteArray kPage = "<html><body><p>Sound</p></body></html>\r\n";

} // namespace

class TestSoundExit : public QObject {
    Q_OBJECT

private slots:
    void endsAfterItsSoundServer_data() {
        QTest::addColumn<bool>("serverEnds");
        QTest::addColumn<bool>("busy"); // the window's thread, while the server ends
        QTest::addColumn<QString>("close");
        QTest::newRow("server ends while the window is busy, window closed") << true << true << "window";
        QTest::newRow("server ends, File > Exit") << true << false << "exit";
        QTest::newRow("server stays, window closed") << false << false << "window";
    }
    void endsAfterItsSoundServer() {
        QFETCH(bool, serverEnds);
        QFETCH(bool, busy);
        QFETCH(QString, close);
        OLV_REQUIRE_INSTALLED(testsupport::SoundServer::installed(), "pulseaudio is not installed");
        QTemporaryDir dir;
        testsupport::SoundServer server(dir.filePath("server"));
        QVERIFY2(server.running(), qPrintable(server.said()));
        const QString sound = dir.filePath("tone.wav");
        const QString page = dir.filePath("page.htm");
        const QString report = dir.filePath("report.txt");
        const QString goOn = dir.filePath("go-on");
        testsupport::writeFile(sound, testsupport::waveFile(60000));
        testsupport::writeFile(page, kPage);
        QVERIFY(QDir(dir.path()).mkpath("runtime"));
        QFile::setPermissions(dir.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", dir.path());
        env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
        env.insert("XDG_DATA_HOME", dir.filePath("data"));
        env.insert("XDG_CACHE_HOME", dir.filePath("cache"));
        env.insert("XDG_RUNTIME_DIR", dir.filePath("runtime"));
        env.insert("PULSE_SERVER", server.address());
        env.insert("QT_PLUGIN_PATH", OLV_DRIVE_PLUGINS);
        env.insert("QT_QPA_GENERIC_PLUGINS", "olvsounddrive");
        env.insert("OLV_SOUND_REPORT", report);
        env.insert("OLV_SOUND_FILE", sound);
        env.insert("OLV_SOUND_GO_ON", goOn);
        env.insert("OLV_SOUND_CLOSE", close);
        if (busy)
            env.insert("OLV_SOUND_BUSY", "1");
        if (serverEnds)
            env.insert("OLV_SOUND_TOLD", "1");
        QProcess program;
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(qEnvironmentVariable("OLV_BIN_DIR") + "/quillomatic", {page});
        QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
        QString shown;
        const auto said = [&] {
            shown += QString::fromLocal8Bit(program.readAll());
            return QString::fromUtf8(testsupport::readFile(report)) + "\n---\n" + shown;
        };
        // Ends the program when a check fails before it could end itself.
        struct Ending {
            QProcess& program;
            ~Ending() {
                if (program.state() != QProcess::NotRunning) {
                    program.kill();
                    program.waitForFinished();
                }
            }
        } ending{program};

        QTRY_VERIFY2_WITH_TIMEOUT(said().startsWith("played\n"), qPrintable(said()), kEndsWithinMs);
        QTRY_VERIFY2_WITH_TIMEOUT(server.playing(), qPrintable(said()), kEndsWithinMs);
        const QString player = QFileInfo(qEnvironmentVariable("OLV_BIN_DIR") + "/soundplayer").canonicalFilePath();
        const QList<int> playing = testsupport::childrenRunning(int(program.processId()), player);
        QVERIFY2(playing.size() == 1, qPrintable(said()));
        if (serverEnds) {
            server.kill();
            QTRY_VERIFY2_WITH_TIMEOUT(!testsupport::alive(playing.first()), qPrintable(said()), kEndsWithinMs);
        }
        testsupport::writeFile(goOn, "");

        QVERIFY2(program.waitForFinished(kEndsWithinMs), qPrintable("It hangs:\n" + said()));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QVERIFY2(program.exitCode() == 0, qPrintable(said()));
        QStringList done = QString::fromUtf8(testsupport::readFile(report)).split('\n', Qt::SkipEmptyParts);
        QVERIFY2(done.removeAll("teardown") == 1, qPrintable(said()));
        if (serverEnds)
            QVERIFY2(done.filter("box The sound file cannot be played here: " + sound
                                 + " The sound output failed while playing: ")
                             .size()
                         == 1,
                     qPrintable(said()));
        // Closed, after saying Yes to saving the page.
        QVERIFY2(done.size() >= 2 && done[done.size() - 2] == "closing" && done.last().startsWith("box ")
                     && done.last().contains("page.htm"),
                 qPrintable(said()));
        QCOMPARE(testsupport::readFile(page), "e" + kPage);
        const QSettings settings(dir.filePath("config/Olvendra/Quillomatic.conf"), QSettings::IniFormat);
        QVERIFY2(settings.contains("Settings/Window") && settings.contains("Toolbars/State"),
                 qPrintable(settings.allKeys().join(' ')));
    }
};

QTEST_GUILESS_MAIN(TestSoundExit)
#include "tst_sound_exit.moc"
