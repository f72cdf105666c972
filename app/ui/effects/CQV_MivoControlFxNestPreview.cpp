/*
 * Paints the visible part of the mat, its rulers and the objects into an offscreen context the
 * size of the view, which the view then copies. Scrolling, resizing, zooming and new objects come
 * down to Render, which reads the current view size, scroll position and document mat and repaints
 * the whole picture; Redraw or Blit then shows it. One flag stops Render from re-entering itself,
 * another holds the picture still while the objects must not be read. Heavy fills and strokes go
 * to a worker helper, whose callback renders once more when a result is ready. The mat size must
 * be set before a zoom is computed, since the fit is taken from the mat rectangle.
 */
#include "app/ui/effects/CQV_MivoControlFxNestPreview.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"
#include "app/ui/canvas/CQV_MivoMatHeavyStrokes.h"
#include "app/ui/effects/CQV_MivoFxDialog_Nest.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/graphics/CQV_FontDesc.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"

namespace {
constexpr uint32_t kNestPreviewGrey = 0x777777;
constexpr uint32_t kNestPreviewWhite = 0xFFFFFF;
constexpr uint32_t kNestRulerColour = 0xDDDDDD;
constexpr uint64_t kNestPreviewDrawFlags = 7;
constexpr unsigned long kNestPreviewSkippedText = 26801;
// Past these the drawing library takes minutes or never returns: such shapes are left
// out of the preview (the nesting refuses them itself). Document units, and points of
// one object with all its children.
constexpr double kNestPreviewMaxCoordinate = 1.0e7;
constexpr int64_t kNestPreviewMaxPoints = 200000;

// NaN and infinity are caught by isfinite, because a NaN would pass the comparison with the limit.
// A coordinate of exactly the limit still counts as drawable.
bool NestPreviewBoundsDrawable(const CQV_MivoObject* o)
{
    const CQV_Rect<double>& b = o->m_Bounds;
    for (double v : {b.left, b.top, b.right, b.bottom})
        if (!std::isfinite(v) || std::fabs(v) > kNestPreviewMaxCoordinate)
            return false;
    return true;
}

// The points of the object and its children, counted up to just past the limit.
int64_t NestPreviewPoints(const CQV_MivoObject* o, int64_t counted)
{
    // The running total is handed down and back through the recursion, so the walk stops at the
    // first subpath that passes the limit. A result above the limit therefore only means too many
    // and is not the true count.
    for (const CQV_MivoSubPath* sub : o->m_PathList.SubPaths()) {
        counted += int64_t(sub->m_Points.size());
        if (counted > kNestPreviewMaxPoints)
            return counted;
    }
    for (const CQV_MivoObject* c : o->m_Children) {
        counted = NestPreviewPoints(c, counted);
        if (counted > kNestPreviewMaxPoints)
            return counted;
    }
    return counted;
}
} // namespace

CQV_MivoControlFxNestPreview::CQV_MivoControlFxNestPreview(CQV_MivoFxDialog_Nest* pDialog)
    : m_pDialog(pDialog),
      // An outline drawn on a worker shows with the next picture.
      m_pHeavyStrokes(std::make_unique<CQV_MivoMatHeavyStrokes>([this](const CQV_Rect<long>&) {
          // A result that arrives while frozen or in the middle of a render draws nothing here; a
          // later Render has to pick it up.
          if (!m_bFrozen && !m_bRendering) {
              Render(kRenderKeepZoom);
              Blit();
          }
      }))
{
}

// The helper goes before the other members, since its callback renders through this object.
CQV_MivoControlFxNestPreview::~CQV_MivoControlFxNestPreview() { m_pHeavyStrokes.reset(); }

size_t CQV_MivoControlFxNestPreview::GetPendingPaintCount() const { return m_pHeavyStrokes->GetPendingCount(); }

bool CQV_MivoControlFxNestPreview::Attach(QV_NATIVE_VIEW view)
{
    return view != nullptr && QV_AttachFxNestPreviewView(this, view);
}

