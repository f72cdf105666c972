// The kept picture of the mat: the objects layer reused between frames. Scrolls move
// its pixels, zooms scale it and draw it again in slices between events, edits and
// selection changes draw only what they touch; the grid index of the page's units
// tells which units meet a rectangle.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <unordered_set>
#include <vector>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoGuideline.h"
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/canvas/CQV_MivoMatSelectionHold.h"
#include "app/ui/host/CQV_MivoAppSettings.h"
#include "toolkit/ui/CQVNS_MainThread.h"

namespace {

// Pixels around a unit's box for antialiasing and the hairlines drawn 1 pixel wide.
constexpr double kUnitPixelPad = 3.0;
// One slice of the redraw after a zoom stops after this long; the next waits for a turn
// of the event loop. A part of it is cut to take about kPartSeconds at the drawing's
// recent pace (objects drawn large at a deep zoom take longer each).
constexpr double kSliceSeconds = 0.025;
constexpr double kPartSeconds = 0.006;
constexpr size_t kMinPartUnits = 40;
constexpr long kBandRows = 64;
// A part meeting more units than this is halved across its longer side, down to
// kMinPartSide pixels; strips of a scroll meeting more wait for the slices too.
constexpr size_t kMaxPartUnits = 500;
constexpr long kMinPartSide = 16;

bool Meets(const CQV_Rect<long>& a, const CQV_Rect<long>& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

CQV_Rect<long> Intersected(const CQV_Rect<long>& a, const CQV_Rect<long>& b)
{
    return CQV_Rect<long>(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                          std::min(a.bottom, b.bottom));
}

bool IsEmpty(const CQV_Rect<long>& r) { return r.right <= r.left || r.bottom <= r.top; }

// Overlapping rectangles become their bounding rectangle until none overlap.
std::vector<CQV_Rect<long>> Disjoint(std::vector<CQV_Rect<long>> rects)
{
    rects.erase(std::remove_if(rects.begin(), rects.end(), IsEmpty), rects.end());
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < rects.size() && !merged; ++i)
            for (size_t j = i + 1; j < rects.size(); ++j)
                if (Meets(rects[i], rects[j])) {
                    const CQV_Rect<long>& b = rects[j];
                    rects[i] = CQV_Rect<long>(std::min(rects[i].left, b.left), std::min(rects[i].top, b.top),
                                              std::max(rects[i].right, b.right), std::max(rects[i].bottom, b.bottom));
                    rects.erase(rects.begin() + long(j));
                    merged = true;
                    break;
                }
    }
    return rects;
}

// Many rectangles (a move of many objects) become their bounding rectangle: making
// them disjoint takes time growing with the square of their count.
constexpr size_t kMaxRepaintRects = 64;

std::vector<CQV_Rect<long>> BoundedRects(std::vector<CQV_Rect<long>> rects)
{
    rects.erase(std::remove_if(rects.begin(), rects.end(), IsEmpty), rects.end());
    if (rects.size() <= kMaxRepaintRects)
        return rects;
    CQV_Rect<long> all = rects.front();
    for (const CQV_Rect<long>& r : rects)
        all = CQV_Rect<long>(std::min(all.left, r.left), std::min(all.top, r.top), std::max(all.right, r.right),
                             std::max(all.bottom, r.bottom));
    return {all};
}

// The selected and unselected modes of DrawObjectTree, for a unit reached through its
// parents: every group above it (not the root or a layer folder) must pass as well.
bool UnitPassesMode(const CQV_MivoObject* o, unsigned long mode)
{
    const unsigned long m = mode & 0xFF;
    if (m != 1 && m != 2)
        return true;
    for (const CQV_MivoObject* p = o; p; p = p->m_pParent) {
        if (p != o && (p->m_Type == kMivoTypeRoot || p->m_Type == kMivoTypeFolder))
            continue;
        if ((m == 1) != p->IsSelected())
            return false;
    }
    return true;
}

