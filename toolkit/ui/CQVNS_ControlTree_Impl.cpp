// The tree's bridge: its items as the item view shows them, with their pictures.
#include "toolkit/ui/CQVNS_ControlTree_Impl.h"

#include <QItemSelectionModel>
#include <QTreeView>

#include <algorithm>
#include <cstring>

#include "toolkit/ui/CQV_ControlTree.h"
#include "toolkit/graphics/CQV_Icon.h"
#include "toolkit/ui/CQVNS_Cairo.h"

bool CQVNS_ControlTree_Impl::Attach(QWidget* pView)
{
    m_pView = pView;
    QAbstractItemView* view = View();
    // m_pView is already set at this point, but View() stays null for a widget that is no item
    // view, and the other methods test for that.
    if (!view)
        return false;
    if (!AttachModel(view))
        return false;
    // Cells are edited only in views whose layout asks for it.
    if (!view->property("editable").toBool())
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A right click on an item is the tree's to answer (the library trees pop up their menus).
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    // The handler uses this bridge, while Qt drops the connection by itself only when the view
    // goes. The stored handle allows it to be cut earlier.
    m_ViewConnection = QObject::connect(view, &QWidget::customContextMenuRequested, view, [this](const QPoint& at) {
        QAbstractItemView* v = View();
        // The view's index is mapped to the model's before the item is looked up. A click on empty
        // space gives no valid index and is ignored.
        const QModelIndex index = v && m_pModel ? QV_SourceIndex(v, v->indexAt(at)) : QModelIndex();
        if (auto* item = static_cast<QV_TVITEM*>(index.isValid() ? m_pModel->ItemAt(index) : nullptr))
            Tree()->OnContextMenu(item, 0, 0, nullptr);
    });
    return true;
}

int64_t CQVNS_ControlTree_Impl::GetSelectedRow()
{
    const QModelIndexList rows = SelectedRows(View());
    // The row counts among the item's siblings, not down the whole tree: the second child of any
    // parent answers 1. Without a selection the answer is -1.
    return rows.isEmpty() ? -1 : rows.first().row();
}

QV_TVITEM* CQVNS_ControlTree_Impl::GetSelectedItem()
{
    const QModelIndexList rows = SelectedRows(View());
    return rows.isEmpty() || !m_pModel ? nullptr : static_cast<QV_TVITEM*>(m_pModel->ItemAt(rows.first()));
}

void CQVNS_ControlTree_Impl::Reload()
{
    ReloadModel();
}

bool CQVNS_ControlTree_Impl::InsertItem(QV_TVITEM* pItem)
{
    if (!pItem)
        return false;
    // Inserting the same item again replaces its native record, so the old one is deleted first;
    // on a first insert with a null pointer this does nothing. The view is not told here.
    delete pItem->pNative;
    pItem->pNative = new CQVNS_NSTreeViewItem{pItem};
    return true;
}

bool CQVNS_ControlTree_Impl::SelectItem(QV_TVITEM* pItem)
{
    QAbstractItemView* view = View();
    if (!view || !m_pModel)
        return false;
    // A null item means no selection and counts as success.
    if (!pItem) {
        view->clearSelection();
        return true;
    }
    const QModelIndex index = QV_ViewIndex(view, m_pModel->IndexOf(pItem));
    // An item that has no place in the view cannot be selected, and the old selection stays.
    if (!index.isValid())
        return false;
    // An item inside collapsed parents shows once they open, from the top down.
    if (auto* tree = qobject_cast<QTreeView*>(view)) {
        std::vector<QModelIndex> chain;
        // The walk goes from the item upwards, so the chain is read backwards: for an item in B
        // inside A it holds B, A, and A is expanded before B.
        for (QModelIndex p = index.parent(); p.isValid(); p = p.parent())
            chain.push_back(p);
        for (auto it = chain.rbegin(); it != chain.rend(); ++it)
            tree->expand(*it);
    }
    // The whole row replaces the earlier selection; the current index then follows, so that the
    // keyboard goes on from this item.
    view->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view->setCurrentIndex(index);
    return true;
}

bool CQVNS_ControlTree_Impl::DeleteItem(QV_TVITEM* pItem)
{
    // Nothing is removed here. The answer tells whether the item is still in its sibling list, so
    // it has to be asked before the item is taken out.
    return View() && pItem && RowOf(pItem) >= 0;
}

