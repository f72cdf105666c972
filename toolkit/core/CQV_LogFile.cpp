#include "toolkit/core/CQV_LogFile.h"

#include "toolkit/core/CQV_Date.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <vector>

bool QV_FormatLogText(std::string& out, const char* format, va_list args)
{
    out.clear();
    if (format == nullptr)
        return false;
    size_t size = 2 * std::strlen(format) + 256;
    // A failing format is retried with larger buffers a bounded number of times,
    // then the message is dropped instead of looping forever.
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::vector<char> buffer(size);
        va_list copy;
        va_copy(copy, args);
        const int n = std::vsnprintf(buffer.data(), buffer.size(), format, copy);
        va_end(copy);
        if (n < 0) {
            size *= 2;
            continue;
        }
        if (static_cast<size_t>(n) >= buffer.size()) {
            size = static_cast<size_t>(n) + 2;
            continue;
        }
        out.assign(buffer.data(), static_cast<size_t>(n));
        return true;
    }
    return false;
}

CQV_LogFile::CQV_LogFile() = default;

bool CQV_LogFile::SetPath(const CQV_Path& path)
{
    m_Path = path;
    m_bFreshStart = true;
    m_bTimeStampDone = false;
    m_bTimeStampRequested = false;
    return true;
}

bool CQV_LogFile::Open(const CQV_Path& path, bool createNow)
{
    m_Path = path;
    m_bFreshStart = false;
    m_bTimeStampDone = false;
    m_bTimeStampRequested = false;
    if (!createNow)
        return true;
    if (!m_Path.CanCreateFile(true))
        return false;
    FILE* file = std::fopen(m_Path.GetPathText(), "w");
    if (file == nullptr)
        return false;
    std::fclose(file);
    return true;
}

void CQV_LogFile::RequestTimeStamp()
{
    if (!m_bTimeStampDone)
        m_bTimeStampRequested = true;
}

void CQV_LogFile::PrepareFile()
{
    bool createAnew = false;
    if (m_bFreshStart) {
        m_bFreshStart = false;
        createAnew = true;
    }
    if (m_bTimeStampRequested) {
        m_bTimeStampDone = true;
        m_bTimeStampRequested = false;
        if (m_Path.GetPathString().empty())
            return;
        CQV_Date now;
        char stamp[128];
        std::snprintf(stamp, sizeof stamp, "_%ld-%ld-%ld-%ld-%ld-%ld.", now.GetYear(), now.GetMonth(),
            now.GetDay(), now.GetHour(), now.GetMinute(), now.GetSecond());
        const std::string name = m_Path.GetFilenameString(true) + stamp + m_Path.GetExtension(false);
        CQV_Path moved;
        moved.SetPathInFolderString(m_Path.GetDirectoryString(true), name.c_str());
        if (m_Path.FileExists()) {
            // Move without replacing a file already at the dated name; the old
            // file goes only once its lines are safe under the new name.
            if (::link(m_Path.GetPathText(), moved.GetPathText()) == 0)
                ::unlink(m_Path.GetPathText());
            createAnew = false;
        } else {
            createAnew = true;
        }
        m_Path = moved;
    }
    if (createAnew)
        m_Path.CanCreateFile(true);
}

void CQV_LogFile::Log(const char* format, ...)
{
    PrepareFile();
    if (m_Path.GetPathString().empty() || !m_Path.FileExists())
        return;
    std::string message;
    va_list args;
    va_start(args, format);
    const bool formatted = QV_FormatLogText(message, format, args);
    va_end(args);
    // A message that cannot be formatted is dropped; the memory lines wait
    // for the next line that is written.
    if (!formatted)
        return;
    FILE* file = std::fopen(m_Path.GetPathText(), "a");
    if (file == nullptr)
        return;
    if (!m_MemoryText.empty()) {
        std::fwrite(m_MemoryText.data(), 1, m_MemoryText.size(), file);
        m_MemoryText.clear();
    }
    std::fwrite(message.data(), 1, message.size(), file);
    std::fputc('\n', file);
    std::fclose(file);
}

void CQV_LogFile::LogToMemory(const char* format, ...)
{
    std::string message;
    va_list args;
    va_start(args, format);
    const bool formatted = QV_FormatLogText(message, format, args);
    va_end(args);
    if (!formatted)
        return;
    m_MemoryText += message;
    m_MemoryText += '\n';
}
