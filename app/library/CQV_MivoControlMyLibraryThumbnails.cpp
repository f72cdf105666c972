/*
 * Shows a folder as a scrolling grid, built through a chain of buffers. RenderStrip puts the
 * visible entries side by side in m_Strip, ComposeBack scales and wraps them into rows in m_Back,
 * and PaintBackToScreen copies that to m_Screen, where hover picture and rubber band go on top;
 * Paint shows m_Screen. Pictures not in the cache come from a worker pool and join late through
 * PictureArrived. The mouse handlers share m_nMouseState, m_ptMouse and m_nModifiers, so
 * OnLButtonDown has to run before OnLButtonDownSelect. While m_nMode is 4 a folder is being
 * changed, and OnLButtonDown and OnMouseMove merely note the mouse.
 */
#include "app/library/CQV_MivoControlMyLibraryThumbnails.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/library/CQVNS_MivoMyLibraryThumbViews.h"
#include "app/library/CQV_MivoFileEntry.h"
#include "app/library/CQV_MivoMyLibraryViewUI.h"
#include "app/records/CQV_MivoDigiFile.h"
#include "app/records/Mivo_HookLog.h"

namespace {

// Side of one picture slot in the strip, in pixels. Slots keep this size at any zoom; ComposeBack
// does the scaling.
constexpr long kSlot = 100;
constexpr uint32_t kGround = 0xDDDDDD;
constexpr uint32_t kShade = 0x888888;
constexpr double kShadeAlpha = 0.4;
// A press has to move this far before it becomes a drag.
constexpr long kDragDistance = 20;

// Built on first use, so it is ready even if another file sets the registry during program start.
QV_DRAGGED_ENTRY_REGISTRY& DragRegistry()
{
    static QV_DRAGGED_ENTRY_REGISTRY registry;
    return registry;
}

// Copies a rectangle one to one between buffers. The source surface is placed so that (sx, sy)
// falls on (dx, dy): with sx 302 and dx 94 it starts at -208. The SOURCE operator replaces the old
// pixels instead of blending, which is what lets a copy from m_Back wipe a hover picture.
void CopyRect(CQV_MivoGfxContext& from, CQV_MivoGfxContext& to, double sx, double sy, double dx, double dy, double w,
              double h)
{
    cairo_t* cr = to.GetCairo();
    if (!cr || !from.GetSurface())
        return;
    cairo_surface_flush(from.GetSurface());
    cairo_save(cr);
    cairo_rectangle(cr, dx, dy, w, h);
    cairo_clip(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, from.GetSurface(), dx - sx, dy - sy);
    cairo_paint(cr);
    cairo_restore(cr);
}

// The screen buffers keep their pixels when their size stays.
bool EnsureSize(CQV_MivoGfxContext& gc, long width, long height, int kind)
{
    // The kind is used just when the buffer is created; a buffer of the right size is kept without
    // comparing its kind.
    if (gc.IsValid() && gc.GetWidth() == width && gc.GetHeight() == height)
        return true;
    return gc.Create(width, height, kind);
}

} // namespace

void Mivo_SetDraggedEntryRegistry(const QV_DRAGGED_ENTRY_REGISTRY& registry) { DragRegistry() = registry; }
const QV_DRAGGED_ENTRY_REGISTRY& Mivo_GetDraggedEntryRegistry() { return DragRegistry(); }

CQV_MivoControlMyLibraryThumbnails::CQV_MivoControlMyLibraryThumbnails(CQV_MivoMyLibraryViewUI* pOwner)
    : CQV_MivoControlMyLibraryThumbnailsUI(pOwner)
{
}

// The timers are stopped while the host can still be reached. The jobs have to be dropped as well,
// because their callbacks hold this grid's address.
CQV_MivoControlMyLibraryThumbnails::~CQV_MivoControlMyLibraryThumbnails()
{
    if (m_pHost) {
        m_pHost->KillHoverTimer();
        m_pHost->KillAnimationTimer();
    }
    m_pHost = nullptr;
    m_Pool.DropAll();
}

bool CQV_MivoControlMyLibraryThumbnails::Init()
{
    m_nStripFirst = m_nStripCount = m_nStripLast = 0;
    m_nStripColumns = m_nStripRows = 0;
    m_Slots.clear();
    m_FrameIcon.Load("shape_holder_128.icns", 0);
    m_BundleIcon.Load("shape_holder_128.icns", 0);
    InitCellContext();
    m_nContentWidth = m_nContentViewHeight = 600;
    m_nVisibleWidth = m_nVisibleHeight = 600;
    m_Screen.Create(600, 600, QV_GFX_KIND_VIEW_RGB);
    m_Screen.Clear(kGround);
    Layout(true, false);
    return true;
}

bool CQV_MivoControlMyLibraryThumbnails::InitCellContext()
{
    return m_Cell.Create(kSlot, kSlot, m_bCellArgb ? QV_GFX_KIND_ARGB32 : QV_GFX_KIND_VIEW_RGB);
}

bool CQV_MivoControlMyLibraryThumbnails::Attach(QV_NATIVE_VIEW view) { return QV_AttachMyLibraryThumbView(this, view); }

bool CQV_MivoControlMyLibraryThumbnails::CreateView(QV_NATIVE_VIEW parent, const QV_RECT& rect)
{
    return QV_CreateMyLibraryThumbView(this, parent, rect);
}

// Gives the page's selection when there is one, else the grid's own, and so never null. The caller
// must not free it.
CQV_MivoFileEntrySelection* CQV_MivoControlMyLibraryThumbnails::Selection()
{
    CQV_MivoFileEntrySelection* selection = m_pOwner ? m_pOwner->GetSelection() : nullptr;
    if (selection)
        return selection;
    // A grid without a page (or a page without a selection) keeps its own.
    if (!m_pOwnSelection)
        m_pOwnSelection = std::make_unique<CQV_MivoFileEntrySelection>();
    return m_pOwnSelection.get();
}

long CQV_MivoControlMyLibraryThumbnails::EntryCount() { return m_pFolder ? long(m_pFolder->m_Files.size()) : 0; }

