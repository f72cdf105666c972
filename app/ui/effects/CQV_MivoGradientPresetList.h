#pragma once
// The named gradients the gradient window offers: two built-in ones, then the
// user's presets, one ".grad" file each in the user's "Gradients" folder. One
// list per owner key; the application uses the null key. Presets are known by
// their unique id, never by name or place.

#include <cstdint>
#include <vector>

#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/graphics/CQV_MivoGradient.h"

class CQV_MivoGradientPresetList {
public:
    // Why a typed preset name is refused (text ids of the messages).
    static constexpr unsigned long kNameEmpty = 3156, kNameTaken = 3157, kNameUnsafe = 3868;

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
    // Deletes the preset with the id; false when there is none.
    bool RemoveById(uint64_t id);
    CQV_MivoGradient* GetAt(int64_t index) const;
    CQV_MivoGradient* FindById(uint64_t id, int64_t* pIndex = nullptr) const;
    int64_t GetCount() const { return static_cast<int64_t>(m_Presets.size()); }
    // False when a user preset has the name in any letter case; built-in names never block.
    bool IsNameFree(const CQV_String& name) const;
    // Appends every file of the folder whose extension is "grad" in any letter case and
    // that holds a gradient of at least two stops; the folder becomes the one new
    // presets are written to. Always true.
    bool LoadFolder(const CQV_Path& folder);
    void SetFolder(const CQV_Path& folder) { m_Folder = folder; }
    const CQV_Path& GetFolder() const { return m_Folder; }

    // 0 when the name may become a new preset, else the text id of the reason: empty,
    // taken, or a name that cannot be a file name of its own (a '/', a leading '.' or
    // a control character).
    unsigned long CheckNewName(const CQV_String& name) const;
    static bool IsNameSafe(const CQV_String& name);
    // A file in the folder that no file uses yet for the name: "name.grad", else
    // "name 2.grad" and so on; false for an unsafe name or without a folder.
    bool MakeNewFilePath(const CQV_String& name, CQV_Path& out) const;
    // A new user preset with the working gradient's look under the name, appended and
    // written to a file of its own; null when the name is refused. pWritten: whether
    // the file was written (the preset stays for the run either way).
    CQV_MivoGradient* AddUserPreset(const CQV_MivoGradient& working, const CQV_String& name, bool* pWritten);
    // Deletes a user preset's file, then the preset; false (nothing changed) for a
    // built-in preset, a preset without a file or a file that cannot be deleted.
    bool RemoveUserPreset(uint64_t id);

    std::vector<CQV_MivoGradient*> m_Presets;  // owned
    CQV_MivoGradient* m_pDefault = nullptr;
    const void* m_pOwnerKey;
    CQV_Path m_Folder;

    const void* GetOwner() const { return m_pOwnerKey; }
};

// Null when the key has a list already.
CQV_MivoGradientPresetList* Mivo_CreateGradientPresetList(const void* pOwnerKey);
CQV_MivoGradientPresetList* Mivo_FindGradientPresetList(const void* pOwnerKey);
bool Mivo_DeleteGradientPresetList(const void* pOwnerKey);
void Mivo_DeleteGradientPresetLists();
