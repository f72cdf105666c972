#pragma once
// System services of the toolkit: opening files and programs, quitting, the
// mouse and screen, and the machine facts that the start-up log records.

#include <memory>
#include <string>

#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/CQV_Point.h"
#include "toolkit/core/CQV_String.h"

struct CQV_SystemInitSettings {
    CQV_String identifier;       // must not be empty
    CQV_String keychainAccessGroup;
};

// The process-wide system object behind the functions below.
class CQVNS_System {
public:
    bool Init(const CQV_SystemInitSettings* pSettings);
    // No device id is kept on this system: always the empty text.
    std::string GetDeviceID() const { return std::string(); }
    static bool CheckForInternet() { return true; }
    // Secrets are never stored by this object.
    bool SetKeychainValue(const char* /*key*/, const char* /*value*/) { return false; }
    const char* GetKeychainValue(const char* /*key*/) const { return nullptr; }

    std::string m_KeychainAccessGroup;
};

// The process's one holder of the system object: empty at load time, filled by
// QV_SystemInit, its object released at exit.
class QV_SYSTEM {
public:
    // A new object, sent Init: with the settings (its answer is not used); true.
    bool Create(const CQV_SystemInitSettings& settings);
    void Release();
    CQVNS_System* Get() const { return m_pSystem.get(); }

    void TerminateLater();
    bool OpenFile(const CQV_Path& path);
    // The visible frame of the screen holding the rectangle (the main screen without one).
    bool GetScreenVisibleRect(CQV_Rect<long>* pOut, const CQV_Rect<long>* pRect);
    long GetOsVersionMajor();
    long GetOsVersionMinor();
    long GetProcessorCount();
    unsigned GetHardwareModelCode();
    unsigned long GetPhysicalMemoryBytes();

private:
    std::unique_ptr<CQVNS_System> m_pSystem;
};
QV_SYSTEM& QV_GetSystem();

bool QV_SystemInit(const CQV_SystemInitSettings& settings);
void QV_SystemRelease();
// The main window's menu bar (a native handle); null before there is one.
void* QV_GetApplicationMenu();
// Global screen position of the pointer, y growing downwards as in every view here.
void QV_GetMouseLocation(CQV_Point<double>* pPoint);
// Whether the Alt (Option) key is held down now; false without an application.
bool QV_IsOptionKeyDown();
void QV_QuitApplication();
// Quits on the next turn of the event loop.
void QV_QuitApplicationLater();
bool QV_LaunchApplication(const CQV_Path& path);
// Opens the file with its default application; never through a shell.
bool QV_OpenFile(const CQV_Path& path);
// Opens a web or mail address in its default program (QV_IsLaunchableUrl decides).
bool QV_OpenURL(const char* pAddress);
// Usable area of the main screen (panels excluded); zeros without a screen; always true.
bool QV_GetMainScreenRect(CQV_Rect<long>* pRect);
// Bits per pixel of the main screen; 0 without a screen.
int QV_GetMainScreenDepth();
bool QV_GetDeviceID(CQV_String* pId);
long QV_GetOSVersionMajor();
long QV_GetOSVersionMinor();
long QV_GetProcessorCount();
// Last four bytes of the machine's model name, first in the low byte; "xxxi" without one.
unsigned QV_GetModelCode();
unsigned long QV_GetCpuFrequencyMHz();
unsigned long QV_GetPhysicalMemory();
unsigned long QV_GetPhysicalMemoryMB();

// The parts of the system functions that read files, open for tests.
unsigned QV_ModelCodeFromName(const std::string& name);
void QV_ParseOSRelease(const char* pRelease, long* pMajor, long* pMinor);

// The C library's allocator keeps memory a large document freed for the next one: a
// project read on a worker thread otherwise gave its arena's pages back and faulted
// them in again, which cost more than a third of the read's processor time. Called as
// the program starts.
void QV_KeepFreedMemoryForReuse();
