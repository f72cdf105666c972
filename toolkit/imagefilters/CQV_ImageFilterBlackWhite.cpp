/*
 * Turns image regions into black and white by threshold, ordered pattern or error diffusion, and
 * maps colours to the nearest palette entry. In the dither base the setters only store choices;
 * ConvertDithered calls PrepareDither to turn them into a pattern function or a kernel, then sends
 * each region pixel through a 256-entry output table passed in by the derived filter. The
 * black-and-white filter passes a threshold table. The halftone filter does not use that base: it
 * has its own kernel, palette and colour cache, which Apply refreshes before converting.
 */
#include "toolkit/imagefilters/CQV_ImageFilterBlackWhite.h"

#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/imagefilters/QV_ImageFilterUtil_p.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace {

// Rank matrices, rows top to bottom: a cell is set at level k when its rank <= k.
const uint8_t kDot2[] = {1, 4, 2, 3};
const uint8_t kDot3[] = {7, 4, 6, 5, 1, 3, 8, 2, 9};
const uint8_t kDot4[] = {13, 5, 9, 16, 10, 1, 4, 8, 6, 2, 3, 12, 14, 11, 7, 15};
const uint8_t kDot5[] = {24, 19, 11, 15, 23, 16, 8, 4, 7, 18, 12, 5, 1, 3, 10, 20, 9, 2, 6, 14, 25, 17, 13, 21,
    22};
const uint8_t kDot6[] = {34, 29, 25, 21, 17, 33, 18, 14, 9, 5, 13, 32, 22, 6, 1, 4, 12, 28, 26, 10, 2, 3, 8, 24,
    30, 15, 7, 11, 16, 20, 35, 19, 23, 27, 31, 36};
const uint8_t kDot7[] = {46, 38, 30, 26, 34, 42, 49, 43, 23, 14, 10, 18, 22, 41, 35, 19, 7, 2, 6, 17, 33, 27, 11, 3,
    1, 5, 13, 29, 31, 15, 8, 4, 9, 21, 37, 39, 24, 20, 12, 16, 25, 45, 47, 44, 36, 28, 32, 40, 48};
const uint8_t kDot8[] = {61, 53, 45, 37, 41, 49, 57, 64, 58, 34, 25, 17, 21, 29, 33, 56, 50, 30, 13, 9, 5, 16, 28,
    48, 42, 22, 6, 1, 4, 12, 20, 40, 38, 18, 10, 2, 3, 8, 24, 44, 46, 26, 14, 7, 11, 15, 32, 52, 54, 35, 31, 23, 19,
    27, 36, 60, 62, 59, 51, 43, 39, 47, 55, 63};
const uint8_t kBayer2[] = {1, 3, 4, 2};
const uint8_t kBayer3[] = {1, 8, 4, 6, 5, 7, 3, 9, 2};
const uint8_t kBayer4[] = {1, 13, 4, 16, 9, 5, 12, 8, 3, 15, 2, 14, 11, 7, 10, 6};
const uint8_t kBayer5[] = {1, 13, 4, 16, 21, 9, 5, 12, 8, 23, 3, 15, 2, 14, 19, 11, 7, 10, 6, 25, 20, 22, 18, 24,
    17};
const uint8_t kBayer6[] = {1, 16, 7, 19, 5, 24, 12, 8, 15, 11, 30, 28, 6, 18, 2, 17, 26, 33, 14, 10, 13, 9, 32, 21,
    4, 29, 25, 34, 3, 36, 23, 27, 31, 20, 35, 19};
const uint8_t kBayer7[] = {1, 33, 6, 41, 10, 39, 16, 26, 17, 30, 21, 42, 25, 45, 5, 40, 2, 34, 9, 38, 15, 29, 20,
    27, 18, 43, 24, 47, 8, 37, 7, 36, 3, 35, 14, 32, 23, 31, 22, 28, 19, 49, 13, 44, 12, 46, 11, 48, 4};
