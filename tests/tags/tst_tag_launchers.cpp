#include "tags/TagTree.h"
#include "tests/support/RecordingEditor.h"
#include "tests/support/ScriptedUi.h"

#include <QDialog>
#include <QTest>

using testsupport::RecordingEditor;
using testsupport::ScriptedUi;
using Call = RecordingEditor::Call;

class TestTagLaunchers : public QObject {
    Q_OBJECT

private slots:
    // What a double-click or a button hands to the document: the finished
    // tag in place of the selection, or nothing at all.
    void insertTag_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QList<Call>>("calls");
        QTest::newRow("Bold wraps the word") << 10 << "word"
                                             << QList<Call>{{"InsertText", {"<B>word</B>"}}};
        QTest::newRow("Bold without a selection") << 10 << ""
                                                  << QList<Call>{{"InsertText", {"<B></B>"}}};
        QTest::newRow("group node") << 9 << "word" << QList<Call>{};
        QTest::newRow("outside the tree") << 133 << "word" << QList<Call>{};
    }
    void insertTag() {
        QFETCH(int, index);
        QFETCH(QString, selection);
        QFETCH(QList<Call>, calls);
        RecordingEditor editor;
        ScriptedUi ui; // no dialog may show
        tags::InsertTag(editor, index, selection);
        QCOMPARE(editor.calls, calls);
    }

    void cancelledAssistantWritesNothing() {
        RecordingEditor editor;
        ScriptedUi ui;
        ui.expectDialog([](QDialog& form) {
            form.reject();
            return form.result();
        }, QStringLiteral("AttForm"));
        tags::InsertTag(editor, 114, QStringLiteral("word"));
        QCOMPARE(editor.calls, QList<Call>());
    }

    void breakFollowsTheSelection() {
        RecordingEditor editor;
        tags::InsertBreak(editor, QStringLiteral("word"));
        tags::InsertBreak(editor, QString());
        QCOMPARE(editor.calls,
                 QList<Call>({{"InsertText", {"word<BR>"}}, {"InsertText", {"<BR>"}}}));
    }
};

QTEST_MAIN(TestTagLaunchers)
#include "tst_tag_launchers.moc"
