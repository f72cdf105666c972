/*
 * Ties the library's list to its Qt item view. The bridge's Attach forwards right clicks,
 * activated rows and scrolling to the list, after turning the view's rows into the list's own.
 * Pictures come in a loop: drawing a row calls Image, which asks the list for the icon, and
 * QV_MyLibraryThumbListRowChanged later has the row drawn again. The remaining functions pass new
 * rows and column widths to the view and do nothing when the bridge is null.
 */
#include "app/library/CQVNS_MivoControlMyLibraryThumbList_Impl.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QTreeView>

#include "app/library/CQVNS_MivoLibraryListMenu.h"
#include "app/library/CQV_MivoControlMyLibraryThumbListView.h"
#include "toolkit/ui/CQVNS_ControlListView_Impl.h"

namespace {

class CQVNS_MivoControlMyLibraryThumbList_Impl : public CQVNS_ControlListView_Impl {
public:
    using CQVNS_ControlListView_Impl::CQVNS_ControlListView_Impl;
    ~CQVNS_MivoControlMyLibraryThumbList_Impl() override
    {
        // The view is the context of these connections, so Qt would drop them only when the view
        // dies. Their lambdas hold a bare pointer to the list, hence they end with the bridge.
        QObject::disconnect(m_MenuConnection);
        QObject::disconnect(m_ActivateConnection);
        QObject::disconnect(m_ScrollConnection);
    }

    bool Attach(QWidget* pView) override
    {
        if (!CQVNS_ControlListView_Impl::Attach(pView))
            return false;
        QAbstractItemView* view = View();
        CQV_MivoControlMyLibraryThumbListView* list = Owner();
        m_MenuConnection = QV_ConnectLibraryListMenu(
            view, [list](int64_t row, int x, int y) { list->ShowContextMenuForRow(row, x, y, nullptr); });
        m_ActivateConnection = QObject::connect(view, &QAbstractItemView::activated, view, [list, view](const QModelIndex& i) {
            // The view may show the rows in another order, so its index is mapped back before the
            // row number means anything to the list.
            const QModelIndex index = QV_SourceIndex(view, i);
            if (index.isValid())
                list->OnActivatedRow(index.row());
        });
        m_ScrollConnection =
            QV_ConnectRowsInSight(view, [list](int64_t first, int64_t last) { list->OnRowsInSight(first, last); });
        return true;
    }
    // Called for the rows the view draws, so only rows in sight ask for pictures.
    QImage Image(void* pItem, int column) override
    {
        // The request goes out before the base class answers, so this call may still return the
        // picture held until now.
        if (column == 0)
            Owner()->WantIcon(Owner()->RowOfData(static_cast<CQV_ControlListView::LV_ROW_DATA*>(pItem)));
        return CQVNS_ControlListView_Impl::Image(pItem, column);
    }

private:
    CQV_MivoControlMyLibraryThumbListView* Owner() const
    {
        return static_cast<CQV_MivoControlMyLibraryThumbListView*>(static_cast<CQV_Control*>(m_pOwner));
    }
    QMetaObject::Connection m_MenuConnection;
    QMetaObject::Connection m_ActivateConnection;
    QMetaObject::Connection m_ScrollConnection;
};

} // namespace

bool QV_AttachMyLibraryThumbListView(CQV_MivoControlMyLibraryThumbListView* pList, QV_NATIVE_VIEW view)
{
    if (!pList || !view)
        return false;
    return QV_AttachBridge<CQVNS_MivoControlMyLibraryThumbList_Impl>(pList, view);
}

void QV_MyLibraryThumbListRowMade(CQVNS_ControlListView_Impl* pImpl, CQV_ControlListView::LV_ROW_DATA* pRow)
{
    if (pImpl)
        pImpl->CreateRowObject(pRow);
}

void QV_MyLibraryThumbListRowChanged(CQVNS_ControlListView_Impl* pImpl, int64_t row)
{
    CQVNS_ItemModel* model = pImpl ? pImpl->Model() : nullptr;
    // The row may have gone by the time its picture arrives, so a number outside the model is
    // ignored.
    if (!model || row < 0 || row >= model->rowCount())
        return;
    const QModelIndex index = model->index(int(row), 0);
    // Naming only the decoration role tells the view that the row's text is unchanged.
    emit model->dataChanged(index, index, {Qt::DecorationRole});
}

void QV_MyLibraryThumbListApplyWidths(CQVNS_ControlListView_Impl* pImpl, const CQV_ControlListView* pList)
{
    // Only a tree view has this header; with another kind of item view the widths are left alone.
    auto* tree = pImpl ? qobject_cast<QTreeView*>(pImpl->View()) : nullptr;
    if (!tree || !pList)
        return;
    const auto& columns = pList->GetColumns();
    for (size_t c = 0; c < columns.size(); ++c)
        tree->header()->resizeSection(int(c), int(columns[c]->width));
}
