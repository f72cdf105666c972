/*
 * Measures the added objects and, for the line fill, covers an object's grown bounds with parallel
 * strokes a hundredth of an inch apart, turned by 45 degrees. Fill runs FillObject over the
 * objects in order, and a finished hatch replaces the one before it, so after several objects just
 * the last is left for TakeHatch. The destructor deletes a hatch that was not taken.
 */
#include "app/operations/CQV_MivoObjectUtilsFill.h"

#include <cmath>

#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/operations/CQV_MivoObjectUtils_p.h"

bool CQV_MivoObjectUtilsStitchFill::Fill()
{
    CQV_Rect<double> bounds;
    return GetBounds(m_Objects, bounds);
}

CQV_MivoObjectUtilsLineFill::~CQV_MivoObjectUtilsLineFill() { delete m_pHatch; }

CQV_MivoObjectShape* CQV_MivoObjectUtilsLineFill::TakeHatch()
{
    CQV_MivoObjectShape* hatch = m_pHatch;
    m_pHatch = nullptr;
    return hatch;
}

bool CQV_MivoObjectUtilsLineFill::Fill()
{
    CQV_Rect<double> bounds;
    const bool any = GetBounds(m_Objects, bounds);
    for (CQV_MivoObject* o : m_Objects)
        FillObject(o);
    return any;
}

void CQV_MivoObjectUtilsLineFill::FillObject(CQV_MivoObject* object)
{
    if (!object)
        return;
    const CQV_Rect<double>& b = object->m_Bounds;
    double l = b.left - 10, t = b.top - 10, r = b.right + 10, bottom = b.bottom + 10;
    // Bounds that are not numbers would never end the line loop.
    if (!std::isfinite(l) || !std::isfinite(t) || !std::isfinite(r) || !std::isfinite(bottom))
        return;
    const double w = r - l, h = bottom - t;
    // The box becomes a square with the diagonal plus 40 as its side, so it still covers the
    // bounds once turned: w = h = 100 gives d of about 181.4.
    const double d = std::sqrt(w * w + h * h) + 40;
    l -= (d - w) / 2;
    r += (d - w) / 2;
    t -= (d - h) / 2;
    bottom += (d - h) / 2;
    const double step = 0.01 * Mivo_UnitsPerInch;
    // A hatch of more than a million lines is no design: refuse it rather than hang.
    if (d / step > 1e6)
        return;
    auto* shape = new CQV_MivoObjectShape();
    bool leftToRight = true;
    for (double y = t; bottom > y; y += step) {
        shape->m_PathList.MoveTo(2, leftToRight ? l : r, y);
        shape->m_PathList.LineTo(leftToRight ? r : l, y);
        leftToRight = !leftToRight;
    }
    shape->m_PathList.EndPath(0);
    mivo_ops::RefreshBounds(shape);
    shape->SetRotationCenter((l + r) / 2 / Mivo_UnitsPerInch, (t + bottom) / 2 / Mivo_UnitsPerInch);
    shape->Rotate(0x14, 45, 45);
    // An early return above leaves the previous hatch in place; it goes only once the new one is
    // complete.
    delete m_pHatch;
    m_pHatch = shape;
}
