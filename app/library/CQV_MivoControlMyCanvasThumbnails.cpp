/*
 * Draws and runs three views of canvas templates: a grid, a list and a preview. The grid builds
 * its picture in stages: RenderStrip puts the entries in sight side by side into a strip of 100 by
 * 100 cells, Compose lays the strip out in rows at the current scale, and Draw shifts the result
 * by the scroll remainder. Pictures made on workers come back through OnPicture, which patches the
 * strip and composes again. The list fills its rows at once but gets icons as they are wanted.
 * Renaming and deleting are refused for the program's own templates.
 */
#include "app/library/CQV_MivoControlMyCanvasThumbnails.h"

#include <algorithm>
#include <cmath>

#include "app/document/CQV_MivoObjectCanvas.h"
#include "app/library/CQVNS_MivoControlMyLibraryThumbList_Impl.h"
#include "app/library/CQVNS_MivoMyCanvasViews.h"
#include "app/library/CQVNS_MivoMyLibraryTrash.h"
#include "app/library/CQV_MivoFileEntry.h"
#include "app/library/CQV_MivoMyCanvasViews.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/ui/CQV_Menu.h"

namespace {

constexpr uint64_t kCanvasRename = QV_FourCC("mRen");
constexpr uint64_t kCanvasEditTags = QV_FourCC("mEtg");
constexpr uint64_t kCanvasDelete = QV_FourCC("mDel");
constexpr uint64_t kCanvasHelp = QV_FourCC("mHlp");

// Points along each edge of a cell that do not count as a hit in FindEntry.
constexpr int64_t kCanvasBorder = 4;
// Added to both sides of the grid's surfaces, beyond the whole cells they hold.
constexpr int64_t kCanvasSlack = 80;

} // namespace

// ---- entry operations

CQV_MivoControlMyCanvasThumbView::CQV_MivoControlMyCanvasThumbView(CQV_MivoMyCanvasViewUI* pOwner)
    : CQV_MivoControlMyLibraryThumbView(pOwner), m_pPage(pOwner)
{
}

// The walk goes up through all parents, so an entry at any depth below the library's folder
// counts. Null gives false, which means that renaming and deleting pass a null entry on to the
// base class.
bool CQV_MivoControlMyCanvasThumbView::IsProgramTemplate(const CQV_MivoFileEntry* pEntry)
{
    if (!pEntry)
        return false;
    if (pEntry->m_bLibraryItem)
        return true;
    for (const CQV_MivoFileEntry* folder = pEntry->m_pParent; folder; folder = folder->m_pParent)
        if (folder->m_nKind == FILEENTRY_FOLDER && folder->m_nFolderKind == FOLDER_MIVO_LIBRARY)
            return true;
    return false;
}

// True means that the menu was opened, not that something was chosen from it.
bool CQV_MivoControlMyCanvasThumbView::ShowContextMenu(CQV_MivoFileEntry* pEntry, int64_t x, int64_t y, void* pEvent)
{
    if (!pEntry || !m_pPage)
        return false;
    const bool favorites = m_pFolder && m_pFolder->m_nKind == FILEENTRY_FOLDER &&
                           m_pFolder->m_nFolderKind == FOLDER_FAVORITES;
    CQV_Menu& menu = favorites ? m_pPage->GetFavoritesMenu() : m_pPage->GetItemMenu();
    if (!menu.IsLoaded())
        return false;
    const bool own = IsProgramTemplate(pEntry);
    // The menu belongs to the page and serves one entry after another, so the states are set at
    // each opening and not left from the last one.
    menu.EnableMenuItem(kCanvasHelp, false, false);
    menu.EnableMenuItem(kCanvasRename, false, !own);
    menu.EnableMenuItem(kCanvasDelete, false, !own);
    menu.EnableMenuItem(kCanvasEditTags, false, false);
    // Set before the menu opens, so that the entry is in place whenever the choice comes back.
    SetMenuEntry(pEntry);
    menu.TrackPopupMenu(x, y, pEvent, 0, GetMenuView(),
                        QV_NewDelegate(this, &CQV_MivoControlMyCanvasThumbView::OnMenuChoice));
    return true;
}

