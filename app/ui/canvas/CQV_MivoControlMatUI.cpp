/*
 * Keeps the layout, zoom, scroll, tools and pointer input of one mat view, with the document
 * measured in inches and the view in pixels. SetMatSize derives margins, origin and grid from the
 * zoom, recreates the drawing layers and, when asked, repaints through ShowViewChange; a change
 * made of several steps is held between BeginViewChange and EndViewChange so that it shows once.
 * Pointer and gesture events go to m_pCurrentTool, apart from presses in a ruler, which run the
 * guide states 27 to 30 here. Temporary tools sit on a stack of ids above a base tool, and
 * ReturnToBaseTool unwinds it on mouse up. While a cut preview is shown, no event reaches a tool.
 */
#include "app/ui/canvas/CQV_MivoControlMatUI.h"
#include "app/ui/canvas/CQV_MivoMatSelectionHold.h"

#include <algorithm>
#include <cmath>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoGuideline.h"
#include "app/ui/canvas/Mivo_CanvasHooks.h"
#include "app/ui/host/CQV_MivoWorkspaceHost.h"
#include "toolkit/ui/QV_MeasureUnit.h"

namespace {
// Document coordinates are inches, and this factor times m_Zoom turns them into pixels.
// CalcExtentAtZoom1 and GetFitZoom write the same 96 as a literal, so all of them have to change
// together.
constexpr double kPixelsPerInch = 96.0;

// A tool needs a row here as well as a case in GetTool: without the row SetTool leaves the current
// tool object and the cursor as they were.
struct MatToolRow {
    int id;
    int cursor;
    int textMode;
};

// Tool id, cursor id and text mode of every tool SetTool selects.
constexpr MatToolRow kMatToolRows[] = {
    {0, 1, 0},   {1, 2, 0},   {2, 21, 1},  {3, 22, 1},  {4, 23, 1},  {6, 25, 0},  {7, 26, 0},
    {8, 12, 0},  {9, 11, 3},  {10, 1, 0},  {11, 5, 0},  {13, 27, 0}, {14, 5, 0},  {15, 5, 0},
    {16, 5, 0},  {17, 5, 0},  {18, 5, 0},  {19, 5, 0},  {20, 1, 0},  {21, 5, 0},  {22, 5, 0},
    {23, 5, 0},  {25, 5, 0},  {26, 5, 0},  {27, 5, 0},  {28, 5, 0},  {29, 24, 1}, {30, 5, 0},
};

// Ids 5, 12 and 24 have no row, so a null result is a normal answer that the caller has to handle.
const MatToolRow* FindToolRow(int id)
{
    for (const MatToolRow& row : kMatToolRows)
        if (row.id == id)
            return &row;
    return nullptr;
}

// Grip icons of each handle style, in grip-position order.
constexpr int32_t kHandleStyleIcons[3][8] = {
    {0, 2, 7, 1, 4, 6, 5, 3},
    {8, 9, 10, 11, 4, 12, 5, 3},
    {13, 15, 7, 16, 17, 6, 18, 14},
};

// All four edges count as inside, so a rectangle from 0 to 20 also takes the point at 20.
bool InRect(const CQV_Rect<long>& r, long x, long y) { return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom; }
} // namespace

// The tools are members that are handed this object before its body has run. The arrow is made
// current at once, so m_pCurrentTool points at a tool even before the first SetTool.
CQV_MivoControlMatUI::CQV_MivoControlMatUI(CQV_MivoWorkspaceHost* workspace)
    : m_pWorkspace(workspace), m_ToolArrow(this), m_ToolArrowNode(this), m_ToolDraw(this), m_ToolText(this),
      m_ToolTextVert(this), m_ToolTextPath(this), m_ToolZoom(this), m_ToolZoomOut(this), m_ToolHand(this),
      m_ToolTextArch(this), m_ToolEyeDropper(this), m_ToolDrawFreehand(this), m_ToolDrawBrush(this),
      m_ToolErase(this), m_ToolRuler(this), m_ToolCrop(this), m_ToolGradient(this), m_ToolDistort(this),
      m_ToolSelectLasso(this), m_ToolShapeRect(this), m_ToolShapeCircle(this), m_ToolShapePolygon(this),
      m_ToolShapeStar(this), m_ToolShapeTriangle(this), m_ToolShapeSpiral(this), m_ToolShapeRectRounded(this),
      m_ToolCut(this), m_ToolStencilBridge(this)
{
    m_pCurrentTool = &m_ToolArrow;
    m_TrackState.m_pWorkspace = workspace;
    SetHandleStyle(0);
    // A stroke drawn on a worker is shown by drawing its area again, as any edit is.
    m_pHeavyStrokes = std::make_unique<CQV_MivoMatHeavyStrokes>([this](const CQV_Rect<long>& rect) {
        // The redraw is skipped when the scene picture is out of date, because the next full
        // repaint covers the area anyway, and while m_bLifted is set.
        if (IsScenePictureCurrent() && !m_bLifted) {
            RedrawSceneRects({rect}, 255);
            ShowObjectsLayer(true);
        }
    });
    m_pHeavyHover = std::make_unique<CQV_MivoMatHeavyStrokes>([this](const CQV_Rect<long>&) {
        CQV_MivoObject* object = m_pHoverShown;
        // The outline may be finished after the pointer has moved on, a drag has begun or the
        // object has left the page. It is drawn only if the same object is still hovered and still
        // held; resetting m_pHoverOutline first makes ShowHoverOutline start without the earlier
        // one.
        if (object && object == m_pHoverObject && m_DragState == 0 && HoldsObject(object)) {
            m_pHoverOutline.reset();
            ShowHoverOutline(object, m_nHoverShownFlags, m_HoverShownColour);
        }
    });
    m_pHeavyPreview = std::make_unique<CQV_MivoMatHeavyStrokes>([this](const CQV_Rect<long>&) {
        if (m_bCutPreview)
            ShowCutPreview(m_CutPreviewLayouts[0], m_CutPreviewLayouts[1], uint64_t(m_CutPreviewFlags));
    });
}

void Mivo_InstallLiveKeyHook() { g_MivoLiveKeyQuery = &QV_IsLiveKeyDown; }

// The three stroke helpers hold callbacks that capture this object, so they go first, while the
// members those callbacks read still exist. The bridge is deleted only if it is owned; a borrowed
// one is just let go.
CQV_MivoControlMatUI::~CQV_MivoControlMatUI()
{
    CQV_MivoMatSelectionHold::Forget(this);
    m_pHeavyStrokes.reset();
    m_pHeavyHover.reset();
    m_pHeavyPreview.reset();
    if (m_pKeptPicture)
        cairo_surface_destroy(m_pKeptPicture);
    if (m_bOwnsView)
        delete m_pView;
    m_pView = nullptr;
}

void CQV_MivoControlMatUI::OnViewDestroyed()
{
    // The bridge stays behind without its view: it goes now.
    CQV_MivoMatViewBridge* bridge = m_bOwnsView ? m_pView : nullptr;
    // The pointer and the ownership flag are cleared before the delete, so the destructor can't
    // delete the bridge a second time and a call arriving during the delete finds no view.
    m_pView = nullptr;
    m_bOwnsView = false;
    delete bridge;
    m_TrackState.m_pView = nullptr;
}

// The bridge created here belongs to this object, hence the true passed on. On failure nothing has
// changed and an earlier bridge stays attached.
bool CQV_MivoControlMatUI::Attach(QV_NATIVE_VIEW view)
{
    CQV_MivoMatViewBridge* bridge = QV_CreateMatView(view, this);
    if (!bridge)
        return false;
    AttachBridge(bridge, true);
    return true;
}

