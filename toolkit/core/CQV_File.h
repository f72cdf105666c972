#pragma once
// Creation and modification dates of one file, for the library's date column,
// auto-save recovery and the importers that look at file times.

#include <memory>

class CQV_Date;
class CQV_Path;
class CQVNS_File;

class CQV_File {
public:
    CQV_File();
    CQV_File(const CQV_File&) = delete;
    CQV_File& operator=(const CQV_File&) = delete;
    ~CQV_File();

    bool SetPath(const CQV_Path& path);
    // False (and the date untouched) when the file cannot be asked.
    bool GetCreateDate(CQV_Date* pDate);
    bool GetModifiedDate(CQV_Date* pDate);

private:
    std::unique_ptr<CQVNS_File> m_pImpl;
};
