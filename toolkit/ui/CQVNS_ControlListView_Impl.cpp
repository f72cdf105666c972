// The list view's bridge: the rows as the item view shows them, and its cells drawn.
#include "toolkit/ui/CQVNS_ControlListView_Impl.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPainter>
#include <QStyle>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTreeView>

#include <algorithm>

#include "toolkit/graphics/CQV_Icon.h"
#include "toolkit/ui/CQVNS_Cairo.h"
#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/CQV_Dialog.h"

// Connects a view to the list in a fixed order: the model must be attached first, because the view
// has no selection model to connect to before that. Returns false when the widget is not an item
// view or the model cannot be attached.
bool CQVNS_ControlListView_Impl::Attach(QWidget* pView)
{
    m_pView = pView;
    QAbstractItemView* view = View();
    if (!view)
        return false;
    if (!AttachModel(view))
        return false;
    if (auto* native = dynamic_cast<CQVNS_NSListView*>(view))
        native->SetCPPControl(List());
    // Cells are edited only in views whose layout asks for it.
    if (!view->property("editable").toBool())
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows have no children, so the tree needs no expand marks.
    if (auto* tree = qobject_cast<QTreeView*>(view))
        tree->setRootIsDecorated(false);
    view->setItemDelegate(new CQVNS_ListCellDelegate(view));
    // Key presses arrive at the view itself but mouse presses at its viewport, so eventFilter has
    // to watch both.
    view->installEventFilter(this);
    view->viewport()->installEventFilter(this);
    // The owning dialog hears of selection changes through the list's event.
    CQV_ControlListView* list = List();
    // The view is the connection's context, so the connection ends when the view is destroyed.
    m_ViewConnection = QObject::connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, view,
                     [list] { list->m_OnListEvent.Fire(list); });
    return true;
}

// With several rows selected this is the topmost in list order, since GetSelectedRows sorts: rows
// 5 and 2 give 2. It is -1 when nothing is selected.
int64_t CQVNS_ControlListView_Impl::GetSelectedRow()
{
    const std::vector<int64_t> rows = GetSelectedRows();
    return rows.empty() ? -1 : rows.front();
}

std::vector<int64_t> CQVNS_ControlListView_Impl::GetSelectedRows()
{
    std::vector<int64_t> out;
    for (const QModelIndex& index : SelectedRows(View()))
        out.push_back(index.row());
    // The selection does not promise row order, and GetSelectedRow relies on the first entry being
    // the smallest.
    std::sort(out.begin(), out.end());
    return out;
}

void CQVNS_ControlListView_Impl::Reload()
{
    ReloadModel();
}

// Any earlier native object of the row is deleted first, so calling this again for the same row
// replaces the object rather than leaking it.
bool CQVNS_ControlListView_Impl::CreateRowObject(CQV_ControlListView::LV_ROW_DATA* pRow)
{
    if (!pRow)
        return false;
    delete pRow->pNativeRow;
    pRow->pNativeRow = new CQVNS_NSListViewItem{pRow};
    return true;
}

