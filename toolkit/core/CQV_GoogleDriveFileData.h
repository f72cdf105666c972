#pragma once
// The cloud-drive record that a path can carry; nothing fills it today, but
// paths keep it consistent through copies.

#include "toolkit/core/CQV_String.h"
#include "toolkit/core/QV_StringPtrList.h"

#include <cstdint>
#include <vector>

class CQV_GoogleDriveFileData
{
public:
    CQV_GoogleDriveFileData();
    CQV_GoogleDriveFileData(const CQV_GoogleDriveFileData&) = delete;
    CQV_GoogleDriveFileData& operator=(const CQV_GoogleDriveFileData&) = delete;
    ~CQV_GoogleDriveFileData();

    void Assign(const CQV_GoogleDriveFileData& other);
    void SetName(const CQV_String& name);
    void SetName(QV_StringRef name);
    // Appends to the record's list of names, made on first use.
    void AddName(const CQV_String& name);

    int64_t m_nValue;
    CQV_String* m_pText1;
    CQV_String* m_pText2;
    CQV_String* m_pName;
    std::vector<CQV_GoogleDriveFileData*>* m_pEntries;
    QV_StringPtrList* m_pNames = nullptr;

private:
    void Clear();
};
