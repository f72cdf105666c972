/*
 * Keeps a list's rows, columns and cells in memory and leaves showing, selecting and scrolling to
 * the native bridge found by ListImpl. Callers pass QV_LVITEM records whose mask says which fields
 * count; the text and data helpers build such a record and go through SetItem or GetItem, which
 * look the cell up with FindCell. Rows own their cells, and a cell's place in its row is its
 * column, so column changes must edit the rows too. Without a bridge cells can still be filled,
 * but selection calls have no effect.
 */
#include "toolkit/ui/CQV_ControlListView.h"

#include <algorithm>
#include <string>

#include "toolkit/graphics/CQV_Icon.h"
#include "toolkit/ui/CQVNS_Cairo.h"
#include "toolkit/ui/CQVNS_ControlListView_Impl.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/CQV_Dialog.h"

namespace {
// Accepts a column as a plain index or offset by 2000: 3 and 2003 both give 3.
int64_t ColumnIndex(int64_t column)
{
    return column >= 2000 ? column - 2000 : column;
}

QV_LVITEM CellRecord(uint64_t mask, int64_t row, int64_t column)
{
    QV_LVITEM item;
    item.mask = mask;
    item.row = row;
    item.column = column;
    item.pText = nullptr;
    item.textCapacity = 255;
    return item;
}
} // namespace

// ---- image list ----

bool CQV_ControlListView_ImageList::Add(CQV_Icon* pIcon)
{
    // A null icon is refused; an accepted one belongs to the list, which deletes it in Remove,
    // Replace or Clear, so the caller must not.
    if (!pIcon)
        return false;
    m_Icons.push_back(pIcon);
    return true;
}

bool CQV_ControlListView_ImageList::Remove(int64_t index)
{
    if (index < 0 || index >= GetCount())
        return false;
    delete m_Icons[size_t(index)];
    m_Icons.erase(m_Icons.begin() + index);
    return true;
}

// Out of range, the new icon is not taken and stays the caller's; in range, the old one is deleted
// and no other index shifts.
void CQV_ControlListView_ImageList::Replace(int64_t index, CQV_Icon* pIcon)
{
    if (index < 0 || index >= GetCount())
        return;
    delete m_Icons[size_t(index)];
    m_Icons[size_t(index)] = pIcon;
}

void CQV_ControlListView_ImageList::Clear()
{
    for (CQV_Icon* icon : m_Icons)
        delete icon;
    m_Icons.clear();
}

// ---- control ----

CQV_ControlListView::LV_ROW_DATA::~LV_ROW_DATA()
{
    for (LV_ITEM_DATA* cell : cells)
        delete cell;
    delete pNativeRow;
}

CQV_ControlListView::~CQV_ControlListView()
{
    // The bridge is told first, because DeleteAllItems and DeleteAllColumnsData below still reach
    // it through Reload. With the rows already gone, the column pass has no cells to trim.
    if (CQVNS_ControlListView_Impl* impl = ListImpl())
        impl->ForgetSource();
    DeleteAllItems();
    DeleteAllColumnsData();
    m_OnItem.RemoveAllHandlers();
    m_OnItem2.RemoveAllHandlers();
    m_OnListEvent.RemoveAllHandlers();
}

CQVNS_ControlListView_Impl* CQV_ControlListView::ListImpl() const
{
    return dynamic_cast<CQVNS_ControlListView_Impl*>(m_pImpl);
}

bool CQV_ControlListView::Attach(QV_NATIVE_VIEW view)
{
    return QV_AttachBridge<CQVNS_ControlListView_Impl>(this, view);
}

bool CQV_ControlListView::DeleteAllItems()
{
    for (LV_ROW_DATA* row : m_Rows)
        delete row;
    // Emptied before Reload, so the view does not meet deleted rows in the list.
    m_Rows.clear();
    Reload();
    return true;
}

void CQV_ControlListView::Reload()
{
    // Views keep pointers to rows: every change of rows or columns is shown at once.
    if (CQVNS_ControlListView_Impl* impl = ListImpl())
        impl->Reload();
}

