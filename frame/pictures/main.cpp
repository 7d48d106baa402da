// Draws the pictures that Quillomatic carries ready-made, when it is built:
// quillomatic_pictures <folder> writes <folder>/splash.png.

#include "frame/Artwork.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>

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
    const QString file = QDir(QString::fromLocal8Bit(argv[1])).filePath(QStringLiteral("splash.png"));
    if (!artwork::splashBanner().save(file, "PNG")) {
        std::fprintf(stderr, "quillomatic_pictures: cannot write %s\n", qPrintable(file));
        return 1;
    }
    return 0;
}
