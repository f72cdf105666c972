#pragma once
// The user's own mat sizes, kept by name in the preferences store. One list for the
// process, registered under the null key.

#include <cstdint>
#include <vector>

#include "app/document/CQV_MivoOwnedList.h"
#include "toolkit/core/CQV_String.h"

struct QV_PREFS;

struct CQV_MivoMatSize {
    int32_t nUnit = 0;  // 0 inches, 1 centimetres, 2 millimetres
    int64_t nWidth = 12000;   // 1/1000 inch
    int64_t nHeight = 12000;  // 1/1000 inch
    CQV_String strName;
};

class CQV_MivoMatSizeList : public CQV_MivoOwnedList<CQV_MivoMatSize> {
public:
    const void* m_OwnerKey = nullptr;

    explicit CQV_MivoMatSizeList(const void* ownerKey) : m_OwnerKey(ownerKey) {}

    static CQV_MivoMatSizeList* Create(const void* key);
    static CQV_MivoMatSizeList* Find(const void* key);
    static bool Destroy(const void* key);
    static void DestroyAll();

    CQV_MivoMatSize* FindByName(const CQV_String& name) const;
    CQV_MivoMatSize* FindSize(const CQV_String& name, int64_t width, int64_t height, int64_t* outIndex) const;
    static void GetEntrySize(const CQV_MivoMatSize* entry, int32_t unit, double* width, double* height);
    void SaveToPrefs(QV_PREFS* prefs) const;
    void LoadFromPrefs(QV_PREFS* prefs);
};
