// Times one transfer of the blocking FTP client against any server:
//
//   ftp_transfer_bench --host H --port P --user U --password W
//                      --mode active|passive get REMOTE LOCAL
//                                          | put LOCAL REMOTE
//                                          | resume REMOTE LOCAL
//
// "resume" goes on from the local file's size. The byte count is checked
// against the server's SIZE; any failure exits non-zero with the server's
// reply. The last line reads "N bytes in T ms (X MB/s)", 1 MB being 10^6
// bytes and N the bytes moved by this run. The password is blanked from the
// program's own arguments as soon as they are read, so that the process
// list does not show it.

#include "ftp/FtpCli.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>
#include <cstring>

namespace {

int Fail(const QString& what, const TFtpClient& client)
{
    const QString reply = client.ErrorMessage().isEmpty() ? client.LastResponse() : client.ErrorMessage();
    std::fprintf(stderr, "ftp_transfer_bench: %s failed: %s\n", qPrintable(what), qPrintable(reply));
    return 1;
}

int Usage(const QString& message)
{
    std::fprintf(stderr, "ftp_transfer_bench: %s\n", qPrintable(message));
    return 2;
}

// Overwrites the value of --password in the arguments themselves, which
// is what the process list shows.
void BlankPassword(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        char* arg = argv[i];
        if (std::strcmp(arg, "--") == 0)
            return; // the rest are positional
        char* value = nullptr;
        if (std::strcmp(arg, "--password") == 0 && i + 1 < argc)
            value = argv[++i];
        else if (std::strncmp(arg, "--password=", 11) == 0)
            value = arg + 11;
        if (value)
            std::memset(value, 'x', std::strlen(value));
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Times one FTP transfer: get REMOTE LOCAL, put LOCAL REMOTE or resume REMOTE LOCAL."));
    parser.addHelpOption();
    const QCommandLineOption host(QStringLiteral("host"), QStringLiteral("Server name or address."), QStringLiteral("H"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Server port."), QStringLiteral("P"), QStringLiteral("21"));
    const QCommandLineOption user(QStringLiteral("user"), QStringLiteral("User name."), QStringLiteral("U"), QStringLiteral("anonymous"));
    const QCommandLineOption password(QStringLiteral("password"), QStringLiteral("Password."), QStringLiteral("W"), QStringLiteral("guest"));
    const QCommandLineOption mode(QStringLiteral("mode"), QStringLiteral("active or passive."), QStringLiteral("M"), QStringLiteral("passive"));
    parser.addOptions({host, port, user, password, mode});
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("get, put or resume"));
    parser.addPositionalArgument(QStringLiteral("from"), QStringLiteral("source file"));
    parser.addPositionalArgument(QStringLiteral("to"), QStringLiteral("target file"));
    parser.process(app);
    const QString passwordValue = parser.value(password);
    BlankPassword(argc, argv);

    const QStringList args = parser.positionalArguments();
    if (args.size() != 3)
        return Usage(QStringLiteral("expected get REMOTE LOCAL, put LOCAL REMOTE or resume REMOTE LOCAL"));
    const QString command = args[0];
    if (command != QLatin1String("get") && command != QLatin1String("put") && command != QLatin1String("resume"))
        return Usage(QStringLiteral("unknown command ") + command);
    if (parser.value(mode) != QLatin1String("active") && parser.value(mode) != QLatin1String("passive"))
        return Usage(QStringLiteral("--mode must be active or passive"));
    const bool upload = command == QLatin1String("put");

    TFtpClient client;
    client.HostName = parser.value(host);
    client.Port = parser.value(port);
    client.UserName = parser.value(user);
    client.PassWord = passwordValue;
    client.Passive = parser.value(mode) == QLatin1String("passive");
    client.Timeout = 30;
    client.HostFileName = upload ? args[2] : args[1];
    client.LocalFileName = upload ? args[1] : args[2];

    if (!client.Connect())
        return Fail(QStringLiteral("login"), client);
    if (!client.TypeBinary())
        return Fail(QStringLiteral("TYPE I"), client);

    qint64 expected = 0;
    qint64 start = 0; // where this run starts in the file
    if (!upload) {
        if (!client.Size())
            return Fail(QStringLiteral("SIZE ") + client.HostFileName, client);
        expected = client.SizeResult();
        if (command == QLatin1String("resume"))
            start = QFileInfo(client.LocalFileName).size();
    } else {
        expected = QFileInfo(client.LocalFileName).size();
    }

    QElapsedTimer clock;
    clock.start();
    const bool ok = upload ? client.Put() : command == QLatin1String("get") ? client.Get() : client.RestGet();
    const qint64 elapsed = clock.nsecsElapsed();
    if (!ok)
        return Fail(command, client);

    qint64 actual = 0;
    if (upload) {
        if (!client.Size())
            return Fail(QStringLiteral("SIZE ") + client.HostFileName, client);
        actual = client.SizeResult();
    } else {
        actual = QFileInfo(client.LocalFileName).size();
    }
    client.Quit();
    if (actual != expected) {
        std::fprintf(stderr, "ftp_transfer_bench: %s moved the wrong number of bytes: %lld instead of %lld\n",
                     qPrintable(command), static_cast<long long>(actual), static_cast<long long>(expected));
        return 1;
    }
    const qint64 moved = expected - start;
    const double ms = double(elapsed) / 1e6;
    std::printf("%lld bytes in %.3f ms (%.1f MB/s)\n", static_cast<long long>(moved), ms,
                ms > 0 ? double(moved) / ms / 1e3 : 0.0);
    return 0;
}