const uint8_t kBayer8[] = {1, 31, 4, 34, 53, 45, 62, 49, 21, 5, 24, 8, 55, 54, 57, 64, 3, 33, 2, 32, 11, 48, 37,
    47, 23, 7, 22, 6, 27, 14, 62, 60, 50, 56, 10, 36, 9, 35, 17, 40, 41, 63, 26, 13, 25, 12, 30, 20, 52, 44, 51, 58,
    16, 39, 15, 38, 43, 59, 42, 61, 29, 19, 28, 18};
// In the 45 degree tables the lower half repeats the upper half, shifted sideways by half the
// size. Each rank therefore occurs twice, and a level sets two cells at a time.
const uint8_t k45Deg4[] = {8, 4, 1, 7, 3, 6, 5, 2, 1, 7, 8, 4, 5, 2, 3, 6};
const uint8_t k45Deg6[] = {18, 14, 6, 1, 11, 17, 13, 5, 9, 8, 2, 12, 4, 10, 16, 15, 7, 3, 1, 11, 17, 18, 14, 6, 8,
    2, 12, 13, 5, 9, 15, 7, 3, 4, 10, 16};
const uint8_t k45Deg8[] = {32, 28, 20, 8, 1, 15, 25, 31, 27, 19, 7, 12, 11, 2, 16, 26, 18, 6, 13, 23, 22, 10, 3, 17,
    5, 14, 24, 30, 29, 21, 9, 4, 1, 15, 25, 31, 32, 28, 20, 8, 11, 2, 16, 26, 27, 19, 7, 12, 22, 10, 3, 17, 18, 6,
    13, 23, 29, 21, 9, 4, 5, 14, 24, 30};
const uint8_t k45Deg10[] = {50, 46, 38, 26, 10, 1, 19, 33, 43, 49, 45, 37, 25, 9, 15, 14, 2, 20, 34, 44, 36, 24, 8,
    16, 30, 29, 13, 3, 21, 35, 23, 7, 17, 31, 41, 40, 28, 12, 4, 22, 6, 18, 32, 42, 48, 47, 39, 27, 11, 5, 1, 19, 33,
    43, 49, 50, 46, 38, 26, 10, 14, 2, 20, 34, 44, 45, 37, 25, 9, 15, 29, 13, 3, 21, 35, 36, 24, 8, 16, 30, 40, 28,
    12, 4, 22, 23, 7, 17, 31, 41, 47, 39, 27, 11, 5, 6, 18, 32, 42, 48};

// Indexed by matrix size minus 2, so the entries must stay in order of size, from 2 to 8.
const uint8_t* const kDotTables[] = {kDot2, kDot3, kDot4, kDot5, kDot6, kDot7, kDot8};
const uint8_t* const kBayerTables[] = {kBayer2, kBayer3, kBayer4, kBayer5, kBayer6, kBayer7, kBayer8};

// Ranks start at 1, so level 0 sets no cell, and raising the level only adds cells to those
// already set. A cell outside the matrix counts as clear.
int RankPattern(const uint8_t* ranks, long size, int level, int x, int y)
{
    if (ranks == nullptr || x < 0 || y < 0 || x >= size || y >= size)
        return 0;
    return ranks[y * size + x] <= level ? 1 : 0;
}

// Corner family: ranked by x + y, then by decreasing y.
int CornerRank(long size, int x, int y)
{
    // The loop counts the cells on the diagonals before this one; the last term is the place
    // within the diagonal, lowest row first. For size 3 and cell (1, 1), s is 2, the earlier
    // diagonals hold 1 + 2 = 3 cells, and the place is (2 - 1) + 1 = 2, giving rank 5. Cell (2, 2)
    // gets 8 + 0 + 1 = 9, the last rank.
    const long s = x + y;
    long before = 0;
    for (long t = 0; t < s; ++t)
        before += std::min(t, 2 * size - 2 - t) + 1;
    return static_cast<int>(before + (std::min(s, size - 1) - y) + 1);
}

} // namespace

// ---------------------------------------------------------------- dither base

CQV_ImageFilterDitherBase::CQV_ImageFilterDitherBase() = default;

