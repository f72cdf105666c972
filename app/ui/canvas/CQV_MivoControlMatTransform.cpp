// The live transform of the selection while a handle is dragged: every step starts from
// the transforms saved at the start of the drag, snaps the moving sides and redraws only
// the area that changed.

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoSelection.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/ui/host/Mivo_GridStep.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/document/CQV_MivoGuideline.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"

namespace {
// Turns a pointer drag into a move, resize, rotation or skew of the page's selection. Move and
// resize share one path: query m_Snap for nearby lines, restore the selection's transforms, apply
// the adjusted geometry, then let DrawSnapFeedback repaint from the results left in m_LastSnap and
// m_LastSnapExact. Rotation does not snap and repaints without a dirty rectangle. PrepareSnapping
// has to run before a drag, because the move step reads the options it copies and both snapping
// steps query the line store it builds. The three small By and To methods change the selection
// without snapping or redrawing.
constexpr double kMinSize = 0.005;

CQV_Rect<long> Grown(const CQV_Rect<long>& r, long by)
{
    return CQV_Rect<long>(r.left - by, r.top - by, r.right + by, r.bottom + by);
}

// A rectangle counts as empty only when both extents are zero or less, so a hairline with width
// but no height still adds to the union. An empty operand is dropped rather than merged, otherwise
// a default rectangle could pull the result toward its own corner.
CQV_Rect<long> United(const CQV_Rect<long>& a, const CQV_Rect<long>& b)
{
    if (a.Width() <= 0 && a.Height() <= 0)
        return b;
    if (b.Width() <= 0 && b.Height() <= 0)
        return a;
    return CQV_Rect<long>(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                          std::max(a.bottom, b.bottom));
}

// Selection geometry is in document units, while the snap engine works at 96 per unit: x = 1, w =
// 2 gives left 96 and right 288. LinePos converts the other way, so a line at 288 is position 3.
CQV_Rect<double> UnitsRect(double x, double y, double w, double h)
{
    return CQV_Rect<double>(x * 96.0, y * 96.0, (x + w) * 96.0, (y + h) * 96.0);
}

double LinePos(const SNAP_GUIDE* line) { return double(line->nPos) / 96.0; }

// Handles by their code bits.
bool IsLeftHandle(unsigned h) { return h == 1 || h == 8 || h == 32; }
bool IsTopHandle(unsigned h) { return h == 1 || h == 2 || h == 4; }
// Corner handles 1, 4, 32 and 128 drive both dimensions, 8 and 16 only the width, 2 and 64 only
// the height. Proportional scaling uses this to choose which dimension leads.
bool DrivesWidth(unsigned h) { return h == 1 || h == 4 || h == 8 || h == 16 || h == 32 || h == 128; }
bool DrivesHeight(unsigned h) { return h == 1 || h == 2 || h == 4 || h == 32 || h == 64 || h == 128; }

// Gives the sides that move with a handle as a mask: 1 left, 2 top, 4 right, 8 bottom. Handle 32,
// the bottom left corner, gives 1 + 8 = 9. The values must agree with the QV_SNAP flags, since
// DragScaleSelection tests the mask against them. An unknown handle moves no side.
unsigned ScaleSnapFeatures(unsigned h)
{
    switch (h) {
    case 1: return 3;
    case 2: return 2;
    case 4: return 6;
    case 8: return 1;
    case 16: return 4;
    case 32: return 9;
    case 64: return 8;
    case 128: return 12;
    default: return 0;
    }
}
} // namespace

// Copies the settings into the snap options, so a setting changed later reaches those options only
// at the next call. Guides are replaced on each call, and without a page or guide list the engine
// gets empty lists, which drops those of an earlier page.
void CQV_MivoControlMatUI::PrepareSnapping(bool collectLines)
{
    const CQV_MivoAppSettings& settings = Mivo_GetAppSettings();
    QV_SNAP_OPTIONS& o = m_Snap.m_Options;
    o.bObjects = settings.m_bSnapObj;
    o.bCenters = settings.m_bSnapObjc;
    o.bInside = settings.m_bSnapObjl;
    o.bGrid = settings.m_bSnapGrid;
    o.bGuides = settings.m_bSnapGuide;
    o.gridSpacing = Mivo_GetGridStep();
    std::vector<double> xs, ys;
    CQV_MivoPage* page = GetPage();
    if (CQV_MivoGuidelineList* guides = page ? page->GetGuides() : nullptr) {
        for (const CQV_MivoGuideline& g : guides->m_vVertical)
            xs.push_back(g.m_fX);
        for (const CQV_MivoGuideline& g : guides->m_vHorizontal)
            ys.push_back(g.m_fY);
    }
    m_Snap.SetGuides(std::move(xs), std::move(ys));
    // The page's store is rebuilt when the drag starts: the moving objects give none.
    if (collectLines && o.bObjects && page) {
        page->m_SnapGuides.Clear();
        page->m_SnapGuides.Build(page, true);
    }
}