void CQV_ControlListView::NotifyItem(int64_t row)
{
    // A mask of 0 makes GetItem only check that the row has a first cell; if it has none, handlers
    // get null. The record is a local, so handlers must not keep its address.
    QV_LVITEM item = CellRecord(0, row, 0);
    m_OnItem.Fire(GetItem(&item) ? &item : nullptr);
}

// Numbers are one-based and follow list order; AddColumn relies on this when it takes number - 1
// as the row index.
void CQV_ControlListView::Renumber()
{
    int64_t n = 1;
    for (LV_ROW_DATA* row : m_Rows)
        row->number = n++;
}

int64_t CQV_ControlListView::InsertColumn(int64_t index, const QV_LVCOLUMN& column)
{
    // An index outside the present columns appends instead, so in an empty list even 0 goes to
    // AddColumn.
    if (index < 0 || index >= int64_t(m_Columns.size()))
        return AddColumn(column, true);
    auto* data = new LV_COLUMN_DATA;
    data->mask = column.mask;
    data->flags = column.flags;
    data->width = column.width;
    data->index = index;
    if (column.mask & 0x10)
        data->title = column.title;
    m_Columns.insert(m_Columns.begin() + index, data);
    for (LV_ROW_DATA* row : m_Rows) {
        auto* cell = new LV_ITEM_DATA;
        cell->column = index;
        row->cells.insert(row->cells.begin() + std::min<int64_t>(index, int64_t(row->cells.size())), cell);
    }
    Reload();
    return index;
}

int64_t CQV_ControlListView::AddColumn(const QV_LVCOLUMN& column, bool model)
{
    // A column marked bInNib is not created in the bridge here. For others a failure answers -1
    // before the model is touched.
    if (!column.bInNib) {
        CQVNS_ControlListView_Impl* impl = ListImpl();
        if (!impl || impl->AddColumn(column) < 0)
            return -1;
    }
    if (model) {
        auto* data = new LV_COLUMN_DATA;
        data->mask = column.mask;
        data->flags = column.flags;
        data->width = column.width;
        data->index = int64_t(m_Columns.size());
        if (column.mask & 0x10)
            data->title = column.title;
        m_Columns.push_back(data);
        for (LV_ROW_DATA* row : m_Rows) {
            // Only missing cells are added. InsertItem gives a row one cell even when there are no
            // columns, so the first column added finds that cell ready and the second adds cell 1.
            while (row->cells.size() < m_Columns.size()) {
                auto* cell = new LV_ITEM_DATA;
                cell->row = row->number - 1;
                cell->column = int64_t(row->cells.size());
                row->cells.push_back(cell);
            }
        }
    }
    Reload();
    return int64_t(m_Columns.size()) - 1;
}

int64_t CQV_ControlListView::DeleteColumn(int64_t index)
{
    CQVNS_ControlListView_Impl* impl = ListImpl();
    // The bridge must agree first; only then do the column's record and its cell in each row go.
    // The answer is 0 whether or not a column was removed.
    if (!m_bColumnsChangeable || !impl || !impl->RemoveColumn(index))
        return 0;
    delete m_Columns[size_t(index)];
    m_Columns.erase(m_Columns.begin() + index);
    for (LV_ROW_DATA* row : m_Rows) {
        if (index < int64_t(row->cells.size())) {
            delete row->cells[size_t(index)];
            row->cells.erase(row->cells.begin() + index);
        }
    }
    Reload();
    return 0;
}

bool CQV_ControlListView::DeleteAllColumns()
{
    CQVNS_ControlListView_Impl* impl = ListImpl();
    if (!m_bColumnsChangeable || !impl || !impl->RemoveAllColumns())
        return false;
    DeleteAllColumnsData();
    return true;
}

void CQV_ControlListView::DeleteAllColumnsData()
{
    // Works from the back, so no remaining cell has to shift. The rows stay, but one that held a
    // cell per column ends with none, and FindCell then answers null for it.
    while (!m_Columns.empty()) {
        const size_t last = m_Columns.size() - 1;
        delete m_Columns[last];
        m_Columns.pop_back();
        for (LV_ROW_DATA* row : m_Rows) {
            if (last < row->cells.size()) {
                delete row->cells[last];
                row->cells.erase(row->cells.begin() + int64_t(last));
            }
        }
    }
    Reload();
}

