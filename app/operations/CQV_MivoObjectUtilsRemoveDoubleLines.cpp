/*
 * Thins out near-identical sub-paths within one object at a time, judging likeness by the bounding
 * box. Remove stores the tolerance that RemoveFromObject reads, so a direct call to the latter
 * works with the value set last. Apart from a null object, the answer is true even when nothing
 * was removed.
 */
#include "app/operations/CQV_MivoObjectUtilsRemoveDoubleLines.h"

#include <cmath>

#include "app/document/CQV_MivoObject.h"
#include "app/operations/CQV_MivoObjectUtils_p.h"

bool CQV_MivoObjectUtilsRemoveDoubleLines::Remove(double tolerance)
{
    m_fTolerance = tolerance;
    for (CQV_MivoObject* o : m_Objects)
        RemoveFromObject(o);
    return true;
}

bool CQV_MivoObjectUtilsRemoveDoubleLines::RemoveFromObject(CQV_MivoObject* object)
{
    if (!object)
        return false;
    std::vector<CQV_MivoSubPath*>& slots = object->m_PathList.EditSubPaths();
    const double tol = m_fTolerance;
    bool removed = false;
    for (size_t ai = 0; ai < slots.size(); ++ai) {
        CQV_MivoSubPath* a = slots[ai];
        if (!a)
            continue;
        const CQV_Rect<double>& ab = a->m_CurveBounds;
        size_t partner = slots.size();
        double partnerLength = 0;
        for (size_t si = 0; si < slots.size(); ++si) {
            CQV_MivoSubPath* s = slots[si];
            if (!s || si == ai)
                continue;
            const CQV_Rect<double>& sb = s->m_CurveBounds;
            // All four edges must agree. With a tolerance of 0.5, boxes reaching from 0 to 10 and
            // from 0.3 to 9.8 match in x.
            if (std::fabs(sb.left - ab.left) > tol || std::fabs(sb.right - ab.right) > tol ||
                std::fabs(sb.top - ab.top) > tol || std::fabs(sb.bottom - ab.bottom) > tol)
                continue;
            const double length = s->GetLength();
            // Among several matches the shortest becomes the partner; slots.size() stands for none
            // found yet.
            if (partner == slots.size() || length < partnerLength) {
                partner = si;
                partnerLength = length;
            }
        }
        if (partner == slots.size())
            continue;
        CQV_MivoSubPath* b = slots[partner];
        const double aw = ab.right - ab.left;
        const double bw = b->m_CurveBounds.right - b->m_CurveBounds.left;
        // The wider of the two stays; at equal widths a goes and its partner remains.
        const size_t gone = aw > bw ? partner : ai;
        delete slots[gone];
        // The slot is only emptied, as erasing it would shift the indexes of both loops; the list
        // is compacted at the end.
        slots[gone] = nullptr;
        removed = true;
    }
    if (removed) {
        std::vector<CQV_MivoSubPath*> kept;
        for (CQV_MivoSubPath* sp : slots)
            if (sp)
                kept.push_back(sp);
        slots.swap(kept);
        mivo_ops::RefreshBounds(object);
    }
    return true;
}
