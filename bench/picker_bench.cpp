// Times a click on a picture in the image picker against a stock picker
// that reads the file with Qt's own JPEG reader, scaled to the preview, on
// its window's thread:
//
//   picker_bench [--rounds N]     (3 by default; the best of them counts)
//
// For each picture three lines: how long the window is held, how long
// until the picture is shown or refused, and the peak memory on the way
// (above what the process held before). The pictures: the JPEG seeds of
// the fuzz target, files of a few kilobytes that claim 8000 x 6000 to
// 10000 x 10000 pixels, and photographs made for the run (6000 x 4000
// noise, baseline and progressive). Runs on the offscreen platform unless
// QT_QPA_PLATFORM names another.

#include "frame/ImageForm.h"
#include "AnsweringUi.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <malloc.h>

namespace {

struct Cost {
    double heldMs = std::numeric_limits<double>::infinity();
    double doneMs = std::numeric_limits<double>::infinity();
    double peakMb = std::numeric_limits<double>::infinity();
    void take(const Cost& c) {
        heldMs = std::min(heldMs, c.heldMs);
        doneMs = std::min(doneMs, c.doneMs);
        peakMb = std::min(peakMb, c.peakMb);
    }
};

double statusMb(const QByteArray& field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
}

// The resident memory now, with the peak brought down to it.
double resetPeak() {
    malloc_trim(0);
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
    return statusMb("VmRSS:");
}

double msSince(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

Cost ours(TImageForm& form, const QString& path) {
    Cost cost;
    const double before = resetPeak();
    QElapsedTimer timer;
    timer.start();
    form.LoadImageA(path);
    cost.heldMs = msSince(timer);
    while (form.pictureComing())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    cost.doneMs = msSince(timer);
    cost.peakMb = statusMb("VmHWM:") - before;
    return cost;
}

// What a picker built on Qt's reader does: the picture scaled to the
// preview as it is read.
Cost stock(const QString& path) {
    Cost cost;
    const double before = resetPeak();
    QElapsedTimer timer;
    timer.start();
    {
        QImageReader reader(path);
        const QSize shown = imagepicker::previewGeometry(reader.size()).size();
        if (!shown.isEmpty())
            reader.setScaledSize(shown);
        const QImage picture = reader.read();
    }
    cost.heldMs = cost.doneMs = msSince(timer);
    cost.peakMb = statusMb("VmHWM:") - before;
    return cost;
}

void print(const QString& measure, double ours, double stock, const char* unit) {
    std::printf("%s: ours %.1f %s, stock %.1f %s, ratio %.2f\n", qPrintable(measure), ours, unit, stock, unit,
                ours / stock);
    std::fflush(stdout);
}

bool writePhotograph(const QString& path, bool progressive) {
    QImage photo(6000, 4000, QImage::Format_RGB32);
    auto* random = QRandomGenerator::global();
    for (int y = 0; y < photo.height(); ++y)
        random->fillRange(reinterpret_cast<quint32*>(photo.scanLine(y)), photo.width());
    QImageWriter writer(path, "jpeg");
    writer.setQuality(85);
    writer.setProgressiveScanWrite(progressive);
    return writer.write(photo);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({"rounds", "Runs of each measure; the best counts.", "N", "3"});
    parser.process(app);
    const int rounds = std::max(1, parser.value("rounds").toInt());

    QTemporaryDir dir;
    qputenv("XDG_CONFIG_HOME", dir.filePath("config").toLocal8Bit());
    QStringList pictures;
    const QDir seeds(QStringLiteral(OLV_SOURCE_DIR "/fuzz/corpus/jpeg"));
    for (const QString& name : seeds.entryList(QDir::Files, QDir::Name)) {
        // The picker takes a JPEG by its extension.
        pictures << dir.filePath(name + ".jpg");
        QFile::copy(seeds.filePath(name), pictures.last());
    }
    for (const bool progressive : {false, true}) {
        pictures << dir.filePath(progressive ? "photograph-progressive.jpg" : "photograph.jpg");
        if (!writePhotograph(pictures.last(), progressive)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(pictures.last()));
            return 1;
        }
    }

    bench::AnsweringUi ui(platform::Ui::Ok); // the File Error message
    platform::Ui::install(&ui);
    TImageForm form;
    std::printf("image picker, a click on each picture, best of %d\n", rounds);
    for (const QString& path : pictures) {
        Cost mine, theirs;
        for (int round = 0; round < rounds; ++round) {
            mine.take(ours(form, path));
            theirs.take(stock(path));
        }
        const QString name = QFileInfo(path).fileName() + QStringLiteral(" (%1 KB)").arg(QFileInfo(path).size() / 1024);
        print("window held, " + name, mine.heldMs, theirs.heldMs, "ms");
        print("shown or refused, " + name, mine.doneMs, theirs.doneMs, "ms");
        print("peak memory, " + name, mine.peakMb, theirs.peakMb, "MB");
    }
    platform::Ui::install(nullptr);
    return 0;
}
