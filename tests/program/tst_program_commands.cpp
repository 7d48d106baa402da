#include "frame/CommandMap.h"
#include "frame/MDIFrame.h"
#include "frame/app/ProgramLaunchers.h"

#include <QPointer>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace {

// The commands still to be built, by the folder that builds them. Binding
// a launcher takes its name off this list.
const QStringList kStillToBuild = {
    // jswiz
    "JSB5Click", "JSB6Click", "JSB10Click", "JSB16Click",
};

QString listed(QSet<QString> names) {
    QStringList sorted(names.begin(), names.end());
    sorted.sort();
    return sorted.join(QLatin1Char(' '));
}

} // namespace

// Quillomatic's commands with every library's launchers.
class TestProgramCommands : public QObject {
    Q_OBJECT

private slots:
    void unbuiltCommandsAreTheOnesStillToBuild() {
        const QStringList unbuilt = TFrameForm::UnbuiltHandlers();
        const QSet<QString> now(unbuilt.begin(), unbuilt.end());
        const QSet<QString> expected(kStillToBuild.begin(), kStillToBuild.end());
        QCOMPARE(expected.size(), kStillToBuild.size()); // no name listed twice
        QVERIFY2(now == expected, qPrintable("built, but still listed here: " + listed(expected - now)
                                             + "\nunbuilt, but not listed here: " + listed(now - expected)));
    }

    // A launcher under a name that no command has would never run: a typo.
    void everyLauncherBelongsToACommand() {
        QSet<QString> handlers;
        for (const commands::Row& row : commands::table())
            handlers.insert(QLatin1String(row.handler));
        const QStringList registered = programLaunchers().handlers();
        QVERIFY2(handlers.contains(QSet<QString>(registered.begin(), registered.end())),
                 qPrintable(listed(QSet<QString>(registered.begin(), registered.end()) - handlers)));
    }

    // The program's window builds with every library's launchers: each
    // registered tree exists and is filled.
    void windowBuildsWithEveryLauncher() {
        QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        QPointer<TFrameForm> window = new TFrameForm(programLaunchers());
        for (const commands::Registry::Tree& tree : programLaunchers().trees())
            QVERIFY2(!tree.fill || window->findChild<QTreeWidget*>(tree.name)->topLevelItemCount() > 0,
                     qPrintable(tree.name));
        delete window;
    }
};

QTEST_MAIN(TestProgramCommands)
#include "tst_program_commands.moc"
