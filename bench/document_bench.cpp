// Building and transforming a document of 100,000 path nodes: 2,500 shapes of
// 40 nodes each under one layer.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "app/document/CQV_MivoObjectShape.h"

namespace {

constexpr int kShapes = 2500;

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
            const double x = (i % 50) * 20.0, y = (i / 50) * 20.0;
            CQV_MivoPathList& p = s->m_PathList;
            // Two rounded rectangles (17 nodes each) and a 6-node polyline: 40 nodes.
            p.AddRoundedRect(CQV_Rect<double>(x, y, x + 15, y + 15), 3);
            p.AddRoundedRect(CQV_Rect<double>(x + 3, y + 3, x + 12, y + 12), 2);
            p.MoveTo(0, x + 5, y + 5);
            for (int k = 1; k < 6; ++k)
                p.LineTo(x + 5 + k, y + 5 + (k % 2));
            p.EndPath(0);
            layer.AddChild(s.get());
            shapes.push_back(std::move(s));
        }
    }
    ~Document()
    {
        layer.m_Children.clear();
        root.m_Children.clear();
        for (auto& s : shapes)
            s->m_pParent = nullptr;
        layer.m_pParent = nullptr;
    }
    int64_t Nodes() { return layer.CountPoints(true); }
};

void BM_BuildDocument(benchmark::State& state)
{
    int64_t nodes = 0;
    for (auto _ : state) {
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
        x += 0.001;
        for (auto& s : doc.shapes)
            s->SetPosition(x, 1.0);
        benchmark::DoNotOptimize(doc.layer.m_Bounds);
    }
}
BENCHMARK(BM_MoveEveryShapeInInches)->Unit(benchmark::kMillisecond);

}  // namespace
