/*
 * Builds Gaussian-style kernels and runs them over 24- and 32-bit pixels. QV_SharpenImage asks
 * QV_GetOptimalKernelWidth1D for a width, fills a kernel and hands it to QV_ConvolveImage. That
 * function reads from its own copy of the picture and fetches each row's surroundings with
 * QV_CopyPixelBlock, so border pixels need no special case.
 */
#include "toolkit/graphics/QV_ImageKernels.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "toolkit/graphics/CQV_Image.h"

long QV_GetOptimalKernelWidth1D(double fRadius, double fSigma)
{
    if (fRadius > 0.0)
        return (long)(2.0 * std::ceil(fRadius) + 1.0);
    const double s = 2.0 * fSigma * fSigma;
    if (!(s > 0.0))
        return 3;
    long w = 5;
    // Widens the kernel by two until its edge weight, scaled to 255, drops below 1, then returns
    // the width before that. With fSigma 1 the edge value is about 13.9 at width 5, 1.13 at 7 and
    // 0.03 at 9, so the result is 7.
    for (;; w += 2) {
        const long h = w / 2;
        double sum = 0.0;
        for (long i = -h; i <= h; ++i)
            sum += std::exp(-(double)(i * i) / s);
        const double v = std::exp(-(double)(h * h) / s) / sum * 255.0;
        if ((long)v <= 0 || w > 1001)
            break;
    }
    return w - 2;
}

uint8_t* QV_CopyPixelBlock(const CQV_Image* pImage, long nStartCol, long nStartRow, long nWidth, long nHeight)
{
    if (!pImage || !pImage->GetPixels() || nWidth <= 0 || nHeight <= 0)
        return nullptr;
    const int bpp = pImage->GetBitsPerPixel();
    if (bpp != 24 && bpp != 32)
        return nullptr;
    const long w = (long)pImage->GetWidth(), h = (long)pImage->GetHeight(), step = bpp / 8;
    uint8_t* block = new (std::nothrow) uint8_t[(size_t)nWidth * (size_t)nHeight * 4];
    if (!block)
        return nullptr;
    for (long j = 0; j < nHeight; ++j) {
        const long y = std::clamp(nStartRow + j, 0L, h - 1);
        const uint8_t* row = pImage->GetPixels() + (size_t)y * w * step;
        uint8_t* cell = block + (size_t)j * nWidth * 4;
        for (long i = 0; i < nWidth; ++i, cell += 4) {
            const uint8_t* p = row + std::clamp(nStartCol + i, 0L, w - 1) * step;
            cell[0] = p[0];
            cell[1] = p[1];
            cell[2] = p[2];
            cell[3] = 0;
        }
    }
    return block;
}

bool QV_ConvolveImage(CQV_Image* pImage, long k, const double* pKernel)
{
    if (!pImage || !pKernel || k <= 0 || k % 2 == 0 || !pImage->GetPixels())
        return false;
    const int bpp = pImage->GetBitsPerPixel();
    if (bpp != 24 && bpp != 32)
        return false;
    const long w = (long)pImage->GetWidth(), h = (long)pImage->GetHeight(), step = bpp / 8;
    if (w < k || h < k)
        return false;
    // The result is written over pImage row by row; reading from it too would feed filtered pixels
    // into the rows below.
    CQV_Image source;
    if (!source.Copy(*pImage))
        return false;

    std::vector<double> kernel(pKernel, pKernel + k * k);
    double sum = 0.0;
    for (double v : kernel)
        sum += v;
    // A sum that truncates to 0, such as 0.5 or that of a kernel whose weights cancel out, leaves
    // the weights as given.
    const double factor = (long)sum == 0 ? 1.0 : 1.0 / sum;
    bool limit = false;
    for (double& v : kernel) {
        v *= factor;
        if (v <= 0.0)
            limit = true;
    }
    // The block starts half a kernel left of the picture, so its cells x to x + k - 1 hold source
    // columns x - half to x + half.
    const long half = k / 2, blockW = w + k;
    for (long y = 0; y < h; ++y) {
        uint8_t* block = QV_CopyPixelBlock(&source, -half, y - half, blockW, k);
        if (!block)
            return false;
        uint8_t* out = pImage->GetPixels() + (size_t)y * w * step;
        for (long x = 0; x < w; ++x, out += step) {
            for (int ch = 0; ch < 3; ++ch) {
                double acc = 0.0;
                for (long j = 0; j < k; ++j) {
                    const uint8_t* cell = block + ((size_t)j * blockW + x) * 4 + ch;
                    const double* weights = kernel.data() + j * k;
                    for (long i = 0; i < k; ++i)
                        acc += cell[i * 4] * weights[i];
                }
                long v;
                if (limit && acc < 0.0)
                    v = 0;
                else if (limit && acc > 255.0)
                    v = 255;
                else
                    v = std::clamp((long)(acc + 0.5), 0L, 255L);
                out[ch] = (uint8_t)v;
            }
        }
        delete[] block;
    }
    return true;
}

bool QV_SharpenImage(CQV_Image* pImage)
{
    if (!pImage || !pImage->GetPixels())
        return true;
    long k = QV_GetOptimalKernelWidth1D(2.0, 1.0);
    // A picture 3 pixels wide and taller gets a 3 x 3 kernel; one 4 wide gives an even width and
    // is left as it is.
    k = std::min(k, (long)pImage->GetWidth());
    k = std::min(k, (long)pImage->GetHeight());
    if (k <= 0 || k % 2 == 0)
        return true;
    std::vector<double> kernel((size_t)(k * k));
    const long half = k / 2;
    double sum = 0.0;
    for (long dy = -half; dy <= half; ++dy)
        for (long dx = -half; dx <= half; ++dx) {
            const double v = std::exp(-(double)(dx * dx + dy * dy));
            kernel[(size_t)((dy + half) * k + dx + half)] = v;
            sum += v;
        }
    // Makes the total negative, so the division in QV_ConvolveImage turns the centre positive and
    // its neighbours negative. For k = 5 the centre goes from about -6.28 to 1.52 and the weights
    // add up to 1, which keeps flat areas at their value.
    kernel[(size_t)(half * k + half)] = -2.0 * sum;
    QV_ConvolveImage(pImage, k, kernel.data());
    return true;
}
