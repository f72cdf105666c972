// Runs a fuzz target without the fuzzing engine, so that the ordinary sanitizer
// build (gcc has no libFuzzer) exercises every target as a test: it replays the
// saved inputs, then, for --seconds, feeds seeded random mutations of those that
// replayed within 50 ms (both in processor time, so that a loaded machine runs as
// many); with --min-runs it goes on past --seconds until that many mutations ran, but
// not past --most-seconds, so that a slow target still gets a fuzzer's worth of inputs. The same --seed gives the same inputs in the same order (on a machine where
// the same saved inputs are that fast). Arguments are files or
// folders (every regular file in a folder, in name order). An input that crashes,
// trips a sanitizer or takes too long is written to --found (default: the working
// folder) for replay, and the run fails. --keep-slow=DIR writes the mutations slower
// than 10 ms there, to find what takes a target's seconds.

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));
// Present when the program is built with a sanitizer: called before it ends the
// process over a finding.
extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

namespace {

// A reader that loops forever is a finding like a crash.
constexpr unsigned kSecondsPerInput = 20;
// Saved inputs slower than this are replayed but not mutated: a budget case that runs
// for a second would otherwise take most of the mutation time (each input is picked
// alike), leaving the target a few hundred inputs in its seconds.
constexpr double kMutatedSecondsMost = 0.05;
// Mutations slower than this are counted apart in the closing line: a few of them can
// take most of a target's seconds.
constexpr double kSlowMutationSeconds = 0.01;

// What the input being run is, for the report of a finding; set before each input.
const char* g_pszCurrent = "";
const uint8_t* g_pCurrentData = nullptr;
size_t g_currentSize = 0;
char g_foundPath[4096] = "";
// Only a mutated input needs keeping: a saved one is already a file.
bool g_keepCurrent = false;
// While mutations run, what the readers log goes to a file (thousands of lines a
// second); a finding's report is copied from there to the real standard error.
char g_logPath[4096] = "";
int g_realStderr = -1;
off_t g_inputLogStart = 0;

void WriteText(const char* text)
{
    (void)!write(2, text, std::strlen(text));
}

// What the current input logged, the sanitizer's report among it, at most the
// last 256 KiB of it.
void CopyInputLog()
{
    if (g_realStderr < 0)
        return;
    dup2(g_realStderr, 2);
    const int fd = open(g_logPath, O_RDONLY);
    if (fd < 0)
        return;
    const off_t end = lseek(fd, 0, SEEK_END);
    lseek(fd, std::max<off_t>(g_inputLogStart, end - 256 * 1024), SEEK_SET);
    char buffer[4096];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0)
        (void)!write(2, buffer, static_cast<size_t>(n));
    close(fd);
}