CQV_ImageFilterDitherBase::~CQV_ImageFilterDitherBase()
{
    delete[] m_pErrors;
}

// Works on the prepared m_nPatternSize, not on m_nMatrixSize. Before a successful PrepareDither
// that size is 0, and the answer is 0 for any cell.
int CQV_ImageFilterDitherBase::PatternDot(int level, int x, int y)
{
    if (m_nPatternSize < 2 || m_nPatternSize > 8)
        return 0;
    // The 7 x 7 dot pattern keeps one cell clear at its top levels.
    if (m_nPatternSize == 7 && x == 5 && y == 5 && level >= 28 && level <= 30)
        return 0;
    return RankPattern(kDotTables[m_nPatternSize - 2], m_nPatternSize, level, x, y);
}

int CQV_ImageFilterDitherBase::PatternBayer(int level, int x, int y)
{
    if (m_nPatternSize < 2 || m_nPatternSize > 8)
        return 0;
    return RankPattern(kBayerTables[m_nPatternSize - 2], m_nPatternSize, level, x, y);
}

int CQV_ImageFilterDitherBase::PatternCorner(int level, int x, int y)
{
    if (m_nPatternSize < 2 || m_nPatternSize > 8 || x < 0 || y < 0 || x >= m_nPatternSize || y >= m_nPatternSize)
        return 0;
    return CornerRank(m_nPatternSize, x, y) <= level ? 1 : 0;
}

int CQV_ImageFilterDitherBase::Pattern45Degree(int level, int x, int y)
{
    const uint8_t* table = nullptr;
    switch (m_nPatternSize) {
    case 4: table = k45Deg4; break;
    case 6: table = k45Deg6; break;
    case 8: table = k45Deg8; break;
    case 10: table = k45Deg10; break;
    default: return 0;
    }
    return RankPattern(table, m_nPatternSize, level, x, y);
}

// Method 1 selects an ordered pattern; other methods are passed to the kernel loader. Pattern
// function, level count and pattern size are set together, and only after the size is accepted, so
// they always describe the same matrix. A refused size or pattern number returns early and leaves
// the three as they were.
void CQV_ImageFilterDitherBase::PrepareDither()
{
    if (m_nMethod == 1) {
        const long n = m_nMatrixSize;
        switch (m_nPattern) {
        case 0:
        case 1:
        case 2:
            if (n < 2 || n > 8)
                return;
            m_pfnPattern = m_nPattern == 0 ? &CQV_ImageFilterDitherBase::PatternDot
                : m_nPattern == 1          ? &CQV_ImageFilterDitherBase::PatternBayer
                                           : &CQV_ImageFilterDitherBase::PatternCorner;
            // One level for each number of set cells, from none to all: an 8 x 8 matrix has 65
            // levels.
            m_nLevelCount = n * n + 1;
            m_nPatternSize = n;
            return;
        case 3:
            if (n != 4 && n != 6 && n != 8 && n != 10)
                return;
            m_pfnPattern = &CQV_ImageFilterDitherBase::Pattern45Degree;
            // Cells are set in pairs here, so a 4 x 4 matrix has 8 steps and, with the empty one,
            // 9 levels.
            m_nLevelCount = n * n / 2 + 1;
            m_nPatternSize = n;
            return;
        default: return;
        }
    }
    if (QV_LoadDiffusionKernel(m_nMethod, m_nKernelLeft, m_nKernelRight, m_nKernelDown, m_Weights))
        m_bKernelReady = true;
}

