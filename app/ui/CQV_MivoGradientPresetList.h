#pragma once
// The named gradients the gradient window offers: two built-in ones, then the user's
// ".grad" files. One list per owner key; the application uses the null key.
// Stand-in until the gradient window exists: the list, its registry and loading.

#include <cstdint>
#include <vector>

#include "toolkit/core/CQV_Path.h"
#include "toolkit/graphics/CQV_MivoGradient.h"

class CQV_MivoGradientPresetList {
public:
    explicit CQV_MivoGradientPresetList(const void* pOwnerKey = nullptr) : m_pOwnerKey(pOwnerKey) {}
    ~CQV_MivoGradientPresetList() { Clear(); }
    CQV_MivoGradientPresetList(const CQV_MivoGradientPresetList&) = delete;
    CQV_MivoGradientPresetList& operator=(const CQV_MivoGradientPresetList&) = delete;

    void Clear();
    // "BW Linear" and "BW Radial", black to white; the first becomes the default.
    void AddDefaults();
    void Reset()
    {
        Clear();
        AddDefaults();
    }
    // Takes ownership; false for null.
    bool Add(CQV_MivoGradient* pGradient);
    CQV_MivoGradient* GetAt(int64_t index) const;
    int64_t GetCount() const { return static_cast<int64_t>(m_Presets.size()); }
    // Appends every ".grad" file of the folder (any case) that reads; always true.
    bool LoadFolder(const CQV_Path& folder);

    std::vector<CQV_MivoGradient*> m_Presets;  // owned
    CQV_MivoGradient* m_pDefault = nullptr;
    const void* m_pOwnerKey;

    const void* GetOwner() const { return m_pOwnerKey; }
};

// Null when the key has a list already.
CQV_MivoGradientPresetList* Mivo_CreateGradientPresetList(const void* pOwnerKey);
CQV_MivoGradientPresetList* Mivo_FindGradientPresetList(const void* pOwnerKey);
bool Mivo_DeleteGradientPresetList(const void* pOwnerKey);
void Mivo_DeleteGradientPresetLists();
