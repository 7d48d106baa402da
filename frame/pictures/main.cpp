// Draws the pictures that Quillomatic carries ready-made, when it is built:
// quillomatic_pictures FILE writes the splash banner's pixels to FILE.

#include "frame/Artwork.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QSaveFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// The pixels as splashPicture() reads them.
QByteArray rgb32Pixels(const QPixmap& picture) {
    const QImage image = picture.toImage().convertToFormat(QImage::Format_RGB32);
    QByteArray pixels;
    for (int y = 0; y < image.height(); ++y)
        pixels.append(reinterpret_cast<const char*>(image.constScanLine(y)), qsizetype(image.width()) * 4);
    return pixels;
}

} // namespace

int main(int argc, char** argv) {
    // Qt looks for a runtime folder, which a build may run without.
    QTemporaryDir runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtime.isValid())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: quillomatic_pictures FILE\n", stderr);
        return 2;
    }
    QSaveFile file(QFile::decodeName(argv[1]));
    const QByteArray pixels = rgb32Pixels(artwork::splashBanner());
    if (!file.open(QIODevice::WriteOnly) || file.write(pixels) != pixels.size() || !file.commit()) {
        std::fprintf(stderr, "quillomatic_pictures: cannot write %s\n", qPrintable(file.fileName()));
        return 1;
    }
    return 0;
}
