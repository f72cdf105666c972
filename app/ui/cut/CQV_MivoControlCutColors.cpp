/*
 * Shows colour groups as rows 32 pixels high and turns mouse input into changes of those groups.
 * Draw renders the visible rows into m_RowImage and then copies that image or, while m_nOverlay is
 * 1, m_OverlayImage with its drop line. Scroll positions and content height count rows, whereas
 * mouse positions and images count pixels, so FirstRow joins the two. The groups belong to the
 * caller: m_Rows is a snapshot of pointers, refilled before rows are drawn or a press is looked
 * up, and m_pHitRow has to be cleared when the groups are replaced or rebuilt.
 */
#include "app/ui/cut/CQV_MivoControlCutColors.h"

#include <algorithm>
#include <cstdlib>

#include "app/bridges/CQV_MivoCutViews.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectPattern.h"
#include "app/document/CQV_MivoObjectPreview.h"
#include "app/ui/cut/CQV_MivoCutSettings2Dialog.h"
#include "app/ui/cut/QV_CutListDrawing.h"
#include "toolkit/graphics/CQV_Image.h"

namespace {

// Colour words: red in the low byte, opaque.
constexpr uint32_t kColorsListBackground = 0xFF323232u;
constexpr uint32_t kColorsRowColour = 0xFFC8C8C8u;
constexpr uint32_t kColorsHitRowColour = 0xFFFFD5B5u;  // red 181, green 213, blue 255
constexpr uint32_t kColorsWhite = 0xFFFFFFFFu;
constexpr uint32_t kColorsBlack = 0xFF000000u;
constexpr uint32_t kColorsRed = 0xFF0000FFu;
constexpr uint32_t kColorsGrey128 = 0xFF808080u;
constexpr uint32_t kColorsGrey80 = 0xFF505050u;

constexpr long kColorsCheckIconTop = 8;
constexpr long kColorsIconSize = 16;
constexpr long kColorsSwatchDivider = 56;
constexpr long kColorsBevelRight = 55;
// Boxes are given for a row whose top is 0; ColorsShifted moves them down to the row being drawn.
constexpr CQV_Rect<long> kColorsSwatch(28, 4, 48, 28);
constexpr CQV_Rect<long> kColorsPictureBox(60, 3, 86, 29);
// Strokes and fills, and lines without a stroke of their own still show.
constexpr uint64_t kColorsPictureDrawFlags = 0x4003;

// A one-pixel line through the pixel centres of whole-pixel end points.
void ColorsPixelLine(CQV_MivoGfxContext& gc, uint32_t colour, double x0, double y0, double x1, double y1)
{
    // Cairo centres a stroke on its path, so a line on whole coordinates would spread over two
    // pixel rows at half strength. The added 0.5 keeps it within one.
    gc.SetColor(colour);
    gc.SetLineWidth(1.0);
    gc.MoveTo(x0 + 0.5, y0 + 0.5);
    gc.LineTo(x1 + 0.5, y1 + 0.5);
    gc.Stroke();
}

void ColorsFrameBox(CQV_MivoGfxContext& gc, const CQV_Rect<long>& box)
{
    gc.SetColor(kColorsBlack);
    gc.SetLineWidth(1.0);
    // The path runs half a pixel inside the box, so the frame covers the box's own outermost
    // pixels. For the swatch from 28 to 48 the vertical strokes lie at 28.5 and 47.5, in pixels 28
    // and 47.
    gc.AddRect(box.left + 0.5, box.top + 0.5, double(box.right - box.left - 1), double(box.bottom - box.top - 1));
    gc.Stroke();
}

CQV_Rect<long> ColorsShifted(const CQV_Rect<long>& r, long dy)
{
    return CQV_Rect<long>(r.left, r.top + dy, r.right, r.bottom + dy);
}

// The pattern's picture stretched over the box, its aspect not kept.
void ColorsDrawPatternPicture(CQV_MivoGfxContext& gc, const CQV_MivoObject& object, const CQV_Rect<long>& box)
{
    const CQV_MivoObjectPattern* pattern = object.GetPatternFill();
    CQV_Image picture;
    // Without a usable picture nothing is painted and the row colour stays visible. The size test
    // also keeps zero out of the divisions below.
    if (!pattern || !pattern->m_PatternFill.LoadImage(picture) || picture.GetWidth() == 0 || picture.GetHeight() == 0)
        return;
    uint8_t* pixels = nullptr;
    cairo_t* source = picture.CreateBitmapContext(&pixels, false);
    if (!source)
        return;
    cairo_t* cr = gc.GetCairo();
    cairo_save(cr);
    cairo_rectangle(cr, double(box.left), double(box.top), double(box.right - box.left), double(box.bottom - box.top));
    cairo_clip(cr);
    cairo_translate(cr, double(box.left), double(box.top));
    // The scale has to be set before the source, because cairo ties a source to the matrix in
    // force when it is set. A picture of 100 by 50 in the swatch of 20 by 24 is scaled by 0.2 and
    // 0.48.
    cairo_scale(cr, double(box.right - box.left) / double(picture.GetWidth()),
                double(box.bottom - box.top) / double(picture.GetHeight()));
    cairo_set_source_surface(cr, cairo_get_target(source), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    // The edge pixels reach the swatch's edges instead of fading out.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_paint(cr);
    // Restoring drops the reference that the target context holds to the picture's surface. Only
    // then are the source context and, last, the pixel buffer under it released.
    cairo_restore(cr);
    cairo_destroy(source);
    delete[] pixels;
}

// Integer division that rounds toward minus infinity, so that a point above the
// list is never taken for its first row.
long ColorsFloorDiv(int64_t value, long by)
{
    // With rows of 32, -1 gives -((1 + 31) / 32) = -1 and -33 gives -2, where plain division would
    // give 0 and -1.
    return long(value >= 0 ? value / by : -((-value + by - 1) / by));
}

} // namespace

CQV_MivoControlCutColors::CQV_MivoControlCutColors(CQV_MivoCutSettings2Dialog* pDialog)
    : m_iconInclude(0), m_pDialog(pDialog)
{
}

CQV_MivoControlCutColors::~CQV_MivoControlCutColors() = default;

bool CQV_MivoControlCutColors::Attach(QV_NATIVE_VIEW view)
{
    return QV_AttachCutColorsView(this, view);
}

bool CQV_MivoControlCutColors::OnCreate(uint64_t id, int64_t ignored, int64_t ownerParam)
{
    CQV_ControlScrollViewContent::OnCreate(id, ignored, ownerParam);
    // The scroll view moves by whole rows.
    if (m_pScrollView)
        m_pScrollView->SetSteps(1, kRowHeight);
    m_RowImage.Create(kContentWidth, m_nImageHeight, QV_GFX_KIND_ARGB32);
    m_OverlayImage.Create(kContentWidth, m_nImageHeight, QV_GFX_KIND_ARGB32);
    m_iconInclude.Load("layer_cut.icns.png", 1);
    return true;
}

void CQV_MivoControlCutColors::GetContentSize(double* pWidth, double* pHeight) const
{
    if (pWidth)
        *pWidth = double(kContentWidth);
    // The height is a number of rows, not pixels: ten groups give 10.0. It matches the vertical
    // step of 1 set in OnCreate.
    if (pHeight)
        *pHeight = m_pGroups ? double(m_pGroups->GetCount()) : 0.0;
}

void CQV_MivoControlCutColors::OnSizeChanged()
{
    if (m_pScrollView)
        m_pScrollView->UpdateDocumentSize();
    m_nOverlay = 0;
    Redraw();
}

void CQV_MivoControlCutColors::SetColorGroups(CQV_MivoCutByColor::CUT_COLOR_GROUPS* pGroups)
{
    // The pointer is stored before ScrollTo, since the content size is worked out from the new
    // groups.
    m_pGroups = pGroups;
    // The highlighted row may belong to groups that are gone.
    m_pHitRow = nullptr;
    ScrollTo(0, 0);
}

void CQV_MivoControlCutColors::SetAllIncluded(bool include)
{
    if (m_pGroups)
        for (CQV_MivoCutByColor::CUT_COLOR* group : m_pGroups->m_Groups)
            if (group)
                group->bInclude = include;
    UpdateOwnerPreview();
    m_nOverlay = 0;
    Redraw();
}

void CQV_MivoControlCutColors::Refresh()
{
    // The groups were rebuilt: the old highlighted row no longer exists.
    m_pHitRow = nullptr;
    m_nOverlay = 0;
    Redraw();
}

void CQV_MivoControlCutColors::ScrollTo(int64_t x, int64_t y)
{
    if (m_pScrollView)
        m_pScrollView->ResizeAndScrollTo(x, y);
    m_nOverlay = 0;
    Redraw();
}

void CQV_MivoControlCutColors::UpdateOwnerPreview()
{
    if (m_pDialog)
        m_pDialog->RefreshPreview(1);
}

long CQV_MivoControlCutColors::FirstRow()
{
    return long(QV_CutListFirstRow(*this));
}

long CQV_MivoControlCutColors::VisibleRows()
{
    // Also refreshes m_rcVisible, which Draw uses for its copy after RenderRows has come through
    // here.
    GetVisibleRect(&m_rcVisible);
    return QV_CutListVisibleRows(m_rcVisible.Height(), kRowHeight);
}

long CQV_MivoControlCutColors::RowAt(int64_t y)
{
    // The bounds come from m_Rows, so the caller must refill it first. With row 3 at the top, y =
    // 40 gives 3 + 1 = 4; a point below the last row gives -1.
    const long row = FirstRow() + ColorsFloorDiv(y, kRowHeight);
    return row >= 0 && row < long(m_Rows.size()) ? row : -1;
}

void CQV_MivoControlCutColors::RenderRows()
{
    // Scrolling from inside redraws through here; the outer call finishes the drawing.
    ++m_nRenderDepth;
    // The destructor lowers the depth again however the function is left, so a later call is not
    // mistaken for a nested one.
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{m_nRenderDepth};

    long first = FirstRow();
    m_Rows.clear();
    if (m_pGroups)
        m_pGroups->CopyGroups(m_Rows);
    const long visible = VisibleRows();
    const long count = long(m_Rows.size());
    // After the list has shrunk, the old position may lie past its end. With 10 rows, 5 visible
    // and a first row of 12, the list goes back to row 7. The position is read again afterwards,
    // because the scroll view has the last word on it.
    if (first > 0 && first >= count) {
        first = std::max(0L, first - visible);
        if (m_pScrollView && m_nRenderDepth == 1) {
            m_pScrollView->ScrollTo(0, first);
            first = FirstRow();
        }
    }
    const long rows = std::max(0L, std::min(visible, count - first));
    m_nContentHeight = count * kRowHeight;
    const long needed = rows * kRowHeight;
    // The images grow but never shrink. The initial 1000 pixels hold 31 whole rows (992 pixels);
    // 32 rows need 1024 and make both images anew at the same size.
    if (needed > m_nImageHeight || !m_RowImage.IsValid()) {
        m_nImageHeight = std::max(needed, m_nImageHeight);
        m_RowImage.Create(kContentWidth, m_nImageHeight, QV_GFX_KIND_ARGB32);
        m_OverlayImage.Create(kContentWidth, m_nImageHeight, QV_GFX_KIND_ARGB32);
    }
    m_RowImage.Clear(kColorsListBackground);
    for (long i = 0; i < rows; ++i)
        if (const CQV_MivoCutByColor::CUT_COLOR* group = m_Rows[size_t(first + i)])
            DrawRow(*group, i * kRowHeight);
    m_RowImage.Flush();

    // A new set of groups always starts at the top.
    if (count != m_nLastCount) {
        // Stored before the scroll, so that a render started by the scroll finds the count
        // unchanged.
        m_nLastCount = count;
        if (m_pScrollView && m_nRenderDepth == 1)
            m_pScrollView->ResizeAndScrollTo(0, 0);
    }
}

void CQV_MivoControlCutColors::DrawRow(const CQV_MivoCutByColor::CUT_COLOR& group, long top)
{
    CQV_MivoGfxContext& gc = m_RowImage;
    const double y = double(top);
    // The highlight goes by address: m_pHitRow is compared here, not followed.
    gc.FillRect(CQV_Rect<long>(0, top, kContentWidth, top + kRowHeight),
                &group == m_pHitRow ? kColorsHitRowColour : kColorsRowColour);

    // The raised left part holds the include mark and the swatch.
    ColorsPixelLine(gc, kColorsGrey128, 0, y + 31, double(kContentWidth), y + 31);
    // White on the left and top edges and dark grey on the right and bottom ones give the raised
    // look.
    gc.SetColor(kColorsWhite);
    gc.SetLineWidth(1.0);
    gc.MoveTo(0.5, y + 32);
    gc.LineTo(0.5, y + 0.5);
    gc.LineTo(kColorsBevelRight + 0.5, y + 0.5);
    gc.Stroke();
    gc.SetColor(kColorsGrey80);
    gc.MoveTo(kColorsBevelRight + 0.5, y + 0.5);
    gc.LineTo(kColorsBevelRight + 0.5, y + 31.5);
    gc.LineTo(1.5, y + 31.5);
    gc.Stroke();
    gc.SetColor(kColorsBlack);
    gc.MoveTo(kColorsSwatchDivider + 0.5, y);
    gc.LineTo(kColorsSwatchDivider + 0.5, y + kRowHeight);
    gc.Stroke();

    // The plus mark; an included colour's icon covers it.
    ColorsPixelLine(gc, kColorsBlack, 8, y + 16, 16, y + 16);
    ColorsPixelLine(gc, kColorsBlack, 12, y + 12, 12, y + 20);
    if (group.bInclude)
        m_iconInclude.PlotInto(gc.GetCairo(), double(kCheckLeft), y + kColorsCheckIconTop, double(kColorsIconSize),
                               double(kColorsIconSize), true);

    DrawSwatch(group, top);

    const CQV_Rect<long> box = ColorsShifted(kColorsPictureBox, top);
    gc.FillRect(box, kColorsWhite);
    if (!group.objects.empty()) {
        CQV_MivoObjectPreview picture;
        picture.m_Objects = group.objects;
        const CQV_Rect<long> inner(box.left + 2, box.top + 2, box.right - 2, box.bottom - 2);
        // The clip keeps the picture two pixels inside its box and must be undone before the
        // frame, which lies outside it.
        gc.SaveState();
        gc.ClipRect(double(inner.left), double(inner.top), double(inner.right - inner.left),
                    double(inner.bottom - inner.top));
        picture.Draw(gc, inner, kColorsPictureDrawFlags);
        gc.RestoreState();
    }
    ColorsFrameBox(gc, box);
}

void CQV_MivoControlCutColors::DrawSwatch(const CQV_MivoCutByColor::CUT_COLOR& group, long top)
{
    CQV_MivoGfxContext& gc = m_RowImage;
    const CQV_Rect<long> swatch = ColorsShifted(kColorsSwatch, top);
    // A kind that paints nothing here leaves the row colour, or the highlight, inside the frame.
    // The frame comes last so that no fill covers it.
    switch (group.nKind) {
    case 0:
        gc.FillRect(swatch, kColorsWhite);
        // The clip cuts off the ends of the diagonal, which would otherwise reach slightly past
        // the swatch's corners.
        gc.SaveState();
        gc.ClipRect(double(swatch.left), double(swatch.top), double(swatch.right - swatch.left),
                    double(swatch.bottom - swatch.top));
        gc.SetColor(kColorsRed);
        gc.SetLineWidth(1.0);
        gc.MoveTo(double(swatch.left), double(swatch.top));
        gc.LineTo(double(swatch.right), double(swatch.bottom));
        gc.Stroke();
        gc.RestoreState();
        break;
    case 1: gc.FillRect(swatch, group.color); break;
    case 2:
        if (!group.objects.empty() && group.objects.front())
            ColorsDrawPatternPicture(gc, *group.objects.front(), swatch);
        break;
    default: break;  // gradients and the special groups show the row behind the frame
    }
    ColorsFrameBox(gc, swatch);
}

void CQV_MivoControlCutColors::Draw(cairo_t* pContext)
{
    // Has to come first: it brings the row image up to date and sets m_rcVisible for the copy.
    RenderRows();
    QV_CutListShowImage(pContext, m_nOverlay == 1 ? m_OverlayImage : m_RowImage, m_rcVisible, m_rcVisible.Height());
}

void CQV_MivoControlCutColors::OnMouseDown(int64_t x, int64_t y, uint64_t)
{
    // The rows as they are now, not as last drawn.
    m_Rows.clear();
    if (m_pGroups)
        m_pGroups->CopyGroups(m_Rows);
    const long row = RowAt(y);
    m_pHitRow = row >= 0 ? m_Rows[size_t(row)] : nullptr;
    if (!m_pHitRow)
        return;
    // Both ends count, so x from 4 to 20 flips the mark. The return keeps such a press from
    // starting a drag.
    if (x >= kCheckLeft && x <= kCheckRight) {
        m_Rows[size_t(row)]->bInclude = !m_Rows[size_t(row)]->bInclude;
        UpdateOwnerPreview();
        m_nOverlay = 0;
        Redraw();
        return;
    }
    m_nOverlay = 0;
    Redraw();
    // A press is not yet a drag; the start point is kept so that OnMouseDragged can measure how
    // far the pointer has gone.
    m_nDragState = kDragPressed;
    m_nDragSource = row;
    m_nDropIndex = 0;
    m_bDropChosen = false;
    m_PressX = int(x);
    m_PressY = int(y);
}

void CQV_MivoControlCutColors::OnMouseDragged(int64_t x, int64_t y, uint64_t)
{
    if (m_nDragState == kDragPressed) {
        // In whole pixels both tests mean a distance of at least 6: after a press at x = 100, 105
        // is still a click and 106 starts the drag. The event that crosses the limit chooses no
        // place; the next one does.
        if (std::llabs(x - m_PressX) > 5 || std::llabs(y - m_PressY) >= 6)
            m_nDragState = kDragMoving;
        return;
    }
    if (m_nDragState != kDragMoving)
        return;
    const long first = FirstRow();
    // The remainder is brought into 0 to 31 for negative y too: -10 gives 22, which fits the
    // floored row -1.
    const long within = long(((y % kRowHeight) + kRowHeight) % kRowHeight);
    // The drop index names a gap between rows, and the lower half of a row means the gap below it.
    // With row 0 at the top, y = 40 gives gap 1 and y = 50 gives gap 2. The clamp admits the count
    // itself, the gap after the last row.
    const long drop = first + ColorsFloorDiv(y, kRowHeight) + (within > kRowHeight / 2 ? 1 : 0);
    m_nDropIndex = std::clamp(drop, 0L, m_pGroups ? m_pGroups->GetCount() : 0L);
    m_bDropChosen = true;

    // The line below the last shown row stays inside the image.
    const double lineY = std::min(double((m_nDropIndex - first) * kRowHeight), double(m_OverlayImage.GetHeight() - 1));
    QV_CutListDrawDropLine(m_OverlayImage, m_RowImage, lineY, double(kContentWidth), 1.0);
    m_nOverlay = 1;
    Redraw();
}

void CQV_MivoControlCutColors::OnMouseUp(int64_t, int64_t, uint64_t)
{
    if (m_nDragState == kDragMoving) {
        // The source is a row number and the target a gap number. The preview is rebuilt only when
        // MoveGroup returns true.
        if (m_pGroups && m_bDropChosen && m_pGroups->MoveGroup(m_nDragSource, m_nDropIndex))
            UpdateOwnerPreview();
        m_nOverlay = 0;
        Redraw();
    }
    // Reached after plain clicks too, so no pressed state is left for the next move.
    m_nDragState = kDragIdle;
}