// Replaces the bridge and takes ownership only if owned is true. The client size is read after
// m_pView is set, since GetClientRect asks the bridge for it.
void CQV_MivoControlMatUI::AttachBridge(CQV_MivoMatViewBridge* bridge, bool owned)
{
    // Attaching the bridge that is already in place must not delete it, so that case only updates
    // the ownership flag.
    if (m_bOwnsView && m_pView != bridge)
        delete m_pView;
    m_pView = bridge;
    m_bOwnsView = owned;
    m_TrackState.m_pView = bridge;
    QV_RECT client;
    GetClientRect(&client);
    m_ClientWidth = client.Width();
    m_ClientHeight = client.Height();
    // Flag 1 without 4 lays out the mat and creates the layers but paints nothing yet.
    SetMatSize(1, 12.0, 6.0);
}

// The mat is laid out without flag 4 and the material then set with it, so the first painting
// happens once, after both sizes are known.
bool CQV_MivoControlMatUI::OnCreate(uint64_t, int64_t, int64_t)
{
    m_TrackState.m_pView = m_pView;
    QV_RECT client;
    GetClientRect(&client);
    m_ClientWidth = client.Width();
    m_ClientHeight = client.Height();
    LoadContextMenus();
    m_bShowRulers = true;
    CQV_MivoData* document = GetDocument();
    const unsigned f = document && document->m_Orientation == 1 ? 2 : 1;
    SetMatSize(f, 12.0, 6.0);
    SetMaterialSize(f | 4, 12.0, 6.0);
    return true;
}

CQV_MivoData* CQV_MivoControlMatUI::GetDocument() const
{
    return m_pWorkspace ? m_pWorkspace->GetCurrentData() : nullptr;
}

CQV_MivoPage* CQV_MivoControlMatUI::GetPage() const { return m_pWorkspace ? m_pWorkspace->GetCurrentPage() : nullptr; }

// ---------------------------------------------------------------- geometry

void CQV_MivoControlMatUI::GetClientRect(QV_RECT* r)
{
    // Without a view the caller's rectangle is left as it was, so the result then depends on what
    // QV_RECT starts with.
    if (!m_pView || !r)
        return;
    long w = 0, h = 0;
    m_pView->GetClientSize(&w, &h);
    *r = QV_RECT(0, 0, w, h);
}

// m_Extent covers grid, margins and padding but not the ruler bands, which are added on both
// sides. At zoom 1 a 12 inch wide grid gives 1256 + 2 * 36 = 1328 pixels.
void CQV_MivoControlMatUI::GetContentSize(long* w, long* h) const
{
    *w = m_Extent.Width() + 2 * m_RulerBandWidth;
    *h = m_Extent.Height() + 2 * m_RulerBandHeight;
}

void CQV_MivoControlMatUI::GetContentSize(double* w, double* h) const
{
    long lw = 0, lh = 0;
    GetContentSize(&lw, &lh);
    *w = double(lw);
    *h = double(lh);
}

// The range is how far the content exceeds the client, and 0 when it fits: 1328 pixels of content
// in an 800 pixel client leave 528 to scroll.
void CQV_MivoControlMatUI::GetScrollRange(long* w, long* h)
{
    long cw = 0, ch = 0;
    GetContentSize(&cw, &ch);
    QV_RECT client;
    GetClientRect(&client);
    *w = std::max<long>(0, cw - long(client.Width()));
    *h = std::max<long>(0, ch - long(client.Height()));
}

void CQV_MivoControlMatUI::GetLastMousePoint(long* x, long* y) const
{
    *x = m_LastMouseX;
    *y = m_LastMouseY;
}

void CQV_MivoControlMatUI::GetMouseDocPoint(double* x, double* y) const
{
    ViewToDocument(x, y, double(m_LastMouseX), double(m_LastMouseY));
}

// Multiplies inches into the document's unit. Inches are used for other unit values and when there
// is no document.
double CQV_MivoControlMatUI::GetUnitFactor() const
{
    CQV_MivoData* document = GetDocument();
    switch (document ? document->m_Units : 0) {
    case 1:
        return qv_measure_unit::kMmPerInch;
    case 2:
        return qv_measure_unit::kCmPerInch;
    default:
        return 1.0;
    }
}

// Converts the client's two corners to inches and compares there, edges included. The area under
// the rulers counts as visible.
bool CQV_MivoControlMatUI::IsDocPointVisible(double x, double y)
{
    QV_RECT client;
    GetClientRect(&client);
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    ViewToDocument(&x0, &y0, 0, 0);
    ViewToDocument(&x1, &y1, double(client.Width()), double(client.Height()));
    return x >= x0 && x <= x1 && y >= y0 && y <= y1;
}

void CQV_MivoControlMatUI::GetViewCenterPoint(double* x, double* y)
{
    QV_RECT client;
    GetClientRect(&client);
    ViewToDocument(x, y, double(client.Width() / 2), double(client.Height() / 2));
}

// An axis on which the grid runs past the client uses the middle of the client, otherwise the
// middle of the grid. At zoom 1 with the origin at 88, a 12 inch grid ends at 1240; in an 800
// pixel client that gives pixel 400, or (400 - 88) / 96 = 3.25 inches when not scrolled.
void CQV_MivoControlMatUI::GetMatCenterPoint(double* x, double* y)
{
    QV_RECT client;
    GetClientRect(&client);
    const double p = kPixelsPerInch * m_Zoom;
    const double gw = double(m_GridWidth) * p, gh = double(m_GridHeight) * p;
    const double vx = double(m_OriginX) + gw > double(client.Width()) ? double(client.Width() / 2)
                                                                      : double(m_OriginX) + gw / 2;
    const double vy = double(m_OriginY) + gh > double(client.Height()) ? double(client.Height() / 2)
                                                                       : double(m_OriginY) + gh / 2;
    ViewToDocument(x, y, vx, vy);
}

void CQV_MivoControlMatUI::GetMatQuarterPoint(double* x, double* y)
{
    QV_RECT client;
    GetClientRect(&client);
    const double p = kPixelsPerInch * m_Zoom;
    const double gw = double(m_GridWidth) * p, gh = double(m_GridHeight) * p;
    double vx = double(m_OriginX) + gw > double(client.Width()) ? double(client.Width() / 4)
                                                                : double(m_OriginX) + gw / 4;
    double vy = double(m_OriginY) + gh > double(client.Height()) ? double(client.Height() / 4)
                                                                 : double(m_OriginY) + gh / 4;
    // In a narrow client a quarter can fall left of the grid: 400 / 4 = 100 pixels is barely past
    // an origin of 88, so 88 + 0.3 * 96 = 116.8 is used instead.
    vx = std::max(vx, double(m_OriginX) + 0.3 * p);
    vy = std::max(vy, double(m_OriginY) + 0.3 * p);
    ViewToDocument(x, y, vx, vy);
}

// The point is written in both cases; the result only tells whether it lies on the grid, edges
// included.
bool CQV_MivoControlMatUI::ViewToDocumentInMat(double* x, double* y, double vx, double vy) const
{
    ViewToDocument(x, y, vx, vy);
    return *x >= 0 && *x <= double(m_GridWidth) && *y >= 0 && *y <= double(m_GridHeight);
}

// Returns false without a page and then leaves the rectangle untouched, so callers must test the
// result before using it.
bool CQV_MivoControlMatUI::GetSelectionBounds(CQV_Rect<double>* r) const
{
    CQV_MivoPage* page = GetPage();
    if (!page)
        return false;
    page->m_Selection.GetBounds(*r, 0);
    return true;
}

