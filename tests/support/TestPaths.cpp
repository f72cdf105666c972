#include "tests/support/TestPaths.h"

#include <map>
#include <mutex>
#include <string>

const char* MivoraTestPath(const char* pszRelative)
{
    // Interned so callers may keep the pointer for the life of the process.
    static std::mutex mutex;
    static std::map<std::string, std::string> paths;
    std::lock_guard<std::mutex> lock(mutex);
    std::string relative = pszRelative ? pszRelative : "";
    auto it = paths.find(relative);
    if (it == paths.end()) {
        std::string full = MIVORA_SOURCE_ROOT;
        if (!relative.empty())
            full += "/" + relative;
        it = paths.emplace(relative, std::move(full)).first;
    }
    return it->second.c_str();
}
