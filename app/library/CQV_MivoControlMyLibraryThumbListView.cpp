/*
 * Shows a folder's files as list rows whose icons arrive later than their text. SetFolder builds
 * the rows at once, each with a placeholder icon; when WantIcon is called for a row, its picture
 * is requested, and SetIcon later swaps the shrunken picture in and reports the row as changed.
 * Row number, file index, image index and picture slot are the same number throughout, so they
 * must be rebuilt together.
 */
#include "app/library/CQV_MivoControlMyLibraryThumbListView.h"

#include <algorithm>

#include "app/library/CQVNS_MivoControlMyLibraryThumbList_Impl.h"
#include "app/library/CQV_MivoFileEntry.h"
#include "app/library/CQV_MivoMyLibraryThumbView.h"
#include "toolkit/graphics/CQV_Icon.h"

namespace {

constexpr uint64_t kColumnHasTitle = 0x10;

struct ColumnText {
    unsigned long titleId;
    int64_t width;
};
// The order must match the texts array in SetFolder, which fills the cells by column index.
constexpr ColumnText kColumns[] = {{1217, 300}, {1219, 200}, {1220, 200}, {1221, 100}, {1222, 200}};

const char* TextOf(const CQV_String& s)
{
    return s.GetString() ? s.GetString() : "";
}

// At most that many characters (not bytes) of UTF-8 text.
std::string CutToChars(const char* pText, size_t most)
{
    std::string text(pText ? pText : "");
    size_t chars = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a character and are not counted, so the cut falls
        // before a whole character. With most = 2, "éab" is cut at byte 3, giving "éa", since é
        // takes two bytes.
        if ((uint8_t(text[i]) & 0xC0) != 0x80 && chars++ == most)
            return text.substr(0, i);
    }
    return text;
}

} // namespace

CQV_MivoControlMyLibraryThumbListView::CQV_MivoControlMyLibraryThumbListView(CQV_MivoMyLibraryViewUI* pOwner,
                                                                             CQV_MivoMyLibraryThumbView* pPane)
    : CQV_MivoControlMyLibraryThumbView(pOwner), m_pPane(pPane),
      m_Pictures(100, [this](int64_t row, cairo_surface_t* picture) { SetIcon(row, picture); })
{
}

CQV_MivoControlMyLibraryThumbListView::~CQV_MivoControlMyLibraryThumbListView() = default;

bool CQV_MivoControlMyLibraryThumbListView::Attach(QV_NATIVE_VIEW view)
{
    return QV_AttachMyLibraryThumbListView(this, view);
}

bool CQV_MivoControlMyLibraryThumbListView::OnCreate(uint64_t, int64_t, int64_t)
{
    m_nIconSize = 32;
    m_Images.Clear();
    m_Images.Reserve(64);
    // Columns already present are kept, so a repeated creation does not add a second set.
    if (GetColumnCount() > 0)
        return true;
    for (const ColumnText& c : kColumns) {
        QV_LVCOLUMN column;
        column.mask = kColumnHasTitle;
        column.title.LoadString(c.titleId);
        column.width = c.width;
        AddColumn(column, true);
    }
    Reload();
    QV_MyLibraryThumbListApplyWidths(ListImpl(), this);
    return true;
}

