// Interpreting a loop-heavy program (one million operator executions) with our
// PostScript interpreter and with Ghostscript on the same program. Ghostscript times
// the program itself with usertime (ten runs averaged), so its start-up is left out; the ratio
// ours/Ghostscript is printed as a counter.
#include "app/files/CQV_PostscriptVM.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// 200,000 turns of five operator executions each: for, pop, n, add, def.
const char kProgram[] = "/n 0 def 1 1 200000 { pop /n n 1 add def } for n\n";

std::string WriteFile(const char* pName, const std::string& text)
{
    std::string path = std::string(P_tmpdir) + "/" + pName + std::to_string(getpid()) + ".ps";
    std::FILE* pFile = std::fopen(path.c_str(), "wb");
    if (pFile) {
        std::fwrite(text.data(), 1, text.size(), pFile);
        std::fclose(pFile);
    }
    return path;
}

// Ghostscript's own measure of the program, in seconds; negative when gs cannot run.
double RunGhostscriptSeconds(const std::string& path)
{
    const std::string command = "gs -q -dNODISPLAY -dSAFER -dBATCH -dNOPAUSE " + path + " 2>/dev/null";
    std::FILE* pPipe = popen(command.c_str(), "r");
    if (!pPipe)
        return -1;
    long nMilliseconds = -1;
    if (std::fscanf(pPipe, "%ld", &nMilliseconds) != 1)
        nMilliseconds = -1;
    if (pclose(pPipe) != 0 || nMilliseconds < 0)
        return -1;
    return nMilliseconds / 1000.0;
}

double g_fOurSeconds = 0;

// Processor time, as Ghostscript's usertime measures it: a loaded machine then
// skews neither side.
double CpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

void Mivora(benchmark::State& state)
{
    const std::string path = WriteFile("mivora_ps_bench", "%!PS-Adobe-3.0\n%%EndComments\n" + std::string(kProgram) + "%%EOF\n");
    for (auto _ : state) {
        CQV_PostscriptVM vm;
        const double fStart = CpuSeconds();
        const bool bOk = vm.RunFile(path);
        g_fOurSeconds = CpuSeconds() - fStart;
        if (!bOk || vm.m_OperandStack.GetCount() != 1 || vm.m_OperandStack.GetAt(0)->GetInt() != 200000)
            state.SkipWithError("wrong result");
        state.SetIterationTime(g_fOurSeconds);
    }
    std::remove(path.c_str());
}

void Ghostscript(benchmark::State& state)
{
    // usertime ticks in 10 ms steps: ten runs of the program, averaged.
    const std::string program = WriteFile(
        "mivora_ps_bench_gs", "usertime 10 { " + std::string(kProgram) + " pop } repeat usertime exch sub 10 idiv ==\n");
    for (auto _ : state) {
        const double fSeconds = RunGhostscriptSeconds(program);
        if (fSeconds < 0) {
            state.SkipWithError("gs did not run (install the ghostscript package)");
            break;
        }
        state.SetIterationTime(fSeconds > 0 ? fSeconds : 1e-3);
        state.counters["ratio_ours_to_gs"] = g_fOurSeconds / (fSeconds > 0 ? fSeconds : 1e-3);
    }
    std::remove(program.c_str());
}

} // namespace

BENCHMARK(Mivora)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Ghostscript)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
