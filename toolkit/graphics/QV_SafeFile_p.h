#pragma once
// Writing a file through a temporary file in the same folder, renamed over the target
// only when everything was written, so a failed write never leaves a half file behind.

#include <cstdio>
#include <string>

class QV_SafeFile {
public:
    QV_SafeFile() = default;
    ~QV_SafeFile();  // discards the temporary file unless committed
    QV_SafeFile(const QV_SafeFile&) = delete;
    QV_SafeFile& operator=(const QV_SafeFile&) = delete;

    bool Open(const char* pszTarget);
    FILE* File() const { return m_pFile; }
    const std::string& TempPath() const { return m_sTemp; }
    // Closes the file (for a writer that wrote by path) without committing.
    bool CloseFile();
    bool Commit();

private:
    FILE* m_pFile = nullptr;
    std::string m_sTarget;
    std::string m_sTemp;
    bool m_bDone = false;
};
