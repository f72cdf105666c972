/*
 * Builds tiny pictures from literal bytes, runs one operation on them and compares the bytes left
 * in the buffer, along with size, resolution and depth. Pixels are addressed directly as rows
 * without padding, so pixel (x, y) of a 24-bit picture starts at 3 * (y * width + x). Because most
 * expected values are exact, a change in rounding, row order or channel order shows up here.
 * Several tests also compare buffer addresses, which pins down when a buffer is copied, kept or
 * handed over. The tests share no state; the last two carry the pixels into cairo contexts.
 */
#include "toolkit/graphics/CQV_Image.h"

#include <gtest/gtest.h>
#include <vector>

#include "toolkit/graphics/CQV_GfxContext.h"
#include "toolkit/graphics/CQV_ImagePalette.h"

namespace {

// The final true asks Create for its own copy, so callers may pass temporary vectors. The
// const_cast is there because Create takes a writable pointer, which it needs when it adopts a
// buffer. The vector must hold w * h * bpp / 8 bytes. ASSERT_TRUE returns from this helper only,
// so after a failure the calling test still runs on.
void MakeImage(CQV_Image& image, unsigned long w, unsigned long h, int bpp, const std::vector<uint8_t>& bytes)
{
    ASSERT_TRUE(image.Create(w, h, bpp, const_cast<uint8_t*>(bytes.data()), true));
}

TEST(Image, NewImageIsEmpty)
{
    CQV_Image image;
    EXPECT_EQ(image.GetDpiX(), 72u);
    EXPECT_EQ(image.GetDpiY(), 72u);
    EXPECT_EQ(image.GetBitsPerPixel(), 0);
    EXPECT_EQ(image.GetPixels(), nullptr);
    EXPECT_EQ(image.GetPaletteSize(), 0);
    EXPECT_FALSE(image.HasAlpha());
}

// Pixels with alpha are laid over the fill value: a transparent ground comes out
// as the fill, not as the black its colour bytes hold.
TEST(Image, CopyRectLaysPixelsOverTheFill)
{
    CQV_Image source;
    // Premultiplied: opaque red, clear, half-covered black, opaque blue.
    MakeImage(source, 2, 2, 32, {255, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 128, 0, 0, 255, 255});
    // Unequal values on the two axes show a swap or a reset to the default 72.
    source.SetDpi(150, 300);
    CQV_Image out;
    ASSERT_TRUE(CQV_Image::CopyRect(source, 24, &out, nullptr, 255));
    ASSERT_EQ(out.GetBitsPerPixel(), 24);
    EXPECT_EQ(out.GetDpiX(), 150u);
    EXPECT_EQ(out.GetDpiY(), 300u);
    // Each channel is the premultiplied colour plus the fill times the uncovered part.
    // Half-covered black gives 0 + 255 * (255 - 128) / 255 = 127, the clear pixel gives 255, and
    // the opaque ones keep their bytes.
    const std::vector<uint8_t> expected = {255, 0, 0, 255, 255, 255, 127, 127, 127, 0, 0, 255};
    EXPECT_EQ(std::vector<uint8_t>(out.GetPixels(), out.GetPixels() + 12), expected);
    // The right edge lies beyond the 2-pixel width, so the rectangle is cut to column 1. The
    // output already holds a 2 x 2 picture at 24 bits, which must be replaced in size and depth.
    // Over a fill of 0 the clear pixel becomes black, with alpha 255 rather than its source alpha
    // of 0.
    const CQV_Rect<long> right(1, 0, 5, 2);
    ASSERT_TRUE(CQV_Image::CopyRect(source, 32, &out, &right, 0));
    EXPECT_EQ(out.GetWidth(), 1u);
    EXPECT_EQ(out.GetHeight(), 2u);
    EXPECT_EQ(std::vector<uint8_t>(out.GetPixels(), out.GetPixels() + 8),
              (std::vector<uint8_t>{0, 0, 0, 255, 0, 0, 255, 255}));
    CQV_Image empty;
    // A source without pixels and a depth of 16 are both refused, even though the output is a
    // usable picture.
    EXPECT_FALSE(CQV_Image::CopyRect(empty, 24, &out, nullptr, 255));
    EXPECT_FALSE(CQV_Image::CopyRect(source, 16, &out, nullptr, 255));
}

TEST(Image, CreateCopiesAdoptsOrAllocates)
{
    std::vector<uint8_t> bytes = {1, 2, 3, 4, 5, 6};
    CQV_Image copied;
    MakeImage(copied, 2, 1, 24, bytes);
    EXPECT_NE(copied.GetPixels(), bytes.data());
    EXPECT_EQ(copied.GetPixels()[4], 5);
    EXPECT_EQ(copied.GetByteLength(), 6u);
    EXPECT_EQ(copied.GetRowBytes(), 6);

    // With the last argument false the image takes over this very array, so the test must not free
    // it. It comes from new[], the form that matches the delete[] used on a detached buffer.
    uint8_t* owned = new uint8_t[4]{9, 9, 9, 9};
    CQV_Image adopted;
    ASSERT_TRUE(adopted.Create(1, 1, 32, owned, false));
    EXPECT_EQ(adopted.GetPixels(), owned);
}

// Fault pinned: a size whose byte count overflows was allocated short and then written past.
TEST(Image, CreateRefusesSizesBeyondTheCap)
{
    CQV_Image image;
    // With 64-bit arithmetic the byte count is 2^32 * 2^32 * 4 = 2^66, which wraps to 0, so
    // checking the finished product would not notice it.
    EXPECT_FALSE(image.Create(0x100000000ul, 0x100000000ul, 32));
    // 70000 * 70000 * 4 is 19.6 billion bytes: it fits in 64 bits, so here it is the cap that
    // refuses and not an overflow check.
    EXPECT_FALSE(image.Create(70000, 70000, 32));
    EXPECT_FALSE(image.Create(10, 10, 16));
    EXPECT_EQ(image.GetPixels(), nullptr);
}

TEST(Image, Create32AddsOpaqueAlpha)
{
    std::vector<uint8_t> rgb = {10, 20, 30, 40, 50, 60};
    CQV_Image image;
    // The third argument is the depth of the bytes passed in; the stored picture has 32 bits
    // whatever that is. Three bytes are read and four written for each pixel.
    ASSERT_TRUE(image.Create32(2, 1, 24, rgb.data()));
    EXPECT_EQ(image.GetBitsPerPixel(), 32);
    const std::vector<uint8_t> expected = {10, 20, 30, 255, 40, 50, 60, 255};
    EXPECT_EQ(std::vector<uint8_t>(image.GetPixels(), image.GetPixels() + 8), expected);
}

// Copy carries over the pixels and both resolutions, but a caller who needs the palette or the
// alpha flag has to set them again on the copy.
TEST(Image, CopyLeavesPaletteAndAlphaFlag)
{
    CQV_Image a;
    MakeImage(a, 1, 1, 8, {7});
    a.SetDpi(300, 150);
    CQV_ImagePalette* palette = new CQV_ImagePalette;
    // SetColors reads four bytes per entry, red first. The second entry therefore starts at byte 4
    // with red 5, and its fourth byte, 8, is not taken as alpha, which stays 0.
    const uint8_t colours[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    palette->SetColors(colours, 2);
    a.SetPalette(palette);
    a.SetHasAlpha(true);
    EXPECT_EQ(a.GetPaletteSize(), 2);
    EXPECT_EQ(palette->m_Colors[1]->red, 5);
    EXPECT_EQ(palette->m_Colors[1]->alpha, 0);

    CQV_Image b;
    ASSERT_TRUE(b.Copy(a));
    EXPECT_EQ(b.GetPaletteSize(), 0);
    EXPECT_FALSE(b.HasAlpha());
    EXPECT_EQ(b.GetDpiX(), 300u);
    EXPECT_EQ(b.GetDpiY(), 150u);
    EXPECT_EQ(b.GetPixels()[0], 7);
}

TEST(Image, MoveAndDetachPixels)
{
    CQV_Image a, b;
    MakeImage(a, 2, 1, 24, {1, 2, 3, 4, 5, 6});
    uint8_t* buffer = a.GetPixels();
    // The buffer changes hands without a copy. The source loses its pixels and byte length but
    // keeps its width, so a non-zero width does not prove that there are pixels to read.
    ASSERT_TRUE(a.MovePixelsTo(&b));
    EXPECT_EQ(a.GetPixels(), nullptr);
    EXPECT_EQ(a.GetByteLength(), 0u);
    EXPECT_EQ(a.GetWidth(), 2u);
    EXPECT_EQ(b.GetPixels(), buffer);
    // Detaching passes ownership to the caller, who must release the buffer with delete[]; the
    // image no longer points at it.
    uint8_t* detached = b.DetachPixels();
    EXPECT_EQ(detached, buffer);
    EXPECT_EQ(b.GetPixels(), nullptr);
    delete[] detached;
}

TEST(Image, GetPixelBounds)
{
    CQV_Image image;
    MakeImage(image, 2, 1, 24, {0x11, 0x22, 0x33, 4, 5, 6});
    uint32_t packed = 0;
    EXPECT_FALSE(image.GetPixel(-1, 0, &packed));
    // Columns run from 0 to width - 1, so x = 2 is already outside a picture two pixels wide.
    EXPECT_FALSE(image.GetPixel(2, 0, &packed));
    EXPECT_FALSE(image.GetPixel(0, 1, &packed));
    ASSERT_TRUE(image.GetPixel(0, 0, &packed));
    // Red goes into the lowest byte: 0x11 + (0x22 << 8) + (0x33 << 16). A 24-bit picture has no
    // alpha byte, so the top byte is 0xFF.
    EXPECT_EQ(packed, 0xFF332211u);
}

TEST(Image, FillAndSetAlpha)
{
    CQV_Image image;
    ASSERT_TRUE(image.Create(2, 2, 32));
    // Fill rounds: 0.5 * 255 = 127.5 becomes 128. SetAlpha below cuts the same product to 127, so
    // the two must not be given one shared conversion without changing these results.
    image.Fill(CQV_Color(1.0, 0.5, 0.0));
    EXPECT_EQ(image.GetPixels()[0], 255);
    EXPECT_EQ(image.GetPixels()[1], 128);
    EXPECT_EQ(image.GetPixels()[3], 255);
    image.SetAlpha(0.5);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(image.GetPixels()[4 * i + 3], 127);

    CQV_Image grey;
    MakeImage(grey, 1, 1, 8, {9});
    // On an 8-bit picture the packed fill does nothing, so the grey value stays.
    grey.FillPacked(0x00FFFFFF);
    EXPECT_EQ(grey.GetPixels()[0], 9);
}

TEST(Image, SetSizeKeepsLargeEnoughBuffer)
{
    CQV_Image image;
    ASSERT_TRUE(image.Create(4, 4, 24));
    uint8_t* buffer = image.GetPixels();
    // A smaller size reuses the 48-byte buffer and pointers to it stay good. Growing to 8 x 8
    // needs 192 bytes, more than it holds, so callers must fetch the pixel pointer again after
    // SetSize.
    ASSERT_TRUE(image.SetSize(2, 2));
    EXPECT_EQ(image.GetPixels(), buffer);
    ASSERT_TRUE(image.SetSize(8, 8));
    EXPECT_EQ(image.GetByteLength(), 8u * 8u * 3u);
}

TEST(Image, ResizeNoOps)
{
    CQV_Image empty;
    empty.Resize(10, 10, false);
    EXPECT_EQ(empty.GetWidth(), 0u);

    CQV_Image image;
    ASSERT_TRUE(image.Create(4, 4, 24));
    uint8_t* buffer = image.GetPixels();
    image.Resize(4, 4, true);
    EXPECT_EQ(image.GetPixels(), buffer);
    CQV_Image target;
    // For an unchanged size ResizeInto returns false, so a false result does not by itself mean
    // that something went wrong.
    EXPECT_FALSE(image.ResizeInto(&target, 4, 4, false));
}

TEST(Image, ResizeKeepingAspect)
{
    // Keeping the aspect uses the smaller of the two ratios: 400 x 200 into 100 x 100 gives
    // min(0.25, 0.5) = 0.25, hence 100 x 50.
    struct Case {
        const char* name;
        unsigned long w, h, reqW, reqH, expW, expH;
    } cases[] = {
        {"landscape", 400, 200, 100, 100, 100, 50},
        {"portrait", 200, 400, 100, 100, 50, 100},
        {"no aspect", 400, 200, 100, 100, 100, 100},
    };
    for (const Case& c : cases) {
        CQV_Image image;
        ASSERT_TRUE(image.Create(c.w, c.h, 24));
        // In a flat picture each output pixel must again be 100, which holds only if the filter
        // weights add up to one.
        std::fill(image.GetPixels(), image.GetPixels() + image.GetByteLength(), 100);
        // The case's name switches the aspect rule off, so renaming "no aspect" would change what
        // is tested.
        image.Resize(c.reqW, c.reqH, std::string(c.name) != "no aspect");
        EXPECT_EQ(image.GetWidth(), c.expW) << c.name;
        EXPECT_EQ(image.GetHeight(), c.expH) << c.name;
        EXPECT_EQ(image.GetByteLength(), c.expW * c.expH * 3) << c.name;
        EXPECT_EQ(image.GetPixels()[0], 100) << c.name;
    }
}

TEST(Image, EnlargeInterpolatesLinearly)
{
    CQV_Image image;
    MakeImage(image, 2, 1, 24, {0, 0, 0, 255, 0, 0});
    // Each output pixel steps half a source pixel, giving positions 0, 0.5, 1 and 1.5. Position
    // 0.5 mixes 0 and 255 to 127.5, rounded to 128; position 1.5 has no right neighbour and
    // repeats the last pixel.
    image.Resize(4, 1, false);
    ASSERT_EQ(image.GetWidth(), 4u);
    const uint8_t* p = image.GetPixels();
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[3], 128);
    EXPECT_EQ(p[6], 255);
    EXPECT_EQ(p[9], 255);
}

TEST(Image, ShrinkWeightsTwoThirdsOneThird)
{
    CQV_Image image;
    MakeImage(image, 4, 1, 8, {0, 255, 0, 0});
    // Each output pixel takes two source pixels, the first with weight 2/3 and the second with
    // 1/3: 0 * 2/3 + 255 * 1/3 = 85. A plain average would give 127 or 128.
    image.Resize(2, 1, false);
    ASSERT_EQ(image.GetWidth(), 2u);
    EXPECT_EQ(image.GetPixels()[0], 85); // 255 x 1/3
}

TEST(Image, ResizeIntoLeavesSourceAndVerticalPass)
{
    CQV_Image image, target;
    MakeImage(image, 1, 2, 8, {0, 255});
    // The picture is one pixel wide, so only the vertical pass has anything to mix. Row 1 lies
    // halfway between 0 and 255, as in the horizontal test, and the target takes its depth from
    // the source.
    ASSERT_TRUE(image.ResizeInto(&target, 1, 4, false));
    EXPECT_EQ(image.GetHeight(), 2u);
    ASSERT_EQ(target.GetHeight(), 4u);
    EXPECT_EQ(target.GetPixels()[1], 128);
    EXPECT_EQ(target.GetBitsPerPixel(), 8);
}

TEST(Image, FitSize)
{
    long w = 0, h = 0;
    QV_FitSize(400, 200, 100, 100, &w, &h);
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, 50);
    QV_FitSize(200, 400, 100, 100, &w, &h);
    EXPECT_EQ(w, 50);
    EXPECT_EQ(h, 100);
}

