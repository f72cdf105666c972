// Importing a large EPS file (20,000 painted paths with curves, transforms and saved
// states) with our importer, beside Ghostscript interpreting the same file with
// -dNODISPLAY. Both are timed from the outside on the whole file, start-up
// included; the ratio ours/Ghostscript is printed as a counter.
#include "app/document/CQV_MivoObject.h"
#include "app/files/CQV_MivoObjectImporterPs.h"
#include "bench/BenchRatio.h"
#include "toolkit/core/CQV_Path.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

constexpr int kPaths = 20000;

std::string WriteEps()
{
    std::string text = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 600 800\n%%EndComments\n"
                       "%%BeginProlog\n/box { newpath 0 0 moveto 1 index 0 rlineto 0 exch rlineto neg 0 rlineto "
                       "closepath } bind def\n%%EndProlog\n";
    char line[512];
    for (int i = 0; i < kPaths; ++i) {
        const double x = (i % 100) * 6.0, y = (i / 100) * 4.0;
        std::snprintf(line, sizeof line,
                      "gsave %g %g translate %d rotate %g %g %g setrgbcolor 4 3 box fill grestore\n"
                      "newpath %g %g moveto %g %g %g %g %g %g curveto %g %g lineto closepath 0 setgray stroke\n",
                      x, y, i % 360, (i % 7) / 7.0, (i % 11) / 11.0, (i % 13) / 13.0, x, y, x + 1, y + 3, x + 3,
                      y + 3, x + 4, y, x + 2, y - 1);
        text += line;
    }
    text += "showpage\n%%EOF\n";
    const std::string path = std::string(P_tmpdir) + "/mivora_eps_bench" + std::to_string(getpid()) + ".eps";
    if (std::FILE* pFile = std::fopen(path.c_str(), "wb")) {
        std::fwrite(text.data(), 1, text.size(), pFile);
        std::fclose(pFile);
    }
    return path;
}

void EpsImport(benchmark::State& state)
{
    const std::string path = WriteEps();
    const std::string command = "gs -q -dNODISPLAY -dSAFER -dBATCH -dNOPAUSE '" + path + "' >/dev/null 2>&1";
    BenchRatio ratio("ours_ms", "gs_ms");
    for (auto _ : state) {
        size_t nShapes = 0;
        // The imported drawing is freed outside the timed part: freeing it is not
        // part of importing.
        std::unique_ptr<CQV_MivoObject> group;
        ratio.Ours([&] {
            CQV_MivoObjectImporterPs importer;
            group.reset(importer.ImportFile(CQV_Path(path.c_str()), 0));
            nShapes = group ? group->m_Children.size() : 0;
        });
        group.reset();
        if (nShapes != 2 * kPaths)
            state.SkipWithError("wrong number of shapes");
        bool bGhostscript = true;
        ratio.Bare([&] { bGhostscript = std::system(command.c_str()) == 0; });
        if (!bGhostscript) {
            state.SkipWithError("gs did not run (install the ghostscript package)");
            break;
        }
        state.SetIterationTime(ratio.LastOurs());
    }
    ratio.Report(state);
    std::remove(path.c_str());
}

} // namespace

MIVORA_RATIO_BENCHMARK(EpsImport);
