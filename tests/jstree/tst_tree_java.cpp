#include "PromptScript.h"
#include "tests/support/Suites.h"

#include "jstree/JsItems.h"
#include "jstree/Launchers.h"
#include "tests/support/RecordingEditor.h"
#include "tests/support/ScriptedUi.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

using testsupport::RecordingEditor;
using testsupport::ScriptedUi;

namespace {

const commands::Registry::Tree& treeJava(const commands::Registry& registry) {
    for (const commands::Registry::Tree& tree : registry.trees())
        if (tree.name == QLatin1String("TreeJava"))
            return tree;
    throw std::logic_error("TreeJava is not registered");
}

int depth(const QTreeWidgetItem* node) {
    int d = 0;
    for (; node->parent(); node = node->parent())
        ++d;
    return d;
}

} // namespace

// The JavaScript tree as the main window gets it from the registry.
class TestTreeJava : public QObject {
    Q_OBJECT

    commands::Registry registry_;

private slots:
    void initTestCase() { jstree::registerLaunchers(registry_); }

    // Filled in table order, so a node's absolute index is its row.
    void filledTree() {
        QTreeWidget tree;
        treeJava(registry_).fill(tree);
        treeJava(registry_).fill(tree); // refilling replaces
        QCOMPARE(tree.topLevelItemCount(), 32);
        const std::vector<jstree::JsItem>& items = jstree::javaScriptItems();
        size_t index = 0;
        for (QTreeWidgetItemIterator it(&tree); *it; ++it, ++index) {
            QVERIFY(index < items.size());
            QCOMPARE((*it)->text(0), QLatin1String(items[index].text));
            QCOMPARE(depth(*it), items[index].depth);
        }
        QCOMPARE(index, items.size());
    }

    void doubleClick() {
        RecordingEditor editor;
        ScriptedUi ui;
        commands::Context context(editor);
        auto click = [&](int index) {
            context.nodeIndex = index;
            treeJava(registry_).doubleClick(context);
        };

        click(8);
        ui.expectDialog(answer({"hi"}), "FormJava4");
        click(6);
        // Nothing to insert leaves the selection where it was; the editor
        // takes the focus back all the same.
        click(0);
        ui.expectDialog(leaveWith(Leave::Cancel), "FormJava4");
        click(6);
        const QList<RecordingEditor::Call> expected = {{"InsertText", {"document.clear();\r\n"}},
                                                       {"InsertText", {"alert(\"hi\");\r\n"}},
                                                       {"FocusEditor", {}},
                                                       {"FocusEditor", {}}};
        QCOMPARE(editor.calls, expected);
    }

    // The window's "open" node reaches the window-open builder, which offers
    // the URL history of the window the command runs in.
    void windowOpenUsesTheWindowsHistory() {
        RecordingEditor editor;
        editor.urls = {QStringLiteral("site.html")};
        RecordingEditor elsewhere; // installed last, so the one found without the context
        elsewhere.urls = {QStringLiteral("wrong.html")};
        ScriptedUi ui;
        commands::Context context(editor);
        context.nodeIndex = 256;
        ui.expectDialog([](QDialog& d) {
            d.findChild<QLineEdit*>(QStringLiteral("EditVar"))->setText(QStringLiteral("w"));
            d.findChild<QComboBox*>(QStringLiteral("UrlBox"))->setCurrentIndex(0);
            d.findChild<QPushButton*>(QStringLiteral("ButOK"))->click();
            return d.result();
        }, QStringLiteral("FormJava6"));
        treeJava(registry_).doubleClick(context);
        const QList<RecordingEditor::Call> expected = {
            {"InsertText", {"w = window.open(\"site.html\", \"\", \"\");\r\n"}}};
        QCOMPARE(editor.calls, expected);
        QVERIFY(elsewhere.calls.isEmpty());
    }
};

OLV_TEST_MAIN(TestTreeJava)
#include "tst_tree_java.moc"
