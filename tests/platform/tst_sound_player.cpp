// Where the sound player's module comes from: beside the program, or the
// folder a test names, and nowhere else.

#include "platform/SoundPlayer.h"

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
};

QTEST_MAIN(TestSoundPlayer)
#include "tst_sound_player.moc"
