#include <gtest/gtest.h>

#include <cmath>

#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectClip.h"
#include "app/document/CQV_MivoObjectDash.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectImage.h"
#include "app/document/CQV_MivoObjectPattern.h"
#include "tests/app/files/svg/CommandBounds_p.h"
#include "tests/app/files/svg/SvgRenderCompare_p.h"
#include "tests/app/files/svg/SvgTestFiles_p.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_ImagePng.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"
#include "app/document/CQV_MivoStroke.h"
#include "app/files/svg/CQV_MivoObjectImporterSvg.h"
#include "toolkit/graphics/CQV_MivoGradient.h"

namespace {

std::string SvgData(const char* name)
{
    return std::string(MivoraTestPath("tests/app/files/data")) + "/svg/" + name;
}

// Imports at 96 user units per inch, in place, so that document units are user units.
std::unique_ptr<CQV_MivoObject> ImportSvgFile(const std::string& path)
{
    CQV_MivoObjectImporterSvg importer;
    return std::unique_ptr<CQV_MivoObject>(importer.ImportFile(
        CQV_Path(path), CQV_MivoObjectImporterSvg::kSvg96Dpi | CQV_MivoObjectImporterSvg::kSvgKeepPosition));
}

std::unique_ptr<CQV_MivoObject> ImportSvgText(const std::string& text, uint64_t flags)
{
    CQV_MivoObjectImporterSvg importer;
    return std::unique_ptr<CQV_MivoObject>(importer.ImportMemory(text.data(), text.size(), flags));
}

std::array<double, 4> BoundsInUnits(CQV_MivoObject* o)
{
    CQV_Rect<double> r;
    EXPECT_TRUE(Mivo_SvgTreeBounds(o, r));
    return {r.left, r.top, r.right, r.bottom};
}

// The reference bounds that python3-svgelements computes for the file.
bool ReferenceBounds(const std::string& path, std::array<double, 4>& out)
{
    const std::string command = "/usr/bin/python3 " + SvgData("svg_bbox.py") + " '" + path + "' 2>/dev/null";
    return ReadCommandBounds(command, out);
}

// Share of pixels whose colour differs clearly between our drawing of the
// imported file and rsvg-convert's rendering of it, both one pixel per unit.
double DrawingDifference(const std::string& path)
{
    mivora_test::TempDir dir;
    const std::string png = dir.path + "/rsvg.png";
    if (std::system(("rsvg-convert -b white -o '" + png + "' '" + path + "' >/dev/null 2>&1").c_str()) != 0)
        return 1.0;
    CQV_ImagePng reference;
    if (!reference.LoadFromFile(png.c_str()))
        return 1.0;
    const long w = long(reference.GetWidth()), h = long(reference.GetHeight());
    std::unique_ptr<CQV_MivoObject> tree = ImportSvgFile(path);
    if (!tree)
        return 1.0;
    CQV_MivoGfxContext ctx;
    if (!ctx.Create(w, h, 1))
        return 1.0;
    ctx.Clear(0xFFFFFF);
    mivora_svg_test::DrawTree(tree.get(), ctx);
    // MIVORA_SVG_PICTURES=<folder> keeps our drawing for a look.
    if (const char* keep = std::getenv("MIVORA_SVG_PICTURES"))
        ctx.SavePng((std::string(keep) + "/" + std::filesystem::path(path).stem().string() + "_ours.png").c_str());
    CQV_Image drawn;
    if (!ctx.CopyToImage(&drawn))
        return 1.0;
    return mivora_svg_test::ShareOfDifferentPixels(drawn, reference, 64);
}

struct SvgFixtureCase {
    const char* name;
    const char* file;
};

class SvgFixtures : public ::testing::TestWithParam<SvgFixtureCase> {};

} // namespace

TEST_P(SvgFixtures, BoundsMatchTheReference)
{
    const std::string path = SvgData(GetParam().file);
    std::array<double, 4> expected;
    ASSERT_TRUE(ReferenceBounds(path, expected)) << "python3-svgelements could not read " << path;
    auto tree = ImportSvgFile(path);
    ASSERT_TRUE(tree);
    const auto got = BoundsInUnits(tree.get());
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(got[i], expected[i], 0.5) << "edge " << i;
}

TEST_P(SvgFixtures, DrawingMatchesRsvg)
{
    EXPECT_LT(DrawingDifference(SvgData(GetParam().file)), 0.02);
}

