// The nesting engine: its settings, part polygons, no-fit polygons, placement and the
// nest operation on pages, with the geometry judged by Shapely (check_nest.py).

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <numbers>
#include <sstream>
#include <thread>
#include <atomic>
#include <functional>
#include <map>
#include <random>
#include <set>

#include "OpsTestUtil.h"
#include "tests/support/TestPaths.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoPathList.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/operations/CQV_MivoNestPlacer.h"
#include "app/operations/CQV_MivoObjectUtilsClipper.h"
#include "app/operations/CQV_MivoObjectUtilsNest.h"
#include "app/operations/CQV_MivoObjectUtilsNest_ObjectClipper.h"
#include "app/operations/CQV_MivoObjectUtilsShapeCopy.h"

namespace {

using Part = CQV_MivoObjectUtilsNest_ObjectClipper;
using Pts = std::vector<CQV_Point<double>>;

using opstest::PolygonShape;

// An L: w x h with the top-right corner cut away by cw x ch.
Pts LPoints(double x, double y, double w, double h, double cw, double ch)
{
    // The points go round in one direction from (x, y). LPoints(0, 0, 60, 50, 30, 25) gives (0,
    // 0), (30, 0), (30, 25), (60, 25), (60, 50), (0, 50): an area of 3000 less 750.
    return {{x, y}, {x + w - cw, y}, {x + w - cw, y + ch}, {x + w, y + ch}, {x + w, y + h}, {x, y + h}};
}

// The caller owns the part. The build is checked with EXPECT because ASSERT cannot be used in a
// function that returns a value, so a failed build still hands back a part.
Part* PartFrom(CQV_MivoObject* object, double offset = 0)
{
    auto* p = new Part();
    EXPECT_TRUE(p->BuildFromObject(object, offset));
    return p;
}

// Fills the polygon directly, without BuildFromObject, so the points are exactly the ones given,
// with no offset and no flattening. The id is not set here: tests that go through the pair cache
// have to assign m_nId themselves.
Part* PartOfPoints(const Pts& pts)
{
    auto* p = new Part();
    // The points are pushed through m_pPolygon right after this, so AddPolygon has to come first.
    p->AddPolygon();
    for (const auto& q : pts)
        p->m_pPolygon->push_back(new QV_NEST_POINT{q.x, q.y, 0});
    return p;
}

// Each number is led by a space, so the result can be put straight behind a keyword such as "ring"
// or "poly" in the case text. The scale turns page units into inches where a case needs them, with
// 1 / 96.0.
std::string Flat(const Part* p, double scale = 1.0)
{
    std::ostringstream s;
    // The stream's default of six digits would print 1234.5678 as 1234.57, too coarse for the
    // tolerances the cases are judged with.
    s.precision(10);
    for (const QV_NEST_POINT* q : *p->m_pPolygon)
        s << ' ' << q->x * scale << ' ' << q->y * scale;
    return s.str();
}

std::string Flat(const Pts& pts, double scale = 1.0)
{
    std::ostringstream s;
    s.precision(10);
    for (const auto& q : pts)
        s << ' ' << q.x * scale << ' ' << q.y * scale;
    return s.str();
}

// Runs check_nest.py on the case text; skips when Shapely is missing.
void Judge(const std::string& cases, const char* tag)
{
    // The tag and the process id keep test processes running side by side from writing each
    // other's case file.
    const std::string file = ::testing::TempDir() + "nest_" + tag + "_" + std::to_string(getpid()) + ".txt";
    {
        // The inner block closes the stream, so the text is on disk before the script opens the
        // file.
        std::ofstream f(file);
        f << cases;
    }
    const std::string command = std::string("/usr/bin/python3 '") +
                                MivoraTestPath("tests/app/operations/check_nest.py") + "' '" + file + "'";
    // std::system returns a wait status and not the exit code, hence the WIFEXITED and WEXITSTATUS
    // macros. The script's exit code 77 means Shapely is missing, 0 means every case held.
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    // The skip returns from Judge only. Statements after the call in the test still run, so checks
    // that need no Shapely are still made.
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "python3-shapely is not installed";
    // A failing case file is kept and named in the message, so the script can be run on it again
    // by hand.
    EXPECT_EQ(WEXITSTATUS(status), 0) << "case file " << file;
    if (WEXITSTATUS(status) == 0)
        std::remove(file.c_str());
}

// ---------------------------------------------------------------- settings

TEST(NestSettings, DefaultsAndSetters)
{
    QV_NEST_SETTINGS s;
    EXPECT_EQ(s.nFitThreshold, 10);
    EXPECT_EQ(s.fSpacing, 0.1);
    EXPECT_EQ(s.nRotations, 4);
    EXPECT_EQ(s.nPopulationSize, 10);
    EXPECT_EQ(s.nMutationRate, 10);
    EXPECT_EQ(s.fCurveTolerance, 0.3);
    EXPECT_FALSE(s.bUngroup || s.bHoles || s.bConcave || s.bNewPage || s.bSelectionOnly);
    EXPECT_EQ(s.fBinWidth, 1.0);
    EXPECT_EQ(s.fBinHeight, 1.0);
    EXPECT_EQ(s.pSheetObject, nullptr);
    EXPECT_FALSE(s.bChanged);

    // One setter writes three fields: an accepted value goes to the fit threshold, the population
    // size and the mutation rate alike. A refused one, 101 or -1, leaves them at their default of
    // 10 and bChanged unset.
    struct Case {
        const char* name;
        int64_t value;
        bool accepted;
        int64_t expected;
    } cases[] = {{"25", 25, true, 25}, {"101", 101, false, 10}, {"-1", -1, false, 10}};
    for (const Case& c : cases) {
        QV_NEST_SETTINGS t;
        EXPECT_EQ(t.SetFitThreshold(c.value), c.accepted) << c.name;
        EXPECT_EQ(t.nFitThreshold, c.expected) << c.name;
        EXPECT_EQ(t.nPopulationSize, c.expected) << c.name;
        EXPECT_EQ(t.nMutationRate, c.expected) << c.name;
        EXPECT_EQ(bool(t.bChanged), c.accepted) << c.name;
    }
    QV_NEST_SETTINGS t;
    // Puts the population size out of step with the threshold, which is still 10. Setting 10 again
    // is no change of the threshold, so bChanged stays false, yet the population size goes back
    // from 3 to 10.
    t.nPopulationSize = 3;
    EXPECT_TRUE(t.SetFitThreshold(10));
    EXPECT_EQ(t.nPopulationSize, 10) << "the current value still rewrites the population size";
    EXPECT_FALSE(t.bChanged);
    // Zero is a valid spacing, parts may touch, but not a valid sheet width, which keeps its old
    // value when refused.
    EXPECT_TRUE(t.SetSpacing(0));
    EXPECT_EQ(t.fSpacing, 0);
    EXPECT_FALSE(t.SetBinWidth(0));
    EXPECT_EQ(t.fBinWidth, 1.0);
    // NaN compares false with any bound, so a range check that only looks for values outside the
    // limits would let it through.
    EXPECT_FALSE(t.SetSpacing(std::numeric_limits<double>::quiet_NaN()));
    // Beyond what the dialog allows the engine takes nothing either.
    const double inf = std::numeric_limits<double>::infinity();
    // The limit itself is accepted and one more is refused, which pins the bound as inclusive.
    EXPECT_TRUE(t.SetRotations(kQV_NestMaxRotations));
    for (int64_t bad : {int64_t(kQV_NestMaxRotations + 1), int64_t(1000000000), int64_t(-1)}) {
        EXPECT_FALSE(t.SetRotations(bad)) << bad;
        EXPECT_FALSE(t.SetPopulationSize(bad)) << bad;
        EXPECT_FALSE(t.SetMutationRate(bad)) << bad;
    }
    EXPECT_EQ(t.nRotations, kQV_NestMaxRotations);
    for (double bad : {inf, kQV_NestMaxLength + 1, 1e300}) {
        EXPECT_FALSE(t.SetSpacing(bad)) << bad;
        EXPECT_FALSE(t.SetBinWidth(bad)) << bad;
        EXPECT_FALSE(t.SetBinHeight(bad)) << bad;
    }
    // Still the 0 set further up: none of the refused values reached the field.
    EXPECT_EQ(t.fSpacing, 0);
    QV_NEST_SETTINGS f;
    f.SetUngroup(0);
    // The flags are stored as one byte, so 0x100 is cut to 0, equals the value already there and
    // must not count as a change.
    f.SetSelectionOnly(0x100);  // low byte 0: the current value
    EXPECT_FALSE(f.bChanged);
    f.SetHoles(1);
    EXPECT_TRUE(f.bChanged);
    EXPECT_EQ(f.bHoles, 1);
}

// ---------------------------------------------------------------- part polygon

TEST(NestPart, EdgeCases)
{
    std::unique_ptr<CQV_MivoObjectShape> rect(opstest::Rect(0, 0, 10, 5));
    std::unique_ptr<Part> r(PartFrom(rect.get()));
    EXPECT_EQ(r->GetPointCount(), 4);
    // The sign of GetArea tells the direction in which the outline runs, so the size is compared
    // through fabs.
    EXPECT_NEAR(std::fabs(r->GetArea()), 50, 1e-9);
    EXPECT_TRUE(r->IsRectangle());
    EXPECT_EQ(r->m_pSource, rect.get());

    // A ring gives its outer outline only.
    auto* ring = new CQV_MivoObjectShape();
    ring->m_PathList.AddRect(CQV_Rect<double>(0, 0, 40, 40));
    ring->m_PathList.AddRect(CQV_Rect<double>(10, 10, 30, 30));
    std::unique_ptr<CQV_MivoObject> ringOwner(ring);
    std::unique_ptr<Part> rp(PartFrom(ring));
    // 40 by 40 gives 1600. Were the 20 by 20 hole taken off, the area would be 1200.
    EXPECT_NEAR(std::fabs(rp->GetArea()), 1600, 1e-9);

    // Open paths only: no part, grown or not.
    auto* open = new CQV_MivoObjectShape();
    open->m_PathList.BeginPath();
    open->m_PathList.MoveTo(2, 0, 0);
    open->m_PathList.LineTo(50, 20);
    open->m_PathList.EndPath(0);
    std::unique_ptr<CQV_MivoObject> openOwner(open);
    Part o1, o2;
    EXPECT_FALSE(o1.BuildFromObject(open, 0));
    EXPECT_FALSE(o2.BuildFromObject(open, 0.1));

    // With two points there is no area: GetBounds reports zeros, while GetExtent still gives the
    // real span. The extent comes back as least x, greatest x, least y, greatest y, an order that
    // later tests rely on.
    std::unique_ptr<Part> two(PartOfPoints({{1, 2}, {5, 7}}));
    double a, b, c, d;
    two->GetBounds(a, b, c, d);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(d, 0);
    two->GetExtent(a, b, c, d);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 5);
    EXPECT_EQ(c, 2);
    EXPECT_EQ(d, 7);

    std::unique_ptr<Part> one(PartOfPoints({{1, 0}}));
    // A turn is about the origin: (x, y) goes to (x cos - y sin, x sin + y cos), so (1, 0) turned
    // by 90 becomes (0, 1). The copy remembers its angle in m_fRotation.
    std::unique_ptr<Part> turned(one->RotatedCopy(90));
    EXPECT_NEAR(turned->m_pPolygon->front()->x, 0, 1e-12);
    EXPECT_NEAR(turned->m_pPolygon->front()->y, 1, 1e-12);
    EXPECT_EQ(turned->m_fRotation, 90);

