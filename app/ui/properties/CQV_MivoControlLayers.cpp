/*
 * Draws the list of layers and objects and turns mouse actions on its rows into changes of
 * selection, visibility, lock, colour, expansion and order. A redraw enters through DrawRows,
 * which lets DrawRowBuffer paint the visible rows into an off-screen picture and then copies it to
 * the view. During a drag a second picture, the row picture plus an insertion line, is copied
 * instead. Presses fill m_Tracking, drags move it on and update m_Drop, and the release applies
 * either the click or the drop. In a scroll view the scroll position counts rows, not pixels, and
 * is read back before use.
 */
#include "app/ui/properties/CQV_MivoControlLayers.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>
#include <utility>

#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoSelection.h"
#include "app/document/CQV_MivoToolData.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"
#include "app/ui/properties/CQV_MivoPropertiesHost.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/ui/QV_MeasureUnit.h"

namespace {

// A press that moves no more than this in both directions is a click.
constexpr int64_t kLayersDragSlop = 5;
// The side of a row's thumbnail.
constexpr long kLayersThumbnail = 26;
// The row buffer's least width.
constexpr int64_t kLayersBufferWidth = 400;

// Colours of the list, as red, green, blue bytes.
void LayersSetRgb(cairo_t* cr, uint32_t rgb)
{
    // 0xe8c060 gives 232, 192 and 96, each divided by 255 for cairo.
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0);
}

void LayersLine(cairo_t* cr, double x1, double y1, double x2, double y2)
{
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    cairo_stroke(cr);
}

// A filled rectangle of whole pixels in the current colour.
void LayersPixels(cairo_t* cr, double x, double y, double w, double h)
{
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

// A white box framed in black.
void LayersWhiteBox(cairo_t* cr, double x, double y, double w, double h)
{
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, x, y, w, h);
    // The path is kept by the fill so that the stroke can frame the same box.
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_stroke(cr);
}

// An open eye in the 16-pixel cell at (x, y).
void LayersDrawEye(cairo_t* cr, double x, double y)
{
    cairo_save(cr);
    cairo_translate(cr, x + 8, y + 8);
    // The unit circle becomes an ellipse 14 wide and 8 high. The scale is undone before the
    // stroke, which would otherwise draw a line of uneven thickness; cairo keeps the path across
    // the restore.
    cairo_scale(cr, 7, 4);
    cairo_arc(cr, 0, 0, 1, 0, 2 * 3.14159265358979);
    cairo_restore(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_arc(cr, x + 8, y + 8, 2.5, 0, 2 * 3.14159265358979);
    cairo_fill(cr);
}

// A padlock in the 16-pixel cell at (x, y).
void LayersDrawLock(cairo_t* cr, double x, double y)
{
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 1.5);
    // Cairo raises the end angle to a full turn, so the arc runs from the left over the top to the
    // right, y pointing down.
    cairo_arc(cr, x + 8, y + 7, 3.5, 3.14159265358979, 0);
    cairo_stroke(cr);
    cairo_rectangle(cr, x + 3, y + 7, 10, 7);
    cairo_fill(cr);
}