CQV_MivoData* CQV_MivoControlFxNestPreview::Document() const
{
    // Null without a dialog, workspace or current document. The mat then keeps the 12 by 12 inches
    // preset in SetMatSizeFromDocument and is not turned.
    return m_pDialog && m_pDialog->m_pWorkspace ? m_pDialog->m_pWorkspace->GetCurrentData() : nullptr;
}

void CQV_MivoControlFxNestPreview::SetMatSizeFromDocument()
{
    double h = 12.0, w = 12.0;
    if (CQV_MivoData* document = Document())
        document->GetMatHeightWidth(&h, &w);
    SetMatSize(h, w);
}

bool CQV_MivoControlFxNestPreview::OnCreate(uint64_t, int64_t, int64_t)
{
    SetMatSizeFromDocument();
    int64_t x = 0, y = 0;
    // Needs the mat rectangle set just above. The zoom is stored before ScrollTo, which sizes the
    // scrolled document and renders with it.
    m_fZoom = ComputeZoom(kZoomPage, &x, &y);
    ScrollTo(x, y);
    return true;
}

void CQV_MivoControlFxNestPreview::GetContentSize(double* pWidth, double* pHeight) const
{
    // The grey margin and the mat grow with the zoom, the border stays in pixels. A 12 inch mat at
    // zoom 1 gives 96 + 40 + 1152 = 1288; at zoom 0.5 it gives 48 + 40 + 576 = 664.
    if (pWidth)
        *pWidth = 96 * m_fMarginX * m_fZoom + 2 * kBorder + (m_MatRect.right - m_MatRect.left) * m_fZoom;
    if (pHeight)
        *pHeight = 96 * m_fMarginY * m_fZoom + 2 * kBorder + (m_MatRect.bottom - m_MatRect.top) * m_fZoom;
}

CQV_Rect<double> CQV_MivoControlFxNestPreview::SetMatSize(double first, double second)
{
    CQV_MivoData* document = Document();
    // Orientation 1 swaps the two extents. A height of 12 and a width of 24 then become a mat 12
    // wide and 24 high, with m_MatRect running from 96 to 1248 across and from 96 to 2400 down.
    const bool vertical = document && document->m_Orientation == 1;
    m_fMatWidth = vertical ? first : second;
    m_fMatHeight = vertical ? second : first;
    m_MatRect.left = 96 * m_fMarginX;
    m_MatRect.top = 96 * m_fMarginY;
    m_MatRect.right = m_MatRect.left + 96 * m_fMatWidth;
    m_MatRect.bottom = m_MatRect.top + 96 * m_fMatHeight;
    // Unlike GetContentSize, this leaves out the grey margin and the zoom.
    m_ContentRect = CQV_Rect<double>(0, 0, 2 * kBorder + 96 * m_fMatWidth, 2 * kBorder + 96 * m_fMatHeight);
    return m_ContentRect;
}

void CQV_MivoControlFxNestPreview::ScrollTo(int64_t x, int64_t y)
{
    // The document grows with the zoom before the position is clamped to it.
    if (m_pScrollView)
        m_pScrollView->ResizeAndScrollTo(x, y);
    Render(kRenderKeepZoom);
    Redraw();
}

void CQV_MivoControlFxNestPreview::OnScroll(double, double)
{
    // Flag 0 refits the zoom only if the visible size has changed as well; a plain scroll keeps
    // it.
    Render(0);
    Blit();
}

void CQV_MivoControlFxNestPreview::OnScrolled(int64_t, int64_t)
{
    Render(kRenderKeepZoom);
    Redraw();
}

void CQV_MivoControlFxNestPreview::OnSizeChanged()
{
    if (m_pScrollView)
        m_pScrollView->UpdateDocumentSize();
    Render(0);
    Redraw();
}

void CQV_MivoControlFxNestPreview::SetObjects(const std::vector<CQV_MivoObject*>& objects, bool redraw)
{
    // GetObjects hands out this very list, so a caller may pass it back. Only the pointers are
    // copied: the objects must stay alive as long as they are listed, because each unfrozen render
    // reads them.
    if (&objects != &m_vObjects)
        m_vObjects = objects;
    Render(kRenderKeepZoom);
    if (redraw)
        Redraw();
}

