/*
 * Runs generated pages in one headless Chromium and collects what their scripts did. run() writes
 * each Page into a temporary directory and embeds it as an iframe of a generated index.html. The
 * index script waits, reads the watch expressions, fires mouse-over and mouse-out, clicks links
 * and buttons, then writes JSON results into a data-results attribute on BODY. The directory is
 * served by LocalHttpServer, and Chromium's --dump-dom output is parsed back into Report values.
 * hook() replaces a page's alert, confirm, prompt, window.open and onerror with calls to
 * parent.report and parent.fail, which the index defines.
 */
#include "BrowserRun.h"

#include "tests/support/LocalHttpServer.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

namespace browserrun {

namespace {

// Backslashes are doubled before quotes are escaped, so the backslashes added for quotes are not
// doubled again. For example, it's becomes 'it\'s' and a\b becomes 'a\\b'.
QString jsString(QString text) {
    return QLatin1Char('\'') + text.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('\''), QLatin1String("\\'"))
           + QLatin1Char('\'');
}

// & is replaced before " so the & of a new &quot; is not escaped again; a"b&c becomes
// a&quot;b&amp;c, ready for a double-quoted attribute.
QString attribute(QString text) {
    return text.replace(QLatin1Char('&'), QLatin1String("&amp;")).replace(QLatin1Char('"'), QLatin1String("&quot;"));
}

// Where a script sent the browser: a page that tells the index.
const QByteArray kElsewhere =
    "<html><body><script>parent.report('nav', location.pathname);</script></body></html>";

// Timeline in page time: after load it waits 1000 ms for the first watch reading and the events,
// then 2000 ms for the second reading, the body text and the removal of unload frames, then 300 ms
// before writing the results. That is 3.3 s, inside the 10000 ms virtual-time budget. Each
// per-frame step runs in a try block, so an exception is recorded against that page's id and the
// other pages go on. entry(id) creates a result slot for every page even if it reports nothing.
const char* const kIndexScript = R"js(
window.addEventListener('load', function () {
  var frames = Array.prototype.slice.call(document.querySelectorAll('iframe[data-page]'));
  function each(f) {
    frames.forEach(function (frame) {
      var id = +frame.dataset.page;
      entry(id);
      try { f(frame, id); } catch (e) { fail(id, 'test page: ' + e); }
    });
  }
  function watch(frame, id) {
    if (frame.dataset.watch)
      entry(id).watched.push(String(frame.contentWindow.eval(frame.dataset.watch)));
  }
  setTimeout(function () {
    each(watch);
    each(function (frame, id) {
      var d = frame.contentDocument, w = frame.contentWindow;
      d.querySelectorAll('[onmouseover]').forEach(function (e) {
        e.dispatchEvent(new MouseEvent('mouseover', {bubbles: true}));
        report(id, 'status:' + w.status);
        e.dispatchEvent(new MouseEvent('mouseout', {bubbles: true}));
        report(id, 'status:' + w.status);
      });
      if (!frame.dataset.noclick)
        d.querySelectorAll('a[href^="javascript:"], input[type="button"]').forEach(function (e) { e.click(); });
    });
    setTimeout(function () {
      each(watch);
      each(function (frame, id) {
        var d = frame.contentDocument;
        entry(id).text = d && d.body ? d.body.innerText : '';
      });
      frames.forEach(function (frame) { if (frame.dataset.unload) frame.remove(); });
      setTimeout(function () {
        document.body.setAttribute('data-results', JSON.stringify({pages: results, navigations: navigations}));
      }, 300);
    }, 2000);
  }, 1000);
});
)js";

// Reverses the entity escaping of the dumped attribute value. &amp; is handled last, so
// "&amp;quot;" becomes "&quot;" rather than a quote character; &nbsp; becomes U+00A0.
QString unescapeAttribute(QString text) {
    return text.replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&nbsp;"), QString(QChar(0xA0)))
        .replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
}

// A value that is not an array gives an empty list; elements that are not strings become ""
// through QJsonValue::toString.
QStringList strings(const QJsonValue& value) {
    QStringList out;
    for (const QJsonValue& v : value.toArray())
        out << v.toString();
    return out;
}

} // namespace

// %1 is the page index used for every report, and %2 is promptAnswer as a JavaScript literal, so
// an empty answer gives ''. confirm always returns true, and open returns an empty object so that
// scripts storing the window do not throw.
QString hook(int page, const QString& promptAnswer) {
    const QString id = QString::number(page);
    return QStringLiteral("<SCRIPT>\n"
                          "window.onerror = function (m, s, l) { parent.fail(%1, m + ' (line ' + l + ')'); };\n"
                          "window.alert = function (m) { parent.report(%1, 'alert:' + m); };\n"
                          "window.confirm = function (m) { parent.report(%1, 'confirm:' + m); return true; };\n"
                          "window.prompt = function (m) { parent.report(%1, 'prompt:' + m); return %2; };\n"
                          "window.open = function (u, n, f) { parent.report(%1, 'open:' + u + ' ; ' + n + ' ; ' + f); "
                          "return {}; };\n"
                          "</SCRIPT>\n")
        .arg(id, jsString(promptAnswer));
}

// Lines end in "\n"; the BODY holds a lone "|" line that pagewriter helpers replace or write
// around.
QString blankPage(int page, const QString& promptAnswer) {
    return QStringLiteral("<HTML>\n<HEAD>\n<TITLE>Page %1</TITLE>\n").arg(page) + hook(page, promptAnswer)
           + QStringLiteral("</HEAD>\n<BODY>\n|\n</BODY>\n</HTML>\n");
}

