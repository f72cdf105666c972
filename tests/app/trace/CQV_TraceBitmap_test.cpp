#include "app/trace/CQV_TraceBitmap.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/document/CQV_MivoObjectShape.h"
#include "app/files/svg/CQV_MivoObjectImporterSvg.h"
#include "tests/support/ScopedFileSizeLimit.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestTempDir.h"
#include "tests/app/trace/TraceDrawing_p.h"
#include "toolkit/core/QV_ProcessTemp.h"
#include "toolkit/core/QV_Resources.h"
#include "toolkit/graphics/CQV_Image.h"

namespace {

using FirstGen = CQV_TraceBitmap;

std::string FgBmpData(const char* name)
{
    return std::string(MIVORA_TEST_DATA) + "/trace_bmp/" + name;
}

// The bitmap as rows of '#' (ink) and '.', row 0 first.
std::vector<std::string> FgRows(const CQV_TraceBitmap4::BITMAP_TYPE& bm)
{
    std::vector<std::string> rows;
    for (int y = 0; y < bm.h; ++y) {
        std::string row;
        for (int x = 0; x < bm.w; ++x) row += CQV_TraceBitmap4::GetPixel(bm, x, y) ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

struct ReadCase {
    const char* name;
    const char* file;
    int result;
    std::vector<std::string> rows;  // row 0 is the file's first (bottom) row
};

class ReadBmpTable : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadBmpTable, ReadsWhatTheFileHolds)
{
    const ReadCase& c = GetParam();
    FirstGen::BITMAP_TYPE bm;
    EXPECT_EQ(FirstGen::ReadBmp(bm, CQV_Path(FgBmpData(c.file)), 0.5), c.result);
    if (c.result == 0 || c.result == 1) {
        EXPECT_EQ(FgRows(bm), c.rows);
    }
}

const std::string kFg382(8, '#'), kFg383(8, '.');

INSTANTIATE_TEST_SUITE_P(
    FirstGeneration, ReadBmpTable,
    ::testing::Values(
        // Threshold 0.5 puts the limit at 382.5.
        ReadCase{"sum_382_ink_383_not", "sums_382_383.bmp", 0, std::vector<std::string>(8, kFg382 + kFg383)},
        ReadCase{"one_bit_white_first_as_stored", "one_bit_white_first.bmp", 0,
                 {"................", "................", "########........", "########........"}},
        ReadCase{"one_bit_black_first_inverted", "one_bit_black_first.bmp", 0,
                 {"################", "################", "........########", "........########"}},
        ReadCase{"one_bit_from_pil", "one_bit_pil.bmp", 0,
                 {"................", "................", "########........", "########........"}},
        ReadCase{"space_and_comments_before_bm", "leading_space.bmp", 0, {"####", "####", "####", "####"}},
        ReadCase{"rle8_delta_moves_without_paint", "rle8_delta.bmp", 0,
                 {"###.....", ".....##.", "#.#.....", "........"}},
        ReadCase{"rle4_runs_and_literal", "rle4.bmp", 0, {"#.#.#...", ".##....."}},
        ReadCase{"twelve_byte_header", "core_header.bmp", 0, {"########", "........"}},
        ReadCase{"eight_bit_palette_from_pil", "grey_pil.bmp", 0,
                 {"..........", "..........", "..........", "####......", "####......", "####......"}},
        ReadCase{"truncated_keeps_rows_read", "truncated.bmp", 1,
                 {"##########", "##########", "##########", "#########."}},
        ReadCase{"unknown_header_size", "bad_header_size.bmp", -2, {}},
        ReadCase{"only_white_space", "only_space.bmp", -3, {}},
        ReadCase{"no_bm", "not_bmp.bmp", -4, {}},
        // 3.6 billion pixels claimed by 70 bytes: refused before any memory is taken.
        ReadCase{"size_past_what_the_file_holds", "huge_claim.bmp", -2, {}},
        ReadCase{"missing_file", "no_such_file.bmp", -1, {}}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

// A run-length BMP of the given size holding only the end-of-picture mark.
std::string FgEmptyRle8(uint32_t width, uint32_t height)
{
    std::string b = "BM";
    auto put = [&b](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    put(14 + 40 + 8 + 2, 4);
    put(0, 4);
    put(14 + 40 + 8, 4);
    put(40, 4);
    put(width, 4);
    put(height, 4);
    put(1, 2);
    put(8, 2);
    put(1, 4);  // run-length, 8 bits
    put(2, 4);
    put(2835, 4);
    put(2835, 4);
    put(2, 4);  // two palette entries
    put(0, 4);
    put(0x000000, 4);
    put(0xFFFFFF, 4);
    b += std::string("\x00\x01", 2);
    return b;
}

// Rows take whole 64-pixel words: a narrow picture of millions of rows, which a few bytes
// of run-length data can claim, is refused before its memory is taken; narrow pictures of
// ordinary height and the largest square one are read.
TEST(FirstGenerationTracer, NarrowRunLengthClaimsAreBoundedByTheirRowWords)
{
    mivora_test::TempDir dir;
    // What reading the claim answers; a picture read must be blank and of the claimed size.
    auto read = [&dir](uint32_t width, uint32_t height) {
        FirstGen::BITMAP_TYPE bm;
        const int result = FirstGen::ReadBmp(bm, CQV_Path(dir.Write("claim.bmp", FgEmptyRle8(width, height))), 0.5);
        const bool whole = bm.w == static_cast<int>(width) && bm.h == static_cast<int>(height) &&
                           !CQV_TraceBitmap4::GetPixel(bm, 0, 0);
        return result == 0 && !whole ? 99 : result;
    };
    EXPECT_EQ(read(1, 20000000), -2);
    EXPECT_EQ(read(8, 9830402), -2);
    EXPECT_EQ(read(1, 1000), 0);
    EXPECT_EQ(read(10000, 10000), 0);
}

TEST(FirstGenerationTracer, ReaderStepsCountBytesAndPad)
{
    mivora_test::TempDir dir;
    const std::string file = dir.Write("steps.bin", std::string("\x01\x02\x03\x04\x05\x06\x07", 7));
    FILE* f = std::fopen(file.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    FirstGen::BITMAP_TYPE bm;
    uint32_t v = 0;
    EXPECT_EQ(FirstGen::BmpReadInt(f, bm, 3, v), 0);
    EXPECT_EQ(v, 0x030201u);
    EXPECT_EQ(bm.nRowBytes, 3);
    EXPECT_EQ(bm.nFilePos, 3);
    // Three bytes into the row: one pad byte to the next multiple of four.
    EXPECT_EQ(FirstGen::BmpPad(f, bm), 0);
    EXPECT_EQ(bm.nFilePos, 4);
    EXPECT_EQ(bm.nRowBytes, 0);
    EXPECT_EQ(FirstGen::BmpForward(f, bm, 6), 0);
    EXPECT_EQ(FirstGen::BmpReadInt(f, bm, 1, v), 0);
    EXPECT_EQ(v, 7u);
    EXPECT_EQ(FirstGen::BmpReadInt(f, bm, 1, v), 1);
    std::fclose(f);
}

std::vector<uint8_t> FgDrawGrey(int w, int h, const std::function<void(cairo_t*)>& draw)
{
    return mivora_trace_test::DrawInk(w, h, draw);
}

// Letters-like shapes: a ring with a dot in its hole, a bar and a disc.
void FgFigure(cairo_t* cr)
{
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_arc(cr, 40, 40, 30, 0, 6.283185307179586);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 40, 40, 18, 0, 6.283185307179586);
    cairo_fill(cr);
    cairo_arc(cr, 40, 40, 7, 0, 6.283185307179586);
    cairo_fill(cr);
    cairo_rectangle(cr, 85, 10, 20, 60);
    cairo_fill(cr);
    cairo_arc(cr, 100, 95, 15, 0, 6.283185307179586);
    cairo_fill(cr);
}

void FgAddPaths(cairo_t* cr, const CQV_MivoObject* o)
{
    mivora_trace_test::AddSubPaths(cr, o->m_PathList, true);
    for (const CQV_MivoObject* child : o->m_Children) FgAddPaths(cr, child);
}

double FgDiffShare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    size_t differ = 0;
    for (size_t i = 0; i < a.size(); ++i) differ += (a[i] == 0) != (b[i] == 0);
    return static_cast<double>(differ) / static_cast<double>(a.size());
}

std::string FgReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string FgPathElement(const std::string& svg)
{
    const size_t at = svg.find("<path d=\"");
    return at == std::string::npos ? std::string() : svg.substr(at, svg.find("/>", at) - at);
}

constexpr int kFgW = 130, kFgH = 120;

TEST(FirstGenerationTracer, SvgImportedAndDrawnBackMatchesThePictureUpright)
{
    const std::vector<uint8_t> picture = FgDrawGrey(kFgW, kFgH, FgFigure);
    CQV_Image image;
    ASSERT_TRUE(image.Create(kFgW, kFgH, 8, const_cast<uint8_t*>(picture.data())));
    mivora_test::TempDir dir;
    const std::string svg = dir.File("fx.svg");
    QV_TRACE_OPTIONS options;
    options.Reset();
    FirstGen tracer;
    ASSERT_EQ(tracer.Trace(image, CQV_Path(svg), options), 0);
    ASSERT_EQ(std::system(("xmllint --noout --nonet '" + svg + "'").c_str()), 0);

    CQV_MivoObjectImporterSvg importer;
    std::unique_ptr<CQV_MivoObject> tree(importer.ImportFile(
        CQV_Path(svg), CQV_MivoObjectImporterSvg::kSvg72Dpi | CQV_MivoObjectImporterSvg::kSvgKeepPosition));
    ASSERT_TRUE(tree);
    CQV_Rect<double> bounds;
    ASSERT_TRUE(Mivo_SvgTreeBounds(tree.get(), bounds));
    // The file is kFgW x kFgH points; the document keeps 96 units per inch.
    const double unitsPerPixel = 96.0 / 72.0;
    const std::vector<uint8_t> drawn = FgDrawGrey(kFgW, kFgH, [&](cairo_t* cr) {
        cairo_scale(cr, 1.0 / unitsPerPixel, 1.0 / unitsPerPixel);
        // Each outline filled alone and combined by XOR: the even-odd rule.
        cairo_set_operator(cr, CAIRO_OPERATOR_XOR);
        FgAddPaths(cr, tree.get());
    });
    EXPECT_LT(FgDiffShare(picture, drawn), 0.01) << "bounds " << bounds.left << "," << bounds.top << " - "
                                               << bounds.right << "," << bounds.bottom;
    // The ring's hole is still a hole and the dot inside it is ink.
    EXPECT_EQ(drawn[static_cast<size_t>(40) * kFgW + 40 - 12], 255);
    EXPECT_EQ(drawn[static_cast<size_t>(40) * kFgW + 40], 0);
}

TEST(FirstGenerationTracer, RunsTheSameStepsAsTheCurrentTracer)
{
    // The BMP's rows come bottom-up, so the first generation traces the picture
    // upside down and flips it back in the SVG: its path data must equal the
    // current tracer's trace of the flipped picture, step for step.
    const std::vector<uint8_t> picture = FgDrawGrey(kFgW, kFgH, FgFigure);
    std::vector<uint8_t> flipped(picture.size());
    for (int y = 0; y < kFgH; ++y)
        std::copy_n(picture.begin() + static_cast<long>(y) * kFgW, kFgW,
                    flipped.begin() + static_cast<long>(kFgH - 1 - y) * kFgW);
    CQV_Image image;
    ASSERT_TRUE(image.Create(kFgW, kFgH, 8, const_cast<uint8_t*>(picture.data())));
    mivora_test::TempDir dir;
    QV_TRACE_OPTIONS options;
    options.Reset();
    ASSERT_TRUE(options.SetSmoothness(60));
    FirstGen first;
    ASSERT_EQ(first.Trace(image, CQV_Path(dir.File("first.svg")), options), 0);

    options.rcCrop = CQV_Rect<long>(0, 0, kFgW, kFgH);
    options.bWriteSvg = true;
    CQV_TraceBitmap4 current;
    ASSERT_EQ(current.Trace(flipped.data(), kFgW, kFgH, 8, kFgW, CQV_Path(dir.File("current.svg")), options), 0);
    delete current.m_pResult;

    const std::string a = FgReadText(dir.File("first.svg")), b = FgReadText(dir.File("current.svg"));
    ASSERT_FALSE(FgPathElement(a).empty());
    EXPECT_EQ(FgPathElement(a), FgPathElement(b));
    // Only the group's transform differs: the rows are flipped back upright.
    EXPECT_NE(a.find("<g transform=\"translate(0,120) scale(1.000000,-1.000000)\"\n"), std::string::npos);
}

TEST(FirstGenerationTracer, IntermediateBmpLivesInThisProcesssOwnFolder)
{
    const std::vector<uint8_t> picture = FgDrawGrey(20, 20, [](cairo_t* cr) {
        cairo_rectangle(cr, 4, 4, 10, 10);
        cairo_fill(cr);
    });
    CQV_Image image;
    ASSERT_TRUE(image.Create(20, 20, 8, const_cast<uint8_t*>(picture.data())));
    mivora_test::TempDir dir;
    QV_TRACE_OPTIONS options;
    options.Reset();
    FirstGen tracer;
    ASSERT_EQ(tracer.Trace(image, CQV_Path(dir.File("t.svg")), options), 0);
    CQV_Path bmp;
    ASSERT_TRUE(FirstGen::GetTempBmpPath(bmp));
    EXPECT_TRUE(bmp.FileExists());
    CQV_Path folder, shared;
    ASSERT_TRUE(bmp.GetParentFolder(&folder));
    ASSERT_TRUE(QV_GetTempFolderPath(&shared));
    std::string own = folder.GetPathString(), common = shared.GetPathString();
    while (own.size() > 1 && own.back() == '/') own.pop_back();
    while (common.size() > 1 && common.back() == '/') common.pop_back();
    // Not the folder every instance shares, but one inside it made for this process.
    EXPECT_NE(own, common);
    EXPECT_EQ(own.rfind(common + "/", 0), 0u) << own;
    struct stat st;
    ASSERT_EQ(lstat(own.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, getuid());
}

TEST(FirstGenerationTracer, TwoTracesAtOnceEachGetTheirOwnPicture)
{
    // Both traces write the intermediate BMP under one name: run side by side,
    // each must still trace its own picture, as it does alone.
    const std::vector<uint8_t> disc = FgDrawGrey(kFgW, kFgH, [](cairo_t* cr) {
        cairo_arc(cr, 60, 60, 40, 0, 6.283185307179586);
        cairo_fill(cr);
    });
    const std::vector<uint8_t> figure = FgDrawGrey(kFgW, kFgH, FgFigure);
    mivora_test::TempDir dir;
    auto traceInto = [&](const std::vector<uint8_t>& px, const std::string& name) {
        CQV_Image image;
        image.Create(kFgW, kFgH, 8, const_cast<uint8_t*>(px.data()));
        QV_TRACE_OPTIONS options;
        options.Reset();
        FirstGen tracer;
        return tracer.Trace(image, CQV_Path(dir.File(name)), options);
    };
    ASSERT_EQ(traceInto(disc, "disc_alone.svg"), 0);
    ASSERT_EQ(traceInto(figure, "figure_alone.svg"), 0);
    for (int round = 0; round < 4; ++round) {
        int a = -9, b = -9;
        std::thread first([&] { a = traceInto(disc, "disc.svg"); });
        std::thread second([&] { b = traceInto(figure, "figure.svg"); });
        first.join();
        second.join();
        ASSERT_EQ(a, 0);
        ASSERT_EQ(b, 0);
        EXPECT_EQ(FgPathElement(FgReadText(dir.File("disc.svg"))),
                  FgPathElement(FgReadText(dir.File("disc_alone.svg"))));
        EXPECT_EQ(FgPathElement(FgReadText(dir.File("figure.svg"))),
                  FgPathElement(FgReadText(dir.File("figure_alone.svg"))));
    }
}

TEST(FirstGenerationTracer, FailuresWriteNoSvg)
{
    mivora_test::TempDir dir;
    const std::string svg = dir.File("none.svg");
    QV_TRACE_OPTIONS options;
    options.Reset();
    FirstGen tracer;
    CQV_Image empty;
    EXPECT_EQ(tracer.Trace(empty, CQV_Path(svg), options), 1);
    EXPECT_FALSE(CQV_Path(svg).FileExists());

    // A BMP that cannot be written whole (a full disk) stops the trace with 1.
    std::vector<uint8_t> picture(200 * 200, 0);
    CQV_Image image;
    ASSERT_TRUE(image.Create(200, 200, 8, picture.data()));
    CQV_Path bmp;
    ASSERT_TRUE(FirstGen::GetTempBmpPath(bmp));
    {
        mivora_test::ScopedFileSizeLimit limit(1000);
        EXPECT_EQ(tracer.Trace(image, CQV_Path(svg), options), 1);
    }
    EXPECT_FALSE(CQV_Path(svg).FileExists());

    // An SVG that cannot be written was reported as a trace done.
    const std::string nowhere = dir.File("missing folder/out.svg");
    EXPECT_EQ(tracer.Trace(image, CQV_Path(nowhere), options), 1);
    EXPECT_FALSE(CQV_Path(nowhere).FileExists());
}

} // namespace
