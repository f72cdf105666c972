/*
 * Reads a file's times with statx and hands them to a CQV_Date in local time.
 */
#include "toolkit/core/CQVNS_File.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <ctime>

#include "toolkit/core/CQV_Date.h"

void CQVNS_File::SetPath(const std::string& path)
{
    if (!path.empty())
        m_strPath = path;
}

bool CQVNS_File::Query(bool bCreation, CQV_Date* pDate)
{
    if (m_strPath.empty() || !pDate)
        return false;
    struct statx sx {};
    if (statx(AT_FDCWD, m_strPath.c_str(), 0, STATX_MTIME | STATX_BTIME, &sx) != 0) {
        m_Error = std::error_code(errno, std::generic_category());
        return false;
    }
    // The returned mask tells whether a birth time was really supplied; asking for it is not
    // enough.
    time_t t = (bCreation && (sx.stx_mask & STATX_BTIME)) ? time_t(sx.stx_btime.tv_sec) : time_t(sx.stx_mtime.tv_sec);
    struct tm local {};
    localtime_r(&t, &local);
    // tm counts months from 0 and years from 1900, so March 2024 arrives as 2 and 124.
    pDate->SetDate(local.tm_mon + 1, local.tm_mday, local.tm_year + 1900);
    pDate->SetTime(local.tm_hour, local.tm_min, local.tm_sec);
    return true;
}

bool CQVNS_File::GetCreateDate(CQV_Date* pDate)
{
    return Query(true, pDate);
}

bool CQVNS_File::GetModifiedDate(CQV_Date* pDate)
{
    return Query(false, pDate);
}
