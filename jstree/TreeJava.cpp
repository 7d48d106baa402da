#include "jstree/TreeJava.h"

#include "jstree/Javascript.h"
#include "jstree/JsItems.h"

#include "frame/EditorServices.h"

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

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

int TreeJavaIndex(const QTreeWidgetItem* node) {
    if (!node || !node->treeWidget())
        return -1;
    int index = 0;
    for (QTreeWidgetItemIterator it(node->treeWidget()); *it; ++it, ++index)
        if (*it == node)
            return index;
    return -1;
}

void TreeJavaDblClick(EditorServices& editor, bool documentOpen, int index, QWidget* parent) {
    if (!documentOpen)
        return;
    const QString text = JavaScriptComposer(parent).BuildJavaScriptText(index);
    if (!text.isEmpty())
        editor.InsertText(text);
}

} // namespace jstree
