// Bit-mask line: intervals marked as full and partial sub-samples, most significant bit first.
#include "app/geometry/MaskLigne.h"

#include "app/geometry/RasterSupport_p.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// An empty or reversed range becomes one pixel and an unusable width becomes 0.25, so the
// divisions below are always by a positive, finite number.
MaskLigne::MaskLigne(int lo, int hi, double w)
{
    min = lo;
    max = hi > lo ? hi : lo + 1;
    width = (w > 0.0 && std::isfinite(w)) ? w : 0.25;
    inverseWidth = 1.0 / width;
    const long long range = static_cast<long long>(max) - min;
    const double bits = static_cast<double>(range) * inverseWidth;
    // The negated test refuses an infinite count as well. A range of 1000 pixels at width 0.000001
    // needs about 1e9 sub-samples, over the limit of 536870912.
    if (range > kMaxRange || !(bits < 32.0 * kMaxRange)) {
        // Refused: nothing is allocated and the line stays empty.
        return;
    }
    firstBit = RasterFloor(min / width);
    endBit = RasterCeil(max / width);
    // Rounds up to whole words: 0 to 10 at width 0.25 gives 40 sub-samples, and (40 + 31) / 32 = 2
    // words.
    wordCount = static_cast<int32_t>((static_cast<long long>(endBit) - firstBit + 31) / 32);
    fullBits = static_cast<uint32_t*>(std::calloc(static_cast<size_t>(wordCount) + 1, sizeof(uint32_t)));
    partialBits = static_cast<uint32_t*>(std::calloc(static_cast<size_t>(wordCount) + 1, sizeof(uint32_t)));
    // Valid() looks at fullBits alone, so both sets must go when either allocation fails.
    if (!fullBits || !partialBits) {
        std::free(fullBits);
        std::free(partialBits);
        fullBits = partialBits = nullptr;
        wordCount = 0;
    }
    touchedMin = max;
    touchedMax = min;
}

MaskLigne::~MaskLigne()
{
    std::free(fullBits);
    std::free(partialBits);
}

void MaskLigne::Clear()
{
    touchedMin = max;
    touchedMax = min;
    if (Valid()) {
        std::memset(fullBits, 0, sizeof(uint32_t) * static_cast<size_t>(wordCount));
        std::memset(partialBits, 0, sizeof(uint32_t) * static_cast<size_t>(wordCount));
    }
}

namespace {

// Sets the bits [from, to) (sub-sample numbers from the line's first bit) in on and clears them in off.
void MarkBits(uint32_t* on, uint32_t* off, int from, int to)
{
    if (from >= to) {
        return;
    }
    int k = from;
    while (k < to) {
        const int word = k >> 5;
        const int bit = k & 31;
        if (bit == 0 && to - k >= 32) {
            on[word] = 0xFFFFFFFFu;
            off[word] = 0;
            k += 32;
            continue;
        }
        const int n = std::min(32 - bit, to - k);
        // Sub-sample 0 is the top bit of word 0: from 3 to 6 gives n = 3 and the mask 7 << 26 =
        // 0x1C000000.
        const uint32_t mask = (n == 32 ? 0xFFFFFFFFu : ((1u << n) - 1u) << (32 - bit - n));
        on[word] |= mask;
        off[word] &= ~mask;
        k += n;
    }
}

}  // namespace

void MaskLigne::AddInterval(double startX, double endX, bool full)
{
    if (!(startX < endX) || !Valid()) {
        return;
    }
    // Floored, not truncated toward zero: a start left of zero would otherwise leave its
    // pixel out of the touched range.
    if (static_cast<double>(touchedMin) > startX) {
        touchedMin = RasterFloor(startX);
    }
    const int ce = RasterCeil(endX);
    if (ce > touchedMax) {
        touchedMax = ce;
    }
    const double s = startX * inverseWidth, e = endX * inverseWidth;
    auto place = [&](double v, bool up) {
        const double r = up ? std::ceil(v) : std::floor(v);
        // Clamped while still a double, because converting an out-of-range value to int is
        // undefined.
        const double c = std::clamp(r, static_cast<double>(firstBit), static_cast<double>(endBit));
        return static_cast<int>(c - firstBit);
    };
    // The outward-rounded span turns partial first, then the inward-rounded one turns full; in
    // reverse order the partial pass would clear the full bits. At width 0.25 on a line starting
    // at 0, 1.1 to 2.6 scales to 4.4 and 10.4: samples 4 to 10 become partial, then 5 to 9 full.
    // An interval within one sub-sample has no inner span and stays partial.
    MarkBits(partialBits, fullBits, place(s, false), place(e, true));
    if (full) {
        MarkBits(fullBits, partialBits, place(s, true), place(e, false));
    }
}

void MaskLigne::Dump() const
{
    for (int i = 0; i < wordCount; i++) {
        std::printf(" %.8x", fullBits[i]);
    }
    std::printf("\n");
    for (int i = 0; i < wordCount; i++) {
        std::printf(" %.8x", partialBits[i]);
    }
    std::printf("\n\n");
}
