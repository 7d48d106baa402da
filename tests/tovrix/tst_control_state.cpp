// Which of Tovrix's commands are enabled, as a plain function of the
// connection, the selections and a running blocking call.

#include "tests/support/Suites.h"
#include "tovrix/Commands.h"
#include "tovrix/ControlState.h"

#include <QSet>
#include <QTest>

using tovrix::ControlInputs;

namespace {

// The enabled names among a sample of every rule's commands, in a fixed
// order, separated by blanks.
QString enabled(const ControlInputs& in) {
    const QHash<QString, bool> states = tovrix::controlStates(in);
    QStringList on;
    for (const char* name : {"Connect1", "TBQuickConnect", "QuickConnect1", "Disconnect1", "SendCommand1",
                             "TBUpload", "TBDownload", "ViewFile2", "CHMODDirectory1", "RenameDirectory1",
                             "LocalFile1", "ViewLocalFile1"})
        if (states.value(name))
            on << name;
    return on.join(' ');
}

} // namespace

class TestControlState : public QObject {
    Q_OBJECT
private slots:
    void states_data() {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<int>("local");
        QTest::addColumn<int>("files");
        QTest::addColumn<int>("dirs");
        QTest::addColumn<QString>("expected");
        QTest::newRow("at start") << false << false << 0 << 0 << 0 << "Connect1 TBQuickConnect QuickConnect1";
        // Remote selections count for nothing without a connection.
        QTest::newRow("local selection, not connected")
            << false << false << 2 << 1 << 1 << "Connect1 TBQuickConnect QuickConnect1 LocalFile1";
        QTest::newRow("connected, nothing selected")
            << true << false << 0 << 0 << 0 << "QuickConnect1 Disconnect1 SendCommand1";
        QTest::newRow("connected, one of each")
            << true << false << 1 << 1 << 1
            << "QuickConnect1 Disconnect1 SendCommand1 TBUpload TBDownload ViewFile2 CHMODDirectory1 "
               "RenameDirectory1 LocalFile1 ViewLocalFile1";
        QTest::newRow("connected, several of each")
            << true << false << 2 << 2 << 2
            << "QuickConnect1 Disconnect1 SendCommand1 TBUpload TBDownload CHMODDirectory1 LocalFile1";
        // While a blocking call runs only the local commands stay, and
        // Disconnect, which ends the wait.
        QTest::newRow("connected and busy") << true << true << 1 << 1 << 1 << "Disconnect1 LocalFile1 ViewLocalFile1";
        QTest::newRow("connecting") << false << true << 0 << 0 << 0 << "";
    }
    void states() {
        QFETCH(bool, connected);
        QFETCH(bool, busy);
        QFETCH(int, local);
        QFETCH(int, files);
        QFETCH(int, dirs);
        QTEST(enabled({connected, busy, local, files, dirs}), "expected");
    }

    // Every name the rules set is a command of the table, and the commands
    // of the drop-down menus follow their menu-bar twins.
    void rulesNameTableCommands() {
        QSet<QString> names;
        for (const platform::Row& row : tovrix::commandTable())
            names.insert(row.name);
        const QHash<QString, bool> states = tovrix::controlStates({true, false, 1, 1, 1});
        for (auto it = states.cbegin(); it != states.cend(); ++it)
            QVERIFY2(names.contains(it.key()), qPrintable(it.key()));
        for (const ControlInputs& in : {ControlInputs{true, false, 0, 1, 2}, ControlInputs{true, false, 1, 0, 1}}) {
            const QHash<QString, bool> s = tovrix::controlStates(in);
            QCOMPARE(s["RemoteFile3"], s["RemoteFile1"]);
            QCOMPARE(s["RemoteDirectory4"], s["RemoteDirectory2"]);
            QCOMPARE(s["LocalFile4"], s["LocalFile2"]);
        }
    }
};

OLV_TEST_MAIN(TestControlState)
#include "tst_control_state.moc"
