#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <atomic>

namespace platform {

// JPEG decoding through libjpeg's decompressor. A corrupt or truncated
// file is an error for the caller to report, never the end of the program.
// Images whose header claims more than this many pixels are refused before
// anything is allocated for them.
inline constexpr qint64 kMaxJpegPixels = 100'000'000;
// Memory the decoder may take besides the picture it hands out: 256 MB, or
// 64 bytes for each byte of the file when that is more, up to 1 GB. A
// progressive image keeps all of its coefficients, 128 bytes per 8 x 8
// block of each component, even when decoded at a reduced size: one that
// needs more is refused. A file of a few hundred bytes can claim a picture
// of 100 million pixels; a real photograph that needs more than 256 MB (50
// million pixels without reduced colour) is a file of several megabytes.
inline constexpr long kMaxJpegDecoderMemory = 256L << 20;
inline constexpr long kJpegDecoderMemoryPerByte = 64;
inline constexpr long kMaxJpegDecoderMemoryLarge = 1L << 30;
// Scans a file may have. Each scan of a progressive image passes over all
// of its coefficients again; encoders write a few dozen at most.
inline constexpr int kMaxJpegScans = 100;
// The decoding work a file may ask for: 8 x 8 blocks summed over its scans
// (each scan passes over the blocks of its components). A progressive
// photograph of 50 million pixels in libjpeg's usual ten scans asks about 6
// million (11 million without reduced colour); the bound keeps a small file
// that repeats its scans over a huge claimed picture to a few tenths of a
// second.
inline constexpr qint64 kMaxJpegWork = 40'000'000;

// A file must also end with its end marker, and hold data enough for the
// picture it claims: one kept whole while it is decoded (a progressive one,
// or one in several scans) has a bit at least for each 8 x 8 block of each
// component, in the Huffman codes of its first scans. A file of a few
// kilobytes claiming 100 million such pixels, which would take hundreds of
// megabytes and a second to refuse, is thus refused before anything is
// allocated for it.
bool decodeJpeg(const QByteArray& data, QImage& image, QString* error = nullptr);
bool loadJpegFile(const QString& path, QImage& image, QString* error = nullptr);
// The size in the file's header, read as far as the header goes: cheap
// whatever the file's size. The data is not looked at.
bool readJpegFileSize(const QString& path, QSize& size, QString* error = nullptr);

// For a picture shown within box (scaled down to fit): decoded at the
// smallest of libjpeg's DCT scales, 1/8 to 8/8, whose output still covers
// the image's size clipped to the box, so a large image is never decoded
// whole. size receives the image's own size from its header, also when the
// decoding fails past the header.
// stop, when given, may be set from another thread to end the decoding
// (within a row); it then fails.
bool decodeJpegPreview(const QByteArray& data, QSize box, QImage& image, QSize& size,
                       QString* error = nullptr, const std::atomic<bool>* stop = nullptr);

} // namespace platform