bool CQV_MivoControlMyLibraryThumbListView::SetFolder(CQV_MivoFileEntry* pFolder)
{
    CQV_MivoControlMyLibraryThumbView::SetFolder(pFolder);
    // The remembered entry may belong to the folder just left.
    m_pMenuEntry = nullptr;
    DeleteAllItems();
    m_Images.Clear();
    m_Pictures.Reset(pFolder ? pFolder->m_Files.size() : 0);
    if (pFolder) {
        // The rows are made in one pass; a picture waits until its row is drawn.
        const size_t count = pFolder->m_Files.size();
        m_Rows.reserve(count);
        m_Images.Reserve(int64_t(count));
        CQVNS_ControlListView_Impl* impl = ListImpl();
        for (size_t i = 0; i < count; ++i) {
            CQV_MivoFileEntry* entry = pFolder->m_Files[i];
            auto* row = new LV_ROW_DATA;
            const CQV_String* texts[] = {&entry->m_Title, &entry->m_Category, &entry->m_Artist, &entry->m_Extension,
                                         &entry->m_Date};
            // At least one cell is made even without columns, because the first cell carries the
            // entry pointer and the image index. Columns past the fifth get a cell without text.
            for (size_t c = 0; c < std::max<size_t>(m_Columns.size(), 1); ++c) {
                auto* cell = new LV_ITEM_DATA;
                cell->row = int64_t(i);
                cell->column = int64_t(c);
                if (c == 0) {
                    cell->mask = QV_LVIF_TEXT | QV_LVIF_PARAM | QV_LVIF_IMAGE;
                    cell->text.SetString(CutToChars(TextOf(entry->m_Title), kMostTitleChars).c_str());
                    cell->data = reinterpret_cast<uint64_t>(entry);
                    cell->image = int64_t(i);
                } else if (c < 5) {
                    cell->mask = QV_LVIF_TEXT;
                    cell->text.SetString(TextOf(*texts[c]));
                }
                row->cells.push_back(cell);
            }
            row->number = int64_t(i) + 1;
            m_Rows.push_back(row);
            QV_MyLibraryThumbListRowMade(impl, row);
            // One placeholder per row, added in row order, keeps image i with row i; SetIcon
            // replaces by that index.
            m_Images.Add(new CQV_Icon(3));
        }
    }
    // Emptied above, the view shows no row that is gone.
    m_bViewStale = !m_bShown;
    // A hidden list is just marked stale, so several folder changes while hidden cost a single
    // Reload, done by SetShown.
    if (m_bShown)
        Reload();
    return true;
}

void CQV_MivoControlMyLibraryThumbListView::SetShown(bool shown)
{
    m_bShown = shown;
    if (shown && m_bViewStale) {
        m_bViewStale = false;
        Reload();
    }
}

void CQV_MivoControlMyLibraryThumbListView::WantIcon(int64_t row)
{
    // The row is looked up in the current folder, which SetFolder changes together with the
    // picture slots.
    m_Pictures.Want(row, GetEntry(long(row)));
}

void CQV_MivoControlMyLibraryThumbListView::SetIcon(int64_t row, cairo_surface_t* pPicture)
{
    // Without a usable picture the placeholder stays; a width of 0 would also break the division
    // below.
    if (!pPicture || cairo_image_surface_get_width(pPicture) <= 0)
        return;
    const int size = int(m_nIconSize);
    cairo_surface_t* small = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(small);
    const double scale = double(size) / double(cairo_image_surface_get_width(pPicture));
    // The scale must come before the source is set, since cairo fixes a source to the coordinates
    // in force at that moment. A picture 100 wide with an icon size of 32 is drawn at 0.32.
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, pPicture, 0, 0);
    // The filter belongs to the current source pattern, so it can only be set after the source.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(small);
    auto* icon = new CQV_Icon(3);
    icon->SetCGImage(small);
    m_Images.Replace(row, icon);
    ++m_nSet;
    if (CQVNS_ControlListView_Impl* impl = ListImpl())
        QV_MyLibraryThumbListRowChanged(impl, row);
}

void CQV_MivoControlMyLibraryThumbListView::OnRowsInSight(int64_t first, int64_t last)
{
    m_Pictures.KeepOnly(first, last);
}

bool CQV_MivoControlMyLibraryThumbListView::ShowContextMenuForRow(int64_t row, int64_t x, int64_t y, void* pEvent)
{
    return ShowContextMenu(GetEntry(long(row)), x, y, pEvent);
}

void CQV_MivoControlMyLibraryThumbListView::OnActivatedRow(int64_t row)
{
    // A row without an entry, or a list without a pane, ignores the activation.
    if (CQV_MivoFileEntry* entry = GetEntry(long(row)); entry && m_pPane)
        m_pPane->OpenEntry(entry);
}
