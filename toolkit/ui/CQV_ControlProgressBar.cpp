#include "toolkit/ui/CQV_ControlProgressBar.h"

#include <QProgressBar>

#include "toolkit/ui/CQVNS_Control_Impl.h"

namespace {
using CQVNS_ControlProgressBar_Impl = TQVNS_WidgetControl_Impl<QProgressBar>;

QProgressBar* BarOf(CQVNS_Control_Impl* pImpl)
{
    return QV_BridgeWidget<QProgressBar>(pImpl);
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
    if (QProgressBar* bar = BarOf(m_pImpl))
        bar->setValue(int(value));
    if (redraw)
        Redraw();
    return true;
}

int64_t CQV_ControlProgressBar::GetPos()
{
    QProgressBar* bar = BarOf(m_pImpl);
    return bar ? bar->value() : 0;
}

void CQV_ControlProgressBar::StepIt()
{
    SetPos(GetPos() + 1, true);
}

void CQV_ControlProgressBar::StepBack()
{
    SetPos(GetPos() - 1, true);
}

bool CQV_ControlProgressBar::SetRange(int64_t minimum, int64_t maximum, bool redraw)
{
    if (QProgressBar* bar = BarOf(m_pImpl))
        bar->setRange(int(minimum), int(maximum));
    if (redraw)
        Redraw();
    return true;
}

bool CQV_ControlProgressBar::GetRange(int64_t* pMinimum, int64_t* pMaximum)
{
    QProgressBar* bar = BarOf(m_pImpl);
    if (pMinimum)
        *pMinimum = bar ? bar->minimum() : 0;
    if (pMaximum)
        *pMaximum = bar ? bar->maximum() : 0;
    return true;
}

int64_t CQV_ControlProgressBar::GetMin()
{
    QProgressBar* bar = BarOf(m_pImpl);
    return bar ? bar->minimum() : 0;
}

int64_t CQV_ControlProgressBar::GetMax()
{
    QProgressBar* bar = BarOf(m_pImpl);
    return bar ? bar->maximum() : 0;
}

void CQV_ControlProgressBar::Complete()
{
    SetPos(GetMax(), false);
    Redraw();
}
