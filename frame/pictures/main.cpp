// Draws the pictures that Quillomatic carries ready-made or installs, when
// it is built:
//   quillomatic_pictures splash FILE             the splash banner's pixels
//   quillomatic_pictures icons FOLDER NAME SIZE...  the program's icon

#include "frame/Artwork.h"
#include "platform/pictures/PictureTool.h"

#include <QFontInfo>
#include <QImage>
#include <QRectF>

namespace {

// The pixels as splashPicture() reads them.
QByteArray rgb32Pixels(const QPixmap& picture) {
    const QImage image = picture.toImage().convertToFormat(QImage::Format_RGB32);
    QByteArray pixels;
    for (int y = 0; y < image.height(); ++y)
        pixels.append(reinterpret_cast<const char*>(image.constScanLine(y)), qsizetype(image.width()) * 4);
    return pixels;
}

// The banner's lettering is set in the font fittedFont names, which the
// build needs (Debian's fonts-dejavu-core): drawn in whatever face stands in
// for it, or in none, the banner would differ from machine to machine, or
// carry empty boxes, without a word.
bool letteringFontFound() {
    const QFont wanted = artwork::fittedFont(QStringLiteral("Quillomatic"), QRectF(0, 0, 400, 100), 40);
    const QString found = QFontInfo(wanted).family();
    if (found == wanted.family())
        return true;
    std::fprintf(stderr,
                 "The splash banner's lettering needs the font \"%s\" (Debian package fonts-dejavu-core), "
                 "which this machine does not have (found in its place: \"%s\")\n",
                 qPrintable(wanted.family()), qPrintable(found));
    return false;
}

} // namespace

int main(int argc, char** argv) {
    using picturetool::Outcome;
    return picturetool::run(argc, argv, "quillomatic_pictures splash FILE | icons FOLDER NAME SIZE...",
                            [](const QStringList& args) {
                                if (args.value(0) == QLatin1String("splash") && args.size() == 2)
                                    return letteringFontFound() && picturetool::saveFile(
                                                                       args[1], rgb32Pixels(artwork::splashBanner()))
                                               ? Outcome::Done
                                               : Outcome::Failed;
                                if (args.value(0) == QLatin1String("icons"))
                                    return picturetool::saveIcons(args.mid(1), artwork::paintProgramIcon);
                                return Outcome::Usage;
                            });
}
