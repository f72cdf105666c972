#include <gtest/gtest.h>

#include <memory>

#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoPen.h"
#include "app/geometry/Mivo_Matrix.h"
#include "MivoTestShapes_p.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"
#include "toolkit/graphics/CQV_MivoGradient.h"

TEST(ObjectGroup, CommonFillColourAndMixedState)
{
    CQV_MivoObjectGroup g;
    CQV_MivoObject* a = Mivo_TestSquare(0, 0, 10, 10);
    CQV_MivoObject* b = Mivo_TestSquare(20, 0, 30, 10);
    a->m_FillColor = CQV_Color(COLOR_PRESET_RED);
    b->m_FillColor = CQV_Color(COLOR_PRESET_BLUE);
    g.AddChild(a);
    g.AddChild(b);
    CQV_Color c;
    EXPECT_EQ(g.GetFillColor(c), 2);
    EXPECT_EQ(c, CQV_Color(COLOR_PRESET_RED));
    g.SetFillColor(CQV_Color(COLOR_PRESET_GREEN));
    EXPECT_EQ(g.GetFillColor(c), 0);
    EXPECT_EQ(c, CQV_Color(COLOR_PRESET_GREEN));
}

TEST(ObjectGroup, EmptyGroupAnswersNothingToAsk)
{
    CQV_MivoObjectGroup g;
    int32_t t = 77;
    EXPECT_EQ(g.GetFillType(t), 1);
    EXPECT_EQ(t, 77);
    EXPECT_TRUE(g.SetStrokeWidth(3.0));
    EXPECT_FALSE(g.HitTest(0, 0, 0));
    CQV_Rect<double> r;
    g.GetBoundsInches(r);
    EXPECT_EQ(r, CQV_Rect<double>());
}

TEST(ObjectGroup, GradientAndPenStates)
{
    CQV_MivoObjectGroup g;
    g.AddChild(Mivo_TestSquare(0, 0, 10, 10));
    g.AddChild(Mivo_TestSquare(20, 0, 30, 10));
    CQV_MivoGradient* out = nullptr;
    EXPECT_EQ(g.GetGradient(out), 2);
    EXPECT_EQ(out, nullptr);
    CQV_MivoPen* pen = nullptr;
    EXPECT_EQ(g.GetPen(pen), 0);
    EXPECT_EQ(pen, nullptr);
    CQV_MivoGradient grad;
    g.m_Children[1]->SetGradient(&grad, nullptr);
    EXPECT_EQ(g.GetGradient(out), 2);
    EXPECT_EQ(out, g.m_Children[1]->m_pGradient);
    g.m_Children[0]->SetGradient(&grad, nullptr);
    EXPECT_EQ(g.GetGradient(out), 0);
}

TEST(ObjectGroup, SetterRejectedByAChildMakesGroupAnswerFalse)
{
    CQV_MivoObjectGroup g;
    g.AddChild(Mivo_TestSquare(0, 0, 10, 10));
    EXPECT_FALSE(g.SetStrokeWidth(0.0));
    EXPECT_FALSE(g.SetFillAlpha(-1.0));
    EXPECT_EQ(g.m_Children[0]->m_FillAlpha, 0.0);
}

TEST(ObjectGroup, RotateFoldsAnglesOnce)
{
    struct Case {
        const char* name;
        double angle;
        double expected;
    } cases[] = {{"370 is 10", 370, 10}, {"-725 is -365", -725, -365}, {"45 stays", 45, 45}};
    for (const Case& c : cases) {
        CQV_MivoObjectGroup g;
        g.AddChild(Mivo_TestSquare(0, 0, 96, 96));
        CQV_MivoObjectGroup ref;
        ref.AddChild(Mivo_TestSquare(0, 0, 96, 96));
        g.Rotate(kMivoXfStore, c.angle, c.angle);
        ref.CQV_MivoObject::Rotate(kMivoXfStore, c.expected, c.expected);
        for (int i = 0; i < 9; ++i)
            EXPECT_NEAR(g.m_Transform[i], ref.m_Transform[i], 1e-9) << c.name;
    }
}

