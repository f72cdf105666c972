#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "app/document/CQV_MivoObjectTextArch.h"
#include "app/geometry/Mivo_Matrix.h"
#include "tests/app/document/CQV_MivoTextTestHelpers.h"

namespace {

constexpr double kArchPi = 3.14159265358979323846;

// The whole mapping of a glyph's outline into its text: width, path turn, rotation
// and transform.
void GlyphMatrix(const CQV_MivoObjectGlyph* g, double* out)
{
    g->GetComposedPreMatrix(out);
    Mivo_MatrixMultiply(out, g->m_RotateMatrix, out);
    Mivo_MatrixMultiply(out, g->m_Transform, out);
}

double InkMiddle(const CQV_MivoObjectGlyph* g)
{
    const double l = std::fabs(g->m_LeftBearing), r = std::fabs(g->m_RightBearing);
    return 96.0 * (l + (g->m_AdvanceWidth - l - r) / 2.0);
}

struct ArchCase {
    const char* name;
    int type;
    int justification;
    int64_t angle;
};

const ArchCase kArchCases[] = {
    {"outside_left", 0, 0, 0},     {"outside_center", 0, 1, 0}, {"outside_right", 0, 2, 0},
    {"outside_full_as_left", 0, 3, 0}, {"outside_turned", 0, 0, 30}, {"inside_center", 1, 1, 0},
    {"inside_turned_back", 1, 0, -45},
};

class ArchPlacement : public ::testing::TestWithParam<ArchCase> {};

// The ink middle of each glyph's baseline stands on the circle at the arc length the
// straight line puts it, measured from the apex, and the glyph turns with the circle.
TEST_P(ArchPlacement, BaselinesLieOnTheCircleAtTheirArcLength)
{
    const ArchCase& c = GetParam();
    ScopedTextDocument scope;
    const double radius = 2.0, rho = 96.0 * radius;
    // Type 2 keeps the straight line: it gives each glyph's outline point to follow.
    CQV_MivoObjectGroupTextArch text(2, radius);
    text.SetJustification(c.justification);
    text.SetAngle(c.angle, false);
    for (const char16_t* p = u"Mivo"; *p; ++p) {
        CQV_MivoObjectGlyph* g = NewGlyph(static_cast<uint16_t>(*p), nullptr, CQV_MivoObjectGlyph::kTypeArch);
        ASSERT_NE(g, nullptr);
        ASSERT_TRUE(text.AddGlyph(g, nullptr));
    }
    const double width = text.m_Bounds.right - text.m_Bounds.left;
    const int64_t n = text.GetGlyphCount();
    std::vector<CQV_Point<double>> outline(n);
    std::vector<double> along(n);
    for (int64_t i = 0; i < n; ++i) {
        const CQV_MivoObjectGlyph* g = text.GetGlyph(i);
        double m[9], inverse[9];
        GlyphMatrix(g, m);
        Mivo_MatrixInverseOf(inverse, m);
        along[i] = g->m_Transform[6] + InkMiddle(g);
        double x = along[i], y = 0.0;
        Mivo_MatrixApply(inverse, x, y);
        outline[i] = CQV_Point<double>(x, y);
    }

    text.SetArchType(c.type, true);
    const double shift = c.justification == 1 ? width / 2.0 : c.justification == 2 ? width : 0.0;
    for (int64_t i = 0; i < n; ++i) {
        const CQV_MivoObjectGlyph* g = text.GetGlyph(i);
        double m[9];
        GlyphMatrix(g, m);
        double x = outline[i].x, y = outline[i].y;
        Mivo_MatrixApply(m, x, y);
        // Arc length from the apex, forward in reading direction.
        const double phi = (along[i] - shift) / rho + static_cast<double>(c.angle) * kArchPi / 180.0;
        if (c.type == 0) {
            // Centre rho below the start of the baseline; clockwise from the top point.
            EXPECT_NEAR(x, rho * std::sin(phi), 1e-6) << "glyph " << i;
            EXPECT_NEAR(y, rho - rho * std::cos(phi), 1e-6) << "glyph " << i;
            EXPECT_NEAR(g->m_PathAngle, -phi * 180.0 / kArchPi, 1e-9) << "glyph " << i;
        } else {
            // Centre rho above; counter-clockwise from the bottom point.
            EXPECT_NEAR(x, rho * std::sin(phi), 1e-6) << "glyph " << i;
            EXPECT_NEAR(y, rho * std::cos(phi) - rho, 1e-6) << "glyph " << i;
            EXPECT_NEAR(g->m_PathAngle, phi * 180.0 / kArchPi, 1e-9) << "glyph " << i;
        }
        // One em further along the baseline stays on the tangent of that point.
        double tx = outline[i].x + 1.0, ty = outline[i].y;
        Mivo_MatrixApply(m, tx, ty);
        const double heading = std::atan2(ty - y, tx - x);
        const double expected = c.type == 0 ? phi : -phi;
        EXPECT_NEAR(std::remainder(heading - expected, 2 * kArchPi), 0.0, 1e-6) << "glyph " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Arches, ArchPlacement, ::testing::ValuesIn(kArchCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct AngleCase {
    const char* name;
    int64_t set;
    int64_t stored;
};

const AngleCase kAngleCases[] = {
    {"above_a_turn", 370, 10},  {"below_a_turn", -370, -10}, {"two_turns", 720, 0},
    {"two_turns_back", -720, 0}, {"just_below", 359, 359},   {"one_turn", 360, 0},
};

class ArchAngle : public ::testing::TestWithParam<AngleCase> {};

TEST_P(ArchAngle, KeepsItsSignWithinOneTurn)
{
    CQV_MivoObjectGroupTextArch text(0, 2.0);
    EXPECT_TRUE(text.SetAngle(GetParam().set, false));
    EXPECT_EQ(text.GetAngle(), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(Angles, ArchAngle, ::testing::ValuesIn(kAngleCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The layout divides by the radius: none that is not a positive number is taken.
TEST(CQV_MivoObjectTextArch, RefusesRadiiThatAreNotPositive)
{
    CQV_MivoObjectGroupTextArch text(0, 2.0);
    for (double r : {0.0, -2.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
        EXPECT_FALSE(text.SetRadius(r, true)) << r;
    EXPECT_EQ(text.GetRadius(), 2.0);
    EXPECT_TRUE(text.SetRadius(4.5, false));
    EXPECT_EQ(text.GetRadius(), 4.5);
}

// Radius and angle go to another arch; its type stays its own.
TEST(CQV_MivoObjectTextArch, CopiesRadiusAndAngleButNotTheType)
{
    CQV_MivoObjectGroupTextArch from(1, 5.0), to(0, 2.0);
    from.SetAngle(45, false);
    from.CopyAttributesTo(&to, 0xffff);
    EXPECT_EQ(to.GetRadius(), 5.0);
    EXPECT_EQ(to.GetAngle(), 45);
    EXPECT_EQ(to.GetArchType(), 0);
}

// A line break takes its place on the same arc as every other glyph.
TEST(CQV_MivoObjectTextArch, LineBreakStaysOnTheArc)
{
    ScopedTextDocument scope;
    CQV_MivoObjectGroupTextArch text(0, 2.0);
    for (const char16_t* p = u"a\nb"; *p; ++p) {
        CQV_MivoObjectGlyph* g = NewGlyph(static_cast<uint16_t>(*p), nullptr, CQV_MivoObjectGlyph::kTypeArch);
        ASSERT_NE(g, nullptr);
        ASSERT_TRUE(text.AddGlyph(g, nullptr));
    }
    ASSERT_EQ(text.GetGlyphCount(), 3);
    // Every glyph's baseline stays at y 0 before the turn: same circle for all.
    for (int64_t i = 0; i < 3; ++i)
        EXPECT_NEAR(text.GetGlyph(i)->m_Transform[7] + text.GetGlyph(i)->m_Ascent * 96.0 -
                        text.GetGlyph(i)->m_GlyphTransform[7],
                    0.0, 1e-9);
    EXPECT_GT(text.GetGlyph(2)->m_PathAngle, text.GetGlyph(0)->m_PathAngle - 360.0);
    EXPECT_NE(text.GetGlyph(2)->m_PathAngle, text.GetGlyph(0)->m_PathAngle);
}

}  // namespace