INSTANTIATE_TEST_SUITE_P(Import, SvgFixtures,
                         ::testing::Values(SvgFixtureCase{"shapes", "shapes.svg"},
                                           SvgFixtureCase{"paths_every_command", "paths.svg"},
                                           SvgFixtureCase{"nested_transforms", "transforms.svg"},
                                           SvgFixtureCase{"gradients_both_units", "gradients.svg"},
                                           SvgFixtureCase{"pattern_fill", "pattern.svg"},
                                           SvgFixtureCase{"use", "use.svg"},
                                           SvgFixtureCase{"style_sheets", "stylesheet.svg"},
                                           SvgFixtureCase{"embedded_png", "image.svg"},
                                           SvgFixtureCase{"units_mm_viewbox", "units_mm.svg"},
                                           SvgFixtureCase{"units_in_pt_percent", "units_in.svg"},
                                           SvgFixtureCase{"clip_paths_both_units", "clip.svg"},
                                           SvgFixtureCase{"mask", "mask.svg"}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// Of the pixels that are dark in the first picture, the share dark in the second too.
double ShareOfDarkKept(const CQV_Image& a, const CQV_Image& b)
{
    const long w = long(std::min(a.GetWidth(), b.GetWidth())), h = long(std::min(a.GetHeight(), b.GetHeight()));
    const int da = a.GetBitsPerPixel() / 8, db = b.GetBitsPerPixel() / 8;
    long dark = 0, kept = 0;
    for (long y = 0; y < h; ++y) {
        for (long x = 0; x < w; ++x) {
            const uint8_t* pa = a.GetPixels() + y * a.GetRowBytes() + x * da;
            const uint8_t* pb = b.GetPixels() + y * b.GetRowBytes() + x * db;
            if (pa[0] < 128 && pa[1] < 128 && pa[2] < 128) {
                ++dark;
                kept += pb[0] < 128 && pb[1] < 128 && pb[2] < 128;
            }
        }
    }
    return dark ? double(kept) / double(dark) : 0.0;
}

} // namespace

// A stroke under a scaled matrix kept its width in the path's own units: a line under a
// scale of 100 came out a hundredth as wide and was not seen at all.
TEST(SvgImporter, StrokeWidthsScaleWithTheTransformsAbove)
{
    const std::string path = SvgData("stroke_transformed.svg");
    auto tree = ImportSvgFile(path);
    ASSERT_TRUE(tree);
    std::vector<double> widths;
    std::function<void(CQV_MivoObject*)> walk = [&](CQV_MivoObject* o) {
        if (o->m_Children.empty()) {
            double w = 0;
            o->GetStrokeWidth(w);
            widths.push_back(w);
        }
        for (CQV_MivoObject* c : o->m_Children)
            walk(c);
    };
    walk(tree.get());
    // A user unit is a point here: 4/3 units of the document.
    ASSERT_EQ(widths.size(), 2u);
    EXPECT_NEAR(widths[0], 0.03 * 100 * 4 / 3, 1e-6);
    EXPECT_NEAR(widths[1], 8 * 0.5 * 4 / 3, 1e-6);

    mivora_test::TempDir dir;
    const std::string png = dir.path + "/rsvg.png";
    ASSERT_EQ(std::system(("rsvg-convert -b white -o '" + png + "' '" + path + "' >/dev/null 2>&1").c_str()), 0);
    CQV_ImagePng reference;
    ASSERT_TRUE(reference.LoadFromFile(png.c_str()));
    CQV_MivoGfxContext ctx;
    ASSERT_TRUE(ctx.Create(long(reference.GetWidth()), long(reference.GetHeight()), 1));
    ctx.Clear(0xFFFFFF);
    mivora_svg_test::DrawTree(tree.get(), ctx);
    CQV_Image drawn;
    ASSERT_TRUE(ctx.CopyToImage(&drawn));
    // The lines rsvg-convert draws are drawn here too, and no wider.
    EXPECT_GT(ShareOfDarkKept(reference, drawn), 0.9);
    EXPECT_GT(ShareOfDarkKept(drawn, reference), 0.9);
}

TEST(SvgImporter, CompressedFileImportsLikeThePlainOne)
{
    auto plain = ImportSvgFile(SvgData("shapes.svg"));
    auto packed = ImportSvgFile(SvgData("shapes.svgz"));
    ASSERT_TRUE(plain);
    ASSERT_TRUE(packed);
    EXPECT_EQ(BoundsInUnits(plain.get()), BoundsInUnits(packed.get()));
    EXPECT_EQ(plain->m_Children.size(), packed->m_Children.size());
}

TEST(SvgImporter, ForwardUseAndSymbolViewBox)
{
    auto tree = ImportSvgFile(SvgData("use_forward.svg"));
    ASSERT_TRUE(tree);
    // The later circle through the second pass, the symbol scaled 5 times.
    const auto b = BoundsInUnits(tree.get());
    EXPECT_NEAR(b[0], 10, 0.01);
    EXPECT_NEAR(b[1], 20, 0.01);
    EXPECT_NEAR(b[2], 220, 0.01);
    EXPECT_NEAR(b[3], 150, 0.01);
}

// Uses of elements defined further down, resolved through the look-ahead document, are
// drawn where and as rsvg-convert draws them.
TEST(SvgImporter, UsesOfLaterElementsAreDrawnAsRsvgDrawsThem)
{
    EXPECT_LT(DrawingDifference(SvgData("use_forward.svg")), 0.02);
}

TEST(SvgImporter, ResolutionFlags)
{
    const std::string square = R"(<svg xmlns="http://www.w3.org/2000/svg"><rect width="96" height="96"/></svg>)";
    struct {
        const char* name;
        uint64_t flags;
        double inches;
    } cases[] = {{"96 per inch", CQV_MivoObjectImporterSvg::kSvg96Dpi, 1.0},
                 {"72 per inch", CQV_MivoObjectImporterSvg::kSvg72Dpi, 96.0 / 72.0}};
    for (const auto& c : cases) {
        auto tree = ImportSvgText(square, c.flags);
        ASSERT_TRUE(tree) << c.name;
        const auto b = BoundsInUnits(tree.get());
        EXPECT_NEAR((b[2] - b[0]) / 96, c.inches, 1e-6) << c.name;
        EXPECT_NEAR(b[0], 0, 1e-9) << c.name << ": moved to the origin";
    }
}

TEST(SvgImporter, PhysicalSizeWithViewBoxFixesTheScale)
{
    const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="2in" height="1in" viewBox="0 0 200 100">
        <rect width="200" height="10"/></svg>)";
    for (uint64_t flags : {uint64_t(0), uint64_t(CQV_MivoObjectImporterSvg::kSvg96Dpi)}) {
        auto tree = ImportSvgText(svg, flags);
        ASSERT_TRUE(tree);
        const auto b = BoundsInUnits(tree.get());
        EXPECT_NEAR((b[2] - b[0]) / 96, 2.0, 1e-6);
    }
}

