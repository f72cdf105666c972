/*
 * Drives a perspective frame on the canvas: a press picks a corner, a selected object, another
 * object or empty space, and that choice becomes the drag state that the move and release handlers
 * read back. The first corner or move drag opens a distortion, which turns the selection into
 * paths and starts one undo step. Further drags reuse it until OnDeactivate closes and pushes it.
 * Drags change only the corners; ApplyDistortion then derives a matrix from the fixed source
 * rectangle to the current corners and maps the selection with it. Corners and source are in
 * inches, the matrix in internal units.
 */
#include "app/ui/canvas/CQV_MivoToolUI_Distort.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/bridges/CQV_MivoMatViewBridge.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/geometry/Mivo_PointSegment.h"
#include "app/operations/CQV_MivoObjectUtilsPath.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/canvas/CQV_MivoHitTest.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"
#include "app/ui/properties/Mivo_ClassifyPolygon.h"

namespace {
// Internal units per inch: a corner at 1.5 inches lies at 144 internal units. Corners are scaled
// by this before they meet handle sizes or enter the matrix.
constexpr double kDistortUnits = 96.0;
// Objects under the pointer are found on their geometry, hit mode 2.
constexpr int kDistortFindFlags = 0x64;
constexpr uint64_t kDistortHoverFlags = 0x4015;
// Text id carried by the undo actions made here, by the drags as well as the whole distortion, and
// by nudges.
constexpr unsigned long kDistortTextId = 4087;
// How far a clamped corner stays short of the line it stops on, inches: on the line
// itself three corners would be collinear and the mapping undefined.
constexpr double kDistortClampInset = 1e-6;
// Dimensionless ratios below this count as zero denominators.
constexpr double kDistortDegenerate = 1e-9;

// Orders the two points so that a band dragged up or left still has its left and top first. The
// casts drop fractions: x from 10.7 to 3.2 gives left 3 and right 10.
CQV_Rect<long> DistortBandRect(double x1, double y1, double x2, double y2)
{
    return CQV_Rect<long>(long(std::min(x1, x2)), long(std::min(y1, y2)), long(std::max(x1, x2)),
                          long(std::max(y1, y2)));
}
} // namespace

// Frees an action that was never pushed; OnDeactivate clears the pointer before it hands the
// action on, so nothing is freed twice.
CQV_MivoToolUI_Distort::~CQV_MivoToolUI_Distort() { delete m_pDistortUndo; }

// Numbers the corners clockwise from the top left, as m_HoverHandle, the drag states and the
// tables in DragCorner do. Any value other than 1 to 3 gives the bottom left, so callers keep k
// within 1 to 4. The reference is to the member itself: writing through it moves the frame.
CQV_Point<double>& CQV_MivoToolUI_Distort::Corner(int k)
{
    switch (k) {
    case 1: return m_TopLeft;
    case 2: return m_TopRight;
    case 3: return m_BottomRight;
    default: return m_BottomLeft;
    }
}

// One side without length is enough, as with a horizontal line. The negated comparison also counts
// NaN as flat.
bool CQV_MivoToolUI_Distort::SourceIsFlat() const { return !(m_SrcWidth > 0.0) || !(m_SrcHeight > 0.0); }

// Dividing by the zoom keeps the handle the same size on screen: at zoom 2 it covers half as many
// internal units as at zoom 1. Without a mat, or with a zoom of zero or less, 1 is used.
double CQV_MivoToolUI_Distort::HandleSideUnits() const
{
    const double zoom = m_pMat ? m_pMat->GetZoom() : 1.0;
    return double(m_HandleSize) * Mivo_HandleScale / (zoom > 0.0 ? zoom : 1.0);
}

// ---------------------------------------------------------------- frame

void CQV_MivoToolUI_Distort::InitFromSelection(CQV_MivoSelection* sel)
{
    // While a distortion is open the source rectangle must stay as it was, because the node
    // positions that are mapped belong to it.
    if (m_bDistorting)
        return;
    double x = 0, y = 0, w = 0, h = 0;
    if (sel && !sel->m_Objects.empty()) {
        sel->GetPosition(&x, &y);
        sel->GetSize(&w, &h);
    }
    // With a null or empty selection all of these are zero: the corners meet at the origin and
    // SourceIsFlat() holds, so no drag can start.
    m_SrcX = x;
    m_SrcY = y;
    m_SrcWidth = w;
    m_SrcHeight = h;
    m_TopLeft = CQV_Point<double>(x, y);
    m_TopRight = CQV_Point<double>(x + w, y);
    m_BottomRight = CQV_Point<double>(x + w, y + h);
    m_BottomLeft = CQV_Point<double>(x, y + h);
    m_HoverHandle = 0;
}

