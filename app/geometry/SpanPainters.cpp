// Span painters: shared clipping and coverage rules, colour per source kind, compositing.
#include "app/geometry/SpanPainters.h"

#include "app/geometry/RasterSupport_p.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <type_traits>

namespace {

// There are 16385 entries, not 16384, so that a squared radius of exactly 1.0 has an entry of its
// own at index 16384.
double g_sqrtTable[16385];
std::once_flag g_tablesOnce;

// Puts a colour on a 0xAARRGGBB pixel whose channels are not premultiplied. An empty pixel, or an
// alpha of 255, takes the new colour and alpha outright. A pixel with any alpha of its own is
// mixed as if opaque and ends at alpha 255.
inline void Composite(uint32_t& pixel, int alpha, int r, int g, int b)
{
    r &= 0xFF;
    g &= 0xFF;
    b &= 0xFF;
    if ((pixel >> 24) == 0 || alpha > 254) {
        pixel = (static_cast<uint32_t>(alpha & 0xFF) << 24) | (static_cast<uint32_t>(r) << 16) |
                (static_cast<uint32_t>(g) << 8) | static_cast<uint32_t>(b);
        return;
    }
    auto mix = [alpha](int old, int fresh) {
        // Adding 128 rounds to the nearest step. For old 200, fresh 100 and alpha 128, num is
        // -12672 and q is -50, giving 150; plain integer division would give -49, so falling
        // channels would round differently from rising ones.
        const int num = (fresh - old) * alpha + 128;
        // Floor division: the difference may be negative.
        const int q = num >= 0 ? num / 256 : -((-num + 255) / 256);
        return old + q;
    };
    const int orr = static_cast<int>((pixel >> 16) & 0xFF), og = static_cast<int>((pixel >> 8) & 0xFF),
              ob = static_cast<int>(pixel & 0xFF);
    pixel = 0xFF000000u | (static_cast<uint32_t>(mix(orr, r) & 0xFF) << 16) |
            (static_cast<uint32_t>(mix(og, g) & 0xFF) << 8) | static_cast<uint32_t>(mix(ob, b) & 0xFF);
}

struct Rgba {
    double a, r, g, b;
};

// Colour between the stops enclosing f, the pair searched from the last one found.
template <typename Gradient> Rgba StopColour(const Gradient& gr, double f, int& pair)
{
    const int n = gr.stopCount;
    if (n <= 0) {
        return {0, 0, 0, 0};
    }
    // With one stop both branches of the choice give index 0, so the pair search below can count
    // on at least two stops.
    if (n == 1 || f <= gr.stops[0].position) {
        const PaintGradientStop& s = gr.stops[f <= gr.stops[0].position ? 0 : n - 1];
        return {s.alpha, s.red, s.green, s.blue};
    }
    if (f >= gr.stops[n - 1].position) {
        const PaintGradientStop& s = gr.stops[n - 1];
        return {s.alpha, s.red, s.green, s.blue};
    }
    // The caller keeps pair from pixel to pixel, and f moves little between neighbours, so the
    // walk is short. It runs in both directions because f can fall as well as rise along a span.
    // The clamp keeps pair + 1 a valid stop.
    pair = std::clamp(pair, 0, n - 2);
    while (pair < n - 2 && f > gr.stops[pair + 1].position) {
        pair++;
    }
    while (pair > 0 && f < gr.stops[pair].position) {
        pair--;
    }
    const PaintGradientStop& lo = gr.stops[pair];
    const PaintGradientStop& hi = gr.stops[pair + 1];
    // The lower stop's inverseSpan must be one over the distance to the next stop. For stops at
    // 0.2 and 0.6 it is 2.5, so f = 0.3 gives K = 0.25.
    const double K = std::clamp((f - lo.position) * lo.inverseSpan, 0.0, 1.0);
    return {(1 - K) * lo.alpha + K * hi.alpha, (1 - K) * lo.red + K * hi.red, (1 - K) * lo.green + K * hi.green,
            (1 - K) * lo.blue + K * hi.blue};
}

double Spread(int spread, double t)
{
    const double fl = std::floor(t);
    if (spread == 2 && std::fmod(std::fabs(fl), 2.0) == 1.0) {
        return fl + 1 - t;
    }
    return t - fl;
}

// The colour of each pixel and its alpha at a coverage: one functor per source kind.
struct SolidKind {
    const PaintColor& s;
    int Alpha(double c) const { return RasterTrunc(c * 255.0 * s.opacity); }
    void Write(uint32_t& pixel, int, int, double c) const { Composite(pixel, Alpha(c), s.red, s.green, s.blue); }
    void Begin(int, int) const {}
    void Next() const {}
};

struct LinearKind {
    const PaintLinearGradient& s;
    // Mutable because Write is const. Each PaintSpan call makes a new functor, so the remembered
    // pair never outlives its span.
    mutable int pair = 0;
    void Begin(int, int) const {}
    void Next() const {}
    void Write(uint32_t& pixel, int x, int y, double c) const
    {
        double t = x * s.xStep + y * s.yStep + s.offset;
        Rgba col;
        if (s.spread == 0) {
            col = StopColour(s, std::clamp(t, 0.0, 1.0), pair);
        } else {
            col = StopColour(s, Spread(s.spread, t), pair);
        }
        Composite(pixel, RasterTrunc(c * col.a), RasterTrunc(col.r), RasterTrunc(col.g), RasterTrunc(col.b));
    }
};

struct RadialKind {
    const PaintRadialGradient& s;
    mutable int pair = 0;
    void Begin(int, int) const {}
    void Next() const {}
    void Write(uint32_t& pixel, int x, int y, double c) const
    {
        const double dx = x - s.centreX, dy = y - s.centreY;
        // The 2x2 matrix maps the offset from the centre so that the gradient's edge becomes the
        // unit circle; r2 is then the squared radius, and 1.0 lies on the edge.
        const double u = dy * s.d + dx * s.c;
        const double v = dy * s.b + dx * s.a;
        const double r2 = u * u + v * v;
        Rgba col;
        if (s.spread == 0 && r2 > 1.0) {
            // The index is held at 0 because the reference is formed before the stop count is
            // tested; without stops the colour is fully transparent.
            const PaintGradientStop& last = s.stops[std::max(s.stopCount - 1, 0)];
            col = s.stopCount > 0 ? Rgba{last.alpha, last.red, last.green, last.blue} : Rgba{0, 0, 0, 0};
        } else {
            // Q counts the whole periods out from the centre. In period 0 the table gives the
            // root: r2 = 0.25 reads entry 4096, which is 0.5.
            const double Q = std::floor(std::sqrt(r2));
            double f;
            if (Q == 0.0) {
                f = RasterSqrtTable(std::clamp(RasterTrunc(r2 * 16384.0), 0, 16384));
            } else if (s.spread == 2 && std::fmod(Q, 2.0) == 1.0) {
                f = ((Q + 1) * (Q + 1) - r2) / (2 * Q + 1);
            } else {
                // Beyond the first period the fraction is linear in r2 between Q² and (Q + 1)²,
                // which lie 2Q + 1 apart, and so only approximates the root. For r2 = 2.25 it
                // gives 0.417 where the true fraction is 0.5.
                f = (r2 - Q * Q) / (2 * Q + 1);
            }
            col = StopColour(s, f, pair);
        }
        Composite(pixel, RasterTrunc(c * col.a), RasterTrunc(col.r), RasterTrunc(col.g), RasterTrunc(col.b));
    }
};

// Holds the source by non-const reference because the callbacks may change its colour during the
// span. The first pixel uses what spanCallback left, and each later one what pixelCallback left
// after the pixel before it.
struct CallbackKind {
    PaintCallbacks& s;
    void Begin(int offset, int) const
    {
        if (s.spanCallback) {
            s.spanCallback(offset, &s);
        }
    }
    void Next() const
    {
        if (s.pixelCallback) {
            s.pixelCallback(&s);
        }
    }
    void Write(uint32_t& pixel, int, int, double c) const
    {
        Composite(pixel, RasterTrunc(c * s.alphaScale), RasterTrunc(s.red), RasterTrunc(s.green),
                  RasterTrunc(s.blue));
    }
};

template <typename Kind>
void PaintWith(SpanTarget& t, const Kind& kind, int start, int end, double sc, double ec, bool solid)
{
    // A NaN coverage would pass through the comparisons and clamps below, so it is refused here.
    if (!t.row || !std::isfinite(sc) || !std::isfinite(ec)) {
        return;
    }
    // Moves start to where the coverage line crosses zero. A span 0 to 10 going from -0.5 to 0.5
    // starts at pixel 5 with coverage 0. Here ec is above zero, so the divisor cannot be zero.
    if (sc < 0) {
        if (ec <= 0) {
            return;
        }
        start += RasterFloor((end - start) * (-sc) / (ec - sc));
        sc = 0;
    }
    if (ec < 0) {
        end = start + RasterTrunc((end - start) * sc / (sc - ec));
        ec = 0;
    }
    // The end coverage is worked out before end moves, since it needs the uncut length: 0 to 10
    // with coverage 0 to 1, cut at pixel 5, ends at 0.5.
    if (end > t.endPixel) {
        if (end > start) {
            ec = sc + (ec - sc) * (t.endPixel - start) / static_cast<double>(end - start);
        }
        end = t.endPixel;
    }
    if (start < t.firstPixel) {
        if (end > start) {
            sc = sc + (ec - sc) * (t.firstPixel - start) / static_cast<double>(end - start);
        }
        start = t.firstPixel;
    }
    if (start >= end) {
        return;
    }
    // Clamped only after clipping; clamping earlier would change the slope from which the cut ends
    // were computed.
    sc = std::clamp(sc, 0.0, 1.0);
    ec = std::clamp(ec, 0.0, 1.0);
    if (sc <= 0 && ec <= 0) {
        return;
    }
    uint32_t* row = t.row - t.firstPixel;
    kind.Begin(start - t.firstPixel, t.rowY);
    const int n = end - start;
    // A change below 0.01 is under three alpha steps across the whole span, so the starting
    // coverage serves for every pixel.
    if (n >= 2 && std::fabs(ec - sc) < 0.01) {
        if constexpr (std::is_same_v<Kind, SolidKind>) {
            if (solid && kind.Alpha(sc) > 254) {
                std::fill(row + start, row + end, kind.s.opaquePixel);
                return;
            }
        }
        for (int x = start; x < end; x++) {
            kind.Write(row[x], x, t.rowY, sc);
            kind.Next();
        }
        return;
    }
    if (n == 1) {
        kind.Write(row[start], start, t.rowY, (sc + ec) / 2);
        return;
    }
    // Coverage is sampled at pixel centres: from 0 to 1 over four pixels it is 0.125, 0.375, 0.625
    // and 0.875.
    const double dc = (ec - sc) / n;
    for (int k = 0; k < n; k++) {
        kind.Write(row[start + k], start + k, t.rowY, sc + (k + 0.5) * dc);
        kind.Next();
    }
}

}  // namespace

