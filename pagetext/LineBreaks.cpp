#include "pagetext/LineBreaks.h"

#include <algorithm>
#include <cstring>

namespace pagetext {

namespace {

enum class Break { CrLf, Lf, Cr };

// Walks bytes as stretches of text between line breaks (CR LF, LF or lone
// CR): text(from, to) for each stretch, lineBreak(kind) for each break.
// Two memchr cursors, so a file without CR costs one search per line.
template <class Text, class LineBreakFn>
void splitLines(QByteArrayView bytes, Text&& text, LineBreakFn&& lineBreak) {
    if (bytes.isEmpty())
        return; // its data may be null, which memchr must not get
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    auto find = [end](const char* from, char c) {
        const void* hit = std::memchr(from, c, std::size_t(end - from));
        return hit ? static_cast<const char*>(hit) : end;
    };
    const char* lf = find(p, '\n');
    const char* cr = find(p, '\r');
    while (p < end) {
        const char* brk = std::min(lf, cr);
        if (brk > p)
            text(p, brk);
        if (brk == end)
            break;
        if (*brk == '\r' && brk + 1 < end && brk[1] == '\n') {
            lineBreak(Break::CrLf);
            p = brk + 2;
        } else {
            lineBreak(*brk == '\r' ? Break::Cr : Break::Lf);
            p = brk + 1;
        }
        if (lf < p)
            lf = find(p, '\n');
        if (cr < p)
            cr = find(p, '\r');
    }
}

} // namespace

LineBreak commonestBreak(QByteArrayView text) {
    qsizetype counts[3] = {0, 0, 0};
    if (!text.contains('\r'))
        counts[int(Break::Lf)] = std::count(text.begin(), text.end(), '\n');
    else
        splitLines(text, [](const char*, const char*) {}, [&counts](Break kind) { ++counts[int(kind)]; });
    const qsizetype crlf = counts[int(Break::CrLf)], lf = counts[int(Break::Lf)],
                    cr = counts[int(Break::Cr)];
    return crlf >= lf && crlf >= cr ? LineBreak::CrLf : lf >= cr ? LineBreak::Lf : LineBreak::Cr;
}

QByteArray toLf(QByteArray bytes) {
    if (!bytes.contains('\r'))
        return bytes;
    const QByteArray source = bytes;
    char* w = bytes.data();
    splitLines(
        source,
        [&w](const char* begin, const char* end) {
            std::memcpy(w, begin, std::size_t(end - begin));
            w += end - begin;
        },
        [&w](Break) { *w++ = '\n'; });
    bytes.truncate(w - bytes.constData());
    return bytes;
}

QByteArray withLineBreaks(QByteArrayView utf8, LineBreak lineBreak) {
    const char* const newline = lineBreak == LineBreak::CrLf ? "\r\n" : lineBreak == LineBreak::Cr ? "\r" : "\n";
    const qsizetype newlineSize = qsizetype(std::strlen(newline));
    // Each LF or lone CR may grow by one byte; a CR LF stays as long.
    qsizetype growth = 0;
    if (newlineSize == 2)
        growth = std::count_if(utf8.begin(), utf8.end(), [](char c) { return c == '\n' || c == '\r'; });
    QByteArray out(utf8.size() + growth, Qt::Uninitialized);
    char* w = out.data();
    splitLines(
        utf8,
        [&w](const char* from, const char* to) {
            std::memcpy(w, from, std::size_t(to - from));
            w += to - from;
        },
        [&](Break) {
            std::memcpy(w, newline, std::size_t(newlineSize));
            w += newlineSize;
        });
    out.truncate(w - out.constData());
    return out;
}

QString toLf(const QString& text) {
    QString result = text;
    result.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return result;
}

} // namespace pagetext