// Asks the host each time and keeps the answer. Without a host the last known size is used, which
// Init sets to 600 by 600.
void CQV_MivoControlMyLibraryThumbnails::VisibleSize(long* pWidth, long* pHeight)
{
    if (m_pHost) {
        long w = 0, h = 0;
        m_pHost->GetVisibleSize(&w, &h);
        m_nVisibleWidth = std::max(w, 0L);
        m_nVisibleHeight = std::max(h, 0L);
    }
    *pWidth = m_nVisibleWidth;
    *pHeight = m_nVisibleHeight;
}

// Rows to keep drawn, with spare ones for a grid scrolled to the middle of a row. For a cell of
// 100 and a height of 600 this is 699 / 100 + 1.5 = 8.49, so 8 rows where 6 fit exactly.
long CQV_MivoControlMyLibraryThumbnails::VisibleRows(double cell, long height) const
{
    return long((cell - 1.0 + double(height)) / cell + 1.5);
}

CQV_Rect<long> CQV_MivoControlMyLibraryThumbnails::GetVisibleRect()
{
    long w = 0, h = 0;
    VisibleSize(&w, &h);
    return CQV_Rect<long>(0, 0, w, h);
}

long CQV_MivoControlMyLibraryThumbnails::GetScrollPos() { return std::max(m_nScrollPos, 0L); }

// Clamps the position to the content and tells the scroll callback. The position is stored before
// the strip is rendered, because RenderStrip reads it to find its first row.
void CQV_MivoControlMyLibraryThumbnails::ScrollTo(long y)
{
    long w = 0, h = 0;
    VisibleSize(&w, &h);
    const long range = std::max(0L, m_nContentHeight - h);
    const long pos = std::clamp(y, 0L, range);
    if (pos == m_nScrollPos)
        return;
    m_nScrollPos = pos;
    const long first = m_nStripFirst, count = m_nStripCount;
    RenderVisibleStrip(false);
    // Inside the same row the buffers stay as they are, since Paint just shifts m_Screen a little
    // further. They are composed again only when the strip starts at another entry or holds
    // another number of them.
    if (first != m_nStripFirst || count != m_nStripCount) {
        ComposeBack();
        DrawSelection(m_Back);
        PaintBackToScreen();
    }
    // The copy above may have painted over the hover picture, and the row it belongs to may now
    // lie elsewhere in the buffer.
    RedrawHover();
    if (m_OnScrollChanged)
        m_OnScrollChanged(range, pos);
    Invalidate();
}

void CQV_MivoControlMyLibraryThumbnails::Invalidate()
{
    if (m_pHost)
        m_pHost->InvalidateView();
}

void CQV_MivoControlMyLibraryThumbnails::Refresh()
{
    Layout(true, false);
    Invalidate();
}

bool CQV_MivoControlMyLibraryThumbnails::SetFolder(CQV_MivoFileEntry* pFolder)
{
    // Mode 4 keeps the mouse handlers off the entries while the folder is swapped.
    m_nMode = 4;
    ForgetPointedEntries();
    m_pFolder = pFolder;
    m_nScrollPos = 0;
    if (pFolder) {
        // Forced, because two folders seen from the top in the same window have the same first
        // entry and the same rows, and RenderStrip would take the old strip as still good.
        Layout(true, true);
    } else {
        Layout(true, true);
        m_Screen.Clear(kGround);
    }
    m_nScrollTarget = 0;
    if (m_OnScrollChanged) {
        long w = 0, h = 0;
        VisibleSize(&w, &h);
        m_OnScrollChanged(std::max(0L, m_nContentHeight - h), 0);
    }
    Invalidate();
    m_nMode = 0;
    return true;
}

void CQV_MivoControlMyLibraryThumbnails::FolderGrew()
{
    if (!m_pFolder)
        return;
    // New entries were filed among the shown ones: cells by index point elsewhere now.
    m_nMode = 4;
    ForgetPointedEntries();
    // The scroll position is kept, so the view does not jump while files are still being added.
    Layout(false, true);
    if (m_OnScrollChanged) {
        long w = 0, h = 0;
        VisibleSize(&w, &h);
        m_OnScrollChanged(std::max(0L, m_nContentHeight - h), m_nScrollPos);
    }
    Invalidate();
    m_nMode = 0;
}

// Draws the strip again although nothing scrolled, hence the forced layout. The layout leaves
// m_Back without shades, so the selection is drawn anew before the copy to the screen.
void CQV_MivoControlMyLibraryThumbnails::PicturesChanged()
{
    if (!m_pFolder)
        return;
    Layout(false, true);
    DrawSelection(m_Back);
    PaintBackToScreen();
    Invalidate();
}

// Drops what refers to entries by index or by pointer, and has to run before the folder is
// replaced or its indexes shift. Both selections are cleared, because Selection may have handed
// out the grid's own before the page had one.
void CQV_MivoControlMyLibraryThumbnails::ForgetPointedEntries()
{
    if (m_pOwner && m_pOwner->GetSelection())
        m_pOwner->GetSelection()->Clear();
    if (m_pOwnSelection)
        m_pOwnSelection->Clear();
    m_nPressIndex = -1;
    // The entries of the folder left may be freed now: nothing may point at them.
    m_pHoverEntry = nullptr;
    m_pMenuEntry = nullptr;
    m_nHoverIndex = -1;
    m_nHoverPart = -1;
    m_bHoverOnPart = false;
    m_pBundle = nullptr;
    m_nBundleIndex = -1;
    m_nBundlePanelHeight = 0;
    if (m_pHost)
        m_pHost->KillAnimationTimer();
    if (m_nHoverTicks > 0 && m_pHost)
        m_pHost->KillHoverTimer();
    m_nHoverTicks = 0;
    // Waiting jobs are for the old indexes, and their pictures would have no slot to go to.
    m_Pool.DropAll();
}

void CQV_MivoControlMyLibraryThumbnails::SetScale(double scale)
{
    // Written this way round the test also refuses a value that is not a number, as well as zero
    // and negative scales.
    if (!(scale > 0.0))
        return;
    m_dZoom = scale;
    m_nScrollPos = 0;
    Layout(true, false);
    m_nScrollTarget = 0;
    Invalidate();
}

