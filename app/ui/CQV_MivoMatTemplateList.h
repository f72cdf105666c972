#pragma once
// Lists of saved mat designs ("mivomat" files), one per owner key; the application
// uses the null key. Stand-in until the mat-template library exists: the registry
// and the entries.

#include <cstdint>
#include <memory>
#include <vector>

#include "toolkit/core/CQV_String.h"

struct QV_MAT_TEMPLATE_ENTRY {
    CQV_String m_Name;
    CQV_String m_Text;
    long m_Id = 0;
};

class CQV_MivoMatTemplateList {
public:
    explicit CQV_MivoMatTemplateList(const void* pOwnerKey = nullptr) : m_pOwnerKey(pOwnerKey) {}

    std::vector<std::unique_ptr<QV_MAT_TEMPLATE_ENTRY>> m_Entries;
    const void* m_pOwnerKey;

    const void* GetOwner() const { return m_pOwnerKey; }
};

// Null when the key has a list already.
CQV_MivoMatTemplateList* Mivo_CreateTemplateList(const void* pOwnerKey);
CQV_MivoMatTemplateList* Mivo_FindTemplateList(const void* pOwnerKey);
bool Mivo_RemoveTemplateList(const void* pOwnerKey);
void Mivo_RemoveAllTemplateLists();
