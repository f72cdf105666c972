// BMP and TIFF pictures written by PIL, ImageMagick and by hand in the forms
// other writers use (every BMP depth, run-length and bit-field forms, top-down
// rows, palettes; TIFF resolutions in inches and centimetres, alpha), decoded
// and placed, and compared with PIL's reading of the same file: every pixel's
// colour and alpha, and the placed size from the file's resolution.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "app/document/CQV_MivoObjectImage.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_ImageBmp.h"
#include "tests/support/TestTempDir.h"

namespace import_corpus_pictures_test {

struct PictureCase {
    const char* name;
    const char* extension;
};

class PictureCorpus : public ::testing::TestWithParam<PictureCase> {
public:
    static void TearDownTestSuite()
    {
        std::printf("picture corpus: BMP %d of %d right, TIFF %d of %d right\n", s_Passed[0], s_Run[0], s_Passed[1],
                    s_Run[1]);
    }
    static int s_Run[2], s_Passed[2];
};
int PictureCorpus::s_Run[2] = {0, 0};
int PictureCorpus::s_Passed[2] = {0, 0};

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_P(PictureCorpus, DecodedAndPlacedAsPilReadsIt)
{
    const PictureCase& c = GetParam();
    const int format = std::string(c.extension) == "bmp" ? 0 : 1;
    ++s_Run[format];
    mivora_test::TempDir dir;
    const std::string file = dir.File(std::string(c.name) + "." + c.extension);
    const std::string command = "/usr/bin/python3 '" + std::string(MivoraTestPath("tests/app/document/pictures")) +
                                "/make_picture_corpus.py' " + c.name + " '" + file + "'";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    long width = 0, height = 0;
    double dpiX = 0, dpiY = 0;
    const int got = std::fscanf(pipe, "%ld %ld %lf %lf", &width, &height, &dpiX, &dpiY);
    ASSERT_EQ(pclose(pipe), 0) << "python3-pil or ImageMagick failed";
    ASSERT_EQ(got, 4);
    const std::string reference = ReadAll(file + ".rgba");
    ASSERT_EQ(reference.size(), size_t(width * height * 4));

    CQV_Image image;
    ASSERT_TRUE(CQV_MivoObjectImage::DecodePictureFile(CQV_Path(file), image));
    ASSERT_EQ(long(image.GetWidth()), width);
    ASSERT_EQ(long(image.GetHeight()), height);
    ASSERT_EQ(image.GetBitsPerPixel(), 32);
    // Colours and alpha within 2 levels (5- and 6-bit channels are widened with
    // rounding); the colour of a fully transparent pixel is not compared.
    long wrong = 0;
    for (long y = 0; y < height; ++y)
        for (long x = 0; x < width; ++x) {
            const uint8_t* ours = image.GetPixelPtr(x, y);
            const auto* theirs = reinterpret_cast<const uint8_t*>(reference.data()) + 4 * (y * width + x);
            bool same = std::abs(ours[3] - theirs[3]) <= 2;
            if (theirs[3] > 0)
                for (int k = 0; k < 3; ++k)
                    same = same && std::abs(ours[k] - theirs[k]) <= 2;
            if (!same && wrong++ < 3)
                ADD_FAILURE() << "pixel " << x << "," << y << ": ours " << int(ours[0]) << " " << int(ours[1]) << " "
                              << int(ours[2]) << " " << int(ours[3]) << ", PIL " << int(theirs[0]) << " "
                              << int(theirs[1]) << " " << int(theirs[2]) << " " << int(theirs[3]);
        }
    EXPECT_EQ(wrong, 0);

    // Placed at the file's resolution (72 dpi when it gives none), within 0.5 %.
    CQV_MivoObjectImage placed;
    ASSERT_TRUE(placed.LoadFromFile(CQV_Path(file), nullptr));
    double w = 0, h = 0;
    placed.GetSize(&w, &h);
    const double inchesW = width / (dpiX > 0 ? dpiX : 72.0), inchesH = height / (dpiY > 0 ? dpiY : 72.0);
    EXPECT_NEAR(w, inchesW, 0.005 * inchesW);
    EXPECT_NEAR(h, inchesH, 0.005 * inchesH);
    if (!HasFailure())
        ++s_Passed[format];
}

// Each row names the writer and the form; 1, 4, 16 and 32 bits and both
// run-length forms were refused, and no resolution was read.
INSTANTIATE_TEST_SUITE_P(
    Pictures, PictureCorpus,
    ::testing::Values(PictureCase{"pil_1bit", "bmp"}, PictureCase{"pil_8bit_palette", "bmp"},
                      PictureCase{"pil_8bit_grey", "bmp"}, PictureCase{"pil_24bit", "bmp"},
                      PictureCase{"pil_32bit", "bmp"}, PictureCase{"magick_4bit", "bmp"},
                      PictureCase{"magick_rle8", "bmp"}, PictureCase{"magick_rgb565", "bmp"},
                      PictureCase{"magick_rgb555", "bmp"}, PictureCase{"magick_32bit_alpha", "bmp"},
                      PictureCase{"magick_24bit_v5", "bmp"}, PictureCase{"hand_rle4", "bmp"},
                      PictureCase{"hand_rle8", "bmp"}, PictureCase{"hand_4bit_top_down", "bmp"},
                      PictureCase{"hand_1bit_top_down", "bmp"}, PictureCase{"hand_16bit_bitfields", "bmp"},
                      PictureCase{"hand_32bit_bitfields_v4", "bmp"}, PictureCase{"hand_24bit_top_down", "bmp"},
                      // Pixels per centimetre came in as 72 dpi; alpha was lost.
                      PictureCase{"pil_tiff_inch", "tiff"}, PictureCase{"magick_tiff_centimetre", "tiff"},
                      PictureCase{"pil_tiff_alpha", "tiff"}, PictureCase{"magick_tiff_alpha_centimetre", "tiff"},
                      PictureCase{"pil_tiff_palette", "tiff"}),
    [](const auto& info) { return std::string(info.param.name); });

// Broken and cut BMP files of every form: each is read or refused with its
// reason in words, never a crash (the sanitizers watch the reading).
TEST(PictureCorpusBroken, DamagedBmpFilesAreRefusedInWords)
{
    mivora_test::TempDir dir;
    std::mt19937 random(122);
    int refused = 0;
    for (const char* name : {"pil_1bit", "magick_4bit", "magick_rle8", "magick_rgb565", "hand_rle4", "hand_rle8",
                             "hand_4bit_top_down", "hand_32bit_bitfields_v4", "magick_32bit_alpha"}) {
        const std::string file = dir.File(std::string(name) + ".bmp");
        ASSERT_EQ(std::system(("/usr/bin/python3 '" + std::string(MivoraTestPath("tests/app/document/pictures")) +
                               "/make_picture_corpus.py' " + name + " '" + file + "' >/dev/null")
                                  .c_str()),
                  0);
        const std::string good = ReadAll(file);
        std::vector<std::string> variants;
        for (size_t cut : {size_t(0), size_t(10), size_t(14), size_t(30), size_t(54), good.size() / 3,
                           good.size() / 2, good.size() - 5})
            variants.push_back(good.substr(0, cut));
        for (int k = 0; k < 150; ++k) {
            std::string v = good;
            const size_t at = random() % std::min<size_t>(v.size(), 160);
            v[at] = char(random() & 0xFF);
            variants.push_back(v);
        }
        for (const std::string& v : variants) {
            CQV_ImageBmp image;
            const std::string path = dir.File("broken.bmp");
            std::ofstream(path, std::ios::binary).write(v.data(), std::streamsize(v.size()));
            if (!image.LoadFile(CQV_Path(path))) {
                ++refused;
                EXPECT_FALSE(image.GetFailure().empty()) << name << " variant of " << v.size() << " bytes";
            }
        }
        // Every cut file is refused.
        for (size_t k = 0; k < 8; ++k) {
            CQV_ImageBmp image;
            const std::string path = dir.File("cut.bmp");
            std::ofstream(path, std::ios::binary).write(variants[k].data(), std::streamsize(variants[k].size()));
            EXPECT_FALSE(image.LoadFile(CQV_Path(path))) << name << " cut at " << variants[k].size();
        }
    }
    EXPECT_GT(refused, 72);
}

} // namespace import_corpus_pictures_test
