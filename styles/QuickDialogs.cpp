// The twenty-two quick dialogs as data: each one's value control, the
// switch of its list, its message for an empty value and, for those that
// serve several commands, the words their opener presets.

#include "styles/QuickDialog.h"

namespace styles {

namespace {

using L = ValueList;
using Preset = QuickDialogDesc::Preset;

// A value box; with L::None it starts with no list of its own and its switch fills it, and the
// label stays nullptr unless one is given.
ValueControl box(const char* name, const char* property, L list = L::None,
                 const char* label = nullptr) {
    return {name, property, list, nullptr, label, ControlKind::ValueBox, nullptr};
}

// An edit control of the given kind with its button's name; it has no list and no label.
ValueControl edit(ControlKind kind, const char* name, const char* property, const char* button) {
    return {name, property, L::None, nullptr, nullptr, kind, button};
}

// The sides of the box, as the margin, padding and border dialogs name them.
std::vector<PresetWord> sides(const char* all, const char* left, const char* top, const char* right,
                              const char* bottom, const BoxSides& properties) {
    // The order matches BoxSides (all, left, top, right, bottom), so "top" gets properties[2],
    // e.g. "margin-top" from kMarginSides.
    return {{"all", all, properties[0]},
            {"left", left, properties[1]},
            {"top", top, properties[2]},
            {"right", right, properties[3]},
            {"bottom", bottom, properties[4]}};
}

// Builds the table once, in the order quickDialog searches it. Each of the twenty-two names is
// distinct, so every lookup finds its own entry. Each entry gives the name, caption, value
// control, switches, empty message and, where needed, the preset kind with its words.
std::vector<QuickDialogDesc> makeTable() {
    std::vector<QuickDialogDesc> t;
    // The switch names the box ComboSize and four radio buttons, each with a caption and the
    // ValueList it stands for.
    t.push_back({"FormFontPropSize", "Font Size Property", box("ComboSize", "font-size"),
                 {{{"ComboSize"},
                   {{"RadioAbs", "Absolute", L::AbsoluteSizes},
                    {"RadioRel", "Relative", L::RelativeSizes},
                    {"RadioPoint", "Point Size", L::Points},
                    {"RadioPercent", "Percentage", L::Percentages}}}},
                 "You didn't choose a size!"});
    // This switch uses a check box instead of radio buttons and fills in the further ListSwitch
    // fields: nullptr, true and L::ScreenFonts.
    t.push_back({"FormFontPropFamily", "Font Family Property", box("ComboFamily", "font-family"),
                 {{{"ComboFamily"},
                   {{"CheckFamily", "Gauranteed Generics", L::GenericFamilies}},
                   nullptr,
                   true,
                   L::ScreenFonts}},
                 "You didn't choose a family!"});
    // A box given its own list needs no switch, so the switch list is empty ({}); weight, style,
    // decoration and similar dialogs follow this pattern.
    t.push_back({"FormFontPropWeight", "Font Weight Property",
                 box("ComboWeight", "font-weight", L::FontWeights, "Weight:"), {},
                 "You didn't choose a weight!"});
    t.push_back({"FormFontPropStyle", "Font Style Property",
                 box("ComboStyle", "font-style", L::FontStyles, "Style:"), {},
                 "You didn't choose a style!"});
    // The radio names RadioRel and RadioPoint repeat those of the size dialog but carry other
    // captions and lists; each dialog owns its controls, so the names do not clash.
    t.push_back({"FormTextPropLine", "Text Line Height", box("ComboSize", "line-height"),
                 {{{"ComboSize"},
                   {{"RadioRel", "Number", L::LineNumbers},
                    {"RadioPoint", "Point Size", L::Points},
                    {"RadioPercent", "Percentage", L::Percentages}}}},
                 "You didn't select a line height property!"});
    t.push_back({"FormTextPropIndent", "Text Indent", box("ComboIndent", "text-indent"),
                 {{{"ComboIndent"},
                   {{"RadioPointI", "Point Size", L::Points},
                    {"RadioPercentI", "Percentage", L::Percentages}}}},
                 "You didn't select an indent property!"});
    t.push_back({"FormTextPropDec", "Text Decoration", box("ComboDec", "text-decoration", L::TextDecorations),
                 {}, "You didn't select a decoration property!"});
    t.push_back({"FormTextPropTrans", "Text Transform", box("ComboTrans", "text-transform", L::TextTransforms),
                 {}, "You didn't select a transform property!"});
    t.push_back({"FormTextPropAlign", "Text Alignment", box("ComboAlign", "text-align", L::TextAlignments),
                 {}, "You didn't select an alignment property!"});
    // Caption and property are both nullptr, so the preset word supplies them: LeftMargin1Click
    // titles the dialog "Left Margin Properties" and OK writes "margin-left:" followed by the
    // value.
    t.push_back({"FormMarginPropAll", nullptr, box("ComboMargin", nullptr),
                 {{{"ComboMargin"},
                   {{"RadioPoint", "Point Size", L::Points},
                    {"RadioPercent", "Percentage", L::Percentages}}}},
                 "You didn't select a margin property!", Preset::BoxSide,
                 sides("All Margin Properties", "Left Margin Properties", "Top Margin Properties",
                       "Right Margin Properties", "Bottom Margin Properties", kMarginSides)});
    // Padding takes no auto: a browser drops "padding:auto" whole.
    t.push_back({"FormPadPropAll", nullptr, box("ComboMargin", nullptr),
                 {{{"ComboMargin"},
                   {{"RadioPoint", "Point Size", L::Pixels},
                    {"RadioPercent", "Percentage", L::Percentages}}}},
                 "You didn't select a padding property!", Preset::BoxSide,
                 sides("All Padding Properties", "Left Padding Properties", "Top Padding Properties",
                       "Right Padding Properties", "Bottom Padding Properties", kPaddingSides)});
    // No switch: the list of border widths is fixed, and this one dialog covers all five
    // border-width properties through its preset words.
    t.push_back({"FormBorderPropAll", nullptr, box("ComboBorder", nullptr, L::BorderWidths), {},
                 "You didn't select a border width property!", Preset::BoxSide,
                 sides("All Border Widths", "Left Border Width", "Top Border Width",
                       "Right Border Width", "Bottom Border Width", kBorderWidthSides)});
    t.push_back({"FormBorderPropStyle", "Border Style", box("ComboStyle", "border-style", L::BorderStyles),
                 {}, "You didn't select a border style property!"});
    // Colour and image values use an edit with a button instead of a box with a list.
    t.push_back({"FormBorderPropColor", "Border Color",
                 edit(ControlKind::ColorEdit, "EditColor", "border-color", "ButColor"), {},
                 "You didn't select a border color property!"});
    // Width can be auto, through PixelsWithAuto and AutoPercentages, unlike padding above.
    t.push_back({"FormGeneralPropWidth", "General Width", box("ComboMargin", "width"),
                 {{{"ComboMargin"},
                   {{"RadioPoint", "Pixels", L::PixelsWithAuto},
                    {"RadioPercent", "Percentage", L::AutoPercentages}}}},
                 "You didn't select a width property!"});
    t.push_back({"FormGeneralPropAlign", "General Alignment", box("ComboAlign", "float", L::Floats), {},
                 "You didn't select an alignment property!"});
    t.push_back({"FormGeneralPropClear", "General Clear", box("ComboClear", "clear", L::Clears), {},
                 "You didn't select a clear property!"});
    // One dialog serves two commands: "fore" writes color and "back" writes background-color. Its
    // kind makes preset() set ColorTarget rather than BoxSide.
    t.push_back({"FormBackPropFore", nullptr, edit(ControlKind::ColorEdit, "EditFore", nullptr, "ButFore"),
                 {}, "You didn't select a color property!", Preset::ColorTarget,
                 {{"fore", "Foreground Color", "color"}, {"back", "Background Color", "background-color"}}});
    // The background image comes from an image edit and its button, with no list.
    t.push_back({"FormBackPropImg", "Background Image",
                 edit(ControlKind::ImageEdit, "EditImg", "background-image", "ButImg"), {},
                 "You didn't select an image file!"});
    t.push_back({"FormClassPropDisplay", "Display Property", box("ComboDisplay", "display", L::Displays), {},
                 "You didn't select a display property!"});
    t.push_back({"FormClassPropSpace", "White Space", box("ComboSpace", "white-space", L::WhiteSpaces), {},
                 "You didn't select a white space property!"});
    t.push_back({"FormClassPropList", "List Item Property", box("ComboList", "list-style-type", L::ListItemTypes),
                 {}, "You didn't select a list item type!"});
    return t;
}

} // namespace

// The function-local static is built once, on the first call, and lives until the program ends, so
// pointers into it stay valid; registered launchers and open dialogs keep such pointers.
const std::vector<QuickDialogDesc>& quickDialogs() {
    static const std::vector<QuickDialogDesc> table = makeTable();
    return table;
}

} // namespace styles
