#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <vector>

// What the benchmarks share to time and sum up their rounds.
namespace bench {

inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

inline double msSince(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

// Runs this program again with arguments, for measures taken in a process
// of its own, and returns the numbers it prints (blanks or lines between
// them); a child that fails or prints no number ends the benchmark.
inline std::vector<double> childNumbers(const QStringList& arguments) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), arguments);
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        qFatal("%s failed: %s", qPrintable(arguments.join(QLatin1Char(' '))), child.readAllStandardError().constData());
    std::vector<double> values;
    for (const QByteArray& word : child.readAllStandardOutput().simplified().split(' ')) {
        bool ok = false;
        const double value = word.toDouble(&ok);
        if (ok)
            values.push_back(value);
    }
    if (values.empty())
        qFatal("%s printed no number", qPrintable(arguments.join(QLatin1Char(' '))));
    return values;
}

inline double childNumber(const QStringList& arguments) {
    return childNumbers(arguments).front();
}

// The machine's load: the average number of runnable processes over the
// last minute, as uptime shows it.
inline double load() {
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return file.readAll().split(' ').constFirst().toDouble();
}

inline void printLoad(const char* when) {
    std::printf("load: %.2f (%s)\n", load(), when);
    std::fflush(stdout);
}

// Handles events until none is left: what an action changed is painted,
// and whatever it queued (posted events, timers that go on firing, calls
// made later) is done. A pass handles the events pending, up to a marker
// posted behind them; passes go on until one has handled the marker alone.
class Idle : public QObject {
public:
    static void wait() {
        Idle idle;
        QCoreApplication::instance()->installEventFilter(&idle);
        for (int pass = 0; pass < 100000; ++pass) {
            idle.others_ = 0;
            idle.marked_ = false;
            QCoreApplication::postEvent(&idle, new QEvent(kMarker), Qt::LowEventPriority);
            while (!idle.marked_)
                QCoreApplication::processEvents(QEventLoop::AllEvents);
            if (idle.others_ == 0)
                break;
        }
        QCoreApplication::instance()->removeEventFilter(&idle);
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != kMarker)
            ++others_;
        return false;
    }
    bool event(QEvent* event) override {
        if (event->type() != kMarker)
            return QObject::event(event);
        marked_ = true;
        return true;
    }

private:
    static constexpr QEvent::Type kMarker = QEvent::Type(QEvent::User + 817);
    int others_ = 0;
    bool marked_ = false;
};

inline void untilIdle() {
    Idle::wait();
}

// Each side's times over the rounds: the median on the measure's line,
// the range on the next.
struct Rounds {
    std::vector<double> ours, stock;

    void add(bool isOurs, double ms) { (isOurs ? ours : stock).push_back(ms); }
    void add(bool isOurs, const std::vector<double>& ms) {
        std::vector<double>& side = isOurs ? ours : stock;
        side.insert(side.end(), ms.begin(), ms.end());
    }

    void print(const char* measure, const char* unit = "ms") const {
        const double o = median(ours), s = median(stock);
        std::printf("%s: ours %.1f %s, stock %.1f %s, ratio %.2f\n", measure, o, unit, s, unit, o / s);
        auto low = [](const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); };
        auto high = [](const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); };
        std::printf("  median of %zu and %zu; range ours %.1f to %.1f, stock %.1f to %.1f\n", ours.size(),
                    stock.size(), low(ours), high(ours), low(stock), high(stock));
        std::fflush(stdout);
    }
};

} // namespace bench
