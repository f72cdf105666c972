// Lattice bars and companions, checked against Shapely (check_lattice.py).

#include "app/operations/CQV_MivoLatticeBuilder.h"

#include <sys/wait.h>

#include <chrono>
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
#include "tests/app/operations/OpsTestUtil.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestTempDir.h"

namespace {

using LatticeRing = std::vector<CQV_Point<double>>;

// Point i lies at angle 2 * pi * i / n. The loop stops before i = n, so the first point isn't
// repeated and the ring closes implicitly. With n = 96 the points are 3.75 degrees apart.
LatticeRing LatticeCircle(double cx, double cy, double r, int n)
{
    LatticeRing out;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * std::numbers::pi * i / n;
        out.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return out;
}

std::unique_ptr<CQV_MivoObjectShape> LatticeShape(const std::vector<LatticeRing>& rings)
{
    return opstest::ShapeFromRings(rings);
}

// Each sub-path of the object flattened into a ring of points, in document units.
std::vector<LatticeRing> LatticeRings(CQV_MivoObject* object)
{
    std::vector<LatticeRing> out;
    for (const CQV_MivoSubPath* sp : object->m_PathList.SubPaths()) {
        std::unique_ptr<CQV_MivoSubPath> flat(sp->FlattenCopy(false, 0.25, 1.0));
        LatticeRing ring;
        // FlattenCopy may give no copy, and then the sub-path's own points are used. The flattened
        // copy belongs to the unique_ptr, so its coordinates are copied into the ring before the
        // next turn of the loop frees it.
        for (const CQV_MivoPoint* p : (flat ? flat.get() : sp)->m_Points)
            ring.push_back({p->x, p->y});
        out.push_back(ring);
    }
    return out;
}

// Writes one line per ring: the tag, then x and y in turn. The tag is what tells the source
// outline ("ring") from the built lattice ("res") within a case.
void LatticeWriteRings(std::ofstream& f, const char* tag, const std::vector<LatticeRing>& rings)
{
    for (const LatticeRing& r : rings) {
        f << tag;
        for (const auto& p : r)
            f << ' ' << p.x << ' ' << p.y;
        f << '\n';
    }
}

// At 96 units to the inch, 240 - 48 = 192 units is 2 inches across and 144 - 48 = 96 units is 1
// inch down.
const std::vector<LatticeRing> kLatticeRect = {{{48, 48}, {240, 48}, {240, 144}, {48, 144}}};  // 2 x 1 inch
// Both circles run the same way round, so the hole can't be told from the winding direction, only
// from one ring lying inside the other.
const std::vector<LatticeRing> kLatticeRing = {LatticeCircle(200, 200, 96, 96), LatticeCircle(200, 200, 48, 96)};

}  // namespace

TEST(LatticeBuilder, DefaultsAndVariantsEqualTheShapelyReference)
{
    struct Case {
        const char* name;
        std::vector<LatticeRing> rings;
        QV_LATTICE_SETTINGS settings;
    };
    // Starts from default settings and changes just the fields the lambda names, so a variant
    // follows the defaults if those change.
    auto with = [](auto change) {
        QV_LATTICE_SETTINGS s;
        change(s);
        return s;
    };
    const Case cases[] = {
        {"defaults on a 2 x 1 inch rectangle", kLatticeRect, {}},
        {"defaults on a ring", kLatticeRing, {}},
        {"inverse on a 2 x 1 inch rectangle", kLatticeRect, with([](QV_LATTICE_SETTINGS& s) { s.bInverse = true; })},
        {"inverse on a ring", kLatticeRing, with([](QV_LATTICE_SETTINGS& s) { s.bInverse = true; })},
        {"horizontal only, turned 20 degrees", kLatticeRect, with([](QV_LATTICE_SETTINGS& s) {
             // An nLines of 1 asks for horizontal bars only and 2 for vertical bars only; 0, tried
             // in a later test, asks for neither.
             s.nLines = 1;
             s.fRotate = 20;
         })},
        {"vertical only, straight", kLatticeRing, with([](QV_LATTICE_SETTINGS& s) {
             s.nLines = 2;
             s.fAngle = 0;
             s.fWidth = 0.15;
             s.fGap = 0.2;
         })},
    };
    mivora_test::TempDir dir;
    const std::string file = dir.File("lattice.txt");
    std::ofstream f(file);
    // A stream writes six significant digits by default, which would cut 123.456789 to 123.457 and
    // add a rounding error to the comparison.
    f.precision(12);
    for (const Case& c : cases) {
        auto shape = LatticeShape(c.rings);
        std::unique_ptr<CQV_MivoObject> built(Mivo_BuildLatticeObject(c.settings, shape.get()));
        ASSERT_NE(built, nullptr) << c.name;
        // The companion must point back to the object it was built from, so shape has to outlive
        // these checks.
        EXPECT_EQ(built->m_pSelectionSource, shape.get()) << c.name;
        const QV_LATTICE_SETTINGS& s = c.settings;
        f << "case " << c.name << "\nlattice " << s.fWidth << ' ' << s.fGap << ' ' << s.fAngle << ' ' << s.fRotate
          << ' ' << (s.bInverse ? 1 : 0) << ' ' << s.nLines << '\n';
        LatticeWriteRings(f, "ring", c.rings);
        LatticeWriteRings(f, "res", LatticeRings(built.get()));
        f << "end\n";
    }
    // Closing flushes the buffer. The script opens the file as a separate process and could
    // otherwise miss the last cases.
    f.close();
    const std::string command =
        std::string("/usr/bin/python3 '") + MivoraTestPath("tests/app/operations/check_lattice.py") + "' '" + file + "'";
    const int status = std::system(command.c_str());
    // The value from std::system is a wait status, and WEXITSTATUS means something only after a
    // normal exit, so this is checked first.
    ASSERT_TRUE(WIFEXITED(status));
    // The script uses exit code 77 to say that it can't run here. That skips the test, while any
    // other code but 0 fails it.
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "python3-shapely is not installed";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(LatticeBuilder, StraightBarsSpanTheBoxWithTheLastAtTheRightSide)
{
    QV_LATTICE_SETTINGS s;
    s.fAngle = 0;
    s.fRotate = 0;
    std::unique_ptr<CQV_MivoObjectShape> bars(Mivo_LatticeVerticalBars(s, 0.5, 0.5, 2.0, 1.0));
    ASSERT_NE(bars, nullptr);
    const auto& subPaths = bars->m_PathList.SubPaths();
    ASSERT_EQ(subPaths.size(), 6u);
    for (size_t i = 0; i < subPaths.size(); ++i) {
        // The first point of each bar must be its top left corner, since the checks below read the
        // bar's start from that point alone. Changing the point order in the builder breaks them.
        const CQV_MivoPoint* first = subPaths[i]->m_Points.front();
        EXPECT_NEAR(first->x, (0.5 + 0.4 * double(i)) * 96, 1e-9) << i;
        EXPECT_NEAR(first->y, 0.5 * 96, 1e-9) << i;
        EXPECT_TRUE(subPaths[i]->IsClosed()) << i;
    }
    EXPECT_NEAR(subPaths.back()->m_Points.front()->x, (0.5 + 2.0) * 96, 1e-9);
    // Horizontal bars over the same box: trunc(1 / 0.4 + 1) = 3.
    std::unique_ptr<CQV_MivoObjectShape> rows(Mivo_LatticeHorizontalBars(s, 0.5, 0.5, 2.0, 1.0));
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->m_PathList.SubPaths().size(), 3u);
}

