/*
 * Owns the named gradients in memory and keeps the user's presets matched with files in one
 * folder. LoadFolder reads the files and remembers the folder, AddUserPreset writes new ones
 * there, and RemoveUserPreset deletes file and preset together. Other code holds borrowed
 * pointers, which end when a preset is removed or the list is cleared. The free functions at the
 * end keep lists by owner key in one registry.
 */
#include "app/ui/effects/CQV_MivoGradientPresetList.h"

#include <strings.h>

#include <memory>

#include "app/ui/effects/MivoOwnerRegistry_p.h"
#include "toolkit/core/QV_RegularFile.h"

namespace {

// The registry is built on first use, so it does not depend on the order in which static objects
// of different files are set up.
MivoOwnerRegistry<CQV_MivoGradientPresetList>& GradientPresetLists()
{
    static MivoOwnerRegistry<CQV_MivoGradientPresetList> s_Lists;
    return s_Lists;
}

} // namespace

void CQV_MivoGradientPresetList::Clear()
{
    // The default is one of the presets deleted below, not a separate object.
    m_pDefault = nullptr;
    for (CQV_MivoGradient* preset : m_Presets)
        delete preset;
    m_Presets.clear();
}

void CQV_MivoGradientPresetList::AddDefaults()
{
    const struct {
        const char* pName;
        int nKind;
    } kBuiltIn[] = {{"BW Linear", 0}, {"BW Radial", 1}};
    for (const auto& builtIn : kBuiltIn) {
        // A new gradient already runs from black to white.
        auto* preset = new CQV_MivoGradient(true);
        preset->SetName(CQV_String(builtIn.pName));
        preset->SetKind(builtIn.nKind);
        Add(preset);
        // Only the first gradient gets here with no default set; a default from an earlier call is
        // kept.
        if (!m_pDefault)
            m_pDefault = preset;
    }
}

// The gradient must come from new and be added once only, because Clear and RemoveById delete it.
bool CQV_MivoGradientPresetList::Add(CQV_MivoGradient* pGradient)
{
    if (!pGradient)
        return false;
    m_Presets.push_back(pGradient);
    return true;
}

bool CQV_MivoGradientPresetList::RemoveById(uint64_t id)
{
    int64_t index = -1;
    CQV_MivoGradient* preset = FindById(id, &index);
    if (!preset)
        return false;
    // No other preset moves up as the default.
    if (m_pDefault == preset)
        m_pDefault = nullptr;
    m_Presets.erase(m_Presets.begin() + index);
    delete preset;
    return true;
}

CQV_MivoGradient* CQV_MivoGradientPresetList::FindById(uint64_t id, int64_t* pIndex) const
{
    for (size_t i = 0; i < m_Presets.size(); ++i)
        if (m_Presets[i]->m_GradientId == id) {
            // The index is written only on a match; otherwise the caller's value stays.
            if (pIndex)
                *pIndex = int64_t(i);
            return m_Presets[i];
        }
    return nullptr;
}

// With a user preset "Sky", the name "SKY" is taken, while "BW Linear" is free as long as only the
// built-in preset has it.
bool CQV_MivoGradientPresetList::IsNameFree(const CQV_String& name) const
{
    for (const CQV_MivoGradient* preset : m_Presets)
        if (!preset->m_bBuiltIn && preset->m_Name.IsEqual(name, false))
            return false;
    return true;
}

bool CQV_MivoGradientPresetList::IsNameSafe(const CQV_String& name)
{
    const char* text = name.GetString();
    if (!text || !*text || *text == '.')
        return false;
    for (const char* p = text; *p; ++p) {
        // The unsigned cast keeps bytes from 0x80 up, as in UTF-8 letters, from turning negative
        // and being refused as control characters.
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '/' || c < 0x20 || c == 0x7F)
            return false;
    }
    return true;
}

unsigned long CQV_MivoGradientPresetList::CheckNewName(const CQV_String& name) const
{
    // Tested first, because IsNameSafe refuses an empty name as well and would hide the more exact
    // reason.
    if (name.GetLength() == 0)
        return kNameEmpty;
    if (!IsNameSafe(name))
        return kNameUnsafe;
    return IsNameFree(name) ? 0 : kNameTaken;
}

