#include "app/records/Mivo_HookLog.h"

#include <spdlog/spdlog.h>

#include <mutex>
#include <set>
#include <string>
#include <string_view>

namespace {

std::mutex g_NotedMutex;
// Looked up by the caller's text without a copy of it: most calls are of a hook already noted.
std::set<std::string, std::less<>> g_Noted;

} // namespace

void Mivo_HookEmpty(const char* pName)
{
    const std::string_view name = pName ? pName : "";
    {
        std::lock_guard<std::mutex> lock(g_NotedMutex);
        if (g_Noted.find(name) != g_Noted.end())
            return;
        g_Noted.emplace(name);
    }
    spdlog::warn("the {} hook was called before it was installed; the call does nothing", name);
}

void Mivo_ResetHookLog()
{
    std::lock_guard<std::mutex> lock(g_NotedMutex);
    g_Noted.clear();
}
