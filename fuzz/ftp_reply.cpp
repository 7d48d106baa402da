// The control connection's line splitter and reply tracker, and the values
// read from replies. Input: one flags byte (bit 0: a bare LF ends a line),
// one byte chosen as the read boundary, then the bytes received, cut into
// reads at every boundary byte. The reads must give the same lines, cut
// marks, final replies and line ends (offsets in the bytes received) as
// the same bytes in one read. The same bytes also go through the listing
// display's cutting, as data received.

#include "fuzz/FuzzCheck.h"
#include "ftp/FtpParse.h"

#include <QList>

#include <cstdint>

namespace {

struct Reply {
    QByteArray text;
    bool cut;
    bool final;
    int code;
    qint64 end; // where a line that was not cut ended in the bytes received
    bool operator==(const Reply&) const = default;
};

QList<Reply> receive(const QList<QByteArray>& reads, bool acceptLF)
{
    ftp::LineSplitter splitter;
    ftp::ReplyTracker tracker;
    QList<Reply> replies;
    qint64 received = 0;
    for (const QByteArray& read : reads) {
        splitter.Append(read);
        received += read.size();
        FUZZ_CHECK(splitter.Received() == received);
        qint64 taken = splitter.Taken();
        while (const auto line = splitter.Next(acceptLF)) {
            FUZZ_CHECK(splitter.Taken() >= taken + line->text.size());
            FUZZ_CHECK(splitter.Taken() <= splitter.Received());
            taken = splitter.Taken();
            FUZZ_CHECK(line->text.size() <= ftp::LineSplitter::MaxLine);
            FUZZ_CHECK(!line->text.endsWith('\r') && !line->text.endsWith('\n'));
            FUZZ_CHECK(!line->text.contains(acceptLF ? "\n" : "\r\n"));
            const QString text = ftp::DecodeText(line->text);
            int code = 0;
            const bool final = tracker.IsFinal(text, &code);
            if (final)
                FUZZ_CHECK(ftp::ReplyCode(text) == code);
            ftp::SizeFromReply(text);
            FUZZ_CHECK(ftp::QuotedName(text).size() <= text.size());
            ftp::PassivePort(text);
            replies.append({line->text, line->cut, final, final ? code : 0, line->cut ? 0 : taken});
        }
    }
    return replies;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const bool acceptLF = data[0] & 1;
    const char boundary = char(data[1]);
    const QByteArray bytes(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));
    const QList<QByteArray> reads = bytes.split(boundary);
    FUZZ_CHECK(receive(reads, acceptLF) == receive({reads.join()}, acceptLF));

    // Every byte but the line ends lands in exactly one piece.
    const QList<QByteArray> pieces = ftp::DisplayPieces(bytes);
    QByteArray text = bytes;
    text.replace('\r', "").replace('\n', "");
    FUZZ_CHECK(pieces.join() == text);
    for (qsizetype i = 1; i < pieces.size(); ++i)
        FUZZ_CHECK(!pieces[i].isEmpty());
    return 0;
}
