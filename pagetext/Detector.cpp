#include "pagetext/Detector.h"

#include <uchardet.h>

#include <algorithm>
#include <memory>

namespace pagetext {

namespace {

// How much it reads: from a little before the first byte beyond ASCII,
// where the text to tell by begins, this much at most. Browsers guess from
// a page's first bytes too.
constexpr qsizetype kContextBefore = 1024;
constexpr qsizetype kBytesRead = 1 << 20;

// Names the detector gives that the standard spells otherwise: Unified
// Hangul Code is what the standard calls EUC-KR.
constexpr struct {
    QByteArrayView name;
    Encoding encoding;
} kOtherNames[] = {{"UHC", Encoding::EucKr}};

} // namespace

Encoding detectedEncoding(QByteArrayView bytes) {
    qsizetype first = 0;
    while (first < bytes.size() && !(bytes[first] & 0x80))
        ++first;
    const qsizetype from = std::max<qsizetype>(first - kContextBefore, 0);
    const QByteArrayView read = bytes.sliced(from, std::min(bytes.size() - from, kBytesRead));
    const std::unique_ptr<struct uchardet, void (*)(uchardet_t)> detector(uchardet_new(), uchardet_delete);
    if (!detector || uchardet_handle_data(detector.get(), read.data(), std::size_t(read.size())) != 0)
        return Encoding::Windows1252;
    uchardet_data_end(detector.get());
    const QByteArrayView answer(uchardet_get_charset(detector.get()));
    Encoding e = forLabel(answer);
    for (const auto& other : kOtherNames)
        if (answer.compare(other.name, Qt::CaseInsensitive) == 0)
            e = other.encoding;
    // What browsers never guess: UTF-8 over bytes that are not, UTF-16
    // without a BOM, an encoding they refuse.
    switch (e) {
    case Encoding::None:
    case Encoding::Utf8:
    case Encoding::Utf16Be:
    case Encoding::Utf16Le:
    case Encoding::Replacement:
    case Encoding::XUserDefined:
        return Encoding::Windows1252;
    default:
        return e;
    }
}

} // namespace pagetext