// The menu already disables this for program templates; the check here also holds for callers that
// do not come through the menu.
bool CQV_MivoControlMyCanvasThumbView::RenameEntry(CQV_MivoFileEntry* pEntry)
{
    return !IsProgramTemplate(pEntry) && CQV_MivoControlMyLibraryThumbView::RenameEntry(pEntry);
}

bool CQV_MivoControlMyCanvasThumbView::DeleteEntry(CQV_MivoFileEntry* pEntry)
{
    return !IsProgramTemplate(pEntry) && CQV_MivoControlMyLibraryThumbView::DeleteEntry(pEntry);
}

// ---- drawing state

CQV_MivoControlMyCanvasThumbnailsUI::CQV_MivoControlMyCanvasThumbnailsUI(CQV_MivoMyCanvasViewUI* pOwner)
    : CQV_MivoControlMyCanvasThumbView(pOwner)
{
}

bool CQV_MivoControlMyCanvasThumbnailsUI::Init()
{
    m_nStripFirst = m_nStripCount = m_nStripLast = m_nStripColumns = m_nStripRows = 0;
    m_FrameIcon.LoadNamedImage("shape_holder_128.icns");
    CreateCell();
    m_Work.Create(200, 200, QV_GFX_KIND_VIEW_RGB);
    // Provisional sizes, set before Layout because GetVisibleSize falls back on the visible ones
    // while the view reports no size.
    m_nContentWidth = m_nContentHeight = m_nVisibleWidth = m_nVisibleHeight = 600;
    m_Screen.Create(600, 600, QV_GFX_KIND_VIEW_RGB);
    m_Screen.Clear(kBackground);
    Layout(true, false);
    return true;
}

// A position above the top reads as 0, which keeps the row arithmetic built on it from going
// negative. Without a pane it is 0 too.
int64_t CQV_MivoControlMyCanvasThumbnailsUI::GetScrollPos() const
{
    CQV_MivoMyCanvasThumbView* pane = m_pPage ? m_pPage->GetCanvasThumbView() : nullptr;
    return pane ? std::max<int64_t>(pane->GetScrollPos(), 0) : 0;
}

// Gives a new image that the caller has to delete, or null when the surface gives no image or the
// copy fails.
CQV_Image* CQV_MivoControlMyCanvasThumbnailsUI::GetVisibleImage()
{
    Layout(false, true);
    const int64_t offset = GetScrollPos();
    const int64_t cell = std::max<int64_t>(int64_t(100 * m_dScale), 1);
    int64_t w = 0, h = 0;
    GetVisibleSize(&w, &h);
    CQV_Image* screen = m_Screen.CreateImage();
    if (!screen)
        return nullptr;
    // The screen surface begins at the first visible row, so only the remainder within that row is
    // skipped: at offset 250 with cells of 100, y0 is 250 - 2 * 100 = 50.
    const int64_t y0 = std::max<int64_t>(offset - (offset / cell) * cell, 0);
    auto* part = new CQV_Image();
    const CQV_Rect<long> rect(0, long(y0), long(w), long(y0 + h));
    if (!CQV_Image::CopyRect(*screen, 32, part, &rect, 0)) {
        delete part;
        part = nullptr;
    }
    delete screen;
    return part;
}

void CQV_MivoControlMyCanvasThumbnailsUI::CreateCell()
{
    m_Cell.Release();
    m_Cell.Create(100, 100, QV_GFX_KIND_VIEW_RGB);
}

// ---- the grid

bool CQV_MivoControlMyCanvasThumbnails::Attach(QV_NATIVE_VIEW view)
{
    return QV_AttachMyCanvasGridView(this, view);
}

