#include "app/operations/CQV_MivoObjectUtilsCrop.h"

#include <cmath>
#include <memory>
#include <random>

#include "app/document/CQV_MivoObjectShape.h"
#include "app/operations/CQV_MivoObjectUtilsClipper.h"

#include <gtest/gtest.h>

#include "app/operations/CQV_MivoObjectUtilsChop.h"
#include "tests/app/operations/CutCropReference.h"
#include "tests/app/operations/OpsTestUtil.h"

using namespace opstest;

namespace {

constexpr double kU = 96.0;

std::vector<CutCropCase> CropCases()
{
    std::vector<CutCropCase> out;
    for (CutCropCase& c : LoadCutCropCases())
        if (c.kind == "crop")
            out.push_back(c);
    return out;
}

TEST(Crop, AreaIntersectionMatchesTheReference)
{
    const auto cases = CropCases();
    ASSERT_EQ(cases.size(), 10u);
    for (const CutCropCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CQV_MivoObject> src(c.Shape());
        CQV_MivoObjectUtilsCrop crop;
        std::unique_ptr<CQV_MivoObject> r(crop.Crop(src.get(), 1, c.rect[0], c.rect[1], c.rect[2], c.rect[3]));
        ASSERT_NE(r, nullptr);
        // The result is refitted with curves at 0.1 unit, so the area moves a little.
        EXPECT_NEAR(TotalNetArea(r.get()), c.inter, 0.002 * c.inter + 1.0);
    }
}

TEST(Crop, OutlineClippingMatchesTheReferenceLength)
{
    for (const CutCropCase& c : CropCases()) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CQV_MivoObject> src(c.Shape());
        CQV_MivoObjectUtilsCrop crop;
        std::unique_ptr<CQV_MivoObject> r(crop.Crop(src.get(), 0, c.rect[0], c.rect[1], c.rect[2], c.rect[3]));
        ASSERT_NE(r, nullptr);
        EXPECT_NEAR(OutlineLength(r.get()), c.outline, 1e-6 * (c.outline + 1));
        // Every kept point lies inside the rectangle.
        for (const CQV_MivoSubPath* sp : r->m_PathList.SubPaths())
            for (const CQV_MivoPoint* p : sp->m_Points) {
                EXPECT_GE(p->x, c.rect[0] - 1e-9);
                EXPECT_LE(p->x, c.rect[2] + 1e-9);
                EXPECT_GE(p->y, c.rect[1] - 1e-9);
                EXPECT_LE(p->y, c.rect[3] + 1e-9);
            }
    }
}

TEST(Crop, ContourInsideStaysOneClosedSubPath)
{
    std::unique_ptr<CQV_MivoObject> src(Rect(50, 50, 150, 150));
    CQV_MivoObjectUtilsCrop crop;
    std::unique_ptr<CQV_MivoObject> r(crop.Crop(src.get(), 0, 0, 0, 300, 300));
    ASSERT_EQ(r->m_PathList.GetSubPathCount(), 1);
    EXPECT_TRUE(r->m_PathList.GetSubPath(0)->IsClosed());
}

bool AnyCurve(const CQV_MivoObject* o)
{
    for (const CQV_MivoSubPath* sp : o->m_PathList.SubPaths())
        for (const CQV_MivoPoint* p : sp->m_Points)
            if (p->IsControlPoint())
                return true;
    return false;
}

// The area crop refitted every piece with curves, bending straight sides, and refitted
// outlines that lay wholly inside the rectangle too.
TEST(Crop, StraightSidesStayStraightAndOutlinesInsideStayAsTheyWere)
{
    std::unique_ptr<CQV_MivoObject> square(Rect(50, 50, 150, 150));
    CQV_MivoObjectUtilsCrop crossing;
    std::unique_ptr<CQV_MivoObject> half(crossing.Crop(square.get(), 1, 0, 0, 100, 300));
    ASSERT_NE(half, nullptr);
    EXPECT_FALSE(AnyCurve(half.get()));
    EXPECT_NEAR(TotalNetArea(half.get()), 50.0 * 100.0, 1e-6);

    CQV_MivoObjectUtilsCrop around;
    std::unique_ptr<CQV_MivoObject> whole(around.Crop(square.get(), 1, 0, 0, 300, 300));
    ASSERT_NE(whole, nullptr);
    ASSERT_EQ(whole->m_PathList.GetSubPathCount(), 1);
    const auto& before = square->m_PathList.GetSubPath(0)->m_Points;
    const auto& after = whole->m_PathList.GetSubPath(0)->m_Points;
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i]->x, before[i]->x) << i;
        EXPECT_EQ(after[i]->y, before[i]->y) << i;
    }
}

