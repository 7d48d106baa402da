#include "platform/Smtp.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLibrary>
#include <QMimeDatabase>
#include <QThread>
#include <QUrl>
#include <QUuid>
#include <curl/curl.h>

#include <atomic>
#include <mutex>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

namespace {

// libcurl is loaded when the first mail goes out, not linked: linked, it and
// the TLS, Kerberos, LDAP and SSH libraries it needs would be loaded and
// bound at every start of both programs (several milliseconds).
#define OLV_CURL_FUNCTIONS(X)                                                                                  \
    X(global_init) X(easy_init) X(easy_setopt) X(easy_perform) X(easy_cleanup) X(easy_strerror) X(slist_append) \
    X(slist_free_all) X(mime_init) X(mime_free) X(mime_addpart) X(mime_data) X(mime_filedata) X(mime_filename)  \
    X(mime_type) X(mime_encoder)

struct Curl {
#define OLV_CURL_POINTER(name) decltype(&::curl_##name) name = nullptr;
    OLV_CURL_FUNCTIONS(OLV_CURL_POINTER)
#undef OLV_CURL_POINTER
};

// The library's functions, initialised; nullptr, with the reason in error,
// when it cannot be loaded. Loaded once and never unloaded.
const Curl* loadCurl(QString& error) {
    static QString failure;
    static const Curl* const curl = [] () -> const Curl* {
        QLibrary library(QStringLiteral("curl"), 4);
        if (!library.load()) {
            failure = library.errorString();
            return nullptr;
        }
        static Curl loaded;
#define OLV_CURL_RESOLVE(name)                                                                                 \
    loaded.name = reinterpret_cast<decltype(loaded.name)>(library.resolve("curl_" #name));                     \
    if (!loaded.name) {                                                                                        \
        failure = library.errorString();                                                                       \
        return nullptr;                                                                                        \
    }
        OLV_CURL_FUNCTIONS(OLV_CURL_RESOLVE)
#undef OLV_CURL_RESOLVE
        if (loaded.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            failure = QStringLiteral("libcurl could not be initialised.");
            return nullptr;
        }
        return &loaded;
    }();
    if (!curl)
        error = QStringLiteral("Mail cannot be sent: the curl library (libcurl.so.4) cannot be loaded (%1).")
                    .arg(failure);
    return curl;
}

QString withoutLineBreaks(QString text) {
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    return text;
}

bool isAscii(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() > 0x7e || c.unicode() < 0x20)
            return false;
    return true;
}

// Header text: as it is when it is printable ASCII, else as encoded words
// (base64 of UTF-8), each short enough for a header line, folded between
// them.
QByteArray headerText(const QString& text) {
    const QString clean = withoutLineBreaks(text);
    if (isAscii(clean))
        return clean.toLatin1();
    QByteArray out;
    QByteArray chunk;
    const auto flush = [&] {
        if (chunk.isEmpty())
            return;
        if (!out.isEmpty())
            out += "\r\n ";
        out += "=?UTF-8?B?" + chunk.toBase64() + "?=";
        chunk.clear();
    };
    // Whole characters only: an encoded word may not split one.
    for (int i = 0; i < clean.size(); ++i) {
        QString one(clean[i]);
        if (clean[i].isHighSurrogate() && i + 1 < clean.size())
            one += clean[++i];
        const QByteArray utf8 = one.toUtf8();
        if (chunk.size() + utf8.size() > 45)
            flush();
        chunk += utf8;
    }
    flush();
    return out;
}

// "Name" <address>, the name quoted or encoded as it needs.
QByteArray fromHeader(const QString& name, const QString& address) {
    const QString cleanName = withoutLineBreaks(name).trimmed();
    const QByteArray addr = address.toUtf8();
    if (cleanName.isEmpty())
        return addr;
    QByteArray shown;
    if (isAscii(cleanName)) {
        QString quoted = cleanName;
        quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
        shown = '"' + quoted.toLatin1() + '"';
    } else {
        shown = headerText(cleanName);
    }
    return shown + " <" + addr + '>';
}

// Every line break as CR LF, with one at the end.
QString crlfLines(const QString& text) {
    QString lines = text;
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (!lines.isEmpty() && !lines.endsWith(QLatin1Char('\n')))
        lines += QLatin1Char('\n');
    return lines.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

bool fitsLatin1(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() > 0xff)
            return false;
    return true;
}

// The host as a URL takes it; "" for one that is no host name or address
// (a URL's other parts, blanks).
QString urlHost(const QString& host) {
    QString h = host.trimmed();
    if (h.startsWith(QLatin1Char('[')) && h.endsWith(QLatin1Char(']')))
        h = h.mid(1, h.size() - 2);
    if (h.isEmpty())
        return QString();
    if (h.contains(QLatin1Char(':'))) { // IPv6
        for (const QChar c : h)
            if (!(c.isDigit() || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'))
                  || c == QLatin1Char(':') || c == QLatin1Char('.')))
                return QString();
        return QLatin1Char('[') + h + QLatin1Char(']');
    }
    const QString ace = QString::fromLatin1(QUrl::toAce(h));
    if (ace.isEmpty())
        return QString();
    for (const QChar c : ace)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('.')))
            return QString();
    return ace;
}

} // namespace

