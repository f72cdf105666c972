/*
 * Composes the cut window's preview picture in an off-screen surface, from which Draw merely
 * copies to the view. Changes come in through Update, Zoom, ScrollTo or a drag, which adjust scale
 * and scroll and then have Render build the whole picture again. Lengths pass through three
 * spaces: inches for bounds and mat, 96 units per inch for m_rectMat, and view pixels for scroll
 * and surface size. LayoutMat has to run before ComputeFit and ClampScroll, since both measure
 * m_rectMat, and the surface must have its size by then too. The frame object is optional; without
 * it the mat is drawn alone.
 */
#include "app/ui/cut/CQV_MivoControlCutPreview.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/bridges/CQV_MivoCutPreviewView.h"
#include "app/cutting/settings/CQV_MivoCutter.h"
#include "app/cutting/settings/CQV_MivoCutterList.h"
#include "app/cutting/settings/CQV_MivoCutterSettings.h"
#include "app/cutting/drivers/CQV_MivoDevice.h"
#include "app/cutting/drivers/CUT_JOB_LIST.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObject.h"
#include "app/records/CQV_MivoCutterSettingsToolData.h"
#include "app/ui/canvas/CQV_MivoMatHeavyStrokes.h"
#include "app/ui/cut/CQV_MivoControlCutPreviewData.h"
#include "app/ui/cut/CQV_MivoControlCutPreview_Cutter.h"
#include "toolkit/graphics/CQV_FontDesc.h"
#include "toolkit/ui/QV_MeasureUnit.h"

namespace {
// Picture units per inch at scale 1, so a 12 inch mat is 1152 units wide before m_fScale is
// applied.
constexpr double kCutPreviewPerInch = 96.0;
// A mat of this size stands in when the window has no document.
constexpr double kCutPreviewDefaultMat = 12.0;
// Bounds for zooming by steps and for the fit to the selection. The other fits may go down to a
// tenth of the minimum, 0.01, so that a large mat still fits a small view.
constexpr double kCutPreviewMinScale = 0.1;
constexpr double kCutPreviewMaxScale = 40.0;

// The two shift terms of the origin placement.
double CutPreviewShiftA(double v)
{
    // Brings the job's near edge to zero: an edge at 2 inches gives -192. A job that already
    // begins before zero gets no shift.
    return v >= 0 ? -kCutPreviewPerInch * v : 0.0;
}
double CutPreviewShiftB(double extent, double v)
{
    // Brings the job's far edge to the mat's far edge: on an extent of 1152 a job ending at 10
    // inches moves by 1152 - 960 = 192. A job that reaches past the mat gives 0 instead of being
    // pulled back.
    return std::max(0.0, extent - kCutPreviewPerInch * v);
}
} // namespace

// ---- preview

CQV_MivoControlCutPreview::CQV_MivoControlCutPreview(CQV_MivoData* pDocument,
                                                     CQV_MivoControlCutPreviewScrollView* pScroll)
    : m_pDocument(pDocument), m_pScroll(pScroll)
{
    // The cut windows' layouts name the preview view: known before they load.
    QV_RegisterCutPreviewView();
    // Lets the scroll view pass its scroll and size news on to this preview; the destructor takes
    // the pointer back.
    if (m_pScroll)
        m_pScroll->m_pPreview = this;
    // Null selects the active cutter. Nothing may call Render before the next statement has made
    // m_pHeavyStrokes, because Render uses it without a test.
    InitForCutter(nullptr);
    // A painting drawn on a worker shows with the next picture.
    m_pHeavyStrokes = std::make_unique<CQV_MivoMatHeavyStrokes>([this](const CQV_Rect<long>&) {
        // Flag 2 makes Render keep the present scale if it has to remake the surface, so a late
        // painting doesn't change the user's zoom.
        Render(2);
        Redraw();
    });
}

size_t CQV_MivoControlCutPreview::GetPendingPaintCount() const { return m_pHeavyStrokes->GetPendingCount(); }

CQV_MivoControlCutPreview::~CQV_MivoControlCutPreview()
{
    // Released first, while the surface and the other members that its callback draws with still
    // exist.
    m_pHeavyStrokes.reset();
    // Another preview may have registered itself with the scroll view in the meantime, and its
    // pointer must stay.
    if (m_pScroll && m_pScroll->m_pPreview == this)
        m_pScroll->m_pPreview = nullptr;
}

CQV_MivoControlCutPreviewScrollView::~CQV_MivoControlCutPreviewScrollView()
{
    QV_UnlinkCutPreviewScroll(m_pLink);
}

bool CQV_MivoControlCutPreviewScrollView::Attach(QV_NATIVE_VIEW view)
{
    // No bridge of its own: the layout places the scroll area, the window's news come
    // through the link.
    QV_UnlinkCutPreviewScroll(m_pLink);
    m_pLink = QV_LinkCutPreviewScroll(view, this);
    return false;
}

void CQV_MivoControlCutPreviewScrollView::OnScrollChangedNotification()
{
    if (m_pPreview)
        m_pPreview->Update(0);
}

void CQV_MivoControlCutPreviewScrollView::OnSizeChanged()
{
    if (m_pPreview)
        m_pPreview->Update(CQV_MivoControlCutPreview::kUpdateContent);
}

bool CQV_MivoControlCutPreview::Attach(QV_NATIVE_VIEW view)
{
    return QV_AttachCutPreviewView(this, view);
}

int CQV_MivoControlCutPreview::CutterKind() const
{
    // The cutter given to InitForCutter wins over the active one. Kind 0 stands for having
    // neither.
    CQV_MivoCutter* cutter = m_pCutter ? m_pCutter : Mivo_GetActiveCutter();
    return cutter ? int(cutter->m_Kind) : 0;
}

