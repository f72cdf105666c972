#pragma once
// What the program asks the platform about itself and how it starts and quits
// things, for the application delegate, the support report, the start-up log and
// the workspace: each forwards to the system object or the system services.

#include <cstddef>
#include <cstdint>

#include "platform/QV_System.h"

// The library browser's trees keep one; all zero when made.
struct QV_LIBRARY_TREE_DATA {
    int64_t m_Values[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
};

// Opens the file with its default program; never through a shell.
bool QV_OpenFileWithSystem(const CQV_Path& path);
bool QV_LaunchApplicationAt(const CQV_Path& path);
// The visible frame of the main screen, or of the screen holding the rectangle.
bool QV_GetScreenRect(CQV_Rect<long>* pOut, const CQV_Rect<long>* pRect);
bool QV_IsOs64Bit();
// Nothing is told here: 0 and the buffer as it was.
int QV_GetOsName(char* pBuffer);
// Nothing is told here: true and the buffer as it was.
bool QV_GetUserName(char* pBuffer, size_t nSize);
long QV_GetOsVersionMajor();
long QV_GetOsVersionMinor();
// QV_GetProcessorCount is the system services' own.
// The last four bytes of the machine's model name as a number.
unsigned QV_GetHardwareModelCode();
// The clock in GHz and in MHz; 0 and 0 when the system does not say.
void QV_GetCpuFrequencyGHz(double* pGHz, double* pMHz);
unsigned long QV_GetPhysicalMemoryBytes();
unsigned long QV_GetPhysicalMemoryMiB();
void QV_GetPhysicalMemoryGiB(double* pMiB, double* pGiB);
// True when no file or folder is there.
bool QV_IsPathFree(const CQV_Path& path);
