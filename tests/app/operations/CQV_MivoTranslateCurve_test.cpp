/*
 * Checks the path distortions by pushing chosen points and small paths through them and comparing
 * the results with values worked out by hand. The point tests first pass an empty list through the
 * mapping, which gives it its source bounds, and then call TranslatePoint directly; the random and
 * extrude-projection tests need no bounds. The path tests look at how lines and curves are split,
 * which flags survive and what null, empty or non-numeric input yields. The lists
 * TranslatePathList returns belong to the caller, so the tests delete them or hold them in a
 * unique_ptr.
 */
#include "app/operations/CQV_MivoTranslateCurve.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "app/document/CQV_MivoObjectShape.h"
#include "app/geometry/CQV_Matrix3D.h"
#include "tests/support/TestTempDir.h"

namespace {

// Sets the source bounds (inches) and the centre the way a translation does.
void Prepare(CQV_MivoTranslateCurve& m, double l, double t, double r, double b)
{
    const double bounds[4] = {l, t, r, b};
    CQV_MivoPathList empty;
    // The empty list gives nothing to map, but the call still leaves the bounds in m, which later
    // TranslatePoint calls rely on. The list it returns is a new one and has to be deleted here.
    delete m.TranslatePathList(&empty, bounds);
}

// The strength an effect would hand its barrel or spherical mapping.
struct TranslateCurveTestStrength : CQV_MivoFxStrengthSource {
    int64_t m_Strength = 0;
    int64_t GetMappingStrength() const override { return m_Strength; }
};

// A source point (x, y) and the place (ex, ey) it must land on, both in units of 96 to the inch,
// unlike the bounds, which are in inches.
struct GridPoint {
    double x, y, ex, ey;
};

// The tolerance is absolute and applies to each axis by itself; 0 demands exact equality. For a
// mapping that depends on the bounds, Prepare must have run first.
void ExpectGrid(CQV_MivoTranslateCurve& m, std::initializer_list<GridPoint> points, double tol)
{
    for (const GridPoint& g : points) {
        double x = 0, y = 0;
        m.TranslatePoint(g.x, g.y, x, y);
        EXPECT_NEAR(x, g.ex, tol) << "at " << g.x << "," << g.y;
        EXPECT_NEAR(y, g.ey, tol) << "at " << g.x << "," << g.y;
    }
}

// The unit square (one inch, 96 units) is the source of every mapping below; its
// centre is (48, 48).
TEST(TranslateCurve, WaveMapsTheGridByHand)
{
    CQV_MivoTranslateCurve_Wave m;
    m.SetWave(0.5, 0.25);  // half a cycle per inch, a quarter inch high
    Prepare(m, 0, 0, 1, 1);
    // Only y moves, by an amount that depends on x: at x = 48, half an inch, the wave is a quarter
    // cycle in, at its crest of 0.25 * 96 = 24. At x = 96 the sine of half a cycle is zero only up
    // to rounding, hence the tolerance.
    ExpectGrid(m, {{0, 0, 0, 0}, {48, 0, 48, 24}, {96, 0, 96, 0}, {0, 96, 0, 96}, {48, 96, 48, 120}}, 1e-9);
}

TEST(TranslateCurve, TitleCrawlMapsTheGridByHand)
{
    CQV_MivoTranslateCurve_StarWars m;
    m.SetAngle(45);
    m.SetDistance(1);  // f = 96
    Prepare(m, 0, 0, 1, 1);
    // At 45 degrees an offset (dx, dy) from the centre is scaled by 96 / (96 + dy). For (96, 96)
    // that is 96 / 144, so 48 shrinks to 32 and lands on 80; for (0, 0) it is 96 / 48, so -48
    // doubles to -96 and lands on -48. Points level with the centre stay.
    ExpectGrid(m, {{96, 96, 80, 80}, {0, 0, -48, -48}, {96, 48, 96, 48}, {48, 48, 48, 48}, {0, 96, 16, 80}},
               1e-9);
}

namespace {

struct OpsTunaCanSettings : CQV_MivoFxTunaCanSource {
    double angle = -10, diameter = 3;
    double GetTunaCanAngle() const override { return angle; }
    double GetTunaCanDiameter() const override { return diameter; }
};

} // namespace

TEST(TranslateCurve, TunaCanMapsTheGridByHand)
{
    OpsTunaCanSettings fx;
    fx.angle = -30;
    fx.diameter = 1;  // r = 48, k = 24
    CQV_MivoTranslateCurve_TunaCan m(&fx);
    Prepare(m, 0, 0, 1, 1);
    // The distance from the centre line becomes an angle, dx / r. At x = 96 that is 48 / 48 = 1
    // radian, giving x = 48 + 48 sin 1 = 88.39 and y = 0 + 24 cos 1 = 12.97. On the centre line
    // the angle is 0 and y moves by the whole k.
    ExpectGrid(m, {{48, 0, 48, 24}, {48, 96, 48, 120}, {96, 0, 88.39048075076973, 12.96735386192669}}, 1e-9);
}

TEST(TranslateCurve, BarrelMovesEdgeMiddlesByTheAmplitude)
{
    TranslateCurveTestStrength fx;
    fx.m_Strength = 100;  // amplitude min(96, 50) - 3 = 47
    CQV_MivoTranslateCurve_BarrelDistortion m(&fx);
    Prepare(m, 0, 0, 1, 1);
    // Corners and centre stay fixed while the middles of the edges move inwards by 47: the left
    // one from 0 to 47, the right one from 96 to 49.
    ExpectGrid(m, {{0, 0, 0, 0}, {96, 96, 96, 96}, {0, 48, 47, 48}, {48, 0, 48, 47}, {48, 48, 48, 48},
                   {96, 48, 49, 48}},
               1e-9);
}

TEST(TranslateCurve, SphericalMapOfStrengthZeroKeepsWholeUnits)
{
    TranslateCurveTestStrength fx;
    fx.m_Strength = 0;
    CQV_MivoTranslateCurve_SphericalMap m(&fx);
    Prepare(m, 0, 0, 1, 1);
    // The zero tolerance makes this an exact identity for whole-number coordinates, with no
    // rounding residue allowed.
    ExpectGrid(m, {{0, 0, 0, 0}, {48, 0, 48, 0}, {96, 96, 96, 96}, {12, 37, 12, 37}}, 0);
}

TEST(TranslateCurve, PerspectiveTurnedHalfwayAboutYMirrorsLeftToRight)
{
    CQV_MivoTranslateCurve_Perspective m;
    m.SetRotationY(180);
    Prepare(m, 0, 0, 1, 1);
    // Half a turn about the vertical line through the centre sends x to 96 - x, so 24 becomes 72,
    // and leaves y alone.
    ExpectGrid(m, {{0, 0, 96, 0}, {96, 48, 0, 48}, {24, 96, 72, 96}}, 1e-9);
}

TEST(TranslateCurve, ThreeDRotateWithPerspectiveMapsByHand)
{
    CQV_MivoTranslateCurve_3dRotate m;
    m.SetRotationY(60);
    m.SetPerspective(50);  // r = 0.5 D + 0.5 D = 96
    Prepare(m, 0, 0, 1, 1);
    // An offset of 48 turned by 60 degrees is 24 across and 41.57 in depth. The near side is
    // enlarged, 24 * 96 / (96 - 41.57) = 42.33, and the far side reduced, 24 * 96 / (96 + 41.57) =
    // 16.75, so the two edges land at unequal distances from 48.
    ExpectGrid(m, {{96, 48, 90.32899057897019, 48}, {0, 48, 31.252067502047087, 48}, {48, 48, 48, 48}}, 1e-9);
}

TEST(TranslateCurve, ThreeDRotatePerspectiveAboveHundredIsCapped)
{
    CQV_MivoTranslateCurve_3dRotate m;
    m.SetPerspective(150);
    Prepare(m, 0, 0, 1, 1);
    // With no rotation set, the points must stay put whatever the perspective; the cap itself
    // shows in m_Perspective below.
    ExpectGrid(m, {{0, 0, 0, 0}, {96, 12, 96, 12}}, 1e-9);
    EXPECT_EQ(m.m_Perspective, 100);
}

namespace {

// The layout with the settings' defaults and no sweep (a cylinder).
struct OpsWrapperDefaults : CQV_MivoFxWrapperSource {
    CQV_MivoFxWrapperLayout GetWrapperLayout() const override { return CQV_MivoFxWrapperLayout(); }
};

} // namespace

TEST(TranslateCurve, WrapperWithEqualDiametersCentresOnTheOrigin)
{
    OpsWrapperDefaults fx;
    CQV_MivoTranslateCurve_Wrapper m(&fx);
    Prepare(m, 0, 0, 1, 1);
    // The results are relative to the centre of the source: (48, 48) is subtracted from each
    // point.
    ExpectGrid(m, {{48, 48, 0, 0}, {0, 0, -48, -48}, {96, 0, 48, -48}}, 1e-9);
}

TEST(TranslateCurve, RandomOfAmountSevenMovesByAtMostThree)
{
    CQV_MivoTranslateCurve_Random m;
    m.SetAmount(7);
    for (int i = 0; i < 200; ++i) {
        double x = 0, y = 0;
        m.TranslatePoint(10, 20, x, y);
        EXPECT_LE(std::fabs(x - 10), 3);
        EXPECT_LE(std::fabs(y - 20), 3);
    }
    // After a restart the same draws come again: a preview and its OK agree.
    std::vector<double> first, again;
    // Each pass restarts the generator and records 20 points as 40 numbers, so the exact
    // comparison below covers the order of the draws as well as their values.
    for (std::vector<double>* run : {&first, &again}) {
        m.Restart();
        for (int i = 0; i < 20; ++i) {
            double x = 0, y = 0;
            m.TranslatePoint(10, 20, x, y);
            run->insert(run->end(), {x, y});
        }
    }
    EXPECT_EQ(first, again);
    EXPECT_NE(std::set<double>(first.begin(), first.end()).size(), 1u);
    // An amount below one leaves nothing to draw from (a remainder by zero before).
    m.SetAmount(0.5);
    ExpectGrid(m, {{10, 20, 10, 20}}, 0);
}

// Number of straight pieces of the result's first sub-path.
size_t Pieces(const CQV_MivoPathList* l)
{
    // A path of n points joined by lines has n - 1 pieces. The count holds for straight lines
    // only, since a cubic adds three points.
    return l->GetSubPathCount() ? l->GetSubPath(0)->m_Points.size() - 1 : 0;
}

TEST(TranslateCurve, LinesAreSplitUnderTheTolerance)
{
    // A piece of two units or more is halved until it is shorter than that: 10 goes to 5, 2.5 and
    // 1.25, which makes 8 pieces; 2 splits once, and 1.9 stays whole.
    struct Case {
        const char* name;
        double length;
        size_t pieces;
    } cases[] = {{"ten units", 10, 8}, {"exactly two", 2, 2}, {"under two", 1.9, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQV_MivoPathList src;
        src.MoveTo(2, 0, 0);
        src.LineTo(c.length, 0);
        src.EndPath(0);
        CQV_MivoTranslateCurve m;
        const double b[4] = {0, 0, 1, 1};
        std::unique_ptr<CQV_MivoPathList> r(m.TranslatePathList(&src, b));
        EXPECT_EQ(Pieces(r.get()), c.pieces);
        EXPECT_FALSE(r->GetSubPath(0)->IsClosed());
    }
}

TEST(TranslateCurve, NullAndEmptyListsAndClosedFlag)
{
    CQV_MivoTranslateCurve m;
    const double b[4] = {0, 0, 1, 1};
    // Null in gives null out, whereas an empty list gives a new empty list that the caller owns.
    EXPECT_EQ(m.TranslatePathList(nullptr, b), nullptr);
    CQV_MivoPathList empty;
    std::unique_ptr<CQV_MivoPathList> e(m.TranslatePathList(&empty, b));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetSubPathCount(), 0);
    CQV_MivoPathList square;
    square.AddRect(CQV_Rect<double>(0, 0, 1, 1));
    std::unique_ptr<CQV_MivoPathList> s(m.TranslatePathList(&square, b));
    ASSERT_EQ(s->GetSubPathCount(), 1);
    EXPECT_TRUE(s->GetSubPath(0)->IsClosed());
}

// A mapping without an image somewhere: the split used to go on without end.
class NanMapping : public CQV_MivoTranslateCurve {
public:
    void TranslatePoint(double x, double y, double& ox, double& oy) override
    {
        // Comparisons with NaN are false, so a split that waits for a mapped length to become
        // small would never see that happen past x = 5.
        ox = x > 5 ? std::numeric_limits<double>::quiet_NaN() : x;
        oy = y;
    }
};

TEST(TranslateCurve, MappingWithoutImageNeitherHangsNorEmitsNonNumbers)
{
    CQV_MivoPathList src;
    src.MoveTo(2, 0, 0);
    // The curve runs from x = 0, where the mapping has an image, to x = 100, where it has none,
    // and the line after it lies wholly in the part without one.
    src.CurveTo(30, 40, 60, -40, 100, 0);
    src.LineTo(1e9, 0);
    src.EndPath(0);
    NanMapping m;
    const double b[4] = {0, 0, 1, 1};
    std::unique_ptr<CQV_MivoPathList> r(m.TranslatePathList(&src, b));
    for (const CQV_MivoSubPath* sp : r->SubPaths())
        for (const CQV_MivoPoint* p : sp->m_Points)
            EXPECT_TRUE(std::isfinite(p->x) && std::isfinite(p->y));
}

TEST(TranslateCurve, CurveEndingAtItsStartIsEmittedWhole)
{
    CQV_MivoPathList src;
    src.MoveTo(2, 0, 0);
    // Start and end coincide, so the chord has length zero although the curve is long. The four
    // points expected are the start, two controls and the end.
    src.CurveTo(50, 50, -50, 50, 0, 0);
    src.EndPath(0);
    CQV_MivoTranslateCurve m;
    const double b[4] = {0, 0, 1, 1};
    std::unique_ptr<CQV_MivoPathList> r(m.TranslatePathList(&src, b));
    EXPECT_EQ(r->GetSubPath(0)->m_Points.size(), 4u);
}

TEST(Extrude, TenUnitEdgeGivesEightFacesAndAPicture)
{
    CQV_MivoObjectShape shape;
    shape.m_PathList.MoveTo(2, 0, 0);
    shape.m_PathList.LineTo(10, 0);
    shape.m_PathList.EndPath(0);
    CQV_MivoTranslateCurve_Extrude m;
    m.SetDirectionX(96);
    m.SetDirectionY(96);
    m.SetDepth(48);
    const double b[4] = {0, 0, 1, 1};
    EXPECT_FALSE(m.TranslateObjectPaths(nullptr, b));
    ASSERT_TRUE(m.TranslateObjectPaths(&shape, b));
    ASSERT_NE(m.m_pResult, nullptr);
    // The edge is split like any line, into eight pieces of 1.25 units, and each piece sweeps out
    // one closed face.
    EXPECT_EQ(m.m_pResult->GetSubPathCount(), 8);
    const CQV_MivoSubPath* face = m.m_pResult->GetSubPath(0);
    EXPECT_TRUE(face->IsClosed());
    EXPECT_NEAR(face->GetPoint(2)->x, 1.25 + 48, 1e-9);  // Q moved by half an inch of direction
    // The front keeps the edge unsplit, as its two end points.
    EXPECT_EQ(m.m_Front.GetSubPathCount(), 1);
    EXPECT_EQ(m.m_Front.GetSubPath(0)->m_Points.size(), 2u);
    // A plain translation used to drop the faces the curve keeps (a leak).
    CQV_MivoPathList* faces = m.m_pResult;
    // The list returned here is separate from the faces, which stay with m; deleting it must leave
    // m_pResult as it was.
    delete m.TranslatePathList(&shape.m_PathList, b);
    EXPECT_EQ(m.m_pResult, faces);

    mivora_test::TempDir dir;
    EXPECT_TRUE(m.RenderToPng(dir.File("fx.png").c_str()));
    EXPECT_TRUE(std::filesystem::exists(dir.File("fx.png")));
    EXPECT_EQ(m.m_BitmapOriginX, -50);
    // A picture that cannot be written is reported (it used to count as written).
    EXPECT_FALSE(m.RenderToPng(dir.File("missing/fx.png").c_str()));
}

TEST(Extrude, PerspectiveOfOneInchMovesHalfwayToTheVanishingPoint)
{
    CQV_MivoTranslateCurve_Extrude m;
    m.SetPerspective(true);
    m.SetDirectionX(200);
    m.SetDirectionY(100);
    m.SetDepth(96);
    double x = 0, y = 0;
    // Project changes x and y in place. Without perspective, a depth of 96 would move the origin
    // by the full direction, to (200, 100); here it covers half of that.
    m.Project(x, y);
    EXPECT_NEAR(x, 100, 1e-9);
    EXPECT_NEAR(y, 50, 1e-9);
}

TEST(Matrix3D, InvertingAHalfScaleGivesADoubleScale)
{
    CQV_Matrix3D m;
    m.Scale(0.5, 0.5, 1);
    // Invert2D overwrites the matrix and reports failure for one that has no inverse, such as the
    // zero matrix below.
    ASSERT_TRUE(m.Invert2D());
    EXPECT_DOUBLE_EQ(m.m[0][0], 2);
    EXPECT_DOUBLE_EQ(m.m[1][1], 2);
    CQV_Matrix3D z;
    z.SetZero();
    EXPECT_FALSE(z.Invert2D());
}

}  // namespace
