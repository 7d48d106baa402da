#pragma once

#include <QProcess>
#include <QString>

namespace testsupport {

// A real FTP server for integration tests: tests/support/pyftpd_server.py
// (pyftpdlib, Debian package python3-pyftpdlib) on 127.0.0.1 and a free
// port, serving one folder to one user. It ends with this object, and by
// itself when the test process dies or after a time limit.
class PyFtpdServer {
public:
    PyFtpdServer() = default;
    ~PyFtpdServer();
    PyFtpdServer(const PyFtpdServer&) = delete;
    PyFtpdServer& operator=(const PyFtpdServer&) = delete;

    // A Python interpreter that has pyftpdlib, or empty when there is none.
    static QString pythonWithPyftpdlib();

    // Limits each data connection to this many bytes per second each way;
    // set before start(). 0 for no limit.
    void setRate(int bytesPerSecond) { rate_ = bytesPerSecond; }
    // Starts serving root; false with error() when it did not start.
    bool start(const QString& root, const QString& user = QStringLiteral("user"),
               const QString& password = QStringLiteral("secret"));
    quint16 port() const { return port_; }
    QString error() const { return error_; }

private:
    QProcess process_;
    quint16 port_ = 0;
    int rate_ = 0;
    QString error_;
};

} // namespace testsupport
