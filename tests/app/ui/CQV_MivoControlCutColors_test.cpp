// The colour list of the cut window in its scroll view, driven with the mouse through
// its native view as the user would, and the pixels it shows.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/bridges/CQVNS_MivoCutViews_Impl.h"
#include "app/cutting/drivers/CUT_JOB_LIST.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPatternFill.h"
#include "app/ui/cut/CQV_MivoControlCutColors.h"
#include "app/ui/cut/CQV_MivoCutSettings2Dialog.h"
#include "tests/app/document/MivoTestShapes_p.h"
#include "tests/app/ui/ColorJobPage_p.h"
#include "tests/app/ui/CutListTest_p.h"
#include "tests/support/ui/TestQtApp.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_ImagePng.h"
#include "toolkit/graphics/CQV_MivoGradient.h"
#include "toolkit/ui/CQVNS_ControlScrollView_Impl.h"

namespace cut_colors_test {

// Height of one row in view pixels. The tests work out every y from it: kRow * 2 + 16 is 80, the
// middle of row 2.
constexpr int kRow = 32;

using mivora_test::CutListNear;
using mivora_test::CutListRedPixels;

// A colour group's objects for the list: shapes with one kind of fill each, and the
// cut window's colour grouping built from them, as a send builds it.
class ColorList : public ::testing::Test {
protected:
    // Qt needs its application object before the first widget is built, and each test builds a
    // host window and a list.
    void SetUp() override { QV_TestQtApp(); }
    void TearDown() override
    {
        // The list goes first, while the host it is bound to and the dialog it was built with
        // still exist. The groups are cleared after that, since the list was handed their address
        // in Show. The shapes the groups point to live until the fixture itself is destroyed.
        m_pList.reset();
        m_pHost.reset();
        m_pDialog.reset();
        m_Jobs.m_CutByColor.Clear();
    }

    // Keeps ownership in m_Objects and hands out a bare pointer. The index only places the square,
    // 2 giving 200 to 290 across. Order names groups by position in m_Objects, so a test has to
    // create its shapes in index order for the two to agree.
    CQV_MivoObjectShape* Square(int index)
    {
        auto shape = std::unique_ptr<CQV_MivoObjectShape>(Mivo_TestSquare(100 * index, 0, 100 * index + 90, 60));
        shape->UpdateBounds();
        m_Objects.push_back(std::move(shape));
        return m_Objects.back().get();
    }
    CQV_MivoObjectShape* Solid(int index, const CQV_Color& colour)
    {
        CQV_MivoObjectShape* s = Square(index);
        s->SetFillType(1);
        s->SetFillColor(colour);
        return s;
    }
    CQV_MivoObjectShape* NoColour(int index)
    {
        CQV_MivoObjectShape* s = Square(index);
        s->SetFillType(0);
        s->SetStrokeType(0);
        return s;
    }
    // A picture of two pixels, green on the left and magenta on the right.
    CQV_MivoObjectShape* Patterned(int index)
    {
        CQV_Image picture;
        // EXPECT and not ASSERT, because a gtest ASSERT can only be used in a function that
        // returns void.
        EXPECT_TRUE(picture.Create(2, 1, 32));
        // Green and magenta each have equal first and third bytes, so the picture is the same
        // whether the channels are stored red first or blue first.
        const uint8_t pixels[2][4] = {{0, 255, 0, 255}, {255, 0, 255, 255}};
        for (long x = 0; x < 2; ++x)
            std::copy(pixels[x], pixels[x] + 4, picture.GetPixelPtr(x, 0));
        size_t size = 0;
        std::unique_ptr<uint8_t[]> png(QV_EncodeImagePng(picture, &size));
        EXPECT_TRUE(png);
        // The size is passed on because PNG data contains zero bytes, at which a string built from
        // the pointer alone would end.
        const std::string file =
            m_Dir.Write("tile.png", std::string(reinterpret_cast<const char*>(png.get()), size));
        CQV_MivoPatternFill record;
        EXPECT_TRUE(record.SetImageFile(CQV_Path(file.c_str())));
        CQV_MivoObjectShape* s = Square(index);
        s->SetFillType(2);
        EXPECT_TRUE(s->SetPatternFill(&record, true));
        return s;
    }
    CQV_MivoObjectShape* Graded(int index)
    {
        CQV_MivoObjectShape* s = Square(index);
        CQV_MivoGradient gradient;
        gradient.SetKind(0);
        // The gradient runs along the square's diagonal; index 3 gives (300, 0) to (390, 60). No
        // colours are set on it here.
        gradient.SetLinearPoints(100 * index, 0, 100 * index + 90, 60);
        s->SetGradient(&gradient, nullptr);
        s->SetFillType(3);
        return s;
    }