// A closed eye, the lid's line with three lashes, in the 16-pixel cell at (x, y).
void LayersDrawClosedEye(cairo_t* cr, double x, double y)
{
    cairo_save(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 1);
    // Running backwards from 2.6 to 0.54 the arc passes through the bottom of its circle, so the
    // lid sags to y + 10.
    cairo_arc_negative(cr, x + 8, y + 4, 6, 2.6, 0.54);
    cairo_stroke(cr);
    // The three lashes gather in one path and share the stroke after the loop. The factor 1.3
    // spreads the outer ones, from 4 off the centre to 5.2.
    for (const double lash : {-4.0, 0.0, 4.0}) {
        cairo_move_to(cr, x + 8 + lash, y + 9.5);
        cairo_line_to(cr, x + 8 + lash * 1.3, y + 12.5);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

// An open padlock in grey outline, its shackle raised, in the 16-pixel cell at (x, y).
void LayersDrawOpenLock(cairo_t* cr, double x, double y)
{
    cairo_save(cr);
    cairo_set_source_rgb(cr, 0.45, 0.45, 0.45);
    cairo_set_line_width(cr, 1);
    cairo_arc(cr, x + 10, y + 5, 3, 3.14159265358979, 0);
    // Only the right leg is drawn down towards the body; the left end stops at y + 5, above the
    // body's top at y + 8.5, which makes the lock look open.
    cairo_line_to(cr, x + 13, y + 7.5);
    cairo_stroke(cr);
    cairo_rectangle(cr, x + 3.5, y + 8.5, 8, 5);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// A folder tab and body; open folders show their front flap tilted down.
void LayersDrawFolder(cairo_t* cr, double x, double y, uint32_t rgb, bool open)
{
    cairo_set_line_width(cr, 1);
    LayersSetRgb(cr, rgb);
    cairo_rectangle(cr, x + 1.5, y + 2.5, 5, 2);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_stroke(cr);
    LayersSetRgb(cr, rgb);
    cairo_rectangle(cr, x + 1.5, y + 4.5, 13, 9);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_stroke(cr);
    if (!open)
        return;
    cairo_move_to(cr, x + 3.5, y + 7.5);
    cairo_line_to(cr, x + 15.5, y + 7.5);
    cairo_line_to(cr, x + 13.5, y + 13.5);
    cairo_line_to(cr, x + 1.5, y + 13.5);
    cairo_close_path(cr);
    // The flap is a lighter shade of the folder's colour: light grey for the grey folder, pale
    // yellow otherwise.
    LayersSetRgb(cr, rgb == 0xa0a0a0 ? 0xc8c8c8 : 0xf4dc90);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_stroke(cr);
}

} // namespace

void QV_DrawLayerIcon(cairo_t* cr, QV_LAYER_ICON icon, double x, double y)
{
    // Every icon changes colour or line width, so the caller's drawing state is saved around the
    // whole switch.
    cairo_save(cr);
    switch (icon) {
    case kLayerIconEye:
        LayersDrawEye(cr, x, y);
        break;
    case kLayerIconLock:
        LayersDrawLock(cr, x, y);
        break;
    case kLayerIconArrow:
    case kLayerIconArrow2:
        // Pointing right while collapsed, down while expanded.
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
        if (icon == kLayerIconArrow2) {
            cairo_move_to(cr, x + 3, y + 5);
            cairo_line_to(cr, x + 13, y + 5);
            cairo_line_to(cr, x + 8, y + 11);
        } else {
            cairo_move_to(cr, x + 5, y + 3);
            cairo_line_to(cr, x + 11, y + 8);
            cairo_line_to(cr, x + 5, y + 13);
        }
        cairo_close_path(cr);
        cairo_fill(cr);
        break;
    case kLayerIconFolder:
    case kLayerIconFolderOpen:
        LayersDrawFolder(cr, x, y, 0xe8c060, icon == kLayerIconFolderOpen);
        break;
    case kLayerIconFolderG:
    case kLayerIconFolderGOpen:
        LayersDrawFolder(cr, x, y, 0xa0a0a0, icon == kLayerIconFolderGOpen);
        break;
    case kLayerIconText:
    case kLayerIconTextPath:
        cairo_set_line_width(cr, 1);
        LayersWhiteBox(cr, x + 3.5, y + 1.5, 9, 13);
        // The lines lie at y + 5.5, 8.5 and 11.5; at half coordinates a line one unit wide covers
        // a single row of pixels.
        for (int i = 0; i < 3; ++i)
            LayersLine(cr, x + 5, y + 5.5 + 3 * i, x + 11, y + 5.5 + 3 * i);
        if (icon == kLayerIconTextPath) {
            cairo_arc(cr, x + 8, y + 16, 6, 3.14159265358979 * 1.15, 3.14159265358979 * 1.85);
            cairo_stroke(cr);
        }
        break;
    case kLayerIconSingle:
    default:
        cairo_set_line_width(cr, 1);
        LayersWhiteBox(cr, x + 3.5, y + 1.5, 9, 13);
        break;
    }
    cairo_restore(cr);
}

QV_LAYER_ICON QV_LayerRowIcon(const CQV_MivoObject* object)
{
    // Groups are tested before containers, so a group gets the grey folder even where IsContainer
    // holds for it as well.
    if (object->m_Type == kMivoTypeGroup)
        return object->m_Expanded ? kLayerIconFolderGOpen : kLayerIconFolderG;
    if (object->IsContainer())
        return object->m_Expanded ? kLayerIconFolderOpen : kLayerIconFolder;
    return object->IsText() ? kLayerIconText : kLayerIconSingle;
}

bool QV_LayerRowExpander(const CQV_MivoObject* object, QV_LAYER_ICON* pIcon)
{
    // The icon is written only when the result is true, so a caller must not rely on it otherwise.
    if (!object->IsContainer())
        return false;
    *pIcon = object->m_Expanded ? kLayerIconArrow2 : kLayerIconArrow;
    return true;
}

namespace {

// Each icon is drawn once into its own picture, which every row then copies.
void LayersPaintIcon(cairo_t* cr, QV_LAYER_ICON icon, double x, double y)
{
    // The pictures are shared by all layer lists and kept for the life of the program. The table
    // ends at kLayerIconLock, so an icon with a higher value is not drawn; a new one must be
    // numbered below it, or the size and the check below changed.
    static cairo_surface_t* s_Icons[kLayerIconLock + 1] = {};
    const int index = int(icon);
    if (index < 0 || index > int(kLayerIconLock))
        return;
    if (!s_Icons[index]) {
        cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 16, 16);
        cairo_t* p = cairo_create(picture);
        QV_DrawLayerIcon(p, icon, 0, 0);
        cairo_destroy(p);
        cairo_surface_flush(picture);
        s_Icons[index] = picture;
    }
    cairo_save(cr);
    cairo_set_source_surface(cr, s_Icons[index], x, y);
    cairo_rectangle(cr, x, y, 16, 16);
    cairo_fill(cr);
    cairo_restore(cr);
}
} // namespace

CQV_MivoControlLayers::~CQV_MivoControlLayers()
{
    // The painter goes first because its callback captures this object and asks it for a redraw.
    m_pThumbnailPainter.reset();
    FreeRowBuffers();
    if (QV_NATIVE_VIEW view = GetNativeHandle())
        QV_ReleasePropView(view);
}

bool CQV_MivoControlLayers::Attach(QV_NATIVE_VIEW view)
{
    if (!QV_AttachPropControl(this, view, this))
        return false;
    const QV_RECT frame = QV_GetPropViewFrame(view);
    // A view that is not laid out yet keeps the present size; later changes arrive through the
    // same OnViewSizeChanged.
    if (frame.Width() > 0 && frame.Height() > 0)
        OnViewSizeChanged(frame.Width(), frame.Height());
    return true;
}

void CQV_MivoControlLayers::OnViewWheel(int64_t notches)
{
    // The scroll bar may have moved the list since the last drawing, so the notches are added to
    // the position read back now.
    TakeScrollState();
    ScrollTo(m_nFirstVisibleRow + notches);
}

void CQV_MivoControlLayers::ScrollTo(int64_t row)
{
    // Only whole rows count here. With room for 10 rows and 25 listed, the last first row is 15,
    // which leaves no gap under the list; a list shorter than the view gives 0. The lower bound of
    // 1 covers a view less than one row high.
    const int64_t fit = std::max<int64_t>(1, m_nClientHeight / m_nRowHeight);
    const int64_t last = std::max<int64_t>(0, GetRowCount() - fit);
    SetFirstVisibleRow(std::clamp<int64_t>(row, 0, last));
    // The vertical position handed over is a row number, as the document has a height of one point
    // per row.
    if (InScrollView())
        m_pScrollView->ResizeAndScrollTo(0, m_nFirstVisibleRow);
    RedrawView();
}

void CQV_MivoControlLayers::GetContentSize(double* pWidth, double* pHeight) const
{
    if (pWidth)
        *pWidth = 100;
    // One point per row, so that a scroll position can be used directly as a row index.
    if (pHeight)
        *pHeight = double(m_Rows.size());
}

void CQV_MivoControlLayers::OnScroll(double x, double y)
{
    if (InScrollView())
        m_pScrollView->ScrollTo(int64_t(x), int64_t(y));
}

void CQV_MivoControlLayers::OnScrolled(int64_t, int64_t)
{
    TakeScrollState();
    RedrawView();
}

void CQV_MivoControlLayers::OnSizeChanged()
{
    if (InScrollView())
        m_pScrollView->UpdateDocumentSize();
    TakeScrollState();
    RedrawView();
}

int64_t CQV_MivoControlLayers::DocumentOffset()
{
    // Refreshed first, since the offset is the first visible row and may be out of date.
    TakeScrollState();
    return InScrollView() ? m_nFirstVisibleRow : 0;
}

void CQV_MivoControlLayers::TakeScrollState()
{
    if (!InScrollView())
        return;
    QV_RECT visible;
    m_pScrollView->GetVisibleRect(&visible);
    // An empty visible part keeps the last known size.
    if (visible.Width() > 0 && visible.Height() > 0) {
        m_nClientWidth = visible.Width();
        m_nClientHeight = visible.Height();
    }
    int64_t x = 0, y = 0;
    m_pScrollView->GetScrollPos(&x, &y);
    // The vertical scroll position is itself the index of the first visible row.
    SetFirstVisibleRow(y);
}

void CQV_MivoControlLayers::RedrawView()
{
    if (QV_NATIVE_VIEW view = GetNativeHandle())
        QV_RedrawPropView(view);
}

void CQV_MivoControlLayers::ClearOverlay()
{
    CQV_MivoControlLayersUI::ClearOverlay();
    RedrawView();
}

void CQV_MivoControlLayers::SetOverlay(int value)
{
    CQV_MivoControlLayersUI::SetOverlay(value);
    RedrawView();
}

void CQV_MivoControlLayers::DrawRow(cairo_t* cr, CQV_MivoObject* object, double top, double width)
{
    const double h = double(m_nRowHeight), mid = top + h / 2;
    // Either mark is enough for the blue background: the object's own flag or its place in the
    // page's selection.
    LayersSetRgb(cr, object->m_Selected || (GetCurrentPage() && GetCurrentPage()->m_Selection.Contains(object))
                         ? 0xb5d5ff
                         : 0xc8c8c8);
    cairo_rectangle(cr, 0, top, width, h);
    cairo_fill(cr);
    // The first column: light top and left, dark right and bottom, a line under the
    // row. One-point lines are filled as pixel rectangles, far cheaper than strokes.
    cairo_set_source_rgb(cr, 1, 1, 1);
    LayersPixels(cr, 0, top, 56, 1);
    LayersPixels(cr, 0, top, 1, h);
    LayersSetRgb(cr, 0x505050);
    LayersPixels(cr, 55, top, 1, h - 1);
    LayersPixels(cr, 0, top + h - 2, 56, 1);
    LayersSetRgb(cr, 0x808080);
    LayersPixels(cr, 0, top + h - 1, width, 1);
    cairo_set_source_rgb(cr, 0, 0, 0);
    LayersPixels(cr, 56, top, 1, h);
    // The other state of each cell has a mark of its own, not one cross for both: a
    // hidden object a closed eye, an unlocked one an open grey padlock.
    if (object->IsVisible())
        LayersPaintIcon(cr, kLayerIconEye, 4, mid - 8);
    else
        LayersDrawClosedEye(cr, 4, mid - 8);
    if (object->IsLocked())
        LayersPaintIcon(cr, kLayerIconLock, 20, mid - 8);
    else
        LayersDrawOpenLock(cr, 20, mid - 8);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 1);
    // Folders show no colour box, and OnMouseDown ignores a press on that spot for them.
    if (!object->IsFolder()) {
        const CQV_Color& c = object->m_LayerColor;
        cairo_set_source_rgb(cr, c.fRed, c.fGreen, c.fBlue);
        cairo_rectangle(cr, 40.5, top + 4.5, 8, h - 9);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_stroke(cr);
    }
    // The thumbnail, expander, icon and name are all placed from this edge, so they move right
    // together with the depth. OnMouseDown computes the same edge to find the expander between 34
    // and 50; a change of the offsets here has to be made there too.
    const double left = double(m_nFirstColumn + m_nIndent * object->GetDepth());
    // The object's own picture, which it redraws only when it changed; its costly
    // fills and strokes come from a worker, the window answering meanwhile.
    std::function<bool(cairo_t*, bool)> taker;
    // The low 8 bits number the pictures within one object: id 3 starts at 768 and counts on with
    // 769 and 770. Up to 256 pictures per object therefore stay clear of the next id's slots.
    uint64_t slot = uint64_t(object->m_UniqueId) << 8;
    if (m_pThumbnailPainter)
        taker = [&](cairo_t* c, bool bFill) {
            // The slot advances even when nothing is taken, so each picture keeps its number from
            // one drawing to the next as long as the object asks in the same order.
            if (!m_pThumbnailPainter->Take(c, slot++, kLayersThumbnail, kLayersThumbnail, bFill))
                return false;
            // Remembered so that DrawRowBuffer can release this thumbnail when the painter reports
            // new pictures.
            m_TakenThumbnails.insert(object);
            return true;
        };
    if (CQV_MivoGfxContext* thumbnail = object->GetThumbnail(kLayersThumbnail, kLayersThumbnail, taker)) {
        thumbnail->Flush();
        cairo_save(cr);
        cairo_set_source_surface(cr, thumbnail->GetSurface(), left + 4, top + 3);
        cairo_paint(cr);
        cairo_restore(cr);
    } else {
        // An object without a thumbnail still gets a framed box, so the row keeps its look.
        LayersWhiteBox(cr, left + 4.5, top + 3.5, kLayersThumbnail, kLayersThumbnail);
    }
    QV_LAYER_ICON expander = kLayerIconArrow;
    if (QV_LayerRowExpander(object, &expander))
        LayersPaintIcon(cr, expander, left + 34, mid - 8);
    LayersPaintIcon(cr, QV_LayerRowIcon(object), left + 50, mid - 8);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    // Ten points, turned into pixels at 96 to the inch.
    cairo_set_font_size(cr, 10 * 96.0 / qv_measure_unit::kPointsPerInch);
    cairo_move_to(cr, left + 70, top + h - 12);
    cairo_show_text(cr, object->m_Name.GetString());
}