void CQV_MivoControlMyCanvasThumbnails::Redraw()
{
    QV_RedrawMyCanvasView(this);
}

// Each side falls back by itself on the size of the last layout when the view gives none, as
// before it is attached.
void CQV_MivoControlMyCanvasThumbnails::GetVisibleSize(int64_t* pWidth, int64_t* pHeight) const
{
    QV_RECT rect;
    const_cast<CQV_MivoControlMyCanvasThumbnails*>(this)->GetClientRect(&rect);
    *pWidth = rect.Width() > 0 ? rect.Width() : m_nVisibleWidth;
    *pHeight = rect.Height() > 0 ? rect.Height() : m_nVisibleHeight;
}

// With scroll set it also goes back to the top and tells the view the content's new height; with
// render set the strip is made again even if nothing moved. The order matters: RenderStrip needs
// the column count and visible height set here, and Compose needs the strip.
bool CQV_MivoControlMyCanvasThumbnails::Layout(bool scroll, bool render)
{
    const int64_t cell = std::max<int64_t>(GetCellSize(), 1);
    int64_t width = 0, height = 0;
    GetVisibleSize(&width, &height);
    m_nVisibleWidth = width;
    m_nVisibleHeight = height;
    // At least one column, even in a view narrower than a cell, since the column count is divided
    // by below.
    m_nColumns = std::max<int64_t>(width / cell, 1);
    // One row more than fits, because a scrolled view cuts a row at both ends: height 250 with
    // cells of 100 gives (250 + 99) / 100 + 1 = 4.
    const int64_t visibleRows = (height + cell - 1) / cell + 1;
    const int64_t count = m_pFolder ? int64_t(m_pFolder->m_Files.size()) : 0;
    // Rounded up: 7 entries in 3 columns take (7 + 2) / 3 = 3 rows.
    m_nRows = (count + m_nColumns - 1) / m_nColumns;
    m_nGridWidth = m_nColumns * cell;
    m_nContentPixels = m_nRows * cell;
    const long surfaceWidth = long(m_nColumns * cell + kCanvasSlack), surfaceHeight = long(visibleRows * cell + kCanvasSlack);
    // New surfaces are made only when the size changes, so plain scrolling reuses both.
    if (m_Screen.GetWidth() != surfaceWidth || m_Screen.GetHeight() != surfaceHeight) {
        m_Screen.Release();
        m_Screen.Create(surfaceWidth, surfaceHeight, QV_GFX_KIND_VIEW_RGB);
        m_Back.Release();
        m_Back.Create(surfaceWidth, surfaceHeight, QV_GFX_KIND_VIEW_RGB);
    }
    // Has to come before RenderStrip, which picks its first entry from the scroll position.
    if (scroll) {
        m_nContentWidth = width;
        m_nContentHeight = m_nContentPixels;
        m_nScrollOffset = 0;
        QV_SetMyCanvasGridContent(this, m_nContentPixels, 0);
    }
    RenderStrip(render);
    Compose();
    return true;
}

void CQV_MivoControlMyCanvasThumbnails::Compose()
{
    const int64_t cell = std::max<int64_t>(GetCellSize(), 1);
    m_Back.Clear(kBackground);
    if (m_Strip.IsValid()) {
        cairo_t* cr = m_Back.GetCGContext();
        const double step = double(cell) / 100.0;
        for (int64_t i = 0; i < m_nStripCount; ++i) {
            const int64_t column = i % m_nColumns, row = i / m_nColumns;
            cairo_save(cr);
            cairo_translate(cr, double(column * cell), double(row * cell));
            cairo_scale(cr, step, step);
            // The source is placed after the scaling, so its offset is in strip pixels: for i = 2
            // the strip is pulled 200 to the left, and the rectangle lets only that one cell
            // through.
            cairo_set_source_surface(cr, cairo_get_target(m_Strip.GetCGContext()), -double(i * 100), 0);
            cairo_rectangle(cr, 0, 0, 100, 100);
            cairo_fill(cr);
            cairo_restore(cr);
        }
    }
    // The grid is put together on the back surface and copied over in one go, so the screen
    // surface does not hold a half-drawn grid.
    cairo_t* screen = m_Screen.GetCGContext();
    cairo_set_source_surface(screen, cairo_get_target(m_Back.GetCGContext()), 0, 0);
    cairo_paint(screen);
}

