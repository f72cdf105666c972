#include "platform/QV_UiGapMeter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

struct QV_UiGapMeter::Private {
    QTimer timer;
    QElapsedTimer clock;
    qint64 lastTickNs = 0;
    qint64 largestNs = 0;
    long ticks = 0;
    std::FILE* log = nullptr;
    qint64 secondStartNs = 0;
    qint64 secondLargestNs = 0;
    qint64 secondLargestAtNs = 0;  // when that gap ended

    void Tick()
    {
        const qint64 now = clock.nsecsElapsed();
        const qint64 gap = now - lastTickNs;
        largestNs = std::max(largestNs, gap);
        if (gap > secondLargestNs) {
            secondLargestNs = gap;
            secondLargestAtNs = now;
        }
        lastTickNs = now;
        ++ticks;
        if (log && now - secondStartNs >= 1000000000) {
            std::fprintf(log, "%.1f %.1f %.3f\n", double(now) / 1e9, double(secondLargestNs) / 1e6,
                         double(secondLargestAtNs) / 1e9);
            std::fflush(log);
            secondStartNs = now;
            secondLargestNs = 0;
        }
    }
};

QV_UiGapMeter::QV_UiGapMeter(int intervalMs) : d(std::make_unique<Private>())
{
    d->clock.start();
    d->timer.setTimerType(Qt::PreciseTimer);
    d->timer.setInterval(std::max(intervalMs, 1));
    QObject::connect(&d->timer, &QTimer::timeout, [this] { d->Tick(); });
    d->timer.start();
}

QV_UiGapMeter::~QV_UiGapMeter()
{
    d->timer.stop();
    if (d->log)
        std::fclose(d->log);
}

void QV_UiGapMeter::Reset()
{
    d->lastTickNs = d->clock.nsecsElapsed();
    d->largestNs = 0;
    d->ticks = 0;
}

double QV_UiGapMeter::GetLargestGapMs() const
{
    return double(std::max(d->largestNs, d->clock.nsecsElapsed() - d->lastTickNs)) / 1e6;
}

long QV_UiGapMeter::GetTicks() const { return d->ticks; }

bool QV_UiGapMeter::SetLogFile(const std::string& path)
{
    if (d->log)
        std::fclose(d->log);
    d->log = std::fopen(path.c_str(), "a");
    d->secondStartNs = d->clock.nsecsElapsed();
    d->secondLargestNs = 0;
    return d->log != nullptr;
}

void QV_StartUiGapLogFromEnvironment()
{
    const char* path = std::getenv("MIVORA_UI_GAPS_LOG");
    if (!path || !*path)
        return;
    // Lives as long as the process: the log is for the whole run.
    static QV_UiGapMeter* s_pMeter = nullptr;
    if (s_pMeter)
        return;
    s_pMeter = new QV_UiGapMeter(10);
    s_pMeter->SetLogFile(path);
}

// With MIVORA_UI_LATE_TICKS_LOG=<file>, a 10 ms timer on the UI thread writes each late tick to
// the file: the steady clock at the tick (seconds) and the time since the last tick
// (milliseconds), and a tick on time twice a second, so that a run can tell a window that
// answers from one held since its last line. Measuring runs use it to see how long the
// window was held.
void QV_StartUiLateTickLogFromEnvironment()
{
    QObject* owner = QCoreApplication::instance();
    if (!owner)
        return;
    const char* path = std::getenv("MIVORA_UI_LATE_TICKS_LOG");
    if (!path || !*path)
        return;
    FILE* file = std::fopen(path, "w");
    if (!file)
        return;
    auto* timer = new QTimer(owner);
    timer->setTimerType(Qt::PreciseTimer);
    auto last = std::make_shared<std::chrono::steady_clock::time_point>(std::chrono::steady_clock::now());
    auto written = std::make_shared<std::chrono::steady_clock::time_point>(*last);
    QObject::connect(timer, &QTimer::timeout, owner, [file, last, written] {
        const auto now = std::chrono::steady_clock::now();
        const double gap = std::chrono::duration<double, std::milli>(now - *last).count();
        *last = now;
        if (gap > 15.0 || now - *written >= std::chrono::milliseconds(500)) {
            *written = now;
            std::fprintf(file, "%.6f %.1f\n", std::chrono::duration<double>(now.time_since_epoch()).count(), gap);
            std::fflush(file);
        }
    });
    QObject::connect(owner, &QObject::destroyed, [file] { std::fclose(file); });
    timer->start(10);
}
