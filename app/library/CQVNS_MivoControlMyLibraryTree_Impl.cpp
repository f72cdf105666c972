/*
 * Adapts the toolkit's tree bridge to the library's folder tree, with a hidden header and one
 * selectable item at a time. Selection changes go from the view to the control, while Expand goes
 * the other way, from an item to the view.
 */
#include "app/library/CQVNS_MivoControlMyLibraryTree_Impl.h"

#include <QFileIconProvider>
#include <QItemSelectionModel>
#include <QTreeView>

#include "app/library/CQV_MivoControlMyLibraryTree.h"

bool CQVNS_MivoControlMyLibraryTree_Impl::Attach(QWidget* pView)
{
    if (!CQVNS_ControlTree_Impl::Attach(pView))
        return false;
    QAbstractItemView* view = View();
    if (auto* tree = qobject_cast<QTreeView*>(view))
        tree->setHeaderHidden(true);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* owner = static_cast<CQV_MivoControlMyLibraryTree*>(m_pOwner);
    // Attaching again must not leave the earlier connection in place, or one change would be
    // reported twice.
    QObject::disconnect(m_SelectConnection);
    // This is bound to the selection model the view has now; giving the view another model
    // replaces it and would need a new connection.
    m_SelectConnection = QObject::connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, view,
                     [owner] { owner->OnSelectionChanged(); });
    return true;
}

QImage CQVNS_MivoControlMyLibraryTree_Impl::Image(void* pItem, int column)
{
    if (!pItem || column != 0)
        return QImage();
    // Looked up once, on the first request, and shared by all items.
    static const QIcon s_Folder = QFileIconProvider().icon(QFileIconProvider::Folder);
    return s_Folder.pixmap(16, 16).toImage();
}

void CQVNS_MivoControlMyLibraryTree_Impl::Expand(QV_TVITEM* pItem)
{
    auto* tree = qobject_cast<QTreeView*>(View());
    if (!tree || !m_pModel || !pItem)
        return;
    // IndexOf answers in the model's terms, while expand needs an index of the view.
    const QModelIndex index = QV_ViewIndex(tree, m_pModel->IndexOf(pItem));
    if (index.isValid())
        tree->expand(index);
}

bool QV_AttachMyLibraryTreeView(CQV_MivoControlMyLibraryTree* pControl, QV_NATIVE_VIEW view)
{
    if (!pControl || !view)
        return false;
    return QV_AttachBridge<CQVNS_MivoControlMyLibraryTree_Impl>(pControl, view);
}
