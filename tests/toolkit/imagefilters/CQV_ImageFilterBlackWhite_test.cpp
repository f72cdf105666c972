/*
 * Runs the black and white filter and the halftone filter on tiny images and compares the output
 * byte for byte. Callers create the destination first, because Apply writes into it as it is and
 * refuses one that is too small. The dither setters only record a method, a pattern family and a
 * matrix size; PrepareDither turns these into a pattern function and a level count, and Apply gets
 * there without a separate call. A grey must be above the threshold to become white, so the
 * default of 127 keeps 127 black and turns 128 white.
 */
#include "toolkit/imagefilters/CQV_ImageFilterBlackWhite.h"

#include <gtest/gtest.h>

#include <memory>

#include "FilterTestUtil.h"

namespace {

// Exposes the dither base's pattern lookup for the table checks.
class PatternProbe : public CQV_ImageFilterDitherBase {
public:
    // Calls through the member pointer that PrepareDither selects, so that call has to come first.
    // The result is 1 for a set cell and 0 for a clear one.
    int At(int level, int x, int y) { return (this->*m_pfnPattern)(level, x, y); }
};

} // namespace

TEST(BlackWhiteFilter, ThresholdWithoutDithering)
{
    CQV_Image source;
    MakeRow24(source, {{127, 127, 127}, {128, 128, 128}, {0, 0, 255}, {255, 255, 255}});
    CQV_Image destination;
    destination.Create(4, 1, 8);
    CQV_ImageFilterBlackWhite filter;
    EXPECT_EQ(filter.m_nThreshold, 127);
    ASSERT_TRUE(filter.Apply(&source, &destination));
    EXPECT_EQ(Bytes(destination), (std::vector<uint8_t>{0, 255, 0, 255}));

    // No 8-bit grey is above 255, so even pure white turns black.
    filter.SetThreshold(255);
    ASSERT_TRUE(filter.Apply(&source, &destination));
    EXPECT_EQ(Bytes(destination), (std::vector<uint8_t>{0, 0, 0, 0}));
    // The threshold also governs ordered dithering: at 255 the Bayer pattern sets no pixel, not
    // even for the white one.
    filter.SetDitherMethod(1);
    filter.SetDitherPattern(1);
    filter.SetMatrixSize(2);
    ASSERT_TRUE(filter.Apply(&source, &destination));
    EXPECT_EQ(Bytes(destination), (std::vector<uint8_t>{0, 0, 0, 0}));
}

TEST(BlackWhiteFilter, DestinationDepths)
{
    CQV_Image source;
    MakeRow24(source, {{200, 200, 200}, {10, 10, 10}});
    CQV_Image d24, d32;
    d24.Create(2, 1, 24);
    d32.Create(2, 1, 32);
    CQV_ImageFilterBlackWhite filter;
    ASSERT_TRUE(filter.Apply(&source, &d24));
    EXPECT_EQ(Bytes(d24), (std::vector<uint8_t>{255, 255, 255, 0, 0, 0}));
    ASSERT_TRUE(filter.Apply(&source, &d32));
    // A 32-bit destination gets 255 in the fourth byte for black pixels as well as white ones.
    EXPECT_EQ(Bytes(d32), (std::vector<uint8_t>{255, 255, 255, 255, 0, 0, 0, 255}));
}

TEST(BlackWhiteFilter, EightBitSourceAndRectangle)
{
    CQV_Image source;
    source.Create(3, 2, 8);
    const uint8_t values[] = {10, 200, 30, 140, 50, 250};
    std::copy(values, values + 6, source.GetPixels());
    CQV_Image destination;
    destination.Create(2, 1, 8);
    CQV_ImageFilterBlackWhite filter;
    // Right and bottom are exclusive, so this selects columns 1 and 2 of row 1, the values 50 and
    // 250. They land at the destination's origin, not at the rectangle's own position.
    const CQV_Rect<long> rect(1, 1, 3, 2);
    ASSERT_TRUE(filter.Apply(&source, &destination, &rect));
    EXPECT_EQ(Bytes(destination), (std::vector<uint8_t>{0, 255}));
}

