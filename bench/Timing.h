#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <vector>

// What the benchmarks share to time and sum up their rounds.
namespace bench {

inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Runs this program again with arguments, for a measure taken in a process
// of its own, and returns the number it prints; a child that fails or
// prints no number ends the benchmark.
inline double childNumber(const QStringList& arguments) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), arguments);
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        qFatal("%s failed: %s", qPrintable(arguments.join(QLatin1Char(' '))), child.readAllStandardError().constData());
    bool ok = false;
    const double value = child.readAllStandardOutput().trimmed().toDouble(&ok);
    if (!ok)
        qFatal("%s printed no number", qPrintable(arguments.join(QLatin1Char(' '))));
    return value;
}

} // namespace bench
