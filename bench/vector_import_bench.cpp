// Importing a large SVG and a large PDF of the same drawing at three sizes, beside an
// independent reader of the same file in the same run: rsvg-convert drawing the SVG
// into a PDF, mutool tracing the PDF's page. Both sides are timed from the outside
// (start-up included for the tools); the counters give each side's time, the ratio
// ours/theirs, and how each side grew from the size before (4 times the paths).
#include <benchmark/benchmark.h>
#include <cairo-pdf.h>
#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/document/CQV_MivoObject.h"
#include "app/files/pdf/CQV_MivoObjectImporterPdf.h"
#include "app/files/svg/CQV_MivoObjectImporterSvg.h"
#include "bench/BenchRatio.h"

namespace {

std::string BenchFile(const char* stem, int paths, const char* ext)
{
    return std::string(P_tmpdir) + "/mivora_" + stem + std::to_string(getpid()) + "_" + std::to_string(paths) + ext;
}

// A grid of filled, stroked paths of lines and curves, some with holes.
std::string WriteSvg(int paths)
{
    const std::string path = BenchFile("vector_bench", paths, ".svg");
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return {};
    std::fputs("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"2000\" height=\"2000\">\n", f);
    for (int i = 0; i < paths; ++i) {
        const double x = (i % 400) * 5.0, y = (i / 400) * 8.0;
        std::fprintf(f,
                     "<path fill=\"#%06X\" stroke=\"black\" stroke-width=\"0.5\" d=\"M %.3f %.3f C %.3f %.3f %.3f "
                     "%.3f %.3f %.3f L %.3f %.3f Z M %.3f %.3f h 1 v 1 h -1 Z\"/>\n",
                     (i * 2654435761u) & 0xFFFFFF, x, y, x + 1.25, y - 2.5, x + 3.75, y - 2.5, x + 5, y, x + 2.5,
                     y + 6, x + 2, y + 1);
    }
    std::fputs("</svg>\n", f);
    std::fclose(f);
    return path;
}

std::string WritePdf(int paths)
{
    const std::string path = BenchFile("vector_bench", paths, ".pdf");
    cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), 2000, 2000);
    cairo_t* cr = cairo_create(surface);
    for (int i = 0; i < paths; ++i) {
        const double x = (i % 400) * 5.0, y = (i / 400) * 8.0;
        cairo_set_source_rgb(cr, (i % 7) / 7.0, (i % 11) / 11.0, (i % 5) / 5.0);
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + 1.25, y - 2.5, x + 3.75, y - 2.5, x + 5, y);
        cairo_line_to(cr, x + 2.5, y + 6);
        cairo_close_path(cr);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_set_line_width(cr, 0.5);
        cairo_stroke(cr);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return path;
}

// Each side's median time at the size before, for the growth counters.
std::map<std::string, std::pair<double, double>> s_Before;

void Report(benchmark::State& state, const BenchRatio& ratio, const char* name)
{
    ratio.Report(state);
    const double ours = state.counters["ours_ms"], theirs = state.counters["theirs_ms"];
    auto it = s_Before.find(name);
    if (it != s_Before.end() && it->second.first > 0 && it->second.second > 0) {
        state.counters["ours_growth"] = ours / it->second.first;
        state.counters["theirs_growth"] = theirs / it->second.second;
    }
    s_Before[name] = {ours, theirs};
}

void SvgImport(benchmark::State& state)
{
    const int paths = static_cast<int>(state.range(0));
    const std::string path = WriteSvg(paths);
    if (path.empty()) {
        state.SkipWithError("cannot write the test file");
        return;
    }
    const std::string drawn = path + ".pdf"; // rsvg-convert writes only to a plain file
    const std::string command = "rsvg-convert -f pdf -o '" + drawn + "' '" + path + "' >/dev/null 2>&1";
    BenchRatio ratio("ours_ms", "theirs_ms");
    for (auto _ : state) {
        ratio.Ours([&] {
            CQV_MivoObjectImporterSvg importer;
            std::unique_ptr<CQV_MivoObject> tree(importer.ImportFile(CQV_Path(path), 0));
            benchmark::DoNotOptimize(tree.get());
        });
        int status = 0;
        ratio.Bare([&] { status = std::system(command.c_str()); });
        if (status != 0) {
            state.SkipWithError("rsvg-convert did not run (install librsvg2-bin)");
            break;
        }
        state.SetIterationTime(ratio.LastOurs());
    }
    Report(state, ratio, "svg");
    std::remove(path.c_str());
    std::remove(drawn.c_str());
}

void PdfImport(benchmark::State& state)
{
    const int paths = static_cast<int>(state.range(0));
    const std::string path = WritePdf(paths);
    const std::string command = "mutool draw -F trace -o /dev/null '" + path + "' >/dev/null 2>&1";
    BenchRatio ratio("ours_ms", "theirs_ms");
    for (auto _ : state) {
        size_t shapes = 0;
        ratio.Ours([&] {
            CQV_MivoObjectImporterPdf importer;
            std::unique_ptr<CQV_MivoObject> group(importer.ImportPage(CQV_Path(path), 0, 0));
            shapes = group ? group->m_Children.size() : 0;
        });
        // One shape per path when cairo writes fill and stroke as one operator, two when not.
        if (shapes < static_cast<size_t>(paths))
            state.SkipWithError("wrong number of shapes");
        int status = 0;
        ratio.Bare([&] { status = std::system(command.c_str()); });
        if (status != 0) {
            state.SkipWithError("mutool did not run (install mupdf-tools)");
            break;
        }
        state.SetIterationTime(ratio.LastOurs());
    }
    Report(state, ratio, "pdf");
    std::remove(path.c_str());
}

} // namespace

BENCHMARK(SvgImport)->Arg(4000)->Arg(16000)->Arg(64000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PdfImport)->Arg(4000)->Arg(16000)->Arg(64000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
