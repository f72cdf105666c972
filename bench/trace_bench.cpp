// Tracing a picture of 300 overlapping discs at three sizes, beside the potrace library
// tracing the same bitmap in the same run with the same settings (speckles of 2 pixels
// left out, corner threshold 1, curves joined within 0.2). Both sides must find the same
// number of outlines enclosing the same area (to a part in a thousand) before the ratio,
// its growth, the time per megapixel and the number of curve segments are printed.

#include <benchmark/benchmark.h>

#include <cairo.h>
#include <potracelib.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "app/document/CQV_MivoObjectShape.h"
#include "app/trace/CQV_TraceBitmap4.h"
#include "bench/BenchRatio.h"

namespace {

struct DiscPlace {
    double x, y, r;
};

// The same discs at any size: places and radii in parts of the picture's side.
std::vector<DiscPlace> Discs(int count, int size)
{
    std::mt19937 rng(42);
    std::uniform_real_distribution<double> pos(0, 1), rad(20.0 / 3000, 160.0 / 3000);
    std::vector<DiscPlace> out;
    for (int i = 0; i < count; ++i) {
        const double x = pos(rng), y = pos(rng), r = rad(rng);
        out.push_back({x * size, y * size, r * size});
    }
    return out;
}

// Draws the discs (even-odd) into an 8-bit grey picture, 0 ink.
std::vector<uint8_t> DrawDiscs(const std::vector<DiscPlace>& discs, int size)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, size, size);
    cairo_t* cr = cairo_create(surface);
    for (const DiscPlace& d : discs) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, d.x, d.y, d.r, 0, 6.283185307179586);
    }
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    std::vector<uint8_t> px(static_cast<size_t>(size) * size, 255);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (data[y * stride + x] >= 128)
                px[static_cast<size_t>(y) * size + x] = 0;
    cairo_surface_destroy(surface);
    return px;
}

// The same picture as potrace's bitmap of words, one bit a pixel, set for ink.
struct PotraceBitmap {
    std::vector<potrace_word> words;
    potrace_bitmap_t bitmap{};
    PotraceBitmap(const std::vector<uint8_t>& px, int size)
    {
        constexpr int kBits = 8 * sizeof(potrace_word);
        const int dy = (size + kBits - 1) / kBits;
        words.assign(static_cast<size_t>(dy) * size, 0);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if (px[static_cast<size_t>(y) * size + x] < 128)
                    words[static_cast<size_t>(y) * dy + x / kBits] |= potrace_word(1) << (kBits - 1 - x % kBits);
        bitmap = {size, size, dy, words.data()};
    }
};

// The area a closed outline of cubic pieces encloses, by the shoelace over 16 steps a piece.
struct Outline {
    double area = 0;
    CQV_Point<double> last{};
    bool started = false;
    void Point(double x, double y)
    {
        if (started)
            area += (last.x * y - x * last.y) / 2;
        last = {x, y};
        started = true;
    }
    void Cubic(const CQV_Point<double>& p0, const CQV_Point<double>& p1, const CQV_Point<double>& p2,
               const CQV_Point<double>& p3)
    {
        for (int i = 1; i <= 16; ++i) {
            CQV_Point<double> q;
            CQV_MivoSubPath::EvalCubic(q, p0, p1, p2, p3, i / 16.0);
            Point(q.x, q.y);
        }
    }
};

struct Traced {
    size_t outlines = 0;
    int64_t segments = 0;
    double area = 0;  // each outline's enclosed area, added
};

Traced OursTraced(const CQV_MivoObject* shape)
{
    Traced t;
    for (const CQV_MivoSubPath* sub : shape->m_PathList.SubPaths()) {
        const auto& p = sub->m_Points;
        if (p.empty())
            continue;
        Outline o;
        o.Point(p[0]->x, p[0]->y);
        for (size_t i = 1; i < p.size(); ++i) {
            if (p[i]->IsAnchor()) {
                o.Point(p[i]->x, p[i]->y);
            } else if (i + 1 < p.size()) {
                // Two control points, then the piece's end (the start again for a
                // closing piece).
                const CQV_MivoPoint* end = i + 2 < p.size() ? p[i + 2] : p[0];
                o.Cubic({p[i - 1]->x, p[i - 1]->y}, {p[i]->x, p[i]->y}, {p[i + 1]->x, p[i + 1]->y}, {end->x, end->y});
                i += 2;
            }
            ++t.segments;
        }
        o.Point(p[0]->x, p[0]->y);
        t.area += std::fabs(o.area);
        ++t.outlines;
    }
    return t;
}