// Converts the region in three stages: check the rectangle and buffers, settle on a usable method,
// then walk the pixels row by row. Coordinates x and y count from the region's corner, so patterns
// and error cells do not depend on where the region lies in the source.
bool CQV_ImageFilterDitherBase::ConvertDithered(const CQV_Image* source, CQV_Image* destination,
    const CQV_Rect<long>* rect, const uint8_t outputTable[256])
{
    QV_FILTER_REGION region;
    if (!QV_GetFilterRegion(source, rect, region) || !QV_DestinationFits(destination, region))
        return false;
    const int sourceBytes = source->GetBitsPerPixel() / 8;
    if (sourceBytes != 1 && sourceBytes != 3 && sourceBytes != 4)
        return true;
    const int destinationBits = destination->GetBitsPerPixel();
    const long width = region.width;
    const long height = region.height;
    if (width == 0 || height == 0)
        return true;

    // Falling back changes this local copy only; the caller's choice in m_nMethod stays for the
    // next conversion.
    int method = m_nMethod;
    if (method == 1 || method == 2 || method == 3 || method == 4)
        PrepareDither();
    // Without a usable pattern or kernel the conversion is left undithered.
    if (method == 1 && (m_pfnPattern == nullptr || m_nPatternSize == 0))
        method = 0;
    if (method < 0 || method > 4 || ((method >= 2) && !m_bKernelReady))
        method = 0;

    // Diffusion needs one error value per region pixel. The trailing parentheses zero the buffer,
    // so the first pixel starts without any carried error; if the memory cannot be had, the
    // conversion stops before writing output.
    if (method >= 2) {
        const uint64_t count = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
        delete[] m_pErrors;
        m_pErrors = new (std::nothrow) float[count]();
        if (m_pErrors == nullptr)
            return false;
    }

    const long rowBytes = source->GetRowBytes();
    const uint8_t* sourcePixels = source->GetPixels();
    uint8_t* out = destination->GetPixels();
    for (long y = 0; y < height; ++y) {
        const uint8_t* p = sourcePixels + (region.top + y) * rowBytes + region.left * sourceBytes;
        for (long x = 0; x < width; ++x, p += sourceBytes) {
            // Grey is the plain average of the three colour bytes, rounded down: 10, 20 and 31
            // give 20. A fourth byte is ignored.
            const int value = sourceBytes == 1 ? p[0] : (p[0] + p[1] + p[2]) / 3;
            uint8_t level = 0;
            if (method == 0) {
                level = outputTable[value];
            } else if (method == 1) {
                // Scales 0..255 to the pattern's levels, rounded to the nearest. With 65 levels,
                // 128 becomes 32.1 + 0.5, cut to 32, so cells ranked 1 to 32 are set; 0 sets none
                // and 255 sets all. The remainders of x and y repeat the matrix across the region.
                const int patternLevel = static_cast<int>(value / 255.0 * (m_nLevelCount - 1) + 0.5);
                const int t = (this->*m_pfnPattern)(patternLevel, static_cast<int>(x % m_nPatternSize),
                                  static_cast<int>(y % m_nPatternSize))
                        == 1
                    ? 255
                    : 0;
                // The pattern yields only 0 or 255, and the table still has the last word: a
                // threshold of 255 turns even set cells black.
                level = outputTable[t];
            } else {
                float* errors = m_pErrors;
                // Adds the error carried here from earlier pixels. The sum is cut to a whole
                // number and clamped, because it serves as an index into the table.
                const float s = static_cast<float>(value) + errors[y * width + x];
                int v = static_cast<int>(s);
                v = std::clamp(v, 0, 255);
                level = outputTable[v];
                // The error is what the output failed to show, measured from the clamped value.
                // With a threshold of 127, a value of 100 goes out as 0 and passes on 100, while
                // 200 goes out as 255 and passes on -55.
                const int e = v - level;
                if (e != 0) {
                    // Weight row 0 begins at the right-hand neighbour, hence d - 1. The rows below
                    // begin at m_nKernelLeft, hence the different index there. Error goes only to
                    // pixels still to be visited, and shares that would fall outside the region
                    // are dropped.
                    for (long d = 1; d <= m_nKernelRight && x + d < width; ++d) {
                        float& cell = errors[y * width + x + d];
                        cell = static_cast<float>(static_cast<double>(cell) + e * m_Weights[0][d - 1]);
                    }
                    for (long r = 1; r <= m_nKernelDown && y + r < height; ++r) {
                        for (long d = m_nKernelLeft; d <= m_nKernelRight; ++d) {
                            if (x + d < 0 || x + d >= width)
                                continue;
                            float& cell = errors[(y + r) * width + x + d];
                            cell = static_cast<float>(
                                static_cast<double>(cell) + e * m_Weights[r][d - m_nKernelLeft]);
                        }
                    }
                }
            }
            // Output is written without gaps from the destination's first byte, whatever the
            // region's place in the source. For 32 bits the fourth byte is set to 255.
            if (destinationBits == 24) {
                out[0] = out[1] = out[2] = level;
                out += 3;
            } else if (destinationBits == 32) {
                out[0] = out[1] = out[2] = level;
                out[3] = 255;
                out += 4;
            } else {
                *out++ = level;
            }
        }
    }
    delete[] m_pErrors;
    m_pErrors = nullptr;
    return true;
}

