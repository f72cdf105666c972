// The path list's side of interactive drawing: the Bézier tool calls these while a
// path grows click by click, and the drawn-path undo item replays them.

#include <cstddef>

#include "app/document/CQV_MivoPathList.h"
#include "app/document/CQV_MivoSubPath.h"

// Grows one sub-path through m_pBuilding, which points into the list; clicks and drags are
// forwarded to it, and its m_pDrawingNode marks the anchor the tentative segment leaves from.
// BeginConstruction sets the pointer, EndConstruction clears it, and so does
// FinishConstructionNode once the sub-path is closed. TakeLastCurve and PutCurve step the front
// sub-path back and forward by one cubic. SaveConstructionEnd and RestoreConstructionEnd take off
// and put back the tentative segment.
CQV_MivoSubPath* CQV_MivoPathList::BeginConstruction(double x, double y)
{
    // A construction still open is ended first. The value 2 has neither bit 8 nor bit 1, so it
    // gets EndDrawing(true) and no Close.
    if (m_pBuilding)
        EndConstruction(2);
    m_pBuilding = new CQV_MivoSubPath(0);
    AddSubPath(m_pBuilding);
    m_pBuilding->StartDrawing(x, y);
    return m_pBuilding;
}

void CQV_MivoPathList::EndConstruction(int flags)
{
    CQV_MivoSubPath* sp = m_pBuilding;
    if (!sp)
        return;
    // Bit 8 wins over bit 1: with flags 9 the sub-path gets EndDrawing(false) and is not closed
    // here.
    if (flags & 8) {
        sp->EndDrawing(false);
    } else {
        sp->EndDrawing(true);
        if (flags & 1)
            sp->Close();
    }
    // Cleared before NotifyOwner, so an owner that reacts already sees no construction under way.
    m_pBuilding = nullptr;
    UnionBounds();
    NotifyOwner();
}

void CQV_MivoPathList::AdvanceConstruction(bool dropTail, double x, double y)
{
    if (m_pBuilding)
        m_pBuilding->CommitDrawingPoint(dropTail, x, y);
}

void CQV_MivoPathList::DragConstruction(bool adjust, double x, double y)
{
    if (m_pBuilding)
        m_pBuilding->MoveDrawingEnd(adjust, x, y);
}

bool CQV_MivoPathList::IsConstructionEnd(const CQV_MivoPoint* node) const
{
    // The test of node matters because m_pDrawingNode may be null too, and two nulls would compare
    // equal.
    return m_pBuilding && node && m_pBuilding->m_pDrawingNode == node;
}

bool CQV_MivoPathList::TakeLastCurve(CQV_Point<double>* c1, CQV_Point<double>* c2, CQV_Point<double>* end)
{
    if (Paths().empty())
        return false;
    CQV_MivoSubPath* sp = Paths().front();
    // The front sub-path becomes the construction even when the shape test below returns false.
    m_pBuilding = sp;
    const std::vector<CQV_MivoPoint*>& pts = sp->m_Points;
    const size_t n = pts.size();
    // The tail must read anchor, handle, handle, anchor; with n = 4 that is nodes 0 to 3. The size
    // is tested first because n is unsigned and n - 4 would wrap.
    if (n < 4 || !pts[n - 1]->IsAnchor() || !pts[n - 2]->IsControlPoint() || !pts[n - 3]->IsControlPoint() ||
        !pts[n - 4]->IsAnchor())
        return false;
    if (c1)
        *c1 = CQV_Point<double>(pts[n - 3]->x, pts[n - 3]->y);
    if (c2)
        *c2 = CQV_Point<double>(pts[n - 2]->x, pts[n - 2]->y);
    if (end)
        *end = CQV_Point<double>(pts[n - 1]->x, pts[n - 1]->y);
    CQV_MivoPoint* anchor = pts[n - 4];
    if (sp->m_pDrawingNode)
        sp->m_pDrawingNode->active = false;
    // The drawing node steps back to the curve's start before the removal, so it doesn't name the
    // end node being taken off.
    sp->m_pDrawingNode = anchor;
    anchor->active = true;
    return sp->RemoveLastSegment();
}

bool CQV_MivoPathList::PutCurve(const CQV_Point<double>& c1, const CQV_Point<double>& c2,
                                const CQV_Point<double>& end)
{
    if (Paths().empty())
        return false;
    m_pBuilding = Paths().front();
    m_pBuilding->AppendCurve(c1, c2, end);
    return true;
}

