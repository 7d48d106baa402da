// The JPEG decoder on any bytes, as the image preview calls it for every
// file the author clicks: never a crash, and within its memory and scan
// limits. Small images are also decoded whole, which must agree.

#include "fuzz/FuzzCheck.h"
#include "platform/Jpeg.h"

#include <algorithm>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QSize box(428, 342);
    QImage preview;
    QSize imageSize;
    QString error;
    if (!platform::decodeJpegPreview(bytes, box, preview, imageSize, &error)) {
        FUZZ_CHECK(!error.isEmpty());
        return 0;
    }
    FUZZ_CHECK(!preview.isNull());
    FUZZ_CHECK(preview.width() <= imageSize.width() && preview.height() <= imageSize.height());
    FUZZ_CHECK(preview.width() >= std::min(imageSize.width(), box.width()));
    FUZZ_CHECK(preview.height() >= std::min(imageSize.height(), box.height()));
    if (qint64(imageSize.width()) * imageSize.height() <= 1'000'000) {
        QImage whole;
        FUZZ_CHECK(platform::decodeJpeg(bytes, whole, &error));
        FUZZ_CHECK(whole.size() == imageSize);
    }
    return 0;
}