bool CQV_MivoGradientPresetList::MakeNewFilePath(const CQV_String& name, CQV_Path& out) const
{
    const std::string folder = m_Folder.GetPathString();
    if (!IsNameSafe(name) || folder.empty())
        return false;
    // The whole name and then ".grad": names that differ after a dot keep files of their own.
    for (int n = 1; n < 10000; ++n) {
        // For "Sky" the tries are "Sky.grad", "Sky 2.grad" and so on up to "Sky 9999.grad", after
        // which the search gives up.
        std::string file = name.GetString();
        if (n > 1)
            file += " " + std::to_string(n);
        file += ".grad";
        out.SetPathInFolder(m_Folder, file.c_str());
        // The path must still lie directly in the preset folder once it is put together.
        CQV_Path parent;
        if (!out.GetParentFolder(&parent) || !parent.ComparePaths(m_Folder))
            return false;
        if (!out.FileExists())
            return true;
    }
    return false;
}

CQV_MivoGradient* CQV_MivoGradientPresetList::AddUserPreset(const CQV_MivoGradient& working, const CQV_String& name,
                                                            bool* pWritten)
{
    if (pWritten)
        *pWritten = false;
    if (CheckNewName(name) != 0)
        return nullptr;
    auto* preset = new CQV_MivoGradient(false);
    // The fresh id is kept aside so that it can be put back after Assign.
    const uint64_t id = preset->m_GradientId;
    preset->Assign(working);
    // Always a user preset of its own, whatever it was copied from.
    preset->m_GradientId = id;
    preset->m_bBuiltIn = false;
    // A path carried over from the source would make RemoveUserPreset delete the other preset's
    // file.
    preset->m_File = CQV_Path("");
    preset->SetName(name);
    Add(preset);
    CQV_Path file;
    m_Folder.CreateFolder();
    if (MakeNewFilePath(name, file)) {
        const bool written = preset->WriteFile(&file);
        // After a failed write the preset counts as having no file.
        if (!written)
            preset->m_File = CQV_Path("");
        if (pWritten)
            *pWritten = written;
    }
    return preset;
}

bool CQV_MivoGradientPresetList::RemoveUserPreset(uint64_t id)
{
    CQV_MivoGradient* preset = FindById(id);
    if (!preset || preset->m_bBuiltIn || !preset->m_File.FileExists())
        return false;
    CQV_Path file = preset->m_File;
    // The file goes first. If it cannot be deleted, the list stays unchanged; the other way round,
    // the preset would vanish and return with the next LoadFolder.
    if (!file.DeleteFile())
        return false;
    return RemoveById(id);
}

CQV_MivoGradient* CQV_MivoGradientPresetList::GetAt(int64_t index) const
{
    // Negative values are turned away before the cast to size_t would make them huge.
    if (index < 0 || index >= GetCount())
        return nullptr;
    return m_Presets[size_t(index)];
}

bool CQV_MivoGradientPresetList::LoadFolder(const CQV_Path& folder)
{
    // Presets already in the list are not cleared, so loading a folder again needs a Clear or
    // Reset first to prevent doubles.
    m_Folder = folder;
    CQV_PathList entries;
    folder.GetChildPaths(&entries);
    for (long i = 0; i < entries.GetCount(); ++i) {
        const CQV_Path* entry = entries.GetAt(i);
        if (!entry || strcasecmp(entry->GetExtension().c_str(), "grad") != 0 || !QV_IsRegularFile(*entry))
            continue;
        // The unique_ptr deletes a gradient that is left out; release passes an accepted one to
        // the list.
        auto preset = std::make_unique<CQV_MivoGradient>(false);
        // A file that does not read, or holds no gradient to edit, is left out.
        if (preset->ReadFile(*entry) && preset->m_Stops.size() >= 2)
            Add(preset.release());
    }
    return true;
}

CQV_MivoGradientPresetList* Mivo_CreateGradientPresetList(const void* pOwnerKey)
{
    return GradientPresetLists().Create(pOwnerKey);
}

CQV_MivoGradientPresetList* Mivo_FindGradientPresetList(const void* pOwnerKey)
{
    return GradientPresetLists().Find(pOwnerKey);
}

bool Mivo_DeleteGradientPresetList(const void* pOwnerKey)
{
    return GradientPresetLists().Remove(pOwnerKey);
}

void Mivo_DeleteGradientPresetLists()
{
    GradientPresetLists().Clear();
}