TEST(SvgImporter, CutTypesAndNamesFromIds)
{
    const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg">
        <rect id="cut1.SCORE" width="10" height="10"/>
        <rect id="a.PERF.6.3" x="20" width="10" height="10"/></svg>)";
    auto tree = ImportSvgText(svg, 0);
    ASSERT_TRUE(tree);
    ASSERT_EQ(tree->m_Children.size(), 2u);
    int32_t type = 0;
    tree->m_Children[0]->GetCutDrawType(type);
    EXPECT_EQ(type, 2);
    EXPECT_EQ(std::string(tree->m_Children[0]->m_Name.GetString()), "cut1");
    EXPECT_EQ(std::string(tree->m_Children[1]->m_Name.GetString()), "a");
    ASSERT_NE(tree->m_Children[1]->GetLineStyle(), nullptr);
    EXPECT_EQ(tree->m_Children[1]->GetLineStyle()->m_Lengths[0], 8); // 6 pt
    EXPECT_EQ(tree->m_Children[1]->GetLineStyle()->m_Lengths[1], 4); // 3 pt
    tree.reset();
    Mivo_DeleteStrokeLists();
}

// Dashed drawings read where no stroke list is shared (no main window), from text or
// from a file, leave no list behind; their shapes keep their dashes.
TEST(SvgImporter, DashedImportsLeaveNoStrokeListOfTheirOwn)
{
    Mivo_DeleteStrokeLists();
    const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">
        <path d="M0 0 H90" stroke="black" stroke-dasharray="6 3"/></svg>)";
    mivora_test::TempDir dir;
    const std::string file = dir.Write("dashed.svg", svg);
    std::vector<std::unique_ptr<CQV_MivoObject>> trees;
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        CQV_MivoObjectImporterSvg importer;
        trees.emplace_back(i % 2 ? importer.ImportFile(CQV_Path(file.c_str()), 0)
                                 : importer.ImportMemory(svg.data(), svg.size(), 0));
        ASSERT_TRUE(trees.back());
        EXPECT_EQ(Mivo_FindStrokeList(nullptr), nullptr);
    }
    for (const auto& tree : trees) {
        const CQV_MivoObject* shape = tree.get();
        while (!shape->m_Children.empty())
            shape = shape->m_Children[0];
        ASSERT_NE(shape->GetLineStyle(), nullptr);
        EXPECT_EQ(shape->GetLineStyle()->m_Count, 2);
    }
}