bool CQV_MivoToolUI_Distort::IsConvex() const
{
    // The vector holds bare pointers and would not free the points itself, hence QV_DeletePoints,
    // called only after the classification has read them.
    std::vector<CQV_Point<double>*> quad;
    for (const CQV_Point<double>& corner : {m_TopLeft, m_TopRight, m_BottomRight, m_BottomLeft})
        QV_PolygonAddPoint(quad, corner.x, corner.y);
    const int kind = QV_ClassifyPolygon(quad);
    QV_DeletePoints(quad);
    return kind == QV_POLYGON_CONVEX_POSITIVE || kind == QV_POLYGON_CONVEX_NEGATIVE;
}

// Builds M as the product of three steps: source rectangle to unit square, unit square to a
// quadrilateral in the frame's own axes, and those axes to the page. The axes start at A and run
// along A-B and A-D. On a false return M may be partly written, so callers must not use it.
bool CQV_MivoToolUI_Distort::ComputeMapping(const CQV_Point<double> corners[4], double srcX, double srcY,
                                            double srcWidth, double srcHeight, double* M)
{
    const double ox = srcX * kDistortUnits, oy = srcY * kDistortUnits, ow = srcWidth * kDistortUnits, oh = srcHeight * kDistortUnits;
    if (!(ow > 0.0) || !(oh > 0.0) || !std::isfinite(ow) || !std::isfinite(oh))
        return false;
    const double Ax = corners[0].x * kDistortUnits, Ay = corners[0].y * kDistortUnits;
    const double Bx = corners[1].x * kDistortUnits, By = corners[1].y * kDistortUnits;
    const double Cx = corners[2].x * kDistortUnits, Cy = corners[2].y * kDistortUnits;
    const double Dx = corners[3].x * kDistortUnits, Dy = corners[3].y * kDistortUnits;
    const double e1x = Bx - Ax, e1y = By - Ay, e2x = Dx - Ax, e2y = Dy - Ay;
    // The cross product of the two edges at A, compared with the product of their lengths, so the
    // test depends on the angle between them and not on the size of the frame. An edge of zero
    // length fails as well, since 0 > 0 is false.
    const double det = e1x * e2y - e1y * e2x;
    const double scale = std::hypot(e1x, e1y) * std::hypot(e2x, e2y);
    if (!(std::fabs(det) > kDistortDegenerate * scale))
        return false;
    // C expressed in the frame's axes: C = A + a * (B - A) + b * (D - A). A parallelogram gives a
    // = b = 1.
    const double a = ((Cx - Ax) * e2y - (Cy - Ay) * e2x) / det;
    const double b = ((Cy - Ay) * e1x - (Cx - Ax) * e1y) / det;
    // On the line B-D a + b is 1, so F tells how far C lies beyond that diagonal. For a
    // parallelogram F is 1, and the matrix Q below becomes the identity.
    const double F = a + b - 1.0;
    // a or b zero puts C on a side through A; F zero puts it on the diagonal B-D.
    if (!(std::fabs(F) > kDistortDegenerate) || !(std::fabs(a) > kDistortDegenerate) || !(std::fabs(b) > kDistortDegenerate))
        return false;
    // Takes a source point to (u, v) in the unit square: the top left becomes (0, 0) and the
    // bottom right (1, 1).
    const double N[9] = {1.0 / ow, 0, 0, 0, 1.0 / oh, 0, -ox / ow, -oy / oh, 1};
    // Keeps (0, 0), (1, 0) and (0, 1) in place and sends (1, 1) to (a, b). With a = b = 0.75, F is
    // 0.5 and a / F is 1.5, so (1, 1) becomes (1.5, 1.5) with weight 2, which is (0.75, 0.75). The
    // third column supplies that weight and with it the perspective.
    const double Q[9] = {a / F, 0, a / F - 1.0, 0, b / F, b / F - 1.0, 0, 0, 1};
    // Leads from the frame's axes back to the page: (s, t) becomes A + s * e1 + t * e2.
    const double L[9] = {e1x, e1y, 0, e2x, e2y, 0, Ax, Ay, 1};
    double NQ[9];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            NQ[3 * r + c] = N[3 * r] * Q[c] + N[3 * r + 1] * Q[3 + c] + N[3 * r + 2] * Q[6 + c];
        }
    // Points are row vectors, so the step applied first stands leftmost: N, then Q, then L.
    // Another order would give a different mapping.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            M[3 * r + c] = NQ[3 * r] * L[c] + NQ[3 * r + 1] * L[3 + c] + NQ[3 * r + 2] * L[6 + c];
    // Very large coordinates can pass the tests above and still overflow here; such a matrix must
    // not reach the nodes.
    for (int i = 0; i < 9; ++i)
        if (!std::isfinite(M[i]))
            return false;
    return true;
}

