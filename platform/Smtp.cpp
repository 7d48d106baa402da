#include "platform/Smtp.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLibrary>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QThread>
#include <QUrl>
#include <QUuid>
#include <curl/curl.h>

#include <algorithm>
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

// Header text on one line: each line break (CR LF, CR or LF) a blank, so
// pasted lines keep their words apart.
QString lineBreaksAsBlanks(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

bool isAscii(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() > 0x7e || c.unicode() < 0x20)
            return false;
    return true;
}

// Header lines stay this short where their blanks allow (RFC 5322 asks
// for 78 at most), and never grow past what SMTP carries.
constexpr qsizetype kFoldAt = 76;
constexpr qsizetype kLineLimit = 998;

// A header line folded before blanks (each new line starts with one and
// goes on with more than blanks), so that its lines stay within kFoldAt
// where the blanks allow. Unfolding gives the line back.
QByteArray folded(QByteArrayView line) {
    QByteArray out;
    out.reserve(line.size() + line.size() / 16);
    const qsizetype nameEnd = line.indexOf(':');
    qsizetype start = 0;      // of the current line in out
    qsizetype lastBreak = -1; // where in out the current line may be broken
    for (qsizetype i = 0; i < line.size(); ++i) {
        // Not before the blank after the name: readers would keep it.
        if (i > nameEnd + 1 && line[i] == ' ' && i + 1 < line.size() && line[i + 1] != ' ')
            lastBreak = out.size();
        out += line[i];
        if (out.size() - start > kFoldAt && lastBreak > start) {
            out.insert(lastBreak, "\r\n");
            start = lastBreak + 2;
            lastBreak = -1;
        }
    }
    return out;
}

bool linesWithinLimit(QByteArrayView header) {
    qsizetype start = 0;
    for (qsizetype end; (end = header.indexOf("\r\n", start)) >= 0; start = end + 2)
        if (end - start > kLineLimit)
            return false;
    return header.size() - start <= kLineLimit;
}

// Text as encoded words (base64 of UTF-8), a blank between them, each short
// enough for a header line; the first for the room after the field's name.
QByteArray encodedWords(const QString& text, qsizetype firstRoom) {
    QByteArray out;
    QByteArray chunk;
    // Bytes whose base64 fits the room beside "=?UTF-8?B?" and "?=".
    const auto fitting = [](qsizetype room) { return std::max<qsizetype>(3, (room - 12) / 4 * 3); };
    qsizetype limit = fitting(firstRoom);
    const auto flush = [&] {
        if (chunk.isEmpty())
            return;
        if (!out.isEmpty())
            out += ' ';
        out += "=?UTF-8?B?" + chunk.toBase64() + "?=";
        chunk.clear();
        limit = fitting(kFoldAt - 1);
    };
    // Whole characters only: an encoded word may not split one.
    for (int i = 0; i < text.size(); ++i) {
        QString one(text[i]);
        if (text[i].isHighSurrogate() && i + 1 < text.size())
            one += text[++i];
        const QByteArray utf8 = one.toUtf8();
        if (chunk.size() + utf8.size() > limit)
            flush();
        chunk += utf8;
    }
    flush();
    return out;
}

// "Name: text", the text as it is when it is printable ASCII whose words
// fit a header line, else as encoded words; folded.
QByteArray textHeader(const char* name, const QString& text) {
    const QString clean = lineBreaksAsBlanks(text);
    const QByteArray head = QByteArray(name) + ": ";
    if (isAscii(clean)) {
        const QByteArray plain = folded(head + clean.toLatin1());
        if (linesWithinLimit(plain))
            return plain;
    }
    return folded(head + encodedWords(clean, kFoldAt - head.size()));
}

// "Name: address", or "Name: "Display Name" <address>" with the name
// quoted or encoded as it needs; folded.
QByteArray mailboxHeader(const char* name, const QString& displayName, const QByteArray& address) {
    const QString clean = lineBreaksAsBlanks(displayName).trimmed();
    const QByteArray head = QByteArray(name) + ": ";
    if (clean.isEmpty())
        return folded(head + address);
    const QByteArray angle = " <" + address + '>';
    if (isAscii(clean)) {
        QString quoted = clean;
        quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
        const QByteArray plain = folded(head + '"' + quoted.toLatin1() + '"' + angle);
        if (linesWithinLimit(plain))
            return plain;
    }
    return folded(head + encodedWords(clean, kFoldAt - head.size()) + angle);
}

bool isAtext(QChar c) {
    return c.isLetterOrNumber() ? c.unicode() < 0x80 : QStringView(u"!#$%&'*+-/=?^_`{|}~").contains(c);
}

// Printable ASCII and blanks between double quotes, a backslash escaping
// the next one, which must be one of them too.
bool isQuotedString(QStringView text) {
    if (text.size() < 2 || !text.startsWith(QLatin1Char('"')) || !text.endsWith(QLatin1Char('"')))
        return false;
    const auto printable = [](QChar c) { return c.unicode() >= 0x20 && c.unicode() <= 0x7e; };
    for (qsizetype i = 1; i + 1 < text.size(); ++i) {
        const QChar c = text[i];
        if (!printable(c) || c == QLatin1Char('"'))
            return false;
        if (c == QLatin1Char('\\') && (++i + 1 >= text.size() || !printable(text[i])))
            return false;
    }
    return true;
}

