/*
 * Exercises the appearance setters of one shape object and checks which fields change, which stay
 * and what the calls return. Each test builds its own square, often writes a public field directly
 * to reach a starting state, then calls a setter and reads the result back. The cases centre on
 * edges: refused values, null arguments, and settings that outlive the object they came from.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoPen.h"
#include "app/document/CQV_MivoStroke.h"
#include "MivoTestShapes_p.h"
#include "toolkit/graphics/CQV_MivoGradient.h"

namespace {
std::unique_ptr<CQV_MivoObjectShape> Shape() { return std::unique_ptr<CQV_MivoObjectShape>(Mivo_TestSquare(0, 0, 96, 96)); }
} // namespace

TEST(ObjectAppearance, FillTypeNoneDropsGradientEvenWhenAlreadyNone)
{
    auto s = Shape();
    CQV_MivoGradient g;
    ASSERT_TRUE(s->SetGradient(&g, nullptr));
    // Writing the field directly bypasses the setter, so the type is already 0 while the gradient
    // is still attached.
    s->m_FillType = 0;
    s->SetFillType(0);
    // Starts non-null, so the null seen below must have been written by GetGradient.
    CQV_MivoGradient* out = &g;
    EXPECT_EQ(s->GetGradient(out), 0);
    EXPECT_EQ(out, nullptr);
}

TEST(ObjectAppearance, OutOfRangeValuesAreRefused)
{
    auto s = Shape();
    s->SetFillType(4);
    s->SetStrokeType(3);
    s->SetCutDrawType(7);
    // The refused calls leave the values the square had before them.
    EXPECT_EQ(s->m_FillType, 1);
    EXPECT_EQ(s->m_StrokeType, 1);
    EXPECT_EQ(s->m_CutDrawType, 0);
    EXPECT_FALSE(s->SetStrokeWidth(0.0));
    EXPECT_FALSE(s->SetStrokeMiter(-1.0));
    EXPECT_FALSE(s->SetFillAlpha(-0.5));
    EXPECT_EQ(s->m_FillAlpha, 0.0);
    EXPECT_TRUE(s->SetStrokeWidth(2.0));
    EXPECT_EQ(s->m_StrokeWidth, 2.0);
}

TEST(ObjectAppearance, StrokeTypePenWithoutPenListKeepsStrokeColour)
{
    auto s = Shape();
    s->m_StrokeColor = CQV_Color(0x00FF00u);
    s->SetStrokeType(2);
    EXPECT_EQ(s->m_StrokeType, 2);
    EXPECT_EQ(s->m_pPen, nullptr);
    CQV_Color c;
    s->GetStrokeColor(c);
    EXPECT_EQ(c, CQV_Color(0x00FF00u));
}

TEST(ObjectAppearance, PenGivesStrokeColourAndNullPenKeepsIt)
{
    auto s = Shape();
    CQV_MivoPen pen;
    pen.m_Color = CQV_Color(0x0000FFu);
    s->SetStrokeType(2);
    s->SetPen(&pen);
    CQV_Color c;
    s->GetStrokeColor(c);
    EXPECT_EQ(c, CQV_Color(0x0000FFu));
    // Taking the pen away clears only the pointer: type 2 and the pen's colour stay on the shape.
    s->SetPen(nullptr);
    EXPECT_EQ(s->m_pPen, nullptr);
    EXPECT_EQ(s->m_StrokeType, 2);
    EXPECT_EQ(s->m_StrokeColor, CQV_Color(0x0000FFu));
}

TEST(ObjectAppearance, CutDrawTypeCountsAChangeWithoutMarkingDirty)
{
    auto s = Shape();
    // Both the flag and the counter are reset first, so the checks below see only what
    // SetCutDrawType does.
    s->m_Dirty = false;
    Mivo_ResetModifyCount();
    s->SetCutDrawType(1);
    EXPECT_EQ(Mivo_GetModifyCount(false), 1u);
    EXPECT_FALSE(s->m_Dirty);
}

TEST(ObjectAppearance, MixedStyleRefusesEveryLaterStyle)
{
    auto s = Shape();
    s->m_Style = 4;
    s->SetStyle(0, true);
    EXPECT_EQ(s->m_Style, 4);
}

TEST(ObjectAppearance, FlipAboutAxisMovesObject)
{
    auto s = std::unique_ptr<CQV_MivoObjectShape>(Mivo_TestSquareInches(1, 0, 2, 1));
    // The square spans 1 to 3, so mirroring about 5 gives 7 to 9.
    s->FlipHorizontal(true, 5.0);
    EXPECT_NEAR(s->GetX(), 7.0, 1e-9);
    EXPECT_NEAR(s->GetWidth(), 2.0, 1e-9);
    // With false the 0.0 is not used as an axis; mirroring about it would put Y at -1.
    s->FlipVertical(false, 0.0);
    EXPECT_NEAR(s->GetY(), 0.0, 1e-9);
}

TEST(ObjectAppearance, CopyAttributesWithFlagsZeroStillCopiesCutType)
{
    auto a = Shape();
    auto b = Shape();
    a->m_CutDrawType = 2;
    a->m_Weld = true;
    a->m_Tool = 3;
    a->m_FillColor = CQV_Color(0x0000FFu);
    a->CopyAttributesTo(b.get(), 0);
    EXPECT_EQ(b->m_CutDrawType, 2);
    EXPECT_TRUE(b->m_Weld);
    EXPECT_EQ(b->m_Tool, 3);
    EXPECT_NE(b->m_FillColor, a->m_FillColor);
    a->CopyAttributesTo(b.get(), 3);
    EXPECT_EQ(b->m_FillColor, a->m_FillColor);
}

TEST(ObjectAppearance, SetGradientFitsToRectangle)
{
    auto s = Shape();
    CQV_MivoGradient g;
    const CQV_Rect<double> r(0, 0, 100, 50);
    ASSERT_TRUE(s->SetGradient(&g, &r));
    ASSERT_NE(s->m_pGradient, nullptr);
    // The end point is the right edge at half height: 50 / 2 = 25.
    EXPECT_EQ(s->m_pGradient->m_ptDefEnd, (CQV_Point<double>{100, 25}));
    EXPECT_FALSE(s->SetGradient(nullptr, nullptr));
    EXPECT_EQ(s->m_pGradient, nullptr);
}

TEST(ObjectAppearance, DashedLineStyleIsDetected)
{
    auto s = Shape();
    CQV_MivoStroke dash;
    dash.m_Lengths[0] = 4;
    dash.m_Lengths[1] = 2;
    dash.m_Count = 2;
    EXPECT_FALSE(s->HasLineStyle());
    s->SetLineStyle(&dash, false);
    EXPECT_TRUE(s->HasLineStyle());
}