bool CQV_MivoControlMatUI::GetSelectionViewRect(CQV_Rect<long>* r) const
{
    CQV_Rect<double> inches;
    if (!GetSelectionBounds(&inches))
        return false;
    DocumentRectToView(inches, r);
    return true;
}

// ---------------------------------------------------------------- conversions

void CQV_MivoControlMatUI::ViewToDocument(double* x, double* y, double vx, double vy) const
{
    *x = (double(m_ScrollX) + vx - double(m_OriginX)) / m_Zoom / kPixelsPerInch;
    *y = (double(m_ScrollY) + vy - double(m_OriginY)) / m_Zoom / kPixelsPerInch;
}

// The inverse of ViewToDocument. At zoom 1 with the origin at 88 and no scroll, 1 inch lands on
// pixel 184, and pixel 184 goes back to (184 - 88) / 96 = 1 inch. The way back divides by m_Zoom,
// so the zoom must not be 0.
void CQV_MivoControlMatUI::DocumentToView(double* vx, double* vy, double x, double y) const
{
    *vx = x * kPixelsPerInch * m_Zoom + double(m_OriginX) - double(m_ScrollX);
    *vy = y * kPixelsPerInch * m_Zoom + double(m_OriginY) - double(m_ScrollY);
}

namespace {

// A view coordinate in whole pixels. One far off the mat (a damaged or hostile shape's
// point at 1e300) stays at a distance a long holds instead of overflowing it.
long ViewPixel(double v)
{
    constexpr double kFar = 1e15;
    // A NaN fails both comparisons and comes out as -1e15, so it never reaches the cast, where its
    // result would be undefined.
    return v > kFar ? long(kFar) : v > -kFar ? long(v) : long(-kFar);
}

} // namespace

// Takes inches and passes each edge through ViewPixel, because shape bounds can hold extreme
// values.
void CQV_MivoControlMatUI::DocumentRectToView(const CQV_Rect<double>& r, CQV_Rect<long>* view) const
{
    const double p = kPixelsPerInch * m_Zoom;
    const double ox = double(m_OriginX - m_ScrollX), oy = double(m_OriginY - m_ScrollY);
    *view = CQV_Rect<long>(ViewPixel(r.left * p + ox), ViewPixel(r.top * p + oy), ViewPixel(r.right * p + ox),
                           ViewPixel(r.bottom * p + oy));
}

// Takes pixels at zoom 1 rather than inches, so only the zoom is applied and not the 96. The edges
// are cast directly, which expects coordinates that fit a long after scaling.
void CQV_MivoControlMatUI::UnitRectToView(const CQV_Rect<long>& r, CQV_Rect<long>* view) const
{
    const double ox = double(m_OriginX - m_ScrollX), oy = double(m_OriginY - m_ScrollY);
    *view = CQV_Rect<long>(long(double(r.left) * m_Zoom + ox), long(double(r.top) * m_Zoom + oy),
                           long(double(r.right) * m_Zoom + ox), long(double(r.bottom) * m_Zoom + oy));
}

// ---------------------------------------------------------------- layout and zoom

unsigned CQV_MivoControlMatUI::OrientationFlags() const
{
    // Bit 1 means the mat as given, bit 2 turned, and bit 4 asks for a repaint. The result is 5 or
    // 6, so a layout made with these flags also paints.
    CQV_MivoData* document = GetDocument();
    return document && document->m_Orientation == 1 ? 6u : 5u;
}

// Every layer gets the client's size, except the ruler strips, which are only m_RulerThickness
// deep. The new layers don't hold the scene yet, so the flags describing it are reset and the
// caller has to see to a repaint.
void CQV_MivoControlMatUI::CreateLayers(long cw, long ch)
{
    m_bSceneValid = false;
    m_bLifted = false;
    m_GfxMat.Create(cw, ch, QV_GFX_KIND_ARGB32);
    m_GfxObjects.Create(cw, ch, QV_GFX_KIND_ARGB32);
    ResizeOffscreen(cw, ch);
    m_GfxPreview.Create(cw, ch, QV_GFX_KIND_ARGB32);
    m_GfxTool.Create(cw, ch, QV_GFX_KIND_ARGB32);
    m_GfxRulerH.Create(cw, long(m_RulerThickness), QV_GFX_KIND_ARGB32);
    m_GfxRulerV.Create(long(m_RulerThickness), ch, QV_GFX_KIND_ARGB32);
}

void CQV_MivoControlMatUI::ResizeOffscreen(long w, long h) { m_GfxOffscreen.Create(w, h, QV_GFX_KIND_ARGB32); }

// The central layout step, run on a change of zoom, mat size or orientation. Margins, padding and
// label size are set before SetGridSize, which builds the origin and extent from them. Flag 4 adds
// the repaint; without it the layers stay undrawn.
void CQV_MivoControlMatUI::SetMatSize(unsigned flags, double w, double h)
{
    m_MatWidth = w;
    m_MatHeight = h;
    m_RulerThickness = 20;
    m_bMatAsGiven = (flags & 1) != 0;
    // The band doesn't scale with the zoom, but the margins do. At zoom 1 the origin is 36 + 40 +
    // 12 = 88 pixels, at zoom 0.5 it is 36 + 20 + 6 = 62.
    m_RulerBandWidth = m_RulerBandHeight = m_RulerThickness + 16;
    m_MatShownWidth = m_bMatAsGiven ? w : h;
    m_MatShownHeight = m_bMatAsGiven ? h : w;
    m_TickLength = 6;
    m_MarginX = m_MarginY = int64_t(40 * m_Zoom);
    m_PadX = m_PadY = int64_t(12 * m_Zoom);
    m_LabelFontSize = int64_t(10 * m_Zoom);
    // A mat a little over a whole inch still shows that inch; 0.05 more shows the next.
    SetGridSize(long(m_MatShownWidth + 0.95), long(m_MatShownHeight + 0.95), &m_Extent);
    QV_RECT client;
    GetClientRect(&client);
    // The picture has to be kept before CreateLayers replaces the layers and clears m_bSceneValid.
    // During a held change BeginViewChange has already kept it.
    if ((flags & 4) && !m_nViewChangeHolds)
        KeepScenePicture();
    CreateLayers(long(client.Width()), long(client.Height()));
    if (flags & 4)
        ShowViewChange();
    // The content size changed with the zoom or the mat: the scroll view follows.
    if (m_pWorkspace)
        m_pWorkspace->UpdateScrollRange();
}

// Flag 2 swaps the shown sides while the stored width and height stay as given, so turning back
// needs no second swap. Flag 4 paints the mat first and then the objects over it.
void CQV_MivoControlMatUI::SetMaterialSize(unsigned flags, double w, double h)
{
    m_MaterialWidth = w;
    m_MaterialHeight = h;
    m_MaterialShownWidth = (flags & 2) ? h : w;
    m_MaterialShownHeight = (flags & 2) ? w : h;
    if (flags & 4) {
        DrawBrandMat(m_GfxMat);
        RepaintObjects();
    }
}

// Flag 4 is masked out of the first call so that only SetMatSize, once both sizes are right,
// paints.
void CQV_MivoControlMatUI::ApplyOrientation(unsigned flags)
{
    SetMaterialSize(flags & ~4u, m_MaterialWidth, m_MaterialHeight);
    SetMatSize(flags, m_MatWidth, m_MatHeight);
}

