/*
 * Feeds small designs to the shape copier and the hull builder and checks the object trees,
 * outlines and refusals that come back. Sources go in through AddObject by raw pointer and stay
 * owned by the test, while Run and Build hand over a new object that the test must free. Null
 * means there was nothing to build or the input was refused, so results are tested for null before
 * they are read. The hull builder leaves its reason for a refusal in m_strRefusal.
 */
#include "app/operations/CQV_MivoObjectUtilsShapeCopy.h"

#include <chrono>
#include <cmath>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/document/CQV_MivoObjectImage.h"
#include "tests/app/operations/OpsTestUtil.h"
#include "toolkit/core/QV_Resources.h"

using namespace opstest;

namespace {

TEST(ShapeCopy, GroupingFollowsTheSettings)
{
    struct Case {
        const char* name;
        bool grouped;  // the source is a group of two rectangles
        bool keepGroups, alwaysGroup;
        int rootType;
        // Zero when the root is the copied shape itself rather than a group around it.
        size_t rootChildren;
    } cases[] = {
        {"single shape alone", false, true, false, kMivoTypeShape, 0},
        {"single shape kept in its group", false, true, true, kMivoTypeGroup, 1},
        {"group kept as a folder", true, true, true, kMivoTypeGroup, 1},
        {"group flattened", true, false, false, kMivoTypeGroup, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CQV_MivoObject> src;
        if (c.grouped) {
            src.reset(Container(kMivoTypeGroup, "G"));
            src->AddChild(Rect(0, 0, 10, 10));
            src->AddChild(Rect(20, 0, 30, 10));
        } else {
            src.reset(Rect(0, 0, 10, 10));
        }
        CQV_MivoObjectUtilsShapeCopy copy;
        copy.AddObject(src.get(), 0);
        // The settings left alone keep their defaults, so paths are copied here without being
        // rebuilt as polylines.
        SHAPE_COPY_OPTIONS s;
        s.keepGroups = c.keepGroups;
        s.alwaysGroup = c.alwaysGroup;
        std::unique_ptr<CQV_MivoObject> r(copy.Run(s));
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->m_Type, c.rootType);
        EXPECT_EQ(r->m_Children.size(), c.rootChildren);
        // A kept group sits as one folder under the root group, which is why the root counts 1
        // child and the two rectangles are one level down. Flattening puts both straight under the
        // root, giving 2.
        if (c.grouped && c.keepGroups) {
            EXPECT_EQ(r->m_Children[0]->m_Type, kMivoTypeFolder);
            EXPECT_EQ(r->m_Children[0]->m_Children.size(), 2u);
        }
        EXPECT_EQ(src->CountSubPaths(true), c.grouped ? 2 : 1);  // the source is unchanged
    }
}

TEST(ShapeCopy, OptionDefaults)
{
    const SHAPE_COPY_OPTIONS o;
    EXPECT_EQ(o.step, 5.0);
    EXPECT_EQ(o.scale, 1.0);
    EXPECT_TRUE(o.subdivide);
    EXPECT_FALSE(o.rebuildPaths);
    EXPECT_TRUE(o.keepGroups);
    EXPECT_FALSE(o.alwaysGroup);
    // The flags are four adjacent bytes in their order.
    EXPECT_EQ(offsetof(SHAPE_COPY_OPTIONS, alwaysGroup) - offsetof(SHAPE_COPY_OPTIONS, subdivide), 3u);
}

TEST(ShapeCopy, ImageOnlyGivesNothing)
{
    std::unique_ptr<CQV_MivoObject> image(new CQV_MivoObjectImage());
    CQV_MivoObjectUtilsShapeCopy copy;
    copy.AddObject(image.get(), 0);
    // With no shape to copy the answer is null, not an empty group, although keepGroups is on by
    // default.
    EXPECT_EQ(copy.Run(SHAPE_COPY_OPTIONS()), nullptr);
}

TEST(ShapeCopy, FlattenedCircleIsAPolylineOfFiveUnitSteps)
{
    std::unique_ptr<CQV_MivoObject> c(Circle(100, 100, 50));
    CQV_MivoObjectUtilsShapeCopy copy;
    copy.AddObject(c.get(), 0);
    SHAPE_COPY_OPTIONS s;
    // Off by default; without it the circle could keep its curves and the control point check
    // below would fail.
    s.rebuildPaths = true;
    std::unique_ptr<CQV_MivoObject> r(copy.Run(s));
    ASSERT_NE(r, nullptr);
    const CQV_MivoSubPath* sp = r->m_PathList.GetSubPath(0);
    for (const CQV_MivoPoint* p : sp->m_Points)
        EXPECT_FALSE(p->IsControlPoint());
    // The circumference is 2 * pi * 50, about 314.2, and the default step of 5 gives about 62.8
    // points. The tolerance of 4 accepts 59 to 66.
    EXPECT_NEAR(static_cast<double>(sp->m_Points.size()), 2 * M_PI * 50 / 5, 4);
}

TEST(Hull, EnclosesEveryObject)
{
    {
        // A hull with no objects added has nothing to enclose and returns null.
        CQV_MivoObjectUtilsHull hull;
        EXPECT_EQ(hull.Build(), nullptr);
    }
    std::unique_ptr<CQV_MivoObject> a(Rect(0, 0, 50, 50)), b(Rect(300, 0, 350, 50));
    CQV_MivoObjectUtilsHull hull;
    hull.AddObject(a.get(), 0);
    hull.AddObject(b.get(), 0);
    std::unique_ptr<CQV_MivoObjectShape> h(hull.Build());
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(h->m_PathList.GetSubPathCount(), 1);
    const CQV_MivoSubPath* sp = h->m_PathList.GetSubPath(0);
    EXPECT_TRUE(sp->IsClosed());
    // Points are moved by 0.01 so that none lies exactly on an outline. (50, 50) is probed at
    // (50.01, 49.99) and (300, 0) at (299.99, 0.01), both just inside the gap between the squares,
    // so they pass only if the outline spans that gap.
    for (auto [x, y] : {std::pair{0.0, 0.0}, {50.0, 50.0}, {300.0, 0.0}, {350.0, 50.0}, {25.0, 25.0}, {325.0, 25.0}})
        EXPECT_TRUE(sp->PointInPolygon(x + (x > 100 ? -0.01 : 0.01), y + (y > 25 ? -0.01 : 0.01))) << x << "," << y;
    // Nothing between the two squares at their middle height is dug away: one outline.
    EXPECT_GT(std::fabs(SignedArea(sp)), 2 * 50.0 * 50 - 1);
}

// Hostile outlines end within their budget with words: a vertex at 1e300 (which once ran
// 35 s into 7.9 GB), a million-point star (22 s, 3 GB), and a curve whose flattening
// would far outgrow its few input points.
TEST(Hull, HostileOutlinesAreRefusedInWordsWithinTheirBudget)
{
    // The refusal is in words from the strings file, loaded as the program loads it at start.
    ASSERT_TRUE(QV_LoadDefaultStringBundle());
    struct Case {
        const char* name;
        // A maker instead of a finished shape, so the million-point star exists only during its
        // own pass of the loop.
        std::function<CQV_MivoObjectShape*()> make;
        const char* words;
    };
    const Case cases[] = {
        {"vertex at 1e300",
         [] {
             auto* s = new CQV_MivoObjectShape();
             s->m_PathList.MoveTo(2, 0, 0);
             s->m_PathList.LineTo(10, 0);
             s->m_PathList.CurveTo(1e300, 1e300, -1e300, 1e300, 0, 10);
             s->m_PathList.EndPath(1);
             return s;
         },
         "too far away"},
        {"million-point star",
         [] { return opstest::Star(1000000); },
         "more than the 250000"},
        {"curves that flatten into millions of points",
         [] {
             auto* s = new CQV_MivoObjectShape();
             s->m_PathList.MoveTo(2, 0, 0);
             // These coordinates are far smaller than 1e300, and the refusal has to speak of
             // points, not of distance.
             s->m_PathList.CurveTo(9e7, 9e7, -9e7, 9e7, 0, 10);
             s->m_PathList.EndPath(1);
             return s;
         },
         "points"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CQV_MivoObjectShape> shape(c.make());
        shape->RecomputeBounds();
        CQV_MivoObjectUtilsHull hull;
        hull.AddObject(shape.get(), 0);
        // The clock starts after the shape is made and its bounds are computed, so the ten seconds
        // cover Build alone.
        const auto start = std::chrono::steady_clock::now();
        std::unique_ptr<CQV_MivoObjectShape> made(hull.Build());
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(made, nullptr);
        EXPECT_NE(hull.m_strRefusal.find(c.words), std::string::npos) << hull.m_strRefusal;
        EXPECT_LT(seconds, 10.0);
    }
}

}  // namespace