// ---------------------------------------------------------------- handles

bool CQV_MivoToolUI_Distort::UpdateHoverHandle(double x, double y)
{
    m_HoverHandle = 0;
    CQV_MivoPage* page = m_pMat->GetPage();
    // The corners keep their last positions when the selection is emptied, so without this test an
    // old frame would still answer to the pointer.
    if (!page || page->m_Selection.CountObjects(nullptr) <= 0)
        return false;
    const double s = HandleSideUnits();
    const double px = x * kDistortUnits, py = y * kDistortUnits;
    // The first match wins: where the handles of a tiny frame overlap, the lower corner number is
    // taken.
    for (int k = 1; k <= 4; ++k) {
        const CQV_Point<double>& c = Corner(k);
        const double left = c.x * kDistortUnits - s / 2, top = c.y * kDistortUnits - s / 2;
        if (left <= px && px <= left + s && top <= py && py <= top + s) {
            m_HoverHandle = k;
            return true;
        }
    }
    return false;
}

bool CQV_MivoToolUI_Distort::HitTestHandles(double x, double y)
{
    // UpdateHoverHandle clears the hover before it searches. A miss puts the old value back, so
    // that a later move can still see that the pointer had been on a handle.
    const int64_t hover = m_HoverHandle;
    if (!UpdateHoverHandle(x, y)) {
        m_HoverHandle = hover;
        return false;
    }
    // A flat selection has no frame to map from: its handles start nothing.
    if (SourceIsFlat() && !m_bDistorting)
        return true;
    BeginCornerDrag(int(m_HoverHandle), x, y);
    return true;
}

// ---------------------------------------------------------------- mouse

bool CQV_MivoToolUI_Distort::OnMouseDown(long x, long y, uint64_t flags, double, double)
{
    CQV_MivoPage* page = m_pMat->GetPage();
    if (!page)
        return true;
    double dx = 0, dy = 0;
    m_pMat->ViewToDocument(&dx, &dy, double(x), double(y));
    // Handles come before objects, so a corner can be grabbed even where another object lies under
    // it.
    if (HitTestHandles(dx, dy))
        return false;
    CQV_MivoSelection& sel = page->m_Selection;
    CQV_MivoWorkspaceHost* workspace = m_pMat->GetWorkspace();
    CQV_MivoGfxContext& offscreen = m_pMat->GetOffscreenLayer();
    CQV_MivoObject* o = Mivo_FindObjectAt(page, kDistortFindFlags, dx, dy);
    if (o && sel.Contains(o)) {
        BeginMove(dx, dy);
    } else if (o) {
        // The open distortion must end before the selection changes: its undo step covers the old
        // objects, and InitFromSelection does nothing while m_bDistorting is set.
        OnDeactivate();
        if (!(flags & QV_MOD_SHIFT))
            page->ClearSelection();
        sel.Add(o, true, false);
        InitFromSelection(&sel);
        if (workspace)
            workspace->OnSelectionEdited(&sel, 1);
        m_pMat->UpdateView(0);
    } else {
        if (sel.CountObjects(nullptr) > 0) {
            OnDeactivate();
            sel.Clear();
            if (workspace)
                workspace->OnSelectionEdited(&sel, 1);
            m_pMat->UpdateView(0);
        }
        m_pMat->GetObjectsLayer().DrawContext(offscreen, 0, 0);
        m_pMat->DrawRulerOverlay(false);
        m_pMat->RedrawNative();
        m_pMat->m_LastDirtyRect = CQV_Rect<long>();
        m_pMat->BeginToolState(1, nullptr, dx, dy);
    }
    return false;
}

