#pragma once

// Plain text rules of the FTP engine: splitting the control connection into
// lines, telling final reply lines from continuation lines, and reading the
// values that replies carry. No sockets here.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <utility>

namespace ftp {

// Bytes of the control connection in, complete lines out.
class LineSplitter {
public:
    // A line's text may hold at most this many bytes; a longer one is cut
    // there and the rest of it, up to its line end, is dropped. The lines
    // and their cut marks do not depend on how the bytes were split into
    // reads.
    static constexpr qsizetype MaxLine = 4095;

    void Clear();
    void Append(const QByteArray& bytes);
    // Bytes appended since the last Clear, and of them those no longer held:
    // taken into lines or dropped. After a line, Taken() is where it ended.
    qint64 Received() const { return received_; }
    qint64 Taken() const { return received_ - buffer_.size(); }

    struct Line {
        QByteArray text; // without the line end
        bool cut = false;
    };
    // The next complete line, or nullopt while none is complete. With
    // acceptLF a bare LF ends a line, otherwise only CR LF does. Trailing CR
    // and LF characters are removed from the text.
    std::optional<Line> Next(bool acceptLF);

private:
    QByteArray buffer_;
    qint64 received_ = 0;
    bool discarding_ = false; // dropping the rest of a line that was cut
};

// Follows multi-line replies: "123-" opens one, and only a line that starts
// with the same code followed by a blank (or the bare code) closes it.
class ReplyTracker {
public:
    void Reset() { openCode_.clear(); }
    // True for a final line; *code then holds its code.
    bool IsFinal(const QString& line, int* code);
    // A multi-line reply is open: the next line may be any text.
    bool InReply() const { return !openCode_.isEmpty(); }

private:
    QString openCode_; // digits of the open multi-line reply, or empty
};

// How much of one reply of the server the engine shows, and how long it
// waits for it. A reply that ends is taken whatever its length: of a long
// one the first lines are shown, then how many more there were, then its
// last line. A reply that does not end within its time fails, and the
// connection is dropped.
struct ReplyLimits {
    int lines = 100;          // lines shown of one reply, its last line apart
    qint64 bytes = 64 * 1024; // bytes of those lines, their line ends apart
    // From a reply's first byte (the greeting's: from the connection) to
    // its last line. The wait for a reply to start is the owner's.
    int replyMs = 60000;
};

// Follows one reply as it comes in: where it started (offsets of
// LineSplitter: Taken, Received) and which of its lines are shown.
class ReplyBound {
public:
    void Reset() { *this = ReplyBound(); }
    // Bytes of a reply that has not ended have come in, up to offset
    // received.
    bool Open(qint64 received) const { return received > start_; }
    // Whether the next line of the reply, of this many bytes, is shown: the
    // first ones are, within limits; from the first that is not on, each
    // is counted as left out.
    bool Shows(qsizetype bytes, const ReplyLimits& limits);
    // The lines left out of the reply so far; the count starts again at 0.
    qint64 TakeLeftOut() { return std::exchange(leftOut_, 0); }
    // The line ending at offset end was taken; the last one of a reply
    // ends it.
    void Took(qint64 end, bool last);

private:
    qint64 start_ = 0;
    int shownLines_ = 0;
    qint64 shownBytes_ = 0;
    bool full_ = false;
    qint64 leftOut_ = 0;
};

// True when the line can start a reply: three digits, then a blank, a
// hyphen or the line's end.
bool IsReplyStart(const QByteArray& line);

// The code at the start of a reply line (digits right at its start), or
// nullopt when the line does not start with a digit.
std::optional<int> ReplyCode(const QString& line);

// The number after the code of a SIZE reply ("213 1234"); 0 when unreadable.
qint64 SizeFromReply(const QString& reply);

// The size a transfer's acceptance announces, "150 ... (1234 bytes)": the
// number of the last such parenthesis; nullopt without one.
std::optional<qint64> AnnouncedSize(const QString& reply);

// The quoted name of a 257 (or 250) reply, a doubled quote standing for one
// quote character; empty when the reply holds no opening quote.
QString QuotedName(const QString& reply);

// The data port named by a 227 reply, "(h1,h2,h3,h4,p1,p2)"; nullopt when the
// numbers cannot be read. The address part is not used.
std::optional<quint16> PassivePort(const QString& reply);

// The PORT command for a listener on localIPv4:port. Toward a server on
// 127.0.0.1 the address sent is 127,0,0,1 whatever the local address.
QString PortCommand(quint32 localIPv4, quint16 port, bool serverIsLoopback);

// "N bytes received/sent in S seconds (R Bytes/sec)".
QString StatsLine(qint64 bytes, qint64 elapsedMs);

// Cuts a block of received listing bytes into the pieces shown line by line:
// the piece before the first line end even when empty, no empty pieces for
// runs of line ends, and a last piece without line end as it stands.
QList<QByteArray> DisplayPieces(const QByteArray& block);

// The command as it may be shown: a password is replaced by asterisks.
QString MaskedCommand(const QString& cmd);

// True when the text holds CR or LF, which would end the command early.
bool HoldsLineBreak(const QString& text);

// Control-connection text: UTF-8 when valid, otherwise Latin-1.
QString DecodeText(const QByteArray& bytes);

// The socket error numbers that requests end with, in the usual Winsock
// numbering (10061 connection refused, 11001 host not found ...), for a
// QAbstractSocket::SocketError. A graceful close by the peer is 0.
int SocketErrorNumber(int qtSocketError);
// The same for a failed name lookup (a QHostInfo::HostInfoError).
int LookupErrorNumber(int qtLookupError);

} // namespace ftp
