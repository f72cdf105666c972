/*
 * Shows the items of a CQV_ControlTree in a Qt item view. The tree owns the item lists, and the
 * model asks this bridge for children, parents, rows, texts and pictures, so the lists are read
 * afresh instead of copied. Edits and moves made in the view go back to the tree, while selection
 * is read from and set on the view.
 */
#pragma once
// Native side of the tree: an item view over the shared item model.

#include <QAbstractItemView>
#include <QPointer>

#include "toolkit/ui/CQVNS_Control_Impl.h"
#include "toolkit/ui/CQVNS_ItemModel.h"
#include "toolkit/ui/CQV_ControlTree.h"

// The native record of one item, pointing back to it; InsertItem makes it and stores it in the
// item's pNative.
struct CQVNS_NSTreeViewItem {
    QV_TVITEM* m_pTvItem = nullptr;
};

// Items cross the bridge as void* and are cast back unchecked, so each must be a QV_TVITEM, or
// null where the top level is meant.
class CQVNS_ControlTree_Impl : public CQVNS_Control_Impl, public CQVNS_ItemViewBridge {
public:
    using CQVNS_Control_Impl::CQVNS_Control_Impl;

    bool Attach(QWidget* pView) override;
    virtual int64_t GetSelectedRow();
    virtual QV_TVITEM* GetSelectedItem();
    virtual void Reload();
    virtual void ReloadItem() {}
    virtual bool UpdateItem() { return View() != nullptr; }
    virtual bool InsertItem(QV_TVITEM* pItem);
    virtual bool SelectItem(QV_TVITEM* pItem);
    virtual bool DeleteItem(QV_TVITEM* pItem);
    virtual bool DeleteAllItems();

    int ChildCount(void* pParent) override;
    void* Child(void* pParent, int row) override;
    void* ParentOf(void* pItem) override;
    int RowOf(void* pItem) override;
    int ColumnCount() override { return 1; }
    QString Text(void* pItem, int column) override;
    bool SetText(void* pItem, int column, const QString& text) override;
    // The item's pictures from the tree's icons (CQV_Icon), by index.
    QImage Image(void* pItem, int column) override;
    QImage SelectedImage(void* pItem, int column) override;
    bool MoveRow(void* pParent, int from, int to) override;

    // Null without a widget, and also for a widget that is no item view.
    QAbstractItemView* View() const { return qobject_cast<QAbstractItemView*>(m_pView.data()); }

private:
    // The cast is unchecked and the result is used without a test, so the owner must be a
    // CQV_ControlTree.
    CQV_ControlTree* Tree() const { return static_cast<CQV_ControlTree*>(m_pOwner); }
};
