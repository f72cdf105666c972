/*
 * Makes one private folder per process and builds paths to files inside it. Both public functions
 * go through ProcessTempFolder, which creates the folder below the one from QV_GetTempFolderPath
 * on first use and then hands out the same one. The cached path and the id of the process that
 * made it are shared state under one mutex, and an exit handler removes the folder.
 */
#include "toolkit/core/QV_ProcessTemp.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/QV_Resources.h"

namespace {

std::mutex g_ProcessTempLock;
std::string g_ProcessTempFolder;
pid_t g_ProcessTempOwner = 0;

void RemoveProcessTempFolder()
{
    std::lock_guard<std::mutex> lock(g_ProcessTempLock);
    // A forked child leaves its parent's folder alone.
    if (g_ProcessTempFolder.empty() || g_ProcessTempOwner != getpid())
        return;
    std::error_code ec;
    std::filesystem::remove_all(g_ProcessTempFolder, ec);
    g_ProcessTempFolder.clear();
}

bool ProcessTempFolder(std::string& out)
{
    std::lock_guard<std::mutex> lock(g_ProcessTempLock);
    struct stat st;
    // A cached folder counts only if this process made it and it still exists; lstat does not
    // follow a link put in its place. Otherwise a new one is made.
    if (!g_ProcessTempFolder.empty() && g_ProcessTempOwner == getpid() &&
        lstat(g_ProcessTempFolder.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        out = g_ProcessTempFolder;
        return true;
    }
    CQV_Path base;
    if (!QV_GetTempFolderPath(&base))
        return false;
    std::string pattern = base.GetPathString();
    while (pattern.size() > 1 && pattern.back() == '/')
        pattern.pop_back();
    pattern += "/proc-XXXXXX";
    // mkdtemp makes the folder 0700 under a name nobody could have taken first.
    if (!mkdtemp(pattern.data()))
        return false;
    // A forked child inherits both this flag and the exit handler, so a folder it makes for itself
    // is removed without registering again.
    static bool s_bRegistered = false;
    if (!s_bRegistered) {
        s_bRegistered = true;
        std::atexit(RemoveProcessTempFolder);
    }
    g_ProcessTempFolder = pattern;
    g_ProcessTempOwner = getpid();
    out = pattern;
    return true;
}

} // namespace

bool QV_GetProcessTempFolderPath(CQV_Path* pPath)
{
    std::string folder;
    const bool ok = ProcessTempFolder(folder);
    if (pPath)
        pPath->SetPath(ok ? folder : std::string());
    return ok;
}

bool QV_GetProcessTempFilePath(CQV_Path* pPath, const char* pName)
{
    std::string folder;
    const bool plain = pName && *pName && std::strcmp(pName, ".") != 0 && std::strcmp(pName, "..") != 0 &&
                       std::strchr(pName, '/') == nullptr;
    if (!plain || !ProcessTempFolder(folder)) {
        if (pPath)
            pPath->SetPath("");
        return false;
    }
    if (pPath)
        pPath->SetPathInFolderString(folder, pName);
    return true;
}
