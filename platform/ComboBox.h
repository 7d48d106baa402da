#pragma once

class QComboBox;
class QWidget;

namespace platform {

// A combo box that the author may type into and that keeps what is typed
// exactly: picking an item puts the item's text in, but typed text is never
// completed or replaced by the spelling of an item it matches in another
// letter case (Qt does both by default), nor added to the list. Every
// editable combo box of the programs is made here.
QComboBox* editableComboBox(QWidget* parent = nullptr);

} // namespace platform
