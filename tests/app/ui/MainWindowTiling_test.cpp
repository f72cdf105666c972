// The tiling window in the running program, opened by the Edit button of the cut
// window's Tiles tab: columns and rows typed with their overlaps make the tile grid the
// cut uses (shapely: the tiles cover the design, neighbours share the overlap asked); a
// boundary pressed on with the remove tool is dragged rather than removing a tile;
// Create Pages makes a page for each tile that holds something, named "Tile 1", ...
// as one undo step.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QMouseEvent>
#include <QPushButton>
#include <QString>
#include <QTabWidget>

#include <cstdlib>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoTilingData.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/ui/effects/CQV_MivoTilingDialog.h"
#include "tests/app/ui/CutThroughWindow_p.h"
#include "tests/app/ui/CutterOnLineTest_p.h"
#include "tests/app/ui/MainWindowDesign_p.h"
#include "tests/support/PythonCaseCheck.h"
#include "tests/support/TestTempDir.h"

using mivora_test::PumpUntil;
using mivora_test::VisibleCutWindow;
using mivora_test::VisibleWindowNamed;
using mivora_test::WindowSteps;

namespace main_window_tiling {

constexpr const char* kWindow = "CQVNS_MivoTilingWindowController";

// 20 x 16 inches: a frame and two shapes in its right half, 96 units to the inch.
constexpr const char* kBigSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="20in" height="16in" viewBox="0 0 1920 1536">
  <rect x="48" y="48" width="1824" height="1440" fill="none" stroke="#000"/>
  <rect x="1200" y="200" width="300" height="300" fill="none" stroke="#000"/>
  <circle cx="1400" cy="1100" r="200" fill="none" stroke="#000"/>
</svg>
)";

class MainWindowTiling : public mivora_test::CutterOnLineTest {
protected:
    void StartWithBigDesign()
    {
        StartRunningApp();
        Mivo_GetAppSettings().m_bShowCutDataSentWindow = false;
        const std::string file = m_Files.File("big.svg");
        std::ofstream(file) << kBigSvg;
        ASSERT_TRUE(mivora_test::NewProjectWithImport(*m_pWorkspace, m_Panels, file));
        QV_SendMainMenuCommand(QV_FourCC("mDsl"));
        m_pList = Mivo_FindCutterList(QV_CUTTER_LIST_USER);
        if (!m_pList)
            m_pList = Mivo_CreateCutterList(QV_CUTTER_LIST_USER);
        m_pCutter = new CQV_MivoCutter_GccICraft();
        m_pList->Add(m_pCutter);
        ASSERT_TRUE(m_pList->SetCurrent(m_pCutter));
        mivora_test::UsePenOnSerialLine(*m_pCutter, m_Line.Path());
    }
    CQV_MivoPage* Page() const { return m_pWorkspace->GetCurrentPage(); }
    static void Mouse(QWidget* w, QEvent::Type type, QPoint at)
    {
        const QPointF local(at);
        QMouseEvent event(type, local, local, QPointF(w->mapToGlobal(at)), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &event);
    }
    static void Pick(QWidget* w, const char* name, int index)
    {
        auto* list = w->findChild<QComboBox*>(name);
        ASSERT_NE(list, nullptr) << name;
        list->setCurrentIndex(index);
        emit list->activated(index);
    }
    // The columns of the preview where a red tile line runs down a third of its height
    // or more: the reddest column of each run.
    static std::vector<int> RedColumns(const QImage& image)
    {
        std::vector<int> xs;
        int runBest = -1, runScore = 0, last = -10;
        for (int x = 0; x < image.width(); ++x) {
            int red = 0;
            for (int y = 0; y < image.height(); ++y) {
                const QRgb c = image.pixel(x, y);
                red += qRed(c) > 180 && qGreen(c) < 160 && qBlue(c) < 160 ? 1 : 0;
            }
            if (red <= image.height() / 3)
                continue;
            if (x > last + 1) {
                if (runBest >= 0)
                    xs.push_back(runBest);
                runBest = x, runScore = 0;
            }
            if (red > runScore)
                runBest = x, runScore = red;
            last = x;
        }
        if (runBest >= 0)
            xs.push_back(runBest);
        return xs;
    }
    // Opens the cut window, its Tiles tab with tiles on, presses Edit; the steps answer
    // the tiling window; the cut window is cancelled after.
    void EditTiles(const std::function<void(QWidget*)>& tiling)
    {
        WindowSteps steps;
        steps.Add("cut window", VisibleCutWindow, [&](QWidget* w) {
            mivora_test::ShowTilesTabWithTilesOn(w);
            mivora_test::ClickShown(w, "bEdt");
            // The tiling window ran modally inside the click; the cut window is left.
            mivora_test::ClickShown(w, "bCancel");
        });
        steps.Add(kWindow, [] { return VisibleWindowNamed(kWindow); }, tiling);
        QV_SendMainMenuCommand(QV_FourCC("mCut"));
        const bool done = PumpUntil([&] { return steps.AllDone() && !VisibleCutWindow(); }, 30000);
        steps.Stop();
        EXPECT_TRUE(done) << steps.Waiting();
    }
    mivora_test::TempDir m_Files;
};

