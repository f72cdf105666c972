#pragma once
// Bounds arithmetic shared by the object, path-list and text code. An all-zero rectangle
// stands for "no bounds yet".

#include <algorithm>

#include "toolkit/core/CQV_Point.h"

namespace mivo_rect {

inline bool IsZero(const CQV_Rect<double>& r) { return r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0; }

// Grows r to take in o.
inline void Unite(CQV_Rect<double>& r, const CQV_Rect<double>& o)
{
    r.left = std::min(r.left, o.left);
    r.top = std::min(r.top, o.top);
    r.right = std::max(r.right, o.right);
    r.bottom = std::max(r.bottom, o.bottom);
}

}  // namespace mivo_rect