int64_t CQV_ControlListView::GetColumnCount()
{
    CQVNS_ControlListView_Impl* impl = ListImpl();
    return impl ? impl->GetColumnCount() : 0;
}

int64_t CQV_ControlListView::InsertTextRow(int64_t row, const char* pText, uint64_t data)
{
    std::string text = pText ? pText : "";
    if (text.size() > 255) {
        // Cuts to at most 255 bytes without splitting a UTF-8 character: bytes of the form
        // 10xxxxxx continue one, so the cut steps back to its first byte. A two-byte character at
        // bytes 254 and 255 moves the cut to 254 and is dropped whole.
        size_t cut = 255;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
            --cut;
        text.resize(cut);
    }
    QV_LVITEM item;
    item.mask = QV_LVIF_TEXT | QV_LVIF_PARAM;
    item.row = row;
    item.pText = text.c_str();
    item.data = data;
    return InsertItem(item);
}

int64_t CQV_ControlListView::InsertItem(const QV_LVITEM& item)
{
    auto* row = new LV_ROW_DATA;
    auto* first = new LV_ITEM_DATA;
    first->row = item.row;
    first->column = item.column;
    first->mask = item.mask;
    if ((item.mask & QV_LVIF_TEXT) && item.pText)
        first->text.SetString(item.pText);
    if (item.mask & QV_LVIF_PARAM)
        first->data = item.data;
    if (item.mask & QV_LVIF_IMAGE)
        first->image = item.image;
    if (item.mask & QV_LVIF_CHECK)
        first->check = item.check;
    row->cells.push_back(first);
    while (row->cells.size() < m_Columns.size()) {
        auto* cell = new LV_ITEM_DATA;
        cell->column = int64_t(row->cells.size());
        row->cells.push_back(cell);
    }
    // A position out of range goes to the nearest end: with 3 rows, 99 gives 3 and -1 gives 0. The
    // final position is the answer.
    const int64_t at = std::clamp<int64_t>(item.row, 0, int64_t(m_Rows.size()));
    m_Rows.insert(m_Rows.begin() + at, row);
    // Done before CreateRowObject, so the new row already carries its number there.
    Renumber();
    if (CQVNS_ControlListView_Impl* impl = ListImpl())
        impl->CreateRowObject(row);
    Reload();
    return at;
}

CQV_ControlListView::LV_ITEM_DATA* CQV_ControlListView::FindCell(int64_t row, int64_t column) const
{
    return GetRowCell(GetRowData(row), ColumnIndex(column));
}

bool CQV_ControlListView::SetItem(const QV_LVITEM& item)
{
    LV_ITEM_DATA* cell = FindCell(item.row, item.column);
    if (!cell)
        return false;
    // The cell's mask is replaced, not merged, while fields the record does not mark keep their
    // values. GetItem goes by the caller's mask, so earlier text can still be read after
    // SetItemData.
    cell->mask = item.mask;
    if (item.mask & QV_LVIF_TEXT)
        cell->text.SetStringOrEmpty(item.pText);
    if (item.mask & QV_LVIF_PARAM)
        cell->data = item.data;
    if (item.mask & QV_LVIF_IMAGE)
        cell->image = item.image;
    if (item.mask & QV_LVIF_CHECK)
        cell->check = item.check;
    if (item.mask & QV_LVIF_PROGRESS)
        cell->progress = item.progress;
    Reload();
    return true;
}

bool CQV_ControlListView::GetItem(QV_LVITEM* pItem)
{
    LV_ITEM_DATA* cell = pItem ? FindCell(pItem->row, pItem->column) : nullptr;
    if (!cell)
        return false;
    if (pItem->mask & QV_LVIF_TEXT)
        pItem->pText = cell->text.GetString();
    if (pItem->mask & QV_LVIF_PARAM)
        pItem->data = cell->data;
    if (pItem->mask & QV_LVIF_IMAGE)
        pItem->image = cell->image;
    if (pItem->mask & QV_LVIF_CHECK)
        pItem->check = cell->check;
    return true;
}

bool CQV_ControlListView::SetItemText(int64_t row, int64_t column, const char* pText)
{
    QV_LVITEM item = CellRecord(QV_LVIF_TEXT, row, column);
    item.pText = pText;
    return SetItem(item);
}