void CQV_MivoControlLayers::DrawRows(cairo_t* cr, int64_t width, int64_t height)
{
    LayersSetRgb(cr, 0x323232);
    cairo_paint(cr);
    if (InScrollView()) {
        // The document view is scrolled by one point per row: the visible part starts there.
        TakeScrollState();
        // In a scroll view the size passed in is replaced by that of the visible part, which is
        // all the row picture has to cover.
        width = m_nClientWidth;
        height = m_nClientHeight;
        cairo_translate(cr, 0, double(m_nFirstVisibleRow));
    } else {
        m_nClientWidth = width;
        m_nClientHeight = height;
    }
    // While dragging the copy with the drop line shows, and the rows are not drawn again.
    cairo_surface_t* shown = GetOverlay() == 1 && m_pDragOverlay ? m_pDragOverlay : nullptr;
    if (!shown) {
        DrawRowBuffer(width, height);
        shown = m_pRowBuffer;
    }
    if (!shown)
        return;
    cairo_save(cr);
    // The row picture may be larger than what was drawn into it, so only the drawn height is
    // copied and the dark background stays below the last row.
    cairo_rectangle(cr, 0, 0, double(width), double(std::min<int64_t>(height, m_nDrawnHeight)));
    cairo_clip(cr);
    cairo_set_source_surface(cr, shown, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
}

// Makes sure both pictures cover the wanted size. Buffers of 400 x 300 asked for 500 x 200 are
// replaced by 500 x 300, each side keeping its larger value. Replacing them loses their content,
// so the caller has to draw afterwards.
bool CQV_MivoControlLayers::EnsureRowBuffers(int64_t width, int64_t height)
{
    width = std::max<int64_t>(width, kLayersBufferWidth);
    if (m_pRowBuffer && width <= m_nBufferWidth && height <= m_nBufferHeight)
        return true;
    // The buffers grow with the visible part and are never shrunk.
    m_nBufferWidth = std::max(width, m_nBufferWidth);
    m_nBufferHeight = std::max(height, m_nBufferHeight);
    FreeRowBuffers();
    m_pRowBuffer = cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(m_nBufferWidth), int(m_nBufferHeight));
    m_pDragOverlay = cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(m_nBufferWidth), int(m_nBufferHeight));
    // Cairo reports a failed creation through the surface's status, not through a null pointer.
    // Both are dropped together, and the null m_pRowBuffer makes the next call try again.
    if (cairo_surface_status(m_pRowBuffer) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_status(m_pDragOverlay) != CAIRO_STATUS_SUCCESS) {
        FreeRowBuffers();
        return false;
    }
    return true;
}