Run run(const QString& chromium, const QList<Page>& pages, const QMap<QString, QByteArray>& files) {
    Run result;
    QTemporaryDir dir;
    QDir folder(dir.path());
    // Returns false when the file cannot be opened or fewer bytes are written than given.
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(folder.filePath(name));
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    };
    // Results are created lazily per id; reports under the id 'nav', which kElsewhere sends, go to
    // navigations instead of a page.
    QString index = QStringLiteral("<!DOCTYPE html>\n<html><body>\n<script>\nvar results = [], navigations = [];\n"
                                   "function entry(id) {\n"
                                   "  return results[id] = results[id] || {errors: [], notes: [], text: '', watched: []};\n"
                                   "}\n"
                                   "function report(id, what) { if (id === 'nav') navigations.push(what); "
                                   "else entry(id).notes.push(what); }\n"
                                   "function fail(id, what) { entry(id).errors.push(what); }\n</script>\n");
    // A page's named frames come before its own iframe. data-page is the list index i, so
    // results[i] and reports.at(i) line up with pages[i].
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const Page& p = pages[i];
        if (!write(p.name + QStringLiteral(".html"), p.html.toUtf8())) {
            result.failure = QStringLiteral("cannot write ") + p.name;
            return result;
        }
        for (const QString& frame : p.frames)
            index += QStringLiteral("<iframe name=\"%1\"></iframe>\n").arg(frame);
        index += QStringLiteral("<iframe data-page=\"%1\" src=\"%2.html\"").arg(i).arg(p.name);
        // The watch expression is arbitrary script text, so attribute() escapes it before it goes
        // inside the double-quoted attribute.
        if (!p.watch.isEmpty())
            index += QStringLiteral(" data-watch=\"") + attribute(p.watch) + QLatin1Char('"');
        if (p.unload)
            index += QStringLiteral(" data-unload=\"1\"");
        // The attribute is written only when click is false; the index script clicks whenever it
        // is absent.
        if (!p.click)
            index += QStringLiteral(" data-noclick=\"1\"");
        index += QStringLiteral("></iframe>\n");
    }
    index += QStringLiteral("<script>") + QLatin1String(kIndexScript) + QStringLiteral("</script>\n</body></html>\n");
    bool written = write(QStringLiteral("index.html"), index.toUtf8());
    // Once a write fails, && short-circuits and the remaining files are not written.
    for (auto f = files.begin(); f != files.end(); ++f)
        written = written && write(f.key(), f.value());
    if (!written) {
        result.failure = QStringLiteral("cannot write the pages");
        return result;
    }

    // Missing paths are answered with kElsewhere, which reports the requested pathname as a
    // navigation.
    testsupport::LocalHttpServer server(dir.path(), kElsewhere);
    if (!server.listening()) {
        result.failure = QStringLiteral("the web server does not listen");
        return result;
    }
    QProcess browser;
    QEventLoop loop;
    QObject::connect(&browser, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&browser, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    // The loop ends on exit, on a process error or after 90 s of wall-clock time. If Chromium
    // fails to start, the state is NotRunning and the empty output ends in the "no findings"
    // failure.
    QTimer::singleShot(90000, &loop, &QEventLoop::quit);
    // The profile lives inside the temporary directory, so it goes away with it.
    // --virtual-time-budget lets the index timers advance in virtual time, and --dump-dom prints
    // the final DOM to standard output.
    browser.start(chromium, {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"), QStringLiteral("--disable-gpu"),
                             QStringLiteral("--user-data-dir=") + folder.filePath(QStringLiteral("profile")),
                             QStringLiteral("--virtual-time-budget=10000"), QStringLiteral("--dump-dom"),
                             server.url(QStringLiteral("index.html"))});
    loop.exec();
    // Still running means the 90 s timer fired; the process is killed and awaited before the
    // QProcess object is destroyed.
    if (browser.state() != QProcess::NotRunning) {
        browser.kill();
        browser.waitForFinished();
        result.failure = QStringLiteral("chromium did not finish within 90 seconds");
        return result;
    }
    result.requested = server.requested();
    const QString dom = QString::fromUtf8(browser.readAllStandardOutput());
    // Capturing up to the next double quote works because quotes inside the value appear as &quot;
    // in the dump.
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("data-results=\"([^\"]*)\"")).match(dom);
    if (!m.hasMatch()) {
        // Up to 2000 characters each of the DOM and of standard error are kept for diagnosis.
        result.failure = QStringLiteral("no findings in the page: ") + dom.left(2000)
                         + QString::fromUtf8(browser.readAllStandardError()).left(2000);
        return result;
    }
    const QJsonObject found = QJsonDocument::fromJson(unescapeAttribute(m.captured(1)).toUtf8()).object();
    const QJsonArray reports = found.value(QLatin1String("pages")).toArray();
    // One Report per page, in order. A page with no result entry becomes a JSON null, which gives
    // an empty object and an empty Report.
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const QJsonObject r = reports.at(i).toObject();
        result.pages << Report{strings(r.value(QLatin1String("errors"))), strings(r.value(QLatin1String("notes"))),
                               r.value(QLatin1String("text")).toString(), strings(r.value(QLatin1String("watched")))};
    }
    result.navigations = strings(found.value(QLatin1String("navigations")));
    return result;
}

} // namespace browserrun
