#pragma once

#include "styles/ValueControls.h"

#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QString>

#include <optional>
#include <vector>

class EditorServices;
class QPushButton;

namespace styles {

// A word the opener presets in a dialog that serves several commands:
// the caption it gives the dialog and the property it makes OK write.
struct PresetWord {
    const char* word;     // "left"
    const char* caption;  // "Left Margin Properties"
    const char* property; // "margin-left"
};

// What sets one quick dialog apart from the others.
struct QuickDialogDesc {
    enum class Preset { None, BoxSide, ColorTarget };

    const char* name;    // objectName: "FormFontPropSize"
    const char* caption; // nullptr: the opener's preset sets it
    ValueControl value;  // its property is nullptr where a preset word chooses it
    std::vector<ListSwitch> switches;
    const char* emptyMessage;
    Preset preset = Preset::None;
    std::vector<PresetWord> words = {}; // the words of BoxSide or ColorTarget
};

// The twenty-two dialogs.
const std::vector<QuickDialogDesc>& quickDialogs();
// The dialog named name ("FormPadPropAll"); nullptr when none is.
const QuickDialogDesc* quickDialog(const QString& name);

// Where a quick dialog opens: 120 pixels below the main window's top edge,
// centred across its width (outer widths, halves without the fraction).
QPoint quickDialogPosition(const QRect& windowFrame, int dialogWidth);

// A quick dialog: the author picks or types one value and OK puts one
// declaration ("property:value;" and CR LF) in place of the editor's
// selection through InsertStyle, then closes. Every close ends with the
// result Rejected.
class QuickDialog : public QDialog {
    Q_OBJECT
public:
    QuickDialog(EditorServices& editor, const QuickDialogDesc& desc, QWidget* parent = nullptr);

    QPushButton* Button1; // OK
    QPushButton* Button2; // Cancel

    // Presets of the dialogs that serve several commands, set by the
    // opener before it shows the dialog: "all", "left", "top", "right" or
    // "bottom"; "fore" or "back".
    QString BoxSide;
    QString ColorTarget;
    // Sets the preset word of this dialog's kind and the caption that
    // goes with it.
    void preset(const QString& word);

    // The declaration OK writes for the value in the box; nullopt while
    // the box is empty.
    std::optional<QString> declaration() const;

private:
    void Button1Click();

    EditorServices& editor_;
    const QuickDialogDesc& desc_;
    ValueControls* values_;
};

} // namespace styles