void CQV_MivoControlLayers::FreeRowBuffers()
{
    if (m_pRowBuffer)
        cairo_surface_destroy(m_pRowBuffer);
    if (m_pDragOverlay)
        cairo_surface_destroy(m_pDragOverlay);
    // Nulled so that a second call does nothing and EnsureRowBuffers sees that there is no
    // picture.
    m_pRowBuffer = nullptr;
    m_pDragOverlay = nullptr;
}

// Paints the visible rows and tends the thumbnails around it: stale ones are released before the
// rows are drawn, unused ones afterwards.
void CQV_MivoControlLayers::DrawRowBuffer(int64_t width, int64_t height)
{
    m_nRowCounter = 0;
    InvalidateRows();
    const int64_t count = GetRowCount();
    // Rounded up so that a row cut off at the bottom is drawn too: a height of 100 with rows of 32
    // and no top margin gives 4, while ScrollTo would count 3.
    const int64_t fit = std::max<int64_t>(0, (height - m_nTop + m_nRowHeight - 1) / m_nRowHeight);
    // The list got shorter: it shows its last rows (the host's size update moves the scroll view).
    if (m_nFirstVisibleRow >= count)
        m_nFirstVisibleRow = std::max<int64_t>(0, count - fit);
    const int64_t rows = std::min(fit, count - m_nFirstVisibleRow);
    m_nDrawnHeight = m_nTop + rows * m_nRowHeight;
    // An empty list can have a drawn height of 0, so at least one pixel row is asked for.
    if (!EnsureRowBuffers(width, std::max<int64_t>(m_nDrawnHeight, 1)))
        return;
    if (!m_bPainterAsked) {
        // The factory is asked only once per control, at its first drawing. Without one the
        // painter stays null and DrawRow hands GetThumbnail an empty taker.
        m_bPainterAsked = true;
        if (Mivo_NewThumbnailPainterFn make = Mivo_GetThumbnailPainterFactory())
            m_pThumbnailPainter = make([this] {
                // The callback only sets the flag and asks for a redraw; the thumbnails themselves
                // are released in that next drawing.
                m_bThumbnailPictures = true;
                RedrawView();
            });
    }
    if (m_pThumbnailPainter)
        m_pThumbnailPainter->BeginDrawing();
    // A worker's picture is there: the thumbnails it was taken for are drawn again with
    // it (only objects still listed: one that left the list may be deleted).
    if (std::exchange(m_bThumbnailPictures, false) && !m_TakenThumbnails.empty()) {
        // The loop goes over the list and looks each object up in the set, so a pointer left in
        // the set by a deleted object is compared but not followed. It has to come before the rows
        // are drawn, as DrawRow then requests the released thumbnails anew.
        for (int64_t i = 0; i < count; ++i)
            if (CQV_MivoObject* object = GetRowObject(i); m_TakenThumbnails.count(object))
                object->ReleaseThumbnail();
        m_TakenThumbnails.clear();
    }
    cairo_t* b = cairo_create(m_pRowBuffer);
    LayersSetRgb(b, 0x323232);
    cairo_paint(b);
    // Cleared before the loop, which marks each drawn object again, so that afterwards a zero flag
    // means not visible in this drawing.
    m_ThumbnailCache.ResetUsedFlags();
    for (int64_t i = 0; i < rows; ++i) {
        CQV_MivoObject* object = GetRowObject(m_nFirstVisibleRow + i);
        m_ThumbnailCache.NoteDrawn(object);
        DrawRow(b, object, double(m_nTop + i * m_nRowHeight), double(width));
    }
    cairo_destroy(b);
    cairo_surface_flush(m_pRowBuffer);
    // Only rows of the list now are touched: one that left it may be deleted.
    std::set<const CQV_MivoObject*> listed;
    for (int64_t i = 0; i < count; ++i)
        listed.insert(GetRowObject(i));
    // Entries of objects no longer listed must go first, because ReleaseUnused calls into the
    // objects it drops.
    m_ThumbnailCache.KeepOnly(listed);
    m_ThumbnailCache.ReleaseUnused();
}