TEST(Crop, CircleCrossingAnEdgeKeepsTheInsideArcs)
{
    std::unique_ptr<CQV_MivoObject> src(Circle(100, 100, 50));
    CQV_MivoObjectUtilsCrop crop;
    std::unique_ptr<CQV_MivoObject> r(crop.Crop(src.get(), 0, 100, 0, 300, 300));
    // Half of the circle's outline survives.
    EXPECT_NEAR(OutlineLength(r.get()), M_PI * 50, 0.5);
}

TEST(Crop, DegenerateRectanglesGiveNothingAndLeaveTheSource)
{
    struct Case {
        const char* name;
        int mode;
        double l, t, r, b;
    } cases[] = {
        {"zero size, area", 1, 50, 50, 50, 50},
        {"zero size, outline", 0, 50, 50, 50, 50},
        {"not a number", 1, NAN, 0, 10, 10},
        {"outside, area", 1, 500, 500, 600, 600},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::unique_ptr<CQV_MivoObject> src(Rect(0, 0, 100, 100));
        CQV_MivoObjectUtilsCrop crop;
        std::unique_ptr<CQV_MivoObject> r(crop.Crop(src.get(), k.mode, k.l, k.t, k.r, k.b));
        if (r) {
            EXPECT_NEAR(TotalNetArea(r.get()), 0.0, 1e-9);
        }
        EXPECT_EQ(src->m_PathList.GetSubPathCount(), 1);
        EXPECT_NEAR(NetArea(src.get()), 10000, 1e-9);
    }
}

TEST(Chop, ItemsAreIntersectedInPlaceAndOutsideOnesDeleted)
{
    // The squares and two stars: the crop test covers the rest with the same clipper call.
    const std::vector<CutCropCase> all = CropCases();
    for (const CutCropCase& c : std::vector<CutCropCase>(all.begin(), all.begin() + 6)) {
        SCOPED_TRACE(c.name);
        Page page;
        CQV_MivoObject* item = page.Add(c.Shape());
        page.Add(Rect(5000, 5000, 5100, 5100, "Far"));
        CQV_MivoObjectUtilsChop chop;
        chop.AddObjects(page.root->m_Children, 0);
        EXPECT_EQ(chop.ChopWithRect(c.rect[0] / kU, c.rect[1] / kU, c.rect[2] / kU, c.rect[3] / kU), 1);
        ASSERT_EQ(page.root->m_Children.size(), 1u);
        EXPECT_EQ(page.root->m_Children[0], item);
        EXPECT_NEAR(NetArea(item), c.inter, 0.002 * c.inter + 1.0);
    }
}

TEST(Chop, RectangleTouchingNothingDeletesEverything)
{
    Page page;
    page.Add(Rect(0, 0, 10, 10));
    CQV_MivoObject* g = page.Add(Container(kMivoTypeGroup, "G"));
    g->AddChild(Rect(20, 20, 30, 30));
    CQV_MivoObjectUtilsChop chop;
    chop.AddObjects(page.root->m_Children, 0);
    EXPECT_EQ(chop.ChopWithRect(10, 10, 11, 11), 0);
    ASSERT_EQ(page.root->m_Children.size(), 1u);  // the group stays, emptied
    EXPECT_TRUE(g->m_Children.empty());
}

// The crop kept objects touching a rectangle without area whole and deleted the rest,
// while the chop emptied them: both now refuse such a rectangle and change nothing.
TEST(Chop, CropAllAndChopLeaveEverythingForARectangleWithoutArea)
{
    const double r[][4] = {{0.5, 0.5, 0.5, 0.5}, {0.5, 0, 0.5, 2}, {0, 0.5, 2, 0.5}};
    for (const auto& k : r) {
        for (bool useCrop : {false, true}) {
            SCOPED_TRACE(useCrop ? "crop all" : "chop");
            Page page;
            CQV_MivoObject* a = page.Add(Rect(0, 0, 96, 96));
            CQV_MivoObject* b = page.Add(Rect(300, 300, 400, 400));
            int64_t n = 0;
            if (useCrop) {
                CQV_MivoObjectUtilsCrop crop;
                crop.AddObjects(page.root->m_Children, 0);
                n = crop.CropAll(k[0], k[1], k[2], k[3]);
            } else {
                CQV_MivoObjectUtilsChop chop;
                chop.AddObjects(page.root->m_Children, 0);
                n = chop.ChopWithRect(k[0], k[1], k[2], k[3]);
            }
            EXPECT_EQ(n, 0);
            ASSERT_EQ(page.root->m_Children.size(), 2u);
            EXPECT_NEAR(NetArea(a), 96.0 * 96, 1e-9);
            EXPECT_NEAR(NetArea(b), 100.0 * 100, 1e-9);
        }
    }
}

