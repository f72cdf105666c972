#include "toolkit/ui/CQV_ProgressHUD.h"

#include <chrono>

#include "toolkit/ui/CQVNS_EventPump.h"

namespace {
// Long enough for any window to appear, short enough that a lost window does
// not freeze the program.
constexpr int kWaitLimitMs = 10000;
} // namespace

bool CQV_ProgressHUD::IsVisible()
{
    return m_PleaseWait.GetDialogImpl() != nullptr && m_PleaseWait.IsWindowVisible();
}

bool QV_WaitUntilProgressVisible(CQV_ProgressHUD* pProgress, int nTimeoutMs)
{
    if (!pProgress)
        return false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(nTimeoutMs);
    while (!pProgress->IsVisible()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        // Without serving events nothing could ever show the window.
        CQVNS_ProcessPendingEvents(20);
    }
    return true;
}

void Mivo_WaitUntilProgressVisible(void* pContext)
{
    auto* pParams = static_cast<CQV_DialogWorkerThreadParams*>(pContext);
    if (pParams && pParams->m_pProgress)
        QV_WaitUntilProgressVisible(pParams->m_pProgress, kWaitLimitMs);
}