// With flag 4 the whole mat is laid out again from its stored size; without it only the rulers are
// drawn. The first argument is not used.
void CQV_MivoControlMatUI::RefreshMatLayout(unsigned long, unsigned flags)
{
    if (flags & 4) {
        SetMatSize(flags, m_MatWidth, m_MatHeight);
        return;
    }
    DrawRulers();
    DrawRulerOverlay(true);
}

// Sizes the grid in whole inches and derives the origin and both ruler strips from it. It relies
// on margins, padding and bands already matching m_Zoom, so SetMatSize sets those first.
void CQV_MivoControlMatUI::SetGridSize(long gw, long gh, CQV_Rect<long>* extent)
{
    const double p = kPixelsPerInch * m_Zoom;
    *extent = CQV_Rect<long>(0, 0, long(double(2 * m_MarginX) + double(gw) * p + double(2 * m_PadX)),
                             long(double(2 * m_MarginY) + double(gh) * p + double(2 * m_PadY)));
    m_GridWidth = gw;
    m_GridHeight = gh;
    m_OriginX = m_RulerBandWidth + m_MarginX + m_PadX;
    m_OriginY = m_RulerBandHeight + m_MarginY + m_PadY;
    QV_RECT client;
    GetClientRect(&client);
    m_OriginInWindowX = m_OriginX + client.left;
    m_OriginInWindowY = m_OriginY + client.top;
    // The origin is also handed to a setting outside this object and must follow each change of it
    // made here.
    Mivo_SetViewOrigin(m_OriginX, m_OriginY);
    m_RulerRectH = CQV_Rect<long>(0, 0, long(client.Width()), long(m_RulerThickness));
    m_RulerRectV = CQV_Rect<long>(0, 0, long(m_RulerThickness), long(client.Height()));
    m_GridRect = CQV_Rect<double>(0, 0, double(gw), double(gh));
}

void CQV_MivoControlMatUI::CalcExtentAtZoom1(long gw, long gh, CQV_Rect<long>* extent) const
{
    *extent = CQV_Rect<long>(0, 0, long(2 * m_MarginX + gw * 96 + 2 * m_PadX),
                             long(2 * m_MarginY + gh * 96 + 2 * m_PadY));
}

// The zoom and grid stay, so only the ruler lengths and the layers are adapted to the new client
// size.
int64_t CQV_MivoControlMatUI::OnSize()
{
    QV_RECT client;
    GetClientRect(&client);
    m_ClientWidth = client.Width();
    m_ClientHeight = client.Height();
    m_RulerRectH.right = long(client.right);
    m_RulerRectV.bottom = long(client.bottom);
    if (!m_nViewChangeHolds)
        KeepScenePicture();
    CreateLayers(long(m_ClientWidth), long(m_ClientHeight));
    // The layers already have the new size even during a held change; only the painting waits, and
    // the due flag makes EndViewChange do it.
    if (m_nViewChangeHolds) {
        m_bViewChangeDue = true;
        return 0;
    }
    DrawBrandMat(m_GfxMat);
    RepaintAfterViewChange();
    return 0;
}

// Lays out the mat again from its stored size and repaints it. The scroll position is not adapted;
// ZoomAround and ZoomToRect do that.
void CQV_MivoControlMatUI::SetZoom(double zoom)
{
    m_Zoom = zoom;
    SetMatSize(OrientationFlags(), m_MatWidth, m_MatHeight);
}

// Zooms so that the document point x, y, in inches, lands in the middle of the client.
void CQV_MivoControlMatUI::ZoomAround(double zoom, double x, double y)
{
    // The zoom and the scroll that follows it are shown as one change.
    const HeldViewChange held(*this);
    SetZoom(zoom);
    long rw = 0, rh = 0;
    GetScrollRange(&rw, &rh);
    QV_RECT client;
    GetClientRect(&client);
    if (!m_pWorkspace)
        return;
    // The new range is set before the scroll, since a position checked against the old range could
    // be cut short when zooming in.
    m_pWorkspace->SetMatScrollRange(rw, rh);
    // Read after SetZoom, because the margins scale with it. At zoom 2 the base is 80 + 36 + 24 =
    // 140, so x = 6 in an 800 pixel client scrolls to 140 + 1152 - 400 = 892.
    const double base = double(m_MarginX + m_RulerBandWidth + m_PadX);
    const double sx = std::max(0.0, base + x * kPixelsPerInch * zoom - double(client.Width()) * 0.5);
    const double sy = std::max(0.0, double(m_MarginY + m_RulerBandHeight + m_PadY) + y * kPixelsPerInch * zoom -
                                        double(client.Height()) * 0.5);
    m_pWorkspace->ScrollMatTo(long(sx), long(sy));
}

// The rectangle is in pixels at zoom 1, not inches, which is why its sides divide the client size
// directly. Returns the zoom now in force.
double CQV_MivoControlMatUI::ZoomToRect(const CQV_Rect<double>& r)
{
    // A rectangle without area has no zoom that shows it; the zoom stays.
    if (r.Width() <= 0 || r.Height() <= 0)
        return m_Zoom;
    QV_RECT client;
    GetClientRect(&client);
    const double cw = double(client.Width()), ch = double(client.Height());
    // The smaller ratio lets both sides fit: 960 by 480 in an 800 by 600 client gives min(0.833,
    // 1.25) = 0.833.
    const double z = std::min(cw / r.Width(), ch / r.Height());
    if (CQV_MivoData* document = GetDocument())
        document->SetZoom(z);
    const HeldViewChange held(*this);
    SetZoom(z);
    if (m_pWorkspace) {
        long rw = 0, rh = 0;
        GetScrollRange(&rw, &rh);
        m_pWorkspace->SetMatScrollRange(rw, rh);
        const double sx = std::max(0.0, double(m_MarginX + m_RulerBandWidth + m_PadX) +
                                            (r.Width() * 0.5 + r.left) * z - cw * 0.5);
        const double sy = std::max(0.0, double(m_MarginY + m_RulerBandHeight + m_PadY) +
                                            (r.Height() * 0.5 + r.top) * z - ch * 0.5);
        m_pWorkspace->ScrollMatTo(long(sx), long(sy));
    }
    return z;
}

// Returns the zoom at which the whole grid fits, but leaves the mat at zoom 1; the result takes
// effect only when passed to SetZoom.
double CQV_MivoControlMatUI::GetFitZoom()
{
    // The formula below works with zoom 1 sizes, and resetting the zoom also refreshes the grid
    // size it reads.
    SetZoom(1.0);
    QV_RECT client;
    GetClientRect(&client);
    // The 104 is the margins and padding of both sides at zoom 1, 2 * 40 + 2 * 12. A 1000 pixel
    // client and a 12 inch grid give (1000 - 36) / (72 + 104 + 1152), about 0.73.
    const double zx = double(client.Width() - m_RulerBandWidth) /
                      double(2 * m_RulerBandWidth + 104 + m_GridWidth * 96);
    const double zy = double(client.Height() - m_RulerBandHeight) /
                      double(2 * m_RulerBandHeight + 104 + m_GridHeight * 96);
    return std::min(zx, zy);
}

// Takes the position from the workspace, which owns it; without a workspace the mat goes to 0, 0.
void CQV_MivoControlMatUI::OnScroll()
{
    long x = 0, y = 0;
    if (m_pWorkspace)
        m_pWorkspace->GetMatScrollPosition(&x, &y);
    m_ScrollX = std::max<long>(0, x);
    m_ScrollY = std::max<long>(0, y);
    // A cut preview replaces the scene on screen, so only the preview is drawn again at the new
    // position.
    if (m_bCutPreview) {
        ShowCutPreview(m_CutPreviewLayouts[0], m_CutPreviewLayouts[1], uint64_t(m_CutPreviewFlags));
        return;
    }
    m_pHoverObject = nullptr;
    if (!m_nViewChangeHolds)
        KeepScenePicture();
    ShowViewChange();
}