void InitRasterTables()
{
    std::call_once(g_tablesOnce, [] {
        for (int i = 0; i <= 16384; i++) {
            g_sqrtTable[i] = std::sqrt(i / 16384.0);
        }
    });
}

double RasterSqrtTable(int i)
{
    // Filling the table here lets a lookup come before any radial span has been painted; after the
    // first time call_once has nothing to do.
    InitRasterTables();
    return g_sqrtTable[std::clamp(i, 0, 16384)];
}

void PaintSpan(SpanTarget& target, const PaintColor& source, int start, int end, double sc, double ec)
{
    // Shortcut for one pixel inside the target, which takes the mean of both coverages. A single
    // pixel outside the target goes on to PaintWith, which clips it away.
    if (end == start + 1 && start >= target.firstPixel && start < target.endPixel && target.row) {
        const double c = std::min((sc + ec) / 2, 1.0);
        const int alpha = RasterTrunc(c * 255.0 * source.opacity);
        if (alpha > 0) {
            Composite(target.row[start - target.firstPixel], alpha, source.red, source.green, source.blue);
        }
        return;
    }
    PaintWith(target, SolidKind{source}, start, end, sc, ec, true);
}

void PaintSpan(SpanTarget& target, const PaintLinearGradient& source, int start, int end, double sc, double ec)
{
    PaintWith(target, LinearKind{source}, start, end, sc, ec, false);
}

void PaintSpan(SpanTarget& target, const PaintRadialGradient& source, int start, int end, double sc, double ec)
{
    InitRasterTables();
    PaintWith(target, RadialKind{source}, start, end, sc, ec, false);
}

void PaintSpan(SpanTarget& target, PaintCallbacks& source, int start, int end, double sc, double ec)
{
    PaintWith(target, CallbackKind{source}, start, end, sc, ec, false);
}