bool UnitSelected(const CQV_MivoObject* o)
{
    for (const CQV_MivoObject* p = o; p; p = p->m_pParent)
        if (p->IsSelected())
            return true;
    return false;
}


} // namespace

CQV_MivoControlMatUI::SceneView CQV_MivoControlMatUI::SceneViewNow() const
{
    SceneView v;
    const CQV_MivoPage* page = GetPage();
    const CQV_MivoAppSettings& settings = Mivo_GetAppSettings();
    v.page = page;
    v.zoom = m_Zoom;
    v.scrollX = m_ScrollX;
    v.scrollY = m_ScrollY;
    v.originX = m_OriginX;
    v.originY = m_OriginY;
    v.width = m_GfxObjects.IsValid() ? m_GfxObjects.GetWidth() : 0;
    v.height = m_GfxObjects.IsValid() ? m_GfxObjects.GetHeight() : 0;
    v.extentW = m_Extent.Width();
    v.extentH = m_Extent.Height();
    v.matW = m_MatWidth;
    v.matH = m_MatHeight;
    v.leafFlags = (settings.m_bOutlinesOnly ? 1u : 0u) | (m_ToolId == CQV_MivoToolData::Gradient ? 2u : 0u);
    v.grid = settings.m_bShowGrid;
    v.regMarks = settings.m_bShowMatRegMarks;
    v.markBoxes = RegMarkBoxesNow();
    v.guides = page && page->m_ShowGuides;
    return v;
}

CQV_Rect<double> CQV_MivoControlMatUI::SceneUnitsOf(const CQV_Rect<long>& r) const
{
    const double ox = double(m_OriginX - m_ScrollX), oy = double(m_OriginY - m_ScrollY);
    return CQV_Rect<double>((double(r.left) - kUnitPixelPad - ox) / m_Zoom, (double(r.top) - kUnitPixelPad - oy) / m_Zoom,
                            (double(r.right) + kUnitPixelPad - ox) / m_Zoom,
                            (double(r.bottom) + kUnitPixelPad - oy) / m_Zoom);
}

CQV_Rect<long> CQV_MivoControlMatUI::ViewRectOfUnits(const CQV_Rect<double>& b) const
{
    const double ox = double(m_OriginX - m_ScrollX), oy = double(m_OriginY - m_ScrollY);
    // Far off the view is as good as the view's edge; the clamp keeps the casts defined.
    auto px = [](double v) { return std::clamp(v, -1e7, 1e7); };
    return CQV_Rect<long>(long(std::floor(px(b.left * m_Zoom + ox - kUnitPixelPad))),
                          long(std::floor(px(b.top * m_Zoom + oy - kUnitPixelPad))),
                          long(std::ceil(px(b.right * m_Zoom + ox + kUnitPixelPad))),
                          long(std::ceil(px(b.bottom * m_Zoom + oy + kUnitPixelPad))));
}

bool CQV_MivoControlMatUI::IsPlainScene() const
{
    if (m_bCutPreview || !m_GfxObjects.IsValid() || !m_GfxMat.IsValid())
        return false;
    for (const auto& list : m_PreviewLists)
        if (!list.empty())
            return false;
    return true;
}

bool CQV_MivoControlMatUI::IsScenePictureCurrent() const
{
    return m_bSceneValid && IsPlainScene() && m_SceneIndex.IsBuilt() && SceneViewNow() == m_SceneView;
}

void CQV_MivoControlMatUI::DrawSceneUnits(const std::vector<uint32_t>& units, CQV_MivoGfxContext& context,
                                          unsigned long mode)
{
    const auto& all = m_SceneIndex.Units();
    for (uint32_t i : units) {
        CQV_MivoObject* o = all[i].object;
        if (UnitPassesMode(o, mode))
            DrawObjectTree(o, context, mode);
    }
    m_DrawnUnits += units.size();
}

