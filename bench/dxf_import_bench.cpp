// Importing a large DXF drawing (squares of separate lines that the import
// joins, circles, arcs and light polylines with bulges) with our importer,
// beside ezdxf reading the same file and making the path of every entity.
// Both are timed from the outside on the whole file, ezdxf's start-up
// included; both sides must make the same shapes before the ratio ours/ezdxf and
// its growth are printed for three sizes; the time per entity shows how each grows.
#include "app/document/CQV_MivoObject.h"
#include "app/files/dxf/CQV_MivoObjectImporterDxf.h"
#include "bench/BenchRatio.h"
#include "toolkit/core/CQV_Path.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// The drawing, written by ezdxf (R2000): in each cell of a grid a square of
// four separate lines, a circle, an arc and a closed light polyline with a
// bulge; 7 entities a cell. Empty when ezdxf could not write it.
std::string WriteDxf(int cells)
{
    const std::string path =
        std::string(P_tmpdir) + "/mivora_dxf_bench" + std::to_string(getpid()) + "_" + std::to_string(cells) + ".dxf";
    const std::string script =
        "import sys, ezdxf\n"
        "doc = ezdxf.new('R2000')\n"
        "doc.header['$INSUNITS'] = 4\n"
        "msp = doc.modelspace()\n"
        "for i in range(int(sys.argv[2])):\n"
        "    x, y = (i % 200) * 10.0, (i // 200) * 10.0\n"
        "    c = [(x, y), (x + 4, y), (x + 4, y + 4), (x, y + 4)]\n"
        "    for k in range(4):\n"
        "        msp.add_line(c[k], c[(k + 1) % 4])\n"
        "    msp.add_circle((x + 2, y + 2), 1.5)\n"
        "    msp.add_arc((x + 6, y + 6), 2, 15, 260)\n"
        "    msp.add_lwpolyline([(x + 5, y, 0.4), (x + 9, y, 0), (x + 9, y + 3, 0)], format='xyb', close=True)\n"
        "doc.saveas(sys.argv[1])\n";
    const std::string scriptPath = path + ".py";
    if (std::FILE* pFile = std::fopen(scriptPath.c_str(), "wb")) {
        std::fwrite(script.data(), 1, script.size(), pFile);
        std::fclose(pFile);
    }
    const std::string command =
        "/usr/bin/python3 '" + scriptPath + "' '" + path + "' " + std::to_string(cells) + " >/dev/null 2>&1";
    const bool written = std::system(command.c_str()) == 0;
    std::remove(scriptPath.c_str());
    return written ? path : std::string();
}

// Runs ezdxf's count; lines and others stay negative when it did not run.
void ReadEzdxfCounts(const std::string& command, long& lines, long& others)
{
    if (std::FILE* pPipe = popen(command.c_str(), "r")) {
        if (std::fscanf(pPipe, "%ld %ld", &lines, &others) != 2)
            lines = others = -1;
        if (pclose(pPipe) != 0)
            lines = others = -1;
    }
}

void DxfImport(benchmark::State& state)
{
    const int cells = int(state.range(0));
    const std::string path = WriteDxf(cells);
    if (path.empty()) {
        state.SkipWithError("ezdxf could not write the drawing (install the python3-ezdxf package)");
        return;
    }
    struct Removed {
        const std::string& path;
        ~Removed() { std::remove(path.c_str()); }
    } removed{path};
    // ezdxf prints the paths it made of the lines and of the other entities.
    const std::string command = "/usr/bin/python3 -c \"import sys, ezdxf; from ezdxf import path; "
                                "doc = ezdxf.readfile(sys.argv[1]); "
                                "made = [e.dxftype() for e in doc.modelspace() if path.make_path(e) is not None]; "
                                "lines = made.count('LINE'); print(lines, len(made) - lines)\" '" +
                                path + "' 2>/dev/null";
    BenchRatio ratio("ours_ms", "ezdxf_ms");
    for (auto _ : state) {
        size_t nShapes = 0;
        // The imported drawing is freed outside the timed part.
        std::unique_ptr<CQV_MivoObject> tree;
        ratio.Ours([&] {
            CQV_MivoObjectImporterDxf importer;
            tree.reset(importer.ImportFile(CQV_Path(path.c_str()), 0));
            nShapes = tree ? tree->m_Children.size() : 0;
        });
        tree.reset();
        long lines = -1, others = -1;
        ratio.Bare([&] { ReadEzdxfCounts(command, lines, others); });
        if (lines < 0) {
            state.SkipWithError("ezdxf did not read the drawing (install the python3-ezdxf package)");
            return;
        }
        // Each cell's four lines join into one square; every other entity is a shape.
        if (!BenchRatio::SameResult(state, "shapes (ours, then ezdxf's)", double(nShapes), double(others + lines / 4)))
            return;
        state.SetIterationTime(ratio.LastOurs());
    }
    ratio.Report(state, "dxf", cells * 7.0);
    state.counters["entities"] = cells * 7.0;
    state.counters["ours_us_per_entity"] = state.counters["ours_ms"] * 1000.0 / (cells * 7.0);
    state.counters["ezdxf_us_per_entity"] = state.counters["ezdxf_ms"] * 1000.0 / (cells * 7.0);
}

} // namespace

BENCHMARK(DxfImport)->Arg(2000)->Arg(8000)->Arg(32000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