    // The colours are grouped before the dialog and the list are built on them. Assigning
    // m_pDialog destroys the dialog of an earlier call, so a test that groups twice resets m_pList
    // beforehand.
    void Group(const std::vector<CQV_MivoObject*>& objects)
    {
        m_Jobs.m_CutByColor.SetObjects(objects);
        m_pDialog = std::make_unique<CQV_MivoCutSettings2Dialog>(nullptr, nullptr, &m_Jobs, nullptr);
        m_pList = std::make_unique<CQV_MivoControlCutColors>(m_pDialog.get());
    }
    // Four colours: red, green, blue and none.
    void FourColours()
    {
        Group({Solid(0, CQV_Color(1.0, 0.0, 0.0)), Solid(1, CQV_Color(0.0, 1.0, 0.0)),
               Solid(2, CQV_Color(0.0, 0.0, 1.0)), NoColour(3)});
    }

    void Show(int width = 300, int height = 250)
    {
        m_pHost = std::make_unique<mivora_test::CutListHost>();
        // A failed ASSERT leaves only Show, not the test that called it.
        ASSERT_TRUE(m_pHost->Bind(*m_pList, QV_FourCC("uClv"), width, height));
        m_pArea = m_pHost->area;
        m_pList->SetColorGroups(&Groups());
        m_pHost->window.show();
        QApplication::processEvents();
        // Draws the list once before any mouse event is sent; the image is dropped.
        Shot();
    }

    // Gives null if the bound native view is of another class. It is of use only after Show has
    // bound the list.
    CQVNS_MivoCutColorsNSView* View() const
    {
        return dynamic_cast<CQVNS_MivoCutColorsNSView*>(static_cast<QWidget*>(m_pList->GetNativeView()));
    }
    // The fixed format lets the tests read pixels the same way whatever format the grab comes in.
    QImage Shot() const { return View()->GrabVisible().convertToFormat(QImage::Format_RGB32); }

    // Mouse events in the pixels of the visible area.
    void Mouse(QEvent::Type type, int x, int y) { mivora_test::CutListMouse(View(), m_pArea, type, x, y); }
    // With release false the button stays down, so a test can look at the overlay and the drop
    // line before it sends the release itself.
    void Drag(int x0, int y0, int x1, int y1, bool release = true)
    {
        Mouse(QEvent::MouseButtonPress, x0, y0);
        // The first move only decides that this is a drag.
        Mouse(QEvent::MouseMove, x1, y1);
        // The second move, at the same point, is the one that chooses the drop place. Without it
        // the release would move nothing.
        Mouse(QEvent::MouseMove, x1, y1);
        if (release)
            Mouse(QEvent::MouseButtonRelease, x1, y1);
    }

    CQV_MivoCutByColor::CUT_COLOR_GROUPS& Groups() { return m_Jobs.m_CutByColor.m_ColorGroups; }
    // The group now at this position in the list. After a drag the same row number can give
    // another group, and the row must exist.
    CQV_MivoCutByColor::CUT_COLOR* At(int row) { return Groups().m_Groups[size_t(row)]; }
    // The groups in list order, each named by the index of its first object.
    std::vector<int> Order()
    {
        // Each group is matched by the address of its first object. If blue (object 2) is dragged
        // above red (object 0), the result starts 2, 0. A group without objects adds nothing.
        std::vector<int> order;
        for (const CQV_MivoCutByColor::CUT_COLOR* g : Groups().m_Groups)
            for (size_t i = 0; i < m_Objects.size(); ++i)
                if (!g->objects.empty() && g->objects.front() == m_Objects[i].get())
                    order.push_back(int(i));
        return order;
    }
    size_t PreviewObjects() const { return m_pDialog->GetPreviewData()->GetObjects().size(); }