TEST(ObjectGroup, SetSizeNegativeWidthMirrors)
{
    CQV_MivoObjectGroup g;
    g.AddChild(Mivo_TestSquareInches(1, 1, 1, 1));
    g.UpdateBounds();
    g.SetSize(-2, 1);
    EXPECT_NEAR(g.GetWidth(), 2.0, 1e-9);
    EXPECT_LT(g.m_Transform[0], 0.0);
}

TEST(ObjectGroup, CloneWithoutFlag1HasIdentityTransform)
{
    CQV_MivoObjectGroup g;
    g.AddChild(Mivo_TestSquare(0, 0, 96, 96));
    g.Translate(kMivoXfStore, 1, 0);
    std::unique_ptr<CQV_MivoObject> c(g.Clone(0, 0xFFFF));
    EXPECT_TRUE(Mivo_MatrixIsIdentity(c->m_Transform));
    EXPECT_EQ(c->m_Children.size(), 1u);
    std::unique_ptr<CQV_MivoObject> d(g.Clone(1, 0xFFFF));
    EXPECT_DOUBLE_EQ(d->m_Transform[6], 96.0);
    ASSERT_EQ(d->m_Children.size(), 1u);
    d->RefreshTransform(0);  // the copied transform reaches the children on the next refresh
    EXPECT_DOUBLE_EQ(d->m_Children[0]->m_Bounds.left, 96.0);
}