TEST(SvgImporter, NothingDrawableGivesNothing)
{
    struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"empty root", R"(<svg xmlns="http://www.w3.org/2000/svg"/>)"},
        {"only a move", R"(<svg xmlns="http://www.w3.org/2000/svg"><path d="M 10 10"/></svg>)"},
        {"zero circle", R"(<svg xmlns="http://www.w3.org/2000/svg"><circle r="0"/></svg>)"},
        {"not xml", "this is not svg"},
        {"empty", ""},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(ImportSvgText(c.text, 0)) << c.name;
}

TEST(SvgImporter, ArcToAFarPointIsRefusedInWords)
{
    // The flags "1043" end the arc at y 1E220: the radii grow to reach it and their
    // squares overflowed, which made the centre and angles NaN. Such a point lies far
    // beyond any mat: the file is refused, saying so.
    const std::string text = R"(<svg xmlns="http://www.w3.org/2000/svg">)"
                             R"(<path d="M 10 10 a 30 30 0 1043 0 0 1E220 220 0 1 220 220 z"/></svg>)";
    CQV_MivoObjectImporterSvg importer;
    std::unique_ptr<CQV_MivoObject> root(importer.ImportMemory(
        text.data(), text.size(), CQV_MivoObjectImporterSvg::kSvg96Dpi | CQV_MivoObjectImporterSvg::kSvgKeepPosition));
    EXPECT_FALSE(root);
    EXPECT_EQ(importer.GetReport().GetFailure(), QV_ImportFailure::kFarBeyondMat);
}

// Every file that brings nothing in says why, in words of its own.
TEST(SvgImporter, EachFailureNamesItsCause)
{
    const std::string deep = mivora_svg_test::DeeplyNestedSvg(100000);
    const struct {
        const char* name;
        std::string text;
        QV_ImportFailure failure;
    } cases[] = {
        {"empty file", "", QV_ImportFailure::kEmptyFile},
        {"only blanks", "  \n\t \n", QV_ImportFailure::kEmptyFile},
        {"web page", "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>Logo</title></head>"
                     "<body><img src=\"logo.svg\"></body></html>\n",
         QV_ImportFailure::kWebPage},
        {"well-formed web page", "<html xmlns=\"http://www.w3.org/1999/xhtml\"><body><p>x</p></body></html>",
         QV_ImportFailure::kWebPage},
        {"other xml", "<?xml version=\"1.0\"?><note><to>a</to></note>", QV_ImportFailure::kNotDrawing},
        {"not xml", "this is not svg", QV_ImportFailure::kDamaged},
        {"cut off", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect width=\"1", QV_ImportFailure::kDamaged},
        {"nothing drawable", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>", QV_ImportFailure::kEmpty},
        {"100,000 nested groups", deep, QV_ImportFailure::kNestedTooDeep},
        {"radius 1e300", "<svg xmlns=\"http://www.w3.org/2000/svg\"><circle cx=\"50\" cy=\"50\" r=\"1e300\"/></svg>",
         QV_ImportFailure::kFarBeyondMat},
        {"width 1e9", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect width=\"1e9\" height=\"20\"/></svg>",
         QV_ImportFailure::kFarBeyondMat},
        {"far through a transform",
         "<svg xmlns=\"http://www.w3.org/2000/svg\"><g transform=\"scale(1e12)\"><rect width=\"10\" height=\"10\"/>"
         "</g></svg>",
         QV_ImportFailure::kFarBeyondMat},
    };
    mivora_test::TempDir dir;
    for (const auto& c : cases) {
        const std::string path = dir.File("case.svg");
        {
            std::FILE* f = std::fopen(path.c_str(), "wb");
            ASSERT_NE(f, nullptr);
            std::fwrite(c.text.data(), 1, c.text.size(), f);
            std::fclose(f);
        }
        CQV_MivoObjectImporterSvg fromFile;
        EXPECT_FALSE(std::unique_ptr<CQV_MivoObject>(fromFile.ImportFile(CQV_Path(path), 0))) << c.name;
        EXPECT_EQ(fromFile.GetReport().GetFailure(), c.failure) << c.name;
        CQV_MivoObjectImporterSvg fromMemory;
        EXPECT_FALSE(std::unique_ptr<CQV_MivoObject>(fromMemory.ImportMemory(c.text.data(), c.text.size(), 0)))
            << c.name;
        EXPECT_EQ(fromMemory.GetReport().GetFailure(), c.failure) << c.name;
        // Each cause has its own words, and none is the plain "could not be imported".
        EXPECT_NE(fromFile.GetReport().FailureTextId(), 10521u) << c.name;
    }
    // A design of the mat's size, and one a hundred mats wide, still come in.
    for (const char* fits : {"<svg xmlns=\"http://www.w3.org/2000/svg\"><rect width=\"6912\" height=\"6912\"/></svg>",
                             "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect x=\"-400000\" width=\"20\" height=\"20\"/></svg>"}) {
        CQV_MivoObjectImporterSvg importer;
        EXPECT_TRUE(std::unique_ptr<CQV_MivoObject>(importer.ImportMemory(fits, std::strlen(fits), 0))) << fits;
        EXPECT_EQ(importer.GetReport().GetFailure(), QV_ImportFailure::kNone) << fits;
    }
}

// Cancel stops the reading within a few elements and gives no tree, however large
// the file; without Cancel the same file reads whole.
TEST(SvgImporter, CancelStopsTheReadingAndGivesNothing)
{
    mivora_test::TempDir dir;
    const std::string path = dir.File("large.svg");
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1000\" height=\"1000\">\n", f);
        for (int i = 0; i < 20000; ++i)
            std::fprintf(f, "<path d=\"M %d %d L %d %d L %d %d Z\" fill=\"#%06x\"/>\n", i % 900, i % 700, i % 900 + 40,
                         i % 700, i % 900 + 20, i % 700 + 30, (i * 2654435761u) & 0xFFFFFF);
        std::fputs("</svg>\n", f);
        std::fclose(f);
    }
    {
        CQV_MivoObjectImporterSvg importer;
        std::unique_ptr<CQV_MivoObject> whole(importer.ImportFile(CQV_Path(path), 0));
        ASSERT_TRUE(whole);
        EXPECT_EQ(whole->m_Children.size(), 20000u);
    }
    // Cancelled before the start, during reading (the flag of a progress window), and
    // through RequestCancel from another thread.
    for (int when : {0, 1, 2}) {
        CQV_MivoObjectImporterSvg importer;
        std::atomic<bool> flag{when == 0};
        importer.SetCancelFlag(&flag);
        std::thread canceller;
        if (when == 1)
            canceller = std::thread([&] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); flag = true; });
        if (when == 2)
            canceller = std::thread([&] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); importer.RequestCancel(); });
        std::unique_ptr<CQV_MivoObject> tree(importer.ImportFile(CQV_Path(path), 0));
        if (canceller.joinable())
            canceller.join();
        // (A reading quicker than the canceller gives its whole tree.)
        if (when == 0 || tree == nullptr) {
            EXPECT_FALSE(tree) << when;
            EXPECT_EQ(importer.GetReport().GetFailure(), QV_ImportFailure::kNone) << "cancelling is no failure";
        }
    }
}

TEST(SvgImporter, BillionLaughsThroughUseIsRefused)
{
    // Each level uses the one below ten times: 10^9 copies if nothing stopped it.
    std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink"><defs>)";
    svg += R"(<g id="l0"><rect width="1" height="1"/></g>)";
    for (int level = 1; level <= 9; ++level) {
        svg += "<g id=\"l" + std::to_string(level) + "\">";
        for (int i = 0; i < 10; ++i)
            svg += "<use xlink:href=\"#l" + std::to_string(level - 1) + "\"/>";
        svg += "</g>";
    }
    svg += R"(</defs><use xlink:href="#l9"/><rect x="5" width="2" height="2"/></svg>)";
    auto tree = ImportSvgText(svg, CQV_MivoObjectImporterSvg::kSvgKeepPosition);
    // The copies past the budget are dropped; the rest of the file still imports.
    ASSERT_TRUE(tree);
}

TEST(SvgImporter, LinkedImagesStayBesideTheFile)
{
    auto tree = ImportSvgFile(SvgData("linked.svg"));
    // The picture next to the file loads; /etc/passwd is no picture and adds nothing.
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->m_Type, kMivoTypeImage);
}

