/*
 * Builds line-fill hatches over simple outlines and checks their lines by geometry, by direction
 * and by count. Outlines go in as rings of points, BuildCompanion or BuildHatch turns them into a
 * companion, and Segments reads the open paths back as directed lines. One test writes outlines
 * and lines to a text file and lets a Python script judge them; the others check the result in
 * place. BuildCompanion also changes the stroke and fill of the object it is given, so tests make
 * a fresh shape wherever that matters. The last test goes through the global builder hook and
 * clears it at the end.
 */
#include "app/operations/CQV_MivoLineFill.h"

#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/document/CQV_MivoEffectSettings.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPathList.h"
#include "app/operations/CQV_MivoObjectUtilsHooks.h"
#include "tests/app/operations/OpsTestUtil.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestTempDir.h"

namespace {

using Ring = std::vector<CQV_Point<double>>;

// The flag only flips the sign of the angle, so two calls with different flags give rings that run
// opposite ways. The ring cases use this to wind the hole against the outer edge.
Ring Regular(double cx, double cy, double r, int n, bool clockwise)
{
    Ring out;
    for (int i = 0; i < n; ++i) {
        const double a = (clockwise ? -1 : 1) * 2 * std::numbers::pi * i / n;
        out.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return out;
}

// Even points lie on the outer radius and odd ones on the inner. The start at -90 degrees puts the
// first spike at the top, as y points down; five spikes give ten points, 36 degrees apart.
Ring Star(double cx, double cy, double outer, double inner, int spikes)
{
    Ring out;
    for (int i = 0; i < 2 * spikes; ++i) {
        const double a = std::numbers::pi * i / spikes - std::numbers::pi / 2;
        const double r = i % 2 ? inner : outer;
        out.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return out;
}

std::unique_ptr<CQV_MivoObjectShape> Shape(const std::vector<Ring>& rings)
{
    return opstest::ShapeFromRings(rings);
}

// The order of a and b is kept from the path, because the alternating-lines test reads the
// direction of travel from it.
struct Segment {
    CQV_Point<double> a, b;
};

std::vector<Segment> Segments(const CQV_MivoObject* companion)
{
    std::vector<Segment> out;
    for (const CQV_MivoSubPath* sp : companion->m_PathList.SubPaths()) {
        // Hatch lines are open paths and outlines are closed ones, so skipping closed paths leaves
        // a kept outline out of the lines.
        if (sp->IsClosed())
            continue;
        const std::vector<CQV_MivoPoint*>& p = sp->m_Points;
        // A path of k points gives k - 1 segments. Starting at 1 means that an empty or
        // single-point path gives none.
        for (size_t i = 1; i < p.size(); ++i)
            out.push_back({{p[i - 1]->x, p[i - 1]->y}, {p[i]->x, p[i]->y}});
    }
    return out;
}

// Direction of a segment in degrees, 0 to 180, with y pointing down the page; the
// clipper's integer grid turns short clipped pieces by a few thousandths of a degree.
double Direction(const Segment& s)
{
    // The y difference is negated so that angles grow anticlockwise on the page. From (0, 0) to
    // (10, -10) gives 45 degrees; the same line drawn backwards gives -135, which the loop below
    // turns into 45 too.
    double d = std::atan2(-(s.b.y - s.a.y), s.b.x - s.a.x) * 180.0 / std::numbers::pi;
    while (d < 0)
        d += 180.0;
    // The small margin folds a value such as 179.9999999 to just under 0, so a level line that is
    // off by rounding isn't reported near 180.
    while (d >= 180.0 - 1e-6)
        d -= 180.0;
    return d;
}

// The outline is left out by default, so closed paths appear only in tests that turn m_KeepOutline
// on.
CQV_MivoLineFillSettings Fill(double spacing, double angle, int64_t crosshatch)
{
    CQV_MivoLineFillSettings s;
    s.m_Spacing = spacing;
    s.m_Angle = angle;
    s.m_Crosshatch = crosshatch;
    s.m_Alternate = true;
    s.m_KeepOutline = false;
    return s;
}

struct HatchCase {
    const char* name;
    std::vector<Ring> rings;
    double spacing, angle;
    int64_t crosshatch;
};

TEST(LineFillCompanion, MatchesShapely)
{
    const Ring square = {{100, 100}, {400, 100}, {400, 250}, {100, 250}};
    // The crosshatch number counts the extra directions: 0 hatches one way, 1 two ways and 2 three
    // ways. The ring and the star make lines break into several pieces, at the hole and between
    // the spikes.
    const HatchCase cases[] = {
        {"rectangle", {square}, 0.05, 0, 0},
        {"rectangle at 30 crosshatched", {square}, 0.1, 30, 1},
        {"ring", {Regular(300, 300, 200, 64, false), Regular(300, 300, 90, 64, true)}, 0.08, 45, 0},
        {"ring crosshatched three ways", {Regular(300, 300, 200, 64, false), Regular(300, 300, 90, 64, true)}, 0.2,
         10, 2},
        {"star", {Star(500, 400, 250, 100, 5)}, 0.05, 17, 0},
        {"star crosshatched", {Star(500, 400, 250, 100, 5)}, 0.12, 75, 1},
    };
    mivora_test::TempDir dir;
    const std::string file = dir.File("hatch.txt");
    std::ofstream f(file);
    for (const HatchCase& c : cases) {
        auto shape = Shape(c.rings);
        std::unique_ptr<CQV_MivoObject> companion(BuildCompanion(Fill(c.spacing, c.angle, c.crosshatch), shape.get()));
        ASSERT_NE(companion, nullptr) << c.name;
        f << "case " << c.name << "\nfill " << c.spacing << ' ' << c.angle << ' ' << c.crosshatch << '\n';
        // The precision stays set for the rest of the stream. The short spacing and angle values
        // fit the default six digits, but clipped coordinates need more.
        f.precision(12);
        for (const Ring& r : c.rings) {
            f << "ring";
            for (const auto& p : r)
                f << ' ' << p.x << ' ' << p.y;
            f << '\n';
        }
        for (const Segment& s : Segments(companion.get()))
            f << "seg " << s.a.x << ' ' << s.a.y << ' ' << s.b.x << ' ' << s.b.y << '\n';
        f << "end\n";
    }
    // The script reads the file from another process, so the buffered lines must be on disk before
    // it starts.
    f.close();
    const std::string command =
        std::string("/usr/bin/python3 '") + MivoraTestPath("tests/app/operations/check_line_fill.py") + "' '" + file + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "python3-shapely is not installed";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(LineFillCompanion, CrosshatchOneAtThirtyGivesThirtyAndOneHundredTwenty)
{
    auto shape = Shape({{{0, 0}, {480, 0}, {480, 480}, {0, 480}}});
    std::unique_ptr<CQV_MivoObject> companion(BuildCompanion(Fill(0.25, 30, 1), shape.get()));
    ASSERT_NE(companion, nullptr);
    int at30 = 0, at120 = 0;
    for (const Segment& s : Segments(companion.get())) {
        const double d = Direction(s);
        // The tolerance of 0.05 degrees leaves room for the slight turn that clipping gives short
        // pieces, yet is far too small to confuse the two directions. A line at any other angle
        // fails the test.
        if (std::fabs(d - 30) < 0.05)
            ++at30;
        else if (std::fabs(d - 120) < 0.05)
            ++at120;
        else
            ADD_FAILURE() << "a line at " << d << " degrees";
    }
    EXPECT_GT(at30, 5);
    EXPECT_GT(at120, 5);
}

TEST(LineFillCompanion, AlternateLinesRunBothWays)
{
    // A square without holes cuts each hatch line to a single piece, so the number of segments
    // each way is the number of lines drawn each way.
    auto shape = Shape({{{0, 0}, {480, 0}, {480, 480}, {0, 480}}});
    for (bool alternate : {true, false}) {
        CQV_MivoLineFillSettings settings = Fill(0.25, 0, 0);
        settings.m_Alternate = alternate;
        std::unique_ptr<CQV_MivoObjectShape> hatch(BuildHatch(settings, shape.get(), 0));
        ASSERT_NE(hatch, nullptr);
        int rightward = 0, leftward = 0;
        // The angle is 0, so lines run level and the sign of the x difference alone gives the
        // direction.
        for (const Segment& s : Segments(hatch.get()))
            (s.b.x > s.a.x ? rightward : leftward)++;
        if (alternate) {
            EXPECT_GT(rightward, 5);
            // Strict alternation can leave one line over when the number of lines is odd, hence a
            // difference of up to 1.
            EXPECT_LE(std::abs(rightward - leftward), 1);
        } else {
            // The product is 0 only if one of the counts is 0, so the lines may all run either
            // way, but not both ways.
            EXPECT_EQ(leftward * rightward, 0) << "all lines run one way";
        }
    }
}

// BuildCompanion changes the source object, not just its result: the stroke is switched on in the
// fill's colour and the fill is switched off. The companion takes the same stroke colour, so the
// hatch stays visible in the colour the object had.
TEST(LineFillCompanion, FilledObjectWithoutStrokeIsStrokedInItsFillColour)
{
    auto shape = Shape({{{0, 0}, {200, 0}, {200, 100}, {0, 100}}});
    const CQV_Color red(0.8, 0.1, 0.2);
    shape->SetFillType(1);
    shape->SetFillColor(red);
    shape->SetStrokeType(0);
    std::unique_ptr<CQV_MivoObject> companion(BuildCompanion(Fill(0.05, 0, 0), shape.get()));
    ASSERT_NE(companion, nullptr);
    EXPECT_EQ(shape->m_StrokeType, 1);
    EXPECT_EQ(shape->m_StrokeColor, red);
    EXPECT_EQ(shape->m_FillType, 0);
    EXPECT_EQ(companion->m_StrokeColor, red);
    EXPECT_EQ(companion->m_pSelectionSource, shape.get());
}

TEST(LineFillCompanion, KeepOutlineAddsTheObjectsOutline)
{
    auto shape = Shape({{{0, 0}, {200, 0}, {200, 100}, {0, 100}}});
    CQV_MivoLineFillSettings settings = Fill(0.05, 0, 0);
    settings.m_KeepOutline = true;
    std::unique_ptr<CQV_MivoObject> companion(BuildCompanion(settings, shape.get()));
    ASSERT_NE(companion, nullptr);
    int closed = 0;
    for (const CQV_MivoSubPath* sp : companion->m_PathList.SubPaths())
        closed += sp->IsClosed() ? 1 : 0;
    EXPECT_EQ(closed, 1);
}

// A spacing of 0 or 1e-9 from a project file hatched forever or ran out of memory;
// such settings and absurd crosshatch counts build nothing and leave the object alone.
TEST(LineFillCompanion, SettingsThatBuildNothing)
{
    struct Case {
        const char* name;
        double spacing;
        int64_t crosshatch;
    };
    const Case cases[] = {
        {"spacing 0", 0.0, 0},
        {"negative spacing", -0.1, 0},
        {"spacing 1e-9", 1e-9, 0},
        {"spacing not a number", std::nan(""), 0},
        {"negative crosshatch", 0.05, -1},
        {"crosshatch of a trillion", 0.05, 1000000000000},
    };
    for (const Case& c : cases) {
        // Each case gets a new filled shape. A builder that switched the fill off before refusing
        // the settings would be caught by the fill check below, which a shape left over from an
        // earlier case could blur.
        auto shape = Shape({{{0, 0}, {200, 0}, {200, 100}, {0, 100}}});
        shape->SetFillType(1);
        std::unique_ptr<CQV_MivoObject> companion(BuildCompanion(Fill(c.spacing, 0, c.crosshatch), shape.get()));
        EXPECT_EQ(companion, nullptr) << c.name;
        EXPECT_EQ(shape->m_FillType, 1) << c.name;
    }
}

TEST(LineFillCompanion, SquareNarrowerThanOneStepGivesOneCentreLine)
{
    auto shape = Shape({{{0, 0}, {10, 0}, {10, 10}, {0, 10}}});
    std::unique_ptr<CQV_MivoObjectShape> hatch(BuildHatch(Fill(2.0, 0, 0), shape.get(), 0));
    ASSERT_NE(hatch, nullptr);
    const std::vector<Segment> segs = Segments(hatch.get());
    ASSERT_EQ(segs.size(), 1u);
    // The line lies at the square's top plus the truncated half of its side.
    const double side = std::hypot(10.0, 10.0) + 40.0;
    // The side is hypot(10, 10) + 40 = 54.14, and half of it is 27.07, truncated to 27. The line
    // therefore lies at 5 - 27.07 + 27 = 4.93, not at 5. The tolerance of 0.02 is small enough to
    // tell these apart.
    EXPECT_NEAR(segs[0].a.y, 5.0 - side / 2 + std::trunc(side / 2), 0.02);
}

TEST(LineFillCompanion, InstalledBuilderGivesObjectsTheirHatch)
{
    Mivo_InstallGeometryHooks();
    auto shape = Shape({{{0, 0}, {200, 0}, {200, 100}, {0, 100}}});
    const CQV_MivoLineFillSettings settings = Fill(0.05, 0, 0);
    shape->SetLineFill(&settings, true);
    ASSERT_NE(shape->m_pLineFill, nullptr);
    // Counted while the outline is off, as the reference for both passes of the loop below:
    // keeping the outline must not change the number of hatch lines.
    const size_t hatchLines = Segments(shape->m_pLineFill).size();
    EXPECT_GT(hatchLines, 5u);
    // What goes to the cutter: the hatch lines, and the object's outline once when the
    // fill keeps it. Fault pinned: the outline the mat does not show was cut as well.
    for (bool keep : {false, true}) {
        CQV_MivoLineFillSettings kept = settings;
        kept.m_KeepOutline = keep;
        shape->SetLineFill(&kept, true);
        CQV_MivoPathListReference output;
        shape->CollectOutputPaths(&output);
        size_t open = 0, closed = 0;
        for (const CQV_MivoSubPath* sp : output.SubPaths())
            (sp->IsClosed() ? closed : open)++;
        // Open paths are the hatch and closed ones the outline. Both the object and its companion
        // can supply the outline, so a count of 1 with keep on shows that it isn't sent twice, and
        // 0 with keep off that the object's own path is held back.
        EXPECT_EQ(open, hatchLines) << keep;
        EXPECT_EQ(closed, keep ? 1u : 0u) << keep;
    }
    // Clears the process-wide hook, so that tests run after this one don't build hatches through
    // it.
    g_MivoLineFillBuilder = nullptr;
}

}  // namespace