TEST(ObjectGroup, ConvertToFolderKeepsOrder)
{
    CQV_MivoObjectGroup g;
    CQV_MivoObject* kids[3];
    for (int i = 0; i < 3; ++i)
        g.AddChild(kids[i] = Mivo_TestSquare(i * 10, 0, i * 10 + 5, 5));
    std::unique_ptr<CQV_MivoObjectGroupFolder> f(g.ConvertToFolder());
    EXPECT_TRUE(g.m_Children.empty());
    ASSERT_EQ(f->m_Children.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(f->m_Children[i], kids[i]);
    std::unique_ptr<CQV_MivoObjectGroup> back(f->ConvertToGroup());
    EXPECT_EQ(back->m_Children.size(), 3u);
    EXPECT_TRUE(f->m_Children.empty());
}

TEST(ObjectGroup, DetachChildAnswersFalseForStranger)
{
    CQV_MivoObjectGroup g;
    std::unique_ptr<CQV_MivoObject> stranger(Mivo_TestSquare(0, 0, 1, 1));
    EXPECT_FALSE(g.DetachChild(stranger.get()));
    EXPECT_FALSE(g.DetachChild(nullptr));
    CQV_MivoObject* kid = Mivo_TestSquare(0, 0, 1, 1);
    g.AddChild(kid);
    EXPECT_TRUE(g.DetachChild(kid));
    EXPECT_EQ(kid->m_pParent, nullptr);
    delete kid;
}

TEST(LayerFolder, ApplyMatrixPassesThroughWhilePlainGroupStores)
{
    double move[9];
    Mivo_MatrixIdentity(move);
    move[6] = 96;
    CQV_MivoObjectGroupFolder folder;
    auto* inFolder = new CQV_MivoObjectGroup();
    inFolder->AddChild(Mivo_TestSquare(0, 0, 96, 96));
    folder.AddChild(inFolder);
    folder.ApplyMatrix(move, kMivoXfStore);
    EXPECT_TRUE(Mivo_MatrixIsIdentity(folder.m_Transform));
    EXPECT_DOUBLE_EQ(inFolder->m_Children[0]->m_Bounds.left, 96.0);

    CQV_MivoObjectGroup plain;
    auto* inGroup = new CQV_MivoObjectGroup();
    inGroup->AddChild(Mivo_TestSquare(0, 0, 96, 96));
    plain.AddChild(inGroup);
    plain.ApplyMatrix(move, kMivoXfStore);
    EXPECT_DOUBLE_EQ(plain.m_Transform[6], 96.0);
    EXPECT_DOUBLE_EQ(inGroup->m_Children[0]->m_Bounds.left, 96.0);
}

TEST(LayerFolder, InsertKeepsLayerColour)
{
    CQV_MivoObjectGroupFolder folder;
    folder.m_LayerColor = CQV_Color(COLOR_PRESET_RED);
    CQV_MivoObject* s = Mivo_TestSquare(0, 0, 1, 1);
    s->m_LayerColor = CQV_Color(COLOR_PRESET_BLUE);
    folder.AddChild(s);
    EXPECT_EQ(s->m_LayerColor, CQV_Color(COLOR_PRESET_BLUE));
}

TEST(LayerFolder, CountObjectsLooksThroughFolders)
{
    CQV_MivoObjectGroupFolder folder;
    folder.AddChild(Mivo_TestSquare(0, 0, 1, 1));
    auto* inner = new CQV_MivoObjectGroupFolder();
    inner->AddChild(Mivo_TestSquare(0, 0, 1, 1));
    inner->AddChild(Mivo_TestSquare(0, 0, 1, 1));
    folder.AddChild(inner);
    auto* group = new CQV_MivoObjectGroup();
    group->AddChild(Mivo_TestSquare(0, 0, 1, 1));
    group->AddChild(Mivo_TestSquare(0, 0, 1, 1));
    folder.AddChild(group);
    CQV_MivoObject* last = nullptr;
    EXPECT_EQ(CQV_MivoObjectGroupFolder::CountObjects(&folder, &last), 4);
    EXPECT_EQ(last, group);
    CQV_MivoObjectGroupFolder empty;
    last = nullptr;
    EXPECT_EQ(CQV_MivoObjectGroupFolder::CountObjects(&empty, &last), 0);
    EXPECT_EQ(last, nullptr);
}

TEST(PageRoot, StaysVisibleUnlockedAndUnselected)
{
    CQV_MivoObjectRoot root;
    EXPECT_EQ(root.m_UniqueId, 0u);
    CQV_MivoObject* a = Mivo_TestSquare(0, 0, 1, 1);
    root.AddChild(a);
    root.SetVisible(false);
    root.SetLocked(true);
    root.SetSelected(true, false);
    EXPECT_TRUE(root.IsVisible());
    EXPECT_FALSE(root.IsLocked());
    EXPECT_FALSE(root.IsSelected());
    EXPECT_FALSE(a->IsVisible());
    EXPECT_TRUE(a->IsLocked());
}

TEST(PageRoot, FindByIdDescendsIntoFolders)
{
    CQV_MivoObjectRoot root;
    auto* folder = new CQV_MivoObjectGroupFolder();
    auto* group = new CQV_MivoObjectGroup();
    CQV_MivoObject* deep = Mivo_TestSquare(0, 0, 1, 1);
    group->AddChild(deep);
    folder->AddChild(group);
    root.AddChild(folder);
    EXPECT_EQ(Mivo_FindById(&root, deep->m_UniqueId), deep);
    EXPECT_EQ(Mivo_FindById(&root, 0), nullptr);
}

TEST(ObjectGroup, InvisibleGroupDrawsOnlyWithIncludeHidden)
{
    CQV_MivoGfxContext ctx;
    ASSERT_TRUE(ctx.Create(20, 20, 1));
    ctx.Clear(0xFFFFFF);
    CQV_MivoObjectGroup g;
    CQV_MivoObject* s = Mivo_TestSquare(2, 2, 18, 18);
    s->m_FillColor = CQV_Color(0u);
    g.AddChild(s);
    g.m_Visible = false;
    s->m_Visible = true;
    g.Draw(ctx, 0x2 | 0x4, nullptr, nullptr);
    CQV_Image image;
    ASSERT_TRUE(ctx.CopyToImage(&image));
    auto red = [&]() { return image.GetPixels()[10 * image.GetRowBytes() + 10 * 4]; };
    EXPECT_EQ(red(), 255);
    g.Draw(ctx, 0x2 | 0x4 | 0x10000, nullptr, nullptr);
    ASSERT_TRUE(ctx.CopyToImage(&image));
    EXPECT_EQ(red(), 0);
}
