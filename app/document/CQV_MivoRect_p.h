#pragma once
// Bounds arithmetic shared by the object, path-list and text code. An all-zero rectangle
// stands for "no bounds yet".

#include <algorithm>

#include "toolkit/core/CQV_Point.h"

namespace mivo_rect {

inline bool IsZero(const CQV_Rect<double>& r) { return r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0; }

// Grows r to take in the point (x, y).
inline void Widen(CQV_Rect<double>& r, double x, double y)
{
    r.left = std::min(r.left, x);
    r.top = std::min(r.top, y);
    r.right = std::max(r.right, x);
    r.bottom = std::max(r.bottom, y);
}

// Grows r to take in o.
inline void Unite(CQV_Rect<double>& r, const CQV_Rect<double>& o)
{
    r.left = std::min(r.left, o.left);
    r.top = std::min(r.top, o.top);
    r.right = std::max(r.right, o.right);
    r.bottom = std::max(r.bottom, o.bottom);
}

// Whether a and b meet; touching edges count.
inline bool Overlap(const CQV_Rect<double>& a, const CQV_Rect<double>& b)
{
    return b.left <= a.right && a.left <= b.right && b.top <= a.bottom && a.top <= b.bottom;
}

// Whether inner lies within outer, edges included.
inline bool Inside(const CQV_Rect<double>& inner, const CQV_Rect<double>& outer)
{
    return outer.left <= inner.left && inner.right <= outer.right && outer.top <= inner.top &&
           inner.bottom <= outer.bottom;
}

}  // namespace mivo_rect
