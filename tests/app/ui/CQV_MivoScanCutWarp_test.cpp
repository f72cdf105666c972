#include "app/ui/printcut/CQV_MivoScanCutWarp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>

#include <opencv2/imgproc.hpp>

#include "tests/app/ui/ScanCutPhoto_p.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TestTempDir.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_ImagePng.h"

using mivora_test::RunCommand;

namespace {

void SetCorners(SCANCUT_WARP_PARAMS& r, const double c[4][2]) // TL, TR, BL, BR
{
    r.ptTL[0] = c[0][0], r.ptTL[1] = c[0][1];
    r.ptTR[0] = c[1][0], r.ptTR[1] = c[1][1];
    r.ptBL[0] = c[2][0], r.ptBL[1] = c[2][1];
    r.ptBR[0] = c[3][0], r.ptBR[1] = c[3][1];
}

bool LoadPicture(const std::string& file, CQV_ImagePng* pImage)
{
    return pImage->LoadFromFile(file.c_str()) && pImage->GetPixels();
}

} // namespace

// A 12 x 12 inch checkerboard mat (2-inch squares), photographed at an angle by ImageMagick, comes back
// straight and square at 72 pixels per inch.
TEST(ScanCutWarp, SyntheticPhotoStraightensToTheBoard)
{
    mivora_test::TempDir dir;
    const std::string board = dir.File("board.png"), photo = dir.File("photo.png"), out = dir.File("out.jpg");
    // Where the mat's corners land in the photograph (pixel-edge coordinates).
    const double land[4][2] = {{210, 140}, {1420, 95}, {160, 1010}, {1490, 1120}}; // TL, TR, BL, BR
    ASSERT_TRUE(mivora_scancut_test::MakeWarpedBoard(board, photo, land));
    double handles[4][2];
    mivora_scancut_test::HandlesOnCorners(land, handles);
    int status = -1;

    CQV_ImagePng picture;
    ASSERT_TRUE(LoadPicture(photo, &picture));
    SCANCUT_WARP_PARAMS request;
    SetCorners(request, handles);
    request.fMatWidth = 12;
    request.fMatHeight = 12;
    request.pOutputPath = new CQV_Path(out);
    int error = -1;
    ASSERT_TRUE(Mivo_RectifyMatPicture(request, picture, &error));
    EXPECT_EQ(error, kMivoScanCutOk);

    const std::string size = RunCommand("identify -format '%w %h' " + out);
    EXPECT_EQ(size, "864 864");
    const std::string psnr = RunCommand("compare -metric PSNR " + board + " " + out + " null:");
    EXPECT_GT(std::atof(psnr.c_str()), 30.0) << psnr;

    // The matrix equals python3-opencv's for the same corners.
    double m[9];
    ASSERT_TRUE(Mivo_GetMatPerspective(request, m));
    std::ostringstream py;
    py.precision(17);
    py << "/usr/bin/python3 -c 'import cv2, numpy as np; s=np.float32([";
    const int order[4] = {0, 1, 3, 2}; // TL, TR, BR, BL
    for (int i : order)
        py << "[" << handles[i][0] << "," << handles[i][1] << "],";
    py << "]); d=np.float32([[0,0],[864,0],[864,864],[0,864]]); "
          "print(\" \".join(repr(float(v)) for v in cv2.getPerspectiveTransform(s, d).flatten()))'";
    std::istringstream values(RunCommand(py.str(), &status));
    ASSERT_EQ(status, 0);
    for (double v : m) {
        double theirs = NAN;
        values >> theirs;
        EXPECT_NEAR(v, theirs, 1e-9);
    }
}

