#pragma once

// The value controls that the full rule dialogs and the quick dialogs
// share: editable value boxes with their lists and list switches, colour
// edits with a "..." button that runs the colour dialog, and the image
// edit with a "..." button that runs the image picker.

#include "styles/CssText.h"
#include "styles/ValueLists.h"

#include <QList>
#include <QObject>
#include <QString>

#include <span>

class EditorServices;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QWidget;

namespace styles {

enum class ControlKind {
    ValueBox,  // an editable drop-down box
    ColorEdit, // an edit and a "..." button for the colour dialog
    ImageEdit, // an edit and a "..." button for the image picker
};

struct ValueControl {
    const char* name;     // objectName: "ComboSize", "EditColor"
    const char* property; // written before the value: "font-size"
    ValueList list = ValueList::None; // a fixed list; a switch fills the others
    const char* group = nullptr; // opens a group box with this caption
    const char* label = nullptr; // caption beside the control
    ControlKind kind = ControlKind::ValueBox;
    const char* button = nullptr; // the "..." button's objectName
};

// Builds the controls as children of owner and keeps their lists filled.
class ValueControls : public QObject {
    Q_OBJECT
public:
    ValueControls(EditorServices& editor, std::span<const ValueControl> controls,
                  std::span<const ListSwitch> switches, QWidget* owner);

    // The controls in group boxes, in order: each control's group, then
    // the switches that have a group of their own.
    QList<QGroupBox*> inGroups();
    // The controls in rows of one grid, switches first (a dialog of one value).
    void inRows(QGridLayout& grid);

    // Tab moves through the controls in the order they were laid out,
    // from before (when given) to after (when given).
    void chainTabOrder(QWidget* before, QWidget* after);

    // Each control's property and text, in order.
    QList<Declaration> declarations() const;

private:
    // The text of the control named name.
    QString text(const char* name) const;
    void fill(const ListSwitch& s);
    void addSwitch(QGridLayout& grid, const ListSwitch& s);
    void addControl(QGridLayout& grid, const ValueControl& c);

    EditorServices& editor_;
    std::span<const ValueControl> controls_;
    std::span<const ListSwitch> switches_;
    QWidget* owner_;
    QList<QWidget*> tabOrder_;
};

} // namespace styles
