#pragma once

// What the build's picture tools share: each draws some of a program's
// pictures with the program's own drawing code, offscreen, into files that
// the program carries or that are installed with it.

#include "platform/Icons.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSaveFile>
#include <QStringList>
#include <QSvgGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

namespace picturetool {

enum class Outcome { Done, Usage, Failed };

// Writes bytes to path whole or not at all; says so on stderr when it cannot.
inline bool saveFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// args: FOLDER NAME SIZE...; the icon painted at each size, and as a
// scalable picture, as the icon theme lays them out:
// FOLDER/<size>x<size>/apps/NAME.png and FOLDER/scalable/apps/NAME.svg.
inline Outcome saveIcons(const QStringList& args, void (*paint)(QPainter& p, int size)) {
    if (args.size() < 3)
        return Outcome::Usage;
    QList<int> sizes;
    for (const QString& number : args.mid(2)) {
        bool ok = false;
        sizes << number.toInt(&ok);
        if (!ok || sizes.last() <= 0)
            return Outcome::Usage;
    }
    auto folder = [&](const QString& theme) {
        const QString path = QStringLiteral("%1/%2/apps").arg(args[0], theme);
        QDir().mkpath(path);
        return path + QLatin1Char('/') + args[1];
    };
    for (int size : sizes) {
        QBuffer png;
        png.open(QIODevice::WriteOnly);
        const QString path = folder(QStringLiteral("%1x%1").arg(size)) + QStringLiteral(".png");
        if (!platform::paintedSquare(size, paint).toImage().save(&png, "PNG") || !saveFile(path, png.data()))
            return Outcome::Failed;
    }
    // The scalable picture: the same painting as the largest size's, whose
    // lines the desktop draws at whatever size it shows.
    const int size = 256;
    QBuffer svg;
    QSvgGenerator generator;
    generator.setOutputDevice(&svg);
    generator.setSize(QSize(size, size));
    generator.setViewBox(QRect(0, 0, size, size));
    generator.setResolution(96); // the CSS pixel: the picture's width is size pixels
    generator.setTitle(args[1]);
    QPainter painter;
    if (!painter.begin(&generator))
        return Outcome::Failed;
    paint(painter, size);
    painter.end();
    return saveFile(folder(QStringLiteral("scalable")) + QStringLiteral(".svg"), svg.data()) ? Outcome::Done
                                                                                             : Outcome::Failed;
}

// A tool's main: the offscreen application that the drawing needs, then
// work with the arguments after the tool's name. Returns 0 when done, 2
// (after printing usage) when work finds them wrong, 1 when it failed.
inline int run(int argc, char** argv, const char* usage, const std::function<Outcome(const QStringList&)>& work) {
    // Qt looks for a runtime folder, which a build may run without.
    QTemporaryDir runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtime.isValid())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    QGuiApplication app(argc, argv);
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QFile::decodeName(argv[i]);
    switch (work(args)) {
    case Outcome::Done:
        return 0;
    case Outcome::Usage:
        std::fprintf(stderr, "usage: %s\n", usage);
        return 2;
    case Outcome::Failed:
        break;
    }
    return 1;
}

} // namespace picturetool