// Bounds are scaled by the unit factor for display only: a left of 2 with a factor of 2.54 reads
// 5.08. The selection itself keeps its document units.
void CQV_MivoControlMatUI::ShowSelectionReadout()
{
    CQV_MivoPage* page = GetPage();
    if (!page || !m_pWorkspace)
        return;
    CQV_Rect<double> b;
    page->m_Selection.GetBounds(b, 0);
    const double f = GetUnitFactor();
    char text[128];
    std::snprintf(text, sizeof(text), "%.2f,%.2f (%.2f x %.2f)", b.left * f, b.top * f, b.Width() * f,
                  b.Height() * f);
    m_pWorkspace->SetStatusText(text);
}

// The selection may leave the mat completely but stays touching its edge. With w = 2 and a shown
// width of 12, x stays within -2 and 12. The bounds are valid for std::clamp as long as the low
// one does not exceed the high one.
void CQV_MivoControlMatUI::ClampMoveToMat(double& x, double& y, double w, double h) const
{
    x = std::clamp(x, -w, m_MatShownWidth);
    y = std::clamp(y, -h, m_MatShownHeight);
}

// Restores the previous feedback, draws the selection and the snap lines of the results
// given, and invalidates the union of the old and the new feedback areas.
void CQV_MivoControlMatUI::DrawSnapFeedback(CQV_Rect<long>& dirty)
{
    CQV_MivoPage* page = GetPage();
    if (!page)
        return;
    const CQV_Rect<long> old = United(m_LastDirtyRect, dirty);
    // The old area is wiped before anything is drawn. It joins the caller's rectangle with what
    // the last step painted, so earlier snap lines disappear even where they reach far beyond the
    // selection.
    RestoreFromObjects(old);
    CQV_Rect<long> now;
    // The caller has already applied the new transforms, so this is the new place of the
    // selection; the caller's rectangle covers the old one.
    GetSelectionViewRect(&now);
    dirty = United(dirty, Grown(now, 8));
    m_GfxOffscreen.SaveState();
    ApplyViewTransform(m_GfxOffscreen);
    // The objects layer left the selection out: it is drawn here, as the mat draws it.
    for (CQV_MivoObject* o : page->m_Selection.m_Objects)
        DrawObjectTree(o, m_GfxOffscreen, 0);
    for (const QV_SNAP_RESULT* result : {&m_LastSnap, &m_LastSnapExact}) {
        CQV_Rect<double> extent;
        if (m_Snap.DrawSnapLines(page->m_Selection, *result, m_GfxOffscreen, &extent) > 0) {
            // The extent comes back at 96 per unit and is divided down to document units before it
            // is mapped to the view. Lines can run well outside the selection, so their area must
            // join the dirty rectangle.
            CQV_Rect<long> v;
            DocumentRectToView(CQV_Rect<double>(extent.left / 96, extent.top / 96, extent.right / 96,
                                                extent.bottom / 96),
                               &v);
            dirty = United(dirty, Grown(v, 8));
        }
    }
    m_GfxOffscreen.RestoreState();
    DrawRulerOverlay(false);
    const CQV_Rect<long> all = United(old, dirty);
    InvalidateViewRect(&all, true);
    // Kept for the next step, which has to erase everything painted in this one.
    m_LastDirtyRect = dirty;
}

// The offset is relative to the current position and no saved transform is restored, so repeated
// calls add up.
void CQV_MivoControlMatUI::MoveSelectionBy(double dx, double dy)
{
    CQV_MivoPage* page = GetPage();
    if (!page)
        return;
    CQV_MivoSelection& sel = page->m_Selection;
    sel.MoveTo(sel.GetX() + dx, sel.GetY() + dy);
}

