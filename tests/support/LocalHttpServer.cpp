/*
 * Serves the files of one folder over HTTP on the loopback address. The constructor listens on a
 * free port and connects each new socket's readyRead to serve. Serve gathers bytes until the
 * request is whole, answers once and closes, recording the paths asked for and POST bodies for the
 * test.
 */
#include "tests/support/LocalHttpServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpSocket>
#include <QUrl>

namespace testsupport {

namespace {

// Of a file other than a page.
QByteArray contentType(const QString& path) {
    // Compared lowercase; any other suffix, or none, gets application/octet-stream.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("js"))
        return "text/javascript";
    if (suffix == QLatin1String("css"))
        return "text/css";
    if (suffix == QLatin1String("gif"))
        return "image/gif";
    if (suffix == QLatin1String("png"))
        return "image/png";
    return "application/octet-stream";
}

} // namespace

LocalHttpServer::LocalHttpServer(const QString& folder, QByteArray fallback)
    : folder_(QDir(folder).canonicalPath()), fallback_(std::move(fallback)) {
    if (fallback_.isEmpty())
        fallback_ = "<html><body>Not here</body></html>";
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
        }
    });
    // Port 0 lets the system choose a free port, which url reads back.
    server_.listen(QHostAddress::LocalHost, 0);
}

QString LocalHttpServer::url(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1/%2").arg(server_.serverPort()).arg(path);
}

// Answers once the request's head is in, and a POST's body.
void LocalHttpServer::serve(QTcpSocket* socket) {
    // A request may arrive over several readyRead signals, so the bytes so far are kept on the
    // socket itself.
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    const qsizetype headEnd = request.indexOf("\r\n\r\n");
    // Also stops a second reply once the socket is marked answered.
    if (headEnd < 0 || socket->property("answered").toBool())
        return;
    const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
    const QString path = words.size() >= 2 ? QUrl(QString::fromLatin1(words[1])).path() : QString();
    if (words.value(0) == "POST") {
        qsizetype length = 0;
        for (const QByteArray& line : request.left(headEnd).split('\n'))
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        // With the head ending at offset 100 and Content-Length 10, this waits for 114 bytes: 4
        // for the blank line.
        if (request.size() < headEnd + 4 + length)
            return;
        posted_[path] = request.mid(headEnd + 4, length);
    }
    socket->setProperty("answered", true);
    requested_ << path;

    QByteArray status = "200 OK";
    QByteArray type = htmlType_;
    QByteArray body = fallback_;
    // cleanPath folds away "..", so a path that climbs out of folder_ fails the prefix check below
    // and gets the fallback.
    const QString file = QDir::cleanPath(folder_ + path);
    QFile f(file);
    if (file.startsWith(folder_ + QLatin1Char('/')) && QFileInfo(file).isFile() && f.open(QIODevice::ReadOnly)) {
        body = f.readAll();
        const QString suffix = QFileInfo(file).suffix().toLower();
        if (suffix != QLatin1String("html") && suffix != QLatin1String("htm"))
            type = contentType(file);
    } else if (words.value(0) == "POST") {
        body.clear();
    } else if (words.value(0) != "GET") {
        status = "405 Method Not Allowed";
    }
    socket->write("HTTP/1.1 " + status + "\r\nContent-Type: " + type + "\r\nContent-Length: "
                  + QByteArray::number(body.size()) + "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n"
                  + body);
    // With Connection: close this keeps one request per connection; the disconnected signal then
    // deletes the socket.
    socket->disconnectFromHost();
}

} // namespace testsupport
