// The picture export of a 12 x 24 inch page of 5,000 shapes with a drop shadow, written
// as PNG at several resolutions, against bare cairo doing the same work in the same
// run: the shadow drawn into a second surface, given its alpha, blurred by three box
// passes, laid under the shapes, and the picture written as PNG. The ratio and its
// growth over the picture's pixel count are printed.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/document/CQV_MivoPage.h"
#include "app/files/export/CQV_MivoImageExport.h"
#include "bench/BenchRatio.h"
#include "bench/EllipseCubics.h"
#include "toolkit/core/CQV_Path.h"

namespace {

constexpr double kMatWidth = 12, kMatHeight = 24;  // inches; the picture is 24 wide
constexpr int kShapes = 5000;

struct Shape {
    std::vector<double> xy;  // start point, then lines, or cubic triples when curves
    bool curves = false;
    double r = 0, g = 0, b = 0;
};

// The generator's seed is fixed, so every resolution exports the same shapes. Odd indexes become
// rectangles and even ones ellipses, half of each.
std::vector<Shape> MakeShapes()
{
    std::mt19937 rng(77);
    // Positions and sizes are inches times 96. The rightmost shape ends at most at (23.5 + 0.4) *
    // 96 = 2294.4 of the picture's 2304 units, so no shape crosses the right edge.
    std::uniform_real_distribution<double> px(0.2 * 96, 23.5 * 96), py(0.2 * 96, 11.5 * 96), size(0.1 * 96, 0.4 * 96),
        unit(0, 1);
    std::vector<Shape> shapes(kShapes);
    for (int i = 0; i < kShapes; ++i) {
        Shape& s = shapes[size_t(i)];
        const double x = px(rng), y = py(rng), w = size(rng), h = size(rng);
        s.r = unit(rng), s.g = unit(rng), s.b = unit(rng);
        if (i % 2) {
            s.xy = {x, y, x + w, y, x + w, y + h, x, y + h};
        } else {
            s.curves = true;
            s.xy = Bench_EllipseCubics(x + w / 2, y + h / 2, w / 2, h / 2);
        }
    }
    return shapes;
}

CQV_MivoObjectShape* ToObject(const Shape& s)
{
    auto* o = new CQV_MivoObjectShape;
    o->m_PathList.MoveTo(0, s.xy[0], s.xy[1]);
    // The first two numbers are the start point. A rectangle's eight values give three lines at i
    // = 2, 4 and 6, and ending the path adds the fourth side. A curved shape must hold 2 + 6k
    // values, or the last step reads past the end.
    for (size_t i = 2; i < s.xy.size();) {
        if (s.curves) {
            o->m_PathList.CurveTo(s.xy[i], s.xy[i + 1], s.xy[i + 2], s.xy[i + 3], s.xy[i + 4], s.xy[i + 5]);
            i += 6;
        } else {
            o->m_PathList.LineTo(s.xy[i], s.xy[i + 1]);
            i += 2;
        }
    }
    o->m_PathList.EndPath(1);
    o->RefreshGeometry(2);
    o->RefreshTransform(0);
    CQV_Color c;
    c.fRed = s.r, c.fGreen = s.g, c.fBlue = s.b, c.fAlpha = 1;
    o->SetFillColor(c);
    o->SetStrokeColor(c);
    return o;
}

// Walks the coordinates just as ToObject does, so both sides draw the same outlines.
void AddPath(cairo_t* cr, const Shape& s)
{
    cairo_move_to(cr, s.xy[0], s.xy[1]);
    for (size_t i = 2; i < s.xy.size();) {
        if (s.curves) {
            cairo_curve_to(cr, s.xy[i], s.xy[i + 1], s.xy[i + 2], s.xy[i + 3], s.xy[i + 4], s.xy[i + 5]);
            i += 6;
        } else {
            cairo_line_to(cr, s.xy[i], s.xy[i + 1]);
            i += 2;
        }
    }
    cairo_close_path(cr);
}

// The same picture with cairo alone (and the export's box passes, which cairo lacks).
void BareExport(const std::vector<Shape>& shapes, double dpi, const CQV_MivoImageExportOptions& o,
                const std::string& file)
{
    // Width comes from the mat's height and height from its width: 100 dpi gives 2400 x 1200
    // pixels.
    const int w = int(kMatHeight * dpi), h = int(kMatWidth * dpi);
    const double s = dpi / 96.0;
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_surface_t* shadow = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(image);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_t* sc = cairo_create(shadow);
    // Scaling comes before the translation so that the offset is in 96ths of an inch: 0.1 inch is
    // 9.6 units, which at 300 dpi (s = 3.125) lands 30 pixels away.
    cairo_scale(sc, s, s);
    cairo_translate(sc, o.fShadowOffsetX * 96, o.fShadowOffsetY * 96);
    cairo_set_source_rgb(sc, 0, 0, 0);
    cairo_set_line_width(sc, 1);
    for (const Shape& shape : shapes) {
        AddPath(sc, shape);
        cairo_fill_preserve(sc);
        cairo_stroke(sc);
    }
    cairo_destroy(sc);
    // Cairo must finish its pending drawing before the pixels are read directly.
    cairo_surface_flush(shadow);
    uint8_t* px = cairo_image_surface_get_data(shadow);
    const long stride = cairo_image_surface_get_stride(shadow);
    const unsigned alpha = unsigned(o.fShadowAlpha * 255);
    // Every touched pixel, antialiased edges included, gets the same alpha: with 127, an edge
    // pixel of 40 also becomes 127. Colours are premultiplied, so they are rescaled with it and
    // capped at the new alpha. Untouched pixels are skipped, which also avoids dividing by zero.
    for (long y = 0; y < h; ++y)
        for (uint8_t *p = px + y * stride, *end = p + 4L * w; p < end; p += 4)
            if (p[3]) {
                for (int c = 0; c < 3; ++c)
                    p[c] = (uint8_t)std::min(alpha, p[c] * alpha / p[3]);
                p[3] = (uint8_t)alpha;
            }
    std::vector<uint8_t> a(px, px + size_t(stride) * size_t(h)), b(a.size());
    // Cairo has no blur: both sides run the same box passes.
    for (int width : QV_GaussBoxSizes(o.fShadowBlur, 3)) {
        // Each round goes from a to b and back, so the result is always in a. A box of width 5 has
        // radius 2.
        QV_BoxBlurPass(a.data(), b.data(), w, h, stride, (width - 1) / 2, false);
        QV_BoxBlurPass(b.data(), a.data(), w, h, stride, (width - 1) / 2, true);
    }
    std::memcpy(px, a.data(), a.size());
    // Tells cairo that the pixels changed behind its back, before the surface is used as a source.
    cairo_surface_mark_dirty(shadow);
    // The shadow is already in picture pixels, so it is painted before cr is scaled; afterwards it
    // would be enlarged a second time.
    cairo_set_source_surface(cr, shadow, 0, 0);
    cairo_paint(cr);
    cairo_scale(cr, s, s);
    cairo_set_line_width(cr, 1);
    for (const Shape& shape : shapes) {
        AddPath(cr, shape);
        cairo_set_source_rgba(cr, shape.r, shape.g, shape.b, g_MivoDimOpacity);
        // The path is kept for the stroke, which then clears it for the next shape.
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, shape.r, shape.g, shape.b);
        cairo_stroke(cr);
    }
    cairo_destroy(cr);
    cairo_surface_write_to_png(image, file.c_str());
    cairo_surface_destroy(shadow);
    cairo_surface_destroy(image);
}

