#pragma once
// One connection test on its worker: the driver's test move behind a progress window
// with Cancel, given up after a time-out, one at a time in the process, its result
// handed back on the main thread. Both generations of general cut controls run it.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class CQV_MivoDevice;
class CQV_MivoProgressDialog;

class CQV_MivoConnectionTestRun {
public:
    // On the main thread once the worker is done: whether the cutter answered, whether
    // the time-out gave it up, whether the user cancelled.
    using Finished = std::function<void(bool answered, bool timedOut, bool cancelled)>;

    CQV_MivoConnectionTestRun();
    CQV_MivoConnectionTestRun(const CQV_MivoConnectionTestRun&) = delete;
    CQV_MivoConnectionTestRun& operator=(const CQV_MivoConnectionTestRun&) = delete;
    // Cancels a running test and joins it: the driver must outlive the worker.
    ~CQV_MivoConnectionTestRun();

    // Runs work (the test move, on the worker); false when a test of the process runs
    // already. finished is not called once the run is destroyed.
    bool Start(CQV_MivoDevice* pDevice, std::function<bool()> work, int64_t timeoutMs, Finished finished);
    bool IsRunning() const { return m_bRunning.load(); }
    // Main thread: cancels a running test and joins its worker.
    void CancelAndJoin();
    // Main thread: joins the ended worker and frees the process's test.
    void Join();

private:
    void Finish(const Finished& finished, bool answered);

    CQV_MivoDevice* m_pDevice = nullptr;
    std::thread m_hThread;
    std::thread m_hWatchThread;
    std::atomic<bool> m_bRunning{false};
    std::atomic<bool> m_bTimedOut{false};
    std::shared_ptr<std::atomic<bool>> m_pAlive;
    // The running test's window; kept until the next test or the run goes.
    std::unique_ptr<CQV_MivoProgressDialog> m_pWindow;
    std::mutex m_Mutex;
    std::condition_variable m_Ended;
    bool m_bThreadDone = false;
};