bool CQV_MivoControlMyCanvasThumbnails::RenderStrip(bool force)
{
    const int64_t cell = std::max<int64_t>(GetCellSize(), 1);
    const int64_t visibleRows = (m_nVisibleHeight + cell - 1) / cell + 1;
    const int64_t count = m_pFolder ? int64_t(m_pFolder->m_Files.size()) : 0;
    // Starts at a whole row: scroll 250 with cells of 100 and 4 columns gives (250 / 100) * 4 = 8.
    // Limiting it to the count makes a position past the end show nothing and not a negative
    // number of entries.
    const int64_t first = std::min<int64_t>((GetScrollPos() / cell) * m_nColumns, count);
    const int64_t shown = std::min<int64_t>(count - first, visibleRows * m_nColumns);
    // The same stretch of entries in the same layout keeps its strip. Only positions are compared,
    // so a new folder or a changed entry needs force, which SetFolder brings about.
    if (!force && first == m_nStripFirst && m_nColumns == m_nStripColumns && visibleRows == m_nStripRows &&
        shown == m_nStripCount && m_Strip.IsValid())
        return true;
    m_nStripFirst = first;
    m_nStripCount = shown;
    m_nStripLast = first + shown;
    m_nStripColumns = m_nColumns;
    m_nStripRows = visibleRows;
    m_Strip.Release();
    // With no entries the strip stays released, and Compose then leaves the background empty.
    if (shown <= 0)
        return true;
    m_Strip.Create(long(shown * 100), 100, QV_GFX_KIND_VIEW_RGB);
    // Every slot starts with a blank key; one without an entry keeps it.
    m_StripKeys.assign(size_t(shown), QV_THUMB_PICTURE_KEY());
    // Tags are entry indices: with first 8 and 12 entries shown, requests below 8 or from 20 on
    // are picked for dropping.
    if (m_pPool)
        m_pPool->DropIf([first, shown](long tag) { return tag < first || tag >= first + shown; });
    for (int64_t i = 0; i < shown; ++i) {
        CQV_MivoFileEntry* entry = GetEntry(first + i);
        // One cell surface serves all entries in turn: PutCell copies it into the strip before the
        // next round clears it.
        m_Cell.Clear(0xffffffff);
        if (!entry) {
            PutCell(i, cairo_get_target(m_Cell.GetCGContext()));
            continue;
        }
        // From here the picture comes by the cheapest way there is: from the cache, from a worker,
        // or drawn on the spot when the entry offers no maker.
        const QV_THUMB_PICTURE_KEY key = Mivo_ThumbPictureKey(entry);
        m_StripKeys[size_t(i)] = key;
        if (cairo_surface_t* cached = m_Cache.Find(key)) {
            PutCell(i, cached);
            continue;
        }
        // Templates read from their files on the workers; the cell stays white meanwhile.
        if (QV_THUMB_PICTURE_MAKER maker = Mivo_DetachedPictureMaker(entry)) {
            PutCell(i, cairo_get_target(m_Cell.GetCGContext()));
            if (!m_pPool)
                m_pPool = std::make_unique<CQV_MivoThumbPicturePool>();
            // The callback carries the entry's index and key, not its slot, because the strip may
            // have moved on by the time the picture comes.
            const int64_t index = first + i;
            m_pPool->Request(long(index), std::move(maker),
                             [this, index, key](cairo_surface_t* picture) { OnPicture(index, key, picture); });
            ++m_nCellsRequested;
            continue;
        }
        Mivo_PrepareThumbCell(m_Cell);
        entry->DrawThumbnail(&m_Cell, CQV_Rect<long>(0, 0, 100, 100), 0);
        ++m_nCellsRendered;
        PutCell(i, cairo_get_target(m_Cell.GetCGContext()));
    }
    return true;
}

