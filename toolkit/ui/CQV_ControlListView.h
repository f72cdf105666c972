#pragma once
// The multi-column list: the control owns the columns, rows and cells; the
// native view shows them through the shared item model.

#include <cstdint>
#include <vector>

#include "toolkit/core/CQV_String.h"
#include "toolkit/core/TQV_Event.h"
#include "toolkit/ui/CQV_Control.h"

class CQV_Icon;
class CQVNS_ControlListView_Impl;
struct CQVNS_NSListViewItem;

enum : uint64_t {
    QV_LVIF_TEXT = 0x1,
    QV_LVIF_IMAGE = 0x2,
    QV_LVIF_PARAM = 0x10,
    QV_LVIF_CHECK = 0x10000,
    QV_LVIF_PROGRESS = 0x20000,
};

struct QV_LVITEM {
    // Zeroed, so a caller that fills only some fields never hands on garbage.
    QV_LVITEM() = default;
    uint64_t mask = 0;
    int64_t row = 0;
    int64_t column = 0;
    int64_t reserved1 = 0;
    int64_t reserved2 = 0;
    const char* pText = nullptr;
    int64_t textCapacity = 0;
    int64_t image = 0;
    uint64_t data = 0;
    int64_t reserved3 = 0;
    bool check = false;
    int64_t progress = 0;
};

struct QV_LVCOLUMN {
    QV_LVCOLUMN() = default;
    uint64_t mask = 0;
    uint64_t flags = 0;
    int64_t width = 10;
    CQV_String title;
    int64_t values[3] = {0, 0, 0};
    bool bInNib = true;
};

class CQV_ControlListView_ImageList {
public:
    ~CQV_ControlListView_ImageList() { Clear(); }
    bool Add(CQV_Icon* pIcon);
    bool Remove(int64_t index);
    void Replace(int64_t index, CQV_Icon* pIcon);
    void Clear();
    void Reserve(int64_t count) { m_Icons.reserve(size_t(count)); }
    int64_t GetCount() const { return int64_t(m_Icons.size()); }
    CQV_Icon* Get(int64_t index) const
    {
        return index >= 0 && index < GetCount() ? m_Icons[size_t(index)] : nullptr;
    }

private:
    std::vector<CQV_Icon*> m_Icons;
};

class CQV_ControlListView : public CQV_Control {
public:
    struct LV_COLUMN_DATA {
        uint64_t mask = 0;
        uint64_t flags = 0;
        int64_t width = 0;
        int64_t index = 0;
        CQV_String title;
    };
    struct LV_ITEM_DATA {
        uint64_t word = 0;
        int64_t row = 0;
        int64_t column = 0;
        uint64_t mask = 0;
        CQV_String text;
        uint64_t data = 0;
        int64_t image = 0;
        bool check = false;
        int64_t progress = 0;
    };
    struct LV_ROW_DATA {
        ~LV_ROW_DATA();
        int64_t number = 0; // 1-based
        std::vector<LV_ITEM_DATA*> cells;
        CQVNS_NSListViewItem* pNativeRow = nullptr;
    };

    CQV_ControlListView() = default;
    ~CQV_ControlListView() override;

    bool Create(CQV_Dialog*, uint64_t, const QV_RECT&, const char*) override { return false; }
    bool Attach(QV_NATIVE_VIEW view) override;
    bool OnCreate(uint64_t, int64_t, int64_t) override { return true; }
    int ApplyText(uint64_t, const char*, bool) override { return 0; }

    virtual bool DeleteAllItems();
    virtual void NotifyItem(int64_t row);
    virtual void Hook() {}
    // A click in the view, after the view handled it: the row under the
    // mouse, -1 below the last row. Owning dialogs override it.
    virtual void OnClickedRow(int64_t) {}

    int64_t InsertColumn(int64_t index, const QV_LVCOLUMN& column);
    int64_t AddColumn(const QV_LVCOLUMN& column, bool model);
    int64_t DeleteColumn(int64_t index);
    bool DeleteAllColumns();
    void DeleteAllColumnsData();
    int64_t GetColumnCount();

    int64_t InsertItem(const QV_LVITEM& item);
    // A row of one text (cut to the 255 bytes a cell holds, at a character's start) and
    // its data word.
    int64_t InsertTextRow(int64_t row, const char* pText, uint64_t data);
    bool SetItem(const QV_LVITEM& item);
    bool GetItem(QV_LVITEM* pItem);
    bool SetItemText(int64_t row, int64_t column, const char* pText);
    bool SetItemData(int64_t row, int64_t column, uint64_t value);
    bool GetItemText(int64_t row, int64_t column, CQV_String* pText);
    bool GetItemData(int64_t row, int64_t column, uint64_t* pValue);
    LV_ITEM_DATA* GetCell(int64_t row1, int64_t column1);
    int64_t GetRowCount() const { return int64_t(m_Rows.size()); }
    LV_ROW_DATA* GetRowData(int64_t row) const;
    LV_ITEM_DATA* GetRowCell(const LV_ROW_DATA* pRow, int64_t column) const;
    // Moves a row (a drag in the view); rows are renumbered.
    bool MoveRow(int64_t from, int64_t to);

    int64_t GetSelectedRow();
    int SelectRow(int64_t row, bool select);
    int DeselectAll();
    void Reload();
    int ScrollToRow(int64_t row);
    // Every selected row, in ascending order; answers their number.
    int64_t GetSelectedRows(std::vector<int64_t>* pRows);
    // Adds the rows to the selection (select) or takes them out; other rows keep theirs.
    bool SelectRows(const int64_t* pRows, int64_t count, bool select);
    void UpdateList() {}

    CQV_ControlListView_ImageList& GetImages() { return m_Images; }
    // The list's picture of an index; null past the end.
    CQV_Icon* GetColumnData(int64_t index) const { return m_Images.Get(index); }
    const std::vector<LV_COLUMN_DATA*>& GetColumns() const { return m_Columns; }

    std::vector<LV_COLUMN_DATA*> m_Columns;
    std::vector<LV_ROW_DATA*> m_Rows;
    TQV_Event<QV_LVITEM*> m_OnItem;
    TQV_Event<QV_LVITEM*> m_OnItem2;
    TQV_Event<CQV_ControlListView*> m_OnListEvent;
    CQV_ControlListView_ImageList m_Images;
    bool m_bFlag = false;
    uint64_t m_Values[2] = {0, 0};
    int32_t m_Value = 0;
    bool m_bColumnsChangeable = false;

protected:
    CQVNS_ControlListView_Impl* ListImpl() const;
    // The cell at a 0-based row and column (2000 and above stand for column - 2000).
    LV_ITEM_DATA* FindCell(int64_t row, int64_t column) const;
    void Renumber();
};
