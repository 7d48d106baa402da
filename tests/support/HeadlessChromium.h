#pragma once

#include <QByteArray>
#include <QString>

namespace testsupport {

// The DOM of the page file once a headless Chromium (the program chromium)
// has loaded it and run its scripts, with a fresh profile in the folder
// profile; when the browser does not start or finish within a minute, a
// text that says so instead.
QByteArray dumpDom(const QString& chromium, const QString& page, const QString& profile);

} // namespace testsupport
