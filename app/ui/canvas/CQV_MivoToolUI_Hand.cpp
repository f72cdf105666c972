/*
 * Scrolls the mat while the pointer is dragged. The press stores the pointer's view point in the
 * mat's track state and opens the drag state, each move turns the distance from that stored point
 * into a scroll and then stores the new point, and the release closes the drag state. With the
 * command modifier held, the tool pushes another tool instead.
 */
#include "app/ui/canvas/CQV_MivoToolUI_Hand.h"

#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"

namespace {
constexpr int64_t kHandDragState = 11;
} // namespace

bool CQV_MivoToolUI_Hand::OnMouseDown(long, long, uint64_t, double, double)
{
    long x = 0, y = 0;
    m_pMat->GetLastMousePoint(&x, &y);
    double px = 0, py = 0;
    m_pMat->ViewToDocument(&px, &py, double(x), double(y));
    CQV_MivoMouseTrackState& track = m_pMat->GetTrackState();
    track.m_SavedViewX = double(x);
    track.m_SavedViewY = double(y);
    m_pMat->BeginToolState(kHandDragState, nullptr, px, py);
    return false;
}

bool CQV_MivoToolUI_Hand::OnMouseMove(long, long, uint64_t)
{
    long x = 0, y = 0;
    m_pMat->GetLastMousePoint(&x, &y);
    if (m_pMat->GetDragState() == kHandDragState)
        Pan(x, y);
    return false;
}

bool CQV_MivoToolUI_Hand::OnMouseUp(long, long, uint64_t)
{
    m_pMat->EndToolState(false);
    return true;
}

// The scroll goes against the pointer: stored x 100, pointer 130 and scroll 200 give dx 30 and a
// new scroll of 170.
void CQV_MivoToolUI_Hand::Pan(long x, long y)
{
    CQV_MivoMouseTrackState& track = m_pMat->GetTrackState();
    const long dx = long(double(x) - track.m_SavedViewX);
    const long dy = long(double(y) - track.m_SavedViewY);
    long sx = 0, sy = 0;
    m_pMat->GetScrollPosition(&sx, &sy);
    // View points are relative to the visible area, so the point under the pointer
    // stays there until a scroll limit is reached.
    if (CQV_MivoWorkspaceHost* workspace = m_pMat->GetWorkspace())
        workspace->ScrollMatTo(sx - dx, sy - dy);
    // Stored even when a limit stopped the scroll, so turning back scrolls at once.
    track.m_SavedViewX = double(x);
    track.m_SavedViewY = double(y);
}

bool CQV_MivoToolUI_Hand::OnModifiersChanged(uint64_t flags)
{
    if (!(flags & QV_MOD_COMMAND))
        return false;
    if (!m_pMat->HasTemporaryTool()) {
        m_pMat->PushArrowTool();
        return true;
    }
    const int base = m_pMat->GetBaseToolId();
    if (base == 0 || base == 1) {
        m_pMat->PushZoomTool();
        return true;
    }
    return false;
}
