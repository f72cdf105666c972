/*
 * Shared groundwork for image filters: checking the area to work on and the room in the
 * destination, loading error diffusion weights, and a simple black-and-white threshold. The two
 * checks work in sequence, as QV_DestinationFits takes the region that QV_GetFilterRegion fills
 * in.
 */
#include "toolkit/graphics/QV_ImageFilterUtil_p.h"

#include "toolkit/graphics/CQV_Image.h"

#include <cstring>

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
    // Right and bottom are exclusive: left 10 and right 100 give a width of 90. An empty rectangle
    // is accepted and gives a size of 0.
    region = QV_FILTER_REGION{rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top};
    return true;
}

bool QV_DestinationFits(const CQV_Image* destination, const QV_FILTER_REGION& region)
{
    if (destination == nullptr)
        return false;
    // Widened to 64 bits before multiplying, as the product may not fit in a long. An empty region
    // needs no pixels and so fits.
    const uint64_t pixels = static_cast<uint64_t>(region.width) * static_cast<uint64_t>(region.height);
    if (pixels == 0)
        return true;
    if (destination->GetPixels() == nullptr)
        return false;
    const uint64_t bytesPerPixel = static_cast<uint64_t>(destination->GetBitsPerPixel() / 8);
    if (bytesPerPixel == 0)
        return false;
    // Without a stored length, the size is worked out from the dimensions. Only the total is
    // compared: 10 x 10 pixels at 24 bits need 300 bytes.
    const uint64_t available = destination->GetByteLength() != 0
        ? destination->GetByteLength()
        : static_cast<uint64_t>(destination->GetWidth()) * destination->GetHeight() * bytesPerPixel;
    return pixels * bytesPerPixel <= available;
}

// Row 0 starts with the pixel right of the current one; the rows below start at offset left, so
// weights[1][0] belongs to the pixel at left. Each set adds up to 1, as in 7 + 3 + 5 + 1 = 16
// sixteenths, which passes the whole error on. For an unknown method the outputs stay untouched.
bool QV_LoadDiffusionKernel(int method, long& left, long& right, long& down, double (&weights)[16][16])
{
    switch (method) {
    case 2: {
        left = -1;
        right = 1;
        down = 1;
        std::memset(weights, 0, sizeof weights);
        weights[0][0] = 7.0 / 16.0;
        const double row1[] = {3.0 / 16.0, 5.0 / 16.0, 1.0 / 16.0};
        std::memcpy(weights[1], row1, sizeof row1);
        return true;
    }
    case 3: {
        left = -2;
        right = 2;
        down = 2;
        std::memset(weights, 0, sizeof weights);
        weights[0][0] = 7.0 / 48.0;
        weights[0][1] = 5.0 / 48.0;
        const double row1[] = {3.0 / 48.0, 5.0 / 48.0, 7.0 / 48.0, 5.0 / 48.0, 3.0 / 48.0};
        const double row2[] = {1.0 / 48.0, 3.0 / 48.0, 5.0 / 48.0, 3.0 / 48.0, 1.0 / 48.0};
        std::memcpy(weights[1], row1, sizeof row1);
        std::memcpy(weights[2], row2, sizeof row2);
        return true;
    }
    case 4: {
        left = -2;
        right = 2;
        down = 2;
        std::memset(weights, 0, sizeof weights);
        weights[0][0] = 8.0 / 42.0;
        weights[0][1] = 4.0 / 42.0;
        const double row1[] = {2.0 / 42.0, 4.0 / 42.0, 8.0 / 42.0, 4.0 / 42.0, 2.0 / 42.0};
        const double row2[] = {1.0 / 42.0, 2.0 / 42.0, 4.0 / 42.0, 2.0 / 42.0, 1.0 / 42.0};
        std::memcpy(weights[1], row1, sizeof row1);
        std::memcpy(weights[2], row2, sizeof row2);
        return true;
    }
    default: return false;
    }
}

bool QV_ThresholdInPlace(CQV_Image* image, long threshold)
{
    if (image == nullptr || image->GetBitsPerPixel() != 24)
        return false;
    uint8_t* p = image->GetPixels();
    if (p == nullptr)
        return true;
    const uint64_t count = static_cast<uint64_t>(image->GetWidth()) * image->GetHeight();
    for (uint64_t i = 0; i < count; ++i, p += 3) {
        // The average is a whole number and must exceed the threshold: 200, 100 and 1 average to
        // 100, which a threshold of 100 turns black.
        const long average = (p[0] + p[1] + p[2]) / 3;
        const uint8_t level = average > threshold ? 255 : 0;
        p[0] = p[1] = p[2] = level;
    }
    return true;
}