void CQV_MivoToolUI_Distort::ComposeWithoutSelection()
{
    m_pMat->ComposeScene(m_pMat->GetObjectsLayer(), 2);
}

void CQV_MivoToolUI_Distort::BeginCornerDrag(int corner, double x, double y)
{
    CQV_MivoPage* page = m_pMat->GetPage();
    if (!page)
        return;
    CQV_MivoWorkspaceHost* workspace = m_pMat->GetWorkspace();
    m_pMat->GetObjectsLayer().DrawContext(m_pMat->GetOffscreenLayer(), 0, 0);
    m_pMat->DrawRulerOverlay(false);
    m_pMat->RedrawNative();
    page->m_Selection.SaveTransforms();
    // The drag state is twice the corner number, 2, 4, 6 or 8, and OnMouseMove halves it to find
    // the corner again.
    m_pMat->BeginToolState(2 * corner, workspace ? workspace->NewUndoAction(kDistortTextId, 0) : nullptr, x, y);
    CQV_MivoMouseTrackState& ts = m_pMat->GetTrackState();
    // The press may land beside the corner's centre. Keeping the difference stops the corner from
    // jumping: pressed at 5.03 with the corner at 5.00, a pointer at 6.03 puts it at 6.00.
    ts.m_OffsetX = x - Corner(corner).x;
    ts.m_OffsetY = y - Corner(corner).y;
    BeginDistortion();
}

void CQV_MivoToolUI_Distort::BeginMove(double x, double y)
{
    CQV_MivoPage* page = m_pMat->GetPage();
    // A flat selection has no mapping, so it cannot be moved with this tool either.
    if (!page || (SourceIsFlat() && !m_bDistorting))
        return;
    CQV_MivoWorkspaceHost* workspace = m_pMat->GetWorkspace();
    page->m_Selection.SaveTransforms();
    m_pMat->BeginToolState(24, workspace ? workspace->NewUndoAction(kDistortTextId, 0) : nullptr, x, y);
    CQV_MivoMouseTrackState& ts = m_pMat->GetTrackState();
    ts.m_OffsetX = x - m_TopLeft.x;
    ts.m_OffsetY = y - m_TopLeft.y;
    BeginDistortion();
}

void CQV_MivoToolUI_Distort::BeginDistortion()
{
    CQV_MivoPage* page = m_pMat->GetPage();
    CQV_MivoWorkspaceHost* workspace = m_pMat->GetWorkspace();
    // A second drag finds the distortion open and goes on with it: no new conversion, no new
    // source positions and no second undo step.
    if (m_bDistorting || !page)
        return;
    delete m_pDistortUndo;
    m_pDistortUndo = workspace ? workspace->NewUndoAction(kDistortTextId, 0) : nullptr;
    // Must come before the conversion below, so that undo brings back the objects as they were and
    // not the paths made from them.
    if (m_pDistortUndo)
        m_pDistortUndo->Begin(CQV_UndoAction_Mivo::kModeSnapshot);
    CQV_MivoSelection& sel = page->m_Selection;
    sel.UpdateLayers(2);
    {
        CQV_MivoObjectUtilsPath converter;
        // The converter takes the object list before the selection is cleared. Its results are
        // added to the selection while it still exists, as it goes away with this block.
        converter.AddObjects(sel.m_Objects, 0);
        sel.Clear();
        converter.ConvertAll(0);
        for (CQV_MivoObject* o : converter.m_Converted)
            sel.Add(o, false, false);
    }
    // The new paths' node positions are the ones every drag maps from.
    sel.UpdateLayers(2);
    m_bDistorting = true;
    ComposeWithoutSelection();
}

