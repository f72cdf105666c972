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

// Paths here are built by hand, so the path's bounds are refreshed first and the object's after
// them. Returning the same pointer lets the call be nested inside add.
CQV_MivoObjectShape* Shape(CQV_MivoObjectShape* s)
{
    s->m_PathList.UpdateBounds();
    s->RecomputeBounds();
    return s;
}

// Takes inches and stores path units, 96 to the inch: Square(5, 3, 2, 2) becomes the rectangle
// from 480, 288 to 672, 480.
CQV_MivoObjectShape* Square(double x, double y, double w, double h)
{
    auto* s = new CQV_MivoObjectShape();
    s->m_PathList.AddRect(CQV_Rect<double>(x * 96, y * 96, (x + w) * 96, (y + h) * 96));
    return Shape(s);
}

// The page of the table's script, bottom to top.
struct HitPage {
    MatFixture f;
    // Finds an object by the letter the table uses for it.
    std::map<std::string, CQV_MivoObject*> objects;

    HitPage()
    {
        // Adds the object to the page and files it under its name. The order of these calls is the
        // stacking order, so moving one changes which object lies on top.
        auto add = [&](const char* name, CQV_MivoObject* o, int flags) {
            f.page->AddObject(o, flags, nullptr);
            objects[name] = o;
        };
        // Covers 2.25 to 2.75 inches both ways, so it sits inside the ring's hole with a free
        // margin around it.
        add("A", Square(2.25, 2.25, 0.5, 0.5), 1);
        auto* ring = new CQV_MivoObjectShape();
        ring->m_PathList.AddRect(CQV_Rect<double>(96, 96, 4 * 96, 4 * 96));
        // Placed in the same path as the outer rectangle, so the two form one shape with a hole
        // from 2 to 3 inches.
        ring->m_PathList.AddRect(CQV_Rect<double>(2 * 96, 2 * 96, 3 * 96, 3 * 96));
        add("B", Shape(ring), 1);
        auto* line = new CQV_MivoObjectShape();
        line->m_PathList.MoveTo(0, 5 * 96, 96);
        line->m_PathList.LineTo(8 * 96, 96);
        line->m_PathList.EndPath(0);
        add("C", Shape(line), 1);
        add("D", Square(5, 3, 2, 2), 1);
        // Overlaps D from 6 to 7 inches across and 4 to 5 down, and lies above it there.
        add("E", Square(6, 4, 2, 2), 1);
        // Reaches under both layers added next, so a point over either of them can fall through to
        // F.
        add("F", Square(1, 5, 4, 2), 1);
        add("G", Layer(Square(1, 5.5, 1.5, 1)), 0);
        objects["G"]->SetVisible(false);
        add("H", Layer(Square(3, 5.5, 1.5, 1)), 0);
        objects["H"]->SetLocked(true);
    }
    // Wraps one object in a group marked as a folder. The bounds are worked out after the child is
    // in, since they come from the children.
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
    // Two pages with the same content, because what is selected changes the answer for the same
    // point.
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
        // The table mixes kinds of lines, so blank ones and those for the other test are passed
        // over.
        if (!(in >> kind) || kind != "find")
            continue;
        in >> scenario >> x >> y >> expected;
        HitPage& page = scenario == "none" ? none : selected;
        CQV_MivoObject* found = Mivo_FindObjectAt(page.f.page, 100, x, y);
        // A dash in the table means that nothing lies at the point.
        CQV_MivoObject* want = expected == "-" ? nullptr : page.objects[expected];
        // The hidden and locked layers never answer, nor does anything inside them.
        EXPECT_EQ(found, want) << line;
        ++checked;
    }
    // Guards against an empty or shortened table, which would otherwise pass without comparing
    // anything.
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
        // Together with the next check this demands exactly the kind the table names: a node hit
        // carries no segment, and a segment hit no node.
        EXPECT_EQ(hit.node != nullptr, expected == "node") << line;
        EXPECT_EQ(hit.segment != nullptr, expected == "segment") << line;
        EXPECT_NEAR(hit.distance, distance, 1e-6) << line;
        ++checked;
    }
    // The table holds exactly two node lines; adding one there means changing this number.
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
    // Points are in inches but the margin is in path units. E ends at x 8, so a point 2/96 inch
    // past it is missed with margin 0 and found with margin 3.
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
        // A separate selection receives the hit, so the page's own must stay empty, as the last
        // check in the loop confirms.
        CQV_MivoSelection scratch(nullptr);
        CQV_MivoObject* hit = p->HitTestLayers(&scratch, true, c.x, c.y, c.margin);
        EXPECT_EQ(hit, c.expected ? page.objects[c.expected] : nullptr);
        EXPECT_EQ(scratch.GetCount(), c.expected ? 1 : 0);
        EXPECT_EQ(p->m_Selection.GetCount(), 0);
    }
    // The page's own selection, kept or cleared as asked.
    p->m_Selection.Add(page.objects["A"], false, false);
    // A null selection means the page's own. With false the earlier entry A is kept and E, the
    // upper square at this point, joins it, making two.
    p->HitTestLayers(nullptr, false, 6.5, 4.5, 0);
    EXPECT_EQ(p->m_Selection.GetCount(), 2);
    // With true the selection is cleared first, so only E remains.
    p->HitTestLayers(nullptr, true, 6.5, 4.5, 0);
    EXPECT_EQ(p->m_Selection.GetCount(), 1);
    EXPECT_TRUE(p->m_Selection.Contains(page.objects["E"]));
}

