// Alpha step line: exact pixel-area steps of edge pieces, summed left to right when painted.
#include "app/geometry/AlphaLigne.h"

#include "app/geometry/RasterSupport_p.h"
#include "app/geometry/SpanPainters.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

AlphaLigne::AlphaLigne(int lo, int hi)
{
    // An empty or reversed range is widened to one pixel, so lo 5 and hi 5 give max 6. The length
    // is then measured in long long, because the difference of two far-apart ints could overflow.
    min = lo;
    max = hi > lo ? hi : lo + 1;
    m_valid = static_cast<long long>(max) - min <= kMaxRange;
    before = AlphaStep{min - 1, 0.0};
    after = AlphaStep{max + 1, 0.0};
    // Touched bounds start reversed, so a row without edges fails the first test in PaintWith and
    // paints nothing.
    touchedMin = max;
    touchedMax = min;
}

AlphaLigne::~AlphaLigne()
{
    std::free(steps);
    stepCount = stepCapacity = 0;
}

// Empties the row but keeps the step array for reuse; the overflow mark stays set too.
void AlphaLigne::Clear()
{
    touchedMin = max;
    touchedMax = min;
    stepCount = 0;
    before = AlphaStep{min - 1, 0.0};
    after = AlphaStep{max + 1, 0.0};
}

void AlphaLigne::PushStep(int x, double delta)
{
    // If growing fails, the step is dropped and Complete() reports false from then on.
    if (stepCount >= stepCapacity && !GrowRasterArray(steps, stepCapacity, 2LL * stepCount + 1)) {
        m_overflow = true;
        return;
    }
    steps[stepCount++] = AlphaStep{x, delta};
}

// Does no capacity check of its own: AddEdge reserves the room first.
void AlphaLigne::Put(int x, double delta)
{
    if (x < min) {
        before.delta += delta;
    } else {
        steps[stepCount++] = AlphaStep{x, delta};
    }
}

// Adds the area under a ramp from startValue to endValue, with startX not right of endX and slope
// the change per pixel. Each case stores differences between neighbouring pixels that add up to d.
int AlphaLigne::AddEdge(double startX, double startValue, double endX, double endValue, double slope)
{
    if (startValue == endValue || !m_valid) {
        return 0;
    }
    const double d = endValue - startValue;
    const double fs = std::floor(startX), fe = std::floor(endX);
    const int i0 = RasterFloor(startX), i1 = RasterFloor(endX);
    // An edge beyond the range adds no step, but a falling one means the coverage before it must
    // be painted up to max.
    if (i0 > max) {
        if (startValue > endValue) {
            touchedMax = max;
        }
        return 0;
    }
    touchedMin = std::max(std::min(touchedMin, i0), min);
    touchedMax = std::min(std::max(touchedMax, RasterCeil(endX)), max);
    // Wholly left of the range, so every pixel in it sees the full change.
    if (i1 < min) {
        before.delta += d;
        return 0;
    }
    // At most the first two, the slope steps inside the range and the last two.
    const long long inner = std::max(0LL, static_cast<long long>(std::min(i1 - 1, max - 1)) -
                                              std::max(i0 + 2, min) + 1);
    if (stepCount + inner + 4 > stepCapacity &&
        !GrowRasterArray(steps, stepCapacity, std::max(2LL * stepCount + 1, stepCount + inner + 4))) {
        m_overflow = true;
        return 0;
    }
    const double u = startX - fs;
    const double h = slope / 2;
    // Within one pixel, the mean x decides the share: 2.25 to 2.75 with d 1 gives 0.5 at pixel 2
    // and 0.5 at pixel 3.
    if (i1 == i0) {
        const double a = d * (fs + 1 - (startX + endX) / 2);
        Put(i0, a);
        Put(i0 + 1, d - a);
        return 0;
    }
    // Over two pixels, 0.5 to 1.5 with slope 1 gives steps 0.125, 0.75 and 0.125, so coverage runs
    // 0.125, 0.875, 1.
    if (i1 == i0 + 1) {
        const double a = h * (fe - startX) * (fe - startX);
        const double b = slope - h * ((fe + 1 - endX) * (fe + 1 - endX) + u * u);
        Put(i0, a);
        Put(i1, b);
        Put(i1 + 1, d - a - b);
        return 0;
    }
    const double first = h * (fs + 1 - startX) * (fs + 1 - startX);
    const double second = slope - h * u * u;
    const double last = slope - h * (fe + 1 - endX) * (fe + 1 - endX);
    const double middle = static_cast<double>(i1 - i0 - 2);
    // Taking the last step as the remainder makes the steps total d: 0.5 to 3.5 with slope 1 gives
    // 0.125, 0.875, 1, 0.875, 0.125.
    const double rest = d - first - second - last - middle * slope;
    Put(i0, first);
    Put(i0 + 1, second);
    // Slope steps left of the range fold into before at once; right of it they are dropped.
    const int lo = i0 + 2;
    const int hi = i1 - 1;
    if (lo < min) {
        const int n = std::min(hi, min - 1) - lo + 1;
        if (n > 0) {
            before.delta += n * slope;
        }
    }
    for (int x = std::max(lo, min); x <= hi && x < max; x++) {
        steps[stepCount++] = AlphaStep{x, slope};
    }
    if (i1 <= max) {
        Put(i1, last);
        Put(i1 + 1, rest);
    }
    return 0;
}

