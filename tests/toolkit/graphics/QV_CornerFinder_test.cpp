/*
 * Checks the corner search on pictures drawn in memory: flat ones, one with a black square, and
 * ones it must refuse. A true result means the point was filled in. The failing cases start the
 * point at recognisable values and check afterwards that these are still there.
 */
#include "toolkit/graphics/QV_CornerFinder.h"

#include <gtest/gtest.h>

#include <cstring>

#include "toolkit/graphics/CQV_Image.h"

namespace {

// The right and bottom bounds are exclusive and nothing is clipped, so the rectangle must lie
// inside the image. The offset takes rows to be exactly width times bytes per pixel long.
void Fill(CQV_Image& img, long x0, long y0, long x1, long y1, uint8_t v)
{
    int bpp = img.GetBitsPerPixel() / 8;
    for (long y = y0; y < y1; ++y)
        for (long x = x0; x < x1; ++x)
            memset(img.GetPixels() + (y * long(img.GetWidth()) + x) * bpp, v, size_t(bpp));
}

} // namespace

TEST(QV_FindStrongestCorner, FlatPictureHasNoCorner)
{
    for (int bpp : {24, 32}) {
        CQV_Image img;
        img.Create(40, 30, bpp);
        Fill(img, 0, 0, 40, 30, 128);
        double point[2] = {-1, -2};
        EXPECT_FALSE(QV_FindStrongestCorner(&img, point)) << bpp;
        EXPECT_EQ(point[0], -1);
        EXPECT_EQ(point[1], -2);
    }
}

TEST(QV_FindStrongestCorner, BlackSquareOnWhiteGivesOneOfItsCorners)
{
    for (int bpp : {24, 32}) {
        CQV_Image img;
        img.Create(64, 48, bpp);
        Fill(img, 0, 0, 64, 48, 255);
        Fill(img, 20, 15, 40, 35, 0);
        double point[2] = {0, 0};
        ASSERT_TRUE(QV_FindStrongestCorner(&img, point)) << bpp;
        // The square was filled from 20 up to but not including 40, and from 15 up to 35, so its
        // last black pixels are at 39 and 34.
        const double corners[4][2] = {{20, 15}, {39, 15}, {20, 34}, {39, 34}};
        bool near = false;
        for (const auto& c : corners)
            near = near || (std::abs(point[0] - c[0]) <= 2 && std::abs(point[1] - c[1]) <= 2);
        EXPECT_TRUE(near) << bpp << ": " << point[0] << ", " << point[1];
        // Rows are scanned first, so the first strongest corner lies on the top edge.
        EXPECT_LE(point[1], 17);
    }
}

TEST(QV_FindStrongestCorner, UnsupportedPictures)
{
    double point[2] = {5, 6};
    CQV_Image grey;
    grey.Create(20, 20, 8);
    EXPECT_FALSE(QV_FindStrongestCorner(&grey, point));
    CQV_Image tiny;
    tiny.Create(6, 6, 24);
    EXPECT_FALSE(QV_FindStrongestCorner(&tiny, point));
    EXPECT_FALSE(QV_FindStrongestCorner(nullptr, point));
    EXPECT_EQ(point[0], 5);
}