void CQV_MivoToolUI_Distort::OnDeactivate()
{
    CQV_MivoPage* page = m_pMat ? m_pMat->GetPage() : nullptr;
    if (m_bDistorting) {
        // Brings the objects up to date before End below completes the undo step.
        if (page)
            page->m_Selection.UpdateLayers(2);
        if (m_pDistortUndo) {
            CQV_UndoAction_Mivo* action = m_pDistortUndo;
            // Given up before the action is passed on, so that neither the destructor nor a later
            // BeginDistortion deletes an action that has already been pushed.
            m_pDistortUndo = nullptr;
            action->End(CQV_UndoAction_Mivo::kModeSnapshot);
            if (CQV_MivoWorkspaceHost* workspace = m_pMat->GetWorkspace())
                workspace->AddUndoAction(action, 0);
            else
                delete action;
        }
    }
    // Reset even when no undo action existed; otherwise InitFromSelection would go on refusing to
    // place a new frame.
    m_bDistorting = false;
    m_HoverHandle = 0;
}

bool CQV_MivoToolUI_Distort::OnMouseMove(long x, long y, uint64_t)
{
    CQV_MivoPage* page = m_pMat->GetPage();
    if (!page)
        return false;
    const int64_t state = m_pMat->GetDragState();
    switch (state) {
    case 1: DragRubberBand(x, y); return false;
    case 2:
    case 4:
    case 6:
    case 8: DragCorner(int(state / 2), x, y); return true;
    case 24: DragMove(x, y); return true;
    default: break;
    }
    if (state != 0)
        return false;
    double dx = 0, dy = 0;
    m_pMat->ViewToDocument(&dx, &dy, double(x), double(y));
    // Read before UpdateHoverHandle overwrites it; it is what causes one last redraw when the
    // pointer leaves a handle for empty space.
    const bool wasHovering = m_HoverHandle != 0;
    CQV_MivoGfxContext& offscreen = m_pMat->GetOffscreenLayer();
    if (!UpdateHoverHandle(dx, dy)) {
        CQV_MivoObject* o = Mivo_FindObjectAt(page, kDistortFindFlags, dx, dy);
        if (o) {
            m_pMat->SetCursor(14, false);
            // Still over the same object: the picture already shows it, so nothing is drawn again.
            if (o == m_pMat->GetHoverObject())
                return false;
            m_pMat->SetHoverObject(o);
            m_pMat->GetObjectsLayer().DrawContext(offscreen, 0, 0);
            DrawHoverObject(o);
        } else {
            m_pMat->SetCursor(1, false);
            if (m_pMat->GetHoverObject()) {
                m_pMat->SetHoverObject(nullptr);
                m_pMat->GetObjectsLayer().DrawContext(offscreen, 0, 0);
            } else if (!wasHovering) {
                // Nothing was marked before and nothing is now, so no redraw is needed.
                return false;
            }
        }
    }
    m_pMat->DrawDistortFrame(offscreen);
    m_pMat->RedrawNative();
    return false;
}

void CQV_MivoToolUI_Distort::DrawHoverObject(CQV_MivoObject* object)
{
    CQV_MivoGfxContext& offscreen = m_pMat->GetOffscreenLayer();
    offscreen.SaveState();
    m_pMat->ApplyViewTransform(offscreen);
    const CQV_Color colour = object->m_LayerColor;
    object->Draw(offscreen, kDistortHoverFlags, nullptr, &colour);
    offscreen.RestoreState();
}