TEST(BlackWhiteFilter, OrderedBayer2OnMidGrey)
{
    CQV_Image source;
    MakeUniform(source, 4, 4, 24, {127, 127, 127});
    CQV_Image destination;
    destination.Create(4, 4, 8);
    CQV_ImageFilterBlackWhite filter;
    filter.SetDitherMethod(1);
    filter.SetDitherPattern(1);
    filter.SetMatrixSize(2);
    ASSERT_TRUE(filter.Apply(&source, &destination));
    // Ranks 1 and 2 (top left and bottom right of each block) are white.
    const std::vector<uint8_t> expected = {255, 0, 255, 0, 0, 255, 0, 255, 255, 0, 255, 0, 0, 255, 0, 255};
    EXPECT_EQ(Bytes(destination), expected);
    // A 2 by 2 matrix has four cells and so five levels, from none set to all set. Grey 127 falls
    // on level 2, which sets two cells in each block.
    EXPECT_EQ(filter.m_nLevelCount, 5);
}

TEST(BlackWhiteFilter, UnknownPatternSizeKeepsThePreviousSelection)
{
    struct Case {
        const char* name;
        int pattern;
        long size;
    };
    // Each pair names a family and size for which there is no pattern.
    const Case cases[] = {{"45 degree 3", 3, 3}, {"Bayer 9", 1, 9}, {"family 4", 4, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQV_ImageFilterBlackWhite filter;
        filter.SetDitherMethod(1);
        filter.SetDitherPattern(1);
        filter.SetMatrixSize(2);
        // Selects Bayer 2 before the unknown pair is set. Without this call there would be no
        // earlier pattern to keep, and the image would come out undithered.
        filter.PrepareDither();
        filter.SetDitherPattern(c.pattern);
        filter.SetMatrixSize(c.size);
        CQV_Image source, destination;
        MakeUniform(source, 2, 2, 24, {127, 127, 127});
        destination.Create(2, 2, 8);
        ASSERT_TRUE(filter.Apply(&source, &destination));
        // This is one Bayer 2 block at level 2, the same picture as with the valid settings.
        EXPECT_EQ(Bytes(destination), (std::vector<uint8_t>{255, 0, 0, 255}));
        EXPECT_EQ(filter.m_nLevelCount, 5);
    }
}

TEST(BlackWhiteFilter, OrderedWithoutAnyValidPatternIsUndithered)
{
    CQV_ImageFilterBlackWhite filter;
    filter.SetDitherMethod(1);
    filter.SetDitherPattern(3);
    filter.SetMatrixSize(5);
    CQV_Image source, destination;
    MakeUniform(source, 2, 2, 24, {127, 127, 127});
    destination.Create(2, 2, 8);
    ASSERT_TRUE(filter.Apply(&source, &destination));
    // The plain threshold leaves 127 black everywhere, whereas a 2 by 2 Bayer pattern would have
    // made two of these pixels white.
    EXPECT_EQ(Bytes(destination), (std::vector<uint8_t>{0, 0, 0, 0}));
}

TEST(BlackWhiteFilter, PatternTables)
{
    struct Case {
        const char* name;
        int pattern;
        long size;
        long levels;
        int level, x, y, expected;
    };
    // A cell of rank r is set from level r upwards, so a rank is pinned down by a level where the
    // cell is clear and one where it is set. Families 0 to 2 have size squared plus one levels,
    // for example 7 * 7 + 1 = 50. The 45 degree family sets its cells in pairs of equal rank, so
    // size 4 has 16 / 2 + 1 = 9 levels, and (2, 0) and (0, 2) both turn on at level 1. The dot 7
    // exception is a cell still clear at level 28 although its left neighbour is already set.
    const Case cases[] = {
        {"dot 2 rank 1", 0, 2, 5, 1, 0, 0, 1},
        {"dot 2 rank 2 below it", 0, 2, 5, 1, 0, 1, 0},
        {"dot 2 rank 4 clear at 3", 0, 2, 5, 3, 1, 0, 0},
        {"dot 7 exception at 28", 0, 7, 50, 28, 5, 5, 0},
        {"dot 7 exception ends at 31", 0, 7, 50, 31, 5, 5, 1},
        {"dot 7 neighbour at 28", 0, 7, 50, 28, 4, 5, 1},
        {"corner rank 1", 2, 4, 17, 1, 0, 0, 1},
        {"corner rank 2 is below", 2, 4, 17, 2, 0, 1, 1},
        {"corner rank 3 is right", 2, 4, 17, 2, 1, 0, 0},
        {"corner rank 3 set at 3", 2, 4, 17, 3, 1, 0, 1},
        {"corner last cell", 2, 4, 17, 15, 3, 3, 0},
        {"45 degree 4 pair", 3, 4, 9, 1, 2, 0, 1},
        {"45 degree 4 pair twin", 3, 4, 9, 1, 0, 2, 1},
        {"Bayer 8 rank 64", 1, 8, 65, 63, 7, 1, 0},
        {"level 0 sets nothing", 1, 4, 17, 0, 0, 0, 0},
        {"top level sets all", 0, 8, 65, 64, 7, 7, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PatternProbe probe;
        probe.SetDitherMethod(1);
        probe.SetDitherPattern(c.pattern);
        probe.SetMatrixSize(c.size);
        probe.PrepareDither();
        ASSERT_NE(probe.m_pfnPattern, nullptr);
        EXPECT_EQ(probe.m_nLevelCount, c.levels);
        EXPECT_EQ(probe.At(c.level, c.x, c.y), c.expected);
    }
}

TEST(BlackWhiteFilter, EveryPatternSetsAllCellsAtItsTopLevel)
{
    // The 45 degree family comes only in the even sizes 4 to 10; the other three cover each size
    // from 2 to 8.
    const std::vector<std::pair<int, std::vector<long>>> families = {
        {0, {2, 3, 4, 5, 6, 7, 8}}, {1, {2, 3, 4, 5, 6, 7, 8}}, {2, {2, 3, 4, 5, 6, 7, 8}}, {3, {4, 6, 8, 10}}};
    for (const auto& [pattern, sizes] : families) {
        for (long n : sizes) {
            SCOPED_TRACE(std::to_string(pattern) + "/" + std::to_string(n));
            PatternProbe probe;
            probe.SetDitherMethod(1);
            probe.SetDitherPattern(pattern);
            probe.SetMatrixSize(n);
            probe.PrepareDither();
            // Levels count from 0, so the highest usable one is the count minus one.
            const int top = (int)probe.m_nLevelCount - 1;
            int setAtTop = 0, setAtZero = 0;
            for (int y = 0; y < n; ++y)
                for (int x = 0; x < n; ++x) {
                    // Cells are 0 or 1, so the sum is the number of set cells.
                    setAtTop += probe.At(top, x, y);
                    setAtZero += probe.At(0, x, y);
                }
            EXPECT_EQ(setAtTop, n * n);
            EXPECT_EQ(setAtZero, 0);
        }
    }
}

TEST(BlackWhiteFilter, FloydSteinbergOnAOnePixelWideImage)
{
    // Error only goes down (5/16); the weights outside the region are lost.
    CQV_Image source;
    source.Create(1, 2, 8);
    source.GetPixels()[0] = 100;
    source.GetPixels()[1] = 100;
    CQV_Image destination;
    destination.Create(1, 2, 8);
    CQV_ImageFilterBlackWhite filter;
    filter.SetDitherMethod(2);
    ASSERT_TRUE(filter.Apply(&source, &destination));
    // 100 + 100 * 5 / 16 = 131.25 is above the threshold.
    EXPECT_EQ(Bytes(destination), (std::vector<uint8_t>{0, 255}));
    // The error buffer lives only for the duration of Apply, and the pointer is null again
    // afterwards.
    EXPECT_EQ(filter.m_pErrors, nullptr);
}

TEST(BlackWhiteFilter, DiffusionKeepsTheMeanGrey)
{
    // Methods 2, 3 and 4 all spread the rounding error to later pixels.
    for (int method : {2, 3, 4}) {
        SCOPED_TRACE(method);
        CQV_Image source, destination;
        MakeUniform(source, 16, 16, 8, {64});
        destination.Create(16, 16, 8);
        CQV_ImageFilterBlackWhite filter;
        filter.SetDitherMethod(method);
        ASSERT_TRUE(filter.Apply(&source, &destination));
        int white = 0;
        for (uint8_t v : Bytes(destination))
            white += v == 255;
        // A quarter grey gives roughly a quarter white pixels.
        EXPECT_GT(white, 256 / 4 - 20);
        // Together the bounds accept 45 to 83 white pixels out of 256. The margin is wide because
        // error pushed past the image edge is lost and the kernels differ.
        EXPECT_LT(white, 256 / 4 + 20);
    }
}

TEST(BlackWhiteFilter, OutOfRangeMethodIsUndithered)
{
    CQV_Image source, destination;
    MakeUniform(source, 4, 1, 8, {100});
    destination.Create(4, 1, 8);
    CQV_ImageFilterBlackWhite filter;
    filter.SetDitherMethod(9);
    ASSERT_TRUE(filter.Apply(&source, &destination));
    // Black throughout shows that no error was passed on: with Floyd-Steinberg the second pixel
    // would have reached 100 + 100 * 7 / 16 = 143.75 and turned white.
    EXPECT_EQ(Bytes(destination), (std::vector<uint8_t>{0, 0, 0, 0}));
}

// Regression: a rectangle outside the source or a small destination made the
// filter read and write outside the pixel buffers.
TEST(BlackWhiteFilter, RefusesBadRectanglesAndSmallDestinations)
{
    CQV_Image source;
    MakeUniform(source, 4, 4, 24, {200, 200, 200});
    CQV_Image destination;
    destination.Create(2, 2, 8);
    // A marker value that a refused call must leave in place.
    destination.GetPixels()[0] = 7;
    CQV_ImageFilterBlackWhite filter;
    // One rectangle runs past the right and bottom edges, one starts left of the image and one has
    // its corners swapped.
    const CQV_Rect<long> outside(3, 3, 6, 6);
    const CQV_Rect<long> negative(-1, 0, 1, 2);
    const CQV_Rect<long> reversed(2, 2, 0, 0);
    EXPECT_FALSE(filter.Apply(&source, &destination, &outside));
    EXPECT_FALSE(filter.Apply(&source, &destination, &negative));
    EXPECT_FALSE(filter.Apply(&source, &destination, &reversed));
    // Without a rectangle the whole 4 by 4 source is meant, which does not fit into 2 by 2.
    EXPECT_FALSE(filter.Apply(&source, &destination));
    EXPECT_EQ(destination.GetPixels()[0], 7);
    // Reaches the source's far corner and fills the destination exactly, so both limits are
    // inclusive of a perfect fit.
    const CQV_Rect<long> inside(2, 2, 4, 4);
    EXPECT_TRUE(filter.Apply(&source, &destination, &inside));
    EXPECT_EQ(Bytes(destination), (std::vector<uint8_t>{255, 255, 255, 255}));
}

TEST(BlackWhiteFilter, ApplyInPlace)
{
    CQV_Image image;
    MakeRow24(image, {{127, 127, 128}, {0, 0, 0}, {200, 100, 90}});
    CQV_ImageFilterBlackWhite filter;
    ASSERT_TRUE(filter.ApplyInPlace(&image));
    // The weighted grey of the first pixel is only a fraction above 127 and is brought to a whole
    // 127 before the comparison, so it stays black. The third comes to about 128.8 with the usual
    // luma weights and turns white.
    EXPECT_EQ(Bytes(image), (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 255, 255, 255}));
    CQV_Image grey;
    MakeUniform(grey, 2, 2, 8, {200});
    // Working in place is refused for an 8-bit image, although Apply accepts 8-bit sources.
    EXPECT_FALSE(filter.ApplyInPlace(&grey));
    EXPECT_EQ(Bytes(grey), (std::vector<uint8_t>{200, 200, 200, 200}));
}

TEST(BlackWhiteFilter, CloneKeepsOnlyTheThreshold)
{
    CQV_ImageFilterBlackWhite filter;
    filter.SetThreshold(90);
    filter.SetDitherMethod(2);
    // Clone returns a raw pointer that the caller has to delete.
    std::unique_ptr<CQV_ImageFilter> clone(filter.Clone());
    auto* copy = dynamic_cast<CQV_ImageFilterBlackWhite*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->m_nThreshold, 90);
    // The copy is back at method 0, so a caller that wants dithering has to set it again.
    EXPECT_EQ(copy->m_nMethod, 0);
    EXPECT_EQ(copy->GetName(), "Black & White");
}

