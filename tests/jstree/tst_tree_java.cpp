#include "PromptScript.h"

#include "jstree/TreeJava.h"
#include "tests/support/RecordingEditor.h"
#include "tests/support/ScriptedUi.h"

#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

using testsupport::RecordingEditor;
using testsupport::ScriptedUi;

namespace {

QTreeWidgetItem* child(QTreeWidgetItem* parent, const QString& text) {
    for (int i = 0; i < parent->childCount(); ++i)
        if (parent->child(i)->text(0) == text)
            return parent->child(i);
    return nullptr;
}

} // namespace

// The JavaScript tree filled from the item table, and its double-click.
class TestTreeJava : public QObject {
    Q_OBJECT
private slots:
    void filledTree() {
        QTreeWidget tree;
        jstree::FillTreeJava(tree);
        jstree::FillTreeJava(tree); // refilling replaces
        QCOMPARE(tree.topLevelItemCount(), 32);
        int nodes = 0;
        for (QTreeWidgetItemIterator it(&tree); *it; ++it)
            QCOMPARE(jstree::TreeJavaIndex(*it), nodes++);
        QCOMPARE(nodes, 554);

        QTreeWidgetItem* array = tree.topLevelItem(5);
        QCOMPARE(array->text(0), "Array Object");
        QTreeWidgetItem* newArray = child(child(array, "Methods"), "New Array()");
        QVERIFY(newArray);
        QCOMPARE(jstree::TreeJavaIndex(newArray), 84);
        QCOMPARE(tree.topLevelItem(27)->text(0), "Applet Object");
        QCOMPARE(tree.topLevelItem(27)->child(0)->childCount(), 0);
        QCOMPARE(jstree::TreeJavaIndex(nullptr), -1);
    }

    void doubleClick() {
        using jstree::TreeJavaDblClick;
        RecordingEditor editor;
        ScriptedUi ui;

        TreeJavaDblClick(editor, false, 6, nullptr); // no document: no dialog either
        TreeJavaDblClick(editor, true, 0, nullptr);
        TreeJavaDblClick(editor, true, -1, nullptr); // no node selected
        QVERIFY(editor.calls.isEmpty());

        TreeJavaDblClick(editor, true, 8, nullptr);
        ui.expectDialog(answer({"hi"}), "FormJava4");
        TreeJavaDblClick(editor, true, 6, nullptr);
        const QList<RecordingEditor::Call> inserted = {{"InsertText", {"document.clear();\r\n"}},
                                                       {"InsertText", {"alert(\"hi\");\r\n"}}};
        QCOMPARE(editor.calls, inserted);

        // Nothing to insert leaves the selection where it was.
        ui.expectDialog(leaveWith(Leave::Cancel), "FormJava4");
        TreeJavaDblClick(editor, true, 6, nullptr);
        QCOMPARE(editor.calls, inserted);
    }
};

QTEST_MAIN(TestTreeJava)
#include "tst_tree_java.moc"
