#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoSelection.h"
#include "app/ui/effects/CQV_MivoFxDropShadow.h"
#include "tests/app/ui/FxDialogFixture_p.h"
#include "tests/app/ui/effects/FxShapeCheck_p.h"
#include "tests/app/operations/OpsTestUtil.h"
#include "toolkit/core/QV_Resources.h"

using mivora_test::FxDialogFixture;
using mivora_test::FxShapeCheck;

namespace {

double DropShadowNumber(const std::vector<std::string>& lines, size_t i)
{
    return i < lines.size() ? std::stod(lines[i]) : 1e9;
}

// The selection's objects as the script's shape "objects", the shadow as "shadow".
std::vector<std::string> DropShadowMeasure(FxDialogFixture& f, const CQV_MivoObject* shadow,
                                           const std::vector<std::string>& checks)
{
    FxShapeCheck c;
    std::vector<const CQV_MivoObject*> objects(f.Page()->m_Selection.m_Objects.begin(),
                                               f.Page()->m_Selection.m_Objects.end());
    c.Add("objects", objects);
    c.Add("shadow", {shadow});
    for (const std::string& check : checks)
        c.Check(check);
    std::vector<std::string> lines = c.Run();
    EXPECT_EQ(lines.size(), checks.size()) << "the shapely script failed";
    for (const std::string& line : lines)
        std::printf("measured %s\n", line.c_str());
    return lines;
}

const char* kDropShadowMoved = R"({"op":"symdiff","a":"shadow","b":"objects","dx":0.1,"dy":0.1})";

} // namespace

TEST(MivoFxDropShadow, DefaultsGiveTheSelectionMovedRightAndDown)
{
    FxDialogFixture f;
    f.SelectSquare(1, 1, 2, 1);
    CQV_MivoFxDropShadow fx;
    ASSERT_TRUE(fx.SetObjects(&f.Page()->m_Selection, 0));
    ASSERT_TRUE(fx.Apply());
    ASSERT_NE(fx.GetShadow(), nullptr);
    int32_t fill = 0;
    fx.GetShadow()->GetFillType(fill);
    EXPECT_EQ(fill, 1);
    CQV_Color colour;
    fx.GetShadow()->GetFillColor(colour);
    EXPECT_NEAR(colour.fRed, 0.5, 1e-9);
    const std::vector<std::string> m = DropShadowMeasure(f, fx.GetShadow(), {kDropShadowMoved});
    EXPECT_LE(DropShadowNumber(m, 0), 0.005);
}

TEST(MivoFxDropShadow, SeveralObjectsGiveOneShadowOfTheirUnion)
{
    FxDialogFixture f;
    f.SelectSquare(1, 1, 2, 1);
    f.SelectSquare(2.5, 1.5, 1, 1);  // overlaps the first
    f.SelectSquare(5, 1, 0.5, 0.5);  // apart
    CQV_MivoFxDropShadow fx;
    ASSERT_TRUE(fx.SetObjects(&f.Page()->m_Selection, 0));
    ASSERT_TRUE(fx.Apply());
    const std::vector<std::string> m = DropShadowMeasure(f, fx.GetShadow(), {kDropShadowMoved});
    EXPECT_LE(DropShadowNumber(m, 0), 0.005);
}

TEST(MivoFxDropShadow, AnInsetKeepsTheShadowClearOfTheObjects)
{
    FxDialogFixture f;
    f.SelectSquare(1, 1, 2, 1);
    CQV_MivoFxDropShadow fx;
    fx.m_Settings.m_Inset = 0.05;
    ASSERT_TRUE(fx.SetObjects(&f.Page()->m_Selection, 0));
    ASSERT_TRUE(fx.Apply());
    const std::vector<std::string> m = DropShadowMeasure(
        f, fx.GetShadow(),
        {R"({"op":"distance","a":"shadow","b":"objects"})", R"({"op":"area","a":"shadow"})",
         R"({"op":"gap","a":"shadow","b":"objects","dx":0.1,"dy":0.1,"d":0.05})"});
    EXPECT_GE(DropShadowNumber(m, 0), 0.045);
    // The moved silhouette less the silhouette grown by the gap.
    EXPECT_LE(DropShadowNumber(m, 2), 0.005);
    // What is left: the part of the moved rectangle beyond the 0.05 gap, about
    // 2.1 x 1.1 - 2.05 x 1.05 minus nothing more than the corner.
    EXPECT_GT(DropShadowNumber(m, 1), 0.05);
}

