#pragma once

#include "frame/HtmlTokenizer.h"

#include <QColor>
#include <QString>
#include <array>

// How text of one highlighting class looks. The editor's font stays; a
// class sets only bold, italic and the colours.
struct HtmlClassStyle {
    QColor text;
    QColor background;
    bool bold = false;
    bool italic = false;
    bool operator==(const HtmlClassStyle&) const = default;
};

// The appearance of every class, indexed by HtmlClass.
using HtmlStyles = std::array<HtmlClassStyle, HtmlClassCount>;

// The highlighter's language name; its styles are kept in the settings
// value "Highlighting - " followed by this name.
inline constexpr char HtmlLanguageName[] = "HTML / JS / VBS";

// The class's name as the editor options show it.
QString htmlClassName(HtmlClass cls);
const HtmlStyles& defaultHtmlStyles();

// The stored form: one entry per class, "<name>=<text colour>,<background>,"
// followed by B for bold and I for italic, entries separated by "|".
QString htmlStylesToText(const HtmlStyles& styles);
// Reads the stored form over base; classes that it lacks or cannot read
// keep base's appearance.
HtmlStyles htmlStylesFromText(const QString& text, const HtmlStyles& base = defaultHtmlStyles());

// The styles kept in the settings, over the defaults.
HtmlStyles loadHtmlStyles();
bool saveHtmlStyles(const HtmlStyles& styles);