// ---------------------------------------------------------------- black and white

CQV_ImageFilterBlackWhite::CQV_ImageFilterBlackWhite() : CQV_ImageFilterThreshold(127)
{
    SetName("Black & White");
}

CQV_ImageFilter* CQV_ImageFilterBlackWhite::Clone() const
{
    auto* copy = new CQV_ImageFilterBlackWhite;
    copy->m_nThreshold = m_nThreshold;
    return copy;
}

// The comparison is strict: at the default threshold 127 stays black and 128 turns white. The same
// table serves plain thresholding and both kinds of dithering.
bool CQV_ImageFilterBlackWhite::Apply(const CQV_Image* source, CQV_Image* destination, const CQV_Rect<long>* rect)
{
    uint8_t table[256];
    for (int v = 0; v < 256; ++v)
        table[v] = v > m_nThreshold ? 255 : 0;
    return ConvertDithered(source, destination, rect, table);
}

// ---------------------------------------------------------------- halftone

CQV_ImageFilterHalftone::CQV_ImageFilterHalftone() : CQV_ImageFilterThreshold(100)
{
    SetName("Black & White");
    // Floyd-Steinberg until another kernel is chosen.
    QV_LoadDiffusionKernel(2, m_nKernelLeft, m_nKernelRight, m_nKernelDown, m_Weights);
}

CQV_ImageFilter* CQV_ImageFilterHalftone::Clone() const
{
    auto* copy = new CQV_ImageFilterHalftone;
    copy->m_nThreshold = m_nThreshold;
    return copy;
}

// Compares the three colour bytes by summed squared difference and ignores the top byte:
// differences of 3, 4 and 0 give 25. The set is walked in ascending order and only a smaller
// distance replaces the best, so a tie goes to the lower packed value. With an empty palette the
// colour comes back unchanged. Results are cached, so the cache is valid only for the palette it
// was filled from.
uint32_t CQV_ImageFilterHalftone::FindNearestColor(uint32_t packed)
{
    const auto cached = m_NearestCache.find(packed);
    if (cached != m_NearestCache.end())
        return cached->second;
    uint32_t best = packed;
    long bestDistance = -1;
    for (uint32_t candidate : m_Palette) {
        long distance = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            const long d = static_cast<long>((packed >> shift) & 0xFF) - static_cast<long>((candidate >> shift) & 0xFF);
            distance += d * d;
        }
        if (bestDistance < 0 || distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
            if (distance == 0)
                break;
        }
    }
    m_NearestCache[packed] = best;
    return best;
}

