#include "toolkit/ui/CQV_ControlAnchorList.h"

bool CQV_ControlAnchorList::Add(CQV_Control* pControl, uint32_t follow)
{
    if (!pControl)
        return false;
    QV_RECT rect;
    pControl->GetWindowRect(&rect);
    m_Anchors.push_back({pControl, follow, rect});
    return true;
}

void CQV_ControlAnchorList::OnSize(int64_t dw, int64_t dh)
{
    for (const Anchor& a : m_Anchors) {
        if (a.pControl->IsPlacedByLayout())
            continue;
        QV_RECT r = a.initial;
        if (a.follow & kFollowLeft)
            r.left += dw;
        if (a.follow & kFollowRight)
            r.right += dw;
        if (a.follow & kFollowTop)
            r.top += dh;
        if (a.follow & kFollowBottom)
            r.bottom += dh;
        a.pControl->MoveWindow(r);
    }
}