int CQV_MivoControlCutPreview::Orientation() const
{
    return m_pDocument ? int(m_pDocument->m_Orientation) : 1;
}

void CQV_MivoControlCutPreview::MatExtents(double* pHeight, double* pWidth) const
{
    *pHeight = *pWidth = kCutPreviewDefaultMat;
    if (m_pDocument)
        m_pDocument->GetMatHeightWidth(pHeight, pWidth);
}

void CQV_MivoControlCutPreview::InitForCutter(CQV_MivoCutter* pCutter)
{
    // Starting margins in inches; Setup replaces them with the loaded frame's own, or with zero.
    m_fFrameTop = 3.0;
    m_fFrameLeft = 3.5;
    // The corner that jobs are placed at and copies grow from. As JobShift reads it with
    // orientation 1: 0 is top left, 1 top right, 2 bottom left and 3 bottom right.
    m_nCorner = 3;
    m_pCutter = pCutter ? pCutter : Mivo_GetActiveCutter();
    // Takes back a frame that Setup put aside while its pictures load, so that the cases below
    // don't make a second one.
    if (!m_pFrame && m_pWaitingFrame)
        m_pFrame = std::move(m_pWaitingFrame);
    if (m_pCutter) {
        switch (m_pCutter->m_Kind) {
        case 9: case 57: case 58: case 68: m_nCorner = 0; break;
        case 18:
            m_nFrameFlags |= 1;
            if (!m_pFrame)
                m_pFrame = std::make_unique<CQV_MivoControlCutPreview_USCutter>();
            break;
        case 59:
            m_nCorner = 0;
            m_nFrameFlags |= 2;
            if (!m_pFrame)
                m_pFrame = std::make_unique<CQV_MivoControlCutPreview_Karto2>();
            break;
        case 67: case 69: m_nFrameFlags |= 1; break;
        default: break;
        }
    }
    if (m_pFrame)
        m_pFrame->SetCutter(m_pCutter);
}

bool CQV_MivoControlCutPreview::Setup()
{
    double height = 0, width = 0;
    JobMatExtents(&height, &width);
    OnMatSize(height, width);
    // ComputeFit measures the surface, so one has to exist before the fit further down.
    if (!m_Surface.IsValid()) {
        int64_t w = 0, h = 0;
        GetSize(&w, &h);
        CreateSurface(w, h);
        m_Surface.Clear(kMatColour);
    }
    // Cleared first, so that a frame which is still waiting or gets dropped leaves no empty strip
    // beside the mat.
    m_fFrameTop = m_fFrameLeft = 0.0;
    // The frame pictures are read on a worker the first time: the mat alone until then,
    // and the set-up again once they are there.
    if (!m_pFrame && m_pWaitingFrame)
        m_pFrame = std::move(m_pWaitingFrame);
    // The callback holds a weak reference to m_pAlive and tests it before it touches this, so
    // pictures that arrive after the preview is gone do nothing. It also does nothing if the
    // waiting frame has been taken back by then.
    if (m_pFrame && !CQV_MivoControlCutPreview_Cutter::PicturesReady([alive = std::weak_ptr<int>(m_pAlive), this] {
            if (alive.lock() && m_pWaitingFrame)
                Update(kUpdateFit);
        }))
        m_pWaitingFrame = std::move(m_pFrame);
    // A frame whose pictures are missing or unreadable is dropped: the mat alone.
    if (m_pFrame && !m_pFrame->Load(m_pDocument, height, width))
        m_pFrame.reset();
    if (m_pFrame) {
        m_fFrameLeft = m_pFrame->m_fLeftWidth;
        m_fFrameTop = m_pFrame->m_fTopHeight;
    }
    // Has to follow the frame's margins, because m_rectMat begins at them, and precede the fit,
    // which measures m_rectMat.
    LayoutMat(&m_rectContent, height, width);
    const int kind = CutterKind();
    int64_t x = m_nScrollX, y = m_nScrollY;
    // Kinds 13 and 14 are fitted together with their frame, the others by the mat alone.
    // ComputeFit changes the local scroll values, which are then stored and clamped against the
    // new scale.
    m_fScale = ComputeFit((kind == 13 || kind == 14) ? kZoomFrame : kZoomFit, &x, &y);
    m_nScrollX = x;
    m_nScrollY = y;
    ClampScroll();
    return true;
}

void CQV_MivoControlCutPreview::SetData(CQV_MivoControlCutPreviewData* pData, bool render)
{
    // The pointer is kept, not the data, so the data must outlive its use here. Null is accepted:
    // Render then leaves the picture as it is. The view isn't asked to redraw; that stays with the
    // caller.
    m_pData = pData;
    if (render)
        Render(0);
}

// The callers pass the height as a and the width as b. Orientation 0 takes them so and other
// orientations exchange them: 12 and 24 give a mat of 2304 by 1152 units with orientation 0, and
// 1152 by 2304 with orientation 1.
void CQV_MivoControlCutPreview::LayoutMat(CQV_Rect<long>* pContent, double a, double b)
{
    const double width = Orientation() == 0 ? b : a;
    const double height = Orientation() == 0 ? a : b;
    if (pContent)
        *pContent = CQV_Rect<long>(0, 0, long(2 * kMarginX + kCutPreviewPerInch * width),
                                   long(2 * kMarginY + kCutPreviewPerInch * height));
    m_nOriginX = kMarginX;
    m_nOriginY = kMarginY;
    m_fMatWidth = width;
    m_fMatHeight = height;
    // The mat is placed past the frame's margins: with a left margin of 3.5 inches it begins at
    // 336, and a 12 inch width ends at 1488.
    const long left = long(kCutPreviewPerInch * m_fFrameLeft);
    const long top = long(kCutPreviewPerInch * m_fFrameTop);
    m_rectMat = CQV_Rect<long>(left, top, long(kCutPreviewPerInch * width + left),
                               long(kCutPreviewPerInch * height + top));
}

