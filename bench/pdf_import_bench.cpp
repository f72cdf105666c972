// Importing every page of a multi-page PDF file (8 pages of 2,500 filled and
// stroked paths each, written by cairo) with our importer, beside pdftocairo
// converting the same file to SVG. Both are timed from the outside on the whole
// file, start-up included; the ratio ours/pdftocairo is printed as a counter.
#include "app/document/CQV_MivoObject.h"
#include "app/files/pdf/CQV_MivoObjectImporterPdf.h"
#include "bench/BenchRatio.h"
#include "toolkit/core/CQV_Path.h"

#include <benchmark/benchmark.h>
#include <cairo-pdf.h>
#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

constexpr int kPages = 8;
constexpr int kPathsPerPage = 2500;

std::string WritePdf()
{
    const std::string path = std::string(P_tmpdir) + "/mivora_pdf_bench" + std::to_string(getpid()) + ".pdf";
    cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), 600, 800);
    cairo_t* cr = cairo_create(surface);
    for (int page = 0; page < kPages; ++page) {
        for (int i = 0; i < kPathsPerPage; ++i) {
            const double x = (i % 50) * 12.0, y = (i / 50) * 16.0;
            cairo_set_source_rgb(cr, (i % 7) / 7.0, (i % 11) / 11.0, (page % 3) / 3.0);
            cairo_rectangle(cr, x, y, 8, 6);
            cairo_fill(cr);
            cairo_move_to(cr, x, y + 10);
            cairo_curve_to(cr, x + 2, y + 14, x + 6, y + 14, x + 8, y + 10);
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_stroke(cr);
        }
        cairo_show_page(cr);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return path;
}

void PdfImport(benchmark::State& state)
{
    const std::string path = WritePdf();
    const std::string svg = path + ".svg";
    const std::string command = "pdftocairo -svg '" + path + "' '" + svg + "' >/dev/null 2>&1";
    BenchRatio ratio("ours_ms", "pdftocairo_ms");
    for (auto _ : state) {
        size_t nShapes = 0;
        ratio.Ours([&] {
            CQV_MivoObjectImporterPdf counter;
            const int64_t nPages = counter.CountPages(CQV_Path(path.c_str()));
            for (int64_t i = 0; i < nPages; ++i) {
                CQV_MivoObjectImporterPdf importer;
                std::unique_ptr<CQV_MivoObject> group(importer.ImportPage(CQV_Path(path.c_str()), i, 0));
                nShapes += group ? group->m_Children.size() : 0;
            }
        });
        if (nShapes != static_cast<size_t>(2 * kPages * kPathsPerPage))
            state.SkipWithError("wrong number of shapes");
        bool bPoppler = true;
        ratio.Bare([&] { bPoppler = std::system(command.c_str()) == 0; });
        if (!bPoppler) {
            state.SkipWithError("pdftocairo did not run (install the poppler-utils package)");
            break;
        }
        state.SetIterationTime(ratio.LastOurs());
    }
    ratio.Report(state);
    std::remove(path.c_str());
    std::remove(svg.c_str());
}

// Every clip in one graphics state nests a group in the one before: the bounds
// of such a chain must be brought up to date in time linear in its length. The
// import and its teardown are timed; the growth over the three lengths is printed.
void PdfNestedClips(benchmark::State& state)
{
    std::string content;
    for (int64_t i = 0; i < state.range(0); ++i) {
        const std::string d = std::to_string(i % 400);
        content += d + " " + d + " 300 300 re W n " + d + " " + d + " 5 5 re f\n";
    }
    auto import = [&] {
        CQV_MivoObjectImporterPdf importer;
        std::unique_ptr<CQV_MivoObject> group(importer.ImportContent(content.data(), static_cast<long>(content.size())));
        return group != nullptr;
    };
    // One untimed round first, as for the other benchmarks: every size then runs on a heap
    // that has seen the job once, instead of the smallest paying the first page faults.
    import();
    BenchRatio timing;
    for (auto _ : state) {
        bool imported = false;
        timing.Ours([&] { imported = import(); });
        if (!imported) {
            state.SkipWithError("the content did not import");
            break;
        }
        state.SetIterationTime(timing.LastOurs());
    }
    state.counters["import_ms"] = timing.MedianOurs() * 1000.0;
    BenchRatio::ReportGrowth(state, "nested_clips", double(state.range(0)), timing.MedianOurs());
}

} // namespace

MIVORA_RATIO_BENCHMARK(PdfImport);
BENCHMARK(PdfNestedClips)->Arg(1024)->Arg(4096)->Arg(16384)->UseManualTime()->Iterations(9)->Unit(benchmark::kMillisecond);
