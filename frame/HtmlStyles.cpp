/*
 * Keeps the default look of each HTML highlighting class and turns a full set of styles into one
 * settings string and back. kClasses pairs each class's shown name with its default style, in
 * HtmlClass order, and that name also keys the entries of the stored text. defaultHtmlStyles
 * copies the table once. htmlStylesToText writes every class, while htmlStylesFromText lays parsed
 * entries over a base, so classes missing from the settings keep the defaults when loadHtmlStyles
 * reads them.
 */
#include "frame/HtmlStyles.h"

#include "frame/Registryset.h"

#include <QStringList>

namespace {

// The sixteen-colour palette's colours that the defaults use.
const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kNavy(0, 0, 128);
const QColor kBlue(0, 0, 255);
const QColor kMaroon(128, 0, 0);
const QColor kGray(128, 128, 128);
const QColor kFuchsia(255, 0, 255);
const QColor kGreen(0, 128, 0);
const QColor kTeal(0, 128, 128);
const QColor kPurple(128, 0, 128);
const QColor kRed(255, 0, 0);
const QColor kYellow(255, 255, 0);

struct ClassInfo {
    const char* name;
    HtmlClassStyle style;
};

// In HtmlClass order.
const ClassInfo kClasses[HtmlClassCount] = {
    {"Default Text", {kBlack, kWhite}},
    {"HTML Tags", {kNavy, kWhite}},
    {"HTML Attributes", {kBlue, kWhite}},
    {"Comments", {kGray, kWhite, false, true}},
    {"Strings", {kBlue, kWhite}},
    {"Numbers", {kBlue, kWhite}},
    {"Microsoft ASP Tags", {kBlack, kYellow}},
    {"HTML Special Characters", {kBlack, kWhite, true, true}},
    {"HTML Anchor Tags", {kGreen, kWhite}},
    {"HTML Image Tags", {kPurple, kWhite}},
    {"HTML Table Tags", {kTeal, kWhite}},
    {"Script Tags", {kMaroon, kWhite}},
    {"Allaire Cold Fusion Tags", {kMaroon, kWhite}},
    {"HTML Style Tags", {kPurple, kWhite}},
    {"Punctuation { } ; :", {kNavy, kWhite, true}},
    {"JavaScript Keywords", {kNavy, kWhite, true}},
    {"JavaScript Methods", {kBlack, kWhite, true}},
    {"JavaScript Symbols", {kBlue, kWhite}},
    {"JS Double Quotes", {kBlack, kWhite, false, true}},
    {"JS Single Quotes", {kBlack, kWhite, false, true}},
    {"JavaScript Identifiers", {kBlack, kWhite}},
    {"JavaScript Numbers", {kFuchsia, kWhite}},
    {"Style Selectors", {kFuchsia, kWhite}},
    {"Style Properties", {kNavy, kWhite}},
    {"Style Values", {kRed, kWhite}},
};

// Gives "#RRGGBB" in upper case; kNavy (0, 0, 128) becomes "#000080".
QString colorText(const QColor& c) {
    return c.name(QColor::HexRgb).toUpper();
}

} // namespace

QString htmlClassName(HtmlClass cls) {
    return QLatin1String(kClasses[int(cls)].name);
}

const HtmlStyles& defaultHtmlStyles() {
    // The lambda runs once, on the first call, and later calls return the same array.
    static const HtmlStyles styles = [] {
        HtmlStyles s;
        for (int i = 0; i < HtmlClassCount; ++i)
            s[std::size_t(i)] = kClasses[i].style;
        return s;
    }();
    return styles;
}

QString htmlStylesToText(const HtmlStyles& styles) {
    QStringList entries;
    for (int i = 0; i < HtmlClassCount; ++i) {
        const HtmlClassStyle& s = styles[std::size_t(i)];
        QString flags;
        if (s.bold)
            flags += QLatin1Char('B');
        if (s.italic)
            flags += QLatin1Char('I');
        // Comments with their defaults gives "Comments=#808080,#FFFFFF,I"; a class that is neither
        // bold nor italic ends in a bare comma.
        entries.append(QLatin1String(kClasses[i].name) + QLatin1Char('=') + colorText(s.text)
                       + QLatin1Char(',') + colorText(s.background) + QLatin1Char(',') + flags);
    }
    return entries.join(QLatin1Char('|'));
}

HtmlStyles htmlStylesFromText(const QString& text, const HtmlStyles& base) {
    HtmlStyles styles = base;
    for (const QString& entry : text.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        // When there is no '=', eq is -1 and mid(0) takes the whole entry; the check below then
        // drops it.
        const qsizetype eq = entry.lastIndexOf(QLatin1Char('='));
        const QStringList parts = entry.mid(eq + 1).split(QLatin1Char(','));
        // A malformed entry is skipped, so its class keeps base's style.
        if (eq < 0 || parts.size() != 3)
            continue;
        const QString name = entry.left(eq);
        // Either colour failing to parse drops the whole entry rather than half of it.
        const QColor fore = QColor::fromString(parts[0]);
        const QColor back = QColor::fromString(parts[1]);
        if (!fore.isValid() || !back.isValid())
            continue;
        // Names must match exactly, letter case included. Unknown names change nothing, and when a
        // name repeats, the later entry wins.
        for (int i = 0; i < HtmlClassCount; ++i) {
            if (name == QLatin1String(kClasses[i].name))
                styles[std::size_t(i)] = {fore, back, parts[2].contains(QLatin1Char('B')),
                                          parts[2].contains(QLatin1Char('I'))};
        }
    }
    return styles;
}

HtmlStyles loadHtmlStyles() {
    // Uses the default base, so the defaults fill any gaps in what the store returns.
    return htmlStylesFromText(
        EditorSettingsStore().ReadHighlightingStyles(QLatin1String(HtmlLanguageName)));
}

bool saveHtmlStyles(const HtmlStyles& styles) {
    // Passes on the store's success result.
    return EditorSettingsStore().WriteHighlightingStyles(QLatin1String(HtmlLanguageName),
                                                         htmlStylesToText(styles));
}