void CQV_MivoControlMatUI::RedrawSceneRects(const std::vector<CQV_Rect<long>>& given, unsigned long mode)
{
    CQV_MivoPage* page = GetPage();
    if (!page || !m_GfxObjects.IsValid() || !m_SceneIndex.IsBuilt())
        return;
    const CQV_Rect<long> all(0, 0, m_GfxObjects.GetWidth(), m_GfxObjects.GetHeight());
    std::vector<CQV_Rect<long>> rects;
    for (const CQV_Rect<long>& r : given)
        rects.push_back(Intersected(r, all));
    rects = Disjoint(std::move(rects));
    if (rects.empty())
        return;
    // Drawn here, the parts no longer hold what a first drawing in order left them.
    DropInOrderPlan();
    // The units meeting any of the rectangles, each once, in paint order.
    std::vector<uint32_t> units, hits;
    for (const CQV_Rect<long>& r : rects) {
        m_SceneIndex.Query(SceneUnitsOf(r), hits);
        units.insert(units.end(), hits.begin(), hits.end());
    }
    if (rects.size() > 1) {
        std::sort(units.begin(), units.end());
        units.erase(std::unique(units.begin(), units.end()), units.end());
    }
    ++m_nSceneDraws;
    CQV_MivoGfxContext& g = m_GfxObjects;
    cairo_t* cr = g.GetCairo();
    g.SaveState();
    cairo_new_path(cr);
    for (const CQV_Rect<long>& r : rects)
        cairo_rectangle(cr, double(r.left), double(r.top), double(r.Width()), double(r.Height()));
    cairo_clip(cr);
    g.SaveState();
    m_GfxMat.DrawContext(g, 0, 0);
    g.RestoreState();
    g.SaveState();
    ApplyViewTransform(g);
    DrawSceneUnits(units, g, mode);
    if (Mivo_GetAppSettings().m_bShowMatRegMarks)
        DrawMatRegMarks(g, true);
    if (page->m_ShowGuides)
        DrawGuides(g);
    g.RestoreState();
    g.RestoreState();
}

void CQV_MivoControlMatUI::ShowObjectsLayer(bool toolLayerToo)
{
    CQV_MivoMatSelectionHold::Forget(this);
    CQV_MivoMatSelectionHold::NoteFrameShown();
    if (toolLayerToo)
        m_GfxObjects.DrawContext(m_GfxTool, 0, 0);
    m_GfxObjects.DrawContext(m_GfxOffscreen, 0, 0);
    DrawSelectionFrame(m_GfxOffscreen);
    // The node tool shows the selected objects' nodes, whatever redraws the selection.
    if (m_ToolId == CQV_MivoToolData::ArrowNode)
        DrawNodeMarks(m_GfxOffscreen);
    DrawRulerOverlay(false);
    Redraw();
}

void CQV_MivoControlMatUI::KeepScenePicture()
{
    if (m_pKeptPicture) {
        cairo_surface_destroy(m_pKeptPicture);
        m_pKeptPicture = nullptr;
    }
    if (!m_bSceneValid || m_bLifted || !IsPlainScene())
        return;
    m_pKeptPicture = CopyImageSurface(m_GfxObjects.GetSurface());
    m_KeptView = m_SceneView;
}