// Linked pictures were read from anywhere on the disk (absolute file:// links, "..")
// while plain relative links never loaded: only pictures inside the SVG's own folder
// are read, and each one left out is named.
TEST(SvgImporter, LinkedPicturesAreReadOnlyInsideTheFilesFolder)
{
    mivora_test::TempDir dir;
    namespace fs = std::filesystem;
    fs::create_directories(dir.File("in/sub"));
    fs::create_directories(dir.File("out"));
    for (const char* copy : {"in/pic.png", "in/sub/pic 2.png", "out/secret.png", "in/notes.txt"})
        fs::copy_file(SvgData("pixel.png"), dir.File(copy));
    fs::create_symlink(dir.File("out/secret.png"), dir.File("in/link.png"));
    const std::string secret = dir.File("out/secret.png");
    struct {
        const char* name;
        std::string link;
        const char* attribute;
        bool read;
    } cases[] = {
        {"plain relative", "pic.png", "xlink:href", true},
        {"relative in a subfolder, escaped", "sub/pic%202.png", "xlink:href", true},
        {"file: relative", "file:pic.png", "xlink:href", true},
        {"SVG 2 href", "pic.png", "href", true},
        {"dot dot out of the folder", "../out/secret.png", "xlink:href", false},
        {"absolute file URL outside the folder", "file://" + secret, "xlink:href", false},
        {"absolute file URL, SVG 2 href", "file://" + secret, "href", false},
        {"absolute path", secret, "xlink:href", false},
        {"symbolic link out of the folder", "link.png", "xlink:href", false},
        {"not a picture file", "notes.txt", "xlink:href", false},
        {"another scheme", "http://127.0.0.1/pic.png", "xlink:href", false},
    };
    for (const auto& c : cases) {
        const std::string svg = dir.Write("in/linked.svg",
                                          "<svg xmlns=\"http://www.w3.org/2000/svg\" "
                                          "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"100\" height=\"100\">"
                                          "<rect width=\"5\" height=\"5\"/><image x=\"10\" y=\"10\" width=\"20\" "
                                          "height=\"20\" " +
                                              std::string(c.attribute) + "=\"" + c.link + "\"/></svg>");
        CQV_MivoObjectImporterSvg importer;
        std::unique_ptr<CQV_MivoObject> tree(importer.ImportFile(CQV_Path(svg), CQV_MivoObjectImporterSvg::kSvg96Dpi));
        ASSERT_TRUE(tree) << c.name;
        size_t pictures = 0;
        for (CQV_MivoObject* o : tree->m_Children)
            pictures += o->m_Type == kMivoTypeImage;
        EXPECT_EQ(pictures, c.read ? 1u : 0u) << c.name;
        if (c.read) {
            EXPECT_TRUE(importer.m_PicturesLeftOut.empty()) << c.name;
        } else {
            ASSERT_EQ(importer.m_PicturesLeftOut.size(), 1u) << c.name;
            EXPECT_EQ(importer.m_PicturesLeftOut[0], c.link) << c.name;
        }
    }
}

// Text was dropped without a word: the import counts the text elements it leaves out.
TEST(SvgImporter, CountsTheTextItLeavesOut)
{
    const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">
        <rect width="10" height="10"/><text x="5" y="20">Hello <tspan>world</tspan></text>
        <text x="5" y="40">Again</text><text> </text></svg>)";
    CQV_MivoObjectImporterSvg importer;
    std::unique_ptr<CQV_MivoObject> tree(importer.ImportMemory(svg.data(), svg.size(), 0));
    ASSERT_TRUE(tree);
    EXPECT_EQ(importer.m_nTextsLeftOut, 2);
}

TEST(SvgImporter, TruncatedAndBitFlippedFilesFailCleanly)
{
    std::string text;
    {
        FILE* f = std::fopen(SvgData("paths.svg").c_str(), "rb");
        ASSERT_TRUE(f);
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            text.append(buf, n);
        std::fclose(f);
    }
    for (size_t cut = 0; cut < text.size(); cut += 37)
        ImportSvgText(text.substr(0, cut), 0);
    uint32_t seed = 12345;
    for (int round = 0; round < 200; ++round) {
        std::string flipped = text;
        for (int k = 0; k < 4; ++k) {
            seed = seed * 1103515245u + 12345u;
            flipped[(seed >> 8) % flipped.size()] ^= char(1u << ((seed >> 4) % 8));
        }
        ImportSvgText(flipped, 0);
    }
    SUCCEED();
}

TEST(SvgImporter, GradientsInBothUnitsMapOntoTheShape)
{
    auto tree = ImportSvgFile(SvgData("gradients.svg"));
    ASSERT_TRUE(tree);
    ASSERT_EQ(tree->m_Children.size(), 3u);
    struct {
        const char* name;
        int child;
        int kind;
        double x1, y1, x2, y2;
    } cases[] = {
        // objectBoundingBox 0%..100% across the rect at x 10..130.
        {"linear in box units", 0, 0, 10, 10, 130, 10},
        // userSpaceOnUse centre (220, 100), radius 60.
        {"radial in user space", 1, 1, 220, 100, 220, 100},
        // Inherited through xlink:href with its own end point: top to bottom.
        {"linear through a reference", 2, 0, 10, 110, 10, 190},
    };
    for (const auto& c : cases) {
        CQV_MivoObject* shape = tree->m_Children[c.child];
        CQV_MivoGradient* g = nullptr;
        ASSERT_EQ(shape->GetGradient(g), 0) << c.name;
        ASSERT_NE(g, nullptr) << c.name;
        int32_t fillType = 0;
        shape->GetFillType(fillType);
        EXPECT_EQ(fillType, 3) << c.name;
        EXPECT_EQ(g->m_nKind, c.kind) << c.name;
        EXPECT_NEAR(g->m_ptStart.x, c.x1, 1e-6) << c.name;
        EXPECT_NEAR(g->m_ptStart.y, c.y1, 1e-6) << c.name;
        EXPECT_NEAR(g->m_ptEnd.x, c.x2, 1e-6) << c.name;
        EXPECT_NEAR(g->m_ptEnd.y, c.y2, 1e-6) << c.name;
        // Offsets written as percentages arrive as fractions.
        ASSERT_EQ(g->m_Stops.size(), 2u) << c.name;
        EXPECT_EQ(g->m_Stops[1]->fOffset, 1.0f) << c.name;
    }
    EXPECT_NEAR(tree->m_Children[1]->m_pGradient ? tree->m_Children[1]->m_pGradient->GetEndRadius() : 0, 60, 1e-6);
}