bool CQV_ControlListView::SetItemData(int64_t row, int64_t column, uint64_t value)
{
    QV_LVITEM item = CellRecord(QV_LVIF_PARAM, row, column);
    item.data = value;
    return SetItem(item);
}

bool CQV_ControlListView::GetItemText(int64_t row, int64_t column, CQV_String* pText)
{
    QV_LVITEM item = CellRecord(QV_LVIF_TEXT, row, column);
    // On failure the caller's string is emptied, whereas GetItemData leaves its output alone.
    // Either output pointer may be null.
    if (!GetItem(&item)) {
        if (pText)
            pText->Empty();
        return false;
    }
    if (pText)
        pText->SetString(item.pText);
    return true;
}

bool CQV_ControlListView::GetItemData(int64_t row, int64_t column, uint64_t* pValue)
{
    QV_LVITEM item = CellRecord(QV_LVIF_PARAM, row, column);
    if (!GetItem(&item))
        return false;
    if (pValue)
        *pValue = item.data;
    return true;
}

// Takes a one-based row and column: row 1, column 2003 becomes row 0, column 2.
CQV_ControlListView::LV_ITEM_DATA* CQV_ControlListView::GetCell(int64_t row1, int64_t column1)
{
    if (column1 > 2000)
        column1 -= 2000;
    return FindCell(row1 - 1, column1 - 1);
}

CQV_ControlListView::LV_ROW_DATA* CQV_ControlListView::GetRowData(int64_t row) const
{
    return row >= 0 && row < int64_t(m_Rows.size()) ? m_Rows[size_t(row)] : nullptr;
}

CQV_ControlListView::LV_ITEM_DATA* CQV_ControlListView::GetRowCell(const LV_ROW_DATA* pRow, int64_t column) const
{
    if (!pRow || column < 0 || column >= int64_t(pRow->cells.size()))
        return nullptr;
    return pRow->cells[size_t(column)];
}

bool CQV_ControlListView::MoveRow(int64_t from, int64_t to)
{
    const int64_t n = int64_t(m_Rows.size());
    if (from < 0 || from >= n || to < 0 || to >= n || from == to)
        return false;
    LV_ROW_DATA* row = m_Rows[size_t(from)];
    // The target is the row's index after the move: in A B C D, moving 0 to 2 erases A and inserts
    // it at 2, giving B C A D. A move to the last index inserts at the end of the shortened list.
    m_Rows.erase(m_Rows.begin() + from);
    m_Rows.insert(m_Rows.begin() + to, row);
    Renumber();
    return true;
}

int64_t CQV_ControlListView::GetSelectedRow()
{
    CQVNS_ControlListView_Impl* impl = ListImpl();
    return impl ? impl->GetSelectedRow() : -1;
}

int CQV_ControlListView::SelectRow(int64_t row, bool select)
{
    if (CQVNS_ControlListView_Impl* impl = ListImpl())
        impl->SelectRow(row, select);
    return 0;
}

bool CQV_ControlListView::SelectRows(const int64_t* pRows, int64_t count, bool select)
{
    CQVNS_ControlListView_Impl* impl = ListImpl();
    if (!impl)
        return false;
    impl->SelectRows(pRows, count, select);
    return true;
}

int CQV_ControlListView::DeselectAll()
{
    if (CQVNS_ControlListView_Impl* impl = ListImpl())
        impl->DeselectAll();
    return 0;
}

int CQV_ControlListView::ScrollToRow(int64_t row)
{
    if (CQVNS_ControlListView_Impl* impl = ListImpl())
        impl->ScrollToRow(row);
    return 1;
}

int64_t CQV_ControlListView::GetSelectedRows(std::vector<int64_t>* pRows)
{
    CQVNS_ControlListView_Impl* impl = ListImpl();
    std::vector<int64_t> rows = impl ? impl->GetSelectedRows() : std::vector<int64_t>();
    // The caller's vector is replaced, not appended to, and ends empty without a bridge; null asks
    // for the count alone.
    if (pRows)
        *pRows = rows;
    return int64_t(rows.size());
}
