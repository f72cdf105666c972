#pragma once
// One loaded cutter plug-in library: its handle, its eleven plain C entry points and the
// instance it allocated. A library is loaded only from a folder, and as a file, that no
// one but the user can change, and its path is logged before it is loaded.

#include <string>

class CQV_LogFile;

// The plug-in's interface, as the library exports it. The truth values are bytes,
// non-zero for yes; the cutting calls answer whether the plug-in took the command.
extern "C" {
typedef void* (*MIVO_CUTPLUGIN_ALLOCATE)(const char* folder);
typedef void (*MIVO_CUTPLUGIN_DEALLOCATE)(void* instance);
typedef unsigned char (*MIVO_CUTPLUGIN_ASK)(void* instance);
typedef unsigned char (*MIVO_CUTPLUGIN_POINT)(void* instance, double x, double y);
typedef unsigned char (*MIVO_CUTPLUGIN_CURVE)(void* instance, double x1, double y1, double x2, double y2, double x3,
                                              double y3);
}

class CQV_MivoCutPluginLibrary {
public:
    CQV_MivoCutPluginLibrary() = default;
    CQV_MivoCutPluginLibrary(const CQV_MivoCutPluginLibrary&) = delete;
    CQV_MivoCutPluginLibrary& operator=(const CQV_MivoCutPluginLibrary&) = delete;
    ~CQV_MivoCutPluginLibrary() { Unload(); }

    // Forgets the handles without closing anything (a record just made).
    void Clear();
    // Loads the library, binds every entry point and allocates the instance; false,
    // with the reason in GetReason, when any step fails (nothing stays loaded then).
    bool Load(const std::string& libraryPath, CQV_LogFile* log);
    // Deallocates the instance and unloads the library; a second call finds nothing to do.
    bool Unload();
    bool IsLoaded() const { return m_pInstance != nullptr; }
    const std::string& GetReason() const { return m_Reason; }

    // The plug-in's calls on its instance; each answers the plug-in's truth value, and
    // false (0) when nothing is loaded.
    unsigned char FindDevice();
    unsigned char OpenDevice();
    // Exported by every plug-in; the cut jobs never close the device themselves.
    unsigned char CloseDevice();
    unsigned char BeginCutting();
    unsigned char EndCutting();
    unsigned char MoveTo(double x, double y);
    unsigned char LineTo(double x, double y);
    unsigned char CurveTo(double x1, double y1, double x2, double y2, double x3, double y3);

    void* m_pHandle = nullptr;
    void* m_pInstance = nullptr;
    MIVO_CUTPLUGIN_ALLOCATE m_Allocate = nullptr;
    MIVO_CUTPLUGIN_DEALLOCATE m_Deallocate = nullptr;
    void* m_GetCapabilities = nullptr;  // must be exported; never called
    MIVO_CUTPLUGIN_ASK m_FindDevice = nullptr;
    MIVO_CUTPLUGIN_ASK m_OpenDevice = nullptr;
    MIVO_CUTPLUGIN_ASK m_CloseDevice = nullptr;
    MIVO_CUTPLUGIN_ASK m_CuttingBegin = nullptr;
    MIVO_CUTPLUGIN_ASK m_CuttingEnd = nullptr;
    MIVO_CUTPLUGIN_POINT m_MoveTo = nullptr;
    MIVO_CUTPLUGIN_POINT m_LineTo = nullptr;
    MIVO_CUTPLUGIN_CURVE m_CurveTo = nullptr;

private:
    std::string m_Reason;
};

// Why a plug-in folder or a file in it may not be trusted: group- or world-writable,
// or owned by another user. Empty when it may be used (a missing path says so too).
std::string Mivo_CutPluginUntrustedReason(const std::string& path);
// A library name a description may give: one plain file name, never a path.
bool Mivo_IsPlainCutPluginFileName(const std::string& name);
// Writes a line to the process log and, when given, to the driver's log.
void Mivo_CutPluginLog(CQV_LogFile* log, bool warning, const std::string& line);
