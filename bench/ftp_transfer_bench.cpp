// Times transfers of the blocking FTP client against any server. One
// transfer:
//
//   ftp_transfer_bench --host H --port P --user U --password W
//                      --mode active|passive get REMOTE LOCAL
//                                          | put LOCAL REMOTE
//                                          | resume REMOTE LOCAL
//
// "resume" goes on from the local file's size. The byte count is checked
// against the server's SIZE; any failure exits non-zero with the server's
// reply. The last line reads "N bytes in T ms (X MB/s)", 1 MB being 10^6
// bytes and N the bytes moved by this run.
//
// Against curl:
//
//   ftp_transfer_bench --vs-curl --host H --port P --user U --password W
//                      --mode active|passive --size BYTES REMOTE_FOLDER
//
// uploads a generated file of that size into the folder and downloads it
// back, ours and curl in turn (who goes first changing each round, and the
// system's disk writes finished before each transfer), three rounds; every
// copy that comes back is compared with the file byte for byte. Each side's
// time is its best round, from connecting to the end of the session, and
// the lines read
// "upload: ours X ms, curl Y ms, ratio R" and the same for "download". The
// copies are deleted at the end.
//
// The password is blanked from the program's own arguments as soon as they
// are read, so that the process list does not show it; curl gets it on its
// standard input.

#include "ftp/FtpCli.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>

#include <unistd.h>

namespace {

struct Server {
    QString host, port, user, password;
    bool passive = true;
};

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

void SetUp(TFtpClient& client, const Server& server)
{
    client.HostName = server.host;
    client.Port = server.port;
    client.UserName = server.user;
    client.PassWord = server.password;
    client.Passive = server.passive;
    client.Timeout = 30;
}

// A file of pseudo-random bytes, the same for the same size.
bool Generate(const QString& path, qint64 size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QRandomGenerator random(20240501);
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (qint64 left = size; left > 0;) {
        random.fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
        const qint64 n = std::min<qint64>(left, block.size());
        if (file.write(block.constData(), n) != n)
            return false;
        left -= n;
    }
    return file.flush();
}

bool SameBytes(const QString& a, const QString& b)
{
    QFile fa(a), fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size())
        return false;
    while (!fa.atEnd())
        if (fa.read(1 << 20) != fb.read(1 << 20))
            return false;
    return true;
}

// One transfer by our client in a session of its own: milliseconds from
// connecting to the transfer's end, or nothing (with the reason printed).
std::optional<double> Ours(const Server& server, bool upload, const QString& local, const QString& remote)
{
    QElapsedTimer clock;
    clock.start();
    TFtpClient client;
    SetUp(client, server);
    client.SetBinary(true);
    client.HostFileName = remote;
    client.LocalFileName = local;
    if (!client.Connect()) {
        Fail(QStringLiteral("login"), client);
        return std::nullopt;
    }
    if (!(upload ? client.Put() : client.Get())) {
        Fail(upload ? QStringLiteral("put") : QStringLiteral("get"), client);
        return std::nullopt;
    }
    // As curl's time ends with its process, after QUIT.
    client.Quit();
    return double(clock.nsecsElapsed()) / 1e6;
}

QString CurlUrl(const Server& server, const QString& remote)
{
    QString path = remote;
    path.replace(QLatin1Char('%'), QLatin1String("%25")).replace(QLatin1Char(' '), QLatin1String("%20"));
    return QStringLiteral("ftp://%1:%2/%3").arg(server.host, server.port, path);
}

// The same transfer by curl, the password on its standard input.
std::optional<double> Curl(const Server& server, bool upload, const QString& local, const QString& remote)
{
    QStringList args{QStringLiteral("--silent"), QStringLiteral("--show-error"), QStringLiteral("--config"),
                     QStringLiteral("-")};
    if (!server.passive)
        args << QStringLiteral("--ftp-port") << QStringLiteral("-");
    if (upload)
        args << QStringLiteral("--upload-file") << local;
    else
        args << QStringLiteral("--output") << local;
    args << CurlUrl(server, remote);
    QProcess curl;
    curl.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    curl.start(QStringLiteral("curl"), args);
    QString user = server.user + QLatin1Char(':') + server.password;
    user.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
    curl.write(QStringLiteral("user = \"%1\"\n").arg(user).toUtf8());
    curl.closeWriteChannel();
    if (!curl.waitForFinished(-1) || curl.exitStatus() != QProcess::NormalExit || curl.exitCode() != 0) {
        std::fprintf(stderr, "ftp_transfer_bench: curl %s failed (%s, exit code %d)\n", upload ? "upload" : "download",
                     qPrintable(curl.errorString()), curl.exitCode());
        return std::nullopt;
    }
    return double(clock.nsecsElapsed()) / 1e6;
}

