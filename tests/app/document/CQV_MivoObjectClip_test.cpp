/*
 * Renders clip groups to a small bitmap and reads single pixels back, then checks on the object
 * tree how clip groups are made and released, and last how canvas settings apply. The pixel tests
 * share one path: a content square and a clip square go into a group, the group is drawn on white,
 * and points inside and outside the clip are sampled. The making and releasing tests draw nothing
 * and look at child order, clip mode, name and return value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "app/document/CQV_MivoObjectCanvas.h"
#include "app/document/CQV_MivoObjectClip.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "MivoTestShapes_p.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"

namespace {

struct ClipRgb {
    int r, g, b;
};

// Takes the first three bytes of the pixel as red, green and blue. Rows are stepped by GetRowBytes
// because a row may be wider than its pixels, and x and y must lie inside the image since nothing
// is checked here.
ClipRgb ClipPixelOf(const CQV_Image& image, long x, long y)
{
    const int bytes = image.GetBitsPerPixel() / 8;
    const uint8_t* p = image.GetPixels() + y * image.GetRowBytes() + x * bytes;
    return {p[0], p[1], p[2]};
}

bool IsWhite(const ClipRgb& c) { return c.r > 250 && c.g > 250 && c.b > 250; }

// A group of a big filled square and a small clip square in (20, 20)-(40, 40).
std::unique_ptr<CQV_MivoObjectGroup> ClippedSquare(int32_t mode)
{
    auto group = std::make_unique<CQV_MivoObjectGroup>();
    auto* content = Mivo_TestSquare(0, 0, 100, 100);
    content->m_FillColor = CQV_Color(0x0000FFu);
    content->m_StrokeType = 0;
    auto* clip = Mivo_TestSquare(20, 20, 40, 40);
    // White lets the content through in mask mode; DarkMaskHidesTheContent turns this colour black
    // to get the opposite.
    clip->m_FillColor = CQV_Color(0xFFFFFFu);
    clip->m_StrokeType = 0;
    group->AddChild(content);
    // The clip has to be added last, as the dark mask test reaches it through m_Children.back().
    group->AddChild(clip);
    group->SetClip(mode);
    return group;
}

void Render(CQV_MivoObject* group, CQV_Image& image)
{
    CQV_MivoGfxContext ctx;
    EXPECT_TRUE(ctx.Create(100, 100, 1));
    ctx.Clear(0xFFFFFF);
    Mivo_DrawClipGroup(group, ctx, 0x3 | 0x4);
    EXPECT_TRUE(ctx.CopyToImage(&image));
}

}  // namespace

TEST(ClipGroupDraw, OnlyWhatLiesInsideTheClipShows)
{
    struct Case {
        const char* name;
        int32_t mode;
        bool outsideWhite;
    };
    const Case cases[] = {
        {"clip path", kMivoClipPath, true},
        {"clip mask", kMivoClipMask, true},
        {"ordinary group draws everything", kMivoClipNone, false},
    };
    for (const Case& c : cases) {
        auto group = ClippedSquare(c.mode);
        CQV_Image image;
        Render(group.get(), image);
        // Both points lie in the 0 to 100 content square but outside the 20 to 40 clip, so they
        // are white only if the clip cuts the content away.
        EXPECT_EQ(IsWhite(ClipPixelOf(image, 10, 10)), c.outsideWhite) << c.name;
        EXPECT_EQ(IsWhite(ClipPixelOf(image, 70, 50)), c.outsideWhite) << c.name;
        // In an ordinary group the white clip square is drawn as a shape of its own, so the pixel
        // at (30, 30) would not tell whether the red content is there.
        if (c.mode != kMivoClipNone) {
            const ClipRgb inside = ClipPixelOf(image, 30, 30);
            EXPECT_GT(inside.r, 240) << c.name;
            EXPECT_LT(inside.b, 15) << c.name;
        }
    }
}

TEST(ClipGroupDraw, DarkMaskHidesTheContent)
{
    auto group = ClippedSquare(kMivoClipMask);
    group->m_Children.back()->m_FillColor = CQV_Color(0u);
    CQV_Image image;
    Render(group.get(), image);
    EXPECT_TRUE(IsWhite(ClipPixelOf(image, 30, 30)));
}

TEST(ClipGroupMake, ShapesOfOneLayerBecomeAGroupInTheFirstPlace)
{
    CQV_MivoObjectGroup layer;
    auto* before = Mivo_TestSquare(0, 0, 1, 1);
    auto* a = Mivo_TestSquare(0, 0, 2, 2);
    auto* b = Mivo_TestSquare(0, 0, 3, 3);
    auto* c = Mivo_TestSquare(0, 0, 4, 4);
    for (CQV_MivoObject* o : {before, a, b, c})
        layer.AddChild(o);
    a->m_OrderNumber = 1;
    b->m_OrderNumber = 2;
    c->m_OrderNumber = 3;
    // The selection is passed as c, a, b, yet the group must hold a, b, c, in line with both the
    // order numbers and the places in the layer. The last child matters because it is the one that
    // clips.
    CQV_MivoObject* group = Mivo_MakeClipPathGroup({c, a, b});
    ASSERT_NE(group, nullptr);
    // Four children become two: the untouched first square and the new group, which sits at index
    // 1 where a was. The size is asserted first so that the index below is valid.
    ASSERT_EQ(layer.m_Children.size(), 2u);
    EXPECT_EQ(layer.m_Children[1], group);
    ASSERT_EQ(group->m_Children.size(), 3u);
    EXPECT_EQ(group->m_Children[0], a);
    EXPECT_EQ(group->m_Children[2], c);
    EXPECT_EQ(group->m_Clip, kMivoClipPath);
    EXPECT_TRUE(group->m_Name.IsEqual("<ClipPath>"));
}

TEST(ClipGroupMake, SingleObjects)
{
    CQV_MivoObjectGroup layer;
    auto* group = new CQV_MivoObjectGroup();
    group->AddChild(Mivo_TestSquare(0, 0, 1, 1));
    group->AddChild(Mivo_TestSquare(0, 0, 2, 2));
    auto* shape = Mivo_TestSquare(0, 0, 1, 1);
    layer.AddChild(group);
    layer.AddChild(shape);
    // A lone group is turned into a clip group in place, so the same pointer comes back and no
    // wrapper is added. A lone plain shape and an empty selection give null.
    EXPECT_EQ(Mivo_MakeClipMaskGroup({group}), group);
    EXPECT_EQ(group->m_Clip, kMivoClipMask);
    EXPECT_TRUE(group->m_Name.IsEqual("<ClipMask>"));
    EXPECT_EQ(Mivo_MakeClipPathGroup({shape}), nullptr);
    EXPECT_EQ(Mivo_MakeClipPathGroup({}), nullptr);
    // These two were never added to a group, so they have no common layer to hold the result.
    CQV_MivoObjectShape loose1, loose2;
    EXPECT_EQ(Mivo_MakeClipPathGroup({&loose1, &loose2}), nullptr);
}

TEST(ClipGroupRelease, NamesOnlyWhenTheyAreTheCommandsOwn)
{
    struct Case {
        const char* name;
        int32_t mode;
        const char* groupName;
        const char* after;
    };
    const Case cases[] = {
        {"command name", kMivoClipPath, "<ClipPath>", "<Group>"},
        {"user name stays", kMivoClipPath, "Frame", "Frame"},
        {"case-sensitive", kMivoClipPath, "<clippath>", "<clippath>"},
        {"mask name", kMivoClipMask, "<ClipMask>", "<Group>"},
    };
    for (const Case& c : cases) {
        CQV_MivoObjectGroup group;
        group.SetClip(c.mode);
        group.SetName(CQV_String(c.groupName));
        // The result tells whether a clip was released. The name goes back to "<Group>" only on an
        // exact match with the name the command gives.
        EXPECT_TRUE(Mivo_ReleaseClipGroups({&group})) << c.name;
        EXPECT_EQ(group.m_Clip, kMivoClipNone) << c.name;
        EXPECT_TRUE(group.m_Name.IsEqual(c.after)) << c.name;
    }
    CQV_MivoObjectGroup plain;
    EXPECT_FALSE(Mivo_ReleaseClipGroups({&plain}));
}

TEST(CanvasObject, SettingsReplaceTheLastAngleAndSize)
{
    CQV_MivoObjectCanvas canvas;
    canvas.AddChild(Mivo_TestSquareInches(0, 0, 2, 2));
    canvas.UpdateBounds();
    CQV_MivoCanvasSettings s;
    s.m_Width = 4;
    s.m_Height = 2;
    s.m_KeepProportions = true;
    ASSERT_TRUE(canvas.ApplyCanvasSettings(s));
    double w = 0, h = 0;
    canvas.GetSize(&w, &h);
    // The 2 x 2 inch content is asked to be 4 x 2. With proportions kept, the factor 2 from the
    // width goes to both sides, giving 4 x 4.
    EXPECT_NEAR(w, 4, 1e-6);
    EXPECT_NEAR(h, 4, 1e-6);

    s.m_KeepProportions = false;
    s.m_Width = 2;
    s.m_Height = 1;
    s.m_Angle = 30;
    canvas.ApplyCanvasSettings(s);
    s.m_Angle = 45;
    canvas.ApplyCanvasSettings(s);
    EXPECT_EQ(canvas.m_AppliedAngle, 45);
    // a 2 x 1 box turned by 45 degrees, not 75
    canvas.GetSize(&w, &h);
    // Each side of the turned box is (2 + 1) / sqrt(2), about 2.12. Had the 45 degrees been added
    // to the earlier 30, the width would be about 1.48 instead.
    EXPECT_NEAR(w, 3 / std::sqrt(2.0), 1e-3);
    EXPECT_NEAR(h, 3 / std::sqrt(2.0), 1e-3);
}

TEST(CanvasObject, FillOffKeepsTheChildrenColours)
{
    CQV_MivoObjectCanvas canvas;
    auto* child = Mivo_TestSquareInches(0, 0, 1, 1);
    child->m_FillColor = CQV_Color(0x123456u);
    canvas.AddChild(child);
    CQV_MivoCanvasSettings s;
    s.m_Fill = false;
    canvas.ApplyCanvasSettings(s);
    EXPECT_EQ(child->m_FillType, 0);
    // Only the low 24 bits hold the colour, so the top byte is masked off before comparing.
    EXPECT_EQ(child->m_FillColor.GetPackedRgb() & 0xFFFFFFu, 0x123456u);
    s.m_Fill = true;
    canvas.ApplyCanvasSettings(s);
    EXPECT_EQ(child->m_FillType, 1);
    EXPECT_EQ(canvas.m_Type, kMivoTypeCanvas);
}
