/*
 * Checks the outlines that SimplifySubPaths builds from a source shape, first on small cases with
 * known answers and then on curved and dense shapes judged by Shapely. For the latter, the source
 * and the result are sampled into points and written to a text file, which a Python script reads;
 * its exit status is the verdict. The last test picks between the current and the saved node
 * positions, which has to be done before simplifying.
 */
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/document/CQV_MivoObjectLivarot.h"
#include "MivoTestShapes_p.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestTempDir.h"
#include "app/document/CQV_MivoSubPath.h"

// Even at tolerance 0 the straight sides have to come back as anchors alone, without control
// points, and the bounds may move by at most half a unit.
TEST(LivarotShape, SquareComesBackAsLines)
{
    std::unique_ptr<CQV_MivoObjectShape> square(Mivo_TestSquare(0, 0, 100, 100));
    CQV_MivoObjectLivarot simple;
    ASSERT_TRUE(simple.SimplifySubPaths(square.get(), 0));
    ASSERT_EQ(simple.GetSubPathCount(), 1);
    const CQV_MivoSubPath* sp = simple.m_PathList.GetSubPath(0);
    for (const CQV_MivoPoint* p : sp->m_Points)
        EXPECT_TRUE(p->IsAnchor());
    EXPECT_NEAR(sp->m_ControlBounds.right, 100, 0.5);
    EXPECT_NEAR(sp->m_ControlBounds.bottom, 100, 0.5);
    EXPECT_EQ(simple.m_Type, kMivoTypeShape);
}

TEST(LivarotShape, CubicOnItsChordBecomesALine)
{
    CQV_MivoObjectShape source;
    source.m_PathList.MoveTo(0, 0, 0);
    // Both control points lie on the straight line from (0, 0) to (90, 0), so the curve is that
    // line and can lose its controls without any error.
    source.m_PathList.CurveTo(30, 0, 60, 0, 90, 0);
    source.m_PathList.EndPath(0);
    CQV_MivoObjectLivarot simple;
    simple.SimplifySubPaths(&source, 0.5);
    ASSERT_EQ(simple.GetSubPathCount(), 1);
    for (const CQV_MivoPoint* p : simple.m_PathList.GetSubPath(0)->m_Points)
        EXPECT_TRUE(p->IsAnchor());
}

// A sub-path with m_State 2 in a shape with m_Style 2 is dropped. The call still returns true, so
// an empty result does not mean failure.
TEST(LivarotShape, EnclosedPathOfABlackoutIsLeftOut)
{
    std::unique_ptr<CQV_MivoObjectShape> square(Mivo_TestSquare(0, 0, 10, 10));
    square->m_PathList.GetSubPath(0)->m_State = 2;
    square->m_Style = 2;
    CQV_MivoObjectLivarot simple;
    EXPECT_TRUE(simple.SimplifySubPaths(square.get(), 1));
    EXPECT_EQ(simple.GetSubPathCount(), 0);
}

// ---------------------------------------------------------------- against Shapely