void CQV_MivoControlLayers::DrawDragOverlay()
{
    // A drag can need the overlay before there is a row picture to copy; it is then drawn at the
    // last known client size.
    if (!m_pRowBuffer)
        DrawRowBuffer(m_nClientWidth, m_nClientHeight);
    if (!m_pRowBuffer || !m_pDragOverlay)
        return;
    cairo_t* o = cairo_create(m_pDragOverlay);
    cairo_set_source_surface(o, m_pRowBuffer, 0, 0);
    cairo_paint(o);
    // The insertion line at the drop depth: a filled square at the top level, hollow deeper.
    const double lineY = double(m_nTop + m_nRowHeight * (m_Drop.index - m_nFirstVisibleRow)) + 0.5;
    // Each level of depth starts the line one row height further right: a depth of 2 begins at 88
    // plus two row heights.
    const double lineX = double(88 + m_nRowHeight * m_Drop.depth);
    cairo_set_source_rgb(o, 0, 0, 0);
    cairo_set_line_width(o, 1);
    LayersLine(o, lineX, lineY, double(m_nBufferWidth), lineY);
    cairo_rectangle(o, lineX + 0.5, lineY - 2, 4, 4);
    if (m_Drop.depth == 0) {
        cairo_fill(o);
    } else {
        cairo_set_source_rgb(o, 1, 1, 1);
        cairo_fill_preserve(o);
        cairo_set_source_rgb(o, 0, 0, 0);
        cairo_stroke(o);
    }
    cairo_destroy(o);
    cairo_surface_flush(m_pDragOverlay);
    // The line may sit just below the last row.
    m_nDrawnHeight = std::max<int64_t>(m_nDrawnHeight, std::min<int64_t>(int64_t(lineY) + 3, m_nBufferHeight));
}