void CQV_MivoControlCutPreview::FillMat(CQV_MivoGfxContext& g)
{
    g.FillRect(m_rectMat, kMatColour);
}

void CQV_MivoControlCutPreview::CreateSurface(int64_t width, int64_t height)
{
    // A view that isn't laid out yet can report zero; the surface still gets one pixel each way.
    // The clamped size is what later size checks compare with.
    m_nSurfaceWidth = std::max<int64_t>(1, width);
    m_nSurfaceHeight = std::max<int64_t>(1, height);
    m_Surface.Create(long(m_nSurfaceWidth), long(m_nSurfaceHeight), QV_GFX_KIND_VIEW_RGB);
}

void CQV_MivoControlCutPreview::GetContentSize(int64_t* pWidth, int64_t* pHeight) const
{
    // The result is in view pixels, so s scales what is already in units and k converts inches
    // directly.
    const double s = m_fScale, k = kCutPreviewPerInch * s;
    double width = 2 * kMarginX + s * m_rectMat.Width() + k * m_fFrameLeft;
    double height = 2 * kMarginY + s * m_rectMat.Height() + k * m_fFrameTop;
    // The frame lies along the mat's top or bottom with orientation 1, so its length replaces the
    // width and its depth adds to the height; otherwise the two axes change places. A frame of two
    // pixels or less is ignored.
    if (m_pFrame && m_pFrame->GetTotalWidth() * k > 2) {
        const double fw = m_pFrame->GetTotalWidth() * k + kMarginX, fh = m_pFrame->GetTotalHeight() * k;
        if (Orientation() == 1) {
            width = fw;
            height += fh;
        } else {
            width += fh;
            height = fw;
        }
    }
    if (pWidth)
        *pWidth = int64_t(width);
    if (pHeight)
        *pHeight = int64_t(height);
}

void CQV_MivoControlCutPreview::ClampScroll()
{
    int64_t cw = 0, ch = 0;
    GetContentSize(&cw, &ch);
    // The inner max keeps the upper limit at 0 when the content is smaller than the view, since
    // std::clamp needs a lower limit that isn't above the upper one. Surface size and scale must
    // be up to date before this runs.
    m_nScrollX = std::clamp<int64_t>(m_nScrollX, 0, std::max<int64_t>(0, cw - m_nSurfaceWidth));
    m_nScrollY = std::clamp<int64_t>(m_nScrollY, 0, std::max<int64_t>(0, ch - m_nSurfaceHeight));
}

void CQV_MivoControlCutPreview::ScrollTo(int64_t x, int64_t y)
{
    m_nScrollX = x;
    m_nScrollY = y;
    ClampScroll();
    Render(2);
    Redraw();
}

// Returns the scale for a zoom mode and stores nothing in the object. The scroll values go in and
// out: modes that choose no position, and a selection without bounds, leave them as the caller set
// them.
double CQV_MivoControlCutPreview::ComputeFit(int kind, int64_t* pX, int64_t* pY)
{
    const double W = double(m_nSurfaceWidth), H = double(m_nSurfaceHeight);
    // At least 1, so that a mat which has no size yet can't cause a division by zero.
    const double matW = std::max(1.0, double(m_rectMat.Width()));
    const double matH = std::max(1.0, double(m_rectMat.Height()));
    double scale = 1.0;
    switch (kind) {
    case kZoomWidth:
        scale = (W - 2 * kMarginX) / (kCutPreviewPerInch * m_fFrameLeft + matW);
        break;
    case kZoomSelection: {
        CQV_Rect<double> b;
        if (!m_pData || !m_pData->GetBounds(b))
            return 1.0;
        // A line has no extent along one axis: that axis does not limit the fit.
        const double sx = b.Width() > 0 ? (W - 2 * kMarginX) / (kCutPreviewPerInch * b.Width()) : 1e9;
        const double sy = b.Height() > 0 ? (H - 2 * kMarginY) / (kCutPreviewPerInch * b.Height()) : 1e9;
        scale = std::min(sx, sy);
        // A job that is a single point limits neither axis; it is shown at scale 1 rather than at
        // the largest zoom.
        if (scale >= 1e9)
            scale = 1.0;
        // The scroll position that brings the job's top-left corner to the view's margin. It has
        // to include the same origin shift that Render draws with, or the job would lie outside
        // the fitted view.
        double px = kCutPreviewPerInch * b.left, py = kCutPreviewPerInch * b.top;
        if (ShiftsToOrigin()) {
            double dx = 0, dy = 0;
            JobShift(&dx, &dy);
            px += dx;
            py += dy;
        }
        // Clamped before the scroll position is worked out, as that must match the final scale.
        // With scale 2, no shift and no frame, a left edge at 2 inches scrolls to 384.
        scale = std::clamp(scale, kCutPreviewMinScale, kCutPreviewMaxScale);
        *pX = int64_t(int64_t(px * scale) + kCutPreviewPerInch * m_fFrameLeft * scale);
        *pY = int64_t(int64_t(py * scale) + kCutPreviewPerInch * m_fFrameTop * scale);
        return scale;
    }
    case kZoomFrame:
        if (m_pFrame) {
            // Fits the frame's length across the view and the mat plus the frame's depth along it;
            // for other orientations the axes are exchanged. The picture then starts unscrolled.
            const double A = W - 10 - kMarginX, V = H - 10 - kMarginY;
            const double tw = kCutPreviewPerInch * m_pFrame->GetTotalWidth();
            const double th = kCutPreviewPerInch * m_pFrame->GetTotalHeight();
            scale = Orientation() == 1 ? std::min(A / std::max(1.0, tw), V / (matH + th))
                                       : std::min(A / (matW + th), V / std::max(1.0, tw));
            *pX = *pY = 0;
            break;
        }
        // Without a frame this mode becomes the plain mat fit.
        [[fallthrough]];
    case kZoomFit:
        // The 0.02 leaves a little air around the mat: 576 free pixels for 1152 units give 0.5,
        // which becomes 0.48. The scroll then skips the frame's margins, so that the mat itself
        // starts at the view's margin.
        scale = std::min((W - 10 - kMarginX) / matW, (H - 10 - kMarginY) / matH) - 0.02;
        *pX = int64_t(kCutPreviewPerInch * m_fFrameLeft * scale);
        *pY = int64_t(kCutPreviewPerInch * m_fFrameTop * scale);
        break;
    default: return 1.0;
    }
    // A view smaller than its margins would give a zero or negative scale. Zoom and ViewToMat
    // divide by the scale, so it has to stay above zero.
    return std::clamp(scale, kCutPreviewMinScale / 10, kCutPreviewMaxScale);
}