// Async-signal-safe: called from the alarm and the crash handlers.
void KeepCurrentInput()
{
    CopyInputLog();
    WriteText("fuzz: finding on input: ");
    WriteText(g_pszCurrent);
    WriteText("\n");
    if (!g_keepCurrent || !g_foundPath[0])
        return;
    const int fd = open(g_foundPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return;
    size_t done = 0;
    while (done < g_currentSize) {
        const ssize_t n = write(fd, g_pCurrentData + done, g_currentSize - done);
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    close(fd);
    WriteText("fuzz: input kept in ");
    WriteText(g_foundPath);
    WriteText("\n");
}

void OnAlarm(int)
{
    WriteText("fuzz: input took too long\n");
    KeepCurrentInput();
    std::_Exit(3);
}

void OnCrash(int sig)
{
    KeepCurrentInput();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

struct CQV_FuzzOptions {
    double seconds = 0;
    unsigned long long runs = ~0ULL;
    unsigned long long minRuns = 0;
    double mostSeconds = 0;
    unsigned long seed = 1;
    size_t maxLength = 0;
    std::string found = ".";
    std::string keepSlow;  // where mutations slower than kSlowMutationSeconds are written
    std::vector<std::string> paths;
};

bool StartsWith(const char* arg, const char* prefix, const char** value)
{
    const size_t n = std::strlen(prefix);
    if (std::strncmp(arg, prefix, n) != 0)
        return false;
    *value = arg + n;
    return true;
}

bool ParseOptions(int argc, char** argv, CQV_FuzzOptions* options)
{
    for (int i = 1; i < argc; ++i) {
        const char* value = nullptr;
        if (StartsWith(argv[i], "--seconds=", &value))
            options->seconds = std::strtod(value, nullptr);
        else if (StartsWith(argv[i], "--runs=", &value))
            options->runs = std::strtoull(value, nullptr, 10);
        else if (StartsWith(argv[i], "--min-runs=", &value))
            options->minRuns = std::strtoull(value, nullptr, 10);
        else if (StartsWith(argv[i], "--most-seconds=", &value))
            options->mostSeconds = std::strtod(value, nullptr);
        else if (StartsWith(argv[i], "--seed=", &value))
            options->seed = std::strtoul(value, nullptr, 10);
        else if (StartsWith(argv[i], "--max-len=", &value))
            options->maxLength = std::strtoul(value, nullptr, 10);
        else if (StartsWith(argv[i], "--found=", &value))
            options->found = value;
        else if (StartsWith(argv[i], "--keep-slow=", &value))
            options->keepSlow = value;
        else if (argv[i][0] == '-' && argv[i][1] == '-') {
            std::fprintf(stderr, "fuzz: unknown option: %s\n", argv[i]);
            return false;
        } else
            options->paths.emplace_back(argv[i]);
    }
    return true;
}

bool CollectInputs(const std::vector<std::string>& paths, std::vector<std::string>* inputs)
{
    for (const std::string& arg : paths) {
        std::error_code ec;
        if (std::filesystem::is_directory(arg, ec)) {
            std::vector<std::string> names;
            for (const auto& entry : std::filesystem::directory_iterator(arg, ec))
                if (entry.is_regular_file())
                    names.push_back(entry.path().string());
            std::sort(names.begin(), names.end());
            inputs->insert(inputs->end(), names.begin(), names.end());
        } else if (std::filesystem::is_regular_file(arg, ec)) {
            inputs->push_back(arg);
        } else {
            std::fprintf(stderr, "fuzz: no such input: %s\n", arg.c_str());
            return false;
        }
    }
    return true;
}

// Processor seconds the process (all its threads) has used.
double ProcessSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void RunOne(const std::vector<uint8_t>& bytes, const char* name, bool keep)
{
    g_pszCurrent = name;
    g_pCurrentData = bytes.data();
    g_currentSize = bytes.size();
    g_keepCurrent = keep;
    alarm(kSecondsPerInput);
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    alarm(0);
    g_keepCurrent = false;
}

// The values readers most often get wrong at the edges of a field.
constexpr uint32_t kInteresting[] = {0,      1,          0x7f,       0x80,       0xff,       0x100,
                                     0x7fff, 0x8000,     0xffff,     0x10000,    0x7fffffff, 0x80000000,
                                     0xffffffff, 0xfffffffe, 16, 32, 64, 100, 1000, 4096};

class CQV_FuzzMutator {
public:
    CQV_FuzzMutator(unsigned long seed, const std::vector<std::vector<uint8_t>>& pool, size_t maxLength)
        : m_random(seed), m_pool(pool), m_maxLength(maxLength)
    {
        // A saved input is picked in inverse proportion to its length (plus a little): a
        // reader's time mostly grows with its input, and a corpus with a few large files
        // would otherwise spend most of the seconds on their mutations. Lengths, not
        // times, so that the same seed picks the same inputs on any machine.
        double total = 0;
        for (const std::vector<uint8_t>& input : m_pool) {
            total += 1.0 / static_cast<double>(input.size() + 256);
            m_cumulative.push_back(total);
        }
    }

    std::vector<uint8_t> Next()
    {
        std::vector<uint8_t> data = m_pool.empty() ? std::vector<uint8_t>() : m_pool[PickSaved()];
        const size_t steps = 1 + Below(Below(8) + 1);
        for (size_t i = 0; i < steps; ++i)
            MutateOnce(&data);
        if (data.size() > m_maxLength)
            data.resize(m_maxLength);
        return data;
    }

private:
    size_t Below(size_t n) { return n ? static_cast<size_t>(m_random() % n) : 0; }

    size_t PickSaved()
    {
        const double at = std::uniform_real_distribution<double>(0.0, m_cumulative.back())(m_random);
        const auto hit = std::upper_bound(m_cumulative.begin(), m_cumulative.end(), at);
        return std::min(static_cast<size_t>(hit - m_cumulative.begin()), m_pool.size() - 1);
    }

    void MutateOnce(std::vector<uint8_t>* data)
    {
        std::vector<uint8_t>& d = *data;
        if (d.empty()) {
            d.push_back(static_cast<uint8_t>(m_random()));
            return;
        }
        const size_t pos = Below(d.size());
        switch (Below(10)) {
        case 0: // flip a bit
            d[pos] ^= static_cast<uint8_t>(1u << Below(8));
            break;
        case 1: // any byte
            d[pos] = static_cast<uint8_t>(m_random());
            break;
        case 2: { // an edge value over 1, 2 or 4 bytes, either byte order
            const uint32_t v = kInteresting[Below(std::size(kInteresting))];
            const size_t width = size_t(1) << Below(3);
            const bool big = Below(2) != 0;
            for (size_t i = 0; i < width && pos + i < d.size(); ++i) {
                const size_t shift = 8 * (big ? width - 1 - i : i);
                d[pos + i] = static_cast<uint8_t>(v >> shift);
            }
            break;
        }
        case 3: { // add to or take from a byte
            const int delta = static_cast<int>(Below(35)) - 17;
            d[pos] = static_cast<uint8_t>(d[pos] + delta);
            break;
        }
        case 4: { // cut a run out
            const size_t n = 1 + Below(std::min<size_t>(d.size() - pos, 64));
            d.erase(d.begin() + static_cast<std::ptrdiff_t>(pos), d.begin() + static_cast<std::ptrdiff_t>(pos + n));
            break;
        }
        case 5: { // insert random bytes
            const size_t n = 1 + Below(16);
            std::vector<uint8_t> bytes(n);
            for (uint8_t& b : bytes)
                b = static_cast<uint8_t>(m_random());
            d.insert(d.begin() + static_cast<std::ptrdiff_t>(pos), bytes.begin(), bytes.end());
            break;
        }
        case 6: { // repeat a run
            const size_t n = 1 + Below(std::min<size_t>(d.size() - pos, 256));
            const std::vector<uint8_t> run(d.begin() + static_cast<std::ptrdiff_t>(pos),
                                           d.begin() + static_cast<std::ptrdiff_t>(pos + n));
            const size_t at = Below(d.size() + 1);
            d.insert(d.begin() + static_cast<std::ptrdiff_t>(at), run.begin(), run.end());
            break;
        }
        case 7: // truncate
            d.resize(pos);
            break;
        case 8: { // copy a run over another place
            const size_t n = 1 + Below(std::min<size_t>(d.size() - pos, 64));
            const size_t to = Below(d.size() - n + 1);
            std::memmove(d.data() + to, d.data() + pos, n);
            break;
        }
        default: { // splice: the head of this input, the tail of another
            if (m_pool.empty())
                break;
            const std::vector<uint8_t>& other = m_pool[Below(m_pool.size())];
            const size_t from = Below(other.size() + 1);
            d.resize(pos);
            d.insert(d.end(), other.begin() + static_cast<std::ptrdiff_t>(from), other.end());
            break;
        }
        }
    }

    std::mt19937_64 m_random;
    const std::vector<std::vector<uint8_t>>& m_pool;
    std::vector<double> m_cumulative;  // of the saved inputs' weights, in pool order
    size_t m_maxLength;
};

} // namespace

int main(int argc, char** argv)
{
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    CQV_FuzzOptions options;
    if (!ParseOptions(argc, argv, &options))
        return 2;
    std::vector<std::string> inputs;
    if (!CollectInputs(options.paths, &inputs))
        return 2;
    std::error_code ec;
    std::filesystem::create_directories(options.found, ec);
    std::snprintf(g_foundPath, sizeof g_foundPath, "%s/crash-seed%lu", options.found.c_str(), options.seed);
    std::signal(SIGALRM, OnAlarm);
    if (__sanitizer_set_death_callback)
        __sanitizer_set_death_callback(KeepCurrentInput);
    else
        for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
            std::signal(sig, OnCrash);

    std::vector<std::vector<uint8_t>> pool, slow;
    size_t longest = 0;
    for (const std::string& path : inputs) {
        std::ifstream in(path, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const double start = ProcessSeconds();
        RunOne(bytes, path.c_str(), false);
        const double took = ProcessSeconds() - start;
        longest = std::max(longest, bytes.size());
        (took <= kMutatedSecondsMost ? pool : slow).push_back(std::move(bytes));
    }
    // With only slow inputs, those are mutated.
    if (pool.empty())
        pool.swap(slow);
    std::printf("fuzz: %zu saved inputs ran, %zu of them slower than %g s not mutated\n", inputs.size(), slow.size(),
                kMutatedSecondsMost);

    if (options.seconds <= 0 || options.runs == 0)
        return 0;
    // As libFuzzer: no longer than the longest saved input unless told, with room
    // for a small corpus to grow.
    const size_t maxLength = options.maxLength ? options.maxLength : std::max<size_t>(longest, 4096);
    CQV_FuzzMutator mutator(options.seed, pool, maxLength);
    std::snprintf(g_logPath, sizeof g_logPath, "%s/mutations.log", options.found.c_str());
    const int log = open(g_logPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int realStdout = -1;
    if (log >= 0) {
        std::fflush(stdout);
        std::fflush(stderr);
        realStdout = dup(1);
        g_realStderr = dup(2);
        dup2(log, 1);
        dup2(log, 2);
        close(log);
    }
    // The seconds are the process's processor time, not the clock's: on a machine running
    // two tests a processor (as the test script does) a target still gets its inputs.
    const double start = ProcessSeconds();
    const double end = start + options.seconds;
    const double cap = start + std::max(options.seconds, options.mostSeconds);
    unsigned long long run = 0, slowRuns = 0, runsInSeconds = 0;
    double slowSeconds = 0;
    char name[64];
    double now = start;
    while (run < options.runs && (now < end || (run < options.minRuns && now < cap))) {
        const std::vector<uint8_t> data = mutator.Next();
        // The log keeps the latest inputs' lines only.
        std::fflush(stdout);
        g_inputLogStart = lseek(2, 0, SEEK_CUR);
        if (g_inputLogStart > 1024 * 1024) {
            (void)!ftruncate(2, 0);
            g_inputLogStart = lseek(2, 0, SEEK_SET);
        }
        std::snprintf(name, sizeof name, "mutation %llu of seed %lu", run, options.seed);
        RunOne(data, name, true);
        const double after = ProcessSeconds();
        const double took = after - now;
        now = after;
        if (now <= end)
            runsInSeconds = run + 1;
        if (took > kSlowMutationSeconds) {
            ++slowRuns;
            slowSeconds += took;
            if (!options.keepSlow.empty()) {
                std::filesystem::create_directories(options.keepSlow, ec);
                std::ofstream out(options.keepSlow + "/slow-" + std::to_string(run) + "-" +
                                      std::to_string(static_cast<int>(took * 1000)) + "ms",
                                  std::ios::binary);
                out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
            }
        }
        ++run;
    }
    if (realStdout >= 0) {
        std::fflush(stdout);
        dup2(realStdout, 1);
        dup2(g_realStderr, 2);
        close(realStdout);
        close(g_realStderr);
        g_realStderr = -1;
    }
    // A leak is reported at exit, after the last input: the seed and the count
    // replay it (--seed, --runs).
    g_pszCurrent = "(at exit: replay with the same --seed and --runs)";
    std::printf("fuzz: %llu mutations of seed %lu ran, %llu of them slower than %g s took %.2f s\n", run,
                options.seed, slowRuns, kSlowMutationSeconds, slowSeconds);
    std::printf("fuzz: %llu of them in the first %g s, all in %.2f s\n", runsInSeconds, options.seconds,
                now - start);
    if (run < options.minRuns && run < options.runs)
        std::printf("fuzz: stopped at %g s with fewer mutations than the %llu asked for\n",
                    std::max(options.seconds, options.mostSeconds), options.minRuns);
    return 0;
}