// Turns a height in the view into a row index, or -1 above the first row and below the last. With
// row 3 on top, a point in the third row on screen gives 3 + 2 = 5. Callers hand the result
// straight to GetRowObject and test the object for null.
int64_t CQV_MivoControlLayers::HitRow(int64_t y)
{
    if (y < m_nTop)
        return -1;
    const int64_t row = m_nFirstVisibleRow + (y - m_nTop) / m_nRowHeight;
    return row < GetRowCount() ? row : -1;
}

void CQV_MivoControlLayers::NotifySelection()
{
    // Without a page there is no selection to report, but the mat is still redrawn.
    if (CQV_MivoPage* page = GetCurrentPage())
        m_pHost->NotifySelectionChanged(&page->m_Selection, true);
    m_pHost->RedrawMat(0);
}

// Handles a press by column, from left to right: eye, lock, colour, then the row itself. Only a
// press on the row outside the expander starts tracking, so the marks at the left cannot begin a
// drag.
void CQV_MivoControlLayers::OnMouseDown(int64_t x, int64_t y, uint64_t)
{
    // Tells OnMouseUp whether this very press selected the object, so it must be reset at each
    // press.
    m_bJustSelected = false;
    CQV_MivoPage* page = GetCurrentPage();
    if (!page)
        return;
    InvalidateRows();
    const int64_t row = HitRow(y);
    CQV_MivoObject* object = GetRowObject(row);
    if (!object) {
        // Below the last row: nothing selected, and the side bar keeps its page.
        page->m_Selection.Clear();
        // Leaves no object from an earlier press for OnMouseUp to act on.
        m_Tracking.pPressedObject = nullptr;
        ClearOverlay();
        m_pHost->RedrawMat(0);
        m_pHost->NotifySelectionChanged(&page->m_Selection, false);
        return;
    }
    // The range matches the 16-pixel eye cell that DrawRow paints at 4, and the next one the lock
    // cell at 20; x = 20 itself counts as the eye.
    if (x >= 4 && x <= 20) {
        object->SetVisible(!object->IsVisible());
        // Hiding an object empties the whole selection, not just this object's place in it;
        // locking below does the same.
        if (!object->IsVisible())
            page->m_Selection.Clear();
        ClearOverlay();
        m_pHost->RedrawMat(0);
        return;
    }
    if (x > 20 && x <= 36) {
        object->SetLocked(!object->IsLocked());
        if (object->IsLocked())
            page->m_Selection.Clear();
        ClearOverlay();
        m_pHost->RedrawMat(0);
        return;
    }
    if (x >= 44 && x <= 52) {
        if (object->IsFolder())
            return;
        CQV_Color colour = object->m_LayerColor;
        if (m_pHost->PickLayerColour(object->m_LayerColor, &colour)) {
            // The colour goes to the layer that holds the object, and to the object itself only
            // when there is none.
            CQV_MivoObject* layer = object->GetLayer();
            (layer ? layer : object)->SetLayerColor(colour);
            ClearOverlay();
            m_pHost->RedrawMat(0);
        }
        return;
    }
    // The gaps between the marks leave the selection alone.
    if (x < m_nFirstColumn) {
        ClearOverlay();
        return;
    }
    // An object that is already selected is left as it is until the release, so that a drag can
    // start with several objects still selected.
    if (!page->m_Selection.Contains(object)) {
        if (!CQV_MivoToolData::IsShiftKeyDown())
            page->m_Selection.Clear();
        page->m_Selection.Add(object, false, true);
        NotifySelection();
        m_bJustSelected = true;
    }
    const int64_t c = m_nFirstColumn + m_nIndent * object->GetDepth();
    // Reached after the selection step, so a press on the expander also selects an unselected row.
    // It returns before tracking begins, which keeps the release from treating it as a click on
    // the row.
    if (object->IsContainer() && x > c + 34 && x < c + 50) {
        object->m_Expanded = !object->m_Expanded;
        InvalidateRows();
        // The rows are counted again before the callback runs, so the listener finds the new
        // number.
        CountRowsFrom(0, true);
        if (m_pRowsChanged)
            m_pRowsChanged(m_pRowsChangedContext);
        ClearOverlay();
        return;
    }
    ClearOverlay();
    Mivo_MouseTrackingBegin(&m_Tracking, x, y);
    m_Tracking.pPressedObject = object;
    m_Drop = QV_LAYER_DROP_SLOT{};
    // No level has been found yet; the first real drag step fills the slot.
    m_Drop.depth = -1;
}

