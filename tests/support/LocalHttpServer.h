#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTcpServer>

namespace testsupport {

// A small web server for browser tests: serves the files of one folder on
// 127.0.0.1 and a free port, one request per connection. A path with no
// file behind it is answered with fallback (an HTML page), so a test sees
// where a script sent the browser; what a page POSTs is kept by its path. Runs on the test's event loop: keep it
// turning (QProcess with a QEventLoop, QTRY_...) while a browser talks to it.
class LocalHttpServer : public QObject {
public:
    explicit LocalHttpServer(const QString& folder, QByteArray fallback = QByteArray());

    bool listening() const { return server_.isListening(); }
    // The Content-Type of HTML pages, "text/html; charset=utf-8" unless set:
    // "text/html" serves them as many servers do, naming no charset.
    void setHtmlType(const QByteArray& type) { htmlType_ = type; }
    // "http://127.0.0.1:<port>/" followed by path.
    QString url(const QString& path) const;
    // The paths asked for, in order.
    const QStringList& requested() const { return requested_; }
    // The body of the last POST to path; null when none came.
    QByteArray posted(const QString& path) const { return posted_.value(path); }

private:
    void serve(QTcpSocket* socket);

    QTcpServer server_;
    QString folder_;
    QByteArray fallback_;
    QByteArray htmlType_ = "text/html; charset=utf-8";
    QStringList requested_;
    QHash<QString, QByteArray> posted_;
};

} // namespace testsupport
