/*
 * Covers an object with parallel lines clipped to its outline. BuildCompanion checks the settings,
 * calls BuildHatch once per angle and gathers the clipped paths in one new shape, then changes the
 * stroke and fill of the object it was given. BuildHatch draws its lines across a square centred
 * on the object's bounds, turning each end point before the clip.
 */
#include "app/operations/CQV_MivoLineFill.h"

#include <cmath>
#include <memory>
#include <numbers>

#include "app/document/CQV_MivoEffectSettings.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/operations/CQV_MivoObjectUtilsClipper.h"
#include "app/operations/CQV_MivoObjectUtils_p.h"

namespace {

// Line step in document units, or 0 when the spacing builds nothing. Project files
// carry the spacing, so it is checked here and not only where defaults are saved.
double LineStep(const CQV_MivoLineFillSettings& settings, double side)
{
    const double step = settings.m_Spacing * Mivo_UnitsPerInch;
    if (!std::isfinite(step) || !(step > 0.0) || !std::isfinite(side))
        return 0.0;
    // A side of 1000 with a step of 0.005 would need 200000 lines, over the limit, so the result
    // is 0.
    if (side / step > kMivoLineFillMaxLines)
        return 0.0;
    return step;
}

// Passes over 180 degrees, or 0 when the crosshatch count builds nothing.
int64_t PassCount(const CQV_MivoLineFillSettings& settings)
{
    // The count is of extra passes: 0 gives one pass, 2 gives three. Testing the range first keeps
    // the + 1 from overflowing.
    if (settings.m_Crosshatch < 0 || settings.m_Crosshatch >= static_cast<int64_t>(kMivoLineFillMaxLines))
        return 0;
    return settings.m_Crosshatch + 1;
}

}  // namespace

CQV_MivoObjectShape* BuildHatch(const CQV_MivoLineFillSettings& settings, CQV_MivoObject* object, double direction)
{
    if (!object)
        return nullptr;
    const CQV_Rect<double> b = object->m_Bounds;
    const double w = b.right - b.left, h = b.bottom - b.top;
    // The diagonal plus a margin covers the bounds at every direction: 300 by 400 gives 540.
    const double side = std::hypot(w, h) + 40.0;
    const double step = LineStep(settings, side);
    if (step == 0.0)
        return nullptr;
    const double cx = (b.left + b.right) * 0.5, cy = (b.top + b.bottom) * 0.5;
    const double left = cx - side * 0.5, right = cx + side * 0.5;
    const double top = cy - side * 0.5, bottom = cy + side * 0.5;

    // Turned about the square's centre as the object transform turns a shape.
    const double a = direction * std::numbers::pi / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    auto turn = [&](double x, double y, double& ox, double& oy) {
        // At 90 degrees a point d to the right of the centre lands at cy - d.
        ox = cx + (x - cx) * c + (y - cy) * s;
        oy = cy - (x - cx) * s + (y - cy) * c;
    };

    auto lines = std::make_unique<CQV_MivoObjectShape>();
    // Shares the leftover between both ends: side 540 and step 100 leave 40, so lines run from top
    // + 20 to top + 520. The trunc keeps the offset a whole number of units.
    const double first = top + std::trunc((side - std::trunc(side / step) * step) * 0.5);
    bool reverse = false;
    for (double y = first; y < bottom; y += step) {
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        turn(reverse ? right : left, y, x0, y0);
        turn(reverse ? left : right, y, x1, y1);
        lines->m_PathList.MoveTo(2, x0, y0);
        lines->m_PathList.LineTo(x1, y1);
        // Swapping the ends makes neighbouring lines run in opposite directions.
        if (settings.m_Alternate)
            reverse = !reverse;
    }
    lines->m_PathList.EndPath(0);
    lines->SetRotationCenter(cx / Mivo_UnitsPerInch, cy / Mivo_UnitsPerInch);
    mivo_ops::RefreshBounds(lines.get());
    return QV_ClipperBoolean(lines.get(), object, kQvClipIntersection, false);
}

CQV_MivoObject* BuildCompanion(const CQV_MivoLineFillSettings& settings, CQV_MivoObject* object)
{
    if (!object)
        return nullptr;
    const int64_t passes = PassCount(settings);
    const CQV_Rect<double> b = object->m_Bounds;
    // The side must be computed as in BuildHatch, or this check and the hatches could disagree
    // after the object has been changed.
    if (passes == 0 || LineStep(settings, std::hypot(b.right - b.left, b.bottom - b.top) + 40.0) == 0.0)
        return nullptr;
    // A line turned by 180 degrees lies on itself, so the passes share 180: three passes from 15
    // run at 15, 75 and 135.
    const double stepAngle = settings.m_Crosshatch != 0 ? 180.0 / static_cast<double>(passes) : 0.0;

    auto* companion = new CQV_MivoObjectShape();
    for (int64_t k = 0; k < passes; ++k) {
        std::unique_ptr<CQV_MivoObjectShape> hatch(
            BuildHatch(settings, object, settings.m_Angle + static_cast<double>(k) * stepAngle));
        if (hatch)
            companion->m_PathList.AppendPaths(&hatch->m_PathList, 0);
    }
    if (settings.m_KeepOutline)
        companion->m_PathList.AppendPaths(&object->m_PathList, 0);
    // The stroke is set before ApplyAppearanceTo so that the companion is given it as well, and
    // the fill is cleared only after its colour has been read.
    if (object->m_StrokeType == 0) {
        object->SetStrokeType(1);
        object->SetStrokeColor(object->m_FillColor);
    }
    object->ApplyAppearanceTo(companion);
    object->SetFillType(0);
    mivo_ops::RefreshBounds(companion);
    companion->SetSelectionSource(object);
    return companion;
}

void Mivo_InstallLineFillBuilder() { g_MivoLineFillBuilder = BuildCompanion; }
