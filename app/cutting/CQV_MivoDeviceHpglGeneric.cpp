/*
 * Lets the park move go out after a cancelled job and closes the connection state together with
 * the job. GoHome hands the base's park to ParkAfterCancelToo, which lifts the cancel watch and
 * the stored error for that one move and then restores them.
 */
#include "app/cutting/CQV_MivoDeviceHpglGeneric.h"

#include "app/cutting/CQV_MivoDevice_GenericBase.h"
#include "app/cutting/CQV_MivoProgress.h"
#include "app/cutting/CQV_MivoUsb_Base.h"

CQV_MivoDeviceHpglGeneric::~CQV_MivoDeviceHpglGeneric() { CQV_MivoDeviceHpglGeneric::CloseJob(); }

bool CQV_MivoDeviceHpglGeneric::Open()
{
    if (!m_pPort)
        return false;
    return CQV_MivoDeviceHpgl::Open();
}

bool CQV_MivoDeviceHpglGeneric::CloseJob()
{
    CQV_MivoDeviceHpgl::CloseJob();
    m_bOpened = false;
    return true;
}

void CQV_MivoDeviceHpglGeneric::GoHome() { ParkAfterCancelToo(&CQV_MivoDeviceHpglGeneric::BaseGoHome); }

void CQV_MivoDeviceHpglGeneric::ParkAfterCancelToo(void (CQV_MivoDeviceHpglGeneric::*park)())
{
    if (!IsCancelled()) {
        (this->*park)();
        return;
    }
    if (m_nError == MIVO_DEVICE_ERR_NONE)
        m_nError = kMivoDeviceErrCancelled;
    CQV_MivoDevice_GenericBase* transport = m_pPort ? m_pPort->GetActiveTransport() : nullptr;
    const std::atomic<bool>* flag = m_pProgress ? &m_pProgress->m_bCancelled : nullptr;
    if (transport)
        transport->SetCancelFlag(nullptr);
    // Writers test this flag to let text through while IsCancelled() is still true.
    m_bParkingAfterCancel = true;
    // A park that found the error already set must still write.
    const int64_t error = m_nError;
    m_nError = MIVO_DEVICE_ERR_NONE;
    (this->*park)();
    // An error raised by the park itself is kept; otherwise the earlier one returns.
    if (m_nError == MIVO_DEVICE_ERR_NONE)
        m_nError = error;
    m_bParkingAfterCancel = false;
    if (transport)
        transport->SetCancelFlag(flag);
}
