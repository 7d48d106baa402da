#pragma once

// The lists that the style dialogs' value boxes offer. They only help the
// author: a box stays editable and its text, picked or typed, is what is
// written. Entries carry their unit ("12pt", "40px", "50%").

#include <QStringList>

#include <vector>

class QComboBox;

namespace styles {

enum class ValueList {
    None,
    // series
    Points,          // 8pt to 36pt in steps of 2
    Percentages,     // 10% to 200% in steps of 10
    PixelsWithAuto,  // auto, 10px to 100px by 10, 120px to 200px by 20
    Pixels,          // the same lengths without auto
    AutoPercentages, // auto, then the percentages
    LineNumbers,     // 1.0 to 3.0 in steps of 0.2, one decimal
    BorderWidths,    // 1px to 10px
    // font sizes and families
    AbsoluteSizes,
    RelativeSizes,
    ScreenFonts, // the display's families, sorted alphabetically
    GenericFamilies,
    // fixed keyword lists
    FontWeights,
    FontStyles,
    TextDecorations,
    TextTransforms,
    TextAlignments,
    BorderStyles,
    Floats,
    Clears,
    Displays,
    WhiteSpaces,
    ListItemTypes,
};

QStringList entries(ValueList list);

// One position of a list's switch: a radio button, or the checked state of
// a check box, and the list it offers.
struct SwitchPosition {
    const char* name;    // the control's objectName: "RadioAbs"
    const char* caption; // "Absolute"
    ValueList list;
};

// The control group that chooses which entries one or more value boxes
// offer. Radio buttons: the first is checked when the dialog opens. A
// check box (checkBox true) has one position, its checked state; unchecked
// it offers uncheckedList.
struct ListSwitch {
    std::vector<const char*> boxes; // the value boxes it fills, in order
    std::vector<SwitchPosition> positions;
    // A group box of its own with this caption; nullptr: the switch stands
    // in the group of its first box.
    const char* group = nullptr;
    bool checkBox = false;
    ValueList uncheckedList = ValueList::None;
};

// Puts entries into box's list in place of its old ones; the text in the
// box's edit field stays as it was, whether typed or picked.
void refill(QComboBox& box, const QStringList& entries);

} // namespace styles