void CQV_MivoControlCutPreview::Zoom(int kind, int, double value)
{
    // Remembered for Render, which fits again after a size change in the fit, selection and frame
    // modes; a scale reached by zooming in or out is kept.
    m_nZoomMode = kind;
    int64_t x = m_nScrollX, y = m_nScrollY;
    double scale = m_fScale;
    if (kind == kZoomIn || kind == kZoomOut) {
        // The value is added to the scale, not multiplied with it: 0.5 and a step of 0.25 give
        // 0.75.
        scale = kind == kZoomIn ? std::min(kCutPreviewMaxScale, m_fScale + value)
                                : std::max(kCutPreviewMinScale, m_fScale - value);
        // The content point at the top-left corner stays there.
        x = int64_t(double(x) / m_fScale * scale);
        y = int64_t(double(y) / m_fScale * scale);
    } else {
        scale = ComputeFit(kind, &x, &y);
    }
    // Stored after the scroll is converted, because that conversion divides by the old scale: a
    // scroll of 300 at 0.5 becomes 450 at 0.75.
    m_fScale = scale;
    m_nScrollX = x;
    m_nScrollY = y;
    ClampScroll();
    Render(2);
    Redraw();
}

void CQV_MivoControlCutPreview::Update(int64_t flags)
{
    ++m_nUpdates;
    m_nLastFlags = flags;
    // The surface is remade before a fit is done, so that Setup measures the view's new size.
    if (flags & kUpdateContent) {
        int64_t w = 0, h = 0;
        GetSize(&w, &h);
        CreateSurface(w, h);
    }
    if (flags & kUpdateFit) {
        Setup();
        m_nZoomMode = kZoomFit;
    }
    Render(0);
    // With kUpdateFrame the picture is renewed, but the view isn't asked to show it.
    if (!(flags & kUpdateFrame))
        Redraw();
}

bool CQV_MivoControlCutPreview::ShiftsToOrigin() const
{
    // These two kinds keep the design where it lies on the mat, whatever the cut mode says.
    const int kind = CutterKind();
    if (kind == 58 || kind == 59)
        return false;
    CQV_MivoDevice* device = m_pData ? m_pData->GetDevice() : nullptr;
    const CQV_MivoCutterSettings* settings = device ? device->GetSettings() : nullptr;
    // Without a device there is no cut mode to place by.
    const int32_t mode = settings ? int32_t(settings->m_nCutMode) : -1;
    return mode == CQV_MivoCutterSettings::CUTMODE_ORIGIN;
}

// Gives the shift in unscaled units, ready for a Translate after the scaling. With orientation 1,
// corner 3 and a mat of 1152 by 1152, a job ending at 4 and 5 inches moves by 768 and 672, which
// puts it in the bottom right corner. A job without bounds isn't moved.
void CQV_MivoControlCutPreview::JobShift(double* pX, double* pY) const
{
    *pX = *pY = 0.0;
    CQV_Rect<double> b;
    if (!m_pData || !m_pData->GetBounds(b))
        return;
    const double MW = double(m_rectMat.Width()), MH = double(m_rectMat.Height());
    if (Orientation() == 1) {
        *pX = (m_nCorner == 1 || m_nCorner == 3) ? CutPreviewShiftB(MW, b.right) : CutPreviewShiftA(b.left);
        *pY = (m_nCorner >= 2) ? CutPreviewShiftB(MH, b.bottom) : CutPreviewShiftA(b.top);
        return;
    }
    // For the other orientations corner 0 has no case here, so the job keeps its own position.
    switch (m_nCorner) {
    case 1: *pX = CutPreviewShiftA(b.left); *pY = CutPreviewShiftA(b.top); break;
    case 2: *pX = CutPreviewShiftB(MW, b.right); *pY = MH - kCutPreviewPerInch * b.bottom; break;
    case 3: *pX = CutPreviewShiftB(MW, b.right); *pY = CutPreviewShiftA(b.top); break;
    default: break;
    }
}

