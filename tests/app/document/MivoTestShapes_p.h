#pragma once
// Small shapes and trees shared by the document model tests.

#include <memory>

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
