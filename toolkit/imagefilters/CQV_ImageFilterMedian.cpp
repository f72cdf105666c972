/*
 * Replaces pixels by the median of their surroundings, in two ways, and passes sharpening on to
 * QV_SharpenImage. CQV_ImageFilterMedian2 cuts the image into overlapping vertical stripes and
 * slides histograms over them, so the cost per pixel hardly depends on the radius.
 * CQV_ImageFilterMedian gathers the window's values afresh for each pixel and channel and selects
 * the middle one. Both read from a private copy, since the results overwrite the image that later
 * windows still need.
 */
#include "toolkit/imagefilters/CQV_ImageFilterMedian.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/QV_ImageKernels.h"

// --- constant-time median ---------------------------------------------------

namespace {
// One histogram: 16 coarse counters (high nibble) and 256 fine counters, 544 bytes.
struct Histogram {
    uint16_t coarse[16];
    uint16_t fine[16][16];
};
static_assert(sizeof(Histogram) == 544, "histogram layout");

constexpr long kStripeBudget = 524288;

inline void AddValue(Histogram& h, uint8_t v)
{
    ++h.coarse[v >> 4];
    ++h.fine[v >> 4][v & 15];
}

inline void RemoveValue(Histogram& h, uint8_t v)
{
    --h.coarse[v >> 4];
    --h.fine[v >> 4][v & 15];
}

// Filters one channel of the columns [x0, x1) of the image, writing the output columns
// [ox0, ox1); window columns are clamped to the image, so they stay inside [x0, x1).
void MedianStripe(const uint8_t* src, uint8_t* dst, long width, long height, long channels, long ch, long r,
                  long x0, long x1, long ox0, long ox1)
{
    const long n = x1 - x0;
    std::vector<Histogram> columns((size_t)n);
    std::memset(columns.data(), 0, sizeof(Histogram) * (size_t)n);
    auto pixel = [&](long x, long y) { return src[((size_t)y * width + x) * channels + ch]; };
    auto clampX = [&](long x) { return std::clamp(x, 0L, width - 1); };
    auto clampY = [&](long y) { return std::clamp(y, 0L, height - 1); };

    // Column histograms start with rows -r..r-1, clamped: row 0 enters r + 1 times.
    for (long c = 0; c < n; ++c)
        for (long y = -r; y <= r - 1; ++y)
            AddValue(columns[(size_t)c], pixel(x0 + c, clampY(y)));

    // The window holds (2r + 1) squared samples, so the median is the one with 2r² + 2r samples
    // before it: for r = 2 that is 12 of 25.
    const long rank = 2 * r * r + 2 * r;
    const long span = 2 * r + 1;
    Histogram window;
    long lastUpdate[16];
    for (long y = 0; y < height; ++y) {
        // The entering row is added before the row is filtered and the leaving one removed
        // afterwards, so during filtering a column histogram covers exactly rows y - r to y + r.
        // Both ends are clamped alike, so what is removed was added before.
        const long entering = clampY(y + r);
        for (long c = 0; c < n; ++c)
            AddValue(columns[(size_t)c], pixel(x0 + c, entering));

        // Window at the first output column: coarse counters exact, fine segments lazily.
        std::memset(&window, 0, sizeof window);
        for (long c = ox0 - r; c <= ox0 + r; ++c) {
            const Histogram& col = columns[(size_t)(clampX(c) - x0)];
            for (int b = 0; b < 16; ++b)
                window.coarse[b] += col.coarse[b];
        }
        for (int b = 0; b < 16; ++b)
            lastUpdate[b] = -0x7FFFFFFFL; // forces a rebuild on first use

        for (long x = ox0; x < ox1; ++x) {
            // The window moves by adding the column on its right and taking off the one it leaves
            // on the left. At the image border both may clamp to the same column, which then
            // cancels out.
            if (x > ox0) {
                const Histogram& in = columns[(size_t)(clampX(x + r) - x0)];
                const Histogram& out = columns[(size_t)(clampX(x - r - 1) - x0)];
                for (int b = 0; b < 16; ++b)
                    window.coarse[b] = (uint16_t)(window.coarse[b] + in.coarse[b] - out.coarse[b]);
            }
            // The coarse bin holding the median.
            long sum = 0;
            int b = 0;
            for (; b < 16; ++b) {
                // The samples in the bins before b number sum; the first bin that carries the
                // count past rank holds the median, and the fine search below continues from the
                // same sum.
                if (sum + window.coarse[b] > rank)
                    break;
                sum += window.coarse[b];
            }
            if (b == 16)
                b = 15; // unreachable with consistent counts
            // Bring that bin's fine segment up to date.
            uint16_t* seg = window.fine[b];
            // A segment is refreshed only when its bin holds the median. If it is more than a
            // window width behind, adding up all 2r + 1 columns is cheaper; otherwise the missed
            // steps are replayed. Replaying is possible because the column histograms do not
            // change while a row is filtered.
            if (x - lastUpdate[b] > span) {
                std::memset(seg, 0, sizeof window.fine[b]);
                for (long c = x - r; c <= x + r; ++c) {
                    const uint16_t* f = columns[(size_t)(clampX(c) - x0)].fine[b];
                    for (int i = 0; i < 16; ++i)
                        seg[i] = (uint16_t)(seg[i] + f[i]);
                }
            } else {
                for (long j = lastUpdate[b] + 1; j <= x; ++j) {
                    const uint16_t* fi = columns[(size_t)(clampX(j + r) - x0)].fine[b];
                    const uint16_t* fo = columns[(size_t)(clampX(j - r - 1) - x0)].fine[b];
                    for (int i = 0; i < 16; ++i)
                        seg[i] = (uint16_t)(seg[i] + fi[i] - fo[i]);
                }
            }
            lastUpdate[b] = x;
            int i = 0;
            for (; i < 16; ++i) {
                sum += seg[i];
                if (sum > rank)
                    break;
            }
            if (i == 16)
                i = 15;
            // Coarse bin 7 with fine counter 9 gives the value 7 * 16 + 9 = 121.
            dst[((size_t)y * width + x) * channels + ch] = (uint8_t)(b * 16 + i);
        }

        const long leaving = clampY(y - r);
        for (long c = 0; c < n; ++c)
            RemoveValue(columns[(size_t)c], pixel(x0 + c, leaving));
    }
}
} // namespace

