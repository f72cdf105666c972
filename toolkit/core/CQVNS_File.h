#pragma once
// The file-system side of CQV_File: asks the file system for a file's times
// and keeps the error of the last failed query.

#include <string>
#include <system_error>

class CQV_Date;

class CQVNS_File {
public:
    // An empty path keeps the earlier one.
    void SetPath(const std::string& path);
    // The birth time where the file system keeps one, else the modification time.
    bool GetCreateDate(CQV_Date* pDate);
    bool GetModifiedDate(CQV_Date* pDate);
    const std::error_code& GetLastError() const { return m_Error; }

private:
    bool Query(bool bCreation, CQV_Date* pDate);

    std::string m_strPath;
    std::error_code m_Error;
};