TEST(BlackWhiteFilter, XmlForm)
{
    CQV_ImageFilterBlackWhite filter;
    EXPECT_EQ(FilterXml(filter), "<filter name=\"Black &amp; White\" threshold=\"127\" />\n");
    CQV_ImageFilterHalftone halftone;
    // The halftone filter reports the same name and differs here only in its default threshold of
    // 100. The dither settings are not written for either filter.
    EXPECT_EQ(FilterXml(halftone), "<filter name=\"Black &amp; White\" threshold=\"100\" />\n");
}

TEST(HalftoneFilter, Modes)
{
    CQV_Image source;
    MakeRow24(source, {{10, 20, 30}, {200, 100, 50}, {0, 255, 0}, {99, 99, 99}});
    CQV_Image destination;
    destination.Create(4, 1, 24);
    // Fills the destination with 1 so that an untouched buffer can be recognised.
    std::fill(destination.GetPixels(), destination.GetPixels() + 12, 1);
    CQV_ImageFilterHalftone filter;
    // In its initial mode the filter reports success without writing a pixel, so true does not
    // prove that there is output.
    EXPECT_TRUE(filter.Apply(&source, &destination));
    EXPECT_EQ(Bytes(destination), std::vector<uint8_t>(12, 1));
    filter.SetMode(2);
    EXPECT_FALSE(filter.Apply(&source, &destination));
    filter.SetMode(1);
    for (int kernel : {0, 1, 2, 7}) {
        SCOPED_TRACE(kernel);
        filter.SetKernel(kernel);
        ASSERT_TRUE(filter.Apply(&source, &destination));
        // The four colours all fit into the palette, so each pixel maps to itself and leaves no
        // error to spread. That makes the result the same for each kernel number, including the
        // unknown 7.
        EXPECT_EQ(Bytes(destination), Bytes(source));
    }
    EXPECT_EQ(filter.m_Palette.size(), 4u);
    // Palette keys have 255 in the top byte and the pixel's first byte lowest, so 10, 20, 30
    // becomes FF 1E 14 0A.
    EXPECT_EQ(filter.m_Palette.count(0xFF1E140Au), 1u);
}