// Returns the zoom without storing it. The scroll outputs are written only by the kinds that
// choose a position; for the others the caller's values stay, which lets Zoom keep the current
// scroll position when fitting the width.
double CQV_MivoControlFxNestPreview::ComputeZoom(int kind, int64_t* pScrollX, int64_t* pScrollY)
{
    QV_RECT visible;
    GetVisibleRect(&visible);
    const double vw = double(visible.Width()), vh = double(visible.Height());
    const double matW = m_MatRect.right - m_MatRect.left, matH = m_MatRect.bottom - m_MatRect.top;
    double zoom = m_fZoom;
    switch (kind) {
    case kZoomFitWidth: zoom = (vw - 2 * kBorder) / (96 * m_fMarginX + matW); break;
    case kZoomObjects: {
        CQV_Rect<double> b;
        // Without objects, or with bounds of no width or height, the current zoom and the caller's
        // scroll position are kept.
        if (!Mivo_GetObjectsBounds(m_vObjects, b))
            return m_fZoom;
        const double bw = (b.right - b.left) * 96, bh = (b.bottom - b.top) * 96;
        if (bw <= 0 || bh <= 0)
            return m_fZoom;
        // The bounds come in inches, hence the factor 96. Objects 2 by 1 inches in an 800 by 600
        // view give min(760 / 192, 560 / 96), about 3.96.
        zoom = std::min((vw - 40) / bw, (vh - 40) / bh);
        if (pScrollX)
            *pScrollX = int64_t((b.left * 96 + 96 * m_fMarginX) * zoom);
        if (pScrollY)
            *pScrollY = int64_t((b.top * 96 + 96 * m_fMarginY) * zoom);
        break;
    }
    case kZoomPage:
        // The tighter side decides. An 800 by 600 view and a 1152 unit square mat give min(770 /
        // 1152, 570 / 1152) - 0.02, about 0.475. The scroll position of 45 then hides the grey
        // margin, so the mat's corner lands about 20 pixels into the view, clear of the 16 pixel
        // rulers.
        zoom = std::min((vw - 20 - 10) / matW, (vh - 20 - 10) / matH) - 0.02;
        if (pScrollX)
            *pScrollX = int64_t(96 * m_fMarginX * zoom);
        if (pScrollY)
            *pScrollY = int64_t(96 * m_fMarginY * zoom);
        break;
    case kZoomActual:
        zoom = 1;
        if (pScrollX)
            *pScrollX = 0;
        if (pScrollY)
            *pScrollY = 0;
        break;
    default: zoom = 1; break;
    }
    // A view without size (not yet laid out) keeps a drawable zoom.
    if (!std::isfinite(zoom) || zoom < 0.1)
        zoom = 0.1;
    return zoom;
}

void CQV_MivoControlFxNestPreview::Zoom(int kind, double step)
{
    // A fit still waiting for its scroll position is dropped, or the next render would scroll away
    // from the position chosen here.
    m_nPendingScrollTries = 0;
    int64_t x = 0, y = 0;
    GetScrollPos(&x, &y);
    if (kind == kZoomOut || kind == kZoomIn) {
        const double zoom = kind == kZoomOut ? std::max(0.1, m_fZoom - step) : m_fZoom + step;
        // The scroll position is scaled with the zoom: 100 at zoom 0.5 becomes 150 at 0.75. The
        // old m_fZoom is needed for this, so it is replaced only afterwards. The step counts for
        // zooming in and out alone.
        x = int64_t(double(x) / m_fZoom * zoom);
        y = int64_t(double(y) / m_fZoom * zoom);
        m_fZoom = zoom;
    } else {
        m_fZoom = ComputeZoom(kind, &x, &y);
    }
    ScrollTo(x, y);
}