namespace {

using Pt = CQV_Point<double>;

// Dense samples of one sub-path: anchors as they stand, each cubic at 256 steps (so that
// the chords lose less area than the band the check allows).
std::vector<Pt> Sample(const CQV_MivoSubPath* sp, std::vector<Pt>* nodes = nullptr)
{
    std::vector<Pt> out;
    const std::vector<CQV_MivoPoint*>& p = sp->m_Points;
    for (size_t i = 0; i < p.size();) {
        // An anchor stands alone, while a control point opens a group of control, control, anchor.
        // With fewer than three points left the point is taken as it is, which keeps the reads at
        // i + 1 and i + 2 in range.
        if (p[i]->IsAnchor() || i + 2 >= p.size()) {
            out.push_back({p[i]->x, p[i]->y});
            if (nodes)
                nodes->push_back(out.back());
            ++i;
            continue;
        }
        // The curve starts at the last point already sampled, so a sub-path has to begin with an
        // anchor; otherwise out would be empty here.
        const Pt a = out.back(), b{p[i]->x, p[i]->y}, c{p[i + 1]->x, p[i + 1]->y}, d{p[i + 2]->x, p[i + 2]->y};
        // Starts at 1 because the point for t = 0 is already there, and ends at t = 1, which is
        // the end anchor. A move and four cubics thus give 1 + 4 * 256 = 1025 samples and 5 nodes.
        for (int k = 1; k <= 256; ++k) {
            const double t = k / 256.0, u = 1 - t;
            out.push_back({u * u * u * a.x + 3 * u * u * t * b.x + 3 * u * t * t * c.x + t * t * t * d.x,
                           u * u * u * a.y + 3 * u * u * t * b.y + 3 * u * t * t * c.y + t * t * t * d.y});
        }
        if (nodes)
            nodes->push_back(d);
        i += 3;
    }
    return out;
}

// Writes one line: the tag, then x and y in turn. The number of digits comes from the precision
// set on the stream by the caller.
void WriteLine(std::ofstream& f, const char* tag, const std::vector<Pt>& pts)
{
    f << tag;
    for (const Pt& p : pts)
        f << ' ' << p.x << ' ' << p.y;
    f << '\n';
}

std::unique_ptr<CQV_MivoObjectShape> Circle(double cx, double cy, double r)
{
    // The usual factor for a quarter circle drawn as one cubic, 4/3 * (sqrt(2) - 1). For a radius
    // of 150 the controls sit about 82.84 from the anchors along the tangents.
    const double k = 0.5522847498 * r;
    auto s = std::make_unique<CQV_MivoObjectShape>();
    s->m_PathList.MoveTo(0, cx + r, cy);
    s->m_PathList.CurveTo(cx + r, cy + k, cx + k, cy + r, cx, cy + r);
    s->m_PathList.CurveTo(cx - k, cy + r, cx - r, cy + k, cx - r, cy);
    s->m_PathList.CurveTo(cx - r, cy - k, cx - k, cy - r, cx, cy - r);
    s->m_PathList.CurveTo(cx + k, cy - r, cx + r, cy - k, cx + r, cy);
    s->m_PathList.EndPath(1);
    return s;
}

// Four sides joined by quarter circles built as in Circle. With the values used below, the first
// corner runs from (370, 20) to (410, 60) with controls near (392.09, 20) and (410, 37.91). The
// radius must not exceed half the shorter side, or the straight parts would run backwards.
std::unique_ptr<CQV_MivoObjectShape> RoundedRect(double l, double t, double r, double b, double rad)
{
    const double k = 0.5522847498 * rad;
    auto s = std::make_unique<CQV_MivoObjectShape>();
    auto& pl = s->m_PathList;
    pl.MoveTo(0, l + rad, t);
    pl.LineTo(r - rad, t);
    pl.CurveTo(r - rad + k, t, r, t + rad - k, r, t + rad);
    pl.LineTo(r, b - rad);
    pl.CurveTo(r, b - rad + k, r - rad + k, b, r - rad, b);
    pl.LineTo(l + rad, b);
    pl.CurveTo(l + rad - k, b, l, b - rad + k, l, b - rad);
    pl.LineTo(l, t + rad);
    pl.CurveTo(l, t + rad - k, l + rad - k, t, l + rad, t);
    pl.EndPath(1);
    return s;
}

std::vector<Pt> Ring(int n, double cx, double cy, const std::function<double(double)>& radius)
{
    std::vector<Pt> pts;
    for (int i = 0; i <= n; ++i) {
        // Gives n + 1 points; i % n takes the last one back to angle 0, so it equals the first
        // exactly and the ring closes without a rounding gap. n must be above zero.
        const double a = 2 * M_PI * (i % n) / n;
        pts.push_back({cx + radius(a) * std::cos(a), cy + radius(a) * std::sin(a)});
    }
    return pts;
}

}  // namespace

