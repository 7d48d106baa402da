#include "jstree/TreeJava.h"

#include "jstree/Javascript.h"
#include "jstree/JsItems.h"

#include "commands/Registry.h"

#include <QTreeWidget>

#include <vector>

namespace jstree {

void FillTreeJava(QTreeWidget& tree) {
    tree.clear();
    // The last node seen at each depth: the parent of the next deeper one.
    std::vector<QTreeWidgetItem*> path;
    for (const JsItem& item : javaScriptItems()) {
        path.resize(size_t(item.depth));
        QTreeWidgetItem* node = path.empty() ? new QTreeWidgetItem(&tree)
                                             : new QTreeWidgetItem(path.back());
        node->setText(0, QLatin1String(item.text));
        path.push_back(node);
    }
}

void TreeJavaDblClick(const commands::Context& context) {
    const QString text = JavaScriptComposer(context.window, &context.editor).BuildJavaScriptText(context.nodeIndex);
    if (text.isEmpty())
        context.editor.FocusEditor();
    else
        context.editor.InsertText(text);
}

} // namespace jstree
