/*
 * Opens a shared library with dlopen, looks up its C entry points and holds the one instance they
 * work on. Load checks the folder and the file, opens the library, binds every entry and only then
 * allocates, so a non-null instance from Load means that all function pointers are set. The device
 * and cutting calls rest on that: they test the instance alone and answer 0 without one. Each
 * failed step of Load goes through Unload, which copes with a half-finished load.
 */
#include "app/cutting/models/CQV_MivoCutPluginLibrary.h"

#include <dlfcn.h>
#include <spdlog/spdlog.h>
#include <sys/stat.h>
#include <unistd.h>

#include "toolkit/core/CQV_LogFile.h"

// Reads the owner and mode from stat, which follows symbolic links, so the link's target is
// judged. A path that can't be read gives no reason here; for a library file the failure then
// shows up at dlopen.
std::string Mivo_CutPluginUntrustedReason(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return {};
    // Ownership is compared with the effective user, so a file owned by root is refused too unless
    // the program runs as root.
    if (st.st_uid != ::geteuid())
        return "it belongs to another user";
    // Either write bit is enough: mode 0775 is refused for its group bit, 0755 passes.
    if (st.st_mode & (S_IWGRP | S_IWOTH))
        return "others may change it (group- or world-writable)";
    return {};
}

bool Mivo_IsPlainCutPluginFileName(const std::string& name)
{
    // Two dots are refused anywhere in the name, so "a..b.so" fails as well as "..".
    return !name.empty() && name != "." && name.find('/') == std::string::npos &&
           name.find("..") == std::string::npos;
}

void Mivo_CutPluginLog(CQV_LogFile* log, bool warning, const std::string& line)
{
    if (warning)
        spdlog::warn("{}", line);
    else
        spdlog::info("{}", line);
    // The line goes in as an argument, not as the format, because a path in it may hold a percent
    // sign.
    if (log)
        log->Log("%s", line.c_str());
}

namespace {

// Cuts at the last slash: "/opt/p/x.so" gives "/opt/p", and "/x.so" gives "/" instead of an empty
// text.
std::string CutPluginFolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// Fn is deduced from the member passed in, so the cast follows that member's declared type. On
// failure the member keeps its value, and missing keeps the first name that was not found.
template <typename Fn>
bool BindCutPluginEntry(void* handle, const char* name, Fn& out, std::string& missing)
{
    void* symbol = ::dlsym(handle, name);
    if (!symbol) {
        if (missing.empty())
            missing = name;
        return false;
    }
    out = reinterpret_cast<Fn>(symbol);
    return true;
}

} // namespace

void CQV_MivoCutPluginLibrary::Clear()
{
    // The function pointers stay as they are; the null instance is what stops the calls from using
    // them.
    m_pHandle = nullptr;
    m_pInstance = nullptr;
}

