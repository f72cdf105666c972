/*
 * Answers Qt's views from a CQVNS_ItemSource and passes edits, check marks and row moves back to
 * it, without keeping any data itself. Each index carries the source's item pointer, so an item
 * must outlive the indexes made for it, and the model has to be reloaded when the source's data
 * change. The bridge owns the link between control and view: AttachModel puts the model behind a
 * sorting proxy, and ForgetSource cuts it off before the control goes. Because of the proxy, view
 * indexes and model indexes differ and must be converted.
 */
#include "toolkit/ui/CQVNS_ItemModel.h"

#include <QIcon>
#include <QPixmap>

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QMimeData>
#include <QTableWidget>
#include <QTreeWidget>

namespace {
// mimeTypes, mimeData and dropMimeData must agree on this type; its payload is the row number as
// decimal text.
const char* const kRowMime = "application/x-mivora-row";
} // namespace

// With no data held here, an empty reset is enough: views drop their indexes and ask again. Their
// selection does not survive it.
void CQVNS_ItemModel::Reload()
{
    beginResetModel();
    endResetModel();
}

// Null, the invisible root, and an item the source no longer finds (negative row) both give the
// invalid index, which Qt reads as the root.
QModelIndex CQVNS_ItemModel::IndexOf(void* pItem, int column) const
{
    if (!pItem || !m_pSource)
        return QModelIndex();
    int row = m_pSource->RowOf(pItem);
    return row < 0 ? QModelIndex() : createIndex(row, column, pItem);
}

// The columns are checked here; a row past the end is caught by the source answering null.
QModelIndex CQVNS_ItemModel::index(int row, int column, const QModelIndex& parent) const
{
    if (!m_pSource || row < 0 || column < 0 || column >= columnCount(parent))
        return QModelIndex();
    void* item = m_pSource->Child(parent.isValid() ? ItemAt(parent) : nullptr, row);
    return item ? createIndex(row, column, item) : QModelIndex();
}

QModelIndex CQVNS_ItemModel::parent(const QModelIndex& child) const
{
    if (!m_pSource || !child.isValid())
        return QModelIndex();
    return IndexOf(m_pSource->ParentOf(ItemAt(child)));
}

// Only column 0 has children, as Qt's tree convention expects; parent() matches it by answering
// column 0.
int CQVNS_ItemModel::rowCount(const QModelIndex& parent) const
{
    if (!m_pSource || (parent.isValid() && parent.column() != 0))
        return 0;
    return m_pSource->ChildCount(parent.isValid() ? ItemAt(parent) : nullptr);
}

// A source reporting no columns still gets one, or views would show none of its rows.
int CQVNS_ItemModel::columnCount(const QModelIndex&) const
{
    return m_pSource ? std::max(1, m_pSource->ColumnCount()) : 0;
}

QVariant CQVNS_ItemModel::data(const QModelIndex& index, int role) const
{
    if (!m_pSource || !index.isValid())
        return QVariant();
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return m_pSource->Text(ItemAt(index), index.column());
    if (role == Qt::DecorationRole) {
        QImage image = m_pSource->Image(ItemAt(index), index.column());
        QImage selected = m_pSource->SelectedImage(ItemAt(index), index.column());
        // Without a selected picture the plain image is enough; without a plain one nothing is
        // shown, even if a selected one exists.
        if (image.isNull() || selected.isNull())
            return image.isNull() ? QVariant() : QVariant(image);
        // The view paints the selected mode's picture while the item is selected.
        QIcon icon;
        icon.addPixmap(QPixmap::fromImage(image), QIcon::Normal);
        icon.addPixmap(QPixmap::fromImage(selected), QIcon::Selected);
        return icon;
    }
    if (role == kQV_ProgressRole) {
        const int progress = m_pSource->Progress(ItemAt(index), index.column());
        return progress < 0 ? QVariant() : QVariant(progress);
    }
    if (role == Qt::CheckStateRole) {
        int state = m_pSource->Check(ItemAt(index), index.column());
        if (state < 0)
            return QVariant();
        // The source's numbers are not Qt's: here 1 is on and 2 mixed, while Qt::PartiallyChecked
        // is 1 and Qt::Checked is 2.
        return state == 1 ? Qt::Checked : state == 2 ? Qt::PartiallyChecked : Qt::Unchecked;
    }
    return QVariant();
}

// A check box reaches the source as on or off; anything but Qt::Checked counts as off.
bool CQVNS_ItemModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!m_pSource || !index.isValid())
        return false;
    bool done = false;
    if (role == Qt::EditRole)
        done = m_pSource->SetText(ItemAt(index), index.column(), value.toString());
    else if (role == Qt::CheckStateRole)
        done = m_pSource->SetCheck(ItemAt(index), index.column(), value.toInt() == Qt::Checked);
    if (done)
        emit dataChanged(index, index, {role});
    return done;
}

QVariant CQVNS_ItemModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (m_pSource && orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_pSource->Header(section);
    return QVariant();
}