void CQV_MivoControlFxNestPreview::Render(int flags)
{
    // Scrolling from inside a render comes back here; one pass does it all.
    if (m_bRendering || m_bFrozen)
        return;
    m_bRendering = true;
    m_pHeavyStrokes->BeginDrawing();
    QV_RECT visible;
    GetVisibleRect(&visible);
    const long vw = long(visible.Width()), vh = long(visible.Height());
    if (vw > 0 && vh > 0 && (!m_pContext || m_ContextSize.x != vw || m_ContextSize.y != vh)) {
        // The new context replaces the old one only once it has been created. After a failure the
        // old picture and m_ContextSize stay, so the next render tries again.
        auto context = std::make_unique<CQV_MivoGfxContext>();
        if (context->Create(vw, vh, QV_GFX_KIND_VIEW_RGB)) {
            m_pContext = std::move(context);
            m_ContextSize = CQV_Point<long>(vw, vh);
            SetMatSizeFromDocument();
            if (!(flags & kRenderKeepZoom)) {
                // A new size shows the whole mat again, as a new window does.
                int64_t x = 0, y = 0;
                m_fZoom = ComputeZoom(kZoomPage, &x, &y);
                if (m_pScrollView)
                    m_pScrollView->ResizeAndScrollTo(x, y);
                m_PendingScroll = CQV_Point<int64_t>(x, y);
                m_nPendingScrollTries = 3;
            }
        }
    }
    // The counter bounds the retries: a position the scroll view never accepts is requested at
    // most three more times and then given up.
    if (m_nPendingScrollTries > 0 && m_pScrollView) {
        int64_t x = 0, y = 0;
        GetScrollPos(&x, &y);
        if (x == m_PendingScroll.x && y == m_PendingScroll.y) {
            m_nPendingScrollTries = 0;
        } else {
            --m_nPendingScrollTries;
            m_pScrollView->ResizeAndScrollTo(m_PendingScroll.x, m_PendingScroll.y);
        }
    }
    if (m_pContext) {
        int64_t sx = 0, sy = 0;
        GetScrollPos(&sx, &sy);
        SetMatSizeFromDocument();
        CQV_MivoGfxContext& g = *m_pContext;
        g.Clear(kNestPreviewGrey);
        g.SaveState();
        // Moving before scaling keeps the border and the scroll position in view pixels, whatever
        // the zoom.
        g.Translate(kBorder - double(sx), kBorder - double(sy));
        g.Scale(m_fZoom, m_fZoom);
        g.FillRect(m_MatRect, kNestPreviewWhite);
        g.RestoreState();
        g.SaveState();
        g.Translate(kBorder - double(sx), kBorder - double(sy));
        g.Scale(m_fZoom, m_fZoom);
        // Object coordinates start at the mat's corner, so the origin moves there, now in unscaled
        // units.
        g.Translate(m_MatRect.left, m_MatRect.top);
        DrawObjects(g);
        g.RestoreState();
        // The rulers come after the objects to cover what reaches under them, and the note comes
        // last to stay readable. Both use view pixels, which is why the state is restored first.
        DrawRulers(g, CQV_Rect<long>(0, 0, vw, vh));
        DrawSkippedNote(g, CQV_Rect<long>(0, 0, vw, vh));
    }
    m_bRendering = false;
}

void CQV_MivoControlFxNestPreview::DrawObjects(CQV_MivoGfxContext& g)
{
    // Counted afresh for each drawing, so the note goes away once every shape can be drawn.
    m_nSkipped = 0;
    for (CQV_MivoObject* o : m_vObjects)
        if (o)
            DrawObject(g, o);
}

