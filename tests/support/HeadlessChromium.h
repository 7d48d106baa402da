#pragma once

// Pages judged by a real browser: one headless Chromium run that loads a
// local page and hands back its DOM as its scripts left it.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace testsupport {

// The DOM of the local file page once Chromium has loaded it (with extra
// switches, such as a virtual time budget for the page's timers); a line
// saying what went wrong in its place when Chromium did not start or did
// not finish within a minute. profile is a folder of the test's own.
inline QByteArray dumpDom(const QString& chromium, const QString& page, const QString& profile,
                          const QStringList& extra = {}) {
    QProcess browser;
    browser.start(chromium, QStringList{"--headless", "--no-sandbox", "--disable-gpu",
                                        "--user-data-dir=" + profile}
                                + extra + QStringList{"--dump-dom", QUrl::fromLocalFile(page).toString()});
    if (!browser.waitForStarted())
        return "chromium did not start";
    if (!browser.waitForFinished(60000)) {
        browser.kill();
        browser.waitForFinished();
        return "chromium did not finish within a minute";
    }
    return browser.readAllStandardOutput();
}

} // namespace testsupport
