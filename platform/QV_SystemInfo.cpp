/*
 * Answers questions about the machine and opens files and programs by passing requests on to the
 * system object or the platform's free functions. Memory and clock figures are fetched in one unit
 * and scaled here for callers who want another. No state is kept here.
 */
#include "platform/QV_SystemInfo.h"

#include <sys/stat.h>

bool QV_OpenFileWithSystem(const CQV_Path& path)
{
    return QV_GetSystem().OpenFile(path);
}

bool QV_LaunchApplicationAt(const CQV_Path& path)
{
    return QV_LaunchApplication(path);
}

bool QV_GetScreenRect(CQV_Rect<long>* pOut, const CQV_Rect<long>* pRect)
{
    return QV_GetSystem().GetScreenVisibleRect(pOut, pRect);
}

bool QV_IsOs64Bit()
{
    return sizeof(void*) == 8;
}

int QV_GetOsName(char*)
{
    return 0;
}

bool QV_GetUserName(char*, size_t)
{
    return true;
}

long QV_GetOsVersionMajor()
{
    return QV_GetSystem().GetOsVersionMajor();
}

long QV_GetOsVersionMinor()
{
    return QV_GetSystem().GetOsVersionMinor();
}

unsigned QV_GetHardwareModelCode()
{
    return QV_GetSystem().GetHardwareModelCode();
}

void QV_GetCpuFrequencyGHz(double* pGHz, double* pMHz)
{
    const double mhz = double(QV_GetCpuFrequencyMHz());
    // Either pointer may be null when only one figure is wanted; 3200 MHz comes out as 3.2 and
    // 3200.
    if (pGHz)
        *pGHz = mhz / 1000.0;
    if (pMHz)
        *pMHz = mhz;
}

unsigned long QV_GetPhysicalMemoryBytes()
{
    return QV_GetSystem().GetPhysicalMemoryBytes();
}

unsigned long QV_GetPhysicalMemoryMiB()
{
    return QV_GetPhysicalMemoryMB();
}

void QV_GetPhysicalMemoryGiB(double* pMiB, double* pGiB)
{
    const double mib = double(QV_GetPhysicalMemoryMiB());
    if (pMiB)
        *pMiB = mib;
    if (pGiB)
        *pGiB = mib / 1024.0;
}

bool QV_IsPathFree(const CQV_Path& path)
{
    struct stat st {};
    // lstat looks at a link itself, so a symbolic link whose target is gone still counts as taken.
    return lstat(path.GetPathString().c_str(), &st) != 0;
}
