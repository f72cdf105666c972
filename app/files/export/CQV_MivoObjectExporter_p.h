#pragma once
// The node walk shared by the PDF and PLT writers: leading control points are
// skipped, an on-curve node is a line end, a control point starts a cubic with
// the next two nodes (dropped with the rest of the sub-path when they are missing).

#include "app/document/CQV_MivoSubPath.h"

template <typename MoveFn, typename LineFn, typename CurveFn>
bool QV_WalkExportSubPath(const CQV_MivoSubPath* pSub, MoveFn move, LineFn line, CurveFn curve)
{
    if (!pSub)
        return false;
    const auto& pts = pSub->m_Points;
    size_t i = 0;
    while (i < pts.size() && !pts[i]->IsAnchor())
        ++i;
    if (i >= pts.size())
        return false;
    move(*pts[i]);
    for (++i; i < pts.size();) {
        if (pts[i]->IsAnchor()) {
            line(*pts[i]);
            ++i;
            continue;
        }
        if (i + 2 >= pts.size())
            break;
        curve(*pts[i], *pts[i + 1], *pts[i + 2]);
        i += 3;
    }
    return true;
}