TEST(MivoFxDropShadow, RemoveForegroundCutsOnlyTheCommittedShadow)
{
    FxDialogFixture f;
    f.SelectSquare(1, 1, 2, 1);
    CQV_MivoFxDropShadow fx;
    fx.m_Settings.m_bRemoveForeground = true;
    ASSERT_TRUE(fx.SetObjects(&f.Page()->m_Selection, 0));
    fx.m_Settings.m_bPreview = true;
    ASSERT_TRUE(fx.Apply());
    std::unique_ptr<CQV_MivoObject> preview(fx.TakeShadow());
    fx.m_Settings.m_bPreview = false;
    ASSERT_TRUE(fx.Apply());
    const std::vector<std::string> committed =
        DropShadowMeasure(f, fx.GetShadow(),
                          {R"({"op":"overlap","a":"shadow","b":"objects"})", R"({"op":"area","a":"shadow"})"});
    EXPECT_LE(DropShadowNumber(committed, 0), 1e-4);
    // The L-shaped rest: 2 x 1 less the 1.9 x 0.9 the rectangle covers.
    EXPECT_NEAR(DropShadowNumber(committed, 1), 0.29, 0.003);
    const std::vector<std::string> whole = DropShadowMeasure(f, preview.get(), {kDropShadowMoved});
    EXPECT_LE(DropShadowNumber(whole, 0), 0.005);
}

TEST(MivoFxDropShadow, ChangingOnlyTheColourReusesTheGapOutline)
{
    FxDialogFixture f;
    f.SelectSquare(1, 1, 2, 1);
    CQV_MivoFxDropShadow fx;
    fx.m_Settings.m_Inset = 0.05;
    ASSERT_TRUE(fx.SetObjects(&f.Page()->m_Selection, 0));
    ASSERT_TRUE(fx.Apply());
    fx.m_Settings.m_Color = CQV_Color(1.0, 0.0, 0.0);
    ASSERT_TRUE(fx.Apply());
    EXPECT_EQ(fx.GetOutlineRuns(), 1);
    CQV_Color colour;
    fx.GetShadow()->GetFillColor(colour);
    EXPECT_NEAR(colour.fRed, 1.0, 1e-9);
    EXPECT_NEAR(colour.fGreen, 0.0, 1e-9);
    fx.m_Settings.m_Inset = 0.1;
    ASSERT_TRUE(fx.Apply());
    EXPECT_EQ(fx.GetOutlineRuns(), 2);
}

// The gap's outline of a shape with a control point 1.2e7 units out would flatten into a
// million points: its work budget refuses it, and the effect gives no shadow and says why.
TEST(MivoFxDropShadow, AGapOutlineTooLargeIsRefusedInWords)
{
    // The refusal is in words from the strings file, loaded as the program loads it at start.
    ASSERT_TRUE(QV_LoadDefaultStringBundle());
    FxDialogFixture f;
    CQV_MivoObjectShape* shape = opstest::FarCurve(1.2e7);
    f.Page()->AddObject(shape, 0, nullptr);
    f.Page()->m_Selection.Add(shape, false, false);
    CQV_MivoFxDropShadow fx;
    fx.m_Settings.m_Inset = 0.05;
    ASSERT_TRUE(fx.SetObjects(&f.Page()->m_Selection, 0));
    EXPECT_FALSE(fx.Apply());
    EXPECT_EQ(fx.GetShadow(), nullptr);
    EXPECT_NE(fx.GetBudgetRefusal().find("The shadow outline would need more than"), std::string::npos)
        << fx.GetBudgetRefusal();
    // Asked again with the same gap, it refuses again without making the outline anew.
    EXPECT_FALSE(fx.Apply());
    EXPECT_FALSE(fx.GetBudgetRefusal().empty());
}

TEST(MivoFxDropShadow, NothingSelectedGivesNoShadow)
{
    FxDialogFixture f;
    CQV_MivoFxDropShadow fx;
    EXPECT_FALSE(fx.SetObjects(&f.Page()->m_Selection, 0));
    EXPECT_FALSE(fx.Apply());
    EXPECT_EQ(fx.GetShadow(), nullptr);
}

// A selected group alone has no geometry of its own: the shadow is its children's.
TEST(MivoFxDropShadow, ASelectedGroupCastsTheShadowOfItsChildren)
{
    FxDialogFixture f;
    CQV_MivoObject* a = f.Square(1, 1, 2, 1);
    CQV_MivoObject* b = f.Square(4, 1, 1, 1);
    auto* group = new CQV_MivoObjectGroup();
    for (CQV_MivoObject* o : {a, b}) {
        o->RemoveFromParent();
        group->AddChild(o);
    }
    group->RecomputeBounds();
    f.Page()->AddObject(group, 1, nullptr);
    f.Page()->m_Selection.Add(group, false, false);
    CQV_MivoFxDropShadow fx;
    ASSERT_TRUE(fx.SetObjects(&f.Page()->m_Selection, 0));
    ASSERT_TRUE(fx.Apply());
    FxShapeCheck c;
    c.Add("objects", {a, b});
    c.Add("shadow", {fx.GetShadow()});
    c.Check(kDropShadowMoved);
    const std::vector<std::string> m = c.Run();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_LE(std::stod(m[0]), 0.005);
}
