// The eight full rule dialogs as data: each one's value controls in
// writing order, their group boxes and labels, and the switches that
// choose what their lists offer.

#include "styles/RuleDialog.h"

namespace styles {

namespace {

using L = ValueList;

// A value box; group opens a new group box, nullptr keeps the last one.
ValueControl box(const char* group, const char* name, const char* property,
                 L list = L::None, const char* label = nullptr) {
    // The aggregate follows ValueControl's field order: name, property, list, group, label, kind,
    // button. No button means addControl stretches the box to the grid's last column.
    return {name, property, list, group, label, ControlKind::ValueBox, nullptr};
}

// This is for the colour and image edits. Only value boxes take a list, and button is the
// objectName of the "..." widget that addControl puts in column 3.
ValueControl edit(const char* group, ControlKind kind, const char* name, const char* property,
                  const char* button) {
    return {name, property, L::None, group, nullptr, kind, button};
}

// The margin and padding dialogs' five value boxes: the whole box, then
// its sides.
constexpr std::array<const char*, 5> kSideBoxes = {"ComboMargin", "ComboMargin1", "ComboMargin2", "ComboMargin3",
                                                   "ComboMargin4"};

// The five boxes, each in a group of its own.
std::vector<ValueControl> sideBoxes(const std::array<const char*, 5>& groups, const BoxSides& properties) {
    std::vector<ValueControl> boxes;
    // groups[k] and properties[k] are paired with kSideBoxes[k]. Every group caption given is
    // non-null, so each box opens its own group box.
    for (size_t k = 0; k < kSideBoxes.size(); ++k)
        boxes.push_back(box(groups[k], kSideBoxes[k], properties[k]));
    return boxes;
}

// The unit switch over all five.
ListSwitch boxLengths(L pixels) {
    // One switch serves all five boxes. Its "Unit Type" group gives it a group box placed after
    // the boxes' groups, and choosing Percentage refills all five lists while their texts stay.
    return {{kSideBoxes.begin(), kSideBoxes.end()},
            {{"RadioPoint", "Pixels", pixels}, {"RadioPercent", "Percentage", L::Percentages}},
            "Unit Type"};
}

std::vector<RuleDialogDesc> makeRuleTable() {
    std::vector<RuleDialogDesc> t;
    // Weight opens a group that Style joins, since Style's group is nullptr, and both carry
    // labels. The size switch has four radios laid two to a row. The family switch is a check box
    // with no group, so it stands in "Family" above ComboFamily: checked it offers the generic
    // families, unchecked the screen fonts.
    t.push_back({"FormFontProp", "Dynamic HTML - Font Properties", "IDH_fontprop",
                 {box("Size", "ComboSize", "font-size"),
                  box("Family", "ComboFamily", "font-family"),
                  box("Weight and Style", "ComboWeight", "font-weight", L::FontWeights, "Weight:"),
                  box(nullptr, "ComboStyle", "font-style", L::FontStyles, "Style:")},
                 {{{"ComboSize"},
                   {{"RadioAbs", "Absolute", L::AbsoluteSizes},
                    {"RadioRel", "Relative", L::RelativeSizes},
                    {"RadioPoint", "Point Size", L::Points},
                    {"RadioPercent", "Percentage", L::Percentages}}},
                  {{"ComboFamily"},
                   {{"CheckFamily", "Guaranteed Generics", L::GenericFamilies}},
                   nullptr,
                   true,
                   L::ScreenFonts}}});
    // The indent switch's buttons need names of their own ("RadioPointI"). Buttons are looked up
    // by objectName with findChild, so a repeated name would resolve both switches to one button.
    t.push_back({"FormTextProp", "Dynamic HTML - Text Properties", "IDH_textprop",
                 {box("Line Height", "ComboSize", "line-height"),
                  box("Indent", "ComboIndent", "text-indent"),
                  box("Decoration", "ComboDec", "text-decoration", L::TextDecorations),
                  box("Transform", "ComboTrans", "text-transform", L::TextTransforms),
                  box("Alignment", "ComboAlign", "text-align", L::TextAlignments)},
                 {{{"ComboSize"},
                   {{"RadioRel", "Number", L::LineNumbers},
                    {"RadioPoint", "Point Size", L::Points},
                    {"RadioPercent", "Percentage", L::Percentages}}},
                  {{"ComboIndent"},
                   {{"RadioPointI", "Point Size", L::Points},
                    {"RadioPercentI", "Percentage", L::Percentages}}}}});
    // The margin boxes can offer auto through the Pixels position.
    t.push_back({"FormMarginProp", "Dynamic HTML - Margin Properties", "IDH_margprop",
                 sideBoxes({"All Margins", "Left Margin", "Top Margin", "Right Margin", "Bottom Margin"},
                           kMarginSides),
                 {boxLengths(L::PixelsWithAuto)}});
    // Padding takes no auto: a browser drops "padding:auto" whole.
    t.push_back({"FormPadProp", "Dynamic HTML - Padding Properties", "IDH_padprop",
                 sideBoxes({"All Paddings", "Left Padding", "Top Padding", "Right Padding", "Bottom Padding"},
                           kPaddingSides),
                 {boxLengths(L::Pixels)}});
    // This dialog has no switches, so each list is fixed. The four side boxes share the group
    // opened by "Border Widths" and are told apart by their labels. The colour edit opens its own
    // group.
    t.push_back({"FormBorderProp", "Dynamic HTML - Border Properties", "IDH_bordprop",
                 {box("Border Widths", "ComboBorder", "border-width", L::BorderWidths, "All Borders:"),
                  box(nullptr, "ComboBorder1", "border-left-width", L::BorderWidths, "Left Border:"),
                  box(nullptr, "ComboBorder2", "border-top-width", L::BorderWidths, "Top Border:"),
                  box(nullptr, "ComboBorder3", "border-right-width", L::BorderWidths, "Right Border:"),
                  box(nullptr, "ComboBorder4", "border-bottom-width", L::BorderWidths, "Bottom Border:"),
                  box("Border Style", "ComboStyle", "border-style", L::BorderStyles),
                  edit("Border Color", ControlKind::ColorEdit, "EditColor", "border-color", "ButColor")},
                 {}});
    // The width switch stands in the Width group above its box. Both of its lists begin with auto.
    t.push_back({"FormGeneralProp", "Dynamic HTML - General Properties", "IDH_genprop",
                 {box("Width", "ComboMargin", "width"),
                  box("Alignment / Float", "ComboAlign", "float", L::Floats),
                  box("Clear", "ComboClear", "clear", L::Clears)},
                 {{{"ComboMargin"},
                   {{"RadioPoint", "Pixels", L::PixelsWithAuto},
                    {"RadioPercent", "Percentage", L::AutoPercentages}}}}});
    // The three edits each open a group. declarations marks the image edit's value as a URL and
    // the colours as plain.
    t.push_back({"FormBackProp", "Dynamic HTML - Foreground/Background Properties", "IDH_backprop",
                 {edit("Foreground Color", ControlKind::ColorEdit, "EditFore", "color", "ButFore"),
                  edit("Background Color", ControlKind::ColorEdit, "EditBack", "background-color", "ButBack"),
                  edit("Background Image", ControlKind::ImageEdit, "EditImg", "background-image", "ButImg")},
                 {}});
    // Only fixed lists here, with no switches.
    t.push_back({"FormClassProp", "Dynamic HTML - Classification Properties", "IDH_classprop",
                 {box("Display", "ComboDisplay", "display", L::Displays),
                  box("White Space", "ComboSpace", "white-space", L::WhiteSpaces),
                  box("List Item", "ComboList", "list-style-type", L::ListItemTypes)},
                 {}});
    return t;
}

} // namespace

const std::vector<RuleDialogDesc>& ruleDialogs() {
    // The table is built once, on the first call, as a function-local static. The references and
    // spans that dialogs keep into it stay valid until the program ends.
    static const std::vector<RuleDialogDesc> table = makeRuleTable();
    return table;
}

} // namespace styles
