#pragma once

// What the build's picture tools share: each draws some of a program's
// pictures with the program's own drawing code, offscreen, into files that
// the program carries or that are installed with it.

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QSaveFile>
#include <QStringList>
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

// args: FOLDER NAME SIZE...; the icon drawn at each size, as the icon
// theme lays it out: FOLDER/<size>x<size>/apps/NAME.png.
inline Outcome saveIcons(const QStringList& args, QPixmap (*draw)(int size)) {
    if (args.size() < 3)
        return Outcome::Usage;
    for (const QString& number : args.mid(2)) {
        bool ok = false;
        const int size = number.toInt(&ok);
        if (!ok || size <= 0)
            return Outcome::Usage;
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(args[0]).arg(size);
        QSaveFile file(folder + QLatin1Char('/') + args[1] + QStringLiteral(".png"));
        if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly)
            || !draw(size).toImage().save(&file, "PNG") || !file.commit()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
            return Outcome::Failed;
        }
    }
    return Outcome::Done;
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