Qt::ItemFlags CQVNS_ItemModel::flags(const QModelIndex& index) const
{
    // The root area takes drops; items themselves do not carry the drop flag.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDragEnabled;
    if (m_pSource && m_pSource->Check(ItemAt(index), index.column()) >= 0)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QStringList CQVNS_ItemModel::mimeTypes() const
{
    return {QString::fromLatin1(kRowMime)};
}

QMimeData* CQVNS_ItemModel::mimeData(const QModelIndexList& indexes) const
{
    if (indexes.isEmpty())
        return nullptr;
    auto* data = new QMimeData;
    // Only the first index is recorded, so a drag moves one row.
    data->setData(QString::fromLatin1(kRowMime), QByteArray::number(indexes.first().row()));
    // Remembers which parent the row came from; only moves within one parent are made.
    data->setProperty("qvParent", QVariant::fromValue<void*>(
                                      m_pSource ? m_pSource->ParentOf(ItemAt(indexes.first())) : nullptr));
    return data;
}

bool CQVNS_ItemModel::dropMimeData(const QMimeData* pData, Qt::DropAction action, int row, int,
                                   const QModelIndex& parent)
{
    if (!pData || action != Qt::MoveAction || !pData->hasFormat(QString::fromLatin1(kRowMime)))
        return false;
    void* parentItem = parent.isValid() ? ItemAt(parent) : nullptr;
    // The pointers are only compared, never followed.
    if (pData->property("qvParent").value<void*>() != parentItem)
        return false;
    bool ok = false;
    const int from = pData->data(QString::fromLatin1(kRowMime)).toInt(&ok);
    if (!ok)
        return false;
    // A negative row means no position was given, so the row goes last. With 5 rows and row 1
    // dragged, a drop before row 4 gives 3, and a drop without a position gives 5, then 4.
    int to = row < 0 ? rowCount(parent) : row;
    // Dropping below itself: the row leaves its old place first.
    if (to > from)
        --to;
    MoveRow(parentItem, from, to);
    // The move is done here, so the view must not remove the source row.
    return false;
}

// "to" is the row's final position, so both ends must lie within the present count.
bool CQVNS_ItemModel::MoveRow(void* pParent, int from, int to)
{
    if (!m_pSource || from == to)
        return false;
    const int count = m_pSource->ChildCount(pParent);
    if (from < 0 || from >= count || to < 0 || to >= count)
        return false;
    const QModelIndex parent = IndexOf(pParent);
    // Qt wants the gap counted before the row is taken out: moving 1 to 3 passes 4, moving 3 to 1
    // passes 1. The source may change its order only between begin and end.
    if (!beginMoveRows(parent, from, from, parent, to > from ? to + 1 : to))
        return false;
    const bool moved = m_pSource->MoveRow(pParent, from, to);
    endMoveRows();
    return moved;
}

// Can be called early and again from the destructor; a model already deleted with its view reads
// as null here.
void CQVNS_ItemViewBridge::ForgetSource()
{
    QObject::disconnect(m_ViewConnection);
    // The view may outlive the control and its bridge: it must not ask a gone source.
    // The source goes first: even while the views let go, nothing asks it any more.
    if (m_pModel) {
        m_pModel->m_pSource = nullptr;
        m_pModel->Reload();
    }
}

bool CQVNS_ItemViewBridge::AttachModel(QAbstractItemView* pView)
{
    if (!pView)
        return false;
    // The view owns the model, and the QPointer turns null when the view deletes it.
    m_pModel = new CQVNS_ItemModel(this, pView);
    return QV_SetViewModel(pView, m_pModel);
}

void CQVNS_ItemViewBridge::ReloadModel()
{
    if (m_pModel)
        m_pModel->Reload();
}

// Mapped back through the proxy, so the rows are the control's own even when the view is sorted.
QModelIndexList CQVNS_ItemViewBridge::SelectedRows(QAbstractItemView* pView) const
{
    QModelIndexList rows;
    if (!pView || !pView->selectionModel())
        return rows;
    for (const QModelIndex& index : pView->selectionModel()->selectedRows())
        rows.append(QV_SourceIndex(pView, index));
    return rows;
}

bool QV_SetViewModel(QAbstractItemView* pView, CQVNS_ItemModel* pModel)
{
    if (!pView || qobject_cast<QTreeWidget*>(pView) || qobject_cast<QTableWidget*>(pView) ||
        qobject_cast<QListWidget*>(pView))
        return false;
    // Sorting happens in the proxy alone, so the source's row order stays as it is.
    auto* proxy = new QSortFilterProxyModel(pView);
    proxy->setSourceModel(pModel);
    pView->setModel(proxy);
    return true;
}

QModelIndex QV_SourceIndex(QAbstractItemView* pView, const QModelIndex& index)
{
    auto* proxy = pView ? qobject_cast<QSortFilterProxyModel*>(pView->model()) : nullptr;
    return proxy ? proxy->mapToSource(index) : index;
}

// A row the proxy filters out gives an invalid index; without a proxy the index comes back
// unchanged.
QModelIndex QV_ViewIndex(QAbstractItemView* pView, const QModelIndex& sourceIndex)
{
    auto* proxy = pView ? qobject_cast<QSortFilterProxyModel*>(pView->model()) : nullptr;
    return proxy ? proxy->mapFromSource(sourceIndex) : sourceIndex;
}