int VersusCurl(const Server& server, qint64 size, const QString& folder)
{
    QTemporaryDir dir;
    const QString original = dir.filePath(QStringLiteral("original.bin"));
    if (!dir.isValid() || !Generate(original, size))
        return Usage(QStringLiteral("cannot write a test file of that size in ") + QDir::tempPath());
    const QString base = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    struct Side {
        const char* name;
        std::optional<double> (*run)(const Server&, bool, const QString&, const QString&);
        QString remote;
        double best[2] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
    };
    Side sides[] = {{"ours", Ours, base + QStringLiteral("ftp_transfer_bench_ours.bin")},
                    {"curl", Curl, base + QStringLiteral("ftp_transfer_bench_curl.bin")}};
    for (int round = 0; round < 3; ++round) {
        for (const bool upload : {true, false}) {
            // Who goes first changes each round; and each transfer starts once
            // the system has written out what the one before left, so that
            // neither side pays for the other's files.
            for (const int turn : {0, 1}) {
                Side& side = sides[(turn + round) % 2];
                const QString copy = dir.filePath(QStringLiteral("copy_%1.bin").arg(QLatin1String(side.name)));
                QFile::remove(copy);
                ::sync();
                const std::optional<double> ms = side.run(server, upload, upload ? original : copy, side.remote);
                if (!ms)
                    return 1;
                if (!upload && !SameBytes(original, copy)) {
                    std::fprintf(stderr, "ftp_transfer_bench: the copy %s made is not the file\n", side.name);
                    return 1;
                }
                side.best[upload ? 0 : 1] = std::min(side.best[upload ? 0 : 1], *ms);
            }
        }
    }
    TFtpClient client;
    SetUp(client, server);
    if (client.Connect()) {
        for (const Side& side : sides) {
            client.HostFileName = side.remote;
            client.Dele();
        }
        client.Quit();
    }
    for (const int upload : {1, 0}) {
        const double ours = sides[0].best[upload ? 0 : 1], curl = sides[1].best[upload ? 0 : 1];
        std::printf("%s: ours %.0f ms, curl %.0f ms, ratio %.2f\n", upload ? "upload" : "download", ours, curl,
                    ours / curl);
    }
    return 0;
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
    const QCommandLineOption versusCurl(QStringLiteral("vs-curl"),
                                        QStringLiteral("Upload and download a generated file, ours and curl in turn."));
    const QCommandLineOption size(QStringLiteral("size"), QStringLiteral("Bytes of the generated file."),
                                  QStringLiteral("BYTES"), QStringLiteral("1073741824"));
    parser.addOptions({host, port, user, password, mode, versusCurl, size});
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("get, put or resume; with --vs-curl, the remote folder"));
    parser.addPositionalArgument(QStringLiteral("from"), QStringLiteral("source file"));
    parser.addPositionalArgument(QStringLiteral("to"), QStringLiteral("target file"));
    parser.process(app);
    const QString passwordValue = parser.value(password);
    BlankPassword(argc, argv);
    if (parser.value(mode) != QLatin1String("active") && parser.value(mode) != QLatin1String("passive"))
        return Usage(QStringLiteral("--mode must be active or passive"));

    const Server server{parser.value(host), parser.value(port), parser.value(user), passwordValue,
                        parser.value(mode) == QLatin1String("passive")};
    const QStringList args = parser.positionalArguments();
    if (parser.isSet(versusCurl)) {
        bool sizeOk = false;
        const qint64 bytes = parser.value(size).toLongLong(&sizeOk);
        if (!sizeOk || bytes <= 0)
            return Usage(QStringLiteral("--size must be a number of bytes"));
        if (args.size() != 1)
            return Usage(QStringLiteral("expected the remote folder"));
        return VersusCurl(server, bytes, args[0]);
    }
    if (args.size() != 3)
        return Usage(QStringLiteral("expected get REMOTE LOCAL, put LOCAL REMOTE or resume REMOTE LOCAL"));
    const QString command = args[0];
    if (command != QLatin1String("get") && command != QLatin1String("put") && command != QLatin1String("resume"))
        return Usage(QStringLiteral("unknown command ") + command);
    const bool upload = command == QLatin1String("put");

    TFtpClient client;
    SetUp(client, server);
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