CQV_ImageFilterMedian2::CQV_ImageFilterMedian2() { SetName("Median"); }

CQV_ImageFilter* CQV_ImageFilterMedian2::Clone() const
{
    CQV_ImageFilterMedian2* copy = new CQV_ImageFilterMedian2;
    copy->m_nRadius = m_nRadius;
    return copy;
}

bool CQV_ImageFilterMedian2::ApplyInPlace(CQV_Image* pImage)
{
    if (!pImage || !pImage->GetPixels())
        return false;
    const int bpp = pImage->GetBitsPerPixel();
    if (bpp != 8 && bpp != 24 && bpp != 32)
        return false;
    const long r = m_nRadius;
    const long width = (long)pImage->GetWidth(), height = (long)pImage->GetHeight();
    // 16-bit counters hold windows up to 255 x 255; the window must fit in the image.
    if (r < 0 || r > 127 || width < 2 * r + 1 || height < 2 * r + 1)
        return false;
    if (r == 0)
        return true;
    CQV_Image source;
    if (!source.Copy(*pImage))
        return false;
    const long channels = bpp / 8;

    // The budget holds 963 column histograms, and a stripe spends 2r of them on overlap. For r = 2
    // and a width of 4000 that makes 3996 / 959, rounded up to 5 stripes, of 804 columns each.
    const long M = kStripeBudget / (long)sizeof(Histogram);
    long stripes = 1;
    if (M - 2 * r > 0 && width - 2 * r > 0)
        stripes = std::max(1L, (width - 2 * r + (M - 2 * r) - 1) / (M - 2 * r));
    long stripeWidth = (width + stripes * 2 * r - 2 * r + stripes - 1) / stripes;
    if (stripeWidth < 2 * r + 1)
        stripeWidth = 2 * r + 1;

    for (long start = 0;;) {
        long end = start + stripeWidth;
        // The last stripe takes what is left, also when too few columns would remain.
        const bool last = end >= width || width - end < 2 * r + 1;
        if (last)
            end = width;
        // A stripe can only write columns whose whole window lies inside it, so r columns are left
        // out at each inner edge. At the image's own borders clamping supplies the window and
        // nothing is left out.
        const long ox0 = start == 0 ? 0 : start + r;
        const long ox1 = last ? width : end - r;
        for (long ch = 0; ch < channels; ++ch)
            MedianStripe(source.GetPixels(), pImage->GetPixels(), width, height, channels, ch, r, start, end, ox0,
                         ox1);
        if (last)
            break;
        // Overlapping by 2r makes the next stripe's first output column end - r, just where this
        // one stopped, so no column is missed or written twice.
        start = end - 2 * r;
    }
    return true;
}

