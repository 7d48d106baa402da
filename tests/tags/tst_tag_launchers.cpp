/*
 * Runs the launchers that tags::registerLaunchers puts in a commands::Registry over a
 * RecordingEditor, then compares the calls the editor records. The launchers are the HTML tree's
 * double-click and the HB1 to HB6 buttons. Plain tags go straight into the document in place of
 * the selection, while a group node or a cancelled Assistant only gives the editor its focus.
 */
#include "tags/Launchers.h"
#include "tests/support/RecordingEditor.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/Suites.h"

#include <QDialog>
#include <QTest>

using testsupport::RecordingEditor;
using testsupport::ScriptedUi;
using Call = RecordingEditor::Call;

class TestTagLaunchers : public QObject {
    Q_OBJECT

private:
    // Filled once in initTestCase and shared by every test below.
    commands::Registry registry_;

    // Runs handler ("TreeHTML" for a double-click on node) over editor.
    void run(RecordingEditor& editor, const QString& handler, const QString& selection,
             int node = -1) {
        commands::Context c(editor);
        c.selectedText = selection;
        c.nodeIndex = node;
        // The tree's double-click goes through the registry's first tree, the only one it holds;
        // any other name is looked up as a button.
        if (handler == QLatin1String("TreeHTML"))
            registry_.trees().first().doubleClick(c);
        else
            registry_.find(handler)->launcher(c);
    }

private slots:
    void initTestCase() { tags::registerLaunchers(registry_); }

    // What a double-click or a button hands to the document: the finished
    // tag in place of the selection, or nothing but the focus.
    void launch_data() {
        QTest::addColumn<QString>("handler");
        QTest::addColumn<int>("node");
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QList<Call>>("calls");
        const auto inserted = [](const char* text) { return QList<Call>{{"InsertText", {text}}}; };
        QTest::newRow("tree: Bold") << "TreeHTML" << 10 << "word" << inserted("<B>word</B>");
        // An empty selection still gets both the start and the end tag.
        QTest::newRow("tree: Bold, nothing selected") << "TreeHTML" << 10 << "" << inserted("<B></B>");
        QTest::newRow("tree: group node") << "TreeHTML" << 9 << "word"
                                          << QList<Call>{{"FocusEditor", {}}};
        QTest::newRow("HB1 Strike") << "HB1Click" << -1 << "w" << inserted("<STRIKE>w</STRIKE>");
        QTest::newRow("HB2 Underline") << "HB2Click" << -1 << "w" << inserted("<U>w</U>");
        QTest::newRow("HB3 Bold") << "HB3Click" << -1 << "w" << inserted("<B>w</B>");
        QTest::newRow("HB4 Italics") << "HB4Click" << -1 << "w" << inserted("<I>w</I>");
        QTest::newRow("HB5 Center") << "HB5Click" << -1 << "w" << inserted("<CENTER>w</CENTER>");
        // HB6 has no end tag, so the break lands after the selection, or alone at the caret.
        QTest::newRow("HB6 Break after the word") << "HB6Click" << -1 << "w" << inserted("w<BR>");
        QTest::newRow("HB6 Break at the caret") << "HB6Click" << -1 << "" << inserted("<BR>");
    }
    void launch() {
        QFETCH(QString, handler);
        QFETCH(int, node);
        QFETCH(QString, selection);
        QFETCH(QList<Call>, calls);
        RecordingEditor editor;
        ScriptedUi ui; // no dialog may show
        run(editor, handler, selection, node);
        QCOMPARE(editor.calls, calls);
    }

    // 114 is TABLE, a tag that opens the Assistant; rejecting it writes no InsertText and leaves
    // only the focus call.
    void cancelledAssistantWritesNothing() {
        RecordingEditor editor;
        ScriptedUi ui;
        ui.expectDialog(
            [](QDialog& form) {
                form.reject();
                return form.result();
            },
            QStringLiteral("AttForm"));
        run(editor, QStringLiteral("TreeHTML"), QStringLiteral("word"), 114);
        QCOMPARE(editor.calls, QList<Call>({{"FocusEditor", {}}}));
    }
};

OLV_TEST_MAIN(TestTagLaunchers)
#include "tst_tag_launchers.moc"