    std::unique_ptr<Part> moved(PartOfPoints({{0, 0}, {4, 0}, {4, 4}}));
    // Only the first vertex is moved. The other points stay, so this changes the polygon's form
    // and is no translation of the part.
    moved->MoveFirstPoint(1, 2);
    EXPECT_EQ(moved->m_pPolygon->at(0)->x, 1);
    EXPECT_EQ(moved->m_pPolygon->at(0)->y, 2);
    EXPECT_EQ(moved->m_pPolygon->at(1)->x, 4);
    EXPECT_EQ(moved->m_pPolygon->at(2)->y, 4);

    // A copy shares its source's points.
    std::unique_ptr<Part> copy(moved->Copy());
    // Written through the copy and read through the original: whoever marks or moves a point of
    // one part changes the other one too.
    copy->m_pPolygon->at(1)->tried = 1;
    EXPECT_EQ(moved->m_pPolygon->at(1)->tried, 1);
}

TEST(NestPart, DuplicateSubPathsAreLeftOutWhenSkipping)
{
    // The first two rectangles are the same and the third lies apart, so three closed paths mean
    // that nothing was skipped and two mean that the repeat was left out. Styles 2 and 3 skip
    // repeats even when the option is off.
    struct Case {
        const char* name;
        int style;
        bool skipOption;
        size_t closedPaths;
    } cases[] = {{"plain", 0, false, 3},
                 {"blackout", 2, false, 2},
                 {"shadow and blackout", 3, false, 2},
                 {"skip option", 0, true, 2}};
    for (const Case& c : cases) {
        CQV_MivoObjectShape shape;
        shape.m_PathList.AddRect(CQV_Rect<double>(0, 0, 100, 50));
        shape.m_PathList.AddRect(CQV_Rect<double>(0, 0, 100, 50));
        shape.m_PathList.AddRect(CQV_Rect<double>(200, 0, 300, 50));
        shape.RecomputeBounds();
        shape.m_Style = c.style;
        QV_CLIPPER_OPTIONS options;
        options.bSkipDuplicates = c.skipOption;
        Part part;
        ClipperLib::Paths closed, open;
        ASSERT_TRUE(part.ObjectToPaths(&shape, closed, open, options)) << c.name;
        EXPECT_EQ(closed.size(), c.closedPaths) << c.name;
        if (c.closedPaths == 2) {
            // The mark is on index 1, the second of the equal rectangles, so the first one is the
            // one that is kept. It is written to the shape itself and outlives the conversion.
            EXPECT_EQ(shape.m_PathList.GetSubPath(1)->m_State, 2) << c.name << ": the mark stays on the object";
        }
    }
}

TEST(NestPart, GrownOutlinesMatchShapelyBuffer)
{
    // Each part grows by half the spacing, so two neighbours that touch in grown form lie one full
    // spacing apart. In page units the half is 0.05 * 96 = 4.8.
    const double half = 0.05;  // inches: half the default spacing
    const double d = half * 96;
    struct Case {
        const char* name;
        CQV_MivoObjectShape* shape;
    } cases[] = {{"rectangle", opstest::Rect(10, 20, 110, 70)},
                 {"L", PolygonShape(LPoints(0, 0, 120, 90, 60, 45))},
                 {"circle", opstest::Circle(100, 100, 96)}};
    std::string text;
    for (const Case& c : cases) {
        std::unique_ptr<CQV_MivoObjectShape> owner(c.shape);
        std::unique_ptr<Part> p(PartFrom(c.shape, half));
        // The reference starts from the shape's own flattened outline, which the script grows by d
        // and compares with the part's polygon.
        Pts outline = opstest::Polygon(c.shape->m_PathList.SubPaths()[0]);
        text += std::string("buffer ") + c.name + " " + std::to_string(d) + "\npoly" + Flat(outline) + "\ngrown" +
                Flat(p.get()) + "\n";
    }
    Judge(text, "buffer");
}

// ---------------------------------------------------------------- no-fit polygons

TEST(NestNfp, KeysAndEdgeCases)
{
    // The key is plain text made of both ids, the inside flag and both angles. Angles are cut to
    // whole degrees, so 90.7 and 90.2 share one cache entry and a cached polygon cannot tell them
    // apart.
    EXPECT_EQ(Mivo_NestPairKey({-1, 3, 1, 0, 90}), "A:-1,B:3,inside:1,Arotation:0,Brotation:90");
    EXPECT_EQ(Mivo_NestPairKey({2, 3, 0, 90.7, 0}), Mivo_NestPairKey({2, 3, 0, 90.2, 0}));
    EXPECT_NE(Mivo_NestPairKey({2, 3, 0, 90.7, 0}).find("Arotation:90"), std::string::npos);

    CQV_MivoObjectUtilsNest nest;
    std::unique_ptr<Part> sheet(PartOfPoints({{0, 0}, {100, 0}, {100, 50}, {0, 50}}));
    // The sheet goes by id -1 in the pair keys, while the parts count from 0.
    sheet->m_nId = -1;
    std::unique_ptr<Part> wide(PartOfPoints({{0, 0}, {101, 0}, {101, 10}, {0, 10}}));
    wide->m_nId = 0;
    QV_NEST_PAIR_KEY k0{-1, 0, 1, 0, 0};
    QV_NEST_PAIR_REQUEST r0{sheet.get(), wide.get(), &k0};
    nest.ComputePair(&r0);
    // count is asked before the entry is read, because operator[] on the map would itself create
    // an empty entry and make the next check pass for a pair that was never stored.
    ASSERT_EQ(nest.m_NfpCache.count(Mivo_NestPairKey(k0)), 1u) << "an empty inner polygon is stored";
    EXPECT_TRUE(nest.m_NfpCache[Mivo_NestPairKey(k0)].empty());

    // A part of exactly the sheet's size, drawn 5 units off. It has a single valid position, so
    // the inner polygon shrinks to four points that all lie at (0, 0), where the part's first
    // point must go.
    std::unique_ptr<Part> exact(PartOfPoints({{5, 5}, {105, 5}, {105, 55}, {5, 55}}));
    exact->m_nId = 1;
    QV_NEST_PAIR_KEY k1{-1, 1, 1, 0, 0};
    QV_NEST_PAIR_REQUEST r1{sheet.get(), exact.get(), &k1};
    nest.ComputePair(&r1);
    const auto& fit = nest.m_NfpCache[Mivo_NestPairKey(k1)];
    ASSERT_EQ(fit.size(), 1u);
    ASSERT_EQ(fit[0]->GetPointCount(), 4);
    for (const QV_NEST_POINT* p : *fit[0]->m_pPolygon) {
        EXPECT_NEAR(p->x, 0, 1e-12);
        EXPECT_NEAR(p->y, 0, 1e-12);
    }

    const double s = 20;
    std::unique_ptr<Part> sq(PartOfPoints({{0, 0}, {s, 0}, {s, s}, {0, s}}));
    sq->m_nId = 2;
    // The same part stands on both sides of the pair, as two equal copies would. A square of side
    // 20 sliding round another one traces a square from -20 to 20, with an area of 1600 = 4 * s *
    // s.
    QV_NEST_PAIR_KEY k2{2, 2, 0, 0, 0};
    QV_NEST_PAIR_REQUEST r2{sq.get(), sq.get(), &k2};
    nest.ComputePair(&r2);
    const auto& self = nest.m_NfpCache[Mivo_NestPairKey(k2)];
    ASSERT_EQ(self.size(), 1u);
    double a, b, c, d;
    self[0]->GetExtent(a, b, c, d);
    EXPECT_NEAR(a, -s, 1e-9);
    EXPECT_NEAR(b, s, 1e-9);
    EXPECT_NEAR(c, -s, 1e-9);
    EXPECT_NEAR(d, s, 1e-9);
    // Stored polygons run in the direction that gives an area of zero or less; the inner polygons
    // below are held to the same rule.
    EXPECT_LE(self[0]->GetArea(), 0);
    EXPECT_NEAR(std::fabs(self[0]->GetArea()), 4 * s * s, 1e-6);

    // A cancel between pairs keeps the pairs already stored and computes no more.
    CQV_MivoObjectUtilsNest later;
    later.ComputePairs({&r2});
    later.Cancel();
    // ComputePairs does not clear the cancel request, so neither of these two pairs is computed
    // while the entry for r2 stays in the cache.
    later.ComputePairs({&r0, &r1});
    EXPECT_EQ(later.m_NfpCache.size(), 1u);
    EXPECT_EQ(later.m_NfpCache.count(Mivo_NestPairKey(k2)), 1u);
}

TEST(NestNfp, OuterPolygonsJudgedByShapely)
{
    struct Case {
        const char* name;
        Pts a, b;
    } cases[] = {
        {"square", {{0, 0}, {30, 0}, {30, 30}, {0, 30}}, {{0, 0}, {20, 0}, {20, 20}, {0, 20}}},
        {"L", LPoints(0, 0, 60, 50, 30, 25), LPoints(0, 0, 40, 40, 20, 20)},
        {"circle", {}, {}},
    };
    // Circles as the flattened outlines a part would have.
    std::unique_ptr<CQV_MivoObjectShape> circleA(opstest::Circle(0, 0, 40));
    std::unique_ptr<CQV_MivoObjectShape> circleB(opstest::Circle(10, 5, 25));
    std::string text;
    // 37 degrees leaves no edge along an axis, which the quarter turns alone would not cover. Each
    // pair is run at all nine combinations of the two angles.
    const double rotations[] = {0, 90, 37};
    for (const Case& c : cases) {
        std::unique_ptr<Part> a, b;
        // Empty point lists stand for the circles, which have to be built from shapes instead of
        // given corners.
        if (c.a.empty()) {
            a.reset(PartFrom(circleA.get()));
            b.reset(PartFrom(circleB.get()));
        } else {
            a.reset(PartOfPoints(c.a));
            b.reset(PartOfPoints(c.b));
        }
        a->m_nId = 0;
        b->m_nId = 1;
        for (double ra : rotations)
            for (double rb : rotations) {
                CQV_MivoObjectUtilsNest nest;
                // The parts are passed unturned and the key carries the angles: ComputePair turns
                // them itself. That is why the script is given turned copies, made separately for
                // the text.
                QV_NEST_PAIR_KEY key{0, 1, 0, ra, rb};
                QV_NEST_PAIR_REQUEST request{a.get(), b.get(), &key};
                nest.ComputePair(&request);
                ASSERT_EQ(nest.m_NfpCache.count(Mivo_NestPairKey(key)), 1u) << c.name << " " << ra << " " << rb;
                std::unique_ptr<Part> ar(a->RotatedCopy(ra)), br(b->RotatedCopy(rb));
                text += std::string("outer ") + c.name + "_" + std::to_string(int(ra)) + "_" + std::to_string(int(rb)) +
                        "\na" + Flat(ar.get()) + "\nb" + Flat(br.get()) + "\n";
                for (const Part* ring : nest.m_NfpCache[Mivo_NestPairKey(key)])
                    text += "ring" + Flat(ring) + "\n";
            }
    }
    Judge(text, "outer");
}

