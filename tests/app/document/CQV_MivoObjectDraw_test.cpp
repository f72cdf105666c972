/*
 * Draws document objects into small bitmaps and checks the pixels. The main test compares a whole
 * design with a stored reference picture, and a companion test spoils one stroke setting at a time
 * to show that the comparison notices. The others draw a single shape or node mark and sample
 * points where a wrong rule would show. Most follow the same steps: create a context, clear it to
 * a known colour, draw, copy to an image, read pixels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoStroke.h"
#include "app/document/CQV_MivoSubPath.h"
#include "MivoTestShapes_p.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_ImagePng.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"
#include "toolkit/graphics/CQV_MivoGradient.h"

namespace {

struct Rgba {
    int r, g, b, a;
};

// Images of three bytes per pixel carry no alpha, so 255 is reported for them. The coordinates
// must lie inside the image.
Rgba PixelOf(const CQV_Image& image, long x, long y)
{
    const int bytes = image.GetBitsPerPixel() / 8;
    const uint8_t* p = image.GetPixels() + y * image.GetRowBytes() + x * bytes;
    return {p[0], p[1], p[2], bytes == 4 ? p[3] : 255};
}

// The reference design of draw_reference.svg, built as document objects.
void BuildReference(CQV_MivoObjectRoot& root)
{
    auto* square = Mivo_TestSquare(10, 10, 50, 50);
    square->m_FillColor = CQV_Color(0x0000FFu);  // red
    square->m_StrokeColor = CQV_Color(0xFF0000u);  // blue
    square->m_StrokeWidth = 4;
    root.AddChild(square);

    auto* disc = new CQV_MivoObjectShape();
    CQV_MivoPathList& p = disc->m_PathList;
    // Four cubics make a circle of radius 20 round (85, 30). The control points stand off by 20 x
    // 0.5523 = 11.046, the usual factor for a quarter circle, hence 96.046 and 41.046.
    p.MoveTo(0, 105, 30);
    p.CurveTo(105, 41.046, 96.046, 50, 85, 50);
    p.CurveTo(73.954, 50, 65, 41.046, 65, 30);
    p.CurveTo(65, 18.954, 73.954, 10, 85, 10);
    p.CurveTo(96.046, 10, 105, 18.954, 105, 30);
    p.EndPath(1);
    disc->m_FillType = 3;
    disc->m_StrokeType = 0;
    CQV_MivoGradient g;
    // The gradient runs exactly across the disc, from x 65 to 105, so samples at 67 and 103 read
    // nearly the pure end colours.
    g.SetLinearPoints(65, 30, 105, 30);
    disc->SetGradient(&g, nullptr);
    root.AddChild(disc);

    auto* line = new CQV_MivoObjectShape();
    line->m_PathList.MoveTo(0, 60, 94);
    line->m_PathList.LineTo(80, 66);
    line->m_PathList.LineTo(100, 94);
    line->m_PathList.EndPath(0);
    line->m_FillType = 0;
    line->m_StrokeColor = CQV_Color(0x008000u);
    line->m_StrokeWidth = 6;
    line->m_StrokeCap = 1;
    line->m_StrokeJoin = 1;
    // The line must remain the third child, because CompareWithReference hands m_Children[2] to
    // the spoiling function.
    root.AddChild(line);

    auto* glass = Mivo_TestSquare(20, 60, 40, 66);
    glass->m_FillColor = CQV_Color(0x00FF00u);
    glass->m_FillAlpha = 0.5;
    glass->m_StrokeType = 0;
    root.AddChild(glass);
}

// Renders the reference design, optionally spoiled, and compares it with the rendering
// of the same design by an independent SVG renderer.
struct ReferenceComparison {
    // The two counters only ever grow, so each comparison needs a fresh object.
    CQV_Image drawn;
    int offByMoreThan2 = 0;
    int largest = 0;
};

void CompareWithReference(void (*spoil)(CQV_MivoObject& line), ReferenceComparison& out)
{
    CQV_MivoObjectRoot root;
    BuildReference(root);
    // The change is made after building and before drawing, so it is the only difference from the
    // reference design.
    if (spoil)
        spoil(*root.m_Children[2]);
    CQV_MivoGfxContext ctx;
    EXPECT_TRUE(ctx.Create(120, 100, 1));
    ctx.Clear(0xFFFFFF);
    root.Draw(ctx, 0x3 | 0x4, nullptr, nullptr);
    EXPECT_TRUE(ctx.CopyToImage(&out.drawn));
    CQV_ImagePng reference;
    EXPECT_TRUE(reference.LoadFromFile((std::string(MIVORA_TEST_DATA) + "/draw_reference.png").c_str()));
    EXPECT_EQ(reference.GetWidth(), 120u);
    EXPECT_EQ(reference.GetHeight(), 100u);
    // The expectations above do not stop the function, and the loop below would read outside a
    // picture of another size.
    if (reference.GetWidth() != 120u || reference.GetHeight() != 100u)
        return;
    for (long y = 0; y < 100; ++y)
        for (long x = 0; x < 120; ++x) {
            const Rgba a = PixelOf(out.drawn, x, y), b = PixelOf(reference, x, y);
            // The difference of a pixel is that of its worst colour channel; alpha is left out. A
            // red of 255 against 250 gives 5, which counts as off by more than 2.
            const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            out.largest = std::max(out.largest, d);
            out.offByMoreThan2 += d > 2 ? 1 : 0;
        }
}

// Antialiasing may differ by a shade on a few edge pixels, never more.
bool MatchesReference(const ReferenceComparison& c) { return c.largest <= 24 && c.offByMoreThan2 <= 8; }

} // namespace

TEST(ObjectDraw, MatchesTheSvgRendering)
{
    ReferenceComparison c;
    CompareWithReference(nullptr, c);
    EXPECT_TRUE(MatchesReference(c)) << "largest " << c.largest << ", off " << c.offByMoreThan2;
    // Spot checks: fill, stroke, both gradient ends, the translucent fill.
    const CQV_Image& drawn = c.drawn;
    // The square's left side is at x 10 with a stroke 4 wide, so the blue covers 8 to 12 and (10,
    // 30) is in its middle, while (30, 30) is well inside the fill.
    const Rgba fill = PixelOf(drawn, 30, 30), stroke = PixelOf(drawn, 10, 30);
    EXPECT_GT(fill.r, 240);
    EXPECT_LT(fill.b, 15);
    EXPECT_GT(stroke.b, 200);
    EXPECT_LT(PixelOf(drawn, 67, 30).r, 40);
    EXPECT_GT(PixelOf(drawn, 103, 30).r, 215);
    // Green at half opacity over white leaves red at about 255 x 0.5, or 128.
    EXPECT_NEAR(PixelOf(drawn, 30, 63).r, 128, 3);
}

// Fault: the comparison allowed 40 pixels off by any amount, so a round join drawn as a
// miter or a round cap drawn flat still passed.
TEST(ObjectDraw, ComparisonCatchesWrongJoinsAndCaps)
{
    struct Case {
        const char* name;
        void (*spoil)(CQV_MivoObject&);
    } cases[] = {
        {"round join drawn as a miter", [](CQV_MivoObject& l) { l.m_StrokeJoin = 0; }},
        {"round join drawn bevelled", [](CQV_MivoObject& l) { l.m_StrokeJoin = 2; }},
        {"round cap drawn flat", [](CQV_MivoObject& l) { l.m_StrokeCap = 0; }},
        {"round cap drawn square", [](CQV_MivoObject& l) { l.m_StrokeCap = 2; }},
        {"stroke a pixel thinner", [](CQV_MivoObject& l) { l.m_StrokeWidth -= 1; }},
    };
    for (const Case& c : cases) {
        ReferenceComparison r;
        CompareWithReference(c.spoil, r);
        // Going over either limit is enough: one pixel off by more than 24, or more than 8 pixels
        // off by more than 2.
        EXPECT_FALSE(MatchesReference(r)) << c.name;
    }
}

TEST(ObjectDraw, NothingWhenNeitherFilledNorStroked)
{
    struct Case {
        const char* name;
        uint64_t flags;
        bool drawn;
    } cases[] = {{"plain", 0x3, false}, {"show unstroked", 0x3 | 0x4000, true}, {"cut colours", 0x3 | 0x2000, true}};
    // The shape has neither fill nor stroke, so what appears comes from the extra flag alone.
    for (const Case& c : cases) {
        std::unique_ptr<CQV_MivoObjectShape> s(Mivo_TestSquare(5, 5, 15, 15));
        s->m_FillType = 0;
        s->m_StrokeType = 0;
        CQV_MivoGfxContext ctx;
        ASSERT_TRUE(ctx.Create(20, 20, 1));
        ctx.Clear(0xFFFFFF);
        s->Draw(ctx, c.flags, nullptr, nullptr);
        CQV_Image image;
        ASSERT_TRUE(ctx.CopyToImage(&image));
        // This point is on the left side of the square, which runs from 5 to 15, so an outline is
        // enough to colour it.
        const Rgba edge = PixelOf(image, 5, 10);
        EXPECT_EQ(edge.r != 255 || edge.g != 255 || edge.b != 255, c.drawn) << c.name;
    }
}

TEST(ObjectDraw, DashedObjectIsNeverFilled)
{
    std::unique_ptr<CQV_MivoObjectShape> s(Mivo_TestSquare(2, 2, 18, 18));
    s->m_FillColor = CQV_Color(0u);
    CQV_MivoStroke dash;
    dash.m_Lengths[0] = 2;
    dash.m_Lengths[1] = 2;
    dash.m_Count = 2;
    s->SetLineStyle(&dash, false);
    CQV_MivoGfxContext ctx;
    ASSERT_TRUE(ctx.Create(20, 20, 1));
    ctx.Clear(0xFFFFFF);
    s->Draw(ctx, 0x3, nullptr, nullptr);
    CQV_Image image;
    ASSERT_TRUE(ctx.CopyToImage(&image));
    // The black fill would show here. The outline is 8 units away, too far for its dashes to reach
    // this pixel.
    EXPECT_EQ(PixelOf(image, 10, 10).r, 255);
}

TEST(ObjectDraw, DimmedFillUsesTheOpacityOption)
{
    std::unique_ptr<CQV_MivoObjectShape> s(Mivo_TestSquare(0, 0, 20, 20));
    s->m_FillColor = CQV_Color(0u);
    s->m_FillAlpha = 0.5;
    s->m_StrokeType = 0;
    const double saved = g_MivoDimOpacity;
    g_MivoDimOpacity = 0.8;
    CQV_MivoGfxContext ctx;
    ASSERT_TRUE(ctx.Create(20, 20, 1));
    ctx.Clear(0xFFFFFF);
    s->Draw(ctx, 0x2 | 0x20, nullptr, nullptr);
    // The option is global, so it is put back once the shape is drawn; later tests in the same
    // program would otherwise dim with 0.8.
    g_MivoDimOpacity = saved;
    CQV_Image image;
    ASSERT_TRUE(ctx.CopyToImage(&image));
    // The fill's own 0.5 times the option's 0.8 gives 0.4, and 255 x 0.6 is 153.
    EXPECT_NEAR(PixelOf(image, 10, 10).r, 153, 2);  // black at alpha 0.4 over white
}

TEST(ObjectDraw, OpenPathOfFilledUnstrokedObjectIsNotDrawn)
{
    std::unique_ptr<CQV_MivoObjectShape> s(new CQV_MivoObjectShape());
    s->m_PathList.MoveTo(0, 2, 10);
    s->m_PathList.LineTo(18, 10);
    s->m_PathList.LineTo(18, 18);
    s->m_PathList.EndPath(0);
    s->m_StrokeType = 0;
    s->m_FillColor = CQV_Color(0u);
    CQV_MivoGfxContext ctx;
    ASSERT_TRUE(ctx.Create(20, 20, 1));
    ctx.Clear(0xFFFFFF);
    s->Draw(ctx, 0x3, nullptr, nullptr);
    CQV_Image image;
    ASSERT_TRUE(ctx.CopyToImage(&image));
    // Closing the path would make a triangle whose slanted side is at y 17.5 for x 17, so (17, 12)
    // would be inside it and black if the open path were filled.
    EXPECT_EQ(PixelOf(image, 17, 12).r, 255);
}

TEST(ObjectDraw, FittedDrawingTreatsZeroHeightAsOneInch)
{
    std::unique_ptr<CQV_MivoObjectShape> line(new CQV_MivoObjectShape());
    line->m_PathList.MoveTo(0, 0, 48);
    line->m_PathList.LineTo(192, 48);
    line->m_PathList.EndPath(0);
    line->m_FillType = 0;
    line->m_StrokeColor = CQV_Color(0u);
    CQV_MivoGfxContext ctx;
    ASSERT_TRUE(ctx.Create(96, 96, 1));
    ctx.Clear(0xFFFFFF);
    // 2 x 1 inch (height taken as 1) fitted into 1 x 1 inch: scale 0.5, the 1-inch box
    // centred vertically, so the line (at the box's top) lands at 24.
    line->DrawFitted(ctx, CQV_Rect<long>(0, 0, 96, 96), 0x1, nullptr, nullptr);
    // The fitted scale is left in the context after drawing, where it can be read.
    EXPECT_DOUBLE_EQ(ctx.m_fScale, 0.5);
    CQV_Image image;
    ASSERT_TRUE(ctx.CopyToImage(&image));
    EXPECT_LT(PixelOf(image, 48, 24).r, 200);
    // Row 48 is where the line would land if its zero height were centred as it stands.
    EXPECT_EQ(PixelOf(image, 48, 48).r, 255);
}

namespace {

// Non-background pixels of one row and one column through a node mark.
struct NodeMarkSpan {
    // A first of -1 means that no marked pixel was found, and Count is then 0. Otherwise both ends
    // count: 4 to 13 is 10 pixels.
    long first = -1, last = -1;
    long Count() const { return first < 0 ? 0 : last - first + 1; }
};

NodeMarkSpan NodeMarkRowSpan(const CQV_Image& image, long y)
{
    NodeMarkSpan s;
    for (long x = 0; x < long(image.GetWidth()); ++x) {
        const Rgba p = PixelOf(image, x, y);
        // These values must match the grey that DrawOneNodeMark clears to, or the whole row would
        // count as marked.
        if (p.r != 128 || p.g != 128 || p.b != 128) {
            if (s.first < 0)
                s.first = x;
            s.last = x;
        }
    }
    return s;
}

// One mark of a node at (10, 10) document units, drawn at a zoom onto mid grey.
void DrawOneNodeMark(CQV_Image& image, CQV_MivoObject& object, CQV_MivoPoint* node, double zoom,
                     uint32_t packed, uint64_t flags)
{
    CQV_MivoGfxContext ctx;
    EXPECT_TRUE(ctx.Create(40, 40, QV_GFX_KIND_ARGB32));
    // Grey lets both the red and the white marks stand out from the background.
    ctx.Clear(0x808080);
    // The zoom field and the drawing scale are given the same value. At zoom 2 the node at (10,
    // 10) lands on pixel (20, 20).
    ctx.m_fScale = zoom;
    ctx.Scale(zoom, zoom);
    object.DrawNode(node, ctx, packed, flags);
    EXPECT_TRUE(ctx.CopyToImage(&image));
}

} // namespace

// Marks keep their size in view pixels at every zoom: the square's side and the
// circle's radius are divided by the zoom and cut to whole document units.
TEST(ObjectDraw, NodeMarkSizesInViewPixels)
{
    // Cutting to whole document units is why the sizes are not quite equal: the circle spans 12
    // pixels at zoom 1 and 10 at zoom 2. The square at zoom 2 starts at 15 and covers 15 to 24,
    // round the centre at 20.
    struct Case {
        const char* name;
        int kind;
        double zoom;
        uint64_t flags;
        long span;      // marked pixels across the centre row, outline included
        long leftEdge;  // first marked pixel of a square, -1 for circles
    } cases[] = {
        {"square zoom 1", CQV_MivoPoint::kAnchor, 1, 0, 10, 4},
        {"square zoom 2", CQV_MivoPoint::kAnchor, 2, 0, 10, 15},
        {"small square zoom 1", CQV_MivoPoint::kAnchor, 1, 128, 6, 7},
        {"small square zoom 2", CQV_MivoPoint::kAnchor, 2, 128, 6, 17},
        {"circle zoom 1", CQV_MivoPoint::kControl, 1, 0, 12, -1},
        {"circle zoom 2", CQV_MivoPoint::kControl, 2, 0, 10, -1},
        {"small circle zoom 1", CQV_MivoPoint::kControl, 1, 128, 6, -1},
        {"small circle zoom 2", CQV_MivoPoint::kControl, 2, 128, 6, -1},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CQV_MivoObjectShape> s(Mivo_TestSquare(5, 5, 15, 15));
        // The node is not one of the square's own points; DrawNode marks whatever node it is
        // given.
        CQV_MivoPoint node(c.kind, 0, 10, 10);
        CQV_Image image;
        DrawOneNodeMark(image, *s, &node, c.zoom, 0x0000FF, c.flags);
        const long centre = long(10 * c.zoom);
        const NodeMarkSpan row = NodeMarkRowSpan(image, centre);
        // The width may be one pixel out, but the left edge of a square is checked exactly below.
        EXPECT_NEAR(double(row.Count()), double(c.span), 1.0) << c.name;
        if (c.leftEdge >= 0) {
            EXPECT_EQ(row.first, c.leftEdge) << c.name;
        }
        // Filled in the colour given (red), whatever the zoom.
        const Rgba mid = PixelOf(image, centre, centre);
        EXPECT_TRUE(mid.r >= 250 && mid.g <= 5 && mid.b <= 5) << c.name;
    }
}

TEST(ObjectDraw, NodeMarkTakesItsColourAndNothingForNoNode)
{
    std::unique_ptr<CQV_MivoObjectShape> s(Mivo_TestSquare(5, 5, 15, 15));
    CQV_MivoPoint node(CQV_MivoPoint::kAnchor, 0, 10, 10);
    CQV_Image white;
    DrawOneNodeMark(white, *s, &node, 1, 0xFFFFFFFF, 128);
    const Rgba mid = PixelOf(white, 10, 10);
    // The alpha is checked as well, so the mark must be fully opaque and not merely white.
    EXPECT_TRUE(mid.r == 255 && mid.g == 255 && mid.b == 255 && mid.a == 255);
    CQV_Image none;
    DrawOneNodeMark(none, *s, nullptr, 1, 0xFFFFFFFF, 0);
    EXPECT_EQ(NodeMarkRowSpan(none, 10).Count(), 0);
    // Row 10 alone could miss a mark drawn elsewhere, so all rows are searched; a null node must
    // leave the picture untouched.
    for (long y = 0; y < long(none.GetHeight()); ++y)
        EXPECT_EQ(NodeMarkRowSpan(none, y).Count(), 0) << y;
}
