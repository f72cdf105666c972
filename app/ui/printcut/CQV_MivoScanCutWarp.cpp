/*
 * Turns a photograph of the mat into an upright picture with a fixed number of pixels per inch.
 * The corners are first checked for convexity, then the output size is worked out, and from both
 * comes the matrix that carries photograph pixels to output pixels. The photograph is copied into
 * OpenCV's blue-green-red order, warped band by band, encoded in memory and written in one go.
 * Each failure sets a code that Mivo_ScanCutErrorTextId turns into a message id, with 0 where
 * there is nothing to show. No state is kept between calls.
 */
#include "app/ui/printcut/CQV_MivoScanCutWarp.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <cstdio>
#include <filesystem>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <spdlog/spdlog.h>

#include "toolkit/core/QV_SafeWrite.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_ImageJpg.h"
#include "toolkit/graphics/CQV_ImagePng.h"

namespace {

void SetError(int* pError, int n)
{
    if (pError)
        *pError = n;
}

// Corners in the order the transform takes them: top-left, top-right, bottom-right, bottom-left.
void QuadOf(const SCANCUT_WARP_PARAMS& r, double q[4][2])
{
    // The request's declaration lists bottom-left before bottom-right; here the two are exchanged
    // so that neighbours in q are neighbours along the outline. The convexity test and the
    // matching of source to output corners both rely on that.
    const double* p[4] = {r.ptTL, r.ptTR, r.ptBR, r.ptBL};
    for (int i = 0; i < 4; ++i) {
        q[i][0] = p[i][0];
        q[i][1] = p[i][1];
    }
}

} // namespace

// Walks round the outline and takes the cross product of each pair of successive edges. For the
// square (0,0), (10,0), (10,10), (0,10) every product is 100, so it passes; a crossed outline
// turns both ways and is refused. Which way the turns go does not matter, only that all four
// agree.
bool Mivo_IsConvexMatQuad(const SCANCUT_WARP_PARAMS& request)
{
    double q[4][2];
    QuadOf(request, q);
    double span = 0;
    for (auto& p : q) {
        if (!std::isfinite(p[0]) || !std::isfinite(p[1]))
            return false;
        // The largest horizontal or vertical distance from the first corner gives the scale of the
        // outline. The tolerance below grows with its square, as the cross products do, so the
        // test works alike for small and large photographs: a span of 1000 pixels gives 0.001.
        span = std::max({span, std::fabs(p[0] - q[0][0]), std::fabs(p[1] - q[0][1])});
    }
    // Zero means that all four corners are the same point.
    if (span <= 0)
        return false;
    // Every turn must go the same way and be clearly away from a straight line.
    const double eps = 1e-9 * span * span;
    int sign = 0;
    for (int i = 0; i < 4; ++i) {
        const double* a = q[i];
        const double* b = q[(i + 1) % 4];
        const double* c = q[(i + 2) % 4];
        const double cross = (b[0] - a[0]) * (c[1] - b[1]) - (b[1] - a[1]) * (c[0] - b[0]);
        if (std::fabs(cross) <= eps)
            return false;
        const int s = cross > 0 ? 1 : -1;
        if (sign && s != sign)
            return false;
        sign = s;
    }
    return true;
}

void Mivo_GetMatPictureSize(const SCANCUT_WARP_PARAMS& request, int* pWidth, int* pHeight)
{
    // At 72 pixels per inch, 8.5 x 11 inches gives 612 x 792, and an A4 width of 8.2677 inches
    // gives 595. Results that are not finite, below one pixel or at least 100000 become 0, which
    // keeps the conversion to int defined and which Mivo_GetMatPerspective reports as a bad size.
    auto px = [&](double inches) {
        const double v = std::floor(request.fPixelsPerInch * inches);
        return (std::isfinite(v) && v > 0 && v < 1e5) ? int(v) : 0;
    };
    if (pWidth)
        *pWidth = px(request.fMatWidth);
    if (pHeight)
        *pHeight = px(request.fMatHeight);
}

