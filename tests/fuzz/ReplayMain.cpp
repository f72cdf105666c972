// Runs a fuzz target over saved inputs without the fuzzing engine, so that the
// ordinary sanitizer build replays every corpus and regression case. Arguments
// are files or folders (every regular file in a folder, in name order).

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));

namespace {

// A reader that loops forever is a finding like a crash.
constexpr unsigned kSecondsPerInput = 20;

const char* g_pszCurrent = "";

void OnAlarm(int)
{
    const char msg[] = "fuzz replay: input took too long: ";
    (void)!write(2, msg, sizeof msg - 1);
    (void)!write(2, g_pszCurrent, std::char_traits<char>::length(g_pszCurrent));
    (void)!write(2, "\n", 1);
    std::_Exit(3);
}

} // namespace

int main(int argc, char** argv)
{
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i) {
        std::error_code ec;
        if (std::filesystem::is_directory(argv[i], ec)) {
            std::vector<std::string> names;
            for (const auto& entry : std::filesystem::directory_iterator(argv[i], ec))
                if (entry.is_regular_file())
                    names.push_back(entry.path().string());
            std::sort(names.begin(), names.end());
            inputs.insert(inputs.end(), names.begin(), names.end());
        } else if (std::filesystem::is_regular_file(argv[i], ec)) {
            inputs.emplace_back(argv[i]);
        } else {
            std::fprintf(stderr, "fuzz replay: no such input: %s\n", argv[i]);
            return 2;
        }
    }
    std::signal(SIGALRM, OnAlarm);
    for (const std::string& path : inputs) {
        std::ifstream in(path, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        g_pszCurrent = path.c_str();
        alarm(kSecondsPerInput);
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
        alarm(0);
    }
    std::printf("fuzz replay: %zu inputs ran\n", inputs.size());
    return 0;
}
