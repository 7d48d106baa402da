/*
 * Parses and formats the text of an FTP control connection: it splits received bytes into bounded
 * lines, finds the final line of single and multi-line replies, pulls codes, sizes, quoted names
 * and passive ports out of reply text, and builds PORT commands, transfer statistics and log text.
 * LineSplitter keeps its buffer and a discarding flag across reads, so one line may arrive over
 * many Append calls. ReplyTracker keeps the open code of a multi-line reply between IsFinal calls.
 * ReplyBound counts shown lines and bytes until Took sees a reply's last line. The free functions
 * keep no state.
 */
#include "ftp/FtpParse.h"

#include <QAbstractSocket>
#include <QHostInfo>
#include <QStringDecoder>

#include <limits>

namespace ftp {

// All three fields are reset, so a leftover discarding flag cannot swallow the first line after a
// reconnect.
void LineSplitter::Clear()
{
    buffer_.clear();
    received_ = 0;
    discarding_ = false;
}

// received_ counts every byte appended since Clear, not the bytes still buffered.
void LineSplitter::Append(const QByteArray& bytes)
{
    buffer_.append(bytes);
    received_ += bytes.size();
}

// Once one line breaks a limit, full_ stays set, so later lines of the same reply are left out
// even if small. With 2 lines and 100 bytes allowed, lines of 40, 70 and 10 bytes give shown, left
// out (110 > 100), left out.
bool ReplyBound::Shows(qsizetype bytes, const ReplyLimits& limits)
{
    if (!full_ && shownLines_ < limits.lines && shownBytes_ + bytes <= limits.bytes) {
        ++shownLines_;
        shownBytes_ += bytes;
        return true;
    }
    full_ = true;
    ++leftOut_;
    return false;
}

// Only a reply's last line resets the counts; start_ is set after Reset, so it holds the offset
// where the next reply begins.
void ReplyBound::Took(qint64 end, bool last)
{
    if (!last)
        return;
    Reset();
    start_ = end;
}

static bool IsLineEndChar(char c)
{
    return c == '\r' || c == '\n';
}

static QByteArray WithoutLineEndChars(QByteArray text)
{
    while (!text.isEmpty() && IsLineEndChar(text.back()))
        text.chop(1);
    return text;
}

// Drops bytes that can no longer take part in a line end: in CR LF mode a
// last CR may still meet its LF in the next read, so it stays.
static void KeepPendingCR(QByteArray& buffer, bool acceptLF)
{
    // In LF mode a lone CR never ends a line, so nothing is kept.
    const bool keep = !acceptLF && buffer.endsWith('\r');
    buffer.clear();
    if (keep)
        buffer.append('\r');
}

// Each call returns at most one line, or nullopt while no line end has arrived and the text is
// still within MaxLine. Trailing CR and LF characters are stripped from the text, so in LF mode
// "abc\r\n" gives "abc".
std::optional<LineSplitter::Line> LineSplitter::Next(bool acceptLF)
{
    const QByteArray endMark = acceptLF ? QByteArray("\n") : QByteArray("\r\n");
    // The rest of a line already handed out cut is dropped up to and including its end mark,
    // possibly across several reads.
    if (discarding_) {
        const qsizetype end = buffer_.indexOf(endMark);
        if (end < 0) {
            KeepPendingCR(buffer_, acceptLF);
            return std::nullopt;
        }
        buffer_.remove(0, end + endMark.size());
        discarding_ = false;
    }
    // A line's length is that of its text: the CR and LF characters before
    // its end do not count, so where the reads split it changes nothing.
    Line line;
    const qsizetype end = buffer_.indexOf(endMark);
    if (end >= 0) {
        line.text = WithoutLineEndChars(buffer_.left(end));
        buffer_.remove(0, end + endMark.size());
    } else {
        qsizetype textEnd = buffer_.size();
        while (textEnd > 0 && IsLineEndChar(buffer_.at(textEnd - 1)))
            --textEnd;
        // With MaxLine 4, the buffer "abcd\r\r\r" has textEnd 4, so it shrinks to "abcd\r" and the
        // call waits for more.
        if (textEnd <= MaxLine) {
            // Only line end characters past MaxLine so far: the line may
            // still end in bounds. Of them, the last alone tells what comes
            // next (a CR that may meet its LF), so the buffer stays bounded.
            if (buffer_.size() > MaxLine + 1)
                buffer_.remove(MaxLine, buffer_.size() - MaxLine - 1);
            return std::nullopt;
        }
        // Text is already past MaxLine with no end in sight: it is handed out now, cut below, and
        // the rest of the line is discarded.
        line.text = buffer_.left(textEnd);
        KeepPendingCR(buffer_, acceptLF);
        discarding_ = true;
    }
    // The cut may stop right after a CR or LF inside the text, so those are stripped again.
    if (line.text.size() > MaxLine) {
        line.text = WithoutLineEndChars(line.text.left(MaxLine));
        line.cut = true;
    }
    return line;
}

static qsizetype LeadingDigits(const QString& line)
{
    qsizetype n = 0;
    // QChar::isDigit also accepts digits of other scripts, which toInt could not read; the check
    // below 128 keeps ASCII only.
    while (n < line.size() && line.at(n).isDigit() && line.at(n).unicode() < 128)
        ++n;
    return n;
}

// After "150-Start" opens code "150", only a line of exactly those digits followed by a space or
// nothing closes it: "150 Done" ends the reply with 150, while "1500 x" and "150-more" do not.
bool ReplyTracker::IsFinal(const QString& line, int* code)
{
    const qsizetype digits = LeadingDigits(line);
    if (!openCode_.isEmpty()) {
        const bool closes = digits == openCode_.size() && line.startsWith(openCode_)
                            && (line.size() == digits || line.at(digits) == u' ');
        if (!closes)
            return false;
        openCode_.clear();
        *code = line.left(digits).toInt();
        return true;
    }
    if (digits == 0)
        return false;
    if (digits < line.size() && line.at(digits) == u'-') {
        openCode_ = line.left(digits);
        return false;
    }
    *code = line.left(digits).toInt();
    return true;
}

// Stricter than IsFinal: exactly three ASCII digits, then a space, a dash or the end of the line.
bool IsReplyStart(const QByteArray& line)
{
    const auto digit = [&line](qsizetype i) { return line.at(i) >= '0' && line.at(i) <= '9'; };
    return line.size() >= 3 && digit(0) && digit(1) && digit(2)
           && (line.size() == 3 || line.at(3) == ' ' || line.at(3) == '-');
}

std::optional<int> ReplyCode(const QString& line)
{
    const qsizetype digits = LeadingDigits(line);
    if (digits == 0)
        return std::nullopt;
    return line.left(digits).toInt();
}

// Reads an integer at pos: blanks skipped, an optional sign, then digits.
static std::optional<qint64> ReadInteger(const QString& text, qsizetype& pos)
{
    while (pos < text.size() && (text.at(pos) == u' ' || text.at(pos) == u'\t'
                                 || text.at(pos) == u'\r' || text.at(pos) == u'\n'))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text.at(pos) == u'+' || text.at(pos) == u'-'))
        negative = text.at(pos++) == u'-';
    const qsizetype start = pos;
    qint64 value = 0;
    while (pos < text.size() && text.at(pos) >= u'0' && text.at(pos) <= u'9') {
        // This bound keeps value * 10 + 9 within qint64, so a number too long for it gives nullopt
        // rather than wrapping.
        if (value > (std::numeric_limits<qint64>::max() - 9) / 10)
            return std::nullopt;
        value = value * 10 + (text.at(pos).unicode() - u'0');
        ++pos;
    }
    if (pos == start)
        return std::nullopt;
    return negative ? -value : value;
}

