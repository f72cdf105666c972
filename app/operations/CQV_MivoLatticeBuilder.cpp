/*
 * Lays evenly spaced bars over an object's rectangle and clips them to the object.
 * Mivo_BuildLatticeObject reads the size and position, asks for the vertical and the horizontal
 * bars, unites them when both exist, centres the pattern on the object and then intersects or
 * subtracts. LatticeMakeBars works in inches and converts to document units only as it writes
 * points.
 */
#include "app/operations/CQV_MivoLatticeBuilder.h"

#include <cmath>
#include <memory>

#include "app/document/CQV_MivoEffectSettings.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/operations/CQV_MivoObjectUtilsClipper.h"
#include "app/operations/CQV_MivoObjectUtils_p.h"

namespace {

// Bits of nLines: 3 asks for both directions, 2 for vertical bars alone, 1 for horizontal ones
// alone.
enum : int { kLatticeVertical = 2, kLatticeHorizontal = 1 };

// Bars over the rectangle in one direction, turned as the settings say. Width and gap
// come from project files too: a pitch that is not a positive number, or one that
// would make more than kMivoLatticeMaxBars bars, builds nothing instead of looping.
CQV_MivoObjectShape* LatticeMakeBars(const QV_LATTICE_SETTINGS& s, int direction, double x, double y, double w,
                                     double h)
{
    if (!(s.nLines & direction))
        return nullptr;
    double W = w, H = h;
    // A 3 by 4 rectangle has d = 5 and grows to 13 by 14. x and y stay put, so it grows right and
    // down only; Mivo_BuildLatticeObject centres the pattern again.
    if (s.fAngle != 0.0 || s.fRotate != 0.0) {
        // Turned bars still have to cover the rectangle.
        const double d = static_cast<float>(std::sqrt(w * w + h * h));
        W = w + 2.0 * d;
        H = h + 2.0 * d;
    }
    const double pitch = s.fGap + s.fWidth;
    const double span = direction == kLatticeVertical ? W : H;
    // The gap may be negative as long as the pitch stays above 0. Writing the tests as !(v > 0.0)
    // turns away NaN too.
    if (!std::isfinite(pitch) || !(pitch > 0.0) || !(s.fWidth > 0.0) || !std::isfinite(x) || !std::isfinite(y) ||
        !std::isfinite(span) || !std::isfinite(s.fAngle) || !std::isfinite(s.fRotate))
        return nullptr;
    // Span 10 at pitch 3 gives trunc(4.33) = 4 bars, starting at 0, 3, 6 and 9. The limit is
    // tested on the double, before the cast to int could overflow.
    const double count = std::trunc(span / pitch + 1.0);
    if (!(count >= 1.0) || count > kMivoLatticeMaxBars)
        return nullptr;

    const double u = Mivo_UnitsPerInch;
    auto bars = std::make_unique<CQV_MivoObjectShape>();
    auto addBar = [&](double l, double t, double r, double b) {
        bars->m_PathList.MoveTo(2, l * u, t * u);
        bars->m_PathList.LineTo(r * u, t * u);
        bars->m_PathList.LineTo(r * u, b * u);
        bars->m_PathList.LineTo(l * u, b * u);
        bars->m_PathList.EndPath(1);
    };
    const int n = static_cast<int>(count);
    for (int i = 0; i < n; ++i) {
        const double at = i * pitch;
        if (direction == kLatticeVertical)
            addBar(x + at, y, x + at + s.fWidth, y + H);
        else
            addBar(x, y + at, x + W, y + at + s.fWidth);
    }
    mivo_ops::RefreshBounds(bars.get());
    bars->SetRotationCenter(x + W / 2.0, y + H / 2.0);
    // fAngle turns the vertical bars only, while fRotate turns both directions, so fAngle alone
    // sets how far the crossing departs from a right angle.
    if (direction == kLatticeVertical && s.fAngle != 0.0)
        bars->Rotate(0x14, s.fAngle, s.fAngle);
    if (s.fRotate != 0.0)
        bars->Rotate(0x14, s.fRotate, s.fRotate);
    return bars.release();
}

}  // namespace

CQV_MivoObjectShape* Mivo_LatticeVerticalBars(const QV_LATTICE_SETTINGS& settings, double left, double top,
                                              double width, double height)
{
    return LatticeMakeBars(settings, kLatticeVertical, left, top, width, height);
}

CQV_MivoObjectShape* Mivo_LatticeHorizontalBars(const QV_LATTICE_SETTINGS& settings, double left, double top,
                                                double width, double height)
{
    return LatticeMakeBars(settings, kLatticeHorizontal, left, top, width, height);
}

CQV_MivoObject* Mivo_BuildLatticeObject(const QV_LATTICE_SETTINGS& settings, CQV_MivoObject* object)
{
    if (!object)
        return nullptr;
    double w = 0, h = 0, x = 0, y = 0;
    object->GetSize(&w, &h);
    object->GetPosition(&x, &y);
    std::unique_ptr<CQV_MivoObjectShape> vertical(Mivo_LatticeVerticalBars(settings, x, y, w, h));
    std::unique_ptr<CQV_MivoObjectShape> horizontal(Mivo_LatticeHorizontalBars(settings, x, y, w, h));
    std::unique_ptr<CQV_MivoObjectShape> united;
    // Borrowed from one of the three owners above, which free every intermediate shape on return.
    CQV_MivoObjectShape* pattern = nullptr;
    if (vertical && horizontal) {
        united.reset(QV_ClipperBoolean(vertical.get(), horizontal.get(), kQvClipUnion, false));
        pattern = united.get();
    } else {
        pattern = vertical ? vertical.get() : horizontal.get();
    }
    if (!pattern)
        return nullptr;
    double pw = 0, ph = 0;
    pattern->GetSize(&pw, &ph);
    // With x = 2, w = 4 and pw = 10 the pattern starts at -1 and, like the object, has its middle
    // at 4.
    pattern->SetPosition(x + w / 2.0 - pw / 2.0, y + h / 2.0 - ph / 2.0);
    // Operand order matters: the pattern is A and the object B, so B minus A leaves the object
    // with the bars cut out.
    CQV_MivoObjectShape* result =
        QV_ClipperBoolean(pattern, object, settings.bInverse ? kQvClipBMinusA : kQvClipIntersection, true);
    if (!result)
        return nullptr;
    object->CopyAttributesTo(result, 3);
    result->MergeIds(object);
    result->SetSelectionSource(object);
    return result;
}

void Mivo_InstallLatticeBuilder() { g_MivoLatticeBuilder = Mivo_BuildLatticeObject; }