// A thin line, a ring, overlapping squares, a group and a hidden and a locked square:
// each case a click in view pixels at a zoom, turned into a document point as the tools
// do, then looked up with the selection tool's flags.
TEST(HitTestCases, FindObjectAtAtEveryZoom)
{
    MatFixture f;
    std::map<std::string, CQV_MivoObject*> o;
    auto line = [](double x1, double y1, double x2, double y2) {
        auto* s = new CQV_MivoObjectShape();
        s->m_PathList.MoveTo(0, x1 * 96, y1 * 96);
        s->m_PathList.LineTo(x2 * 96, y2 * 96);
        s->m_PathList.EndPath(0);
        return Shape(s);
    };
    auto add = [&](const char* name, CQV_MivoObject* obj) {
        f.page->AddObject(obj, 1, nullptr);
        o[name] = obj;
    };
    add("thin", line(1, 1, 3, 1));
    auto* ring = new CQV_MivoObjectShape();
    ring->m_PathList.AddRect(CQV_Rect<double>(4 * 96, 96, 6 * 96, 3 * 96));
    ring->m_PathList.AddRect(CQV_Rect<double>(4.5 * 96, 1.5 * 96, 5.5 * 96, 2.5 * 96));
    add("ring", Shape(ring));
    add("low", Square(1, 4, 2, 2));
    // Shares the area from 2 to 3 inches across and 5 to 6 down with the square below it, which
    // gives the overlap cases their point.
    add("high", Square(2, 5, 2, 2));
    auto* group = new CQV_MivoObjectGroup();
    group->AddChild(Square(7, 4, 1, 1));
    // Starts half an inch after the first child ends, leaving a gap from 8 to 8.5 inches that
    // belongs to the group's bounds but to neither child.
    group->AddChild(Square(8.5, 4, 1, 1));
    group->UpdateBoundsFromChildren();
    add("group", group);
    add("hidden", Square(1, 8, 1, 1));
    o["hidden"]->SetVisible(false);
    add("locked", Square(3, 8, 1, 1));
    o["locked"]->SetLocked(true);

    struct Case {
        const char* what;
        double x, y;         // inches
        const char* select;  // selected first, or null
        const char* expected;
    };
    // One path unit in inches, so the offsets in the cases can be written in units.
    const double u = 1.0 / 96;
    // A selected object answers across its hole or gap, and ahead of one stacked above it; an
    // unselected one answers only on its own body or close to its line.
    const Case cases[] = {
        {"on the thin line", 2.0, 1.0, nullptr, "thin"},
        {"half a unit off the thin line", 2.0, 1.0 + 0.5 * u, nullptr, "thin"},
        {"three units off the thin line", 2.0, 1.0 + 3 * u, nullptr, nullptr},
        {"on the ring's body", 4.25, 2.0, nullptr, "ring"},
        {"inside the ring's hole", 5.0, 2.0, nullptr, nullptr},
        {"inside the hole of the selected ring", 5.0, 2.0, "ring", "ring"},
        {"where the squares overlap", 2.5, 5.5, nullptr, "high"},
        {"the lower square selected under the upper", 2.5, 5.5, "low", "low"},
        {"inside a group's child", 7.5, 4.5, nullptr, "group"},
        {"between a group's children", 8.25, 4.5, nullptr, nullptr},
        {"between the selected group's children", 8.25, 4.5, "group", "group"},
        {"on a hidden square", 1.5, 8.5, nullptr, nullptr},
        {"on a locked square", 3.5, 8.5, nullptr, nullptr},
        {"on empty mat", 10.0, 10.0, nullptr, nullptr},
    };
    for (double zoom : {0.1, 1.0, 10.0}) {
        // Set before the points are converted, because both conversions depend on the zoom.
        f.mat->SetZoom(zoom);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " at zoom " + std::to_string(zoom));
            // Drops the selection of the case before, which would otherwise change the answer of
            // this one.
            f.page->m_Selection.Clear();
            if (c.select)
                f.page->m_Selection.Add(o[c.select], false, false);
            double vx = 0, vy = 0, x = 0, y = 0;
            // The point goes to view pixels and back, as a click would, and has to find the same
            // object at all three zooms.
            f.mat->DocumentToView(&vx, &vy, c.x, c.y);
            f.mat->ViewToDocument(&x, &y, vx, vy);
            EXPECT_EQ(Mivo_FindObjectAt(f.page, 100, x, y), c.expected ? o[c.expected] : nullptr);
        }
    }
    // The layer search alone: bounds grown by the tolerance, groups as a whole.
    EXPECT_EQ(f.page->FindObjectAt(0, 8.25, 4.5, kMivoHitTolerance), o["group"]);
    // The line's bounds have no height, so the tolerance alone decides: 0.9 units off is found
    // here, while 1.5 units off is refused further down.
    EXPECT_EQ(f.page->FindObjectAt(0, 2.0, 1.0 + 0.9 * u, kMivoHitTolerance), o["thin"]);
    EXPECT_EQ(f.page->FindObjectAt(0, 1.5, 8.5, kMivoHitTolerance), nullptr);
    // Looking up an object must not select it.
    EXPECT_EQ(f.page->m_Selection.GetCount(), 0);
    EXPECT_TRUE(o["thin"]->HitTestBounds(2.0, 1.0 + 0.9 * u, kMivoHitTolerance));
    EXPECT_FALSE(o["thin"]->HitTestBounds(2.0, 1.0 + 1.5 * u, kMivoHitTolerance));
}

