#pragma once

class EditorServices;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace jstree {

// Fills the main window's JavaScript tree with its nodes, replacing what
// it held.
void FillTreeJava(QTreeWidget& tree);

// A node's absolute index: its position over all nodes of its tree, in
// tree order, whether or not its parents are expanded. -1 for no node.
int TreeJavaIndex(const QTreeWidgetItem* node);

// A double-click on the node at index: with a document open, asks for the
// node's values where it needs them and puts its text in place of the
// selection. A node that gives no text (a heading, a cancelled dialog)
// leaves the document and its selection as they were.
void TreeJavaDblClick(EditorServices& editor, bool documentOpen, int index, QWidget* parent);

} // namespace jstree