// Bit 1 lays the grid out again, which also wipes old shades from m_Back; bit 2 draws the
// selection's shades; bit 4 together with bit 1 scrolls back to the top. After a change of
// selection 3 is needed, since 2 alone would add new shades over the old ones.
void CQV_MivoControlMyLibraryThumbnails::Redraw(int flags)
{
    if (flags & 1)
        Layout((flags & 4) != 0, false);
    if (flags & 2)
        DrawSelection(m_Back);
    if (flags & 3) {
        PaintBackToScreen();
        Invalidate();
    }
}

void CQV_MivoControlMyLibraryThumbnails::GetContentSize(long* pWidth, long* pHeight)
{
    if (pWidth)
        *pWidth = m_nContentWidth;
    if (pHeight)
        *pHeight = m_nContentHeight;
}

// Works out columns, rows and content size, then rebuilds the buffers down to m_Screen. The result
// carries no selection shades, so callers that want them call DrawSelection on m_Back and copy
// once more. With force the strip is rendered even if it seems unchanged.
void CQV_MivoControlMyLibraryThumbnails::Layout(bool resetScroll, bool force)
{
    // While the panel is open, opening or closing.
    if (m_nMode >= 1 && m_nMode <= 3 && m_pBundle) {
        LayoutBundle(resetScroll, force);
        return;
    }
    long W = 0, H = 0;
    VisibleSize(&W, &H);
    const double cell = GetCell();
    long columns = long(double(W) / cell);
    // Whole columns only: a width of 650 with a cell of 100 gives a grid 600 wide. FindEntry uses
    // this edge, so it is set before columns is lowered to the number of files.
    m_nGridWidth = long(double(columns) * cell);
    const long visibleRows = VisibleRows(cell, H);
    m_nGridHeight = long(double(visibleRows) * cell);
    EnsureSize(m_Screen, W + kSlack, m_nGridHeight + kSlack, QV_GFX_KIND_VIEW_RGB);
    EnsureSize(m_Back, W + kSlack, m_nGridHeight + kSlack, QV_GFX_KIND_VIEW_RGB);
    if (!m_pFolder) {
        m_nColumns = m_nRows = m_nContentHeight = 0;
        m_nContentWidth = W;
        m_nContentViewHeight = H;
        m_nStripFirst = m_nStripCount = m_nStripLast = 0;
        m_nStripColumns = m_nStripRows = 0;
        m_Slots.clear();
        m_Back.Clear(kGround);
        PaintBackToScreen();
        return;
    }
    const long count = EntryCount();
    long rows = 0;
    // With 20 files and 6 columns the rows are (20 + 5) / 6 = 4. When all files fit in one row,
    // columns becomes the count, so an empty folder ends with 0 columns; the division below and
    // the drawing methods test for that.
    if (columns > 0 && columns < count)
        rows = (count + columns - 1) / columns;
    else
        columns = count;
    m_nContentWidth = std::max(long(double(columns) * cell), W);
    m_nContentViewHeight = std::max(long(double(std::max(rows, visibleRows)) * cell), H);
    m_nColumns = columns;
    m_nRows = columns < 1 ? 0 : (count + columns - 1) / columns;
    m_nContentHeight = long(double(m_nRows) * cell);
    if (resetScroll) {
        m_nScrollPos = 0;
        m_nScrollTarget = 0;
        if (m_OnScrollChanged)
            m_OnScrollChanged(std::max(0L, m_nContentHeight - H), 0);
    }
    RenderVisibleStrip(force);
    ComposeBack();
    PaintBackToScreen();
}

void CQV_MivoControlMyLibraryThumbnails::LayoutBundle(bool resetScroll, bool force)
{
    // The base has no bundle panel: the plain layout.
    const long mode = m_nMode;
    // The mode is set to plain during the call, because Layout would otherwise come straight back
    // here without end.
    m_nMode = 0;
    Layout(resetScroll, force);
    m_nMode = mode;
}

// Wraps the one-row strip into the grid. With 6 columns the second row takes strip pixels 600 to
// 1200, or 600 to 800 when the strip holds 8 slots. Clearing first is what removes old selection
// shades.
void CQV_MivoControlMyLibraryThumbnails::ComposeBack()
{
    m_Back.Clear(kGround);
    const long columns = m_nColumns;
    if (columns < 1 || !m_Strip.IsValid())
        return;
    const double cell = GetCell();
    const double scale = cell / double(kSlot);
    const long stripEnd = m_nStripCount * kSlot;
    cairo_t* cr = m_Back.GetCairo();
    cairo_surface_flush(m_Strip.GetSurface());
    for (long r = 0; r < m_nStripRows; ++r) {
        const long from = r * columns * kSlot;
        if (from >= stripEnd)
            break;
        const long to = std::min((r + 1) * columns * kSlot, stripEnd);
        cairo_save(cr);
        // The rows are relative to the strip's first row, not to the folder's, so the buffer has
        // to be no taller than the rows in view.
        cairo_translate(cr, 2.0, 2.0 + double(r) * cell);
        cairo_scale(cr, scale, scale);
        // The clip stops the slots that follow in the strip from running on past the end of this
        // row.
        cairo_rectangle(cr, 0, 0, double(to - from), double(kSlot));
        cairo_clip(cr);
        cairo_set_source_surface(cr, m_Strip.GetSurface(), -double(from), 0);
        cairo_paint(cr);
        cairo_restore(cr);
    }
}

void CQV_MivoControlMyLibraryThumbnails::PaintBackToScreen()
{
    if (!m_Screen.IsValid() || !m_Back.IsValid())
        return;
    CopyRect(m_Back, m_Screen, 0, 0, 0, 0, double(m_Screen.GetWidth()), double(m_Screen.GetHeight()));
}

void CQV_MivoControlMyLibraryThumbnails::RenderVisibleStrip(bool force)
{
    if (m_pFolder && m_pFolder->m_nFolderKind == FOLDER_FONT)
        RenderFontStrip(force);
    else
        RenderStrip(force);
}

// An empty maker tells RenderStrip to draw the entry itself, on the calling thread.
QV_THUMB_PICTURE_MAKER CQV_MivoControlMyLibraryThumbnails::MakePictureJob(CQV_MivoFileEntry* pEntry)
{
    return Mivo_DetachedPictureMaker(pEntry);
}