// x and y are the wanted top left corner of the selection in document units, not an offset. They
// are local copies that snapping, clamping and the angle constraint adjust in turn before the
// selection is moved once.
void CQV_MivoControlMatUI::DragMoveSelection(unsigned code, double x, double y)
{
    CQV_MivoPage* page = GetPage();
    if (!page || page->m_Selection.m_Objects.empty())
        return;
    CQV_MivoSelection& sel = page->m_Selection;
    sel.SetStateAll(1);
    double w = 0, h = 0;
    sel.GetSize(&w, &h);
    m_LastSnap = QV_SNAP_RESULT();
    m_LastSnapExact = QV_SNAP_RESULT();
    const QV_SNAP_OPTIONS& o = m_Snap.m_Options;
    int snapped = 0;
    if (o.bGuides || o.bGrid || o.bObjects)
        snapped = m_Snap.FindSnaps(&page->m_SnapGuides, UnitsRect(x, y, w, h),
                                   QV_SNAP_LEFT | QV_SNAP_TOP | QV_SNAP_RIGHT | QV_SNAP_BOTTOM, &m_LastSnap);
    // Taken before the transforms are restored, since it must cover the place where the selection
    // was last drawn.
    CQV_Rect<long> previous;
    GetSelectionViewRect(&previous);
    CQV_Rect<long> dirty = Grown(previous, 8);
    // Each axis settles on its first snapped feature (low side, high side, centre); an
    // exact query then looks for a line at the other side, whose own entry is dropped.
    auto settle = [&](double& pos, double size, const SNAP_GUIDE*& low, const SNAP_GUIDE*& middle,
                      const SNAP_GUIDE*& high, unsigned lowFlag, unsigned highFlag) {
        // For a line at 960, position 10, and a size of 3, a low side hit gives 10, a high side
        // hit 7 and a centre hit 8.5. The chosen entry stays set so that its line is drawn.
        unsigned exact = 0;
        if (low) {
            pos = LinePos(low);
            exact = highFlag;
            high = nullptr;
        } else if (high) {
            pos = LinePos(high) - size;
            exact = lowFlag;
            low = nullptr;
        } else if (middle) {
            pos = LinePos(middle) - size / 2;
            exact = lowFlag | highFlag;
            low = high = nullptr;
        }
        // x and y are captured by reference, so this query sees the position just settled, and the
        // y pass also sees the settled x.
        if (exact)
            m_Snap.FindSnaps(&page->m_SnapGuides, UnitsRect(x, y, w, h), QV_SNAP_EXACT | exact, &m_LastSnapExact);
    };
    if (snapped > 0) {
        settle(x, w, m_LastSnap.left, m_LastSnap.centerX, m_LastSnap.right, QV_SNAP_LEFT, QV_SNAP_RIGHT);
        settle(y, h, m_LastSnap.top, m_LastSnap.centerY, m_LastSnap.bottom, QV_SNAP_TOP, QV_SNAP_BOTTOM);
    }
    // From here on the selection is back at its saved transforms, so the centre read below is the
    // starting point of the movement and not that of the previous step.
    sel.RestoreTransforms();
    if (Mivo_GetAppSettings().m_bKeepDragObjectsOnMat)
        ClampMoveToMat(x, y, w, h);
    if (code & 0x400) {
        // The movement keeps its length and turns to the nearest multiple of 45 degrees.
        double cx = 0, cy = 0;
        sel.GetCenter(&cx, &cy);
        const double dx = x + w / 2 - cx, dy = y + h / 2 - cy;
        const double length = std::hypot(dx, dy);
        const double a = std::atan2(dy, dx) * 180.0 / M_PI;
        // The remainder of the whole degrees decides the rounding: 70 gives r = 25 and q = 1, so
        // 90; 50 gives r = 5, so 45; -70 gives r = -25 and q = -1, so -90. The sign of r follows
        // the angle, hence the separate negative test.
        const int r = int(std::trunc(a)) % 45;
        const int q = int(std::trunc(a / 45.0));
        const int snappedAngle = r >= 23 ? 45 * (q + 1) : r < -22 ? 45 * (q - 1) : 45 * q;
        const double rad = double(snappedAngle) * M_PI / 180.0;
        x = cx + length * std::cos(rad) - w / 2;
        y = cy + length * std::sin(rad) - h / 2;
    }
    // Bits 1 and 2 free the x and y axes. With neither set, the selection stays at its restored
    // transforms.
    if ((code & 3) == 3)
        sel.MoveTo(x, y);
    else if (code & 1)
        sel.MoveToX(x);
    else if (code & 2)
        sel.MoveToY(y);
    if (m_pWorkspace)
        m_pWorkspace->RefreshPositionPanel();
    DrawSnapFeedback(dirty);
    ShowSelectionReadout();
}

