/*
 * Runs headless Chromium once on a local page and returns the DOM it prints, or a line naming what
 * went wrong in its place.
 */
#include "tests/support/HeadlessChromium.h"

#include <QProcess>
#include <QUrl>

namespace testsupport {

QByteArray dumpDom(const QString& chromium, const QString& page, const QString& profile) {
    QProcess browser;
    browser.start(chromium, {"--headless", "--no-sandbox", "--disable-gpu", "--user-data-dir=" + profile,
                             "--dump-dom", QUrl::fromLocalFile(page).toString()});
    if (!browser.waitForStarted())
        return "chromium did not start";
    if (!browser.waitForFinished(60000)) {
        // Killed and reaped before the QProcess goes out of scope.
        browser.kill();
        browser.waitForFinished();
        return "chromium did not finish within a minute";
    }
    return browser.readAllStandardOutput();
}

} // namespace testsupport