// Pieces under about a unit came out of the 0.1-unit refit misshapen (a 0.2-unit
// square gained 37 % of area) or lost; inside the rectangle they keep their outline.
TEST(Crop, SmallShapesInsideSurviveCropAndChop)
{
    for (double size : {0.9, 0.2, 0.05, 0.01}) {
        SCOPED_TRACE(size);
        std::unique_ptr<CQV_MivoObject> src(Rect(10, 10, 10 + size, 10 + size));
        CQV_MivoObjectUtilsCrop crop;
        std::unique_ptr<CQV_MivoObject> r(crop.Crop(src.get(), 1, 0, 0, 100, 100));
        ASSERT_NE(r, nullptr);
        EXPECT_NEAR(TotalNetArea(r.get()), size * size, 1e-4 * size * size);

        Page page;
        CQV_MivoObject* item = page.Add(Rect(10, 10, 10 + size, 10 + size));
        CQV_MivoObjectUtilsChop chop;
        chop.AddObjects(page.root->m_Children, 0);
        EXPECT_EQ(chop.ChopWithRect(0, 0, 1, 1), 1);
        EXPECT_NEAR(NetArea(item), size * size, 1e-4 * size * size);
    }
}

// A closed star of n points alternating between two radii around (cx, cy), with up to
// jitter units of noise. With radii 200 and 1000 its long edges all cross one horizontal
// line, so the clipper's sweep is quadratic in n.
CQV_MivoObjectShape* StarShape(int n, double inner, double outer, double cx, double cy, double jitter)
{
    return opstest::SpikyStar(n, cx, cy, inner, outer, jitter);
}

// Crops that ran for minutes: the clipper's sweep over a star of long crossing edges
// (37 s at 200,000 points, over 120 s at a million) and the 0.1-unit refit resampling
// thousands of long edges (18 s at 2,000 points). Now the first is refused for its size
// and the second keeps the exact outline; far-out coordinates crop as at the origin.
TEST(Crop, HardInputsEndQuickly)
{
    struct Case {
        const char* name;
        int points;       // 0: the 400-point star below
        double off;       // where the shape and the rectangle lie
        bool refused;
        double area;      // expected result area when not refused
    } cases[] = {
        {"long-spike star of 200,000 points", 200000, 0, true, 0},
        {"long-spike star of 1,000,000 points", 1000000, 0, true, 0},
        {"long-spike star of 2,000 points", 2000, 0, false, -1},
        {"star at 1e9 units", 0, 1e9, false, 4240.91},
        {"star at -9.6e10 units", 0, -9.6e10, false, 4240.91},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CQV_MivoObject> src;
        double l = 1500, t = 1500, r = 2500, b = 2500;
        if (c.points) {
            src.reset(StarShape(c.points, 200, 1000, c.off + 2000, c.off + 2000, 2));
        } else {
            src.reset(StarShape(400, 30, 90, c.off + 100, c.off + 100, 0));
            l = c.off + 100, t = c.off, r = c.off + 300, b = c.off + 300;
        }
        QV_ClipperResetRefusal();
        CQV_MivoObjectUtilsCrop crop;
        std::unique_ptr<CQV_MivoObject> res(crop.Crop(src.get(), 1, l, t, r, b));
        EXPECT_EQ(QV_ClipperRefusedForSize(), c.refused);
        if (c.refused) {
            EXPECT_EQ(res, nullptr);
            continue;
        }
        ASSERT_NE(res, nullptr);
        if (c.area > 0)
            EXPECT_NEAR(AreaAround(res.get(), c.off), c.area, 0.5);
        else
            EXPECT_GT(AreaAround(res.get(), c.off), 0.0);
    }
}

TEST(FindIntersections, ItemGainsTheUncoveredPartOfTheRectangle)
{
    Page page;
    CQV_MivoObject* item = page.Add(Rect(0, 0, 96, 96));
    CQV_MivoObjectUtilsFindIntersections find;
    find.AddObject(item, 0);
    EXPECT_EQ(find.Find(0.5, 0.5, 1.5, 1.5), 0);
    // The rectangle minus the item: an L of area 96^2 - 48^2.
    ASSERT_GE(item->m_PathList.GetSubPathCount(), 2);
    double added = 0;
    for (int64_t i = 1; i < item->m_PathList.GetSubPathCount(); ++i)
        added += SignedArea(item->m_PathList.GetSubPath(i));
    EXPECT_NEAR(std::fabs(added), 96.0 * 96 - 48.0 * 48, 1.0);
}

}  // namespace