// A node and a path position both near the pointer: a node within 3 units, or within
// 4 and not the nearer, still wins; one 5 units away loses to a position 2 away.
TEST(HitTestCases, NodeAgainstPathPosition)
{
    HitPage page;
    auto* s = new CQV_MivoObjectShape();
    // Runs from 480 to 680 units at 9 inches down, at least 2 inches below the other shapes, so
    // those cannot disturb the distances.
    s->m_PathList.MoveTo(0, 480, 96 * 9);
    s->m_PathList.LineTo(680, 96 * 9);
    s->m_PathList.EndPath(0);
    page.f.page->AddObject(Shape(s), 1, nullptr);
    struct Case {
        const char* what;
        double dx, dy;  // units from the first node
        bool node;
        double distance;
    };
    // The line runs to the right, so for a positive dx the path distance is dy and the node
    // distance is the hypotenuse: the root of 21 and 2 give 5 and 2. Left of the node, the nearest
    // position on the path is the node itself.
    const Case cases[] = {
        {"node 3 away, path 2.6 away", 1.5, std::sqrt(6.75), true, 3.0},
        {"node 3.9 away, path 1 away", std::sqrt(3.9 * 3.9 - 1.0), 1.0, true, 3.9},
        {"node 5 away, path 2 away", std::sqrt(21.0), 2.0, false, 2.0},
        {"node 6 away, path 1 away", std::sqrt(35.0), 1.0, false, 1.0},
        {"left of the node, 2 away", -2.0, 0.0, true, 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QV_PATH_HIT hit;
        const double x = (480 + c.dx) / 96.0, y = (96 * 9 + c.dy) / 96.0;
        ASSERT_TRUE(Mivo_HitTestPathPoint(page.f.page, &hit, x, y));
        EXPECT_EQ(hit.object, s);
        EXPECT_EQ(hit.node != nullptr, c.node);
        EXPECT_EQ(hit.segment != nullptr, !c.node);
        EXPECT_NEAR(hit.distance, c.distance, 1e-6);
        double d = 0;
        // The reach of 7 covers the farthest case, 6 units, so the node is found with its own
        // distance even where the path position wins.
        CQV_MivoPoint* nearest = s->FindNearestNode(x, y, 7.0, &d);
        ASSERT_NE(nearest, nullptr);
        EXPECT_NEAR(d, std::hypot(c.dx, c.dy), 1e-6);
    }
    // Nothing within reach: no node, no position, and the record says so.
    QV_PATH_HIT far;
    CQV_MivoPathSegment seg;
    // The point lies 96 units along the line and 5 below it, past the limit of 4; at 3 units, in
    // the next check, it is found.
    EXPECT_FALSE(s->FindNearestPathPosition(&seg, nullptr, 6.0, 9.0 + 5.0 / 96, 4.0));
    EXPECT_TRUE(s->FindNearestPathPosition(&seg, nullptr, 6.0, 9.0 + 3.0 / 96, 4.0));
    // Right on the line, but the nearer node is 96 units away, far beyond the reach of 7. The
    // distance pointer may be null.
    EXPECT_EQ(s->FindNearestNode(6.0, 9.0, 7.0, nullptr), nullptr);
    EXPECT_FALSE(Mivo_HitTestPathPoint(page.f.page, &far, 6.0, 9.0 + 20.0 / 96));
    EXPECT_EQ(far.object, nullptr);
    EXPECT_EQ(far.segment, nullptr);
}

} // namespace
