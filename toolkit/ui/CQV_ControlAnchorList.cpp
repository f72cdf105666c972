/*
 * Moves and resizes registered controls as their window changes size, computing each frame from
 * the one recorded at registration rather than the current one, so rounding does not build up over
 * repeated resizes.
 */
#include "toolkit/ui/CQV_ControlAnchorList.h"

#include <cmath>

bool CQV_ControlAnchorList::AddControl(CQV_Control* pControl, double moveX, double moveY, double growX, double growY)
{
    if (!pControl)
        return false;
    QV_RECT rect(0, 0, 0, 0);
    pControl->GetWindowRect(&rect);
    m_Anchors.push_back({pControl, rect, moveX, moveY, growX, growY});
    return true;
}

void CQV_ControlAnchorList::OnSize(int64_t dx, int64_t dy)
{
    for (const Anchor& anchor : m_Anchors) {
        // A layout places its controls itself.
        if (anchor.pControl->IsNotAttached() || anchor.pControl->IsPlacedByLayout())
            continue;
        // Halves round away from zero: share 0.5 of dx 5 gives 3, of -5 gives -3.
        const int64_t mx = std::llround(anchor.moveX * double(dx)), my = std::llround(anchor.moveY * double(dy));
        const int64_t gx = std::llround(anchor.growX * double(dx)), gy = std::llround(anchor.growY * double(dy));
        const QV_RECT& r = anchor.initial;
        anchor.pControl->MoveWindow(QV_RECT(r.left + mx, r.top + my, r.right + mx + gx, r.bottom + my + gy));
    }
}
