#pragma once

// The text that the style dialogs write: plain functions over the values
// the author gave. Texts go in exactly as typed, no trimming or checks;
// a text counts as empty only when it has no characters at all.

#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace styles {

// How a value is written after its property's colon.
enum class ValueForm {
    Plain, // "font-size:12pt;"
    Url,   // "background-image:url(\"images/a.gif\");"
};

struct Declaration {
    QString property; // "font-size", without the colon
    QString value;
    ValueForm form = ValueForm::Plain;
};

// The rule's selector: a tag, or a tag and a class name.
struct Selector {
    bool namedClass = false;
    QString tag;
    QString className; // used only for a named class
};

// A box property and its sides, in the order all, left, top, right, bottom.
using BoxSides = std::array<const char*, 5>;
inline constexpr BoxSides kMarginSides = {"margin", "margin-left", "margin-top", "margin-right", "margin-bottom"};
inline constexpr BoxSides kPaddingSides = {"padding", "padding-left", "padding-top", "padding-right",
                                           "padding-bottom"};
inline constexpr BoxSides kBorderWidthSides = {"border-width", "border-left-width", "border-top-width",
                                               "border-right-width", "border-bottom-width"};

// One declaration line: property, colon, value, ";" and CR LF (the url
// form wraps the value in url("...")). No blank, no indentation.
QString declarationText(const Declaration& declaration);

// What the author must still give before a rule can be built, as the
// message that says so; nullopt when the selector is complete.
std::optional<QString> selectorProblem(const Selector& selector);

// The whole rule: the selector line ("P.note {"), one line for each
// declaration whose value is not empty, in the order given, and "}"; every
// line ends in CR LF.
QString buildRule(const Selector& selector, const QList<Declaration>& declarations);

} // namespace styles