bool isDotAtom(QStringView text) {
    if (text.isEmpty())
        return false;
    for (const QStringView atom : text.split(QLatin1Char('.')))
        if (atom.isEmpty() || !std::all_of(atom.begin(), atom.end(), isAtext))
            return false;
    return true;
}

// local-part@domain, the domain a host name (as its ASCII form) or an
// address in brackets; empty when it is not one.
QByteArray addrSpec(const QString& text) {
    const qsizetype at = text.lastIndexOf(QLatin1Char('@'));
    if (at <= 0)
        return {};
    const QStringView local = QStringView(text).left(at);
    const QString domain = text.mid(at + 1);
    if (local.size() > 64 || !(isDotAtom(local) || isQuotedString(local)))
        return {};
    QByteArray host;
    if (domain.startsWith(QLatin1Char('[')) && domain.endsWith(QLatin1Char(']')) && domain.size() > 2) {
        const QStringView inside = QStringView(domain).sliced(1, domain.size() - 2);
        if (!std::all_of(inside.begin(), inside.end(), [](QChar c) {
                return c.unicode() > 0x20 && c.unicode() < 0x7f && c != QLatin1Char('[') && c != QLatin1Char(']')
                       && c != QLatin1Char('\\');
            }))
            return {};
        host = domain.toLatin1();
    } else {
        host = QUrl::toAce(domain);
        if (host.isEmpty() || host.size() > 253)
            return {};
        for (const QByteArray& label : host.split('.')) {
            if (label.isEmpty() || label.size() > 63 || label.startsWith('-') || label.endsWith('-'))
                return {};
            for (const char c : label)
                if (!(QChar::isLetterOrNumber(uchar(c)) && uchar(c) < 0x80) && c != '-')
                    return {};
        }
    }
    return local.toLatin1() + '@' + host;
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

std::optional<Smtp::Mailbox> Smtp::parseMailbox(const QString& typed) {
    const QString text = typed.trimmed();
    // Inside an address a line break could start a command or a header.
    if (text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')))
        return std::nullopt;
    Mailbox box;
    QString bare = text; // the address without a display name
    if (text.endsWith(QLatin1Char('>'))) {
        const qsizetype open = text.lastIndexOf(QLatin1Char('<'));
        if (open < 0)
            return std::nullopt;
        bare = text.mid(open + 1, text.size() - open - 2);
        QString name = text.left(open).trimmed();
        if (name.startsWith(QLatin1Char('"'))) {
            if (!isQuotedString(name))
                return std::nullopt;
            name = name.mid(1, name.size() - 2);
            static const QRegularExpression escaped(QStringLiteral("\\\\(.)"));
            name.replace(escaped, QStringLiteral("\\1"));
        } else if (name.contains(QLatin1Char('"')) || name.contains(QLatin1Char('<'))
                   || name.contains(QLatin1Char('>'))) {
            return std::nullopt;
        }
        box.name = name;
    }
    const QByteArray address = addrSpec(bare);
    if (address.isEmpty())
        return std::nullopt;
    box.address = QString::fromLatin1(address);
    return box;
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
    // Refused before anything goes out: text that is no address would reach
    // the server inside MAIL FROM or RCPT TO and the headers.
    const auto mailbox = [this](const QString& typed, const char* whose, const QString& none) {
        const std::optional<Mailbox> box = parseMailbox(typed);
        const QString shown = withoutLineBreaks(typed).trimmed();
        if (!box)
            error_ = shown.isEmpty() ? none
                                     : QStringLiteral("\"%1\" is not an e-mail address. Type the %2 address as "
                                                      "ann@example.org or as Ann Author <ann@example.org>.")
                                           .arg(shown, QLatin1String(whose));
        return box;
    };
    const std::optional<Mailbox> sender =
        mailbox(mail.senderAddress, "sender's", QStringLiteral("No address to send the mail from."));
    if (!sender)
        return false;
    const std::optional<Mailbox> recipient =
        mailbox(mail.recipient, "recipient's", QStringLiteral("No address to send the mail to."));
    if (!recipient)
        return false;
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
    const QByteArray from = sender->address.toLatin1();
    const QByteArray to = recipient->address.toLatin1();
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
    curl->easy_setopt(e, CURLOPT_MAIL_FROM, from.constData());
    job->recipients = curl->slist_append(nullptr, to.constData());
    curl->easy_setopt(e, CURLOPT_MAIL_RCPT, job->recipients);

    const QByteArray headerLines[] = {
        "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1(),
        mailboxHeader("From", mail.senderName.trimmed().isEmpty() ? sender->name : mail.senderName, from),
        mailboxHeader("To", recipient->name, to),
        textHeader("Subject", mail.subject),
        "Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + '@'
            + from.mid(from.lastIndexOf('@') + 1) + '>',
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
