#include "frame/CommandMap.h"
#include "frame/MDIFrame.h"
#include "frame/app/ProgramLaunchers.h"
#include "tests/support/Suites.h"

#include <QPointer>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace {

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
    // Every command of the table has its launcher.
    void everyCommandIsBuilt() {
        const QStringList unbuilt = TFrameForm::UnbuiltHandlers();
        QVERIFY2(unbuilt.isEmpty(),
                 qPrintable("no launcher for: " + listed(QSet<QString>(unbuilt.begin(), unbuilt.end()))));
    }

    // A launcher under a name that no command has would never run: a typo.
    void everyLauncherBelongsToACommand() {
        QSet<QString> handlers;
        for (const platform::Row& row : frame::table())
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

OLV_TEST_MAIN(TestProgramCommands)
#include "tst_program_commands.moc"
