/*
 * Checks two ways of reducing an image to a few colours: an octree (CQV_ImageFilterQuantize) and a
 * merge tree (CQV_ImageFilterQuantize2), which can blur the picture first. Both take a colour
 * count, which is an upper limit and not a promise, and QuantizeImage then fills the destination's
 * pixels and its palette. Lower-level tests drive the octree by hand, adding colours, then
 * reducing, then reading the palette, or look into the result of Quantize, where each pixel is an
 * index into the palette.
 */
#include "toolkit/imagefilters/CQV_ImageFilterQuantize.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

#include "FilterTestUtil.h"
#include "toolkit/graphics/CQV_ImagePalette.h"

namespace {

// Needs at least three bytes per pixel. The fourth byte of a 32-bit pixel is skipped but not
// compared, so pixels that differ only there count as one colour.
std::set<std::vector<uint8_t>> DistinctPixels(const CQV_Image& image)
{
    std::set<std::vector<uint8_t>> colours;
    const int step = image.GetBitsPerPixel() / 8;
    const uint8_t* p = image.GetPixels();
    for (unsigned long i = 0; i < image.GetWidth() * image.GetHeight(); ++i, p += step)
        colours.insert({p[0], p[1], p[2]});
    return colours;
}

// A picture of `colours` vertical bands, each `band` pixels wide.
void MakeBands(CQV_Image& image, const std::vector<std::vector<uint8_t>>& colours, int band, int height)
{
    // The width is the number of colours times the band width, and every row repeats the same
    // bands.
    image.Create((unsigned long)(colours.size() * band), (unsigned long)height, 24);
    uint8_t* p = image.GetPixels();
    for (int y = 0; y < height; ++y)
        for (const auto& c : colours)
            for (int i = 0; i < band; ++i, p += 3)
                std::copy(c.begin(), c.end(), p);
}

} // namespace

TEST(OctreeQuantizer, KeepsFewDistinctColours)
{
    CQV_Image source;
    MakeRow24(source, {{200, 10, 10}, {10, 200, 10}, {10, 10, 200}, {200, 10, 10}});
    CQV_Image destination;
    // The default limit is 5 colours, so the three distinct ones fit and must come through
    // unchanged.
    CQV_ImageFilterQuantize filter;
    ASSERT_TRUE(filter.QuantizeImage(&source, &destination));
    EXPECT_EQ(destination.GetBitsPerPixel(), 24);
    EXPECT_EQ(Bytes(destination), Bytes(source));
    EXPECT_EQ(destination.GetPaletteSize(), 3);
}

TEST(OctreeQuantizer, LowestBitIsShared)
{
    CQV_Image source;
    // 100 and 101 differ only in the lowest bit, which the tree does not tell apart; both fall
    // into one leaf and get its rounded average.
    MakeRow24(source, {{100, 100, 100}, {101, 101, 101}});
    CQV_Image destination;
    CQV_ImageFilterQuantize filter;
    ASSERT_TRUE(filter.QuantizeImage(&source, &destination));
    // (count / 2 + sum) / count: (1 + 201) / 2 = 101.
    EXPECT_EQ(Bytes(destination), (std::vector<uint8_t>{101, 101, 101, 101, 101, 101}));
    EXPECT_EQ(destination.GetPaletteSize(), 1);
}

TEST(OctreeQuantizer, ReducesToTheColourCount)
{
    CQV_Image source;
    source.Create(64, 64, 32);
    uint8_t* p = source.GetPixels();
    // The third channel alone runs through all 256 values, as i / 16 goes from 0 to 255, so each
    // limit tried below forces real merging.
    for (int i = 0; i < 64 * 64; ++i, p += 4) {
        p[0] = (uint8_t)(i * 7);
        p[1] = (uint8_t)(i * 13);
        p[2] = (uint8_t)(i / 16);
        p[3] = 255;
    }
    for (long colours : {1L, 5L, 16L}) {
        SCOPED_TRACE(colours);
        CQV_ImageFilterQuantize filter;
        filter.SetColors(colours);
        CQV_Image destination;
        ASSERT_TRUE(filter.QuantizeImage(&source, &destination));
        EXPECT_LE(destination.GetPaletteSize(), colours);
        EXPECT_GE(destination.GetPaletteSize(), 1);
        EXPECT_LE((long)DistinctPixels(destination).size(), colours);
    }
}

