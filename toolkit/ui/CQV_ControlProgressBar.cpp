/*
 * Passes progress bar calls on to the native bridge in m_pImpl and caches no position or range of
 * its own. Values set before a view is attached are therefore dropped, and the getters answer 0
 * until then. Stepping and completing read the current state back through the getters and go
 * through SetPos.
 */
#include "toolkit/ui/CQV_ControlProgressBar.h"

#include "toolkit/ui/CQVNS_ControlProgressBar_Impl.h"

namespace {
CQVNS_ControlProgressBar_Impl* BarOf(CQVNS_Control_Impl* pImpl)
{
    // Gives null both for a missing bridge and for one of another type, so callers need a single
    // test.
    return dynamic_cast<CQVNS_ControlProgressBar_Impl*>(pImpl);
}
} // namespace

bool CQV_ControlProgressBar::Attach(QV_NATIVE_VIEW view)
{
    if (!view)
        return false;
    return QV_AttachBridge<CQVNS_ControlProgressBar_Impl>(this, view);
}

bool CQV_ControlProgressBar::SetPos(int64_t value, bool redraw)
{
    if (CQVNS_ControlProgressBar_Impl* bar = BarOf(m_pImpl))
        bar->SetPos(value);
    if (redraw)
        Redraw();
    return true;
}

int64_t CQV_ControlProgressBar::GetPos()
{
    CQVNS_ControlProgressBar_Impl* bar = BarOf(m_pImpl);
    return bar ? bar->GetPos() : 0;
}

void CQV_ControlProgressBar::StepIt()
{
    // No limit is applied here: at position 100 of 100 this hands 101 to the bridge.
    SetPos(GetPos() + 1, true);
}

void CQV_ControlProgressBar::StepBack()
{
    SetPos(GetPos() - 1, true);
}

bool CQV_ControlProgressBar::SetRange(int64_t minimum, int64_t maximum, bool redraw)
{
    if (CQVNS_ControlProgressBar_Impl* bar = BarOf(m_pImpl))
        bar->SetRange(minimum, maximum);
    if (redraw)
        Redraw();
    return true;
}

bool CQV_ControlProgressBar::GetRange(int64_t* pMinimum, int64_t* pMaximum)
{
    CQVNS_ControlProgressBar_Impl* bar = BarOf(m_pImpl);
    if (bar) {
        bar->GetRange(pMinimum, pMaximum);
        return true;
    }
    if (pMinimum)
        *pMinimum = 0;
    if (pMaximum)
        *pMaximum = 0;
    // True without a bridge too, with both ends 0, so the result does not tell whether a bar is
    // attached.
    return true;
}

int64_t CQV_ControlProgressBar::GetMin()
{
    CQVNS_ControlProgressBar_Impl* bar = BarOf(m_pImpl);
    return bar ? bar->GetMin() : 0;
}

int64_t CQV_ControlProgressBar::GetMax()
{
    CQVNS_ControlProgressBar_Impl* bar = BarOf(m_pImpl);
    return bar ? bar->GetMax() : 0;
}

void CQV_ControlProgressBar::Complete()
{
    SetPos(GetMax(), false);
    Redraw();
}
