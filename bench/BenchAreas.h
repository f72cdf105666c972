#pragma once
// The area a result covers, on each side of a ratio benchmark, so that both sides can be
// checked to have made the same thing before their times are compared.

#include <cmath>

#include <polyclipping/clipper.hpp>

#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoSubPath.h"

namespace bench_areas {

// Square document units of an object and its children: each object's outlines' signed
// areas added (the clipper gives holes the other turn), its nodes read as straight
// segments, the object counted by the size of that sum.
inline double ObjectArea(const CQV_MivoObject* o)
{
    if (!o)
        return 0;
    double area = 0;
    for (const CQV_MivoSubPath* sp : o->m_PathList.SubPaths()) {
        const auto& p = sp->m_Points;
        for (size_t i = 0; i < p.size(); ++i) {
            const CQV_MivoPoint* a = p[i];
            const CQV_MivoPoint* b = p[(i + 1) % p.size()];
            area += (a->x * b->y - b->x * a->y) / 2;
        }
    }
    area = std::fabs(area);
    for (const CQV_MivoObject* c : o->m_Children)
        area += ObjectArea(c);
    return area;
}

// The same of clipper paths on a grid of `scale` to the unit, taken as one object.
inline double PathsArea(const ClipperLib::Paths& paths, double scale)
{
    double area = 0;
    for (const ClipperLib::Path& p : paths)
        area += ClipperLib::Area(p);
    return std::fabs(area) / (scale * scale);
}

}  // namespace bench_areas
