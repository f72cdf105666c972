#pragma once
// The main thread's pace while a window's device worker waits, the cancel going to
// that worker.

#include <cstdint>

#include "app/ui/CQV_MivoJogDeviceWorker.h"
#include "tests/support/MainThreadPace.h"

namespace mivora_test {

class DeviceWaitPace : public MainThreadPace {
public:
    explicit DeviceWaitPace(CQV_MivoJogDeviceWorker& worker) : m_Worker(worker) {}
    // Starts the timer, and the worker's cancel after cancelMs.
    void Start(int cancelMs)
    {
        MainThreadPace::Start(cancelMs, [this] { m_Worker.Cancel(); });
    }
    // Stops the timer; how long the cancelled wait took to end (-1: no cancel yet).
    int64_t Stop()
    {
        MainThreadPace::Stop();
        return CancelTookMs();
    }
    int64_t Worst() const { return WorstGapMs(); }

private:
    CQV_MivoJogDeviceWorker& m_Worker;
};

} // namespace mivora_test
