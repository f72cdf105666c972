// Opening a font's glyph list: the shape list reads the font's characters and builds
// the first screen of glyphs, against FreeType walking the same character map and
// loading and walking the outlines of the same glyphs. Over three fonts of 2,300 to
// 5,400 characters, with the growth printed: opening must not grow with the font.
#include <benchmark/benchmark.h>

#include <vector>

#include "app/document/CQV_MivoObjectGlyph.h"
#include "app/document/CQV_MivoShapeList.h"
#include "bench/BenchRatio.h"
#include "bench/FreeTypeOutlinePoints.h"

namespace {

struct ShapeListBenchFont {
    const char* file;
    long characters;
};

const ShapeListBenchFont kShapeListBenchFonts[] = {
    {"/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf", 2327},
    {"/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", 3259},
    {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 5370},
};

// FreeType alone: the character map walked into a list, then the shown characters'
// outlines loaded unscaled and walked into points.
size_t BareOpen(FT_Face face, const std::vector<uint16_t>& shown)
{
    std::vector<uint16_t> codes;
    FT_UInt gi = 0;
    for (FT_ULong c = FT_Get_First_Char(face, &gi); gi != 0; c = FT_Get_Next_Char(face, c, &gi))
        codes.push_back(static_cast<uint16_t>(c));
    const FT_Outline_Funcs funcs = OutlinePointsFuncs();
    std::vector<OutlinePoints> outlines(shown.size());
    for (size_t i = 0; i < shown.size(); ++i)
        if (FT_Load_Glyph(face, FT_Get_Char_Index(face, shown[i]), FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) == 0)
            FT_Outline_Decompose(&face->glyph->outline, &funcs, &outlines[i]);
    return codes.size() + outlines.size();
}

// The characters the list shows on opening.
std::vector<uint16_t> ShownOnOpening(CQV_MivoShapeList& list)
{
    std::vector<uint16_t> shown;
    for (CQV_MivoObject* shape : list.m_Display)
        if (auto* g = dynamic_cast<CQV_MivoObjectGlyph*>(shape))
            shown.push_back(g->m_Character);
    return shown;
}

void BM_OpenGlyphList(benchmark::State& state)
{
    const ShapeListBenchFont& font = kShapeListBenchFonts[state.range(0)];
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    CQV_MivoFontRef ref;
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, font.file, 0, &face) != 0 ||
        !ref.SetFontFile(CQV_Path(font.file))) {
        state.SkipWithError("no font");
        return;
    }
    std::vector<uint16_t> shown;
    {
        // One untimed run of each side first, which also names the glyphs shown.
        CQV_MivoShapeList list;
        list.FillFromFont(ref, nullptr, true);
        shown = ShownOnOpening(list);
        benchmark::DoNotOptimize(BareOpen(face, shown));
    }
    BenchRatio ratio;
    for (auto _ : state) {
        ratio.Ours([&] {
            CQV_MivoShapeList list;
            list.FillFromFont(ref, nullptr, true);
            benchmark::DoNotOptimize(list.GetDisplayItem(static_cast<long>(shown.size()) - 1));
        });
        ratio.Bare([&] { benchmark::DoNotOptimize(BareOpen(face, shown)); });
        state.SetIterationTime(ratio.LastOurs());
    }
    ratio.Report(state, "open", double(font.characters));
    state.counters["shown"] = double(shown.size());
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}
MIVORA_RATIO_BENCHMARK(BM_OpenGlyphList)->Arg(0)->Arg(1)->Arg(2);

}  // namespace