TEST(NestNfp, InnerPolygonOfAnLShapedSheet)
{
    // The sheet has a left arm 150 wide over the full height of 200 and a bottom arm 100 high over
    // the full width of 300. The "tall" part is 145 high, so it can only stand in the left arm.
    std::unique_ptr<Part> sheet(PartOfPoints(LPoints(0, 0, 300, 200, 150, 100)));
    sheet->m_nId = -1;
    // Makes sure that the general case is tested and not the plain rectangle of the test above.
    ASSERT_FALSE(sheet->IsRectangle());
    struct Case {
        const char* name;
        Pts b;
    } cases[] = {{"square", {{0, 0}, {40, 0}, {40, 40}, {0, 40}}},
                 {"L", LPoints(10, 10, 60, 50, 30, 20)},
                 {"tall", {{5, 5}, {25, 5}, {25, 150}, {5, 150}}}};
    std::string text;
    for (const Case& c : cases) {
        std::unique_ptr<Part> b(PartOfPoints(c.b));
        b->m_nId = 0;
        CQV_MivoObjectUtilsNest nest;
        QV_NEST_PAIR_KEY key{-1, 0, 1, 0, 0};
        QV_NEST_PAIR_REQUEST request{sheet.get(), b.get(), &key};
        nest.ComputePair(&request);
        const auto& rings = nest.m_NfpCache[Mivo_NestPairKey(key)];
        ASSERT_FALSE(rings.empty()) << c.name;
        text += std::string("inner ") + c.name + "\na" + Flat(sheet.get()) + "\nb" + Flat(b.get()) + "\n";
        for (const Part* ring : rings) {
            EXPECT_LE(ring->GetArea(), 0) << c.name;
            text += "ring" + Flat(ring) + "\n";
        }
    }
    Judge(text, "inner");
}

TEST(NestNfp, InsideConstructionEdgeCases)
{
    std::unique_ptr<Part> a(PartOfPoints({{0, 0}, {100, 0}, {100, 100}, {0, 100}}));
    std::unique_ptr<Part> big(PartOfPoints({{0, 0}, {120, 0}, {120, 20}, {0, 20}}));
    // The last two arguments are "inside" and "search edges". For a part that does not fit the
    // result is an empty list, not a list with an empty polygon.
    EXPECT_TRUE(Part::OrbitNfp(a.get(), big.get(), true, false).empty()) << "B larger than A fits nowhere";

    std::unique_ptr<Part> b(PartOfPoints({{10, 10}, {40, 10}, {40, 30}, {10, 30}}));
    auto r = Part::OrbitNfp(a.get(), b.get(), true, false);
    ASSERT_EQ(r.size(), 1u);
    double x0, x1, y0, y1;
    r[0]->GetExtent(x0, x1, y0, y1);
    // B's first point is its top-left corner: it may go from (0, 0) to (70, 80).
    EXPECT_NEAR(x0, 0, 0.2);
    EXPECT_NEAR(y0, 0, 0.2);
    EXPECT_NEAR(x1, 70, 0.2);
    EXPECT_NEAR(y1, 80, 0.2);
    // 100 - 30 = 70 and 100 - 20 = 80, so B's first point has a region of 5600 square units to
    // move in.
    EXPECT_NEAR(std::fabs(r[0]->GetArea()), 70 * 80, 50);
    EXPECT_TRUE(r[0]->IsRectangle() || r[0]->GetPointCount() >= 4);
    // The polygons returned belong to the caller.
    for (auto* p : r)
        delete p;
}

// A regular polygon standing for a circle, few-sided so that the orbit stays quick.
Pts RoundPoints(double cx, double cy, double r, int sides)
{
    Pts pts;
    for (int k = 0; k < sides; ++k) {
        // The first corner lies at angle 0, at (cx + r, cy), and the others follow at equal
        // angles; 12 sides give steps of 30 degrees.
        const double t = 2 * std::numbers::pi * k / sides;
        pts.push_back({cx + r * std::cos(t), cy + r * std::sin(t)});
    }
    return pts;
}

Pts StarPoints(double cx, double cy, double outer, double inner, int tips)
{
    Pts pts;
    // Two corners per tip: even ones lie on the outer radius and odd ones on the inner, so five
    // tips give ten points, 36 degrees apart.
    for (int k = 0; k < 2 * tips; ++k) {
        const double t = std::numbers::pi * k / tips, r = k % 2 ? inner : outer;
        pts.push_back({cx + r * std::cos(t), cy + r * std::sin(t)});
    }
    return pts;
}

std::string Rings(const char* word, const std::vector<Part*>& parts)
{
    std::string text;
    for (const Part* ring : parts)
        text += word + Flat(ring) + "\n";
    return text;
}

void DeleteAll(std::vector<Part*>& parts)
{
    for (Part* p : parts)
        delete p;
    // The list is emptied as well, so it does not keep pointers to parts that are gone.
    parts.clear();
}

// Traces B around A and adds Shapely's judgement of it, and its comparison with the
// Minkowski sum, to the case text.
void TraceOuter(Part* a, Part* b, const std::string& name, const char* tolerance, std::string& text)
{
    auto traced = Part::OrbitNfp(a, b, false, false);
    auto sum = Part::MinkowskiNfp(a, b);
    // Counts are checked with EXPECT, so a wrong one is reported and the function still reaches
    // the two DeleteAll calls at its end.
    EXPECT_EQ(traced.size(), 1u) << name << ": the orbit closes one polygon";
    EXPECT_EQ(sum.size(), 1u) << name;
    // The script is only given pairs with exactly one polygon on each side; anything else has
    // already failed above and would only blur the verdict on the other cases.
    if (traced.size() == 1 && sum.size() == 1) {
        text += "outer orbit_" + name + "\na" + Flat(a) + "\nb" + Flat(b) + "\n" + Rings("ring", traced);
        text += "same orbit_" + name + " " + tolerance + "\n" + Rings("ring", traced) + Rings("want", sum);
    }
    DeleteAll(traced);
    DeleteAll(sum);
}

TEST(NestOrbit, InnerPolygonOfAnLShapedSheetTraced)
{
    // The last case, 200 by 50, is wider than the left arm's 150 and fits only in the bottom arm.
    // There its first point can move over x from 0 to 100 and y from 100 to 150.
    std::unique_ptr<Part> sheet(PartOfPoints(LPoints(0, 0, 300, 200, 150, 100)));
    struct Case {
        const char* name;
        Pts b;
    } cases[] = {{"square", {{0, 0}, {40, 0}, {40, 40}, {0, 40}}},
                 {"L", LPoints(10, 10, 60, 50, 30, 20)},
                 {"tall", {{5, 5}, {25, 5}, {25, 150}, {5, 150}}},
                 {"round", RoundPoints(30, 30, 20, 12)},
                 {"wide_in_the_bottom_arm", {{0, 0}, {200, 0}, {200, 50}, {0, 50}}}};
    std::string text;
    for (const Case& c : cases) {
        std::unique_ptr<Part> b(PartOfPoints(c.b));
        auto traced = Part::OrbitNfp(sheet.get(), b.get(), true, false);
        ASSERT_EQ(traced.size(), 1u) << c.name << ": the orbit closes one polygon";
        // A second construction of the same region by other means. The traced polygon is judged
        // twice, against the sheet and B by Shapely and against this result.
        auto swept = Part::SweptInnerNfp(sheet.get(), b.get());
        ASSERT_FALSE(swept.empty()) << c.name;
        text += std::string("inner orbit_") + c.name + "\na" + Flat(sheet.get()) + "\nb" + Flat(b.get()) + "\n" +
                Rings("ring", traced);
        // The clipper's construction works on the tenth-unit grid: a few tenths of a
        // unit along the border is all the two may differ by.
        text += std::string("same orbit_") + c.name + " 0.02\n" + Rings("ring", traced) + Rings("want", swept);
        EXPECT_EQ(b->m_fOffsetX, 0) << "B's offset is put back";
        // A vertex reached again closes the trace: no point is repeated.
        for (size_t i = 0; i < traced[0]->m_pPolygon->size(); ++i)
            for (size_t j = i + 1; j < traced[0]->m_pPolygon->size(); ++j) {
                const QV_NEST_POINT *p = (*traced[0]->m_pPolygon)[i], *q = (*traced[0]->m_pPolygon)[j];
                EXPECT_FALSE(std::fabs(p->x - q->x) < 1e-9 && std::fabs(p->y - q->y) < 1e-9) << c.name;
            }
        // Both lists are owned here and made anew for each case, so they are freed before the next
        // one.
        DeleteAll(traced);
        DeleteAll(swept);
    }
    Judge(text, "orbit_inner");
}

TEST(NestOrbit, OuterPolygonsTracedAgreeWithMinkowski)
{
    struct Case {
        const char* name;
        Pts a, b;
    } cases[] = {
        {"square", {{0, 0}, {30, 0}, {30, 30}, {0, 30}}, {{0, 0}, {20, 0}, {20, 20}, {0, 20}}},
        {"L_around_square", LPoints(0, 0, 60, 50, 30, 25), {{0, 0}, {20, 0}, {20, 20}, {0, 20}}},
        {"round", RoundPoints(0, 0, 40, 16), RoundPoints(10, 5, 25, 12)},
        {"triangle", {{0, 0}, {50, 10}, {20, 40}}, {{5, 5}, {25, 0}, {15, 30}}},
        {"star", StarPoints(0, 0, 50, 20, 5), {{0, 0}, {15, 0}, {15, 15}, {0, 15}}},
        // Turned by 37 degrees B dips into the notch: pins meetings of A's vertices with
        // B's edges that were lost, so that B slid through the notch's corner.
        {"notch_as_wide_as_B", {{0, 0}, {30, 0}, {30, 20}, {50, 20}, {50, 0}, {80, 0}, {80, 60}, {0, 60}},
         {{0, 0}, {20, 0}, {20, 20}, {0, 20}}},
        {"star_around_star", StarPoints(0, 0, 50, 25, 6), StarPoints(0, 0, 20, 10, 4)},
    };
    std::string text;
    for (const Case& c : cases)
        for (double rb : {0.0, 90.0, 37.0}) {
            // B is turned before tracing, since the orbit takes the polygons as they are and has
            // no angle arguments. At 37 degrees the square of side 20 is 20 * (0.799 + 0.602) = 28
            // wide, more than the 20-wide notch, so only a corner of it can enter.
            std::unique_ptr<Part> a(PartOfPoints(c.a)), b0(PartOfPoints(c.b));
            std::unique_ptr<Part> b(b0->RotatedCopy(rb));
            TraceOuter(a.get(), b.get(), std::string(c.name) + "_" + std::to_string(int(rb)), "0.01", text);
        }
    Judge(text, "orbit_outer");
}

// A square cavity with an opening narrower than B: B reaches it by no slide from outside,
// so only the search for further start points finds the positions inside.
TEST(NestOrbit, SearchEdgesFindsTheCavity)
{
    // The cavity is the square from 20 to 80 and its opening runs from x = 45 to 55, 10 wide
    // against B's 30.
    const Pts c{{0, 0}, {45, 0}, {45, 20}, {20, 20}, {20, 80}, {80, 80}, {80, 20}, {55, 20}, {55, 0},
                {100, 0}, {100, 100}, {0, 100}};
    std::unique_ptr<Part> a(PartOfPoints(c)), b(PartOfPoints({{0, 0}, {30, 0}, {30, 30}, {0, 30}}));
    auto once = Part::OrbitNfp(a.get(), b.get(), false, false);
    ASSERT_EQ(once.size(), 1u);
    auto all = Part::OrbitNfp(a.get(), b.get(), false, true);
    // Without the edge search only the outer trace is found. With it the cavity's polygon comes
    // second: B's first point can go from 20 to 80 - 30 = 50 both ways, an area of 30 * 30 = 900.
    ASSERT_EQ(all.size(), 2u);
    double x0, x1, y0, y1;
    all[1]->GetExtent(x0, x1, y0, y1);
    EXPECT_NEAR(x0, 20, 1e-9);
    EXPECT_NEAR(x1, 50, 1e-9);
    EXPECT_NEAR(y0, 20, 1e-9);
    EXPECT_NEAR(y1, 50, 1e-9);
    EXPECT_NEAR(std::fabs(all[1]->GetArea()), 900, 1e-6);
    DeleteAll(once);
    DeleteAll(all);
}