void BM_PngExportWithShadow(benchmark::State& state)
{
    const double dpi = double(state.range(0));
    const std::vector<Shape> shapes = MakeShapes();
    CQV_MivoData document(nullptr);
    auto* page = new CQV_MivoPage(&document);
    document.AddPage(page);
    document.SetMatSize(kMatWidth, kMatHeight);
    for (const Shape& s : shapes)
        page->m_pRoot->AddChild(ToObject(s));
    CQV_MivoImageExportOptions options;
    options.fDpiX = options.fDpiY = dpi;
    options.bDropShadow = true;
    // A writable array, because mkdtemp replaces the X's in place.
    char folder[] = "/tmp/image_export_bench.XXXXXX";
    if (!mkdtemp(folder)) {
        state.SkipWithError("no scratch folder");
        return;
    }
    const std::string ours = std::string(folder) + "/ours.png", bare = std::string(folder) + "/bare.png";
    BenchRatio ratio;
    for (auto _ : state) {
        ratio.Ours([&] {
            // A new exporter each time, so its construction and setup count in the measured time.
            CQV_MivoImageExport e;
            e.Setup(&document, page, options);
            if (!e.SaveToFile(CQV_Path(ours)))
                state.SkipWithError("the export failed");
        });
        ratio.Bare([&] { BareExport(shapes, dpi, options, bare); });
    }
    // Growth is measured over pixels: 100 dpi gives 2,880,000.
    ratio.Report(state, "png export", kMatWidth * kMatHeight * dpi * dpi);
    // Both pictures go first, since rmdir removes only an empty folder.
    std::remove(ours.c_str());
    std::remove(bare.c_str());
    rmdir(folder);
}

}  // namespace

// The argument is the dpi; from 50 to 300 the pixel count grows 36 times.
BENCHMARK(BM_PngExportWithShadow)->Arg(50)->Arg(100)->Arg(200)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(3);