TEST(Image, AlphaMaskThreshold)
{
    CQV_Image image, mask;
    MakeImage(image, 3, 1, 32, {0, 0, 0, 255, 0, 0, 0, 200, 0, 0, 0, 100});
    // The mask holds 255 - alpha, and the threshold is compared with that inverted value. Alpha
    // 200 gives 55, below 120, and stays; alpha 100 gives 155, above 120, and is raised to 255.
    ASSERT_TRUE(image.CreateAlphaMask(8, &mask, nullptr, 120));
    EXPECT_EQ(mask.GetPixels()[0], 0);
    EXPECT_EQ(mask.GetPixels()[1], 55);
    EXPECT_EQ(mask.GetPixels()[2], 255);

    CQV_Image mask32;
    const CQV_Rect<long> rc(1, 0, 2, 1);
    // A 32-bit mask repeats the value in all four bytes, alpha included. With the threshold at
    // 255, the inverted value 55 is left as it is.
    ASSERT_TRUE(image.CreateAlphaMask(32, &mask32, &rc, 255));
    EXPECT_EQ(mask32.GetWidth(), 1u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(mask32.GetPixels()[i], 55);

    CQV_Image rgb, zeros;
    MakeImage(rgb, 1, 1, 24, {1, 2, 3});
    // A picture without an alpha channel counts as opaque, so its mask is 0 even at threshold 0.
    ASSERT_TRUE(rgb.CreateAlphaMask(24, &zeros, nullptr, 0));
    EXPECT_EQ(zeros.GetPixels()[0], 0);
}

// Fault pinned: a mask rectangle outside the source was read without bounds.
TEST(Image, AlphaMaskRectangleIsCutToTheImage)
{
    CQV_Image image, mask;
    MakeImage(image, 2, 2, 32, std::vector<uint8_t>(16, 0));
    // Cut to the 2 x 2 picture, columns -5 to 50 become 0 to 2 and rows -5 to 1 become 0 to 1,
    // which leaves a mask of 2 x 1.
    const CQV_Rect<long> rc(-5, -5, 50, 1);
    ASSERT_TRUE(image.CreateAlphaMask(8, &mask, &rc, 300));
    EXPECT_EQ(mask.GetWidth(), 2u);
    EXPECT_EQ(mask.GetHeight(), 1u);
}

TEST(Image, BlendOpacity)
{
    CQV_Image target, source;
    MakeImage(target, 2, 1, 24, {10, 10, 10, 10, 10, 10});
    MakeImage(source, 2, 1, 24, {200, 100, 50, 200, 100, 50});
    // Opacity 0 leaves the target alone but still counts as success.
    ASSERT_TRUE(target.BlendImage(&source, CQV_Rect<long>(0, 0, 2, 1), 0.0));
    EXPECT_EQ(target.GetPixels()[0], 10);
    ASSERT_TRUE(target.BlendImage(&source, CQV_Rect<long>(0, 0, 2, 1), 1.0));
    EXPECT_EQ(target.GetPixels()[0], 200);
    EXPECT_EQ(target.GetPixels()[1], 100);
    EXPECT_EQ(target.GetPixels()[5], 50);
}

TEST(Image, BlendKeepsTargetAlphaAndResizesSource)
{
    CQV_Image target, source;
    MakeImage(target, 2, 2, 32, std::vector<uint8_t>(16, 0));
    MakeImage(source, 1, 1, 32, {255, 255, 255, 255});
    // The single source pixel is stretched over the whole 2 x 2 rectangle. Colour is blended in,
    // while the target's alpha stays 0 although the source is opaque.
    ASSERT_TRUE(target.BlendImage(&source, CQV_Rect<long>(0, 0, 2, 2), 1.0));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(target.GetPixels()[4 * i], 255);
        EXPECT_EQ(target.GetPixels()[4 * i + 3], 0);
    }
}