bool CQVNS_ControlTree_Impl::DeleteAllItems()
{
    return View() != nullptr;
}

int CQVNS_ControlTree_Impl::ChildCount(void* pParent)
{
    auto* parent = static_cast<QV_TVITEM*>(pParent);
    // A null parent stands for the top level, here and in Child.
    return int(parent ? parent->children.size() : Tree()->m_Items.size());
}

void* CQVNS_ControlTree_Impl::Child(void* pParent, int row)
{
    auto* parent = static_cast<QV_TVITEM*>(pParent);
    const std::vector<QV_TVITEM*>& list = parent ? parent->children : Tree()->m_Items;
    // A row outside the list answers null instead of reading past its end.
    return row >= 0 && row < int(list.size()) ? list[size_t(row)] : nullptr;
}

void* CQVNS_ControlTree_Impl::ParentOf(void* pItem)
{
    return pItem ? static_cast<QV_TVITEM*>(pItem)->pParent : nullptr;
}

int CQVNS_ControlTree_Impl::RowOf(void* pItem)
{
    auto* item = static_cast<QV_TVITEM*>(pItem);
    std::vector<QV_TVITEM*>* list = Tree()->SiblingsOf(item);
    // -1 covers both an item without a sibling list and one that its list does not hold. The
    // search is linear, so its cost grows with the number of siblings.
    if (!list)
        return -1;
    auto it = std::find(list->begin(), list->end(), item);
    return it == list->end() ? -1 : int(it - list->begin());
}

namespace {
QImage IconImage(const CQV_ControlTree* pTree, int64_t index)
{
    // Items may carry an index that fits no icon, such as -1; they get an empty image.
    if (!pTree || index < 0 || index >= int64_t(pTree->m_Icons.size()))
        return QImage();
    auto* icon = static_cast<CQV_Icon*>(pTree->m_Icons[size_t(index)]);
    // The icon's m_pCGImage is taken first, and GetNSImage is asked only when that is null.
    return QV_SurfaceToImage(icon ? (icon->m_pCGImage ? icon->m_pCGImage : icon->GetNSImage()) : nullptr);
}
} // namespace

QImage CQVNS_ControlTree_Impl::Image(void* pItem, int column)
{
    auto* item = static_cast<QV_TVITEM*>(pItem);
    // The image index counts only when the mask has its bit, and only the first column shows
    // pictures.
    if (!item || column != 0 || !(item->mask & QV_TVIF_IMAGE))
        return QImage();
    return IconImage(Tree(), item->image);
}

QImage CQVNS_ControlTree_Impl::SelectedImage(void* pItem, int column)
{
    auto* item = static_cast<QV_TVITEM*>(pItem);
    // The selected picture has a mask bit of its own, so an item can have a normal picture and
    // still answer an empty one here.
    if (!item || column != 0 || !(item->mask & QV_TVIF_SELECTEDIMAGE))
        return QImage();
    return IconImage(Tree(), item->selectedImage);
}

QString CQVNS_ControlTree_Impl::Text(void* pItem, int)
{
    auto* item = static_cast<QV_TVITEM*>(pItem);
    // The item's text is read as UTF-8, the encoding SetText writes.
    return item && item->pText ? QString::fromUtf8(item->pText) : QString();
}

bool CQVNS_ControlTree_Impl::SetText(void* pItem, int, const QString& text)
{
    auto* item = static_cast<QV_TVITEM*>(pItem);
    if (!item)
        return false;
    // The change names only the text in its mask and goes through the tree's own SetItem, so an
    // edit in the view takes the same way as a change made in code.
    QV_TVITEM change;
    change.mask = QV_TVIF_TEXT;
    change.pItem = item;
    // The bytes need a named variable: a temporary would be gone before SetItem reads the pointer.
    const QByteArray utf8 = text.toUtf8();
    change.pText = const_cast<char*>(utf8.constData());
    // The record does not own its text pointer here.
    const bool done = Tree()->SetItem(change);
    // The pointer is cleared before the record goes out of scope, because the bytes belong to
    // utf8.
    change.pText = nullptr;
    return done;
}

bool CQVNS_ControlTree_Impl::MoveRow(void* pParent, int from, int to)
{
    return Tree()->MoveItem(static_cast<QV_TVITEM*>(pParent), from, to);
}