// Puts the whole change at startX, splitting it over two pixels: 2.25 with d 1 gives 0.75 at pixel
// 2 and 0.25 at pixel 3. endX only affects the range tests and touched bounds.
int AlphaLigne::AddEdgeAtX(double startX, double startValue, double endX, double endValue)
{
    if (!m_valid) {
        return 0;
    }
    const double d = endValue - startValue;
    const int i0 = RasterFloor(startX), i1 = RasterFloor(endX);
    if (i0 > max) {
        if (startValue > endValue) {
            touchedMax = max;
        }
        return 0;
    }
    if (i1 < min) {
        before.delta += d;
        return 0;
    }
    touchedMin = std::min(touchedMin, i0);
    const int ce = RasterCeil(endX);
    if (ce > touchedMax - 1) {
        touchedMax = ce + 1;
    }
    if (i0 < min) {
        before.delta += d;
        return 0;
    }
    PushStep(i0, (i0 + 1 - startX) * d);
    PushStep(i0 + 1, (startX - i0) * d);
    return 0;
}

int AlphaLigne::CmpStep(const void* a, const void* b)
{
    const int xa = static_cast<const AlphaStep*>(a)->x, xb = static_cast<const AlphaStep*>(b)->x;
    // Comparing instead of subtracting avoids overflow for distant x values.
    return (xa > xb) - (xa < xb);
}

// Must run after the last edge and before Paint, which walks the steps once from left to right.
void AlphaLigne::SortSteps()
{
    if (stepCount > 0) {
        std::qsort(steps, static_cast<size_t>(stepCount), sizeof(AlphaStep), CmpStep);
    }
}

// Keeps a running sum and paints the stretch between steps at that constant coverage: steps (2,
// 0.5), (3, 0.5), (5, -1) paint pixel 2 at 0.5 and pixels 3 and 4 at 1.
template <typename Source> void AlphaLigne::PaintWith(SpanTarget& target, Source& source) const
{
    if (touchedMin >= touchedMax || touchedMin >= target.endPixel || target.firstPixel >= touchedMax) {
        return;
    }
    double sum = before.delta;
    int i = 0;
    // Steps left of the target are still summed, or its first pixel would start with the wrong
    // coverage.
    if (touchedMin < target.firstPixel) {
        while (i < stepCount && steps[i].x < target.firstPixel) {
            sum += steps[i].delta;
            i++;
        }
    }
    const int end = std::min(target.endPixel, touchedMax);
    int x = target.firstPixel;
    for (; i < stepCount; i++) {
        // Steps sharing an x leave no gap between them, so they are all summed before anything is
        // painted there.
        if (sum > 0 && x < steps[i].x) {
            PaintSpan(target, source, x, std::min(steps[i].x, end), sum, sum);
        }
        x = steps[i].x;
        sum += steps[i].delta;
        if (steps[i].x >= end) {
            break;
        }
    }
    if (x < end && sum > 0) {
        PaintSpan(target, source, x, max, sum, sum);
    }
}

void AlphaLigne::Paint(SpanTarget& target, const PaintColor& source) const { PaintWith(target, source); }
void AlphaLigne::Paint(SpanTarget& target, const PaintLinearGradient& source) const { PaintWith(target, source); }
void AlphaLigne::Paint(SpanTarget& target, const PaintRadialGradient& source) const { PaintWith(target, source); }
void AlphaLigne::Paint(SpanTarget& target, PaintCallbacks& source) const { PaintWith(target, source); }

void AlphaLigne::Dump() const
{
    std::printf("%i steps\n", stepCount);
    for (int i = 0; i < stepCount; i++) {
        std::printf("(%i %f) ", steps[i].x, steps[i].delta);
    }
    std::printf("\n");
}