// The one place that paints a changed view: mat, then objects, then the tool's notice that its
// view was rebuilt. During a hold it only notes that a painting is due.
void CQV_MivoControlMatUI::ShowViewChange()
{
    if (m_nViewChangeHolds) {
        m_bViewChangeDue = true;
        return;
    }
    DrawBrandMat(m_GfxMat);
    RepaintAfterViewChange();
    NotifyViewRebuilt();
}

// Holds nest, and only the outermost one clears the due flag and keeps the picture. Each call
// needs its EndViewChange, or the view stops repainting.
void CQV_MivoControlMatUI::BeginViewChange()
{
    if (m_nViewChangeHolds++ == 0) {
        m_bViewChangeDue = false;
        KeepScenePicture();
    }
}

void CQV_MivoControlMatUI::EndViewChange()
{
    // An extra call without a matching begin is ignored rather than taking the count below zero.
    // Nothing is painted if no change came due.
    if (m_nViewChangeHolds == 0 || --m_nViewChangeHolds > 0 || !m_bViewChangeDue)
        return;
    m_bViewChangeDue = false;
    ShowViewChange();
}

void CQV_MivoControlMatUI::ShowRulers(bool show, bool redraw)
{
    m_bShowRulers = show;
    if (redraw)
        Redraw();
}

// ---------------------------------------------------------------- tools

CQV_MivoToolUI* CQV_MivoControlMatUI::GetTool(int id)
{
    switch (id) {
    case 0: return &m_ToolArrow;
    case 1: return &m_ToolArrowNode;
    case 2: return &m_ToolText;
    case 3: return &m_ToolTextVert;
    case 4: return &m_ToolTextPath;
    case 6: return &m_ToolZoom;
    case 7: return &m_ToolZoomOut;
    case 8: return &m_ToolHand;
    case 9: return &m_ToolDraw;
    case 10: return &m_ToolDistort;
    case 11: return &m_ToolCut;
    case 13: return &m_ToolEyeDropper;
    case 14: return &m_ToolDrawFreehand;
    case 15: return &m_ToolSelectLasso;
    case 16: return &m_ToolDrawBrush;
    case 17: return &m_ToolErase;
    case 18: return &m_ToolGradient;
    case 19: return &m_ToolRuler;
    case 20: return &m_ToolCrop;
    case 21: return &m_ToolShapeRect;
    case 22: return &m_ToolShapeCircle;
    case 23: return &m_ToolShapeStar;
    case 25: return &m_ToolShapeTriangle;
    case 26: return &m_ToolShapeRectRounded;
    case 27: return &m_ToolShapePolygon;
    case 28: return &m_ToolStencilBridge;
    case 29: return &m_ToolTextArch;
    case 30: return &m_ToolShapeSpiral;
    default: return nullptr;
    }
}

// Records a tool above the current one without selecting it; the caller follows with SetTool. Only
// the top entry is compared, so the same id may occur further down.
bool CQV_MivoControlMatUI::PushTool(int id)
{
    if (!m_ToolStack.empty() && m_ToolStack.back() == id)
        return false;
    if (!m_ToolStack.empty()) {
        const size_t below = m_ToolStack.size() >= 2 ? m_ToolStack.size() - 2 : 0;
        if (CQV_MivoToolUI* t = GetTool(m_ToolStack[below]))
            t->OnSuspend();
    }
    // Each entry on the stack stands for one Retain, which PopTool or ClearToolStack pays back
    // with one Release.
    if (CQV_MivoToolUI* t = GetTool(id))
        t->Retain();
    m_ToolStack.push_back(id);
    return true;
}

// Returns the id below the top and removes the top only if release is true. With 0 and 8 stacked
// it returns 0 and leaves 0 alone. The base entry is never removed, and an empty stack also gives
// 0.
int CQV_MivoControlMatUI::PopTool(bool release)
{
    if (m_ToolStack.empty())
        return 0;
    if (m_ToolStack.size() == 1)
        return m_ToolStack.front();
    const int below = m_ToolStack[m_ToolStack.size() - 2];
    if (release) {
        if (CQV_MivoToolUI* t = GetTool(m_ToolStack.back()))
            t->Release();
        m_ToolStack.pop_back();
    }
    return below;
}

// Released from the top down, the reverse of the order in which they were retained.
void CQV_MivoControlMatUI::ClearToolStack()
{
    for (auto it = m_ToolStack.rbegin(); it != m_ToolStack.rend(); ++it)
        if (CQV_MivoToolUI* t = GetTool(*it))
            t->Release();
    m_ToolStack.clear();
}

// Null means there is no tool below the top one; the id is then not written.
CQV_MivoToolUI* CQV_MivoControlMatUI::GetPreviousTool(int* id)
{
    if (m_ToolStack.size() < 2)
        return nullptr;
    const int below = m_ToolStack[m_ToolStack.size() - 2];
    if (id)
        *id = below;
    return GetTool(below);
}

// Ends all temporary tools at once. With fewer than two entries it does nothing, so mouse up can
// call it freely.
void CQV_MivoControlMatUI::ReturnToBaseTool()
{
    if (m_ToolStack.size() < 2)
        return;
    if (m_pCurrentTool)
        m_pCurrentTool->Cancel();
    // The base id is copied first, because ClearToolStack empties the stack it comes from.
    const int base = m_ToolStack.front();
    ClearToolStack();
    if (CQV_MivoData* document = GetDocument())
        document->m_ToolData.SetTool(base);
    // The stack is left alone here, since it was just cleared and PushTool puts the base back
    // next.
    SetTool(base, false);
    PushTool(base);
    if (m_pCurrentTool)
        m_pCurrentTool->OnResume();
}

namespace {
// Does nothing if the tool is already on top, so a repeated key press doesn't pile up entries. The
// document's tool id is updated along with the mat's, because PushModifierTool and
// SwitchZoomToZoomOut read it from there.
void PushAndSelect(CQV_MivoControlMatUI* mat, int id)
{
    if (!mat->PushTool(id))
        return;
    if (CQV_MivoData* document = mat->GetDocument())
        document->m_ToolData.SetTool(id);
    mat->SetTool(id, false);
}
} // namespace

void CQV_MivoControlMatUI::PushHandTool()
{
    // The hand is pushed only over a base tool, never over another temporary one.
    if (m_ToolStack.size() < 2)
        PushAndSelect(this, CQV_MivoToolData::Hand);
}

void CQV_MivoControlMatUI::PushArrowTool() { PushAndSelect(this, CQV_MivoToolData::Arrow); }

void CQV_MivoControlMatUI::PushArrowNodeTool() { PushAndSelect(this, CQV_MivoToolData::ArrowNode); }

void CQV_MivoControlMatUI::PushZoomTool() { PushAndSelect(this, CQV_MivoToolData::Zoom); }

void CQV_MivoControlMatUI::PushZoomOutTool() { PushAndSelect(this, CQV_MivoToolData::ZoomOut); }

void CQV_MivoControlMatUI::PushModifierTool()
{
    CQV_MivoData* document = GetDocument();
    // The document's tool id takes precedence; m_ToolId serves only when there is no document.
    const int id = document ? document->m_ToolData.m_nTool : m_ToolId;
    switch (id) {
    case 2: case 3: case 4: case 6: case 7: case 13: case 29:
        PushArrowTool();
        break;
    case 8:
        // With the hand as base tool the arrow is pushed; with the hand itself pushed over another
        // tool, zoom goes on top of it.
        if (m_ToolStack.size() < 2)
            PushArrowTool();
        else
            PushZoomTool();
        break;
    default:
        break;
    }
}