// A direction that nLines leaves out gives a null result, not an empty shape, so callers have to
// test the pointer. The whole lattice is null as well when both directions are missing or there is
// no source object.
TEST(LatticeBuilder, MissingDirectionsBuildNothing)
{
    auto shape = LatticeShape(kLatticeRect);
    QV_LATTICE_SETTINGS s;
    s.nLines = 0;
    EXPECT_EQ(Mivo_BuildLatticeObject(s, shape.get()), nullptr);
    EXPECT_EQ(Mivo_LatticeVerticalBars(s, 0, 0, 1, 1), nullptr);
    s.nLines = 1;
    EXPECT_EQ(Mivo_LatticeVerticalBars(s, 0, 0, 1, 1), nullptr);
    std::unique_ptr<CQV_MivoObjectShape> h(Mivo_LatticeHorizontalBars(s, 0, 0, 1, 1));
    EXPECT_NE(h, nullptr);
    EXPECT_EQ(Mivo_BuildLatticeObject(s, nullptr), nullptr);
}

// Regression: a pitch of 0 or less, or a pitch that makes millions of bars, used to
// loop (for ever or for minutes); such settings come from project files too.
TEST(LatticeBuilder, PitchesThatCannotBuildGiveNoLatticeAtOnce)
{
    auto shape = LatticeShape(kLatticeRect);
    struct Case {
        const char* name;
        // The pitch is width plus gap: 0.1 - 0.2 gives -0.1, and 1e-6 + 1e-6 over the 2-inch
        // rectangle gives a million bars. Zero width is refused although its pitch of 0.3 is
        // positive. NaN needs its own case because every ordered comparison with it is false.
        double width, gap;
    } cases[] = {{"zero pitch", 0, 0},         {"negative pitch", 0.1, -0.2}, {"zero width", 0, 0.3},
                 {"a million bars", 1e-6, 1e-6}, {"not a number", std::nan(""), 0.3}};
    for (const Case& c : cases) {
        QV_LATTICE_SETTINGS s;
        s.fWidth = c.width;
        s.fGap = c.gap;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(Mivo_BuildLatticeObject(s, shape.get()), nullptr) << c.name;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << c.name;
    }
    // 10,000 bars are still built.
    QV_LATTICE_SETTINGS most;
    most.fAngle = 0;
    most.fWidth = 0.0001;
    most.fGap = 0.0001;
    // The pitch is 0.0002, so 1.9998 / 0.0002 + 1 gives 10,000 bars. This holds the limit from the
    // other side: a stricter guard would refuse a lattice that has to build.
    std::unique_ptr<CQV_MivoObjectShape> bars(Mivo_LatticeVerticalBars(most, 0, 0, 1.9998, 1));
    ASSERT_NE(bars, nullptr);
    EXPECT_EQ(bars->m_PathList.SubPaths().size(), 10000u);
}

TEST(LatticeBuilder, InstalledAsTheDocumentModelsBuilder)
{
    Mivo_InstallLatticeBuilder();
    auto shape = LatticeShape(kLatticeRect);
    QV_LATTICE_SETTINGS s;
    // SetLattice reaches the builder through the global hook set above, so the install has to come
    // first.
    shape->SetLattice(&s, true);
    EXPECT_NE(shape->m_pLattice, nullptr);
    // The hook is global to the process. Clearing it keeps later tests from getting a lattice they
    // didn't install a builder for.
    g_MivoLatticeBuilder = nullptr;
}
