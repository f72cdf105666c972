/*
 * Writes to a temporary file beside the target, which Commit puts in place after a clean close;
 * without a Commit that got this far, the destructor discards it.
 */
#include "toolkit/graphics/QV_SafeFile_p.h"

#include <fcntl.h>

#include "toolkit/core/QV_SafeWrite.h"

QV_SafeFile::~QV_SafeFile()
{
    CloseFile();
    if (!m_bDone && !m_sTemp.empty())
        qv_safe::DiscardTemp(m_sTemp);
}

bool QV_SafeFile::Open(const char* pszTarget)
{
    if (!pszTarget || !*pszTarget || m_pFile)
        return false;
    m_sTarget = pszTarget;
    std::error_code ec;
    if (!qv_safe::CreateTempBeside(m_sTarget, m_sTemp, ec))
        return false;
    m_pFile = std::fopen(m_sTemp.c_str(), "wb");
    return m_pFile != nullptr;
}

bool QV_SafeFile::CloseFile()
{
    if (!m_pFile)
        return true;
    // Write errors can surface only at the flush or the close, and ferror must be asked while the
    // stream still exists.
    const bool ok = std::fflush(m_pFile) == 0 && !std::ferror(m_pFile);
    const bool closed = std::fclose(m_pFile) == 0;
    m_pFile = nullptr;
    return ok && closed;
}

bool QV_SafeFile::Commit()
{
    if (m_sTemp.empty() || !CloseFile())
        return false;
    std::error_code ec;
    // The helper removes the temporary file when the commit fails.
    m_bDone = true;
    return qv_safe::CommitTemp(m_sTemp, m_sTarget, ec);
}
