#include "platform/ComboBox.h"

#include <QComboBox>

namespace platform {

QComboBox* editableComboBox(QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    // Without a completer the box matches typed text against its items
    // letter for letter when editing ends, and completes nothing inline.
    box->setCompleter(nullptr);
    return box;
}

} // namespace platform