// The simplified outline of curved and dense closed shapes keeps their area, stays valid
// and keeps its nodes on the source, judged by Shapely next to its own simplification.
TEST(LivarotShape, SimplifiedOutlinesAgreeWithShapely)
{
    struct Case {
        const char* name;
        std::unique_ptr<CQV_MivoObjectShape> shape;
    };
    std::vector<Case> cases;
    cases.push_back({"circle of four cubics", Circle(200, 200, 150)});
    cases.push_back({"rounded rectangle", RoundedRect(10, 20, 410, 220, 40)});
    cases.push_back({"star of ten corners",
                     Mivo_TestPolylines({Ring(10, 200, 200, [](double a) {
                                            // For ten points the angle is 2 * pi * i / 10, so a *
                                            // 5 / pi is i again, and lround removes the rounding
                                            // error. Even corners get radius 150 and odd ones 60.
                                            return std::lround(a * 5 / M_PI) % 2 ? 60.0 : 150.0;
                                        })},
                                        true)});
    // 720 points lie half a degree apart, on a radius that swings between 130 and 170 six times
    // around.
    cases.push_back({"dense wavy ring", Mivo_TestPolylines({Ring(720, 300, 300, [](double a) {
                                                              return 150 + 20 * std::sin(6 * a);
                                                          })},
                                                          true)});
    mivora_test::TempDir dir;
    const std::string file = dir.File("outlines.txt");
    std::ofstream f(file);
    // The default of six significant digits would round the coordinates and could blur the small
    // deviations being judged.
    f.precision(10);
    int written = 0;
    for (const Case& c : cases) {
        for (double tol : {0.25, 1.0, 3.0}) {
            CQV_MivoObjectLivarot simple;
            ASSERT_TRUE(simple.SimplifySubPaths(c.shape.get(), tol)) << c.name;
            ASSERT_EQ(simple.GetSubPathCount(), 1) << c.name;
            std::vector<Pt> nodes;
            std::vector<Pt> out = Sample(simple.m_PathList.GetSubPath(0), &nodes);
            EXPECT_TRUE(simple.m_PathList.GetSubPath(0)->IsClosed()) << c.name;
            f << "case " << c.name << "\ntol " << tol << '\n';
            WriteLine(f, "in", Sample(c.shape->m_PathList.GetSubPath(0)));
            WriteLine(f, "out", out);
            WriteLine(f, "nodes", nodes);
            ++written;
        }
    }
    // The file has to be closed before the script starts, or its last lines could still sit in the
    // buffer.
    f.close();
    // Four shapes at three tolerances make 12 records, so the script cannot pass on a file that is
    // short of cases.
    ASSERT_EQ(written, 12);
    const std::string command = std::string("/usr/bin/python3 '") +
                                MivoraTestPath("tests/app/document/check_simplified_outlines.py") + "' '" + file + "'";
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not the exit code, so it has to be taken apart with these
    // macros. This check fails if the command was ended by a signal or could not be started.
    ASSERT_TRUE(WIFEXITED(status));
    // The script uses 77 to say that Shapely is missing, which skips the test. A missing
    // interpreter makes the shell return 127 and counts as a failure below.
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "python3-shapely is not installed";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// With saved positions the outline comes from the nodes' saved places (the perspective
// effect moves the current ones), and a tiny cubic there is left out.
TEST(LivarotShape, SavedPositionsAreTheOnesSimplified)
{
    CQV_MivoObjectShape source;
    source.m_PathList.MoveTo(0, 10, 10);
    source.m_PathList.CurveTo(10.02, 10.01, 10.04, 10.03, 10.05, 10.05);  // within 0.1 of its end
    source.m_PathList.LineTo(110, 10);
    source.m_PathList.LineTo(110, 110);
    source.m_PathList.LineTo(10, 110);
    source.m_PathList.EndPath(1);
    // Has to come before the loop that moves the points, so that the saved places are the
    // unshifted ones.
    source.m_PathList.SavePositions();
    for (CQV_MivoPoint* p : source.m_PathList.GetSubPath(0)->m_Points) {
        p->x += 300;
        p->y += 300;
    }
    for (bool saved : {true, false}) {
        SCOPED_TRACE(saved);
        CQV_MivoObjectLivarot simple;
        // Set before SimplifySubPaths, which reads the positions while it builds the outline.
        simple.SetUseSavedPositions(saved);
        ASSERT_TRUE(simple.SimplifySubPaths(&source, 0.5));
        ASSERT_EQ(simple.GetSubPathCount(), 1);
        const CQV_MivoSubPath* sp = simple.m_PathList.GetSubPath(0);
        // The saved outline spans 10 to 110, the current one 310 to 410, so the bounds show which
        // set of positions was used.
        const double shift = saved ? 0 : 300;
        EXPECT_NEAR(sp->m_ControlBounds.left, 10 + shift, 0.5);
        EXPECT_NEAR(sp->m_ControlBounds.right, 110 + shift, 0.5);
        EXPECT_NEAR(sp->m_ControlBounds.bottom, 110 + shift, 0.5);
        // Left out, the tiny cubic leaves only lines; kept, it comes back as a curve.
        int controls = 0;
        for (const CQV_MivoPoint* p : sp->m_Points)
            controls += p->IsAnchor() ? 0 : 1;
        if (saved)
            EXPECT_EQ(controls, 0);
        else
            EXPECT_GT(controls, 0);
    }
}