// dw and dh are measured from the saved size, because the transforms are restored before they are
// added. About the centre both sides move, so they count twice: w = 4 and dw = 1 give W = 6 and x
// moves back by 1.
void CQV_MivoControlMatUI::DragScaleSelection(bool keepProportions, unsigned code, double dw, double dh)
{
    CQV_MivoPage* page = GetPage();
    if (!page || page->m_Selection.m_Objects.empty())
        return;
    CQV_MivoSelection& sel = page->m_Selection;
    sel.SetStateAll(2);
    double cw = 0, ch = 0;
    sel.GetSize(&cw, &ch);
    // A selection without extent in a direction, such as a straight line, is not stretched in that
    // direction.
    if (cw == 0)
        dw = 0;
    if (ch == 0)
        dh = 0;
    CQV_Rect<long> previous;
    GetSelectionViewRect(&previous);
    CQV_Rect<long> dirty = Grown(previous, 8);
    sel.RestoreTransforms();
    double x = 0, y = 0, w = 0, h = 0;
    sel.GetPosition(&x, &y);
    sel.GetSize(&w, &h);
    const bool center = (code & 0x400) != 0;
    const unsigned handle = code & 0xFF;
    double W = w + (center ? 2 : 1) * dw;
    double H = h + (center ? 2 : 1) * dh;
    const bool keep =
        keepProportions || (sel.GetKeepAspectRatio() && Mivo_GetAppSettings().m_bKeepProportionsFreeTransform);
    // A zero reference dimension cannot lead, which also keeps it from becoming a divisor below.
    const double rw = m_RefWidth, rh = m_RefHeight;
    const bool drivesW = DrivesWidth(handle) && rw != 0;
    const bool drivesH = DrivesHeight(handle) && rh != 0;
    // Width leads on a corner handle unless it still equals the reference, in which case height
    // leads. With a reference of 4 x 2, W = 6 gives H = 3.
    if (keep) {
        if (drivesH && !drivesW) {
            if (H != rh)
                W = rw / rh * H;
        } else if (drivesW) {
            if (W != rw)
                H = rh / rw * W;
            else if (drivesH)
                W = rw / rh * H;
        }
    }
    // Limiting the size before the position is derived stops the drag at the opposite side instead
    // of flipping. With w = 2 and dw = -3 on a left handle, W becomes 0.005 and x moves by 1.995,
    // so the right edge stays put.
    W = std::max(W, kMinSize);
    H = std::max(H, kMinSize);
    // The side opposite the handle stays where it is; about the centre, the centre stays.
    const double dW = W - w, dH = H - h;
    if (center) {
        x -= dW / 2;
        y -= dH / 2;
    } else {
        if (IsLeftHandle(handle))
            x -= dW;
        if (IsTopHandle(handle))
            y -= dH;
    }
    m_LastSnap = QV_SNAP_RESULT();
    m_LastSnapExact = QV_SNAP_RESULT();
    const unsigned features = ScaleSnapFeatures(handle);
    if (Mivo_GetAppSettings().m_bSnapObj &&
        m_Snap.FindSnaps(&page->m_SnapGuides, UnitsRect(x, y, W, H), features, &m_LastSnap) > 0) {
        // Each axis in turn: the moving side that snapped goes onto its line; with kept
        // proportions the other dimension follows the reference ratio and its snaps go.
        struct ScaleAxis {
            double* pos;
            double* size;
            const SNAP_GUIDE** low;
            const SNAP_GUIDE** middle;
            const SNAP_GUIDE** high;
            unsigned lowFlag, highFlag;
            bool lowMoves;
            double ref;
        };
        ScaleAxis ax{&x, &W, &m_LastSnap.left, &m_LastSnap.centerX, &m_LastSnap.right, QV_SNAP_LEFT, QV_SNAP_RIGHT,
                     IsLeftHandle(handle), rw};
        ScaleAxis ay{&y, &H, &m_LastSnap.top, &m_LastSnap.centerY, &m_LastSnap.bottom, QV_SNAP_TOP, QV_SNAP_BOTTOM,
                     IsTopHandle(handle), rh};
        auto snapAxis = [&](ScaleAxis& a, ScaleAxis& other) {
            bool snapped = false;
            if ((features & a.lowFlag) && *a.low) {
                // Moving the low side by d changes the size by -d, which holds the high side
                // still. About the centre it is twice that: position 1, size 4 and a line at 0.5
                // give position 0.5 and size 5, with the centre still at 3.
                const double d = LinePos(*a.low) - *a.pos;
                *a.pos += d;
                *a.size -= center ? 2 * d : d;
                snapped = true;
            } else if ((features & a.highFlag) && *a.high) {
                const double d = LinePos(*a.high) - (*a.pos + *a.size);
                *a.size += center ? 2 * d : d;
                if (center)
                    *a.pos -= d;
                snapped = true;
            }
            *a.size = std::max(*a.size, kMinSize);
            if (!snapped || !keep || a.ref == 0)
                return;
            // With a reference of 4 x 2, a snapped width of 6 makes the height 3. Clearing the
            // other axis's entries makes its own pass find nothing, so x wins when both snapped
            // and the ratio holds.
            const double followed = other.ref / a.ref * *a.size;
            if (center)
                *other.pos -= (followed - *other.size) / 2;
            else if (other.lowMoves)
                *other.pos -= followed - *other.size;
            *other.size = followed;
            *other.low = *other.middle = *other.high = nullptr;
        };
        snapAxis(ax, ay);
        snapAxis(ay, ax);
    }
    // The size goes first and the position last, so the corner ends at x, y even if resizing
    // shifts it.
    sel.SetSize(false, W, H);
    sel.MoveTo(x, y);
    if (m_pWorkspace)
        m_pWorkspace->RefreshPositionPanel();
    DrawSnapFeedback(dirty);
    ShowSelectionReadout();
}