TEST_F(MainWindowTiling, TypedColumnsRowsAndOverlapsMakeTheGridTheCutUses)
{
    StartWithBigDesign();
    std::string title;
    size_t tilesShown = 0;
    EditTiles([&](QWidget* w) {
        title = w->windowTitle().toStdString();
        Pick(w, "mCol", 0);
        mivora_test::TypeInto(w, "eCol", "3");
        Pick(w, "mRow", 0);
        mivora_test::TypeInto(w, "eRow", "2");
        w->findChild<QCheckBox*>("cCov")->click();
        mivora_test::TypeInto(w, "eCov", "0.5");
        w->findChild<QCheckBox*>("cRov")->click();
        mivora_test::TypeInto(w, "eRov", "0.25");
        QWidget* preview = w->findChild<QWidget*>("uPrv");
        ASSERT_NE(preview, nullptr);
        // Four red lines down: the frame's two sides and the two boundaries.
        tilesShown = RedColumns(preview->grab().toImage()).size();
        const char* folder = std::getenv("MIVORA_TEST_SHOTS");
        w->grab().save(QString::fromStdString(std::string(folder ? folder : ".") + "/tiling_window.png"));
        mivora_test::ClickShown(w, "bOk");
    });
    EXPECT_EQ(title, "Tiling");
    EXPECT_EQ(tilesShown, 4u);
    CQV_MivoTilingData& t = Page()->m_Tiles;
    ASSERT_EQ(t.m_Tiles.size(), 6u);
    EXPECT_TRUE(t.m_bOverlapX && t.m_bOverlapY);
    EXPECT_DOUBLE_EQ(t.m_fOverlapX, 0.5);
    EXPECT_DOUBLE_EQ(t.m_fOverlapY, 0.25);
    std::ostringstream check;
    const CQV_Rect<double>& b = Page()->m_pRoot->m_Bounds;
    check << "design " << b.left << ' ' << b.top << ' ' << b.right << ' ' << b.bottom << "\noverlap "
          << 0.5 * 96 << ' ' << 0.25 * 96 << '\n';
    for (const auto& tile : t.m_Tiles) {
        CQV_Rect<int64_t> r;
        tile->GetRectWithOverlap(r);
        EXPECT_TRUE(tile->bActive);
        check << "tile " << tile->left << ' ' << tile->top << ' ' << tile->right << ' ' << tile->bottom << ' ' << r.left
              << ' ' << r.top << ' ' << r.right << ' ' << r.bottom << '\n';
    }
    const int status =
        mivora_test::RunPythonCaseCheck("tests/app/ui/effects/check_tile_grid.py", m_Files.File("tiles.txt"), check.str());
    if (status == 77)
        GTEST_SKIP() << "python3-shapely is not installed";
    EXPECT_EQ(status, 0) << "see the checker's lines above";
}

