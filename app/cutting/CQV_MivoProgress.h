#pragma once
// The progress sink of a running send. The window that shows it belongs to the
// workspace; the drivers only report steps and read the cancel request, which the main
// thread sets while the cut thread reads it.
#include <atomic>
#include <cstdint>

class CQV_MivoProgress {
public:
    virtual ~CQV_MivoProgress() = default;
    virtual void SetStatusText(int64_t textId) { m_nStatusText = textId; }
    virtual void SetCanCancel(bool on) { m_bCanCancel = on; }
    virtual void SetRange(int64_t low, int64_t high)
    {
        m_nLow = low;
        m_nHigh = high;
    }
    virtual void Increment(int64_t step) { m_nValue += step; }
    void RequestCancel() { m_bCancel.store(true); }
    bool IsCancelled() const { return m_bCancel.load(); }

    int64_t m_nStatusText = 0;
    bool m_bCanCancel = false;
    int64_t m_nLow = 0;
    int64_t m_nHigh = 0;
    std::atomic<int64_t> m_nValue{0};

private:
    std::atomic<bool> m_bCancel{false};
};