// Selecting replaces the whole selection, while deselecting takes out just this row. With rows 2
// and 5 selected, selecting 7 leaves only 7; SelectRows with 7 would leave 2, 5 and 7.
void CQVNS_ControlListView_Impl::SelectRow(int64_t row, bool select)
{
    QAbstractItemView* view = View();
    if (!view || !m_pModel)
        return;
    // The model's index is converted to the view's own, because the selection model accepts only
    // indexes of the model the view shows. A row that has no such index is ignored.
    const QModelIndex index = QV_ViewIndex(view, m_pModel->index(int(row), 0));
    if (!index.isValid())
        return;
    if (select)
        view->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    else
        view->selectionModel()->select(index, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
}

// Collects the rows into one selection and applies it in a single call, so the list event fires at
// most once rather than once per row. Rows without a valid index are skipped.
void CQVNS_ControlListView_Impl::SelectRows(const int64_t* pRows, int64_t count, bool select)
{
    QAbstractItemView* view = View();
    if (!view || !m_pModel || !pRows)
        return;
    QItemSelection selection;
    for (int64_t i = 0; i < count; ++i) {
        const QModelIndex index = QV_ViewIndex(view, m_pModel->index(int(pRows[i]), 0));
        if (index.isValid())
            selection.select(index, index);
    }
    // The ranges hold only column 0; the Rows flag widens them to full rows.
    view->selectionModel()->select(selection, (select ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                                                  QItemSelectionModel::Rows);
}

void CQVNS_ControlListView_Impl::DeselectAll()
{
    if (QAbstractItemView* view = View())
        view->clearSelection();
}

int64_t CQVNS_ControlListView_Impl::GetColumnCount()
{
    return View() ? int64_t(List()->m_Columns.size()) : 0;
}

// Resets only the counter that AddColumn returns; the list's own m_Columns stays as it is.
bool CQVNS_ControlListView_Impl::RemoveAllColumns()
{
    if (!View())
        return false;
    m_NativeColumns = 0;
    return true;
}

// Only answers whether the index names one of the list's columns. Nothing is changed here, as
// ColumnCount and Header read the columns from the list.
bool CQVNS_ControlListView_Impl::RemoveColumn(int64_t index)
{
    return View() && index >= 0 && index < int64_t(List()->m_Columns.size());
}

void CQVNS_ControlListView_Impl::ScrollToRow(int64_t row)
{
    QAbstractItemView* view = View();
    if (view && m_pModel)
        view->scrollTo(QV_ViewIndex(view, m_pModel->index(int(row), 0)), QAbstractItemView::PositionAtTop);
}

// Returns the count after adding, not an index: the first column gives 1. Without a view it is -1.
int64_t CQVNS_ControlListView_Impl::AddColumn(const QV_LVCOLUMN&)
{
    if (!View())
        return -1;
    return ++m_NativeColumns;
}

// A null parent stands for the root, which holds all the rows; a row itself has no children.
int CQVNS_ControlListView_Impl::ChildCount(void* pParent)
{
    return pParent ? 0 : int(List()->GetRowCount());
}

// The item handed to the model is the row's data pointer, which the cell methods below cast back.
// It must therefore stay valid as long as the model may use it.
void* CQVNS_ControlListView_Impl::Child(void* pParent, int row)
{
    return pParent ? nullptr : List()->GetRowData(row);
}

// Looks the pointer up in m_Rows on every call, so the answer stays right after rows move, at a
// cost that grows with the number of rows.
int CQVNS_ControlListView_Impl::RowOf(void* pItem)
{
    const auto& rows = List()->m_Rows;
    auto it = std::find(rows.begin(), rows.end(), pItem);
    return it == rows.end() ? -1 : int(it - rows.begin());
}

int CQVNS_ControlListView_Impl::ColumnCount()
{
    return int(List()->m_Columns.size());
}

QString CQVNS_ControlListView_Impl::Header(int column)
{
    const auto& columns = List()->m_Columns;
    return column >= 0 && column < int(columns.size()) ? QString::fromUtf8(columns[size_t(column)]->title.GetString())
                                                       : QString();
}

QString CQVNS_ControlListView_Impl::Text(void* pItem, int column)
{
    auto* cell = List()->GetRowCell(static_cast<CQV_ControlListView::LV_ROW_DATA*>(pItem), column);
    return cell ? QString::fromUtf8(cell->text.GetString()) : QString();
}

bool CQVNS_ControlListView_Impl::SetText(void* pItem, int column, const QString& text)
{
    auto* cell = List()->GetRowCell(static_cast<CQV_ControlListView::LV_ROW_DATA*>(pItem), column);
    if (!cell)
        return false;
    cell->text.SetString(text.toUtf8().constData());
    // The mask tells which parts of a cell are in use, so a cell that had no text before is now
    // marked as having it.
    cell->mask |= QV_LVIF_TEXT;
    return true;
}

// Returns -1 for no check box, 0 for unchecked and 1 for checked. Only column 0 can show a box,
// and only when its cell has the check bit.
int CQVNS_ControlListView_Impl::Check(void* pItem, int column)
{
    auto* cell = List()->GetRowCell(static_cast<CQV_ControlListView::LV_ROW_DATA*>(pItem), column);
    if (!cell || column != 0 || !(cell->mask & QV_LVIF_CHECK))
        return -1;
    return cell->check ? 1 : 0;
}

// Uses a temporary check box object on the viewport, which finds its way back to the list control
// through the parent widgets. The change is therefore taken only in a CQVNS_NSListView with a
// control bound to it.
bool CQVNS_ControlListView_Impl::SetCheck(void* pItem, int column, bool on)
{
    QAbstractItemView* view = View();
    if (!view || column != 0)
        return false;
    CQVNS_NSTableCellViewCheckbox cell(view->viewport(), RowOf(pItem));
    return cell.OnCheckboxAction(on);
}

CQVNS_NSListView* CQVNS_NSTableCellViewCheckbox::GetParentTableView() const
{
    // The search starts at the cell view itself and climbs; from the viewport the next step up is
    // the list view.
    for (QWidget* w = m_Checkbox; w; w = w->parentWidget())
        if (auto* list = dynamic_cast<CQVNS_NSListView*>(w))
            return list;
    return nullptr;
}

// Each link from view to control to row to first cell may be missing, and a null at one step
// carries through to the final test.
bool CQVNS_NSTableCellViewCheckbox::OnCheckboxAction(bool on)
{
    CQVNS_NSListView* list = GetParentTableView();
    auto* control = list ? dynamic_cast<CQV_ControlListView*>(list->GetCPPControl()) : nullptr;
    CQV_ControlListView::LV_ROW_DATA* row = control ? control->GetRowData(m_Row) : nullptr;
    CQV_ControlListView::LV_ITEM_DATA* first = row ? control->GetRowCell(row, 0) : nullptr;
    if (!first)
        return false;
    first->check = on;
    return true;
}

// Delivers key and mouse presses to the view itself instead of letting them pass, so that work can
// be done before and after the handling. Handlers may destroy the view or the list meanwhile,
// hence the guarded local pointers.
bool CQVNS_ControlListView_Impl::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    QPointer<QAbstractItemView> view = View();
    if (!view)
        return false;
    const bool key = pEvent->type() == QEvent::KeyPress && pWatched == view;
    const bool click = pEvent->type() == QEvent::MouseButtonPress && pWatched == view->viewport();
    if (!key && !click)
        return false;
    // The view handles the event now, while the origin of its selection changes is known.
    QPointer<QWidget> target = static_cast<QWidget*>(pWatched);
    // The row is found before the view handles the click, since the handling may scroll or change
    // the rows. A click on empty space keeps -1 and is still reported.
    int64_t row = -1;
    if (click) {
        const QModelIndex index = QV_SourceIndex(view, view->indexAt(static_cast<QMouseEvent*>(pEvent)->position().toPoint()));
        row = index.isValid() ? index.row() : -1;
    }
    QPointer<CQVNS_ItemModel> model = m_pModel;
    // Plain item views of older layouts take the clicks without telling their origin.
    QPointer<CQVNS_NSListView> native = dynamic_cast<CQVNS_NSListView*>(view.data());
    if (native)
        native->m_SelectionChangedFrom = click ? 1 : 2;
    // With the filter still installed, sendEvent would come straight back into this method.
    target->removeEventFilter(this);
    QCoreApplication::sendEvent(target, pEvent);
    // Tests only local pointers, because this bridge may be gone by now and its members must not
    // be touched. True is returned since the event was already delivered; false would have the
    // view handle it twice.
    if (!model || !model->m_pSource)
        return true; // the list went away while handling the event
    if (target)
        target->installEventFilter(this);
    if (click) {
        List()->OnClickedRow(row);
        if (native && native->extendedDelegate())
            native->extendedDelegate()->OnClickedRow(native, row);
    }
    // Cleared only after the click handlers have run, so selection changes they make still count
    // as coming from the click.
    if (native)
        native->m_SelectionChangedFrom = 0;
    return true;
}

// A cell without the image bit, or whose index yields no icon, passes a null surface on. An icon's
// m_pCGImage is preferred, with GetNSImage as the fallback.
QImage CQVNS_ControlListView_Impl::Image(void* pItem, int column)
{
    auto* cell = List()->GetRowCell(static_cast<CQV_ControlListView::LV_ROW_DATA*>(pItem), column);
    CQV_Icon* icon = cell && (cell->mask & QV_LVIF_IMAGE) ? List()->m_Images.Get(cell->image) : nullptr;
    return QV_SurfaceToImage(icon ? (icon->m_pCGImage ? icon->m_pCGImage : icon->GetNSImage()) : nullptr);
}

// The value is clamped to 0 to 100, so -1 can only mean that there is no bar: a stored -5 gives 0
// and a stored 150 gives 100.
int CQVNS_ControlListView_Impl::Progress(void* pItem, int column)
{
    auto* cell = List()->GetRowCell(static_cast<CQV_ControlListView::LV_ROW_DATA*>(pItem), column);
    if (!cell || !(cell->mask & QV_LVIF_PROGRESS))
        return -1;
    return int(std::clamp<int64_t>(cell->progress, 0, 100));
}

void CQVNS_NSTableCellViewProgressBar::SetProgress(int64_t value)
{
    m_ProgressBar.minimum = 0;
    m_ProgressBar.maximum = 100;
    m_ProgressBar.progress = int(std::clamp<int64_t>(value, 0, 100));
    m_ProgressBar.textVisible = false;
}

void CQVNS_NSTableCellViewProgressBar::Paint(QPainter* pPainter, const QRect& cell, QWidget* pView) const
{
    // Works on a copy, so the stored option keeps only the progress and the same bar can be
    // painted in other cells.
    QStyleOptionProgressBar bar = m_ProgressBar;
    // Leaves two pixels free on each side: a 100 by 20 cell gets a 96 by 16 bar.
    bar.rect = cell.adjusted(2, 2, -2, -2);
    bar.state = QStyle::State_Enabled | QStyle::State_Horizontal;
    bar.direction = pView ? pView->layoutDirection() : Qt::LeftToRight;
    bar.palette = pView ? pView->palette() : QPalette();
    QStyle* style = pView ? pView->style() : QApplication::style();
    style->drawControl(QStyle::CE_ProgressBar, &bar, pPainter, pView);
}

void CQVNS_ListCellDelegate::paint(QPainter* pPainter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    const QVariant progress = index.data(kQV_ProgressRole);
    if (!progress.isValid()) {
        QStyledItemDelegate::paint(pPainter, option, index);
        return;
    }
    // The row's selection shows behind the bar.
    QStyleOptionViewItem back = option;
    // This fills in the cell's text and icon, so they can be cleared only afterwards; otherwise
    // they would show around and behind the bar.
    initStyleOption(&back, index);
    back.text.clear();
    back.icon = QIcon();
    QWidget* view = const_cast<QWidget*>(option.widget);
    (view ? view->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &back, pPainter, view);
    CQVNS_NSTableCellViewProgressBar bar;
    bar.SetProgress(progress.toInt());
    bar.Paint(pPainter, option.rect, view);
}

// The parent is ignored because all rows lie at the top level.
bool CQVNS_ControlListView_Impl::MoveRow(void*, int from, int to)
{
    return List()->MoveRow(from, to);
}