// Output sizes and the refusal of corners that bound no convex quadrilateral.
TEST(ScanCutWarp, SizesAndRefusedCorners)
{
    struct Case
    {
        double corners[4][2]; // TL, TR, BL, BR
        double w, h;
        int error;
        int pw, ph;
    };
    const Case cases[] = {
        {{{10, 10}, {500, 20}, {5, 700}, {520, 690}}, 8.5, 11, kMivoScanCutOk, 612, 792},
        {{{10, 10}, {500, 20}, {5, 700}, {520, 690}}, 12, 12, kMivoScanCutOk, 864, 864},
        {{{0, 0}, {100, 0}, {0, 100}, {200, 200}}, 1, 1, kMivoScanCutOk, 72, 72},
        // Top-right on the line from top-left to bottom-right... three in line.
        {{{0, 0}, {50, 50}, {0, 100}, {100, 100}}, 1, 1, kMivoScanCutBadCorners, 72, 72},
        // Bottom corners swapped: the outline crosses itself.
        {{{0, 0}, {100, 0}, {100, 100}, {0, 100}}, 1, 1, kMivoScanCutBadCorners, 72, 72},
        // All on one point.
        {{{5, 5}, {5, 5}, {5, 5}, {5, 5}}, 1, 1, kMivoScanCutBadCorners, 72, 72},
        // A dent: bottom-right pulled inside.
        {{{0, 0}, {100, 0}, {0, 100}, {30, 30}}, 1, 1, kMivoScanCutBadCorners, 72, 72},
        {{{0, 0}, {100, 0}, {0, 100}, {100, 100}}, 0, 1, kMivoScanCutBadSize, 0, 72},
        {{{0, 0}, {100, 0}, {0, 100}, {100, 100}}, 1, -3, kMivoScanCutBadSize, 72, 0},
        {{{0, 0}, {100, 0}, {0, 100}, {NAN, 100}}, 1, 1, kMivoScanCutBadCorners, 72, 72},
    };
    mivora_test::TempDir dir;
    CQV_Image photo;
    ASSERT_TRUE(photo.Create32(600, 800, 32));
    photo.FillPacked(0xff336699);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        SCANCUT_WARP_PARAMS r;
        SetCorners(r, c.corners);
        r.fMatWidth = c.w;
        r.fMatHeight = c.h;
        const std::string out = dir.File("c" + std::to_string(n++) + ".jpg");
        r.pOutputPath = new CQV_Path(out);
        int pw = -1, ph = -1;
        Mivo_GetMatPictureSize(r, &pw, &ph);
        EXPECT_EQ(pw, c.pw);
        EXPECT_EQ(ph, c.ph);
        int error = -1;
        EXPECT_EQ(Mivo_RectifyMatPicture(r, photo, &error), c.error == kMivoScanCutOk);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(std::filesystem::exists(out), c.error == kMivoScanCutOk);
        if (c.error == kMivoScanCutOk) {
            EXPECT_EQ(RunCommand("identify -format '%w %h' " + out), std::to_string(c.pw) + " " + std::to_string(c.ph));
        } else {
            EXPECT_NE(Mivo_ScanCutErrorTextId(error), 0);
        }
    }
}

// Without an output path, or into a folder that is not there, the straightening fails and
// leaves no file.
TEST(ScanCutWarp, UnwritableOutputFails)
{
    mivora_test::TempDir dir;
    CQV_Image photo;
    ASSERT_TRUE(photo.Create32(100, 100, 32));
    const double c[4][2] = {{0, 0}, {99, 0}, {0, 99}, {99, 99}};
    SCANCUT_WARP_PARAMS none;
    SetCorners(none, c);
    int error = -1;
    EXPECT_FALSE(Mivo_RectifyMatPicture(none, photo, &error));
    EXPECT_EQ(error, kMivoScanCutNoOutput);
    SCANCUT_WARP_PARAMS missing;
    SetCorners(missing, c);
    missing.pOutputPath = new CQV_Path(dir.File("no/such/folder/out.jpg"));
    EXPECT_FALSE(Mivo_RectifyMatPicture(missing, photo, &error));
    EXPECT_EQ(error, kMivoScanCutWriteFailed);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path));
}

// A cancel already asked for stops the straightening and leaves no file.
TEST(ScanCutWarp, CancelLeavesNoFile)
{
    mivora_test::TempDir dir;
    CQV_Image photo;
    ASSERT_TRUE(photo.Create32(300, 200, 32));
    const double c[4][2] = {{0, 0}, {299, 0}, {0, 199}, {299, 199}};
    SCANCUT_WARP_PARAMS r;
    SetCorners(r, c);
    r.fMatWidth = 4;
    r.fMatHeight = 3;
    r.pOutputPath = new CQV_Path(dir.File("out.jpg"));
    const std::atomic<bool> cancel{true};
    int error = -1;
    EXPECT_FALSE(Mivo_RectifyMatPicture(r, photo, &error, &cancel));
    EXPECT_EQ(error, kMivoScanCutCancelled);
    EXPECT_EQ(Mivo_ScanCutErrorTextId(error), 0) << "the user asked for it: no message";
    EXPECT_TRUE(std::filesystem::is_empty(dir.path));
}