void CQV_MivoControlLayers::OnMouseDragged(int64_t x, int64_t y, uint64_t)
{
    if (m_Tracking.nState == kTrackPressed) {
        // A move of 5 in both directions still counts as a click, a move of 6 in either one starts
        // the drag. Once dragging, going back to the start does not turn it into a click again.
        if (std::llabs(x - m_Tracking.nPressX) <= kLayersDragSlop &&
            std::llabs(y - m_Tracking.nPressY) <= kLayersDragSlop)
            return;
        m_Tracking.nState = kTrackDragging;
    }
    if (m_Tracking.nState != kTrackDragging)
        return;
    m_Drop = FindDropSlot(x, y, m_nFirstVisibleRow);
    m_Tracking.nSecondX = x;
    m_Tracking.nSecondY = y;
    m_Tracking.nDropRow = m_Drop.index;
    // The index counts from the top of the list; the screen row counts from the first visible one,
    // so index 7 with row 5 on top gives 2.
    m_Tracking.nDropRowOnScreen = m_Drop.index - m_nFirstVisibleRow;
    m_Tracking.nDropLevel = m_Drop.depth;
    // Drawn before the overlay is switched on, since SetOverlay asks for the redraw that copies
    // this picture.
    DrawDragOverlay();
    SetOverlay(1);
}

