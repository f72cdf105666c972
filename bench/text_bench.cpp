// Laying out 10,000 characters of DejaVu Sans: building the glyphs into a text and
// taking it down against FreeType's own glyph load and outline walk of the same
// characters (over three lengths, with the growth printed), a full relayout
// with full justification, and typing into a fully justified text against typing into
// a left-justified one. The comparisons print their ratio.
#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <memory>
#include <string>
#include <vector>

#include "app/document/CQV_MivoObjectText.h"
#include "bench/BenchRatio.h"
#include "bench/FreeTypeOutlinePoints.h"

namespace {

constexpr int kChars = 10000;
constexpr int kTyped = 1000;
constexpr int kLineLength = 80;
const char* const kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

CQV_MivoFontRef& Font()
{
    static CQV_MivoFontRef* f = [] {
        auto* r = new CQV_MivoFontRef();
        r->SetFontFile(CQV_Path(kFontFile));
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
std::unique_ptr<CQV_MivoObjectGroupText> MakeText(int count = kChars)
{
    auto text = std::make_unique<CQV_MivoObjectGroupText>();
    double x = 0;
    int64_t line = 1;
    for (int i = 0; i < count; ++i) {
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

// FreeType alone: each character's glyph loaded unscaled and its outline walked into
// a list of points. Answers the number of contours walked. A line end is left out, as
// the text keeps it with no outline.
int64_t BareLayout(FT_Face face, int count)
{
    const FT_Outline_Funcs funcs = OutlinePointsFuncs();
    std::vector<OutlinePoints> glyphs(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        if (CharAt(i) == 10)
            continue;
        if (FT_Load_Glyph(face, FT_Get_Char_Index(face, CharAt(i)), FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) == 0)
            FT_Outline_Decompose(&face->glyph->outline, &funcs, &glyphs[static_cast<size_t>(i)]);
    }
    int64_t contours = 0;
    for (const OutlinePoints& g : glyphs)
        contours += g.contours;
    return contours;
}

// Both sides keep what they built until their timing ends and then let it go: the
// text is taken down inside its timing as the points are freed inside FreeType's.
void BM_BuildGlyphs(benchmark::State& state)
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, kFontFile, 0, &face) != 0) {
        state.SkipWithError("no font");
        return;
    }
    Font();
    const int count = static_cast<int>(state.range(0));
    // One untimed run of each side first: the first size otherwise paid for FreeType's
    // and the allocator's warming up on the bare side alone. It also shows that both
    // sides built the same outlines, contour for contour.
    const int64_t ourContours = MakeText(count)->CountSubPaths(true);
    if (!BenchRatio::SameResult(state, "contours", double(ourContours), double(BareLayout(face, count)))) {
        FT_Done_Face(face);
        FT_Done_FreeType(library);
        return;
    }
    BenchRatio ratio;
    for (auto _ : state) {
        ratio.Ours([&] {
            std::unique_ptr<CQV_MivoObjectGroupText> text = MakeText(count);
            benchmark::DoNotOptimize(text->GetGlyphCount());
        });
        ratio.Bare([&] { benchmark::DoNotOptimize(BareLayout(face, count)); });
        state.SetIterationTime(ratio.LastOurs());
    }
    ratio.Report(state, "glyphs", double(count));
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}
MIVORA_RATIO_BENCHMARK(BM_BuildGlyphs)->Arg(2500)->Arg(5000)->Arg(kChars);

void BM_FullJustifyTenThousandGlyphs(benchmark::State& state)
{
    auto text = MakeText();
    QV_TEXT_JUSTIFICATION o;
    o.nChoice1 = static_cast<int32_t>(state.range(0));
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

// Types the characters one at a time at the end of a text, as the text tool does.
void Type(int justification)
{
    CQV_MivoObjectGroupText text;
    text.SetJustification(justification);
    for (int i = 0; i < kTyped; ++i)
        text.AddGlyph(Build(CharAt(i)), nullptr);
    benchmark::DoNotOptimize(text.GetGlyphCount());
}

void BM_TypeIntoJustifiedText(benchmark::State& state)
{
    Font();
    BenchRatio ratio("justified_ms", "left_ms");
    for (auto _ : state) {
        ratio.Ours([] { Type(3); });
        ratio.Bare([] { Type(0); });
        state.SetIterationTime(ratio.LastOurs());
    }
    ratio.Report(state);
}
MIVORA_RATIO_BENCHMARK(BM_TypeIntoJustifiedText);

}  // namespace