void CQV_MivoControlMatUI::RepaintAfterViewChange()
{
    cairo_surface_t* kept = m_pKeptPicture;
    m_pKeptPicture = nullptr;
    const SceneView was = m_KeptView;
    const SceneView now = SceneViewNow();
    // A resize (the scroll bars coming or going) keeps the picture where it overlaps.
    SceneView sameZoom = was;
    sameZoom.scrollX = now.scrollX;
    sameZoom.scrollY = now.scrollY;
    sameZoom.width = now.width;
    sameZoom.height = now.height;
    SceneView sameMat = sameZoom;
    sameMat.zoom = now.zoom;
    sameMat.originX = now.originX;
    sameMat.originY = now.originY;
    sameMat.extentW = now.extentW;
    sameMat.extentH = now.extentH;
    const bool shift = kept && sameZoom == now;
    const bool scale = kept && !shift && sameMat == now && was.zoom > 0;
    if (!shift && !scale) {
        if (kept)
            cairo_surface_destroy(kept);
        RepaintObjects();
        return;
    }
    const long w = now.width, h = now.height;
    cairo_t* cr = m_GfxObjects.GetCairo();
    DropInOrderPlan();
    if (shift) {
        const long dx = long(was.scrollX - now.scrollX), dy = long(was.scrollY - now.scrollY);
        cairo_save(cr);
        cairo_identity_matrix(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr, kept, double(dx), double(dy));
        cairo_rectangle(cr, double(dx), double(dy), double(was.width), double(was.height));
        cairo_fill(cr);
        cairo_restore(cr);
        // The strips the old picture does not cover: a full-height column, then the
        // rows beside it.
        std::vector<CQV_Rect<long>> strips;
        const CQV_Rect<long> moved(dx, dy, dx + was.width, dy + was.height);
        const CQV_Rect<long> covered = Intersected(moved, CQV_Rect<long>(0, 0, w, h));
        if (IsEmpty(covered)) {
            strips.emplace_back(0, 0, w, h);
        } else {
            if (covered.left > 0)
                strips.emplace_back(0, 0, covered.left, h);
            if (covered.right < w)
                strips.emplace_back(covered.right, 0, w, h);
            if (covered.top > 0)
                strips.emplace_back(covered.left, 0, covered.right, covered.top);
            if (covered.bottom < h)
                strips.emplace_back(covered.left, covered.bottom, covered.right, h);
        }
        for (CQV_Rect<long>& p : m_PendingRects)
            p = Intersected(CQV_Rect<long>(p.left + dx, p.top + dy, p.right + dx, p.bottom + dy), covered);
        m_PendingRects.erase(std::remove_if(m_PendingRects.begin(), m_PendingRects.end(), IsEmpty),
                             m_PendingRects.end());
        // Objects changed since the picture was drawn are drawn again where they were
        // and where they are; any other change draws the whole view.
        std::vector<CQV_Rect<double>> changed;
        CQV_MivoPage* page = GetPage();
        if (!page || !m_SceneIndex.TakeMoves(page->m_pRoot, changed)) {
            cairo_surface_destroy(kept);
            RepaintObjects();
            return;
        }
        for (const CQV_Rect<double>& b : changed)
            strips.push_back(ViewRectOfUnits(b));
        m_SceneView = now;
        m_bSceneValid = true;
        // Strips with many units (a jump, or the scroll of a zoom about a point) show the
        // mat at once and their objects with the slices.
        size_t units = 0;
        std::vector<uint32_t> hits;
        for (const CQV_Rect<long>& r : strips) {
            m_SceneIndex.Query(SceneUnitsOf(r), hits);
            units += hits.size();
        }
        if (units <= kMaxPartUnits) {
            RedrawSceneRects(strips, 255);
        } else {
            for (const CQV_Rect<long>& r : strips) {
                cairo_save(cr);
                cairo_identity_matrix(cr);
                cairo_rectangle(cr, double(r.left), double(r.top), double(r.Width()), double(r.Height()));
                cairo_clip(cr);
                cairo_set_source_surface(cr, m_GfxMat.GetSurface(), 0, 0);
                cairo_paint(cr);
                cairo_restore(cr);
                m_PendingRects.push_back(Intersected(r, CQV_Rect<long>(0, 0, w, h)));
            }
            SchedulePendingRedraw();
        }
    } else {
        // The old picture scaled about the document's origin, over the new mat picture;
        // the whole view is then drawn again at the new zoom, band by band.
        const double k = now.zoom / was.zoom;
        const double oldOx = double(was.originX - was.scrollX), oldOy = double(was.originY - was.scrollY);
        const double newOx = double(now.originX - now.scrollX), newOy = double(now.originY - now.scrollY);
        cairo_save(cr);
        cairo_identity_matrix(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr, m_GfxMat.GetSurface(), 0, 0);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        cairo_translate(cr, newOx, newOy);
        cairo_scale(cr, k, k);
        cairo_translate(cr, -oldOx, -oldOy);
        cairo_rectangle(cr, 0, 0, double(was.width), double(was.height));
        cairo_clip(cr);
        cairo_set_source_surface(cr, kept, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
        cairo_paint(cr);
        cairo_restore(cr);
        m_PendingRects.clear();
        for (long y = 0; y < h; y += kBandRows)
            m_PendingRects.emplace_back(0, y, w, std::min(h, y + kBandRows));
        m_SceneView = now;
        m_bSceneValid = true;
        // The index is in page units: only objects changed meanwhile make it again (the
        // whole view is drawn again in any case).
        CQV_MivoObject* root = GetPage() ? GetPage()->m_pRoot : nullptr;
        std::vector<CQV_Rect<double>> moved;
        if (!root || !m_SceneIndex.TakeMoves(root, moved))
            m_SceneIndex.Build(root);
        SchedulePendingRedraw();
    }
    cairo_surface_destroy(kept);
    ShowObjectsLayer(false);
}

void CQV_MivoControlMatUI::SchedulePendingRedraw()
{
    if (m_bRefineQueued || m_PendingRects.empty())
        return;
    if (!QV_HasMainLoop()) {
        FinishPendingRedraw();
        return;
    }
    m_bRefineQueued = true;
    std::weak_ptr<int> alive = m_pAlive;
    // Each slice waits for the loop to be idle: posted, the next ran at once after it,
    // and the window answered only every second slice.
    QV_RunWhenMainLoopIdle([this, alive] {
        if (alive.expired())
            return;
        m_bRefineQueued = false;
        RefineSlice();
    });
}

void CQV_MivoControlMatUI::RefineSlice()
{
    if (RunRedrawSlice())
        SchedulePendingRedraw();
}

bool CQV_MivoControlMatUI::RunRedrawSlice()
{
    // A drag draws its feedback over the layers; the drop takes the rest up again, as
    // the end of a hold does (a worker may be reading the page).
    if (m_PendingRects.empty() || m_DragState != 0 || m_TrackState.m_State != 0 || m_nDrawHolds > 0)
        return false;
    if (!IsScenePictureCurrent()) {
        m_PendingRects.clear();
        return false;
    }
    if (RunInOrderSlice())
        return !m_PendingRects.empty();
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto since = [](Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); };
    std::vector<uint32_t> hits;
    double longest = 0;  // of the parts drawn in this slice
    while (!m_PendingRects.empty()) {
        const CQV_Rect<long> band = m_PendingRects.front();
        m_SceneIndex.Query(SceneUnitsOf(band), hits);
        const size_t most = std::clamp(size_t(kPartSeconds / std::max(m_SliceUnitSeconds, 1e-9)), kMinPartUnits,
                                       kMaxPartUnits);
        if (hits.size() > most && std::max(band.Width(), band.Height()) > kMinPartSide) {
            CQV_Rect<long> first = band, second = band;
            if (band.Width() > band.Height())
                first.right = second.left = band.left + band.Width() / 2;
            else
                first.bottom = second.top = band.top + band.Height() / 2;
            m_PendingRects.front() = second;
            m_PendingRects.insert(m_PendingRects.begin(), first);
            continue;
        }
        m_PendingRects.erase(m_PendingRects.begin());
        const auto partStart = Clock::now();
        RedrawSceneRects({band}, 255);
        const double took = since(partStart);
        longest = std::max(longest, took);
        if (hits.size() >= kMinPartUnits)
            m_SliceUnitSeconds = took / double(hits.size());
        // A part as long as the longest yet would end past the slice's time: it waits.
        if (since(start) + longest >= kSliceSeconds)
            break;
    }
    ShowObjectsLayer(false);
    return !m_PendingRects.empty();
}

