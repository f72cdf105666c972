#pragma once
// The longest pause of the UI thread while it runs: a 5 ms timer ticks between events,
// and the longest time between two ticks (the start and the end included) is the
// longest the window could not answer.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>

class BenchUiGaps {
public:
    BenchUiGaps()
    {
        m_Ticks.setInterval(5);
        QObject::connect(&m_Ticks, &QTimer::timeout, [this] { Tick(); });
    }
    // Starts the clock and the ticks.
    void Start()
    {
        m_Last = m_Longest = 0;
        m_Ticks.start();
        m_Clock.start();
    }
    // Stops them; the seconds since the start.
    double Stop()
    {
        Tick();
        m_Ticks.stop();
        return m_Last;
    }
    double Longest() const { return m_Longest; }
    double Elapsed() const { return double(m_Clock.nsecsElapsed()) / 1e9; }

private:
    void Tick()
    {
        const double now = Elapsed();
        m_Longest = std::max(m_Longest, now - m_Last);
        m_Last = now;
    }
    QElapsedTimer m_Clock;
    QTimer m_Ticks;
    double m_Last = 0, m_Longest = 0;
};