TEST(OctreeQuantizer, IndicesAndNearestColour)
{
    const uint8_t pixels[] = {0, 0, 0, 250, 250, 250, 1, 1, 1};
    uint8_t palette[4 * 4] = {};
    long count = 0;
    // The index array is allocated for the caller; an unsupported depth such as 16 returns null
    // instead.
    std::unique_ptr<uint8_t[]> indices(QV_QuantizeToIndices(pixels, 3, 1, 24, 4, palette, &count));
    ASSERT_NE(indices, nullptr);
    EXPECT_EQ(count, 2);
    // Colours 0 and 1 differ only in the lowest bit and so share an index, which leaves two
    // palette entries for three pixels.
    EXPECT_EQ(indices[0], indices[2]);
    EXPECT_NE(indices[0], indices[1]);
    EXPECT_EQ(QV_QuantizeToIndices(pixels, 3, 1, 16, 4, palette, &count), nullptr);

    // Four bytes per entry: black, red, red again and blue. The repeated red at indices 1 and 2
    // makes the tie tested below.
    const uint8_t table[] = {0, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 0};
    EXPECT_EQ(QV_NearestPaletteIndex(table, 4, 250, 3, 3), 1);
    // The first of equally near entries wins.
    EXPECT_EQ(QV_NearestPaletteIndex(table, 4, 255, 0, 0), 1);
    // Channel values outside 0 to 255 are accepted and still find the nearest entry.
    EXPECT_EQ(QV_NearestPaletteIndex(table, 4, 300, -5, 0), 1);
    // An empty table also gives 0, so a caller cannot tell this from a match with the first entry.
    EXPECT_EQ(QV_NearestPaletteIndex(table, 0, 1, 2, 3), 0);
}

TEST(OctreeQuantizer, TreeStaysBounded)
{
    CQV_ColorOctree tree;
    // Scattered colours: far more nodes than the cap would hold without pruning.
    uint32_t seed = 12345;
    const int kColours = 40000;
    for (int i = 0; i < kColours; ++i) {
        seed = seed * 1103515245u + 12345u;
        tree.AddColor((seed >> 8) & 0xFF, (seed >> 16) & 0xFF, (seed >> 24) & 0xFF);
        // Checked after every colour, because the limit must hold while the tree grows and not
        // just at the end.
        ASSERT_LE(tree.GetNodeCount(), 65536);
    }
    tree.Reduce(8);
    EXPECT_LE(tree.GetLeafCount(), 8);
    uint8_t colours[4 * 8];
    uint64_t counts[8];
    const long n = tree.GetPalette(colours, counts, 8);
    EXPECT_GE(n, 1);
    uint64_t total = 0;
    for (long i = 0; i < n; ++i)
        total += counts[i];
    // Merging leaves must add up their pixel counts; a smaller total would mean that colours were
    // lost on the way.
    EXPECT_EQ(total, (uint64_t)kColours);
}

TEST(MergeTreeQuantizer, KeepsBlurredColoursWhenFew)
{
    // Bands wide enough that the blur leaves flat areas; fewer colours than asked for.
    CQV_Image source;
    MakeBands(source, {{250, 20, 20}, {20, 20, 250}}, 8, 8);
    CQV_ImageFilterQuantize2 filter;
    filter.SetColors(64);
    std::unique_ptr<QV_QUANTIZE_RESULT> blurred(filter.Quantize(&source, true, nullptr));
    ASSERT_NE(blurred, nullptr);
    // The second argument switches the blur. Without it only the two band colours exist; with it,
    // pixels near the border between the bands take on mixed colours.
    std::unique_ptr<QV_QUANTIZE_RESULT> sharp(filter.Quantize(&source, false, nullptr));
    ASSERT_NE(sharp, nullptr);
    EXPECT_EQ(sharp->colorCount, 2);
    // Palette entries hold the first channel in the top byte: 250, 20, 20 is 0xFA1414.
    EXPECT_EQ(sharp->palette[0], 0xFA1414u);
    EXPECT_EQ(sharp->palette[1], 0x1414FAu);
    EXPECT_GT(blurred->colorCount, 2);

    CQV_Image destination;
    ASSERT_TRUE(filter.QuantizeImage(&source, &destination));
    // Every blurred colour is kept exactly: the flat corners keep their own colour.
    EXPECT_EQ(destination.GetPixels()[0], 250);
    // The equal count shows that QuantizeImage works on the blurred picture too.
    EXPECT_EQ(destination.GetPaletteSize(), blurred->colorCount);
}

TEST(MergeTreeQuantizer, OuterTwoRowsAndColumnsAreNotBlurred)
{
    CQV_Image source;
    source.Create(6, 6, 24);
    uint8_t* p = source.GetPixels();
    // 37 is odd, so the 36 greys are all different, and with 256 colours allowed none has to be
    // merged. A changed border pixel can then only come from the blur.
    for (int i = 0; i < 36; ++i, p += 3)
        p[0] = p[1] = p[2] = (uint8_t)((i * 37) % 256);
    CQV_ImageFilterQuantize2 filter;
    filter.SetColors(256);
    std::unique_ptr<QV_QUANTIZE_RESULT> result(filter.Quantize(&source, true, nullptr));
    ASSERT_NE(result, nullptr);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            // In a 6 x 6 image only the four pixels with x and y of 2 or 3 lie inside the
            // untouched border.
            if (x >= 2 && x < 4 && y >= 2 && y < 4)
                continue;
            const int grey = ((y * 6 + x) * 37) % 256;
            const uint32_t colour = result->palette[result->rows[y][x]];
            EXPECT_EQ(colour, (uint32_t)(grey | (grey << 8) | (grey << 16))) << x << "," << y;
        }
}

