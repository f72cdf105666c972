/*
 * Copies the picture into an OpenCV matrix, runs the Harris corner detector on its grey version,
 * scales the response to 0..255 and scans that for the highest value. An OpenCV exception ends as
 * a plain false.
 */
#include "toolkit/graphics/QV_CornerFinder.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "toolkit/graphics/CQV_Image.h"

namespace {
constexpr int kBlockSize = 7;
constexpr int kAperture = 5;
constexpr double kHarrisK = 0.05;
constexpr int kThreshold = 200;
} // namespace

bool QV_FindStrongestCorner(const CQV_Image* pImage, double point[2])
{
    if (!pImage || !point || !pImage->GetPixels())
        return false;
    const int bpp = pImage->GetBitsPerPixel();
    const int w = int(pImage->GetWidth()), h = int(pImage->GetHeight());
    if ((bpp != 24 && bpp != 32) || w < kBlockSize || h < kBlockSize)
        return false;
    const int step = bpp / 8;
    try {
        cv::Mat bgr(h, w, CV_8UC3);
        const uint8_t* src = pImage->GetPixels();
        for (int y = 0; y < h; ++y) {
            cv::Vec3b* row = bgr.ptr<cv::Vec3b>(y);
            // Rows follow each other without padding. The first and third bytes are swapped into
            // OpenCV's blue-first order, and a fourth byte is skipped.
            const uint8_t* p = src + size_t(y) * size_t(w) * size_t(step);
            for (int x = 0; x < w; ++x, p += step)
                row[x] = cv::Vec3b(p[2], p[1], p[0]);
        }
        cv::Mat grey;
        cv::cvtColor(bgr, grey, cv::COLOR_BGR2GRAY);
        cv::Mat response = cv::Mat::zeros(h, w, CV_32FC1);
        cv::cornerHarris(grey, response, kBlockSize, kAperture, kHarrisK);
        cv::Mat normalised;
        cv::normalize(response, normalised, 0, 255, cv::NORM_MINMAX, CV_32FC1);
        // Values are cut to whole numbers and must exceed the threshold, so 200.9 fails and 201
        // passes. Of equal values the first in row order wins.
        int best = kThreshold;
        bool found = false;
        for (int y = 0; y < h; ++y) {
            const float* row = normalised.ptr<float>(y);
            for (int x = 0; x < w; ++x) {
                int value = int(row[x]);
                if (value > best) {
                    best = value;
                    point[0] = x;
                    point[1] = y;
                    found = true;
                }
            }
        }
        return found;
    } catch (const cv::Exception&) {
        return false;
    }
}
