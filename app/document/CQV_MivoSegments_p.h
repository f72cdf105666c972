#pragma once
// Segment walk shared by the sub-path queries and flatteners: leading control
// nodes are skipped and a trailing incomplete cubic is ignored.

#include <cstddef>
#include <vector>

#include "app/document/CQV_MivoSubPath.h"

namespace mivo_seg {

inline CQV_Point<double> Cur(const CQV_MivoPoint* p) { return {p->x, p->y}; }
inline CQV_Point<double> Saved(const CQV_MivoPoint* p) { return {p->savedX, p->savedY}; }

// fn(startIndex, isCubic, endIndex) -> bool (false stops the walk). For a cubic
// the controls are at startIndex + 1 and + 2.
template <typename Fn>
void ForEach(const std::vector<CQV_MivoPoint*>& pts, Fn&& fn)
{
    size_t i = 0;
    while (i < pts.size() && pts[i]->IsControlPoint())
        ++i;
    while (i + 1 < pts.size()) {
        if (pts[i + 1]->IsControlPoint()) {
            if (i + 3 >= pts.size())
                return;
            if (!fn(i, true, i + 3))
                return;
            i += 3;
        } else {
            if (!fn(i, false, i + 1))
                return;
            i += 1;
        }
    }
}

}  // namespace mivo_seg