TEST(MergeTreeQuantizer, PaletteIsSortedDarkFirstAndReduced)
{
    CQV_Image source;
    source.Create(40, 30, 24);
    uint8_t* p = source.GetPixels();
    for (int i = 0; i < 40 * 30; ++i, p += 3) {
        p[0] = (uint8_t)(i * 11);
        p[1] = (uint8_t)(i * 5);
        p[2] = (uint8_t)(255 - i / 5);
    }
    for (long colours : {1L, 3L, 8L}) {
        SCOPED_TRACE(colours);
        CQV_ImageFilterQuantize2 filter;
        filter.SetColors(colours);
        std::unique_ptr<QV_QUANTIZE_RESULT> result(filter.Quantize(&source, true, nullptr));
        ASSERT_NE(result, nullptr);
        EXPECT_GE(result->colorCount, 1);
        EXPECT_LE(result->colorCount, colours);
        // Entries are ordered by the sum of their channels, not by a weighted brightness. Equal
        // sums are allowed, hence the comparison with EXPECT_LE.
        auto sum = [](uint32_t c) { return (c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF); };
        for (int i = 1; i < result->colorCount; ++i)
            EXPECT_LE(sum(result->palette[i - 1]), sum(result->palette[i]));
        // Entries past colorCount must be zero, and no pixel may refer to them.
        for (int i = result->colorCount; i < 256; ++i)
            EXPECT_EQ(result->palette[i], 0u);
        for (int index : result->indices)
            EXPECT_LT(index, result->colorCount);
    }
}

TEST(MergeTreeQuantizer, RectangleAndDestination)
{
    CQV_Image source;
    MakeBands(source, {{0, 0, 0}, {255, 255, 255}}, 3, 3);
    CQV_ImageFilterQuantize2 filter;
    // Covers x 3 to 5 and y 0 to 1, just the white band, so the destination is 3 x 2 with 18 bytes
    // and a single colour.
    const CQV_Rect<long> right(3, 0, 6, 2);
    CQV_Image destination;
    ASSERT_TRUE(filter.QuantizeImage(&source, &destination, &right));
    EXPECT_EQ(destination.GetWidth(), 3u);
    EXPECT_EQ(destination.GetHeight(), 2u);
    EXPECT_EQ(Bytes(destination), std::vector<uint8_t>(18, 255));
    EXPECT_EQ(destination.GetPaletteSize(), 1);
}

TEST(MergeTreeQuantizer, UnusableInputGivesNoResult)
{
    CQV_Image source;
    MakeUniform(source, 4, 4, 24, {1, 2, 3});
    CQV_ImageFilterQuantize2 filter;
    // Left equals right, so the rectangle has no width. The next one reaches past the 4 x 4 image
    // and is refused, not clipped.
    const CQV_Rect<long> empty(1, 1, 1, 3);
    const CQV_Rect<long> outside(2, 2, 9, 9);
    EXPECT_EQ(filter.Quantize(&source, true, &empty), nullptr);
    EXPECT_EQ(filter.Quantize(&source, true, &outside), nullptr);
    CQV_Image grey;
    MakeUniform(grey, 4, 4, 8, {1});
    EXPECT_EQ(filter.Quantize(&grey, true, nullptr), nullptr);
    CQV_Image destination;
    EXPECT_FALSE(filter.QuantizeImage(&grey, &destination));
}

TEST(Quantizers, CloneHasTheDefaultCount)
{
    CQV_ImageFilterQuantize octree;
    octree.SetColors(12);
    std::unique_ptr<CQV_ImageFilter> a(octree.Clone());
    // Both clones return to the default of 5 although 12 was set, so a caller must set the count
    // again on a clone.
    EXPECT_EQ(dynamic_cast<CQV_ImageFilterQuantize*>(a.get())->m_nColors, 5);
    CQV_ImageFilterQuantize2 merge;
    merge.SetColors(12);
    std::unique_ptr<CQV_ImageFilter> b(merge.Clone());
    EXPECT_EQ(dynamic_cast<CQV_ImageFilterQuantize2*>(b.get())->m_nColors, 5);
    EXPECT_EQ(FilterXml(merge), "<filter name=\"Quantize\" />\n");
}
