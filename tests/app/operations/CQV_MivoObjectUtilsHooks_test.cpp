#include "app/operations/CQV_MivoObjectUtilsHooks.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/Mivo_GroupObjects.h"
#include "tests/app/operations/OpsTestUtil.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestTempDir.h"

using namespace opstest;

namespace {

// Installs the hooks for one test and leaves the document model as it found it.
struct Hooks {
    Hooks() { Mivo_InstallGeometryHooks(); }
    ~Hooks()
    {
        g_MivoOffsetObject = nullptr;
        g_MivoBoolUnion = nullptr;
        g_MivoBoolEraseWithFront = nullptr;
        g_MivoConvertTextObject = nullptr;
    }
};

struct PageFixture {
    CQV_MivoData doc{nullptr};
    CQV_MivoPage* page;
    PageFixture() : page(new CQV_MivoPage(&doc)) { doc.AddPage(page); }
    CQV_MivoObject* Layer(CQV_MivoObject* o)
    {
        page->AddObject(o, 0, nullptr);
        return o;
    }
};

double OutlineArea(const CQV_MivoObject* o)
{
    return o ? NetArea(o) : 0.0;
}

}  // namespace

TEST(GeometryHooks, InstallPointsEveryHook)
{
    Hooks hooks;
    EXPECT_NE(g_MivoOffsetObject, nullptr);
    EXPECT_NE(g_MivoBoolUnion, nullptr);
    EXPECT_NE(g_MivoBoolEraseWithFront, nullptr);
    EXPECT_NE(g_MivoConvertTextObject, nullptr);
}

