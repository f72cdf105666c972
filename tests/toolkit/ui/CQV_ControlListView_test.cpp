/*
 * Checks the list and tree controls, first as models with no native view and then over Qt item
 * views. The control keeps the rows, cells, columns and items; an attached view reads them through
 * a Qt model and shows them. Clicks, check boxes and selections travel the other way, from the
 * view to the control's virtual methods and handlers. Drawing is checked by grabbing the widget
 * and looking at its pixels. View and control can be destroyed in either order, so several tests
 * keep the view longer than the control.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeView>

#include <cairo.h>

#include <cstdlib>
#include <memory>

#include "tests/toolkit/ui/UiTestEnv_p.h"
#include "toolkit/graphics/CQV_Icon.h"
#include "toolkit/ui/CQVNS_ControlListView_Impl.h"
#include "toolkit/ui/CQV_ControlListView.h"
#include "toolkit/ui/CQV_ControlTree.h"

namespace {

// The mask names the fields that count. pText is a bare pointer, so the string must live until the
// item has been handed to the list.
QV_LVITEM TextItem(int64_t row, const char* pText)
{
    QV_LVITEM item;
    item.mask = QV_LVIF_TEXT;
    item.row = row;
    item.column = 0;
    item.pText = pText;
    return item;
}

QV_LVCOLUMN Column(const char* pTitle)
{
    QV_LVCOLUMN column;
    column.mask = 0x10;
    column.title = pTitle;
    return column;
}

// The model alone: rows, cells and columns work without a native view.
class ListModelTest : public ::testing::Test {
protected:
    // With true the column is stored in the model and not just shown in a view. Row 1000 lies past
    // the end each time, so the rows come out in the order one, two, three.
    void SetUp() override
    {
        for (const char* t : {"A", "B", "C"})
            m_List.AddColumn(Column(t), true);
        for (const char* t : {"one", "two", "three"})
            m_List.InsertItem(TextItem(1000, t));
    }
    CQV_ControlListView m_List;
};

TEST_F(ListModelTest, InsertingPastTheEndAppendsAndRenumbers)
{
    // The result is the row's actual position, 3, and not the 1000 asked for.
    EXPECT_EQ(m_List.InsertItem(TextItem(1000, "four")), 3);
    EXPECT_EQ(m_List.InsertItem(TextItem(1, "between")), 1);
    // Row numbers count from 1 and are set anew after an insertion in the middle, so they have no
    // gap and no duplicate.
    std::vector<int64_t> numbers;
    for (auto* row : m_List.m_Rows)
        numbers.push_back(row->number);
    EXPECT_EQ(numbers, (std::vector<int64_t>{1, 2, 3, 4, 5}));
    CQV_String text;
    m_List.GetItemText(1, 0, &text);
    EXPECT_STREQ(text.GetString(), "between");
}

TEST_F(ListModelTest, RowsGetACellPerColumn)
{
    ASSERT_EQ(m_List.GetRowData(0)->cells.size(), 3u);
    CQV_String text;
    EXPECT_TRUE(m_List.GetItemText(0, 2, &text));
    EXPECT_STREQ(text.GetString(), "");
    // A new column also adds a cell to the rows already there, so that row and column counts
    // agree: 4 cells now, and 5 after InsertColumn.
    m_List.AddColumn(Column("D"), true);
    EXPECT_EQ(m_List.GetRowData(2)->cells.size(), 4u);
    EXPECT_EQ(m_List.InsertColumn(1, Column("X")), 1);
    EXPECT_EQ(m_List.GetRowData(0)->cells.size(), 5u);
    EXPECT_TRUE(m_List.GetItemText(0, 0, &text));
    EXPECT_STREQ(text.GetString(), "one") << "the first cell stays first";
    EXPECT_EQ(m_List.AddColumn(Column("Y"), false), 4) << "a column of the view only";
}

TEST_F(ListModelTest, CellsByMask)
{
    QV_LVITEM item;
    item.mask = QV_LVIF_PROGRESS | QV_LVIF_PARAM;
    item.row = 0;
    item.column = 2001;
    item.progress = 40;
    item.data = 77;
    ASSERT_TRUE(m_List.SetItem(item));
    // GetCell counts rows and columns from 1, so row 0 and column 1 of the item are read as (1,
    // 2), and a 0 gives null. GetItemData, GetItemText and GetRowData count from 0.
    EXPECT_EQ(m_List.GetCell(1, 2)->progress, 40) << "column 2001 is column 1";
    uint64_t data = 0;
    EXPECT_TRUE(m_List.GetItemData(0, 1, &data));
    EXPECT_EQ(data, 77u);
    QV_LVITEM inserted;
    inserted.mask = QV_LVIF_PROGRESS | QV_LVIF_TEXT;
    inserted.row = 0;
    inserted.column = 0;
    inserted.pText = "new";
    inserted.progress = 90;
    // The new row pushes the others down. Progress has to be set with SetItem once the row exists,
    // because InsertItem does not take it over.
    m_List.InsertItem(inserted);
    EXPECT_EQ(m_List.GetCell(1, 1)->progress, 0) << "insertion ignores the progress";
    CQV_String text("kept?");
    // For a row that does not exist the caller's string is emptied, not left as it was.
    EXPECT_FALSE(m_List.GetItemText(9, 0, &text));
    EXPECT_STREQ(text.GetString(), "");
    EXPECT_EQ(m_List.GetCell(0, 1), nullptr);
    EXPECT_EQ(m_List.GetRowData(-1), nullptr);
}

TEST_F(ListModelTest, ColumnsChangeOnlyWhileAllowed)
{
    // A result of 0 does not tell that column 0 was deleted: all three are still there.
    // DeleteAllColumnsData is not held back in this way; it clears the columns and the cells of
    // each row but keeps the rows.
    EXPECT_EQ(m_List.DeleteColumn(0), 0);
    EXPECT_EQ(m_List.m_Columns.size(), 3u);
    EXPECT_FALSE(m_List.DeleteAllColumns());
    m_List.DeleteAllColumnsData();
    EXPECT_TRUE(m_List.m_Columns.empty());
    EXPECT_TRUE(m_List.GetRowData(0)->cells.empty());
}

TEST_F(ListModelTest, WithoutAViewSelectionIsEmpty)
{
    EXPECT_EQ(m_List.GetSelectedRow(), -1);
    std::vector<int64_t> rows{9};
    // The caller's vector is emptied even when there is no view to ask, so an old selection cannot
    // remain in it.
    EXPECT_EQ(m_List.GetSelectedRows(&rows), 0);
    EXPECT_TRUE(rows.empty());
    EXPECT_EQ(m_List.ScrollToRow(1), 1);
    // This counts the columns of the view, so it is 0 although the model has three.
    EXPECT_EQ(m_List.GetColumnCount(), 0);
}

// Holds what the handler below receives, since a lambda without captures can reach only static
// storage.
std::vector<QV_LVITEM*>& Notified()
{
    static std::vector<QV_LVITEM*> s_Items;
    return s_Items;
}

TEST_F(ListModelTest, NotifyItemSendsTheRowOrNull)
{
    Notified().clear();
    m_List.m_OnItem.AddHandler(QV_NewDelegate<QV_LVITEM*>([](QV_LVITEM* p) { Notified().push_back(p); }));
    m_List.NotifyItem(1);
    // A row that does not exist still calls the handlers, with null, so a handler has to check its
    // argument.
    m_List.NotifyItem(8);
    ASSERT_EQ(Notified().size(), 2u);
    EXPECT_NE(Notified()[0], nullptr);
    EXPECT_EQ(Notified()[1], nullptr);
}

// A view must not keep pointers to rows the control deleted, nor ask a destroyed control.
TEST(ListView, ViewFollowsDeletedRowsAndADestroyedControl)
{
    QV_TestApp();
    // Declared outside the block, so that the view lives on after the control is gone.
    QTreeView view;
    {
        CQV_ControlListView list;
        ASSERT_TRUE(list.Attach(&view));
        list.SetOwnsImpl();
        list.AddColumn(Column("Name"), true);
        list.InsertItem(TextItem(0, "one"));
        list.InsertItem(TextItem(1, "two"));
        EXPECT_EQ(view.model()->rowCount(), 2);
        list.DeleteAllItems();
        EXPECT_EQ(view.model()->rowCount(), 0);
        list.InsertItem(TextItem(0, "again"));
        // Grabbing paints the view, which makes it read its rows again. A kept pointer to one of
        // the deleted rows would be used here.
        view.grab();
    }
    EXPECT_EQ(view.model()->rowCount(), 0);
    view.grab();
}

TEST(Tree, ItemsIdsAndNavigationWithoutAView)
{
    CQV_ControlTree tree;
    EXPECT_EQ(tree.GetChildItem(nullptr), nullptr);
    QV_TVINSERT insert;
    // Small values stand for the top level and are never followed as pointers.
    insert.pParent = reinterpret_cast<QV_TVITEM*>(1);
    insert.mask = QV_TVIF_TEXT;
    insert.pText = "top";
    QV_TVITEM* top = tree.InsertItem(insert);
    EXPECT_EQ(tree.GetRootCount(), 1) << "a parent value below 4 is the top level";
    EXPECT_EQ(top->pItem, top);
    EXPECT_EQ(top->pNative, nullptr);
    QV_TVITEM* a = tree.InsertItemSimple("a", top, 1, 3, 4);
    // InsertItemSimple counts images from 1 and the item stores them from 0: 3 becomes 2 and 4
    // becomes 3. Passing 0 therefore means no image.
    EXPECT_EQ(a->image, 2);
    EXPECT_EQ(a->selectedImage, 3);
    EXPECT_EQ(tree.GetParentItem(a), top);
    EXPECT_EQ(tree.GetNextItem(a), nullptr);
    // Ids follow the order of insertion. The search is by id and not by the item's value, which is
    // 1 for this item.
    EXPECT_EQ(tree.FindItem(2), a);
    EXPECT_EQ(tree.GetSelectedItem(), nullptr);
    EXPECT_EQ(tree.DeleteItem(a), 0);
    EXPECT_EQ(top->children.size(), 1u) << "without a view nothing is deleted";
    EXPECT_FALSE(tree.DeleteAllItems());
    std::vector<int> v;
    EXPECT_EQ(CQV_ControlTree::AddToVector(v, 5), 0);
}

TEST(Tree, SetItemChangesOnlyTextAndValue)
{
    QV_TestApp();
    QTreeView view;
    CQV_ControlTree tree;
    ASSERT_TRUE(tree.Attach(&view));
    tree.SetOwnsImpl();
    QV_TVITEM* item = tree.InsertItemSimple("name", nullptr, 5, 1, 1);
    QV_TVITEM change;
    change.pItem = item;
    change.mask = QV_TVIF_IMAGE;
    change.image = 9;
    // True does not mean that the image changed: the item keeps 0, which it got from the 1 passed
    // at insertion.
    EXPECT_TRUE(tree.SetItem(change));
    EXPECT_EQ(item->image, 0);
    change.mask = QV_TVIF_PARAM;
    change.data = 6;
    EXPECT_TRUE(tree.SetItem(change));
    EXPECT_EQ(item->data, 6u);
}

} // namespace

namespace {

// Notes the view's m_SelectionChangedFrom along with the row at the moment of the call, because
// the test is about its value while the click is still being handled.
class ClickList : public CQV_ControlListView {
public:
    void OnClickedRow(int64_t row) override
    {
        m_Clicked.push_back(row);
        m_Origins.push_back(static_cast<CQVNS_NSListView*>(static_cast<QWidget*>(GetNativeView()))->m_SelectionChangedFrom);
    }
    std::vector<int64_t> m_Clicked;
    std::vector<int64_t> m_Origins;
};

// Keeps the items it is asked about and ignores the position, so a test can also see that no call
// was made.
class MenuTree : public CQV_ControlTree {
public:
    void OnContextMenu(QV_TVITEM* pItem, int64_t, int64_t, void*) override { m_Items.push_back(pItem); }
    std::vector<QV_TVITEM*> m_Items;
};

} // namespace

namespace {
// A shown 200 by 200 view holding a list of one "Name" column.
void ShowOneColumnList(QTreeView& view, CQV_ControlListView& list)
{
    view.resize(200, 200);
    view.show();
    // A fatal failure leaves just this helper, not the test that called it. That is why callers
    // wrap it in ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(list.Attach(&view));
    list.SetOwnsImpl();
    list.AddColumn(Column("Name"), true);
}

// A first row with a check box, not checked.
void InsertUncheckedRow(CQV_ControlListView& list, const char* pText)
{
    // The check bit is what gives the row a box. Without it, check = false would be ignored and no
    // box shown.
    QV_LVITEM item = TextItem(0, pText);
    item.mask |= QV_LVIF_CHECK;
    item.check = false;
    list.InsertItem(item);
}
} // namespace

TEST(ListView, ClicksReportTheirRowAndSelectionsTheirOrigin)
{
    QV_TestApp();
    CQVNS_NSListView view;
    ClickList list;
    ASSERT_NO_FATAL_FAILURE(ShowOneColumnList(view, list));
    list.InsertItem(TextItem(0, "one"));
    list.InsertItem(TextItem(1, "two"));
    std::vector<int64_t> origins;
    // The handler captures nothing, so it reaches the test's locals through static pointers, set
    // anew on each run.
    static std::vector<int64_t>* s_pOrigins = nullptr;
    static CQVNS_NSListView* s_pView = nullptr;
    s_pOrigins = &origins;
    s_pView = &view;
    list.m_OnListEvent.AddHandler(
        QV_NewDelegate<CQV_ControlListView*>([](CQV_ControlListView*) { s_pOrigins->push_back(s_pView->m_SelectionChangedFrom); }));

    // A selection made by the program must report the origin 0; the mouse press on the second row
    // then reports 1.
    list.SelectRow(0, true);
    const QRect second = view.visualRect(view.model()->index(1, 0));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(second.center()), view.viewport()->mapToGlobal(QPointF(second.center())),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &press);
    // Both rows end well above y = 190, so this press hits no row and is reported as -1.
    QMouseEvent below(QEvent::MouseButtonPress, QPointF(10, 190), view.viewport()->mapToGlobal(QPointF(10, 190)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &below);
    EXPECT_EQ(list.m_Clicked, (std::vector<int64_t>{1, -1}));
    EXPECT_EQ(list.m_Origins, (std::vector<int64_t>{1, 1})) << "still inside the click";
    // The press below the rows may change the selection as well, so more than two events are
    // allowed and just the first two are checked.
    ASSERT_GE(origins.size(), 2u);
    EXPECT_EQ(origins[0], 0) << "selected by the program";
    EXPECT_EQ(origins[1], 1) << "selected by a click";
}

TEST(ListView, CellsShowTheirImage)
{
    QV_TestApp();
    QTreeView view;
    CQV_ControlListView list;
    ASSERT_TRUE(list.Attach(&view));
    list.SetOwnsImpl();
    list.AddColumn(Column("Name"), true);
    // The list's images take the bare pointer; the test does not delete it.
    auto* icon = new CQV_Icon(1);
    icon->SetCGImage(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 6, 4));
    list.GetImages().Add(icon);
    QV_LVITEM item = TextItem(0, "pictured");
    item.mask |= QV_LVIF_IMAGE;
    item.image = 0;
    list.InsertItem(item);
    list.InsertItem(TextItem(1, "plain"));
    // The unusual size of 6 by 4 shows that this is the icon's own picture, not scaled.
    EXPECT_EQ(view.model()->index(0, 0).data(Qt::DecorationRole).value<QImage>().size(), QSize(6, 4));
    EXPECT_FALSE(view.model()->index(1, 0).data(Qt::DecorationRole).isValid());
}

TEST(ListView, GetColumnDataAnswersThePictureOfAnIndex)
{
    CQV_ControlListView list;
    auto* first = new CQV_Icon(1);
    auto* second = new CQV_Icon(2);
    list.GetImages().Add(first);
    list.GetImages().Add(second);
    // The number is a position among the images, not a column, and no view is needed. Outside the
    // range the answer is null.
    EXPECT_EQ(list.GetColumnData(0), first);
    EXPECT_EQ(list.GetColumnData(1), second);
    EXPECT_EQ(list.GetColumnData(2), nullptr);
    EXPECT_EQ(list.GetColumnData(-1), nullptr);
}

TEST(Tree, RightClickOnAnItemAsksTheTree)
{
    QV_TestApp();
    QTreeView view;
    view.resize(200, 200);
    view.show();
    MenuTree tree;
    ASSERT_TRUE(tree.Attach(&view));
    tree.SetOwnsImpl();
    QV_TVITEM* item = tree.InsertItemSimple("item", nullptr, 0, 1, 1);
    const QPoint on = view.visualRect(view.model()->index(0, 0)).center();
    // The signal is emitted directly, with a point in viewport coordinates as Qt would send it.
    emit view.customContextMenuRequested(on);
    // There is no item at this point, so OnContextMenu is not called, unlike a list click, which
    // reports -1.
    emit view.customContextMenuRequested(QPoint(10, 190));
    EXPECT_EQ(tree.m_Items, (std::vector<QV_TVITEM*>{item}));
}

namespace {

// How much of the cell's width, along its middle line, shows the bar's fill.
double FilledShare(const QImage& shot, const QRect& cell, const QColor& fill)
{
    int filled = 0;
    const int y = cell.center().y();
    // Leaves out 4 pixels at each side so that the cell's margins do not count. That makes width -
    // 8 samples: 292 for a cell of 300.
    for (int x = cell.left() + 4; x <= cell.right() - 4; ++x) {
        const QColor c(shot.pixel(x, y));
        // Adds up the differences of the three channels and allows less than 90, so that smoothed
        // or slightly shaded pixels still count as fill.
        if (std::abs(c.red() - fill.red()) + std::abs(c.green() - fill.green()) + std::abs(c.blue() - fill.blue()) < 90)
            ++filled;
    }
    return double(filled) / double(cell.width() - 8);
}

QV_LVITEM ProgressItem(int64_t row, int64_t value)
{
    QV_LVITEM item;
    item.mask = QV_LVIF_PROGRESS;
    item.row = row;
    item.column = 1;
    item.progress = value;
    return item;
}

} // namespace

TEST(ListView, ProgressCellsShowABarAtTheirValue)
{
    QV_TestApp();
    QTreeView view;
    view.resize(420, 200);
    CQV_ControlListView list;
    ASSERT_TRUE(list.Attach(&view));
    list.SetOwnsImpl();
    list.AddColumn(Column("Name"), true);
    list.AddColumn(Column("Done"), true);
    view.setColumnWidth(0, 100);
    view.setColumnWidth(1, 300);
    const int64_t values[] = {0, 50, 100};
    for (int64_t row = 0; row < 3; ++row) {
        list.InsertItem(TextItem(row, "job"));
        // The progress comes in a second call because InsertItem ignores it.
        ASSERT_TRUE(list.SetItem(ProgressItem(row, values[row])));
    }
    list.InsertItem(TextItem(3, "no bar"));
    view.show();
    // Grabs the viewport and not the whole view, because visualRect counts from the viewport's
    // corner. With the header in the picture the rows would be looked up too high.
    const QImage shot = view.viewport()->grab().toImage();
    // Beside the test, to look at.
    view.grab().save(QDir::currentPath() + "/ListProgressCells.png");
    // The bar is drawn in the highlight colour, so the test takes it from the view's palette and
    // works under different styles.
    const QColor fill = view.palette().color(QPalette::Highlight);
    const double expected[] = {0.0, 0.5, 1.0};
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(values[row]);
        const QRect cell = view.visualRect(view.model()->index(row, 1));
        // The tolerance leaves room for the bar's margins and edges: half a bar may measure
        // between 0.42 and 0.58.
        EXPECT_NEAR(FilledShare(shot, cell, fill), expected[row], 0.08);
    }
    EXPECT_FALSE(view.model()->index(3, 1).data(kQV_ProgressRole).isValid()) << "a row without the mask has no bar";
    EXPECT_EQ(view.model()->index(1, 1).data(kQV_ProgressRole).toInt(), 50);
}

TEST(ListView, ClickingARowsCheckBoxStoresItsStateQuietly)
{
    QV_TestApp();
    CQVNS_NSListView view;
    CQV_ControlListView list;
    ASSERT_NO_FATAL_FAILURE(ShowOneColumnList(view, list));
    InsertUncheckedRow(list, "checked row");
    // Selects the row before the handler is added. The click then does not change the selection,
    // and an event counted below could come only from the check box.
    list.SelectRow(0, true);
    static int s_Events = 0;
    s_Events = 0;
    list.m_OnListEvent.AddHandler(QV_NewDelegate<CQV_ControlListView*>([](CQV_ControlListView*) { ++s_Events; }));

    // Describes the cell to the style the way an item delegate would. The style needs the two
    // features to know that there is a box with text beside it, and answers with the box's
    // rectangle.
    QStyleOptionViewItem option;
    option.rect = view.visualRect(view.model()->index(0, 0));
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.widget = &view;
    const QPointF at = QRectF(view.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &view)).center();
    // Qt switches an item's check box on the release, so the press alone would not be enough.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent click(type, at, view.viewport()->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &click);
    }
    QV_LVITEM read;
    read.mask = QV_LVIF_CHECK;
    read.row = 0;
    read.column = 0;
    ASSERT_TRUE(list.GetItem(&read));
    EXPECT_TRUE(read.check) << "the click stored the state in the row's first cell";
    EXPECT_EQ(s_Events, 0);
}

TEST(ListView, ACheckBoxCellFindsItsListViewAndStopsWithoutOne)
{
    QV_TestApp();
    CQVNS_NSListView view;
    CQV_ControlListView list;
    ASSERT_NO_FATAL_FAILURE(ShowOneColumnList(view, list));
    InsertUncheckedRow(list, "row");
    // The cell is made for row 0 and placed in the viewport, from where it finds the list view
    // among its parents.
    CQVNS_NSTableCellViewCheckbox cell(view.viewport(), 0);
    EXPECT_EQ(cell.GetParentTableView(), &view);
    EXPECT_TRUE(cell.OnCheckboxAction(true));
    QV_LVITEM read;
    read.mask = QV_LVIF_CHECK;
    read.row = 0;
    read.column = 0;
    ASSERT_TRUE(list.GetItem(&read));
    EXPECT_TRUE(read.check);
    EXPECT_FALSE(CQVNS_NSTableCellViewCheckbox(view.viewport(), 5).OnCheckboxAction(true)) << "no such row";
    // A cell outside any list view has nowhere to store its state.
    QWidget loose;
    CQVNS_NSTableCellViewCheckbox stray(&loose, 0);
    EXPECT_EQ(stray.GetParentTableView(), nullptr);
    // Passing false after the row was checked makes the next lines meaningful: the row stays
    // checked, so the call changed nothing.
    EXPECT_FALSE(stray.OnCheckboxAction(false));
    ASSERT_TRUE(list.GetItem(&read));
    EXPECT_TRUE(read.check);
}

TEST(Tree, ItemsShowTheirImageAndTheirSelectedImageWhileSelected)
{
    QV_TestApp();
    QTreeView view;
    view.resize(200, 200);
    CQV_ControlTree tree;
    ASSERT_TRUE(tree.Attach(&view));
    tree.SetOwnsImpl();
    // The test owns the icons and the tree holds bare pointers to them. They are declared after
    // the tree and so destroyed before it, which is why m_Icons is cleared at the end.
    std::vector<std::unique_ptr<CQV_Icon>> icons;
    // 1.0 paints a red picture at position 0, and 0.0 a blue one at position 1.
    for (double red : {1.0, 0.0}) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 16, 16);
        cairo_t* cr = cairo_create(surface);
        cairo_set_source_rgb(cr, red, 0, 1 - red);
        cairo_paint(cr);
        cairo_destroy(cr);
        icons.push_back(std::make_unique<CQV_Icon>(1));
        icons.back()->SetCGImage(surface);
        tree.m_Icons.push_back(icons.back().get());
    }
    // Counting from 1, image 1 is the red picture and image 2, for the selected state, the blue
    // one. The other item passes 0 and gets none.
    tree.InsertItemSimple("item", nullptr, 0, 1, 2);
    tree.InsertItemSimple("other", nullptr, 0, 0, 0);
    view.show();
    const QModelIndex index = view.model()->index(0, 0);
    auto iconColour = [&] {
        const QImage shot = view.viewport()->grab().toImage();
        const QRect rect = view.visualRect(index);
        // The picture comes first in the row, after the indentation.
        for (int x = rect.left(); x < rect.left() + 60; ++x) {
            const QColor c(shot.pixel(x, rect.center().y()));
            // Looks for nearly pure red or blue, so that text and most highlight colours are
            // passed over. If neither turns up, an invalid colour is returned, which equals
            // neither expected value.
            if ((c.red() > 200 && c.blue() < 60) || (c.blue() > 200 && c.red() < 60 && c.green() < 60))
                return c;
        }
        return QColor();
    };
    EXPECT_EQ(iconColour(), QColor(255, 0, 0));
    view.selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(iconColour(), QColor(0, 0, 255));
    EXPECT_FALSE(view.model()->index(1, 0).data(Qt::DecorationRole).isValid()) << "no image index, no picture";
    tree.m_Icons.clear();
}

namespace {
// Records the view with each row, so the test can see that the delegate is told which list was
// clicked.
class ClickRecorder : public CQVNS_NSListViewExtendedDelegate {
public:
    void OnClickedRow(QAbstractItemView* pListView, int64_t row) override
    {
        m_Views.push_back(pListView);
        m_Rows.push_back(row);
    }
    std::vector<QAbstractItemView*> m_Views;
    std::vector<int64_t> m_Rows;
};
} // namespace

TEST(ListView, TheExtendedDelegateHearsEveryClickWithItsRow)
{
    QV_TestApp();
    CQVNS_NSListView view;
    CQV_ControlListView list;
    ASSERT_NO_FATAL_FAILURE(ShowOneColumnList(view, list));
    list.InsertItem(TextItem(0, "one"));
    ClickRecorder recorder;
    // The view keeps a bare pointer to the recorder.
    view.setExtendedDelegate(&recorder);
    EXPECT_EQ(view.extendedDelegate(), &recorder);
    const QPointF on = QRectF(view.visualRect(view.model()->index(0, 0))).center();
    for (QPointF at : {on, QPointF(10, 190)}) {
        QMouseEvent press(QEvent::MouseButtonPress, at, view.viewport()->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &press);
    }
    EXPECT_EQ(recorder.m_Rows, (std::vector<int64_t>{0, -1})) << "below the last row is -1";
    EXPECT_EQ(recorder.m_Views, (std::vector<QAbstractItemView*>{&view, &view}));
    // The recorder is destroyed before the view, so the pointer is taken back first.
    view.setExtendedDelegate(nullptr);
}
