// Where the sound player's module comes from: beside the program, or the
// folder a test names, and nowhere else.

#include "platform/SoundPlayer.h"
#include "tests/support/Files.h"
#include "tests/support/Sound.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The module's file in folder.
QString moduleIn(const QString& folder) {
    return QDir(folder).filePath(QStringLiteral("libsoundplayer.so"));
}

// The files of the modules this process has mapped whose name holds
// "soundplayer".
QStringList soundModulesLoaded() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        qFatal("cannot read /proc/self/maps");
    QStringList files;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const qsizetype slash = line.indexOf('/');
        if (slash < 0 || !line.contains("soundplayer"))
            continue;
        const QString file = QString::fromLocal8Bit(line.mid(slash));
        if (!files.contains(file))
            files << file;
    }
    return files;
}

} // namespace

class TestSoundPlayer : public QObject {
    Q_OBJECT
    // Where the build puts the programs and the module beside them.
    const QString programs_ = qEnvironmentVariable("OLV_BIN_DIR");

private slots:
    void initTestCase() {
        testsupport::hideSoundServer();
        QVERIFY2(QFile::exists(moduleIn(programs_)), qPrintable(moduleIn(programs_)));
    }
    void cleanup() { platform::setSoundPlayerFolder(QString()); }

    // This suite is a program without the module beside it, built in the
    // same tree as one that has it: it gets no player, a reason, and no
    // module from the programs' folder. First, as a module once loaded
    // stays.
    void nothingFromOutsideTheProgramsFolder() {
        QVERIFY(!QFile::exists(moduleIn(QCoreApplication::applicationDirPath())));
        QString error;
        QVERIFY(!platform::makeSoundPlayer(error));
        QVERIFY2(error.startsWith(QStringLiteral("The sound player cannot be loaded: ")), qPrintable(error));
        QCOMPARE(soundModulesLoaded(), QStringList());
    }

    // The folder named is the one used, each time a player is made.
    void fromTheFolderNamed() {
        platform::setSoundPlayerFolder(programs_);
        QString error;
        QVERIFY2(platform::makeSoundPlayer(error), qPrintable(error));
        QCOMPARE(soundModulesLoaded(), QStringList{QFileInfo(moduleIn(programs_)).canonicalFilePath()});

        QTemporaryDir empty;
        platform::setSoundPlayerFolder(empty.path());
        error.clear();
        QVERIFY(!platform::makeSoundPlayer(error));
        QVERIFY(!error.isEmpty());

        platform::setSoundPlayerFolder(QString()); // the program's own again
        error.clear();
        QVERIFY(!platform::makeSoundPlayer(error));
        QVERIFY(!error.isEmpty());
    }

    // With no sound output (no sound server), Play says why and plays
    // nothing; the process lives on past the time the media back end
    // would have taken to start sending sound.
    void noOutputIsReported() {
        platform::setSoundPlayerFolder(programs_);
        QString error;
        const std::unique_ptr<platform::SoundPlayer> player = platform::makeSoundPlayer(error);
        QVERIFY2(player, qPrintable(error));
        QStringList reasons;
        player->onFailure = [&reasons](const QString& reason) { reasons << reason; };
        QTemporaryDir dir;
        const QString chime = dir.filePath(QStringLiteral("chime.wav"));
        testsupport::writeFile(chime, testsupport::waveFile(2000));
        player->setSource(chime);
        QTest::qWait(300); // read
        QVERIFY(reasons.isEmpty());
        player->play();
        QCOMPARE(reasons, QStringList{QStringLiteral("No sound output is available on this system.")});
        QTest::qWait(1500);
        QVERIFY(!player->isPlaying());
        player->play(); // as often as the author presses Play
        QCOMPARE(reasons.size(), 2);
        QTest::qWait(500);
        QVERIFY(!player->isPlaying());
    }
};

QTEST_MAIN(TestSoundPlayer)
#include "tst_sound_player.moc"