void CQV_MivoControlCutPreview::Render(int flags)
{
    m_pHeavyStrokes->BeginDrawing();
    // Counting begins again with each picture, so that DrawObjects gives the same object in the
    // same copy the same slot numbers as before.
    m_nJobDrawing = 0;
    int64_t vw = 0, vh = 0;
    GetSize(&vw, &vh);
    vw = std::max<int64_t>(1, vw);
    vh = std::max<int64_t>(1, vh);
    if (!m_Surface.IsValid() || vw != m_nSurfaceWidth || vh != m_nSurfaceHeight) {
        CreateSurface(vw, vh);
        double a = 0, b = 0;
        MatExtents(&a, &b);
        LayoutMat(&m_rectContent, a, b);
        // A fitted view stays fitted as the view changes size.
        if (!(flags & 2)) {
            int64_t x = m_nScrollX, y = m_nScrollY;
            if (m_nZoomMode == kZoomFit || m_nZoomMode == kZoomSelection || m_nZoomMode == kZoomFrame)
                m_fScale = ComputeFit(m_nZoomMode, &x, &y);
            m_nScrollX = x;
            m_nScrollY = y;
        }
        ClampScroll();
    }
    // Leaves after the size handling, so the surface fits the view even when there is no job to
    // draw.
    if (!m_pData)
        return;
    double height = 0, width = 0;
    JobMatExtents(&height, &width);
    // A job with copies brings its own area in place of the document's mat, and the drawing below
    // relies on m_rectMat holding the one in use.
    LayoutMat(&m_rectContent, height, width);

    CQV_MivoGfxContext& g = m_Surface;
    const double s = m_fScale;
    // The scroll is in view pixels, so it is applied before the scaling; the other way round it
    // would grow with the zoom.
    const double ox = double(m_nOriginX - m_nScrollX), oy = double(m_nOriginY - m_nScrollY);
    g.Clear(kCanvasColour);
    g.SaveState();
    g.Translate(ox, oy);
    g.Scale(s, s);
    if (m_pFrame)
        m_pFrame->DrawBackground(g);
    FillMat(g);
    DrawMatDecoration(g, m_rectMat);
    g.RestoreState();

    uint64_t drawFlags = GetDrawFlags();
    if (m_pData->GetSelectionOnly())
        drawFlags |= kDrawSelectedOnly;
    const bool shifts = ShiftsToOrigin();
    double shiftX = 0, shiftY = 0;
    // The target is placed by the head position and gets no shift; for it, the origin mode merely
    // changes the shape of the mark.
    if (shifts && m_nMode == kModeObjects)
        JobShift(&shiftX, &shiftY);

    g.SaveState();
    g.Translate(ox, oy);
    g.Scale(s, s);
    const bool halfTurn = m_pFrame && m_pFrame->m_bHalfTurn;
    // The half turn at the end rotates about the current origin, so the origin first moves to the
    // mat's far corner. On a 12 by 24 inch mat with orientation 1 that is 1152 and 2304 units, and
    // the design's zero point ends up at the bottom right.
    if (halfTurn) {
        const bool across = CutterKind() == 10 && Orientation() != 1;
        g.Translate(kCutPreviewPerInch * (across ? width : height), kCutPreviewPerInch * (across ? height : width));
    }
    // The design's origin on the mat's top-left corner.
    g.Translate(shiftX + kCutPreviewPerInch * m_fFrameLeft, shiftY + kCutPreviewPerInch * m_fFrameTop);
    CQV_Rect<double> b;
    if (m_pData->GetBounds(b)) {
        // With orientation 1 the horizontal flag mirrors left-right; otherwise the
        // two flags exchange roles. The job mirrors about its own centre lines.
        const bool one = Orientation() == 1;
        const bool mirrorX = one ? m_pData->IsMirrorHorizontal() : m_pData->IsMirrorVertical();
        const bool mirrorY = one ? m_pData->IsMirrorVertical() : m_pData->IsMirrorHorizontal();
        // A repeated job mirrors as a whole: the far copy takes the first one's place.
        const CUT_JOB_LIST* copies = m_nMode == kModeObjects ? CopiesJobList() : nullptr;
        double stepX = 0, stepY = 0;
        int64_t countX = 1, countY = 1;
        if (copies)
            CopiesGrid(*copies, b, &stepX, &stepY, &countX, &countY);
        // The height cancels out over these steps, and x becomes 96 * (left + right) - x. For a
        // job from 2 to 5 inches the point at 192 goes to 480 and the one at 480 to 192, so the
        // job stays within its bounds.
        if (mirrorX) {
            g.Translate(kCutPreviewPerInch * height, 0);
            g.Scale(-1, 1);
            g.Translate(-kCutPreviewPerInch * (b.left + b.right - height), 0);
            // Moves the mirrored grid back by its own length: with three copies 300 units apart
            // the shift is 600, and the last copy lands where the first would have been.
            g.Translate(-double(countX - 1) * stepX, 0);
        }
        if (mirrorY) {
            g.Translate(0, kCutPreviewPerInch * width);
            g.Scale(1, -1);
            g.Translate(0, -kCutPreviewPerInch * (b.top + b.bottom - width));
            g.Translate(0, -double(countY - 1) * stepY);
        }
    }
    if (halfTurn)
        g.Rotate(180);
    if (m_nMode == kModeTarget) {
        // Without a driver there is no head to show.
        if (m_pData->GetDevice())
            DrawTarget(g, shifts);
    } else if (m_nMode == kModeObjects) {
        CQV_Rect<double> bounds;
        // The grid step is computed from the job's bounds, so without bounds the objects are drawn
        // once.
        if (CopiesJobList() && m_pData->GetBounds(bounds))
            DrawCopies(g, drawFlags, bounds);
        else
            DrawObjects(g, drawFlags);
    }
    g.RestoreState();

    g.SaveState();
    g.Translate(ox, oy);
    g.Scale(s, s);
    DrawFrame(g);
    // The bottom arrows win if both flags are set.
    if (m_nFrameFlags & 1)
        DrawBottomArrows(g);
    else if (m_nFrameFlags & 2)
        DrawTopArrows(g);
    g.RestoreState();
    // Drawn last and without the transform, so the rulers cover the job, keep their thickness at
    // any zoom and stay at the view's edges.
    DrawRulers(g, CQV_Rect<long>(0, 0, long(m_nSurfaceWidth), long(m_nSurfaceHeight)));
}