// Multiplies the current size, so successive calls compound. A zero or negative factor ends at the
// minimum size.
void CQV_MivoControlMatUI::ScaleSelectionBy(double sx, double sy)
{
    CQV_MivoPage* page = GetPage();
    if (!page)
        return;
    CQV_MivoSelection& sel = page->m_Selection;
    double w = 0, h = 0;
    sel.GetSize(&w, &h);
    sel.SetSize(false, std::max(w * sx, kMinSize), std::max(h * sy, kMinSize));
}

// The angle is the start angle minus the direction of (dx, dy), in degrees, and applies to the
// restored transforms, so steps do not accumulate. Code 2 passes it as the first skew argument,
// code 4 as the second, and other codes rotate.
void CQV_MivoControlMatUI::DragRotateSelection(unsigned code, double dx, double dy)
{
    CQV_MivoPage* page = GetPage();
    if (!page || page->m_Selection.m_Objects.empty())
        return;
    CQV_MivoSelection& sel = page->m_Selection;
    double angle = m_TrackState.m_StartAngle - std::atan2(dy, dx) * 180.0 / M_PI;
    if (IsShiftDown()) {
        // Whole degrees toward zero to a multiple of the step; a step below 1 constrains nothing.
        const int64_t step = int64_t(Mivo_GetAppSettings().m_fAngleConstrain);
        // Integer division drops the remainder: with a step of 15, 37.9 becomes 30 and -37.9
        // becomes -30.
        if (step >= 1)
            angle = double(int64_t(std::trunc(angle)) / step * step);
    }
    sel.SetStateAll(3);
    sel.RestoreTransforms();
    if (code == 2)
        sel.RotateSkew(angle, 0);
    else if (code == 4)
        sel.RotateSkew(0, angle);
    else
        sel.Rotate(angle);
    m_CurrentAngle = angle;
    if (m_pWorkspace)
        m_pWorkspace->RefreshPositionPanel();
    // The objects layer is copied in first and the selection drawn over it, so no trace of the
    // previous angle remains.
    m_GfxObjects.DrawContext(m_GfxOffscreen, 0, 0);
    m_GfxOffscreen.SaveState();
    ApplyViewTransform(m_GfxOffscreen);
    for (CQV_MivoObject* o : sel.m_Objects)
        DrawObjectTree(o, m_GfxOffscreen, 0);
    m_GfxOffscreen.RestoreState();
    DrawRulerOverlay(false);
    InvalidateViewRect(nullptr, false);
    ShowSelectionReadout();
    if (m_pWorkspace) {
        // Shows the opposite turn within 0 to 360: 30 reads 330 and -30 reads 30. An angle of 400
        // leaves -40 after fmod, which the correction lifts to 320.
        double shown = std::fmod(360.0 - angle, 360.0);
        if (shown < 0)
            shown += 360.0;
        m_pWorkspace->SetStatusFormat("Rotate (%.2f)", shown);
    }
}

// Works on the transforms as they stand, whereas DragRotateSelection restores the saved ones
// first.
void CQV_MivoControlMatUI::RotateSelectionTo(double angle)
{
    CQV_MivoPage* page = GetPage();
    if (page)
        page->m_Selection.Rotate(angle);
}