// Fault pinned: blending or pasting at a negative position wrote before the target buffer.
TEST(Image, BlendAndPasteClipOnAllSides)
{
    struct Case {
        const char* name;
        long x, y;
        int changedPixel; // index of the one target pixel that changes, -1 for none
    } cases[] = {
        {"left-top", -1, -1, 0},     {"right-bottom", 2, 2, 8}, {"left", -1, 1, 3},
        {"far outside", -10, -10, -1}, {"far right", 30, 0, -1},
    };
    for (const Case& c : cases) {
        CQV_Image target, source;
        MakeImage(target, 3, 3, 24, std::vector<uint8_t>(27, 0));
        MakeImage(source, 2, 2, 24, std::vector<uint8_t>(12, 200));
        // The rectangle is as large as the source, so nothing is scaled and only the clipping
        // matters. At (-1, -1) just source pixel (1, 1) meets the target, at its pixel 0; at (2,
        // 2) source pixel (0, 0) lands on pixel 8.
        ASSERT_TRUE(target.BlendImage(&source, CQV_Rect<long>(c.x, c.y, c.x + 2, c.y + 2), 1.0)) << c.name;
        CQV_Image pasted;
        MakeImage(pasted, 3, 3, 24, std::vector<uint8_t>(27, 0));
        ASSERT_TRUE(source.PasteInto(&pasted, c.x, c.y)) << c.name;
        for (int i = 0; i < 9; ++i) {
            const int blended = target.GetPixels()[3 * i];
            const int pastedValue = pasted.GetPixels()[3 * i];
            const bool corner = i == c.changedPixel;
            if (c.changedPixel >= 0 && corner) {
                EXPECT_EQ(blended, 200) << c.name << " pixel " << i;
                EXPECT_EQ(pastedValue, 200) << c.name << " pixel " << i;
            }
            // Without any overlap both calls still report success, and the whole target must stay
            // 0.
            if (c.changedPixel < 0) {
                EXPECT_EQ(blended, 0) << c.name;
                EXPECT_EQ(pastedValue, 0) << c.name;
            }
        }
    }
}

