/*
 * Finds which sides and centres of a rectangle lie close enough to a line to snap, and strokes the
 * lines that were hit. FindSnaps tries the grid, then the guide lines, then the lines of other
 * objects, and stops at the first source with a hit. Grid and guide hits have no stored line, so
 * they are written into two scratch members, one per axis, and the result points there; hits on
 * objects point into the page's lists. A result is therefore to be used, for instance by
 * DrawSnapLines, before the next FindSnaps or a change to those lists.
 */
#include "app/ui/canvas/CQV_MivoSnapContext.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/document/CQV_MivoSelection.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"

CQV_MivoSnapContext::CQV_MivoSnapContext()
{
    m_ScratchVertical.bFlag = true;
    m_ScratchHorizontal.bFlag = true;
}

namespace {
// The grid line at or before a side, counted from zero, cut to whole units.
int64_t GridLineAtOrBefore(double side, double spacing)
{
    return static_cast<int64_t>(std::trunc(side / spacing) * spacing);
}
} // namespace

void CQV_MivoSnapContext::SetGuides(std::vector<double> verticalX, std::vector<double> horizontalY)
{
    m_GuidesX = std::move(verticalX);
    m_GuidesY = std::move(horizontalY);
}

// Binary search that remembers the closest line met on the way, so the list has to be sorted by
// nPos. For lines at 10, 40 and 90 and position 45 it visits 40 (distance 5), then 90 (distance
// 45), and returns 40 if the tolerance is at least 5. The pointer leads into the list, which keeps
// ownership.
const SNAP_GUIDE* CQV_MivoSnapContext::FindNearestLine(const SNAP_GUIDE_LIST& list, int64_t position,
                                                       int64_t tolerance) const
{
    if (list.empty())
        return nullptr;
    const SNAP_GUIDE* best = &list.front();
    int64_t low = 0, high = static_cast<int64_t>(list.size()) - 1;
    while (low <= high) {
        const int64_t middle = low + (high - low) / 2;
        const SNAP_GUIDE* line = &list[static_cast<size_t>(middle)];
        if (line->nPos == position)
            return line;
        // Strictly closer, so of two lines equally far away the one met first stays.
        if (std::llabs(line->nPos - position) < std::llabs(best->nPos - position))
            best = line;
        if (line->nPos < position)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return std::llabs(best->nPos - position) <= tolerance ? best : nullptr;
}

bool CQV_MivoSnapContext::SnapToGrid(const CQV_Rect<double>& r, unsigned features, int64_t t, QV_SNAP_RESULT* result)
{
    // The option is in inches: 0.25 becomes 24 units. Zero or less ends the grid search before the
    // value is used as a divisor.
    const double g = m_Options.gridSpacing * 96.0;
    if (g <= 0.0)
        return false;
    bool any = false;
    auto trySide = [&](double side, SNAP_GUIDE& scratch, const SNAP_GUIDE*& slot) {
        const int64_t line = GridLineAtOrBefore(side, g);
        if (std::fabs(side - static_cast<double>(line)) > static_cast<double>(t))
            return false;
        scratch.nPos = line;
        slot = &scratch;
        any = true;
        return true;
    };
    // The right side is tried only when the left was not asked for or missed, because both write
    // the same scratch line and the second hit would move the first. Top and bottom share theirs
    // in the same way.
    if (!((features & QV_SNAP_LEFT) && trySide(r.left, m_ScratchVertical, result->left)) &&
        (features & QV_SNAP_RIGHT))
        trySide(r.right, m_ScratchVertical, result->right);
    if (!((features & QV_SNAP_TOP) && trySide(r.top, m_ScratchHorizontal, result->top)) &&
        (features & QV_SNAP_BOTTOM))
        trySide(r.bottom, m_ScratchHorizontal, result->bottom);
    return any;
}

bool CQV_MivoSnapContext::SnapToGuides(const CQV_Rect<double>& r, unsigned features, int64_t t,
                                       QV_SNAP_RESULT* result)
{
    // The first guide within the distance of the low side (tried first) or the high side.
    auto snapAxis = [&](const std::vector<double>& guides, double low, double high, unsigned lowFlag,
                        unsigned highFlag, SNAP_GUIDE& scratch, const SNAP_GUIDE*& lowSlot,
                        const SNAP_GUIDE*& highSlot) {
        for (double guide : guides) {
            const double p = guide * 96.0;
            const SNAP_GUIDE** slot = nullptr;
            if ((features & lowFlag) && std::fabs(low - p) <= double(t))
                slot = &lowSlot;
            else if ((features & highFlag) && std::fabs(high - p) <= double(t))
                slot = &highSlot;
            if (!slot)
                continue;
            // The distance was measured to the exact position, but the stored one is cut to a
            // whole unit: a guide at 1.01 inches lies at 96.96 and is reported as 96.
            scratch.nPos = static_cast<int64_t>(p);
            *slot = &scratch;
            return true;
        }
        return false;
    };
    // Both axes are searched before returning, so x and y can snap to a guide in the same call.
    const bool x = snapAxis(m_GuidesX, r.left, r.right, QV_SNAP_LEFT, QV_SNAP_RIGHT, m_ScratchVertical,
                            result->left, result->right);
    const bool y = snapAxis(m_GuidesY, r.top, r.bottom, QV_SNAP_TOP, QV_SNAP_BOTTOM, m_ScratchHorizontal,
                            result->top, result->bottom);
    return x || y;
}

int CQV_MivoSnapContext::FindSnaps(const SNAP_GUIDES* guides, const CQV_Rect<double>& r, unsigned features,
                                   QV_SNAP_RESULT* result)
{
    *result = QV_SNAP_RESULT();
    const int64_t t = (features & QV_SNAP_EXACT) ? 0 : m_Options.tolerance;
    auto count = [result] {
        return int(result->left != nullptr) + int(result->centerX != nullptr) + int(result->right != nullptr) +
               int(result->top != nullptr) + int(result->centerY != nullptr) + int(result->bottom != nullptr);
    };
    // A hit on one axis ends the search, so a grid snap in x leaves y unsnapped even with a guide
    // nearby. A helper that returns false has written nothing, so the next source starts with an
    // empty result.
    if (m_Options.bGrid && SnapToGrid(r, features, t, result))
        return count();
    if (m_Options.bGuides && SnapToGuides(r, features, t, result))
        return count();
    if (!guides)
        return count();
    const SNAP_GUIDE_LIST& vertical = guides->GetVerticalGuides();
    const SNAP_GUIDE_LIST& horizontal = guides->GetHorizontalGuides();
    auto at = [](double v) { return static_cast<int64_t>(std::llround(v)); };
    if (features & QV_SNAP_LEFT)
        result->left = FindNearestLine(vertical, at(r.left), t);
    if (features & QV_SNAP_RIGHT)
        result->right = FindNearestLine(vertical, at(r.right), t);
    if (features & QV_SNAP_TOP)
        result->top = FindNearestLine(horizontal, at(r.top), t);
    if (features & QV_SNAP_BOTTOM)
        result->bottom = FindNearestLine(horizontal, at(r.bottom), t);
    // Centres have no feature flag: with the option on they are looked up in every query that gets
    // this far.
    if (m_Options.bCenters) {
        result->centerX = FindNearestLine(vertical, at((r.left + r.right) / 2), t);
        result->centerY = FindNearestLine(horizontal, at((r.top + r.bottom) / 2), t);
    }
    return count();
}

int CQV_MivoSnapContext::DrawSnapLines(const CQV_MivoSelection& selection, const QV_SNAP_RESULT& result,
                                       CQV_MivoGfxContext& context, CQV_Rect<double>* extent) const
{
    CQV_Rect<double> b;
    selection.ComputeBounds(b, 0);
    const double cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2;
    int n = 0;
    CQV_Rect<double> all;
    auto unite = [&](double l, double t, double r, double btm) {
        // The first line replaces the rectangle instead of joining it, so the default value never
        // widens the extent.
        if (n == 0)
            all = CQV_Rect<double>(l, t, r, btm);
        else
            all = CQV_Rect<double>(std::min(all.left, l), std::min(all.top, t), std::max(all.right, r),
                                   std::max(all.bottom, btm));
        ++n;
    };
    // A line is stretched to reach the selection: one stored from 100 to 200 is drawn from 100 to
    // 350 beside a selection spanning 300 to 350.
    auto vertical = [&](const SNAP_GUIDE* line, double lo, double hi) {
        if (!line)
            return;
        const double x = static_cast<double>(line->nPos);
        const double from = std::min(static_cast<double>(line->nFrom), lo);
        const double to = std::max(static_cast<double>(line->nTo), hi);
        context.MoveTo(x, from);
        context.LineTo(x, to);
        unite(x, from, x, to);
    };
    auto horizontal = [&](const SNAP_GUIDE* line, double lo, double hi) {
        if (!line)
            return;
        const double y = static_cast<double>(line->nPos);
        const double from = std::min(static_cast<double>(line->nFrom), lo);
        const double to = std::max(static_cast<double>(line->nTo), hi);
        context.MoveTo(from, y);
        context.LineTo(to, y);
        unite(from, y, to, y);
    };
    vertical(result.left, b.top, b.bottom);
    vertical(result.right, b.top, b.bottom);
    horizontal(result.top, b.left, b.right);
    horizontal(result.bottom, b.left, b.right);
    if (m_Options.bCenters) {
        // Centre lines need to reach only the middle of the selection, hence the same value for
        // both limits.
        vertical(result.centerX, cy, cy);
        horizontal(result.centerY, cx, cx);
    }
    if (n > 0) {
        context.SetLineWidth(1.0);
        context.SetDash(0);
        context.SetColor(0xFF0000);
        context.Stroke();
    }
    // With nothing drawn the caller gets a default rectangle, so the returned count tells whether
    // the extent means anything.
    if (extent)
        *extent = all;
    return n;
}