void CQV_MivoControlMatUI::SwitchZoomToZoomOut()
{
    CQV_MivoData* document = GetDocument();
    // Only a temporary zoom tool is switched; one chosen as the base tool stays as it is.
    if (document && document->m_ToolData.m_nTool == 6 && m_ToolStack.size() >= 2)
        PushZoomOutTool();
}

// During a zoom gesture the user's own tool is parked in m_pPrevTool, so it has to be told as well
// as the one standing in for it.
void CQV_MivoControlMatUI::DeactivateTools()
{
    if (m_pPrevTool)
        m_pPrevTool->OnDeactivate();
    if (m_pCurrentTool)
        m_pCurrentTool->OnDeactivate();
}

// Makes a tool current and redraws the scene with the frame that tool uses. With resetStack it
// becomes the new base; the push and return methods pass false because they manage the stack
// themselves.
void CQV_MivoControlMatUI::SetTool(MIVO_TOOL_TYPE id, bool resetStack)
{
    if (resetStack) {
        ClearToolStack();
        PushTool(id);
    }
    // The workspace closes the preview before the tool changes, so the scene composed below is
    // what appears.
    if (m_bCutPreview) {
        if (m_pWorkspace)
            m_pWorkspace->CloseCutPreview(true);
        m_bCutPreview = false;
    }
    // Must come before m_pCurrentTool is replaced, since it is the outgoing tool that has to be
    // deactivated.
    if (id != m_ToolId)
        DeactivateTools();
    m_ToolId = id;
    const bool frameless = id == 12;
    // Id 12 has no tool object: m_pCurrentTool keeps pointing at the previous tool, and no
    // selection frame is drawn.
    if (id == 12) {
        m_TextMode = 0;
        SetCursor(1, false);
    } else if (const MatToolRow* row = FindToolRow(id)) {
        m_pCurrentTool = GetTool(id);
        m_TextMode = row->textMode;
        SetCursor(row->cursor, false);
    } else {
        m_TextMode = 0;
    }
    ComposeScene(m_GfxObjects, 255);
    if (id == CQV_MivoToolData::ArrowNode) {
        // The nodes of the selected objects are drawn over the scene.
        m_GfxObjects.DrawContext(m_GfxTool, 0, 0);
        if (CQV_MivoPage* page = GetPage()) {
            m_GfxTool.SaveState();
            ApplyViewTransform(m_GfxTool);
            page->m_Selection.DrawAll(m_GfxTool, 0x40);
            m_GfxTool.RestoreState();
        }
        m_GfxTool.DrawContext(m_GfxOffscreen, 0, 0);
        DrawSelectionFrame(m_GfxOffscreen);
    } else {
        m_GfxObjects.DrawContext(m_GfxOffscreen, 0, 0);
        if (id == CQV_MivoToolData::Distort) {
            // The Distort tool frames the selection itself, from its own corners.
            m_ToolDistort.InitFromSelection(GetPage() ? &GetPage()->m_Selection : nullptr);
            DrawDistortFrame(m_GfxOffscreen);
        } else if (!frameless) {
            DrawSelectionFrame(m_GfxOffscreen);
        }
    }
    DrawRulerOverlay(false);
    // The tool layer is returned to the plain scene, so nodes drawn into it above don't carry over
    // into the next use.
    m_GfxObjects.DrawContext(m_GfxTool, 0, 0);
    RedrawNative();
}

void CQV_MivoControlMatUI::NotifyViewRebuilt()
{
    if (m_pCurrentTool)
        m_pCurrentTool->OnViewRebuilt();
}

// ---------------------------------------------------------------- drag state

void CQV_MivoControlMatUI::BeginToolState(int64_t state, CQV_UndoAction_Mivo* action, double x, double y)
{
    // m_DragState is set last, so OnBeginDrag still finds the state from before the drag.
    m_TrackState.Begin(state, action, x, y);
    OnBeginDrag();
    m_DragState = state;
}

void CQV_MivoControlMatUI::EndToolState(bool returnToBase)
{
    m_TrackState.End();
    // OnEndDrag runs only if a drag was under way, and finds m_DragState already at 0.
    if (m_DragState != 0) {
        m_DragState = 0;
        OnEndDrag();
    }
    if (returnToBase)
        ReturnToBaseTool();
}

// ---------------------------------------------------------------- events

bool CQV_MivoControlMatUI::OnViewMouseDown(long x, long y, uint64_t flags, int clicks)
{
    // Only a count of exactly 2 is a double click; a third click in a row is handled as a plain
    // press again.
    if (clicks == 2)
        return OnDoubleClick(x, y, flags);
    return OnMouseDown(x, y, flags);
}

// The stored mouse point is the raw one, while tools get the point moved by the cursor offset.
// True means the press was taken.
bool CQV_MivoControlMatUI::OnMouseDown(long x, long y, uint64_t flags)
{
    m_LastMouseX = x;
    m_LastMouseY = y;
    CQV_MivoPage* page = GetPage();
    if (!page)
        return false;
    if (m_pWorkspace)
        m_pWorkspace->SetStatusText("");
    m_bMouseDown = true;
    if (!m_pCurrentTool || m_bCutPreview)
        return false;
    const long px = x + long(m_CursorOffsetX), py = y + long(m_CursorOffsetY);
    const bool inV = m_bShowRulers && InRect(m_RulerRectV, px, py);
    // Where the two rulers cross, the left one wins, so a press there belongs to exactly one
    // ruler.
    const bool inH = !inV && m_bShowRulers && InRect(m_RulerRectH, px, py);
    if (inV || inH) {
        // A press in a ruler starts a guide, or picks up the guide at that place.
        double dx = 0, dy = 0;
        ViewToDocument(&dx, &dy, double(x), double(y));
        CQV_MivoGuidelineList* guides = page->GetGuides();
        m_DraggedGuide = -1;
        if (guides && page->m_ShowGuides) {
            // The left ruler picks up horizontal guides at the pointer's y, the top
            // ruler vertical guides at its x; a locked guide stays where it is.
            CQV_MivoGuideline* hit = inV ? guides->FindHorizontal(dy, m_Zoom) : guides->FindVertical(dx, m_Zoom);
            if (hit && !hit->m_bLocked)
                m_DraggedGuide = (inV ? guides->m_vHorizontal : guides->m_vVertical).IndexOf(hit);
        }
        // 27 creates a horizontal guide and 28 a vertical one; 29 moves a horizontal guide and 30
        // a vertical one. A press in the left ruler therefore gives 29 on an existing guide and 28
        // elsewhere.
        const int64_t state = inV ? (m_DraggedGuide >= 0 ? 29 : 28) : (m_DraggedGuide >= 0 ? 30 : 27);
        BeginToolState(state, nullptr, double(px), double(py));
        return true;
    }
    return m_pCurrentTool->OnMouseDown(px, py, flags, double(px), double(py));
}

