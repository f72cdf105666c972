// Cropping many paths to a grid of tiles, as the tiled cut job and the tiled exports
// do, beside bare clipper intersections of the same polygons with the same tiles. The
// octagons have straight sides, so neither side fits curves to the pieces. Both must
// leave the same area in the tiles before the ratio of the two and its growth over three
// sizes of the grid are printed.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include <polyclipping/clipper.hpp>

#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/operations/CQV_MivoObjectUtilsCrop.h"
#include "bench/BenchAreas.h"
#include "bench/BenchRatio.h"

namespace {

using namespace ClipperLib;

constexpr double kPitch = 30.0;      // units between path centres
constexpr double kRadius = 20.0;     // neighbours overlap a little
constexpr int kTiles = 4;            // tiles per row and column

std::vector<CQV_Point<double>> Octagon(double cx, double cy)
{
    std::vector<CQV_Point<double>> out;
    for (int k = 0; k < 8; ++k) {
        const double a = 2 * M_PI * (k + 0.5) / 8;
        out.emplace_back(cx + kRadius * std::cos(a), cy + kRadius * std::sin(a));
    }
    return out;
}

struct Tile {
    double l, t, r, b;
};

// The tiles over a grid of paths per row and column.
std::vector<Tile> Tiles(int grid)
{
    const double tile = grid * kPitch / kTiles;
    std::vector<Tile> out;
    for (int i = 0; i < kTiles; ++i)
        for (int j = 0; j < kTiles; ++j)
            out.push_back({j * tile, i * tile, (j + 1) * tile, (i + 1) * tile});
    return out;
}

bool Overlaps(const CQV_Rect<double>& b, const Tile& t)
{
    return !(t.l > b.right || b.left > t.r || t.t > b.bottom || b.top > t.b);
}

void BM_CropPathsToTiles(benchmark::State& state)
{
    const int grid = static_cast<int>(state.range(0));
    auto root = std::make_unique<CQV_MivoObjectRoot>();
    std::vector<CQV_MivoObject*> objects;
    std::vector<Path> bare;
    for (int i = 0; i < grid * grid; ++i) {
        const auto pts = Octagon((i % grid) * kPitch + 15, (i / grid) * kPitch + 15);
        auto* s = new CQV_MivoObjectShape();
        s->m_PathList.MoveTo(2, pts[0].x, pts[0].y);
        Path p;
        for (const auto& q : pts) {
            if (&q != &pts[0])
                s->m_PathList.LineTo(q.x, q.y);
            p.push_back(IntPoint(std::llround(q.x * 100), std::llround(q.y * 100)));
        }
        s->m_PathList.EndPath(1);
        s->RecomputeBounds();
        root->AddChild(s);
        objects.push_back(s);
        bare.push_back(p);
    }
    const std::vector<Tile> tiles = Tiles(grid);
    BenchRatio ratio;
    for (auto _ : state) {
        double ourArea = 0, bareArea = 0;
        ratio.Ours([&] {
            for (const Tile& t : tiles)
                for (CQV_MivoObject* o : objects) {
                    if (!Overlaps(o->m_Bounds, t))
                        continue;
                    CQV_MivoObjectUtilsCrop crop;
                    std::unique_ptr<CQV_MivoObject> r(crop.Crop(o, 1, t.l, t.t, t.r, t.b));
                    ourArea += bench_areas::ObjectArea(r.get());
                }
        });
        ratio.Bare([&] {
            for (const Tile& t : tiles) {
                const Path rect{IntPoint(std::llround(t.l * 100), std::llround(t.t * 100)),
                                IntPoint(std::llround(t.r * 100), std::llround(t.t * 100)),
                                IntPoint(std::llround(t.r * 100), std::llround(t.b * 100)),
                                IntPoint(std::llround(t.l * 100), std::llround(t.b * 100))};
                for (size_t i = 0; i < bare.size(); ++i) {
                    if (!Overlaps(objects[i]->m_Bounds, t))
                        continue;
                    Clipper c;
                    c.AddPath(bare[i], ptSubject, true);
                    c.AddPath(rect, ptClip, true);
                    Paths out;
                    c.Execute(ctIntersection, out, pftEvenOdd, pftEvenOdd);
                    bareArea += bench_areas::PathsArea(out, 100);
                }
            }
        });
        // To a part in five thousand: the bare octagons are rounded to hundredths of a unit,
        // where the crop keeps an octagon wholly inside its tile exactly as it was.
        if (!BenchRatio::SameResult(state, "area cropped", ourArea, bareArea, 2e-4))
            return;
        state.SetIterationTime(ratio.LastOurs());
    }
    ratio.Report(state, "crop", double(grid) * grid);
}
MIVORA_RATIO_BENCHMARK(BM_CropPathsToTiles)->Arg(50)->Arg(71)->Arg(100);

}  // namespace
