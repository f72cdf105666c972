#pragma once
// Append-only diagnostic text log of a device, transport or service. Each line
// opens, appends to and closes the file, so a log survives a crash.

#include "toolkit/core/CQV_Path.h"

#include <cstdarg>
#include <cstdint>
#include <string>

class CQV_LogFile
{
public:
    CQV_LogFile();

    bool SetPath(const CQV_Path& path);
    bool Open(const CQV_Path& path, bool createNow);
    void RequestTimeStamp();
    void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void LogToMemory(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void Flush(int flag) { (void)flag; }
    void ClearCounter() { m_nCounter = 0; }

    const CQV_Path& GetPath() const { return m_Path; }

private:
    void PrepareFile();

    CQV_Path m_Path;
    bool m_bFreshStart = false;
    bool m_bTimeStampDone = false;
    bool m_bTimeStampRequested = false;
    int64_t m_nCounter = 0;
    std::string m_MemoryText;
};

// printf-style formatting into a std::string; false when the C library cannot
// format the message.
bool QV_FormatLogText(std::string& out, const char* format, va_list args);