// Handles one step of a guide drag. A creating state turns into the matching moving state once a
// guide exists, so the following steps only update it.
void CQV_MivoControlMatUI::DragGuide(long px, long py, bool vertical)
{
    CQV_MivoPage* page = GetPage();
    CQV_MivoGuidelineList* guides = page ? page->GetGuides() : nullptr;
    if (!guides)
        return;
    double dx = 0, dy = 0;
    ViewToDocument(&dx, &dy, double(px), double(py));
    auto& list = vertical ? guides->m_vVertical : guides->m_vHorizontal;
    const int64_t creating = vertical ? 28 : 27;
    if (m_TrackState.m_State == creating) {
        // Only a drag away from the ruler, past 2 pixels, makes a guide.
        const double moved = vertical ? double(px) - m_TrackState.m_StartX : double(py) - m_TrackState.m_StartY;
        // With a press at x = 10, a pointer at 12 makes nothing yet and one at 13 does. Moving
        // back toward the ruler gives a negative distance and makes nothing either.
        if (moved <= 2.0)
            return;
        CQV_MivoGuideline guide;
        guide.m_nType = vertical ? 1 : 0;
        guide.m_fX = dx;
        guide.m_fY = dy;
        guides->Add(new CQV_MivoGuideline(guide));
        // The new guide is taken to be the last in the list, so this relies on Add appending.
        m_DraggedGuide = int64_t(list.size()) - 1;
        // Both copies of the state change together; if m_State stayed at the creating value, each
        // further move would add another guide.
        m_TrackState.m_State = m_DragState = vertical ? 30 : 29;
    }
    // Covers a drag without a guide and a list that has become shorter since the press.
    if (m_DraggedGuide < 0 || m_DraggedGuide >= int64_t(list.size()))
        return;
    list[size_t(m_DraggedGuide)].m_fX = dx;
    list[size_t(m_DraggedGuide)].m_fY = dy;
    // Erase the band around the old line, then draw the dashed line at the pointer.
    const long band = vertical ? long(m_TrackState.m_CurrentX) : long(m_TrackState.m_CurrentY);
    const CQV_Rect<long> old = vertical ? CQV_Rect<long>(band - 10, 0, band + 10, long(m_ClientHeight))
                                        : CQV_Rect<long>(0, band - 10, long(m_ClientWidth), band + 10);
    RestoreFromObjects(old);
    // Restoring the band also wiped the part of the selection frame inside it, so the frame is
    // drawn again.
    DrawSelectionFrame(m_GfxOffscreen);
    m_GfxOffscreen.SetLineWidth(1.0);
    m_GfxOffscreen.SetDash(1);
    m_GfxOffscreen.SetColor(0xFF0000);
    if (vertical) {
        // The half pixel centres the one pixel line on a pixel column instead of spreading it over
        // two.
        m_GfxOffscreen.MoveTo(double(px) + 0.5, 0);
        m_GfxOffscreen.LineTo(double(px) + 0.5, double(m_ClientHeight));
    } else {
        m_GfxOffscreen.MoveTo(0, double(py) + 0.5);
        m_GfxOffscreen.LineTo(double(m_ClientWidth), double(py) + 0.5);
    }
    m_GfxOffscreen.Stroke();
    m_GfxOffscreen.SetDash(0);
    // Stored after drawing, so the next step erases the band around the line just drawn.
    m_TrackState.m_CurrentX = double(px);
    m_TrackState.m_CurrentY = double(py);
    RedrawNative();
}

// Shows the pointer's place in the document's unit even during a cut preview, then passes the move
// to the guide drag or to the tool. The result is false in every case.
bool CQV_MivoControlMatUI::OnMouseMove(long x, long y, uint64_t flags)
{
    m_LastMouseX = x;
    m_LastMouseY = y;
    if (!GetPage())
        return false;
    const long px = x + long(m_CursorOffsetX), py = y + long(m_CursorOffsetY);
    double dx = 0, dy = 0;
    ViewToDocument(&dx, &dy, double(px), double(py));
    if (m_pWorkspace)
        m_pWorkspace->ShowPointerPosition(dx * GetUnitFactor(), dy * GetUnitFactor());
    if (m_pCurrentTool && !m_bCutPreview) {
        const int64_t s = m_TrackState.m_State;
        if (s == 28 || s == 30)
            DragGuide(px, py, true);
        else if (s == 27 || s == 29)
            DragGuide(px, py, false);
        else
            m_pCurrentTool->OnMouseMove(px, py, flags);
    }
    DrawRulerOverlay(true);
    return false;
}

// Ends a guide drag here or passes the release to the tool, then returns to the base tool either
// way, so a temporary tool lasts for one press.
bool CQV_MivoControlMatUI::OnMouseUp(long x, long y, uint64_t flags)
{
    m_LastMouseX = x;
    m_LastMouseY = y;
    m_bMouseDown = false;
    if (!m_pCurrentTool || m_bCutPreview)
        return false;
    const int64_t s = m_TrackState.m_State;
    if (s >= 27 && s <= 30) {
        CQV_MivoPage* page = GetPage();
        CQV_MivoGuidelineList* guides = page ? page->GetGuides() : nullptr;
        const bool vertical = s == 28 || s == 30;
        // A press in a ruler released without a drag made no guide, so there is nothing to place.
        if (guides && m_DraggedGuide >= 0) {
            auto& list = vertical ? guides->m_vVertical : guides->m_vHorizontal;
            if (m_DraggedGuide < int64_t(list.size())) {
                double dx = 0, dy = 0;
                ViewToDocument(&dx, &dy, double(x), double(y));
                list[size_t(m_DraggedGuide)].m_fX = dx;
                list[size_t(m_DraggedGuide)].m_fY = dy;
                // A guide dropped back onto its ruler is deleted.
                if ((vertical && x < m_RulerRectV.right) || (!vertical && y < m_RulerRectH.bottom))
                    list.erase(list.begin() + m_DraggedGuide);
            }
        }
        m_DraggedGuide = -1;
        EndToolState(true);
        UpdateView(0);
        ReturnToBaseTool();
        return false;
    }
    const bool handled = m_pCurrentTool->OnMouseUp(x, y, flags);
    ReturnToBaseTool();
    return handled;
}

// Works with the press's offset point but doesn't set m_bMouseDown or look at the rulers.
bool CQV_MivoControlMatUI::OnDoubleClick(long x, long y, uint64_t flags)
{
    m_LastMouseX = x;
    m_LastMouseY = y;
    if (x < 0 || y < 0 || !GetPage() || x > m_Extent.right || y > m_Extent.bottom)
        return false;
    if (!m_pCurrentTool || m_bCutPreview)
        return false;
    return m_pCurrentTool->OnDoubleClick(x + long(m_CursorOffsetX), y + long(m_CursorOffsetY), flags);
}

// ---------------------------------------------------------------- cursors and handles

void CQV_MivoControlMatUI::SetCursor(int id, bool force)
{
    // Force applies the same id again, as is needed when the view must be told its cursor anew.
    if (id == m_CursorId && !force)
        return;
    m_CursorId = id;
    m_CursorOffsetX = m_CursorOffsetY = 0;
    // The offsets move the point a tool receives: with cursor 22 a press at 100, 100 reaches the
    // tool as 108, 108. Ids not listed have no offset.
    switch (id) {
    case 2: case 3: case 4:
        m_CursorOffsetX = m_CursorOffsetY = 1;
        break;
    case 22: case 23:
        m_CursorOffsetX = m_CursorOffsetY = 8;
        break;
    case 27:
        m_CursorOffsetY = 16;
        break;
    default:
        break;
    }
    if (!m_pView)
        return;
    // A system cursor standing in for a picture points where the pointer is: no offset,
    // or a click would land beside what the user points at.
    if (!m_pView->DrawsCursorPictures())
        m_CursorOffsetX = m_CursorOffsetY = 0;
    // The picture cursors fall back to the nearest system cursor.
    int kind = 0;
    switch (id) {
    case 1: case 2: case 3: case 4: case 14: kind = 1; break;
    case 5: case 6: case 7: case 8: case 9: case 10: case 11: case 25: case 26: case 27: kind = 2; break;
    case 12: kind = 3; break;
    case 15: kind = 6; break;
    case 16: kind = 7; break;
    default: break;
    }
    m_pView->SetCursorKind(kind);
}

