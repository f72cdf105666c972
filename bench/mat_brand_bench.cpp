// Each brand's mat picture (a 12-inch mat at zoom 1, and a 24-inch one at zoom 2)
// painted by the mat, against bare cairo painting the same frame, cut area, labels,
// cutter-limit rectangle, ticks, numbers, marks and the two rulers into surfaces of the
// same size in the same run; the ratio is printed per painter and its growth with the
// mat's size.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <cstdio>

#include "app/ui/host/CQV_MivoAppSettings.h"
#include "bench/BenchRatio.h"
#include "bench/MatScene.h"

namespace {

using namespace mat_scene;

// The rows of kBrands fill this by position, so the order of the seven colours matters: mat, cut,
// major, ticks, label, numbers, arrow. A row that stops after the seventh leaves karto false.
struct BareBrand {
    // major colours the dashed limit; arrow colours the corner mark and the second feed arrow as
    // well as the first.
    uint32_t mat, cut, major, ticks, label, numbers, arrow;
    bool karto = false;
};

// The frame, cut area, four labels, dashed limit, ticks, numbers, feed arrow and a
// corner mark, with the mat's own geometry rules.
void BareMatPicture(cairo_t* cr, const BareBrand& b, const char* label, double inches, double zoom)
{
    const double P = 96 * zoom, B = std::trunc(40 * zoom), I = std::trunc(12 * zoom);
    const double o = 36, e = 36 + std::trunc(inches * P + 2 * B + 2 * I);
    const double cut = o + B + I, cutEnd = e - B - I;
    SourcePacked(cr, 0xDBF8FF, 1);
    cairo_paint(cr);
    auto round = [&](double l, double t, double r, double bt, double rad, uint32_t c) {
        // Begins with no current point, so the first arc is not joined to an earlier one. The
        // straight sides need no calls: cairo_arc draws a line from the end of the previous arc to
        // its own start.
        cairo_new_sub_path(cr);
        cairo_arc(cr, r - rad, t + rad, rad, -M_PI / 2, 0);
        cairo_arc(cr, r - rad, bt - rad, rad, 0, M_PI / 2);
        cairo_arc(cr, l + rad, bt - rad, rad, M_PI / 2, M_PI);
        cairo_arc(cr, l + rad, t + rad, rad, M_PI, 3 * M_PI / 2);
        cairo_close_path(cr);
        SourcePacked(cr, c, 1);
        cairo_fill(cr);
    };
    // The order makes the rim: a shape one unit larger on each side in colour 0, then the mat
    // colour over it, which leaves one unit showing around the edge.
    round(o - 1, o - 1, e + 1, e + 1, 10, 0);
    round(o, o, e, e, 10, b.mat);
    SourcePacked(cr, b.cut, 1);
    cairo_rectangle(cr, cut, cut, cutEnd - cut, cutEnd - cut);
    cairo_fill(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    // The default brand has an empty label and gets no text here.
    if (*label) {
        cairo_set_font_size(cr, std::trunc(18 * zoom));
        SourcePacked(cr, b.label, 1);
        // The width is needed for the two right-hand labels, which end 3 units inside the mat's
        // edge.
        cairo_text_extents_t ext;
        cairo_text_extents(cr, label, &ext);
        const double top = std::trunc(o - 1 + 16 * zoom), bottom = e + 1 - 4;
        for (const double y : {top, bottom}) {
            cairo_move_to(cr, o + 3, y);
            cairo_show_text(cr, label);
            cairo_move_to(cr, e - 3 - ext.width, y);
            cairo_show_text(cr, label);
        }
    }
    const double dash[2] = {2, 2};
    cairo_set_line_width(cr, 1);
    cairo_set_dash(cr, dash, 2, 0);
    cairo_rectangle(cr, cut, cut, cutEnd - cut, cutEnd - cut);
    SourcePacked(cr, b.major, 1);
    cairo_stroke(cr);
    // The dash belongs to the context and would otherwise carry over to the ticks and, as cr is
    // reused, to later rounds.
    cairo_set_dash(cr, nullptr, 0, 0);
    const double s = P / 4, t = 6 * zoom;
    // Quarter-inch steps without the two ends: at 12 inches and zoom 1, s = 24 and k runs from 1
    // to 47.
    for (long k = 1; k * s < inches * P; ++k) {
        // The half puts a line of width 1 on one pixel column instead of blurring it over two; k =
        // 1 gives 112.5. The mat is square, so the same value serves as the y of the side ticks.
        const double x = std::floor(cut + k * s) + 0.5;
        for (const double y : {o + B + 1, cutEnd + 2})
            cairo_move_to(cr, x, y), cairo_line_to(cr, x, y + t);
        for (const double xx : {o + B + 1, cutEnd + 2})
            cairo_move_to(cr, xx, x), cairo_line_to(cr, xx + t, x);
    }
    // All four rows of ticks have gathered in one path and are stroked once.
    SourcePacked(cr, b.ticks, 1);
    cairo_stroke(cr);
    cairo_set_font_size(cr, std::trunc(10 * zoom));
    SourcePacked(cr, b.numbers, 1);
    char text[24];
    // Whole inches between the ends, 1 to 11 on a 12-inch mat, each written on all four sides.
    for (long k = 1; k * P < inches * P; ++k) {
        std::snprintf(text, sizeof(text), "%ld", k);
        cairo_text_extents_t ext;
        cairo_text_extents(cr, text, &ext);
        const double c = cut + k * P;
        // Half the text's width is taken off to centre the number on its inch line.
        cairo_move_to(cr, c - ext.width / 2, std::trunc(o + B - 2 * zoom));
        cairo_show_text(cr, text);
        cairo_move_to(cr, c - ext.width / 2, std::trunc(e - B - 26 * zoom) + B - 3);
        cairo_show_text(cr, text);
        cairo_move_to(cr, o + B - zoom - 10 * zoom - ext.width / 2, c + 5 * zoom);
        cairo_show_text(cr, text);
        cairo_move_to(cr, e - B + 1 + 10 * zoom - ext.width / 2, c + 5 * zoom);
        cairo_show_text(cr, text);
    }
    // A triangle one inch high in the left border, its tip to the left: at 12 inches and zoom 1
    // its corners are (64, 616), (64, 712) and (48, 664).
    const double mid = (o + e) / 2, ax = o + B / 2;
    cairo_move_to(cr, ax + 8 * zoom, mid - P / 2);
    cairo_line_to(cr, ax + 8 * zoom, mid + P / 2);
    cairo_line_to(cr, ax - 8 * zoom, mid);
    cairo_close_path(cr);
    // The corner mark is a second closed shape in the same path, so one fill paints both.
    cairo_move_to(cr, cutEnd, cutEnd);
    cairo_line_to(cr, cutEnd - 15 * zoom, cutEnd);
    cairo_line_to(cr, cutEnd, cutEnd - 15 * zoom);
    cairo_close_path(cr);
    SourcePacked(cr, b.arrow, 1);
    cairo_fill(cr);
    if (b.karto) {
        // The second feed arrow and the frame around the material.
        cairo_move_to(cr, ax + 6 * zoom, mid + P);
        cairo_line_to(cr, ax + 6 * zoom, mid + P + 80 * zoom);
        cairo_line_to(cr, ax - 10 * zoom, mid + P + 40 * zoom);
        cairo_close_path(cr);
        // No source is set here: the arrow colour from the fill above is still in force.
        cairo_fill(cr);
        // The half-unit inset keeps the whole stroke on the outermost pixels inside the cut area.
        cairo_rectangle(cr, cut + 0.5, cut + 0.5, cutEnd - cut - 1, cutEnd - cut - 1);
        SourcePacked(cr, 0, 1);
        cairo_stroke(cr);
    }
    // Finishes any drawing cairo still holds back, so that it counts in the bare time.
    cairo_surface_flush(cairo_get_target(cr));
}

// The two rulers the painters finish with: white strips with ticks and inch numbers.
void BareRulers(cairo_t* horizontal, cairo_t* vertical, double inches, double zoom)
{
    // zero repeats the sum behind cut in BareMatPicture (88 at zoom 1, 140 at zoom 2), so the
    // rulers start where the cut area does. T is the strip's thickness and must match the 20-pixel
    // surfaces made by the benchmark.
    const double P = 96 * zoom, zero = 36 + std::trunc(40 * zoom) + std::trunc(12 * zoom), T = 20;
    for (cairo_t* cr : {horizontal, vertical}) {
        const bool across = cr == horizontal;
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_set_line_width(cr, 1);
        cairo_select_font_face(cr, "", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, 8);
        char text[24];
        // Both ends count here, unlike the mat's own numbers: 0 to 12 gives 13.
        for (long k = 0; k <= long(inches); ++k) {
            std::snprintf(text, sizeof(text), "%ld", k);
            const double c = zero + double(k) * P;
            cairo_move_to(cr, across ? c - 3 : 2, across ? T / 2 : c + 4);
            cairo_show_text(cr, text);
        }
        for (long i = 0; i <= long(inches * 4); ++i) {
            // Whole inches get a tick from 10 to 20, the quarters between them a shorter one from
            // 15 to 20.
            const double at = std::floor(zero + double(i) * P / 4) + 0.5, from = i % 4 ? 15 : T / 2;
            if (across)
                cairo_move_to(cr, at, from), cairo_line_to(cr, at, T);
            else
                cairo_move_to(cr, from, at), cairo_line_to(cr, T, at);
        }
        cairo_stroke(cr);
        cairo_surface_flush(cairo_get_target(cr));
    }
}

// code goes to the document as its mat type; label is both the text painted by the bare side and
// the name in the results.
struct BrandBench {
    int code;
    const char* label;
    BareBrand colours;
};

// A benchmark argument is a row's position here, not its code: argument 1 is code 4.
const BrandBench kBrands[] = {
    {0, "", {0xEADAC3, 0xFFFFFF, 0xC5A272, 0xEADAC3, 0xC5A272, 0xC5A272, 0xC5A272}},
    {4, "Black Cat", {0x1047E8, 0xFBF6F3, 0x765F6D, 0x000078, 0x1033B3, 0x000078, 0x1033B3}},
    {5, "Brother", {0xF8C17A, 0xFBF6F3, 0x765F6D, 0, 0, 0, 0x1E1E1E}},
    {9, "CraftROBO", {0xEADAC3, 0xF1F5F2, 0, 0x787878, 0, 0, 0}},
    {10, "Wendo", {0xEADAC3, 0xFFFFFF, 0xC5A272, 0xEADAC3, 0xC5A272, 0xC5A272, 0xC5A272}},
    {13, "Foison", {0xDDD3BF, 0xFFFFFF, 0x9B7112, 0xD39916, 0x9B7112, 0x9B7112, 0x9B7112}},
    {14, "Gazelle", {0x6142CD, 0xF1F5F2, 0x000078, 0x000078, 0xF1F5F2, 0x000078, 0xF1F5F2}},
    {16, "Graphtec/CraftROBO", {0x646464, 0xFBF6F3, 0, 0x1E1E1E, 0x1E1E1E, 0, 0x1E1E1E}},
    {19, "GCC i-Craft", {0xF8C17A, 0xFBF6F3, 0x765F6D, 0, 0, 0, 0x1E1E1E}},
    {29, "KOALA", {0xDDD3BF, 0xFFFFFF, 0x9B7112, 0xD39916, 0x9B7112, 0x9B7112, 0x9B7112}},
    {33, "MyDigiDi", {0xF0F0F0, 0xFFFFFF, 0x9B7112, 0xD39916, 0x9B7112, 0x9B7112, 0x9B7112}},
    {34, "Pazzles", {0xE6E6E6, 0xFFFFFF, 0xC5A272, 0xDBCF99, 0xDBCF99, 0xDBCF99, 0xDBCF99}},
    {49, "Silhouette", {0xDCDCDC, 0xFFFFFF, 0, 0x505050, 0x505050, 0x505050, 0x505050}},
    {52, "Dovrel karto", {0xE7BB9E, 0xF1F5F2, 0xA4A4A4, 0xA36840, 0xA36840, 0, 0xA36840, true}},
    {53, "Dovrel karto 2", {0xE7BB9E, 0xF1F5F2, 0xA4A4A4, 0xA36840, 0xA36840, 0, 0xA36840, true}},
    {54, "Silver Bullet", {0xC6941B, 0xFBF6F3, 0x765F6D, 0, 0, 0, 0}},
    {58, "USCutter", {0x646464, 0xFBF6F3, 0, 0x1E1E1E, 0x1E1E1E, 0, 0x1E1E1E}},
};

void BM_BrandMatPicture(benchmark::State& state)
{
    const BrandBench& brand = kBrands[state.range(0)];
    const bool large = state.range(1) != 0;
    const double inches = large ? 24.0 : 12.0, zoom = large ? 2.0 : 1.0;
    CQV_MivoAppSettings& settings = Mivo_GetAppSettings();
    // The bare side paints none of these, so they are off to keep the two pictures comparable.
    settings.m_bShowGrid = settings.m_bShowMatCakeCircles = settings.m_bShowMatPrintMargins = false;
    static const std::vector<RedrawShape> one = MakeRedrawPage(1);
    RedrawScene scene(one);
    scene.page->m_pDocument->m_MatTypeCode = brand.code;
    scene.mat->ShowRulers(false, false);
    scene.mat->SetZoom(zoom);
    scene.mat->SetMaterialSize(1, inches, inches);
    scene.mat->SetMatSize(1 | 4, inches, inches);
    CQV_MivoGfxContext& layer = scene.mat->GetMatLayer();
    const long side = kRedrawViewSize;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(side), int(side));
    cairo_t* cr = cairo_create(surface);
    cairo_surface_t* rulerH = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(side), 20);
    cairo_surface_t* rulerV = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 20, int(side));
    cairo_t* crH = cairo_create(rulerH);
    cairo_t* crV = cairo_create(rulerV);
    // cairo_create on a failed surface returns a context in an error state, so this one status
    // covers both cr and its surface.
    if (!layer.IsValid() || cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        state.SkipWithError("no surface");
    } else {
        // The loop sits in an else, not after an early return, so the cleanup below also runs when
        // the benchmark is skipped.
        BenchRatio ratio;
        for (auto _ : state) {
            ratio.Ours([&] {
                scene.mat->DrawBrandMat(layer);
                layer.Flush();
            });
            // Runs in every round next to the mat's own painting, so both sides meet the same
            // conditions.
            ratio.Bare([&] {
                BareMatPicture(cr, brand.colours, brand.label, inches, zoom);
                BareRulers(crH, crV, inches, zoom);
            });
            // Only the mat's own time is handed over as the iteration's time; the bare painting
            // stays out of it.
            state.SetIterationTime(ratio.LastOurs());
            benchmark::ClobberMemory();
        }
        ratio.Report(state);
    }
    state.SetLabel(std::string(*brand.label ? brand.label : "default") + (large ? " 24in@2" : " 12in@1"));
    cairo_destroy(crH);
    cairo_destroy(crV);
    cairo_surface_destroy(rulerH);
    cairo_surface_destroy(rulerV);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

void BrandArgs(benchmark::internal::Benchmark* b)
{
    // The count comes from the table, so a new row is registered without a change here; 17 rows at
    // two sizes make 34 runs.
    for (long i = 0; i < long(sizeof(kBrands) / sizeof(kBrands[0])); ++i)
        for (long large = 0; large < 2; ++large)
            b->Args({i, large});
}

MIVORA_RATIO_BENCHMARK(BM_BrandMatPicture)->Apply(BrandArgs);

} // namespace