// Replaces the whole cell, so it can be called again for the same slot when a better picture
// arrives.
void CQV_MivoControlMyCanvasThumbnails::PutCell(int64_t slot, cairo_surface_t* picture)
{
    if (!m_Strip.IsValid() || !picture)
        return;
    cairo_t* strip = m_Strip.GetCGContext();
    cairo_save(strip);
    cairo_rectangle(strip, double(slot * 100), 0, 100, 100);
    // The clip keeps a picture larger than a cell out of the neighbouring slots. The white below
    // it covers what the slot showed before, which transparent parts would otherwise let through.
    cairo_clip(strip);
    cairo_set_source_rgb(strip, 1, 1, 1);
    cairo_paint(strip);
    cairo_set_source_surface(strip, picture, double(slot * 100), 0);
    cairo_paint(strip);
    if (cairo_surface_t* frame = m_FrameIcon.GetNSImage()) {
        const int fw = cairo_image_surface_get_width(frame), fh = cairo_image_surface_get_height(frame);
        if (fw > 0 && fh > 0) {
            // The frame is fitted to 96 by 96 with 2 left free on each side; one 128 pixels wide
            // is scaled by 96 / 128 = 0.75. Without a frame picture the cell just has none.
            cairo_translate(strip, double(slot * 100 + 2), 2);
            cairo_scale(strip, 96.0 / fw, 96.0 / fh);
            cairo_set_source_surface(strip, frame, 0, 0);
            cairo_paint(strip);
        }
    }
    cairo_restore(strip);
}

void CQV_MivoControlMyCanvasThumbnails::OnPicture(int64_t index, const QV_THUMB_PICTURE_KEY& key,
                                                  cairo_surface_t* picture)
{
    if (!picture)
        return;
    // Cached even when the entry is out of sight by now, so that scrolling back finds it without a
    // new request.
    m_Cache.Add(key, picture);
    // Only while the strip still shows that entry.
    const int64_t slot = index - m_nStripFirst;
    // The index alone is not enough: after a change of folder the same index can stand for another
    // entry, and then the keys differ.
    if (slot < 0 || slot >= m_nStripCount || size_t(slot) >= m_StripKeys.size() || !(m_StripKeys[size_t(slot)] == key))
        return;
    PutCell(slot, picture);
    Compose();
    Redraw();
}

void CQV_MivoControlMyCanvasThumbnails::Draw(cairo_t* pContext)
{
    // The screen surface starts at the first visible row.
    const int64_t cell = std::max<int64_t>(GetCellSize(), 1);
    const int64_t offset = GetScrollPos();
    cairo_set_source_rgb(pContext, 0xdd / 255.0, 0xdd / 255.0, 0xdd / 255.0);
    cairo_paint(pContext);
    if (!m_Screen.IsValid())
        return;
    // Only the part within the first row is shifted here, 50 up at offset 250 with cells of 100;
    // the whole rows above it were left out by RenderStrip.
    cairo_set_source_surface(pContext, cairo_get_target(m_Screen.GetCGContext()), 0, -double(offset % cell));
    cairo_paint(pContext);
}