// Star-shaped outlines with random radii, concave at most of their vertices: the traced
// outer polygon against the Minkowski sum, the traced inner polygon against the clipper's
// sweep and judged by Shapely. Pins starts accepted with B wedged across a reflex corner
// of the sheet, whose traces then found no way on, and starts missed where B comes clear
// of the border only past the first stop along an edge.
TEST(NestOrbit, RandomStarsAgreeWithOtherConstructions)
{
    // A fixed seed gives the same outlines on each run. The shapes depend on the order in which
    // numbers are drawn, so one more draw anywhere in the loop changes the outlines that come
    // after it.
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> unit(0, 1);
    auto star = [&](double low, double high, int n) {
        Pts p;
        for (int k = 0; k < n; ++k) {
            // Corners are spread evenly round the origin and only their distance varies, so an
            // outline can be deeply notched but does not cross itself.
            const double t = 2 * std::numbers::pi * k / n, r = low + (high - low) * unit(rng);
            p.push_back({r * std::cos(t), r * std::sin(t)});
        }
        return p;
    };
    std::string text;
    for (int i = 0; i < 60; ++i) {
        std::unique_ptr<Part> a(PartOfPoints(star(25, 50, 6 + i % 7))), b(PartOfPoints(star(8, 15, 4 + i % 5)));
        // B always fits: with five corners no nearer than 60, the closest an edge comes to the
        // centre is 60 * cos(36 degrees) = 48.5, and B reaches at most 15 from its own centre. The
        // check for exactly one inner polygon rests on this.
        std::unique_ptr<Part> sheet(PartOfPoints(star(60, 120, 5 + i % 6)));
        const std::string name = "star_" + std::to_string(i);
        TraceOuter(a.get(), b.get(), name, "0.02", text);
        auto inner = Part::OrbitNfp(sheet.get(), b.get(), true, false);
        auto swept = Part::SweptInnerNfp(sheet.get(), b.get());
        ASSERT_EQ(inner.size(), 1u) << name;
        text += "inner inner_" + name + "\na" + Flat(sheet.get()) + "\nb" + Flat(b.get()) + "\n" + Rings("ring", inner);
        text += "same inner_" + name + " 0.02\n" + Rings("ring", inner) + Rings("want", swept);
        DeleteAll(inner);
        DeleteAll(swept);
    }
    Judge(text, "orbit_stars");
}