// Fills the strip with the entries in view: cached pictures at once, the others as empty holders
// until PictureArrived. Without force it returns early when the first entry, the columns and the
// rows are those of the last strip.
void CQV_MivoControlMyLibraryThumbnails::RenderStrip(bool force)
{
    long W = 0, H = 0;
    VisibleSize(&W, &H);
    const double cell = GetCell();
    const long columns = long(double(W) / cell);
    // Rounded down to a row start. With 6 columns, a cell of 100 and a scroll of 250 the strip
    // begins at entry 12; the remaining 50 pixels are left to Paint.
    const long first = columns * long(double(GetScrollPos()) / cell);
    const long visibleRows = VisibleRows(cell, H);
    if (!force && first == m_nStripFirst && columns == m_nStripColumns && visibleRows == m_nStripRows &&
        m_Strip.IsValid())
        return;
    m_nStripColumns = columns;
    m_nStripRows = visibleRows;
    const long count = EntryCount();
    // The last strip is cut at the folder's end: from entry 12 of 20, with 8 rows of 6, it holds
    // min(48, 8) = 8 slots. A start past the end gives none.
    const long n = first < count ? std::min(columns * visibleRows, count - first) : 0;
    // At least one slot wide, so that the surface stays valid for an empty folder.
    EnsureSize(m_Strip, std::max(n, 1L) * kSlot, kSlot, QV_GFX_KIND_VIEW_RGB);
    m_Strip.Clear(kGround);
    // Jobs of rows that scrolled away are not drawn; a new folder starts afresh.
    if (force)
        m_Pool.DropAll();
    else
        m_Pool.DropIf([first, n](long tag) { return tag >= 0 && (tag < first || tag >= first + n); });
    m_nStripFirst = first;
    m_nStripCount = n;
    m_nStripLast = std::max(0L, first + n - 1);
    m_Slots.assign(size_t(std::max(n, 0L)), Slot());
    for (long i = 0; i < n; ++i) {
        CQV_MivoFileEntry* entry = GetEntry(first + i);
        if (!entry)
            continue;
        Slot& slot = m_Slots[size_t(i)];
        slot.key = Mivo_ThumbPictureKey(entry);
        slot.bundle = entry->HasContents();
        if (cairo_surface_t* cached = m_Cache.Find(slot.key)) {
            PaintSlot(i, cached);
            continue;
        }
        // The empty holder stands in until the picture comes, and remains if none does.
        PaintSlot(i, nullptr);
        QV_THUMB_PICTURE_MAKER maker = MakePictureJob(entry);
        if (maker) {
            // Set before the request, so that the number is in place whenever the answer comes.
            // Each request has a new number, which tells apart two requests for the same index.
            slot.job = ++m_nNextJob;
            const long index = first + i;
            const uint64_t job = slot.job;
            // The callback gets copies and no reference to the slot, because the next strip
            // assigns m_Slots anew and would leave it dangling.
            const QV_THUMB_PICTURE_KEY key = slot.key;
            m_Pool.Request(
                index, std::move(maker),
                [this, index, job, key](cairo_surface_t* picture) { PictureArrived(index, job, key, picture); },
                m_bCellArgb);
            continue;
        }
        // Kinds without a file of their own are drawn by the entry here.
        if (!m_Cell.IsValid())
            InitCellContext();
        Mivo_PrepareThumbCell(m_Cell);
        m_Cell.SaveState();
        entry->DrawPreview(&m_Cell, CQV_Rect<long>(0, 0, kSlot, kSlot));
        m_Cell.RestoreState();
        cairo_surface_flush(m_Cell.GetSurface());
        PaintSlot(i, m_Cell.GetSurface());
    }
}