// The first integer is the reply code and is skipped; "213 1024" gives 1024, and a missing number
// gives 0.
qint64 SizeFromReply(const QString& reply)
{
    qsizetype pos = 0;
    if (!ReadInteger(reply, pos))
        return 0;
    return ReadInteger(reply, pos).value_or(0);
}

// Occurrences are tried from the last one backwards. The digits must follow "(" directly and
// number 1 to 18, so toLongLong cannot overflow: "150 Opening (2048 bytes)" gives 2048.
std::optional<qint64> AnnouncedSize(const QString& reply)
{
    static const QLatin1String tail(" bytes)");
    for (qsizetype end = reply.lastIndexOf(tail); end > 0; end = reply.lastIndexOf(tail, end - 1)) {
        qsizetype start = end;
        while (start > 0 && reply.at(start - 1) >= u'0' && reply.at(start - 1) <= u'9')
            --start;
        if (start == end || start == 0 || reply.at(start - 1) != u'(' || end - start > 18)
            continue;
        return reply.mid(start, end - start).toLongLong();
    }
    return std::nullopt;
}

// Inside the quotes a doubled quote stands for one, so 257 "a""b" created gives a"b; a name with
// no closing quote runs to the end of the reply.
QString QuotedName(const QString& reply)
{
    qsizetype pos = 0;
    if (!ReadInteger(reply, pos))
        return QString();
    while (pos < reply.size() && (reply.at(pos) == u' ' || reply.at(pos) == u'\t'
                                  || reply.at(pos) == u'\r' || reply.at(pos) == u'\n'))
        ++pos;
    if (pos >= reply.size() || reply.at(pos) != u'"')
        return QString();
    QString name;
    for (++pos; pos < reply.size(); ++pos) {
        if (reply.at(pos) == u'"') {
            if (pos + 1 < reply.size() && reply.at(pos + 1) == u'"') {
                name += u'"';
                ++pos;
                continue;
            }
            break;
        }
        name += reply.at(pos);
    }
    return name;
}

