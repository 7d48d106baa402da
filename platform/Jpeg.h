#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace platform {

// JPEG decoding through libjpeg's decompressor. A corrupt or truncated
// file is an error for the caller to report, never the end of the program.
// Images whose header claims more than this many pixels are refused before
// anything is allocated for them.
inline constexpr qint64 kMaxJpegPixels = 100'000'000;

bool decodeJpeg(const QByteArray& data, QImage& image, QString* error = nullptr);
bool loadJpegFile(const QString& path, QImage& image, QString* error = nullptr);

} // namespace platform
