#include "toolkit/imagefilters/QV_ImageFilterUtil_p.h"

#include "toolkit/graphics/CQV_Image.h"

#include <cstring>
#include <initializer_list>

bool QV_GetFilterRegion(const CQV_Image* source, const CQV_Rect<long>* rect, QV_FILTER_REGION& region)
{
    if (source == nullptr || source->GetPixels() == nullptr)
        return false;
    const long width = static_cast<long>(source->GetWidth());
    const long height = static_cast<long>(source->GetHeight());
    if (rect == nullptr) {
        region = QV_FILTER_REGION{0, 0, width, height};
        return true;
    }
    // The caller's rectangle is checked: a wrong one would read outside the pixels.
    if (rect->left < 0 || rect->top < 0 || rect->left > rect->right || rect->top > rect->bottom
        || rect->right > width || rect->bottom > height)
        return false;
    region = QV_FILTER_REGION{rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top};
    return true;
}

bool QV_DestinationFits(const CQV_Image* destination, const QV_FILTER_REGION& region)
{
    if (destination == nullptr)
        return false;
    const uint64_t pixels = static_cast<uint64_t>(region.width) * static_cast<uint64_t>(region.height);
    if (pixels == 0)
        return true;
    if (destination->GetPixels() == nullptr)
        return false;
    const uint64_t bytesPerPixel = static_cast<uint64_t>(destination->GetBitsPerPixel() / 8);
    if (bytesPerPixel == 0)
        return false;
    const uint64_t available = destination->GetByteLength() != 0
        ? destination->GetByteLength()
        : static_cast<uint64_t>(destination->GetWidth()) * destination->GetHeight() * bytesPerPixel;
    return pixels * bytesPerPixel <= available;
}

namespace {

// Weights in units of 1/divisor; the first row lists the pixels right of the current one,
// the rows below start at the kernel's left edge. Unlisted cells are 0.
void SetKernelWeights(double (&weights)[16][16], double divisor,
                      std::initializer_list<std::initializer_list<double>> rows)
{
    std::memset(weights, 0, sizeof weights);
    size_t r = 0;
    for (const auto& row : rows) {
        size_t c = 0;
        for (double w : row)
            weights[r][c++] = w / divisor;
        ++r;
    }
}

}  // namespace

bool QV_LoadDiffusionKernel(int method, long& left, long& right, long& down, double (&weights)[16][16])
{
    switch (method) {
    case 2:
        left = -1;
        right = 1;
        down = 1;
        SetKernelWeights(weights, 16.0, {{7.0}, {3.0, 5.0, 1.0}});
        return true;
    case 3:
        left = -2;
        right = 2;
        down = 2;
        SetKernelWeights(weights, 48.0, {{7.0, 5.0}, {3.0, 5.0, 7.0, 5.0, 3.0}, {1.0, 3.0, 5.0, 3.0, 1.0}});
        return true;
    case 4:
        left = -2;
        right = 2;
        down = 2;
        SetKernelWeights(weights, 42.0, {{8.0, 4.0}, {2.0, 4.0, 8.0, 4.0, 2.0}, {1.0, 2.0, 4.0, 2.0, 1.0}});
        return true;
    default: return false;
    }
}

bool QV_ThresholdInPlace(CQV_Image* image, long threshold)
{
    return QV_ForEachPixel24(image, [threshold](uint8_t* p) {
        const long average = (p[0] + p[1] + p[2]) / 3;
        const uint8_t level = average > threshold ? 255 : 0;
        p[0] = p[1] = p[2] = level;
    });
}