void CQV_MivoControlCutPreview::DrawTarget(CQV_MivoGfxContext& g, bool cornerMark)
{
    CQV_MivoDevice* device = m_pData ? m_pData->GetDevice() : nullptr;
    double first = 0, second = 0;
    if (device)
        device->GetHeadPosition(&first, &second);
    // The head's second coordinate runs across the picture and its first one down.
    const double px = kCutPreviewPerInch * second, py = kCutPreviewPerInch * first;
    g.SetColor(kMarkerColour);
    g.FillRect(CQV_Rect<double>(px - 6, py - 6, px + 6, py + 6), kMarkerColour);
    auto line = [&g, px, py](double x0, double y0, double x1, double y1) {
        g.MoveTo(px + x0, py + y0);
        g.LineTo(px + x1, py + y1);
    };
    g.SetLineWidth(4);
    // In origin mode the mark is an open corner with a diagonal pointing down and right; otherwise
    // eight rays surround the square.
    if (cornerMark) {
        line(20, 0, 60, 0);
        line(0, 20, 0, 60);
        g.Stroke();
        line(20, 20, 40, 40);
        g.Stroke();
        return;
    }
    line(15, 0, 45, 0);
    line(-15, 0, -45, 0);
    line(0, 15, 0, 45);
    line(0, -15, 0, -45);
    g.Stroke();
    for (const double dx : {-1.0, 1.0})
        for (const double dy : {-1.0, 1.0})
            line(15 * dx, 15 * dy, 30 * dx, 30 * dy);
    g.Stroke();
}

void CQV_MivoControlCutPreview::GetRulerTicks(bool top, std::vector<std::pair<double, std::string> >& out) const
{
    out.clear();
    const int32_t units = m_pDocument ? m_pDocument->m_Units : 0;
    // Units 1 and 2 put a tick at each centimetre, others at each inch. Units 1 then counts its
    // labels in tens.
    const double factor = (units == 1 || units == 2) ? qv_measure_unit::kCmPerInch : 1.0;
    const int step = units == 1 ? 10 : 1;
    const double s = m_fScale;
    const double p = kCutPreviewPerInch * s / factor;
    // Labels too close to read are thinned out.
    const int every = std::max(1, int(std::ceil(14.0 / std::max(1e-6, p))));
    const double start = top ? double(kMarginX - m_nScrollX) + kCutPreviewPerInch * s * m_fFrameLeft
                             : double(kMarginY - m_nScrollY) + kCutPreviewPerInch * s * m_fFrameTop;
    const double extent = (top ? m_fMatWidth : m_fMatHeight) * factor;
    // The small addition keeps the last tick when rounding leaves the extent just short of a whole
    // number. A 12 inch mat gets ticks 0 to 12.
    for (int k = 0; k <= int(extent + 1e-9); ++k)
        out.emplace_back(start + k * p, k % every == 0 ? std::to_string(k * step) : std::string());
}

void CQV_MivoControlCutPreview::DrawRulers(CQV_MivoGfxContext& g, const CQV_Rect<long>& visible)
{
    const int32_t units = m_pDocument ? m_pDocument->m_Units : 0;
    const double factor = (units == 1 || units == 2) ? qv_measure_unit::kCmPerInch : 1.0;
    const double p = kCutPreviewPerInch * m_fScale / factor;
    const double band = double(kRulerBand);
    // Must be the same calculation as in GetRulerTicks: the label boxes are this many ticks wide
    // and centred on their tick, so that neighbouring labels meet without overlapping.
    const int every = std::max(1, int(std::ceil(14.0 / std::max(1e-6, p))));
    CQV_FontDesc font;
    font.SetSize(8);
    g.SetFont(font);
    std::vector<std::pair<double, std::string> > ticks;
    g.FillRect(CQV_Rect<long>(visible.left, visible.top, visible.right, visible.top + long(band)), kRulerColour);
    g.SetColor(0);
    g.SetLineWidth(1);
    GetRulerTicks(true, ticks);
    for (const auto& [x, label] : ticks) {
        g.MoveTo(x + 0.5, band);
        g.LineTo(x + 0.5, band - 4);
        if (!label.empty())
            g.DrawTextInRect(label.c_str(), CQV_Rect<long>(long(x - p * every / 2), 0, long(x + p * every / 2), 10), 1);
    }
    g.Stroke();
    g.FillRect(CQV_Rect<long>(visible.left, visible.top, visible.left + long(band), visible.bottom), kRulerColour);
    g.SetColor(0);
    GetRulerTicks(false, ticks);
    for (const auto& [y, label] : ticks) {
        if (!label.empty())
            g.DrawTextInRect(label.c_str(), CQV_Rect<long>(0, long(y - 4), 10, long(y + 4)), 2);
        g.MoveTo(band, y + 0.5);
        g.LineTo(band - 4, y + 0.5);
    }
    g.Stroke();
    // Covers the corner where the two bands cross, hiding ticks and labels that have scrolled into
    // it.
    g.FillRect(CQV_Rect<long>(0, 0, long(band), long(band)), kRulerColour);
    g.FrameRect(CQV_Rect<long>(visible.left, visible.top, visible.right, visible.top + long(band)), 0u);
    g.FrameRect(CQV_Rect<long>(visible.left, visible.top, visible.left + long(band), visible.bottom), 0u);
}