bool CQV_MivoCutPluginLibrary::Load(const std::string& libraryPath, CQV_LogFile* log)
{
    // A library still open from an earlier Load is let go first, or its handle and instance would
    // be lost when the members are overwritten.
    Unload();
    m_Reason.clear();
    const std::string folder = CutPluginFolderOf(libraryPath);
    // Unload leaves m_Reason alone, so the text is still there for the caller after the clean-up.
    auto refuse = [&](const std::string& why) {
        m_Reason = why;
        Mivo_CutPluginLog(log, true, "cutter plug-in refused: " + why);
        Unload();
        return false;
    };
    if (libraryPath.empty())
        return refuse("the description names no library");
    // The folder counts as much as the file: whoever can write to it can put another file under
    // the same name.
    for (const std::string& p : {folder, libraryPath}) {
        const std::string why = Mivo_CutPluginUntrustedReason(p);
        if (!why.empty())
            return refuse(p + ": " + why);
    }
    Mivo_CutPluginLog(log, false, "loading cutter plug-in library " + libraryPath);
    // RTLD_LOCAL keeps the plug-in's symbols from resolving those of libraries loaded later;
    // RTLD_LAZY leaves its own undefined functions unresolved until they are first called.
    m_pHandle = ::dlopen(libraryPath.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!m_pHandle) {
        const char* error = ::dlerror();
        return refuse(libraryPath + " does not load: " + (error ? error : "unknown error"));
    }
    std::string missing;
    bool all = true;
    // The lookup stands left of && so that it runs even after an earlier one failed.
    all = BindCutPluginEntry(m_pHandle, "MCP_AllocatePlugin", m_Allocate, missing) && all;
    all = BindCutPluginEntry(m_pHandle, "MCP_DeallocatePlugin", m_Deallocate, missing) && all;
    all = BindCutPluginEntry(m_pHandle, "MCP_GetCapabilities", m_GetCapabilities, missing) && all;
    all = BindCutPluginEntry(m_pHandle, "MCP_FindDevice", m_FindDevice, missing) && all;
    all = BindCutPluginEntry(m_pHandle, "MCP_OpenDevice", m_OpenDevice, missing) && all;
    all = BindCutPluginEntry(m_pHandle, "MCP_CloseDevice", m_CloseDevice, missing) && all;
    all = BindCutPluginEntry(m_pHandle, "MCP_Cutting_Begin", m_CuttingBegin, missing) && all;
    all = BindCutPluginEntry(m_pHandle, "MCP_Cutting_End", m_CuttingEnd, missing) && all;
    all = BindCutPluginEntry(m_pHandle, "MCP_Cutting_MoveTo", m_MoveTo, missing) && all;
    all = BindCutPluginEntry(m_pHandle, "MCP_Cutting_LineTo", m_LineTo, missing) && all;
    all = BindCutPluginEntry(m_pHandle, "MCP_Cutting_CurveTo", m_CurveTo, missing) && all;
    if (!all)
        return refuse(libraryPath + " lacks the entry point " + missing);
    // The plug-in gets its own copy of the folder text for the call only.
    const std::string folderCopy = folder;
    m_pInstance = m_Allocate(folderCopy.c_str());
    if (!m_pInstance)
        return refuse(libraryPath + " did not start (MCP_AllocatePlugin failed)");
    return true;
}

bool CQV_MivoCutPluginLibrary::Unload()
{
    // The instance goes before the library, since the deallocating code lives in the library that
    // dlclose may unmap.
    if (m_pInstance && m_Deallocate)
        m_Deallocate(m_pInstance);
    m_pInstance = nullptr;
    if (m_pHandle)
        ::dlclose(m_pHandle);
    m_pHandle = nullptr;
    // These addresses may point into unmapped memory from here on, so none is kept.
    m_Allocate = nullptr;
    m_Deallocate = nullptr;
    m_GetCapabilities = nullptr;
    m_FindDevice = m_OpenDevice = m_CloseDevice = m_CuttingBegin = m_CuttingEnd = nullptr;
    m_MoveTo = m_LineTo = nullptr;
    m_CurveTo = nullptr;
    return true;
}

unsigned char CQV_MivoCutPluginLibrary::FindDevice()
{
    return m_pInstance ? m_FindDevice(m_pInstance) : 0;
}

unsigned char CQV_MivoCutPluginLibrary::OpenDevice()
{
    return m_pInstance ? m_OpenDevice(m_pInstance) : 0;
}

unsigned char CQV_MivoCutPluginLibrary::CloseDevice()
{
    return m_pInstance ? m_CloseDevice(m_pInstance) : 0;
}

unsigned char CQV_MivoCutPluginLibrary::BeginCutting()
{
    return m_pInstance ? m_CuttingBegin(m_pInstance) : 0;
}

unsigned char CQV_MivoCutPluginLibrary::EndCutting()
{
    return m_pInstance ? m_CuttingEnd(m_pInstance) : 0;
}

// Coordinates pass through unchanged; any scaling has to be done before the call.
unsigned char CQV_MivoCutPluginLibrary::MoveTo(double x, double y)
{
    return m_pInstance ? m_MoveTo(m_pInstance, x, y) : 0;
}

unsigned char CQV_MivoCutPluginLibrary::LineTo(double x, double y)
{
    return m_pInstance ? m_LineTo(m_pInstance, x, y) : 0;
}

unsigned char CQV_MivoCutPluginLibrary::CurveTo(double x1, double y1, double x2, double y2, double x3, double y3)
{
    return m_pInstance ? m_CurveTo(m_pInstance, x1, y1, x2, y2, x3, y3) : 0;
}
