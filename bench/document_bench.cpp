// Building and transforming a document of 100,000 path nodes: 2,500 shapes of
// 40 nodes each under one layer; and adding 12,500 to 50,000 objects to a page one by
// one beside the bare union of their bounds, which must come out the same.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "bench/BenchRatio.h"

namespace {

constexpr int kShapes = 2500;

// The vector owns the shapes, while root and layer are plain members; the tree links them by raw
// pointers, which the destructor has to undo.
struct Document {
    CQV_MivoObject root;
    CQV_MivoObject layer;
    std::vector<std::unique_ptr<CQV_MivoObjectShape>> shapes;

    Document()
    {
        root.m_Type = kMivoTypeRoot;
        layer.m_Type = kMivoTypeGroup;
        root.AddChild(&layer);
        shapes.reserve(kShapes);
        for (int i = 0; i < kShapes; ++i) {
            auto s = std::make_unique<CQV_MivoObjectShape>();
            // A grid of 50 by 50 at a pitch of 20 units; shapes are 15 wide, so neighbours stay 5
            // apart.
            const double x = (i % 50) * 20.0, y = (i / 50) * 20.0;
            CQV_MivoPathList& p = s->m_PathList;
            // Two rounded rectangles (17 nodes each) and a 6-node polyline: 40 nodes.
            p.AddRoundedRect(CQV_Rect<double>(x, y, x + 15, y + 15), 3);
            p.AddRoundedRect(CQV_Rect<double>(x + 3, y + 3, x + 12, y + 12), 2);
            p.MoveTo(0, x + 5, y + 5);
            for (int k = 1; k < 6; ++k)
                p.LineTo(x + 5 + k, y + 5 + (k % 2));
            p.EndPath(0);
            // The raw pointer is handed over before the move below, which leaves s empty.
            layer.AddChild(s.get());
            shapes.push_back(std::move(s));
        }
    }
    ~Document()
    {
        // Members are destroyed in reverse order, the shapes before the layer that lists them. The
        // child lists are emptied and the parent links cut first, so that no destructor meets a
        // pointer to an object already gone or owned elsewhere.
        layer.m_Children.clear();
        root.m_Children.clear();
        for (auto& s : shapes)
            s->m_pParent = nullptr;
        layer.m_pParent = nullptr;
    }
    // Gives 2,500 * (17 + 17 + 6) = 100,000 for the full document.
    int64_t Nodes() { return layer.CountPoints(true); }
};

void BM_BuildDocument(benchmark::State& state)
{
    int64_t nodes = 0;
    for (auto _ : state) {
        // The document lives inside the loop, so building it, counting its nodes and tearing it
        // down are all timed.
        Document doc;
        nodes = doc.Nodes();
        benchmark::DoNotOptimize(doc.layer.m_Bounds);
    }
    state.counters["nodes"] = static_cast<double>(nodes);
}
BENCHMARK(BM_BuildDocument)->Unit(benchmark::kMillisecond);

void BM_TransformDocument(benchmark::State& state)
{
    Document doc;
    state.counters["nodes"] = static_cast<double>(doc.Nodes());
    for (auto _ : state) {
        for (auto& s : doc.shapes) {
            // The changes pile up from one iteration to the next, as the same document is used
            // throughout. Both calls leave the parent's bounds alone, so the layer is brought up
            // to date once below instead of after each of the 5,000 transforms.
            s->Translate(kMivoXfStore | kMivoXfNoParentBounds, 0.01, 0.02);
            s->Rotate(kMivoXfStore | kMivoXfNoParentBounds, 3, 3);
        }
        doc.layer.UpdateBounds();
        benchmark::DoNotOptimize(doc.layer.m_Bounds);
    }
}
BENCHMARK(BM_TransformDocument)->Unit(benchmark::kMillisecond);

void BM_MoveEveryShapeInInches(benchmark::State& state)
{
    Document doc;
    double x = 0.0;
    for (auto _ : state) {
        // A new x for each pass, so that no pass sets the position the shapes already have.
        x += 0.001;
        for (auto& s : doc.shapes)
            s->SetPosition(x, 1.0);
        benchmark::DoNotOptimize(doc.layer.m_Bounds);
    }
}
BENCHMARK(BM_MoveEveryShapeInInches)->Unit(benchmark::kMillisecond);


// Small rectangles spread over a 12-inch mat (1/96 inch), bounds already computed.
std::vector<CQV_MivoObjectShape*> MakePageObjects(int count)
{
    // The fixed seed gives the same objects on each call with the same count, which keeps the
    // iterations comparable.
    std::mt19937 rng(7);
    // Positions end at 1123.2 and sizes at 28.8, so the far edges stay within 1152 units, the full
    // 12 inches.
    std::uniform_real_distribution<double> pos(0.0, 11.7 * 96), size(0.05 * 96, 0.3 * 96);
    std::vector<CQV_MivoObjectShape*> out;
    out.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        auto* s = new CQV_MivoObjectShape();
        const double x = pos(rng), y = pos(rng);
        // The order in which the two size draws are evaluated is up to the compiler, so either may
        // become the width. Both sides of the benchmark read the finished bounds, so their
        // comparison does not depend on it.
        s->m_PathList.AddRoundedRect(CQV_Rect<double>(x, y, x + size(rng), y + size(rng)), 0);
        s->m_PathList.UpdateBounds();
        s->RecomputeBounds();
        out.push_back(s);
    }
    return out;
}

