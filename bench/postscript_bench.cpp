// Interpreting a loop program with our PostScript interpreter and with Ghostscript
// (-dNODISPLAY) on the same file, at three sizes. Both sides count processor time of the
// program alone: ours around RunFile, Ghostscript's own usertime around running the file
// (enough times over for its 10 ms ticks), so its start-up is left out. Both must leave
// the same count on the stack before a ratio is printed. Each iteration runs both, one
// after the other, so that both see the same machine load. Printed are the medians,
// their ratio and, at the second and third sizes, each side's growth exponent from the
// first size (1 is linear).
#include "app/files/postscript/CQV_PostscriptVM.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int64_t kSizes[] = {100000, 200000, 400000};

// Five operator executions per turn: for's procedure runs pop, n, add, def and
// the literal name and number are pushed.
std::string Program(int64_t nTurns)
{
    return "/n 0 def 1 1 " + std::to_string(nTurns) + " { pop /n n 1 add def } for n\n";
}

std::string WriteFile(const std::string& name, const std::string& text)
{
    std::string path = std::string(P_tmpdir) + "/" + name + std::to_string(getpid()) + ".ps";
    if (std::FILE* pFile = std::fopen(path.c_str(), "wb")) {
        std::fwrite(text.data(), 1, text.size(), pFile);
        std::fclose(pFile);
    }
    return path;
}

// Ghostscript's usertime for nRepeats runs of the file, in seconds per run, and the count
// the last run left on the stack; negative when gs cannot run.
double GhostscriptSeconds(const std::string& path, int nRepeats, int64_t& nCount)
{
    const std::string command = "gs -q -dNODISPLAY -dSAFER -dBATCH -dNOPAUSE --permit-file-read=" + path +
                                " -c '/t0 usertime def " + std::to_string(nRepeats) + " { (" + path +
                                ") run } repeat usertime t0 sub == ==' 2>/dev/null";
    std::FILE* pPipe = popen(command.c_str(), "r");
    if (!pPipe)
        return -1;
    long nMilliseconds = -1;
    long long nLast = -1;
    if (std::fscanf(pPipe, "%ld %lld", &nMilliseconds, &nLast) != 2)
        nMilliseconds = -1;
    if (pclose(pPipe) != 0 || nMilliseconds < 0)
        return -1;
    nCount = nLast;
    return nMilliseconds / 1000.0 / nRepeats;
}

// Processor time, as usertime measures it: a loaded machine skews neither side.
double CpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// Medians by size, for the growth exponents.
std::map<int64_t, std::pair<double, double>> g_Medians;

void LoopProgram(benchmark::State& state)
{
    const int64_t nTurns = state.range(0);
    const std::string ours = WriteFile("mivora_ps_bench", "%!PS-Adobe-3.0\n%%EndComments\n" + Program(nTurns) + "%%EOF\n");
    // usertime ticks in 10 ms steps: enough runs to make a second of work.
    const int nRepeats = static_cast<int>(std::max<int64_t>(5, 4'000'000 / nTurns));
    std::vector<double> oursTimes, gsTimes;
    for (auto _ : state) {
        CQV_PostscriptVM vm;
        const double fStart = CpuSeconds();
        const bool bOk = vm.RunFile(ours);
        const double fOurs = CpuSeconds() - fStart;
        if (!bOk || vm.m_OperandStack.GetCount() != 1 || vm.m_OperandStack.GetAt(0)->GetInt() != nTurns) {
            state.SkipWithError("wrong result");
            break;
        }
        int64_t nGsCount = -1;
        const double fGs = GhostscriptSeconds(ours, nRepeats, nGsCount);
        if (fGs < 0) {
            state.SkipWithError("gs did not run (install the ghostscript package)");
            break;
        }
        if (nGsCount != nTurns) {
            state.SkipWithError("gs left another count on the stack");
            break;
        }
        oursTimes.push_back(fOurs);
        gsTimes.push_back(std::max(fGs, 1e-4));
        state.SetIterationTime(fOurs);
    }
    std::remove(ours.c_str());
    if (oursTimes.empty())
        return;
    const double fOurs = Median(oursTimes), fGs = Median(gsTimes);
    g_Medians[nTurns] = {fOurs, fGs};
    state.counters["ours_ms"] = fOurs * 1000;
    state.counters["gs_ms"] = fGs * 1000;
    state.counters["ratio"] = fOurs / fGs;
    const int64_t nFirst = kSizes[0];
    if (nTurns > nFirst && g_Medians.count(nFirst)) {
        const double fScale = std::log(static_cast<double>(nTurns) / nFirst);
        state.counters["growth_ours"] = std::log(fOurs / g_Medians[nFirst].first) / fScale;
        state.counters["growth_gs"] = std::log(fGs / g_Medians[nFirst].second) / fScale;
    }
}

} // namespace

BENCHMARK(LoopProgram)
    ->Arg(kSizes[0])
    ->Arg(kSizes[1])
    ->Arg(kSizes[2])
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
