#pragma once
// A photograph of a 12 x 12 inch checkerboard mat (2-inch squares) taken at an angle,
// made by ImageMagick from a known homography, and the handle positions that sit on
// its four corners.

#include <sstream>
#include <string>

#include <opencv2/imgproc.hpp>

#include "tests/support/RunCommand.h"

namespace mivora_scancut_test {

// Writes the board (864 x 864 pixels, 72 per inch) and its photograph of w x h pixels
// in which the mat's corners land at land (top-left, top-right, bottom-left,
// bottom-right; pixel-edge coordinates). False when ImageMagick failed.
inline bool MakeWarpedBoard(const std::string& board, const std::string& photo, const double land[4][2],
                            int w = 1600, int h = 1200)
{
    int status = -1;
    mivora_test::RunCommand(
        "convert -size 6x6 xc: -fx '(i+j)%2' -scale 14400% -depth 8 -type TrueColor PNG24:" + board, &status);
    if (status != 0)
        return false;
    std::ostringstream args;
    args << "0,0 " << land[0][0] << "," << land[0][1] << " 864,0 " << land[1][0] << "," << land[1][1] << " 0,864 "
         << land[2][0] << "," << land[2][1] << " 864,864 " << land[3][0] << "," << land[3][1];
    std::ostringstream size;
    size << w << "x" << h;
    mivora_test::RunCommand("convert " + board + " -background black -extent " + size.str() +
                                " -virtual-pixel black -distort Perspective '" + args.str() +
                                "' -depth 8 -type TrueColor PNG24:" + photo,
                            &status);
    return status == 0;
}

// The same homography in pixel-centre coordinates: the handles go where the board's
// outer pixel-centre corners (0, 0) ... (864, 864) land.
inline void HandlesOnCorners(const double land[4][2], double handles[4][2])
{
    cv::Point2f from[4] = {{0, 0}, {864, 0}, {0, 864}, {864, 864}};
    cv::Point2f to[4];
    for (int i = 0; i < 4; ++i)
        to[i] = cv::Point2f(float(land[i][0]), float(land[i][1]));
    const cv::Mat m = cv::getPerspectiveTransform(from, to);
    for (int i = 0; i < 4; ++i) {
        const double x = from[i].x + 0.5, y = from[i].y + 0.5;
        const double d = m.at<double>(2, 0) * x + m.at<double>(2, 1) * y + m.at<double>(2, 2);
        handles[i][0] = (m.at<double>(0, 0) * x + m.at<double>(0, 1) * y + m.at<double>(0, 2)) / d - 0.5;
        handles[i][1] = (m.at<double>(1, 0) * x + m.at<double>(1, 1) * y + m.at<double>(1, 2)) / d - 0.5;
    }
}

} // namespace mivora_scancut_test
