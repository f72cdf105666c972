// Importing a large SVG file (100,000 paths, over 10 MB) with our importer and
// converting the same file with rsvg-convert to PDF (parsed and written as paths,
// not rasterised, which our import does not do either) in the same run; the ratio
// ours/rsvg-convert is printed as a counter (goal: 1 or less).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/document/CQV_MivoObject.h"
#include "app/files/svg/CQV_MivoObjectImporterSvg.h"
#include "bench/BenchRatio.h"

namespace {

std::string WriteLargeSvg()
{
    const std::string path = std::string(P_tmpdir) + "/mivora_svg_bench" + std::to_string(getpid()) + ".svg";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return {};
    std::fputs("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"2000\" height=\"2000\">\n", f);
    for (int i = 0; i < 100000; ++i) {
        const double x = (i % 400) * 5.0, y = (i / 400) * 8.0;
        std::fprintf(f,
                     "<path id=\"p%d\" fill=\"#%06X\" stroke=\"black\" stroke-width=\"0.5\" d=\"M %.3f %.3f "
                     "C %.3f %.3f %.3f %.3f %.3f %.3f L %.3f %.3f Q %.3f %.3f %.3f %.3f Z\"/>\n",
                     i, (i * 2654435761u) & 0xFFFFFF, x, y, x + 1.25, y - 2.5, x + 3.75, y - 2.5, x + 5, y, x + 5,
                     y + 4, x + 2.5, y + 7, x, y + 4);
    }
    std::fputs("</svg>\n", f);
    std::fclose(f);
    return path;
}

void SvgImport(benchmark::State& state)
{
    const std::string path = WriteLargeSvg();
    if (path.empty()) {
        state.SkipWithError("cannot write the test file");
        return;
    }
    BenchRatio ratio("ours_ms", "rsvg_ms");
    for (auto _ : state) {
        ratio.Ours([&] {
            CQV_MivoObjectImporterSvg importer;
            std::unique_ptr<CQV_MivoObject> tree(importer.ImportFile(CQV_Path(path), 0));
            benchmark::DoNotOptimize(tree.get());
        });
        const std::string command = "rsvg-convert -f pdf '" + path + "' >/dev/null 2>&1";
        int status = 0;
        ratio.Bare([&] { status = std::system(command.c_str()); });
        if (status != 0) {
            state.SkipWithError("rsvg-convert did not run (install librsvg2-bin)");
            break;
        }
    }
    ratio.Report(state);
    std::remove(path.c_str());
}

} // namespace

BENCHMARK(SvgImport)->Unit(benchmark::kMillisecond)->Iterations(3);
