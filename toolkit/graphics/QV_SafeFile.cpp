#include "toolkit/graphics/QV_SafeFile_p.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

QV_SafeFile::~QV_SafeFile()
{
    CloseFile();
    if (!m_bDone && !m_sTemp.empty())
        unlink(m_sTemp.c_str());
}

bool QV_SafeFile::Open(const char* pszTarget)
{
    if (!pszTarget || !*pszTarget || m_pFile)
        return false;
    m_sTarget = pszTarget;
    std::string tmpl = m_sTarget + ".tmp-XXXXXX";
    const int fd = mkstemp(tmpl.data());
    if (fd < 0)
        return false;
    m_sTemp = tmpl;
    fchmod(fd, 0644);
    m_pFile = fdopen(fd, "wb");
    if (!m_pFile) {
        close(fd);
        return false;
    }
    return true;
}

bool QV_SafeFile::CloseFile()
{
    if (!m_pFile)
        return true;
    const bool ok = std::fflush(m_pFile) == 0 && !std::ferror(m_pFile);
    const bool closed = std::fclose(m_pFile) == 0;
    m_pFile = nullptr;
    return ok && closed;
}

bool QV_SafeFile::Commit()
{
    if (m_sTemp.empty() || !CloseFile())
        return false;
    if (std::rename(m_sTemp.c_str(), m_sTarget.c_str()) != 0)
        return false;
    m_bDone = true;
    return true;
}