struct Smtp::Job {
    explicit Job(const Curl& c) : curl(c) {}
    const Curl& curl;
    Smtp* owner = nullptr;
    quint64 id = 0;
    CURL* easy = nullptr;
    curl_mime* mime = nullptr;
    curl_slist* recipients = nullptr;
    curl_slist* headers = nullptr;
    char errorText[CURL_ERROR_SIZE] = {};
    // Written by the worker; read once it has ended.
    QByteArray pending;  // the server's reply not yet complete
    QStringList replies; // the server's reply lines, the last few
    Stage stage = Stage::Connecting;
    // Shared with the owner's thread.
    std::atomic<bool> cancelled{false};
    std::mutex socketLock;
    curl_socket_t socket = CURL_SOCKET_BAD;

    ~Job() {
        if (easy)
            curl.easy_cleanup(easy);
        curl.mime_free(mime);
        curl.slist_free_all(recipients);
        curl.slist_free_all(headers);
    }

    void setStage(Stage s) {
        stage = s;
        QMetaObject::invokeMethod(owner, [o = owner, i = id, s] { o->reportStage(i, s); }, Qt::QueuedConnection);
    }

    // Ends the exchange at once: the worker's wait on the socket returns.
    void cancel() {
        cancelled = true;
        const std::lock_guard<std::mutex> hold(socketLock);
        if (socket != CURL_SOCKET_BAD)
            ::shutdown(socket, SHUT_RDWR);
    }

    // What the exchange shows: the server's replies and the commands as
    // they start (only their verb is looked at: nothing is kept of them).
    static int onDebug(CURL*, curl_infotype type, char* data, size_t size, void* self) {
        auto* job = static_cast<Job*>(self);
        if (type == CURLINFO_HEADER_IN) {
            if (job->stage == Stage::Connecting)
                job->setStage(Stage::Connected);
            job->pending.append(data, qsizetype(size));
            qsizetype end;
            while ((end = job->pending.indexOf('\n')) >= 0) {
                job->replies << QString::fromUtf8(job->pending.left(end)).trimmed();
                job->pending.remove(0, end + 1);
                if (job->replies.size() > 20)
                    job->replies.removeFirst();
            }
        } else if (type == CURLINFO_HEADER_OUT && size >= 9 && qstrnicmp(data, "MAIL FROM", 9) == 0
                   && job->stage != Stage::Sending) {
            job->setStage(Stage::Sending);
        }
        return 0;
    }

    static int onProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        return static_cast<Job*>(self)->cancelled ? 1 : 0;
    }

    static curl_socket_t onOpenSocket(void* self, curlsocktype, curl_sockaddr* address) {
        auto* job = static_cast<Job*>(self);
        const std::lock_guard<std::mutex> hold(job->socketLock);
        if (job->cancelled)
            return CURL_SOCKET_BAD;
        job->socket = ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
        return job->socket;
    }

    static int onCloseSocket(void* self, curl_socket_t socket) {
        auto* job = static_cast<Job*>(self);
        const std::lock_guard<std::mutex> hold(job->socketLock);
        if (socket == job->socket)
            job->socket = CURL_SOCKET_BAD;
        return ::close(socket);
    }
};

QString Smtp::cleanAddress(const QString& address) {
    return withoutLineBreaks(address).trimmed();
}

Smtp::Smtp(QObject* parent) : QObject(parent) {}

Smtp::~Smtp() {
    abort();
}

