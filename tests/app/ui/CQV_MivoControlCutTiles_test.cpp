// The tile list of the cut window in its scroll view, driven with the mouse through
// its native view as the user would, and the pixels it shows.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/bridges/CQVNS_MivoCutViews_Impl.h"
#include "app/cutting/drivers/CUT_JOB_LIST.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoTilingData.h"
#include "app/ui/cut/CQV_MivoControlCutTiles.h"
#include "app/ui/cut/CQV_MivoCutSettings2Dialog.h"
#include "app/ui/cut/CQV_MivoCutSettings2Panes.h"
#include "tests/app/document/MivoTestShapes_p.h"
#include "tests/app/ui/CutListTest_p.h"
#include "tests/support/ui/TestQtApp.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/ui/CQVNS_ControlScrollView_Impl.h"

namespace cut_tiles_test {

// The Tiles pane as far as the list sees it: it is told after each press.
class CountingTilesPane : public CQV_MivoCutSettings2Pane_Tiles {
public:
    using CQV_MivoCutSettings2Pane_Tiles::CQV_MivoCutSettings2Pane_Tiles;
    void RefreshTilePreview() override { ++m_nRefreshed; }
    int m_nRefreshed = 0;
};

// A page with a design and a tile layout, the cut window that holds it, and the
// tile list in a scroll view of a window, bound as the pane binds it.
class TileList : public ::testing::Test {
protected:
    void SetUp() override
    {
        QV_TestQtApp();
        m_pPage = new CQV_MivoPage(&m_Data);
        m_Data.AddPage(m_pPage);
        m_Data.SetCurrentPageObject(m_pPage);
        // A square in each third of the design.
        for (int i = 0; i < 3; ++i)
            m_pPage->AddObject(Mivo_TestSquare(60 + 320 * i, 60, 260 + 320 * i, 240), 0, nullptr);
        m_pDialog = std::make_unique<CQV_MivoCutSettings2Dialog>(nullptr, &m_Data, &m_Jobs, nullptr);
        m_pPane = new CountingTilesPane(m_pDialog.get());
        m_pDialog->m_pPaneTiles = m_pPane;  // the window deletes its panes
        m_pList = std::make_unique<CQV_MivoControlCutTiles>(m_pDialog.get());
    }
    void TearDown() override
    {
        m_pList.reset();
        m_pHost.reset();
    }

    // Tiles of 320 x 300 units side by side, all included.
    void MakeTiles(int count)
    {
        for (int i = 0; i < count; ++i) {
            CQV_MivoTilingData_Tile& t = Layout().AppendTile();
            t.left = 320 * i;
            t.top = 0;
            t.right = 320 * i + 320;
            t.bottom = 300;
        }
    }

    void Show(int width = 220, int height = 250)
    {
        m_pHost = std::make_unique<mivora_test::CutListHost>();
        ASSERT_TRUE(m_pHost->Bind(*m_pList, QV_FourCC("uTlv"), width, height));
        m_pArea = m_pHost->area;
        m_pHost->window.show();
        QApplication::processEvents();
        m_pList->Refresh(true);
        QApplication::processEvents();
    }

    CQVNS_MivoCutTilesNSView* View() const
    {
        return dynamic_cast<CQVNS_MivoCutTilesNSView*>(static_cast<QWidget*>(m_pList->GetNativeView()));
    }

    // Mouse events in the pixels of the visible area.
    void Mouse(QEvent::Type type, int x, int y, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        mivora_test::CutListMouse(View(), m_pArea, type, x, y, modifiers);
    }
    void Click(int x, int y)
    {
        Mouse(QEvent::MouseButtonPress, x, y);
        Mouse(QEvent::MouseButtonRelease, x, y);
    }
    void Drag(int x0, int y0, int x1, int y1)
    {
        Mouse(QEvent::MouseButtonPress, x0, y0);
        // The first move only decides that this is a drag.
        Mouse(QEvent::MouseMove, x1, y1);
        Mouse(QEvent::MouseMove, x1, y1);
        Mouse(QEvent::MouseButtonRelease, x1, y1);
    }