TEST_F(MainWindowTiling, ABoundaryPressedWithTheRemoveToolIsDraggedAndCancelKeepsThePageLayout)
{
    StartWithBigDesign();
    std::vector<int> before, after;
    EditTiles([&](QWidget* w) {
        Pick(w, "mCol", 0);
        mivora_test::TypeInto(w, "eCol", "2");
        Pick(w, "mRow", 0);
        mivora_test::TypeInto(w, "eRow", "1");
        mivora_test::ClickShown(w, "bWrm");
        QWidget* preview = w->findChild<QWidget*>("uPrv");
        ASSERT_NE(preview, nullptr);
        before = RedColumns(preview->grab().toImage());
        ASSERT_EQ(before.size(), 3u);
        // On the boundary with the remove tool: it is taken, not the tile under it.
        const QPoint on(before[1], preview->height() / 2);
        Mouse(preview, QEvent::MouseButtonPress, on);
        Mouse(preview, QEvent::MouseMove, on + QPoint(20, 0));
        Mouse(preview, QEvent::MouseButtonRelease, on + QPoint(40, 0));
        after = RedColumns(preview->grab().toImage());
        const char* folder = std::getenv("MIVORA_TEST_SHOTS");
        preview->grab().save(QString::fromStdString(std::string(folder ? folder : ".") + "/tiling_dragged.png"));
        mivora_test::ClickShown(w, "bCancel");
    });
    ASSERT_EQ(after.size(), 3u) << "no tile was removed: " << ::testing::PrintToString(after);
    EXPECT_NEAR(after[1], before[1] + 40, 2) << "the boundary followed the pointer";
    // Cancel: the page keeps the layout it had (the Tiles tab fitted one tile).
    EXPECT_EQ(Page()->m_Tiles.m_Tiles.size(), 1u);
}

// Four tiles, of which only the second and fourth hold objects: two pages, "Tile 1" and
// "Tile 2", each with its part of the design, in one undo step.
TEST_F(MainWindowTiling, CreatePagesMakesAPageForEachTileThatHoldsSomething)
{
    StartWithBigDesign();
    CQV_MivoData* document = m_pWorkspace->GetCurrentData();
    CQV_MivoPage* page = Page();
    // Only the two shapes in the right half: the frame goes.
    CQV_MivoObject* frame = nullptr;
    std::vector<CQV_MivoObject*> leaves;
    page->CollectDrawable(leaves);
    for (CQV_MivoObject* o : leaves)
        if (o->m_Bounds.right - o->m_Bounds.left > 1000)
            frame = o;
    ASSERT_NE(frame, nullptr);
    page->m_Selection.Clear();
    ASSERT_TRUE(page->DeleteLayer(frame, m_pWorkspace->GetFontList(), nullptr));
    page->m_pRoot->RecomputeBounds();
    const int64_t pagesBefore = document->GetPageCount();
    const int64_t steps = document->m_UndoManager.GetActionCount();
    CQV_MivoTilingDialog dialog(m_pWorkspace, &page->m_Tiles);
    CQV_MivoTilingData& t = dialog.GetWorkingLayout();
    t.ClearTiles();
    // Across the page: an empty tile, the square's, an empty one, the circle's.
    const int64_t rects[4][4] = {{0, 0, 600, 700}, {1100, 100, 1600, 600}, {0, 700, 600, 1400}, {1100, 800, 1700, 1400}};
    for (const auto& r : rects) {
        CQV_MivoTilingData_Tile& tile = t.AppendTile();
        tile.left = r[0], tile.top = r[1], tile.right = r[2], tile.bottom = r[3];
    }
    EXPECT_EQ(dialog.CreatePages(), 2);
    ASSERT_EQ(document->GetPageCount(), pagesBefore + 2);
    EXPECT_EQ(std::string(document->GetPage(pagesBefore)->m_Name.GetString()), "Tile 1");
    EXPECT_EQ(std::string(document->GetPage(pagesBefore + 1)->m_Name.GetString()), "Tile 2");
    EXPECT_EQ(m_pWorkspace->GetCurrentPage(), page) << "the page worked on stays current";
    for (int64_t i = 0; i < 2; ++i) {
        CQV_MivoPage* made = document->GetPage(pagesBefore + i);
        made->m_pRoot->RecomputeBounds();
        const CQV_Rect<double>& b = made->m_pRoot->m_Bounds;
        const int64_t* r = rects[2 * i + 1];
        EXPECT_GE(b.left, double(r[0]) - 1);
        EXPECT_LE(b.right, double(r[2]) + 1);
        EXPECT_GE(b.top, double(r[1]) - 1);
        EXPECT_LE(b.bottom, double(r[3]) + 1);
    }
    EXPECT_EQ(document->m_UndoManager.GetActionCount(), steps + 1);
    ASSERT_TRUE(document->m_UndoManager.Undo());
    EXPECT_EQ(document->GetPageCount(), pagesBefore);
}

}  // namespace main_window_tiling
