// The high-pass filter against a model of it in numpy (data/highpass_model.py),
// which writes the picture and the expected result for each radius.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/RunCommand.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/imagefilters/CQV_ImageFilterDespeckle.h"

namespace {

// A binary 8-bit PGM as written by the model: "P5\nW H\n255\n" and the bytes.
bool ReadPgm(const std::string& path, CQV_Image* image)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    long w = 0, h = 0, maxValue = 0;
    if (!(in >> magic >> w >> h >> maxValue) || magic != "P5" || maxValue != 255 || w <= 0 || h <= 0)
        return false;
    in.get();
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (static_cast<long>(bytes.size()) != w * h || !image->Create(w, h, 8))
        return false;
    std::copy(bytes.begin(), bytes.end(), reinterpret_cast<char*>(image->GetPixels()));
    return true;
}

TEST(CQV_ImageFilterHighPass, MatchesTheNumpyModelPixelForPixel)
{
    mivora_test::TempDir dir;
    const char* radii[] = {"4", "1", "2.5", "9"};
    int status = -1;
    const std::string printed = mivora_test::RunCommand(
        "/usr/bin/python3 '" + std::string(MIVORA_TEST_DATA) + "/highpass_model.py' '" + dir.path + "' 4 1 2.5 9",
        &status);
    ASSERT_EQ(status, 0) << printed;
    CQV_Image source;
    ASSERT_TRUE(ReadPgm(dir.path + "/input.pgm", &source));
    // An odd width, white at the left edge (the tail pass's sum past white) and edges.
    ASSERT_EQ(source.GetWidth(), 37u);
    for (const char* radius : radii) {
        CQV_Image expected, result;
        ASSERT_TRUE(ReadPgm(dir.path + "/highpass-" + radius + ".pgm", &expected)) << radius;
        CQV_ImageFilterHighPass filter;
        filter.SetRadius(std::stod(radius));
        ASSERT_TRUE(filter.FilterImage(&source, &result)) << radius;
        ASSERT_EQ(result.GetWidth(), expected.GetWidth());
        ASSERT_EQ(result.GetHeight(), expected.GetHeight());
        long differ = 0;
        std::ostringstream first;
        for (unsigned long y = 0; y < expected.GetHeight(); ++y)
            for (unsigned long x = 0; x < expected.GetWidth(); ++x) {
                const int got = result.GetPixelPtr(long(x), long(y))[0];
                const int want = expected.GetPixelPtr(long(x), long(y))[0];
                if (got != want && differ++ == 0)
                    first << "(" << x << ", " << y << ") " << got << " not " << want;
            }
        EXPECT_EQ(differ, 0) << "radius " << radius << ", first at " << first.str();
    }
}

}  // namespace