bool CQV_ImageFilterHalftone::Apply(const CQV_Image* source, CQV_Image* destination, const CQV_Rect<long>* rect)
{
    // Mode 0 succeeds without touching the destination; only mode 1 converts.
    if (m_nMode == 0)
        return true;
    if (m_nMode != 1)
        return false;
    // SetKernel only stores a number, so the weights are loaded on each run. Choices 0, 1 and 2
    // become the loader's methods 2, 4 and 3.
    QV_LoadDiffusionKernel(m_nKernel == 0 ? 2 : m_nKernel == 1 ? 4 : m_nKernel == 2 ? 3 : -1, m_nKernelLeft,
        m_nKernelRight, m_nKernelDown, m_Weights);

    QV_FILTER_REGION region;
    if (!QV_GetFilterRegion(source, rect, region) || !QV_DestinationFits(destination, region))
        return false;

    const int sourceBits = source->GetBitsPerPixel();
    const int destinationBits = destination->GetBitsPerPixel();
    const int sourceBytes = sourceBits / 8;
    const long rowBytes = source->GetRowBytes();
    const uint8_t* pixels = source->GetPixels();

    // Both are cleared together, since cached answers from the previous palette would be wrong for
    // the new one. The palette is gathered from the source image as a whole, not just the region,
    // and the set drops repeated colours.
    m_Palette.clear();
    m_NearestCache.clear();
    if (sourceBits == 24 || sourceBits == 32) {
        const uint64_t count = static_cast<uint64_t>(source->GetWidth()) * source->GetHeight();
        const uint8_t* p = pixels;
        for (uint64_t i = 0; i < count; ++i, p += sourceBytes)
            m_Palette.insert(0xFF000000u | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0]);
    }

    const long width = region.width;
    const long height = region.height;
    uint8_t* out = destination->GetPixels();

    if (sourceBits == 24 && destinationBits == 24) {
        // Colour diffusion into a working copy of the region, so the caller's
        // source stays as it was.
        std::vector<int> work(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
        for (long y = 0; y < height; ++y) {
            const uint8_t* p = pixels + (region.top + y) * rowBytes + region.left * 3;
            for (long i = 0; i < width * 3; ++i)
                work[(y * width) * 3 + i] = p[i];
        }
        for (long y = 0; y < height; ++y) {
            for (long x = 0; x < width; ++x) {
                int* cell = &work[(y * width + x) * 3];
                const uint32_t packed = 0xFF000000u | (uint32_t(cell[2]) << 16) | (uint32_t(cell[1]) << 8) | cell[0];
                const uint32_t nearest = FindNearestColor(packed);
                int difference[3];
                for (int c = 0; c < 3; ++c) {
                    const int chosen = static_cast<int>((nearest >> (8 * c)) & 0xFF);
                    *out++ = static_cast<uint8_t>(chosen);
                    difference[c] = cell[c] - chosen;
                }
                // An exact palette match leaves nothing to pass on.
                if (difference[0] == 0 && difference[1] == 0 && difference[2] == 0)
                    continue;
                // Adds a weighted share of the difference to a later cell. The clamp matters
                // because cells are later packed into one byte per channel: 250 plus a share of 20
                // is held at 255, where 270 would spill into the next channel.
                auto spread = [&](long tx, long ty, double weight) {
                    int* target = &work[(ty * width + tx) * 3];
                    for (int c = 0; c < 3; ++c)
                        target[c] = std::clamp(static_cast<int>(target[c] + difference[c] * weight), 0, 255);
                };
                for (long d = 1; d <= m_nKernelRight && x + d < width; ++d)
                    spread(x + d, y, m_Weights[0][d - 1]);
                for (long r = 1; r <= m_nKernelDown && y + r < height; ++r) {
                    for (long d = m_nKernelLeft; d <= m_nKernelRight; ++d) {
                        if (x + d >= 0 && x + d < width)
                            spread(x + d, y + r, m_Weights[r][d - m_nKernelLeft]);
                    }
                }
            }
        }
        return true;
    }

    // Remaining depth pairs get a plain threshold with no diffusion. An unsupported pair returns
    // true and writes no pixels.
    if ((sourceBits != 24 && sourceBits != 32) || (destinationBits != 8 && destinationBits != 24 && destinationBits != 32))
        return true;
    for (long y = 0; y < height; ++y) {
        const uint8_t* p = pixels + (region.top + y) * rowBytes + region.left * sourceBytes;
        for (long x = 0; x < width; ++x, p += sourceBytes) {
            // At the default threshold of 100, an average of 100 goes out black and 101 white.
            const long average = (p[0] + p[1] + p[2]) / 3;
            QV_PutGrey(out, destinationBits, average > m_nThreshold ? 255 : 0);
        }
    }
    return true;
}
