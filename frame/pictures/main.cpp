// Draws the pictures that Quillomatic carries ready-made or installs, when
// it is built:
//   quillomatic_pictures splash FILE             the splash banner's pixels
//   quillomatic_pictures icons FOLDER NAME SIZE...  the program's icon

#include "frame/Artwork.h"
#include "platform/pictures/PictureTool.h"

#include <QImage>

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
    using picturetool::Outcome;
    return picturetool::run(argc, argv, "quillomatic_pictures splash FILE | icons FOLDER NAME SIZE...",
                            [](const QStringList& args) {
                                if (args.value(0) == QLatin1String("splash") && args.size() == 2)
                                    return picturetool::saveFile(args[1], rgb32Pixels(artwork::splashBanner()))
                                               ? Outcome::Done
                                               : Outcome::Failed;
                                if (args.value(0) == QLatin1String("icons"))
                                    return picturetool::saveIcons(args.mid(1), artwork::programIcon);
                                return Outcome::Usage;
                            });
}