// Works in content coordinates: with cells of 100, 3 columns and scroll 250, the point (120, 30)
// lies at 280 down, in column 1 and row 2, which is entry 1 + 2 * 3 = 7. The cell's top is given
// back in view coordinates, here 200 - 250 = -50. On -1 the outputs are not written. The index is
// not checked against the number of entries, so a blank cell after the last one gives a number
// too.
int64_t CQV_MivoControlMyCanvasThumbnails::FindEntry(int64_t x, int64_t y, int64_t* pCellLeft, int64_t* pCellTop) const
{
    if (m_nMode == 1)
        return -1;
    const int64_t cell = std::max<int64_t>(GetCellSize(), 1);
    const int64_t s = GetScrollPos();
    const int64_t py = y + s;
    if (x < kCanvasBorder || y < kCanvasBorder || x >= m_nColumns * cell || py < 0)
        return -1;
    const int64_t column = x / cell, row = py / cell;
    const int64_t left = column * cell, top = row * cell;
    const int64_t inX = x - left, inY = py - top;
    if (inX < kCanvasBorder || inY < kCanvasBorder || inX >= cell - kCanvasBorder || inY >= cell - kCanvasBorder)
        return -1;
    if (pCellLeft)
        *pCellLeft = left;
    if (pCellTop)
        *pCellTop = top - s;
    return column + row * m_nColumns;
}

// The folder's pointer is kept for later layouts and clicks, so the folder has to stay alive while
// it is shown. Mode 4 holds only during the layout; the earlier mode is put back before the
// redraw.
bool CQV_MivoControlMyCanvasThumbnails::SetFolder(CQV_MivoFileEntry* pFolder)
{
    const long mode = m_nMode;
    m_nMode = 4;
    m_pFolder = pFolder;
    Layout(true, true);
    m_nMode = mode;
    Redraw();
    return true;
}

// Ignores zero, negative and unchanged scales. A new one changes the number of columns, so the
// grid is laid out afresh and goes back to the top.
void CQV_MivoControlMyCanvasThumbnails::SetScale(double scale)
{
    if (scale <= 0 || scale == m_dScale)
        return;
    m_dScale = scale;
    Layout(true, true);
    Redraw();
}

void CQV_MivoControlMyCanvasThumbnails::OnMouseDown(int64_t x, int64_t y, uint64_t flags)
{
    OnLButtonDown(x, y, flags);
}

void CQV_MivoControlMyCanvasThumbnails::OnMouseMoved(int64_t x, int64_t y)
{
    m_nLastMouseX = x;
    m_nLastMouseY = y;
}

void CQV_MivoControlMyCanvasThumbnails::OnRightClick(int64_t x, int64_t y)
{
    const int64_t index = FindEntry(x, y, nullptr, nullptr);
    if (CQV_MivoFileEntry* entry = GetEntry(index))
        ShowContextMenu(entry, x, y, nullptr);
}

// Opens the entry on the press itself. A press that hits no cell still calls OpenEntry, with
// whatever GetEntry gives for -1.
int CQV_MivoControlMyCanvasThumbnails_MyCanvas::OnLButtonDown(int64_t x, int64_t y, uint64_t)
{
    const int64_t index = FindEntry(x, y, nullptr, nullptr);
    m_nPressIndex = index;
    if (CQV_MivoMyCanvasThumbView* pane = m_pPage ? m_pPage->GetCanvasThumbView() : nullptr)
        pane->OpenEntry(GetEntry(index));
    return 1;
}

// ---- the list

CQV_MivoControlMyCanvasThumbListView::CQV_MivoControlMyCanvasThumbListView(CQV_MivoMyCanvasViewUI* pOwner)
    : CQV_MivoControlMyCanvasThumbView(pOwner),
      m_Pictures(long(m_nIconSize), [this](int64_t row, cairo_surface_t* picture) { SetIcon(row, picture); })
{
}

CQV_MivoControlMyCanvasThumbListView::~CQV_MivoControlMyCanvasThumbListView() = default;

bool CQV_MivoControlMyCanvasThumbListView::Attach(QV_NATIVE_VIEW view)
{
    return QV_AttachMyCanvasListView(this, view);
}

void CQV_MivoControlMyCanvasThumbListView::OnSelectedRow(int64_t row)
{
    if (CQV_MivoMyCanvasThumbView* pane = m_pPage ? m_pPage->GetCanvasThumbView() : nullptr)
        pane->OpenEntry(GetEntry(row));
}

