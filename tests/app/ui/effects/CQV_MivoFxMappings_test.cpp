/*
 * Sends points through the effects' curve mappings and compares where they land with a data file
 * or with values worked out by hand. Settings go in through setters that return false for a value
 * they refuse, FxMapPrepare then gives the effect and its curve the bounds, and TranslatePoint
 * returns the mapped point; a test that changes a setting prepares again before it maps. Bounds
 * are in inches, while points are in units of 1/96 inch with y growing downward. Other tests ask
 * GetRefusal, which needs just settings and bounds, or look at how setters wrap, clamp and link
 * values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "app/document/CQV_MivoPathList.h"
#include "app/ui/effects/CQV_MivoFx3dRotate.h"
#include "app/ui/effects/CQV_MivoFxArch.h"
#include "app/ui/effects/CQV_MivoFxBarrelDistortion.h"
#include "app/ui/effects/CQV_MivoFxBulge.h"
#include "app/ui/effects/CQV_MivoFxRandomEdge.h"
#include "app/ui/effects/CQV_MivoFxTunaCan.h"
#include "app/ui/effects/CQV_MivoFxWave.h"
#include "app/ui/effects/CQV_MivoFxWrapper.h"
#include "tests/support/TestPaths.h"

namespace {

// Sets the mapping's source bounds and centre the way a translation of the effect does.
void FxMapPrepare(CQV_MivoFx& fx, CQV_MivoTranslateCurve& curve, const double* bounds)
{
    // The bounds go in before Apply so that it runs with this selection's extent and not with that
    // of an earlier call.
    for (int i = 0; i < 4; ++i)
        fx.m_Bounds[i] = bounds[i];
    fx.Apply();
    CQV_MivoPathList empty;
    // An empty list is enough, since the call is made for what it leaves in the curve. The list it
    // returns belongs to the caller and is deleted at once.
    delete curve.TranslatePathList(&empty, bounds);
}

// Rows checked for each kind, so that the test can tell a fixture that was read from one that had
// little or nothing in it.
struct FxMapCounts {
    int arch = 0, barrel = 0, sphere = 0, wave = 0, crawl = 0, bulge = 0, rotate = 0, persp = 0, wrapper = 0, random = 0, tuna = 0;
};

} // namespace

// Every sample point of the fixture lands where make_fx_points.py, written from the
// effects' formulas, puts it.
TEST(MivoFxMappings, MatchTheIndependentFormulas)
{
    std::ifstream in(std::string(MIVORA_TEST_DATA) + "/fx_points.txt");
    ASSERT_TRUE(in.good());
    std::string line;
    FxMapCounts counts;
    // A row holds the kind, its settings, the four bounds, the point to map and the point
    // expected. Each row builds a new effect, so no setting or curve state carries over from the
    // row before.
    while (std::getline(in, line)) {
        std::istringstream row(line);
        std::string kind;
        row >> kind;
        double a = 0, b = 0, c = 0, bounds[4] = {0, 0, 0, 0}, x = 0, y = 0, ex = 0, ey = 0, ox = 0, oy = 0;
        // Allowed error in units of 1/96 inch. The kinds that set it to 0 below must match the
        // fixture exactly.
        double tolerance = 1e-6;
        if (kind == "arch") {
            row >> a >> b >> c >> bounds[0] >> bounds[1] >> bounds[2] >> bounds[3] >> x >> y >> ex >> ey;
            CQV_MivoFxArch fx;
            ASSERT_TRUE(fx.m_Settings.SetWidth(a) && fx.m_Settings.SetHeight(b) && fx.m_Settings.SetOffset(c));
            FxMapPrepare(fx, fx.m_Curve, bounds);
            fx.m_Curve.TranslatePoint(x, y, ox, oy);
            ++counts.arch;
        } else if (kind == "barrel" || kind == "sphere") {
            row >> a >> bounds[0] >> bounds[1] >> bounds[2] >> bounds[3] >> x >> y >> ex >> ey;
            if (kind == "barrel") {
                CQV_MivoFxBarrelDistortion fx;
                // The strength is read as a double like the other settings, but the setter takes a
                // whole number; the cast drops any fraction.
                ASSERT_TRUE(fx.m_Settings.SetStrength(int64_t(a)));
                FxMapPrepare(fx, fx.m_Curve, bounds);
                fx.m_Curve.TranslatePoint(x, y, ox, oy);
                ++counts.barrel;
            } else {
                CQV_MivoFxSphericalMap fx;
                ASSERT_TRUE(fx.m_Settings.SetStrength(int64_t(a)));
                FxMapPrepare(fx, fx.m_Curve, bounds);
                fx.m_Curve.TranslatePoint(x, y, ox, oy);
                tolerance = 0;  // whole units
                ++counts.sphere;
            }
        } else if (kind == "wave") {
            row >> a >> b >> bounds[0] >> bounds[1] >> bounds[2] >> bounds[3] >> x >> y >> ex >> ey;
            CQV_MivoFxWave fx;
            ASSERT_TRUE(fx.m_Settings.SetCycles(a) && fx.m_Settings.SetAmplitude(b));
            FxMapPrepare(fx, fx.m_Curve, bounds);
            fx.m_Curve.TranslatePoint(x, y, ox, oy);
            ++counts.wave;
        } else if (kind == "crawl") {
            row >> a >> b >> bounds[0] >> bounds[1] >> bounds[2] >> bounds[3] >> x >> y >> ex >> ey;
            CQV_MivoFxTitleCrawl fx;
            ASSERT_TRUE(fx.m_Settings.SetAngle(a) && fx.m_Settings.SetHeight(b));
            FxMapPrepare(fx, fx.m_Curve, bounds);
            fx.m_Curve.TranslatePoint(x, y, ox, oy);
            ++counts.crawl;
        } else if (kind == "bulge") {
            // Offset and curve for the top, bottom, left and right side, in that order. The
            // setters below must follow the order of the columns.
            double v[8] = {0, 0, 0, 0, 0, 0, 0, 0};
            for (double& value : v)
                row >> value;
            row >> bounds[0] >> bounds[1] >> bounds[2] >> bounds[3] >> x >> y >> ex >> ey;
            CQV_MivoFxBulge fx;
            CQV_MivoFxBulgeSettings& st = fx.m_Settings;
            ASSERT_TRUE(st.SetTopOffset(v[0]) && st.SetTopCurve(v[1]) && st.SetBottomOffset(v[2]) &&
                        st.SetBottomCurve(v[3]) && st.SetLeftOffset(v[4]) && st.SetLeftCurve(v[5]) &&
                        st.SetRightOffset(v[6]) && st.SetRightCurve(v[7]));
            FxMapPrepare(fx, fx.m_Curve, bounds);
            fx.m_Curve.TranslatePoint(x, y, ox, oy);
            ++counts.bulge;
        } else if (kind == "rotate") {
            double p = 0;
            row >> a >> b >> c >> p >> bounds[0] >> bounds[1] >> bounds[2] >> bounds[3] >> x >> y >> ex >> ey;
            CQV_MivoFx3dRotate fx;
            CQV_MivoFx3dRotateSettings& st = fx.m_Settings;
            ASSERT_TRUE(st.SetAngleX(a) && st.SetAngleY(b) && st.SetAngleZ(c) && st.SetPerspective(p));
            FxMapPrepare(fx, fx.m_Curve, bounds);
            fx.m_Curve.TranslatePoint(x, y, ox, oy);
            ++counts.rotate;
        } else if (kind == "persp") {
            row >> a >> b >> c >> bounds[0] >> bounds[1] >> bounds[2] >> bounds[3] >> x >> y >> ex >> ey;
            CQV_MivoFxPerspective fx;
            CQV_MivoFxPerspectiveSettings& st = fx.m_Settings;
            ASSERT_TRUE(st.SetAngleX(a) && st.SetAngleY(b) && st.SetAngleZ(c));
            FxMapPrepare(fx, fx.m_Curve, bounds);
            fx.m_Curve.TranslatePoint(x, y, ox, oy);
            ++counts.persp;
        } else if (kind == "wrapper") {
            double v[7] = {0, 0, 0, 0, 0, 0, 0};
            for (double& value : v)
                row >> value;
            row >> bounds[0] >> bounds[1] >> bounds[2] >> bounds[3] >> x >> y >> ex >> ey;
            CQV_MivoFxWrapper fx;
            CQV_MivoFxWrapperSettings& st = fx.m_Settings;
            // Switched off before the scales are set, because a row gives the X and Y scales
            // separately, and on default settings SetXScale changes the Y scale as well.
            st.m_bKeepProportions = false;
            ASSERT_TRUE(st.SetTopDiameter(v[0]) && st.SetBottomDiameter(v[1]) && st.SetSlantHeight(v[2]) &&
                        st.SetXOffset(v[3]) && st.SetYOffset(v[4]) && st.SetXScale(v[5]) && st.SetYScale(v[6]));
            FxMapPrepare(fx, fx.m_Curve, bounds);
            fx.m_Curve.TranslatePoint(x, y, ox, oy);
            ++counts.wrapper;
        } else if (kind == "random") {
            row >> a >> bounds[0] >> bounds[1] >> bounds[2] >> bounds[3] >> x >> y >> ex >> ey;
            CQV_MivoFxRandomEdge fx;
            ASSERT_TRUE(fx.m_Settings.SetAmount(a));
            FxMapPrepare(fx, fx.m_Curve, bounds);
            fx.m_Curve.TranslatePoint(x, y, ox, oy);
            // An exact match is possible only if a newly made effect moves its first point by the
            // same amount on each run; an effect kept from row to row would be further along in
            // its sequence.
            tolerance = 0;
            ++counts.random;
        } else if (kind == "tuna") {
            row >> a >> b >> bounds[0] >> bounds[1] >> bounds[2] >> bounds[3] >> x >> y >> ex >> ey;
            CQV_MivoFxTunaCan fx;
            ASSERT_TRUE(fx.m_Settings.SetAngle(a) && fx.m_Settings.SetDiameter(b));
            FxMapPrepare(fx, fx.m_Curve, bounds);
            fx.m_Curve.TranslatePoint(x, y, ox, oy);
            ++counts.tuna;
        } else {
            // Blank lines and rows of an unknown kind are passed over without a check. A
            // misspelled kind therefore shows only when its count drops to the minimum below or
            // under it.
            continue;
        }
        EXPECT_NEAR(ox, ex, tolerance) << line;
        EXPECT_NEAR(oy, ey, tolerance) << line;
    }
    // Without these minimums an empty or shortened fixture would pass, as the loop would have
    // compared nothing.
    EXPECT_GT(counts.arch, 300);
    EXPECT_GT(counts.barrel, 100);
    EXPECT_GT(counts.sphere, 100);
    EXPECT_GT(counts.wave, 100);
    EXPECT_GT(counts.crawl, 40);
    EXPECT_GT(counts.bulge, 200);
    EXPECT_GT(counts.rotate, 250);
    EXPECT_GT(counts.persp, 150);
    EXPECT_GT(counts.wrapper, 150);
    EXPECT_GT(counts.random, 20);
    EXPECT_GT(counts.tuna, 150);
}

TEST(MivoFxMappings, ArchLiftsTheCentreLineAboveTheTopOfTheEllipse)
{
    CQV_MivoFxArch fx;
    const double bounds[4] = {1, 1, 2, 2};
    FxMapPrepare(fx, fx.m_Curve, bounds);
    const double h = 30;  // units above the bottom edge
    double x = 0, y = 0;
    // The default height of 2.0 gives a vertical radius of 1 inch, or 96 units. The point at y 162
    // therefore rises to 66, while x 144 stays, being the middle of the bounds.
    fx.m_Curve.TranslatePoint(1.5 * 96, 2 * 96 - h, x, y);
    EXPECT_DOUBLE_EQ(x, 1.5 * 96);
    // The top of the ellipse is ry (one inch) above the reference point.
    EXPECT_DOUBLE_EQ(y, 2 * 96 - 96 - h);
}

TEST(MivoFxMappings, WaveOfNoCyclesKeepsEveryPointAndThePhaseFollowsThePage)
{
    CQV_MivoFxWave fx;
    ASSERT_TRUE(fx.m_Settings.SetCycles(0));
    const double bounds[4] = {0, 0, 1, 1};
    FxMapPrepare(fx, fx.m_Curve, bounds);
    double x = 0, y = 0;
    fx.m_Curve.TranslatePoint(37, 41, x, y);
    EXPECT_EQ(x, 37);
    EXPECT_EQ(y, 41);
    // Two points at the same height, two inches apart, must now be shifted by clearly different
    // amounts. The second, at x 288, lies outside the one-inch bounds, so the wave has to carry on
    // beyond the selection.
    ASSERT_TRUE(fx.m_Settings.SetCycles(0.1));
    FxMapPrepare(fx, fx.m_Curve, bounds);
    double y1 = 0, y2 = 0;
    fx.m_Curve.TranslatePoint(96, 0, x, y1);
    fx.m_Curve.TranslatePoint(96 * 3, 0, x, y2);
    EXPECT_GT(std::fabs(y1 - y2), 1.0);
}

TEST(MivoFxMappings, TitleCrawlDefaultsScaleAboveAndBelowTheCentre)
{
    CQV_MivoFxTitleCrawl fx;
    const double bounds[4] = {0, 0, 4, 4};  // centre (192, 192)
    FxMapPrepare(fx, fx.m_Curve, bounds);
    double x = 0, y = 0;
    // Both expected factors fit 288 / (288 - d) for a point d units below the centre: 288 / 384 =
    // 0.75 one inch above it and 288 / 192 = 1.5 one inch below. The factor applies to the
    // distance from the centre in x and in y alike.
    fx.m_Curve.TranslatePoint(192 + 10, 192 - 96, x, y);
    EXPECT_NEAR(x - 192, 10 * 0.75, 1e-9);
    EXPECT_NEAR(y - 192, -96 * 0.75, 1e-9);
    fx.m_Curve.TranslatePoint(192 + 10, 192 + 96, x, y);
    EXPECT_NEAR(x - 192, 10 * 1.5, 1e-9);
    EXPECT_NEAR(y - 192, 96 * 1.5, 1e-9);
}

// The bounds are in inches, and the name also serves as the suffix of the test's name, so it is
// limited to letters and digits.
struct FxRefusalCase {
    const char* name;
    double bounds[4];
    double angle;
    bool refused;
};

// By the factors of the test above, the divisor reaches zero 3 inches below the centre. A
// four-inch square ends 2 inches below its centre and is accepted; an eight-inch one ends 4 inches
// below and is refused. An angle of 0 is refused even for a one-inch square.
const FxRefusalCase kFxTitleCrawlRefusals[] = {
    {"DefaultsOnFourInches", {0, 0, 4, 4}, -45, false},
    {"VanishingLineInsideTheSelection", {0, 0, 8, 8}, -45, true},
    {"FlatAngle", {0, 0, 1, 1}, 0, true},
};

class MivoFxTitleCrawlRefusal : public ::testing::TestWithParam<FxRefusalCase> {};

// The mapping divides by k + v: settings for which a point reaches it are refused.
TEST_P(MivoFxTitleCrawlRefusal, RefusesTheVanishingLine)
{
    const FxRefusalCase& c = GetParam();
    CQV_MivoFxTitleCrawl fx;
    ASSERT_TRUE(fx.m_Settings.SetAngle(c.angle));
    // Bounds and settings are all that GetRefusal needs here, so unsuitable settings can be turned
    // down before anything is mapped.
    for (int i = 0; i < 4; ++i)
        fx.m_Bounds[i] = c.bounds[i];
    EXPECT_EQ(fx.GetRefusal() != 0, c.refused);
}

INSTANTIATE_TEST_SUITE_P(MivoFx, MivoFxTitleCrawlRefusal, ::testing::ValuesIn(kFxTitleCrawlRefusals),
                         [](const ::testing::TestParamInfo<FxRefusalCase>& info) { return info.param.name; });

TEST(MivoFxMappings, StrengthSettersTakeMinusToPlusHundred)
{
    CQV_MivoFxBarrelDistortion fx;
    EXPECT_TRUE(fx.m_Settings.SetStrength(100));
    EXPECT_TRUE(fx.m_Settings.SetStrength(-100));
    EXPECT_FALSE(fx.m_Settings.SetStrength(101));
    EXPECT_FALSE(fx.m_Settings.SetStrength(-101));
    // The refused 101 and -101 leave the last accepted value in place.
    EXPECT_EQ(fx.m_Settings.m_Strength, -100);
    CQV_MivoFxTitleCrawlSettings crawl;
    // Angles are accepted at any size shown here and lose their whole turns while keeping their
    // sign: 725 - 720 = 5 and -400 + 360 = -40.
    EXPECT_TRUE(crawl.SetAngle(725));
    EXPECT_DOUBLE_EQ(crawl.m_Angle, 5);
    EXPECT_TRUE(crawl.SetAngle(-400));
    EXPECT_DOUBLE_EQ(crawl.m_Angle, -40);
    EXPECT_FALSE(crawl.SetHeight(0));
}

TEST(MivoFxMappings, BulgeLinksAndLimits)
{
    CQV_MivoFxBulgeSettings s;
    // Link 1 gives the opposite side the negated offset, so 1.0 at the top puts -1.0 at the
    // bottom. Link 2, used for left and right below, copies the offset with its sign.
    ASSERT_TRUE(s.SetTopBottomLink(1));
    ASSERT_TRUE(s.SetTopOffset(1.0));
    EXPECT_DOUBLE_EQ(s.m_BottomOffset, -1.0);
    // A curve out of range is accepted and clamped to 0 through 100, unlike a strength, which is
    // refused. The linked side receives the clamped 100 and not the typed 150.
    ASSERT_TRUE(s.SetTopCurve(150));
    EXPECT_DOUBLE_EQ(s.m_TopCurve, 100);
    EXPECT_DOUBLE_EQ(s.m_BottomCurve, 100);
    ASSERT_TRUE(s.SetLeftCurve(-5));
    EXPECT_DOUBLE_EQ(s.m_LeftCurve, 0);
    ASSERT_TRUE(s.SetLeftRightLink(2));
    ASSERT_TRUE(s.SetLeftOffset(0.5));
    EXPECT_DOUBLE_EQ(s.m_RightOffset, 0.5);
    EXPECT_FALSE(s.SetTopBottomLink(3));
    // NaN is refused and the earlier offset of 1.0 stays, so it cannot reach the mapping through
    // this setter.
    EXPECT_FALSE(s.SetTopOffset(std::nan("")));
    EXPECT_DOUBLE_EQ(s.m_TopOffset, 1.0);
}

// Zero offsets leave every point; with the mirrored link the top's middle rises by
// the offset and so does the bottom's; a negative top offset bows the top inward.
TEST(MivoFxMappings, BulgeMovesTheSidesByTheirOffsets)
{
    const double bounds[4] = {1, 1, 3, 2};
    const double midX = 2 * 96, top = 96, bottom = 2 * 96;
    {
        CQV_MivoFxBulge fx;
        FxMapPrepare(fx, fx.m_Curve, bounds);
        double x = 0, y = 0;
        fx.m_Curve.TranslatePoint(1.3 * 96, 1.2 * 96, x, y);
        EXPECT_DOUBLE_EQ(x, 1.3 * 96);
        EXPECT_DOUBLE_EQ(y, 1.2 * 96);
    }
    CQV_MivoFxBulge up;
    // A positive offset points out of the selection. The top moves up by 0.25 inch, or 24 units;
    // the link gives the bottom -0.25, which points inward and so is upward too.
    ASSERT_TRUE(up.m_Settings.SetTopBottomLink(1) && up.m_Settings.SetTopOffset(0.25));
    FxMapPrepare(up, up.m_Curve, bounds);
    double x = 0, y = 0;
    up.m_Curve.TranslatePoint(midX, top, x, y);
    EXPECT_NEAR(y, top - 24, 1e-9);
    up.m_Curve.TranslatePoint(midX, bottom, x, y);
    EXPECT_NEAR(y, bottom - 24, 1e-9);
    CQV_MivoFxBulge in;
    ASSERT_TRUE(in.m_Settings.SetTopOffset(-0.25));
    FxMapPrepare(in, in.m_Curve, bounds);
    in.m_Curve.TranslatePoint(midX, top, x, y);
    EXPECT_NEAR(y, top + 24, 1e-9);
}

// A selection without width or height would make the stretch divide by zero.
TEST(MivoFxMappings, BulgeRefusesAFlatSelection)
{
    CQV_MivoFxBulge fx;
    // Two inches wide but with top and bottom both at 1: one missing extent is enough for the
    // refusal.
    const double flat[4] = {1, 1, 3, 1};
    for (int i = 0; i < 4; ++i)
        fx.m_Bounds[i] = flat[i];
    EXPECT_EQ(fx.GetRefusal(), QV_FX_TEXT_NO_WIDTH_OR_HEIGHT);
}

namespace {

// Where the effect's mapping sends (x, y) of the square (1, 1) - (2, 2).
template <class Fx>
void FxRotateMapSquare(Fx& fx, double x, double y, double& ox, double& oy)
{
    // In inches; in the units of x and y the square runs from 96 to 192 with its centre at (144,
    // 144). Preparing on each call lets a caller change settings between calls.
    const double square[4] = {1, 1, 2, 2};
    FxMapPrepare(fx, fx.m_Curve, square);
    fx.m_Curve.TranslatePoint(x, y, ox, oy);
}

} // namespace

TEST(MivoFxMappings, ThreeDRotateCollapsesMirrorsAndWrapsItsAngles)
{
    double x = 0, y = 0;
    CQV_MivoFx3dRotate edgeOn;
    // A quarter turn about the vertical axis scales x distances from the centre by cos 90 = 0, so
    // points at the left edge, inside and at the right edge all land on x 144. With the default
    // perspective of 0 their height is unchanged.
    ASSERT_TRUE(edgeOn.m_Settings.SetAngleY(90));
    for (const double sx : {96.0, 120.0, 192.0}) {
        FxRotateMapSquare(edgeOn, sx, 130, x, y);
        EXPECT_NEAR(x, 144, 1e-9) << sx;  // onto the vertical centre line
        EXPECT_NEAR(y, 130, 1e-9);
    }
    CQV_MivoFx3dRotate mirror;
    ASSERT_TRUE(mirror.m_Settings.SetAngleX(180));
    FxRotateMapSquare(mirror, 110, 100, x, y);
    EXPECT_NEAR(x, 110, 1e-9);
    // Half a turn about the horizontal axis mirrors y about the centre: 2 * 144 - 100 = 188.
    EXPECT_NEAR(y, 188, 1e-9);
    CQV_MivoFx3dRotateSettings s;
    ASSERT_TRUE(s.SetAngleX(450));
    EXPECT_DOUBLE_EQ(s.m_AngleX, 90);
    ASSERT_TRUE(s.SetAngleY(-400));
    EXPECT_DOUBLE_EQ(s.m_AngleY, -40);
    // A value of exactly 360 is kept: 720 loses one turn and stays at 360, not 0. The tuna can's
    // angle differs here and turns 720 into 0.
    ASSERT_TRUE(s.SetAngleZ(720));
    EXPECT_DOUBLE_EQ(s.m_AngleZ, 360);
    EXPECT_FALSE(s.SetPerspective(150));
    EXPECT_FALSE(s.SetPerspective(-1));
    EXPECT_DOUBLE_EQ(s.m_Perspective, 0);
}

// The projection divides by the depth before the eye: a quarter turn at the
// strongest perspective brings the top edge to the eye.
TEST(MivoFxMappings, ThreeDRotateRefusesATurnToTheEye)
{
    CQV_MivoFx3dRotate fx;
    const double square[4] = {1, 1, 2, 2};
    for (int i = 0; i < 4; ++i)
        fx.m_Bounds[i] = square[i];
    // The edges lie 48 units from the centre, and a quarter turn makes all of that distance depth.
    // Whether this is refused depends on the perspective as well, so each setter accepts its value
    // and GetRefusal judges them together.
    ASSERT_TRUE(fx.m_Settings.SetAngleX(90) && fx.m_Settings.SetPerspective(100));
    EXPECT_EQ(fx.GetRefusal(), QV_FX_TEXT_EYE_BEHIND);
    ASSERT_TRUE(fx.m_Settings.SetPerspective(50));
    EXPECT_EQ(fx.GetRefusal(), 0u);
    // Without perspective the same edge-on turn is allowed, although it flattens the square to a
    // line.
    ASSERT_TRUE(fx.m_Settings.SetPerspective(0));
    ASSERT_TRUE(fx.m_Settings.SetAngleX(90));
    EXPECT_EQ(fx.GetRefusal(), 0u);
}

TEST(MivoFxMappings, PerspectiveAngleXSixtyHalvesTheHeight)
{
    double x = 0, y = 0;
    CQV_MivoFxPerspective fx;
    ASSERT_TRUE(fx.m_Settings.SetAngleX(60));
    // cos 60 = 0.5 halves distances from the centre line: the top edge, 48 units above 144, ends
    // 24 above it. The corners keep their x, so this angle alone does not make the sides converge.
    FxRotateMapSquare(fx, 96, 96, x, y);
    EXPECT_NEAR(x, 96, 1e-9);
    EXPECT_NEAR(y, 144 - 24, 1e-9);
    FxRotateMapSquare(fx, 192, 192, x, y);
    EXPECT_NEAR(x, 192, 1e-9);
    EXPECT_NEAR(y, 144 + 24, 1e-9);
    CQV_MivoFxPerspectiveSettings s;
    // Unlike the angles of the 3D rotation, this one is stored as typed, without taking off whole
    // turns.
    ASSERT_TRUE(s.SetAngleX(400));
    EXPECT_DOUBLE_EQ(s.m_AngleX, 400);
}

TEST(MivoFxMappings, WrapperLayoutOfACupAndOfACylinder)
{
    CQV_MivoFxWrapper cup;
    CQV_MivoFxWrapperSettings& s = cup.m_Settings;
    ASSERT_TRUE(s.SetTopDiameter(3) && s.SetBottomDiameter(2) && s.SetSlantHeight(4));
    const double bounds[4] = {1, 1, 3, 2};
    // Preparing also fills in the derived settings, read below through s. The radii are 4 * 3 / (3
    // - 2) = 12 and 12 - 4 = 8, the sweep is 360 * 1.5 / 12 = 45 degrees, and the height is the
    // root of 4 * 4 - 0.5 * 0.5, about 3.9686.
    FxMapPrepare(cup, cup.m_Curve, bounds);
    EXPECT_NEAR(s.m_SweepAngle, 45, 1e-9);
    EXPECT_NEAR(s.m_OuterRadius, 12, 1e-9);
    EXPECT_NEAR(s.m_InnerRadius, 8, 1e-9);
    EXPECT_NEAR(s.m_VerticalHeight, 3.968627, 1e-6);
    ASSERT_NE(cup.m_pTemplate, nullptr);
    // Swapped diameters: the same radii, the pattern opening the other way.
    CQV_MivoFxWrapper swapped;
    ASSERT_TRUE(swapped.m_Settings.SetTopDiameter(2) && swapped.m_Settings.SetBottomDiameter(3) &&
                swapped.m_Settings.SetSlantHeight(4));
    FxMapPrepare(swapped, swapped.m_Curve, bounds);
    EXPECT_NEAR(swapped.m_Settings.m_OuterRadius, 12, 1e-9);
    // The bounds are brought up to date before they are read. The cup's pattern reaches 12 inches
    // above its origin, the outer radius, and the swapped one reaches equally far below it.
    cup.m_pTemplate->RecomputeBounds();
    swapped.m_pTemplate->RecomputeBounds();
    EXPECT_NEAR(cup.m_pTemplate->m_CurveBounds.top, -swapped.m_pTemplate->m_CurveBounds.bottom, 1e-6);
    EXPECT_NEAR(cup.m_pTemplate->m_CurveBounds.top, -12 * 96, 1e-6);

    CQV_MivoFxWrapper can;
    // Equal diameters would make the cone formula above divide by zero, so a cylinder is laid out
    // flat with a sweep of 0: as wide as the circumference, 3 * pi = 9.42478 inches, and as high
    // as the slant height.
    ASSERT_TRUE(can.m_Settings.SetTopDiameter(3) && can.m_Settings.SetBottomDiameter(3) &&
                can.m_Settings.SetSlantHeight(4));
    FxMapPrepare(can, can.m_Curve, bounds);
    EXPECT_EQ(can.m_Settings.m_SweepAngle, 0);
    ASSERT_NE(can.m_pTemplate, nullptr);
    can.m_pTemplate->RecomputeBounds();
    const CQV_Rect<double>& r = can.m_pTemplate->m_CurveBounds;
    EXPECT_NEAR((r.right - r.left) / 96, 9.42478, 1e-5);
    EXPECT_NEAR((r.bottom - r.top) / 96, 4, 1e-9);
}

TEST(MivoFxMappings, WrapperSettersAndTheTooShortWall)
{
    CQV_MivoFxWrapperSettings s;
    // The circumference is stored as a diameter: 9.42478 / pi = 3.
    ASSERT_TRUE(s.SetTopCircumference(9.42477796076938));
    EXPECT_NEAR(s.m_TopDiameter, 3, 1e-9);
    ASSERT_TRUE(s.SetBottomDiameter(2));
    // Both diameters are set first, because the slant height is derived from them: radii of 1.5
    // and 1 differ by 0.5, which gives the root of 3 * 3 + 0.5 * 0.5 = 9.25.
    ASSERT_TRUE(s.SetVerticalHeight(3));
    EXPECT_NEAR(s.m_SlantHeight, std::sqrt(9.25), 1e-12);
    EXPECT_FALSE(s.SetTopRadius(0));
    EXPECT_FALSE(s.SetSlantHeight(-1));
    ASSERT_TRUE(s.SetXScale(0.5));
    EXPECT_DOUBLE_EQ(s.m_YScale, 0.5);
    CQV_MivoFxWrapper fx;
    ASSERT_TRUE(fx.m_Settings.SetTopDiameter(3) && fx.m_Settings.SetBottomDiameter(2));
    // The setter takes any positive length shown here, as the limit depends on the diameters too.
    // At 0.5 the wall would have no vertical height left; at 0.51 about 0.1 inch remains, and the
    // refusal goes away.
    ASSERT_TRUE(fx.m_Settings.SetSlantHeight(0.5));  // equal to the difference of the radii
    EXPECT_EQ(fx.GetRefusal(), QV_FX_TEXT_WALL_TOO_SHORT);
    ASSERT_TRUE(fx.m_Settings.SetSlantHeight(0.51));
    EXPECT_EQ(fx.GetRefusal(), 0u);
}

TEST(MivoFxMappings, RandomEdgeOfSevenStaysWithinThreeAndBelowOneIsRefused)
{
    CQV_MivoFxRandomEdge fx;
    ASSERT_TRUE(fx.m_Settings.SetAmount(7));
    const double square[4] = {1, 1, 2, 2};
    FxMapPrepare(fx, fx.m_Curve, square);
    bool moved = false;
    // An amount of 7 allows the seven whole steps from -3 to 3 in each direction. The same point
    // is mapped many times, since one draw would say little about the range.
    for (int i = 0; i < 300; ++i) {
        double x = 0, y = 0;
        fx.m_Curve.TranslatePoint(120, 130, x, y);
        EXPECT_LE(std::fabs(x - 120), 3);
        EXPECT_LE(std::fabs(y - 130), 3);
        EXPECT_EQ(x, std::trunc(x));
        // (117, 127) is the point shifted by -3 both ways, the lowest corner of the range. The
        // flag turns true once a result differs from it, so a mapping stuck at that corner fails.
        moved = moved || x != 117 || y != 127;
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(fx.GetRefusal(), 0u);
    // The setter accepts an amount between 0 and 1 and leaves it to GetRefusal to turn it down,
    // while a negative amount is refused at once.
    ASSERT_TRUE(fx.m_Settings.SetAmount(0.5));
    EXPECT_EQ(fx.GetRefusal(), QV_FX_TEXT_AMOUNT_BELOW_ONE);
    EXPECT_FALSE(fx.m_Settings.SetAmount(-1));
}

TEST(MivoFxMappings, TunaCanAnglesLoseWholeTurnsAndTheDiameterStaysPositive)
{
    CQV_MivoFxTunaCanSettings s;
    struct {
        double typed, stored;
    } const cases[] = {{370, 10}, {-370, -10}, {360, 0}, {720, 0}, {-10, -10}};
    // Whole turns are dropped and the sign is kept, so -370 becomes -10 and not 350, and exactly
    // one or two turns become 0.
    for (const auto& c : cases) {
        ASSERT_TRUE(s.SetAngle(c.typed));
        EXPECT_DOUBLE_EQ(s.m_Angle, c.stored) << c.typed;
    }
    EXPECT_FALSE(s.SetDiameter(0));
    // The refused zero leaves the default diameter in place.
    EXPECT_DOUBLE_EQ(s.m_Diameter, 3.0);
}