void CQV_MivoToolUI_Distort::DragCorner(int k, long x, long y)
{
    CQV_MivoPage* page = m_pMat->GetPage();
    if (!page || k < 1 || k > 4)
        return;
    const CQV_MivoMouseTrackState& ts = m_pMat->GetTrackState();
    double px = 0, py = 0;
    m_pMat->ViewToDocument(&px, &py, double(x), double(y));
    // The corner's last accepted position, copied because the reference below overwrites the
    // member. Each failure path puts it back, so the frame stays one that can be mapped.
    const CQV_Point<double> O = Corner(k);
    const CQV_Point<double> P(px - ts.m_OffsetX, py - ts.m_OffsetY);
    CQV_Point<double>& corner = Corner(k);
    corner = P;
    if (!IsConvex()) {
        // Indexed by the dragged corner, with entry 0 unused. n1 and n2 are its neighbours and q
        // the corner opposite: for corner 1 these are 4, 2 and 3. The rays start at the same two
        // neighbours.
        static constexpr int kN1[5] = {0, 4, 1, 4, 1}, kN2[5] = {0, 2, 3, 2, 3}, kQ[5] = {0, 3, 4, 1, 2};
        static constexpr int kRay1[5] = {0, 2, 1, 4, 3}, kRay2[5] = {0, 4, 3, 2, 1};
        const CQV_Point<double> n1 = Corner(kN1[k]), n2 = Corner(kN2[k]), q = Corner(kQ[k]);
        double cx = 0, cy = 0;
        bool clamped = false;
        // First limit, the diagonal between the neighbours. In the square (0,0) to (4,4), dragging
        // corner 1 from (0,0) to (3,3) crosses it at (2,2).
        if (Mivo_SegmentIntersection(cx, cy, O.x, O.y, P.x, P.y, n1.x, n1.y, n2.x, n2.y) == 1) {
            clamped = true;
        } else {
            // Other limits: the sides from the opposite corner, continued past each neighbour. In
            // the same square, dragging corner 1 to (6,-1) misses the diagonal but crosses the
            // right side's continuation at (4,-0.67).
            for (int ray : {kRay1[k], kRay2[k]}) {
                const CQV_Point<double> n = Corner(ray);
                CQV_Point<double> r;
                Mivo_PointAlongDirection(q, n, n, r, 9000.0);
                if (Mivo_SegmentIntersection(cx, cy, O.x, O.y, P.x, P.y, n.x, n.y, r.x, r.y) == 1) {
                    clamped = true;
                    break;
                }
            }
        }
        if (!clamped) {
            corner = O;
            return;
        }
        // Stop just short of the line, on the side the corner came from.
        const double back = Mivo_Distance(cx, cy, O.x, O.y);
        // The corner already rests against the line. Stepping back by the full inset would carry
        // it to or past where it started.
        if (back <= kDistortClampInset) {
            corner = O;
            return;
        }
        // The fraction of the way back to O that equals the inset. For the stop at (2,2), back is
        // 2.83 and t about 3.5e-7, so the corner ends near (1.9999993, 1.9999993).
        const double t = kDistortClampInset / back;
        corner = CQV_Point<double>(cx + (O.x - cx) * t, cy + (O.y - cy) * t);
        // Only the first line hit was taken into account; the stopping point can still break
        // another limit.
        if (!IsConvex()) {
            corner = O;
            return;
        }
    }
    if (!ApplyDistortion(&page->m_Selection, 1))
        corner = O;
}

void CQV_MivoToolUI_Distort::DragMove(long x, long y)
{
    CQV_MivoPage* page = m_pMat->GetPage();
    if (!page)
        return;
    CQV_MivoMouseTrackState& ts = m_pMat->GetTrackState();
    double px = 0, py = 0;
    m_pMat->ViewToDocument(&px, &py, double(x), double(y));
    // The distance since the last handled move, not since the press: a pointer going from 2.0 to
    // 2.5 shifts all four corners by 0.5. That is why the current point is stored again at the
    // end.
    const double dx = px - ts.m_CurrentX, dy = py - ts.m_CurrentY;
    for (int k = 1; k <= 4; ++k) {
        Corner(k).x += dx;
        Corner(k).y += dy;
    }
    ApplyDistortion(&page->m_Selection, 1);
    ts.m_CurrentX = px;
    ts.m_CurrentY = py;
}

bool CQV_MivoToolUI_Distort::ApplyDistortion(CQV_MivoSelection* sel, unsigned flags)
{
    if (!sel)
        return false;
    const CQV_Point<double> corners[4] = {m_TopLeft, m_TopRight, m_BottomRight, m_BottomLeft};
    double M[9];
    // The mapping runs from the fixed source rectangle to the corners as they are now, so
    // successive calls replace one another and do not add up.
    if (!ComputeMapping(corners, m_SrcX, m_SrcY, m_SrcWidth, m_SrcHeight, M))
        return false;
    sel->ApplyPerspectiveAll(M, 0);
    CQV_MivoGfxContext& offscreen = m_pMat->GetOffscreenLayer();
    // During a drag only the selection is drawn anew, over the objects layer as it stands;
    // composing the whole scene is left to flag 2.
    if (flags & 1) {
        m_pMat->GetObjectsLayer().DrawContext(offscreen, 0, 0);
        // The mapped objects as the page shows them, fill and stroke.
        offscreen.SaveState();
        m_pMat->ApplyViewTransform(offscreen);
        for (CQV_MivoObject* o : sel->m_Objects)
            m_pMat->DrawObjectTree(o, offscreen, 255);
        offscreen.RestoreState();
        m_pMat->DrawDistortFrame(offscreen);
        m_pMat->DrawRulerOverlay(false);
        m_pMat->InvalidateViewRect(nullptr, false);
    }
    if (flags & 2) {
        m_pMat->ComposeScene(m_pMat->GetObjectsLayer(), 255);
        m_pMat->GetObjectsLayer().DrawContext(offscreen, 0, 0);
        m_pMat->DrawDistortFrame(offscreen);
        m_pMat->DrawRulerOverlay(false);
        m_pMat->RedrawNative();
    }
    return true;
}

