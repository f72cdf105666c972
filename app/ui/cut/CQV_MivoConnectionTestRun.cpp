#include "app/ui/cut/CQV_MivoConnectionTestRun.h"

#include <chrono>

#include "app/cutting/drivers/CQV_MivoDevice.h"
#include "app/ui/cut/CQV_MivoCutSettingsGeneralControls4.h"
#include "app/ui/cutter/CQV_MivoProgressDialog.h"
#include "toolkit/ui/CQVNS_MainThread.h"

CQV_MivoConnectionTestRun::CQV_MivoConnectionTestRun() : m_pAlive(std::make_shared<std::atomic<bool>>(true)) {}

CQV_MivoConnectionTestRun::~CQV_MivoConnectionTestRun()
{
    m_pAlive->store(false);
    CancelAndJoin();
}

bool CQV_MivoConnectionTestRun::Start(CQV_MivoDevice* pDevice, std::function<bool()> work, int64_t timeoutMs,
                                      Finished finished)
{
    if (m_bRunning.load() || !pDevice)
        return false;
    Join();
    // Two tests would share one port.
    if (!Mivo_TryBeginConnectionTest())
        return false;
    m_pDevice = pDevice;
    // The window's Cancel is the driver's cancel flag.
    m_pWindow = Mivo_NewConnectionTestWindow();
    m_pDevice->SetProgress(m_pWindow.get());
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_bThreadDone = false;
    }
    m_bTimedOut = false;
    m_bRunning = true;
    m_hThread = std::thread([this, work, finished] {
        const bool answered = work();
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_bThreadDone = true;
        }
        m_Ended.notify_all();
        m_pWindow->m_bDone = true;
        std::shared_ptr<std::atomic<bool>> alive = m_pAlive;
        QV_RunOnMainThread(
            [this, alive, finished, answered] {
                if (alive->load())
                    Finish(finished, answered);
            },
            false);
    });
    m_hWatchThread = std::thread([this, timeoutMs] {
        std::unique_lock<std::mutex> lock(m_Mutex);
        if (m_Ended.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_bThreadDone; }))
            return;
        // Drivers look at the cancel flag between their waits and give up.
        m_bTimedOut = true;
        m_pWindow->SetCancelled(true);
    });
    // The window runs from the event loop, so that this returns at once and the
    // window's own run keeps the events coming while the driver waits.
    std::shared_ptr<std::atomic<bool>> alive = m_pAlive;
    CQV_MivoProgressDialog* window = m_pWindow.get();
    QV_PostToMainThread([this, alive, window] {
        if (alive->load() && m_bRunning.load() && m_pWindow.get() == window && !window->m_bDone)
            window->Run(nullptr);
    });
    return true;
}

void CQV_MivoConnectionTestRun::Finish(const Finished& finished, bool answered)
{
    if (!m_bRunning.load())
        return;
    const bool timedOut = m_bTimedOut.load();
    const bool cancelled = !timedOut && m_pWindow && m_pWindow->m_bCancelled.load();
    // The worker has ended: the window closes now and the threads are joined at once.
    if (m_pWindow && m_pWindow->IsInModal())
        m_pWindow->EndWithResult(int64_t(QV_FourCC(cancelled ? "not!" : "ok  ")));
    Join();
    if (finished)
        finished(answered, timedOut, cancelled);
}

void CQV_MivoConnectionTestRun::Join()
{
    if (m_hThread.joinable())
        m_hThread.join();
    if (m_hWatchThread.joinable()) {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_bThreadDone = true;
        }
        m_Ended.notify_all();
        m_hWatchThread.join();
    }
    if (m_bRunning.exchange(false)) {
        Mivo_EndConnectionTest();
        if (m_pDevice)
            m_pDevice->SetProgress(nullptr);
    }
}

void CQV_MivoConnectionTestRun::CancelAndJoin()
{
    if (m_bRunning.load() && m_pWindow)
        m_pWindow->SetCancelled(true);
    Join();
}