const CUT_JOB_LIST* CQV_MivoControlCutPreview::CopiesJobList() const
{
    // The copies grid is what the driver repeats the job in.
    const CUT_JOB_LIST* jobs = m_pData ? m_pData->GetJobList() : nullptr;
    // Null stands for no data, no job list and copies switched off alike, so callers need a single
    // test.
    return jobs && jobs->m_bCopies ? jobs : nullptr;
}

void CQV_MivoControlCutPreview::JobMatExtents(double* pHeight, double* pWidth) const
{
    if (const CUT_JOB_LIST* jobs = CopiesJobList()) {
        *pHeight = jobs->m_fCopiesAreaX;
        *pWidth = jobs->m_fCopiesAreaY;
        return;
    }
    MatExtents(pHeight, pWidth);
}

void CQV_MivoControlCutPreview::CopiesGrid(const CUT_JOB_LIST& jobs, const CQV_Rect<double>& b, double* pStepX,
                                           double* pStepY, int64_t* pCountX, int64_t* pCountY) const
{
    const bool one = Orientation() == 1;
    // The step is the job's extent plus the spacing, cut to whole units: 2 inches and a spacing of
    // 0.25 give 216. Spacing and counts are set for orientation 1, so other orientations exchange
    // X and Y.
    double sx = std::trunc(kCutPreviewPerInch * (b.right - b.left + (one ? jobs.m_fCopiesSpacingX : jobs.m_fCopiesSpacingY)));
    double sy = std::trunc(kCutPreviewPerInch * (b.bottom - b.top + (one ? jobs.m_fCopiesSpacingY : jobs.m_fCopiesSpacingX)));
    // A negative step makes the copies grow away from the starting corner: with corner 3 and
    // orientation 1 they go left and up.
    if (one) {
        if (m_nCorner == 1 || m_nCorner == 3)
            sx = -sx;
        if (m_nCorner == 2 || m_nCorner == 3)
            sy = -sy;
    } else {
        if (m_nCorner == 3)
            sx = -sx;
        if (m_nCorner == 0)
            sy = -sy;
    }
    *pStepX = sx;
    *pStepY = sy;
    *pCountX = std::max<int64_t>(1, one ? jobs.m_nCopiesX : jobs.m_nCopiesY);
    *pCountY = std::max<int64_t>(1, one ? jobs.m_nCopiesY : jobs.m_nCopiesX);
}

void CQV_MivoControlCutPreview::DrawObjects(CQV_MivoGfxContext& g, uint64_t drawFlags)
{
    const CQV_Color red(COLOR_PRESET_RED);
    // A fill or stroke that would hold the window goes to a worker.
    const long w = g.GetWidth(), h = g.GetHeight();
    const uint64_t drawing = m_nJobDrawing++;
    for (CQV_MivoObject* o : m_pData->GetObjects())
        if (o) {
            // The object's id fills the upper 32 bits, the number of this drawing the next 24, and
            // the low 8 count the object's own fills and strokes. So the same object in two copies
            // gets different slots.
            uint64_t slot = (uint64_t(o->m_UniqueId) << 32) | ((drawing & 0xFFFFFF) << 8);
            g.SetPaintTaker([&](cairo_t* cr, bool bFill) { return m_pHeavyStrokes->Take(cr, slot++, w, h, bFill); });
            o->Draw(g, drawFlags, &red, &red);
            // The taker refers to slot and other locals by reference, so it must be removed before
            // they go out of scope.
            g.SetPaintTaker(nullptr);
        }
}

void CQV_MivoControlCutPreview::DrawObjectList(CQV_MivoGfxContext& g, const std::vector<CQV_MivoObject*>& objects)
{
    const CQV_Color red(COLOR_PRESET_RED);
    // Uses fixed draw flags rather than those of the data, and sets no paint taker of its own.
    // Null entries are skipped.
    for (CQV_MivoObject* o : objects)
        if (o)
            o->Draw(g, 0x10807, &red, &red);
}

void CQV_MivoControlCutPreview::DrawCopies(CQV_MivoGfxContext& g, uint64_t drawFlags, const CQV_Rect<double>& bounds)
{
    // Used without a test below: callers must have made sure that there is a copies list, as
    // Render does.
    const CUT_JOB_LIST* jobs = CopiesJobList();
    double sx = 0, sy = 0;
    int64_t perRow = 1, rows = 1;
    CopiesGrid(*jobs, bounds, &sx, &sy, &perRow, &rows);
    g.SaveState();
    // Rows run back and forth, as the cutter cuts them.
    for (int64_t r = 0; r < rows; ++r) {
        for (int64_t c = 0; c < perRow; ++c) {
            DrawObjects(g, drawFlags);
            g.Translate(sx, 0);
        }
        // The inner loop ends one step too far, and this takes it back before going down a row.
        // With three copies 100 units apart the first row is drawn at 0, 100 and 200, and the next
        // one at 200, 100 and 0.
        g.Translate(-sx, sy);
        sx = -sx;
    }
    g.RestoreState();
}