// Draws one slot from scratch: holder, then picture, then bundle frame. It can be called again for
// the same slot, because the holder replaces whatever was there.
void CQV_MivoControlMyLibraryThumbnails::PaintSlot(long slot, cairo_surface_t* pPicture)
{
    cairo_t* cr = m_Strip.GetCairo();
    if (!cr || slot < 0 || slot >= long(m_Slots.size()))
        return;
    const double x = double(slot * kSlot);
    // The holder and the bundle frame are drawn once and copied whole pixels, so that
    // every slot looks alike.
    if (!m_FrameSlot.IsValid() && m_FrameSlot.Create(kSlot, kSlot, QV_GFX_KIND_VIEW_RGB)) {
        m_FrameSlot.Clear(kGround);
        m_FrameIcon.PlotInto(m_FrameSlot.GetCairo(), 2, 2, 96, 96, false);
        cairo_surface_flush(m_FrameSlot.GetSurface());
    }
    if (!m_BundleSlot.IsValid() && m_BundleSlot.Create(kSlot, kSlot, QV_GFX_KIND_ARGB32)) {
        m_BundleSlot.ClearTransparent();
        m_BundleIcon.PlotInto(m_BundleSlot.GetCairo(), 2, 2, 96, 96, false);
        cairo_surface_flush(m_BundleSlot.GetSurface());
    }
    cairo_save(cr);
    cairo_rectangle(cr, x, 0, double(kSlot), double(kSlot));
    cairo_clip(cr);
    // SOURCE overwrites the earlier content of the slot; the change to OVER below lets the holder
    // show through clear parts of the picture.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, m_FrameSlot.GetSurface(), x, 0);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    if (pPicture) {
        // 80 % of the picture, 8 pixels inside the holder.
        cairo_save(cr);
        // The holder starts at pixel 2 and is 96 wide; 8 pixels further in is 10, and the
        // 100-pixel picture at 0.8 is 80 wide, so it ends at 90, again 8 from the holder's edge at
        // 98.
        cairo_translate(cr, x + 10, 10);
        const double scale = (96.0 - 16.0) / 100.0;
        cairo_scale(cr, scale, scale);
        cairo_rectangle(cr, 0, 0, double(kSlot), double(kSlot));
        cairo_clip(cr);
        cairo_set_source_surface(cr, pPicture, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    // Drawn last, over the picture; its buffer has an alpha channel so that the picture stays
    // visible where the frame is clear.
    if (m_Slots[size_t(slot)].bundle) {
        cairo_set_source_surface(cr, m_BundleSlot.GetSurface(), x, 0);
        cairo_paint(cr);
    }
    cairo_restore(cr);
}

// Takes a finished picture from the pool, puts it in its slot and carries the change through
// m_Back to m_Screen. A null picture leaves the empty holder in place.
void CQV_MivoControlMyLibraryThumbnails::PictureArrived(long index, uint64_t job, const QV_THUMB_PICTURE_KEY& key,
                                                        cairo_surface_t* pPicture)
{
    if (!pPicture)
        return;
    // Cached before the slot is checked: a picture that comes too late for this strip is still at
    // hand when its entry is shown again.
    m_Cache.Add(key, pPicture);
    const long slot = index - m_nStripFirst;
    // Only while the strip still shows that entry.
    if (slot < 0 || slot >= long(m_Slots.size()) || m_Slots[size_t(slot)].job != job ||
        !(m_Slots[size_t(slot)].key == key))
        return;
    PaintSlot(slot, pPicture);
    const long columns = m_nColumns;
    cairo_t* back = m_Back.GetCairo();
    if ((m_nMode >= 1 && m_nMode <= 3 && m_pBundle) || columns < 1 || !back) {
        if (m_nMode >= 1 && m_nMode <= 3 && m_pBundle)
            Layout(false, false);
        else
            ComposeBack();
        DrawSelection(m_Back);
        PaintBackToScreen();
    } else {
        // Only the cell is made again, its shade included: a folder's pictures arrive
        // one by one, and the whole grid each time would hold the window.
        const double cell = GetCell();
        // The slot's place in the grid, so with 6 columns slot 8 is column 2 of row 1. The clip is
        // 2 pixels larger than the cell because ComposeBack draws the rows 2 pixels in.
        const double x = double(slot % columns) * cell, y = double(slot / columns) * cell;
        cairo_save(back);
        cairo_rectangle(back, x, y, cell + 2.0, cell + 2.0);
        cairo_clip(back);
        ComposeBack();
        DrawSelection(m_Back);
        cairo_restore(back);
        CopyRect(m_Back, m_Screen, x, y, x, y, cell + 2.0, cell + 2.0);
    }
    // The copy may have covered the hover picture, or the new picture may be the very one being
    // hovered.
    RedrawHover();
    Invalidate();
}

// Shows m_Screen moved up by the part of a row that is scrolled away. At a scroll of 250 with a
// cell of 100 the buffer begins at content row 2, so it is drawn 50 pixels higher.
void CQV_MivoControlMyLibraryThumbnails::Paint(cairo_t* pContext)
{
    if (!pContext || !m_Screen.IsValid())
        return;
    long W = 0, H = 0;
    VisibleSize(&W, &H);
    const double cell = GetCell();
    const long offset = long(std::fmod(double(GetScrollPos()), cell));
    cairo_surface_flush(m_Screen.GetSurface());
    cairo_save(pContext);
    cairo_rectangle(pContext, 0, 0, double(W), double(H));
    cairo_clip(pContext);
    cairo_set_source_surface(pContext, m_Screen.GetSurface(), 0, -double(offset));
    cairo_paint(pContext);
    cairo_restore(pContext);
}

long CQV_MivoControlMyLibraryThumbnails::FindBundlePart(long, long, long*, long*) { return -1; }

// Turns a point of the view into an entry index, or -1. The index may lie past the last file, so
// callers pass it through GetEntry. The cell's corner is given in content coordinates, scroll
// included, even when the answer is -1.
long CQV_MivoControlMyLibraryThumbnails::FindEntry(long x, long y, long* pCellX, long* pCellY, unsigned flags)
{
    // Either bit pulls the point inside the grid, so a rubber band dragged out of the view still
    // meets the outer cells.
    if (flags & 3) {
        x = std::max(std::min(x, m_nGridWidth - 6), 6L);
        y = std::max(std::min(y, m_nGridHeight - 6), 6L);
    }
    if (m_nMode == 1)
        return FindBundlePart(x, y, pCellX, pCellY);
    const long s = GetScrollPos();
    const double cell = GetCell();
    const long Y = y + s;
    const long column = long(double(x) / cell);
    const long row = long(double(Y) / cell);
    long index = -1;
    if (x >= 4 && y >= 4 && x <= m_nGridWidth)
        index = column + row * m_nColumns;
    const double left = double(column) * cell;
    const double top = double(row) * cell;
    m_HitCell = CQV_Rect<long>(long(left), long(top) - s + 2, long(left + cell), long(top) - s + 2 + long(cell));
    // Unless bit 1 is set, a 4-pixel border of the cell counts as empty ground. With a cell of 100
    // the second column is hit from x 104 up to 195.
    if (!(flags & 1)) {
        const bool inside = double(x) >= left + 4 && double(x) < left + cell - 4 && double(Y) >= top + 4 &&
                            double(Y) < top + cell - 4;
        if (!inside)
            index = -1;
    }
    if (pCellX)
        *pCellX = long(left);
    if (pCellY)
        *pCellY = long(top);
    m_bHitBundlePart = false;
    return index;
}

// Starts from the last noted mouse point, so OnLButtonDown has to have stored it. States: 1 a
// press on an entry, 2 a selection made with Shift or Command, 3 a drag, 4 a rubber band, 0 none.
void CQV_MivoControlMyLibraryThumbnails::BeginTracking(int state)
{
    m_ptPress = m_ptMouse;
    m_nMouseState = state;
}

bool CQV_MivoControlMyLibraryThumbnails::OnLButtonDown(long x, long y, uint64_t modifiers)
{
    m_ptMouse = CQV_Point<long>(x, y);
    m_nModifiers = modifiers;
    if (m_nMode == 4)
        return false;
    m_bDoubleClicked = false;
    m_nPressIndex = FindEntry(x, y, nullptr, nullptr, 0);
    return true;
}

bool CQV_MivoControlMyLibraryThumbnails::OnLButtonUp(long x, long y, uint64_t modifiers)
{
    m_ptMouse = CQV_Point<long>(x, y);
    m_nModifiers = modifiers;
    return true;
}

bool CQV_MivoControlMyLibraryThumbnails::OnLButtonDblClk(long x, long y, uint64_t modifiers)
{
    m_ptMouse = CQV_Point<long>(x, y);
    m_nModifiers = modifiers;
    m_bBundleToggle = false;
    m_bDoubleClicked = true;
    ++m_nDoubleClicks;
    return true;
}

// Decides what a press means: on empty ground it clears the selection and may start a rubber band,
// on an entry it changes the selection or prepares a click or drag. It relies on the modifiers
// stored by OnLButtonDown.
bool CQV_MivoControlMyLibraryThumbnails::OnLButtonDownSelect(long x, long y)
{
    m_bDoubleClicked = false;
    const long index = FindEntry(x, y, nullptr, nullptr, 0);
    m_nPressIndex = index;
    CQV_MivoFileEntry* entry = m_bHitBundlePart ? nullptr : GetEntry(index);
    CQV_MivoFileEntrySelection* selection = Selection();
    if (!entry) {
        m_nMouseState = 0;
        selection->Clear();
        Redraw(3);
        if (m_nMode == 0)
            BeginTracking(4);
        return true;
    }
    m_ptPress = CQV_Point<long>(x, y);
    m_nMouseState = 1;
    // The keys held at the click, as the mouse event carries them.
    const bool shift = (m_nModifiers & QV_THUMB_MOD_SHIFT) != 0;
    const bool command = (m_nModifiers & QV_THUMB_MOD_COMMAND) != 0;
    if (shift) {
        if (selection->GetCount() == 0) {
            selection->Add(index, entry);
        } else {
            // The range runs either way from the last index: with 7 as anchor and a click on 4 it
            // adds 4 to 7, keeping what was already selected. The anchor is read once, so the
            // additions cannot move the range.
            const long anchor = long(selection->m_nLastIndex);
            for (long i = std::min(anchor, index); i <= std::max(anchor, index); ++i) {
                CQV_MivoFileEntry* e = GetEntry(i);
                if (!e)
                    break;
                selection->Add(i, e);
            }
        }
    } else if (command) {
        if (selection->m_Items.count(index))
            selection->Remove(index);
        else
            selection->Add(index, entry);
    } else {
        // A press on an entry that is already selected leaves the selection alone, so that several
        // entries can be dragged together. If it proves to be a plain click, OnLButtonUpSelect
        // clears it.
        if (!selection->m_Items.count(index)) {
            selection->Clear();
            selection->Add(index, entry);
            Redraw(3);
        }
        BeginTracking(1);
        return true;
    }
    Redraw(3);
    // State 2 makes the release end here; otherwise letting go would clear the selection just made
    // and open the entry.
    m_nMouseState = 2;
    return true;
}

// Finishes the gesture by its state. After a Shift or Command press the selection stays, after a
// drag it is cleared, and after a rubber band it is drawn into m_Back. What is left is a plain
// click, which may open the entry.
bool CQV_MivoControlMyLibraryThumbnails::OnLButtonUpSelect(long x, long y)
{
    CQV_MivoFileEntrySelection* selection = Selection();
    switch (m_nMouseState) {
    case 2:
        EndTracking();
        return true;
    case 3:
        EndTracking();
        if (selection->GetCount() > 0) {
            selection->Clear();
            Redraw(3);
        }
        return true;
    case 4:
        EndTracking();
        Redraw(3);
        return true;
    default:
        break;
    }
    if (m_nMouseState == 1)
        EndTracking();
    if (selection->GetCount() > 0) {
        selection->Clear();
        Redraw(3);
    }
    m_nMouseState = 0;
    // The release has to be over the cell that was pressed, and a double click is not opened here.
    if (FindEntry(x, y, nullptr, nullptr, 0) != m_nPressIndex || m_bDoubleClicked)
        return true;
    // A design of the open panel is no entry of the folder.
    CQV_MivoFileEntry* entry = m_bHitBundlePart ? nullptr : GetEntry(m_nPressIndex);
    // For an entry with several designs the click just sets a flag here and opens nothing.
    if (m_bBundles && (m_nMode == 1 || (entry && entry->m_nKind == FILEENTRY_MIVO && entry->HasContents()))) {
        m_bBundleToggle = true;
        return true;
    }
    if (entry)
        OpenEntry(entry);
    return true;
}

void CQV_MivoControlMyLibraryThumbnails::OpenEntry(CQV_MivoFileEntry* pEntry)
{
    if (!pEntry)
        return;
    // A set callback takes the place of the owner's action; the two are never both run.
    if (m_OnOpenEntry)
        m_OnOpenEntry(pEntry);
    else if (m_pOwner)
        m_pOwner->PlaceEntryOnMat(pEntry);
}

void CQV_MivoControlMyLibraryThumbnails::ShowPartObject(CQV_MivoObject* pObject)
{
    if (m_OnShowPartObject)
        m_OnShowPartObject(pObject);
}

void CQV_MivoControlMyLibraryThumbnails::DeletePartObject(CQV_MivoObject* pObject)
{
    if (pObject)
        CQV_MivoDigiObjectDeleter()(pObject);
}

void CQV_MivoControlMyLibraryThumbnails::ShowEntryInfo(CQV_MivoFileEntry* pEntry)
{
    if (m_OnShowEntryInfo)
        m_OnShowEntryInfo(pEntry);
}

bool CQV_MivoControlMyLibraryThumbnails::OnRButtonDown(long x, long y, uint64_t modifiers, void* pEvent)
{
    m_ptMouse = CQV_Point<long>(x, y);
    m_nModifiers = modifiers;
    CQV_MivoFileEntry* entry = GetEntry(FindEntry(x, y, nullptr, nullptr, 0));
    if (!entry)
        return false;
    ShowContextMenu(entry, x, y, pEvent);
    return true;
}

// Selects the block of entries under the band and draws the band on m_Screen. The selection is
// rebuilt from nothing on each move, so entries the band has left drop out again.
void CQV_MivoControlMyLibraryThumbnails::TrackRubberBand(const CQV_Point<long>& point)
{
    const long minX = std::min(m_ptPress.x, point.x), maxX = std::max(m_ptPress.x, point.x);
    const long minY = std::min(m_ptPress.y, point.y), maxY = std::max(m_ptPress.y, point.y);
    CQV_MivoFileEntrySelection* selection = Selection();
    selection->Clear();
    long topLeft = FindEntry(minX, minY, nullptr, nullptr, 3);
    const long topRight = FindEntry(maxX, minY, nullptr, nullptr, 3);
    const long bottomLeft = FindEntry(minX, maxY, nullptr, nullptr, 3);
    const long columns = m_nColumns;
    // The corners give the block. With 6 columns and corners 7, 9 and 19 the band covers 3 rows
    // and 3 columns: 7 to 9, 13 to 15 and 19 to 21.
    const long bandRows = columns < 1 ? 0 : (bottomLeft - topLeft) / columns;
    const long bandColumns = topRight - topLeft;
    if (topLeft >= 0) {
        for (long r = 0; r <= bandRows; ++r) {
            for (long c = 0; c <= bandColumns; ++c) {
                CQV_MivoFileEntry* e = GetEntry(topLeft + c);
                // Past the last file the rest of this row is skipped.
                if (!e)
                    break;
                selection->Add(topLeft + c, e);
            }
            topLeft += columns;
        }
    }
    // Shades and band go on m_Screen alone, so this copy from m_Back wipes those of the previous
    // move.
    PaintBackToScreen();
    DrawSelection(m_Screen);
    cairo_t* cr = m_Screen.GetCairo();
    if (!cr)
        return;
    const long s = GetScrollPos();
    const long offset = long(std::fmod(double(s), GetCell()));
    cairo_save(cr);
    const double dashes[2] = {2.0, 2.0};
    cairo_set_dash(cr, dashes, 2, 0);
    cairo_set_line_width(cr, 1.0);
    m_Screen.SetColor(kShade);
    // Paint shifts the buffer up by the offset, so it is added here to bring the band back under
    // the mouse.
    cairo_rectangle(cr, double(minX), double(minY + offset), double(maxX - minX), double(maxY - minY));
    cairo_stroke(cr);
    cairo_restore(cr);
    Invalidate();
}

// Shades the selected entries that lie in the strip; those scrolled away are skipped. The shade is
// translucent and would darken if applied twice, so the context must have been composed or copied
// afresh.
void CQV_MivoControlMyLibraryThumbnails::DrawSelection(CQV_MivoGfxContext& context)
{
    CQV_MivoFileEntrySelection* selection = Selection();
    const long columns = m_nColumns;
    if (!context.GetCairo() || columns < 1)
        return;
    const double cell = GetCell();
    for (const auto& item : selection->m_Items) {
        const long rel = long(item.first) - m_nStripFirst;
        if (rel < 0 || rel >= m_nStripCount)
            continue;
        const CQV_Rect<double> r(double(rel % columns) * cell, double(rel / columns) * cell,
                                 double(rel % columns) * cell + cell, double(rel / columns) * cell + cell);
        context.FillRectAlpha(r, kShade, kShadeAlpha);
    }
}

// Copies the selected cells, shades included, from m_Back to the same places and returns the
// rectangle around them. Entries outside the strip are left out of the picture, and with none in
// it the result is a 1 by 1 rectangle.
CQV_Rect<long> CQV_MivoControlMyLibraryThumbnails::DrawDragImage(CQV_MivoGfxContext& context)
{
    CQV_MivoFileEntrySelection* selection = Selection();
    const long columns = m_nColumns;
    const double cell = GetCell();
    bool any = false;
    CQV_Rect<long> bounds(0, 0, 1, 1);
    if (columns < 1)
        return bounds;
    for (const auto& item : selection->m_Items) {
        const long rel = long(item.first) - m_nStripFirst;
        if (rel < 0 || rel >= m_nStripCount)
            continue;
        const double x = double(rel % columns) * cell, y = double(rel / columns) * cell;
        CopyRect(m_Back, context, x, y, x, y, cell, cell);
        const CQV_Rect<long> r(long(x), long(y), long(x + cell), long(y + cell));
        if (!any) {
            bounds = r;
            any = true;
        } else {
            bounds.left = std::min(bounds.left, r.left);
            bounds.top = std::min(bounds.top, r.top);
            bounds.right = std::max(bounds.right, r.right);
            bounds.bottom = std::max(bounds.bottom, r.bottom);
        }
    }
    return bounds;
}

// Registers the selected entries under ids, runs the drag and releases the ids. Nothing starts
// without a registry, a selection and a host.
void CQV_MivoControlMyLibraryThumbnails::StartDrag()
{
    CQV_MivoFileEntrySelection* selection = Selection();
    const QV_DRAGGED_ENTRY_REGISTRY& registry = DragRegistry();
    if (!registry.pRegister) {
        Mivo_HookEmpty("dragged entries");
        return;
    }
    if (selection->GetCount() == 0 || !m_pHost)
        return;
    CQV_MivoDragDropData record;
    record.nKind = 1;
    record.pPayload = selection;
    CQV_MivoGfxContext surface;
    if (!surface.Create(std::max(m_Back.GetWidth(), 1L), std::max(m_Back.GetHeight(), 1L), QV_GFX_KIND_VIEW_RGB))
        return;
    surface.Clear(0xFFFFFF);
    const CQV_Rect<long> frame = DrawDragImage(surface);
    cairo_surface_flush(surface.GetSurface());
    // A window onto the surface's pixels, not a copy, cut down to the dragged cells. The surface
    // is a local that lasts until the drag call has returned.
    cairo_surface_t* image = cairo_surface_create_for_rectangle(surface.GetSurface(), double(frame.left),
                                                                double(frame.top), double(frame.Width()),
                                                                double(frame.Height()));
    record.pImage = image;
    record.left = double(frame.left);
    record.top = double(frame.top);
    record.right = double(frame.right);
    record.bottom = double(frame.bottom);
    // The receiver finds the entries by id, in the selection's order; no address
    // leaves the process.
    std::vector<uint64_t> ids;
    for (const auto& item : selection->m_Items)
        if (const uint64_t id = registry.pRegister(item.second))
            ids.push_back(id);
    if (!ids.empty())
        m_pHost->RunDrag(ids, image, CQV_Rect<double>(record.left, record.top, record.right, record.bottom));
    // The ids hold only as long as RunDrag runs, so a receiver has to look up its entries before
    // that call returns.
    for (uint64_t id : ids)
        if (registry.pRelease)
            registry.pRelease(id);
    cairo_surface_destroy(image);
}

// During a press it watches for a drag or extends the rubber band; otherwise it moves the hover
// picture to the cell under the mouse.
bool CQV_MivoControlMyLibraryThumbnails::OnMouseMove(long x, long y, uint64_t modifiers)
{
    m_ptMouse = CQV_Point<long>(x, y);
    m_nModifiers = modifiers;
    if (m_nMode == 2 || m_nMode == 3 || m_nMode == 4)
        return true;
    if (m_nMouseState == 1) {
        // A move of exactly 20 pixels is still a click; 21 in either direction starts the drag.
        if (std::labs(x - m_ptPress.x) > kDragDistance || std::labs(y - m_ptPress.y) > kDragDistance) {
            // Set before the drag runs, so further moves cannot start a second one and the release
            // is treated as the end of a drag.
            m_nMouseState = 3;
            StartDrag();
        }
        return true;
    }
    if (m_nMouseState == 3)
        return true;
    if (m_nMouseState == 4) {
        TrackRubberBand(m_ptMouse);
        return true;
    }
    long cellX = 0, cellY = 0;
    const long index = FindEntry(x, y, &cellX, &cellY, 0);
    CQV_MivoFileEntry* entry = m_bHitBundlePart ? nullptr : GetEntry(index);
    const bool partHit = m_bBundles && m_bHitBundlePart;
    long part = -1;
    if (partHit) {
        // The pop-up shows the design's picture from the panel's strip, which the
        // workers draw; the design's object is read from the file only for a taker.
        part = index;
        if (index != m_nHoverPart && m_OnShowPartObject) {
            // The object is freed right after it was shown, so the callback must not keep the
            // pointer.
            CQV_MivoObject* object = GetPartObject(m_pBundle, index, 1);
            ShowPartObject(object);
            DeletePartObject(object);
        }
    } else {
        // Called with null too when no entry is under the mouse, so the callback has to accept
        // that.
        ShowEntryInfo(entry);
    }
    const unsigned flags = (partHit && m_nMode == 1) ? 2u : 0u;
    const bool previousPart = m_nHoverPart >= 0 && m_bHoverOnPart;
    // The old hover picture is wiped before the hover fields change, because its index and place
    // are still needed for that.
    if (m_nHoverTicks > 0 && ((previousPart && part != m_nHoverPart) ||
                              (!previousPart && m_pHoverEntry && m_pHoverEntry != entry)))
        DrawHover(m_nHoverIndex, m_ptHover.x, m_ptHover.y, 1);
    m_nHoverPart = part;
    m_bHoverOnPart = part >= 0;
    m_pHoverEntry = entry;
    if (entry || part >= 0) {
        m_ptHover = CQV_Point<long>(cellX + 4, cellY + 4);
        m_nHoverIndex = index;
        m_nHoverFlags = flags;
        DrawHover(index, m_ptHover.x, m_ptHover.y, flags);
        // One timer serves the whole hover; moving on to another cell does not start a second.
        if (m_nHoverTicks < 1) {
            m_nHoverTicks = 1;
            if (m_pHost)
                m_pHost->StartHoverTimer();
        }
    }
    Invalidate();
    return true;
}

// Copies the 96-pixel inner part of a slot, unscaled, over the cell on m_Screen. Bit 1 puts the
// pixels of m_Back there again instead, and bit 2 takes the picture from the bundle strip.
void CQV_MivoControlMyLibraryThumbnails::DrawHover(long index, long x, long y, unsigned flags)
{
    if (!m_Screen.IsValid())
        return;
    const long s = GetScrollPos();
    const long cellOffset = long(std::fmod(double(s), GetCell()));
    // Content coordinates become buffer coordinates. At a scroll of 250 with a cell of 100 the
    // buffer starts at 200, so a y of 304 becomes 104.
    const long yy = y - (s - cellOffset);
    const double dx = double(x - 10), dy = double(yy - 10);
    if (flags & 1) {
        CopyRect(m_Back, m_Screen, dx, dy, dx, dy, 96, 96);
        return;
    }
    CQV_MivoGfxContext& source = (flags & 2) ? m_BundleStrip : m_Strip;
    // A design of the bundle panel shows its own slot of the panel's strip.
    const long slot = (flags & 2) ? index : index - m_nStripFirst;
    // After scrolling, the hovered entry may have no slot in the strip any more; then nothing is
    // drawn.
    if (slot < 0 || !source.IsValid() || (slot + 1) * kSlot > source.GetWidth())
        return;
    CopyRect(source, m_Screen, double(slot * kSlot + 2), 2, dx, dy, 96, 96);
    // The strip holds no shades, so a selected entry gets its shade again on the hover picture.
    if (flags == 0 && Selection()->m_Items.count(index))
        m_Screen.FillRectAlpha(CQV_Rect<double>(dx, dy, dx + 96, dy + 96), kShade, kShadeAlpha);
}

void CQV_MivoControlMyLibraryThumbnails::RedrawHover()
{
    if (m_nHoverTicks > 0 && m_nHoverIndex >= 0 && (m_pHoverEntry || m_nHoverPart >= 0))
        DrawHover(m_nHoverIndex, m_ptHover.x, m_ptHover.y, m_nHoverFlags);
}

// Removes the hover picture once the mouse has left the view. While it is over the view, or the
// pop-up is kept, the count stands still and the timer goes on.
void CQV_MivoControlMyLibraryThumbnails::OnHoverTimer()
{
    if (m_bPopupKept)
        return;
    if (m_pHost && m_pHost->IsMouseOverView())
        return;
    --m_nHoverTicks;
    if (m_nHoverTicks < 1) {
        m_nHoverTicks = 0;
        if (m_pHost)
            m_pHost->KillHoverTimer();
        // The pixels are restored before the entry is forgotten, and RedrawHover then finds
        // nothing to draw again.
        DrawHover(m_nHoverIndex, m_ptHover.x, m_ptHover.y, 1);
        m_pHoverEntry = nullptr;
        m_nHoverPart = -1;
        m_bHoverOnPart = false;
        Invalidate();
    }
}
