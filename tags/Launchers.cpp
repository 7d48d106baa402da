#include "tags/Launchers.h"

#include "platform/ModalDialog.h"
#include "tags/Htmltags.h"
#include "tags/TagTable.h"

#include <QTreeWidget>

namespace tags {

namespace {

// The document type and the groups at the top, each group's tags under it.
void fillTreeHTML(QTreeWidget& tree) {
    tree.clear();
    // Built apart and handed to the tree at once: each node added to a tree
    // one by one is announced to its view.
    QList<QTreeWidgetItem*> top;
    QTreeWidgetItem* group = nullptr;
    for (const Node& n : nodes()) {
        auto* item = new QTreeWidgetItem(QStringList{QLatin1String(n.text)});
        if (n.kind == NodeKind::Group)
            top.append(group = item);
        else if (group)
            group->addChild(item);
        else
            top.append(item);
    }
    tree.addTopLevelItems(top);
}

// The finished tag of node index replaces the selection. An entry that
// gives nothing to write leaves the document and the selection as they
// were, and the author back in the editor.
void insertTag(const commands::Context& c, int index) {
    const platform::WindowWatch window(c.window);
    const std::optional<QString> text =
        TagComposer().BuildTagText(c.editor, index, c.selectedText, c.window);
    if (window.gone())
        return; // it went during the tag's dialog
    if (text)
        c.editor.InsertText(*text);
    else
        c.editor.FocusEditor();
}

// HB1 to HB5 and the plain tag entry each one wraps the selection in.
struct FormattingButton {
    const char* handler;
    int index;
};
constexpr FormattingButton kFormattingButtons[] = {
    {"HB1Click", 108}, // Strike
    {"HB2Click", 125}, // Underline
    {"HB3Click", 10},  // Bold
    {"HB4Click", 55},  // Italics
    {"HB5Click", 25},  // Center
};

} // namespace

void registerLaunchers(commands::Registry& registry) {
    registry.addTree(QStringLiteral("TreeHTML"), fillTreeHTML,
                     [](const commands::Context& c) { insertTag(c, c.nodeIndex); });
    for (const FormattingButton& b : kFormattingButtons)
        registry.add(QLatin1String(b.handler),
                     [index = b.index](const commands::Context& c) { insertTag(c, index); });
    registry.add(QStringLiteral("HB6Click"), [](const commands::Context& c) {
        c.editor.InsertText(c.selectedText + QStringLiteral("<BR>"));
    });
}

} // namespace tags
