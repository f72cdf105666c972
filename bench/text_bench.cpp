// Laying out 10,000 characters of DejaVu Sans: building the glyphs into a text, and
// a full relayout with full justification.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/document/CQV_MivoObjectText.h"

namespace {

constexpr int kChars = 10000;
constexpr int kLineLength = 80;

CQV_MivoFontRef& Font()
{
    static CQV_MivoFontRef* f = [] {
        auto* r = new CQV_MivoFontRef();
        r->SetFontFile(CQV_Path("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
        return r;
    }();
    return *f;
}

uint16_t CharAt(int i)
{
    if (i % kLineLength == kLineLength - 1)
        return 10;
    static const std::string words = "the quick brown fox jumps over a lazy dog ";
    return static_cast<uint8_t>(words[static_cast<size_t>(i) % words.size()]);
}

CQV_MivoObjectGlyph* Build(uint16_t c)
{
    QV_TEXT_LAYOUT p;
    p.character = c;
    p.font = &Font();
    auto* g = new CQV_MivoObjectGlyph();
    g->BuildOutline(p);
    return g;
}

// Glyphs placed line by line, as a project reader inserts them.
std::unique_ptr<CQV_MivoObjectGroupText> MakeText()
{
    auto text = std::make_unique<CQV_MivoObjectGroupText>();
    double x = 0;
    int64_t line = 1;
    for (int i = 0; i < kChars; ++i) {
        CQV_MivoObjectGlyph* g = Build(CharAt(i));
        g->SetLine(line);
        g->Translate(kMivoXfStore, x, -g->m_Ascent);
        x += g->m_AdvanceWidth;
        text->InsertGlyph(g);
        if (g->IsNewline()) {
            ++line;
            x = 0;
        }
    }
    return text;
}

void BM_BuildTenThousandGlyphs(benchmark::State& state)
{
    for (auto _ : state) {
        auto text = MakeText();
        benchmark::DoNotOptimize(text->GetGlyphCount());
    }
    state.SetItemsProcessed(state.iterations() * kChars);
}
BENCHMARK(BM_BuildTenThousandGlyphs)->Unit(benchmark::kMillisecond);

void BM_FullJustifyTenThousandGlyphs(benchmark::State& state)
{
    auto text = MakeText();
    QV_FULL_JUSTIFY o;
    o.nMethod = static_cast<int>(state.range(0));
    text->SetFullJustifyOptions(o);
    for (auto _ : state) {
        text->m_Justification = 3;
        text->PositionLines(1);
        text->JustifyLines();
        text->TransformGlyphs(text->m_Transform, false);
    }
    state.SetItemsProcessed(state.iterations() * kChars);
}
BENCHMARK(BM_FullJustifyTenThousandGlyphs)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