// --- median with a shifted window -------------------------------------------

CQV_ImageFilterMedian::CQV_ImageFilterMedian() { SetName("Median"); }

CQV_ImageFilter* CQV_ImageFilterMedian::Clone() const
{
    CQV_ImageFilterMedian* copy = new CQV_ImageFilterMedian;
    copy->m_nRadiusTenths = m_nRadiusTenths;
    return copy;
}

bool CQV_ImageFilterMedian::ApplyInPlace(CQV_Image* pImage)
{
    if (!pImage || !pImage->GetPixels() || pImage->GetBitsPerPixel() != 24)
        return false;
    const long k = QV_GetOptimalKernelWidth1D(m_nRadiusTenths / 10.0, 0.5);
    const long width = (long)pImage->GetWidth(), height = (long)pImage->GetHeight();
    if (k <= 0 || width < k || height < k)
        return false;
    CQV_Image source;
    if (!source.Copy(*pImage))
        return false;
    std::vector<uint8_t> values((size_t)(k * k));
    // With k = 3 this is index 4 of the nine sorted values.
    const size_t middle = (size_t)(k * k / 2);
    for (long y = 0; y < height; ++y) {
        // Near an edge the window is moved inwards instead of repeating border pixels: with height
        // 10 and k = 5, row 9 uses rows 5 to 9.
        const long top = std::min(std::max(y - k / 2, 0L), height - k);
        // The block has four bytes per pixel and k rows of the full width, and is released here
        // after the row is done.
        uint8_t* block = QV_CopyPixelBlock(&source, 0, top, width, k);
        if (!block)
            return false;
        for (long x = 0; x < width; ++x) {
            const long left = std::min(std::max(x - k / 2, 0L), width - k);
            uint8_t* out = pImage->GetPixelPtr(x, y);
            for (int ch = 0; ch < 3; ++ch) {
                size_t n = 0;
                for (long j = 0; j < k; ++j)
                    for (long i = 0; i < k; ++i)
                        values[n++] = block[((size_t)j * width + (size_t)(left + i)) * 4 + ch];
                // The selection reorders values, so the window is gathered again for the next
                // channel.
                std::nth_element(values.begin(), values.begin() + (long)middle, values.end());
                out[ch] = values[middle];
            }
        }
        delete[] block;
    }
    return true;
}

// --- sharpen ------------------------------------------------------------------

CQV_ImageFilterSharpen::CQV_ImageFilterSharpen() { SetName("Sharpen"); }

CQV_ImageFilter* CQV_ImageFilterSharpen::Clone() const { return new CQV_ImageFilterSharpen; }

bool CQV_ImageFilterSharpen::ApplyInPlace(CQV_Image* pImage) { return QV_SharpenImage(pImage); }
