#pragma once
// Small shapes and trees shared by the document model tests.

#include <memory>
#include <vector>

#include "app/document/CQV_MivoObjectShape.h"

inline CQV_MivoObjectShape* Mivo_TestSquare(double l, double t, double r, double b)
{
    auto* s = new CQV_MivoObjectShape();
    s->m_PathList.AddRect(CQV_Rect<double>(l, t, r, b));
    return s;
}

// The same square, owned by the caller.
inline std::unique_ptr<CQV_MivoObjectShape> Mivo_TestOwnedSquare(double l, double t, double r, double b)
{
    return std::unique_ptr<CQV_MivoObjectShape>(Mivo_TestSquare(l, t, r, b));
}

// A square given in inches.
inline CQV_MivoObjectShape* Mivo_TestSquareInches(double x, double y, double w, double h)
{
    return Mivo_TestSquare(x * 96, y * 96, (x + w) * 96, (y + h) * 96);
}

// One sub-path per point list, open or closed, owned by the caller.
inline std::unique_ptr<CQV_MivoObjectShape> Mivo_TestPolylines(const std::vector<std::vector<CQV_Point<double>>>& paths,
                                                             bool closed)
{
    auto s = std::make_unique<CQV_MivoObjectShape>();
    for (const auto& path : paths) {
        for (size_t i = 0; i < path.size(); ++i) {
            if (i == 0)
                s->m_PathList.MoveTo(0, path[i].x, path[i].y);
            else
                s->m_PathList.LineTo(path[i].x, path[i].y);
        }
        s->m_PathList.EndPath(closed ? 1 : 0);
    }
    s->m_PathList.UpdateBounds();
    s->RecomputeBounds();
    return s;
}