// The matrix is filled only on success. A null pError is pointed at a local, so the code can be
// set without further tests.
bool Mivo_GetMatPerspective(const SCANCUT_WARP_PARAMS& request, double matrix[9], int* pError)
{
    int nLocal = 0;
    if (!pError)
        pError = &nLocal;
    SetError(pError, kMivoScanCutOk);
    if (!Mivo_IsConvexMatQuad(request)) {
        SetError(pError, kMivoScanCutBadCorners);
        return false;
    }
    int w = 0, h = 0;
    Mivo_GetMatPictureSize(request, &w, &h);
    if (w <= 0 || h <= 0) {
        SetError(pError, kMivoScanCutBadSize);
        return false;
    }
    double q[4][2];
    QuadOf(request, q);
    try {
        cv::Point2f src[4], dst[4];
        for (int i = 0; i < 4; ++i)
            src[i] = cv::Point2f(float(q[i][0]), float(q[i][1]));
        // The output corners lie at w and h, not at w - 1 and h - 1, so a 12 inch side at 72
        // pixels per inch spans the full 864 pixels.
        dst[0] = cv::Point2f(0, 0);
        dst[1] = cv::Point2f(float(w), 0);
        dst[2] = cv::Point2f(float(w), float(h));
        dst[3] = cv::Point2f(0, float(h));
        const cv::Mat m = cv::getPerspectiveTransform(src, dst);
        for (int i = 0; i < 9; ++i)
            matrix[i] = m.at<double>(i / 3, i % 3);
        return true;
    } catch (const cv::Exception& e) {
        spdlog::warn("perspective of the mat photograph failed: {}", e.what());
    } catch (const std::exception& e) {
        spdlog::warn("perspective of the mat photograph failed: {}", e.what());
    }
    SetError(pError, kMivoScanCutWarpFailed);
    return false;
}

namespace {

// The straightened picture in the program's own encoders, by the name's extension (the
// photographs are JPEG); OpenCV's codecs would bring in a few hundred libraries.
bool EncodePicture(const cv::Mat& bgr, std::string ext, std::vector<uint8_t>& out)
{
    // The cast to unsigned char matters because tolower is undefined for negative values other
    // than EOF.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    // An extension outside these three fails here, and the caller reports it as a failed write.
    if (ext != ".jpg" && ext != ".jpeg" && ext != ".png")
        return false;
    CQV_Image image;
    if (!image.Create((unsigned long)bgr.cols, (unsigned long)bgr.rows, 24))
        return false;
    for (int y = 0; y < bgr.rows; ++y) {
        const cv::Vec3b* row = bgr.ptr<cv::Vec3b>(y);
        uint8_t* p = image.GetPixelPtr(0, y);
        for (int x = 0; x < bgr.cols; ++x, p += 3) {
            // OpenCV's pixels are blue, green, red; the program's image takes them in the opposite
            // order. The row pointer is fetched anew for each y, so padding at the end of a row
            // does no harm.
            p[0] = row[x][2];
            p[1] = row[x][1];
            p[2] = row[x][0];
        }
    }
    size_t length = 0;
    std::unique_ptr<uint8_t[]> bytes(ext == ".png" ? QV_EncodeImagePng(image, &length)
                                                   : QV_EncodeImageJpg(image, 95, &length));
    if (!bytes)
        return false;
    out.assign(bytes.get(), bytes.get() + length);
    return true;
}

} // namespace

