/*
 * Opens, writes, parks and closes for HPGL drivers that reach their cutter through m_pPort.
 * StartCutJob leads a job up to the open connection, the pen moves fill m_Output, and
 * WriteInPieces sends and empties it. Once m_nError is set or the user cancels, WriteInPieces
 * discards the output instead, except that a cancel is overlooked while ParkAfterCancelToo writes
 * the closing park move.
 */
#include "app/cutting/drivers/CQV_MivoDeviceHpglGeneric.h"

#include <algorithm>

#include "app/cutting/commands/CQV_MivoCutStatusTexts.h"
#include "app/cutting/drivers/CQV_MivoDevice_GenericBase.h"
#include "app/cutting/drivers/CQV_MivoParkDeadline.h"
#include "app/cutting/drivers/CQV_MivoProgress.h"
#include "app/cutting/drivers/CQV_MivoUsb_Base.h"
#include "toolkit/core/CQV_LogFile.h"

void QV_InitHpglPortDefaults(QV_HPGL_PORT_SETTINGS* record)
{
    if (!record)
        return;
    record->nKind = 0;
    record->nSpeed = 9600;
    record->nVendorId = 0x0403;
    record->nProductId = 0x6001;
}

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
    // Makes the next StartCutJob open the cutter again instead of taking the old connection as
    // ready.
    m_bOpened = false;
    return true;
}

bool CQV_MivoDeviceHpglGeneric::StartCutJob(CQV_MivoCutterSettings* settings, CQV_MivoProgress* progress,
                                            bool loadToolValues)
{
    if (!BindCutJob(settings, progress) || !GetSettings())
        return false;
    if (loadToolValues)
        LoadToolValues();
    if (m_pProgress)
        m_pProgress->SetStatusId(kMivoStatusConnecting);
    if (!m_bOpened && !Open()) {
        m_nError = MIVO_DEVICE_ERR_OPEN;
        return false;
    }
    return BuildAndConnect(false);
}

// BaseGoHome names the HPGL base's version outright; a pointer to the virtual GoHome would lead
// back into this method without end.
void CQV_MivoDeviceHpglGeneric::GoHome() { ParkAfterCancelToo(&CQV_MivoDeviceHpglGeneric::BaseGoHome); }

void CQV_MivoDeviceHpglGeneric::ParkAfterCancelToo(void (CQV_MivoDeviceHpglGeneric::*park)())
{
    if (!IsCancelled()) {
        (this->*park)();
        return;
    }
    // An earlier error, such as a failed write, is kept and not replaced by the cancel.
    if (m_nError == MIVO_DEVICE_ERR_NONE)
        m_nError = kMivoDeviceErrCancelled;
    CQV_MivoDevice_GenericBase* transport = m_pPort ? m_pPort->GetActiveTransport() : nullptr;
    const std::atomic<bool>* flag = m_pProgress ? &m_pProgress->m_bCancelled : nullptr;
    // The park goes out after the cancel, but a stalled cutter holds it only briefly.
    CQV_MivoParkDeadline deadline;
    if (transport)
        transport->SetCancelFlag(deadline.Flag());
    m_bParkingAfterCancel = true;
    m_pParkDeadline = &deadline;
    // A park that found the error already set must still write.
    const int64_t error = m_nError;
    m_nError = MIVO_DEVICE_ERR_NONE;
    (this->*park)();
    // The send was cancelled: a park the cutter did not take changes nothing of that.
    m_nError = error;
    // The deadline is a local object, so the member and the transport must both stop pointing at
    // it before this method returns.
    m_bParkingAfterCancel = false;
    m_pParkDeadline = nullptr;
    if (transport)
        transport->SetCancelFlag(flag);
}

void CQV_MivoDeviceHpglGeneric::WriteInPieces(size_t piece, int64_t pauseMs)
{
    if (m_Output.empty())
        return;
    if (m_nError != MIVO_DEVICE_ERR_NONE || (IsCancelled() && !m_bParkingAfterCancel)) {
        m_Output.clear();
        return;
    }
    // In pieces of 64, an output of 150 bytes leaves as 64, 64 and 22. The empty check above keeps
    // the step from being 0, which would loop forever. A cancel is looked at only before the first
    // piece.
    const size_t step = piece ? piece : m_Output.size();
    for (size_t at = 0; at < m_Output.size() && m_nError == MIVO_DEVICE_ERR_NONE; at += step) {
        const size_t length = std::min(step, m_Output.size() - at);
        // Stays 0 when there is no port, so a missing connection counts as a failed write.
        size_t written = 0;
        if (m_pPort)
            m_pPort->Write(m_Output.data() + at, length, &written);
        // The transport gave up within its time-out: the cutter stopped reading.
        if (written < length) {
            if (m_pLog)
                m_pLog->Log("Write Err: %d -> %d", static_cast<int>(length), static_cast<int>(written));
            m_nError = MIVO_DEVICE_ERR_WRITE;
        }
    }
    SleepMs(pauseMs);
    m_Output.clear();
}

namespace {

void WidenExtentsBy(CQV_MivoDevice& d, int64_t x, int64_t y)
{
    d.m_nExtMinX = std::min(d.m_nExtMinX, x);
    d.m_nExtMaxX = std::max(d.m_nExtMaxX, x);
    d.m_nExtMinY = std::min(d.m_nExtMinY, y);
    d.m_nExtMaxY = std::max(d.m_nExtMaxY, y);
}

}  // namespace

void CQV_MivoDeviceHpglGeneric::MoveToWidening(int64_t x, int64_t y)
{
    CQV_MivoDeviceHpgl::MoveTo(x, y);
    // The base gets the plain point; the extents get it with the offsets added to these local
    // copies.
    AddOffsets(&x, &y);
    WidenExtentsBy(*this, x, y);
}

void CQV_MivoDeviceHpglGeneric::LineToWidening(int64_t x, int64_t y)
{
    // An unchanged pen-down count tells that the base dropped the step as too short, and then the
    // extents stay as they are. With a limit of 3, a step of 2 and 1 units is dropped, but it goes
    // out while piercing.
    const int64_t before = m_nPenDownCount;
    const int32_t skip = m_nSkipUnits;
    if (m_bPierce)
        m_nSkipUnits = 0;
    CQV_MivoDeviceHpgl::LineTo(x, y);
    m_nSkipUnits = skip;
    if (m_nPenDownCount != before)
        WidenExtentsBy(*this, m_nLastDrawnX, m_nLastDrawnY);
}

void CQV_MivoDeviceHpglGeneric::DrawTestCross(int64_t cx, int64_t cy)
{
    m_nTestX = cx;
    m_nTestY = cy;
    // Around (500, 500) the strokes run from (300, 500) to (700, 500) and from (500, 300) to (500,
    // 700).
    MoveTo(cx - 200, cy);
    LineTo(cx + 200, cy);
    MoveTo(cx, cy - 200);
    LineTo(cx, cy + 200);
}
