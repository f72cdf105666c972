// Importing the EPS corpus (files of Ghostscript, cairo, matplotlib and by hand) beside
// Ghostscript reading the same files into its bbox device. Both sides count processor
// time of the reading alone: ours around ImportFile, Ghostscript's own usertime around
// running the files (enough times over for its 10 ms ticks), so its start-up is left
// out. Printed are the medians of both and their ratio (below 1: faster than gs).
#include "app/document/CQV_MivoObject.h"
#include "app/files/postscript/CQV_MivoObjectImporterPs.h"
#include "toolkit/core/CQV_Path.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

const std::string kFolder = std::string(MIVORA_SOURCE_DIR) + "/tests/app/files/data/eps/corpus";

std::vector<std::string> CorpusFiles()
{
    std::vector<std::string> files;
    const std::filesystem::path folder(kFolder);
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string ext = entry.path().extension().string();
        if (ext == ".eps" || ext == ".ps")
            files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

double CpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

// Ghostscript's usertime for nRepeats readings of every file, in seconds per reading of
// them all; negative when gs cannot run. The loop is a file of its own: the names are
// too many for the command line.
double GhostscriptSeconds(const std::vector<std::string>& files, const std::string& folder, int nRepeats)
{
    const std::string driver = std::string(P_tmpdir) + "/mivora_eps_bench" + std::to_string(getpid()) + ".ps";
    {
        std::FILE* pFile = std::fopen(driver.c_str(), "wb");
        if (!pFile)
            return -1;
        std::fprintf(pFile, "/t0 usertime def %d { save\n", nRepeats);
        for (const std::string& f : files)
            std::fprintf(pFile, "(%s) run\n", f.c_str());
        std::fprintf(pFile, "restore } repeat usertime t0 sub =\n");
        std::fclose(pFile);
    }
    const std::string command = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox -sOutputFile=/dev/null "
                                "--permit-file-read=" + folder + "/ '" + driver + "' 2>/dev/null";
    std::FILE* pPipe = popen(command.c_str(), "r");
    if (!pPipe) {
        std::remove(driver.c_str());
        return -1;
    }
    long nMilliseconds = -1;
    // Anything the files print comes first: the time is the last word.
    char word[64];
    while (std::fscanf(pPipe, "%63s", word) == 1) {
        char* pEnd = nullptr;
        const long n = std::strtol(word, &pEnd, 10);
        nMilliseconds = *pEnd == '\0' ? n : -1;
    }
    const int nStatus = pclose(pPipe);
    std::remove(driver.c_str());
    if (nStatus != 0 || nMilliseconds < 0)
        return -1;
    return nMilliseconds / 1000.0 / nRepeats;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

void ImportCorpus(benchmark::State& state)
{
    const std::vector<std::string> files = CorpusFiles();
    if (files.empty()) {
        state.SkipWithError("no corpus files");
        return;
    }
    std::vector<double> oursTimes, gsTimes;
    for (auto _ : state) {
        const double fStart = CpuSeconds();
        for (const std::string& f : files) {
            CQV_MivoObjectImporterPs importer;
            std::unique_ptr<CQV_MivoObject> group(importer.ImportFile(CQV_Path(f.c_str()), 0));
            if (!group) {
                state.SkipWithError(("not imported: " + f).c_str());
                return;
            }
        }
        const double fOurs = CpuSeconds() - fStart;
        const double fGs = GhostscriptSeconds(files, kFolder, 10);
        if (fGs < 0) {
            state.SkipWithError("gs did not run (install the ghostscript package)");
            return;
        }
        oursTimes.push_back(fOurs);
        gsTimes.push_back(std::max(fGs, 1e-4));
        state.SetIterationTime(fOurs);
    }
    const double fOurs = Median(oursTimes), fGs = Median(gsTimes);
    state.counters["files"] = double(files.size());
    state.counters["ours_ms"] = fOurs * 1000;
    state.counters["gs_ms"] = fGs * 1000;
    state.counters["ratio"] = fOurs / fGs;
}

} // namespace

BENCHMARK(ImportCorpus)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
