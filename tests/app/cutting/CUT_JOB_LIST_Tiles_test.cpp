// Cutting in tiles: the jobs a send makes from the page's tile layout, their names and
// order, and, checked by shapely, where their geometry lies.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "TestCutter_p.h"
#include "app/cutting/drivers/CUT_JOB_LIST.h"
#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/document/CQV_MivoTilingData.h"
#include "tests/support/PythonCaseCheck.h"

namespace cut_tiles_jobs_test {

// One document with a single filled shape on a three-column tile layout. The document is declared
// first because members are built in declaration order and the page's constructor takes its
// address. The page and the shape are handed on and not deleted here.
struct TiledPage {
    CQV_MivoData doc{nullptr};
    CQV_MivoPage* page;
    CQV_MivoObjectShape* shape;
    // The corners are listed without repeating the first, since EndPath(1) closes the path. The
    // same numbers are written to the case file, so the check has the design independently of the
    // document.
    const std::vector<std::pair<double, double>> outline = {{20, 20}, {700, 40}, {860, 150}, {500, 260}, {40, 200}};

    TiledPage() : page(new CQV_MivoPage(&doc))
    {
        doc.AddPage(page);
        doc.SetCurrentPageObject(page);
        shape = new CQV_MivoObjectShape();
        shape->m_PathList.MoveTo(0, outline[0].first, outline[0].second);
        for (size_t i = 1; i < outline.size(); ++i)
            shape->m_PathList.LineTo(outline[i].first, outline[i].second);
        shape->m_PathList.EndPath(1);
        shape->m_PathList.RecomputeBounds();
        shape->SetFillType(1);
        shape->SetFillColor(CQV_Color(1.0, 0.0, 0.0));
        shape->SetTool(1);
        shape->OnPathsChanged();
        page->AddObject(shape, 0, nullptr);
        page->m_pRoot->UpdateBounds();
        // Three tiles over the design, the second off, a quarter inch of overlap across.
        CQV_MivoTilingData& t = page->m_Tiles;
        t.FitToPage(page);
        // The columns must exist before the second tile is switched off by its index.
        t.SetColumns(3);
        t.m_Tiles[1]->bActive = false;
        t.SetOverlapX(0.25);
        t.SetOverlapXOn(true);
    }

