#pragma once

#include <QString>

#include <array>

// The script texts of the clock, search engine and scroller wizards. It
// keeps nothing: each builder returns the whole script for its arguments.
class ScriptComposer {
public:
    // A clock that reads the time once a second. dateForm: "" (no date),
    // "short" (month/day/yy) or "long" (" January 1 2000"); displayKind:
    // "stat" (status bar), "text" and "button" (the form "clock" that the
    // wizard writes), "alink", "aimage" and "abutton" (kept for showClock()'s
    // alert box).
    QString BuildClockScript(bool withSeconds, bool withWeekday, const QString& dateForm,
                             const QString& displayKind) const;
    // Search(): sends the visitor's keyword, escaped, to the engine chosen in
    // the form "SearchInfo" and loads the result into parent.<frame>.
    QString BuildSearchScript(const QString& frame) const;
    // Scroll(): messages that turn one character at a time (kind 1 endless,
    // 2 repetitions times) or are typed (3 endless, 4 counted), in the
    // status bar or in the form "Scroller"'s box; delay and repetitions as
    // typed.
    QString BuildScrollScript(bool inStatusBar, int kind, const QString& delay, const QString& repetitions,
                              const QString& message1, const QString& message2, const QString& message3,
                              const QString& message4, const QString& message5) const;
};

namespace jswiz {

// The search engines of the search form and script, in list order.
struct SearchEngine {
    const char* value;
    const char* listText;
    const char* endpoint; // scheme and host
    const char* before;   // path and query up to the keyword
    const char* after;    // after the keyword; "" for none
};
const std::array<SearchEngine, 10>& searchEngines();

} // namespace jswiz