bool CQV_MivoControlMatUI::RunInOrderSlice()
{
    const long w = m_GfxObjects.GetWidth(), h = m_GfxObjects.GetHeight();
    const CQV_Rect<long> view(0, 0, w, h);
    // The units are listed by the first slice, not in the turn that opened the page (a
    // plan given up no longer names the index's size).
    if (m_InOrderUnits.empty() && m_nInOrderDrawn == 0 && m_nInOrderIndexSize == m_SceneIndex.Units().size())
        m_SceneIndex.Query(SceneUnitsOf(view), m_InOrderUnits);
    const bool holds = !m_InOrderUnits.empty() && m_nInOrderIndexSize == m_SceneIndex.Units().size() &&
                       m_PendingRects.size() == 1 && m_PendingRects[0].left == view.left &&
                       m_PendingRects[0].top == view.top && m_PendingRects[0].right == view.right &&
                       m_PendingRects[0].bottom == view.bottom;
    if (!holds) {
        DropInOrderPlan();
        return false;
    }
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    CQV_MivoPage* page = GetPage();
    const auto& all = m_SceneIndex.Units();
    ++m_nSceneDraws;
    // The state a whole-view part is drawn in: clipped to the view, the mat picture first.
    CQV_MivoGfxContext& g = m_GfxObjects;
    cairo_t* cr = g.GetCairo();
    g.SaveState();
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, double(w), double(h));
    cairo_clip(cr);
    if (m_nInOrderDrawn == 0) {
        g.SaveState();
        m_GfxMat.DrawContext(g, 0, 0);
        g.RestoreState();
    }
    g.SaveState();
    ApplyViewTransform(g);
    constexpr size_t kUnitsBetweenLooks = 16;
    while (m_nInOrderDrawn < m_InOrderUnits.size()) {
        const size_t end = std::min(m_InOrderUnits.size(), m_nInOrderDrawn + kUnitsBetweenLooks);
        for (size_t i = m_nInOrderDrawn; i < end; ++i) {
            CQV_MivoObject* o = all[m_InOrderUnits[i]].object;
            if (UnitPassesMode(o, 255))
                DrawObjectTree(o, g, 255);
        }
        m_DrawnUnits += end - m_nInOrderDrawn;
        m_nInOrderDrawn = end;
        if (std::chrono::duration<double>(Clock::now() - start).count() >= kSliceSeconds)
            break;
    }
    const bool done = m_nInOrderDrawn >= m_InOrderUnits.size();
    if (done) {
        // What a part draws over its objects.
        if (Mivo_GetAppSettings().m_bShowMatRegMarks)
            DrawMatRegMarks(g, true);
        if (page && page->m_ShowGuides)
            DrawGuides(g);
        DropInOrderPlan();
        m_PendingRects.clear();
    }
    g.RestoreState();
    g.RestoreState();
    ShowObjectsLayer(false);
    return true;
}