bool CQV_MivoToolUI_Distort::OnMouseUp(long, long, uint64_t)
{
    CQV_MivoPage* page = m_pMat->GetPage();
    const int64_t state = m_pMat->GetDragState();
    // The distortion stays open after the drag, so the next one adjusts the same frame.
    // EndToolState comes further down because EndDrag and EndRubberBand still work with the
    // tracking data.
    if ((state >= 2 && state <= 9) || state == 24)
        EndDrag();
    else if (state == 1)
        EndRubberBand();
    if (page)
        page->m_Selection.EndTransforms();
    m_pMat->DrawDistortFrame(m_pMat->GetOffscreenLayer());
    m_pMat->EndToolState(false);
    m_pMat->DrawRulerOverlay(true);
    return true;
}

void CQV_MivoToolUI_Distort::EndDrag()
{
    CQV_MivoPage* page = m_pMat->GetPage();
    if (!page)
        return;
    ApplyDistortion(&page->m_Selection, 2);
    CQV_MivoGfxContext& offscreen = m_pMat->GetOffscreenLayer();
    m_pMat->ComposeScene(m_pMat->GetObjectsLayer(), 255);
    m_pMat->GetObjectsLayer().DrawContext(offscreen, 0, 0);
    long lx = 0, ly = 0;
    m_pMat->GetLastMousePoint(&lx, &ly);
    double dx = 0, dy = 0;
    m_pMat->ViewToDocument(&dx, &dy, double(lx), double(ly));
    // The objects may have moved under a resting pointer, so the hover is looked up again from the
    // last mouse point.
    CQV_MivoObject* o = Mivo_FindObjectAt(page, kDistortFindFlags, dx, dy);
    m_pMat->SetHoverObject(o);
    if (o)
        DrawHoverObject(o);
    m_pMat->DrawSelectionFrame(offscreen);
    m_pMat->RedrawNative();
    if (CQV_MivoWorkspaceHost* workspace = m_pMat->GetWorkspace())
        workspace->RefreshProperties(0);
}

// ---------------------------------------------------------------- rubber band

void CQV_MivoToolUI_Distort::DragRubberBand(long x, long y)
{
    CQV_MivoMouseTrackState& ts = m_pMat->GetTrackState();
    double px = 0, py = 0;
    m_pMat->ViewToDocument(&px, &py, double(x), double(y));
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // The start is kept in document coordinates and converted on each move, so the band stays
    // attached to its place on the page.
    m_pMat->DocumentToView(&x1, &y1, ts.m_StartX, ts.m_StartY);
    m_pMat->DocumentToView(&x2, &y2, ts.m_CurrentX, ts.m_CurrentY);
    // The old band must be worked out before the current point is replaced below, or the wrong
    // area would be restored.
    const CQV_Rect<long> old = DistortBandRect(x1, y1, x2, y2);
    // The stroke also covers the pixel column at right and the row at bottom, hence 3 there and 2
    // on the other sides. A band from 10 to 50 restores 8 to 53.
    m_pMat->RestoreFromObjects(CQV_Rect<long>(old.left - 2, old.top - 2, old.right + 3, old.bottom + 3));
    ts.m_CurrentX = px;
    ts.m_CurrentY = py;
    if (CQV_MivoWorkspaceHost* workspace = m_pMat->GetWorkspace()) {
        const double f = m_pMat->GetUnitFactor();
        workspace->ShowPointerPosition(px * f, py * f);
    }
    m_pMat->DocumentToView(&x2, &y2, px, py);
    const CQV_Rect<long> r = DistortBandRect(x1, y1, x2, y2);
    CQV_MivoGfxContext& offscreen = m_pMat->GetOffscreenLayer();
    offscreen.SaveState();
    offscreen.SetLineWidth(1.0);
    offscreen.SetDash(1);
    offscreen.SetColor(0xFF0000);
    // The half pixel puts the one-pixel line on pixel centres, so that it is not spread over two
    // rows or columns.
    offscreen.AddRect(double(r.left) + 0.5, double(r.top) + 0.5, double(r.Width()), double(r.Height()));
    offscreen.Stroke();
    offscreen.SetDash(0);
    offscreen.RestoreState();
    m_pMat->DrawRulerOverlay(false);
    m_pMat->RedrawNative();
}