// The photograph is tested before the corners, so an empty one is reported as missing even when
// the corners are bad as well. The file is not touched until the whole picture has been warped and
// encoded, so a cancel or an earlier failure leaves the target as it was.
bool Mivo_RectifyMatPicture(const SCANCUT_WARP_PARAMS& request, const CQV_Image& photo, int* pError,
                            const std::atomic<bool>* pCancel)
{
    auto cancelled = [pCancel] { return pCancel && pCancel->load(); };
    int nLocal = 0;
    if (!pError)
        pError = &nLocal;
    SetError(pError, kMivoScanCutOk);
    const int bpp = photo.GetBitsPerPixel();
    const int pw = int(photo.GetWidth()), ph = int(photo.GetHeight());
    if (!photo.GetPixels() || (bpp != 24 && bpp != 32) || pw <= 0 || ph <= 0) {
        SetError(pError, kMivoScanCutNoPicture);
        return false;
    }
    double matrix[9];
    if (!Mivo_GetMatPerspective(request, matrix, pError))
        return false;
    if (!request.pOutputPath || request.pOutputPath->GetPathString().empty()) {
        SetError(pError, kMivoScanCutNoOutput);
        return false;
    }
    int w = 0, h = 0;
    Mivo_GetMatPictureSize(request, &w, &h);
    const std::string target = request.pOutputPath->GetPathString();
    // Encoded in memory, then written through the durable write: a failed write never
    // leaves half a picture, nor a temporary file.
    const std::string extension = std::filesystem::path(target).extension().string();
    std::vector<uint8_t> encoded;
    try {
        // Three or four bytes per pixel; a fourth byte is skipped. Rows are found through the
        // stride, since they may be longer than width times step.
        const int step = bpp / 8;
        const size_t stride = size_t(photo.GetRowBytes());
        cv::Mat bgr(ph, pw, CV_8UC3);
        const uint8_t* src = photo.GetPixels();
        for (int y = 0; y < ph; ++y) {
            // The flag is looked at every 64 rows, starting with row 0.
            if ((y & 63) == 0 && cancelled()) {
                SetError(pError, kMivoScanCutCancelled);
                return false;
            }
            cv::Vec3b* row = bgr.ptr<cv::Vec3b>(y);
            const uint8_t* p = src + size_t(y) * stride;
            for (int x = 0; x < pw; ++x, p += step)
                row[x] = cv::Vec3b(p[2], p[1], p[0]);
        }
        // In bands of rows, so that a cancel is seen between them: each band is the
        // same warp with the output shifted up by the band's first row.
        cv::Mat out(h, w, CV_8UC3);
        constexpr int kBandRows = 256;
        for (int y0 = 0; y0 < h; y0 += kBandRows) {
            if (cancelled()) {
                SetError(pError, kMivoScanCutCancelled);
                return false;
            }
            const int rows = std::min(kBandRows, h - y0);
            double shifted[9];
            std::copy(matrix, matrix + 9, shifted);
            // Subtracting y0 times the bottom row from the middle row lowers each output y by y0
            // after the perspective division. In the band starting at 256, a point bound for
            // output row 300 lands in band row 44.
            for (int i = 0; i < 3; ++i)
                shifted[3 + i] -= double(y0) * matrix[6 + i];
            const cv::Mat m(3, 3, CV_64F, shifted);
            // The band is a view into out with the size and type the warp asks for, so OpenCV
            // writes straight into out instead of allocating a new picture.
            cv::Mat band = out.rowRange(y0, y0 + rows);
            cv::warpPerspective(bgr, band, m, band.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT,
                                cv::Scalar(0, 0, 0));
        }
        if (cancelled()) {
            SetError(pError, kMivoScanCutCancelled);
            return false;
        }
        if (!EncodePicture(out, extension, encoded)) {
            SetError(pError, kMivoScanCutWriteFailed);
            return false;
        }
    } catch (const cv::Exception& e) {
        spdlog::warn("straightening the mat photograph failed: {}", e.what());
        SetError(pError, kMivoScanCutWarpFailed);
    } catch (const std::exception& e) {
        spdlog::warn("straightening the mat photograph failed: {}", e.what());
        SetError(pError, kMivoScanCutWarpFailed);
    }
    // Both handlers above fall through to here with their code set, so a failed warp never reaches
    // the write.
    if (*pError != kMivoScanCutOk)
        return false;
    std::error_code ec;
    if (!qv_safe::WriteFileAtomically(target, encoded.data(), encoded.size(), ec)) {
        SetError(pError, kMivoScanCutWriteFailed);
        return false;
    }
    return true;
}

int Mivo_ScanCutErrorTextId(int nError)
{
    switch (nError) {
    case kMivoScanCutOk:
        return 0;
    case kMivoScanCutBadCorners:
        return 2993;
    case kMivoScanCutBadSize:
        return 2994;
    case kMivoScanCutNoPicture:
        return 2995;
    // A cancel gets 0 like success, because the user asked for it and needs no message. A missing
    // output path, a failed warp and a failed write share the default text.
    case kMivoScanCutCancelled:
        return 0;
    default:
        return 2996;
    }
}
