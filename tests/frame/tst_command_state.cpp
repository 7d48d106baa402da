/*
 * Tests commandState, which turns six inputs into a CommandState whose enabled, visible and
 * captions maps are keyed by command name. The inputs are a document flag (passed negated),
 * selection, undo, redo, clipboard and project. describe renders a fixed sample of those maps as
 * one string, so each data row is checked as a whole in a single comparison. A second test checks
 * that every name the state uses exists in the command table.
 */
#include "frame/CommandMap.h"
#include "frame/Updatea.h"
#include "tests/support/Suites.h"

#include <QSet>
#include <QTest>

// The command state as a plain function of its inputs.
class TestCommandState : public QObject {
    Q_OBJECT

    // "name=1" enabled, "name=0" disabled, "name=-" left as it is; menus
    // "name=shown" or "name=hidden".
    static QString describe(const CommandState& state) {
        // Only the sample names below are described; others in the state are not compared.
        QStringList parts;
        for (const char* name : {"TbSave", "Save1", "Close1", "CloseAll1", "TbUndo", "Undo1", "TbRedo",
                                 "Redo2", "TbCut", "Cut2", "SearchHelp", "SearchHelp1", "TbPaste",
                                 "Paste1", "HB18", "CJ12", "TbAdd", "SaveProject2"}) {
            const auto it = state.enabled.constFind(name);
            // "-" means the name is absent from enabled, so the state leaves that command as it
            // is. Otherwise the stored bool gives "1" or "0".
            parts << QString(name) + "=" + (it == state.enabled.cend() ? "-" : *it ? "1" : "0");
        }
        for (const char* menu : {"Edit1", "JavaScript1"})
            parts << QString(menu) + "=" + (state.visible.value(menu) ? "shown" : "hidden");
        return parts.join(' ');
    }

private slots:
    void state_data() {
        QTest::addColumn<bool>("document");
        QTest::addColumn<bool>("selection");
        QTest::addColumn<bool>("undo");
        QTest::addColumn<bool>("redo");
        QTest::addColumn<bool>("clipboard");
        QTest::addColumn<bool>("project");
        QTest::addColumn<QString>("expected");
        // With nothing open, the toolbar commands are set to 0 while their menu twins such as
        // Undo1 and Cut2 read "-". TbSave is enabled in every row.
        QTest::newRow("at start")
            << false << false << false << false << false << false
            << "TbSave=1 Save1=0 Close1=0 CloseAll1=0 TbUndo=0 Undo1=- TbRedo=0 Redo2=- TbCut=0 "
               "Cut2=- SearchHelp=- SearchHelp1=0 TbPaste=0 Paste1=- HB18=0 CJ12=0 TbAdd=0 "
               "SaveProject2=0 Edit1=hidden JavaScript1=hidden";
        // What the editor reports counts for nothing without a document.
        QTest::newRow("project, no document")
            << false << true << true << true << true << true
            << "TbSave=1 Save1=0 Close1=0 CloseAll1=1 TbUndo=0 Undo1=- TbRedo=0 Redo2=- TbCut=0 "
               "Cut2=- SearchHelp=- SearchHelp1=0 TbPaste=0 Paste1=- HB18=0 CJ12=0 TbAdd=1 "
               "SaveProject2=1 Edit1=hidden JavaScript1=hidden";
        QTest::newRow("document, nothing to do")
            << true << false << false << false << false << false
            << "TbSave=1 Save1=1 Close1=1 CloseAll1=1 TbUndo=0 Undo1=0 TbRedo=0 Redo2=0 TbCut=0 "
               "Cut2=0 SearchHelp=0 SearchHelp1=1 TbPaste=0 Paste1=0 HB18=1 CJ12=1 TbAdd=0 "
               "SaveProject2=0 Edit1=shown JavaScript1=shown";
        // Compared with the row above, only TbRedo and Redo2 change.
        QTest::newRow("document, redo only")
            << true << false << false << true << false << false
            << "TbSave=1 Save1=1 Close1=1 CloseAll1=1 TbUndo=0 Undo1=0 TbRedo=1 Redo2=1 TbCut=0 "
               "Cut2=0 SearchHelp=0 SearchHelp1=1 TbPaste=0 Paste1=0 HB18=1 CJ12=1 TbAdd=0 "
               "SaveProject2=0 Edit1=shown JavaScript1=shown";
        QTest::newRow("document and project, everything")
            << true << true << true << true << true << true
            << "TbSave=1 Save1=1 Close1=1 CloseAll1=1 TbUndo=1 Undo1=1 TbRedo=1 Redo2=1 TbCut=1 "
               "Cut2=1 SearchHelp=1 SearchHelp1=1 TbPaste=1 Paste1=1 HB18=1 CJ12=1 TbAdd=1 "
               "SaveProject2=1 Edit1=shown JavaScript1=shown";
    }
    void state() {
        QFETCH(bool, document);
        QFETCH(bool, selection);
        QFETCH(bool, undo);
        QFETCH(bool, redo);
        QFETCH(bool, clipboard);
        QFETCH(bool, project);
        QFETCH(QString, expected);
        // The first field takes !document, so it is true when no document is open.
        const CommandState state =
            commandState({!document, selection, undo, redo, clipboard, project});
        QCOMPARE(describe(state), expected);
        // The selection's word in the Help captions goes; the editor
        // pop-up's caption is not the command state's.
        QCOMPARE(state.captions.value("SearchHelp1"), "Search Help");
        // The caption for SearchHelp2 is also fixed.
        QCOMPARE(state.captions.value("SearchHelp2"), "Search Help");
        // The editor pop-up's SearchHelp is not in captions.
        QVERIFY(!state.captions.contains("SearchHelp"));
    }

    // Every command that the state names is one of the window's.
    void namesAreCommands() {
        QSet<QString> known;
        for (const platform::Row& row : frame::table())
            known.insert(row.name);
        // Only the names produced for all-default inputs are checked.
        const CommandState state = commandState({});
        // Names from all three maps are checked alike; a name found in several is checked more
        // than once.
        QStringList names = state.enabled.keys() + state.visible.keys() + state.captions.keys();
        for (const QString& name : names)
            QVERIFY2(known.contains(name), qPrintable(name));
    }
};

OLV_TEST_MAIN(TestCommandState)
#include "tst_command_state.moc"
