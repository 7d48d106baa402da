#pragma once

// Pages with generated scripts, run in one headless Chromium: each page in
// a frame of one index page served from 127.0.0.1, its script errors and
// its message boxes and window.open calls reported to the index, its links
// and buttons clicked and its mouse-over handlers run, then the findings
// written into the index's DOM for the test to read.

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace browserrun {

// The first script of a page's HEAD: reports errors and stands in for
// alert, confirm (answers OK), prompt (answers promptAnswer) and
// window.open, each reported as "alert:<text>", "confirm:<text>",
// "prompt:<text>", "open:<url> ; <name> ; <features>".
QString hook(int page, const QString& promptAnswer = QString());

// A page with the hook and an empty BODY; "|" marks the caret (the hook
// holds none). Lines end in LF alone, as the editor keeps them.
QString blankPage(int page, const QString& promptAnswer = QString());

struct Page {
    QString name; // the file, "<name>.html"
    QString html;
    QString watch;        // an expression read in the page at two moments, 2 s apart ("" none)
    bool unload = false;  // the frame is removed at the end, so its unload scripts run
    QStringList frames;   // frames named so in the index, for scripts that load parent.<name>
    bool click = true;    // its links and buttons are clicked (not where they would leave 127.0.0.1)
};

struct Report {
    QStringList errors;  // script errors in the page
    QStringList notes;   // in the order they happened; mouse-over handlers as "status:<text>"
    QString text;        // the page's text at the end
    QStringList watched; // the watch expression's two values
};

struct Run {
    QString failure;         // why the run gave no findings; "" when it did
    QList<Report> pages;     // one per page, in order
    QStringList navigations; // paths the pages and frames were sent to that hold no file
    QStringList requested;   // every path the browser asked the server for
};

// files: more files to serve (a library, pictures), by name.
Run run(const QString& chromium, const QList<Page>& pages, const QMap<QString, QByteArray>& files = {});

} // namespace browserrun
