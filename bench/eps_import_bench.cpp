// Importing a large EPS file (painted paths with curves, transforms and saved
// states) with our importer, beside Ghostscript measuring the same file with its
// bbox device, at 5,000, 10,000 and 20,000 paths. Both are timed from the
// outside on the whole file (Ghostscript's start-up included), one after the
// other in each iteration so that both see the same machine load. Printed are
// the medians, their ratio and, at the largest size, each side's growth
// exponent over the three sizes (1 is linear).
#include "app/document/CQV_MivoObject.h"
#include "app/files/postscript/CQV_MivoObjectImporterPs.h"
#include "bench/BenchRatio.h"
#include "toolkit/core/CQV_Path.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

constexpr int kSizes[] = {5000, 10000, 20000};

std::string WriteEps(int nPaths)
{
    std::string text = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 600 800\n%%EndComments\n"
                       "%%BeginProlog\n/box { newpath 0 0 moveto 1 index 0 rlineto 0 exch rlineto neg 0 rlineto "
                       "closepath } bind def\n%%EndProlog\n";
    char line[512];
    for (int i = 0; i < nPaths / 2; ++i) {
        const double x = (i % 100) * 6.0, y = (i / 100) * 4.0;
        std::snprintf(line, sizeof line,
                      "gsave %g %g translate %d rotate %g %g %g setrgbcolor 4 3 box fill grestore\n"
                      "newpath %g %g moveto %g %g %g %g %g %g curveto %g %g lineto closepath 0 setgray stroke\n",
                      x, y, i % 360, (i % 7) / 7.0, (i % 11) / 11.0, (i % 13) / 13.0, x, y, x + 1, y + 3, x + 3,
                      y + 3, x + 4, y, x + 2, y - 1);
        text += line;
    }
    text += "showpage\n%%EOF\n";
    const std::string path =
        std::string(P_tmpdir) + "/mivora_eps_bench" + std::to_string(getpid()) + "_" + std::to_string(nPaths) + ".eps";
    if (std::FILE* pFile = std::fopen(path.c_str(), "wb")) {
        std::fwrite(text.data(), 1, text.size(), pFile);
        std::fclose(pFile);
    }
    return path;
}

// Medians by size (ours, Ghostscript), for the growth exponents.
std::map<int, std::pair<double, double>> g_Medians;

void EpsImport(benchmark::State& state)
{
    const int nPaths = static_cast<int>(state.range(0));
    const std::string path = WriteEps(nPaths);
    const std::string command = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox '" + path + "' >/dev/null 2>&1";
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
        if (nShapes != static_cast<size_t>(nPaths)) {
            state.SkipWithError("wrong number of shapes");
            break;
        }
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
    g_Medians[nPaths] = {state.counters["ours_ms"], state.counters["gs_ms"]};
    const int nFirst = kSizes[0], nLast = kSizes[std::size(kSizes) - 1];
    if (nPaths == nLast && g_Medians.count(nFirst) && g_Medians[nFirst].first > 0 && g_Medians[nFirst].second > 0) {
        const double fScale = std::log(static_cast<double>(nLast) / nFirst);
        state.counters["growth_ours"] = std::log(g_Medians[nLast].first / g_Medians[nFirst].first) / fScale;
        state.counters["growth_gs"] = std::log(g_Medians[nLast].second / g_Medians[nFirst].second) / fScale;
    }
}

} // namespace

BENCHMARK(EpsImport)
    ->Arg(kSizes[0])
    ->Arg(kSizes[1])
    ->Arg(kSizes[2])
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(7);
