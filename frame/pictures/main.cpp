// Draws the pictures that Quillomatic carries ready-made, when it is built:
// quillomatic_pictures <folder> writes <folder>/splash.rgb32.

#include "frame/Artwork.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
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
        std::fputs("usage: quillomatic_pictures FOLDER\n", stderr);
        return 2;
    }
    QFile file(QDir(QString::fromLocal8Bit(argv[1])).filePath(QStringLiteral("splash.rgb32")));
    const QByteArray pixels = rgb32Pixels(artwork::splashBanner());
    if (!file.open(QIODevice::WriteOnly) || file.write(pixels) != pixels.size() || !file.flush()) {
        std::fprintf(stderr, "quillomatic_pictures: cannot write %s\n", qPrintable(file.fileName()));
        return 1;
    }
    return 0;
}
