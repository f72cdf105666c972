// What lies under the pointer, against shapely's reading of the same page: the table in
// data/hit_points.txt was made by data/make_hit_points.py, which also describes the page.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "MatTestFixture_p.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/ui/canvas/CQV_MivoHitTest.h"
#include "tests/support/TestPaths.h"

namespace {

using mivora_test::MatFixture;

CQV_MivoObjectShape* Shape(CQV_MivoObjectShape* s)
{
    s->m_PathList.UpdateBounds();
    s->RecomputeBounds();
    return s;
}

CQV_MivoObjectShape* Square(double x, double y, double w, double h)
{
    auto* s = new CQV_MivoObjectShape();
    s->m_PathList.AddRect(CQV_Rect<double>(x * 96, y * 96, (x + w) * 96, (y + h) * 96));
    return Shape(s);
}

// The page of the table's script, bottom to top.
struct HitPage {
    MatFixture f;
    std::map<std::string, CQV_MivoObject*> objects;

    HitPage()
    {
        auto add = [&](const char* name, CQV_MivoObject* o, int flags) {
            f.page->AddObject(o, flags, nullptr);
            objects[name] = o;
        };
        add("A", Square(2.25, 2.25, 0.5, 0.5), 1);
        auto* ring = new CQV_MivoObjectShape();
        ring->m_PathList.AddRect(CQV_Rect<double>(96, 96, 4 * 96, 4 * 96));
        ring->m_PathList.AddRect(CQV_Rect<double>(2 * 96, 2 * 96, 3 * 96, 3 * 96));
        add("B", Shape(ring), 1);
        auto* line = new CQV_MivoObjectShape();
        line->m_PathList.MoveTo(0, 5 * 96, 96);
        line->m_PathList.LineTo(8 * 96, 96);
        line->m_PathList.EndPath(0);
        add("C", Shape(line), 1);
        add("D", Square(5, 3, 2, 2), 1);
        add("E", Square(6, 4, 2, 2), 1);
        add("F", Square(1, 5, 4, 2), 1);
        add("G", Layer(Square(1, 5.5, 1.5, 1)), 0);
        objects["G"]->SetVisible(false);
        add("H", Layer(Square(3, 5.5, 1.5, 1)), 0);
        objects["H"]->SetLocked(true);
    }
    static CQV_MivoObject* Layer(CQV_MivoObject* inside)
    {
        auto* folder = new CQV_MivoObjectGroup();
        folder->m_Type = kMivoTypeFolder;
        folder->AddChild(inside);
        folder->UpdateBoundsFromChildren();
        return folder;
    }
};

TEST(HitTestTable, FindObjectAtAgreesWithShapely)
{
    std::ifstream table(std::string(MIVORA_TEST_DATA) + "/hit_points.txt");
    ASSERT_TRUE(table) << "no table";
    HitPage none;
    HitPage selected;
    // Selected in this order: the square under E, then the ring.
    selected.f.page->m_Selection.Add(selected.objects["D"], false, false);
    selected.f.page->m_Selection.Add(selected.objects["B"], false, false);
    std::string line;
    int checked = 0;
    while (std::getline(table, line)) {
        std::istringstream in(line);
        std::string kind, scenario, expected;
        double x = 0, y = 0;
        if (!(in >> kind) || kind != "find")
            continue;
        in >> scenario >> x >> y >> expected;
        HitPage& page = scenario == "none" ? none : selected;
        CQV_MivoObject* found = Mivo_FindObjectAt(page.f.page, 100, x, y);
        CQV_MivoObject* want = expected == "-" ? nullptr : page.objects[expected];
        // The hidden and locked layers never answer, nor does anything inside them.
        EXPECT_EQ(found, want) << line;
        ++checked;
    }
    EXPECT_GT(checked, 2000);
}

TEST(HitTestTable, NodeOrPathPositionAgreesWithShapely)
{
    std::ifstream table(std::string(MIVORA_TEST_DATA) + "/hit_points.txt");
    ASSERT_TRUE(table) << "no table";
    HitPage page;
    page.f.page->m_Selection.Add(page.objects["B"], false, false);
    std::string line;
    int checked = 0;
    while (std::getline(table, line)) {
        std::istringstream in(line);
        std::string kind, expected;
        double x = 0, y = 0, distance = 0;
        if (!(in >> kind) || kind != "node")
            continue;
        in >> x >> y >> expected >> distance;
        QV_PATH_HIT hit;
        ASSERT_TRUE(Mivo_HitTestPathPoint(page.f.page, &hit, x, y)) << line;
        EXPECT_EQ(hit.object, page.objects["B"]) << line;
        EXPECT_EQ(hit.node != nullptr, expected == "node") << line;
        EXPECT_EQ(hit.segment != nullptr, expected == "segment") << line;
        EXPECT_NEAR(hit.distance, distance, 1e-6) << line;
        ++checked;
    }
    EXPECT_EQ(checked, 2);
}

TEST(HitTestLayers, TopLevelBoundsWithAMarginJoinTheSelection)
{
    HitPage page;
    CQV_MivoPage* p = page.f.page;
    struct Case {
        const char* name;
        double x, y, margin;
        const char* expected;
    };
    const Case cases[] = {
        {"inside the ring's hole: its bounds", 2.1, 2.5, 0, "B"},
        {"the stacked squares: the upper", 6.5, 4.5, 0, "E"},
        {"just outside, no margin", 8.0 + 2.0 / 96, 5.0, 0, nullptr},
        {"just outside, margin 3", 8.0 + 2.0 / 96, 5.0, 3, "E"},
        {"over the hidden layer", 1.7, 6.0, 0, "F"},
        {"over the locked layer", 3.7, 6.0, 0, "F"},
        {"nothing", 10.0, 10.0, 3, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQV_MivoSelection scratch(nullptr);
        CQV_MivoObject* hit = p->HitTestLayers(&scratch, true, c.x, c.y, c.margin);
        EXPECT_EQ(hit, c.expected ? page.objects[c.expected] : nullptr);
        EXPECT_EQ(scratch.GetCount(), c.expected ? 1 : 0);
        EXPECT_EQ(p->m_Selection.GetCount(), 0);
    }
    // The page's own selection, kept or cleared as asked.
    p->m_Selection.Add(page.objects["A"], false, false);
    p->HitTestLayers(nullptr, false, 6.5, 4.5, 0);
    EXPECT_EQ(p->m_Selection.GetCount(), 2);
    p->HitTestLayers(nullptr, true, 6.5, 4.5, 0);
    EXPECT_EQ(p->m_Selection.GetCount(), 1);
    EXPECT_TRUE(p->m_Selection.Contains(page.objects["E"]));
}

} // namespace
