#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "app/document/CQV_MivoObjectPath.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoSubPath.h"
#include "tests/app/document/CQV_MivoTextTestHelpers.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Where a placed glyph's baseline starts, in internal units: the placement moves the
// glyph there less its left bearing, and the path turn keeps that point.
CQV_Point<double> BaselineStart(const CQV_MivoObjectGlyph* g)
{
    const double bearing = g->m_EmBox[0] * g->m_FontSize / 1024.0;
    return CQV_Point<double>(g->m_Transform[6] + bearing * 96.0, g->m_Transform[7] + g->m_Ascent * 96.0);
}

struct CircleCase {
    const char* name;
    const char16_t* text;
    double startLength;  // internal units
};

const CircleCase kCircleCases[] = {
    {"two_glyphs", u"Hi", 0.0},
    {"word_from_start_length", u"Mivora", 150.0},
    {"wraps_past_the_start", u"WWWWWWWWWWWWWW", 900.0},
};

class TextOnCircle : public ::testing::TestWithParam<CircleCase> {};

// Each glyph stands where the arc length of the text before it, measured on the true
// circle from the start length, puts it, turned along the circle's tangent.
TEST_P(TextOnCircle, GlyphsStandAtTheirArcLength)
{
    const CircleCase& c = GetParam();
    ScopedTextDocument scope;
    CQV_MivoObjectGroupPath group;
    auto* text = new CQV_MivoObjectGroupTextPath();
    auto* shape = new CQV_MivoObjectShape();
    const double cx = 300, cy = 300, r = 192;
    shape->m_PathList.AddCircle(CQV_Rect<double>(cx - r, cy - r, cx + r, cy + r));
    group.AddChild(shape);
    group.AddChild(text);
    ASSERT_TRUE(group.LinkText(c.startLength));
    for (const char16_t* p = c.text; *p; ++p) {
        CQV_MivoObjectGlyph* g = NewGlyph(static_cast<uint16_t>(*p));
        ASSERT_NE(g, nullptr);
        ASSERT_TRUE(text->AddGlyph(g, nullptr));
    }
    // The guide starts at the circle's leftmost point and runs upward on screen.
    const CQV_MivoPoint* first = text->GetPath()->m_PathList.GetSubPath(0)->m_Points[0];
    ASSERT_NEAR(first->x, cx - r, 1e-9);
    ASSERT_NEAR(first->y, cy, 1e-9);
    const double circumference = 2 * kPi * r;

    double before = 0.0;
    for (int64_t i = 0; i < text->GetGlyphCount(); ++i) {
        const CQV_MivoObjectGlyph* g = text->GetGlyph(i);
        const double bearing = g->m_EmBox[0] * g->m_FontSize / 1024.0;
        const double s = std::fmod(c.startLength + (before + bearing) * 96.0, circumference);
        const double theta = kPi + s / r;
        const CQV_Point<double> at = BaselineStart(g);
        // The outline's four cubics stray from the true circle by a few hundredths of a
        // unit, and their arc length with them.
        EXPECT_NEAR(at.x, cx + r * std::cos(theta), 0.25) << "glyph " << i;
        EXPECT_NEAR(at.y, cy + r * std::sin(theta), 0.25) << "glyph " << i;
        // The tangent of a circle walked this way; the guide's chords lean by half a step.
        double tangent = std::atan2(std::cos(theta), -std::sin(theta)) * 180.0 / kPi;
        double diff = std::remainder(g->m_PathAngle - tangent, 360.0);
        EXPECT_LT(std::fabs(diff), 1.0) << "glyph " << i << " angle " << g->m_PathAngle << " tangent " << tangent;
        before += g->m_AdvanceWidth;
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, TextOnCircle, ::testing::ValuesIn(kCircleCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A text linked to a two-node guide from (5, 5) to (5 + dx, 5 + dy).
CQV_MivoObjectGroupTextPath* SegmentText(CQV_MivoObjectGroupPath& group, double dx, double dy, bool closed)
{
    auto* text = new CQV_MivoObjectGroupTextPath();
    auto* shape = new CQV_MivoObjectShape();
    shape->m_PathList.MoveTo(0, 5, 5);
    shape->m_PathList.LineTo(5 + dx, 5 + dy);
    shape->m_PathList.EndPath(closed ? 1 : 0);
    group.AddChild(shape);
    group.AddChild(text);
    group.LinkText(0);
    return text;
}

// Past the end of an open path every glyph stands one unit before the last node.
TEST(TextOnPath, GlyphsPastAnOpenEndGather)
{
    ScopedTextDocument scope;
    CQV_MivoObjectGroupPath group;
    CQV_MivoObjectGroupTextPath* text = SegmentText(group, 0, 50, false);
    for (uint16_t ch : {u'W', u'W', u'W'})
        ASSERT_TRUE(text->AddGlyph(NewGlyph(ch), nullptr));
    for (int64_t i = 1; i < 3; ++i) {
        const CQV_Point<double> at = BaselineStart(text->GetGlyph(i));
        EXPECT_NEAR(at.x, 5.0, 1e-6);
        EXPECT_NEAR(at.y, 54.0, 1e-4);
        EXPECT_NEAR(text->GetGlyph(i)->m_PathAngle, 90.0, 1e-9);
    }
    EXPECT_FALSE(text->SetStartLength(-1));
    EXPECT_TRUE(text->SetStartLength(0));
}

// A closed guide of no length once made the wrapping walk loop for ever.
TEST(TextOnPath, ClosedGuideOfNoLengthEnds)
{
    ScopedTextDocument scope;
    CQV_MivoObjectGroupPath group;
    CQV_MivoObjectGroupTextPath* text = SegmentText(group, 0, 0, true);
    EXPECT_TRUE(text->AddGlyph(NewGlyph(u'A'), nullptr));
    EXPECT_EQ(text->GetGlyphCount(), 1);
}

}  // namespace