void CQV_MivoControlCutPreview::DrawArrows(CQV_MivoGfxContext& g, bool top)
{
    // Sizes are divided by the scale so that the arrows look the same at each zoom: at 0.5 an
    // arrow is 20 units and the pitch 36, which are 10 and 18 pixels on screen.
    const double s = std::max(1e-6, m_fScale);
    const double c = std::trunc(10 / s);
    const double pitch = c + std::trunc(8 / s);
    const bool along = Orientation() == 1;  // along the top or bottom edge, else a side
    const int64_t count = ArrowCount(int64_t((along ? m_rectMat.Width() : m_rectMat.Height()) * s));
    for (int64_t i = 0; i < count; ++i) {
        if (along) {
            const double x = double(m_rectMat.left) + double(i) * pitch;
            // The base lies about 4 pixels outside the mat, and the tip points away from it.
            const double y0 = top ? std::trunc(double(m_rectMat.top) - 4 / s) : std::trunc(double(m_rectMat.bottom) + 4 / s);
            g.MoveTo(x, y0);
            g.LineTo(x + c, y0);
            g.LineTo(x + c / 2, top ? y0 - c : y0 + c);
        } else {
            const double y = double(m_rectMat.top) + double(i) * pitch;
            const double x0 = top ? std::trunc(double(m_rectMat.left) - 4 / s) : std::trunc(double(m_rectMat.right) + 4 / s);
            g.MoveTo(x0, y);
            g.LineTo(x0, y + c);
            g.LineTo(top ? x0 - c : x0 + c, y + c / 2);
        }
        g.ClosePath();
        g.SetColor(kArrowColour);
        g.Fill(true);
        g.SetColor(kMatColour);
        g.SetLineWidth(1 / s);
        g.Stroke();
    }
}

void CQV_MivoControlCutPreview::DrawFrame(CQV_MivoGfxContext& g)
{
    if (m_pFrame)
        m_pFrame->DrawForeground(g);
}

void CQV_MivoControlCutPreview::DrawBottomArrows(CQV_MivoGfxContext& g)
{
    DrawArrows(g, false);
}

void CQV_MivoControlCutPreview::DrawTopArrows(CQV_MivoGfxContext& g)
{
    DrawArrows(g, true);
}

void CQV_MivoControlCutPreview::ViewToMat(int64_t vx, int64_t vy, double* pX, double* pY) const
{
    // Undoes scroll, scale and frame margin in turn, giving inches on the mat: at scale 0.5 a
    // point 96 pixels right of the mat's edge is at 2 inches.
    const double x = double(vx + m_nScrollX - m_nOriginX) / kCutPreviewPerInch / m_fScale - m_fFrameLeft;
    const double y = double(vy + m_nScrollY - m_nOriginY) / kCutPreviewPerInch / m_fScale - m_fFrameTop;
    // With orientation 0 the mat is shown turned, so its x runs upward from the bottom edge and
    // its y to the right.
    if (Orientation() == 0) {
        double height = 0, width = 0;
        MatExtents(&height, &width);
        *pX = height - y;
        *pY = x;
        return;
    }
    *pX = x;
    *pY = y;
}

void CQV_MivoControlCutPreview::MatToView(double x, double y, double* pVx, double* pVy) const
{
    *pVx = double(m_nOriginX - m_nScrollX) + m_fScale * kCutPreviewPerInch * (x + m_fFrameLeft);
    *pVy = double(m_nOriginY - m_nScrollY) + m_fScale * kCutPreviewPerInch * (y + m_fFrameTop);
}

void CQV_MivoControlCutPreview::Draw(cairo_t* pContext)
{
    int64_t w = 0, h = 0;
    GetSize(&w, &h);
    // Renders here just when the surface is missing or no longer matches the view; otherwise the
    // finished picture is copied.
    if (!m_Surface.IsValid() || w != m_nSurfaceWidth || h != m_nSurfaceHeight)
        Render(0);
    if (pContext && m_Surface.IsValid())
        m_Surface.DrawToCGContextAt(pContext, 0, 0);
}

void CQV_MivoControlCutPreview::OnMouseDown(int64_t x, int64_t y, uint64_t)
{
    // A press in target mode picks a point on the mat and starts no drag, so m_nDrag isn't
    // touched.
    if (IsTargetMode()) {
        double mx = 0, my = 0;
        ViewToMat(x, y, &mx, &my);
        OnMatPress(CQV_Point<double>(mx, my));
        return;
    }
    // 1 means pressed but not yet moved far enough, 2 means scrolling, and 0 that no drag is under
    // way.
    m_nDrag = 1;
    m_nDragX = x;
    m_nDragY = y;
}

void CQV_MivoControlCutPreview::OnMouseDragged(int64_t x, int64_t y, uint64_t)
{
    if (m_nDrag == 0)
        return;
    // A press that moves a little is still a click.
    if (m_nDrag == 1) {
        if (std::abs(x - m_nDragX) <= 5 && std::abs(y - m_nDragY) <= 5)
            return;
        m_nDrag = 2;
    }
    // The scroll runs against the pointer, so the mat follows it. The press point stays put during
    // the tolerance, so no distance is lost: after a press at 100, a move to 103 does nothing and
    // one to 107 scrolls by 7.
    m_nScrollX -= x - m_nDragX;
    m_nScrollY -= y - m_nDragY;
    m_nDragX = x;
    m_nDragY = y;
    ClampScroll();
    Render(2);
    Redraw();
}

void CQV_MivoControlCutPreview::OnMouseUp(int64_t, int64_t, uint64_t)
{
    m_nDrag = 0;
}