TEST(GeometryHooks, ShadowOutlineFollowsTheCornerType)
{
    Hooks hooks;
    // A 96-unit square grown by a quarter inch (24 units): pointed corners give the
    // full 144-unit square, rounded ones lose the four corner arcs, straight ones
    // lose less than that.
    struct Case {
        const char* name;
        int32_t shadowType;
        double area;
        double tolerance;
    };
    const double pi = 3.14159265358979;
    const Case cases[] = {
        {"pointed", 2, 144.0 * 144.0, 20.0},
        {"rounded", 1, 96.0 * 96.0 + 4 * 96.0 * 24.0 + pi * 24.0 * 24.0, 60.0},
        {"straight", 0, 144.0 * 144.0 - 4 * 9.94 * 9.94, 60.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CQV_MivoObjectShape> s(Rect(0, 0, 96, 96));
        s->SetShadowType(c.shadowType, false);
        s->SetShadowSize(0.25);
        s->SetStyle(1, true);
        ASSERT_NE(s->m_pShadowOutline, nullptr);
        CQV_MivoObject* outline = s->m_pShadowOutline;
        outline->RecomputeBounds();
        EXPECT_NEAR(outline->m_Bounds.left, -24.0, 0.5);
        EXPECT_NEAR(outline->m_Bounds.bottom, 120.0, 0.5);
        EXPECT_NEAR(OutlineArea(outline), c.area, c.tolerance);
        // The visible geometry of a shadowed object is the outline's.
        EXPECT_EQ(s->GetVisiblePathList(), &outline->m_PathList);
    }
}

TEST(GeometryHooks, MergeWeldsTheBrushIntoTheTouchedLayer)
{
    Hooks hooks;
    PageFixture f;
    f.Layer(Rect(0, 0, 96, 96, "Layer"));
    std::unique_ptr<CQV_MivoObject> brush(Rect(48, 0, 144, 96, "Brush"));
    ASSERT_TRUE(f.page->MergeWithTouchedObject(brush.get()));
    ASSERT_EQ(f.page->m_pRoot->m_Children.size(), 1u);
    CQV_MivoObject* merged = f.page->m_pRoot->m_Children[0];
    EXPECT_STREQ(merged->m_Name.GetString(), "Layer");  // keeps the touched object's name
    EXPECT_NEAR(NetArea(merged), 144.0 * 96.0, 1.0);
    EXPECT_EQ(brush->m_pParent, nullptr);  // the brush stays the caller's
}

TEST(GeometryHooks, EraseCutsAHoleOrRemovesCoveredObjects)
{
    Hooks hooks;
    {
        PageFixture f;
        f.Layer(Rect(0, 0, 192, 192, "Big"));
        std::unique_ptr<CQV_MivoObject> eraser(Rect(48, 48, 96, 96));
        EXPECT_EQ(f.page->EraseWithShape(eraser.get(), true, nullptr), 1);
        ASSERT_EQ(f.page->m_pRoot->m_Children.size(), 1u);
        CQV_MivoObject* result = f.page->m_pRoot->m_Children[0];
        EXPECT_EQ(result->GetSubPathCount(), 2);
        EXPECT_NEAR(NetArea(result), 192.0 * 192.0 - 48.0 * 48.0, 1.0);
        EXPECT_STREQ(result->m_Name.GetString(), "Big");
    }
    {
        PageFixture f;
        f.Layer(Rect(10, 10, 20, 20, "Covered"));
        f.Layer(Rect(300, 300, 320, 320, "Elsewhere"));
        std::unique_ptr<CQV_MivoObject> eraser(Rect(0, 0, 96, 96));
        EXPECT_EQ(f.page->EraseWithShape(eraser.get(), true, nullptr), 1);
        ASSERT_EQ(f.page->m_pRoot->m_Children.size(), 1u);
        EXPECT_STREQ(f.page->m_pRoot->m_Children[0]->m_Name.GetString(), "Elsewhere");
    }
}

TEST(GeometryHooks, EraseInLineModeLeavesOpenPiecesOfTheOutline)
{
    Hooks hooks;
    PageFixture f;
    f.Layer(Rect(0, 0, 96, 96, "Square"));
    // The eraser covers the square's right half: what remains of its outline is the
    // left part, open at the two places where the eraser crosses it.
    std::unique_ptr<CQV_MivoObject> eraser(Rect(48, -10, 200, 110));
    EXPECT_EQ(f.page->EraseWithShape(eraser.get(), false, nullptr), 1);
    ASSERT_EQ(f.page->m_pRoot->m_Children.size(), 1u);
    CQV_MivoObject* result = f.page->m_pRoot->m_Children[0];
    ASSERT_GE(result->GetSubPathCount(), 1);
    for (const CQV_MivoSubPath* sp : result->m_PathList.SubPaths()) {
        EXPECT_FALSE(sp->m_Closed);
        EXPECT_LE(Extent(sp).right, 48.0 + 0.5);
    }
}

namespace {

// Covered objects leave the page together after the stroke: those left, whole or cut,
// must keep their order and the cut one its place among them.
TEST(GeometryHooks, EraseRemovesCoveredObjectsAndKeepsTheOthersInOrder)
{
    Hooks hooks;
    PageFixture f;
    const char* names[] = {"A", "B", "C", "D", "E", "F"};
    for (int i = 0; i < 6; ++i)
        f.Layer(Rect(i * 30, 0, i * 30 + 20, 20, names[i]));
    // The first stroke covers B, the second D and E whole and the left half of F.
    std::unique_ptr<CQV_MivoObject> eraser(Rect(28, -5, 52, 25));
    std::unique_ptr<CQV_MivoObject> second(Rect(88, -5, 160, 25));
    EXPECT_EQ(f.page->EraseWithShape(eraser.get(), true, nullptr), 1);
    EXPECT_EQ(f.page->EraseWithShape(second.get(), true, nullptr), 3);
    std::vector<std::string> left;
    for (const CQV_MivoObject* o : f.page->m_pRoot->m_Children)
        left.emplace_back(o->m_Name.GetString());
    EXPECT_EQ(left, (std::vector<std::string>{"A", "C", "F"}));
    ASSERT_EQ(f.page->m_pRoot->m_Children.size(), 3u);
    EXPECT_NEAR(NetArea(f.page->m_pRoot->m_Children[2]), 10.0 * 20.0, 1.0);
}

}  // namespace

namespace {

// The names of the root's children and, for containers, of theirs, in order.
std::string Tree(const CQV_MivoObject* o)
{
    std::string out;
    for (const CQV_MivoObject* c : o->m_Children) {
        out += out.empty() ? "" : " ";
        out += c->m_Name.GetString();
        if (!c->m_Children.empty())
            out += "(" + Tree(c) + ")";
    }
    return out;
}

// The eraser reads the layers it misses once: the page it leaves must be the one that
// walking every layer again gives, with empty containers anywhere on the page deleted
// (one level per clean-up), hidden and locked layers untouched, and the page's bounds
// those its children make.
TEST(GeometryHooks, EraseLeavesThePageThatAWalkOfEveryLayerGives)
{
    Hooks hooks;
    struct Case {
        const char* name;
        bool nested;  // the erase runs inside a caller's bounds batch
        bool nanElsewhere;
    };
    const Case cases[] = {{"alone", false, false}, {"inside a batch", true, false}, {"a NaN away", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageFixture f;
        f.Layer(Container(kMivoTypeFolder, "EmptyFolder"));
        f.Layer(Rect(0, 0, 20, 20, "Covered"));
        f.Layer(Rect(500, 500, 520, 520, "Away"));
        CQV_MivoObject* outer = f.Layer(Container(kMivoTypeGroup, "Outer"));
        CQV_MivoObject* inner = Container(kMivoTypeGroup, "Inner");
        outer->AddChild(inner);
        outer->AddChild(Rect(600, 0, 620, 20, "Kept"));
        CQV_MivoObject* hidden = f.Layer(Rect(5, 5, 15, 15, "Hidden"));
        hidden->m_Visible = false;
        CQV_MivoObject* locked = f.Layer(Rect(5, 5, 15, 15, "Locked"));
        locked->m_Locked = true;
        f.Layer(Rect(10, -40, 60, 40, "Cut"));
        f.Layer(Container(kMivoTypeText, "EmptyText"));
        CQV_MivoObject* far = f.Layer(Rect(-900, -900, -800, -800, "Far"));
        if (c.nanElsewhere)
            far->m_Bounds.left = std::numeric_limits<double>::quiet_NaN();
        f.page->m_pRoot->UpdateBoundsFromChildren();
        std::unique_ptr<CQV_MivoObject> eraser(Rect(-5, -5, 30, 25));
        {
            std::unique_ptr<Mivo_BoundsBatch> batch(c.nested ? new Mivo_BoundsBatch : nullptr);
            EXPECT_EQ(f.page->EraseWithShape(eraser.get(), true, nullptr), 2);
        }
        EXPECT_EQ(Tree(f.page->m_pRoot), "Away Outer(Kept) Hidden Locked Cut Far");
        const CQV_Rect<double> bounds = f.page->m_pRoot->m_Bounds, node = f.page->m_pRoot->m_NodeBounds;
        f.page->m_pRoot->MeasureFromChildren();
        const CQV_Rect<double>& full = f.page->m_pRoot->m_Bounds;
        EXPECT_TRUE(std::memcmp(&bounds, &full, sizeof bounds) == 0)
            << bounds.left << " " << bounds.top << " " << bounds.right << " " << bounds.bottom;
        EXPECT_TRUE(std::memcmp(&node, &f.page->m_pRoot->m_NodeBounds, sizeof node) == 0);
        if (!c.nanElsewhere) {
            EXPECT_EQ(bounds.left, -900.0);
        }
        EXPECT_NEAR(NetArea(f.page->m_pRoot->m_Children[4]), 50.0 * 80.0 - 20.0 * 30.0, 1.0);
    }
}

}  // namespace

// A round eraser across the top of a square and of a circle: the square's piece keeps
// straight segments only (a refit bent its sides into curves), the circle's piece is
// refitted as before, and what each keeps is Shapely's difference of the two.
TEST(GeometryHooks, ErasedPiecesOfStraightShapesStayStraight)
{
    Hooks hooks;
    struct Case {
        const char* name;
        CQV_MivoObjectShape* (*make)();
        bool curves;  // whether the kept piece has curves
    } cases[] = {
        {"square", [] { return Rect(0, 0, 96, 96, "Square"); }, false},
        {"circle", [] { return Circle(48, 48, 48, "Round"); }, true},
    };
    const std::string script = std::string(MIVORA_SOURCE_DIR) + "/tests/app/operations/check_erase_difference.py";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageFixture f;
        std::unique_ptr<CQV_MivoObjectShape> target(c.make());
        f.Layer(c.make());
        std::unique_ptr<CQV_MivoObject> eraser(Circle(48, 0, 30));
        ASSERT_EQ(f.page->EraseWithShape(eraser.get(), true, nullptr), 1);
        ASSERT_EQ(f.page->m_pRoot->m_Children.size(), 1u);
        const CQV_MivoObject* left = f.page->m_pRoot->m_Children[0];
        bool curves = false;
        for (const CQV_MivoSubPath* sp : left->m_PathList.SubPaths())
            for (const CQV_MivoPoint* p : sp->m_Points)
                curves = curves || p->IsControlPoint();
        EXPECT_EQ(curves, c.curves);
        mivora_test::TempDir dir;
        const std::string file = dir.File("erase.txt");
        {
            std::ofstream out(file);
            out.precision(10);
            for (const auto& [tag, o] : {std::pair<const char*, const CQV_MivoObject*>{"target", target.get()},
                                         {"cutter", eraser.get()},
                                         {"out", left}})
                for (const CQV_MivoSubPath* sp : o->m_PathList.SubPaths()) {
                    out << tag;
                    WriteFlattened(out, sp, 32);
                }
        }
        const int status = std::system(("/usr/bin/python3 '" + script + "' '" + file + "'").c_str());
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == 77)
            GTEST_SKIP() << "python3-shapely is not installed";
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
}