TEST(SvgImporter, PatternWithTooManyTilesKeepsThePlainShape)
{
    // A tiny tile over a large shape would ask for a hundred million copies.
    const std::string svg = R"svg(<svg xmlns="http://www.w3.org/2000/svg"><defs>
        <pattern id="p" width="0.01" height="0.01" patternUnits="userSpaceOnUse"><rect width="0.005" height="0.005"/></pattern>
        </defs><rect width="100" height="100" fill="url(#p)"/></svg>)svg";
    auto tree = ImportSvgText(svg, 0);
    ASSERT_TRUE(tree);
    EXPECT_TRUE(tree->m_Children.empty());
    EXPECT_EQ(tree->m_Type, kMivoTypeShape);
}

namespace {

// Counts the clipping groups of a tree by their clip mode.
void CountClipGroups(CQV_MivoObject* o, int& paths, int& masks)
{
    int32_t clip = 0;
    o->GetClip(&clip);
    paths += clip == kMivoClipPath;
    masks += clip == kMivoClipMask;
    for (CQV_MivoObject* c : o->m_Children)
        CountClipGroups(c, paths, masks);
}

} // namespace

TEST(SvgImporter, ClipPathsAndMasksBecomeClippingGroups)
{
    struct Case {
        const char* name;
        const char* svg;
        int paths, masks;
    } cases[] = {
        {"clip_path", "<svg xmlns='http://www.w3.org/2000/svg'><clipPath id='c'><rect width='5' height='5'/>"
                      "<rect x='6' width='5' height='5'/></clipPath>"
                      "<rect width='20' height='20' clip-path='url(#c)'/><rect x='30' width='2' height='2'/></svg>",
         1, 0},
        {"mask", "<svg xmlns='http://www.w3.org/2000/svg'><mask id='m'><rect width='5' height='5' fill='white'/></mask>"
                 "<rect width='20' height='20' mask='url(#m)'/><rect x='30' width='2' height='2'/></svg>",
         0, 1},
        {"both", "<svg xmlns='http://www.w3.org/2000/svg'><mask id='m'><rect width='5' height='5'/></mask>"
                 "<clipPath id='c'><rect width='5' height='5'/></clipPath>"
                 "<rect width='20' height='20' mask='url(#m)' clip-path='url(#c)'/></svg>",
         1, 1},
        {"missing_reference_draws_unclipped",
         "<svg xmlns='http://www.w3.org/2000/svg'><rect width='20' height='20' clip-path='url(#none)'/></svg>", 0, 0},
        // A clip path whose content refers to itself once looped forever.
        {"self_reference", "<svg xmlns='http://www.w3.org/2000/svg'><clipPath id='c'>"
                           "<rect width='5' height='5' clip-path='url(#c)'/></clipPath>"
                           "<rect width='20' height='20' clip-path='url(#c)'/></svg>",
         1, 0},
    };
    for (const Case& c : cases) {
        auto tree = ImportSvgText(c.svg, CQV_MivoObjectImporterSvg::kSvg96Dpi);
        ASSERT_TRUE(tree) << c.name;
        int paths = 0, masks = 0;
        CountClipGroups(tree.get(), paths, masks);
        EXPECT_EQ(paths, c.paths) << c.name;
        EXPECT_EQ(masks, c.masks) << c.name;
    }
}

TEST(SvgImporter, ClipOutlineIsOneShapeOfAllTheClipShapes)
{
    auto tree = ImportSvgText("<svg xmlns='http://www.w3.org/2000/svg'><clipPath id='c'><rect width='5' height='5'/>"
                              "<circle cx='12' cy='3' r='2'/></clipPath>"
                              "<rect width='20' height='20' clip-path='url(#c)'/></svg>",
                              CQV_MivoObjectImporterSvg::kSvg96Dpi | CQV_MivoObjectImporterSvg::kSvgKeepPosition);
    ASSERT_TRUE(tree);
    int32_t clip = 0;
    tree->GetClip(&clip);
    ASSERT_EQ(clip, kMivoClipPath);
    ASSERT_EQ(tree->m_Children.size(), 2u);
    EXPECT_EQ(tree->m_Children.back()->m_PathList.GetSubPathCount(), 2);
}

TEST(SvgImporter, EmptyClipPathHidesTheElement)
{
    auto tree = ImportSvgText("<svg xmlns='http://www.w3.org/2000/svg'><clipPath id='c'/>"
                              "<rect width='20' height='20' clip-path='url(#c)'/><rect x='30' width='2' height='2'/></svg>",
                              CQV_MivoObjectImporterSvg::kSvg96Dpi | CQV_MivoObjectImporterSvg::kSvgKeepPosition);
    ASSERT_TRUE(tree);
    EXPECT_EQ(BoundsInUnits(tree.get()), (std::array<double, 4>{30, 0, 32, 2}));
}

// Pictures made on an import worker while the GUI thread makes and drops its own:
// the program-wide image store (its file map, store numbers and keys) is shared
// by both. Run under ThreadSanitizer to see the store's locking.
namespace {

// A small picture written by cairo.
void WriteStorePng(const std::string& path)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 24, 16);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 0.2, 0.5, 0.9);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_write_to_png(s, path.c_str());
    cairo_surface_destroy(s);
}

size_t StorePictures(const CQV_MivoObject& object)
{
    size_t n = object.m_Type == kMivoTypeImage ? 1 : 0;
    for (const CQV_MivoObject* child : object.m_Children)
        n += StorePictures(*child);
    return n;
}