void CQV_MivoToolUI_Distort::EndRubberBand()
{
    CQV_MivoPage* page = m_pMat->GetPage();
    if (!page)
        return;
    CQV_MivoMouseTrackState& ts = m_pMat->GetTrackState();
    // Uses the point of the last move, so the band that was drawn is the one that selects; the
    // position passed to the release is ignored. Ordering the points makes the drag direction
    // irrelevant.
    const double x = std::min(ts.m_StartX, ts.m_CurrentX), y = std::min(ts.m_StartY, ts.m_CurrentY);
    const double w = std::fabs(ts.m_CurrentX - ts.m_StartX), h = std::fabs(ts.m_CurrentY - ts.m_StartY);
    page->ClearSelection();
    // Shift at release takes the objects the band touches; otherwise only those inside.
    page->SelectByRect(nullptr, m_pMat->IsShiftDown() ? 0x100 : 0, x, y, w, h);
    CQV_MivoGfxContext& offscreen = m_pMat->GetOffscreenLayer();
    m_pMat->GetObjectsLayer().DrawContext(offscreen, 0, 0);
    // The frame has to be placed on the new selection before DrawDistortFrame shows it.
    InitFromSelection(&page->m_Selection);
    m_pMat->DrawDistortFrame(offscreen);
    m_pMat->DrawRulerOverlay(true);
    m_pMat->RedrawNative();
    if (CQV_MivoWorkspaceHost* workspace = m_pMat->GetWorkspace())
        workspace->OnSelectionEdited(&page->m_Selection, 0);
}

// ---------------------------------------------------------------- Escape and keys

bool CQV_MivoToolUI_Distort::OnEndDrag()
{
    CQV_MivoPage* page = m_pMat->GetPage();
    const int64_t state = m_pMat->GetDragState();
    if (page && state >= 2 && state <= 9) {
        m_pMat->GetTrackState().DiscardUndo();
        page->m_Selection.RestoreTransforms();
        if (CQV_MivoWorkspaceHost* workspace = m_pMat->GetWorkspace())
            workspace->UpdatePropertiesPanel();
        EndDrag();
        m_pMat->EndToolState(false);
    } else if (page && state == 1) {
        // Ending the band here still selects what it covers, just as a release does.
        EndRubberBand();
        m_pMat->EndToolState(false);
    } else if (state == 24) {
        m_pMat->EndToolState(false);
    }
    if (page)
        page->m_Selection.EndTransforms();
    return false;
}

bool CQV_MivoToolUI_Distort::OnForwardDeleteKey()
{
    CQV_MivoWorkspaceHost* workspace = m_pMat->GetWorkspace();
    CQV_MivoPage* page = m_pMat->GetPage();
    // Checked before the distortion is closed, so without a workspace or a page the key leaves
    // everything as it is.
    if (!workspace || !page)
        return true;
    // The delete is its own undo step after the distortion's, never inside it.
    OnDeactivate();
    workspace->DeleteSelection();
    // The workspace and its panels are told after the deletion, when the selection no longer holds
    // the deleted objects.
    workspace->OnSelectionEdited(&page->m_Selection, 0);
    workspace->UpdateMatView(0);
    workspace->RefreshProperties(0);
    return true;
}

bool CQV_MivoToolUI_Distort::Nudge(int direction)
{
    if (!m_pMat->GetPage())
        return true;
    // The nudge is its own undo step after the distortion's, never inside it.
    OnDeactivate();
    // The direction is passed on as the arrow keys give it: 0 left, 1 right, 2 up, 3 down.
    m_pMat->NudgeSelection(direction, kDistortTextId);
    return true;
}