bool Smtp::send(const SmtpMail& mail) {
    error_.clear();
    if (job_) {
        error_ = QStringLiteral("A mail is being sent already.");
        return false;
    }
    const QString host = urlHost(mail.host);
    if (host.isEmpty()) {
        error_ = mail.host.trimmed().isEmpty()
                     ? QStringLiteral("No SMTP host is set.")
                     : QStringLiteral("\"%1\" is not an SMTP host name or address.").arg(mail.host.trimmed());
        return false;
    }
    const QString recipient = cleanAddress(mail.recipient);
    if (recipient.isEmpty()) {
        error_ = QStringLiteral("No address to send the mail to.");
        return false;
    }
    for (const QString& file : mail.attachments) {
        const QFileInfo info(file);
        if (!info.isFile() || !info.isReadable()) {
            error_ = QStringLiteral("The attachment \"%1\" cannot be read.").arg(file);
            return false;
        }
    }

    const Curl* curl = loadCurl(error_);
    if (!curl)
        return false;

    auto job = std::make_unique<Job>(*curl);
    job->owner = this;
    job->id = ++jobId_;
    job->easy = curl->easy_init();
    CURL* e = job->easy;
    const QByteArray url = "smtp://" + host.toLatin1() + ':' + QByteArray::number(mail.port) + '/'
                           + QUrl::toPercentEncoding(withoutLineBreaks(mail.heloName).trimmed());
    const QByteArray sender = cleanAddress(mail.senderAddress).toUtf8();
    curl->easy_setopt(e, CURLOPT_URL, url.constData());
    curl->easy_setopt(e, CURLOPT_PROTOCOLS_STR, "smtp");
    curl->easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl->easy_setopt(e, CURLOPT_ERRORBUFFER, job->errorText);
    curl->easy_setopt(e, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
    curl->easy_setopt(e, CURLOPT_CONNECTTIMEOUT, long(mail.timeoutSeconds));
    curl->easy_setopt(e, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(mail.timeoutSeconds));
    curl->easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl->easy_setopt(e, CURLOPT_LOW_SPEED_TIME, long(mail.timeoutSeconds));
    curl->easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl->easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &Job::onProgress);
    curl->easy_setopt(e, CURLOPT_XFERINFODATA, job.get());
    curl->easy_setopt(e, CURLOPT_OPENSOCKETFUNCTION, &Job::onOpenSocket);
    curl->easy_setopt(e, CURLOPT_OPENSOCKETDATA, job.get());
    curl->easy_setopt(e, CURLOPT_CLOSESOCKETFUNCTION, &Job::onCloseSocket);
    curl->easy_setopt(e, CURLOPT_CLOSESOCKETDATA, job.get());
    // The debug function sees the replies; nothing is printed.
    curl->easy_setopt(e, CURLOPT_VERBOSE, 1L);
    curl->easy_setopt(e, CURLOPT_DEBUGFUNCTION, &Job::onDebug);
    curl->easy_setopt(e, CURLOPT_DEBUGDATA, job.get());
    curl->easy_setopt(e, CURLOPT_MAIL_FROM, sender.constData());
    job->recipients = curl->slist_append(nullptr, recipient.toUtf8().constData());
    curl->easy_setopt(e, CURLOPT_MAIL_RCPT, job->recipients);

    const QByteArray headerLines[] = {
        "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1(),
        "From: " + fromHeader(mail.senderName, QString::fromUtf8(sender)),
        "To: " + recipient.toUtf8(),
        "Subject: " + headerText(mail.subject),
        "Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + '@'
            + (sender.contains('@') ? sender.mid(sender.lastIndexOf('@') + 1) : QByteArray("localhost")) + '>',
    };
    for (const QByteArray& line : headerLines)
        job->headers = curl->slist_append(job->headers, line.constData());
    curl->easy_setopt(e, CURLOPT_HTTPHEADER, job->headers);

    job->mime = curl->mime_init(e);
    curl_mimepart* text = curl->mime_addpart(job->mime);
    const QString body = crlfLines(mail.body);
    const bool latin1 = fitsLatin1(body);
    const QByteArray bytes = latin1 ? body.toLatin1() : body.toUtf8();
    curl->mime_data(text, bytes.constData(), size_t(bytes.size()));
    const QByteArray type = QByteArray(mail.html ? "text/html" : "text/plain") + "; charset="
                            + (latin1 ? "iso-8859-1" : "utf-8");
    curl->mime_type(text, type.constData());
    curl->mime_encoder(text, "quoted-printable");
    const QMimeDatabase types;
    for (const QString& file : mail.attachments) {
        curl_mimepart* part = curl->mime_addpart(job->mime);
        curl->mime_filedata(part, QFile::encodeName(file).constData());
        curl->mime_filename(part, QFileInfo(file).fileName().toUtf8().constData());
        curl->mime_type(part, types.mimeTypeForFile(file).name().toUtf8().constData());
        curl->mime_encoder(part, "base64");
    }
    curl->easy_setopt(e, CURLOPT_MIMEPOST, job->mime);

    job_ = std::move(job);
    worker_ = QThread::create([this, job = job_.get()] {
        const CURLcode result = job->curl.easy_perform(job->easy);
        QMetaObject::invokeMethod(this, [this, id = job->id, result] { finish(id, result); },
                                  Qt::QueuedConnection);
    });
    worker_->start();
    return true;
}

void Smtp::abort() {
    if (!job_)
        return;
    job_->cancel();
    release();
}

// Waits for the worker (which has ended, or ends at once once cancelled)
// and frees the mail; reports still on their way are then ignored.
void Smtp::release() {
    if (worker_) {
        worker_->wait();
        delete worker_;
        worker_ = nullptr;
    }
    job_.reset();
    ++jobId_;
}

void Smtp::reportStage(quint64 id, Stage stage) {
    if (job_ && id == job_->id)
        emit stageChanged(stage);
}

void Smtp::finish(quint64 id, int result) {
    if (!job_ || id != job_->id)
        return;
    worker_->wait();
    QString why;
    if (result != CURLE_OK) {
        why = QString::fromUtf8(job_->errorText).trimmed();
        if (why.isEmpty())
            why = QString::fromUtf8(job_->curl.easy_strerror(CURLcode(result)));
        // The server's own reason: its last refusal.
        for (auto it = job_->replies.crbegin(); it != job_->replies.crend(); ++it) {
            if (it->startsWith(QLatin1Char('4')) || it->startsWith(QLatin1Char('5'))) {
                why += QStringLiteral("\nThe server answered: ") + *it;
                break;
            }
        }
    }
    release();
    // Last: the receiver may delete this object.
    emit finished(result == CURLE_OK, why);
}

} // namespace platform
