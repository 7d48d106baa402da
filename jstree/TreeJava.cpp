#include "jstree/TreeJava.h"

#include "jstree/Javascript.h"
#include "jstree/JsItems.h"

#include "commands/Registry.h"
#include "platform/ModalDialog.h"

#include <QTreeWidget>

#include <vector>

namespace jstree {

void FillTreeJava(QTreeWidget& tree) {
    tree.clear();
    // Built apart and handed to the tree at once: each node added to a tree
    // one by one is announced to its view.
    QList<QTreeWidgetItem*> top;
    // The last node seen at each depth: the parent of the next deeper one.
    std::vector<QTreeWidgetItem*> path;
    for (const JsItem& item : javaScriptItems()) {
        path.resize(size_t(item.depth));
        auto* node = new QTreeWidgetItem(QStringList{QLatin1String(item.text)});
        if (path.empty())
            top.append(node);
        else
            path.back()->addChild(node);
        path.push_back(node);
    }
    tree.addTopLevelItems(top);
}

void TreeJavaDblClick(const commands::Context& context) {
    const platform::WindowWatch window(context.window);
    const QString text = JavaScriptComposer(context.window, &context.editor).BuildJavaScriptText(context.nodeIndex);
    if (window.gone())
        return; // it went during the node's dialog
    if (text.isEmpty())
        context.editor.FocusEditor();
    else
        context.editor.InsertText(text);
}

} // namespace jstree
