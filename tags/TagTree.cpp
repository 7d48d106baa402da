/*
 * Builds the tag tree widget from the node table and maps a clicked item back to its table
 * position, which is what the composer and the formatting buttons key on. FillTreeHTML and
 * AbsoluteIndex both walk the tree in the same preorder, so an item's counted index equals its
 * table index only while the tree holds exactly what FillTreeHTML put there.
 */
#include "tags/TagTree.h"

#include "frame/EditorServices.h"
#include "tags/Htmltags.h"
#include "tags/TagTable.h"

#include <QTreeWidget>

namespace tags {

void FillTreeHTML(QTreeWidget& tree) {
    tree.clear();
    QTreeWidgetItem* group = nullptr;
    for (const Node& n : nodes()) {
        const QStringList text{QLatin1String(n.text)};
        // A group becomes the parent of every later node until the next group; nodes before the
        // first group stay top-level.
        if (n.kind == NodeKind::Group)
            tree.addTopLevelItem(group = new QTreeWidgetItem(text));
        else if (group)
            group->addChild(new QTreeWidgetItem(text));
        else
            tree.addTopLevelItem(new QTreeWidgetItem(text));
    }
}

namespace {

int subtreeSize(const QTreeWidgetItem& item) {
    int size = 1;
    for (int i = 0; i < item.childCount(); ++i)
        size += subtreeSize(*item.child(i));
    return size;
}

} // namespace

// With top items doctype (1 node), a group holding 3 tags (4 nodes) and a second group at index 5,
// that group's second child counts 5 + 1 + 1 = 7.
int AbsoluteIndex(const QTreeWidgetItem& item) {
    const QTreeWidgetItem* parent = item.parent();
    int index = 0;
    // Every sibling before the item counts with all it holds.
    if (parent) {
        index = AbsoluteIndex(*parent) + 1;
        for (int i = 0; i < parent->childCount() && parent->child(i) != &item; ++i)
            index += subtreeSize(*parent->child(i));
    } else if (const QTreeWidget* tree = item.treeWidget()) {
        for (int i = 0; i < tree->topLevelItemCount() && tree->topLevelItem(i) != &item; ++i)
            index += subtreeSize(*tree->topLevelItem(i));
    }
    return index;
}

void InsertTag(EditorServices& services, int index, const QString& selection, QWidget* parent) {
    const std::optional<QString> text =
        TagComposer().BuildTagText(services, index, selection, parent);
    // No text means the entry gave nothing to write, so the document is left untouched.
    if (text)
        services.InsertText(*text);
}

void InsertBreak(EditorServices& services, const QString& selection) {
    services.InsertText(selection + QStringLiteral("<BR>"));
}

std::span<const FormattingButton> formattingButtons() {
    static constexpr FormattingButton kButtons[] = {
        {"HB1Click", 108}, // Strike
        {"HB2Click", 125}, // Underline
        {"HB3Click", 10},  // Bold
        {"HB4Click", 55},  // Italics
        {"HB5Click", 25},  // Center
    };
    return kButtons;
}

} // namespace tags
