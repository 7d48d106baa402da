/*
 * Builds each ValueList's entries on demand. Numeric series come from a start, an end, a step and
 * a unit; keyword lists come from literals; and the screen fonts come from the platform. Nothing
 * is cached, so each fill recomputes its list. refill replaces a combo box's entries while keeping
 * the text already in its edit field.
 */
#include "styles/ValueLists.h"

#include "platform/ScreenFonts.h"

#include <QComboBox>

namespace styles {

namespace {

QStringList series(int from, int to, int step, const char* unit) {
    QStringList list;
    // Both ends are included when the step divides the span. series(8, 36, 2, "pt") gives 8pt to
    // 36pt, fifteen entries, and a start above the end gives an empty list.
    for (int n = from; n <= to; n += step)
        list << QString::number(n) + QLatin1String(unit);
    return list;
}

QStringList words(std::initializer_list<const char*> all) {
    QStringList list;
    for (const char* w : all)
        list << QLatin1String(w);
    return list;
}

QStringList pixels() {
    // This gives ten entries from 10px to 100px, then five from 120px to 200px.
    return series(10, 100, 10, "px") + series(120, 200, 20, "px");
}

} // namespace

QStringList entries(ValueList list) {
    const QString autoWord = QStringLiteral("auto");
    switch (list) {
    case ValueList::None:
        return {};
    case ValueList::Points:
        return series(8, 36, 2, "pt");
    case ValueList::Percentages:
        return series(10, 200, 10, "%");
    case ValueList::PixelsWithAuto:
        // auto is the first entry, ahead of the lengths.
        return QStringList{autoWord} + pixels();
    case ValueList::Pixels:
        return pixels();
    case ValueList::AutoPercentages:
        return QStringList{autoWord} + series(10, 200, 10, "%");
    case ValueList::LineNumbers: {
        // Counted in tenths, so that 3.0 is reached exactly.
        QStringList numbers;
        // The steps 10, 12, ... 30 give eleven entries. Format 'f' with one decimal writes 1 as
        // "1.0".
        for (int tenths = 10; tenths <= 30; tenths += 2)
            numbers << QString::number(tenths / 10.0, 'f', 1);
        return numbers;
    }
    case ValueList::BorderWidths:
        return series(1, 10, 1, "px");
    case ValueList::AbsoluteSizes:
        return words({"xx-small", "x-small", "small", "medium", "large", "x-large", "xx-large"});
    case ValueList::RelativeSizes:
        return words({"smaller", "larger"});
    case ValueList::ScreenFonts:
        // Without "Default": "font-family:Default" is dropped whole.
        return platform::installedFontFamilies();
    case ValueList::GenericFamilies:
        return words({"serif", "sans-serif", "cursive", "monospace", "fantasy"});
    case ValueList::FontWeights:
        // The numeric weights use an empty unit, giving "100" to "900".
        return words({"normal", "bold", "bolder", "lighter"}) + series(100, 900, 100, "");
    case ValueList::FontStyles:
        return words({"normal", "italic"});
    case ValueList::TextDecorations:
        return words({"none", "underline", "line-through", "blink"});
    case ValueList::TextTransforms:
        return words({"none", "capitalize", "uppercase", "lowercase"});
    case ValueList::TextAlignments:
        return words({"left", "right", "center", "justify"});
    case ValueList::BorderStyles:
        return words({"none", "solid", "double", "inset", "outset", "groove", "ridge"});
    case ValueList::Floats:
        return words({"left", "right", "none"});
    case ValueList::Clears:
        return words({"none", "left", "right", "both"});
    case ValueList::Displays:
        return words({"block", "inline", "list-item", "none"});
    case ValueList::WhiteSpaces:
        return words({"normal", "pre"});
    case ValueList::ListItemTypes:
        return words({"disc", "circle", "square", "decimal", "lower-roman", "upper-roman",
                      "lower-alpha", "upper-alpha", "none"});
    }
    // This is reached only by a value outside the enum's listed cases.
    return {};
}

void refill(QComboBox& box, const QStringList& list) {
    // Emptying the list empties the edit field too, and the first item
    // added would become the text: both are undone.
    const QString text = box.currentText();
    box.clear();
    box.addItems(list);
    box.setCurrentIndex(-1);
    box.setEditText(text);
}

} // namespace styles