    mivora_test::TempDir m_Dir;
    // Owns the shapes, while the groups hold plain pointers to them. Declared before m_Jobs, so it
    // is destroyed after it.
    std::vector<std::unique_ptr<CQV_MivoObjectShape>> m_Objects;
    CUT_JOB_LIST m_Jobs;
    std::unique_ptr<CQV_MivoCutSettings2Dialog> m_pDialog;
    std::unique_ptr<CQV_MivoControlCutColors> m_pList;
    std::unique_ptr<mivora_test::CutListHost> m_pHost;
    // Belongs to m_pHost, so it is valid only until the host is reset; the next Show sets it
    // again.
    CQVNS_NSScrollView* m_pArea = nullptr;
};

TEST_F(ColorList, TheCheckColumnRunsFromFourToTwentyAndAPressBesideItArmsADrag)
{
    FourColours();
    Show();
    // The cases share one list, so their order matters. Row 1 is switched off at x 4 and on again
    // at x 20, both ends being inside the column, while 3 and 21 are the first pixels outside. Row
    // 2 stays off, so three colours are included during the last two cases.
    const struct {
        int x;
        int row;
        bool includedAfter;
        int dragState;
    } cases[] = {
        {4, 1, false, CQV_MivoControlCutColors::kDragIdle},
        {20, 1, true, CQV_MivoControlCutColors::kDragIdle},
        {12, 2, false, CQV_MivoControlCutColors::kDragIdle},
        {21, 0, true, CQV_MivoControlCutColors::kDragPressed},
        {3, 3, true, CQV_MivoControlCutColors::kDragPressed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + " in row " + std::to_string(c.row));
        Mouse(QEvent::MouseButtonPress, c.x, kRow * c.row + 16);
        EXPECT_EQ(At(c.row)->bInclude, c.includedAfter);
        EXPECT_EQ(m_pList->GetHitRow(), At(c.row));
        // The two counts can be compared because each of the four groups holds exactly one object.
        EXPECT_EQ(m_pList->GetDragState(), c.dragState);
        // The window's preview shows the included colours only.
        EXPECT_EQ(PreviewObjects(), size_t(Groups().CountIncluded()));
        Mouse(QEvent::MouseButtonRelease, c.x, kRow * c.row + 16);
        EXPECT_EQ(m_pList->GetDragState(), CQV_MivoControlCutColors::kDragIdle);
    }
    EXPECT_EQ(Order(), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(ColorList, APressAndReleaseWithoutMovingChangesOnlyTheHighlight)
{
    FourColours();
    Show();
    // Moves of up to 5 pixels across and 5 down are still a click.
    const struct {
        // The limit holds for each axis by itself: (-5, 5) is about 7 pixels away and is still a
        // click.
        int dx, dy;
    } moves[] = {{0, 0}, {5, 0}, {-5, 5}, {0, -5}};
    for (const auto& m : moves) {
        SCOPED_TRACE(std::to_string(m.dx) + "," + std::to_string(m.dy));
        Mouse(QEvent::MouseButtonPress, 150, kRow * 2 + 16);
        Mouse(QEvent::MouseMove, 150 + m.dx, kRow * 2 + 16 + m.dy);
        // A repeated move, since a drag would need a first move to begin and a second to choose a
        // place. One move alone would not show that no drag had started.
        Mouse(QEvent::MouseMove, 150 + m.dx, kRow * 2 + 16 + m.dy);
        EXPECT_FALSE(m_pList->IsOverlayShown());
        Mouse(QEvent::MouseButtonRelease, 150 + m.dx, kRow * 2 + 16 + m.dy);
        EXPECT_EQ(Order(), (std::vector<int>{0, 1, 2, 3}));
        EXPECT_EQ(Groups().CountIncluded(), 4);
        EXPECT_EQ(m_pList->GetHitRow(), At(2));
    }
    // At x 200 a row shows plain ground, right of the swatch and the picture, so the highlight can
    // be read there.
    const QImage shot = Shot();
    EXPECT_TRUE(CutListNear(shot.pixel(200, kRow * 2 + 16), 181, 213, 255)) << "the pressed row is highlighted";
    EXPECT_TRUE(CutListNear(shot.pixel(200, kRow * 1 + 16), 200, 200, 200));
    // A press below the last row hits nothing and only clears the highlight.
    Mouse(QEvent::MouseButtonPress, 150, kRow * 4 + 10);
    Mouse(QEvent::MouseButtonRelease, 150, kRow * 4 + 10);
    EXPECT_EQ(m_pList->GetHitRow(), nullptr);
    EXPECT_EQ(m_pList->GetDragState(), CQV_MivoControlCutColors::kDragIdle);
    // Needs a new grab, as the earlier image still holds the highlighted row.
    EXPECT_TRUE(CutListNear(Shot().pixel(200, kRow * 2 + 16), 200, 200, 200));
    EXPECT_TRUE(CutListNear(Shot().pixel(200, kRow * 4 + 10), 50, 50, 50)) << "the list's dark ground below the rows";
}

TEST_F(ColorList, DraggingARowMovesItsColourInTheCutOrder)
{
    const struct {
        const char* name;
        int fromRow;
        // The pointer's y in pixels, not a row. Beyond the middle of a row the dragged one lands
        // after it: 81 is one past the middle of row 2, which is 80, so it gives the same order as
        // 96. Places beyond either end count as that end.
        int toY;
        std::vector<int> order;
    } cases[] = {
        {"first row below the third", 0, kRow * 3, {1, 2, 0, 3}},
        {"first row just past the middle of the third", 0, kRow * 2 + 17, {1, 2, 0, 3}},
        {"third row onto the line above the first", 2, 0, {2, 0, 1, 3}},
        {"third row past the middle of the first", 2, 17, {0, 2, 1, 3}},
        {"first row past the end", 0, kRow * 7, {1, 2, 3, 0}},
        {"last row above the top", 3, -40, {3, 0, 1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from new colours, as the one before left another order. Emptying
        // m_Objects makes the indexes in Order start at 0 again, and the old list has to be gone
        // before FourColours replaces its dialog.
        m_Objects.clear();
        m_pList.reset();
        m_pHost.reset();
        m_Jobs.m_CutByColor.Clear();
        FourColours();
        Show();
        Drag(200, kRow * c.fromRow + 16, 200, c.toY, false);
        EXPECT_TRUE(m_pList->IsOverlayShown());
        // The drop line lies across the list where the row would go.
        const long drop = m_pList->GetDropIndex();
        // The view is 250 pixels high, so a line further down has no pixel to read. Index 4, below
        // the last row, is at 128 and still visible.
        if (drop * kRow < 250) {
            const int lineY = int(drop * kRow);
            EXPECT_TRUE(CutListNear(Shot().pixel(250, lineY), 0, 0, 0, 10)) << lineY;
        }
        // Released at the point of the last move, so the row must land where the drop line was.
        Mouse(QEvent::MouseButtonRelease, 200, c.toY);
        EXPECT_EQ(Order(), c.order);
        EXPECT_FALSE(m_pList->IsOverlayShown());
        EXPECT_EQ(m_pList->GetDragState(), CQV_MivoControlCutColors::kDragIdle);
    }
}

TEST_F(ColorList, ADragReleasedBeforeThePointerChoseAPlaceMovesNothing)
{
    FourColours();
    Show();
    // One move past the threshold, then the button goes up at once.
    Mouse(QEvent::MouseButtonPress, 200, kRow * 2 + 16);
    // From 80 to 112, well over the 5 pixels of a click. The state changes to moving, but no
    // second move follows to choose a place.
    Mouse(QEvent::MouseMove, 200, kRow * 3 + 16);
    EXPECT_EQ(m_pList->GetDragState(), CQV_MivoControlCutColors::kDragMoving);
    Mouse(QEvent::MouseButtonRelease, 200, kRow * 3 + 16);
    EXPECT_EQ(Order(), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(ColorList, CheckAllIncludesOrExcludesEveryColour)
{
    FourColours();
    Show();
    m_pList->SetAllIncluded(false);
    EXPECT_EQ(Groups().CountIncluded(), 0);
    EXPECT_EQ(PreviewObjects(), 0u);
    // Has to be grabbed before everything is included again, since both states are compared below.
    const QImage off = Shot();
    m_pList->SetAllIncluded(true);
    EXPECT_EQ(Groups().CountIncluded(), 4);
    EXPECT_EQ(PreviewObjects(), 4u);
    const QImage on = Shot();
    for (int row = 0; row < 4; ++row) {
        // Covers x 4 to 19 and the middle 16 pixel lines of the row, where the include icon is
        // drawn. Red pixels there tell an included row from an excluded one.
        const QRect icon(4, kRow * row + 8, 16, 16);
        EXPECT_EQ(CutListRedPixels(off, icon), 0) << row;
        EXPECT_GT(CutListRedPixels(on, icon), 0) << row;
        // The plus mark shows where the icon does not cover it.
        EXPECT_TRUE(CutListNear(off.pixel(12, kRow * row + 16), 0, 0, 0, 10)) << row;
        EXPECT_TRUE(CutListNear(off.pixel(9, kRow * row + 16), 0, 0, 0, 10)) << row;
    }
}

TEST_F(ColorList, RowsShowTheSwatchOfTheirKindAndAPictureOfTheirObjects)
{
    Group({NoColour(0), Solid(1, CQV_Color(0.0, 0.0, 1.0)), Patterned(2), Graded(3)});
    ASSERT_EQ(Groups().GetCount(), 4);
    // The groups keep the order of their objects here. This is asserted before any pixel is read,
    // because the checks below expect a certain kind in each row.
    const int kinds[] = {0, 1, 2, 3};
    for (int row = 0; row < 4; ++row)
        ASSERT_EQ(At(row)->nKind, kinds[row]);
    Show();
    const QImage shot = Shot();
    // Also leaves the picture on disk, where the rows can be looked at by eye.
    EXPECT_TRUE(View()->GrabVisible().save(QString::fromStdString(mivora_test::CutScreenFolder() + "/cut_colors_rows.png")));
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        const int top = kRow * row;
        // Row ground, the bevel and the divider.
        EXPECT_TRUE(CutListNear(shot.pixel(200, top + 10), 200, 200, 200));
        EXPECT_TRUE(CutListNear(shot.pixel(200, top + 31), 128, 128, 128));
        // The left cell is raised, with a light left and top edge and a dark right and bottom
        // edge. It covers x 0 to 55, and a black column follows at 56.
        EXPECT_TRUE(CutListNear(shot.pixel(0, top + 10), 255, 255, 255));
        EXPECT_TRUE(CutListNear(shot.pixel(30, top), 255, 255, 255));
        EXPECT_TRUE(CutListNear(shot.pixel(55, top + 10), 80, 80, 80));
        EXPECT_TRUE(CutListNear(shot.pixel(30, top + 31), 80, 80, 80));
        EXPECT_TRUE(CutListNear(shot.pixel(56, top + 10), 0, 0, 0));
        // Every swatch is framed in black, every picture box too.
        EXPECT_TRUE(CutListNear(shot.pixel(28, top + 16), 0, 0, 0, 10));
        // The swatch frame runs from x 28 to 47, which leaves 29 to 46 for the fill.
        EXPECT_TRUE(CutListNear(shot.pixel(47, top + 16), 0, 0, 0, 10));
        EXPECT_TRUE(CutListNear(shot.pixel(38, top + 4), 0, 0, 0, 10));
        EXPECT_TRUE(CutListNear(shot.pixel(60, top + 16), 0, 0, 0, 10));
        EXPECT_TRUE(CutListNear(shot.pixel(73, top + 28), 0, 0, 0, 10));
        EXPECT_TRUE(CutListNear(shot.pixel(61, top + 4), 255, 255, 255)) << "the picture's white margin";
        // The include icon of an included colour.
        EXPECT_GT(CutListRedPixels(shot, QRect(4, top + 8, 16, 16)), 0);
    }
    // No colour: white with a red diagonal from the top left to the bottom right.
    EXPECT_TRUE(CutListNear(shot.pixel(44, 8), 255, 255, 255));
    EXPECT_TRUE(CutListNear(shot.pixel(32, 24), 255, 255, 255));
    // The three boxes step down and to the right along the line. A diagonal the other way would
    // miss the outer two and cross the corners found white above. Boxes are used so that the check
    // does not hang on the exact pixels the line touches.
    EXPECT_GT(CutListRedPixels(shot, QRect(37, 14, 3, 4)), 0);
    EXPECT_GT(CutListRedPixels(shot, QRect(32, 7, 3, 4)), 0);
    EXPECT_GT(CutListRedPixels(shot, QRect(43, 21, 3, 4)), 0);
    // A solid colour fills the swatch; its picture shows the blue square.
    EXPECT_TRUE(CutListNear(shot.pixel(38, kRow + 16), 0, 0, 255));
    EXPECT_TRUE(CutListNear(shot.pixel(30, kRow + 6), 0, 0, 255));
    EXPECT_TRUE(CutListNear(shot.pixel(73, kRow + 16), 0, 0, 255, 30));
    // The pattern's picture stretched over the whole swatch, its aspect not kept.
    EXPECT_TRUE(CutListNear(shot.pixel(30, 2 * kRow + 6), 0, 255, 0, 40));
    // Kept in proportion, a 2 by 1 picture would be only about 9 pixels high in a swatch 18 wide.
    // Reading near the top and the bottom shows that the height is filled too.
    EXPECT_TRUE(CutListNear(shot.pixel(30, 2 * kRow + 26), 0, 255, 0, 40));
    EXPECT_TRUE(CutListNear(shot.pixel(46, 2 * kRow + 6), 255, 0, 255, 40));
    EXPECT_TRUE(CutListNear(shot.pixel(46, 2 * kRow + 26), 255, 0, 255, 40));
    // A gradient shows the row behind the frame, and its picture still.
    EXPECT_TRUE(CutListNear(shot.pixel(38, 3 * kRow + 16), 200, 200, 200));
    EXPECT_TRUE(CutListNear(shot.pixel(31, 3 * kRow + 8), 200, 200, 200));
    // Graded sets no colours, so instead of naming one the test counts the pixels that are not
    // white, out of 21 by 21.
    int drawn = 0;
    for (int y = 3 * kRow + 6; y < 3 * kRow + 27; ++y)
        for (int x = 63; x < 84; ++x)
            drawn += !CutListNear(shot.pixel(x, y), 255, 255, 255, 8);
    EXPECT_GT(drawn, 40) << "the gradient square in its picture";
}

TEST_F(ColorList, NoGroupsDrawTheDarkGroundAndIgnoreClicks)
{
    Group({});
    Show();
    double w = 0, h = 0;
    m_pList->GetContentSize(&w, &h);
    // The content width is 400 although the view is 300 wide and there is no row.
    EXPECT_EQ(w, 400.0);
    EXPECT_EQ(h, 0.0);
    // The point where row 0 would have its include icon.
    Mouse(QEvent::MouseButtonPress, 12, 16);
    Mouse(QEvent::MouseButtonRelease, 12, 16);
    EXPECT_EQ(m_pList->GetHitRow(), nullptr);
    EXPECT_EQ(m_pList->GetDragState(), CQV_MivoControlCutColors::kDragIdle);
    EXPECT_TRUE(CutListNear(Shot().pixel(100, 16), 50, 50, 50));
}

TEST_F(ColorList, AListLongerThanItsViewScrollsByRows)
{
    std::vector<CQV_MivoObject*> objects;
    for (int i = 0; i < 20; ++i)
        objects.push_back(Solid(i, CQV_Color(i / 20.0, 0.5, 1.0 - i / 20.0)));
    Group(objects);
    // A view 100 pixels high shows three rows and the start of a fourth, so most of the 20 need
    // scrolling.
    Show(300, 100);
    double w = 0, h = 0;
    m_pList->GetContentSize(&w, &h);
    EXPECT_EQ(h, 20.0) << "the content height counts rows";
    // The position counts rows like the content height does: 5 here means 160 pixels.
    m_pList->ScrollTo(0, 5);
    QApplication::processEvents();
    // Row 5 is at the top and a press there hits it.
    Mouse(QEvent::MouseButtonPress, 200, 10);
    Mouse(QEvent::MouseButtonRelease, 200, 10);
    // The press at y 10 is 170 in the whole list, which falls in row 5 (160 to 191).
    EXPECT_EQ(m_pList->GetHitRow(), At(5));
    // New groups start at the top.
    m_pList->SetColorGroups(&Groups());
    QApplication::processEvents();
    Mouse(QEvent::MouseButtonPress, 200, 10);
    Mouse(QEvent::MouseButtonRelease, 200, 10);
    EXPECT_EQ(m_pList->GetHitRow(), At(0));
}

} // namespace cut_colors_test
