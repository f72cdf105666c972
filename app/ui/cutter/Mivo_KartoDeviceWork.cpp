#include "app/ui/cutter/Mivo_KartoDeviceWork.h"

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "app/cutting/drivers/CQV_MivoDevice.h"
#include "app/ui/cutter/CQV_MivoJogDeviceWorker.h"
#include "app/ui/host/Mivo_MessageBox.h"
#include "toolkit/ui/CQVNS_EventPump.h"
#include "toolkit/ui/CQVNS_MainThread.h"

namespace {

// What the progress window says the driver is doing.
constexpr unsigned long kKartoLoadingMat = 3279;
constexpr unsigned long kKartoUnloadingMat = 3280;
constexpr unsigned long kKartoTaskCancelledText = 3281;
constexpr unsigned long kKartoCutterTitleText = 3282;
constexpr unsigned long kKartoDriverBusyText = 3283;

std::atomic<bool> g_bKartoDeviceWorkRunning{false};

} // namespace

bool Mivo_IsDeviceWorkRunning()
{
    return g_bKartoDeviceWorkRunning.load();
}

bool Mivo_RunKartoMatWork(CQV_MivoDevice* pDevice, CQV_MivoData* pData, int32_t operation, void* pOwner)
{
    if (!pDevice)
        return false;
    const unsigned long task = operation == 1 ? kKartoUnloadingMat : kKartoLoadingMat;
    return Mivo_RunKartoDeviceWork(pDevice, task, pOwner, [pDevice, pData, operation](CQV_MivoProgress* p) {
        if (!pDevice->OpenForControl(pData, p))
            return;
        if (operation == 0)
            pDevice->LoadMat();
        else if (operation == 1)
            pDevice->UnloadMat();
        else if (pDevice->IsMatLoaded())
            pDevice->UnloadMat();
        else
            pDevice->LoadMat();
    });
}

bool Mivo_RunKartoDeviceWork(CQV_MivoDevice* pDevice, unsigned long taskTextId, void* pOwner,
                             std::function<void(CQV_MivoProgress*)> work)
{
    // One device task at a time: two writers on one line would interleave commands.
    if (g_bKartoDeviceWorkRunning.exchange(true)) {
        Mivo_MessageBoxId(pOwner, kKartoCutterTitleText, kKartoDriverBusyText);
        return false;
    }
    struct Release {
        ~Release() { g_bKartoDeviceWorkRunning = false; }
    } release;
    const CQV_String task(taskTextId);
    // Shared with the worker and its last word to the main thread, either of which
    // may outlive this call; the window is let go on the main thread.
    auto window = std::make_shared<CQV_MivoDeviceWorkWindow>();
    window->m_bNoPause = true;
    window->SetStatus(CQV_String((std::string(task.GetString()) + "\u2026").c_str()));
    window->SetCanCancel(true);
    if (pDevice)
        pDevice->SetProgress(window.get());
    std::thread worker([window, work = std::move(work)] {
        if (work)
            work(window.get());
        window->m_bWorkDone = true;
        QV_RunOnMainThread([window] { window->CloseIfDone(); }, false);
    });
    // The window's own run keeps the events coming while the driver waits; it ends
    // when the worker is done, a cancelled wait within a second of the Cancel.
    window->Run(nullptr);
    // A window that could not open still leaves the worker to finish.
    while (!window->m_bWorkDone)
        CQVNS_ProcessPendingEvents(10);
    worker.join();
    if (pDevice)
        pDevice->SetProgress(nullptr);
    if (!window->m_bCancelled)
        return true;
    Mivo_MessageBoxId(pOwner, kKartoCutterTitleText, kKartoTaskCancelledText, task.GetString());
    return false;
}
