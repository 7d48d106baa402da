#pragma once

// Pages judged by a real browser: one headless Chromium run that loads a
// local page and hands back its DOM as its scripts left it.

#include "tests/support/TiedProcess.h"

#include <QByteArray>
#include <QEventLoop>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>

namespace testsupport {

// The DOM of the page once Chromium has loaded it (with extra
// switches, such as a virtual time budget for the page's timers); a line
// saying what went wrong in its place when Chromium did not start or did
// not finish within a minute. profile is a folder of the test's own.
// served: the page comes from a server on the test's own event loop
// (LocalHttpServer), which turns while Chromium runs.
inline QByteArray dumpDomAt(const QString& chromium, const QUrl& page, const QString& profile,
                            const QStringList& extra = {}, bool served = false) {
    QProcess browser;
    endWithTheTest(browser);
    browser.start(chromium, QStringList{"--headless", "--no-sandbox", "--disable-gpu",
                                        "--user-data-dir=" + profile}
                                + extra + QStringList{"--dump-dom", page.toString()});
    if (!browser.waitForStarted())
        return "chromium did not start";
    bool finished;
    if (served) {
        QEventLoop loop;
        QObject::connect(&browser, &QProcess::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        loop.exec();
        finished = browser.state() == QProcess::NotRunning;
    } else {
        finished = browser.waitForFinished(60000);
    }
    if (!finished) {
        browser.kill();
        browser.waitForFinished();
        return "chromium did not finish within a minute";
    }
    return browser.readAllStandardOutput();
}

inline QByteArray dumpDom(const QString& chromium, const QString& page, const QString& profile,
                          const QStringList& extra = {}) {
    return dumpDomAt(chromium, QUrl::fromLocalFile(page), profile, extra);
}

} // namespace testsupport