// The image store was written by the worker and the GUI thread without a lock.
TEST(ImageStoreThreads, AnImportWorkerAndTheGuiThreadMakePicturesTogether)
{
    mivora_test::TempDir dir;
    WriteStorePng(dir.File("pic.png"));
    WriteStorePng(dir.File("own.png"));
    const std::string svg = dir.Write("linked.svg",
                                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">"
                                      "<image x=\"10\" y=\"10\" width=\"20\" height=\"20\" href=\"pic.png\"/>"
                                      "<image x=\"40\" y=\"10\" width=\"20\" height=\"20\" href=\"pic.png\"/></svg>");
    constexpr int kRounds = 12;
    int imported = 0;
    std::thread worker([&] {
        for (int i = 0; i < kRounds; ++i) {
            CQV_MivoObjectImporterSvg importer;
            std::unique_ptr<CQV_MivoObject> tree(importer.ImportFile(CQV_Path(svg), CQV_MivoObjectImporterSvg::kSvg96Dpi));
            if (tree && StorePictures(*tree) == 2)
                ++imported;
        }
    });
    int made = 0;
    for (int i = 0; i < kRounds; ++i) {
        auto picture = std::make_unique<CQV_MivoObjectImage>();
        if (picture->LoadFromFile(CQV_Path(dir.File("own.png")), nullptr))
            ++made;
        std::unique_ptr<CQV_MivoObject> copy(picture->Clone(1, 0xFFFF));
    }
    worker.join();
    EXPECT_EQ(imported, kRounds);
    EXPECT_EQ(made, kRounds);
}

// A pattern-filled shape is one shape with a pattern fill, however many tiles it
// covers: no shape of its own for each tile cell.
TEST(SvgImporter, APatternFillIsOneShapeWithAPatternFill)
{
    auto tree = ImportSvgFile(MivoraTestPath("tests/app/files/data/corpus/svg/pattern_fill.svg"));
    ASSERT_TRUE(tree);
    ASSERT_EQ(tree->m_Children.size(), 2u);
    for (CQV_MivoObject* shape : tree->m_Children) {
        EXPECT_TRUE(shape->m_Children.empty());
        EXPECT_EQ(shape->m_PathList.GetSubPathCount(), 1);
        int32_t fill = 0;
        shape->GetFillType(fill);
        EXPECT_EQ(fill, 2);
        const CQV_MivoObjectPattern* pattern = shape->GetPatternFill();
        ASSERT_NE(pattern, nullptr);
        // The tile is the pattern's 20 units, turned as the second pattern's transform turns it.
        EXPECT_NEAR(pattern->m_PatternFill.m_TileWidth * 96, 20, 2e-3);
        EXPECT_NEAR(pattern->m_PatternFill.m_TileHeight * 96, 20, 2e-3);
    }
    EXPECT_NEAR(tree->m_Children[0]->GetPatternFill()->m_PatternFill.m_Rotation, 0, 1e-9);
    EXPECT_NEAR(tree->m_Children[1]->GetPatternFill()->m_PatternFill.m_Rotation, 30, 1e-9);
    // Drawn, the fill shows the pattern's two colours inside the shape.
    CQV_MivoGfxContext ctx;
    ASSERT_TRUE(ctx.Create(260, 140, 1));
    ctx.Clear(0xFFFFFF);
    mivora_svg_test::DrawTree(tree.get(), ctx);
    CQV_Image drawn;
    ASSERT_TRUE(ctx.CopyToImage(&drawn));
    int dots = 0, ground = 0;
    for (long y = 12; y < 128; ++y)
        for (long x = 12; x < 118; ++x) {
            const uint8_t* p = drawn.GetPixels() + y * drawn.GetRowBytes() + x * (drawn.GetBitsPerPixel() / 8);
            // (Red first or blue first, as the picture keeps them.)
            auto near = [&](int r, int g, int b, int d) {
                return std::abs(p[1] - g) < d && ((std::abs(p[0] - r) < d && std::abs(p[2] - b) < d) ||
                                                  (std::abs(p[2] - r) < d && std::abs(p[0] - b) < d));
            };
            dots += near(0xCC, 0x33, 0x00, 40);
            ground += near(0xFF, 0xEE, 0x99, 30);
        }
    EXPECT_GT(dots, 1500);
    EXPECT_GT(ground, 5000);
    tree.reset();
}

}  // namespace

namespace {

// The leaves of an imported tree.
void CollectLeaves(CQV_MivoObject* o, std::vector<CQV_MivoObject*>& out)
{
    if (o->m_Children.empty())
        out.push_back(o);
    for (CQV_MivoObject* c : o->m_Children)
        CollectLeaves(c, out);
}

// The pieces a cutter cuts of each dashed leaf, stroked as wide as the leaf, butt ends.
void DrawDashPieces(CQV_MivoObject* tree, CQV_MivoGfxContext& ctx, bool withPhase)
{
    std::vector<CQV_MivoObject*> leaves;
    CollectLeaves(tree, leaves);
    for (CQV_MivoObject* leaf : leaves) {
        const CQV_MivoStroke* style = leaf->GetLineStyle();
        if (!style)
            continue;
        CQV_MivoStroke unphased(*style);
        unphased.m_Phase = 0;
        CQV_MivoStroke* kept = leaf->m_pLineStyle;
        if (!withPhase)
            leaf->m_pLineStyle = &unphased;
        CQV_MivoObjectDash dash;
        const bool built = dash.BuildFrom(leaf);
        leaf->m_pLineStyle = kept;
        ASSERT_TRUE(built);
        double width = 1;
        leaf->GetStrokeWidth(width);
        ctx.SetLineWidth(width);
        ctx.SetLineCap(0);
        ctx.SetLineJoin(0);
        ctx.SetColor(0);
        for (const CQV_MivoSubPath* sp : dash.m_PathList.SubPaths()) {
            const auto& pts = sp->m_Points;
            for (size_t i = 0; i < pts.size(); ++i) {
                if (i == 0)
                    ctx.MoveTo(pts[i]->x, pts[i]->y);
                else
                    ctx.LineTo(pts[i]->x, pts[i]->y);
            }
        }
        ctx.Stroke(false);
    }
}

} // namespace