// The page takes each object through AddObject; the bare side pushes the same
// bounds into a vector and unites them, which is what the page's bounds amount to.
void BM_AddObjectsToPage(benchmark::State& state)
{
    BenchRatio ratio;
    CQV_Rect<double> pageBounds, bareBounds;
    for (auto _ : state) {
        // Each iteration gets new objects and an empty page, since the previous objects already
        // belong to a page. Making them lies outside both timed parts.
        std::vector<CQV_MivoObjectShape*> objects = MakePageObjects(int(state.range(0)));
        auto page = std::make_unique<CQV_MivoPage>(nullptr);
        ratio.Ours([&] {
            for (CQV_MivoObjectShape* o : objects)
                page->AddObject(o, 0, nullptr);
        });
        pageBounds = page->m_pRoot->m_NodeBounds;
        ratio.Bare([&] {
            std::vector<CQV_Rect<double>> rects;
            for (const CQV_MivoObjectShape* o : objects) {
                rects.push_back(o->m_NodeBounds);
                const CQV_Rect<double>& r = rects.back();
                // Starting from the first rectangle drops the union left by the previous
                // iteration, as bareBounds outlives the loop.
                if (rects.size() == 1) {
                    bareBounds = r;
                } else {
                    bareBounds.left = std::min(bareBounds.left, r.left);
                    bareBounds.top = std::min(bareBounds.top, r.top);
                    bareBounds.right = std::max(bareBounds.right, r.right);
                    bareBounds.bottom = std::max(bareBounds.bottom, r.bottom);
                }
            }
            benchmark::DoNotOptimize(rects.data());
        });
        // Only the AddObject loop counts as the iteration's time, not the making of the objects or
        // the bare union.
        state.SetIterationTime(ratio.LastOurs());
        benchmark::DoNotOptimize(pageBounds);
        benchmark::DoNotOptimize(bareBounds);
    }
    state.counters["objects"] = double(state.range(0));
    // The page's bounds must be the bare union, edge by edge.
    if (!BenchRatio::SameResult(state, "left edge", pageBounds.left, bareBounds.left) ||
        !BenchRatio::SameResult(state, "top edge", pageBounds.top, bareBounds.top) ||
        !BenchRatio::SameResult(state, "right edge", pageBounds.right, bareBounds.right) ||
        !BenchRatio::SameResult(state, "bottom edge", pageBounds.bottom, bareBounds.bottom))
        return;
    // Reached only when all four edges agree, so no ratio is reported for differing results.
    ratio.Report(state, "add_objects", double(state.range(0)));
}
// The iteration count is fixed because the library would otherwise choose it from the manual time,
// which leaves out the cost of making the objects.
BENCHMARK(BM_AddObjectsToPage)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Arg(12500)
    ->Arg(25000)
    ->Arg(50000);

}  // namespace
