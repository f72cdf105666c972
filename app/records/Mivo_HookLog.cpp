#include "app/records/Mivo_HookLog.h"

#include <spdlog/spdlog.h>

#include <mutex>
#include <set>
#include <string>

namespace {

std::mutex g_NotedMutex;
std::set<std::string> g_Noted;

} // namespace

void Mivo_HookEmpty(const char* pName)
{
    const std::string name = pName ? pName : "";
    {
        std::lock_guard<std::mutex> lock(g_NotedMutex);
        if (!g_Noted.insert(name).second)
            return;
    }
    spdlog::warn("the {} hook was called before it was installed; the call does nothing", name);
}

void Mivo_ResetHookLog()
{
    std::lock_guard<std::mutex> lock(g_NotedMutex);
    g_Noted.clear();
}
