#pragma once
// Native side of the list view: an item view over the shared item model.

#include <QAbstractItemView>
#include <QPointer>
#include <QStyleOptionProgressBar>
#include <QStyledItemDelegate>
#include <QTreeView>

#include "toolkit/ui/CQVNS_Control_Impl.h"
#include "toolkit/ui/CQVNS_ItemModel.h"
#include "toolkit/ui/CQV_ControlListView.h"

// Told of every click on the list, with the row hit (-1 when none was); the
// owning controller sets it on the list.
class CQVNS_NSListViewExtendedDelegate {
public:
    virtual ~CQVNS_NSListViewExtendedDelegate() = default;
    virtual void OnClickedRow(QAbstractItemView* pListView, int64_t row) = 0;
};

// The list's native view, as layouts name it. An item view scrolls itself:
// its scroll view is the view and its clip view the viewport.
class CQVNS_NSListView : public QTreeView, public CQVNS_CPPControlView {
public:
    explicit CQVNS_NSListView(QWidget* pParent = nullptr) : QTreeView(pParent), m_ScrollView(this), m_ClipView(viewport())
    {
    }

    CQVNS_NSListViewExtendedDelegate* extendedDelegate() const { return m_pExtendedDelegate; }
    // Not owned; the controller clears it before it goes.
    void setExtendedDelegate(CQVNS_NSListViewExtendedDelegate* pDelegate) { m_pExtendedDelegate = pDelegate; }

    QPointer<QAbstractScrollArea> m_ScrollView;
    QPointer<QWidget> m_ClipView;
    // 1 while the view handles a click, 2 while it handles a key: selection
    // changes seen then are the user's, others the program's.
    int64_t m_SelectionChangedFrom = 0;

private:
    CQVNS_NSListViewExtendedDelegate* m_pExtendedDelegate = nullptr;
};

// A row's check box, as the list view drew it in its cell view (the viewport).
// A click stores the state in the row's first cell and fires no event; the
// dialog reads it when it needs it.
class CQVNS_NSTableCellViewCheckbox {
public:
    CQVNS_NSTableCellViewCheckbox(QWidget* pCellView, int64_t row) : m_Checkbox(pCellView), m_Row(row) {}
    // The first list view the cell view lies in; null when none.
    CQVNS_NSListView* GetParentTableView() const;
    // The box was clicked into the state; false when no row cell took it.
    bool OnCheckboxAction(bool on);

    QPointer<QWidget> m_Checkbox;
    int64_t m_Row = -1;
};

// The object a row shows as in the view.
struct CQVNS_NSListViewItem {
    CQV_ControlListView::LV_ROW_DATA* m_pLvRowItem = nullptr;
};

// The bar of a cell with a progress value, painted in the desktop's style.
class CQVNS_NSTableCellViewProgressBar {
public:
    void SetProgress(int64_t value);
    void Paint(QPainter* pPainter, const QRect& cell, QWidget* pView) const;

    QStyleOptionProgressBar m_ProgressBar;
};

// Paints the list's cells: a progress bar where the cell has a progress value,
// the plain cell otherwise.
class CQVNS_ListCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* pPainter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};


class CQVNS_ControlListView_Impl : public CQVNS_Control_Impl, public CQVNS_ItemViewBridge, public QObject {
public:
    using CQVNS_Control_Impl::CQVNS_Control_Impl;

    bool Attach(QWidget* pView) override;
    virtual int64_t GetSelectedRow();
    virtual void Reload();
    virtual bool CreateRowObject(CQV_ControlListView::LV_ROW_DATA* pRow);
    virtual void SelectRow(int64_t row, bool select);
    // Adds the rows to the selection (or takes them out), keeping the others.
    void SelectRows(const int64_t* pRows, int64_t count, bool select);
    virtual void DeselectAll();
    virtual int64_t GetColumnCount();
    virtual bool RemoveAllColumns();
    virtual bool RemoveColumn(int64_t index);
    virtual void ScrollToRow(int64_t row);
    int64_t AddColumn(const QV_LVCOLUMN& column);
    std::vector<int64_t> GetSelectedRows();

    // The rows as the view shows them.
    int ChildCount(void* pParent) override;
    void* Child(void* pParent, int row) override;
    void* ParentOf(void*) override { return nullptr; }
    int RowOf(void* pItem) override;
    int ColumnCount() override;
    QString Header(int column) override;
    QString Text(void* pItem, int column) override;
    bool SetText(void* pItem, int column, const QString& text) override;
    int Check(void* pItem, int column) override;
    bool SetCheck(void* pItem, int column, bool on) override;
    bool MoveRow(void* pParent, int from, int to) override;
    QImage Image(void* pItem, int column) override;
    int Progress(void* pItem, int column) override;

    QAbstractItemView* View() const { return qobject_cast<QAbstractItemView*>(m_pView.data()); }

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    CQV_ControlListView* List() const { return static_cast<CQV_ControlListView*>(static_cast<CQV_Control*>(m_pOwner)); }
    int64_t m_NativeColumns = 0;
};
