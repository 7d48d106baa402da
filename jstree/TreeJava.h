#pragma once

class QTreeWidget;

namespace commands {
struct Context;
}

namespace jstree {

// Fills the main window's JavaScript tree with its nodes, in the order of
// the item table, replacing what it held.
void FillTreeJava(QTreeWidget& tree);

// A double-click on a node of the tree: asks for the node's values where it
// needs them and puts its text in place of the selection. A node that gives
// no text (a heading, a cancelled dialog) leaves the document and its
// selection as they were.
void TreeJavaDblClick(const commands::Context& context);

} // namespace jstree