TEST(NestOrbit, DegenerateInputEndsQuickly)
{
    // No result is prescribed for these outlines. What counts is that the trace ends, within a
    // second, and that no NaN or infinity from the input or from a division by a zero length gets
    // into a returned point.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Pts square{{0, 0}, {40, 0}, {40, 40}, {0, 40}};
    struct Case {
        const char* name;
        Pts a, b;
    } cases[] = {
        {"collinear A", {{0, 0}, {50, 0}, {100, 0}}, square},
        {"collinear B", {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, {{0, 0}, {10, 0}, {20, 0}}},
        {"repeated points", {{0, 0}, {0, 0}, {100, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 100}}, square},
        {"sliver", {{0, 0}, {100, 0}, {100, 1e-7}, {0, 1e-7}}, square},
        {"NaN", {{0, 0}, {nan, 0}, {100, 100}}, square},
        {"self-crossing", {{0, 0}, {100, 100}, {100, 0}, {0, 100}}, square},
        {"one spot", {{5, 5}, {5, 5}, {5, 5}}, {{5, 5}, {5, 5}, {5, 5}}},
        {"plain squares", {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, square},
        {"dense outlines", RoundPoints(0, 0, 500, 1000), RoundPoints(0, 0, 50, 300)},
    };
    for (const Case& c : cases)
        for (bool inside : {true, false})
            for (bool searchEdges : {false, true}) {
                // The parts are made anew for each combination, so nothing a trace leaves behind
                // on their points can influence the next one.
                std::unique_ptr<Part> a(PartOfPoints(c.a)), b(PartOfPoints(c.b));
                // The clock starts after the parts are built, so only the trace is timed; a steady
                // clock is not affected by changes of the system time.
                const auto start = std::chrono::steady_clock::now();
                auto r = Part::OrbitNfp(a.get(), b.get(), inside, searchEdges);
                const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                EXPECT_LT(seconds, 1.0) << c.name;
                for (Part* p : r)
                    for (const QV_NEST_POINT* q : *p->m_pPolygon)
                        EXPECT_TRUE(std::isfinite(q->x) && std::isfinite(q->y)) << c.name;
                DeleteAll(r);
            }
}

// ---------------------------------------------------------------- placement

struct PlaceFixture {
    // Holds the cache of pair polygons. Place fills it through ComputePairs and the placer then
    // reads it, so both have to work with the same object.
    CQV_MivoObjectUtilsNest nest;
    std::unique_ptr<Part> sheet;
    std::vector<std::unique_ptr<Part>> parts;
    std::function<void(CQV_MivoObjectUtilsNest&)> corrupt;  // edits the cache before placing

    // The sheet lies with its corner at the origin and has id -1, which the keys built in Place
    // expect.
    explicit PlaceFixture(double w, double h)
    {
        sheet.reset(PartOfPoints({{0, 0}, {w, 0}, {w, h}, {0, h}}));
        sheet->m_nId = -1;
    }
    Part* Add(const Pts& pts)
    {
        parts.emplace_back(PartOfPoints(pts));
        // The id is the part's index, so a test can name a pair directly: {0, 1, 0, 0, 0} is the
        // outer polygon of part 1 around part 0.
        parts.back()->m_nId = static_cast<int64_t>(parts.size() - 1);
        return parts.back().get();
    }
    // Runs what a placement needs in order: the inner polygon of each part, the outer polygon of
    // each part around each earlier one, then the placer. Three parts give 3 + 3 = 6 pairs.
    // Rotations are all 0, in the keys and in the list passed to the placer.
    std::unique_ptr<QV_NEST_PLACEMENT> Place()
    {
        std::vector<QV_NEST_PAIR_KEY> keys;
        std::vector<std::pair<Part*, Part*>> ab;
        for (size_t i = 0; i < parts.size(); ++i) {
            keys.push_back({-1, parts[i]->m_nId, 1, 0, 0});
            ab.push_back({sheet.get(), parts[i].get()});
            for (size_t j = 0; j < i; ++j) {
                keys.push_back({parts[j]->m_nId, parts[i]->m_nId, 0, 0, 0});
                ab.push_back({parts[j].get(), parts[i].get()});
            }
        }
        // Sized at once, and only after keys is complete: requests point into keys and the queue
        // points into requests, so growing either vector now would leave those pointers dangling.
        std::vector<QV_NEST_PAIR_REQUEST> requests(keys.size());
        std::vector<QV_NEST_PAIR_REQUEST*> queue;
        for (size_t k = 0; k < keys.size(); ++k) {
            requests[k] = {ab[k].first, ab[k].second, &keys[k]};
            queue.push_back(&requests[k]);
        }
        nest.ComputePairs(queue);
        // After the pairs are stored and before the placer reads them, the only moment at which a
        // damaged polygon can take effect.
        if (corrupt)
            corrupt(nest);
        std::vector<Part*> order;
        std::vector<int64_t> ids;
        for (auto& p : parts) {
            order.push_back(p.get());
            ids.push_back(p->m_nId);
        }
        CQV_MivoNestPlacer placer(sheet.get(), order, ids, std::vector<double>(order.size(), 0.0), &nest);
        std::unique_ptr<std::vector<QV_NEST_PLACEMENT*>> result(placer.Place(order));
        EXPECT_TRUE(result && result->size() == 1);
        // Takes over the single placement; the vector that carried it is freed with result.
        return std::unique_ptr<QV_NEST_PLACEMENT>(result->front());
    }
};

TEST(NestPlacer, EdgeCases)
{
    // Side by side or stacked, two equal rectangles cover the same area, so the choice depends on
    // the form: 10 by 30 becomes 20 by 30 and not 10 by 60, while 20 by 20 becomes 20 by 40 and
    // not 40 by 20.
    struct Case {
        const char* name;
        double w, h;
        double x, y;  // the second rectangle's shift
    } cases[] = {{"narrow and tall goes right", 10, 30, 10, 0},
                 {"squares stack downward", 20, 20, 0, 20},
                 {"wide goes below", 30, 10, 0, 10}};
    for (const Case& c : cases) {
        PlaceFixture f(500, 400);
        f.Add({{0, 0}, {c.w, 0}, {c.w, c.h}, {0, c.h}});
        f.Add({{0, 0}, {c.w, 0}, {c.w, c.h}, {0, c.h}});
        auto placement = f.Place();
        ASSERT_EQ(placement->vPositions.size(), 2u) << c.name;
        EXPECT_NEAR(placement->vPositions[0]->fX, 0, 1e-9) << c.name;
        EXPECT_NEAR(placement->vPositions[0]->fY, 0, 1e-9) << c.name;
        EXPECT_NEAR(placement->vPositions[1]->fX, c.x, 0.01) << c.name;
        EXPECT_NEAR(placement->vPositions[1]->fY, c.y, 0.01) << c.name;
        // With two parts the fitness must lie between 5 and 5 + 500 / 200000 = 5.0025: the part
        // count sets the large step and the width used only the small remainder.
        const double n = 2, widthTerm = 500.0 / (500.0 * 400.0);
        EXPECT_GE(placement->fFitness, 2 * n + 1) << c.name;
        EXPECT_LE(placement->fFitness, 2 * n + 1 + widthTerm) << c.name;
    }
    {
        // The first part takes the leftmost position, the first such point on ties.
        PlaceFixture f(100, 100);
        f.Add({{20, 30}, {50, 30}, {50, 60}, {20, 60}});
        auto placement = f.Place();
        ASSERT_EQ(placement->vPositions.size(), 1u);
        // Positions are shifts and not coordinates: the part was drawn at (20, 30), and reaching
        // the corner takes (-20, -30). Its first point may lie on x = 0 anywhere from y = 0 to 70,
        // and the tie goes to (0, 0).
        EXPECT_NEAR(placement->vPositions[0]->fX, -20, 1e-9);
        EXPECT_NEAR(placement->vPositions[0]->fY, -30, 1e-9);
    }
    {
        // A first part too large counts as placed without a position and forbids nothing.
        // Pins the clipper's refusal of a union of nothing, which left every later part
        // unplaced.
        PlaceFixture f(100, 100);
        f.Add({{0, 0}, {150, 0}, {150, 20}, {0, 20}});
        f.Add({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
        auto placement = f.Place();
        ASSERT_EQ(placement->vPositions.size(), 2u);
        // The entry is there but null, so code that walks vPositions has to test each pointer
        // before using it.
        EXPECT_EQ(placement->vPositions[0], nullptr);
        ASSERT_NE(placement->vPositions[1], nullptr);
        // Every vertex of the free region ties on the bounding box: the leftmost wins.
        EXPECT_NEAR(placement->vPositions[1]->fX, 0, 0.01);
    }
    {
        // No parts still give one placement, empty and with fitness 0, which is why Place can
        // expect exactly one result.
        PlaceFixture f(100, 100);
        auto placement = f.Place();
        EXPECT_TRUE(placement->vPositions.empty());
        EXPECT_EQ(placement->fFitness, 0);
    }
    {
        // Ties go to the smaller x: a square beside a square, both rows equally good.
        PlaceFixture f(1000, 1000);
        // Five parts put the fitness between 11 and 11 + 1000 / 1000000 = 11.001.
        for (int i = 0; i < 5; ++i)
            f.Add({{0, 0}, {20, 0}, {20, 20}, {0, 20}});
        auto placement = f.Place();
        ASSERT_EQ(placement->vPositions.size(), 5u);
        const double n = 5, widthTerm = 1000.0 / 1e6;
        EXPECT_GE(placement->fFitness, 2 * n + 1);
        EXPECT_LE(placement->fFitness, 2 * n + 1 + widthTerm);
        for (const QV_NEST_POSITION* p : placement->vPositions)
            EXPECT_GE(p->fX, -1e-9);
    }
}

// ---------------------------------------------------------------- the nest operation

// A shape that counts the moves it receives.
class CountingShape : public CQV_MivoObjectShape {
public:
    // The calls are counted and then passed on, so the shape still moves as usual. The counters
    // are needed because a turn by 0 or a shift by (0, 0) leaves the outline as it was and would
    // not show in the points.
    int rotations = 0, translations = 0;
    void Rotate(int flags, double a, double b) override
    {
        ++rotations;
        CQV_MivoObjectShape::Rotate(flags, a, b);
    }
    void Translate(int flags, double dx, double dy) override
    {
        ++translations;
        CQV_MivoObjectShape::Translate(flags, dx, dy);
    }
};

CQV_MivoObject* Group(std::initializer_list<CQV_MivoObject*> children, const char* name = "G")
{
    CQV_MivoObject* g = opstest::Container(kMivoTypeGroup, name);
    for (CQV_MivoObject* c : children)
        g->AddChild(c);
    return g;
}

CQV_MivoObjectShape* RingShape(double x, double y, double outer, double inner)
{
    auto* s = new CQV_MivoObjectShape();
    s->m_PathList.AddCircle(CQV_Rect<double>(x, y, x + outer, y + outer));
    // Outer and inner are widths, not radii, and this margin centres the hole: 115.2 and 57.6
    // leave 28.8 on each side.
    const double m = (outer - inner) / 2;
    s->m_PathList.AddCircle(CQV_Rect<double>(x + m, y + m, x + m + inner, y + m + inner));
    s->SetName("Ring");
    s->RecomputeBounds();
    return s;
}

// Letters as a text converted to outlines would leave them: a group of glyph shapes.
CQV_MivoObject* TextOutlines(double x, double y)
{
    auto* o = new CQV_MivoObjectShape();
    o->m_PathList.AddCircle(CQV_Rect<double>(x + 40, y, x + 80, y + 48));
    o->m_PathList.AddCircle(CQV_Rect<double>(x + 50, y + 10, x + 70, y + 38));
    o->RecomputeBounds();
    return Group({opstest::Rect(x, y, x + 10, y + 48, "I"), PolygonShape(LPoints(x + 14, y, 22, 48, 14, 38), "L"), o},
                 "Text");
}

struct NestPage {
    // The root holds the tree and layer points into it. Tests hand the layer to the nest, so what
    // is nested are the objects inside the layer.
    std::unique_ptr<CQV_MivoObject> root{opstest::Root()};
    CQV_MivoObject* layer = nullptr;
    NestPage()
    {
        layer = opstest::Container(kMivoTypeFolder, "Layer");
        root->AddChild(layer);
    }
    CQV_MivoObject* Add(CQV_MivoObject* o)
    {
        layer->AddChild(o);
        return o;
    }
};

void AddMixed(NestPage& page, int count)
{
    const double u = 96;
    for (int i = 0; i < count; ++i) {
        // A grid of ten per row, 300 units apart and starting at 2000, beyond a 12-inch sheet's
        // 1152 units. Part 13 lies at (2900, 2300) and is an L, since 13 % 6 = 1. The choice
        // depends on i alone, so the same count gives the same page.
        const double x = 2000 + 300 * (i % 10), y = 2000 + 300 * (i / 10);
        switch (i % 6) {
        // Only multiples of 6 come here, so 0, 6, 12, 18 and 24 get five different widths, from
        // 1.0 to 1.4 inches.
        case 0: page.Add(opstest::Rect(x, y, x + u * (1 + 0.1 * (i % 5)), y + u * 0.6)); break;
        case 1: page.Add(PolygonShape(LPoints(x, y, 1.5 * u, 1.2 * u, 0.8 * u, 0.6 * u), "L")); break;
        case 2: page.Add(opstest::Circle(x + u, y + u, u)); break;  // 2-inch circle
        case 3: page.Add(RingShape(x, y, 1.2 * u, 0.6 * u)); break;
        case 4:
            page.Add(Group({opstest::Rect(x, y, x + 40, y + 40), opstest::Circle(x + 70, y + 20, 20)}));
            break;
        default: page.Add(TextOutlines(x, y)); break;
        }
    }
}

// Every childless descendant's sub-paths as polygons.
void Outlines(CQV_MivoObject* o, std::vector<Pts>& out)
{
    // A parent adds nothing of its own; its children are visited in order. Lists taken before and
    // after a move can therefore be compared index by index, as long as the tree is unchanged.
    if (!o->m_Children.empty()) {
        for (CQV_MivoObject* c : o->m_Children)
            Outlines(c, out);
        return;
    }
    for (const CQV_MivoSubPath* sp : o->GetPathList(255)->SubPaths())
        out.push_back(opstest::Polygon(sp));
}

double Area(const Pts& p)
{
    double a = 0;
    // The signed shoelace sum, with the last point joined to the first by the modulo. The sign
    // shows the direction, so a mirrored outline would give the opposite value.
    for (size_t i = 0; i < p.size(); ++i)
        a += p[i].x * p[(i + 1) % p.size()].y - p[(i + 1) % p.size()].x * p[i].y;
    return a / 2;
}

// Runs the nest on the page and checks the layout with Shapely and the undone moves.
void NestAndJudge(NestPage& page, const char* name, QV_NEST_SETTINGS settings, std::string& text,
                  const Pts* sheetInches = nullptr)
{
    CQV_MivoObjectUtilsNest nest;
    nest.SetSeed(11);
    nest.AddObject(page.layer, 0);
    nest.Prepare(settings);
    // Recorded between Prepare, which fills m_vItems, and Apply, which moves the objects on the
    // page.
    std::map<CQV_MivoObject*, std::vector<Pts>> before;
    for (CQV_MivoObject* item : nest.m_vItems)
        Outlines(item, before[item]);
    nest.Run(settings);
    ASSERT_FALSE(nest.IsCancelled());
    std::set<CQV_MivoObject*> unplaced;
    // m_vUnplaced lists the nest's own shapes; the object on the page that each stands for is
    // found through its placement record.
    for (CQV_MivoObject* shape : nest.m_vUnplaced)
        unplaced.insert(nest.m_Placements[shape].pObject);
    nest.Apply();
    // The case is written in inches: spacing and sheet already are, and the parts are scaled by 1
    // / 96 further down.
    text += std::string("layout ") + name + " " + std::to_string(settings.fSpacing) + "\nsheet" +
            Flat(sheetInches ? *sheetInches
                             : Pts{{0, 0}, {settings.fBinWidth, 0}, {settings.fBinWidth, settings.fBinHeight},
                                   {0, settings.fBinHeight}}) +
            "\n";
    int placed = 0;
    for (auto& [shape, record] : nest.m_Placements) {
        std::vector<Pts> after;
        Outlines(record.pObject, after);
        const std::vector<Pts>& was = before[record.pObject];
        ASSERT_EQ(after.size(), was.size()) << name;
        if (unplaced.count(record.pObject)) {
            // An unplaced part has a record as well, so it turns up in this loop and must lie
            // exactly where it was.
            for (size_t k = 0; k < was.size(); ++k)
                for (size_t i = 0; i < was[k].size(); ++i)
                    ASSERT_NEAR(after[k][i].x, was[k][i].x, 1e-9) << name << ": an unplaced part moved";
            continue;
        }
        ++placed;
        // Undo the recorded move: the part keeps its shape and area.
        const double t = std::numbers::pi * double(record.nRotation) / 180.0, c = std::cos(t), s = std::sin(t);
        for (size_t k = 0; k < was.size(); ++k) {
            // The tolerance is relative with a small fixed share, so very small outlines are not
            // held to an impossible accuracy. As the area is signed, this also shows that no part
            // was mirrored.
            EXPECT_NEAR(Area(after[k]), Area(was[k]), 1e-6 * std::fabs(Area(was[k])) + 1e-6) << name;
            ASSERT_EQ(after[k].size(), was[k].size());
            for (size_t i = 0; i < was[k].size(); ++i) {
                // Apply turns first and shifts last, so the shift is taken off first and the turn
                // after it, with the inverse matrix below. With 90 degrees and (40, -30), the
                // point (1, 0) goes to (40, -29); here that gives back (0, 1) and then (1, 0).
                const double x = after[k][i].x - record.fX, y = after[k][i].y - record.fY;
                ASSERT_NEAR(x * c + y * s, was[k][i].x, 1e-6) << name;
                ASSERT_NEAR(-x * s + y * c, was[k][i].y, 1e-6) << name;
            }
        }
        // The first outline is written as "part" and any further ones as "more", so the script
        // knows which outlines belong to one object.
        text += "part" + Flat(after[0], 1 / 96.0) + "\n";
        for (size_t k = 1; k < after.size(); ++k)
            text += "more" + Flat(after[k], 1 / 96.0) + "\n";
    }
    EXPECT_GT(placed, 0) << name;
    // Every item is placed or reported with a reason, once.
    std::set<CQV_MivoObject*> reported;
    for (const QV_NEST_UNPLACED& u : nest.m_vUnplacedReasons) {
        // insert reports false for an object that is already in the set, which is how a second
        // reason for the same item is caught.
        EXPECT_TRUE(reported.insert(u.pObject).second) << name;
        EXPECT_NE(std::string(Mivo_NestUnplacedReasonText(u.reason)), "") << name;
    }
    for (CQV_MivoObject* o : unplaced)
        EXPECT_TRUE(reported.count(o)) << name << ": an unplaced part without a reason";
    // Together with the checks above this closes the account: an item that is neither placed nor
    // reported, or both, would break the sum.
    EXPECT_EQ(static_cast<size_t>(placed) + reported.size(), nest.m_vItems.size()) << name;
}

TEST(NestOperation, TenRectanglesAndAnL)
{
    NestPage page;
    // Widths run from 96 to 182.4 units at a distance of 200, so the rectangles do not overlap
    // before they are nested.
    for (int i = 0; i < 10; ++i)
        page.Add(opstest::Rect(1500 + 200 * i, 1500, 1500 + 200 * i + 96 * (1 + 0.3 * (i % 4)),
                               1500 + 96 * (0.5 + 0.2 * (i % 3))));
    page.Add(PolygonShape(LPoints(1500, 2000, 300, 250, 150, 120)));
    QV_NEST_SETTINGS settings;
    settings.SetBinWidth(12);
    settings.SetBinHeight(12);
    std::string text;
    NestAndJudge(page, "rectangles", settings, text);
    Judge(text, "rectangles");
}

TEST(NestOperation, LShapedSheetObject)
{
    // An L-shaped sheet, 10 x 8 inches with a 5 x 4 inch corner cut away, lying on the
    // page away from the origin; the parts must land inside its arms.
    const double u = 96;
    // Kept in two forms: in inches for the script and, times 96, in page units for the sheet
    // object, whose corner thus lies at (192, 96).
    const Pts sheetInches = LPoints(2, 1, 10, 8, 5, 4);
    Pts sheetUnits;
    for (const auto& p : sheetInches)
        sheetUnits.push_back({p.x * u, p.y * u});
    std::unique_ptr<CQV_MivoObjectShape> sheet(PolygonShape(sheetUnits, "Sheet"));
    std::string text;
    for (int rotations : {1, 4}) {
        NestPage page;
        for (int i = 0; i < 8; ++i)
            page.Add(opstest::Rect(1500 + 200 * i, 1500, 1500 + 200 * i + u * (1 + 0.4 * (i % 3)),
                                   1500 + u * (0.8 + 0.3 * (i % 2))));
        page.Add(PolygonShape(LPoints(1500, 2000, 2 * u, 1.5 * u, u, 0.7 * u)));
        page.Add(opstest::Circle(2500, 2500, u));
        // As drawn it is 6 inches wide against the left arm's 5 and 5 high against the bottom
        // arm's 4, though the bounding box of 10 by 8 would hold it. A fit test on the box alone
        // would put it across the missing corner.
        page.Add(opstest::Rect(0, 0, 6 * u, 5 * u, "fits only the bounding box"));
        QV_NEST_SETTINGS settings;
        settings.SetRotations(rotations);
        // The settings only point at the sheet; the test keeps owning it and it has to outlive the
        // runs.
        settings.pSheetObject = sheet.get();
        // The outline is passed along because the bin width and height are left at their defaults
        // here and would describe the wrong sheet to the script.
        NestAndJudge(page, rotations == 1 ? "L_sheet_r1" : "L_sheet_r4", settings, text, &sheetInches);
    }
    Judge(text, "lsheet");

    // The inner polygons the run stored for that sheet: every position inside them
    // keeps the part, as the placement turned it, within the sheet.
    NestPage page;
    page.Add(opstest::Rect(1500, 1500, 1600, 1580));
    page.Add(PolygonShape(LPoints(1500, 2000, 2 * u, 1.5 * u, u, 0.7 * u)));
    page.Add(opstest::Circle(2500, 2500, u));
    CQV_MivoObjectUtilsNest nest;
    nest.SetSeed(2);
    nest.AddObject(page.layer, 0);
    QV_NEST_SETTINGS settings;
    settings.SetRotations(4);
    settings.pSheetObject = sheet.get();
    nest.Prepare(settings);
    nest.Run(settings);
    ASSERT_FALSE(nest.m_pSheetPart->IsRectangle());
    std::string inner;
    for (auto& [shape, part] : nest.m_PartsByShape) {
        // After the run the part carries the angle it was placed with, so it forms the key
        // together with the sheet's id -1. Its points are already turned and go into the text
        // without another RotatedCopy. A missing entry would come back empty and fail at the next
        // line.
        const auto& rings = nest.m_NfpCache[Mivo_NestPairKey({-1, part->m_nId, 1, 0, part->m_fRotation})];
        ASSERT_FALSE(rings.empty()) << "part " << part->m_nId;
        inner += "inner sheet_part_" + std::to_string(part->m_nId) + "\na" + Flat(nest.m_pSheetPart) + "\nb" +
                 Flat(part) + "\n" + Rings("ring", rings);
    }
    Judge(inner, "lsheet_inner");
}

// The small sheet with seven rotations pins a union of many no-fit polygons that came
// back with a pocket inside one of them, where a part was put on top of another.
TEST(NestOperation, MixedPartsOnMatAndSmallSheet)
{
    std::string text;
    struct Case {
        const char* name;
        bool ungroup;
        int rotations;
        double w, h;
    } cases[] = {{"mat_r1", false, 1, 12, 12},      {"mat_r4_ungroup", true, 4, 12, 12},
                 {"mat_r7", false, 7, 12, 24},      {"small_r4", false, 4, 6, 5},
                 {"small_r7_ungroup", true, 7, 6, 5}};
    for (const Case& c : cases) {
        NestPage page;
        AddMixed(page, 30);
        // 14 inches long against sheet sides of 12, so with a single rotation it has no place and
        // gives the check for parts that must not move something to work on.
        page.Add(opstest::Rect(0, 0, 14 * 96, 20, "too long"));
        QV_NEST_SETTINGS settings;
        settings.SetBinWidth(c.w);
        settings.SetBinHeight(c.h);
        settings.SetRotations(c.rotations);
        settings.SetUngroup(c.ungroup);
        NestAndJudge(page, c.name, settings, text);
    }
    Judge(text, "mixed");
}

// Also pins parts of equal area taken in address order, which gave one seed two layouts.
TEST(NestOperation, TooLargePartsStayAndSameSeedSameLayout)
{
    // The results go out through references because ASSERT needs a function without a return
    // value. A failed ASSERT leaves only the lambda, which would show as lists of different length
    // below.
    auto layout = [](uint64_t seed, std::vector<CQV_Point<double>>& shifts, size_t& unplaced) {
        NestPage page;
        AddMixed(page, 12);
        CQV_MivoObject* big = page.Add(opstest::Rect(0, 0, 30 * 96, 30 * 96, "big"));
        CQV_MivoObjectUtilsNest nest;
        nest.SetSeed(seed);
        nest.AddObject(page.layer, 0);
        QV_NEST_SETTINGS s;
        s.SetBinWidth(12);
        s.SetBinHeight(12);
        s.SetRotations(4);
        nest.Prepare(s);
        nest.Run(s);
        unplaced = nest.m_vUnplaced.size();
        ASSERT_EQ(unplaced, 1u);
        EXPECT_EQ(nest.m_Placements[nest.m_vUnplaced[0]].pObject, big);
        for (CQV_MivoObject* item : nest.m_vItems) {
            // Looked up by the object on the page, while m_Placements is keyed by the nest's
            // shape. The part that is too large has a record here too.
            QV_NEST_OBJECT_PLACEMENT* r = nest.FindPlacement(item);
            ASSERT_NE(r, nullptr);
            // Shift and angle are folded into one number, so comparing two points compares both: a
            // turn of 90 adds 90000 to x.
            shifts.push_back({r->fX + 1000 * double(r->nRotation), r->fY});
        }
        nest.Apply();
        EXPECT_EQ(big->m_PathList.SubPaths()[0]->m_Points[0]->x, 0) << "the part too large did not move";
    };
    std::vector<CQV_Point<double>> a, b;
    size_t ua = 0, ub = 0;
    layout(5, a, ua);
    layout(5, b, ub);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        // Compared exactly, without a tolerance: with the same seed the same calculations have to
        // run in the same order.
        EXPECT_EQ(a[i].x, b[i].x);
        EXPECT_EQ(a[i].y, b[i].y);
    }
}

TEST(NestOperation, ApplyTurnsAboutTheCentreAndSkipsZeroMoves)
{
    NestPage page;
    auto* moved = new CountingShape();
    moved->m_PathList.AddRect(CQV_Rect<double>(500, 500, 600, 540));
    moved->RecomputeBounds();
    // The centre of the 100 by 40 rectangle, given in inches while the rectangle itself is in page
    // units.
    moved->SetRotationCenter(550 / 96.0, 520 / 96.0);
    auto* still = new CountingShape();
    still->m_PathList.AddRect(CQV_Rect<double>(0, 0, 10, 10));
    still->RecomputeBounds();
    page.Add(moved);
    page.Add(still);
    CQV_MivoObjectUtilsNest nest;
    nest.AddObject(page.layer, 0);
    QV_NEST_SETTINGS s;
    nest.Prepare(s);
    // Records as a run leaves them: one part turned and shifted, one not moved at all.
    nest.m_Placements[moved] = {moved, nullptr, 40, -30, 90};
    nest.m_Placements[still] = {still, nullptr, 0, 0, 0};
    std::vector<Pts> was;
    Outlines(moved, was);
    nest.Apply();
    EXPECT_EQ(still->rotations + still->translations, 0) << "a zero move makes no call";
    EXPECT_EQ(moved->rotations, 1);
    std::vector<Pts> now;
    Outlines(moved, now);
    // The outline is the recorded rotation about the document origin plus the shift.
    for (size_t i = 0; i < was[0].size(); ++i) {
        const double x = was[0][i].x, y = was[0][i].y;
        // A quarter turn takes (x, y) to (-y, x): (500, 500) goes to (-500, 500) and ends at
        // (-460, 470). A turn about the shape's own centre (550, 520) needs a shift of (-1030, 0)
        // to reach the same place, so the recorded shift cannot simply be passed on.
        EXPECT_NEAR(now[0][i].x, x * 0 - y * 1 + 40, 1e-6);
        EXPECT_NEAR(now[0][i].y, x * 1 + y * 0 - 30, 1e-6);
    }
}

// ---------------------------------------------------------------- lettering

// Outlines as imports and traces give them: polylines whose edges are all shorter than
// 0.05 inch, a trace's with a little noise on every node.
Pts Fine(const Pts& corners, double edge, std::mt19937* noise = nullptr)
{
    Pts out;
    std::uniform_real_distribution<double> jitter(-0.3, 0.3);
    for (size_t i = 0; i < corners.size(); ++i) {
        const auto& a = corners[i];
        const auto& b = corners[(i + 1) % corners.size()];
        // Rounding up keeps the pieces no longer than edge: a side of 80 at 3.5 gives 23 pieces of
        // 3.48. At least one piece is made, so a side of length zero still gives its corner.
        const int n = std::max(1, static_cast<int>(std::ceil(std::hypot(b.x - a.x, b.y - a.y) / edge)));
        // Stops before the end corner, which the next side adds as its own start; otherwise each
        // corner would appear twice.
        for (int k = 0; k < n; ++k) {
            const double f = double(k) / n;
            CQV_Point<double> q{a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f};
            if (noise) {
                q.x += jitter(*noise);
                q.y += jitter(*noise);
            }
            out.push_back(q);
        }
    }
    return out;
}

// An ellipse of n points (RoundPoints above is a regular polygon by its sides).
Pts EllipsePoints(double cx, double cy, double rx, double ry, int n = 90)
{
    Pts out;
    for (int k = 0; k < n; ++k) {
        // With 90 points on a radius of 40 the steps are about 2.8 units, already under the 3.5
        // that Fine is called with, so Fine adds no points to these outlines.
        const double t = 2 * std::numbers::pi * k / n;
        out.push_back({cx + rx * std::cos(t), cy + ry * std::sin(t)});
    }
    return out;
}

// This overload is chosen by its four arguments; the one above takes five. It has five tips, its
// inner radius is always 0.42 of the outer one and the first tip points along turn.
Pts StarPoints(double cx, double cy, double r, double turn)
{
    Pts out;
    for (int k = 0; k < 10; ++k) {
        const double t = turn + std::numbers::pi * k / 5, q = (k % 2) ? 0.42 * r : r;
        out.push_back({cx + q * std::cos(t), cy + q * std::sin(t)});
    }
    return out;
}

CQV_MivoObject* RingsShape(const std::vector<Pts>& rings, const char* name)
{
    auto s = opstest::ShapeFromRings(rings);
    s->SetName(name);
    s->RecomputeBounds();
    // Gives the shape up to the caller, which has to hand it to a page or a group, or free it.
    return s.release();
}

// Lettering kind k (0..5) at (x, y), about 0.6 to 1 inch: a ring, O, A, B (two holes),
// two stars in one shape, and a word of three glyphs; traced ones carry noise.
CQV_MivoObject* Lettering(int kind, double x, double y, std::mt19937* noise)
{
    const double e = 3.5;  // edge length, under 0.05 inch (4.8 units)
    // The rings stand in braced lists, which are evaluated from left to right. That keeps the
    // order of the noise draws fixed, and with it the outlines for a given seed.
    switch (kind) {
    case 0: return RingsShape({Fine(EllipsePoints(x + 40, y + 40, 40, 40), e, noise),
                               Fine(EllipsePoints(x + 40, y + 40, 26, 26), e, noise)}, "ring");
    case 1: return RingsShape({Fine(EllipsePoints(x + 30, y + 42, 30, 42), e, noise),
                               Fine(EllipsePoints(x + 30, y + 42, 16, 28), e, noise)}, "O");
    case 2:
        return RingsShape({Fine({{x, y + 90}, {x + 30, y}, {x + 50, y}, {x + 80, y + 90}, {x + 62, y + 90},
                                 {x + 55, y + 68}, {x + 25, y + 68}, {x + 18, y + 90}}, e, noise),
                           Fine({{x + 30, y + 54}, {x + 50, y + 54}, {x + 40, y + 22}}, e, noise)}, "A");
    case 3:
        return RingsShape({Fine({{x, y}, {x + 50, y}, {x + 64, y + 12}, {x + 64, y + 36}, {x + 56, y + 45},
                                 {x + 66, y + 56}, {x + 66, y + 80}, {x + 52, y + 90}, {x, y + 90}}, e, noise),
                           Fine({{x + 16, y + 14}, {x + 46, y + 14}, {x + 46, y + 36}, {x + 16, y + 36}}, e, noise),
                           Fine({{x + 16, y + 52}, {x + 48, y + 52}, {x + 48, y + 76}, {x + 16, y + 76}}, e, noise)},
                          "B");
    case 4: {
        // Traced stars get a random angle, so repeated calls give different stars; imported ones
        // always use 0.3. The centres are about 48 units apart while the tips reach 30 and 26, so
        // tips of the two stars can reach between each other.
        const double turn = noise ? std::uniform_real_distribution<double>(0, 1.2)(*noise) : 0.3;
        return RingsShape({Fine(StarPoints(x + 30, y + 30, 30, turn), e, noise),
                           Fine(StarPoints(x + 78, y + 34, 26, -turn), e, noise)}, "two stars");
    }
    default:
        // The O is 60 wide and the A 80, so the offsets 66 and 152 leave gaps of 6 units between
        // the letters.
        return Group({Lettering(1, x, y, noise), Lettering(2, x + 66, y, noise), Lettering(3, x + 152, y, noise)},
                     "word");
    }
}

// Every sub-path of an object and its descendants.
std::string OutlineLines(CQV_MivoObject* o)
{
    std::vector<Pts> rings;
    Outlines(o, rings);
    std::string text;
    for (const Pts& r : rings)
        text += "outline" + Flat(r) + "\n";
    return text;
}

// The outline hull of every kind, imported and traced, is one simple polygon that holds
// every outline of the object; thirty turns of the two stars, which crossed themselves.
TEST(NestHull, LetteringKeepsItsOuterOutlines)
{
    std::string text;
    // One generator serves all traced objects, so each of the thirty star pairs has its own angle
    // and noise, and the sequence is the same on each run.
    std::mt19937 noise(5);
    for (int traced = 0; traced < 2; ++traced)
        for (int kind = 0; kind < 6; ++kind)
            for (int copy = 0; copy < (kind == 4 ? 30 : 1); ++copy) {
                // Owned by the test and alive until the end of the round; the hull is given only
                // the pointer, and the outlines are read from the object once more for the text.
                std::unique_ptr<CQV_MivoObject> o(Lettering(kind, 100, 200, traced ? &noise : nullptr));
                CQV_MivoObjectUtilsHull hull;
                hull.AddObject(o.get(), 0);
                std::unique_ptr<CQV_MivoObjectShape> h(hull.Build());
                ASSERT_NE(h, nullptr);
                ASSERT_EQ(h->m_PathList.GetSubPathCount(), 1);
                const Pts ring = opstest::Polygon(h->m_PathList.GetSubPath(0));
                // A bounding box, or a hull that lost its detail, would get by with a handful of
                // points.
                EXPECT_GT(ring.size(), 8u) << o->m_Name.GetString();
                text += std::string("hull ") + (traced ? "traced_" : "imported_") + std::to_string(kind) + "_" +
                        std::to_string(copy) + "\nring" + Flat(ring) + "\n" + OutlineLines(o.get());
                // Only the traced stars differ from one call to the next in a way this test is
                // after, so the other kinds are done once.
                if (kind != 4 || !traced)
                    break;
            }
    Judge(text, "hull");
}

// Imported and traced lettering with holes: every part finds a place on a sheet with room
// for all; on a small sheet every part is placed or reported, the oversize one as larger
// than the sheet.
TEST(NestOperation, HoledLetteringIsNested)
{
    std::string text;
    for (int traced = 0; traced < 2; ++traced) {
        NestPage page;
        std::mt19937 noise(9);
        // Six per row, so each kind appears four times. The word is the widest at 218 units and
        // stays clear of its neighbour at 300.
        for (int i = 0; i < 24; ++i)
            page.Add(Lettering(i % 6, 2000 + 300 * (i % 6), 2000 + 200 * (i / 6), traced ? &noise : nullptr));
        QV_NEST_SETTINGS settings;
        settings.SetBinWidth(12);
        settings.SetBinHeight(12);
        // Traced parts may be turned and imported ones not, so both ways of nesting are covered.
        settings.SetRotations(traced ? 4 : 1);
        const char* name = traced ? "traced_lettering" : "imported_lettering";
        NestAndJudge(page, name, settings, text);
        // NestAndJudge has already moved the parts, so this second run starts from the finished
        // layout. It has to find room for all 24 again, wherever they happen to lie.
        CQV_MivoObjectUtilsNest nest;
        nest.SetSeed(11);
        nest.AddObject(page.layer, 0);
        nest.Prepare(settings);
        nest.Run(settings);
        EXPECT_EQ(nest.m_vItems.size(), 24u);
        // Any entry is a failure here, and the loop names the object and the reason instead of
        // only showing a wrong count.
        for (const QV_NEST_UNPLACED& u : nest.m_vUnplacedReasons)
            ADD_FAILURE() << name << ": " << u.pObject->m_Name.GetString() << " " << Mivo_NestUnplacedReasonText(u.reason);
    }
    Judge(text, "lettering");

    NestPage page;
    for (int i = 0; i < 12; ++i)
        page.Add(Lettering(i % 6, 2000 + 300 * (i % 6), 2000 + 200 * (i / 6), nullptr));
    // 8 by 8 inches against a sheet of 4 by 3, too large at any angle.
    CQV_MivoObject* big = page.Add(opstest::Rect(0, 0, 8 * 96, 8 * 96, "big"));
    QV_NEST_SETTINGS settings;
    settings.SetBinWidth(4);
    settings.SetBinHeight(3);
    CQV_MivoObjectUtilsNest nest;
    nest.SetSeed(3);
    nest.AddObject(page.layer, 0);
    nest.Prepare(settings);
    nest.Run(settings);
    std::map<CQV_MivoObject*, QV_NEST_UNPLACED_REASON> why;
    for (const QV_NEST_UNPLACED& u : nest.m_vUnplacedReasons)
        why[u.pObject] = u.reason;
    ASSERT_TRUE(why.count(big));
    EXPECT_EQ(why[big], QV_NEST_UNPLACED_REASON::kLargerThanSheet);
    EXPECT_EQ(std::string(Mivo_NestUnplacedReasonText(why[big])), "is larger than the sheet");
    // The map keeps one entry per object, so equal sizes mean that each unplaced part has exactly
    // one reason.
    EXPECT_EQ(nest.m_vUnplaced.size(), why.size());
    EXPECT_GT(why.size(), 1u);  // the small sheet holds only some of the lettering
    for (auto& [object, reason] : why) {
        if (object != big) {
            // The letters would fit on an empty sheet and fail only for lack of space, which must
            // be told apart from a part that can never fit.
            EXPECT_EQ(reason, QV_NEST_UNPLACED_REASON::kNoRoom) << object->m_Name.GetString();
        }
    }
}

// A record filled directly with a billion rotations and population runs with the most the
// dialog allows: the work is bounded by the engine, not only by the dialog's boxes.
TEST(NestOperation, RecordBeyondTheDialogsLimitsIsBounded)
{
    NestPage page;
    page.Add(opstest::Rect(0, 0, 40, 40));
    page.Add(opstest::Circle(100, 100, 30));
    CQV_MivoObjectUtilsNest nest;
    nest.SetSeed(1);
    nest.AddObject(page.layer, 0);
    QV_NEST_SETTINGS big;
    big.SetBinWidth(12);
    big.SetBinHeight(12);
    // Written straight to the fields, past the setters that would refuse these values, so the
    // limits have to hold inside Prepare and Run as well.
    big.nRotations = 1000000000;
    big.nPopulationSize = 1000000000;
    nest.Prepare(big);
    nest.Run(big);
    EXPECT_EQ(nest.m_Population.m_nRotations, kQV_NestMaxRotations);
    EXPECT_LE(static_cast<int64_t>(nest.m_Population.m_vIndividuals.size()), kQV_NestMaxFitThreshold + 1);
    EXPECT_TRUE(nest.m_vUnplacedReasons.empty());
}

TEST(NestOperation, BadInputEndsQuickly)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::function<void(NestPage&)> fill;
    } cases[] = {
        {"empty page", [](NestPage&) {}},
        {"line object",
         [](NestPage& p) {
             auto* s = new CQV_MivoObjectShape();
             s->m_PathList.BeginPath();
             s->m_PathList.MoveTo(2, 0, 0);
             s->m_PathList.LineTo(100, 0);
             s->m_PathList.EndPath(0);
             p.Add(s);
         }},
        {"zero area", [](NestPage& p) { p.Add(opstest::Rect(10, 10, 10, 90)); }},
        {"NaN", [nan](NestPage& p) { p.Add(PolygonShape({{0, 0}, {nan, 0}, {10, 10}})); }},
        {"1e12", [](NestPage& p) { p.Add(opstest::Rect(1e12, 1e12, 1e12 + 50, 1e12 + 50)); }},
        {"huge circle", [](NestPage& p) { p.Add(opstest::Circle(0, 0, 1e12)); }},
    };
    for (const Case& c : cases) {
        NestPage page;
        c.fill(page);
        // Taken before the good rectangle is added, because on the empty page that rectangle would
        // be the first child and be mistaken for the bad one.
        CQV_MivoObject* bad = page.layer->m_Children.empty() ? nullptr : page.layer->m_Children.front();
        CQV_MivoObject* good = page.Add(opstest::Rect(0, 0, 40, 40));
        CQV_MivoObjectUtilsNest nest;
        nest.AddObject(page.layer, 0);
        QV_NEST_SETTINGS s;
        s.SetBinWidth(12);
        s.SetBinHeight(12);
        const auto start = std::chrono::steady_clock::now();
        nest.Prepare(s);
        nest.Run(s);
        std::set<CQV_MivoObject*> unplaced;
        for (CQV_MivoObject* shape : nest.m_vUnplaced)
            unplaced.insert(nest.m_Placements[shape].pObject);
        // Read after the run and before Apply, so the comparison below shows what Apply did.
        std::vector<Pts> before;
        if (bad)
            Outlines(bad, before);
        nest.Apply();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_LT(seconds, 1.0) << c.name;
        EXPECT_FALSE(unplaced.count(good)) << c.name << ": the sound part is placed";
        // A part whose outline cannot be made, or is out of range, stays where it was.
        if (bad && std::string(c.name) != "1e12") {
            EXPECT_TRUE(unplaced.count(bad)) << c.name;
            std::vector<Pts> after;
            Outlines(bad, after);
            ASSERT_EQ(after.size(), before.size()) << c.name;
            for (size_t k = 0; k < after.size(); ++k)
                for (size_t i = 0; i < after[k].size(); ++i) {
                    // NaN is not equal to itself, so an unmoved NaN has to be recognised
                    // separately.
                    const bool same = (std::isnan(after[k][i].x) && std::isnan(before[k][i].x)) ||
                                      after[k][i].x == before[k][i].x;
                    EXPECT_TRUE(same) << c.name;
                }
        }
    }
}

TEST(NestOperation, ClipperFailuresLeaveThePartUnplaced)
{
    // Paths past the clipper's range make it throw; the part stays empty instead.
    Part part;
    part.AddPolygon();
    const ClipperLib::cInt huge = std::numeric_limits<ClipperLib::cInt>::max() - 1;
    // The paths are set directly, so SetFromOwnPaths meets them without any conversion from a
    // shape before it.
    part.m_vClosedPaths = {{{0, 0}, {huge, 0}, {huge, huge}}};
    EXPECT_FALSE(part.SetFromOwnPaths(0));
    EXPECT_FALSE(part.SetFromOwnPaths(0.1));
    EXPECT_EQ(part.GetPointCount(), 0);

    // A stored outer polygon with coordinates out of range, or not finite, ends the
    // later part's placement: it is left unplaced and the run goes on.
    for (double bad : {1e30, std::numeric_limits<double>::quiet_NaN()}) {
        PlaceFixture f(500, 400);
        f.Add({{0, 0}, {20, 0}, {20, 20}, {0, 20}});
        f.Add({{0, 0}, {20, 0}, {20, 20}, {0, 20}});
        f.Add({{0, 0}, {30, 0}, {30, 10}, {0, 10}});
        // Breaks the polygon of part 1 around part 0 only. Part 2 does not use that pair and must
        // still find its place.
        f.corrupt = [bad](CQV_MivoObjectUtilsNest& nest) {
            auto& outer = nest.m_NfpCache[Mivo_NestPairKey({0, 1, 0, 0, 0})];
            ASSERT_FALSE(outer.empty());
            outer[0]->m_pPolygon->front()->x = bad;
        };
        auto placement = f.Place();
        // Unlike a part that is too large, which leaves a null entry, this one has no entry at
        // all. Three parts give two positions, so the index in vPositions is not the part's number
        // and nId has to be read.
        ASSERT_EQ(placement->vPositions.size(), 2u) << bad;
        EXPECT_EQ(placement->vPositions[0]->nId, 0);
        EXPECT_EQ(placement->vPositions[1]->nId, 2) << "the part with the broken polygon is left out";
        for (const QV_NEST_POSITION* p : placement->vPositions)
            EXPECT_TRUE(std::isfinite(p->fX) && std::isfinite(p->fY));
    }
}

TEST(NestOperation, CountsPairsAndPlacedParts)
{
    NestPage page;
    AddMixed(page, 12);
    page.Add(opstest::Rect(0, 0, 30 * 96, 30 * 96, "too large"));
    CQV_MivoObjectUtilsNest nest;
    nest.SetSeed(3);
    nest.AddObject(page.layer, 0);
    QV_NEST_SETTINGS s;
    s.SetBinWidth(12);
    s.SetBinHeight(12);
    nest.Prepare(s);
    nest.Run(s);
    const int64_t n = static_cast<int64_t>(nest.m_vNestShapes.size());
    // Twelve mixed objects and the large one: groups count as one part each, since ungrouping is
    // off by default.
    ASSERT_EQ(n, 13);
    // One inner polygon per part and one outer polygon per earlier part.
    EXPECT_EQ(nest.m_nPairsQueued.load(), n * (n + 1) / 2);
    EXPECT_EQ(nest.m_nPairsDone.load(), nest.m_nPairsQueued.load());
    EXPECT_EQ(nest.m_nPartsPlaced.load(), n - static_cast<int64_t>(nest.m_vUnplaced.size()));
    EXPECT_EQ(nest.m_vUnplaced.size(), 1u);
}

// Dropping a run's results takes them out of sight at once and moves nothing; the next run,
// on its worker, frees them and nests as if none had been before, also after a Cancel
// stopped the outlines half made.
TEST(NestOperation, DroppedResultsAreFreedByTheNextRun)
{
    NestPage page;
    AddMixed(page, 40);
    std::vector<Pts> before;
    Outlines(page.layer, before);
    CQV_MivoObjectUtilsNest nest;
    nest.SetSeed(3);
    nest.AddObject(page.layer, 0);
    QV_NEST_SETTINGS s;
    s.SetBinWidth(12);
    s.SetBinHeight(12);
    nest.Prepare(s);
    nest.Run(s);
    ASSERT_FALSE(nest.m_Placements.empty());
    ASSERT_FALSE(nest.m_NfpCache.empty());
    // Kept for the comparison at the end, because DropResults empties both containers.
    const size_t placements = nest.m_Placements.size(), unplaced = nest.m_vUnplaced.size();
    nest.DropResults();
    EXPECT_TRUE(nest.m_Placements.empty());
    EXPECT_TRUE(nest.m_NfpCache.empty());
    EXPECT_TRUE(nest.m_PartsByShape.empty());
    EXPECT_TRUE(nest.m_vNestShapes.empty());
    EXPECT_TRUE(nest.m_vPreviewShapes.empty());
    EXPECT_TRUE(nest.m_vUnplacedReasons.empty());
    // With no records left, Apply has nothing to move and must cope with that.
    nest.Apply();
    std::vector<Pts> after;
    Outlines(page.layer, after);
    EXPECT_EQ(after, before) << "nothing of a dropped run moves";
    nest.DropResults();  // twice: both are freed later

    // A Cancel while the outlines are made leaves the items unprepared.
    nest.Cancel();
    // Prepare sees the standing cancel request, stops and leaves m_bPrepared at 0; it does not
    // clear the request itself.
    nest.Prepare(s);
    EXPECT_EQ(nest.m_bPrepared, 0);

    // Clears the cancel request from above. Without it the Prepare on the worker would stop at
    // once, as the one before did.
    nest.StartRun();
    std::thread worker([&] {
        nest.Prepare(s);
        nest.Run(s);
    });
    // The results are read only after the join, so the two threads do not touch the nest at the
    // same time.
    worker.join();
    EXPECT_EQ(nest.m_bPrepared, 1);
    EXPECT_EQ(nest.m_Placements.size(), placements);
    EXPECT_EQ(nest.m_vUnplaced.size(), unplaced);
}

// Run clears the cancel request at its start; a request after StartRun, before the
// worker's Run begins, must not be lost that way.
TEST(NestOperation, CancelRightAfterStartIsKept)
{
    NestPage page;
    AddMixed(page, 200);
    std::vector<Pts> before;
    Outlines(page.layer, before);
    QV_NEST_SETTINGS s;
    s.SetBinWidth(24);
    s.SetBinHeight(48);
    // Compares exactly, as a part that was left alone has the very same coordinates. The sizes are
    // checked first, so the indices below stay in range.
    auto unchanged = [&] {
        std::vector<Pts> after;
        Outlines(page.layer, after);
        if (after.size() != before.size())
            return false;
        for (size_t k = 0; k < before.size(); ++k)
            for (size_t i = 0; i < before[k].size(); ++i)
                if (after[k][i].x != before[k][i].x || after[k][i].y != before[k][i].y)
                    return false;
        return true;
    };
    {
        // Cancelled before the worker even starts: the run computes nothing.
        CQV_MivoObjectUtilsNest nest;
        nest.AddObject(page.layer, 0);
        nest.Prepare(s);
        // The order matters: StartRun clears old requests, Cancel sets a new one, and Run must
        // leave it standing because the run was already announced.
        nest.StartRun();
        nest.Cancel();
        std::thread worker([&] { nest.Run(s); });
        worker.join();
        EXPECT_TRUE(nest.IsCancelled());
        EXPECT_EQ(nest.m_nPairsDone.load(), 0);
        EXPECT_TRUE(nest.m_vUnplaced.empty());
        nest.Apply();
        EXPECT_TRUE(unchanged());
    }
    {
        // Cancelled while the worker is starting.
        CQV_MivoObjectUtilsNest nest;
        nest.AddObject(page.layer, 0);
        nest.Prepare(s);
        nest.StartRun();
        const auto start = std::chrono::steady_clock::now();
        std::thread worker([&] { nest.Run(s); });
        // May land before Run begins, while it sets up or during its work; the outcome asked for
        // is the same in each case.
        nest.Cancel();
        worker.join();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_LT(seconds, 1.0);
        EXPECT_TRUE(nest.IsCancelled());
        nest.Apply();
        EXPECT_TRUE(unchanged());
    }
    {
        // Without StartRun a request left from before is cleared by Run, as before.
        NestPage small;
        small.Add(opstest::Rect(500, 500, 600, 560));
        CQV_MivoObjectUtilsNest nest;
        nest.AddObject(small.layer, 0);
        QV_NEST_SETTINGS t;
        t.SetBinWidth(12);
        t.SetBinHeight(12);
        nest.Prepare(t);
        // Shows the other side of the rule: with no StartRun before it, Run treats this request as
        // left over, clears it and places the part.
        nest.Cancel();
        nest.Run(t);
        EXPECT_FALSE(nest.IsCancelled());
        EXPECT_EQ(nest.m_nPartsPlaced.load(), 1);
    }
}

TEST(NestOperation, CancelFromAnotherThreadMovesNothing)
{
    NestPage page;
    AddMixed(page, 200);
    std::vector<Pts> before;
    Outlines(page.layer, before);
    CQV_MivoObjectUtilsNest nest;
    nest.AddObject(page.layer, 0);
    QV_NEST_SETTINGS s;
    s.SetBinWidth(24);
    s.SetBinHeight(48);
    nest.Prepare(s);
    // Written by the worker and read by this thread while both run, hence atomic.
    std::atomic<bool> finished{false};
    std::thread worker([&] {
        nest.Run(s);
        finished = true;
    });
    // Cancelled once the pairs are being computed: how long the outlines take before
    // that depends on the machine's load.
    const auto waitUntil = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Three ways out: the pairs are queued, the run has ended, or 30 seconds have passed. The last
    // two keep the test from hanging when the counter never rises.
    while (!finished.load() && nest.m_nPairsQueued.load() == 0 && std::chrono::steady_clock::now() < waitUntil)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Gives the run time to get past its first pairs, so that the cancel arrives in the middle of
    // the work.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_FALSE(finished.load()) << "the page was nested before the cancel could be tested";
    EXPECT_GT(nest.m_nPairsQueued.load(), 0);
    // The time is taken from the cancel to the end of the worker, so it measures how soon the run
    // notices the request and not how long the nest had been running.
    const auto cancelled = std::chrono::steady_clock::now();
    nest.Cancel();
    worker.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - cancelled).count();
    EXPECT_LT(seconds, 1.0);
    EXPECT_TRUE(nest.IsCancelled());
    EXPECT_TRUE(nest.m_vUnplaced.empty());
    // The cancel came in the middle: before the last pair or the last part was done.
    EXPECT_TRUE(nest.m_nPairsDone.load() < nest.m_nPairsQueued.load() || nest.m_nPartsPlaced.load() < 200);
    // Apply after a cancelled run must leave the page alone, even though part of the work was
    // already done.
    nest.Apply();
    std::vector<Pts> after;
    Outlines(page.layer, after);
    ASSERT_EQ(after.size(), before.size());
    for (size_t k = 0; k < before.size(); ++k)
        for (size_t i = 0; i < before[k].size(); ++i)
            ASSERT_EQ(after[k][i].x, before[k][i].x);
}

}  // namespace