void CQV_MivoControlMatUI::FinishPendingRedraw()
{
    if (m_PendingRects.empty())
        return;
    if (!IsScenePictureCurrent()) {
        m_PendingRects.clear();
        return;
    }
    RedrawSceneRects(m_PendingRects, 255);
    m_PendingRects.clear();
    ShowObjectsLayer(false);
}

void CQV_MivoControlMatUI::UpdateViewInSlices()
{
    CQV_MivoPage* page = GetPage();
    if (!page || m_nDrawHolds > 0 || !IsPlainScene() || !QV_HasMainLoop() || !m_GfxMat.GetSurface()) {
        UpdateView(0);
        return;
    }
    const long w = m_GfxObjects.GetWidth(), h = m_GfxObjects.GetHeight();
    m_SceneIndex.Build(page->m_pRoot);
    const bool many = m_SceneIndex.MeetsMoreThan(SceneUnitsOf(CQV_Rect<long>(0, 0, w, h)), kMaxPartUnits);
    if (!many) {
        UpdateView(0);
        return;
    }
    ++m_nScenesComposed;
    cairo_t* cr = m_GfxObjects.GetCairo();
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, m_GfxMat.GetSurface(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    m_SceneView = SceneViewNow();
    m_bSceneValid = true;
    m_bLifted = false;
    m_PendingRects.clear();
    // Drawn in paint order over the whole view, each unit once: parts of the view drew
    // every unit crossing their edges again in each part it met.
    m_PendingRects.emplace_back(0, 0, w, h);
    m_InOrderUnits.clear();
    m_nInOrderDrawn = 0;
    m_nInOrderIndexSize = m_SceneIndex.Units().size();
    DrawRulers();
    ShowObjectsLayer(true);
    SchedulePendingRedraw();
}

void CQV_MivoControlMatUI::RepaintMovedObjects() { RepaintObjectsOfIds({}); }

void CQV_MivoControlMatUI::RepaintRegroupedObjects() { RepaintObjectsOfIds({}, true); }

void CQV_MivoControlMatUI::RepaintObjectsOfIds(const std::vector<uint64_t>& ids, bool lookKept)
{
    CQV_MivoPage* page = GetPage();
    if (!page || !IsScenePictureCurrent()) {
        UpdateView(0);
        return;
    }
    const std::unordered_set<uint64_t> named(ids.begin(), ids.end());
    auto isNamed = [&](const CQV_MivoObject* o) {
        for (; o; o = o->m_pParent)
            if (named.count(o->m_UniqueId))
                return true;
        return false;
    };
    // Every unit that moved (TakeMoves gives both its boxes), and both boxes of the named
    // ones. The index's objects may be gone until TakeMoves finds the same units again:
    // only then are the boxes before matched to them, unit for unit.
    std::vector<CQV_MivoMatSceneIndex::Unit> before;
    if (!named.empty())
        before = m_SceneIndex.Units();
    std::vector<CQV_Rect<double>> changed;
    if (!m_SceneIndex.TakeMoves(page->m_pRoot, changed)) {
        UpdateView(0);
        return;
    }
    const std::vector<CQV_MivoMatSceneIndex::Unit>& now = m_SceneIndex.Units();
    for (size_t i = 0; i < before.size() && i < now.size(); ++i)
        if (isNamed(now[i].object)) {
            changed.push_back(before[i].box);
            changed.push_back(now[i].box);
        }
    std::vector<CQV_Rect<long>> rects;
    // A lifted selection is missing from the kept pixels: they no longer show every object.
    lookKept = lookKept && !m_bLifted;
    if (m_bLifted)
        rects.push_back(m_LiftedRect);
    m_bLifted = false;
    for (const CQV_Rect<double>& b : changed)
        rects.push_back(ViewRectOfUnits(b));
    rects = BoundedRects(std::move(rects));
    // The pixels kept show the same objects: a large area waits for the slices (the
    // units of a group that handed its move down all read as moved).
    const bool many = lookKept && QV_HasMainLoop() && std::any_of(rects.begin(), rects.end(), [&](const auto& r) {
                          return m_SceneIndex.MeetsMoreThan(SceneUnitsOf(r), kMaxPartUnits);
                      });
    if (many) {
        const CQV_Rect<long> all(0, 0, m_GfxObjects.GetWidth(), m_GfxObjects.GetHeight());
        for (const CQV_Rect<long>& r : rects)
            if (!IsEmpty(Intersected(r, all)))
                m_PendingRects.push_back(Intersected(r, all));
    } else {
        RedrawSceneRects(rects, 255);
    }
    ShowObjectsLayer(true);
    SchedulePendingRedraw();
}

void CQV_MivoControlMatUI::RepaintSelection()
{
    if (CQV_MivoMatSelectionHold::Defer(this))
        return;
    if (!IsScenePictureCurrent() || m_bLifted) {
        UpdateView(0);
        return;
    }
    ShowObjectsLayer(true);
}

// ---------------------------------------------------------------- selection holds

namespace {

// The holds alive, and the mats whose selection repaint waits for the last of them.
int s_SelectionHolds = 0;
uint64_t s_FramesShown = 0;

std::vector<CQV_MivoControlMatUI*>& SelectionRepaintsDue()
{
    static std::vector<CQV_MivoControlMatUI*> s_Due;
    return s_Due;
}

}  // namespace

CQV_MivoMatSelectionHold::CQV_MivoMatSelectionHold() { ++s_SelectionHolds; }

CQV_MivoMatSelectionHold::~CQV_MivoMatSelectionHold()
{
    if (--s_SelectionHolds > 0)
        return;
    std::vector<CQV_MivoControlMatUI*> due;
    due.swap(SelectionRepaintsDue());
    for (CQV_MivoControlMatUI* mat : due)
        mat->RepaintSelection();
}

bool CQV_MivoMatSelectionHold::Defer(CQV_MivoControlMatUI* mat)
{
    if (s_SelectionHolds <= 0)
        return false;
    std::vector<CQV_MivoControlMatUI*>& due = SelectionRepaintsDue();
    if (std::find(due.begin(), due.end(), mat) == due.end())
        due.push_back(mat);
    return true;
}

uint64_t CQV_MivoMatSelectionHold::FramesShown() { return s_FramesShown; }

void CQV_MivoMatSelectionHold::NoteFrameShown() { ++s_FramesShown; }

void CQV_MivoMatSelectionHold::Forget(const CQV_MivoControlMatUI* mat)
{
    std::vector<CQV_MivoControlMatUI*>& due = SelectionRepaintsDue();
    if (!due.empty())
        due.erase(std::remove(due.begin(), due.end(), mat), due.end());
}

void CQV_MivoControlMatUI::LiftSelectionFromScene()
{
    CQV_MivoPage* page = GetPage();
    if (!page || !IsScenePictureCurrent() || m_bLifted) {
        ComposeScene(m_GfxObjects, 2);
        return;
    }
    CQV_Rect<double> box;
    bool any = false;
    for (const CQV_MivoMatSceneIndex::Unit& u : m_SceneIndex.Units()) {
        if (!UnitSelected(u.object))
            continue;
        if (!any)
            box = u.box;
        else
            box = CQV_Rect<double>(std::min(box.left, u.box.left), std::min(box.top, u.box.top),
                                   std::max(box.right, u.box.right), std::max(box.bottom, u.box.bottom));
        any = true;
    }
    if (!any)
        return;
    m_LiftedRect = ViewRectOfUnits(box);
    RedrawSceneRects({m_LiftedRect}, 2);
    m_bLifted = true;
    m_GfxObjects.DrawContext(m_GfxOffscreen, 0, 0);
    DrawRulerOverlay(false);
}

cairo_surface_t* CQV_MivoControlMatUI::CopyImageSurface(cairo_surface_t* s)
{
    if (!s || cairo_surface_get_type(s) != CAIRO_SURFACE_TYPE_IMAGE)
        return nullptr;
    cairo_surface_flush(s);
    cairo_surface_t* copy = cairo_image_surface_create(cairo_image_surface_get_format(s), cairo_image_surface_get_width(s),
                                                       cairo_image_surface_get_height(s));
    if (cairo_surface_status(copy) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(copy);
        return nullptr;
    }
    cairo_t* cr = cairo_create(copy);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(copy);
    return copy;
}
