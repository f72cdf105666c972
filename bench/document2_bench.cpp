// Drawing a 20-layer page of 50,000 objects through the one drawing operation, as
// the mat view does on a repaint: filled and stroked squares, gradient discs and open
// polylines spread over a 12 x 12 inch mat, painted into a 1152 x 1152 image surface.
#include <benchmark/benchmark.h>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"
#include "toolkit/graphics/CQV_MivoGradient.h"

namespace {

constexpr int kLayers = 20;
constexpr int kObjects = 50000;

// doc is declared before page because members are built in declaration order and the page is
// constructed with the address of doc.
struct Design {
    CQV_MivoData doc{nullptr};
    CQV_MivoPage* page;

    Design() : page(new CQV_MivoPage(&doc))
    {
        doc.AddPage(page);
        CQV_MivoGradient gradient;
        std::vector<CQV_MivoObjectGroup*> layers;
        for (int l = 0; l < kLayers; ++l) {
            auto* layer = new CQV_MivoObjectGroup();
            page->AddObject(layer, 1, nullptr);
            layers.push_back(layer);
        }
        for (int i = 0; i < kObjects; ++i) {
            auto* s = new CQV_MivoObjectShape();
            // A grid of 250 columns and 200 rows at a pitch of 4.6 units. The last column starts
            // at 249 * 4.6 = 1145.4 and ends at 1149.4, just inside the 1152-pixel surface.
            const double x = (i % 250) * 4.6, y = ((i / 250) % 250) * 4.6;
            switch (i % 3) {
            case 0:
                s->m_PathList.AddRect(CQV_Rect<double>(x, y, x + 4, y + 4));
                // The unsigned product wraps modulo 2^32, which scatters neighbouring indices over
                // different colours; the mask keeps the low 24 bits.
                s->m_FillColor = CQV_Color(static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFFu);
                break;
            case 1: {
                s->m_PathList.AddCircle(CQV_Rect<double>(x, y, x + 4, y + 4));
                s->m_FillType = 3;
                // The end points are page coordinates, so they are set anew for each disc and run
                // from its left edge to its right edge.
                gradient.SetLinearPoints(x, y, x + 4, y);
                s->SetGradient(&gradient, nullptr);
                break;
            }
            default:
                s->m_PathList.MoveTo(0, x, y);
                s->m_PathList.LineTo(x + 2, y + 4);
                s->m_PathList.LineTo(x + 4, y);
                s->m_PathList.EndPath(0);
                s->m_FillType = 0;
                break;
            }
            // Shapes are dealt out in turn, 2,500 to a layer. As 20 and 3 share no factor, each
            // layer gets all three kinds: layer 0 takes i = 0, 20, 40, which are kinds 0, 2 and 1.
            layers[static_cast<size_t>(i % kLayers)]->AddChild(s);
        }
    }
};

void BM_DrawPage(benchmark::State& state)
{
    // Static, so the page is built once, outside the timed loop, even when the library calls this
    // function several times to settle the iteration count.
    static Design design;
    CQV_MivoGfxContext ctx;
    if (!ctx.Create(1152, 1152, 1)) {
        state.SkipWithError("no surface");
        return;
    }
    for (auto _ : state) {
        ctx.Clear(0xFFFFFF);
        design.page->m_pRoot->Draw(ctx, 0x3 | 0x4, nullptr, nullptr);
        ctx.Flush();
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_DrawPage)->Unit(benchmark::kMillisecond);

void BM_DrawPageCutColours(benchmark::State& state)
{
    static Design design;
    CQV_MivoGfxContext ctx;
    if (!ctx.Create(1152, 1152, 1)) {
        state.SkipWithError("no surface");
        return;
    }
    for (auto _ : state) {
        ctx.Clear(0xFFFFFF);
        // The flags differ from those of BM_DrawPage by 0x2000 alone, so the gap between the two
        // timings is the cost of that bit.
        design.page->m_pRoot->Draw(ctx, 0x3 | 0x4 | 0x2000, nullptr, nullptr);
        ctx.Flush();
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_DrawPageCutColours)->Unit(benchmark::kMillisecond);

} // namespace