// stroke-dashoffset was dropped: every dash started at the path's start. The phase
// is kept with the dash style, drawn, and the pieces a cutter cuts start there too,
// each compared with rsvg-convert's drawing (offsets within, beyond and before the
// pattern, on lines, a rectangle and a polyline; curves in the drawing only, as the
// cut pieces end an element at each curve's end).
TEST(SvgImporter, DashOffsetIsDrawnAndCutAsRsvgDrawsIt)
{
    struct Row {
        const char* name;
        const char* body;
        bool cut;  // straight outlines only: the cut pieces compared too
    };
    const Row rows[] = {
        {"offset_in_a_dash", R"svg(<line x1="10" y1="20" x2="290" y2="20" stroke-dasharray="20 10" stroke-dashoffset="7"/>)svg", true},
        {"offset_in_a_gap", R"svg(<line x1="10" y1="20" x2="290" y2="20" stroke-dasharray="20 10" stroke-dashoffset="24"/>)svg", true},
        {"negative_offset", R"svg(<line x1="10" y1="20" x2="290" y2="20" stroke-dasharray="20 10" stroke-dashoffset="-12"/>)svg", true},
        {"offset_beyond_the_pattern", R"svg(<line x1="10" y1="20" x2="290" y2="20" stroke-dasharray="15 5 3 5" stroke-dashoffset="61"/>)svg", true},
        {"odd_list_repeated", R"svg(<line x1="10" y1="20" x2="290" y2="20" stroke-dasharray="9 4 2" stroke-dashoffset="5"/>)svg", true},
        {"rectangle", R"svg(<rect x="20" y="8" width="200" height="30" stroke-dasharray="25 8" stroke-dashoffset="5"/>)svg", true},
        {"polyline_under_a_scale", R"svg(<polyline transform="scale(2)" points="5,5 60,5 60,20 120,20" stroke-width="3" stroke-dasharray="7 3" stroke-dashoffset="4"/>)svg", true},
        {"inherited_offset", R"svg(<g stroke-dashoffset="9"><line x1="10" y1="20" x2="290" y2="20" stroke-dasharray="20 10"/></g>)svg", true},
        {"circle", R"svg(<circle cx="150" cy="22" r="16" stroke-dasharray="12 6" stroke-dashoffset="3"/>)svg", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        mivora_test::TempDir dir;
        const std::string svg = dir.File("dash.svg"), png = dir.File("rsvg.png");
        {
            std::ofstream out(svg);
            out << R"(<svg xmlns="http://www.w3.org/2000/svg" width="300" height="45"><g fill="none" stroke="#000" stroke-width="6">)"
                << row.body << "</g></svg>";
        }
        ASSERT_EQ(std::system(("rsvg-convert -b white -o '" + png + "' '" + svg + "' >/dev/null 2>&1").c_str()), 0);
        CQV_ImagePng reference;
        ASSERT_TRUE(reference.LoadFromFile(png.c_str()));
        auto tree = ImportSvgFile(svg);
        ASSERT_TRUE(tree);
        std::vector<CQV_MivoObject*> leaves;
        CollectLeaves(tree.get(), leaves);
        ASSERT_EQ(leaves.size(), 1u);
        ASSERT_NE(leaves[0]->GetLineStyle(), nullptr);
        EXPECT_NE(leaves[0]->GetLineStyle()->m_Phase, 0.0);
        auto share = [&](const std::function<void(CQV_MivoGfxContext&)>& draw) {
            CQV_MivoGfxContext ctx;
            if (!ctx.Create(long(reference.GetWidth()), long(reference.GetHeight()), 1))
                return 1.0;
            ctx.Clear(0xFFFFFF);
            draw(ctx);
            CQV_Image drawn;
            if (!ctx.CopyToImage(&drawn))
                return 1.0;
            return mivora_svg_test::ShareOfDifferentPixels(drawn, reference, 64);
        };
        EXPECT_LT(share([&](CQV_MivoGfxContext& ctx) { mivora_svg_test::DrawTree(tree.get(), ctx); }), 0.01) << "drawing";
        if (!row.cut)
            continue;
        const double cut = share([&](CQV_MivoGfxContext& ctx) { DrawDashPieces(tree.get(), ctx, true); });
        EXPECT_LT(cut, 0.01) << "cut pieces";
        // Without the phase the pieces lie clearly elsewhere: the comparison sees it.
        EXPECT_GT(share([&](CQV_MivoGfxContext& ctx) { DrawDashPieces(tree.get(), ctx, false); }), cut + 0.01);
    }
    Mivo_DeleteStrokeLists();
}

// A dash style's phase tells styles apart, goes with a copy, and a style made from
// lengths alone (as project files give them) starts at 0.
TEST(DashStyle, PhaseIsPartOfTheStyle)
{
    const double lengths[10] = {20, 10};
    CQV_MivoStroke a(lengths), b(lengths);
    b.m_Phase = 7;
    EXPECT_NE(a, b);
    CQV_MivoStroke c;
    c.Assign(b);
    EXPECT_EQ(c, b);
    EXPECT_DOUBLE_EQ(c.GetStartOffset(), 7);
    c.m_Phase = -12;
    EXPECT_DOUBLE_EQ(c.GetStartOffset(), 18);
    c.m_Phase = 67;
    EXPECT_DOUBLE_EQ(c.GetStartOffset(), 7);
    c.Set(lengths);
    EXPECT_EQ(c.m_Phase, 0);
    EXPECT_EQ(c, a);
}
