#include <gtest/gtest.h>

#include <memory>

#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectPreview.h"
#include "MivoTestPixels_p.h"
#include "MivoTestShapes_p.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"

namespace {

// A layer folder holding one red square of 2 x 1 inches.
std::unique_ptr<CQV_MivoObject> RedLayer(CQV_MivoObject** square = nullptr)
{
    auto layer = std::make_unique<CQV_MivoObjectGroupFolder>();
    CQV_MivoObject* s = Mivo_TestSquareInches(1, 1, 2, 1);
    s->m_FillColor = CQV_Color(0x0000FFu);
    s->m_StrokeColor = CQV_Color(0x0000FFu);
    layer->AddChild(s);
    layer->UpdateBounds();
    if (square)
        *square = s;
    return layer;
}

}  // namespace

TEST(ObjectThumbnail, DrawsTheLayerFittedOnWhiteWithAFrame)
{
    auto layer = RedLayer();
    CQV_MivoGfxContext* t = layer->GetThumbnail(0, 0);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetWidth(), 26);
    EXPECT_EQ(t->GetHeight(), 26);
    EXPECT_FALSE(layer->m_Dirty);
    // Centre: the square, filled red at the dimmed opacity over white.
    const MivoTestBgra centre = Mivo_TestPixelAt(*t, 13, 13);
    EXPECT_EQ(centre.r, 255);
    EXPECT_LT(centre.g, 80);
    EXPECT_LT(centre.b, 80);
    // The 2 x 1 design fits the width, so rows near the top stay white.
    const MivoTestBgra above = Mivo_TestPixelAt(*t, 13, 4);
    EXPECT_EQ(above.r, 255);
    EXPECT_EQ(above.g, 255);
    // The frame darkens the outermost pixels.
    EXPECT_LT(Mivo_TestPixelAt(*t, 0, 13).g, 200);
}

TEST(ObjectThumbnail, RedrawsOnlyAfterAnEdit)
{
    CQV_MivoObject* square = nullptr;
    auto layer = RedLayer(&square);
    CQV_MivoGfxContext* t = layer->GetThumbnail(0, 0);
    ASSERT_NE(t, nullptr);
    // Paint a mark; a second call without an edit must hand back the same picture.
    t->FillRect(CQV_Rect<long>(12, 12, 14, 14), 0x00FF00u);
    EXPECT_EQ(layer->GetThumbnail(0, 0), t);
    EXPECT_EQ(Mivo_TestPixelAt(*t, 13, 13).g, 255);
    // An edit of a descendant marks the layer dirty: the next call draws again.
    square->Invalidate();
    EXPECT_TRUE(layer->m_Dirty);
    EXPECT_EQ(layer->GetThumbnail(0, 0), t);
    EXPECT_LT(Mivo_TestPixelAt(*t, 13, 13).g, 80);
}

TEST(ObjectThumbnail, NewSizeReleaseAndPaintInto)
{
    auto layer = RedLayer();
    CQV_MivoGfxContext* big = layer->GetThumbnail(40, 30);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->GetWidth(), 40);
    EXPECT_EQ(big->GetHeight(), 30);
    CQV_MivoGfxContext* small = layer->GetThumbnail(0, 0);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->GetWidth(), 26);

    CQV_MivoGfxContext target;
    ASSERT_TRUE(target.Create(60, 60, QV_GFX_KIND_ARGB32));
    target.ClearTransparent();
    layer->DrawThumbnail(target, 10, 20);
    EXPECT_EQ(Mivo_TestPixelAt(target, 5, 5).a, 0);        // outside the painted thumbnail
    EXPECT_EQ(Mivo_TestPixelAt(target, 23, 33).r, 255);    // its centre
    EXPECT_EQ(Mivo_TestPixelAt(target, 23, 33).a, 255);

    layer->ReleaseThumbnail();
    EXPECT_EQ(layer->m_pThumbnail, nullptr);
}

TEST(ObjectPreview, CollectsAndFitsLikeThePreviewsDo)
{
    // Hidden objects stay out unless asked for; plain containers give their children,
    // clip groups stand whole.
    CQV_MivoObjectRoot root;
    auto* folder = new CQV_MivoObjectGroupFolder();
    folder->AddChild(Mivo_TestSquareInches(0, 0, 1, 1));
    CQV_MivoObject* hidden = Mivo_TestSquareInches(0, 0, 1, 1);
    hidden->SetVisible(false);
    folder->AddChild(hidden);
    auto* clipped = new CQV_MivoObjectGroup();
    clipped->AddChild(Mivo_TestSquareInches(0, 0, 1, 1));
    clipped->m_Clip = 1;
    folder->AddChild(clipped);
    root.AddChild(folder);
    CQV_MivoObjectPreview shown, all;
    Mivo_CollectPreviewObjects(shown, &root, false);
    Mivo_CollectPreviewObjects(all, &root, true);
    ASSERT_EQ(shown.m_Objects.size(), 2u);
    EXPECT_EQ(shown.m_Objects[1], clipped);
    EXPECT_EQ(all.m_Objects.size(), 3u);

    // A 2 x 1 inch design in a 200 x 200 rectangle at (10, 10): 200 x 100 pixels with a
    // vertical margin of 50.
    std::unique_ptr<CQV_MivoObject> wide(Mivo_TestSquareInches(0, 0, 2, 1));
    wide->RecomputeBounds();
    wide->RefreshTransform(0);
    CQV_MivoObjectPreview list;
    Mivo_CollectPreviewObjects(list, wide.get(), false);
    CQV_MivoGfxContext c;
    ASSERT_TRUE(c.Create(220, 220, QV_GFX_KIND_ARGB32));
    list.Draw(c, CQV_Rect<long>(10, 10, 210, 210), 0x3);
    EXPECT_DOUBLE_EQ(list.m_Scale, 200.0 / 192.0);
    EXPECT_EQ(list.m_MarginY, 50);
    EXPECT_EQ(list.m_MarginX, 0);
    EXPECT_NEAR((0 + list.m_OffsetY) * list.m_Scale, 60.0, 1e-9);
    EXPECT_NEAR((0 + list.m_OffsetX) * list.m_Scale, 10.0, 1e-9);
}