// Only the last two of the six numbers form the port, high byte first: (10,0,0,1,4,1) gives 4 *
// 256 + 1 = 1025. The address part is checked for range but not returned.
std::optional<quint16> PassivePort(const QString& reply)
{
    const qsizetype open = reply.indexOf(u'(');
    const qsizetype close = reply.indexOf(u')', open + 1);
    if (open < 0 || close < 0)
        return std::nullopt;
    const QStringList parts = reply.mid(open + 1, close - open - 1).split(u',');
    if (parts.size() != 6)
        return std::nullopt;
    int bytes[6];
    for (int i = 0; i < 6; ++i) {
        bool ok = false;
        bytes[i] = parts[i].trimmed().toInt(&ok);
        if (!ok || bytes[i] < 0 || bytes[i] > 255)
            return std::nullopt;
    }
    return quint16(bytes[4] * 256 + bytes[5]);
}

QString PortCommand(quint32 localIPv4, quint16 port, bool serverIsLoopback)
{
    const quint32 a = serverIsLoopback ? 0x7F000001u : localIPv4;
    return QStringLiteral("PORT %1,%2,%3,%4,%5,%6")
        .arg(a >> 24)
        .arg((a >> 16) & 0xFF)
        .arg((a >> 8) & 0xFF)
        .arg(a & 0xFF)
        .arg(port >> 8)
        .arg(port & 0xFF);
}

QString StatsLine(qint64 bytes, qint64 elapsedMs)
{
    // Seconds are truncated: 5000 bytes in 2500 ms print as 2 seconds at 2000 Bytes/sec.
    QString line = QStringLiteral("%1 bytes received/sent in %2 seconds").arg(bytes).arg(elapsedMs / 1000);
    if (elapsedMs > 0) {
        // Exact while bytes stay below 2^63 / 1000, about 9 PB.
        const qint64 rate = bytes < std::numeric_limits<qint64>::max() / 1000
                                ? bytes * 1000 / elapsedMs
                                : bytes / elapsedMs * 1000;
        line += QStringLiteral(" (%1 Bytes/sec)").arg(rate);
    }
    return line;
}

// Any run of CR and LF separates pieces, and empty pieces are dropped except a leading one:
// "\r\nab\r\n\r\ncd" gives "", "ab", "cd", and an empty block gives no pieces.
QList<QByteArray> DisplayPieces(const QByteArray& block)
{
    QList<QByteArray> pieces;
    const auto isEnd = [&](qsizetype i) { return block.at(i) == '\r' || block.at(i) == '\n'; };
    qsizetype i = 0;
    bool first = true;
    while (i < block.size()) {
        const qsizetype start = i;
        while (i < block.size() && !isEnd(i))
            ++i;
        const bool ended = i < block.size();
        if (first || i > start)
            pieces.append(block.mid(start, i - start));
        first = false;
        while (i < block.size() && isEnd(i))
            ++i;
        if (!ended)
            break;
    }
    return pieces;
}

QString MaskedCommand(const QString& cmd)
{
    // The command word keeps the case it was sent in, and the password is replaced, so logs never
    // show it.
    if (cmd.startsWith(QLatin1String("PASS "), Qt::CaseInsensitive))
        return cmd.left(4) + QStringLiteral(" ****");
    return cmd;
}

bool HoldsLineBreak(const QString& text)
{
    return text.contains(u'\r') || text.contains(u'\n');
}

QString DecodeText(const QByteArray& bytes)
{
    // A stateless decoder judges this block alone; any invalid UTF-8 makes the whole block fall
    // back to Latin-1, which decodes every byte.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError())
        return QString::fromLatin1(bytes);
    return text;
}

int SocketErrorNumber(int qtSocketError)
{
    switch (QAbstractSocket::SocketError(qtSocketError)) {
    // A closed connection maps to 0, and every error not listed shares the default number.
    case QAbstractSocket::RemoteHostClosedError: return 0;
    case QAbstractSocket::ConnectionRefusedError: return 10061;
    case QAbstractSocket::HostNotFoundError: return 11001;
    case QAbstractSocket::SocketAccessError: return 10013;
    case QAbstractSocket::SocketResourceError: return 10055;
    case QAbstractSocket::SocketTimeoutError: return 10060;
    case QAbstractSocket::DatagramTooLargeError: return 10040;
    case QAbstractSocket::NetworkError: return 10054;
    case QAbstractSocket::AddressInUseError: return 10048;
    case QAbstractSocket::SocketAddressNotAvailableError: return 10049;
    case QAbstractSocket::UnsupportedSocketOperationError: return 10045;
    default: return 10053;
    }
}

int LookupErrorNumber(int qtLookupError)
{
    // Only HostNotFound has a number of its own; every other lookup error shares one.
    return qtLookupError == QHostInfo::HostNotFound ? 11001 : 11002;
}

} // namespace ftp