TEST(Image, QuarterTurns)
{
    // 3 x 2, pixels numbered 1..6 in the red byte.
    std::vector<uint8_t> bytes;
    for (int i = 1; i <= 6; ++i)
        bytes.insert(bytes.end(), {(uint8_t)i, 0, 0});
    // Positive angles turn clockwise: at 90 degrees the left column, read from bottom to top (4,
    // 1), becomes the first row. A negative angle gives the same result as that angle plus 360.
    struct Case {
        const char* name;
        long degrees;
        unsigned long w, h;
        std::vector<int> reds;
    } cases[] = {
        {"90", 90, 2, 3, {4, 1, 5, 2, 6, 3}},   {"-270", -270, 2, 3, {4, 1, 5, 2, 6, 3}},
        {"270", 270, 2, 3, {3, 6, 2, 5, 1, 4}}, {"-90", -90, 2, 3, {3, 6, 2, 5, 1, 4}},
        {"180", 180, 3, 2, {6, 5, 4, 3, 2, 1}}, {"0", 0, 3, 2, {1, 2, 3, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        CQV_Image image;
        MakeImage(image, 3, 2, 24, bytes);
        ASSERT_TRUE(image.Rotate(c.degrees)) << c.name;
        EXPECT_EQ(image.GetWidth(), c.w) << c.name;
        EXPECT_EQ(image.GetHeight(), c.h) << c.name;
        for (size_t i = 0; i < 6; ++i)
            EXPECT_EQ(image.GetPixels()[3 * i], c.reds[i]) << c.name << " pixel " << i;
    }
    CQV_Image image;
    MakeImage(image, 3, 2, 24, bytes);
    // Rotate takes quarter turns only; other angles are the business of RotateAngle.
    EXPECT_FALSE(image.Rotate(45));
}

TEST(Image, RotateAngleHalfTurnMatchesQuarterTurns)
{
    std::vector<uint8_t> bytes;
    for (int i = 1; i <= 16; ++i)
        bytes.push_back((uint8_t)i);
    CQV_Image a, b;
    MakeImage(a, 4, 4, 8, bytes);
    ASSERT_TRUE(a.RotateAngle(180));
    EXPECT_EQ(a.GetWidth(), 4u);
    // Centre (2, 2): pixel (0, 1) lands on (4, 3), one past the edge, so the boundary rule
    // moves it and the rest of its row one column back.
    EXPECT_EQ(a.GetPixels()[3 * 4 + 3], 5);
    // The 6 starts at (1, 1), turns to (3, 3) and is moved back to (2, 3) along with its row.
    EXPECT_EQ(a.GetPixels()[3 * 4 + 2], 6);
    MakeImage(b, 4, 2, 8, std::vector<uint8_t>(8, 1));
    ASSERT_TRUE(b.RotateAngle(90));
    EXPECT_EQ(b.GetWidth(), 2u);
    EXPECT_EQ(b.GetHeight(), 4u);
}

TEST(Image, Flips)
{
    CQV_Image image;
    MakeImage(image, 2, 2, 8, {1, 2, 3, 4});
    image.FlipVertical();
    EXPECT_EQ(std::vector<uint8_t>(image.GetPixels(), image.GetPixels() + 4), (std::vector<uint8_t>{3, 4, 1, 2}));
    // This works on the rows already swapped: {3, 4, 1, 2} becomes {4, 3, 2, 1}, the same as a
    // half turn.
    image.FlipHorizontal();
    EXPECT_EQ(std::vector<uint8_t>(image.GetPixels(), image.GetPixels() + 4), (std::vector<uint8_t>{4, 3, 2, 1}));
}

TEST(Image, BitmapContextPixelOrder)
{
    CQV_Image image;
    MakeImage(image, 1, 2, 32, {10, 20, 30, 255, 40, 50, 60, 255});
    uint8_t* buffer = nullptr;
    // Given a place for the pointer, the call leaves the pixel buffer with the caller. The cairo
    // surface draws on that memory, so the context is destroyed first and the buffer freed after
    // it.
    cairo_t* cr = image.CreateBitmapContext(&buffer, false);
    ASSERT_NE(cr, nullptr);
    EXPECT_EQ(buffer[0], 30); // blue first in memory
    EXPECT_EQ(buffer[2], 10);
    EXPECT_EQ(buffer[3], 255);
    cairo_destroy(cr);
    delete[] buffer;

    cr = image.CreateBitmapContext(&buffer, true);
    ASSERT_NE(cr, nullptr);
    EXPECT_EQ(buffer[2], 40); // last row first
    EXPECT_EQ(cairo_image_surface_get_format(cairo_get_target(cr)), CAIRO_FORMAT_RGB24);
    cairo_destroy(cr);
    delete[] buffer;

    cr = image.CreateBitmapContext(nullptr, false); // buffer lives with the context
    ASSERT_NE(cr, nullptr);
    cairo_destroy(cr);
}

TEST(Image, DrawToGfxContextIsUprightInBitmapSpace)
{
    CQV_Image image;
    MakeImage(image, 1, 2, 24, {255, 0, 0, 0, 0, 255}); // red above blue
    CQV_GfxContext gc;
    ASSERT_TRUE(gc.Create(1, 2, 24));
    image.DrawToGfxContext(gc, 0, 0, false);
    // Cairo may hold back drawing, so the surface is flushed before its memory is read directly.
    cairo_surface_flush(cairo_get_target(gc.GetCGContext()));
    // Memory row 0 is the top of the bitmap: red stays on top.
    EXPECT_EQ(gc.GetPixels()[2], 255);
    // The context uses four bytes per pixel even at depth 24, blue first, so the second row starts
    // at byte 4 and its blue is byte 4 + 0.
    EXPECT_EQ(gc.GetPixels()[4 + 0], 255);

    gc.FlipVertical();
    // The last argument goes with the flipped context: together they must leave red in memory row
    // 0.
    image.DrawToGfxContext(gc, 0, 0, true);
    cairo_surface_flush(cairo_get_target(gc.GetCGContext()));
    EXPECT_EQ(gc.GetPixels()[2], 255);
}

} // namespace