void CQV_MivoControlLayers::OnMouseUp(int64_t, int64_t, uint64_t)
{
    CQV_MivoPage* page = GetCurrentPage();
    CQV_MivoObject* pressed = m_Tracking.pPressedObject;
    if (!page) {
        m_Tracking.nState = kTrackIdle;
        return;
    }
    // A click that never became a drag. With Shift, an object selected before the press is taken
    // out, while one this press just added stays; without Shift, the pressed object alone remains
    // of a larger selection.
    if (m_Tracking.nState == kTrackPressed && pressed && page->m_Selection.Contains(pressed)) {
        if (CQV_MivoToolData::IsShiftKeyDown()) {
            if (!m_bJustSelected)
                page->m_Selection.Remove(pressed);
        } else {
            page->m_Selection.Clear();
            page->m_Selection.Add(pressed, false, true);
        }
        NotifySelection();
    } else if (m_Tracking.nState == kTrackDragging) {
        // Uses the slot found by the last drag step, the one the insertion line showed; the
        // release position itself is not looked at.
        ApplyDrop(m_Drop.index, m_Drop.depth);
    }
    m_Tracking.nState = kTrackIdle;
}

void CQV_MivoControlLayers::OnDoubleClick(int64_t x, int64_t y, uint64_t)
{
    // The first column answers single presses only, so a quick second one there opens nothing.
    if (x < m_nFirstColumn || x > m_nClientWidth)
        return;
    CQV_MivoObject* object = GetRowObject(HitRow(y));
    // The thumbnail answers nothing; the icon and the name open the properties.
    if (object && x > 102 + m_nIndent * object->GetDepth())
        m_pHost->ShowLayerProperties(object);
}

CQV_MivoControlLayerHeader::~CQV_MivoControlLayerHeader()
{
    // The view holds this header as its client from Attach on, so it is released before the object
    // goes.
    if (QV_NATIVE_VIEW view = GetNativeHandle())
        QV_ReleasePropView(view);
}

bool CQV_MivoControlLayerHeader::Attach(QV_NATIVE_VIEW view)
{
    return QV_AttachPropControl(this, view, this);
}

void CQV_MivoControlLayerHeader::DrawView(cairo_t* cr, int64_t width, int64_t height)
{
    // The halving is done in whole numbers, so the two bands meet on a pixel edge: a height of 25
    // gives 12 above and 13 below.
    const double w = double(width), h = double(height), mid = double(height / 2);
    LayersSetRgb(cr, 0x878787);
    cairo_rectangle(cr, 0, 0, w, mid);
    cairo_fill(cr);
    LayersSetRgb(cr, 0x969696);
    cairo_rectangle(cr, 0, mid, w, h - mid);
    cairo_fill(cr);
    QV_DrawLayerIcon(cr, kLayerIconEye, 0, mid - 8);
    QV_DrawLayerIcon(cr, kLayerIconLock, 16, mid - 8);
    cairo_save(cr);
    // Keeps a long title within 200 pixels.
    cairo_rectangle(cr, 72, 0, 200, h);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 11 * 96.0 / qv_measure_unit::kPointsPerInch);
    cairo_font_extents_t font;
    cairo_font_extents(cr, &font);
    // The title's box runs from 8 points down to the bottom; a low strip keeps its descenders.
    cairo_move_to(cr, 72, std::min(8 + font.ascent, h - font.descent));
    // The temporary string lives until the call returns, so its pointer is good for that long and
    // must not be kept.
    cairo_show_text(cr, CQV_String(1239ul).GetString());
    cairo_restore(cr);
    // The frame's right side sits outside the strip, so the strip runs on into the next one.
    LayersSetRgb(cr, 0x646464);
    cairo_set_line_width(cr, 1);
    cairo_rectangle(cr, 0.5, 0.5, w + 8, h - 1);
    cairo_stroke(cr);
}