bool CQV_MivoControlMyCanvasThumbListView::OnCreate(uint64_t, int64_t, int64_t)
{
    // SetFolder calls this for each folder; the flag keeps the columns from being inserted again.
    if (m_bColumns)
        return true;
    m_bColumns = true;
    m_nIconSize = 32;
    GetImages().Reserve(64);
    // The order has to match the texts that SetFolder puts in a row: title, category, artist,
    // extension, date.
    const struct {
        unsigned long title;
        int64_t width;
    } columns[] = {{1217, 300}, {1219, 200}, {1220, 200}, {1221, 100}, {1222, 200}};
    for (size_t i = 0; i < std::size(columns); ++i) {
        QV_LVCOLUMN column;
        column.mask = 0x10;
        column.title = CQV_String(columns[i].title);
        column.width = columns[i].width;
        InsertColumn(int64_t(i), column);
    }
    return true;
}

bool CQV_MivoControlMyCanvasThumbListView::SetFolder(CQV_MivoFileEntry* pFolder)
{
    OnCreate(0, 0, 0);
    m_pFolder = pFolder;
    // Rows, icons and picture requests are all addressed by row number, so those of the old folder
    // go together before the new rows are made. A null folder stops after that, with an empty list
    // and false.
    DeleteAllItems();
    GetImages().Clear();
    const size_t count = pFolder ? pFolder->m_Files.size() : 0;
    m_Pictures.Reset(count);
    if (!pFolder) {
        Reload();
        return false;
    }
    m_Rows.reserve(count);
    GetImages().Reserve(int64_t(count));
    CQVNS_ControlListView_Impl* impl = ListImpl();
    // At least one cell a row, since the first cell is the one that carries the entry.
    const size_t columns = std::max<size_t>(m_Columns.size(), 1);
    for (size_t i = 0; i < count; ++i) {
        CQV_MivoFileEntry* entry = pFolder->m_Files[i];
        const std::string texts[] = {Mivo_CutUtf8(entry->m_Title.GetString(), kCellBytes),
                                     Mivo_CutUtf8(entry->m_Category.GetString(), kCellBytes),
                                     Mivo_CutUtf8(entry->m_Artist.GetString(), kCellBytes),
                                     entry->m_Extension.GetString() ? entry->m_Extension.GetString() : "",
                                     entry->m_Date.GetString() ? entry->m_Date.GetString() : ""};
        auto* row = new LV_ROW_DATA;
        for (size_t c = 0; c < columns; ++c) {
            auto* cell = new LV_ITEM_DATA;
            cell->row = int64_t(i);
            cell->column = int64_t(c);
            // The first cell holds the entry's address and the image number. One image is added
            // per row below, so the icon of row i is image i, which WantIcon and SetIcon rely on
            // when they replace it.
            if (c == 0) {
                cell->mask = QV_LVIF_TEXT | QV_LVIF_IMAGE | QV_LVIF_PARAM;
                cell->data = reinterpret_cast<uint64_t>(entry);
                cell->image = int64_t(i);
            } else {
                cell->mask = QV_LVIF_TEXT;
            }
            // Columns beyond the five texts stay blank.
            if (c < std::size(texts))
                cell->text.SetString(texts[c].c_str());
            row->cells.push_back(cell);
        }
        // Row numbers count from 1, the cells' row index from 0.
        row->number = int64_t(i) + 1;
        m_Rows.push_back(row);
        QV_MyLibraryThumbListRowMade(impl, row);
        // Blank until the row is drawn and its icon comes.
        GetImages().Add(new CQV_Icon(3));
    }
    Reload();
    return true;
}