    // Runs the whole path of a send: build one job, name it, switch tiling on, prepare. It returns
    // false if the shape didn't give exactly one job, or if preparing fails.
    bool Send(CUT_JOB_LIST& jobs)
    {
        TestCutter cutter;
        jobs.Build({shape}, 0);
        if (jobs.GetCount() != 1)
            return false;
        // The name has to be set before preparing, because the tile jobs take it over and add "
        // Tile 1" and so on.
        jobs.m_Jobs[0]->m_Name.SetString("Design");
        jobs.SetTiling(true);
        CUT_PREPARE_OPTIONS options;
        options.pPage = page;
        return jobs.PrepareForCutter(&cutter, options);
    }
};

std::vector<std::string> Names(const CUT_JOB_LIST& jobs)
{
    std::vector<std::string> out;
    for (const CUT_JOB* job : jobs.m_Jobs)
        out.push_back(job->m_Name.GetString());
    return out;
}

// Writes one "ring" line per sub-path and goes down into the children, so pieces held inside a
// group are written as well.
void Rings(const CQV_MivoObject* o, std::ostringstream& out)
{
    for (const CQV_MivoSubPath* sub : o->m_PathList.SubPaths()) {
        // Fewer than three points enclose no area and can't form a ring.
        if (sub->GetPointCount() < 3)
            continue;
        out << "ring";
        for (const CQV_MivoPoint* p : sub->m_Points)
            out << " " << p->x << " " << p->y;
        out << "\n";
    }
    for (const CQV_MivoObject* child : o->m_Children)
        Rings(child, out);
}

std::string RectLine(const char* word, const CQV_MivoTilingData_Tile& t)
{
    CQV_Rect<int64_t> r;
    // The widened rectangle is used, not the tile's own edges, because a piece may reach into the
    // overlap.
    t.GetRectWithOverlap(r);
    std::ostringstream s;
    s << word << " " << r.left << " " << r.top << " " << r.right << " " << r.bottom << "\n";
    return s.str();
}

TEST(CutInTiles, JobsAreNamedByTilePositionAndLieInTheirWidenedTiles)
{
    TiledPage p;
    CUT_JOB_LIST jobs;
    ASSERT_TRUE(p.Send(jobs));
    EXPECT_EQ(Names(jobs), (std::vector<std::string>{"Design Tile 1", "Design Tile 3"}))
        << "the inactive second tile makes no job and still counts";

    std::ostringstream cases;
    cases << "design";
    for (const auto& [x, y] : p.outline)
        cases << " " << x << " " << y;
    cases << "\n";
    const CQV_MivoTilingData& t = p.page->m_Tiles;
    for (const auto& tile : t.m_Tiles)
        if (tile->bActive)
            cases << RectLine("active", *tile);
    // Job 0 comes from tile 0 and job 1 from tile 2, since tile 1 is off. Pairing by equal index
    // would check the second job against the wrong rectangle.
    const int tileOfJob[2] = {0, 2};
    for (int i = 0; i < 2; ++i) {
        cases << "job " << jobs.m_Jobs[size_t(i)]->m_Name.GetString() << "\n" << RectLine("tile", *t.m_Tiles[size_t(tileOfJob[i])]);
        std::vector<CQV_MivoObject*> out;
        jobs.m_Jobs[size_t(i)]->CollectObjects(out, 0);
        ASSERT_FALSE(out.empty());
        for (const CQV_MivoObject* o : out) {
            EXPECT_NE(o, p.shape) << "the tile job cuts its piece, not the whole design";
            Rings(o, cases);
        }
    }
    const int status = mivora_test::RunPythonCaseCheck("tests/app/cutting/check_tile_jobs_shapely.py",
                                                       testing::TempDir() + "tile_jobs.txt", cases.str());
    // Status 77 has to be handled before the comparison with 0, or a machine without the package
    // would fail the test.
    if (status == 77)
        GTEST_SKIP() << "python3-shapely is not installed";
    EXPECT_EQ(status, 0) << "shapely disagrees; the case file is kept";
}

// The tile list's drag moves the tile in the layout; the next send numbers by the new order.
TEST(CutInTiles, AMovedTileTakesItsNewNumber)
{
    TiledPage p;
    CQV_MivoTilingData& t = p.page->m_Tiles;
    // Taken before the move and read after it, so moving must reorder the tiles and keep the tile
    // object itself.
    const CQV_MivoTilingData_Tile* third = t.GetTile(2);
    ASSERT_TRUE(t.MoveTile(2, 0));
    CUT_JOB_LIST jobs;
    ASSERT_TRUE(p.Send(jobs));
    // The order 1, 2, 3 becomes 3, 1, 2. The switched-off tile is now last, so the two active ones
    // are numbered 1 and 2 with no gap.
    EXPECT_EQ(Names(jobs), (std::vector<std::string>{"Design Tile 1", "Design Tile 2"}));
    int64_t rect[4];
    jobs.m_Jobs[0]->GetTileRect(rect);
    CQV_Rect<int64_t> want;
    third->GetRectWithOverlap(want);
    EXPECT_EQ(rect[0], want.left) << "job 1 is the old third tile's";
    EXPECT_EQ(rect[2], want.right);

    // Every tile off: no tile job, the send keeps its job untiled.
    t.SetAllActive(false);
    // A new list is used so that no tile job of the first send can remain in it.
    CUT_JOB_LIST untiled;
    ASSERT_TRUE(p.Send(untiled));
    EXPECT_EQ(Names(untiled), (std::vector<std::string>{"Design"}));
}

} // namespace cut_tiles_jobs_test
