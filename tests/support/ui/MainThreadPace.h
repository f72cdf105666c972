#pragma once
// How well the main thread keeps pace while a window waits on a worker: a 10 ms
// timer notes the longest gap between its ticks, and a cancel given after a delay
// notes how long the wait took to end after it.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <functional>

namespace mivora_test {

// The longest tick gap a free main thread shows. A thread that waits on the device
// misses the device's whole wait (seconds); a loaded sanitizer build can still be a
// hundred milliseconds late now and then.
constexpr int64_t kMainThreadStallMs = 250;

class MainThreadPace {
public:
    MainThreadPace()
    {
        QObject::connect(&m_Tick, &QTimer::timeout, [this] {
            const int64_t now = m_Clock.elapsed();
            m_nWorst = std::max(m_nWorst, now - m_nLast);
            m_nLast = now;
        });
        m_CancelAfter.setSingleShot(true);
        QObject::connect(&m_CancelAfter, &QTimer::timeout, [this] {
            m_CancelClock.start();
            if (m_Cancel)
                m_Cancel();
        });
    }
    // Starts the ticks and, after cancelAfterMs, runs the cancel.
    void Start(int cancelAfterMs, std::function<void()> cancel)
    {
        m_Cancel = std::move(cancel);
        m_Clock.start();
        m_nLast = 0;
        m_Tick.start(10);
        m_CancelAfter.start(cancelAfterMs);
    }
    // Once the wait has ended: how long it took after the cancel (-1 without one).
    void Stop()
    {
        m_nCancelTook = m_CancelClock.isValid() ? m_CancelClock.elapsed() : -1;
        m_Tick.stop();
    }
    int64_t WorstGapMs() const { return m_nWorst; }
    int64_t CancelTookMs() const { return m_nCancelTook; }

private:
    QElapsedTimer m_Clock, m_CancelClock;
    QTimer m_Tick, m_CancelAfter;
    std::function<void()> m_Cancel;
    int64_t m_nLast = 0, m_nWorst = 0, m_nCancelTook = -1;
};

} // namespace mivora_test