    CQV_MivoTilingData& Layout() { return m_pPage->m_Tiles; }
    const CQV_MivoTilingData_Tile* Tile(int index) { return Layout().GetTile(index); }
    // The tiles in list order by their left edge.
    std::vector<int64_t> Order()
    {
        std::vector<int64_t> order;
        for (const auto& t : Layout().m_Tiles)
            order.push_back(t->left / 320);
        return order;
    }

    CQV_MivoData m_Data{nullptr};
    CQV_MivoPage* m_pPage = nullptr;
    CUT_JOB_LIST m_Jobs;
    std::unique_ptr<CQV_MivoCutSettings2Dialog> m_pDialog;
    CountingTilesPane* m_pPane = nullptr;
    std::unique_ptr<CQV_MivoControlCutTiles> m_pList;
    std::unique_ptr<mivora_test::CutListHost> m_pHost;
    CQVNS_NSScrollView* m_pArea = nullptr;
};

using mivora_test::CutListNear;
using mivora_test::CutListRedPixels;

TEST_F(TileList, AClickBelowTheLastRowSelectsNoTile)
{
    MakeTiles(2);
    Show();
    Click(120, 80 + 30);
    EXPECT_EQ(Layout().m_pHotTile, Tile(1));
    Click(120, 200);
    EXPECT_EQ(Layout().m_pHotTile, nullptr);
    EXPECT_FALSE(m_pList->OnMouseDown(120, 170)) << "no tile answers false";
    EXPECT_EQ(m_pList->GetDragState(), CQV_MivoControlCutTiles::kDragIdle);
    EXPECT_TRUE(Tile(0)->bActive && Tile(1)->bActive);
}

TEST_F(TileList, ACheckBoxClickTogglesTheTileAndMakesItCurrent)
{
    MakeTiles(3);
    Show();
    Click(120, 20);
    ASSERT_EQ(Layout().m_pHotTile, Tile(0));
    const int before = m_pPane->m_nRefreshed;
    struct Case {
        int x;
        int row;
        bool enabledAfter;
    } cases[] = {{4, 2, false}, {12, 2, true}, {20, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "/" + std::to_string(c.row));
        EXPECT_TRUE(m_pList->OnMouseDown(c.x, 80 * c.row + 40));
        m_pList->OnMouseUp();
        EXPECT_EQ(Tile(c.row)->bActive, c.enabledAfter);
        EXPECT_EQ(Layout().m_pHotTile, Tile(c.row));
        EXPECT_EQ(m_pList->GetDragState(), CQV_MivoControlCutTiles::kDragIdle) << "a box click starts no drag";
    }
    EXPECT_EQ(m_pPane->m_nRefreshed, before + 3) << "the pane's preview hears of each press";
    // Just beside the box the press only makes the tile current.
    Click(21, 40);
    EXPECT_TRUE(Tile(0)->bActive);
    EXPECT_EQ(Layout().m_pHotTile, Tile(0));
}

TEST_F(TileList, APressMovedFiveByFiveStaysAClickAndOneMorePixelDrags)
{
    MakeTiles(3);
    Show();
    struct Case {
        int dx, dy;
        int state;
    } cases[] = {{5, 5, 1}, {-5, -5, 1}, {6, 0, 2}, {-6, 0, 2}, {0, 6, 2}, {0, -6, 2}, {5, 6, 2}, {6, 5, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
        Mouse(QEvent::MouseButtonPress, 120, 120);
        Mouse(QEvent::MouseMove, 120 + c.dx, 120 + c.dy);
        EXPECT_EQ(m_pList->GetDragState(), c.state);
        Mouse(QEvent::MouseButtonRelease, 120 + c.dx, 120 + c.dy);
        EXPECT_EQ(Order(), (std::vector<int64_t>{0, 1, 2})) << "a drag that ends on its own row moves nothing";
    }
}

TEST_F(TileList, ADropInTheLowerHalfOfARowInsertsAfterIt)
{
    struct Case {
        int from;
        int dropY;
        std::vector<int64_t> order;
    } cases[] = {
        {0, 80 + 60, {1, 0, 2}},   // lower half of the second row
        {0, 80 + 20, {0, 1, 2}},   // upper half: before it, where it was
        {2, 60, {0, 2, 1}},        // up, after the first row
        {2, 10, {2, 0, 1}},        // up, before the first row
        {0, 160 + 60, {1, 2, 0}},  // after the last row
        {1, 235, {0, 2, 1}},       // below every row: to the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to y " + std::to_string(c.dropY));
        TearDown();
        Layout().ClearTiles();
        m_pList = std::make_unique<CQV_MivoControlCutTiles>(m_pDialog.get());
        MakeTiles(3);
        Show(220, 250);
        const CQV_MivoTilingData_Tile* moved = Tile(c.from);
        Mouse(QEvent::MouseButtonPress, 120, 80 * c.from + 40);
        EXPECT_EQ(Layout().m_pHotTile, moved);
        Mouse(QEvent::MouseMove, 120, c.dropY);
        Mouse(QEvent::MouseMove, 120, c.dropY);
        EXPECT_EQ(m_pList->GetDrawMode(), CQV_MivoControlCutTiles::kDrawDrag);
        Mouse(QEvent::MouseButtonRelease, 120, c.dropY);
        EXPECT_EQ(Order(), c.order);
        EXPECT_EQ(Layout().m_pHotTile, moved) << "the moved tile stays current";
        EXPECT_EQ(m_pList->GetDrawMode(), CQV_MivoControlCutTiles::kDrawRows);
    }
}

TEST_F(TileList, WhileDraggingTheDropLineShowsWhereTheRowWillGo)
{
    MakeTiles(3);
    Show();
    Mouse(QEvent::MouseButtonPress, 120, 40);
    Mouse(QEvent::MouseMove, 120, 140);
    Mouse(QEvent::MouseMove, 120, 140);
    ASSERT_EQ(m_pList->GetDropIndex(), 2);
    const QImage shot = View()->GrabVisible();
    // A black line across the top of the third row, over the grey of the rows.
    EXPECT_TRUE(CutListNear(shot.pixel(150, 160), 0, 0, 0, 10));
    EXPECT_TRUE(CutListNear(shot.pixel(150, 150), 200, 200, 200));
    Mouse(QEvent::MouseButtonRelease, 120, 140);
    EXPECT_FALSE(CutListNear(View()->GrabVisible().pixel(150, 160), 0, 0, 0, 10)) << "the line goes with the drop";
}

TEST_F(TileList, ADisabledListChangesNothing)
{
    MakeTiles(3);
    Show();
    Click(120, 40);
    m_pList->Enable(false);
    EXPECT_TRUE(m_pList->OnMouseDown(10, 120)) << "ignored presses answer true";
    Click(10, 120 + 80);
    Click(120, 120);
    Drag(120, 40, 120, 220);
    EXPECT_EQ(Layout().m_pHotTile, Tile(0));
    EXPECT_TRUE(Tile(1)->bActive && Tile(2)->bActive);
    EXPECT_EQ(Order(), (std::vector<int64_t>{0, 1, 2}));
    m_pList->Enable(true);
    Click(10, 120);
    EXPECT_FALSE(Tile(1)->bActive) << "enabled again, clicks act";
}

TEST_F(TileList, ClicksHitTheRowsShownAfterScrolling)
{
    MakeTiles(8);
    Show(220, 250);
    m_pList->ScrollTo(0, 4);
    QApplication::processEvents();
    EXPECT_EQ(m_pList->GetFirstRow(), 4);
    Click(120, 20);
    EXPECT_EQ(Layout().m_pHotTile, Tile(4));
    Click(10, 80 + 40);
    EXPECT_FALSE(Tile(5)->bActive);
    // The first shown row is drawn at the top of the visible area; the box click made
    // the one below it current.
    const QImage shot = View()->GrabVisible();
    EXPECT_TRUE(CutListNear(shot.pixel(150, 10), 200, 200, 200));
    EXPECT_TRUE(CutListNear(shot.pixel(150, 90), 181, 213, 255));
}

TEST_F(TileList, OnAGrabTheCurrentRowIsLightBlueAndIncludedRowsCarryTheCutIcon)
{
    MakeTiles(3);
    Show(220, 250);
    Click(10, 80 + 40);  // excludes the second tile and makes it current
    ASSERT_FALSE(Tile(1)->bActive);
    ASSERT_EQ(Layout().m_pHotTile, Tile(1));
    const QImage shot = View()->GrabVisible().convertToFormat(QImage::Format_RGB32);
    ASSERT_GE(shot.height(), 240);
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        const int y = 80 * row;
        const bool current = row == 1;
        const QRgb background = shot.pixel(160, y + 40);
        EXPECT_TRUE(current ? CutListNear(background, 181, 213, 255) : CutListNear(background, 200, 200, 200));
        const QRect box(4, y + 32, 16, 16);
        EXPECT_EQ(CutListRedPixels(shot, box) > 0, Tile(row)->bActive) << "the cut icon in the box";
        // The thumbnail: white with the design's black lines inside a black frame.
        EXPECT_TRUE(CutListNear(shot.pixel(38, y + 30), 0, 0, 0, 10)) << "the frame";
        EXPECT_TRUE(CutListNear(shot.pixel(97, y + 30), 0, 0, 0, 10)) << "the frame";
        EXPECT_TRUE(CutListNear(shot.pixel(42, y + 8), 255, 255, 255, 10)) << "white inside";
        EXPECT_LT(qGray(shot.pixel(68, y + 34)), 200) << "the tile's square in the middle of its thumbnail";
        EXPECT_TRUE(CutListNear(shot.pixel(45, y + 34), 255, 255, 255, 10)) << "and nothing beside it";
        // The size line below it.
        int text = 0;
        for (int ty = y + 64; ty < y + 78; ++ty)
            for (int x = 38; x < 138; ++x)
                text += qGray(shot.pixel(x, ty)) < 100;
        EXPECT_GT(text, 20) << "the tile's size";
    }
    EXPECT_TRUE(CutListNear(shot.pixel(150, 245), 50, 50, 50)) << "dark grey below the last row";

    const char* folder = std::getenv("MIVORA_TEST_SHOTS");
    mivora_test::TempDir temp;
    const std::string dir = folder ? std::string(folder) : temp.path;
    EXPECT_TRUE(m_pHost->window.grab().save(QString::fromStdString(dir + "/cut_tiles_three.png")));
}

TEST_F(TileList, TheListGoesBackToTheTopWhenTheNumberOfTilesChanges)
{
    MakeTiles(8);
    Show();
    m_pList->ScrollTo(0, 5);
    ASSERT_EQ(m_pList->GetFirstRow(), 5);
    double width = 0, rows = 0;
    m_pList->GetContentSize(&width, &rows);
    EXPECT_EQ(width, 200);
    EXPECT_EQ(rows, 8);
    MakeTiles(1);
    m_pList->Refresh(true);
    EXPECT_EQ(m_pList->GetFirstRow(), 0);
    m_pList->GetContentSize(&width, &rows);
    EXPECT_EQ(rows, 9);
    Layout().ClearTiles();
    m_pList->Refresh(true);
    Click(120, 20);
    EXPECT_EQ(Layout().m_pHotTile, nullptr);
}

// A view taller than the first surface gets a surface that holds every row it shows.
TEST_F(TileList, ATallListDrawsEveryRowItShows)
{
    MakeTiles(14);
    Show(220, 1100);
    EXPECT_GE(m_pList->GetRowSurface().GetHeight(), 14 * 80);
    Click(120, 13 * 80 + 10);
    EXPECT_EQ(Layout().m_pHotTile, Tile(13));
    const QImage shot = View()->GrabVisible();
    ASSERT_GE(shot.height(), 13 * 80 + 20);
    EXPECT_TRUE(CutListNear(shot.pixel(150, 13 * 80 + 10), 181, 213, 255));
    EXPECT_TRUE(CutListNear(shot.pixel(150, 12 * 80 + 40), 200, 200, 200));
}

} // namespace cut_tiles_test