TEST(HalftoneFilter, ThresholdConversions)
{
    CQV_Image source;
    MakeRow24(source, {{100, 100, 100}, {101, 101, 101}});
    CQV_ImageFilterHalftone filter;
    filter.SetMode(1);
    CQV_Image d8, d32;
    d8.Create(2, 1, 8);
    d32.Create(2, 1, 32);
    ASSERT_TRUE(filter.Apply(&source, &d8));
    EXPECT_EQ(Bytes(d8), (std::vector<uint8_t>{0, 255}));
    ASSERT_TRUE(filter.Apply(&source, &d32));
    // Here the fourth byte is written as 0, unlike the 255 that the black and white filter stores.
    EXPECT_EQ(Bytes(d32), (std::vector<uint8_t>{0, 0, 0, 0, 255, 255, 255, 0}));

    CQV_Image source32, d24;
    MakeUniform(source32, 2, 1, 32, {150, 150, 150, 9});
    d24.Create(2, 1, 24);
    ASSERT_TRUE(filter.Apply(&source32, &d24));
    EXPECT_EQ(Bytes(d24), std::vector<uint8_t>(6, 255));
}

TEST(HalftoneFilter, NearestColourIsCached)
{
    CQV_ImageFilterHalftone filter;
    // Filled by hand, so the lookup can be tested without running Apply first.
    filter.m_Palette = {0xFF000000u, 0xFFFFFFFFu};
    EXPECT_EQ(filter.FindNearestColor(0xFF101010u), 0xFF000000u);
    EXPECT_EQ(filter.FindNearestColor(0xFFF0F0F0u), 0xFFFFFFFFu);
    // One cache entry is kept for each colour asked about, not for each palette colour.
    EXPECT_EQ(filter.m_NearestCache.size(), 2u);
}
