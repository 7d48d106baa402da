/*
 * Turns the values the style dialogs collect into CSS text: declarationText writes one declaration
 * line, selectorProblem says what the selector still lacks, and buildRule joins the selector line
 * with the declarations that have values.
 */
#include "styles/CssText.h"

namespace styles {

QString declarationText(const Declaration& d) {
    if (d.form == ValueForm::Url)
        return d.property + QStringLiteral(":url(\"") + d.value + QStringLiteral("\");\r\n");
    return d.property + QLatin1Char(':') + d.value + QStringLiteral(";\r\n");
}

std::optional<QString> selectorProblem(const Selector& s) {
    if (!s.namedClass)
        return s.tag.isEmpty()
                   ? std::optional<QString>(QStringLiteral("You didn't provide a tag to apply the style to!"))
                   : std::nullopt;
    // A named class needs both parts, so tag "P" with class "" gets this message while an unnamed
    // selector needs only the tag.
    if (s.tag.isEmpty() || s.className.isEmpty())
        return QStringLiteral("You must provide a tag and a Class name!");
    return std::nullopt;
}

QString buildRule(const Selector& s, const QList<Declaration>& declarations) {
    QString rule = s.tag;
    if (s.namedClass)
        rule += QLatin1Char('.') + s.className;
    rule += QStringLiteral(" {\r\n");
    // Declarations with an empty value are skipped, so a list of only empty values gives just "P
    // {" and "}".
    for (const Declaration& d : declarations)
        if (!d.value.isEmpty())
            rule += declarationText(d);
    return rule + QStringLiteral("}\r\n");
}

} // namespace styles
