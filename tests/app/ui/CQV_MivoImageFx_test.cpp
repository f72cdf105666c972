/*
 * Runs the gray, brightness, black and white and halftone effects on pictures placed on a test
 * page, and checks the pixels they give and what they do to the page. The usual path is
 * SetObjects, which builds the records in m_Objects from the selection, then Apply, which fills in
 * the preview results, then Commit, which gives the images their new stored pictures. A table of
 * pixel cases drives one parameterised test, where the same five numbers set up the effect and
 * form the reference's arguments, so both helpers must read them in the same order. The remaining
 * tests cover setter ranges, groups, mixed or empty selections, missing files, recomputation and
 * cancelling.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "app/document/CQV_MivoObjectGroup.h"
#include "app/ui/effects/CQV_MivoImageFx.h"
#include "tests/app/ui/ImageFxFixture_p.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"

using mivora_test::ImageFxDiff;
using mivora_test::ImageFxFixture;

namespace {

// The one result of an effect run over one placed picture, or null.
const CQV_Image* ImageFxOnlyResult(CQV_MivoImageFx& fx)
{
    // Guards the begin() below, which may not be dereferenced on an empty map. The returned
    // picture still belongs to the effect's record and can itself be null when the image got no
    // result.
    if (fx.m_Objects.size() != 1)
        return nullptr;
    return fx.m_Objects.begin()->second->pResultImage;
}

// One row of the pixel table. It holds plain pointers, so the strings behind them must outlive
// every copy gtest makes of the row.
struct ImageFxPixelCase {
    const char* name;
    const char* picture;
    // Sets the effect's settings; the reference's arguments follow.
    int effect;  // 0 gray, 1 brightness, 2 black and white, 3 halftone
    // The meaning depends on effect. Gray takes mode, levels, dither method, matrix side and
    // pattern; brightness takes brightness and contrast; black and white takes threshold, method,
    // matrix side and pattern; halftone takes type, kernel, matrix side and pattern. Unused places
    // are 0.
    int a, b, c, d, e;
    const char* reference;
    // Pixels allowed to differ, per mille of all; exact cases give 0.
    long perMille;
};

// Joins the reference's name and the numbers its effect uses, in the order ImageFxMake reads them.
// The ordered black and white case on rgb.png becomes "bw 128 1 8 1". A number added in one
// function has to be added in the other.
std::string ImageFxArgs(const ImageFxPixelCase& c)
{
    switch (c.effect) {
    case 0: return std::string(c.reference) + " " + std::to_string(c.a) + " " + std::to_string(c.b) + " " +
                   std::to_string(c.c) + " " + std::to_string(c.d) + " " + std::to_string(c.e);
    case 1: return std::string(c.reference) + " " + std::to_string(c.a) + " " + std::to_string(c.b);
    // Effects 2 and 3 both use four numbers, so they share this branch and e is left out.
    default:
        return std::string(c.reference) + " " + std::to_string(c.a) + " " + std::to_string(c.b) + " " +
               std::to_string(c.c) + " " + std::to_string(c.d);
    }
}

// Builds the effect for a row, with its settings but without objects; the caller still has to call
// SetObjects. The setters are checked with EXPECT because gtest's ASSERT macros only work in
// functions returning void.
std::unique_ptr<CQV_MivoImageFx> ImageFxMake(const ImageFxPixelCase& c)
{
    switch (c.effect) {
    case 0: {
        auto fx = std::make_unique<CQV_MivoImageFxGrayscale>();
        EXPECT_TRUE(fx->m_Settings.SetMode(c.a));
        EXPECT_TRUE(fx->m_Settings.SetLevels(c.b));
        // The three dither values are plain fields with no setter to refuse a bad one here, so the
        // table must hold valid combinations.
        fx->m_Settings.m_nDitherMethod = c.c;
        fx->m_Settings.m_nDitherMatrix = c.d;
        fx->m_Settings.m_nDitherPattern = c.e;
        return fx;
    }
    case 1: {
        auto fx = std::make_unique<CQV_MivoImageFxBrightness>();
        EXPECT_TRUE(fx->m_Settings.SetBrightness(c.a));
        EXPECT_TRUE(fx->m_Settings.SetContrast(c.b));
        return fx;
    }
    case 2: {
        auto fx = std::make_unique<CQV_MivoImageFxBlackWhite>();
        EXPECT_TRUE(fx->m_Settings.SetThreshold(c.a));
        // Method, matrix side and pattern sit one place earlier than for gray, because only the
        // threshold comes before them.
        fx->m_Settings.m_nDitherMethod = c.b;
        fx->m_Settings.m_nDitherMatrix = c.c;
        fx->m_Settings.m_nDitherPattern = c.d;
        return fx;
    }
    default: {
        auto fx = std::make_unique<CQV_MivoImageFxHalftone>();
        fx->m_Settings.SetType(c.a);
        fx->m_Settings.SetKernel(c.b);
        fx->m_Settings.SetMatrixSize(c.c);
        fx->m_Settings.SetPattern(c.d);
        return fx;
    }
    }
}

std::vector<ImageFxPixelCase> ImageFxPixelCases()
{
    std::vector<ImageFxPixelCase> cases;
    // The rows keep c_str() pointers into these strings, so the vector is static to live as long
    // as the registered tests.
    static std::vector<std::string> names;
    // Growing the vector would move the strings and leave earlier rows with dangling pointers,
    // above all for short names stored inside the string object. The table makes 190 names, and a
    // second call would append to reach 380, still below 400. Raise this number before the table
    // outgrows it.
    names.reserve(400);
    auto add = [&](std::string name, const char* picture, int effect, int a, int b, int c, int d, int e,
                   const char* reference, long perMille, long) {
        names.push_back(std::move(name));
        cases.push_back({names.back().c_str(), picture, effect, a, b, c, d, e, reference, perMille});
    };
    struct Pic {
        const char* file;
        const char* tag;
    };
    const Pic pictures[] = {{"rgb.png", "Rgb"}, {"grey.png", "Grey"}, {"alpha.png", "Alpha"}, {"photo.jpg", "Jpeg"}};
    for (const Pic& p : pictures) {
        // Gray levels: every rule at 2, 16 and 255 levels.
        for (int mode = 0; mode < 8; ++mode)
            for (int levels : {2, 16, 255})
                add(std::string("Gray") + p.tag + "Mode" + std::to_string(mode) + "Levels" + std::to_string(levels),
                    p.file, 0, mode, levels, 0, 8, 1, "gray", 0, 0);
        // Brightness and contrast at -100, -50, 0, 50 and 100, each alone and together.
        for (int v : {-100, -50, 0, 50, 100}) {
            // gtest allows only letters, digits and underscores in parameter names, so the sign is
            // spelled out: -50 on rgb.png gives "BrightRgbBMinus50".
            const std::string n = v < 0 ? "Minus" + std::to_string(-v) : std::to_string(v);
            add(std::string("Bright") + p.tag + "B" + n, p.file, 1, v, 0, 0, 0, 0, "bright", 0, 0);
            add(std::string("Bright") + p.tag + "C" + n, p.file, 1, 0, v, 0, 0, 0, "bright", 0, 0);
            // Contrast runs against brightness at half its size: -100 pairs with 50, and 50 pairs
            // with -25.
            add(std::string("Bright") + p.tag + "BC" + n, p.file, 1, v, -v / 2, 0, 0, 0, "bright", 0, 0);
        }
    }
    // The rules PIL computes with its own operations, at 255 levels (no reduction).
    for (const Pic& p : {pictures[0], pictures[1]})
        for (int mode : {1, 2, 5, 6, 7})
            add(std::string("GrayPil") + p.tag + "Mode" + std::to_string(mode), p.file, 0, mode, 255, 0, 8, 1,
                "pilgray", 0, 0);
    // Gray levels with each dithering method (average rule), within 0.5 % differing pixels.
    const char* methods[] = {"Ordered", "Floyd", "Jarvis", "Stucki"};
    // m is the dither method number itself, starting at 1 because 0 means no dithering, hence the
    // m - 1 for the name. With m 2 and 16 levels the name is "GrayDitherFloydLevels16".
    for (int m = 1; m <= 4; ++m)
        for (int levels : {2, 16})
            add(std::string("GrayDither") + methods[m - 1] + "Levels" + std::to_string(levels), "rgb.png", 0, 0,
                levels, m, 8, 1, "gray", 5, 255);
    // The loop above uses side 8 with pattern 1 throughout; these two rows add other tables, side
    // 4 with pattern 0 and side 8 with pattern 3.
    add("GrayDitherOrderedDot4", "rgb.png", 0, 0, 2, 1, 4, 0, "gray", 5, 255);
    add("GrayDitherOrdered45Degree8", "rgb.png", 0, 0, 2, 1, 8, 3, "gray", 5, 255);
    // Black and white: the plain threshold, ordered Bayer 8 (65 levels) and the
    // error diffusions, pixel for pixel.
    add("BlackWhiteThreshold128Ramp", "ramp.png", 2, 128, 0, 8, 1, 0, "pilthreshold", 0, 0);
    add("BlackWhiteThreshold128Rgb", "rgb.png", 2, 128, 0, 8, 1, 0, "bw", 0, 0);
    add("BlackWhiteAlphaComesOutOpaque", "alpha.png", 2, 128, 0, 8, 1, 0, "bw", 0, 0);
    add("BlackWhiteOrderedBayer8Ramp", "ramp.png", 2, 128, 1, 8, 1, 0, "bw", 0, 0);
    add("BlackWhiteOrderedBayer8Rgb", "rgb.png", 2, 128, 1, 8, 1, 0, "bw", 0, 0);
    add("BlackWhiteFloydRgb", "rgb.png", 2, 128, 2, 8, 1, 0, "bw", 0, 0);
    add("BlackWhiteJarvisRgb", "rgb.png", 2, 128, 3, 8, 1, 0, "bw", 0, 0);
    add("BlackWhiteStuckiRgb", "rgb.png", 2, 128, 4, 8, 1, 0, "bw", 0, 0);
    // The one black and white row with a threshold other than 128, so a diffusion that ignored the
    // setting would show up.
    add("BlackWhiteStuckiAlpha", "alpha.png", 2, 100, 4, 8, 1, 0, "bw", 0, 0);
    // Halftone: dithering with the settings' matrix and pattern, and the error
    // diffusion type on the program's 32-bit pictures.
    add("HalftoneDitheringDefaults", "rgb.png", 3, 0, 0, 8, 1, 0, "halftone", 0, 0);
    add("HalftoneDitheringBayer4", "rgb.png", 3, 0, 0, 4, 1, 0, "halftone", 0, 0);
    add("HalftoneDithering45Degree8", "rgb.png", 3, 0, 0, 8, 3, 0, "halftone", 0, 0);
    // The first number is now 1, which selects error diffusion instead of dithering, and the
    // second picks the kernel; the alpha row below uses kernel 0.
    add("HalftoneDiffusionStucki", "rgb.png", 3, 1, 1, 8, 1, 0, "halftone", 0, 0);
    add("HalftoneDiffusionAlpha", "alpha.png", 3, 1, 0, 8, 1, 0, "halftone", 0, 0);
    return cases;
}

class MivoImageFxPixels : public ::testing::TestWithParam<ImageFxPixelCase> {
protected:
    // gtest builds a new test object for each row, so the fixture is new too and the selection
    // holds just the one picture ImageFxOnlyResult expects.
    ImageFxFixture f;
};

} // namespace

// Each effect's result equals numpy's computation from the filter formulas on the
// picture the program read (equal to PIL's reading, see below).
TEST_P(MivoImageFxPixels, ResultEqualsTheReference)
{
    const ImageFxPixelCase& c = GetParam();
    f.PlaceImage(c.picture, 1, 1);
    std::unique_ptr<CQV_MivoImageFx> fx = ImageFxMake(c);
    ASSERT_TRUE(fx->SetObjects(&f.Page()->m_Selection, 1));
    ASSERT_TRUE(fx->Apply());
    const CQV_Image* result = ImageFxOnlyResult(*fx);
    ASSERT_NE(result, nullptr);
    CQV_Image source;
    // Read after Apply, which relies on a preview leaving the image's stored picture untouched.
    ASSERT_TRUE(fx->m_Objects.begin()->first->LoadImageFile(source));
    const ImageFxDiff d = ImageFxFixture::CompareFiles(f.WritePicture(source, "source.png"),
                                                       f.WritePicture(*result, "result.png"), ImageFxArgs(c));
    // With no pixels compared, the check below would read 0 <= 0 and pass without having tested
    // anything.
    ASSERT_GT(d.total, 0) << d.text;
    // Multiplying instead of dividing keeps the limit exact in integers. At 5 per mille of 10000
    // pixels, 50 differing pass (50000 <= 50000) and 51 fail; at 0 a single one fails.
    EXPECT_LE(d.differing * 1000, c.perMille * d.total) << d.text;
}

// The names must also be unique, or gtest stops at registration; prefix, picture tag and values
// together keep them apart.
INSTANTIATE_TEST_SUITE_P(MivoImageFx, MivoImageFxPixels, ::testing::ValuesIn(ImageFxPixelCases()),
                         [](const ::testing::TestParamInfo<ImageFxPixelCase>& info) { return info.param.name; });

TEST(MivoImageFx, SettersRefuseValuesOutOfRange)
{
    CQV_MivoImageFxGrayscaleSettings gray;
    EXPECT_FALSE(gray.SetLevels(1));
    EXPECT_FALSE(gray.SetLevels(256));
    // Still the default: a refused value must leave the stored one as it was. The accepted range
    // is thus tested at 1, 2 and 256, while the pixel table sets 255.
    EXPECT_EQ(gray.m_nLevels, 255);
    EXPECT_TRUE(gray.SetLevels(2));
    CQV_MivoImageFxBrightnessSettings bright;
    EXPECT_FALSE(bright.SetBrightness(101));
    EXPECT_FALSE(bright.SetContrast(-101));
    EXPECT_EQ(bright.m_nBrightness, 0);
    EXPECT_EQ(bright.m_nContrast, 0);
    CQV_MivoImageFxBlackWhiteSettings bw;
    EXPECT_EQ(bw.m_nThreshold, 128);
    EXPECT_FALSE(bw.SetThreshold(300));
    EXPECT_FALSE(bw.SetThreshold(-1));
    EXPECT_EQ(bw.m_nThreshold, 128);
    CQV_MivoImageFxHalftoneSettings ht;
    EXPECT_EQ(ht.m_nType, 0);
    EXPECT_EQ(ht.m_nMatrixSize, 8);
    EXPECT_EQ(ht.m_nPattern, 1);
}

// An ordered pattern without a table for the side is never run: the image gets no
// result and keeps its picture.
TEST(MivoImageFx, PatternWithoutTableIsRefused)
{
    ImageFxFixture f;
    f.PlaceImage("rgb.png", 1, 1);
    CQV_MivoImageFxHalftone halftone;
    // Pattern 3 does have a table for side 8, which the pixel table runs; it is the pairing with
    // side 2 that has none.
    halftone.m_Settings.SetPattern(3);
    halftone.m_Settings.SetMatrixSize(2);
    halftone.SetObjects(&f.Page()->m_Selection, 1);
    // Apply still succeeds, as a refusal shows only in the result count.
    ASSERT_TRUE(halftone.Apply());
    EXPECT_EQ(halftone.GetResultCount(), 0);
    CQV_MivoImageFxBlackWhite bw;
    bw.m_Settings.m_nDitherMethod = 1;
    bw.m_Settings.m_nDitherMatrix = 9;
    bw.SetObjects(&f.Page()->m_Selection, 1);
    ASSERT_TRUE(bw.Apply());
    EXPECT_EQ(bw.GetResultCount(), 0);
}

TEST(MivoImageFx, OnlyThePictureOfAMixedSelectionChanges)
{
    ImageFxFixture f;
    // The picture is selected between two squares, so neither the first nor the last object is the
    // one the effect must find.
    f.SelectSquare(0.5, 0.5, 1, 1);
    CQV_MivoObjectImage* image = f.PlaceImage("rgb.png", 2, 1);
    f.SelectSquare(3, 3, 1, 0.5);
    CQV_MivoImageFxBlackWhite fx;
    fx.SetObjects(&f.Page()->m_Selection, 1);
    ASSERT_EQ(fx.m_Objects.size(), 1u);
    EXPECT_EQ(fx.m_Objects.begin()->first, image);
    const std::string before = f.PageText();
    ASSERT_TRUE(fx.Apply());
    EXPECT_EQ(f.PageText(), before);  // previews change nothing
    // Written out before Commit, so the comparison does not depend on the record keeping its
    // picture afterwards.
    const std::string previewed = f.WritePicture(*fx.m_Objects.begin()->second->pResultImage, "bw.png");
    ASSERT_TRUE(fx.Commit(nullptr));
    EXPECT_EQ(ImageFxFixture::CompareFiles(previewed, image->m_StorePath.GetPathString(), "same").differing, 0);
    // The shapes are written as before; only the image's record changed.
    EXPECT_NE(f.PageText(), before);
    int shapes = 0;
    for (CQV_MivoObject* o : f.Page()->m_Selection.m_Objects)
        shapes += o->m_Type == kMivoTypeShape ? 1 : 0;
    EXPECT_EQ(shapes, 2);
}

TEST(MivoImageFx, ImagesInsideAGroupChangeAndTheGroupStays)
{
    ImageFxFixture f;
    CQV_MivoObjectImage* image = f.PlaceImage("grey.png", 1, 1, false);
    CQV_MivoObject* square = mivora_test::AddSquare(f.Page(), 3, 1, 1, 1);
    // Both objects already have a parent and must be detached before the group takes them. They
    // are used again below, so this removal must not destroy them.
    for (CQV_MivoObject* o : {static_cast<CQV_MivoObject*>(image), square})
        o->m_pParent->RemoveChild(o, false, nullptr);
    auto* group = new CQV_MivoObjectGroup();
    group->AddChild(image);
    group->AddChild(square);
    f.Page()->AddObject(group, 1, nullptr);
    // Only the group is selected, so the single record expected below shows that SetObjects looks
    // inside groups and passes over the square.
    f.Page()->m_Selection.Add(group, false, false);
    const size_t children = group->m_Children.size();
    CQV_MivoImageFxGrayscale fx;
    fx.SetObjects(&f.Page()->m_Selection, 1);
    ASSERT_EQ(fx.m_Objects.size(), 1u);
    ASSERT_TRUE(fx.Apply());
    ASSERT_EQ(fx.GetResultCount(), 1);
    const std::string previewed = f.WritePicture(*fx.m_Objects.begin()->second->pResultImage, "grey.png");
    ASSERT_TRUE(fx.Commit(nullptr));
    EXPECT_EQ(ImageFxFixture::CompareFiles(previewed, image->m_StorePath.GetPathString(), "same").differing, 0);
    EXPECT_EQ(image->m_pParent, group);
    EXPECT_EQ(group->m_Children.size(), children);
    EXPECT_EQ(group->m_Type, kMivoTypeGroup);
}

// A selection without images gives no records: previews draw nothing and commit
// changes nothing.
TEST(MivoImageFx, SelectionWithoutImagesChangesNothing)
{
    ImageFxFixture f;
    f.SelectSquare(1, 1, 1, 1);
    const std::string before = f.PageText();
    CQV_MivoImageFxBrightness fx;
    fx.SetObjects(&f.Page()->m_Selection, 1);
    EXPECT_TRUE(fx.m_Objects.empty());
    EXPECT_TRUE(fx.Apply());
    EXPECT_TRUE(fx.Commit(nullptr));
    EXPECT_EQ(f.PageText(), before);
}

TEST(MivoImageFx, MissingPictureIsDrawnUnchangedAndKept)
{
    ImageFxFixture f;
    CQV_MivoObjectImage* image = f.PlaceImage("rgb.png", 1, 1);
    const std::string store = image->m_StorePath.GetPathString();
    // Removes the file behind the image after placing it, so the object stays on the page with a
    // path that can no longer be read.
    ASSERT_EQ(unlink(store.c_str()), 0);
    CQV_MivoImageFxGrayscale fx;
    fx.SetObjects(&f.Page()->m_Selection, 1);
    ASSERT_TRUE(fx.Apply());
    EXPECT_EQ(fx.GetResultCount(), 0);
    CQV_MivoGfxContext context;
    ASSERT_TRUE(context.Create(300, 300, QV_GFX_KIND_ARGB32));
    // No result exists to draw; the call only has to get through that state, as the pixels are not
    // checked.
    fx.DrawResults(context);
    ASSERT_TRUE(fx.Commit(nullptr));
    EXPECT_EQ(image->m_StorePath.GetPathString(), store);
}

// After commit the image shows its result, stored as a new picture file that PIL
// reads back equal to the preview's picture; the preview object lies where the
// source lies.
TEST(MivoImageFx, CommitStoresThePreviewedPicture)
{
    ImageFxFixture f;
    CQV_MivoObjectImage* image = f.PlaceImage("alpha.png", 1.5, 0.5);
    CQV_MivoImageFxBrightness fx;
    ASSERT_TRUE(fx.m_Settings.SetBrightness(40));
    fx.SetObjects(&f.Page()->m_Selection, 1);
    ASSERT_TRUE(fx.Apply());
    const QV_IMAGE_FX_RESULT& record = *fx.m_Objects.begin()->second;
    ASSERT_NE(record.pResultImage, nullptr);
    ASSERT_NE(record.pResultObject, nullptr);
    // Copies, not references, because the source bounds are compared again after Commit has
    // changed the image.
    const CQV_Rect<double> source = image->m_Bounds, preview = record.pResultObject->m_Bounds;
    // Rules out an empty rectangle, for which the four comparisons below could agree without
    // meaning anything.
    EXPECT_LT(source.left, source.right);
    EXPECT_NEAR(preview.left, source.left, 1e-9);
    EXPECT_NEAR(preview.top, source.top, 1e-9);
    EXPECT_NEAR(preview.right, source.right, 1e-9);
    EXPECT_NEAR(preview.bottom, source.bottom, 1e-9);
    const std::string previewed = f.WritePicture(*record.pResultImage, "previewed.png");
    ASSERT_TRUE(fx.Commit(nullptr));
    // The path has to be read again here, since Commit points the image at a new file.
    const std::string after = image->m_StorePath.GetPathString();
    ASSERT_EQ(access(after.c_str(), R_OK), 0);
    const ImageFxDiff d = ImageFxFixture::CompareFiles(previewed, after, "same");
    EXPECT_EQ(d.differing, 0) << d.text;
    const CQV_Rect<double> placed = image->m_Bounds;
    EXPECT_NEAR(placed.left, source.left, 1e-6);
    EXPECT_NEAR(placed.right, source.right, 1e-6);
}

// A second computation frees the first results (the sanitizer build reports any
// picture or preview object left behind).
TEST(MivoImageFx, SecondComputationReplacesTheFirst)
{
    ImageFxFixture f;
    f.PlaceImage("rgb.png", 1, 1);
    f.PlaceImage("grey.png", 3, 1);
    CQV_MivoImageFxGrayscale fx;
    fx.SetObjects(&f.Page()->m_Selection, 1);
    ASSERT_TRUE(fx.Apply());
    EXPECT_EQ(fx.GetResultCount(), 2);
    // Only the settings change; the records from SetObjects are used again by the next Apply.
    ASSERT_TRUE(fx.m_Settings.SetLevels(4));
    ASSERT_TRUE(fx.Apply());
    EXPECT_EQ(fx.GetResultCount(), 2);
    // Drops the results but keeps the records, which is why the Apply after it finds both pictures
    // without another SetObjects.
    fx.FreeResults();
    EXPECT_EQ(fx.GetResultCount(), 0);
    ASSERT_TRUE(fx.Apply());
    EXPECT_EQ(fx.GetResultCount(), 2);
    EXPECT_LT(fx.m_Bounds[0], fx.m_Bounds[2]);
}

// The effects read the placed pictures as PIL reads the files (the JPEG within one
// level, the picture with alpha premultiplied as the program holds it), so the
// references, which start from the program's picture, start from the file's.
TEST(MivoImageFx, PlacedPicturesReadAsPilReadsThem)
{
    struct Case {
        const char* name;
        const char* reading;
        // Largest difference allowed in any compared value, so 0 demands an exact reading.
        long maxDiff;
    };
    const Case cases[] = {{"rgb.png", "same", 0},
                          {"grey.png", "same", 0},
                          {"ramp.png", "same", 0},
                          {"photo.jpg", "same", 1},
                          {"alpha.png", "premultiplied", 1}};
    ImageFxFixture f;
    for (const Case& c : cases) {
        CQV_MivoObjectImage* image = f.PlaceImage(c.name, 1, 1, false);
        CQV_Image picture;
        ASSERT_TRUE(image->LoadImageFile(picture)) << c.name;
        // Holds for the grey picture and the JPEG as well: the effects get 32-bit pixels whatever
        // the file holds.
        EXPECT_EQ(picture.GetBitsPerPixel(), 32) << c.name;
        const ImageFxDiff d = f.Compare(c.name, picture, c.reading);
        ASSERT_GT(d.total, 0) << c.name << ": " << d.text;
        EXPECT_LE(d.maxDiff, c.maxDiff) << c.name << ": " << d.text;
    }
}

// A computation on a worker that the user cancelled begins no further picture.
TEST(MivoImageFx, CancelledComputationBeginsNoFurtherImage)
{
    ImageFxFixture f;
    f.PlaceImage("rgb.png", 1, 1);
    f.PlaceImage("grey.png", 3, 1);
    CQV_MivoImageFxBrightness fx;
    fx.SetObjects(&f.Page()->m_Selection, 1);
    // Set before Apply starts, so not even the first picture is begun. The effect keeps only a
    // pointer, so the flag must stay alive while Apply runs.
    std::atomic<bool> cancelled{true};
    fx.m_pCancel = &cancelled;
    // Cancelling is not reported as a failure; a caller can tell it only by the missing results.
    ASSERT_TRUE(fx.Apply());
    EXPECT_EQ(fx.GetResultCount(), 0);
    // Clearing the flag is enough to run the same effect again, with its records intact.
    cancelled = false;
    ASSERT_TRUE(fx.Apply());
    EXPECT_EQ(fx.GetResultCount(), 2);
}
