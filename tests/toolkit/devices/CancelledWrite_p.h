#pragma once
// Runs a write on a thread, sets the cancel flag after a delay, and measures how long
// the write took to notice.
#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

namespace mivora_test {

struct CancelledWrite {
    bool ok = true;
    int64_t msAfterCancel = 0;
};

inline CancelledWrite CancelWriteAfter(std::atomic<bool>& cancel, std::chrono::milliseconds delay,
                                       const std::function<bool()>& write)
{
    CancelledWrite result;
    std::chrono::steady_clock::time_point ended;
    std::thread writer([&] {
        result.ok = write();
        ended = std::chrono::steady_clock::now();
    });
    std::this_thread::sleep_for(delay);
    const auto cancelledAt = std::chrono::steady_clock::now();
    cancel = true;
    writer.join();
    result.msAfterCancel = std::chrono::duration_cast<std::chrono::milliseconds>(ended - cancelledAt).count();
    return result;
}

inline int64_t MsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

inline std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace mivora_test