bool CQV_MivoPathList::ResumeConstruction(CQV_MivoPoint* node, bool commit)
{
    CQV_MivoSubPath* sp = node ? node->owner : nullptr;
    if (!sp)
        return false;
    m_pBuilding = sp;
    // Drawing goes on at the back of the sub-path, so a node with a successor but no predecessor
    // is turned into the last one. A lone node needs no reversal.
    if (!node->prev && node->next)
        sp->Reverse();
    if (sp->m_pDrawingNode)
        sp->m_pDrawingNode->active = false;
    sp->m_pDrawingNode = node;
    node->active = true;
    if (commit)
        sp->CommitDrawingPoint(false, node->x, node->y);
    return true;
}

bool CQV_MivoPathList::FinishConstructionNode(int straightenGuard, bool allowClose)
{
    CQV_MivoSubPath* sp = m_pBuilding;
    if (!sp)
        return false;
    sp->ReleaseDrawingPoint(straightenGuard, allowClose);
    UnionBounds();
    NotifyOwner();
    // Tested after ReleaseDrawingPoint, which is given allowClose. False means either no
    // construction or one that goes on.
    if (sp->IsClosed()) {
        m_pBuilding = nullptr;
        return true;
    }
    return false;
}

void CQV_MivoPathList::DropLeadingPlaceholders()
{
    if (m_pBuilding)
        m_pBuilding->DropFirstSegment();
}

void CQV_MivoPathList::GetConstructionEnd(double* x, double* y) const
{
    const CQV_MivoPoint* n = m_pBuilding ? m_pBuilding->m_pDrawingNode : nullptr;
    if (x)
        *x = n ? n->x : 0.0;
    if (y)
        *y = n ? n->y : 0.0;
}

void CQV_MivoPathList::ConvertConstructionEnd(int type)
{
    if (m_pBuilding && m_pBuilding->m_pDrawingNode)
        m_pBuilding->ConvertNode(m_pBuilding->m_pDrawingNode, type);
}

void CQV_MivoPathList::MoveDrawingNode(double dx, double dy)
{
    if (m_pBuilding)
        m_pBuilding->MoveDrawingNode(dx, dy);
}

bool CQV_MivoPathList::SaveConstructionEnd(CQV_Point<double> out[3])
{
    CQV_MivoSubPath* sp = m_pBuilding;
    if (!sp || sp->m_Points.size() < 4)
        return false;
    const std::vector<CQV_MivoPoint*>& pts = sp->m_Points;
    const size_t n = pts.size();
    // The drawing node must be the anchor before the last curve. A curve whose own end is the
    // drawing node is not tentative and stays.
    if (!pts[n - 1]->IsAnchor() || !pts[n - 2]->IsControlPoint() || !pts[n - 3]->IsControlPoint() ||
        !pts[n - 4]->IsAnchor() || sp->m_pDrawingNode != pts[n - 4])
        return false;
    for (int i = 0; i < 3; ++i)
        out[i] = CQV_Point<double>(pts[n - 3 + i]->x, pts[n - 3 + i]->y);
    if (!sp->RemoveLastSegment())
        return false;
    sp->UpdateBounds();
    NotifyOwner();
    return true;
}

bool CQV_MivoPathList::RestoreConstructionEnd(const CQV_Point<double>* in)
{
    CQV_MivoSubPath* sp = m_pBuilding;
    if (!sp && !Paths().empty())
        sp = Paths().front();
    if (!sp || sp->m_Points.empty() || sp->IsClosed())
        return false;
    CQV_MivoPoint* end = sp->m_Points.back();
    if (!end->IsAnchor())
        return false;
    // Assigned only after the checks, so a refusal leaves m_pBuilding and the drawing node as they
    // were.
    m_pBuilding = sp;
    if (sp->m_pDrawingNode && sp->m_pDrawingNode != end)
        sp->m_pDrawingNode->active = false;
    sp->m_pDrawingNode = end;
    const CQV_Point<double> at(end->x, end->y);
    // A sub-path of one node becomes four: the end at 0, then two handles and the tentative end at
    // 1 to 3, the layout SaveConstructionEnd looks for.
    sp->AppendCurve(in ? in[0] : at, in ? in[1] : at, in ? in[2] : at);
    end->active = true;
    return true;
}