// A style outside 0 to 2 is stored, but the icons of the last valid style stay in use.
void CQV_MivoControlMatUI::SetHandleStyle(int style)
{
    m_HandleStyle = style;
    if (style >= 0 && style <= 2)
        std::copy(std::begin(kHandleStyleIcons[style]), std::end(kHandleStyleIcons[style]), m_ActiveHandleIcons);
}

void CQV_MivoControlMatUI::EndCutPreview()
{
    m_CutPreviewLayouts[0].Clear();
    // Cleared before the update, so events reach the tools again and the view shows the scene.
    m_bCutPreview = false;
    UpdateView(0);
}

// ---------------------------------------------------------------- touch and gestures

namespace {
// Every touch and gesture entry stores its point and reaches no tool in cut preview.
template <typename Call>
bool ForwardGesture(CQV_MivoToolUI* tool, bool cutPreview, Call call)
{
    // False tells the caller that the gesture was not handled.
    if (!tool || cutPreview)
        return false;
    return call(tool);
}
} // namespace

bool CQV_MivoControlMatUI::OnTap(long x, long y, uint64_t flags)
{
    m_LastMouseX = x;
    m_LastMouseY = y;
    return ForwardGesture(m_pCurrentTool, m_bCutPreview, [&](CQV_MivoToolUI* t) { return t->OnClick(x, y, flags); });
}

bool CQV_MivoControlMatUI::OnPressAndTap(long x, long y, uint64_t flags)
{
    m_LastMouseX = x;
    m_LastMouseY = y;
    return ForwardGesture(m_pCurrentTool, m_bCutPreview,
                          [&](CQV_MivoToolUI* t) { return t->OnPressAndTap(x, y, flags); });
}

// A finger sends no move before it lands, so one is made here to bring the tool and the pointer
// display to the place of the press.
bool CQV_MivoControlMatUI::OnTouchDown(long x, long y, uint64_t flags)
{
    OnMouseMove(x, y, flags);
    return OnMouseDown(x, y, flags);
}

bool CQV_MivoControlMatUI::OnTouchMove(long x, long y, uint64_t flags) { return OnMouseMove(x, y, flags); }

bool CQV_MivoControlMatUI::OnTouchUp(long x, long y, uint64_t flags) { return OnMouseUp(x, y, flags); }

bool CQV_MivoControlMatUI::OnZoomGestureBegin()
{
    return ForwardGesture(m_pCurrentTool, m_bCutPreview, [](CQV_MivoToolUI* t) { return t->OnZoomGestureBegin(); });
}

// The tool that ran the gesture is told first, and only then is the parked tool put back. That
// happens even in cut preview, where the tool itself isn't called.
bool CQV_MivoControlMatUI::OnGestureEnd()
{
    const bool handled =
        ForwardGesture(m_pCurrentTool, m_bCutPreview, [](CQV_MivoToolUI* t) { return t->OnGestureEnd(); });
    if (m_pPrevTool) {
        m_pCurrentTool = m_pPrevTool;
        m_pPrevTool = nullptr;
    }
    return handled;
}

bool CQV_MivoControlMatUI::OnZoomGesture(double magnification)
{
    return ForwardGesture(m_pCurrentTool, m_bCutPreview,
                          [&](CQV_MivoToolUI* t) { return t->OnZoomGesture(magnification); });
}

bool CQV_MivoControlMatUI::OnPanGesture(double dx, double dy)
{
    return ForwardGesture(m_pCurrentTool, m_bCutPreview, [&](CQV_MivoToolUI* t) { return t->OnPanGesture(dx, dy); });
}

bool CQV_MivoControlMatUI::OnRotateGestureBegin()
{
    return ForwardGesture(m_pCurrentTool, m_bCutPreview, [](CQV_MivoToolUI* t) { return t->OnRotateGestureBegin(); });
}

bool CQV_MivoControlMatUI::OnRotateGestureEnd()
{
    return ForwardGesture(m_pCurrentTool, m_bCutPreview, [](CQV_MivoToolUI* t) { return t->OnRotateGestureEnd(); });
}

bool CQV_MivoControlMatUI::OnRotateGesture(double radians)
{
    return ForwardGesture(m_pCurrentTool, m_bCutPreview,
                          [&](CQV_MivoToolUI* t) { return t->OnRotateGesture(radians); });
}

bool CQV_MivoControlMatUI::OnTwoFingerTap()
{
    return ForwardGesture(m_pCurrentTool, m_bCutPreview, [](CQV_MivoToolUI* t) { return t->OnTwoFingerTap(); });
}

// Parks the current tool and lets the zoom tool run the gesture; OnGestureEnd undoes the swap. The
// tool stack, m_ToolId and the cursor stay as they are.
bool CQV_MivoControlMatUI::BeginZoomGestureWithZoomTool()
{
    if (!m_pCurrentTool || m_bCutPreview)
        return false;
    m_pPrevTool = m_pCurrentTool;
    m_pCurrentTool = &m_ToolZoom;
    return m_pCurrentTool->OnZoomGestureBegin();
}

// Goes only from mode 1 to mode 2, so tools without text entry and a second call are unaffected.
// SetTextEntryMode(false) leads back to 1.
void CQV_MivoControlMatUI::BeginTextTyping()
{
    if (m_TextMode != 1)
        return;
    m_TextMode = 2;
    SetCursor(19, false);
}

// ---------------------------------------------------------------- workspace entries

void CQV_MivoControlMatUI::HoldDrawing(bool hold)
{
    // Holds are counted, and only the last release draws. A full update that was asked for
    // meanwhile replaces the pending slices; surplus releases are ignored.
    if (hold) {
        ++m_nDrawHolds;
        return;
    }
    if (m_nDrawHolds > 0 && --m_nDrawHolds == 0) {
        if (m_bDrawHeld) {
            m_bDrawHeld = false;
            UpdateViewInSlices();
        } else {
            // Slices that came due while held go on.
            SchedulePendingRedraw();
        }
    }
}

// A change of objects repaints them all, which covers moved ones too, so findMoves matters only
// without it. The step count then starts from zero for the next command.
void CQV_MivoControlMatUI::OnCommandDone(bool changedObjects, bool findMoves)
{
    if (changedObjects)
        RepaintObjects();
    else if (findMoves)
        RepaintMovedObjects();
    if (m_TrackState.m_nSteps > 0)
        m_TrackState.m_nSteps = 0;
}

void CQV_MivoControlMatUI::SetTextEntryMode(bool on)
{
    if (on) {
        BeginTextTyping();
    } else if (m_TextMode == 2) {
        m_TextMode = 1;
        RefreshCursor();
    }
}

// Only stores the position, cut off at 0; unlike OnScroll it paints nothing.
void CQV_MivoControlMatUI::SetScrollPosition(long x, long y)
{
    m_ScrollX = std::max<long>(0, x);
    m_ScrollY = std::max<long>(0, y);
}

// Paints mat and objects at once, without regard to a held view change. Dropping the hover object
// first also keeps a late outline for it from being drawn.
void CQV_MivoControlMatUI::RefreshView()
{
    m_pHoverObject = nullptr;
    DrawBrandMat(m_GfxMat);
    RepaintObjects();
    NotifyViewRebuilt();
}
