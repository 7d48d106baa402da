/*
 * Reads pages top-level in a headless Chromium. It writes a reader page with the page list and
 * probe filled in, serves the folder, and starts Chromium on the reader. An event loop then runs
 * until the reader posts its results to /readings, the browser exits, or 15 minutes pass. After
 * that the browser's whole process group is killed and the posted JSON array becomes PageReadings,
 * one per page in order.
 */
#include "tests/support/TopLevelPages.h"

#include "tests/support/Files.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TiedProcess.h"

#include <QDir>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTimer>

namespace testsupport {

namespace {

// The page that opens the others: a few windows at once, each read when it
// has loaded and closed again; the readings go back to the server.
const char* const kReader = R"(<!DOCTYPE html><meta charset="utf-8"><script>
const pages = PAGES;
const probe = PROBE;
const results = new Array(pages.length);
let next = 0;
function one() {
  if (next >= pages.length)
    return Promise.resolve();
  const i = next++;
  return new Promise(resolve => {
    const w = window.open(pages[i], "_blank");
    const started = Date.now();
    const poll = () => {
      let loaded = false;
      try {
        loaded = w.location.pathname === "/" + pages[i] && w.document.readyState === "complete";
      } catch (e) {}
      if (loaded) {
        let texts;
        try { texts = probe(w).map(String); } catch (e) { texts = []; results[i] = {error: "the probe failed: " + e}; }
        results[i] = results[i] || {set: w.document.characterSet, texts};
        w.close();
        resolve();
      } else if (Date.now() - started > 60000) {
        results[i] = {error: "did not load"};
        try { w.close(); } catch (e) {}
        resolve();
      } else {
        setTimeout(poll, 5);
      }
    };
    poll();
  }).then(one);
}
Promise.all(Array.from({length: 6}, one))
  .then(() => fetch("/readings", {method: "POST", body: JSON.stringify(results)}));
</script>)";

} // namespace

QList<PageReading> readTopLevel(const QString& chromium, const QString& folder, const QStringList& pages,
                                const QString& probe, QString* error) {
    QString failure;
    QList<PageReading> readings;
    const QString reader = QStringLiteral("__reader.html");
    // PAGES becomes a compact JSON array of the paths; PROBE is pasted in as it stands, so it must
    // be a JavaScript function expression.
    writeFile(QDir(folder).filePath(reader),
              QByteArray(kReader)
                  .replace("PAGES", QJsonDocument(QJsonArray::fromStringList(pages)).toJson(QJsonDocument::Compact))
                  .replace("PROBE", probe.toUtf8()));
    LocalHttpServer server(folder);
    server.setHtmlType("text/html");
    QProcess browser;
    // Chromium leads a process group of its own, so endGroup below also ends its helper processes.
    endGroupWithTheTest(browser);
    // Background windows keep their timers and their pace.
    browser.start(chromium, {"--headless", "--no-sandbox", "--disable-gpu", "--disable-popup-blocking",
                             "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
                             "--disable-backgrounding-occluded-windows",
                             "--user-data-dir=" + QDir(folder).filePath("__profile"), server.url(reader)});
    if (!browser.waitForStarted()) {
        failure = "chromium did not start";
    } else {
        QEventLoop loop;
        QTimer poll;
        // Checks every 50 ms whether the reader has posted; a null body means nothing has arrived
        // yet.
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (!server.posted("/readings").isNull())
                loop.quit();
        });
        // A browser that exits, for instance one that crashed, also ends the wait instead of
        // running to the time limit.
        QObject::connect(&browser, &QProcess::finished, &loop, &QEventLoop::quit);
        poll.start(50);
        QTimer::singleShot(15 * 60 * 1000, &loop, &QEventLoop::quit);
        loop.exec();
        // The group is killed before the results are read, and endGroup waits until it is gone, so
        // no helper still writes into __profile inside folder.
        endGroup(browser);
        const QByteArray posted = server.posted("/readings");
        if (posted.isNull())
            failure = "chromium did not read the pages within 15 minutes";
        // With nothing posted, the parse yields an empty array and no readings. A page the reader
        // never filled is posted as null and becomes a reading with every field empty.
        for (const QJsonValue& value : QJsonDocument::fromJson(posted).array()) {
            const QJsonObject o = value.toObject();
            // Keys a result lacks read as empty strings: an error result has no set, a good one
            // has no error.
            PageReading reading{o["set"].toString(), {}, o["error"].toString()};
            for (const QJsonValue& text : o["texts"].toArray())
                reading.texts << text.toString();
            readings << reading;
        }
        // Three pages but two readings gives "chromium read 2 of 3 pages"; an earlier failure
        // message is kept.
        if (failure.isEmpty() && readings.size() != pages.size())
            failure = QStringLiteral("chromium read %1 of %2 pages").arg(readings.size()).arg(pages.size());
    }
    if (error)
        *error = failure;
    // On any failure the readings are dropped, so an empty list with error set is all a caller
    // sees.
    return failure.isEmpty() ? readings : QList<PageReading>();
}

} // namespace testsupport
