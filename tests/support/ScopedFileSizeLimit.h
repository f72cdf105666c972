#pragma once
// Makes every write past a file size fail (EFBIG, even for root) while it lives, the
// way a full disk fails a save part way through.

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <string>

namespace mivora_test {

class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_Old);
        struct rlimit tiny = m_Old;
        tiny.rlim_cur = bytes;
        m_OldHandler = std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &tiny);
    }
    ~ScopedFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_Old);
        std::signal(SIGXFSZ, m_OldHandler);
    }
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

private:
    struct rlimit m_Old {};
    void (*m_OldHandler)(int) = nullptr;
};

// The number of entries of a folder (0 when it does not exist).
inline size_t CountEntries(const std::string& folder)
{
    std::error_code ec;
    size_t n = 0;
    for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec))
        ++n;
    return n;
}

}  // namespace mivora_test
