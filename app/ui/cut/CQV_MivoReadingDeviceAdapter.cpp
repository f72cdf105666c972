/*
 * Relays the calls of an HPGL-typed controller to a driver that may belong to another family.
 * Calls that report success go through one relay, which hands the error over, runs the call and
 * copies the driver's state back, so the inherited fields mirror the driver only as of the last
 * relayed call. Progress and print-and-cut settings are kept on both sides and skip that relay. A
 * null target is allowed: relayed calls then fail and the setters change this object alone.
 */
#include "app/ui/cut/CQV_MivoReadingDeviceAdapter.h"

#include "app/cutting/drivers/CQV_MivoDeviceSilhouette.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"

CQV_MivoReadingDeviceAdapter::CQV_MivoReadingDeviceAdapter(CQV_MivoDevice* pTarget) : m_pTarget(pTarget)
{
    // These flags are copied here so that they are right before the first relayed call; the head
    // position is first copied by that call.
    if (m_pTarget) {
        BindCutter(m_pTarget->GetCutter());
        m_bOpened = m_pTarget->m_bOpened;
        m_bPrintAndCut = m_pTarget->m_bPrintAndCut;
    }
}

// The driver is the cut controller's: nothing of it is closed here.
CQV_MivoReadingDeviceAdapter::~CQV_MivoReadingDeviceAdapter() { m_bOpened = false; }

template <typename Call>
bool CQV_MivoReadingDeviceAdapter::Forward(Call call)
{
    // Without a target the call is not run, and 19 is the error left for the caller to read.
    if (!m_pTarget) {
        m_nError = 19;
        return false;
    }
    // The error goes in first: a call that leaves the driver's error untouched then hands the
    // caller's own value back.
    m_pTarget->SetError(m_nError);
    const bool ok = call(*m_pTarget);
    // State is taken back after a failure too, since a failed call may still have changed it.
    m_nError = m_pTarget->GetError();
    m_bOpened = m_pTarget->m_bOpened;
    m_bJobBegun = m_pTarget->m_bJobBegun;
    m_nHeadX = m_pTarget->m_nHeadX;
    m_nHeadY = m_pTarget->m_nHeadY;
    return ok;
}

bool CQV_MivoReadingDeviceAdapter::Open()
{
    return Forward([](CQV_MivoDevice& d) { return d.Open(); });
}

bool CQV_MivoReadingDeviceAdapter::CloseJob()
{
    return Forward([](CQV_MivoDevice& d) { return d.CloseJob(); });
}

bool CQV_MivoReadingDeviceAdapter::BeginJob()
{
    return Forward([](CQV_MivoDevice& d) { return d.BeginJob(); });
}

bool CQV_MivoReadingDeviceAdapter::EndJob(int64_t flags)
{
    return Forward([flags](CQV_MivoDevice& d) { return d.EndJob(flags); });
}

bool CQV_MivoReadingDeviceAdapter::OpenForControl(CQV_MivoData* document, CQV_MivoProgress* progress)
{
    m_pDocument = document;
    return Forward([document, progress](CQV_MivoDevice& d) { return d.OpenForControl(document, progress); });
}

bool CQV_MivoReadingDeviceAdapter::StartRegMarkScan(CQV_MivoRegMarksBase* marks)
{
    return Forward([marks](CQV_MivoDevice& d) { return d.StartRegMarkScan(marks); });
}

bool CQV_MivoReadingDeviceAdapter::ReadRegMarks(CQV_MivoRegMarksBase* marks)
{
    return Forward([marks](CQV_MivoDevice& d) { return d.ReadRegMarks(marks); });
}

bool CQV_MivoReadingDeviceAdapter::CancelScan()
{
    return Forward([](CQV_MivoDevice& d) { return d.CancelScan(); });
}

void CQV_MivoReadingDeviceAdapter::SetProgress(CQV_MivoProgress* progress)
{
    // The target's waits look at the progress window's Cancel.
    CQV_MivoDeviceHpgl::SetProgress(progress);
    if (m_pTarget)
        m_pTarget->SetProgress(progress);
}

void CQV_MivoReadingDeviceAdapter::SetPrintAndCut(bool on)
{
    CQV_MivoDeviceHpgl::SetPrintAndCut(on);
    if (m_pTarget)
        m_pTarget->SetPrintAndCut(on);
}

bool CQV_MivoReadingDeviceAdapter::CanJog() const { return dynamic_cast<CQV_MivoDeviceSilhouette*>(m_pTarget) != nullptr; }

void CQV_MivoReadingDeviceAdapter::Nudge(int direction)
{
    auto* s = dynamic_cast<CQV_MivoDeviceSilhouette*>(m_pTarget);
    // The flag is read from the driver itself, as the mirrored one may be older.
    if (!s || !s->m_bOpened)
        return;
    Forward([s, direction](CQV_MivoDevice&) {
        const bool moved = direction == 0   ? s->JogLeft()
                           : direction == 1 ? s->JogUp()
                           : direction == 2 ? s->JogRight()
                                            : s->JogDown();
        // The stop stands on the left of the && so that it is sent even when the move failed.
        return s->JogStop() && moved;
    });
}

// The HPGL axes of the pad (JogUp is the pad's left, JogRight its up) onto the
// Silhouette family's pad directions.
void CQV_MivoReadingDeviceAdapter::JogUp(int64_t) { Nudge(0); }
// The step size is dropped in all four: one call is one short jog.
void CQV_MivoReadingDeviceAdapter::JogRight(int64_t) { Nudge(1); }
void CQV_MivoReadingDeviceAdapter::JogDown(int64_t) { Nudge(2); }
void CQV_MivoReadingDeviceAdapter::JogLeft(int64_t) { Nudge(3); }

double CQV_MivoReadingDeviceAdapter::GetUnitsPerInch()
{
    const CQV_MivoCutterSettings* s = GetSettings();
    // A setting of 508 gives 508.0; zero, a negative value or missing settings fall back to the
    // HPGL default.
    return s && s->m_nUnitsPerInch > 0 ? double(s->m_nUnitsPerInch) : CQV_MivoDeviceHpgl::GetUnitsPerInch();
}
