#pragma once

#include <QString>

namespace imagepicker {

// What callers read after the image picker closes.
struct Results {
    QString ref;    // for the page: "images/<name>" in a project, else the name
    QString path;   // full path of the chosen file; empty after Cancel
    QString height; // text of the height box at the last OK
    QString width;  // text of the width box at the last OK

    bool operator==(const Results&) const = default;
};

} // namespace imagepicker
