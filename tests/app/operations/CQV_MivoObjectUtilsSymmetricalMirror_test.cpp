/*
 * Checks that mirroring an object about a straight line keeps one side of it and completes that
 * side with its reflection. Each test puts shapes on a page, hands them to a
 * CQV_MivoObjectUtilsSymmetricalMirror, calls Mirror and reads the result back from the children
 * of the page's root. Shapes are placed in units but the line is given in inches, 96 units to the
 * inch, so a line at 1 is checked as the axis 96. Asymmetry measures the symmetry itself, while
 * counts, names and areas show what was added, removed or grouped.
 */
#include "app/operations/CQV_MivoObjectUtilsSymmetricalMirror.h"

#include <cmath>

#include <gtest/gtest.h>

#include "app/geometry/Mivo_PointSegment.h"
#include "tests/app/operations/OpsTestUtil.h"

using namespace opstest;

namespace {

// Largest distance from the mirror image (about x = axis or y = axis) of any outline
// point to the outline itself.
double Asymmetry(const CQV_MivoObject* o, bool vertical, double axis)
{
    std::vector<std::vector<CQV_Point<double>>> polys;
    for (const CQV_MivoSubPath* sp : o->m_PathList.SubPaths())
        polys.push_back(Polygon(sp));
    // An object without points leaves this at 0, the same as perfect symmetry, so a small result
    // does not prove by itself that an outline exists.
    double worst = 0;
    for (const auto& poly : polys)
        for (const auto& p : poly) {
            // With the axis at 96, a point at x = 60 lands on x = 132 and keeps its y.
            const CQV_Point<double> m = vertical ? CQV_Point<double>(2 * axis - p.x, p.y)
                                                 : CQV_Point<double>(p.x, 2 * axis - p.y);
            // The search covers the segments of all polygons, because the counterpart of a point
            // may lie on another sub-path, as with a circle and its separate mirror image. If
            // there is no segment to measure against, the huge start value remains and the
            // comparison fails.
            double best = 1e300;
            for (const auto& other : polys)
                for (size_t i = 1; i < other.size(); ++i)
                    best = std::min(best, Mivo_DistancePointToSegment(m, other[i - 1], other[i]));
            worst = std::max(worst, best);
        }
    return worst;
}

// The circle's centre is off the line, so an untouched circle would fail. Centred at x = 100, its
// reflection about 96 is centred at 92, 8 units away, against the 0.05 allowed. Keeping the left
// side retains x from 60 to 96, and the finished outline reaches from 60 to 132.
TEST(SymmetricMirror, CircleOnTheLineBecomesOneSymmetricOutline)
{
    struct Case {
        const char* name;
        int mode;
        double cx, cy;  // circle centre, units; the line runs through (96, 96)
    } cases[] = {
        {"keep left", 0, 100, 90},
        {"keep right", 1, 90, 100},
        {"keep above", 2, 100, 90},
        {"keep below", 3, 90, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Page page;
        CQV_MivoObject* circle = page.Add(Circle(c.cx, c.cy, 40));
        CQV_MivoObjectUtilsSymmetricalMirror mirror;
        mirror.AddObject(circle, 0);
        QV_SYMMETRIC_MIRROR_SETTINGS s;
        s.nMode = c.mode;
        const bool vertical = c.mode < 2;
        // Modes 0 and 1 choose between left and right and need a vertical line; 2 and 3 choose
        // between above and below and need a horizontal one. The ends at -2 and 4 inches lie well
        // beyond the circle, so the line crosses it completely.
        const int64_t n = vertical ? mirror.Mirror(1, -2, 1, 4, s) : mirror.Mirror(-2, 1, 4, 1, s);
        // The returned number reflects what the line cut: 1 here, but 0 in the next test, where a
        // circle clear of the line is still mirrored.
        EXPECT_EQ(n, 1);
        // This has to be a fatal check, since the next line indexes the list.
        ASSERT_EQ(page.root->m_Children.size(), 1u);
        CQV_MivoObject* o = page.root->m_Children[0];
        ASSERT_EQ(o->m_PathList.GetSubPathCount(), 1);
        EXPECT_TRUE(o->m_PathList.GetSubPath(0)->IsClosed());
        EXPECT_LT(Asymmetry(o, vertical, 96), 0.05);
    }
}

TEST(SymmetricMirror, SubPathsBesideTheLine)
{
    struct Case {
        const char* name;
        double cx;
        size_t objects, subPaths;
    } cases[] = {
        {"wholly on the kept side gains its mirror image", 40, 1, 2},
        {"wholly on the dropped side disappears", 160, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Page page;
        CQV_MivoObject* circle = page.Add(Circle(c.cx, 96, 20));
        CQV_MivoObjectUtilsSymmetricalMirror mirror;
        mirror.AddObject(circle, 0);
        // nMode keeps its default here, and the expectations below rely on that default keeping
        // the left side.
        QV_SYMMETRIC_MIRROR_SETTINGS s;
        EXPECT_EQ(mirror.Mirror(1, -2, 1, 4, s), 0);
        ASSERT_EQ(page.root->m_Children.size(), c.objects);
        // The dropped circle leaves the page empty, so there is no first child to look at. The
        // kept one spans x 20 to 60 and gains an image from 132 to 172, as a second sub-path of
        // the same object.
        if (c.objects) {
            CQV_MivoObject* o = page.root->m_Children[0];
            EXPECT_EQ(o->m_PathList.GetSubPathCount(), static_cast<int64_t>(c.subPaths));
            EXPECT_LT(Asymmetry(o, true, 96), 1e-6);
        }
    }
}

TEST(SymmetricMirror, OpenLineCrossingOnceJoinsWithItsMirror)
{
    Page page;
    auto* line = new CQV_MivoObjectShape();
    // The line meets x = 96 at about y = 68.4. The part from (10, 50) to there is kept, and its
    // reflection carries on to (182, 50).
    line->m_PathList.MoveTo(2, 10, 50);
    line->m_PathList.LineTo(150, 80);
    line->m_PathList.EndPath(0);
    line->m_PathList.RecomputeBounds();
    line->OnPathsChanged();
    page.Add(line);
    CQV_MivoObjectUtilsSymmetricalMirror mirror;
    mirror.AddObject(line, 0);
    QV_SYMMETRIC_MIRROR_SETTINGS s;
    EXPECT_EQ(mirror.Mirror(1, -2, 1, 4, s), 1);
    ASSERT_EQ(page.root->m_Children.size(), 1u);
    CQV_MivoObject* o = page.root->m_Children[0];
    ASSERT_EQ(o->m_PathList.GetSubPathCount(), 1);
    const CQV_MivoSubPath* sp = o->m_PathList.GetSubPath(0);
    EXPECT_FALSE(sp->IsClosed());
    // Two points that mirror each other about 96 have x values adding up to 192, here 10 + 182.
    // Using the sum makes the check independent of the direction in which the joined path runs.
    EXPECT_NEAR(sp->GetFirstPoint()->x + sp->GetLastPoint()->x, 192, 1e-9);
    EXPECT_LT(Asymmetry(o, true, 96), 1e-6);
}

TEST(SymmetricMirror, CentreLineMakesANamedGroup)
{
    Page page;
    CQV_MivoObject* circle = page.Add(Circle(100, 96, 40, "Disc"));
    CQV_MivoObjectUtilsSymmetricalMirror mirror;
    mirror.AddObject(circle, 0);
    QV_SYMMETRIC_MIRROR_SETTINGS s;
    // With the centre line on, the page holds a group instead of the bare outline. The group takes
    // over the name of the shape; its first child is the mirrored shape and its second the line.
    s.bCentreLine = 1;
    EXPECT_EQ(mirror.Mirror(1, -2, 1, 4, s), 1);
    ASSERT_EQ(page.root->m_Children.size(), 1u);
    CQV_MivoObject* g = page.root->m_Children[0];
    EXPECT_STREQ(g->m_Name.GetString(), "Disc");
    ASSERT_EQ(g->m_Children.size(), 2u);
    EXPECT_STREQ(g->m_Children[1]->m_Name.GetString(), "center");
    const CQV_MivoSubPath* l = g->m_Children[1]->m_PathList.GetSubPath(0);
    EXPECT_DOUBLE_EQ(l->GetFirstPoint()->x, 96);
    EXPECT_DOUBLE_EQ(l->GetLastPoint()->x, 96);
}

// Shapes whose tips lie on the mirror line, as the weeding box's lines used to start on an
// outline there: every mirrored shape gets its centre line, running inside the result
// from one end of the axis to the other.
TEST(SymmetricMirror, CentreLineOfShapesWithTipsOnTheLine)
{
    // The casts matter: a lambda converts only to a function pointer with its own return type, and
    // the table's make field wants one returning CQV_MivoObject*. The unary plus in the table
    // performs that conversion.
    auto heart = [] { return static_cast<CQV_MivoObject*>(Heart(true)); };
    auto heartFromTheDip = [] { return static_cast<CQV_MivoObject*>(Heart(false)); };
    auto diamond = [] {
        // Two tips lie on x = 144 and the other two on y = 144, so both line directions pass
        // through nodes. The diamond is already symmetric about both, so its cases depend mainly
        // on the centre line checks.
        return static_cast<CQV_MivoObject*>(PolygonShape({{96, 144}, {144, 96}, {192, 144}, {144, 192}}, "Diamond"));
    };
    auto lopsided = [] {  // a diamond with its top tip on the line and the rest to one side
        // The points (144, 96) and (144, 192) are on the line, while the sides reach 44 units to
        // the left and 56 to the right. The result is therefore 88 units wide when the left is
        // kept and 112 when the right is.
        return static_cast<CQV_MivoObject*>(PolygonShape({{144, 96}, {200, 150}, {144, 192}, {100, 150}}, "Kite"));
    };
    struct Case {
        const char* name;
        CQV_MivoObject* (*make)();
        int mode;
        double from, to;  // where the centre line must run along the axis, units
    } cases[] = {
        {"heart keep left", +heart, 0, 120, 216},   {"heart keep right", +heart, 1, 120, 216},
        {"heart from its dip, keep left", +heartFromTheDip, 0, 120, 216},
        {"heart from its dip, keep right", +heartFromTheDip, 1, 120, 216},
        {"diamond keep left", +diamond, 0, 96, 192}, {"diamond keep right", +diamond, 1, 96, 192},
        {"diamond keep above", +diamond, 2, 96, 192}, {"diamond keep below", +diamond, 3, 96, 192},
        {"kite keep left", +lopsided, 0, 96, 192},  {"kite keep right", +lopsided, 1, 96, 192},
    };
    for (const Case& c : cases) {
        Page page;
        page.Add(c.make());
        CQV_MivoObjectUtilsSymmetricalMirror mirror;
        mirror.AddObject(page.root->m_Children[0], 0);
        QV_SYMMETRIC_MIRROR_SETTINGS s;
        s.nMode = c.mode;
        s.bCentreLine = 1;
        const bool vertical = c.mode < 2;
        // The line through x = 1.5 in (vertical) or y = 1.5 in (horizontal).
        const int64_t cut = vertical ? mirror.Mirror(1.5, -2, 1.5, 4, s) : mirror.Mirror(-2, 1.5, 4, 1.5, s);
        EXPECT_GE(cut, 1) << c.name;
        ASSERT_EQ(page.root->m_Children.size(), 1u) << c.name;
        CQV_MivoObject* g = page.root->m_Children[0];
        ASSERT_EQ(g->m_Children.size(), 2u) << c.name << ": no centre line";
        CQV_MivoObject* line = g->m_Children[1];
        EXPECT_STREQ(line->m_Name.GetString(), "center") << c.name;
        // The centre line may come in several pieces, drawn in either direction, so the extremes
        // take both ends of each piece. If there were no piece, lo and hi would keep their start
        // values and fail the checks.
        double lo = 1e300, hi = -1e300, length = 0;
        for (const CQV_MivoSubPath* sp : line->m_PathList.SubPaths()) {
            const CQV_MivoPoint* a = sp->GetFirstPoint();
            const CQV_MivoPoint* b = sp->GetLastPoint();
            EXPECT_NEAR(vertical ? a->x : a->y, 144, 1e-9) << c.name;
            EXPECT_NEAR(vertical ? b->x : b->y, 144, 1e-9) << c.name;
            const double u = vertical ? a->y : a->x, v = vertical ? b->y : b->x;
            lo = std::min({lo, u, v});
            hi = std::max({hi, u, v});
            length += std::fabs(v - u);
        }
        EXPECT_NEAR(lo, c.from, 0.5) << c.name;
        EXPECT_NEAR(hi, c.to, 0.5) << c.name;
        // The extremes alone would miss a gap or a doubled piece. Pieces from 120 to 150 and 170
        // to 216 have the right ends for the heart, but add up to 76 instead of 96.
        EXPECT_NEAR(length, c.to - c.from, 1.0) << c.name;
        EXPECT_LT(Asymmetry(g->m_Children[0], vertical, 144), 0.5) << c.name;
    }
}

// Keeping the side where an object has nothing (it lies wholly on the other side, or
// only touches the line from there) takes the object off the page, no empty or
// zero-area object left; an object on the kept side stays whole with its mirror.
TEST(SymmetricMirror, KeepingTheEmptySideRemovesTheObject)
{
    for (bool touching : {false, true}) {
        SCOPED_TRACE(touching ? "touching the line" : "beyond the line");
        Page page;
        // When touching, the rectangle's left edge runs exactly along the line at 96 and its whole
        // area lies on the dropped side.
        page.Add(Rect(touching ? 96 : 150, 20, 200, 80, "right"));
        CQV_MivoObject* left = page.Add(Rect(20, 20, 60, 80, "left"));
        CQV_MivoObjectUtilsSymmetricalMirror mirror;
        // The loop runs over a copy of the child list, so it does not depend on that list staying
        // unchanged during AddObject.
        for (CQV_MivoObject* o : std::vector<CQV_MivoObject*>(page.root->m_Children))
            mirror.AddObject(o, 0);
        QV_SYMMETRIC_MIRROR_SETTINGS s;
        s.nMode = 0;  // keep left of x = 1 in
        mirror.Mirror(1, -2, 1, 4, s);
        ASSERT_EQ(page.root->m_Children.size(), 1u);
        const CQV_MivoObject* kept = page.root->m_Children[0];
        // The pointer is compared, not just the shape: the mirrored result stays in the object
        // that was added.
        EXPECT_EQ(kept, left);
        double area = 0;
        // Absolute areas are summed because a reflected outline may wind the other way, and signed
        // areas of 2400 and -2400 would cancel out.
        for (const CQV_MivoSubPath* sp : kept->m_PathList.SubPaths())
            area += std::fabs(SignedArea(sp));
        EXPECT_NEAR(area, 2 * 40 * 60, 1);  // the square and its mirror image
    }
}

// A side the window does not offer changes nothing.
TEST(SymmetricMirror, ModeOutsideTheWindowsChangesNothing)
{
    // -1 and 4 are the nearest values outside the valid range 0 to 3.
    for (int32_t mode : {-1, 4, 1000}) {
        SCOPED_TRACE(mode);
        Page page;
        CQV_MivoObject* square = page.Add(Rect(20, 20, 150, 80, "square"));
        CQV_MivoObjectUtilsSymmetricalMirror mirror;
        mirror.AddObject(square, 0);
        QV_SYMMETRIC_MIRROR_SETTINGS s;
        s.nMode = mode;
        EXPECT_EQ(mirror.Mirror(1, -2, 1, 4, s), 0);
        ASSERT_EQ(page.root->m_Children.size(), 1u);
        EXPECT_EQ(page.root->m_Children[0], square);
        // The square crosses the line at 96, so a cut would show in its area: 7800 untouched,
        // against 9120 with the left side mirrored or 6480 with the right.
        EXPECT_NEAR(std::fabs(SignedArea(square->m_PathList.SubPaths().front())), 130 * 60, 1e-6);
    }
}

}  // namespace
