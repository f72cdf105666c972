#pragma once
// Watches the main thread while a window's device call waits: a 10 ms timer whose
// longest gap is kept, and a cancel at a set time whose end is timed.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <cstdint>

#include "app/ui/CQV_MivoJogDeviceWorker.h"

namespace mivora_test {

class DeviceWaitPace {
public:
    explicit DeviceWaitPace(CQV_MivoJogDeviceWorker& worker) : m_Worker(worker)
    {
        QObject::connect(&m_Tick, &QTimer::timeout, [this] {
            const int64_t now = m_Clock.elapsed();
            m_nWorst = std::max(m_nWorst, now - m_nLast);
            m_nLast = now;
        });
        m_CancelAfter.setSingleShot(true);
        QObject::connect(&m_CancelAfter, &QTimer::timeout, [this] {
            m_CancelClock.start();
            m_Worker.Cancel();
        });
    }
    // Starts the timer, and the cancel after cancelMs.
    void Start(int cancelMs)
    {
        m_Clock.start();
        m_nLast = 0;
        m_Tick.start(10);
        m_CancelAfter.start(cancelMs);
    }
    // Stops the timer; how long the cancelled wait took to end (-1: no cancel yet).
    int64_t Stop()
    {
        m_Tick.stop();
        return m_CancelClock.isValid() ? m_CancelClock.elapsed() : -1;
    }
    // The longest gap between two ticks, in milliseconds.
    int64_t Worst() const { return m_nWorst; }

private:
    CQV_MivoJogDeviceWorker& m_Worker;
    QElapsedTimer m_Clock, m_CancelClock;
    QTimer m_Tick, m_CancelAfter;
    int64_t m_nLast = 0, m_nWorst = 0;
};

} // namespace mivora_test