// Only an entry whose picture cannot be made apart from it goes on past the check; for the others
// m_Pictures delivers later through SetIcon.
void CQV_MivoControlMyCanvasThumbListView::WantIcon(int64_t row)
{
    CQV_MivoFileEntry* entry = GetEntry(row);
    if (m_Pictures.Want(row, entry) != CQV_MivoThumbRowPictures::kNotDetachable)
        return;
    // A kind only the entry itself can draw: one icon, for a row in sight.
    ++m_nDrawnHere;
    GetImages().Replace(row, entry->CreateIcon(m_nIconSize));
    QV_MyLibraryThumbListRowChanged(ListImpl(), row);
}

void CQV_MivoControlMyCanvasThumbListView::SetIcon(int64_t row, cairo_surface_t* pPicture)
{
    if (!pPicture)
        return;
    // OnCreate sets the size to 32, so the icons here are made with 3, like the blank ones they
    // replace.
    auto* icon = new CQV_Icon(m_nIconSize == 32 ? 3 : (m_nIconSize == 16 ? 1 : 6));
    // Adds a reference for the icon, so that the caller's own hold on the picture is not used up.
    icon->SetCGImage(cairo_surface_reference(pPicture));
    GetImages().Replace(row, icon);
    QV_MyLibraryThumbListRowChanged(ListImpl(), row);
}

void CQV_MivoControlMyCanvasThumbListView::OnRowsInSight(int64_t first, int64_t last)
{
    m_Pictures.KeepOnly(first, last);
}

void CQV_MivoControlMyCanvasThumbListView::OnRowContextMenu(int64_t row, int64_t x, int64_t y)
{
    ShowContextMenu(GetEntry(row), x, y, nullptr);
}

// ---- the preview

bool CQV_MivoControlMyCanvasPreview::Attach(QV_NATIVE_VIEW view)
{
    return QV_AttachMyCanvasPreviewView(this, view);
}

void CQV_MivoControlMyCanvasPreview::Redraw()
{
    QV_RedrawMyCanvasView(this);
}

void CQV_MivoControlMyCanvasPreview::Draw(cairo_t* pContext)
{
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The size comes from the clip, not from the view, so the context must arrive clipped to the
    // view; only the differences are used.
    cairo_clip_extents(pContext, &x0, &y0, &x1, &y1);
    const double width = x1 - x0, height = y1 - y0;
    cairo_set_source_rgb(pContext, 0x77 / 255.0, 0x77 / 255.0, 0x77 / 255.0);
    cairo_paint(pContext);
    // With no mat size, or a view that the margins fill, only the grey ground is drawn. This also
    // keeps the zoom below from dividing by zero or turning negative.
    if (m_dMatWidth <= 0 || m_dMatHeight <= 0 || width <= 2 * kMargin || height <= 2 * kMargin)
        return;
    // The smaller ratio wins, so the whole mat fits: 10 by 20 in a free space of 400 by 400 gives
    // min(40, 20) = 20 and a mat of 200 by 400.
    m_dZoom = std::min((width - 2 * kMargin) / m_dMatWidth, (height - 2 * kMargin) / m_dMatHeight);
    const double matW = m_dMatWidth * m_dZoom, matH = m_dMatHeight * m_dZoom;
    const double left = std::floor((width - matW) / 2), top = std::floor((height - matH) / 2);
    cairo_rectangle(pContext, left, top, matW, matH);
    cairo_set_source_rgb(pContext, 1, 1, 1);
    cairo_fill(pContext);
    if (!m_pCanvas)
        return;
    CQV_MivoGfxContext gc;
    if (!gc.Create(long(width), long(height), QV_GFX_KIND_VIEW_ARGB, pContext))
        return;
    gc.SaveState();
    // Moved first and scaled second, so the offset stays in view points while the canvas draws in
    // the units of the mat's size.
    gc.Translate(left, top);
    gc.Scale(m_dZoom, m_dZoom);
    // Stroke, fill, the content of groups, and a grey outline for shapes without a stroke.
    constexpr uint64_t kDrawCanvas = 0x1 | 0x2 | 0x4 | 0x4000;
    m_pCanvas->Draw(gc, kDrawCanvas, nullptr, nullptr);
    gc.RestoreState();
}