void CQV_MivoControlFxNestPreview::DrawObject(CQV_MivoGfxContext& g, CQV_MivoObject* o)
{
    if (!o->IsVisible())
        return;
    // The bounds are tested first, so the points of an object out of range are not counted.
    if (NestPreviewBoundsDrawable(o) && NestPreviewPoints(o, 0) <= kNestPreviewMaxPoints) {
        // A fill or stroke that would hold the window goes to a worker; each of an
        // object's (a group has them for each shape) keeps a picture of its own.
        const long w = m_ContextSize.x, h = m_ContextSize.y;
        // The shift gives each id 1048576 slots of its own: id 3 starts at 3145728. Slots are
        // handed out in drawing order, so an unchanged object gets the same numbers at the next
        // render.
        uint64_t slot = uint64_t(o->m_UniqueId) << 20;
        g.SetPaintTaker([&](cairo_t* cr, bool bFill) { return m_pHeavyStrokes->Take(cr, slot++, w, h, bFill); });
        o->Draw(g, kNestPreviewDrawFlags, nullptr, nullptr);
        // The taker refers to local variables of this block and must be removed before they go out
        // of scope.
        g.SetPaintTaker(nullptr);
        return;
    }
    // A layer or group is drawn child by child, so that one shape out of reach hides
    // only itself; a clip group shows only whole.
    if (o->m_Children.empty() || o->m_Clip != 0) {
        // A clip group counts as one skipped shape, however many children it has.
        ++m_nSkipped;
        return;
    }
    for (CQV_MivoObject* c : o->m_Children)
        DrawObject(g, c);
}

void CQV_MivoControlFxNestPreview::DrawSkippedNote(CQV_MivoGfxContext& g, const CQV_Rect<long>& rect)
{
    if (m_nSkipped == 0)
        return;
    CQV_String text;
    if (!text.LoadString(kNestPreviewSkippedText) || !text.GetString())
        return;
    const long band = long(kRulerThickness);
    const CQV_Rect<long> box(rect.left + band + 4, rect.top + band + 4, rect.right - 4, rect.top + band + 40);
    g.FillRect(box, kNestPreviewWhite);
    g.SetColor(0);
    g.DrawTextInRect(text.GetString(), CQV_Rect<long>(box.left + 4, box.top + 2, box.right - 4, box.bottom - 2), 0);
}

void CQV_MivoControlFxNestPreview::DrawRulers(CQV_MivoGfxContext& g, const CQV_Rect<long>& rect)
{
    int64_t sx = 0, sy = 0;
    GetScrollPos(&sx, &sy);
    const long band = long(kRulerThickness);
    const double inch = 96 * m_fZoom;
    CQV_FontDesc font;
    font.SetSize(8);
    g.SetFont(font);
    g.SetLineWidth(1);
    g.FillRect(CQV_Rect<long>(rect.left, rect.top, rect.right, rect.top + band), kNestRulerColour);
    g.SetColor(0);
    char label[24];
    // The small addition keeps the last mark when rounding leaves a 12 inch mat at 11.9999999999.
    // Such a mat gets marks 0 to 12.
    for (int i = 0; i <= int(std::floor(m_fMatWidth + 1e-9)); ++i) {
        // Same mapping as in Render, with the half pixel centring a one pixel line on a pixel when
        // the position is whole. At zoom 1, unscrolled, mark 0 is at 20 + 96 + 0.5 = 116.5.
        const double x = kBorder - double(sx) + inch * (m_fMarginX + i) + 0.5;
        g.MoveTo(x, 12);
        g.LineTo(x, 16);
        std::snprintf(label, sizeof label, "%d", i);
        g.DrawTextInRect(label, CQV_Rect<long>(long(x - inch / 2), 0, long(x + inch / 2), 10), 1);
    }
    g.Stroke();
    g.FillRect(CQV_Rect<long>(rect.left, rect.top, rect.left + band, rect.bottom), kNestRulerColour);
    g.SetColor(0);
    for (int i = 0; i <= int(std::floor(m_fMatHeight + 1e-9)); ++i) {
        const double y = kBorder - double(sy) + inch * (m_fMarginY + i);
        std::snprintf(label, sizeof label, "%d", i);
        g.DrawTextInRect(label, CQV_Rect<long>(0, long(y - 4), 10, long(y + 4)), 2);
        g.MoveTo(12, y + 0.5);
        g.LineTo(16, y + 0.5);
    }
    g.Stroke();
    // Covers labels of either ruler that have scrolled into the shared corner.
    g.FillRect(CQV_Rect<long>(0, 0, band, band), kNestRulerColour);
    g.FrameRect(CQV_Rect<long>(rect.left, rect.top, rect.right, rect.top + band), 0u);
    g.FrameRect(CQV_Rect<long>(rect.left, rect.top, rect.left + band, rect.bottom), 0u);
}
