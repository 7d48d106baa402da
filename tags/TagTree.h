#pragma once

// The HTML tag tree of the main window and the formatting buttons: what
// they show and what a double-click or a press writes.

#include <QString>
#include <span>

class EditorServices;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace tags {

// The document type and the groups at the top, each group's tags under it.
void FillTreeHTML(QTreeWidget& tree);
// The item's position counted over every node of its tree from 0 at the
// top, whether or not its parents are expanded.
int AbsoluteIndex(const QTreeWidgetItem& item);

// The finished tag of tree node index replaces the selection; an entry
// that gives nothing to write leaves the document as it was.
void InsertTag(EditorServices& services, int index, const QString& selection,
               QWidget* parent = nullptr);
// HB6: "<BR>" right after the selection.
void InsertBreak(EditorServices& services, const QString& selection);

// HB1 to HB5 and the plain tag entry each one wraps the selection in.
struct FormattingButton {
    const char* handler;
    int index;
};
std::span<const FormattingButton> formattingButtons();

} // namespace tags