Traced PotraceTraced(const potrace_state_t* st)
{
    Traced t;
    for (const potrace_path_t* path = st->plist; path; path = path->next) {
        const potrace_curve_t& c = path->curve;
        Outline o;
        const potrace_dpoint_t start = c.c[c.n - 1][2];
        o.Point(start.x, start.y);
        CQV_Point<double> at{start.x, start.y};
        for (int i = 0; i < c.n; ++i) {
            const potrace_dpoint_t* s = c.c[i];
            if (c.tag[i] == POTRACE_CORNER) {
                o.Point(s[1].x, s[1].y);
                o.Point(s[2].x, s[2].y);
                t.segments += 2;
            } else {
                o.Cubic(at, {s[0].x, s[0].y}, {s[1].x, s[1].y}, {s[2].x, s[2].y});
                t.segments += 1;
            }
            at = {s[2].x, s[2].y};
        }
        t.area += std::fabs(o.area);
        ++t.outlines;
    }
    return t;
}

void BM_TraceDiscs(benchmark::State& state)
{
    const int size = static_cast<int>(state.range(0));
    const std::vector<uint8_t> px = DrawDiscs(Discs(300, size), size);
    const PotraceBitmap bits(px, size);
    CQV_TraceBitmapSettings settings;
    settings.rcCrop = CQV_Rect<long>(0, 0, size, size);
    std::unique_ptr<potrace_param_t, void (*)(potrace_param_t*)> param(potrace_param_default(), potrace_param_free);
    param->turdsize = static_cast<int>(settings.nSpeckleSize);
    param->alphamax = settings.fCornerThreshold;
    param->opticurve = settings.bOptimizeCurves ? 1 : 0;
    param->opttolerance = settings.fCurveTolerance;
    BenchRatio ratio("trace_ms", "potrace_ms");
    Traced ours, theirs;
    for (auto _ : state) {
        std::unique_ptr<CQV_MivoObject> shape;
        ratio.Ours([&] {
            CQV_TraceBitmap4 tracer;
            tracer.Trace(px.data(), size, size, 8, size, CQV_Path(), settings);
            shape.reset(tracer.m_pResult);
        });
        potrace_state_t* st = nullptr;
        ratio.Bare([&] { st = potrace_trace(param.get(), &bits.bitmap); });
        if (!st || st->status != POTRACE_STATUS_OK) {
            potrace_state_free(st);
            state.SkipWithError("potrace failed");
            return;
        }
        theirs = PotraceTraced(st);
        potrace_state_free(st);
        if (!shape)
            return BenchRatio::Refused(state);
        ours = OursTraced(shape.get());
        if (!BenchRatio::SameResult(state, "outlines", double(ours.outlines), double(theirs.outlines)) ||
            !BenchRatio::SameResult(state, "area", ours.area, theirs.area, 1e-3))
            return;
        state.SetIterationTime(ratio.LastOurs());
    }
    ratio.Report(state, "trace", double(size) * size);
    const double megapixels = static_cast<double>(size) * size / 1e6;
    state.counters["ms_per_megapixel"] = ratio.MedianOurs() * 1000.0 / megapixels;
    state.counters["segments"] = static_cast<double>(ours.segments);
    state.counters["potrace_segments"] = static_cast<double>(theirs.segments);
    state.counters["outlines"] = static_cast<double>(ours.outlines);
}
MIVORA_RATIO_BENCHMARK(BM_TraceDiscs)->Arg(1500)->Arg(3000)->Arg(6000);

}  // namespace
