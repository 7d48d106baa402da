#pragma once

// Pages as a reader gets them: each opened top-level (not in a frame,
// whose parent's encoding a browser may lend it) in one headless Chromium
// run, served from a folder by a LocalHttpServer that names no charset.

#include <QList>
#include <QString>
#include <QStringList>

namespace testsupport {

struct PageReading {
    QString characterSet; // the encoding the browser read the page in
    QStringList texts;    // what the probe handed back
    QString error;        // empty when the page loaded and the probe ran
};

// Each page of pages (paths in folder) read in turn, a few at a time; probe
// is a JavaScript function of the page's window that returns an array of
// strings ("w => [w.document.title]"). The readings come in the order of
// pages; empty, with error set, when Chromium did not start or finish.
QList<PageReading> readTopLevel(const QString& chromium, const QString& folder, const QStringList& pages,
                                const QString& probe, QString* error = nullptr);

// What a page's paragraphs with id="t" hold, as a probe.
inline const char* const kParagraphTexts = "w => Array.from(w.document.querySelectorAll('p[id=t]'), p => p.textContent)";

} // namespace testsupport
